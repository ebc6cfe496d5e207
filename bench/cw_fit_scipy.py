#!/usr/bin/python3
"""scipy's fit of the pattern bench/cw_fit_bench.cpp fits (tests/pendrake/fixtures/fitting/cw_doublet.dat):
least_squares, method "lm", with the exact Jacobian, from the same start over the same 12 free
parameters, the model of scripts/make_pendrake_cw_fit_fixtures.py; the fit's own tolerance
(1e-5 on the sum of squares and on x); the best of RUNS in the process's CPU time, as
cw_fit_bench's.
  /usr/bin/python3 bench/cw_fit_scipy.py [runs]
"""
import os
import sys
import time

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import make_pendrake_cw_fit_fixtures as cw  # noqa: E402


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    data = np.loadtxt(os.path.join(ROOT, "tests", "pendrake", "fixtures", "fitting", "cw_doublet.dat"))
    best = float("inf")
    for _ in range(runs):
        t0 = time.process_time()
        fit = cw.refine(data[:, 0], data[:, 1], 1e-5)[0]
        best = min(best, time.process_time() - t0)
    print("scipy  CW fit %8.2f ms  (best of %d; %d evaluations, status %d)" % (best * 1e3, runs, fit.nfev, fit.status))


if __name__ == "__main__":
    main()
