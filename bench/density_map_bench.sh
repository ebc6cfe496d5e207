#!/usr/bin/env bash
# The mesh and the peak search on a 128^3 map beside scikit-image's marching cubes
# (python3-skimage) on the same map, interleaved, on one core.
# Then the best and the median over the rounds of each side's CPU time a call (bench/rounds.py).
#   bench/density_map_bench.sh [build dir] [core] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-3}"
ours() { taskset -c "$core" "$build/bench/density_map_bench" --benchmark_min_time=1 2>/dev/null | grep BM_; }
peer() { taskset -c "$core" /usr/bin/python3 bench/density_map_skimage.py 5; }
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
source bench/interleave.sh
interleave "$rounds" ours peer | tee "$log"
/usr/bin/python3 bench/rounds.py "$log" BM_Isosurface_Mesh=skimage_marching_cubes
