#!/usr/bin/python3
"""Writes tests/linkval/fixtures/bvs_any_order.txt (run by hand):

    /usr/bin/python3 scripts/make_linkval_order_fixture.py

Bond-valence sums of three CIF files of tests/linkval/fixtures, read by pymatgen's CifParser:
catio3.cif (cubic CaTiO3), hematite.cif (alpha-Fe2O3, R -3 c, hexagonal axes) and
la_deficient_tio3.cif (cubic La(2/3)TiO3, the La site two thirds occupied and listed first).
Per asymmetric-unit atom: the sum over its counter-ion neighbours within 3.2 A (pymatgen's
get_neighbors) of occupancy(neighbour) * exp((R0 - d) / b), d from pymatgen and R0, b of the pair
from the bond-valence program's table (halvane/bondvalence/bv_pair_table.cpp, read by
scripts/make_linkval_catio3_fixture.py's reader). The sums do not depend on the order of the
atom rows, which the test swaps.

Rows: file label bvs.
"""
import sys
import warnings
from math import exp
from pathlib import Path

from pymatgen.io.cif import CifParser

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "scripts"))
from make_linkval_catio3_fixture import program_parameters  # noqa: E402  the program's R0 and b
FIX = ROOT / "tests/linkval/fixtures"
DMAX = 3.2
FILES = {"catio3.cif": {"Ca": "Ca1", "Ti": "Ti1", "O": "O1"}, "hematite.cif": {"Fe": "Fe1", "O": "O1"},
         "la_deficient_tio3.cif": {"La": "La1", "Ti": "Ti1", "O": "O1"}}
CHARGES = {"Ca": 2, "Ti": 4, "Fe": 3, "La": 3, "O": -2}


def main():
    warnings.filterwarnings("ignore")
    rows = ["# made by scripts/make_linkval_order_fixture.py: file label bvs (pymatgen neighbours, program R0 and b)"]
    for name, labels in FILES.items():
        structure = CifParser(str(FIX / name), occupancy_tolerance=1.0).get_structures(primitive=False)[0]
        seen = set()
        for site in structure:
            el = site.species.elements[0].symbol
            if el in seen:
                continue
            seen.add(el)
            total = 0.0
            for n in structure.get_neighbors(site, DMAX):
                other = n.species.elements[0].symbol
                if (CHARGES[other] > 0) == (CHARGES[el] > 0):
                    continue
                cation = el if CHARGES[el] > 0 else other
                r0, b = program_parameters(f"{cation.upper()}+{CHARGES[cation]}")
                total += sum(n.species.values()) * exp((r0 - n.nn_distance) / b)  # the neighbour's occupancy
            rows.append(f"{name} {labels[el]} {total:.5f}")
    (FIX / "bvs_any_order.txt").write_text("\n".join(rows) + "\n")
    print("\n".join(rows))


if __name__ == "__main__":
    main()
