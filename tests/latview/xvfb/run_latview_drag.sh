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
source "$(dirname "$0")/latview_steps.sh"
latview_home
cp "$fixtures/mono.kvf" "$fixtures/mono.ang" "$work/data/"
start_latview "$latview" "$work/data"
# Opened once: the 3D tool bar's row, which resizes the view after its fit, fits it again.
open_input "$work/data/mono.kvf"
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
