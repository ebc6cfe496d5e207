#!/usr/bin/env bash
# The pair-distribution G(r) beside numpy's direct pair sum of the same structures and grids,
# interleaved, on one core.   bench/pair_distribution_bench.sh [build dir] [core] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-3}"
ours() { taskset -c "$core" "$build/bench/pair_distribution_bench" --benchmark_min_time=0.5 2>/dev/null | grep BM_; }
peer() {
  OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 taskset -c "$core" /usr/bin/python3 bench/pair_distribution_numpy.py 2
}
source bench/interleave.sh
interleave "$rounds" ours peer
