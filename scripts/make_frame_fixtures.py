#!/usr/bin/python3
"""Writes tests/engine/fixtures/frames_from_atoms.txt: local frames of a multipole atom from two
axis numbers and four atoms, for the set-up's local axes.

Run with /usr/bin/python3 from the repository root:
    /usr/bin/python3 scripts/make_frame_fixtures.py
numpy in float64: the cell vectors in the Cartesian frame with x along a, y in the ab plane and
z = x ^ y (columns of the crystal-to-Cartesian matrix); u = M (P2 - P1) normalised, t = u x
M (P4 - P3) normalised, s = t x u; columns a, b and 6 - a - b of the frame hold u, s and t.
Lines: "cell a b c alpha beta gamma", "atom label x y z", "frame axis_a axis_b L1 L2 L3 L4
r11 r12 r13 r21 r22 r23 r31 r32 r33" (row by row).
"""
import numpy as np

OUT = "tests/engine/fixtures/frames_from_atoms.txt"
CELL = (5.0, 6.0, 7.0, 90.0, 104.0, 90.0)
ATOMS = [("Mn1", (0.10, 0.20, 0.30)), ("O1", (0.35, 0.25, 0.28)), ("O2", (0.12, 0.45, 0.31)),
         ("O3", (0.05, 0.18, 0.52))]
FRAMES = [(1, 2, "Mn1", "O1", "O2", "O3"), (2, 1, "Mn1", "O1", "O2", "O3"), (3, 1, "Mn1", "O2", "Mn1", "O3"),
          (2, 3, "O3", "O1", "Mn1", "O2")]


def orth_matrix(a, b, c, al, be, ga):
    al, be, ga = np.radians([al, be, ga])
    cx = np.cos(be)
    cy = (np.cos(al) - np.cos(be) * np.cos(ga)) / np.sin(ga)
    cz = np.sqrt(1.0 - cx * cx - cy * cy)
    return np.array([[a, b * np.cos(ga), c * cx], [0.0, b * np.sin(ga), c * cy], [0.0, 0.0, c * cz]])


def main():
    M = orth_matrix(*CELL)
    pos = {l: np.array(p) for l, p in ATOMS}
    lines = ["# Local frames from atoms (numpy; scripts/make_frame_fixtures.py)",
             "cell " + " ".join(repr(v) for v in CELL)]
    lines += ["atom %s %r %r %r" % (l, *p) for l, p in ATOMS]
    for a, b, l1, l2, l3, l4 in FRAMES:
        u = M @ (pos[l2] - pos[l1])
        w = M @ (pos[l4] - pos[l3])
        u /= np.linalg.norm(u)
        t = np.cross(u, w)
        t /= np.linalg.norm(t)
        s = np.cross(t, u)
        R = np.zeros((3, 3))
        R[:, a - 1], R[:, b - 1], R[:, 6 - a - b - 1] = u, s, t
        lines.append("frame %d %d %s %s %s %s " % (a, b, l1, l2, l3, l4) + " ".join(repr(float(v)) for v in R.flatten()))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
