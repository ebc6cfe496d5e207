#!/usr/bin/python3
"""Writes the stacked-crystal intensity fixtures of tests/stacking/fixtures with numpy.

complex_lu.txt: per system "system n job", n lines of the complex matrix (re im pairs), a line
of b and a line of x = numpy.linalg.solve(A, b) (job 0) or solve(conj(A).T, b) (job 1).
stacked_intensity.txt: "model h k l I" per point, for the models built alike in
tests/stacking/intensity_test.cpp:
  ht2, ht3: random stacking (every layer followed by type j with g_j) of one neutron atom
    (b 1, B 0) per layer, stacking vector by source layer R_1 = (0,0,1), R_2 = (1/3,2/3,1),
    R_3 = (2/3,1/3,1); closed form I = (1 - p^2|c|^2)/|1 - pc|^2, p = 0.999,
    c = sum g_i exp(2 pi i h.R_i) (Hendricks-Teller).
  ht2_n10, ht2_n1022: the same crystal N layers thick, I = 1 + 2 Re sum_{m<N} (1 - m/N)(pc)^m.
  seq: an explicit sequence of three layer types (the third equivalent to the first) with X-ray
    atoms, form factors summed atom by atom, the amplitude summed layer by layer with the
    accumulated stacking phases, divided by N, times (1 + cos^2 2theta)/2.
quadrature.txt: "glq16 model h k a b I" (numpy leggauss(16) on the closed form of ht2, or on
  the seq model's sequence sum without polarisation with its form factors exact at nodes 1, 8
  and 16 and quadratic through them elsewhere) and "aglq16 model h k a b I" (ht2, a composite
  leggauss(16) rule of 4000 panels).
pyxrd_00l.txt: "rod n N l I", 00l rods of the seq model's first n layer types (n 2 or 3) stacked
  at random with the transitions ROD_ALPHA, the step to layer j of ROD_D[j]/c, N layers, no
  polarisation, by python3-pyxrd 0.8.4 (Debian): its probability matrix 0.999 ROD_ALPHA, its
  size distribution peaked at N (log-normal, width 1e-4), our form factors conjugated (it
  weights the right-hand layer by the conjugate), its absolute scale of unit layers; for N = 4
  the script checks it against the mean over every sequence of four layers.
form_factors.txt: "ff rad h k l re1 im1 re2 im2 re3 im3", the layer form factors of the seq
  model's layers (rad 0 X-ray, 2 electron), atom by atom with a full reciprocal metric.
Run from the repository root: /usr/bin/python3 scripts/make_stacking_intensity_fixtures.py
"""
from pathlib import Path

import numpy as np

OUT = Path(__file__).resolve().parent.parent / "tests/stacking/fixtures"
rng = np.random.default_rng(90)
P = 0.999


def lu_systems():
    out = ["# made by scripts/make_stacking_intensity_fixtures.py\n"]
    for n, job in ((20, 0), (7, 1), (3, 0), (1, 0)):
        A = rng.normal(size=(n, n)) + 1j * rng.normal(size=(n, n))
        b = rng.normal(size=n) + 1j * rng.normal(size=n)
        x = np.linalg.solve(A if job == 0 else A.conj().T, b)
        out.append("system %d %d\n" % (n, job))
        for r in A:
            out.append(" ".join("%.17g %.17g" % (z.real, z.imag) for z in r) + "\n")
        for v in (b, x):
            out.append(" ".join("%.17g %.17g" % (z.real, z.imag) for z in v) + "\n")
    (OUT / "complex_lu.txt").write_text("".join(out))


R = [np.array([0, 0, 1.0]), np.array([1 / 3, 2 / 3, 1.0]), np.array([2 / 3, 1 / 3, 1.0])]


def ht_c(g, h, k, l):
    return sum(gi * np.exp(2j * np.pi * (h * Ri[0] + k * Ri[1] + l * Ri[2])) for gi, Ri in zip(g, R))


def ht_infinite(g, h, k, l):
    pc = P * ht_c(g, h, k, l)
    return (1 - abs(pc) ** 2) / abs(1 - pc) ** 2


def ht_finite(g, h, k, l, N):
    pc = P * ht_c(g, h, k, l)
    m = np.arange(1, N)
    return 1 + 2 * np.real(np.sum((1 - m / N) * pc ** m))


# The seq model (kept equal to Seq_Model in the test).
CELL = (2.46, 2.46, 3.35, np.radians(120.0))
XRAY = [[2.31, 20.84, 1.02, 10.21, 1.59, 0.57, 0.87, 51.65, 0.22],
        [3.05, 13.28, 2.29, 5.70, 1.55, 0.32, 0.87, 32.91, 0.25]]
ZEL = [6, 8]
# (type, x, y, z, B, occ) per fundamental layer; layer 2 centrosymmetric with one B.
LAYERS = [[(1, 0.0, 0.0, 0.0, 0.6, 1.0), (2, 0.5, 0.25, 0.31, 1.1, 0.8), (1, 0.2, 0.7, -0.12, 0.3, 0.5)],
          [(2, 0.1, 0.3, 0.2, 0.8, 1.0), (1, 0.4, 0.1, -0.35, 0.8, 0.7)]]
CENTRO = [False, True]
FUND = [1, 2, 1]
SV = {}  # (j, i) -> stacking vector from layer i to layer j
for i in range(1, 4):
    for j in range(1, 4):
        SV[(j, i)] = (round(0.1 * i + 0.23 * j, 4), round(0.37 * j - 0.05 * i, 4), round(0.9 + 0.07 * i + 0.03 * j, 4))
SEQ = [1, 2, 2, 3, 1, 1, 2, 3, 3, 2, 1, 3, 2, 2, 2, 1, 3, 1, 2, 3, 1, 1, 1, 2, 3, 2, 3, 3, 1, 2, 1, 2, 3, 1, 2, 2, 3]
LAMBDA = 1.5406


def q2(h, k, l):
    a, b, c, gam = CELL
    G = np.array([[a * a, a * b * np.cos(gam), 0], [a * b * np.cos(gam), b * b, 0], [0, 0, c * c]])
    v = np.array([h, k, l], float)
    return v @ np.linalg.inv(G) @ v


def form_factors(rad, h, k, l):
    s2 = q2(h, k, l) / 4
    sf = []
    for t, co in enumerate(XRAY):
        fx = co[8] + sum(co[2 * g] * np.exp(-co[2 * g + 1] * s2) for g in range(4))
        sf.append(fx if rad == 0 else 0.023934 * (ZEL[t] - fx) / s2)
    uf = []
    for u, atoms in enumerate(LAYERS):
        F = 0j
        for t, x, y, z, B, occ in atoms:
            ph = 2 * np.pi * (h * x + k * y + l * z)
            w = sf[t - 1] * occ * np.exp(-B * s2)
            F += w * (2 * np.cos(ph) if CENTRO[u] else np.exp(1j * ph))
        uf.append(F)
    return [uf[FUND[i] - 1] for i in range(3)]


def seq_sum(f, h, k, l):
    A, phase = 0j, 0.0
    for n, t in enumerate(SEQ):
        if n > 0:
            r = SV[(t, SEQ[n - 1])]
            phase += 2 * np.pi * (h * r[0] + k * r[1] + l * r[2])
        A += f[t - 1] * np.exp(1j * phase)
    return abs(A) ** 2 / len(SEQ)


def seq_intensity(h, k, l):
    I = seq_sum(form_factors(0, h, k, l), h, k, l)
    c2 = 1 - 2 * (LAMBDA * np.sqrt(q2(h, k, l)) / 2) ** 2  # cos 2theta
    return I * (1 + c2 * c2) / 2


def points():
    out = ["# made by scripts/make_stacking_intensity_fixtures.py\n"]
    g2, g3 = (0.7, 0.3), (0.5, 0.3, 0.2)
    rods = [(1, 0, l) for l in (0.0, 0.1, 0.25, 0.5, 0.75)] + [(0, 0, l) for l in (0.0, 1.0, 2.0)] + [(2, 1, 0.3), (-1, 2, 1.4)]
    for h, k, l in rods:
        out.append("ht2 %d %d %.17g %.17g\n" % (h, k, l, ht_infinite(g2, h, k, l)))
        out.append("ht3 %d %d %.17g %.17g\n" % (h, k, l, ht_infinite(g3, h, k, l)))
        out.append("ht2_n10 %d %d %.17g %.17g\n" % (h, k, l, ht_finite(g2, h, k, l, 10)))
        out.append("ht2_n1022 %d %d %.17g %.17g\n" % (h, k, l, ht_finite(g2, h, k, l, 1022)))
    for h, k, l in ((1, 0, 0.37), (0, 0, 1.0), (0, 0, 0.5), (2, -1, 1.5), (1, 1, 2.2)):
        out.append("seq %d %d %.17g %.17g\n" % (h, k, l, seq_intensity(h, k, l)))
    (OUT / "stacked_intensity.txt").write_text("".join(out))
    ff = ["# made by scripts/make_stacking_intensity_fixtures.py\n"]
    for rad in (0, 2):
        for h, k, l in ((1, 0, 0.37), (2, -1, 1.5), (0, 0, 2.2), (3, 1, -0.8)):
            f = form_factors(rad, h, k, l)
            ff.append("ff %d %d %d %.17g " % (rad, h, k, l) + " ".join("%.17g %.17g" % (z.real, z.imag) for z in f) + "\n")
    (OUT / "form_factors.txt").write_text("".join(ff))


def glq16(fun, a, b):
    x, w = np.polynomial.legendre.leggauss(16)
    d, c = (b - a) / 2, (a + b) / 2
    return d * sum(wi * fun(c + xi * d) for xi, wi in zip(x, w))


def glq16_seq(h, k, a, b):
    x, w = np.polynomial.legendre.leggauss(16)
    d, c = (b - a) / 2, (a + b) / 2
    nodes = c + x * d
    samples = [nodes[0], nodes[7], nodes[15]]
    ffs = np.array([form_factors(0, h, k, l) for l in samples])
    total = 0.0
    for node, wi in zip(nodes, w):
        f = []
        for p in range(3):
            # Lagrange through the three samples.
            v = 0j
            for i in range(3):
                term = ffs[i, p]
                for j in range(3):
                    if j != i:
                        term *= (node - samples[j]) / (samples[i] - samples[j])
                v += term
            f.append(v)
        total += wi * seq_sum(f, h, k, node)
    return d * total


def quadrature():
    g2 = (0.7, 0.3)
    out = ["# made by scripts/make_stacking_intensity_fixtures.py\n"]
    for h, k, a, b in ((1, 0, 0.1, 0.3), (1, 0, -0.4, 0.9), (2, 1, 0.0, 1.0)):
        out.append("glq16 ht2 %d %d %.17g %.17g %.17g\n" % (h, k, a, b, glq16(lambda l: ht_infinite(g2, h, k, l), a, b)))
    for h, k, a, b in ((1, 0, 0.02, 0.07), (2, -1, 0.3, 0.9), (1, 1, 0.0, 0.6)):
        out.append("glq16 seq %d %d %.17g %.17g %.17g\n" % (h, k, a, b, glq16_seq(h, k, a, b)))
    for h, k, a, b in ((1, 0, 0.0, 2.0), (0, 0, 0.5, 1.5)):
        edges = np.linspace(a, b, 4001)
        I = sum(glq16(lambda l: ht_infinite(g2, h, k, l), lo, hi) for lo, hi in zip(edges[:-1], edges[1:]))
        out.append("aglq16 ht2 %d %d %.17g %.17g %.17g\n" % (h, k, a, b, I))
    (OUT / "quadrature.txt").write_text("".join(out))


ROD_ALPHA = {2: [[0.3, 0.7], [0.6, 0.4]], 3: [[0.2, 0.5, 0.3], [0.6, 0.1, 0.3], [0.25, 0.25, 0.5]]}
ROD_D = [3.35, 4.1, 2.9]


def enumerated(A, g, n, f, l, c, N):
    """The mean over every sequence of N layers (Markov weights from g) of |sum f e^(i phase)|^2 / N,
    each pair of layers m apart damped by 0.999^m."""
    import itertools
    total = 0.0
    for seq in itertools.product(range(n), repeat=N):
        w = g[seq[0]] * np.prod([A[a, b] for a, b in zip(seq, seq[1:])])
        phase = np.cumsum([0.0] + [2 * np.pi * l * ROD_D[t] / c for t in seq[1:]])
        amp = [f[t] * np.exp(1j * ph) for t, ph in zip(seq, phase)]
        total += w * sum((np.conj(amp[a]) * amp[b]).real * P ** abs(a - b) for a in range(N) for b in range(N))
    return total / N


def rod_stationary(n):
    A = np.array(ROD_ALPHA[n])
    w, v = np.linalg.eig(A.T)
    g = np.real(v[:, np.argmin(abs(w - 1))])
    return A, g / g.sum()


def pyxrd_rod(n, N, f):
    """pyxrd's intensity function and its phase of the rod model of n layer types, N layers thick,
    with the layer form factors f (already conjugated), one row for every point or a row per point;
    also used by scripts/bench_stacking_intensity.py."""
    from types import SimpleNamespace as NS
    np.complex = complex  # 0.8.4 still names the removed alias
    np.complex_ = complex
    from pyxrd.calculations import phases
    A, g = rod_stationary(n)

    def factors(range_stl, G, comps, f=f):
        SF = np.broadcast_to(np.asarray(f, complex), (len(range_stl), n)).copy()
        PF = np.exp(2j * np.pi * range_stl[:, None] * np.array(ROD_D[:n])[None, :])
        return SF, PF
    comps = [NS(volume=1.0, d001=1.0, weight=1.0) for _ in range(n)]
    csds = NS(alpha_scale=0.0, alpha_offset=np.log(N), beta_scale=0.0, beta_offset=1e-8,
              average=N, minimum=1, maximum=N)
    ph = NS(type="Phase", valid_probs=True, CSDS=csds, components=comps, W=np.diag(g), P=0.999 * A, G=n)

    def intensity(range_theta, range_stl, phase):
        phases.get_structure_factors = factors  # its own, whichever rod was set up last
        return phases.get_diffracted_intensity(range_theta, range_stl, phase)
    return intensity, ph


def pyxrd_rods():
    out = ["# made by scripts/make_stacking_intensity_fixtures.py with python3-pyxrd\n"]
    c = CELL[2]
    for n in (2, 3):
        A, g = rod_stationary(n)
        for N in (30, 200):
            for l in (0.17, 0.5, 0.93, 1.31, 2.2, 3.05):
                f = np.conj(form_factors(0, 0, 0, l)[:n])
                intensity, ph = pyxrd_rod(n, N, f)
                I = intensity(None, np.array([l / c]), ph)[0]
                if N == 30 and n == 3:
                    four, ph4 = pyxrd_rod(n, 4, f)
                    I4 = four(None, np.array([l / c]), ph4)[0]
                    assert abs(I4 - enumerated(A, g, n, np.conj(f), l, c, 4)) < 1e-9 * abs(I4), (l, I4)
                out.append("rod %d %d %.17g %.17g\n" % (n, N, l, I))
    (OUT / "pyxrd_00l.txt").write_text("".join(out))


if __name__ == "__main__":
    lu_systems()
    points()
    quadrature()
    pyxrd_rods()
    # The values the closed form gives on rod (1, 0).
    print([round(ht_infinite((0.7, 0.3), 1, 0, l), 5) for l in (0, 0.1, 0.25, 0.5, 0.75)])
