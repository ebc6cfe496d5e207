#!/usr/bin/env bash
# The pair-distribution G(r) beside numpy's direct pair sum of the same structures and grids,
# interleaved, on one core.   bench/pair_distribution_bench.sh [build dir] [core] [rounds]
# Then the best and the median over the rounds of each side's CPU time a call (bench/rounds.py).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-3}"
ours() { taskset -c "$core" "$build/bench/pair_distribution_bench" --benchmark_min_time=0.5 2>/dev/null | grep BM_; }
peer() {
  OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 taskset -c "$core" /usr/bin/python3 bench/pair_distribution_numpy.py 2
}
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
source bench/interleave.sh
interleave "$rounds" ours peer | tee "$log"
/usr/bin/python3 bench/rounds.py "$log" BM_Phase_PDF/0/1=numpy_Cu BM_Phase_PDF/1/1=numpy_garnet BM_Model_PDF/0=numpy_2x50_P1
