#!/usr/bin/python3
"""The G(r) of bench/pairdist_fit_bench.cpp's anglesite job by the numpy direct pair sum of
bench/pair_distribution_numpy.py (tests/pairdist/fixtures/structures/PbSO4.kvf, Biso 0.5,
1-20 A by 0.01, Qmax 25): the CPU time of one model evaluation, the mean of a few runs
(bench/cpu_clock.py).
  /usr/bin/python3 bench/pairdist_fit_numpy.py [runs]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pair_distribution_numpy as pdn  # noqa: E402
from cpu_clock import mean_cpu_ms, peer_line  # noqa: E402


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    c = pdn.prepare(pdn.load("PbSO4.kvf"), 1.0, 20.0)
    ms, (_, points) = mean_cpu_ms(lambda: pdn.g_of_r(c), runs)
    print(peer_line("numpy_PbSO4_model", ms, runs, "%d Gaussian points" % points))


if __name__ == "__main__":
    main()
