#!/usr/bin/python3
"""Writes tests/structure/fixtures/torsions_numpy.txt (run by hand):

    /usr/bin/python3 scripts/make_torsion_fixture.py

Torsion angles p1-p2-p3-p4 of Cartesian point quadruples in the IUPAC sign (positive when,
seen from p2 towards p3, p1 turns clockwise onto p4), computed with numpy in double precision
by the standard atan2 formula:

    b1 = p2 - p1, b2 = p3 - p2, b3 = p4 - p3
    torsion = atan2(|b2| b1 . (b2 x b3), (b1 x b2) . (b2 x b3))

One quadruple a line, '#' lines are comments: x1 y1 z1 x2 y2 z2 x3 y3 z3 x4 y4 z4 torsion
(degrees). The points are float32 numbers, so the C++ test reads exactly the points the
reference was computed from: a few hand-placed chains (gauche +-60, trans, cis, the 90 degree
quadruple), then random chains drawn with a fixed seed.
"""
import os

import numpy as np


def torsion(p):
    p = np.asarray(p, dtype=np.float64)
    b1, b2, b3 = p[1] - p[0], p[2] - p[1], p[3] - p[2]
    y = np.linalg.norm(b2) * np.dot(b1, np.cross(b2, b3))
    x = np.dot(np.cross(b1, b2), np.cross(b2, b3))
    return np.degrees(np.arctan2(y, x))


def chain(phi_deg):
    """p1 along x from p2 at the origin, p3 1.5 up z, p4 at azimuth phi around z."""
    phi = np.radians(phi_deg)
    return [[1.0, 0.0, 0.0], [0.0, 0.0, 0.0], [0.0, 0.0, 1.5], [np.cos(phi), np.sin(phi), 1.5]]


def main():
    quads = [[[1, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 1]]]
    quads += [chain(phi) for phi in (60.0, -60.0, 179.0, -179.0, 120.0, -150.0, 1.0, -1.0)]
    rng = np.random.default_rng(20261229)
    for _ in range(40):
        p = [rng.normal(size=3) * 2.0]
        for _ in range(3):
            p.append(p[-1] + rng.normal(size=3) * 1.5)
        quads.append(p)
    path = os.path.join(os.path.dirname(__file__), "..", "tests", "structure", "fixtures", "torsions_numpy.txt")
    with open(path, "w") as f:
        f.write("# Torsions p1-p2-p3-p4 in the IUPAC sign: see scripts/make_torsion_fixture.py\n")
        for q in quads:
            p = np.asarray(q, dtype=np.float32)
            t = torsion(p.astype(np.float64))
            f.write(" ".join(repr(float(v)) for v in p.ravel()) + " " + repr(float(t)) + "\n")


if __name__ == "__main__":
    main()
