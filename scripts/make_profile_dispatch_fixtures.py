#!/usr/bin/python3
"""Writes the reference fixture of the profile-dispatcher tests (tests/engine/fixtures).

Run with /usr/bin/python3 (Debian's numpy and scipy) from the repository root:
    /usr/bin/python3 scripts/make_profile_dispatch_fixtures.py
Every reference is an area-normalised density of scipy.stats at FWHM H, never the engine:
  profile_dispatch.txt  code shape H delta value
    code 0  Gaussian:                 scipy.stats.norm, sigma = H / (2 sqrt(2 ln 2))
    code 1  Lorentzian:               scipy.stats.cauchy, scale = H / 2
    code 2  (1 + c u^2)^-2:           scipy.stats.t with 3 degrees of freedom
    code 3  (1 + c u^2)^-3/2:         scipy.stats.t with 2 degrees of freedom
    code 6  Pearson VII, exponent m:  scipy.stats.t with 2m - 1 degrees of freedom
  (u = delta / H; each Student-t scale is the one whose half maximum lies at u = 1/2, found here
  by scipy.optimize.brentq, so the widths are checked as well as the shapes). shape is 0, or m for
  code 6.
"""
import math
import os

import numpy as np
from scipy import optimize, stats

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIX = os.path.join(ROOT, "tests", "engine", "fixtures")


def f32(v):
    return "%.9g" % np.float32(v)


def t_density(df, h):
    """Student-t density of FWHM h: the scale that puts half the peak at h / 2."""
    peak = stats.t.pdf(0.0, df)
    half = optimize.brentq(lambda t: stats.t.pdf(t, df) - 0.5 * peak, 1e-6, 100.0)
    scale = (h / 2.0) / half
    return lambda d: stats.t.pdf(d / scale, df) / scale


def main():
    rows = []
    deltas = [0.0, 0.1, 0.25, 0.5, 0.8, 1.3, 2.5, 6.0]
    for h in (0.7, 1.9):
        sigma = h / (2.0 * math.sqrt(2.0 * math.log(2.0)))
        cases = [
            (0, 0.0, lambda d: stats.norm.pdf(d, scale=sigma)),
            (1, 0.0, lambda d: stats.cauchy.pdf(d, scale=h / 2.0)),
            (2, 0.0, t_density(3.0, h)),
            (3, 0.0, t_density(2.0, h)),
        ]
        for m in (0.8, 1.5, 2.7, 10.0):
            cases.append((6, m, t_density(2.0 * m - 1.0, h)))
        for code, shape, f in cases:
            for u in deltas:
                d = float(np.float32(u * h))
                rows.append("%d %s %s %s %r" % (code, f32(shape), f32(h), f32(d), float(f(d))))
    with open(os.path.join(FIX, "profile_dispatch.txt"), "w") as out:
        out.write("# code shape H delta value: area-normalised scipy.stats densities of FWHM H\n")
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
