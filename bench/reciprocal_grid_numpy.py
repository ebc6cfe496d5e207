#!/usr/bin/python3
"""The binning of bench/reciprocal_grid_bench.cpp in numpy: the same readings (h, k, l and count
of every pixel of every frame, as reciprocal_grid_bench --dump=PATH writes them) binned with
numpy.histogramdd on the grid's own cells (cell i of an axis holds min + (i - 1/2) step up to
min + (i + 1/2) step), the cells averaged and the interior holes below 0.001 filled from their six
neighbours. Prints the mean CPU time of a few runs (bench/cpu_clock.py) and readings per second;
with the dump's volume,
the largest difference from it.
  /usr/bin/python3 bench/reciprocal_grid_numpy.py DUMP [runs]
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cpu_clock import mean_cpu_ms, peer_line  # noqa: E402


def load(path):
    data = open(path, "rb").read()
    n = int(np.frombuffer(data[:4], dtype="<i4")[0])
    at = 4
    readings = np.frombuffer(data[at:at + 16 * n], dtype="<f4").reshape(n, 4)
    at += 16 * n
    low = np.frombuffer(data[at:at + 12], dtype="<f4")
    step = np.frombuffer(data[at + 12:at + 24], dtype="<f4")
    div = np.frombuffer(data[at + 24:at + 36], dtype="<i4")
    volume = np.frombuffer(data[at + 36:], dtype="<f4").reshape(div[::-1])
    return readings, low, step, div, volume


def grid(readings, low, step, div):
    edges = [low[c] + (np.arange(div[c] + 1) + 0.5) * step[c] for c in range(3)]
    hkl = readings[:, :3]
    counts = np.trunc(readings[:, 3])
    total, _ = np.histogramdd(hkl, bins=edges, weights=counts)
    count, _ = np.histogramdd(hkl, bins=edges)
    mean = np.where(count > 0, total / np.maximum(count, 1), 0).astype(np.float32).transpose()
    ref = mean.copy()
    inner = ref[1:-1, 1:-1, 1:-1]
    fill = (ref[:-2, 1:-1, 1:-1] + ref[2:, 1:-1, 1:-1] + ref[1:-1, :-2, 1:-1] + ref[1:-1, 2:, 1:-1]
            + ref[1:-1, 1:-1, :-2] + ref[1:-1, 1:-1, 2:]) / np.float32(6)
    mean[1:-1, 1:-1, 1:-1] = np.where(inner < 0.001, fill, inner)
    return mean


def main():
    readings, low, step, div, volume = load(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    ms, mine = mean_cpu_ms(lambda: grid(readings, low, step, div), runs)
    print(peer_line("numpy_histogramdd_128", ms, runs, f"{len(readings) / ms / 1e3:.2f} M readings/s"))
    if runs == 1:
        differ = np.abs(volume - mine)
        print(f"cells {mine.size}, largest difference {differ.max():.4g}, cells differing by more than 1e-3: "
              f"{(differ > 1e-3).sum()}")


if __name__ == "__main__":
    main()
