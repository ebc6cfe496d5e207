#!/usr/bin/env bash
# Pullscan's hkl grid beside numpy's vectorised grid of the same scan, interleaved, on one core.
#   bench/hkl_grid_bench.sh [build dir] [core] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-3}"
grid="$(mktemp)"
trap 'rm -f "$grid"' EXIT
"$build/bench/hkl_grid_bench" --dump="$grid"
/usr/bin/python3 bench/hkl_grid_numpy.py 1 "$grid"
ours() { taskset -c "$core" "$build/bench/hkl_grid_bench" --benchmark_min_time=1 2>/dev/null | grep BM_; }
peer() { taskset -c "$core" /usr/bin/python3 bench/hkl_grid_numpy.py 2; }
source bench/interleave.sh
interleave "$rounds" ours peer
