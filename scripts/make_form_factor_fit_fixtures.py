#!/usr/bin/python3
"""Writes tests/engine/fixtures/form_factor_fit.txt: X-ray form-factor points of C, Fe and Pb from
the 1992 International Tables coefficients (cctbx.eltbx.xray_scattering.it1992), and the least-
squares optimum of four Gaussians plus a constant fitted to them by scipy curve_fit.

Run with /usr/bin/python3 from the repository root:
    /usr/bin/python3 scripts/make_form_factor_fit_fixtures.py
Lines: "point element s f" for each point; "optimum element chi2 a1 b1 a2 b2 a3 b3 a4 b4 c".
"""
import numpy as np
from cctbx.eltbx import xray_scattering
from scipy.optimize import curve_fit

OUT = "tests/engine/fixtures/form_factor_fit.txt"
ELEMENTS = ["C", "Fe", "Pb"]
STOL = [0.0, 0.05, 0.1, 0.15, 0.2, 0.3, 0.4, 0.5, 0.6, 0.8, 1.0, 1.2, 1.5]


def model(x2, a1, b1, a2, b2, a3, b3, a4, b4, c):
    return (a1 * np.exp(-b1 * x2) + a2 * np.exp(-b2 * x2) + a3 * np.exp(-b3 * x2)
            + a4 * np.exp(-b4 * x2) + c)


def main():
    lines = ["# X-ray form-factor points (IT1992, cctbx) and the scipy optimum of 4 Gaussians + c"]
    for el in ELEMENTS:
        g = xray_scattering.it1992(el).fetch()
        s = np.array(STOL)
        f = np.array([g.at_stol(v) for v in STOL])
        for v, w in zip(s, f):
            lines.append("point %s %.6f %.8f" % (el, v, w))
        start = []
        for a, b in zip(g.array_of_a(), g.array_of_b()):
            start += [a, b]
        start.append(g.c())
        p, _ = curve_fit(model, s * s, f, p0=start, maxfev=20000)
        chi2 = float(np.sum((f - model(s * s, *p)) ** 2))
        lines.append("optimum %s %.8e %s" % (el, chi2, " ".join("%.8e" % v for v in p)))
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
