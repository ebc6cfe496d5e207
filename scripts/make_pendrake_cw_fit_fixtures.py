#!/usr/bin/python3
"""Reference fit of Pendrake's constant-wavelength peak fit, by scipy (tests/pendrake/fixtures/fitting).

- cw_doublet.dat: a Cu K-alpha pattern, 2theta 20 to 50 by 0.02 (x and count per line): three
  area-normalised pseudo-Voigt peaks, each a K-alpha1/K-alpha2 pair (ratio 0.5, Lambda2/Lambda1
  formed in single precision), widths from U, V, W (FWHM = sqrt((U t + V) t + W), t = tan theta),
  mixing Eta0, no asymmetry, on a background linear between the nodes 20, 35 and 50; Poisson
  counts (numpy's generator, seed 154), each count its own variance (a zero count variance 1).
- cw_doublet_fit.txt: one line per parameter of the fit vector in its order (ratio, S_L, D_L,
  U, V, W, Z, Eta0, X, the three background ordinates, then position, intensity, FWHM shift and
  eta shift of each peak): index, start value, refinement code, the value
  scipy.optimize.least_squares (method "lm") refines from that start on the same model, and its
  standard deviation sqrt(diag((J^T J)^-1)) at the solution, J the model's exact Jacobian
  (written out below, so that no difference quotient meets the 80-half-width cut; the fit
  scales it by sqrt(chi2), and so does the test); then the chi-square over m - n.

The model is the fit's: a line is counted only where |2 (x - x0) / H| < 80 (K-alpha1) or <= 80
(K-alpha2), the Gaussian is 0 beyond 6 FWHM, and the K-alpha2 position is
2 asin(Lambda2/Lambda1 sin theta) with theta from 57.29578 degrees a radian.

Run: /usr/bin/python3 scripts/make_pendrake_cw_fit_fixtures.py
"""
import os

import numpy as np
from scipy.optimize import least_squares

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "pendrake", "fixtures", "fitting")
f32 = np.float32

NODES = [20.0, 35.0, 50.0]
K_RATIO = float(f32(1.54439) / f32(1.54056))
# ratio, S_L, D_L, U, V, W, Z, Eta0, X, background, then (position, intensity, dH, deta) per peak.
TRUE = [0.5, 0, 0, 0.02, -0.01, 0.01, 0, 0.4, 0, 100, 110, 90,
        26.0, 200.0, 0, 0, 33.5, 500.0, 0, 0, 44.0, 300.0, 0, 0]
START = [0.5, 0, 0, 0.015, -0.01, 0.012, 0, 0.3, 0, 105, 115, 95,
         26.01, 180.0, 0, 0, 33.51, 450.0, 0, 0, 44.01, 270.0, 0, 0]
CODES = [0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1,
         1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0]


def pseudo_voigt(d, h, eta):
    g = np.where(np.abs(d) / h > 6.0, 0.0, 0.93943727 * np.exp(-(1.6651093 * d / h) ** 2) / h)
    lor = 0.63661975 * h / (h * h + 4.0 * d * d)
    return (1.0 - eta) * g + eta * lor


def width(two_theta, p):
    theta = 0.5 * two_theta / 57.29578
    t = np.tan(theta)
    return np.sqrt((p[3] * t + p[4]) * t + p[5]) + p[6] / np.cos(theta)


def pv_terms(d, h, eta):
    """The pseudo-Voigt and its derivatives by x0, by H and by eta."""
    far = np.abs(d) / h > 6.0
    g = np.where(far, 0.0, 0.93943727 * np.exp(-(1.6651093 * d / h) ** 2) / h)
    gu = (1.6651093 * d / h) ** 2
    g_x0 = np.where(far, 0.0, 5.545178 * d * g / (h * h))
    g_h = np.where(far, 0.0, (2.0 * gu - 1.0) * g / h)
    den = h * h + 4.0 * d * d
    lor = 0.63661975 * h / den
    l_x0 = 5.092958 * h * d / (den * den)
    l_h = 0.63661975 * (4.0 * d * d - h * h) / (den * den)
    return ((1 - eta) * g + eta * lor, (1 - eta) * g_x0 + eta * l_x0, (1 - eta) * g_h + eta * l_h, lor - g)


def width_terms(two_theta, p):
    """The FWHM and its derivatives by U, W and by 2theta."""
    theta = 0.5 * two_theta / 57.29578
    t = np.tan(theta)
    hs = np.sqrt((p[3] * t + p[4]) * t + p[5])
    dt = 0.5 / 57.29578 / np.cos(theta) ** 2
    return hs, t * t / (2 * hs), 1 / (2 * hs), (2 * p[3] * t + p[4]) / (2 * hs) * dt


def jacobian(x, p, free):
    """d model / d p for the free parameters (U, W, Eta0, background, positions, intensities)."""
    cols = {k: np.zeros_like(x) for k in free}
    f1 = 1.0 / (1.0 + p[0])
    for k in (9, 10, 11):
        e = np.zeros(3)
        e[k - 9] = 1.0
        cols[k] = np.interp(x, NODES, e)
    for m in range(3):
        pos, inten = p[12 + 4 * m], p[13 + 4 * m]
        s = K_RATIO * np.sin(0.5 * pos / 57.29578)
        pos2 = 114.59156 * np.arcsin(s)
        dpos2 = K_RATIO * np.cos(0.5 * pos / 57.29578) / np.sqrt(1 - s * s)
        for centre, share, chain, inside in ((pos, f1, 1.0, lambda r: r < 80), (pos2, f1 * p[0], dpos2, lambda r: r <= 80)):
            h, h_u, h_w, h_pos = width_terms(centre, p)
            eta = p[7] if centre is pos2 else max(1e-6, p[7])
            d = x - centre
            on = inside(np.abs(2 * d / h))
            val, d_x0, d_h, d_eta = (np.where(on, q, 0.0) for q in pv_terms(d, h, eta))
            cols[3] += inten * share * d_h * h_u
            cols[5] += inten * share * d_h * h_w
            cols[7] += inten * share * d_eta
            cols[12 + 4 * m] += inten * share * (d_x0 + d_h * h_pos) * chain
            cols[13 + 4 * m] += share * val
    return np.stack([cols[k] for k in free], axis=1)


def model(x, p):
    # The background of the first node interval holding x.
    y = np.interp(x, NODES, p[9:12])
    f1 = 1.0 / (1.0 + p[0])
    for m in range(3):
        pos, inten, dh, deta = p[12 + 4 * m:16 + 4 * m]
        h1 = width(pos, p) + dh
        eta1 = max(1e-6, p[7] + p[8] * pos + deta)
        d = x - pos
        y = y + np.where(np.abs(2 * d / h1) < 80, inten * f1 * pseudo_voigt(d, h1, eta1), 0.0)
        pos2 = 114.59156 * np.arcsin(K_RATIO * np.sin(0.5 * pos / 57.29578))
        h2 = width(pos2, p) + dh
        eta2 = p[7] + p[8] * pos2 + deta
        d2 = x - pos2
        y = y + np.where(np.abs(2 * d2 / h2) <= 80, inten * f1 * p[0] * pseudo_voigt(d2, h2, eta2), 0.0)
    return y


def refine(x, counts, tol):
    """least_squares ("lm", the exact Jacobian) from START over the free parameters, on the points
    strictly inside the nodes: the result, the residuals' Jacobian at it, the observations' x, the
    free indexes and the map from free values to the whole vector."""
    inside = (x > NODES[0]) & (x < NODES[-1])
    xo, yo = x[inside], counts[inside]
    so = np.sqrt(np.where(yo > 0, yo, 1.0))
    free = [k for k, c in enumerate(CODES) if c]

    def full(q):
        p = np.array(START, dtype=float)
        p[free] = q
        return p

    def residual_jacobian(q):
        return -jacobian(xo, full(q), free) / so[:, None]

    fit = least_squares(lambda q: (yo - model(xo, full(q))) / so, np.array(START)[free], jac=residual_jacobian,
                        method="lm", xtol=tol, ftol=tol, gtol=min(tol, 1e-8))
    return fit, residual_jacobian(fit.x), xo, free, full


def main():
    os.makedirs(OUT, exist_ok=True)
    x = np.array([float(f32("%.2f" % (20.0 + 0.02 * i))) for i in range(1501)])
    rng = np.random.default_rng(154)
    counts = rng.poisson(model(x, np.array(TRUE, dtype=float))).astype(float)
    with open(os.path.join(OUT, "cw_doublet.dat"), "w") as f:
        for xi, yi in zip(x, counts):
            f.write("%.2f %d\n" % (xi, yi))
    fit, j, xo, free, full = refine(x, counts, 1e-14)
    esd = np.sqrt(np.diag(np.linalg.inv(j.T @ j)))
    chi2 = float(np.sum(fit.fun ** 2) / (len(xo) - len(free)))
    p = full(fit.x)
    s = np.zeros(len(p))
    s[free] = esd
    with open(os.path.join(OUT, "cw_doublet_fit.txt"), "w") as f:
        for k in range(len(p)):
            f.write("%3d %14.6f %2d %16.8f %14.8f\n" % (k + 1, START[k], CODES[k], p[k], s[k]))
        f.write("%16.8f\n" % chi2)


if __name__ == "__main__":
    main()
