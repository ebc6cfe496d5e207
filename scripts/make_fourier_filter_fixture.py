#!/usr/bin/python3
"""The low-pass filter of the Fourier-filtered background computed with numpy's FFT.

Writes tests/engine/fixtures/fourier_filter.txt: rows "case n window i x y", the block value x
(the data of n values, zeros after) and the filter's result y (one half of the filtered block).
"""
import math
import os

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIX = os.path.join(ROOT, "tests", "engine", "fixtures")


def f32(v):
    return "%.9g" % np.float32(v)


def half_filtered(x, n, window):
    nmin = int(np.float32(n) + np.float32(2.0) * np.float32(window))
    m = 2
    while m < nmin:
        m *= 2
    M = m // 2
    block = np.zeros(M)
    block[:min(n, M)] = x[:min(n, M)]
    c = (window / m) ** 2
    w = np.zeros(M // 2 + 1)
    w[0] = 1.0
    f = 1.0
    for j in range(1, M // 2):
        if abs(f) <= 1e-8:
            break
        f = max(0.0, (1.0 - c * j * j) / M)
        w[j] = f * M
    w[M // 2] = max(0.0, 1.0 - 0.25 * window * window)
    k = np.arange(M)
    weights = w[np.minimum(k, M - k)]
    return block, 0.5 * np.fft.ifft(weights * np.fft.fft(block)).real


def main():
    rng = np.random.default_rng(145)
    rows = []
    cases = [(40, 0.0), (40, 3.5), (64, 8.0), (100, 20.0), (30, 1.0)]
    for case, (points, window) in enumerate(cases, 1):
        n = 2 * points  # the background passes twice its points
        t = np.arange(points)
        x = np.zeros(n)
        x[:points] = 20.0 * np.sin(t / 6.0) + 5.0 * np.cos(t / 1.3) + rng.normal(0.0, 3.0, points)
        x = x.astype(np.float32).astype(float)
        block, y = half_filtered(x, n, window)
        for i in range(len(block)):
            rows.append("%d %d %s %d %s %r" % (case, n, f32(window), i, f32(block[i]), float(y[i])))
    with open(os.path.join(FIX, "fourier_filter.txt"), "w") as out:
        out.write("# case n window i x y: one half of the low-pass filtered block by numpy's FFT\n")
        out.write("# made by scripts/make_fourier_filter_fixture.py\n")
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
