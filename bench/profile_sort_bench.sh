#!/usr/bin/env bash
# The plotter's sort of 2000 profiles of 5000 points (reversed keys with ties) beside Python's
# stable sorted of the same keys, interleaved on one core; both reach the same order, and the
# best and the median over the rounds of each side's CPU time are printed.   bench/profile_sort_bench.sh [build dir] [core] [rounds]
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
/usr/bin/python3 - "$out" <<'PY'
import statistics, sys
times = {}
for line in open(sys.argv[1]):
    w = line.split()
    if len(w) == 2 and w[0].endswith("_ms"): times.setdefault(w[0], []).append(float(w[1]))
(ob, om), (pb, pm) = ((min(times[k]), statistics.median(times[k])) for k in ("ours_sort_ms", "peer_sorted_ms"))
print("CPU time over %d rounds: ours best %.3f ms median %.3f ms, Python sorted best %.3f ms median %.3f ms" % (len(times["ours_sort_ms"]), ob, om, pb, pm))
PY
