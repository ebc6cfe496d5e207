#!/usr/bin/python3
"""Writes tests/quenmap/fixtures/work_maps.txt: working maps of a small periodic density for
shifted, narrowed and far limits, each point interpolated by scipy.ndimage.map_coordinates
(order=1, mode='grid-wrap': the grid repeats with period n, as a density over the cell does).

Layout: "grid nx ny nz", then nx*ny*nz densities (x fastest), one a line; then per case
"case NAME x1 x2 y1 y2 z1 z2" and (nx+1)(ny+1)(nz+1) values of the working map, x fastest.
Run: /usr/bin/python3 scripts/make_quenmap_work_maps.py
"""
import os

import numpy as np
from scipy import ndimage

NX, NY, NZ = 6, 5, 4
CASES = [
    ("shifted", (-0.5, 0.5), (0.25, 1.25), (0.0, 1.0 - 1e-3)),
    ("narrowed", (0.1, 0.4), (0.3, 0.55), (0.2, 0.7)),
    ("far", (2.3, 2.8), (-1.7, -1.2), (-3.0, -2.0 + 0.5)),
]


def main():
    # A smooth periodic density plus a bump, in single precision as the maps are.
    i, j, k = np.meshgrid(np.arange(NX), np.arange(NY), np.arange(NZ), indexing="ij")
    rho = (np.cos(2 * np.pi * i / NX) + 0.5 * np.sin(2 * np.pi * j / NY) * np.cos(2 * np.pi * k / NZ)
           + 0.1 * (i + 2 * j + 3 * k)).astype(np.float32)
    rho[2, 3, 1] += 4.0
    out = [f"grid {NX} {NY} {NZ}"]
    out += [repr(float(v)) for v in rho.flatten(order="F")]
    for name, xl, yl, zl in CASES:
        axes = []
        for (lo, hi), n in ((xl, NX), (yl, NY), (zl, NZ)):
            lo32, step32 = np.float32(lo), np.float32((np.float32(hi) - np.float32(lo)) / np.float32(n))
            axes.append(np.array([lo32 + np.float32(p) * step32 for p in range(n + 1)], dtype=np.float64) * n)
        gx, gy, gz = np.meshgrid(*axes, indexing="ij")
        values = ndimage.map_coordinates(rho.astype(np.float64), [gx.ravel(), gy.ravel(), gz.ravel()], order=1,
                                         mode="grid-wrap").reshape(gx.shape)
        out.append(f"case {name} {xl[0]!r} {xl[1]!r} {yl[0]!r} {yl[1]!r} {zl[0]!r} {zl[1]!r}")
        out += [repr(float(v)) for v in values.flatten(order="F")]
    path = os.path.join(os.path.dirname(__file__), "..", "tests", "quenmap", "fixtures", "work_maps.txt")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
