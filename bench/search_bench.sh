#!/usr/bin/env bash
# The annealing cost with none, one or every atom moved since the evaluation before, beside
# pyobjcryst's cost evaluation of the same structure and reflections after the same moves,
# interleaved, on one core (the structure from the benchmark's --dump); both sides in CPU time, a
# round's figure the mean an evaluation; then the best and the median over the rounds, one moved
# over all moved, and ours over pyobjcryst's.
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
log="$dump/rounds.txt"
interleave "$rounds" ours peer | tee "$log"
# The medians and the best over the rounds, one moved over all moved, and each case over
# pyobjcryst's; no figure of a case is no measurement, and fails.
awk '
  function least(key,   n, i, v, b) {
    n = split(times[key], v, " ")
    b = v[1] + 0
    for (i = 2; i <= n; ++i) if (v[i] + 0 < b) b = v[i] + 0
    return b
  }
  function median(key,   n, i, j, t, v) {
    n = split(times[key], v, " ")
    for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  $1 == "BM_Annealing_Cost" { times["ours none"] = times["ours none"] " " $4 }
  $1 == "BM_Annealing_Cost_One_Atom_Moved" { times["ours one"] = times["ours one"] " " $4 }
  $1 == "BM_Annealing_Cost_All_Atoms_Moved" { times["ours all"] = times["ours all"] " " $4 }
  $1 == "pyobjcryst" { times["peer " $2] = times["peer " $2] " " $4 }
  END {
    split("none one all", cases, " ")
    for (c = 1; c <= 3; ++c)
      if (times["ours " cases[c]] == "" || times["peer " cases[c]] == "") { print "no figure of the case " cases[c] > "/dev/stderr"; exit 1 }
    for (c = 1; c <= 3; ++c) {
      o = median("ours " cases[c]); p = median("peer " cases[c])
      printf "median %-4s moved: %8.3f us, pyobjcryst %8.2f us, ours/pyobjcryst %.4f\n", cases[c], o, p, o / p
      o = least("ours " cases[c]); p = least("peer " cases[c])
      printf "best   %-4s moved: %8.3f us, pyobjcryst %8.2f us, ours/pyobjcryst %.4f\n", cases[c], o, p, o / p
    }
    printf "one moved / all moved: %.3f\n", median("ours one") / median("ours all")
  }' "$log"
