#!/usr/bin/python3
"""Reference of Pendrake's constant-wavelength fit as a user starts it by the mouse, by scipy's
curve_fit (tests/pendrake/fixtures/fitting/pbso4_mouse_fit.txt).

The pattern is the shipped examples/pbso4/pbso4.dat (Cu K-alpha X-ray counts: a title line,
then "BANK 1 N records CONST start step" with start and step in centidegrees, then N counts in
fields of 8, ten a line); each count is its own variance. The user picks the background ends
28.9125 and 30.4875 (between points, so the observations are the points strictly inside) and
the peak at 29.65. The fit the set-up offers: the spectral lines' Cu K-alpha1/K-alpha2
wavelengths (Lambda2/Lambda1 in single precision) with the area ratio 0.5 fixed, no asymmetry,
U = V = W = Z = X = 0 fixed, Eta0 free (a free pseudo-Voigt), the line between the two ends
free, and the peak's position, area (K-alpha1 plus K-alpha2) and FWHM free. The K-alpha2 line
has the same FWHM and mixing at 2 asin(Lambda2/Lambda1 sin theta), theta from 57.29578 degrees a
radian; the Gaussian is 0 beyond 6 FWHM.

curve_fit weighs by sigma = sqrt(count) and, with absolute_sigma False, scales its covariance by
the chi-square over m - n, so each deviation is sqrt(chi2) sqrt(diag((J^T J)^-1)).

The fixture's lines: "range XL XR", "peak X" (the picked position), "obs M" (observations),
then "value NAME VALUE ESD" for eta0, position, area and fwhm, and "chi2 C".

Run: /usr/bin/python3 scripts/make_pendrake_fit_by_mouse_fixture.py
"""
import os

import numpy as np
from scipy.optimize import curve_fit

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "examples", "pbso4", "pbso4.dat")
OUT = os.path.join(ROOT, "tests", "pendrake", "fixtures", "fitting", "pbso4_mouse_fit.txt")
f32 = np.float32

XL, XR = 28.9125, 30.4875
PICKED = 29.65
RATIO = 0.5
K_RATIO = float(f32(1.54439) / f32(1.54056))


def pattern():
    lines = open(DATA).read().splitlines()
    bank = lines[1].split()
    assert bank[0] == "BANK" and bank[4] == "CONST", bank
    n, start, step = int(bank[2]), float(bank[5]) / 100.0, float(bank[6]) / 100.0
    counts = [int(l[i:i + 8]) for l in lines[2:] for i in range(0, len(l.rstrip()), 8)][:n]
    x = np.array([float(f32(start) + f32(step) * f32(i)) for i in range(n)])
    return x, np.array(counts, dtype=float)


def pseudo_voigt(d, h, eta):
    g = np.where(np.abs(d) / h > 6.0, 0.0, 0.93943727 * np.exp(-(1.6651093 * d / h) ** 2) / h)
    lor = 0.63661975 * h / (h * h + 4.0 * d * d)
    return (1.0 - eta) * g + eta * lor


def model(x, eta0, b1, b2, pos, area, fwhm):
    y = b1 + (b2 - b1) * (x - XL) / (XR - XL)
    pos2 = 114.59156 * np.arcsin(K_RATIO * np.sin(0.5 * pos / 57.29578))
    f1 = 1.0 / (1.0 + RATIO)
    y = y + area * f1 * pseudo_voigt(x - pos, fwhm, max(1e-6, eta0))
    return y + area * f1 * RATIO * pseudo_voigt(x - pos2, fwhm, eta0)


def main():
    x, counts = pattern()
    inside = (x > XL) & (x < XR)
    xo, yo = x[inside], counts[inside]
    so = np.sqrt(np.where(yo > 0, yo, 1.0))
    start = [0.5, 180.0, 180.0, PICKED, 1000.0, 0.08]
    p, cov = curve_fit(model, xo, yo, p0=start, sigma=so, absolute_sigma=False, method="lm",
                       xtol=1e-12, ftol=1e-12, maxfev=20000)
    esd = np.sqrt(np.diag(cov))
    chi2 = float(np.sum(((yo - model(xo, *p)) / so) ** 2) / (len(xo) - len(p)))
    with open(OUT, "w") as f:
        f.write("range %.4f %.4f\n" % (XL, XR))
        f.write("peak %.4f\n" % PICKED)
        f.write("obs %d\n" % len(xo))
        for name, k in (("eta0", 0), ("position", 3), ("area", 4), ("fwhm", 5)):
            f.write("value %s %.8g %.8g\n" % (name, p[k], esd[k]))
        f.write("chi2 %.8g\n" % chi2)


if __name__ == "__main__":
    main()
