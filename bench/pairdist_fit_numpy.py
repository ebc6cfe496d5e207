#!/usr/bin/python3
"""The G(r) of bench/pairdist_fit_bench.cpp's anglesite job by the numpy direct pair sum of
bench/pair_distribution_numpy.py (tests/pairdist/fixtures/structures/PbSO4.kvf, Biso 0.5,
1-20 A by 0.01, Qmax 25): the time of one model evaluation, the best of a few runs.
  /usr/bin/python3 bench/pairdist_fit_numpy.py [runs]
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pair_distribution_numpy as pdn  # noqa: E402


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    c = pdn.prepare(pdn.load("PbSO4.kvf"), 1.0, 20.0)
    best = float("inf")
    for _ in range(runs):
        t0 = time.perf_counter()
        _, points = pdn.g_of_r(c)
        best = min(best, time.perf_counter() - t0)
    print("numpy PbSO4 model %9.1f ms  (%d Gaussian points)" % (best * 1e3, points))


if __name__ == "__main__":
    main()
