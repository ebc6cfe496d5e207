#!/usr/bin/python3
"""Writes tests/engine/fixtures/orthonormal_frame.txt: right-handed orthonormal frames of pairs of
vectors, by numpy, for cell edges and diagonals of a monoclinic cell (a 5, b 6, c 7, beta 100)
taken to Cartesian axes (x along a, z along c*).

Run with /usr/bin/python3 from the repository root:
    /usr/bin/python3 scripts/make_orthonormal_frame_fixtures.py
Lines: "case u1 u2 u3 v1 v2 v3 fu1 fu2 fu3 fv1 fv2 fv3 fw1 fw2 fw3" (inputs, then the frame).
"""
import numpy as np

OUT = "tests/engine/fixtures/orthonormal_frame.txt"
A, B, C, BETA = 5.0, 6.0, 7.0, np.radians(100.0)
# Columns: a, b, c in Cartesian coordinates.
M = np.array([[A, 0.0, C * np.cos(BETA)], [0.0, B, 0.0], [0.0, 0.0, C * np.sin(BETA)]])
PAIRS = [
    ("a_c", (1, 0, 0), (0, 0, 1)),
    ("c_a", (0, 0, 1), (1, 0, 0)),
    ("diag_b", (1, 1, 1), (0, 1, 0)),
    ("ac_diag", (1, 0, 1), (1, 1, -1)),
    ("short", (0.1, 0.2, -0.3), (0.4, -0.1, 0.2)),
]


def main():
    lines = ["# orthonormal frames (numpy) of Cartesian vectors of a monoclinic cell"]
    for name, fu, fv in PAIRS:
        u = M @ np.array(fu, float)
        v = M @ np.array(fv, float)
        e1 = u / np.linalg.norm(u)
        t = np.cross(e1, v)
        e3 = t / np.linalg.norm(t)
        e2 = np.cross(e3, e1)
        vals = np.concatenate([u, v, e1, e2, e3])
        lines.append(name + " " + " ".join("%.9f" % x for x in vals))
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
