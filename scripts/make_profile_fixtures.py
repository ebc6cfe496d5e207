#!/usr/bin/python3
"""Writes the reference fixtures of the peak-shape tests (tests/engine/fixtures; the special
functions erfc and exp(z) E1(z), which the library holds, into tests/fitting/fixtures).

Run with /usr/bin/python3 (Debian's numpy, scipy and mpmath) from the repository root:
    /usr/bin/python3 scripts/make_profile_fixtures.py
Every reference is computed here in float64 from its own definition, never from the engine:
  pseudo_voigt.txt   eta delta value: (1 - eta) scipy.stats.norm.pdf + eta scipy.stats.cauchy.pdf,
                     both of FWHM 1.
  tch.txt            HG HL H eta voigt_fwhm: H and eta by the published formulas of Thompson,
                     Cox & Hastings (1987) and the FWHM of scipy.special.voigt_profile (brentq on
                     half height).
  pv_to_voigt.txt    eta HG HL: the Voigt of FWHM 1 whose integral breadth equals that of the
                     unit-FWHM pseudo-Voigt (scipy.optimize.fsolve on voigt_profile).
  pearson_vii.txt    m norm dlnnorm: 1 / integral of (1 + 4 w^2 u^2)^-m (scipy.integrate.quad),
                     w^2 = 2^(1/m) - 1, and d ln(norm) / dm by digamma (scipy.special).
  axial.txt          case lines "c x0 S_L D_L H eta sum_mode norm" (norm = the integral of the
                     weight function in radians / 2D, by quad) and point lines "p x P": the
                     Finger-Cox-Jephcoat convolution of the pseudo-Voigt with the van Laar-Yelon
                     weight, integral of W(2phi) PV(x - 2phi) over [2phi_min, 2theta0] divided by
                     the integral of W, by scipy.integrate.quad (algebraic weight at the
                     square-root end point).
  tof_b2b.txt        alpha beta H delta gauss lorentz: back-to-back exponentials (unit area)
                     convolved numerically (quad) with the Gaussian of FWHM H and the Lorentzian
                     of FWHM H.
  tof_ic.txt         alpha beta H kappa d g delta gauss lorentz: the Ikeda-Carpenter pulse in its
                     three-rate form (rates 0.95, 1, 1.05 alpha and beta) convolved likewise.
  erfc.txt           x erfc(x): scipy.special.erfc.
  exp_e1.txt         re im re im: exp(z) E1(z) by mpmath (50 digits), checked here against
                     scipy.special.exp1 wherever exp(z) exp1(z) is finite in float64.
  tof_profiles.txt   the library's time-of-flight profiles (tests/fitting/fixtures): "b2b" rows
                     alpha beta H x gauss lorentz, back-to-back exponentials (unit area)
                     convolved by quad with the Gaussian and the Lorentzian of FWHM H; "ic" rows
                     alpha beta H kappa f1 f2 x gauss lorentz, the exact Ikeda-Carpenter pulse
                     (Ikeda & Carpenter 1985, unit area) convolved likewise; "dbbg", "dbbpv",
                     "dic" rows: parameters then every derivative entry, by mpmath.diff of the
                     profile's closed form in 40 digits (mpmath erfc and e1).
"""
import math
import os

import mpmath
import numpy as np
from scipy import integrate, optimize, special, stats

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIX = os.path.join(ROOT, "tests", "engine", "fixtures")
FIT_FIX = os.path.join(ROOT, "tests", "fitting", "fixtures")
LN2 = math.log(2.0)


def f32(v):
    """Text of a float32 value that reads back exactly."""
    return "%.9g" % np.float32(v)


def f64(v):
    return repr(float(v))


def as32(v):
    """The float32 value the C++ routine sees, widened."""
    return float(np.float32(v))


def write(name, header, rows, folder=None):
    with open(os.path.join(folder or FIX, name), "w") as out:
        for h in header:
            out.write("# " + h + "\n")
        for r in rows:
            out.write(" ".join(r) + "\n")


def quad(f, a, b, **kw):
    kw.setdefault("limit", 500)
    kw.setdefault("epsabs", 0.0)
    kw.setdefault("epsrel", 1e-12)
    return integrate.quad(f, a, b, **kw)[0]


# ---------------------------------------------------------------- pseudo-Voigt and TCH

SIG_PER_FWHM = 1.0 / (2.0 * math.sqrt(2.0 * LN2))


def pv_value(eta, delta, h=1.0):
    return ((1.0 - eta) * stats.norm.pdf(delta, scale=h * SIG_PER_FWHM) +
            eta * stats.cauchy.pdf(delta, scale=h / 2.0))


def pseudo_voigt():
    rows = []
    for eta in (0.0, 0.2, 0.5, 0.8, 1.0, 1.5, -0.25):
        for delta in (0.0, 0.1, 0.25, 0.5, 0.75, 1.0, 1.7, 3.0, 6.0):
            e, d = as32(eta), as32(delta)
            rows.append([f32(e), f32(d), f64(pv_value(e, d))])
    write("pseudo_voigt.txt", ["eta delta value: unit-area pseudo-Voigt of FWHM 1 from scipy.stats norm and cauchy"],
          rows)


def voigt_fwhm(hg, hl):
    sig, gam = hg * SIG_PER_FWHM, hl / 2.0
    peak = special.voigt_profile(0.0, sig, gam)
    half = lambda x: special.voigt_profile(x, sig, gam) - peak / 2.0
    return 2.0 * optimize.brentq(half, 0.0, 2.0 * (hg + hl), xtol=1e-15, rtol=1e-15)


def tch_published(hg, hl):
    s = (hg ** 5 + 2.69269 * hg ** 4 * hl + 2.42843 * hg ** 3 * hl ** 2 + 4.47163 * hg ** 2 * hl ** 3 +
         0.07842 * hg * hl ** 4 + hl ** 5)
    h = s ** 0.2
    q = hl / h
    return h, 1.36603 * q - 0.47719 * q * q + 0.11116 * q ** 3


def tch():
    rows = []
    for hg, hl in ((1.0, 0.0), (1.0, 0.05), (1.0, 0.2), (1.0, 0.5), (1.0, 1.0), (0.5, 1.0), (0.2, 1.0),
                   (0.05, 1.0), (0.013, 0.021), (0.3, 0.07), (2.5, 4.0)):
        g, l = as32(hg), as32(hl)
        h, eta = tch_published(g, l)
        fw = voigt_fwhm(g, l) if l > 0 else g
        rows.append([f32(g), f32(l), f64(h), f64(eta), f64(fw)])
    write("tch.txt", ["HG HL H eta voigt_fwhm: Thompson-Cox-Hastings (1987) H and eta in float64;",
                      "FWHM of scipy.special.voigt_profile"], rows)


def pv_to_voigt():
    rows = []
    for eta in (0.1, 0.3, 0.5, 0.7, 0.9):
        e = as32(eta)
        breadth = 1.0 / pv_value(e, 0.0)  # FWHM 1, area 1

        def eqs(p):
            hg, hl = abs(p[0]), abs(p[1])
            sig, gam = hg * SIG_PER_FWHM, hl / 2.0
            return [voigt_fwhm(hg, hl) - 1.0, 1.0 / special.voigt_profile(0.0, sig, gam) - breadth]

        hg, hl = optimize.fsolve(eqs, [1.0 - e, e], xtol=1e-13)
        assert max(abs(v) for v in eqs([hg, hl])) < 1e-10, eta
        rows.append([f32(e), f64(abs(hg)), f64(abs(hl))])
    write("pv_to_voigt.txt", ["eta HG HL: Voigt of FWHM 1 and the integral breadth of the unit pseudo-Voigt",
                              "(scipy.special.voigt_profile, scipy.optimize.fsolve)"], rows)


# ---------------------------------------------------------------- Pearson VII

def pearson_vii():
    rows = []
    for m in (0.6, 0.61, 0.75, 0.99, 1.0, 1.013, 1.25, 1.5, 1.6, 1.61, 1.62, 2.0, 2.37, 3.5, 5.0, 10.0, 25.0):
        mm = as32(m)
        w2 = 2.0 ** (1.0 / mm) - 1.0
        area = 2.0 * quad(lambda u: (1.0 + 4.0 * w2 * u * u) ** (-mm), 0.0, np.inf)
        dlnw = -LN2 * 2.0 ** (1.0 / mm) / (2.0 * mm * mm * w2)
        dln = special.digamma(mm) - special.digamma(mm - 0.5) + dlnw
        rows.append([f32(mm), f64(1.0 / area), f64(dln)])
    write("pearson_vii.txt", ["m norm dlnnorm: 1 / area of (1 + 4 w^2 u^2)^-m by quad; d ln(norm)/dm by digamma"],
          rows)


# ---------------------------------------------------------------- axial divergence

RAD = math.pi / 180.0


class Axial:
    """The van Laar-Yelon weight function of the profile's geometry, in float64 (degrees)."""

    def __init__(self, x0, sl, dl, mapped):
        s, d = ((sl - dl) / 2.0, (sl + dl) / 2.0) if mapped else (sl, dl)
        self.x0, self.s, self.d = x0, s, d
        self.c0 = math.cos(x0 * RAD)
        a = s + d
        self.a = a
        ci = self.c0 * math.sqrt(1.0 + (s - d) ** 2)
        phi_i = math.acos(ci) / RAD if (abs(ci) <= 1.0 and abs(self.c0) < abs(ci)) else x0
        equal = abs(s - d) < 1e-5
        self.infl = x0 if (abs(s) <= 1e-6 or abs(d) <= 1e-6 or equal) else phi_i
        cm = self.c0 * math.sqrt(1.0 + a * a)
        self.pmin = math.acos(cm) / RAD if abs(cm) <= 1.0 else (0.0 if cm > 0 else 180.0)

    def weight_times_root(self, phi):
        """W(phi) sqrt(x0 - phi): bounded up to the end point x0."""
        c = math.cos(phi * RAD)
        gap = self.x0 - phi
        # cos^2 phi - cos^2 x0 = sin(x0 - phi) sin(x0 + phi), free of cancellation near x0;
        # R sqrt(x0 - phi) then has a finite limit at phi = x0.
        lim = math.sin((self.x0 + phi) * RAD)
        ratio = gap / math.sin(gap * RAD) if gap > 0 else 1.0 / RAD
        r_root = abs(self.c0) * math.sqrt(ratio / lim)
        root_gap = math.sqrt(max(gap, 0.0))
        sec = 1.0 / abs(c)
        if abs(phi - self.pmin) <= abs(self.infl - self.pmin):
            return (self.a * r_root - root_gap) * sec
        return 2.0 * min(self.s, self.d) * r_root * sec

    def integral(self, f):
        """Integral over [pmin, x0] of W(phi) f(phi) d(2phi) in degrees, split at the inflection
        angle and at the pseudo-Voigt peaks given by f's breakpoints."""
        lo, hi = self.pmin, self.x0
        cuts = sorted(set([lo, hi] + [p for p in [self.infl] + getattr(f, "cuts", []) if lo < p < hi]))
        total = 0.0
        for a, b in zip(cuts[:-1], cuts[1:]):
            if b == hi:
                g = lambda p: self.weight_times_root(p) * f(p)
                total += quad(g, a, b, weight="alg", wvar=(0.0, -0.5), epsrel=1e-10)
            else:
                g = lambda p: self.weight_times_root(p) / math.sqrt(hi - p) * f(p)
                total += quad(g, a, b, epsrel=1e-10)
        return total


def axial():
    cases = [  # x0, S_L, D_L, H, eta, sum_mode
        (30.0, 0.02, 0.03, 0.05, 0.3, 0),
        (10.0, 0.03, 0.02, 0.08, 0.6, 0),
        (5.0, 0.025, 0.025, 0.1, 0.1, 0),
        (45.0, 0.01, 0.04, 0.03, 0.5, 0),
        (20.0, 0.05, 0.01, 0.04, 0.2, 1),
        (2.0, 0.05, 0.05, 0.05, 0.4, 0),
        (14.0, 0.004, 0.012, 0.06, 0.0, 0),
    ]
    rows = []
    for x0, sl, dl, h, eta, mode in cases:
        x0, sl, dl, h, eta = (as32(v) for v in (x0, sl, dl, h, eta))
        geo = Axial(x0, sl, dl, mode == 1 or dl < 1e-6)
        one = lambda p: 1.0
        w_int = geo.integral(one)
        norm = w_int * RAD / (2.0 * geo.d)
        rows.append(["c", f32(x0), f32(sl), f32(dl), f32(h), f32(eta), str(mode), f64(norm)])
        span = x0 - geo.pmin
        xs = np.concatenate([np.linspace(geo.pmin - 3 * h, x0 + 3 * h, 13), [x0, x0 - span / 2, x0 + 0.2 * h]])
        for x in sorted(set(as32(v) for v in xs)):
            def pv(p, x=x):
                return pv_value(eta, x - p, h)
            pv.cuts = [x - 3 * h, x, x + 3 * h]
            rows.append(["p", f32(x), f64(geo.integral(pv) / w_int)])
    write("axial.txt", ["c x0 S_L D_L H eta sum_mode norm | p x P: Finger-Cox-Jephcoat convolution by quad",
                        "(norm: integral of W in radians over 2D)"], rows)


# ---------------------------------------------------------------- time of flight

def gauss_kernel(h):
    sig = h * SIG_PER_FWHM
    return (lambda t: stats.norm.pdf(t, scale=sig)), 6.0 * sig


def lorentz_kernel(h):
    return (lambda t: (h / 2.0) / math.pi / (t * t + h * h / 4.0)), 20.0 * h


def convolve(pulse, delta, kernel, lo, hi, scale):
    """Integral of pulse(t) kernel(delta - t) over the pulse support [lo, hi]."""
    cuts = sorted(set([lo, hi] + [c for c in (delta - scale, delta, delta + scale) if lo < c < hi]))
    total = 0.0
    for a, b in zip(cuts[:-1], cuts[1:]):
        total += quad(lambda t: pulse(t) * kernel(delta - t), a, b, epsrel=1e-11)
    return total


def b2b_rows(cases, points):
    """(alpha, beta, H, x, gauss, lorentz) of unit-area back-to-back exponentials convolved by quad."""
    for alpha, beta, h in cases:
        alpha, beta, h = as32(alpha), as32(beta), as32(h)
        n = alpha * beta / (2.0 * (alpha + beta))
        rise = lambda t: 2.0 * n * math.exp(alpha * t)
        decay = lambda t: 2.0 * n * math.exp(-beta * t)
        for delta in np.concatenate([np.linspace(-3 * h - 5 / alpha, 3 * h + 8 / beta, points), [0.0, h / 3]]):
            d = as32(delta)
            vals = [convolve(rise, d, kernel, -np.inf, 0.0, scale) + convolve(decay, d, kernel, 0.0, np.inf, scale)
                    for kernel, scale in (gauss_kernel(h), lorentz_kernel(h))]
            yield alpha, beta, h, d, vals[0], vals[1]


def tof_b2b():
    # (1.5, 0.02, 66): alpha sigma^2 / sqrt(2 sigma^2) is near 30 at the peak, where erfc itself is
    # below the double range while exp(u) erfc(y) is not
    cases = [(0.5, 0.05, 6.0), (0.2, 0.03, 15.0), (2.0, 0.1, 1.5), (1.5, 0.02, 66.0), (0.08, 0.06, 4.0)]
    rows = [[f32(alpha), f32(beta), f32(h), f32(d), f64(g), f64(l)] for alpha, beta, h, d, g, l in b2b_rows(cases, 11)]
    write("tof_b2b.txt", ["alpha beta H delta gauss lorentz: unit-area back-to-back exponentials convolved by quad",
                          "with the unit-area Gaussian and Lorentzian of FWHM H"], rows)


def ic_pulse(alpha, beta, kappa, lam):
    k = 0.05
    r = math.exp(-81.799 / (kappa * lam * lam))
    a = [0.95 * alpha, 1.05 * alpha, alpha, beta]
    c = [1 - r * a[0] / (a[0] - beta), 1 - r * a[1] / (a[1] - beta), -2 * (1 - r * alpha / (alpha - beta)),
         2 * k * k * alpha ** 2 * beta * r / ((a[0] - beta) * (alpha - beta) * (a[1] - beta))]
    n = 0.25 * alpha * (1 - k * k) / (k * k)
    # the pulse whose convolutions are N sum c_i exp(u_i) erfc(y_i): 2 N sum c_i exp(-a_i t), t >= 0
    return lambda t: 2.0 * n * sum(ci * math.exp(-ai * t) for ci, ai in zip(c, a))


def tof_ic():
    # (5, 0.05, 40, ...): y_i >= 27 for the three fast rates, the asymptotic branch
    cases = [(0.4, 0.03, 5.0, 300.0, 1.5, 1.2), (0.15, 0.05, 12.0, 150.0, 2.0, 1.8), (5.0, 0.05, 40.0, 500.0, 1.0, 1.5),
             (0.9, 0.01, 2.0, 80.0, 0.8, 0.9)]
    rows = []
    for alpha, beta, h, kappa, d, g in cases:
        alpha, beta, h, kappa, d, g = (as32(v) for v in (alpha, beta, h, kappa, d, g))
        pulse = ic_pulse(alpha, beta, kappa, d * g)
        for delta in np.concatenate([np.linspace(-3 * h, 3 * h + 10 / alpha + 4 / beta, 11), [0.0, h / 2]]):
            dd = as32(delta)
            vals = [convolve(pulse, dd, kernel, 0.0, np.inf, scale)
                    for kernel, scale in (gauss_kernel(h), lorentz_kernel(h))]
            rows.append([f32(alpha), f32(beta), f32(h), f32(kappa), f32(d), f32(g), f32(dd), f64(vals[0]),
                         f64(vals[1])])
    write("tof_ic.txt", ["alpha beta H kappa d g delta gauss lorentz: the three-rate Ikeda-Carpenter pulse",
                         "convolved by quad with the unit-area Gaussian and Lorentzian of FWHM H"], rows)


# ---------------------------------------------------------------- special functions

def erfc():
    xs = [0.0, 1e-8, 0.1, 0.5, 1.0, 2.0, 3.0, 4.5, 6.0, 9.0, 12.0, 15.0, 20.0, 25.0, 26.5]
    xs += [-v for v in xs[1:10]] + list(np.linspace(-5.0, 9.0, 57))
    write("erfc.txt", ["x erfc(x): scipy.special.erfc in float64"],
          [[f64(x), f64(special.erfc(x))] for x in xs], FIT_FIX)


def exp_e1():
    mpmath.mp.dps = 50
    zs = []
    for r in (1e-3, 0.3, 1.0, 4.0, 9.99, 10.0, 10.01, 15.0, 19.99, 20.0, 20.01, 35.0, 100.0, 1e3, 1e4, 1e6):
        for ang in (0.0, 0.2, 0.7, 1.3, math.pi / 2, 2.0, 2.8, 3.1, math.pi - 1e-4):
            zs.append(complex(r * math.cos(ang), r * math.sin(ang)))
            if 0.0 < ang < math.pi:
                zs.append(complex(r * math.cos(ang), -r * math.sin(ang)))
    zs += [complex(-15.0, 0.0), complex(-25.0, 0.0), complex(-25.0, 1e-10), complex(-25.0, -1e-10),
           complex(-40.0, 1e-6), complex(-300.0, 0.0), complex(5.0, 0.0), complex(-3.0, 0.0)]
    rows = []
    for z in zs:
        ref = complex(mpmath.exp(z) * mpmath.e1(z))
        with np.errstate(all="ignore"):
            sp = complex(np.exp(z) * special.exp1(z))
        if np.isfinite(sp) and abs(special.exp1(z)) > 1e-280:
            assert abs(sp - ref) <= 1e-10 * abs(ref), (z, sp, ref)
        rows.append([f64(z.real), f64(z.imag), f64(ref.real), f64(ref.imag)])
    write("exp_e1.txt", ["re(z) im(z) re im of exp(z) E1(z): mpmath (50 digits), checked against scipy.special.exp1"],
          rows, FIT_FIX)


# ---------------------------------------------------------------- the library's TOF profiles

C_FWHM = 1.0 / (8.0 * LN2)


def ic_exact_pulse(alpha, beta, kappa, lam):
    """The Ikeda-Carpenter moderator pulse of unit area, t >= 0."""
    r = math.exp(-81.799 / (kappa * lam * lam))
    g = alpha - beta

    def pulse(t):
        slow = math.exp(-beta * t) - math.exp(-alpha * t) * (1 + g * t + 0.5 * g * g * t * t)
        return 0.5 * alpha * ((1 - r) * (alpha * t) ** 2 * math.exp(-alpha * t) + 2 * r * alpha ** 2 * beta / g ** 3 * slow)
    return pulse


def mp_b2b_gauss(x, a, b, s2):
    u = a * (a * s2 + 2 * x) / 2
    v = b * (b * s2 - 2 * x) / 2
    S = mpmath.sqrt(2 * s2)
    n = a * b / (2 * (a + b))
    return n * (mpmath.exp(u) * mpmath.erfc((a * s2 + x) / S) + mpmath.exp(v) * mpmath.erfc((b * s2 - x) / S))


def mp_f(z):
    return mpmath.exp(z) * mpmath.e1(z)


def mp_b2b_pv(x, a, b, h, eta, lor):
    g = mp_b2b_gauss(x, a, b, C_FWHM * h * h)
    if not lor:
        return g
    n = a * b / (2 * (a + b))
    l = -2 / mpmath.pi * n * (mpmath.im(mp_f(mpmath.mpc(a * x, a * h / 2))) + mpmath.im(mp_f(mpmath.mpc(-b * x, b * h / 2))))
    return (1 - eta) * g + eta * l


def mp_ic(x, f1, a, b, h, eta, kappa, f2, lor, part=None):
    k = mpmath.mpf("0.05")
    s2 = C_FWHM * h * h
    S = mpmath.sqrt(2 * s2)
    lam = f1 * f2
    r = mpmath.exp(-mpmath.mpf("81.799") / (kappa * lam * lam))
    am, ap = a * (1 - k), a * (1 + k)
    n = a * (1 - k * k) / (4 * k * k)
    w = [1 - r * am / (am - b), 1 - r * ap / (ap - b), -2 * (1 - r * a / (a - b)),
         2 * r * a * a * b * k * k / ((am - b) * (a - b) * (ap - b))]
    rates = [am, ap, a, b]
    e = sum(wi * mpmath.exp(c * (c * s2 - 2 * x) / 2) * mpmath.erfc((c * s2 - x) / S) for wi, c in zip(w, rates))
    if not lor:
        return n * e
    hl = sum(wi * (-2 / mpmath.pi) * mpmath.im(mp_f(mpmath.mpc(-c * x, c * h / 2))) for wi, c in zip(w, rates))
    return n * ((1 - eta) * e + eta * hl)


def tof_library_profiles():
    mpmath.mp.dps = 40
    mpf = lambda v: mpmath.mpf(as32(v))
    rows = []
    # the last case: alpha s2 / sqrt(2 s2) near 30 at the peak (erfc below the double range there)
    for alpha, beta, h, x, g, l in b2b_rows([(0.5, 0.05, 6.0), (2.0, 0.1, 1.5), (1.5, 0.02, 66.0), (0.08, 0.06, 4.0)], 9):
        rows.append(["b2b", f32(alpha), f32(beta), f32(h), f32(x), f64(g), f64(l)])
    for alpha, beta, h, kappa, f1, f2 in [(0.4, 0.03, 5.0, 300.0, 1.5, 1.2), (0.15, 0.05, 12.0, 150.0, 2.0, 1.8),
                                         (0.9, 0.01, 2.0, 80.0, 0.8, 0.9)]:
        alpha, beta, h, kappa, f1, f2 = (as32(v) for v in (alpha, beta, h, kappa, f1, f2))
        pulse = ic_exact_pulse(alpha, beta, kappa, f1 * f2)
        assert abs(quad(pulse, 0.0, np.inf) - 1.0) < 1e-9
        for x in np.concatenate([np.linspace(-3 * h, 3 * h + 10 / alpha + 4 / beta, 9), [0.0, h / 2]]):
            x = as32(x)
            vals = [convolve(pulse, x, kernel, 0.0, np.inf, scale) for kernel, scale in (gauss_kernel(h), lorentz_kernel(h))]
            rows.append(["ic", f32(alpha), f32(beta), f32(h), f32(kappa), f32(f1), f32(f2), f32(x), f64(vals[0]),
                         f64(vals[1])])

    def diff(f, args, i):
        return float(mpmath.diff(lambda t: f(*(args[:i] + [t] + args[i + 1:])), args[i]))

    # derivative points: near the peak, on both flanks, and where y >= 27 (the third case)
    for x, a, b, s2 in [(0.5, 0.5, 0.05, 6.0), (-4.0, 2.0, 0.1, 0.4), (30.0, 0.5, 0.05, 6.0), (0.0, 1.5, 0.02, 785.0),
                        (40.0, 1.5, 0.02, 785.0)]:
        args = [mpf(v) for v in (x, a, b, s2)]
        d = [diff(mp_b2b_gauss, args, i) for i in (1, 2, 0, 3)]
        d.append(d[3] * 2 * float(mpmath.sqrt(C_FWHM * args[3])))
        rows.append(["dbbg"] + [f32(v) for v in (x, a, b, s2)] + [f64(float(mp_b2b_gauss(*args)))] + [f64(v) for v in d])
    for lor in (0, 1):
        for x, a, b, h, eta in [(0.5, 0.5, 0.05, 6.0, 0.3), (-4.0, 2.0, 0.1, 1.5, 0.6), (25.0, 0.5, 0.05, 6.0, 0.3),
                                (0.0, 1.5, 0.02, 66.0, 0.4), (-3.0, 0.08, 0.06, 4.0, 0.0)]:
            args = [mpf(v) for v in (x, a, b, h, eta)]
            f = lambda *p: mp_b2b_pv(*p, lor)
            dh = diff(f, args, 3)
            d = [diff(f, args, 1), diff(f, args, 2), diff(f, args, 0), dh / (2 * C_FWHM * float(args[3])), dh,
                 diff(f, args, 4) if lor else 0.0]
            rows.append(["dbbpv", str(lor)] + [f32(v) for v in (x, a, b, h, eta)] + [f64(float(f(*args)))] +
                        [f64(v) for v in d])
        for x, f1, a, b, h, eta, kappa, f2 in [(1.0, 1.5, 0.4, 0.03, 5.0, 0.3, 300.0, 1.2),
                                               (-6.0, 2.0, 0.15, 0.05, 12.0, 0.5, 150.0, 1.8),
                                               (20.0, 0.8, 0.9, 0.01, 2.0, 0.2, 80.0, 0.9),
                                               (0.0, 1.0, 5.0, 0.05, 40.0, 0.3, 500.0, 1.5)]:
            args = [mpf(v) for v in (x, f1, a, b, h, eta, kappa, f2)]
            f = lambda *p: mp_ic(*p, lor)
            dh = diff(f, args, 4)
            d = [diff(f, args, 2), diff(f, args, 3), diff(f, args, 0), dh / (2 * C_FWHM * float(args[4])), dh,
                 diff(f, args, 5) if lor else 0.0, diff(f, args, 6)]
            rows.append(["dic", str(lor)] + [f32(v) for v in (x, f1, a, b, h, eta, kappa, f2)] + [f64(float(f(*args)))] +
                        [f64(v) for v in d])
    write("tof_profiles.txt", ["tag parameters references: see scripts/make_profile_fixtures.py"], rows, FIT_FIX)


if __name__ == "__main__":
    os.makedirs(FIX, exist_ok=True)
    pseudo_voigt()
    tch()
    pv_to_voigt()
    pearson_vii()
    erfc()
    exp_e1()
    tof_library_profiles()
    tof_b2b()
    tof_ic()
    axial()
