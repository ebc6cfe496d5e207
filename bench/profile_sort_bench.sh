#!/usr/bin/env bash
# The plotter's sort of 2000 profiles of 5000 points (reversed keys with ties) beside Python's
# stable sorted of the same keys, interleaved on one core; both reach the same order, and the
# best time of each over the rounds is printed.   bench/profile_sort_bench.sh [build dir] [core] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-5}"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
ours() { taskset -c "$core" "$build/bench/profile_sort_bench" >>"$out"; }
peer() { taskset -c "$core" /usr/bin/python3 bench/profile_sort_python.py >>"$out"; }
source bench/interleave.sh
interleave "$rounds" ours peer
if [[ $(grep '^order ' "$out" | sort -u | wc -l) -ne 1 ]]; then
  echo "the two sorts reached different orders" >&2
  exit 1
fi
echo "same order in every round"
awk '/_ms / { if (!($1 in best) || $2 < best[$1]) best[$1] = $2 }
     END { printf "best of rounds: ours %.3f ms, Python sorted %.3f ms\n", best["ours_sort_ms"], best["peer_sorted_ms"] }' "$out"
