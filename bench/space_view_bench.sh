#!/usr/bin/env bash
# Latview's 3D view of N spots (Draw_Space_View into its bitmap, copied onto the window on real
# widgets under Xvfb, the window's picture written) beside a plain QPainter loop drawing the same
# discs into an image of the window's size, written the same way: interleaved, best of ROUNDS, on
# one core; the seconds of one drawing each and the view's over the loop's.
#   bench/space_view_bench.sh [build dir] [core] [rounds] [spots] [repeats]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$(realpath "${1:-build}")"
core="${2:-8}"
rounds="${3:-3}"
spots="${4:-20000}"
repeats="${5:-20}"
source "$root/tests/kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$build" "$core" "$rounds" "$spots" "$repeats"
bench="$build/bench/space_view_bench"
least() { printf '%s\n' "$@" | sort -g | head -1; }
best_view=""
best_painter=""
view() {
  local t
  t="$(taskset -c "$core" "$bench" view "$spots" "$repeats" "$work/view.bmp" 2> /dev/null)"
  echo "  view    $t s"
  best_view="$(least "$t" $best_view)"
}
painter() {
  local t
  t="$(taskset -c "$core" "$bench" painter "$spots" "$repeats" "$work/painter.bmp" 2> /dev/null)"
  echo "  painter $t s"
  best_painter="$(least "$t" $best_painter)"
}
source "$root/bench/interleave.sh"
interleave "$rounds" view painter
printf 'best of %d, %d spots: view %.4f s  QPainter %.4f s  view/QPainter %.2f\n' "$rounds" "$spots" "$best_view" \
  "$best_painter" "$(echo "$best_view / $best_painter" | bc -l)"
