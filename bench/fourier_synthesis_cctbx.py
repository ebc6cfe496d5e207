#!/usr/bin/python3
"""cctbx's fft_map(...).apply_volume_scaling() on the reflection files that
fourier_synthesis_bench --dump=DIR writes (python3-cctbx), and a bare numpy inverse FFT
(numpy.fft.ifftn, complex128) of each grid:

    fourier_synthesis_cctbx.py DIR [REPEATS]

Each file: "n group", then h k l Fo phase. The cell is cubic of n/4 A, the gridding the
benchmark's n^3 (pre_determined_n_real). Timed per file, best of REPEATS: the complex
coefficients into a Miller array are set up outside, fft_map (symmetry expansion into the grid
and the transform) and the volume scaling inside, as the benchmark times our synthesis.
Prints one line per file: the name and the mean CPU time in ms of REPEATS calls
(bench/cpu_clock.py); then one line per grid, "ifftn_n<N>" and the mean CPU time in ms of the
bare transform of random values on it.
"""
import os
import sys
from pathlib import Path

import numpy as np
from cctbx import crystal, maptbx, miller
from cctbx.array_family import flex

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cpu_clock import mean_cpu_ms  # noqa: E402

folder = Path(sys.argv[1])
grids = set()
repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 3
for path in sorted(folder.glob("n*_nref*_group*.txt")):
    lines = path.read_text().splitlines()
    first = lines[0].split(maxsplit=1)
    n, group = int(first[0]), first[1]
    grids.add(n)
    a = n * 0.25
    cs = crystal.symmetry(unit_cell=(a, a, a, 90, 90, 90), space_group_symbol=group)
    idx = flex.miller_index()
    fo = flex.double()
    ph = flex.double()
    for l in lines[1:]:
        w = l.split()
        idx.append((int(w[0]), int(w[1]), int(w[2])))
        fo.append(float(w[3]))
        ph.append(float(w[4]))
    ma = miller.array(miller.set(cs, idx, anomalous_flag=False), data=flex.polar(fo, ph, True))
    cg = maptbx.crystal_gridding(unit_cell=cs.unit_cell(), space_group_info=cs.space_group_info(),
                                 pre_determined_n_real=(n, n, n))
    ms, _ = mean_cpu_ms(lambda: ma.fft_map(crystal_gridding=cg).apply_volume_scaling(), repeats)
    print(f"{path.stem} {ms:.3f}")
rng = np.random.default_rng(7)
for n in sorted(grids):
    x = rng.uniform(-1.0, 1.0, (n, n, n)) + 1j * rng.uniform(-1.0, 1.0, (n, n, n))
    ms, _ = mean_cpu_ms(lambda: np.fft.ifftn(x), max(repeats, 5))
    print(f"ifftn_n{n} {ms:.3f}")
