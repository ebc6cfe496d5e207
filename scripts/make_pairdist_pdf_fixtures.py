#!/usr/bin/python3
"""Reference fixtures of the pair-distribution calculation (tests/pairdist/fixtures).

cu_pdf.txt: G(r) of fcc Cu by a direct pair sum over the P1 cell of cctbx's expand_to_p1,
  r = 0.5 ... 20 by 0.01 (float32 grid), each pair a unit-area Gaussian of FWHM
  2.35482 sqrt(sigma^2 w) (sigma^2 = 2 Biso/(8 pi^2), w = 1 - delta1/d - delta2/d^2 + Qbroad^2 d^2,
  times Sratio below Rcut), G = R/(N r) - 4 pi rho0 r, damped by exp(-(Qdamp r)^2/2) and cut at
  Qmax by numpy.fft on the vector padded with zeros to 2n - 1, frequencies ceil(Qmax dr M/2pi)-1
  and above removed with their mirrors. Lines "r G".
pair_sigma2.txt: mean-square displacement along a pair from adptbx.u_cif_as_u_cart of the two
  atoms' U (cif convention), projected on the Cartesian pair direction of the cell's
  orthogonalisation: PbSO4 (../shared/data/pbso4/PbSO4-Wyckoff.cif cell) and two oblique cells.
  Lines "a b c al be ga | U1(6) | U2(6) | dx dy dz | sigma2".
fft_1d.txt: numpy.fft.fft(x)/sqrt(M) for x_k = cos(0.3k) + 0.25k/M + i sin(0.11k), M = 199, 1999.
envelope.txt: e^-x sum_{m<=N-2} c_m x^m/m!, c_m = 1 - (m/N)(1.5 - (m-1)(m-2)/(2(N-1)(N-2))),
  by math.lgamma, and the sphere shape function 1 - 1.5t + 0.5t^3 (t = x/N, 0 beyond 1).
cu_model_pdf.txt: the job's model of fcc Cu on two patterns by the same direct sum: pairs kept per
  pattern between max(Rmin - D, 0.1) and Rmax + D (D the body diagonal), the envelope of a
  sphere of 20 angstrom (SPHSIZE 5) on both, pattern 1 damped and cut at Qmax with
  nint(Qmax dr M/2pi) (halves away from zero) in place of the ceiling. Lines "pattern r G".
cu_basic_model_pdf.txt: the basic model of the same two patterns by the same direct sum: pairs
  kept per pattern between max(Rmin - 0.5, 0.1) and Rmax + 0.5, each Gaussian only on its window
  of points nint((d -+ 2.12 H - Rmin)/dr + 1) (float32, from 1, cut to the grid), no envelope,
  pattern 1 damped and cut at ceil(M Qmax dr/2pi) in double. Lines "pattern r G".
nacl_weights.txt: the pair kinds Na-Na, Na-Cl, Cl-Cl of rock salt, s_i s_j / <s>^2 with s the
  atomic number (X-rays) or the coherent scattering length b_c (neutrons), both from
  periodictable, <s> the mean over the formula NaCl. Lines "radiation kind name weight".
Run: /usr/bin/python3 scripts/make_pairdist_pdf_fixtures.py
"""
import math
import os
import random

import numpy as np
from cctbx import adptbx, crystal, uctbx, xray
from cctbx.array_family import flex

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "pairdist", "fixtures")
PBSO4 = os.path.join(ROOT, "..", "shared", "data", "pbso4", "PbSO4-Wyckoff.cif")

CU = dict(a=3.615, biso=0.55, qdamp=0.03, qbroad=0.01, delta1=0.4, delta2=0.3, rcut=3.0, sratio=0.7, qmax=25.0)


def cu_p1():
    """Cartesian sites of the P1 cell of fcc Cu, its orthogonalisation matrix and number density."""
    p = CU
    sym = crystal.symmetry(unit_cell=(p["a"],) * 3 + (90,) * 3, space_group_symbol="F m -3 m")
    xs = xray.structure(crystal_symmetry=sym, scatterers=flex.xray_scatterer([xray.scatterer("Cu", (0, 0, 0), b=p["biso"])]))
    p1 = xs.expand_to_p1()
    uc = p1.unit_cell()
    sites = np.array([uc.orthogonalize(s.site) for s in p1.scatterers()])
    orth = np.array(uc.orthogonalization_matrix()).reshape(3, 3)
    return sites, orth, len(sites) / uc.volume()


def cu_pdf():
    p = CU
    sites, orth, rho = cu_p1()
    n_atoms = len(sites)
    r = (np.float32(0.5) + np.arange(1951, dtype=np.float32) * np.float32(0.01)).astype(np.float64)
    s2 = 2 * p["biso"] / (8 * math.pi ** 2)
    span = 12
    rng = np.arange(-span, span + 1)
    t = np.array(np.meshgrid(rng, rng, rng, indexing="ij")).reshape(3, -1).T @ orth.T
    total = np.zeros_like(r)
    for xi in sites:
        for xj in sites:
            d = np.linalg.norm(t + (xj - xi), axis=1)
            d = d[(d > 0.1) & (d < 27.0)]
            w = 1 - p["delta1"] / d - p["delta2"] / d ** 2 + p["qbroad"] ** 2 * d ** 2
            h = 2.35482 * np.sqrt(s2 * w)
            h = np.where(d < p["rcut"], h * p["sratio"], h)
            c1 = 2 * math.sqrt(math.log(2) / math.pi) / h
            c2 = 4 * math.log(2) / h ** 2
            for dd, a1, a2 in zip(d, c1, c2):
                total += a1 * np.exp(-a2 * (r - dd) ** 2)
    g = total / n_atoms / r - 4 * math.pi * rho * r
    g *= np.exp(-0.5 * (p["qdamp"] * r) ** 2)
    n = len(r)
    m = 2 * n - 1
    kc = math.ceil(float(np.float32(p["qmax"]) * np.float32(0.01) * np.float32(m)) / (2 * math.pi))
    c = np.zeros(m, complex)
    c[:n] = g
    c = np.fft.fft(c)
    c[kc - 1:m - kc + 2] = 0  # frequency kc-1 up, and its mirror M-kc+1 down
    g = np.fft.ifft(c).real[:n]
    with open(os.path.join(OUT, "cu_pdf.txt"), "w") as f:
        f.write("# fcc Cu G(r): %s\n" % " ".join("%s=%g" % kv for kv in p.items()))
        for x, y in zip(r, g):
            f.write("%.5f %.8e\n" % (x, y))


def sphere_envelope(r, d, n):
    c = [1 - (m / n) * (1.5 - (m - 1) * (m - 2) / (2 * (n - 1) * (n - 2))) for m in range(n - 1)]
    x = r / d
    return np.exp(-x) * sum(cm * x ** m / math.factorial(m) for m, cm in enumerate(c))


def nint32(v):
    """Nearest integer of a float32 value, halves away from zero."""
    v = float(np.float32(v))
    return int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)


def cu_two_patterns(name, title, basic):
    """The model of fcc Cu on two patterns; basic: the 0.5 A margin, windows, no envelope, ceiling cut."""
    p = CU
    sites, orth, rho = cu_p1()
    n_atoms = len(sites)
    diag = p["a"] * math.sqrt(3)
    s2 = 2 * p["biso"] / (8 * math.pi ** 2)
    rng = np.arange(-8, 9)
    t = np.array(np.meshgrid(rng, rng, rng, indexing="ij")).reshape(3, -1).T @ orth.T
    patterns = [dict(rmin=1.0, rmax=10.0, step=0.01, n=901, qdamp=0.03, qmax=25.0),
                dict(rmin=0.5, rmax=6.0, step=0.02, n=276, qdamp=0.0, qmax=0.0)]
    f32 = np.float32
    with open(os.path.join(OUT, name), "w") as f:
        f.write("# fcc Cu, two patterns of the %s: %s\n" % (title, " ".join("%s=%g" % kv for kv in p.items())))
        for k, q in enumerate(patterns, 1):
            n = q["n"]
            r = (f32(q["rmin"]) + np.arange(n, dtype=f32) * f32(q["step"])).astype(np.float64)
            if basic:
                lo, hi = max(q["rmin"] - 0.5, 0.1), q["rmax"] + 0.5
            else:
                lo, hi = max(q["rmin"] - diag, 0.1), r[-1] + diag
            total = np.zeros_like(r)
            for xi in sites:
                for xj in sites:
                    d = np.linalg.norm(t + (xj - xi), axis=1)
                    d = d[(d >= lo) & (d <= hi)]
                    w = 1 - p["delta1"] / d - p["delta2"] / d ** 2 + p["qbroad"] ** 2 * d ** 2
                    h = 2.35482 * np.sqrt(s2 * w)
                    h = np.where(d < p["rcut"], h * p["sratio"], h)
                    for dd, hh in zip(d, h):
                        i1, i2 = 1, n
                        if basic:
                            dd32, hh32 = f32(dd), f32(hh)
                            i1 = max(nint32((dd32 - f32(2.12) * hh32 - f32(q["rmin"])) / f32(q["step"]) + f32(1)), 1)
                            i2 = min(nint32((dd32 + f32(2.12) * hh32 - f32(q["rmin"])) / f32(q["step"]) + f32(1)), n)
                            if i1 > i2:
                                continue
                        x = r[i1 - 1:i2]
                        total[i1 - 1:i2] += 2 * math.sqrt(math.log(2) / math.pi) / hh * np.exp(-4 * math.log(2) * (x - dd) ** 2 / hh ** 2)
            g = total / n_atoms / r - 4 * math.pi * rho * r
            if not basic:
                g = g * sphere_envelope(r, 20.0, 5)
            g *= np.exp(-0.5 * (q["qdamp"] * r) ** 2)
            if q["qmax"] > 0:
                m = 2 * n - 1
                if basic:
                    kc = math.ceil(m * float(f32(q["qmax"])) * float(f32(q["step"])) / (2 * math.pi))
                else:
                    kc = int(math.floor(float(f32(q["qmax"]) * f32(m) * f32(q["step"])) / (2 * math.pi) + 0.5))
                c = np.zeros(m, complex)
                c[:n] = g
                c = np.fft.fft(c)
                c[kc - 1:m - kc + 2] = 0
                g = np.fft.ifft(c).real[:n]
            for x, y in zip(r, g):
                f.write("%d %.5f %.8e\n" % (k, x, y))


def pbso4_cell():
    vals = {}
    for line in open(PBSO4):
        w = line.split()
        if len(w) == 2 and w[0].startswith("_cell_"):
            vals[w[0]] = float(w[1])
    return tuple(vals["_cell_" + k] for k in ("length_a", "length_b", "length_c", "angle_alpha", "angle_beta",
                                              "angle_gamma"))


def random_u(rnd):
    # A positive-definite Cartesian tensor turned into the cif convention of its cell.
    while True:
        a = np.array([[rnd.uniform(-0.1, 0.1) for _ in range(3)] for _ in range(3)])
        uc = a @ a.T + np.eye(3) * rnd.uniform(0.003, 0.02)
        if np.all(np.linalg.eigvalsh(uc) > 0):
            return uc


def pair_sigma2():
    rnd = random.Random(26)
    cells = [pbso4_cell(), (7.1, 8.2, 9.3, 90, 104.5, 90), (5.2, 6.3, 7.4, 78.0, 95.0, 112.0)]
    with open(os.path.join(OUT, "pair_sigma2.txt"), "w") as f:
        for cp in cells:
            uc = uctbx.unit_cell(cp)
            orth = np.array(uc.orthogonalization_matrix()).reshape(3, 3)
            for _ in range(6):
                u1 = adptbx.u_cart_as_u_cif(uc, tuple(sym6(random_u(rnd))))
                u2 = adptbx.u_cart_as_u_cif(uc, tuple(sym6(random_u(rnd))))
                dx = [rnd.uniform(-1.5, 1.5) for _ in range(3)]
                v = orth @ np.array(dx)
                e = v / np.linalg.norm(v)
                ut = full(adptbx.u_cif_as_u_cart(uc, u1)) + full(adptbx.u_cif_as_u_cart(uc, u2))
                s2 = e @ ut @ e
                f.write("%s | %s | %s | %s | %.8e\n" % (" ".join("%g" % x for x in cp),
                                                          " ".join("%.8e" % x for x in u1),
                                                          " ".join("%.8e" % x for x in u2),
                                                          " ".join("%.8f" % x for x in dx), s2))


def sym6(m):
    return [m[0, 0], m[1, 1], m[2, 2], m[0, 1], m[0, 2], m[1, 2]]


def full(u):
    return np.array([[u[0], u[3], u[4]], [u[3], u[1], u[5]], [u[4], u[5], u[2]]])


def fft_1d():
    with open(os.path.join(OUT, "fft_1d.txt"), "w") as f:
        for m in (199, 1999):
            k = np.arange(m)
            x = np.cos(0.3 * k) + 0.25 * k / m + 1j * np.sin(0.11 * k)
            y = np.fft.fft(x) / math.sqrt(m)
            f.write("M %d\n" % m)
            for v in y:
                f.write("%.7e %.7e\n" % (v.real, v.imag))


def envelope():
    with open(os.path.join(OUT, "envelope.txt"), "w") as f:
        for n in (3, 5, 10, 800):
            c = [1 - (m / n) * (1.5 - (m - 1) * (m - 2) / (2 * (n - 1) * (n - 2))) for m in range(n - 1)]
            for x in np.linspace(0, 1.2 * n, 13):
                if x == 0:
                    e = c[0]
                else:
                    e = sum(cm * math.exp(m * math.log(x) - x - math.lgamma(m + 1)) for m, cm in enumerate(c))
                t = x / n
                shape = 1 - 1.5 * t + 0.5 * t ** 3 if t < 1 else 0.0
                f.write("%d %.6f %.8e %.8e\n" % (n, x, e, shape))


def nacl_weights():
    import periodictable as pt
    with open(os.path.join(OUT, "nacl_weights.txt"), "w") as f:
        for rad, power in ((0, lambda e: e.number), (1, lambda e: e.neutron.b_c)):
            s = {"Na": power(pt.Na), "Cl": power(pt.Cl)}
            mean = (s["Na"] + s["Cl"]) / 2
            kinds = [("Na1", "Na1"), ("Na1", "Cl1"), ("Cl1", "Cl1")]
            for k, (a, b) in enumerate(kinds, 1):
                f.write("%d %d %s-%s %.8f\n" % (rad, k, a, b, s[a[:2]] * s[b[:2]] / mean ** 2))


if __name__ == "__main__":
    nacl_weights()
    cu_pdf()
    cu_two_patterns("cu_model_pdf.txt", "model", False)
    cu_two_patterns("cu_basic_model_pdf.txt", "basic model", True)
    pair_sigma2()
    fft_1d()
    envelope()
