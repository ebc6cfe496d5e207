#!/usr/bin/env bash
# Pendrake's 2D-detector mode reading a range of N J7 numors in its window (panel, progress
# dialog, under Xvfb) beside the same numors read by the numor reader alone: interleaved, best of
# ROUNDS, on one core; both times and the window's over the reader's.
#   bench/detector_read_bench.sh [build dir] [core] [rounds] [numors]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$(realpath "${1:-build}")"
core="${2:-8}"
rounds="${3:-3}"
numors="${4:-100}"
source "$root/tests/kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$build" "$core" "$rounds" "$numors"
bench="$build/bench/detector_read_bench"
"$bench" write "$work/tree" "$numors"
least() { printf '%s\n' "$@" | sort -g | head -1; }
best_plain=""
best_window=""
plain() {
  local t
  t="$(taskset -c "$core" "$bench" plain "$work/tree" "$numors")"
  echo "  reader $t s"
  best_plain="$(least "$t" $best_plain)"
}
window() {
  local t
  t="$(taskset -c "$core" "$bench" window "$work/tree" "$numors" 2> /dev/null)"
  echo "  window $t s"
  best_window="$(least "$t" $best_window)"
}
source "$root/bench/interleave.sh"
interleave "$rounds" plain window
printf 'best of %d, %d numors: reader %.3f s  window %.3f s  window/reader %.2f\n' "$rounds" "$numors" "$best_plain" \
  "$best_window" "$(echo "$best_window / $best_plain" | bc -l)"
