#!/usr/bin/python3
"""Writes tests/fitting/fixtures/marquardt_reference.txt: a Gaussian on a linear background,
fitted by scipy's curve_fit for the Marquardt fits of point data.

Run with /usr/bin/python3 (Debian's numpy and scipy). The points are made here (seeded Poisson
noise), rounded to single precision, and written with their weights 1/sigma^2; the fit sees the
very same single-precision numbers. Sources of each block:
  - "x y w" rows: this script's synthetic data;
  - "minimum" and "sigma": scipy.optimize.curve_fit (method "lm", absolute_sigma=True, tight
    tolerances) in double precision, sigma = sqrt(diag(pcov));
  - "chi2": sum w (y - f)^2 / (N - 5) at that minimum (numpy);
  - "r_factors": 100 sum|y - f| / sum y, 100 sqrt(sum w (y - f)^2 / sum y), 100 sqrt((N - 5) / sum y).

File format: "case N" starts a case; "start", "minimum", "sigma", "chi2", "r_factors" lines, then
N lines "x y w".
"""

import os

import numpy as np
from scipy.optimize import curve_fit

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fitting", "fixtures",
                   "marquardt_reference.txt")

TRUE = [12.0, 0.04, 180.0, 50.0, 2.5]   # background b0, b1; peak height, centre, width
START = [10.0, 0.0, 150.0, 49.0, 3.0]


def model(x, b0, b1, h, x0, s):
    return b0 + b1 * x + h * np.exp(-0.5 * ((x - x0) / s) ** 2)


def make_case(n, rng):
    x = np.linspace(0.0, 100.0, n).astype(np.float32)
    y = rng.poisson(model(x.astype(float), *TRUE)).astype(np.float32)
    y = np.maximum(y, 1.0).astype(np.float32)
    w = (1.0 / y).astype(np.float32)
    xd, yd, wd = x.astype(float), y.astype(float), w.astype(float)
    p, pcov = curve_fit(model, xd, yd, p0=START, sigma=1.0 / np.sqrt(wd), absolute_sigma=True,
                        method="lm", xtol=1e-15, ftol=1e-15, gtol=1e-15, maxfev=100000)
    f = model(xd, *p)
    chi2 = np.sum(wd * (yd - f) ** 2) / (n - 5)
    sy = np.sum(yd)
    r = [100.0 * np.sum(np.abs(yd - f)) / sy, 100.0 * np.sqrt(np.sum(wd * (yd - f) ** 2) / sy),
         100.0 * np.sqrt((n - 5) / sy)]
    lines = [f"case {n}", "start " + " ".join(repr(v) for v in START),
             "minimum " + " ".join(f"{v:.12g}" for v in p),
             "sigma " + " ".join(f"{v:.12g}" for v in np.sqrt(np.diag(pcov))),
             f"chi2 {chi2:.12g}", "r_factors " + " ".join(f"{v:.12g}" for v in r)]
    lines += [f"{a:.9g} {b:.9g} {c:.9g}" for a, b, c in zip(x, y, w)]
    return lines


def main():
    rng = np.random.default_rng(20261228)
    out = ["# Gaussian on a linear background against scipy curve_fit; made by scripts/make_marquardt_fixtures.py"]
    for n in (1500, 2500):
        out += make_case(n, rng)
    with open(OUT, "w") as f:
        f.write("\n".join(out) + "\n")
    print("wrote", OUT)


main()
