#!/usr/bin/python3
"""Writes the peak-profile, streak and selected-area fixtures of tests/stacking/fixtures.

profile_areas.txt: "area shape p1 p2 p3 p4 value", scipy.integrate.quad of each shape's law over
  the real line (with its breakpoints), for the parameters the test uses; "tch hg hl x value",
  scipy.special.voigt_profile(x, HG/(2 sqrt(2 ln 2)), HL/2) at a few x (the TCH pseudo-Voigt is
  within 1 % of its peak of it).
streaks.txt: the seq model of scripts/make_stacking_intensity_fixtures.py (X-rays 1.5406 A).
  "streak s h k l0 l1 dl n": a streak and its points; "point s l_lo l_hi value": the intensity
  without polarisation integrated by scipy.integrate.quad over the step, times
  (1 + cos^2 2theta)/2 at its middle; "broad s value": per point, numpy's sum over the points of
  the same streak of the unit-area pseudo-Voigt of the Thompson-Cox-Hastings width and mixing
  at the source (u, v, w, x, dg, dl = 0.02, -0.01, 0.005, 0.03, 900, 700) times the source's
  value; a descending streak's steps are integrated upwards.
sadp_pixels.txt: "pixels bits mirror hk_limit sad_scale u" and then "px line column value" for
  every non-zero pixel of the image WRTSAD makes from the synthetic rows value(i, c) = 1 + i +
  c/7 (i rod point, c row position), numpy's image as '>u2' or 'u1' bytes read back.
Run from the repository root: /usr/bin/python3 scripts/make_stacking_streak_fixtures.py
"""
import importlib.util
from pathlib import Path

import numpy as np
from scipy.integrate import quad
from scipy.special import voigt_profile

ROOT = Path(__file__).resolve().parent
OUT = ROOT.parent / "tests/stacking/fixtures"
HEAD = "# made by scripts/make_stacking_streak_fixtures.py\n"

found = importlib.util.spec_from_file_location("intensity", ROOT / "make_stacking_intensity_fixtures.py")
I = importlib.util.module_from_spec(found)
found.loader.exec_module(I)

LN2 = np.log(2)


def G(x, H):
    return 2 * np.sqrt(LN2 / np.pi) / H * np.exp(-4 * LN2 * x * x / (H * H))


def L(x, H):
    return 2 / np.pi / H / (1 + 4 * x * x / (H * H))


def tch(hg, hl):
    h = (hg ** 5 + 2.69269 * hg ** 4 * hl + 2.42843 * hg ** 3 * hl ** 2 + 4.47163 * hg ** 2 * hl ** 3 +
         0.07842 * hg * hl ** 4 + hl ** 5) ** 0.2
    q = hl / h
    return h, max(1.36603 * q - 0.47719 * q ** 2 + 0.11116 * q ** 3, 1e-6)


def spv(x, H1, H2, e1, e2):
    H, e = (H1, e1) if x < 0 else (H2, e2)
    num = (1 - e) * np.exp(-4 * LN2 * x * x / H ** 2) + e / (1 + 4 * x * x / H ** 2)
    return num / (0.25 * (H1 * (2.128934 + 1.0126586 * e1) + H2 * (2.128934 + 1.0126586 * e2)))


def ikeda(x, a, b, R):
    if x < 0:
        return 0.0
    d = a - b
    return a ** 3 / 2 * ((1 - R) * x * x * np.exp(-a * x) +
                         2 * R * b / d ** 3 * (np.exp(-b * x) - np.exp(-a * x) * (1 + d * x + 0.5 * d * d * x * x)))


SHAPES = {
    "back_to_back": ((2.0, 3.0), lambda x, a, b: 0.5 * a * b / (a + b) * (np.exp(a * x) if x < 0 else np.exp(-b * x))),
    "exponential": ((1.7,), lambda x, b: 0.0 if x < 0 else b * np.exp(-b * x)),
    "gaussian": ((0.8,), G),
    "hat": ((0.6,), lambda x, H: 1 / H if -H / 2 <= x <= H / 2 else 0.0),
    "ikeda_carpenter": ((3.0, 1.2, 0.4), ikeda),
    "lorentzian": ((0.5,), L),
    "pv": ((0.7, 0.35), lambda x, H, e: (1 - e) * G(x, H) + e * L(x, H)),
    "split_pv": ((0.4, 0.9, 0.2, 0.7), spv),
    "tch_pv": ((0.5, 0.3), lambda x, hg, hl: (lambda He: (1 - He[1]) * G(x, He[0]) + He[1] * L(x, He[0]))(tch(hg, hl))),
}


def write_profiles():
    out = [HEAD]
    for name, (par, f) in SHAPES.items():
        fun = lambda x: f(x, *par)
        area = sum(quad(fun, a, b, limit=400, points=None if np.isinf(a) or np.isinf(b) else [0.0])[0]
                   for a, b in ((-np.inf, -1.0), (-1.0, 1.0), (1.0, np.inf)))
        p = list(par) + [0.0] * (4 - len(par))
        out.append("area %s %.9g %.9g %.9g %.9g %.12g\n" % (name, *p, area))
    for hg, hl in ((0.5, 0.3), (0.2, 0.6), (1.0, 0.05)):
        for x in (0.0, 0.1, 0.3, 0.8):
            out.append("tch %.6g %.6g %.6g %.12g\n" % (hg, hl, x, voigt_profile(x, hg / (2 * np.sqrt(2 * LN2)), hl / 2)))
    (OUT / "profile_areas.txt").write_text("".join(out))


STREAKS = [(1, 0, 0.0, 1.0, 0.05), (0, 0, 2.0, 1.0, -0.1)]
PV = (0.02, -0.01, 0.005, 0.03, 900.0, 700.0)


def nopol(h, k, l):
    return I.seq_sum(I.form_factors(0, h, k, l), h, k, l)


def write_streaks():
    out = [HEAD]
    U, V, W, X, Dg, Dl = PV
    r2d = 180 / np.pi
    lam = I.LAMBDA
    Gs = 4 * LN2 * lam ** 2 * r2d ** 2 / (np.pi * Dg ** 2)
    Ls = 2 * lam * r2d / (np.pi * Dl)
    for s, (h, k, l0, l1, dl) in enumerate(STREAKS, 1):
        n = int(np.floor((l1 - l0) / dl + 1 + 0.5))
        out.append("streak %d %d %d %.9g %.9g %.9g %d\n" % (s, h, k, l0, l1, dl, n))
        vals, th2 = [], []
        for j in range(n):
            l = l0 + j * dl
            lo, hi = min(l, l + dl), max(l, l + dl)
            v = quad(lambda x: nopol(h, k, x), lo, hi, limit=400, epsabs=0, epsrel=1e-10)[0]
            th = np.arcsin(lam / 2 * np.sqrt(I.q2(h, k, l + dl / 2)))
            v *= (1 + np.cos(2 * th) ** 2) / 2
            vals.append(v)
            th2.append(2 * th * r2d)
            out.append("point %d %.17g %.17g %.17g\n" % (s, lo, hi, v))
        vals, th2 = np.array(vals), np.array(th2)
        b = np.zeros(n)
        for q in range(n):
            t = np.radians(th2[q] / 2)
            hg = np.sqrt((U * np.tan(t) + V) * np.tan(t) + Gs / np.cos(t) ** 2 + W)
            hl = X * np.tan(t) + Ls / np.cos(t)
            H, eta = tch(hg, hl)
            u = th2 - th2[q]
            b += ((1 - eta) * G(u, H) + eta * L(u, H)) * vals[q]
        for v in b:
            out.append("broad %d %.17g\n" % (s, v))
    (OUT / "streaks.txt").write_text("".join(out))


def sadp_image(bits, mirror, hk_limit, scale, u):
    S = 128 if mirror else 256
    max_sad = 32767 if bits == 16 else 255
    rows = np.array([[1 + i + c / 7 for c in range(S)] for i in range(hk_limit + 1)])
    img = np.zeros((256, 256))
    for n in range(256):
        if mirror:
            cell = 127 - n if n < 128 else (n - 127 if n < 255 else -1)
            other = cell
        else:
            cell, other = 255 - n, 256 - (255 - n)
        if cell < 0:
            continue
        for i in range(hk_limit + 1):
            off = int(np.floor(i * u + 0.5))
            if off > 127:
                continue
            img[n, 128 + off] = min(max_sad, scale * rows[i, cell])
            img[n, 128 - off] = min(max_sad, scale * (rows[i, other] if other < S else 0.0))
    px = np.floor(img + 0.5).astype(">u2" if bits == 16 else "u1")
    return np.frombuffer(px.tobytes(), dtype=">u2" if bits == 16 else "u1").reshape(256, 256)


def write_sadp():
    out = [HEAD]
    for bits, mirror, hk, scale, u in ((16, 0, 3, 900.0, 40.0), (8, 1, 4, 7.0, 31.0)):
        img = sadp_image(bits, mirror, hk, scale, u)
        out.append("pixels %d %d %d %.9g %.9g\n" % (bits, mirror, hk, scale, u))
        for r, c in zip(*np.nonzero(img)):
            out.append("px %d %d %d\n" % (r, c, img[r, c]))
    (OUT / "sadp_pixels.txt").write_text("".join(out))


if __name__ == "__main__":
    write_profiles()
    write_streaks()
    write_sadp()
