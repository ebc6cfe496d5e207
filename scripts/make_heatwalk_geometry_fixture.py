#!/usr/bin/python3
"""Writes tests/optimiser/fixtures/pbso4_geometry.txt (run by hand):

    /usr/bin/python3 scripts/make_heatwalk_geometry_fixture.py

Distances, angles and torsions of anglesite (PbSO4, P n m a, the optimiser tests' atoms) between
atoms and symmetry images as gemmi computes them: each image is operator (R, t) of the group
(gemmi's list) and a lattice translation T, x' = R x + t + T; the first atom is never moved.
One line per case:
    <dist|angle|torsion> <value> then per atom: <label> <R row by row, 9 integers> <t, 3> <T, 3>
"""

import math
import random
from pathlib import Path

import gemmi

ROOT = Path(__file__).resolve().parent.parent
cell = gemmi.UnitCell(8.48, 5.398, 6.958, 90, 90, 90)
group = gemmi.SpaceGroup("P n m a")
sites = {"Pb": (0.18820, 0.25, 0.16700), "S": (0.06300, 0.25, 0.68600), "O1": (-0.09500, 0.25, 0.60000),
         "O2": (0.18100, 0.25, 0.54300), "O3": (0.08500, 0.02600, 0.80600)}
ops = list(group.operations())
rng = random.Random(20261228)


def image(label, op, trans):
    x = op.apply_to_xyz(list(sites[label]))
    return [x[i] + trans[i] for i in range(3)]


def term(label, op, trans):
    rot = [v // gemmi.Op.DEN for row in op.rot for v in row]
    t = [v / gemmi.Op.DEN for v in op.tran]
    return "%s %s %s %s" % (label, " ".join(map(str, rot)), " ".join("%.6f" % v for v in t),
                            " ".join(map(str, trans)))


lines = []
labels = list(sites)
for kind, n in [("dist", 2)] * 6 + [("angle", 3)] * 6 + [("torsion", 4)] * 6:
    atoms = [rng.choice(labels) for _ in range(n)]
    chosen = [(ops[0], (0, 0, 0))]
    for _ in range(n - 1):
        chosen.append((rng.choice(ops), tuple(rng.randint(-1, 1) for _ in range(3))))
    pos = [cell.orthogonalize(gemmi.Fractional(*image(a, op, t))) for a, (op, t) in zip(atoms, chosen)]
    if kind == "dist":
        v = pos[0].dist(pos[1])
    elif kind == "angle":
        v = math.degrees(gemmi.calculate_angle(pos[0], pos[1], pos[2]))
    else:
        v = math.degrees(gemmi.calculate_dihedral(pos[0], pos[1], pos[2], pos[3]))
    lines.append("%s %.6f %s" % (kind, v, " ".join(term(a, op, t) for a, (op, t) in zip(atoms, chosen))))
out = ROOT / "tests/optimiser/fixtures/pbso4_geometry.txt"
out.write_text("# made by scripts/make_heatwalk_geometry_fixture.py with gemmi\n" + "\n".join(lines) + "\n")
print(out, len(lines))
