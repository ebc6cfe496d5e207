#!/usr/bin/python3
"""Writes tests/quenmap/fixtures/ascii_sections.txt: the points the ASCII section export writes,
computed with numpy from the working map of the analytic density of make_quenmap_sections.py
sampled on the grid: for the whole cell the map with its first plane repeated after the last
(np.pad, mode='wrap'); for narrowed limits each point interpolated by
scipy.ndimage.map_coordinates (order=1, mode='grid-wrap'), as make_quenmap_work_maps.py does.
u runs over the outer axis, v over the inner one: x, y for view 1; y, z for 2; z, x for 3.

Per case "case NAME nx ny nz x1 x2 y1 y2 z1 z2 view layer POINTS", then POINTS lines "u v rho".
Run: /usr/bin/python3 scripts/make_quenmap_ascii_sections.py
"""
import os

import numpy as np
from scipy import ndimage

from make_quenmap_sections import density

CASES = [
    # name, grid, limits, view, layer (1-based along the viewing axis)
    ("whole_z", (24, 24, 30), ((0, 1), (0, 1), (0, 1)), 1, 7),
    ("whole_x", (24, 24, 30), ((0, 1), (0, 1), (0, 1)), 2, 13),
    ("narrow_y", (6, 5, 4), ((0.1, 0.4), (0.3, 0.55), (0.2, 0.7)), 3, 3),
]
OUTER = {1: 0, 2: 1, 3: 2}
INNER = {1: 1, 2: 2, 3: 0}
LAYER = {1: 2, 2: 0, 3: 1}


def work_map(n, limits):
    i, j, k = np.meshgrid(*(np.arange(q) / q for q in n), indexing="ij")
    rho = density(i, j, k).astype(np.float32)
    if all(lim == (0, 1) for lim in limits):
        return np.pad(rho, ((0, 1), (0, 1), (0, 1)), mode="wrap")
    axes = []
    for (lo, hi), q in zip(limits, n):
        lo32, step32 = np.float32(lo), np.float32((np.float32(hi) - np.float32(lo)) / np.float32(q))
        axes.append(np.array([lo32 + np.float32(p) * step32 for p in range(q + 1)], dtype=np.float64) * q)
    gx, gy, gz = np.meshgrid(*axes, indexing="ij")
    values = ndimage.map_coordinates(rho.astype(np.float64), [gx.ravel(), gy.ravel(), gz.ravel()], order=1,
                                     mode="grid-wrap")
    return values.reshape(gx.shape).astype(np.float32)


def main():
    out = []
    for name, n, limits, view, layer in CASES:
        w = work_map(n, limits)
        o, i, l = OUTER[view], INNER[view], LAYER[view]
        steps = [abs(hi - lo) / q for (lo, hi), q in zip(limits, n)]
        points = []
        for a in range(n[o] + 1):
            for b in range(n[i] + 1):
                p = [0, 0, 0]
                p[o], p[i], p[l] = a, b, layer - 1
                u = a * steps[o] + limits[o][0]
                v = b * steps[i] + limits[i][0]
                points.append(f"{u:.9g} {v:.9g} {float(w[tuple(p)]):.9g}")
        flat = " ".join(f"{x}" for lim in limits for x in lim)
        out.append(f"case {name} {n[0]} {n[1]} {n[2]} {flat} {view} {layer} {len(points)}")
        out += points
    path = os.path.join(os.path.dirname(__file__), "..", "tests", "quenmap", "fixtures", "ascii_sections.txt")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
