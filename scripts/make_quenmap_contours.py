#!/usr/bin/python3
"""Writes tests/quenmap/fixtures/contours.txt: the contour lines skimage.measure.find_contours
draws on the section along z at layer 2 of the analytic density (see make_quenmap_sections.py)
on a 24 x 20 x 8 grid of the whole cell, at the five levels lo + (hi - lo) i / 6 over the map's
range, in fractional plot units (u = i/24, v = j/20).

Layout: "levels N" and the N levels; per level "level K LENGTH VERTICES" and the vertices u v.
Run: /usr/bin/python3 scripts/make_quenmap_contours.py
"""
import os

import numpy as np
from skimage import measure

from make_quenmap_sections import density

N = (24, 20, 8)
LAYER = 2
LEVELS = 5


def main():
    i, j, k = np.meshgrid(*(np.arange(q) / q for q in N), indexing="ij")
    rho = density(i, j, k).astype(np.float32)
    lo, hi = float(rho.min()), float(rho.max())
    u = np.arange(N[0] + 1) / N[0]
    v = np.arange(N[1] + 1) / N[1]
    uu, vv = np.meshgrid(u, v, indexing="ij")
    section = density(uu, vv, (LAYER - 1) / N[2]).astype(np.float32).astype(np.float64)
    levels = [np.float32(lo + (hi - lo) * n / (LEVELS + 1)) for n in range(1, LEVELS + 1)]
    out = [f"levels {LEVELS}", " ".join(f"{float(x):.9g}" for x in levels)]
    for n, level in enumerate(levels, 1):
        lines = measure.find_contours(section, float(level))
        points = [(p[0] / N[0], p[1] / N[1]) for line in lines for p in line]
        length = sum(np.sum(np.hypot(np.diff(line[:, 0]) / N[0], np.diff(line[:, 1]) / N[1])) for line in lines)
        out.append(f"level {n} {length:.9g} {len(points)}")
        out += [f"{a:.9g} {b:.9g}" for a, b in points]
    path = os.path.join(os.path.dirname(__file__), "..", "tests", "quenmap", "fixtures", "contours.txt")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
