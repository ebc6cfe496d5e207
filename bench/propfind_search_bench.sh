#!/usr/bin/env bash
# Propfind's grid trials beside numpy's vectorised evaluation of the same trials, interleaved,
# on one core (the 40-satellite job's whole grid beside numpy's rate on one plane of it).
# Then the best and the median over the rounds of each side's CPU time a call (bench/rounds.py).
#   bench/propfind_search_bench.sh [build dir] [core] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-3}"
ours() { taskset -c "$core" "$build/bench/propfind_search_bench" --benchmark_min_time=1 2>/dev/null | grep BM_; }
peer() {
  taskset -c "$core" /usr/bin/python3 bench/propfind_search_numpy.py 2
  taskset -c "$core" /usr/bin/python3 bench/propfind_search_numpy.py 1 40
}
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
source bench/interleave.sh
interleave "$rounds" ours peer | tee "$log"
/usr/bin/python3 bench/rounds.py "$log" BM_Propfind_Grid_Plane=numpy_propfind_grid_plane \
  BM_Propfind_40_Satellites=numpy_propfind_40_satellites_whole_grid
