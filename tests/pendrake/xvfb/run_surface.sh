#!/usr/bin/env bash
# The 2D-detector mode's 3D surface on a real X server (Mesa's software renderer):
#   run_surface.sh SURFACE_DEMO CHECK_PIXELS
# A flat plateau of 8 x 8 cells at height 20, centred on the zone (5, 5), seen from straight above
# (the demo turns the tilted opening view there) at three times its height,
# 3 x 20 = 60: the eye (scaled by 20 / 60 to the kit's 20) stands 40 above the plateau,
# so a cell spans 300 / 2 / (40 tan 15) = 14.0 pixels and the plateau 112 about the centre of
# the 300 x 300 window, blue cells parted by black edges on grey. A wheel notch forwards brings
# the eye to 55 (35 above it): 16.0 pixels a cell, what was grey at 58 pixels right of the
# centre now blue. A drag of 50 pixels to the left turns the eye 50 x 180 / 300 = 30 degrees
# about y to (10, 0, 17.32) (kit units): the plateau's near edge then stands at x = 47 pixels
# and its inside further left (a cell centre at 30, 142), the window's centre grey. The exported
# framebuffer equals a screenshot of the window.
set -euo pipefail
demo="$1"
check="$2"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 800x600x24 "$0" "$@"
fail() { echo "$1"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
# Waits (at most 5 s) for the demo's line that starts as $1.
wait_line() { timeout 5 bash -c "until grep -q '^$1' '$work/out.txt'; do sleep 0.05; done" || true; }
"$demo" "$work/turned.png" > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window="$(find_window "3D Surface")"
[[ -n "$window" ]] || fail "no window"
wait_line 'ready '
grep -q '^ready 0$' "$work/out.txt" || fail "the demo is not ready"
sleep 0.5
blue=0000ff grey=c0c0c0
import -window "$window" "BMP3:$work/far.bmp"
"$check" "$work/far.bmp" 157 143 $blue  199 101 $blue  101 199 $blue  208 142 $grey  220 150 $grey  2 2 $grey \
  -2 -2 $grey > "$work/check.txt" || fail "far: $(cat "$work/check.txt")"
xdotool mousemove --window "$window" 150 150 click 4
wait_line 'distance '
grep -qx 'distance 55' "$work/out.txt" || fail "the wheel did not bring the eye to 55"
sleep 0.5
import -window "$window" "BMP3:$work/near.bmp"
"$check" "$work/near.bmp" 157 143 $blue  208 142 $blue  92 158 $blue  220 150 $grey  2 2 $grey \
  > "$work/check.txt" || fail "near: $(cat "$work/check.txt")"
xdotool mousemove --window "$window" 200 150 mousedown 1 mousemove --window "$window" 175 150 \
  mousemove --window "$window" 150 150 mouseup 1
wait_line 'view '
grep -qx 'view 0.5000 0.0000 0.8660' "$work/out.txt" || fail "the drag did not turn the eye by 30 degrees"
sleep 0.5
import -window "$window" "BMP3:$work/shot.bmp"
xdotool mousemove --window "$window" 280 280 click 3
wait_line 'saved '
grep -qx 'saved 0' "$work/out.txt" || fail "not saved"
convert "$work/turned.png" "BMP3:$work/turned.bmp"
for picture in shot turned; do
  "$check" "$work/$picture.bmp" 30 142 $blue  20 170 $blue  100 142 $grey  150 150 $grey  -2 -2 $grey \
    > "$work/check.txt" || fail "$picture: $(cat "$work/check.txt")"
done
[[ "$(compare -metric AE "$work/shot.bmp" "$work/turned.bmp" null: 2>&1 || true)" == 0 ]] ||
  fail "the exported framebuffer differs from the screenshot"
xdotool mousemove --window "$window" 280 280 click 2
timeout 10 tail --pid="$pid" -f /dev/null || fail "the demo did not end"
wait "$pid" || fail "status $?"
echo "surface ok"
