#!/usr/bin/python3
"""cctbx's merge_equivalents (Gaussian weights, Friedel pairs merged) on the observations of
bench/normix_merge_bench.cpp (written by its --dump=PATH). Prints the mean CPU time of a few runs (bench/cpu_clock.py).
  /usr/bin/python3 bench/normix_merge_cctbx.py DATA [runs]
"""
import os
import sys

import numpy as np
from cctbx import crystal, miller
from cctbx.array_family import flex

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cpu_clock import mean_cpu_ms, peer_line  # noqa: E402


def main():
    data = np.loadtxt(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    cs = crystal.symmetry(unit_cell=(5.1, 6.3, 7.2, 90, 101.5, 90), space_group_symbol="P 1 21/c 1")
    indices = flex.miller_index([tuple(int(v) for v in r) for r in data[:, :3]])
    i, s = flex.double(np.ascontiguousarray(data[:, 3])), flex.double(np.ascontiguousarray(data[:, 4]))

    def merge():
        a = miller.array(miller.set(cs, indices, anomalous_flag=False), data=i, sigmas=s)
        present = a.select(~a.sys_absent_flags().data())
        return present.merge_equivalents(algorithm="gaussian")

    ms, merged = mean_cpu_ms(merge, runs)
    print(peer_line("cctbx_merge_equivalents", ms, runs, "%d observations, %d groups, R-int %.4f"
                    % (len(data), merged.array().size(), merged.r_int())))


if __name__ == "__main__":
    main()
