#!/usr/bin/python3
"""Writes the powder-spectrum fixtures of tests/stacking/fixtures.

ran_uniform.txt: "seed n" and the n whole numbers m of the first draws after a fresh start from
  that seed (the draw is m * 2.5e-7), from a transcription of the subtractive generator
  (modulus 4000000, seed constant 1618033, 55 entries, lag 31) in plain Python integers.
hcp_lines.txt: the ordered stacking test of tests/stacking/powder_spectrum_test.cpp. "ni a1 b1 a2
  b2 a3 b3 a4 b4 c": cctbx.eltbx.xray_scattering.it1992 Ni in data.sfc's order; "line h k l
  2theta area": the powder lines of the periodic P1 cell a = 2.5, c = 4.10, gamma 120, Ni at
  (0,0,0) and (1/3,2/3,1/2), B 0.5 (u_iso B/8pi^2), X-rays 1.5406 A, 2theta 20 to 100 degrees:
  each line present the sum over its reflections (cctbx miller set in P1, both Friedel mates) of
  |F|^2 2(1 + cos^2 2theta)/(sin theta sin 2theta), normalised to the 101 line.
pv_point.txt: the broadening of one point. "case kind th2_min step n j s lambda1 lambda2 ratio
  u v w x dg dl fwhm" and then the n values of the broadened spectrum from numpy: kind pv from
  the laws HG^2 = U tan^2 + V tan + W + AG/cos^2, HL = X tan + BL/cos at the source's angle
  theta = th2_min/2 + j step/2 (radians), the Thompson-Cox-Hastings width and mixing, and the
  pseudo-Voigt g0 exp(-4 ln2 (u/H)^2) + l0/(1 + 4 (u/H)^2) times s, with a copy of weight ratio
  displaced by 2 tan(theta) |lambda2 - lambda1|/lambda1 in degrees when lambda2 is not 0; kind
  gauss the unit-area Gaussian of FWHM fwhm sampled at the step, cut at 40 sigma.
tch_voigt.txt: "hg hl fwhm", the FWHM of scipy.special.voigt_profile(x, HG/(2 sqrt(2 ln2)),
  HL/2) found by brentq on half its maximum.
Run from the repository root: /usr/bin/python3 scripts/make_stacking_spectrum_fixtures.py
"""
from pathlib import Path

import numpy as np
from cctbx import crystal, miller, xray
from cctbx.eltbx import xray_scattering
from scipy.optimize import brentq
from scipy.special import voigt_profile

OUT = Path(__file__).resolve().parent.parent / "tests/stacking/fixtures"
HEAD = "# made by scripts/make_stacking_spectrum_fixtures.py\n"


def ran_uniform(seed, n):
    mbig, mseed = 4000000, 1618033
    table = [0] * 56
    mj = (mseed - abs(seed)) % mbig if mseed - abs(seed) >= 0 else -((abs(seed) - mseed) % mbig)
    table[55] = mj
    mk = 1
    for i in range(1, 55):
        ii = (21 * i) % 55
        table[ii] = mk
        t = mj - mk
        if t < 0:
            t += mbig
        mj = table[ii]
        mk = t
    for _ in range(4):
        for i in range(1, 56):
            table[i] -= table[1 + (i + 30) % 55]
            if table[i] < 0:
                table[i] += mbig
    nxt, nxtp = 0, 31
    out = []
    for _ in range(n):
        nxt = 1 if nxt == 55 else nxt + 1
        nxtp = 1 if nxtp == 55 else nxtp + 1
        mj = table[nxt] - table[nxtp]
        if mj < 0:
            mj += mbig
        table[nxt] = mj
        out.append(mj)
    return out


def write_ran():
    lines = [HEAD]
    for seed, n in ((-1, 200), (-12345, 60), (-2000000, 60)):
        lines.append("%d %d\n" % (seed, n))
        lines.append(" ".join(str(v) for v in ran_uniform(seed, n)) + "\n")
    (OUT / "ran_uniform.txt").write_text("".join(lines))


def write_hcp():
    lam, B = 1.5406, 0.5
    g = xray_scattering.it1992("Ni").fetch()
    coef = []
    for a, b in zip(g.array_of_a(), g.array_of_b()):
        coef += [a, b]
    coef.append(g.c())
    cs = crystal.symmetry(unit_cell=(2.5, 2.5, 4.10, 90, 90, 120), space_group_symbol="P1")
    u = B / (8 * np.pi ** 2)
    scat = [xray.scatterer("Ni%d" % i, site=s, u=u, scattering_type="Ni") for i, s in
            enumerate(((0, 0, 0), (1 / 3, 2 / 3, 0.5)))]
    xs = xray.structure(crystal_symmetry=cs, scatterers=flex_scatterers(scat))
    xs.scattering_type_registry(table="it1992")
    d_min = lam / (2 * np.sin(np.radians(50.0)))
    ms = miller.build_set(cs, anomalous_flag=True, d_min=d_min * 0.999)
    f = ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc()
    lines = {}
    for hkl, fc, d in zip(f.indices(), f.data(), f.d_spacings().data()):
        tt = 2 * np.degrees(np.arcsin(lam / (2 * d)))
        if not 20.0 <= tt <= 100.0:
            continue
        th = np.radians(tt / 2)
        w = abs(fc) ** 2 * 2 * (1 + np.cos(2 * th) ** 2) / (np.sin(th) * np.sin(2 * th))
        key = round(d, 6)
        if key not in lines:
            lines[key] = [tt, 0.0, hkl]
        lines[key][1] += w
        # the representative with the largest indices, as the hexagonal lines are named
        if hkl > lines[key][2]:
            lines[key][2] = hkl
    ref = [v for v in lines.values() if tuple(sorted(v[2][:2])) == (0, 1) and v[2][2] == 1]
    assert len(ref) == 1
    norm = ref[0][1]
    out = [HEAD, "ni " + " ".join("%.9g" % c for c in coef) + "\n"]
    for tt, area, hkl in sorted(lines.values()):
        if area / norm < 1e-9:  # absent lines bound no area
            continue
        out.append("line %d %d %d %.9f %.9g\n" % (hkl[0], hkl[1], hkl[2], tt, area / norm))
    (OUT / "hcp_lines.txt").write_text("".join(out))


def flex_scatterers(scat):
    from cctbx.array_family import flex
    return flex.xray_scatterer(scat)


def tch(hg, hl):
    h = (hg ** 5 + 2.69269 * hg ** 4 * hl + 2.42843 * hg ** 3 * hl ** 2 + 4.47163 * hg ** 2 * hl ** 3 +
         0.07842 * hg * hl ** 4 + hl ** 5) ** 0.2
    q = hl / h
    return h, max(1.36603 * q - 0.47719 * q ** 2 + 0.11116 * q ** 3, 1e-6)


PV_CASES = [
    # name kind th2_min step n j s lambda1 lambda2 ratio u v w x dg dl fwhm
    ("pv_one_line", "pv", 30.0, 0.02, 201, 100, 1000.0, 1.5406, 0.0, 0.0, 0.02, -0.01, 0.005, 0.03, 900.0, 700.0, 0.0),
    ("pv_two_lines", "pv", 60.0, 0.02, 301, 120, 250.0, 1.5406, 1.5444, 0.5, 0.01, 0.0, 0.004, 0.0, 100000.0, 500.0, 0.0),
    ("pv_gauss_uvw", "pv", 40.0, 0.01, 151, 75, 1.0, 1.5406, 0.0, 0.0, 0.0, 0.0, 0.003, 0.0, 100000.0, 100000.0, 0.0),
    ("gaussn", "gauss", 20.0, 0.01, 161, 80, 500.0, 1.5406, 0.0, 0.0, 0, 0, 0, 0, 0, 0, 0.12),
]


def write_pv():
    out = [HEAD]
    for c in PV_CASES:
        name, kind, th2_min, step, n, j, s, l1, l2, ratio, U, V, W, X, Dg, Dl, fwhm = c
        r2d = 180 / np.pi
        hstep = step
        d_theta = np.radians(step) / 2
        b = np.zeros(n)
        k = np.arange(1, n + 1) - j
        if kind == "pv":
            th = np.radians(th2_min) / 2 + j * d_theta
            AG = 4 * np.log(2) * l1 ** 2 * r2d ** 2 / (np.pi * Dg ** 2)
            BL = 2 * l1 * r2d / (np.pi * Dl)
            hg = np.sqrt(U * np.tan(th) ** 2 + V * np.tan(th) + W + AG / np.cos(th) ** 2)
            hl = X * np.tan(th) + BL / np.cos(th)
            H, eta = tch(hg, hl)

            def prof(u):
                g0 = (1 - eta) * np.sqrt(4 * np.log(2) / np.pi) * hstep / H
                l0 = 2 * eta / np.pi * hstep / H
                return g0 * np.exp(-4 * np.log(2) * (u / H) ** 2) + l0 / (1 + 4 * (u / H) ** 2)

            u = k * hstep
            b = prof(u) * s
            if l2 != 0:
                delta = 2 * r2d * np.tan(th) * abs(l2 - l1) / l1
                b += ratio * prof(u - delta) * s
        else:
            sigma = fwhm / (2 * np.sqrt(2 * np.log(2)))
            reach = int(np.floor(40 * sigma / hstep + 0.5))
            w = hstep / (np.sqrt(2 * np.pi) * sigma) * np.exp(-0.5 * (k * hstep / sigma) ** 2)
            b = np.where(np.abs(k) <= reach, w * s, 0.0)
        out.append("case %s %s %.17g %.17g %d %d %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n"
                   % (name, kind, th2_min, step, n, j, s, l1, l2, ratio, U, V, W, X, Dg, Dl, fwhm))
        out.append(" ".join("%.10g" % v for v in b) + "\n")
    (OUT / "pv_point.txt").write_text("".join(out))


def write_tch():
    out = [HEAD]
    for hg, hl in ((1.0, 0.0), (0.0, 1.0), (1.0, 1.0), (0.3, 1.7), (2.0, 0.25), (0.05, 0.04)):
        sigma, gamma = hg / (2 * np.sqrt(2 * np.log(2))), hl / 2
        top = voigt_profile(0.0, sigma, gamma)
        half = brentq(lambda x: voigt_profile(x, sigma, gamma) - top / 2, 1e-9, 10 * (hg + hl))
        out.append("%.6g %.6g %.12g\n" % (hg, hl, 2 * half))
    (OUT / "tch_voigt.txt").write_text("".join(out))


if __name__ == "__main__":
    write_ran()
    write_hcp()
    write_pv()
    write_tch()
