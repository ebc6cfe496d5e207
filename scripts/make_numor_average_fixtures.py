#!/usr/bin/python3
"""Reference averages of W4K and V6 numors over per-cell (per-bank) cubic splines.

The splines are scipy.interpolate.CubicSpline with both end slopes clamped to the first and
last chord slopes; each grid point takes the mean of the splines whose node range covers it and
the variance |sum of w*y| / n^2 (w = 1 for W4K, v / monitor for V6). The numors are the ones the
test builds (tests/patterns/numor_patterns_test.cpp): change both together.
Writes tests/patterns/fixtures/w4k_average.txt and v6_average.txt: x y sigma contributions.
"""
import os
import numpy as np
from scipy.interpolate import CubicSpline

HERE = os.path.join(os.path.dirname(__file__), "..", "tests", "patterns", "fixtures")


def spline(x, y):
    x = np.asarray(x, float)
    y = np.asarray(y, float)
    s1 = (y[1] - y[0]) / (x[1] - x[0])
    sn = (y[-1] - y[-2]) / (x[-1] - x[-2])
    return CubicSpline(x, y, bc_type=((1, s1), (1, sn)))


def average(cells, lo, step, points, out):
    with open(out, "w") as f:
        for i in range(points):
            x = lo + i * step
            n, ys, var = 0, 0.0, 0.0
            for xs, yv, w in cells:
                if xs[0] <= x <= xs[-1]:
                    y = float(spline(xs, yv)(x))
                    n += 1
                    ys += y
                    var += w * y
            if n:
                f.write(f"{x:.6f} {ys / n:.8e} {abs(var) / n / n:.8e} {n}\n")
            else:
                f.write(f"{x:.6f} 0 1 0\n")


def w4k():
    # Two numors of 3 cells and 4 frames; frame m of numor k at 20 + k - 1 + 2 (m - 1) degrees.
    cells, angles = [], []
    for k in (1, 2):
        for c in range(1, 4):
            xs = [20 + k - 1 + 2 * (m - 1) - 6 * (c - 1) for m in range(1, 5)]
            ys = [100 + 10 * c + 3 * m * m + 5 * k + (7 if (m + c) % 2 else 0) for m in range(1, 5)]
            cells.append((xs, ys, 1.0))
            angles += xs
    lo, hi, step = min(angles), max(angles), 2.0
    points = int(np.floor((hi - lo) / step + 0.5)) + 1
    average(cells, lo, step, points, os.path.join(HERE, "w4k_average.txt"))


def v6():
    # Two numors of nine banks of 64 cells: numor k starts at 10 + 4 (k - 1) degrees, monitor 1000 k.
    v = 1000.0
    cells, angles = [], []
    for k in (1, 2):
        monitor = 1000.0 * k
        for b in range(1, 10):
            xs = [10 + 4 * (k - 1) + 15 * (b - 1) + 0.125 * (c - 1) for c in range(1, 65)]
            ys = [v * (50 + b + 20 * np.sin(0.3 * c) + k) / monitor for c in range(1, 65)]
            cells.append((xs, ys, v / monitor))
            angles += xs
    lo, hi, step = min(angles), max(angles), 0.125
    points = int(np.floor((hi - lo) / step + 0.5)) + 1
    average(cells, lo, step, points, os.path.join(HERE, "v6_average.txt"))


if __name__ == "__main__":
    w4k()
    v6()
