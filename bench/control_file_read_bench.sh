#!/usr/bin/env bash
# The control-file reader of this build beside another's (a build of c756b099, before the
# reading layer): the CPU seconds of n reads of the NaCl example and of a large control file
# (the NaCl job with 800 atoms in P 1, 1647 lines), interleaved, best of ROUNDS, on one core.
#   bench/control_file_read_bench.sh <other build dir> [build dir] [core] [rounds]
# The other build needs this file's bench (bench/control_file_read_bench.cpp) copied into its
# tree before it is configured.
#
# Figures (2 Jan 2027, core 9 of the shared machine, best of 7, two runs; this build reads each
# value once through the layer, c756b099 built FindFMT's format, read with it and read each number
# again):
#   nacl.pcr, 2000 reads:   this 0.5930-0.5969 s   c756b099 0.5982-0.6014 s   0.991-0.993x
#   large.pcr, 200 reads:   this 0.1543-0.1554 s   c756b099 0.3138-0.3151 s   0.490-0.495x
# The NaCl read is mostly the job's reset and allocation, the large one its 1600 atom lines.
set -euo pipefail
cd "$(dirname "$0")/.."
other="$(realpath "$1")"
build="$(realpath "${2:-build}")"
core="${3:-8}"
rounds="${4:-7}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp examples/nacl/nacl.pcr "$work/"
this_bench="$build/bench/control_file_read_bench"
other_bench="$other/bench/control_file_read_bench"
"$this_bench" write "$work/large.pcr" 800
least() { printf '%s\n' "$@" | sort -g | head -1; }
declare -A best
run() {
  local who="$1" bench="$2" code n t
  for code in nacl large; do
    n=$([[ "$code" == nacl ]] && echo 2000 || echo 200)
    t="$(cd "$work" && taskset -c "$core" "$bench" read "$code" "$n")"
    echo "  $who $code $t s"
    best[$who$code]="$(least "$t" ${best[$who$code]:-})"
  done
}
this_round() { run this "$this_bench"; }
other_round() { run other "$other_bench"; }
source bench/interleave.sh
interleave "$rounds" this_round other_round
for code in nacl large; do
  printf 'best of %d, %s: this %.4f s  other %.4f s  this/other %.3f\n' "$rounds" "$code" "${best[this$code]}" \
    "${best[other$code]}" "$(echo "${best[this$code]} / ${best[other$code]}" | bc -l)"
done
