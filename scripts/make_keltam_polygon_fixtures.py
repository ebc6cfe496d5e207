#!/usr/bin/python3
"""Writes tests/keltam/fixtures/polygon_faces.txt, convex faces with lattice edges whose angles the
calculator's polygon tool must index:

    polygon a b c al be ga  h k l  dmax  N  angle(1..N)   then "edge u v w" per edge in turn
angle(l) is the interior angle between edge l and edge l + 1 (edge N and edge 1 for l = N), from
numpy with the metric of the cell.
Run: /usr/bin/python3 scripts/make_keltam_polygon_fixtures.py
"""
import math
import os

import numpy as np

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "keltam", "fixtures", "polygon_faces.txt")

# A hexagon on (001) of an oblique cell: the edges turn monotonically, so the face is convex, and
# the edge vectors sum to zero, so it closes.
FACES = [
    ((4.0, 5.0, 6.0, 90.0, 90.0, 100.0), (0, 0, 1), 7.5,
     [(1, 0, 0), (1, 1, 0), (0, 1, 0), (-1, 0, 0), (-1, -1, 0), (0, -1, 0)]),
]


def metric(cell):
    a, b, c, al, be, ga = cell
    ca, cb, cg = (math.cos(math.radians(x)) for x in (al, be, ga))
    return np.array([[a * a, a * b * cg, a * c * cb], [a * b * cg, b * b, b * c * ca], [a * c * cb, b * c * ca, c * c]])


def angle(u, v, g):
    c = (u @ g @ v) / math.sqrt(u @ g @ u) / math.sqrt(v @ g @ v)
    return math.degrees(math.acos(max(-1.0, min(1.0, c))))


def main():
    lines = ["# scripts/make_keltam_polygon_fixtures.py"]
    for cell, hkl, dmax, edges in FACES:
        g = metric(cell)
        e = [np.array(x, dtype=float) for x in edges]
        assert np.allclose(sum(e), 0.0)
        assert all(abs(np.dot(hkl, x)) < 1e-12 for x in e)
        n = len(e)
        inner = [180.0 - angle(e[k], e[(k + 1) % n], g) for k in range(n)]
        assert abs(sum(inner) - 180.0 * (n - 2)) < 1e-9
        lines.append("polygon " + " ".join("%.6f" % x for x in cell) + " " + " ".join(str(x) for x in hkl) +
                     " %.6f %d " % (dmax, n) + " ".join("%.6f" % x for x in inner))
        lines += ["edge %d %d %d" % x for x in edges]
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


main()
