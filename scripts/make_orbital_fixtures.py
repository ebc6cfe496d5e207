#!/usr/bin/python3
"""Writes tests/engine/fixtures/orbital_form_factors.txt: independent references of the orbital
form factors, from scipy (python3-scipy) and periodictable (python3-periodictable).

Lines (all numbers in free format):
  G shell k q L M value   real Gaunt coefficient: integral over the sphere of y_k y_q y_LM, the
                          real harmonics built from scipy.special.sph_harm (Condon-Shortley
                          phase included): y_lm+ = sqrt(2) Re Y_lm, y_lm- = sqrt(2) Im Y_lm
                          (m > 0), y_l0 = Y_l0; shell p, d, f (k, q from 0 in the slot order
                          of the orbital's parameters) or sp (k the p harmonic, q = 0 the s);
                          scipy.integrate on a Gauss-Legendre x uniform product grid.
  H n l Zeff Q j0 j2 j4 j6     hydrogen-like <j_k>: scipy.integrate.quad of R^2 j_k(Qr) r^2,
                               R = N exp(-rho/2) rho^l L^(2l+1)_(n-l-1)(rho) (genlaguerre),
                               rho = 2 Zeff r/(n a0).
  S n zeta Q j0 j2 j4 j6       Slater-type: R = N r^n exp(-zeta r).
  P n Zp Zs Q j1               hydrogen-like overlap: quad of R_np R_ns j_1(Qr) r^2.
  J code s j0 j2 j4 j6         periodictable's magnetic form factors <j_L> at Q = 4 pi s
                               (j6 0 when the ion has none).
  M typ e1..e6 s2 ux uy uz fr fi P19..P50
                               a model's form factor (Occ and 4 pi included, no 0.269542) by a
                               brute-force quadrature of the integral of rho(r) exp(i Q.r) over
                               space, Q = 4 pi sqrt(s2) u; rho built here from the atom's
                               parameters (normalised coefficients, phases in degrees, Slater or
                               hydrogen-like radial functions; MULT with density-normalised
                               harmonics whose constants are found here by integrating |y_lm|).
"""
import math
import os

import numpy as np
import periodictable as pt
from scipy import integrate, special

A0 = 0.52917725
OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "engine", "fixtures", "orbital_form_factors.txt")


def real_y(l, m, p, theta, phi):
    Y = special.sph_harm(m, l, phi, theta)  # scipy: (order, degree, azimuth, polar)
    if m == 0:
        return Y.real if p > 0 else np.zeros_like(Y.real)
    return math.sqrt(2.0) * (Y.real if p > 0 else Y.imag)


def shell(l):
    out = []
    for m in range(l, -1, -1):
        out.append((l, m, 1))
        if m > 0:
            out.append((l, m, -1))
    return out


def even_multipoles(Lmax):
    out = []
    for L in range(0, Lmax + 1, 2):
        for M in range(-L, L + 1):
            out.append((L, abs(M), -1 if M < 0 else 1, M))
    return out


# angular product grid
xg, wg = np.polynomial.legendre.leggauss(40)
NPHI = 80
TH = np.arccos(xg)[:, None] * np.ones((1, NPHI))
PH = np.ones((40, 1)) * (2 * np.pi * np.arange(NPHI) / NPHI)[None, :]
WA = wg[:, None] * np.ones((1, NPHI)) * (2 * np.pi / NPHI)


def sphere(f):
    return float(np.sum(WA * f))


lines = []

# Gaunt coefficients
for name, l in (("p", 1), ("d", 2), ("f", 3)):
    sh = shell(l)
    for k, a in enumerate(sh):
        for q, b in enumerate(sh):
            if q < k:
                continue
            for (L, m, p, M) in even_multipoles(2 * l):
                g = sphere(real_y(*a, TH, PH) * real_y(*b, TH, PH) * real_y(L, m, p, TH, PH))
                if abs(g) > 1e-10:
                    lines.append("G %s %d %d %d %d %.10f" % (name, k, q, L, M, g))
for k, a in enumerate(shell(1)):
    for M in (-1, 0, 1):
        g = sphere(real_y(*a, TH, PH) * real_y(0, 0, 1, TH, PH) * real_y(1, abs(M), -1 if M < 0 else 1, TH, PH))
        if abs(g) > 1e-10:
            lines.append("G sp %d 0 1 %d %.10f" % (k, M, g))


def hydrogen_R(n, l, Z):
    d = 2.0 * Z / (n * A0)
    N = math.sqrt(d ** 3 * math.factorial(n - l - 1) / (2 * n * math.factorial(n + l)))
    L = special.genlaguerre(n - l - 1, 2 * l + 1)
    return lambda r: N * np.exp(-d * r / 2) * (d * r) ** l * L(d * r)


def slater_R(n, z):
    N = math.sqrt((2 * z) ** (2 * n + 3) / math.factorial(2 * n + 2))
    return lambda r: N * r ** n * np.exp(-z * r)


def radial(R1, R2, k, Q):
    return integrate.quad(lambda r: R1(r) * R2(r) * special.spherical_jn(k, Q * r) * r * r, 0, 60, limit=400,
                          epsabs=1e-13, epsrel=1e-11)[0]


for (n, l, Z) in ((2, 1, 3.2), (3, 1, 4.5), (3, 2, 7.0), (4, 2, 8.5), (4, 3, 12.0), (5, 3, 15.0), (2, 0, 2.5), (3, 0, 5.0)):
    R = hydrogen_R(n, l, Z)
    for Q in (0.0, 1.3, 4.0, 9.0):
        j = [radial(R, R, k, Q) for k in (0, 2, 4, 6)]
        lines.append("H %d %d %.6f %.6f %s" % (n, l, Z, Q, " ".join("%.9e" % v for v in j)))
for (n, z) in ((1, 2.0), (2, 3.1), (3, 4.4), (4, 5.5)):
    R = slater_R(n, z)
    for Q in (0.0, 1.3, 4.0, 9.0):
        j = [radial(R, R, k, Q) for k in (0, 2, 4, 6)]
        lines.append("S %d %.6f %.6f %s" % (n, z, Q, " ".join("%.9e" % v for v in j)))
for (n, Zp, Zs) in ((2, 3.0, 2.6), (3, 4.5, 5.0), (4, 6.0, 5.2)):
    Rp, Rs = hydrogen_R(n, 1, Zp), hydrogen_R(n, 0, Zs)
    for Q in (0.5, 2.0, 6.0):
        lines.append("P %d %.6f %.6f %.6f %.9e" % (n, Zp, Zs, Q, radial(Rp, Rs, 1, Q)))

# periodictable's <j_L>
for code, el, charge in (("MFE3", "Fe", 3), ("MMN2", "Mn", 2), ("MNI2", "Ni", 2), ("MCU2", "Cu", 2), ("MNd3", "Nd", 3),
                         ("MCO2", "Co", 2)):
    ff = getattr(pt.elements, el).ion[charge].magnetic_ff[charge]
    for s in (0.0, 0.15, 0.4, 0.8):
        Q = 4 * math.pi * s
        js = [float(ff.j0_Q(Q)), float(ff.j2_Q(Q)), float(ff.j4_Q(Q)), float(ff.j6_Q(Q)) if hasattr(ff, "j6") else 0.0]
        lines.append("J %s %.4f %s" % (code.upper(), s, " ".join("%.8e" % v for v in js)))

# Models by brute force.
rq = np.polynomial.legendre.leggauss(240)
RMAX = 16.0
RR = (rq[0] + 1) * RMAX / 2
WR = rq[1] * RMAX / 2


def transform(rho, Qv):
    """Integral of rho(r, theta, phi) exp(i Q.r), rho evaluated on the product grid."""
    ux = np.sin(TH) * np.cos(PH)
    uy = np.sin(TH) * np.sin(PH)
    uz = np.cos(TH)
    qu = Qv[0] * ux + Qv[1] * uy + Qv[2] * uz
    tot = 0j
    for r, w in zip(RR, WR):
        tot += w * r * r * np.sum(WA * rho(r) * np.exp(1j * qu * r))
    return tot


def orbital_params(P, n):
    slots = [20] + [2 * k + 19 for k in range(1, n)]
    A = np.array([P[s - 19] for s in slots])
    ph = [0.0] + [math.radians(math.fmod(P[2 * k + 20 - 19], 360.0)) for k in range(1, n)]
    a = A / np.linalg.norm(A)
    return [a[k] * np.exp(1j * ph[k]) for k in range(n)]


def single_orbital(typ, e, P):
    l = {"DIPO": 1, "QUAD": 2, "HXAP": 3}[typ]
    sh = shell(l)
    c = orbital_params(P, len(sh))
    Zeff = P[2 * len(sh) + 19 - 19]
    v = e[1]
    R = slater_R(-v, Zeff) if v < 0 else hydrogen_R(v, l, Zeff)
    ang = sum(ck * real_y(*h, TH, PH) for ck, h in zip(c, sh))
    dens = np.abs(ang) ** 2
    return lambda r: P[0] * R(r) ** 2 * dens


def sp_hybrid(e, P):
    c = orbital_params(P, 4)
    np_, ns_ = abs(e[0]), abs(e[1])
    if e[2] < 0:
        Rp, Rs = slater_R(np_, P[27 - 19]), slater_R(ns_, P[28 - 19])
    else:
        Rp, Rs = hydrogen_R(np_, 1, P[27 - 19]), hydrogen_R(ns_, 0, P[28 - 19])
    angp = sum(ck * real_y(*h, TH, PH) for ck, h in zip(c[:3], shell(1)))
    angs = c[3] * real_y(0, 0, 1, TH, PH)
    return lambda r: P[0] * np.abs(Rp(r) * angp + Rs(r) * angs) ** 2


DENS_NORM = {}


def density_y(l, m, p):
    y = real_y(l, m, p, TH, PH)
    if l == 0:
        return y * (1.0 / (4 * math.pi)) / y
    key = (l, m, p)
    if key not in DENS_NORM:
        # integral of |y_lm|: |cos m phi| or |sin m phi| integrate to 4 (m >= 1), the Legendre
        # factor by quad between its roots
        nlm = math.sqrt((2 * l + 1) / (4 * math.pi) * math.factorial(l - m) / math.factorial(l + m))
        roots = sorted(np.polynomial.legendre.Legendre.basis(l).deriv(m).roots().real) if l > m else []
        leg = integrate.quad(lambda x: abs(special.lpmv(m, l, x)), -1, 1, points=roots or None, limit=200,
                             epsabs=1e-13)[0]
        az = 2 * math.pi if m == 0 else 4.0
        DENS_NORM[key] = 2.0 / ((math.sqrt(2.0) if m > 0 else 1.0) * nlm * leg * az)
    return DENS_NORM[key] * y


def multipole(e, P):
    def par(s):
        return P[s - 19]
    terms = [(0, [19], 20, e[0]), (0, [21], 22, e[1]), (1, range(23, 26), 26, e[2]), (2, range(27, 32), 32, e[3]),
             (3, range(33, 40), 40, e[4]), (4, range(41, 50), 50, e[5])]
    parts = []
    for (l, slots, zs, n) in terms:
        zeta = par(zs) / A0
        if zeta <= 0:
            continue
        ang = 0.0
        for M, s in zip(range(-l, l + 1), slots):
            ang = ang + par(s) * density_y(l, abs(M), -1 if M < 0 else 1)
        Rn = zeta ** (n + 3) / math.factorial(n + 2)
        parts.append((Rn, n, zeta, ang))
    return lambda r: sum(Rn * r ** n * math.exp(-zeta * r) * ang for (Rn, n, zeta, ang) in parts)


def model_line(typ, e, s2, u, P):
    u = np.array(u, dtype=float)
    u /= np.linalg.norm(u)
    Q = 4 * math.pi * math.sqrt(s2)
    if typ == "DISP":
        rho = sp_hybrid(e, P)
    elif typ == "MULT":
        rho = multipole(e, P)
    else:
        rho = single_orbital(typ, e, P)
    F = transform(rho, Q * u)
    full = list(P) + [0.0] * (32 - len(P))
    lines.append("M %s %s %.6f %.6f %.6f %.6f %.8e %.8e %s" % (
        typ, " ".join(str(x) for x in e), s2, u[0], u[1], u[2], F.real, F.imag, " ".join("%.6f" % x for x in full)))


def P_of(d):
    P = [0.0] * 32
    for k, v in d.items():
        P[k - 19] = v
    return P


cases = [
    ("DIPO", [0, -2, 0, 0, 0, 0], P_of({19: 1.0, 20: 0.6, 21: 0.5, 22: 40.0, 23: 0.7, 24: -75.0, 25: 3.0})),
    ("DIPO", [0, 3, 0, 0, 0, 0], P_of({19: 0.8, 20: 0.2, 21: 0.9, 22: 370.0, 23: 0.4, 24: 10.0, 25: 4.0})),
    ("QUAD", [0, -3, 0, 0, 0, 0], P_of({19: 1.0, 20: 0.5, 21: 0.3, 22: 30.0, 23: 0.4, 24: 60.0, 25: 0.2, 26: -20.0,
                                        27: 0.6, 28: 100.0, 29: 4.5})),
    ("QUAD", [0, 3, 0, 0, 0, 0], P_of({19: 1.2, 20: 0.1, 21: 0.7, 22: 0.0, 23: 0.3, 24: 90.0, 25: 0.5, 26: 45.0,
                                       27: 0.2, 28: -30.0, 29: 9.0})),
    ("HXAP", [0, -4, 0, 0, 0, 0], P_of({19: 1.0, 20: 0.3, 21: 0.2, 22: 15.0, 23: 0.4, 24: 50.0, 25: 0.1, 26: -40.0,
                                        27: 0.5, 28: 70.0, 29: 0.3, 30: 20.0, 31: 0.6, 32: -10.0, 33: 6.0})),
    ("HXAP", [0, 4, 0, 0, 0, 0], P_of({19: 0.9, 20: 0.6, 21: 0.0, 23: 0.3, 24: 30.0, 27: 0.2, 29: 0.4, 30: 80.0,
                                       31: 0.5, 33: 14.0})),
    ("DISP", [2, 2, -1, 0, 0, 0], P_of({19: 1.0, 20: 0.5, 21: 0.4, 22: 30.0, 23: 0.6, 24: -50.0, 25: 0.5, 26: 20.0,
                                        27: 3.0, 28: 2.6})),
    ("DISP", [2, 2, 0, 0, 0, 0], P_of({19: 1.0, 20: 0.3, 21: 0.2, 22: 10.0, 23: 0.8, 24: 0.0, 25: 0.5, 26: 35.0,
                                       27: 3.2, 28: 2.8})),
    ("MULT", [2, 4, 2, 4, 4, 4], P_of({19: 1.0, 20: 4.0, 21: 0.5, 22: 6.0, 23: 0.2, 24: -0.3, 25: 0.4, 26: 5.0,
                                       27: 0.1, 28: 0.2, 29: -0.3, 30: 0.25, 31: 0.15, 32: 5.5,
                                       33: 0.1, 34: -0.2, 35: 0.05, 36: 0.3, 37: -0.1, 38: 0.2, 39: 0.15, 40: 6.0,
                                       41: 0.1, 42: 0.05, 43: -0.2, 44: 0.1, 45: 0.3, 46: -0.15, 47: 0.2, 48: 0.1,
                                       49: -0.05, 50: 6.5})),
]
for typ, e, P in cases:
    for s2, u in ((0.0, (1, 0, 0)), (0.04, (0.3, -0.5, 0.8)), (0.16, (-0.7, 0.2, 0.4)), (0.36, (0.1, 0.9, -0.3))):
        model_line(typ, e, s2, u, P)

with open(OUT, "w") as f:
    f.write("# Written by scripts/make_orbital_fixtures.py; see its docstring for the columns.\n")
    f.write("\n".join(lines) + "\n")
print(len(lines), "lines")
