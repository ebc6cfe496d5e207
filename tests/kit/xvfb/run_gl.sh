#!/usr/bin/env bash
# A GL window on a real X server (Mesa's software renderer).
#   run_gl.sh KIT_GL_DEMO CHECK_PIXELS messages
#     a click, wheel notches and a resize reach the program as messages of the window, the size
#     query answers the new size, and the exported PNG holds the square at that size;
#   run_gl.sh KIT_GL_DEMO CHECK_PIXELS field
#     the same for the GL picture of a dialog: the pointer's place in the picture, the dialog
#     resized so that the picture takes the size asked;
#   run_gl.sh KIT_GL_DEMO CHECK_PIXELS close
#     under openbox, its close action is a close request, and the window stays until the program
#     closes it (exit 77, skipped, without openbox).
set -euo pipefail
demo="$1"
check="$2"
mode="$3"
if [[ "$mode" == close ]] && ! command -v openbox > /dev/null; then
  echo "openbox is not installed"
  exit 77
fi
source "$(dirname "$0")/under_xvfb.sh" 640x480x24 "$0" "$@"
fail() {
  echo "$1"
  cat "$work/out.txt" "$work/err.txt"
  exit 1
}
# Waits (at most 30 s) for the program to end; its status in $status.
wait_program() {
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  status=0
  if kill -0 "$pid" 2>/dev/null; then fail "the demo did not end"; fi
  wait "$pid" || status=$?
}
wm_pid=""
pid=""
# The shared start waits until openbox manages the screen (a loaded machine may take seconds).
if [[ "$mode" == close ]]; then start_window_manager; fi
trap 'kill $pid $wm_pid 2>/dev/null || true' EXIT
start_program_args() {
  "$demo" "$@" > "$work/out.txt" 2>"$work/err.txt" &
  pid=$!
}
start_program_args "$work/gl.png" "$mode"
window="$(find_window "Kit GL$([[ "$mode" == field ]] && echo " field")")"
[[ -n "$window" ]] || fail "no GL window"
# The picture, alone in its dialog, stands inside the layout's margin, the same on every side.
margin=0
if [[ "$mode" == field ]]; then
  width="$(xwininfo -id "$window" | sed -n 's/^ *Width: *//p')"
  margin=$(((width - 200) / 2))
fi
# Mesa's software renderer on a loaded machine takes its time: wait up to 30 s.
for _ in $(seq 300); do
  grep -q '^ready 0$' "$work/out.txt" && break
  sleep 0.1
done
grep -q '^ready 0$' "$work/out.txt" || fail "the demo is not ready"

if [[ "$mode" != close ]]; then
  xdotool mousemove --window "$window" $((margin + 50)) $((margin + 40)) click 1
  xdotool click 4 click 5
  xdotool windowsize "$window" $((margin * 2 + 240)) $((margin * 2 + 180))
  wait_program
  [[ "$status" == 0 ]] || fail "status $status"
  out="$work/out.txt"
  # A click and a wheel notch each way where the pointer is, a resize to the size asked.
  grep -q '^down win=1 button=1 x=50 y=40 ' "$out" || fail "no click"
  grep -q '^up win=1 button=1 x=50 y=40 ' "$out" || fail "no release"
  grep -q '^wheel win=1 button=4 x=50 y=40 ' "$out" || fail "no wheel forwards"
  grep -q '^wheel win=1 button=5 x=50 y=40 ' "$out" || fail "no wheel backwards"
  grep -q '^resize win=1 .* size=240x180 model=240x180$' "$out" || fail "no resize to 240x180"
  grep -qx 'saved 0' "$out" || fail "not saved"
  grep -qx 'svg 7' "$out" || fail "an SVG of the framebuffer was not refused"
  [[ ! -e "$work/gl.png.svg" && ! -e "$work/gl.png.svg.part" ]] || fail "a refused SVG left a file"
  grep -qx 'closed open=0' "$out" || fail "not closed"
  convert "$work/gl.png" "BMP3:$work/gl.bmp"
  # The square fills the middle half of the new size (x 60..180, y 45..135): its centre, a
  # pixel that the old 200 x 160 viewport would leave blue, and the background at the corners.
  "$check" "$work/gl.bmp" 120 90 ffff00  170 90 ffff00  65 130 ffff00  50 90 0000ff  120 40 0000ff \
    2 2 0000ff  -2 -2 0000ff  -2 2 0000ff > "$work/check.txt" || fail "$(cat "$work/check.txt")"
  echo "gl $mode ok"
else
  # On a loaded machine the window manager may not have given the window the focus yet when the
  # key comes, and the key is then lost: the window is raised and the key sent again.
  for _ in 1 2 3; do
    activate_window "$window"
    xdotool key --clearmodifiers alt+F4
    for _ in $(seq 100); do
      grep -q '^close ' "$work/out.txt" && break 2
      sleep 0.1
    done
  done
  grep -q '^close win=1 .* open=1$' "$work/out.txt" || fail "no close request"
  # The request alone leaves the window on the screen (it was ignored before it was printed).
  [[ -n "$(xdotool search --onlyvisible --name '^Kit GL$')" ]] || fail "the close request closed the window"
  xdotool mousemove --window "$window" 20 20 click 1
  wait_program
  [[ "$status" == 0 ]] || fail "status $status"
  grep -qx 'closed open=0' "$work/out.txt" || fail "not closed"
  [[ ! -e "$work/gl.png" ]] || fail "a picture was written"
  echo "gl close ok"
fi
