#!/usr/bin/python3
"""Writes tests/engine/fixtures/spin_density.txt: the spin-density map of one "MPOL" atom in
P 1 21/c 1, made independently of the suite with cctbx (python3-cctbx: the group's operators
and its reflections up to sin(theta)/lambda = 1), periodictable (python3-periodictable: the
Fe3+ <j0> coefficients) and numpy (python3-numpy: the inverse FFT).

F(h) = sum over all operators g of 0.269542 W0 Occ <j0>(s) exp(-B s^2) exp(2 pi i h.(R_g x + t_g)),
put on the grid at h mod N as F/V for every h with s <= 1 except 0 0 0; the map is
rho(x_j) = sum_h F(h)/V exp(-2 pi i h.x_j) = N numpy.fft.ifftn(grid) at -j.

Lines:
  CELL a b c alpha beta gamma      ATOM x y z B occ W0      J0 A a B b C c D
  GRID n1 n2 n3
  OP r11 .. r33 t1 t2 t3         the group's operators (cctbx), for the invariance check
  R i j k rho                    map values at grid points (from 0)
"""
import math
import os

import numpy as np
import periodictable as pt
from cctbx import crystal, miller, sgtbx, uctbx

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "engine", "fixtures", "spin_density.txt")
cellp = (4.2, 5.1, 6.3, 90.0, 101.0, 90.0)
x = (0.13, 0.27, 0.41)
B, occ, W0 = 0.4, 1.0, 4.2
J0 = pt.elements.Fe.ion[3].magnetic_ff[3].j0
N = (32, 32, 32)

cell = uctbx.unit_cell(cellp)
sg = sgtbx.space_group_info("P 1 21/c 1").group()
cs = crystal.symmetry(unit_cell=cell, space_group=sg)
ms = miller.build_set(cs, anomalous_flag=True, d_min=0.5)  # s <= 1
ops = [op for op in sg.all_ops()]


def j0(s2):
    A, a, Bc, b, C, c, D = J0
    return A * math.exp(-a * s2) + Bc * math.exp(-b * s2) + C * math.exp(-c * s2) + D


grid = np.zeros(N, dtype=complex)
V = cell.volume()
for h in ms.expand_to_p1().indices():
    if h == (0, 0, 0):
        continue
    s2 = cell.d_star_sq(h) / 4.0
    F = 0j
    for op in ops:
        xr = op * x
        F += np.exp(2j * math.pi * sum(hi * xi for hi, xi in zip(h, xr)))
    F *= 0.269542 * W0 * occ * j0(s2) * math.exp(-B * s2)
    grid[h[0] % N[0], h[1] % N[1], h[2] % N[2]] = F / V
rho = np.prod(N) * np.fft.ifftn(grid)
assert np.max(np.abs(rho.imag)) < 1e-6 * np.max(np.abs(rho.real))
rho = rho.real
# ours at j is the synthesis with exp(-2 pi i h.x): numpy's at -j
ours = np.roll(np.flip(rho, axis=(0, 1, 2)), shift=1, axis=(0, 1, 2))

rng = np.random.default_rng(59)
pts = {tuple(int(v) for v in rng.integers(0, 32, 3)) for _ in range(150)}
peak = np.unravel_index(np.argmax(ours), ours.shape)
pts.add(tuple(int(v) for v in peak))
with open(OUT, "w") as f:
    f.write("# Written by scripts/make_spin_density_fixtures.py; see its docstring.\n")
    f.write("CELL %s\n" % " ".join("%.4f" % v for v in cellp))
    f.write("ATOM %.4f %.4f %.4f %.4f %.4f %.4f\n" % (x + (B, occ, W0)))
    f.write("J0 %s\n" % " ".join("%.4f" % v for v in J0))
    f.write("GRID %d %d %d\n" % N)
    for op in ops:
        r = op.r().as_double()
        t = op.t().as_double()
        f.write("OP %s %s\n" % (" ".join("%d" % v for v in r), " ".join("%.6f" % v for v in t)))
    for p in sorted(pts):
        f.write("R %d %d %d %.8e\n" % (p + (ours[p],)))
    f.write("PEAK %d %d %d\n" % tuple(int(v) for v in peak))
print(len(pts), "points; peak at", peak, ours[peak], "mean", ours.mean())
