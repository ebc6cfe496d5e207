#!/usr/bin/python3
"""The scan of bench/hkl_grid_bench.cpp in numpy: the V24 detector curved about the vertical
(760 mm, 2.5 x 1.56 mm pixels, 640 x 256), an omega scan of 10 frames of a cubic crystal
(a = 5 angstrom, lambda 1), every pixel indexed, binned on the same box and divisions, averaged
and its holes filled. Single precision. Prints the mean CPU time of a few runs (bench/cpu_clock.py)
and pixels per second;
given the grid file that hkl_grid_bench --dump=PATH writes, also the largest difference from it.
  /usr/bin/python3 bench/hkl_grid_numpy.py [runs] [grid file]
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cpu_clock import mean_cpu_ms, peer_line  # noqa: E402

FRAMES, ACROSS, UP = 10, 640, 256
HMIN = np.array([0.2, -1.2, -0.5], dtype=np.float32)
HMAX = np.array([1.8, -0.2, 0.5], dtype=np.float32)
DIV = np.array([100, 100, 50])


def grid():
    f32 = np.float32
    px = np.repeat(np.arange(1, ACROSS + 1, dtype=f32), UP)  # pixel p = (x - 1) UP + y
    py = np.tile(np.arange(1, UP + 1, dtype=f32), ACROSS)
    x = (f32((ACROSS - 1) / 2) - px) * f32(2.5)
    z = (f32((UP - 1) / 2) - py) * f32(1.56)
    gamma = np.radians(f32(23.0)) + x / f32(760.0)
    nu = np.arctan2(z, f32(760.0))
    z4 = np.stack([np.sin(gamma) * np.cos(nu), np.cos(gamma) * np.cos(nu) - 1, np.sin(nu)]).astype(f32)
    step = (HMAX - HMIN) / DIV.astype(f32)
    total = np.zeros(DIV.prod(), dtype=f32)
    count = np.zeros(DIV.prod(), dtype=f32)
    p = np.arange(1, ACROSS * UP + 1)
    for k in range(1, FRAMES + 1):
        w = np.radians(f32(10.0 + 0.1 * (k - 1)))
        c, s = np.cos(w), np.sin(w)
        z1 = np.stack([c * z4[0] - s * z4[1], s * z4[0] + c * z4[1], z4[2]])  # Omega^T z4
        h = z1 / f32(0.2)
        g = np.floor((h - HMIN[:, None]) / step[:, None] + 0.5).astype(np.int64)  # positive halves only
        ok = np.all((g >= 1) & (g <= DIV[:, None]), axis=0)
        idx = (g[0] - 1) + DIV[0] * ((g[1] - 1) + DIV[1] * (g[2] - 1))
        counts = ((7 * p + 13 * k) % 100).astype(f32)
        total += np.bincount(idx[ok], weights=counts[ok], minlength=total.size).astype(f32)
        count += np.bincount(idx[ok], minlength=total.size).astype(f32)
    mean = np.where(count > 0, total / np.maximum(count, 1), 0).astype(f32).reshape(DIV[::-1])
    ref = mean.copy()
    inner = ref[1:-1, 1:-1, 1:-1]
    fill = (ref[:-2, 1:-1, 1:-1] + ref[2:, 1:-1, 1:-1] + ref[1:-1, :-2, 1:-1] + ref[1:-1, 2:, 1:-1]
            + ref[1:-1, 1:-1, :-2] + ref[1:-1, 1:-1, 2:]) / f32(6)
    mean[1:-1, 1:-1, 1:-1] = np.where(inner < 0.001, fill, inner)
    return mean


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    ms, _ = mean_cpu_ms(grid, runs)
    print(peer_line("numpy_hkl_grid_v24", ms, runs, f"{FRAMES * ACROSS * UP / ms / 1e3:.2f} M pixels/s"))
    if len(sys.argv) > 2:
        data = open(sys.argv[2], "rb").read()
        ours = np.frombuffer(data[112:], dtype="<f4").reshape(DIV[::-1])
        mine = grid()
        print(f"cells {mine.size}, largest difference {np.abs(ours - mine).max():.4g}, "
              f"cells differing by more than 1e-3: {(np.abs(ours - mine) > 1e-3).sum()}")


if __name__ == "__main__":
    main()
