#!/usr/bin/python3
"""Writes tests/engine/fixtures/microstructure_map.txt: the density cube of a tilted needle's
apparent-size surface evaluated directly at every point of the 61^3 map, run-length coded.

The surface: r(u) = 0.25 + 0.65 (u . n)^2 for a unit direction u, n the needle axis at polar
angle 40 and azimuth 30 degrees (a centrosymmetric surface: r(u) = r(-u)). A point p of the cube
(2i/60 - 1, 2j/60 - 1, 2k/60 - 1) is inside when |p| <= r(p / |p|) (the centre always). Points
within 0.03 of the surface are marked uncertain: the map samples the surface on a one-degree
grid of directions, so those may fall either way. The cube is listed with k fastest, then j,
then i (the order of the binary map's density section), as runs "I n", "O n" and "? n".
Source: numpy, directly from the formula above.
Run: /usr/bin/python3 scripts/make_microstructure_map_fixtures.py
"""
import os

import numpy as np

N = 61


def main():
    th, ph = np.radians(40.0), np.radians(30.0)
    n = np.array([np.sin(th) * np.cos(ph), np.sin(th) * np.sin(ph), np.cos(th)])
    marks = []
    for i in range(N):
        for j in range(N):
            for k in range(N):
                p = np.array([2 * i / (N - 1) - 1, 2 * j / (N - 1) - 1, 2 * k / (N - 1) - 1])
                r = np.linalg.norm(p)
                if r == 0:
                    marks.append("I")
                    continue
                f = 0.25 + 0.65 * (p @ n / r) ** 2
                if abs(r - f) < 0.03:
                    marks.append("?")
                else:
                    marks.append("I" if r <= f else "O")
    runs = []
    last, count = marks[0], 0
    for m in marks:
        if m == last:
            count += 1
        else:
            runs.append("%s %d" % (last, count))
            last, count = m, 1
    runs.append("%s %d" % (last, count))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "engine", "fixtures",
                        "microstructure_map.txt")
    with open(path, "w") as f:
        f.write("# Runs of the tilted-needle cube (k fastest, then j, then i): I inside, O outside,\n")
        f.write("# ? near the surface; written by scripts/make_microstructure_map_fixtures.py\n")
        f.write("\n".join(runs) + "\n")


if __name__ == "__main__":
    main()
