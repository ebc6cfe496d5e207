#!/usr/bin/python3
"""Writes tests/quenmap/fixtures/planes.txt and clusters.txt, the references of Quenmap's plane
dialog and atom cluster, in numpy (double precision).

planes.txt: per case "plane a b c alpha beta gamma x1 y1 z1 x2 y2 z2 x3 y3 z3 radius", then
"frame theta phi umin umax vmin vmax depth A B C D": the normal n = (P2 - P1) x (P3 - P1) of the
Cartesian points, theta = arccos(C/|n|) and phi = atan2(B, A) in degrees within [0, 360), each
point turned into the plane frame Ry(theta) Rz(phi) (the frame puts n along w, checked here),
the window centre +- radius over the points' middle in u and v, the depth the w of P3, and
D = -n.P1.

clusters.txt: per case "cluster a b c alpha beta gamma GROUP" (the Hermann-Mauguin symbol),
"atoms N" and N lines "x y z", "entries M" and M lines "atom r11 r12 r13 r21 r22 r23 r31 r32 r33
t1 t2 t3 n k1 .. kn" (the operator given by its rotation and translation, as gemmi lists the
group's operators), then "centre x y z", M lines of Cartesian positions about the centre, and
"box umin umax vmin vmax" with 20 % of the extent on each side.
The Cartesian frame is the suite's: x along a*, z along c (make_quenmap_sections.cart_matrix).
Run: /usr/bin/python3 scripts/make_quenmap_view_dialogs.py
"""
import os
import sys
from fractions import Fraction

import gemmi
import numpy as np

sys.path.insert(0, os.path.dirname(__file__))
from make_quenmap_sections import cart_matrix  # noqa: E402


def rot_z(phi):
    c, s = np.cos(np.radians(phi)), np.sin(np.radians(phi))
    return np.array([[c, s, 0], [-s, c, 0], [0, 0, 1]])


def rot_y(theta):
    c, s = np.cos(np.radians(theta)), np.sin(np.radians(theta))
    return np.array([[c, 0, -s], [0, 1, 0], [s, 0, c]])


def num(x):
    return repr(float(x))


def plane_case(cell, points, radius):
    m = cart_matrix(*cell)
    p = [m @ np.array(q, dtype=float) for q in points]
    n = np.cross(p[1] - p[0], p[2] - p[0])
    theta = np.degrees(np.arccos(n[2] / np.linalg.norm(n))) % 360.0
    phi = (np.degrees(np.arctan2(n[1], n[0])) + 360.0) % 360.0
    frame = rot_y(theta) @ rot_z(phi)
    assert np.allclose(frame @ (n / np.linalg.norm(n)), [0, 0, 1])
    uvw = [frame @ q for q in p]
    assert np.allclose([q[2] for q in uvw], uvw[0][2])
    cu = (min(q[0] for q in uvw) + max(q[0] for q in uvw)) / 2
    cv = (min(q[1] for q in uvw) + max(q[1] for q in uvw)) / 2
    head = "plane " + " ".join(num(x) for x in list(cell) + [c for q in points for c in q] + [radius])
    values = [theta, phi, cu - radius, cu + radius, cv - radius, cv + radius, uvw[2][2], *n, -n @ p[0]]
    return [head, "frame " + " ".join(num(x) for x in values)]


def cluster_case(cell, group, atoms, entries):
    m = cart_matrix(*cell)
    ops = list(gemmi.SpaceGroup(group).operations())
    lines = ["cluster " + " ".join(num(x) for x in cell) + " " + group, f"atoms {len(atoms)}"]
    lines += [" ".join(num(x) for x in a) for a in atoms]
    lines.append(f"entries {len(entries)}")
    carts = []
    for atom, op, neighbours in entries:
        o = ops[op - 1]
        rot = np.array(o.rot) // o.DEN
        tr = [Fraction(t, o.DEN) for t in o.tran]
        frac = rot @ np.array(atoms[atom - 1]) + np.array([float(t) for t in tr])
        carts.append(m @ frac)
        lines.append(" ".join(str(x) for x in [atom, *rot.ravel()]) + " " + " ".join(num(t) for t in tr) + " "
                     + " ".join(str(x) for x in [len(neighbours), *neighbours]))
    carts = np.array(carts)
    centre = carts.mean(axis=0)
    rel = carts - centre
    lines.append("centre " + " ".join(num(x) for x in centre))
    lines += [" ".join(num(x) for x in r) for r in rel]
    (x1, y1), (x2, y2) = rel[:, :2].min(axis=0), rel[:, :2].max(axis=0)
    box = [x1 - 0.2 * (x2 - x1), x2 + 0.2 * (x2 - x1), y1 - 0.2 * (y2 - y1), y2 + 0.2 * (y2 - y1)]
    lines.append("box " + " ".join(num(x) for x in box))
    return lines


def main():
    tri = (5.1, 6.3, 7.4, 78.0, 95.0, 103.0)
    mono = (7.0, 5.0, 6.0, 90.0, 105.0, 90.0)
    planes = (plane_case(tri, [(0.1, 0.2, 0.3), (0.6, 0.1, 0.35), (0.3, 0.7, 0.5)], 5.0)
              + plane_case(tri, [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0)], 2.5)
              + plane_case(mono, [(0.25, 0.0, 0.0), (0.0, 0.5, 0.25), (0.5, 0.5, 1.0)], 4.0)
              + plane_case(mono, [(0.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)], 3.0))
    clusters = (cluster_case(mono, "P 1 21/c 1", [(0.1, 0.2, 0.3), (0.35, 0.15, 0.05)],
                             [(1, 1, [2, 3]), (2, 1, [1]), (1, 2, [1, 4]), (2, 3, [3]), (2, 4, [])])
                + cluster_case(tri, "P -1", [(0.2, 0.1, 0.4), (0.3, 0.25, 0.45)],
                               [(1, 1, [2]), (2, 1, [1, 3]), (1, 2, [2])]))
    here = os.path.join(os.path.dirname(__file__), "..", "tests", "quenmap", "fixtures")
    for name, lines in (("planes.txt", planes), ("clusters.txt", clusters)):
        with open(os.path.join(here, name), "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
