#!/usr/bin/env bash
# The annealing cost with none, one or every atom moved since the evaluation before, beside
# pyobjcryst's cost evaluation of the same structure and reflections after the same moves,
# interleaved, on one core (the structure from the benchmark's --dump).
#   bench/search_bench.sh [build dir] [core] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-3}"
dump="$(mktemp -d)"
trap 'rm -rf "$dump"' EXIT
"$build/bench/search_bench" --dump="$dump"
ours() { taskset -c "$core" "$build/bench/search_bench" --benchmark_filter=Annealing --benchmark_min_time=1 2>/dev/null | grep BM_; }
peer() { taskset -c "$core" /usr/bin/python3 bench/search_pyobjcryst.py "$dump" 1 2>/dev/null | grep pyobjcryst; }
source bench/interleave.sh
interleave "$rounds" ours peer
