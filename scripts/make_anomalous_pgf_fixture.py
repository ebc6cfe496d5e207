#!/usr/bin/python3
"""Anomalous differences of two synthetic patterns computed with numpy (double precision): the
Lorentz-polarisation correction, the common scale, the uniform grid of 2 sin(theta)/lambda and
numpy.interp; written to tests/engine/fixtures/anomalous_pgf.txt for anomalous_pgf_test.cpp,
which builds the same patterns:
  a: 2theta 10 to 50 step 0.5, lambda 1.54, zero 0.02, R 0.5,
     Yobs 1000 + 500 sin(0.3 tt), Ycal 900 + 400 cos(0.2 tt), background 50
  h: 2theta 12 to 47.6 step 0.4, lambda 1.60, zero -0.01, R 0,
     Yobs 800 + 300 sin(0.25 tt), Ycal 700 + 350 cos(0.15 tt), background 30
Run: /usr/bin/python3 scripts/make_anomalous_pgf_fixture.py"""
import pathlib

import numpy as np


def corrected(tt, zero, lam, r, yobs, ycal, bkg):
    theta = np.radians((tt - zero) * 0.5)
    c, s1 = np.cos(theta), np.sin(theta)
    lp = 0.5 / (c * s1 ** 2) * (1 - r + r * (1 - 2 * s1 ** 2) ** 2)
    return 2 * s1 / lam, (yobs - bkg) / lp, ycal / lp


tta = 10 + 0.5 * np.arange(81)
tth = 12 + 0.4 * np.arange(90)
sa, oa, ca = corrected(tta, 0.02, 1.54, 0.5, 1000 + 500 * np.sin(0.3 * tta), 900 + 400 * np.cos(0.2 * tta), 50.0)
sh, oh, ch = corrected(tth, -0.01, 1.60, 0.0, 800 + 300 * np.sin(0.25 * tth), 700 + 350 * np.cos(0.15 * tth), 30.0)
scale = ch.sum() / ca.sum()
oa, ca = oa * scale, ca * scale
n = max(len(tta), len(tth))
smin, smax = max(sa[0], sh[0]), min(sa[-1], sh[-1])
grid = smin + (smax - smin) / (n - 1) * np.arange(n)
dobs = np.interp(grid, sa, oa) - np.interp(grid, sh, oh)
dcal = np.interp(grid, sa, ca) - np.interp(grid, sh, ch)
out = pathlib.Path(__file__).resolve().parent.parent / "tests/engine/fixtures/anomalous_pgf.txt"
with open(out, "w") as f:
    f.write("# s dobs dcal on the common grid (numpy)\n")
    for s, o, c in zip(grid, dobs, dcal):
        f.write(f"{s:.8f} {o:.6f} {c:.6f}\n")
print(out, n)
