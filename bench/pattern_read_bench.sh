#!/usr/bin/env bash
# brk2k's observed-pattern readers (80 001 points in Ins 0, 1, 4, 5, 8 and X,Y,sigma) and its
# .int reader (60 000 reflections) beside a build of an older commit (c756b099, the round before
# the checked reading), interleaved rounds on one core, CPU time: the best of each side and the
# ratio ours / old. The old build is one of that commit with this bench's source copied in:
#   git worktree add ../old c756b099 && cp bench/pattern_read_bench.cpp ../old/bench/
#   (cd ../old && cmake -S . -B build -DCMAKE_BUILD_TYPE=Release && cmake --build build --target pattern_read_bench)
#   bench/pattern_read_bench.sh [build dir] [old build dir] [core] [rounds]
# Measured 2027-01-02 on the shared machine, best of 7 interleaved rounds of 3 reads, two runs
# (CPU seconds of one read, ours / c756b099):
#   ins0 0.0014 / 0.0015-0.0016 0.91   ins1 0.0022-0.0023 / 0.0030 0.75-0.76
#   ins4 0.0031 / 0.0047-0.0048 0.65   ins5 0.0027 / 0.0035 0.76-0.78
#   ins8 0.0029-0.0030 / 0.0043 0.68-0.70   xy 0.0125-0.0126 / 0.0133-0.0135 0.94
#   int  0.0155-0.0157 / 0.0196-0.0197 0.79-0.80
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
printf 'best of %d rounds (CPU seconds of one read)\n' "$rounds"
for f in $formats; do
  printf '  %-5s ours %.4f  old %.4f  ours/old %.2f\n' "$f" "${best_ours[$f]}" "${best_old[$f]}" \
    "$(echo "${best_ours[$f]} / ${best_old[$f]}" | bc -l)"
done
