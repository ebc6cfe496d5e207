#!/usr/bin/python3
"""The G(r) of bench/pair_distribution_bench.cpp by a numpy direct pair sum: the same structures
(tests/pairdist/fixtures/structures Cu.kvf, garnet.kvf, Biso 0.5, cell from cctbx's
expand_to_p1 of their SYMM lines), grids (Cu 0.1-50, garnet 1-30, by 0.01 A) and Qmax 25 cut
(numpy.fft on the vector padded to 2n - 1). Each asymmetric atom, weighted by its site
multiplicity, against every atom of the cell through every translation of the shell; each pair
a unit-area Gaussian over +-2.15 FWHM, summed with numpy.bincount. Prints the mean CPU time of a
few runs (bench/cpu_clock.py) and the Gaussian points per second. The fit's model: the two P1 phases of 50 atoms of
the benchmark (its Weyl sequence), 1-20 A, the fraction-weighted sum of their G(r).
  /usr/bin/python3 bench/pair_distribution_numpy.py [runs]
"""
import math
import os
import sys

import numpy as np
import periodictable as pt
from cctbx import crystal, sgtbx, xray
from cctbx.array_family import flex

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cpu_clock import mean_cpu_ms, peer_line  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CASES = [("Cu.kvf", 0.1, 50.0), ("garnet.kvf", 1.0, 30.0)]
STEP = 0.01
BISO = 0.5
QMAX = 25.0


def load(name):
    cell, ops, atoms = None, [], []
    for line in open(os.path.join(ROOT, "tests", "pairdist", "fixtures", "structures", name)):
        w = line.split()
        if not w:
            continue
        if w[0] == "Cell":
            cell = tuple(float(x) for x in w[1:7])
        elif w[0] == "SYMM":
            ops.append(w[1])
        elif w[0] == "Atom":
            atoms.append((w[1], w[2], tuple(float(x) for x in w[3:6])))
    sg = sgtbx.space_group()
    for op in ops:
        sg.expand_smx(op)
    sym = crystal.symmetry(unit_cell=cell, space_group=sg)
    sc = flex.xray_scatterer([xray.scatterer(l, x, b=BISO, scattering_type=s) for l, s, x in atoms])
    xs = xray.structure(crystal_symmetry=sym, scatterers=sc)
    return xs


def model_phases():
    symbols = ["O", "Si", "Mg", "Fe", "Ca"]
    cells = [(10.1, 10.7, 11.3, 90, 90, 90), (9.8, 10.4, 10.9, 88, 95, 91)]
    out = []
    for p, cell in enumerate(cells):
        frac = lambda v: v - math.floor(v)
        sc = flex.xray_scatterer()
        for k in range(50):
            x = (frac(0.1 + (k + 1) * 0.7548776662 + p * 0.37), frac(0.2 + (k + 1) * 0.5698402910 + p * 0.11),
                 frac(0.3 + (k + 1) * 0.3247179572 + p * 0.23))
            x = tuple(round(v, 5) for v in x)
            sc.append(xray.scatterer("%s%d" % (symbols[k % 5], k + 1), x, b=BISO, scattering_type=symbols[k % 5]))
        sym = crystal.symmetry(unit_cell=cell, space_group_symbol="P1")
        out.append(xray.structure(crystal_symmetry=sym, scatterers=sc))
    return out


def prepare(xs, rmin, rmax):
    p1 = xs.expand_to_p1()
    uc = xs.unit_cell()
    orth = np.array(uc.orthogonalization_matrix()).reshape(3, 3)
    cart = np.array([uc.orthogonalize(s.site) for s in p1.scatterers()])
    z_cell = np.array([pt.elements.symbol(s.scattering_type).number for s in p1.scatterers()], float)
    asym = [(np.array(uc.orthogonalize(s.site)), pt.elements.symbol(s.scattering_type).number, m)
            for s, m in zip(xs.scatterers(), [sc.multiplicity() for sc in xs.scatterers()])]
    mean = z_cell.mean()
    diag = max(np.linalg.norm(orth @ np.array(t)) for t in ((1, 1, 1), (-1, 1, 1), (1, -1, 1), (1, 1, -1)))
    lo, hi = max(rmin - diag, 0.1), rmax + diag
    nmax = [int(round(hi / uc.parameters()[k])) + 2 for k in range(3)]
    grid = np.array(np.meshgrid(*[np.arange(-n, n + 1) for n in nmax], indexing="ij")).reshape(3, -1).T
    t = grid @ orth.T
    tl = np.linalg.norm(t, axis=1)
    t = t[(tl <= hi + diag)]
    r = (np.float32(rmin) + np.arange(int((rmax - rmin) / STEP + 1.02), dtype=np.float32) * np.float32(STEP))
    return dict(cart=cart, z=z_cell, asym=asym, mean=mean, t=t, lo=lo, hi=hi, r=r.astype(np.float64),
                rho=len(cart) / uc.volume(), n_cell=len(cart))


def g_of_r(c):
    r = c["r"]
    n = len(r)
    s = np.zeros(n)
    h = 2.35482 * math.sqrt(2 * BISO / (8 * math.pi ** 2))
    width = int(math.ceil(2 * 2.15 * h / STEP)) + 2
    offs = np.arange(width)
    points = 0
    for xi, zi, mult in c["asym"]:
        v = (c["cart"] - xi)[None, :, :] + c["t"][:, None, :]
        d = np.linalg.norm(v, axis=2)
        keep = (d >= c["lo"]) & (d <= c["hi"])
        d = d[keep]
        amp = (mult * zi * np.broadcast_to(c["z"], keep.shape)[keep]) / c["mean"] ** 2
        i1 = np.clip(np.floor((d - 2.15 * h - r[0]) / STEP + 0.5).astype(int), 0, n - 1)
        idx = i1[:, None] + offs[None, :]
        x = r[np.minimum(idx, n - 1)] - d[:, None]
        ok = (idx < n) & (np.abs(x) <= 2.15 * h)
        g = amp[:, None] * (0.93943727 / h) * np.exp(-2.7725887 * x * x / (h * h))
        s += np.bincount(idx[ok], weights=g[ok], minlength=n)[:n]
        points += int(ok.sum())
    gr = s / c["n_cell"] / r - 4 * math.pi * c["rho"] * r
    m = 2 * n - 1
    kc = math.ceil(QMAX * STEP * m / (2 * math.pi))
    w = np.zeros(m, complex)
    w[:n] = gr
    w = np.fft.fft(w)
    w[kc - 1:m - kc + 2] = 0
    return np.fft.ifft(w).real[:n], points


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    for name, rmin, rmax in CASES:
        c = prepare(load(name), rmin, rmax)
        ms, (_, points) = mean_cpu_ms(lambda: g_of_r(c), runs)
        print(peer_line("numpy_" + name.split(".")[0], ms, runs, "%.3g gauss_points/s (%d points)" % (points / ms * 1e3, points)))
    phases = [prepare(xs, 1.0, 20.0) for xs in model_phases()]

    def model():
        total, points = 0.0, 0
        for c in phases:
            g, n = g_of_r(c)
            total, points = total + 0.5 * g, points + n
        return points

    ms, points = mean_cpu_ms(model, runs)
    print(peer_line("numpy_2x50_P1", ms, runs, "%.3g gauss_points/s (%d points)" % (points / ms * 1e3, points)))


if __name__ == "__main__":
    main()
