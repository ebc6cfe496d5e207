#!/usr/bin/env bash
# The kit's 3D model on a real X server (Mesa's software renderer):
#   run_w3d.sh KIT_W3D_DEMO CHECK_PIXELS
# the square stands where the 30-degree projection puts it (half its height 1 / (10 tan 15) of
# the window's half height: 34 of 90 pixels), grey around it; a wheel notch that brings the eye
# to 5 doubles it (67 pixels), and the exported framebuffer equals a screenshot of the window.
set -euo pipefail
demo="$1"
check="$2"
source "$(dirname "$0")/under_xvfb.sh" 640x480x24 "$0" "$@"
fail() {
  echo "$1"
  cat "$work/out.txt" "$work/err.txt"
  exit 1
}
# Waits (at most 5 s) for the program to print a line that starts as $1.
wait_line() {
  for _ in $(seq 50); do
    grep -q "^$1" "$work/out.txt" && return
    sleep 0.1
  done
}
start_program_args() {
  "$demo" "$@" > "$work/out.txt" 2>"$work/err.txt" &
  pid=$!
}
trap 'kill $pid 2>/dev/null || true' EXIT
start_program_args "$work/near.png"
window="$(find_window "Kit W3d")"
[[ -n "$window" ]] || fail "no window"
wait_line 'ready '
grep -q '^ready 0$' "$work/out.txt" || fail "the demo is not ready"
sleep 0.5
import -window "$window" "BMP3:$work/far.bmp"
# Far: the square's middle and just inside its edge in colour, grey beyond it and at the corners.
"$check" "$work/far.bmp" 120 90 a032c0  150 90 a032c0  120 60 a032c0  160 90 c0c0c0  120 40 c0c0c0 \
  2 2 c0c0c0  -2 -2 c0c0c0 > "$work/check.txt" || fail "far: $(cat "$work/check.txt")"
xdotool mousemove --window "$window" 120 90 click 4
wait_line 'saved '
grep -qx 'saved 0' "$work/out.txt" || fail "not saved"
sleep 0.5
import -window "$window" "BMP3:$work/shot.bmp"
convert "$work/near.png" "BMP3:$work/near.bmp"
# Near: what was grey at 160, 90 is inside the square now; the corners stay grey.
for picture in near shot; do
  "$check" "$work/$picture.bmp" 120 90 a032c0  160 90 a032c0  180 90 a032c0  120 140 a032c0  195 90 c0c0c0 \
    2 2 c0c0c0  -2 -2 c0c0c0 > "$work/check.txt" || fail "$picture: $(cat "$work/check.txt")"
done
[[ "$(compare -metric AE "$work/near.bmp" "$work/shot.bmp" null: 2>&1 || true)" == 0 ]] ||
  fail "the exported framebuffer differs from the screenshot"
xdotool mousemove --window "$window" 20 20 click 1
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
wait "$pid" || fail "status $?"
echo "w3d ok"
