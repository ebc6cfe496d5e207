#!/usr/bin/python3
"""Writes tests/engine/fixtures/needle_size_map.txt: the density cube of the apparent-size map of
a tilted needle in a triclinic (P -1) cell, from a direct evaluation of the size model.

Model: the needle broadening of the Lorentzian width, 0.036475625 lambda z1 sqrt(1 - c^2), plus
the isotropic Y, with c the cosine between the direction u and the needle axis (the reciprocal
vector v turned Cartesian: inverse(Cr_Orth)^T v, with Cr_Orth the columns a, b, c, x along a,
y in the ab plane). No Gaussian width: the peak is a Lorentzian and the apparent size is
1 / (pi (pi / 360 / lambda) HL). The map's surface is the size over 1.05 times its largest value
on the one-degree grid of directions (theta 0..90, phi 0..360); a cube point p (2i/60 - 1, ...)
is inside when |p| is at most the surface along p / |p|. Points within 0.02 of the surface are
uncertain (the map looks the surface up on the one-degree grid). Runs as in
make_microstructure_map_fixtures.py: k fastest, then j, then i.
Source: numpy, directly from the formulas above.
Run: /usr/bin/python3 scripts/make_needle_size_map_fixtures.py
"""
import os

import numpy as np

N = 61
CELL = (5.0, 6.0, 7.0, 80.0, 95.0, 105.0)
NEEDLE = np.array([1.0, 1.0, 2.0])
LAM, Z1, Y = 1.5406, 0.5, 0.01


def cr_orth(cell):
    a, b, c, al, be, ga = cell
    al, be, ga = np.radians([al, be, ga])
    v = np.sqrt(1 - np.cos(al) ** 2 - np.cos(be) ** 2 - np.cos(ga) ** 2 + 2 * np.cos(al) * np.cos(be) * np.cos(ga))
    return np.array([[a, b * np.cos(ga), c * np.cos(be)],
                     [0, b * np.sin(ga), c * (np.cos(al) - np.cos(be) * np.cos(ga)) / np.sin(ga)],
                     [0, 0, c * v / np.sin(ga)]])


AXIS = np.linalg.inv(cr_orth(CELL)).T @ NEEDLE
AXIS /= np.linalg.norm(AXIS)


def size(u):
    c = u @ AXIS
    hl = 0.036475625 * LAM * Z1 * np.sqrt(abs(1 - c * c)) + Y
    return 1 / (np.pi * (np.pi / 360 / LAM) * hl)


def main():
    largest = 0.0
    for t in range(91):
        for p in range(361):
            tr, pr = np.radians(t), np.radians(p)
            largest = max(largest, size(np.array([np.cos(pr) * np.sin(tr), np.sin(pr) * np.sin(tr), np.cos(tr)])))
    marks = []
    for i in range(N):
        for j in range(N):
            for k in range(N):
                q = np.array([2 * i / (N - 1) - 1, 2 * j / (N - 1) - 1, 2 * k / (N - 1) - 1])
                r = np.linalg.norm(q)
                if r == 0:
                    marks.append("I")
                    continue
                f = size(q / r) / (1.05 * largest)
                marks.append("?" if abs(r - f) < 0.02 else ("I" if r <= f else "O"))
    runs, last, count = [], marks[0], 0
    for m in marks:
        if m == last:
            count += 1
        else:
            runs.append("%s %d" % (last, count))
            last, count = m, 1
    runs.append("%s %d" % (last, count))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "engine", "fixtures",
                        "needle_size_map.txt")
    with open(path, "w") as fh:
        fh.write("# cell %s needle %s lambda %g z1 %g Y %g\n" % (" ".join("%g" % v for v in CELL),
                                                            " ".join("%g" % v for v in NEEDLE), LAM, Z1, Y))
        fh.write("# runs of the cube (k fastest, then j, then i); written by scripts/make_needle_size_map_fixtures.py\n")
        fh.write("\n".join(runs) + "\n")


if __name__ == "__main__":
    main()
