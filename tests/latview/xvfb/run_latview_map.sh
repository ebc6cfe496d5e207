#!/usr/bin/env bash
# Latview's dialogs and intensity map as a process under openbox on Xvfb: a kvf file with a file
# of observed points opens in the plane view; the resolution-circles dialog opens from the
# Settings menu and closes by its OK; a left click away from the nodes picks 0 0 0 and a right
# click opens its intensity map, whose bands show the colours the gridded levels predict.
#   run_latview_map.sh LATVIEW CHECK_MAP
set -euo pipefail
latview="$1"
check="$2"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1024x768x24 "$0" "$@"
source "$(dirname "$0")/latview_steps.sh"
latview_home
printf '! Last Working Directory \n  LastDirectory = %s\n   \n' "$work/data" > "$HOME/.bks/latv.set"
printf 'TITLE map\nCELL 5 5 5 90 90 90\nSPGR P m -3 m\nD_MIN 1.0\nREFFIL pts.ref\n' > "$work/data/map.kvf"
# A slab of points about the origin (z within 0.05), a peak off the centre over a slope.
awk 'BEGIN { for (i = 0; i <= 20; i++) for (j = 0; j <= 20; j++) {
  x = -0.5 + i / 20 + 0.004 * ((i * 7 + j * 3) % 5 - 2); y = -0.5 + j / 20 + 0.004 * ((i * 3 + j * 5) % 5 - 2)
  w = 100 * exp(-((x - 0.1) ^ 2 + (y + 0.1) ^ 2) / 0.05) + 20 * x + 30
  printf "%.4f %.4f %.3f %.3f\n", x, y, 0.01 * ((i + j) % 3 - 1), w } }' > "$work/data/pts.ref"
start_latview "$latview" "$work/data"
open_input "$work/data/map.kvf"
# Settings, the third menu: its first item opens the circles dialog; its close box acts as its
# Cancel, Latview goes on.
menu 112 Down Return
circles="$(find_window "Resolution Circles Plot")"
[[ -n "$circles" ]] || { echo "no resolution circles dialog"; exit 1; }
click_close_box "$circles"
timeout 3 bash -c "while xdotool search --onlyvisible --name '^Resolution Circles Plot\$' > /dev/null; do sleep 0.1; done" ||
  { echo "the circles dialog's close box did not close it"; exit 1; }
kill -0 "$pid" || { echo "Latview ended with the circles dialog's close box"; exit 1; }
xdotool mousemove 0 0  # a pointer left on a close box would not be moved there again
# Opened again, left by its OK.
menu 112 Down Return
circles="$(find_window "Resolution Circles Plot")"
[[ -n "$circles" ]] || { echo "no resolution circles dialog the second time"; exit 1; }
activate_window "$circles"
sleep 0.3
# OK, the first of the two buttons in the row at its foot, from its left margin.
read -r height < <(xwininfo -id "$circles" | awk '/Height:/ { print $2 }')
xdotool mousemove --window "$circles" 40 $((height - 22)) click 1
timeout 3 bash -c "while xdotool search --onlyvisible --name '^Resolution Circles Plot\$' > /dev/null; do sleep 0.1; done" ||
  { echo "the circles dialog did not close"; exit 1; }
# A click in a corner of the view meets no node; the right click opens the map of 0 0 0.
activate_window "$main"
xdotool mousemove --window "$main" 30 590 click 1
sleep 0.3
xdotool click 3
map="$(find_window "HKL 0  0  0")"
[[ -n "$map" ]] || { echo "no intensity map window"; exit 1; }
sleep 1
import -window "$map" -depth 8 "PPM:$work/map.ppm"
(cd "$work/data" && "$check" "$work/map.ppm" map.kvf 0 0 0) || { echo "the map's bands differ from the gridded levels"; exit 1; }
click_close_box "$map"
timeout 2 bash -c "while xdotool search --onlyvisible --name '^HKL 0  0  0\$' > /dev/null; do sleep 0.1; done" ||
  { echo "the map's close box did not close it"; exit 1; }
kill -0 "$pid" || { echo "Latview ended with the map"; exit 1; }
click_close_box "$main"
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Latview still runs 2 s after its close box"; exit 1; }
wait "$pid"
echo "latview map ok"
