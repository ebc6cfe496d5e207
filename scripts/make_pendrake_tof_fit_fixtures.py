#!/usr/bin/python3
"""Writes the reference fits of Pendrake's time-of-flight peak fit (run by hand):

    /usr/bin/python3 scripts/make_pendrake_tof_fit_fixtures.py

Into tests/pendrake/fixtures/tof_fit/, one file per case:
- gauss.txt: three back-to-back exponential peaks convoluted with a Gaussian (eta 0, the
  Lorentzian part off) on a four-node linear background, 9000-11000 by 4 time units, d2tof 5000,
  Poisson counts from a fixed seed;
- lorentz.txt: the same peaks mixed with the Lorentzian part (eta 0.3, refined).
Each file: "case NAME LORENTZ", "d2tof D", "range XL XR", "globals" and its six start values and
codes (alpha, beta, Sig-2, Sig-1, Sig-0, eta), "background N" and N lines "x y code", "peaks N"
and N lines of the six start values and six codes (position, intensity, variance, alpha, beta
and eta shifts), "points N" and N lines "x counts variance", then scipy's fit from those starts:
"fit CHI2 NFREE" and per free parameter "INDEX VALUE ESD" (the 1-based index of the fit's
parameter vector: 6 globals, the background ordinates, then 6 per peak).

With --bench PATH it writes instead, without scipy's fit ("fit 0 0"), the benchmark's wider case:
twelve Gaussian peaks over 8000-16000 by 4 on a seven-node background (bench/tof_fit_bench.sh).

The model is the fit's own: sigma2 = (Sig-2 d^2 + Sig-1) d^2 + Sig-0 with d = t / d2tof, the
Gaussian FWHM 2.35482 sqrt(|sigma2 + shift|), each peak cut 15 (2 ln 2 / rate + FWHM) from its
centre on either side, in double precision with exact erfc and scipy's complex exp1.
scipy.optimize.least_squares (MINPACK lm, ftol = xtol = 1e-12) minimises the weighted residuals
(y - yc) / sqrt(variance) over the points strictly inside the range; chi2 = |r|^2 / (m - n), and
the esd of a parameter is sqrt((J^T J)^-1), not scaled by chi2, as the suite's least squares
give it (the fit then scales it by sqrt(chi2), and so does the test). The benchmark's peer
(bench/tof_fit_scipy.py) reads these files and times the same fit.
"""

import math
import sys
from pathlib import Path

import numpy as np
from scipy.optimize import least_squares
from scipy.special import erfc, erfcx, exp1

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests/pendrake/fixtures/tof_fit"
SIG2_PER_H2 = 1.0 / (8.0 * math.log(2.0))


def exp_erfc(u, y):
    """exp(u) erfc(y) without overflow for large y."""
    out = np.empty_like(y)
    pos = y >= 0
    out[pos] = np.exp(u[pos] - y[pos] ** 2) * erfcx(y[pos])
    out[~pos] = np.exp(u[~pos]) * erfc(y[~pos])
    return out


def b2b_pv(dt, a, b, hg, eta, lorentz):
    """The area-normalised back-to-back exponentials convoluted with the pseudo-Voigt."""
    sig2 = SIG2_PER_H2 * hg * hg
    s = math.sqrt(2.0 * sig2)
    n = a * b / (2.0 * (a + b))
    u = (a / 2.0) * (a * sig2 + 2.0 * dt)
    y = (a * sig2 + dt) / s
    v = (b / 2.0) * (b * sig2 - 2.0 * dt)
    z = (b * sig2 - dt) / s
    g = n * (exp_erfc(u, y) + exp_erfc(v, z))
    if not lorentz:
        return g
    p = a * dt + 1j * (a * hg / 2.0)
    q = -b * dt + 1j * (b * hg / 2.0)
    lp = -2.0 / math.pi * np.exp(p) * exp1(p)
    lq = -2.0 / math.pi * np.exp(q) * exp1(q)
    omega = n * (lp.imag + lq.imag)
    return eta * omega + (1.0 - eta) * g


def model(case, pv, x):
    """The calculated counts at x for the parameter vector pv (0-based, fit layout)."""
    nbac = len(case["bkg_x"])
    bx = np.asarray(case["bkg_x"], dtype=float)
    by = np.asarray(pv[6:6 + nbac], dtype=float)
    k = np.clip(np.searchsorted(bx, x, side="left") - 1, 0, nbac - 2)
    f = (x - bx[k]) / (bx[k + 1] - bx[k])
    yc = by[k] + (by[k + 1] - by[k]) * f
    alpha, beta, s2, s1, s0, eta = pv[:6]
    for m in range((len(pv) - 6 - nbac) // 6):
        t, inten, ds, da, db, de = pv[6 + nbac + 6 * m: 6 + nbac + 6 * m + 6]
        d = t / case["d2tof"]
        sigma2 = (s2 * d * d + s1) * d * d + s0
        hg = 2.35482 * math.sqrt(abs(sigma2 + ds))
        a, b, e = alpha + da, beta + db, eta + de
        dt = x - t
        reach = np.where(dt <= 0, 15.0 * (1.38629 / a + hg), 15.0 * (1.38629 / b + hg))
        on = np.abs(dt) <= reach
        yc[on] += inten * b2b_pv(dt[on], a, b, hg, e, case["lorentz"])
    return yc


def start_vector(case):
    pv = list(case["globals"]) + [y for _, y, _ in case["background"]]
    codes = list(case["global_codes"]) + [c for _, _, c in case["background"]]
    for values, peak_codes in case["peaks"]:
        pv += values
        codes += peak_codes
    return np.asarray(pv, dtype=float), codes


def fit(case):
    """scipy's fit from the case's starts: chi2 and (index, value, esd) per free parameter."""
    pv0, codes = start_vector(case)
    free = [i for i, c in enumerate(codes) if c != 0]
    x, y, var = (np.asarray(case["points"][:, i], dtype=float) for i in range(3))
    inside = (x > case["range"][0]) & (x < case["range"][1])
    x, y, sw = x[inside], y[inside], np.sqrt(np.where(var[inside] > 0, var[inside], 1.0))

    def residuals(p):
        full = pv0.copy()
        full[free] = p
        return (y - model(case, full, x)) / sw

    r = least_squares(residuals, pv0[free], method="lm", ftol=1e-12, xtol=1e-12, gtol=1e-12, x_scale="jac")
    chi2 = float(np.sum(r.fun ** 2) / (len(x) - len(free)))
    cov = np.linalg.inv(r.jac.T @ r.jac)
    return chi2, [(i + 1, float(v), float(math.sqrt(cov[k, k]))) for k, (i, v) in enumerate(zip(free, r.x))]


def make_case(name, lorentz, seed, wide=False):
    true_glob = [0.08, 0.03, 0.0, 16.0, 0.0, 0.3 if lorentz else 0.0]
    lo, hi = (8000.0, 16000.0) if wide else (9000.0, 11000.0)
    nodes = 7 if wide else 4
    bkg_x = list(np.linspace(lo, hi, nodes)) if wide else [9000.0, 9700.0, 10300.0, 11000.0]
    true_bkg = list(220.0 - 70.0 * (np.asarray(bkg_x) - lo) / (hi - lo)) if wide else [220.0, 180.0, 160.0, 150.0]
    if wide:
        true_peaks = [(8400.0 + 620.0 * k, 2.0e5 / (1 + k % 4)) for k in range(12)]
    else:
        true_peaks = [(9600.0, 2.0e5), (9900.0, 1.0e5), (10400.0, 5.0e4)]
    case = {"name": name, "lorentz": lorentz, "d2tof": 5000.0, "range": (lo, hi), "bkg_x": bkg_x}
    x = np.arange(lo, hi + 1.0, 4.0, dtype=np.float32).astype(float)
    pv = true_glob + true_bkg
    for t, inten in true_peaks:
        pv += [t, inten, 0.0, 0.0, 0.0, 0.0]
    clean = model(case, np.asarray(pv), x)
    counts = np.random.default_rng(seed).poisson(clean).astype(float)
    case["points"] = np.column_stack([x, counts, np.where(counts > 0, counts, 0.0)])
    # Starts as a user's picks give them: the ends and levels read off the plot, the peaks a
    # little off, alpha and beta where the set-up puts them for a first fit.
    case["globals"] = [0.06, 0.04, 0.0, 12.0, 0.0, 0.1 if lorentz else 0.0]
    case["global_codes"] = [1, 1, 0, 1, 0, 1 if lorentz else 0]
    levels = [round(float(b) + 20.0 * (-1) ** k, 1) for k, b in enumerate(true_bkg)] if wide else [200.0, 200.0, 170.0, 160.0]
    case["background"] = [(bx, by, 1) for bx, by in zip(bkg_x, levels)]
    if wide:
        starts = [(t + 3.0 * (-1) ** k, 0.8 * inten) for k, (t, inten) in enumerate(true_peaks)]
    else:
        starts = [(9603.0, 1.6e5), (9897.0, 1.2e5), (10402.0, 4.0e4)]
    case["peaks"] = [([t, inten, 0.0, 0.0, 0.0, 0.0], [1, 1, 0, 0, 0, 0]) for t, inten in starts]
    return case


def write_case(case, path=None, with_fit=True):
    chi2, free = fit(case) if with_fit else (0.0, [])
    lines = [f"case {case['name']} {1 if case['lorentz'] else 0}", f"d2tof {case['d2tof']:.1f}",
             f"range {case['range'][0]:.1f} {case['range'][1]:.1f}",
             "globals " + " ".join(f"{v:.6g}" for v in case["globals"]) + " " +
             " ".join(str(c) for c in case["global_codes"]), f"background {len(case['background'])}"]
    lines += [f"{bx:.1f} {by:.1f} {c}" for bx, by, c in case["background"]]
    lines.append(f"peaks {len(case['peaks'])}")
    lines += [" ".join(f"{v:.6g}" for v in values) + " " + " ".join(str(c) for c in codes)
              for values, codes in case["peaks"]]
    lines.append(f"points {len(case['points'])}")
    lines += [f"{x:.1f} {y:.0f} {v:.0f}" for x, y, v in case["points"]]
    lines.append(f"fit {chi2:.9g} {len(free)}")
    lines += [f"{i} {v:.9g} {e:.9g}" for i, v, e in free]
    Path(path or OUT / f"{case['name']}.txt").write_text("\n".join(lines) + "\n")


def read_case(path):
    """A fixture file back as a case (the benchmark's peer reads them so)."""
    words = [line.split() for line in Path(path).read_text().splitlines()]
    case = {"name": words[0][1], "lorentz": words[0][2] == "1", "d2tof": float(words[1][1]),
            "range": (float(words[2][1]), float(words[2][2])),
            "globals": [float(v) for v in words[3][1:7]], "global_codes": [int(c) for c in words[3][7:13]]}
    at = 4
    nb = int(words[at][1])
    case["background"] = [(float(w[0]), float(w[1]), int(w[2])) for w in words[at + 1:at + 1 + nb]]
    case["bkg_x"] = [b[0] for b in case["background"]]
    at += 1 + nb
    npk = int(words[at][1])
    case["peaks"] = [([float(v) for v in w[:6]], [int(c) for c in w[6:12]]) for w in words[at + 1:at + 1 + npk]]
    at += 1 + npk
    n = int(words[at][1])
    case["points"] = np.array([[float(v) for v in w] for w in words[at + 1:at + 1 + n]])
    return case


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--bench":
        write_case(make_case("wide", False, 156, wide=True), sys.argv[2], with_fit=False)
        return
    OUT.mkdir(parents=True, exist_ok=True)
    write_case(make_case("gauss", False, 154))
    write_case(make_case("lorentz", True, 155))


if __name__ == "__main__":
    main()
