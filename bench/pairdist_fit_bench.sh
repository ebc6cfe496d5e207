#!/usr/bin/env bash
# The pair-distribution fit per iteration beside numpy's direct pair sum of the same G(r), on one
# core.   bench/pairdist_fit_bench.sh [build dir] [core] [iterations]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
iterations="${3:-10}"
taskset -c "$core" "$build/bench/pairdist_fit_bench" "$iterations"
OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 taskset -c "$core" /usr/bin/python3 bench/pairdist_fit_numpy.py 2
