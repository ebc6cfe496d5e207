#!/usr/bin/python3
"""Writes tests/stacking/fixtures/aberration_shift.txt: a calculated grid moved to observed
abscissae through the instrumental aberrations by scipy's natural cubic spline."""
import os

import numpy as np
from scipy.interpolate import CubicSpline

zero, sycos, sysin = 0.05, 0.02, -0.03
xc = 40.0 + 0.1 * np.arange(51)
yc = 100.0 + 1000.0 * np.exp(-(((xc - 42.5) / 0.6) ** 2)) + 400.0 * np.exp(-(((xc - 43.7) / 0.3) ** 2))
spline = CubicSpline(xc, yc, bc_type="natural")
xo = 40.3 + 0.173 * np.arange(25)
shifted = xo - zero - sycos * np.cos(np.radians(xo / 2.0)) - sysin * np.sin(np.radians(xo))

out = os.path.join(os.path.dirname(__file__), "..", "tests", "stacking", "fixtures", "aberration_shift.txt")
with open(out, "w") as f:
    f.write("# zero_shift sycos sysin; grid start step count; grid values; observed x and value\n")
    f.write(f"{zero} {sycos} {sysin}\n40.0 0.1 {len(xc)}\n")
    f.write(" ".join(f"{v:.9g}" for v in yc) + "\n")
    for x, v in zip(xo, spline(shifted)):
        f.write(f"{x:.9g} {v:.9g}\n")
