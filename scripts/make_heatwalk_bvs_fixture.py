#!/usr/bin/python3
"""Writes tests/optimiser/fixtures/bvs_pymatgen.txt (run by hand):

    /usr/bin/python3 scripts/make_heatwalk_bvs_fixture.py

Bond-valence sums of rutile (TiO2) and anglesite (PbSO4) as pymatgen's calculate_bv_sum gives
them over the neighbours within 3.0 A (get_neighbors), with its own parameters: b = 0.31 and R
from its BV_PARAMS (r, c) by its formula. No cation-cation pair of which one is in its
electronegative list lies within 3.0 A, so its sums run over the same cation-anion bonds as a
sum over unlike charges. One block per structure:
    structure <name>
    pair <cation> <anion> <R> <b>
    sum <atom number, from 1, in the order below> <|sum|>
"""

from math import sqrt
from pathlib import Path

from pymatgen.analysis.bond_valence import BV_PARAMS, calculate_bv_sum
from pymatgen.core import Element, Lattice, Structure

ROOT = Path(__file__).resolve().parent.parent
CUT = 3.0
structures = [
    ("rutile", "P4_2/mnm", Lattice.tetragonal(4.5937, 2.9587), [("Ti", (0, 0, 0)), ("O", (0.30479, 0.30479, 0))]),
    ("anglesite", "Pnma", Lattice.orthorhombic(8.48, 5.398, 6.958),
     [("Pb", (0.18820, 0.25, 0.16700)), ("S", (0.06300, 0.25, 0.68600)), ("O", (-0.09500, 0.25, 0.60000)),
      ("O", (0.18100, 0.25, 0.54300)), ("O", (0.08500, 0.02600, 0.80600))]),
]


def pair_r(a, b):
    e1, e2 = Element(a), Element(b)
    r1, r2, c1, c2 = BV_PARAMS[e1]["r"], BV_PARAMS[e2]["r"], BV_PARAMS[e1]["c"], BV_PARAMS[e2]["c"]
    return r1 + r2 - r1 * r2 * (sqrt(c1) - sqrt(c2)) ** 2 / (c1 * r1 + c2 * r2)


out = []
for name, group, lattice, atoms in structures:
    s = Structure.from_spacegroup(group, lattice, [a for a, _ in atoms], [x for _, x in atoms])
    out.append("structure " + name)
    for cation in dict.fromkeys(a for a, _ in atoms if a != "O"):
        out.append("pair %s O %.6f 0.31" % (cation, pair_r(cation, "O")))
    for n, (el, x) in enumerate(atoms, start=1):
        site = next(t for t in s if t.species_string == el and
                    all(abs((t.frac_coords[i] - x[i] + 0.5) % 1.0 - 0.5) < 1e-6 for i in range(3)))
        nn = s.get_neighbors(site, CUT)
        for b in nn:
            if b.species_string != el and b.species_string != "O" and el != "O":
                raise SystemExit("a cation-cation pair within the cut")
        out.append("sum %d %.6f" % (n, abs(calculate_bv_sum(site, nn))))
dest = ROOT / "tests/optimiser/fixtures/bvs_pymatgen.txt"
dest.write_text("# made by scripts/make_heatwalk_bvs_fixture.py with pymatgen\n" + "\n".join(out) + "\n")
print(dest)
