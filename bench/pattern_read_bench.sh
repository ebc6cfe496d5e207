#!/usr/bin/env bash
# brk2k's observed-pattern readers (80 001 points in Ins 0, 1, 4, 5, 8 and X,Y,sigma) and its
# .int reader (60 000 reflections) beside a build of an older commit (c756b099, the round before
# the checked reading), interleaved rounds on one core, CPU time: the best of each side and the
# ratio ours / old. The old build is one of that commit with this bench's source copied in:
#   git worktree add ../old c756b099 && cp bench/pattern_read_bench.cpp ../old/bench/
#   (cd ../old && cmake -S . -B build -DCMAKE_BUILD_TYPE=Release && cmake --build build --target pattern_read_bench)
#   bench/pattern_read_bench.sh [build dir] [old build dir] [core] [rounds]
# Measured 2027-01-02 on core 9 of the shared machine, best of 7 interleaved rounds of 3 reads,
# two runs (CPU milliseconds of one read, ours / c756b099, ours over c756b099):
#   ins0 1.687-1.775 / 1.755-1.757 0.96-1.01   ins1 3.079-3.139 / 3.511-3.517 0.88-0.89
#   ins4 4.140-4.306 / 5.524-5.545 0.75-0.78   ins5 3.371-3.437 / 4.012-4.058 0.84-0.85
#   ins8 4.038-4.064 / 5.111-5.126 0.79   xy 13.751-14.042 / 15.833-15.955 0.86-0.89
#   int  18.937-19.096 / 22.208-22.297 0.85-0.86
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build}")"
old="$(realpath "${2:-../old-data/build}")"
core="${3:-8}"
rounds="${4:-7}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$build/bench/pattern_read_bench" write "$dir"
formats="ins0 ins1 ins4 ins5 ins8 xy int"
declare -A best_ours best_old
run() {
  local side="$1" bench="$2" f t
  for f in $formats; do
    t="$(taskset -c "$core" "$bench" "$f" "$dir" 3)"
    if [[ "$side" == ours ]]; then
      best_ours[$f]="$(printf '%s\n' "$t" ${best_ours[$f]:-} | sort -g | head -1)"
    else
      best_old[$f]="$(printf '%s\n' "$t" ${best_old[$f]:-} | sort -g | head -1)"
    fi
  done
}
ours() { run ours "$build/bench/pattern_read_bench"; }
older() { run old "$old/bench/pattern_read_bench"; }
source bench/interleave.sh
interleave "$rounds" ours older > /dev/null
printf 'best of %d rounds (CPU milliseconds of one read)\n' "$rounds"
for f in $formats; do
  printf '  %-5s ours %.3f  old %.3f  ours/old %.2f\n' "$f" "$(echo "${best_ours[$f]} * 1000" | bc -l)" \
    "$(echo "${best_old[$f]} * 1000" | bc -l)" "$(echo "${best_ours[$f]} / ${best_old[$f]}" | bc -l)"
done
