#!/usr/bin/env bash
# Pullscan's hkl grid beside numpy's vectorised grid of the same scan, interleaved, on one core.
# Then the best and the median over the rounds of each side's CPU time a call (bench/rounds.py).
#   bench/hkl_grid_bench.sh [build dir] [core] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-3}"
grid="$(mktemp)"
log="$(mktemp)"
trap 'rm -f "$grid" "$log"' EXIT
"$build/bench/hkl_grid_bench" --dump="$grid"
/usr/bin/python3 bench/hkl_grid_numpy.py 1 "$grid"
ours() { taskset -c "$core" "$build/bench/hkl_grid_bench" --benchmark_min_time=1 2>/dev/null | grep BM_; }
peer() { taskset -c "$core" /usr/bin/python3 bench/hkl_grid_numpy.py 2; }
source bench/interleave.sh
interleave "$rounds" ours peer | tee "$log"
/usr/bin/python3 bench/rounds.py "$log" BM_Hkl_Grid_V24=numpy_hkl_grid_v24
