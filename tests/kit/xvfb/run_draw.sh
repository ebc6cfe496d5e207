#!/usr/bin/env bash
# 2D drawing on a real X server: a screenshot of the demo's window shows the bitmap, the
# rectangle, the line and the marker at the pixels its user units predict.
#   run_draw.sh KIT_DRAW_DEMO CHECK_PIXELS
set -euo pipefail
demo="$1"
check="$2"
source "$(dirname "$0")/under_xvfb.sh" 800x600x24 "$0" "$@"
start_program "$demo"
trap 'kill "$pid" 2>/dev/null || true' EXIT
window="$(find_window "Kit 2D")"
# Bitmap (upper half), rectangle, line over the bitmap and below it, marker, background.
pixels=(20 20 ffff00  190 10 ffff00  40 75 ff0000  21 61 ff0000  100 25 0000ff  100 75 0000ff
        150 75 00a000  180 90 ffffff  5 95 ffffff  120 75 ffffff)
# The first frame may come a little after the window shows.
for attempt in $(seq 20); do
  import -window "$window" "BMP3:$work/2d.bmp"
  if "$check" "$work/2d.bmp" "${pixels[@]}" > "$work/check.txt"; then
    grep -qx "ready 0" "$work/out.txt"
    echo "2d ok"
    exit 0
  fi
  sleep 0.1
done
cat "$work/check.txt"
exit 1
