#!/usr/bin/env bash
# The mesh and the peak search on a 128^3 map beside scikit-image's marching cubes
# (python3-skimage) on the same map, interleaved, on one core.
#   bench/density_map_bench.sh [build dir] [core] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-3}"
ours() { taskset -c "$core" "$build/bench/density_map_bench" --benchmark_min_time=1 2>/dev/null | grep BM_; }
peer() { taskset -c "$core" /usr/bin/python3 bench/density_map_skimage.py 5; }
source bench/interleave.sh
interleave "$rounds" ours peer
