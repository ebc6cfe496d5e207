#!/usr/bin/env bash
# The 2D-detector mode's reciprocal-space grid beside numpy.histogramdd of the same readings,
# interleaved, on one core.
# Then the best and the median over the rounds of each side's CPU time a call (bench/rounds.py).
#   bench/reciprocal_grid_bench.sh [build dir] [core] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-3}"
dump="$(mktemp)"
log="$(mktemp)"
trap 'rm -f "$dump" "$log"' EXIT
"$build/bench/reciprocal_grid_bench" --dump="$dump"
/usr/bin/python3 bench/reciprocal_grid_numpy.py "$dump" 1
ours() { taskset -c "$core" "$build/bench/reciprocal_grid_bench" --benchmark_min_time=1 2>/dev/null | grep BM_; }
peer() { taskset -c "$core" /usr/bin/python3 bench/reciprocal_grid_numpy.py "$dump" 3; }
source bench/interleave.sh
interleave "$rounds" ours peer | tee "$log"
/usr/bin/python3 bench/rounds.py "$log" BM_Reciprocal_Grid_128=numpy_histogramdd_128
