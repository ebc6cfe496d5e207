#!/usr/bin/python3
"""Writes tests/engine/fixtures/microstructure_listing.txt: integral breadths and apparent sizes
of single reflections for the microstructure-listing test.

Each line: 2theta (deg), lambda (A), observed and instrumental Gaussian FWHM (deg), observed and
instrumental Lorentzian FWHM (deg), the Lorentzian size coefficient Y (deg), then 1000 x the
Gaussian, Lorentzian and Voigt integral breadths of the sample in 1/A and the apparent size (A).
Sources: integral breadths of a Gaussian, FWHM * sqrt(pi / (4 ln 2)), and of a Lorentzian,
FWHM * pi / 2, turned into reciprocal units by cos(theta) / lambda (numpy); the Voigt breadth
1 / V(0) of scipy.special.voigt_profile with sigma = betaG / sqrt(2 pi), gamma = betaL / pi;
the apparent size by the Scherrer relation lambda / (beta cos(theta)) of the size width
Y / cos(theta) alone (numpy).
Run: /usr/bin/python3 scripts/make_microstructure_listing_fixtures.py
"""
import os

import numpy as np
from scipy.special import voigt_profile

CASES = [
    # 2theta, lambda, HGo, HGi, HLo, HLi, Y
    (30.0, 1.5406, 0.12, 0.08, 0.10, 0.03, 0.05),
    (65.0, 1.5406, 0.20, 0.06, 0.05, 0.02, 0.02),
    (110.0, 1.2250, 0.10, 0.09, 0.30, 0.05, 0.20),
    (45.0, 0.7093, 0.30, 0.05, 0.004, 0.002, 0.001),
]


def main():
    out = []
    for tt, lam, hgo, hgi, hlo, hli, y in CASES:
        th = np.radians(tt / 2)
        f = np.cos(th) / lam
        hg = np.sqrt(hgo ** 2 - hgi ** 2)
        bg = hg * np.radians(1) * np.sqrt(np.pi / (4 * np.log(2))) * f
        bl = (hlo - hli) * np.radians(1) * np.pi / 2 * f
        bv = 1 / voigt_profile(0.0, bg / np.sqrt(2 * np.pi), bl / np.pi)
        size = lam / (np.pi / 2 * np.radians(y / np.cos(th)) * np.cos(th))
        out.append(" ".join("%.6f" % v for v in (tt, lam, hgo, hgi, hlo, hli, y, 1000 * bg, 1000 * bl, 1000 * bv, size)))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "engine", "fixtures",
                        "microstructure_listing.txt")
    with open(path, "w") as fh:
        fh.write("# 2theta lambda HGo HGi HLo HLi Y | 1000 betaG, betaL, betaVoigt (1/A), apparent size (A)\n")
        fh.write("# written by scripts/make_microstructure_listing_fixtures.py\n")
        fh.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
