#!/usr/bin/python3
"""References of Pendrake's constant-wavelength fit as a user starts it by the mouse, by scipy's
curve_fit (tests/pendrake/fixtures/fitting/pbso4_mouse_fit.txt and pbso4_doublet_fits.txt).

The pattern is the shipped examples/pbso4/pbso4.dat (Cu K-alpha X-ray counts: a title line,
then "BANK 1 N records CONST start step" with start and step in centidegrees, then N counts in
fields of 8, ten a line); each count is its own variance. The fit the set-up offers: the
spectral lines' Cu K-alpha1/K-alpha2 wavelengths (Lambda2/Lambda1 in single precision) with the
area ratio 0.5 fixed, no asymmetry, U = V = W = Z = X = 0 fixed, Eta0 free (a free
pseudo-Voigt), the line between the two background ends free, and each peak's position, area
(K-alpha1 plus K-alpha2) and FWHM free. The K-alpha2 line has the same FWHM and mixing at
2 asin(Lambda2/Lambda1 sin theta), theta from 57.29578 degrees a radian; the Gaussian is 0
beyond 6 FWHM. The background ends lie between points, so the observations are the points
strictly inside.

curve_fit weighs by sigma = sqrt(count) and, with absolute_sigma False, scales its covariance by
the chi-square over m - n, so each deviation is sqrt(chi2) sqrt(diag((J^T J)^-1)).

pbso4_mouse_fit.txt: one peak picked at 29.65 between the ends 28.9125 and 30.4875. Its lines:
"range XL XR", "peak X" (the picked position), "obs M" (observations), then
"value NAME VALUE ESD" for eta0, position, area and fwhm, and "chi2 C".

pbso4_doublet_fits.txt: the doublet at 44.5 degrees (two reflections, each a K-alpha pair)
between the ends 44.1613 and 45.0869, from the starts the set-up offers for the tops clicked
(the picked position, and the picked height times the width measured at the pick as an area),
in two cases: "two", its two reflections' tops clicked, and "three", the K-alpha2 top of the
second one clicked as a third peak, which the counts cannot hold apart from the others: its area
ends negative, within its deviation of 0. Each case is "case NAME", "obs M", per peak
"start X AREA FWHM", then "value NAME VALUE ESD" for eta0 and each peak's position_m, area_m
and fwhm_m (m from 1), and "chi2 C".

Run: /usr/bin/python3 scripts/make_pendrake_fit_by_mouse_fixture.py
"""
import os

import numpy as np
from scipy.optimize import curve_fit

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "examples", "pbso4", "pbso4.dat")
FIXTURES = os.path.join(ROOT, "tests", "pendrake", "fixtures", "fitting")
f32 = np.float32

RATIO = 0.5
K_RATIO = float(f32(1.54439) / f32(1.54056))

# The doublet: the ends as the test's clicks give them, the starts the set-up offers for its
# picks (listed in the fit's own listing before the fit).
DOUBLET_RANGE = (44.1613, 45.0869)
DOUBLET_BACKGROUND = (456.7133, 288.6594)
DOUBLET_STARTS = [(44.520084, 2635.79, 0.288338), (44.620533, 2561.39, 0.205601), (44.720978, 1925.09, 0.346577)]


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


def model_between(xl, xr):
    """The fit's model over the range (xl, xr): eta0, the two background ends, then position,
    area and FWHM of each peak."""
    def model(x, eta0, b1, b2, *peaks):
        y = b1 + (b2 - b1) * (x - xl) / (xr - xl)
        f1 = 1.0 / (1.0 + RATIO)
        for pos, area, fwhm in zip(peaks[0::3], peaks[1::3], peaks[2::3]):
            pos2 = 114.59156 * np.arcsin(K_RATIO * np.sin(0.5 * pos / 57.29578))
            y = y + area * f1 * pseudo_voigt(x - pos, fwhm, max(1e-6, eta0))
            y = y + area * f1 * RATIO * pseudo_voigt(x - pos2, fwhm, eta0)
        return y
    return model


def fit(x, counts, xl, xr, start):
    inside = (x > xl) & (x < xr)
    xo, yo = x[inside], counts[inside]
    so = np.sqrt(np.where(yo > 0, yo, 1.0))
    model = model_between(xl, xr)
    p, cov = curve_fit(model, xo, yo, p0=start, sigma=so, absolute_sigma=False, method="lm",
                       xtol=1e-12, ftol=1e-12, maxfev=20000)
    esd = np.sqrt(np.diag(cov))
    chi2 = float(np.sum(((yo - model(xo, *p)) / so) ** 2) / (len(xo) - len(p)))
    return len(xo), p, esd, chi2


def one_peak(x, counts):
    xl, xr, picked = 28.9125, 30.4875, 29.65
    nobs, p, esd, chi2 = fit(x, counts, xl, xr, [0.5, 180.0, 180.0, picked, 1000.0, 0.08])
    with open(os.path.join(FIXTURES, "pbso4_mouse_fit.txt"), "w") as f:
        f.write("range %.4f %.4f\n" % (xl, xr))
        f.write("peak %.4f\n" % picked)
        f.write("obs %d\n" % nobs)
        for name, k in (("eta0", 0), ("position", 3), ("area", 4), ("fwhm", 5)):
            f.write("value %s %.8g %.8g\n" % (name, p[k], esd[k]))
        f.write("chi2 %.8g\n" % chi2)


def doublet(x, counts):
    xl, xr = DOUBLET_RANGE
    with open(os.path.join(FIXTURES, "pbso4_doublet_fits.txt"), "w") as f:
        for name, peaks in (("two", 2), ("three", 3)):
            starts = DOUBLET_STARTS[:peaks]
            start = [0.5, *DOUBLET_BACKGROUND] + [v for s in starts for v in s]
            nobs, p, esd, chi2 = fit(x, counts, xl, xr, start)
            f.write("case %s\n" % name)
            f.write("obs %d\n" % nobs)
            for s in starts:
                f.write("start %.6f %.2f %.6f\n" % s)
            f.write("value eta0 %.8g %.8g\n" % (p[0], esd[0]))
            for m in range(peaks):
                for k, what in enumerate(("position", "area", "fwhm")):
                    i = 3 + 3 * m + k
                    f.write("value %s_%d %.8g %.8g\n" % (what, m + 1, p[i], esd[i]))
            f.write("chi2 %.8g\n" % chi2)


def main():
    x, counts = pattern()
    one_peak(x, counts)
    doublet(x, counts)


if __name__ == "__main__":
    main()
