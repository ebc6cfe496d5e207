#!/usr/bin/python3
"""Reference values for the calculator's geometry tools.

Writes tests/keltam/fixtures/geometry_tools.txt, one record a line:
  angle KIND a b c al be ga  x1 x2 x3  y1 y2 y3  A   KIND DD (two direct), RR (two reciprocal) or RD
        (reciprocal, then direct): the angle from numpy's metric tensors G and G* = inv(G).
  unit KIND a b c al be ga  x1 x2 x3  o1 o2 o3   the unit direction in the other lattice's components:
        D: G u / sqrt(u G u); R: G* h / sqrt(h G* h) (numpy).
  basis a b c al be ga  TEXT  a' b' c' al' be' ga'   cctbx uctbx.unit_cell.change_basis of
        sgtbx.change_of_basis_op(TEXT).
  zone a b c al be ga  h0(3) uvw(3) ang1 ang2 dmin   then "plane h k l A" per listed plane: the
        index loop of the tool, the angle 180 - angle between cctbx reciprocal_space_vector()s.
  vectors MODE a b c al be ga  a1(3) a2(3) dlim   then "vec u v w length": numpy brute force over
        |i|,|j| <= 30 of i a1 + j a2 (gcd 1, metric length <= dlim (D) or 1/dlim (R)), sorted by (i, j).
  trapezoid a b c al be ga  hkl(3) ang1 ang2 ang3 dmax   then "edge u v w": a convex quadrilateral
        with lattice edges, its interior angles from numpy.
  euler chi phi theta  u(3) v(3) w(3)   columns of scipy Rotation.from_euler('ZYZ', [phi, theta, chi],
        degrees=True).
Run: /usr/bin/python3 scripts/make_keltam_geometry_fixtures.py
"""
import itertools
import math
import os

import numpy as np
from cctbx import sgtbx, uctbx
from scipy.spatial.transform import Rotation

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "keltam", "fixtures", "geometry_tools.txt")

HEX = (3.0, 3.0, 5.0, 90.0, 90.0, 120.0)
TRI = (5.0, 6.0, 7.0, 80.0, 95.0, 105.0)
MONO = (5.2, 4.1, 7.3, 90.0, 103.5, 90.0)
CELLS = [HEX, TRI, (4.0, 4.0, 4.0, 90.0, 90.0, 90.0)]


def metric(cell):
    a, b, c, al, be, ga = cell
    ca, cb, cg = (math.cos(math.radians(x)) for x in (al, be, ga))
    return np.array([[a * a, a * b * cg, a * c * cb], [a * b * cg, b * b, b * c * ca], [a * c * cb, b * c * ca, c * c]])


def fmt(*xs):
    return " ".join(("%.6f" % x) if isinstance(x, float) else str(x) for x in xs)


def angle(u, g1, v, g2, cross=None):
    if cross is not None:
        c = np.dot(u, v) / math.sqrt(u @ g1 @ u) / math.sqrt(v @ g2 @ v)
    else:
        c = (u @ g1 @ v) / math.sqrt(u @ g1 @ u) / math.sqrt(v @ g1 @ v)
    return math.degrees(math.acos(max(-1.0, min(1.0, c))))


def main():
    lines = ["# numpy, cctbx and scipy references of the geometry tools (scripts/make_keltam_geometry_fixtures.py)"]
    dirs = [(1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (1.0, 1.0, 0.0), (1.0, -2.0, 3.0), (0.5, 1.0, 0.0)]
    for cell in CELLS:
        g = metric(cell)
        gs = np.linalg.inv(g)
        for x, y in itertools.combinations(dirs, 2):
            xa, ya = np.array(x), np.array(y)
            lines.append("angle DD " + fmt(*cell, *x, *y, angle(xa, g, ya, g)))
            lines.append("angle RR " + fmt(*cell, *x, *y, angle(xa, gs, ya, gs)))
            lines.append("angle RD " + fmt(*cell, *x, *y, angle(xa, gs, ya, g, cross=True)))
        for x in dirs:
            xa = np.array(x)
            lines.append("unit D " + fmt(*cell, *x, *(g @ xa / math.sqrt(xa @ g @ xa))))
            lines.append("unit R " + fmt(*cell, *x, *(gs @ xa / math.sqrt(xa @ gs @ xa))))
    for cell, op in [((4.0, 4.0, 4.0, 90.0, 90.0, 90.0), "2a+b,c,-b"), (TRI, "a,b,c"), (TRI, "a+b,a-b,c"),
                     (MONO, "-a-c,b,a"), (HEX, "2a+b,b,c")]:
        new = uctbx.unit_cell(cell).change_basis(sgtbx.change_of_basis_op(op)).parameters()
        lines.append("basis " + fmt(*cell) + " " + op + " " + fmt(*(float(p) for p in new)))
    for cell, h0, uvw, dmin in [(MONO, (1, 0, 0), (0, 1, 0), 1.5), (TRI, (0, 0, 1), (1, 0, 0), 2.0)]:
        uc = uctbx.unit_cell(cell)
        lines.append("zone " + fmt(*cell, *h0, *uvw, 0.0, 180.0, dmin))
        hb, lb = int(math.floor(cell[1] / dmin + 1.5)), int(math.floor(cell[2] / dmin + 1.5))
        q0 = np.array(uc.reciprocal_space_vector(h0))
        for h in range(0, hb + 1):
            for k in range(hb, -hb - 1, -1):
                for l in range(lb, -lb - 1, -1):
                    if (h, k, l) == (0, 0, 0) or math.gcd(math.gcd(h, k), l) != 1:
                        continue
                    z = np.cross(h0, (h, k, l))
                    if not z.any() or np.cross(z, uvw).any():
                        continue
                    q = np.array(uc.reciprocal_space_vector((h, k, l)))
                    c = q0 @ q / np.linalg.norm(q0) / np.linalg.norm(q)
                    lines.append("plane " + fmt(h, k, l, 180.0 - math.degrees(math.acos(max(-1.0, min(1.0, c))))))
    for mode, cell, a1, a2, dlim in [("D", TRI, (1, 0, 0), (0, 1, 0), 13.0), ("D", TRI, (1, 1, 0), (0, 0, 1), 16.0),
                                     ("R", TRI, (1, 0, 0), (0, 1, 0), 1.4), ("R", MONO, (1, 0, 1), (0, 1, 0), 1.2)]:
        g = metric(cell) if mode == "D" else np.linalg.inv(metric(cell))
        limit = dlim if mode == "D" else 1.0 / dlim
        lines.append("vectors " + mode + " " + fmt(*cell, *a1, *a2, dlim))
        for i in range(-30, 31):
            for j in range(-30, 31):
                v = np.array(a1) * i + np.array(a2) * j
                if not v.any() or math.gcd(math.gcd(int(v[0]), int(v[1])), int(v[2])) != 1:
                    continue
                n = math.sqrt(v @ g @ v)
                if n <= limit:
                    lines.append("vec " + fmt(*(int(x) for x in v), n))
    # Vertices 0, 2a, 2a+b, a+2b: edges [1 0 0], [0 1 0], [-1 1 0], [-1 -2 0] of the face (0 0 1).
    g = metric(TRI)
    pts = [np.array(p, float) for p in [(0, 0, 0), (2, 0, 0), (2, 1, 0), (1, 2, 0)]]
    inner = []
    for k in range(4):
        here, prev, nxt = pts[(k + 1) % 4], pts[k], pts[(k + 2) % 4]
        inner.append(angle(prev - here, g, nxt - here, g))
    assert abs(sum(inner) - 360.0) < 1e-9
    lines.append("trapezoid " + fmt(*TRI, 0, 0, 1, *inner[:3], 14.0))
    for e in [(1, 0, 0), (0, 1, 0), (-1, 1, 0), (-1, -2, 0)]:
        lines.append("edge " + fmt(*e))
    for chi, phi, theta in [(0.0, 0.0, 0.0), (0.0, 0.0, 90.0), (30.0, 45.0, 60.0), (-20.0, 130.0, 75.0), (200.0, -35.0, 150.0)]:
        m = Rotation.from_euler("ZYZ", [phi, theta, chi], degrees=True).as_matrix()
        lines.append("euler " + fmt(chi, phi, theta, *(float(x) for x in m[:, 0]), *(float(x) for x in m[:, 1]),
                                    *(float(x) for x in m[:, 2])))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


main()
