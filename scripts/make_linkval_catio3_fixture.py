#!/usr/bin/python3
"""Writes tests/linkval/fixtures/catio3_bvs.txt (run by hand):

    /usr/bin/python3 scripts/make_linkval_catio3_fixture.py

Bond-valence sums of cubic perovskite CaTiO3 from tests/linkval/fixtures/catio3.cif (P m -3 m,
a = 3.8950, Ca 1/2 1/2 1/2, Ti 0 0 0, O 1/2 0 0; type symbols Ca2+, Ti4+, O2- and
_atom_type_oxidation_number), read by pymatgen's CifParser.

Columns per asymmetric-unit atom (label, then):
  valence   pymatgen's BVAnalyzer.get_valences for the site's element;
  bonds     the counter-ion neighbours pymatgen's get_neighbors finds within 3.2 A;
  bvs       sum of exp((R0 - d) / b) over those bonds, d from pymatgen, with the bond-valence
            program's own R0 and b for the pair, parsed from its table
            halvane/bondvalence/bv_pair_table.cpp (bvparm2009: Ca2+-O2- R0 1.967, Ti4+-O2- 1.815,
            b 0.37 for both);
  pymatgen  pymatgen's calculate_bv_sum, for the record only: it uses other parameters
            (R0 from the Brese-O'Keeffe r and c of each element, b = 0.31), so it is not the
            program's number.
"""
import re
import warnings
from math import exp
from pathlib import Path

from pymatgen.analysis.bond_valence import BVAnalyzer, calculate_bv_sum
from pymatgen.io.cif import CifParser

ROOT = Path(__file__).resolve().parent.parent
FIX = ROOT / "tests/linkval/fixtures"
DMAX = 3.2
LABELS = {"Ca": "Ca1", "Ti": "Ti1", "O": "O1"}


def program_parameters(cation):
    """R0 and b of the cation with O-2, the first anion column of the program's table."""
    text = (ROOT / "halvane/bondvalence/bv_pair_table.cpp").read_text()
    m = re.search(r'\{"' + re.escape(cation) + r'", \{([^}]*)\},\s*\{([^}]*)\}', text)
    r0 = float(m.group(1).split(",")[0].rstrip("f"))
    b = float(m.group(2).split(",")[0].rstrip("f"))
    return r0, b


def main():
    warnings.filterwarnings("ignore")
    structure = CifParser(str(FIX / "catio3.cif")).get_structures(primitive=False)[0]
    valences = BVAnalyzer().get_valences(structure)
    params = {"Ca": program_parameters("CA+2"), "Ti": program_parameters("TI+4")}
    rows = ["# made by scripts/make_linkval_catio3_fixture.py: label valence bonds bvs pymatgen",
            f"# program R0, b: Ca-O {params['Ca'][0]} {params['Ca'][1]}, Ti-O {params['Ti'][0]} {params['Ti'][1]}"]
    seen = set()
    for site, valence in zip(structure, valences):
        el = site.specie.symbol
        if el in seen:
            continue
        seen.add(el)
        neighbours = [n for n in structure.get_neighbors(site, DMAX)
                      if (n.specie.oxi_state > 0) != (site.specie.oxi_state > 0)]
        total = 0.0
        for n in neighbours:
            r0, b = params[el] if el != "O" else params[n.specie.symbol]
            total += exp((r0 - n.nn_distance) / b)
        rows.append(f"{LABELS[el]} {valence} {len(neighbours)} {total:.5f} "
                    f"{calculate_bv_sum(site, structure.get_neighbors(site, DMAX)):.5f}")
    (FIX / "catio3_bvs.txt").write_text("\n".join(rows) + "\n")
    print("\n".join(rows))


if __name__ == "__main__":
    main()
