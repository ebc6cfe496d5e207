#!/usr/bin/python3
"""The reflection file of examples/fourier: anglesite PbSO4 (P n m a, a 8.48 b 5.398 c 6.958 A,
the starting sites of examples/pbso4/pbso4.pcr), F and phase from cctbx's f_calc (direct summation,
X-ray form factors, Biso 0.79 A^2) to 1.2 A, Fo = |Fc| with 5 % noise (fixed seed). Also prints
cctbx's fft_map maximum on the example's grid, the figure its README row gives.
Run: /usr/bin/python3 scripts/make_fourier_example.py
"""
import os

import numpy as np
from cctbx import crystal, maptbx, xray
from cctbx.array_family import flex

OUT = os.path.join(os.path.dirname(__file__), "..", "examples", "fourier")
GRID = (64, 32, 64)
CELL = (8.48, 5.398, 6.958, 90, 90, 90)
SITES = [("Pb", "Pb", (0.1882, 0.25, 0.167)), ("S", "S", (0.063, 0.25, 0.686)),
         ("O1", "O", (-0.095, 0.25, 0.6)), ("O2", "O", (0.181, 0.25, 0.543)),
         ("O3", "O", (0.085, 0.026, 0.806))]

rng = np.random.default_rng(2026)
cs = crystal.symmetry(unit_cell=CELL, space_group_symbol="P n m a")
sc = flex.xray_scatterer()
for label, el, xyz in SITES:
    sc.append(xray.scatterer(label=label, site=xyz, b=0.79, scattering_type=el))
xs = xray.structure(crystal_symmetry=cs, scatterers=sc)
fc = xs.structure_factors(d_min=1.2, algorithm="direct").f_calc()
amp = flex.abs(fc.data()).as_numpy_array()
ph = flex.arg(fc.data(), True).as_numpy_array()
fo = np.abs(amp * (1.0 + 0.05 * rng.standard_normal(amp.size)))
with open(os.path.join(OUT, "pbso4.fou"), "w") as f:
    f.write("! PbSO4: h k l Fo Fc phase A B (cctbx f_calc, Fo with 5 % noise)\n")
    for (h, k, l), o, c, p in zip(fc.indices(), fo, amp, ph):
        f.write(f"{h:4d}{k:4d}{l:4d} {o:12.5f} {c:12.5f} {p:10.4f} {o * np.cos(np.radians(p)):12.5f}"
                f" {o * np.sin(np.radians(p)):12.5f}\n")
cg = maptbx.crystal_gridding(unit_cell=cs.unit_cell(), space_group_info=cs.space_group_info(),
                             pre_determined_n_real=GRID)
coef = fc.customized_copy(data=flex.polar(flex.double(fo), flex.double(ph), True))
m = coef.fft_map(crystal_gridding=cg).apply_volume_scaling().real_map_unpadded().as_numpy_array()
i, j, k = np.unravel_index(np.argmax(m), m.shape)
print(f"{fc.size()} reflections; cctbx map maximum {m.max():.4f} at grid {i} {j} {k}"
      f" = ({i / GRID[0]:.4f}, {j / GRID[1]:.4f}, {k / GRID[2]:.4f})")
