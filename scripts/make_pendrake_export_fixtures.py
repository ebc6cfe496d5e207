#!/usr/bin/python3
"""Fixtures of Pendrake's free-format export (tests/pendrake/fixtures/exports).

uneven.xy: a profile of 40 unevenly spaced points (two Gaussian peaks on a sloping
background), written as x, y, sigma columns. uneven_spline.txt: the values that the export
resamples it to, from scipy's CubicSpline with the first and last chord slopes as the end
slopes (bc_type first derivatives), at the even grid from the first to the last x with as many
points as the profile has.

Run: /usr/bin/python3 scripts/make_pendrake_export_fixtures.py
"""
import os

import numpy as np
from scipy.interpolate import CubicSpline

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "pendrake", "fixtures", "exports")

n = 40
i = np.arange(n)
x = (10.0 + 0.5 * i + 0.2 * np.sin(1.7 * i)).astype(np.float32)
y = (50.0 + 2.0 * x + 600.0 * np.exp(-((x - 17.0) / 1.1) ** 2) + 300.0 * np.exp(-((x - 24.0) / 0.8) ** 2))
y = np.round(y, 2).astype(np.float32)
os.makedirs(OUT, exist_ok=True)
with open(os.path.join(OUT, "uneven.xy"), "w") as f:
    for xv, yv in zip(x, y):
        f.write(f"{xv:.6f} {yv:.2f} {np.sqrt(yv):.4f}\n")
# The spline through the values as written (read back as the reader reads them).
xd = np.array([float(f"{v:.6f}") for v in x])
yd = np.array([float(f"{v:.2f}") for v in y])
start = (yd[1] - yd[0]) / (xd[1] - xd[0])
end = (yd[-1] - yd[-2]) / (xd[-1] - xd[-2])
spline = CubicSpline(xd, yd, bc_type=((1, start), (1, end)))
grid = xd[0] + (xd[-1] - xd[0]) / (n - 1) * np.arange(n)
with open(os.path.join(OUT, "uneven_spline.txt"), "w") as f:
    for v in spline(grid):
        f.write(f"{v:.6f}\n")
