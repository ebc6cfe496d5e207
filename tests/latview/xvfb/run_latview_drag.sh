#!/usr/bin/env bash
# Latview's 3D view as a process under openbox on Xvfb: a file of bisecting angles opened through
# the File menu's selector shows its spots in 3D; a horizontal drag with the left button turns
# them about the view's y axis, and the screenshot shows each spot where the rotation predicts.
#   run_latview_drag.sh LATVIEW CHECK_PIXELS FIXTURES
set -euo pipefail
latview="$1"
check="$2"
fixtures="$3"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1024x768x24 "$0" "$@"
mkdir -p "$work/home/.bks" "$work/data"
export HOME="$work/home"
unset BREMTOK
cp "$fixtures/mono.kvf" "$fixtures/mono.ang" "$work/data/"
start_window_manager
(cd "$work/data" && exec "$latview" > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
main="$(find_window "Latview Program")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
sleep 1
# Open, the File menu's first item, named in its selector; twice, as the first one brings the 3D
# tool bar, whose row resizes the view after it was fitted.
open_file() {
  activate_window "$main"
  xdotool mousemove --window "$main" 14 6 click 1
  sleep 0.4
  xdotool key --delay 120 Down Return
  sleep 0.8
  selector="$(find_window "Latview Files")"
  [[ -n "$selector" ]] || { echo "no file selector"; exit 1; }
  activate_window "$selector"
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 20 "$work/data/mono.kvf"
  xdotool key Return
  sleep 1.5
}
open_file
open_file
# The drag: pressed inside the view, moved right by 120 pixels, released.
dx=120
activate_window "$main"
xdotool mousemove --window "$main" 300 400 mousedown 1
sleep 0.3
xdotool mousemove --window "$main" $((300 + dx)) 400
sleep 0.3
xdotool mouseup 1
sleep 1
import -window "$main" -depth 8 "PPM:$work/drag.ppm"
(cd "$work/data" && "$check" "$work/drag.ppm" "$work/data/mono.kvf" "$dx") || { echo "the spots are not where the drag puts them"; exit 1; }
click_close_box "$main"
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Latview still runs 2 s after its close box"; exit 1; }
wait "$pid"
echo "latview drag ok"
