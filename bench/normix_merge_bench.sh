#!/usr/bin/env bash
# Normix's merging of 400000 observations beside cctbx's merge_equivalents on the same data,
# interleaved, on one core.   bench/normix_merge_bench.sh [build dir] [core] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-3}"
data="$(mktemp --suffix=.hkl)"
trap 'rm -f "$data"' EXIT
"$build/bench/normix_merge_bench" --dump="$data"
ours() { taskset -c "$core" "$build/bench/normix_merge_bench" 2>/dev/null | grep BM_; }
peer() { taskset -c "$core" /usr/bin/python3 bench/normix_merge_cctbx.py "$data" 2; }
source bench/interleave.sh
interleave "$rounds" ours peer
