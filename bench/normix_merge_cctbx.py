#!/usr/bin/python3
"""cctbx's merge_equivalents (Gaussian weights, Friedel pairs merged) on the observations of
bench/normix_merge_bench.cpp (written by its --dump=PATH). Prints the best time of a few runs.
  /usr/bin/python3 bench/normix_merge_cctbx.py DATA [runs]
"""
import sys
import time

import numpy as np
from cctbx import crystal, miller
from cctbx.array_family import flex


def main():
    data = np.loadtxt(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    cs = crystal.symmetry(unit_cell=(5.1, 6.3, 7.2, 90, 101.5, 90), space_group_symbol="P 1 21/c 1")
    indices = flex.miller_index([tuple(int(v) for v in r) for r in data[:, :3]])
    i, s = flex.double(np.ascontiguousarray(data[:, 3])), flex.double(np.ascontiguousarray(data[:, 4]))
    best = None
    for _ in range(runs):
        t = time.perf_counter()
        ms = miller.set(cs, indices, anomalous_flag=False)
        a = miller.array(ms, data=i, sigmas=s)
        present = a.select(~a.sys_absent_flags().data())
        merged = present.merge_equivalents(algorithm="gaussian")
        dt = time.perf_counter() - t
        best = dt if best is None else min(best, dt)
    arr = merged.array()
    print("cctbx merge_equivalents: %d observations, %d groups, best %.1f ms, R-int %.4f"
          % (len(data), arr.size(), best * 1e3, merged.r_int()))


if __name__ == "__main__":
    main()
