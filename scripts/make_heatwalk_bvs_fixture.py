#!/usr/bin/python3
"""Writes tests/optimiser/fixtures/bvs_pymatgen.txt and bvs_cost_terms.txt (run by hand):

    /usr/bin/python3 scripts/make_heatwalk_bvs_fixture.py

Bond-valence sums of rutile (TiO2) and anglesite (PbSO4) as pymatgen's calculate_bv_sum gives
them over the neighbours within 3.0 A (get_neighbors), with its own parameters: b = 0.31 and R
from its BV_PARAMS (r, c) by its formula. No cation-cation pair of which one is in its
electronegative list lies within 3.0 A, so its sums run over the same cation-anion bonds as a
sum over unlike charges. One block per structure:
    structure <name>
    pair <cation> <anion> <R> <b>
    sum <atom number, from 1, in the order below> <|sum|>

bvs_cost_terms.txt: the two bond-valence cost terms of rutile over the same neighbours, with the
same R and b, the formal charges Ti +4, O -2 and pymatgen's Shannon radii (CN VI). C5, the
instability index in percent: 100 x sum over the asymmetric atoms of |V - |q|| x (sites in the
cell) / (atoms in the cell). C6, the Coulomb term: over the asymmetric atoms, over their
neighbours of like charge, q q' / d + ((r + r') / d)^18. Lines:
    radius <element> <r>
    pair <cation> <anion> <R> <b>
    c5 <value>
    c6 <value>
"""

from math import exp, sqrt
from pathlib import Path

from pymatgen.analysis.bond_valence import BV_PARAMS, calculate_bv_sum
from pymatgen.core import Element, Lattice, Species, Structure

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

# The cost terms of rutile.
charge = {"Ti": 4, "O": -2}
radius = {el: Species(el, q).get_shannon_radius("VI") for el, q in charge.items()}
name, group, lattice, atoms = structures[0]
s = Structure.from_spacegroup(group, lattice, [a for a, _ in atoms], [x for _, x in atoms])
r0 = pair_r("Ti", "O")
deviation, coulomb = 0.0, 0.0
for el, x in atoms:
    site = next(t for t in s if t.species_string == el and
                all(abs((t.frac_coords[i] - x[i] + 0.5) % 1.0 - 0.5) < 1e-6 for i in range(3)))
    v = 0.0
    for b in s.get_neighbors(site, CUT):
        other = b.species_string
        if charge[other] * charge[el] > 0:
            coulomb += charge[other] * charge[el] / b.nn_distance + ((radius[el] + radius[other]) / b.nn_distance) ** 18
        else:
            v += exp((r0 - b.nn_distance) / 0.31)
    sites = sum(1 for t in s if t.species_string == el)
    deviation += abs(v - abs(charge[el])) * sites
terms = ["radius %s %.4f" % (el, r) for el, r in radius.items()]
terms += ["pair Ti O %.6f 0.31" % r0, "c5 %.6f" % (100.0 * deviation / len(s)), "c6 %.6f" % coulomb]
dest = ROOT / "tests/optimiser/fixtures/bvs_cost_terms.txt"
dest.write_text("# made by scripts/make_heatwalk_bvs_fixture.py with pymatgen\n" + "\n".join(terms) + "\n")
print(dest)
