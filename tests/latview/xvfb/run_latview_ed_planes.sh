#!/usr/bin/env bash
# Latview's plane-angles dialog as a process under openbox on Xvfb: a kvf file naming an ELDFIL
# file of electron-diffraction planes opens through the File menu's selector in the 3D view; the
# Settings menu's last item opens the dialog, where the keyboard unchecks the first plane's Use
# box; the view drops that plane's spots at once, and screenshots before and after show it.
#   run_latview_ed_planes.sh LATVIEW CHECK_PIXELS FIXTURES
set -euo pipefail
latview="$1"
check="$2"
fixtures="$3"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1024x768x24 "$0" "$@"
source "$(dirname "$0")/latview_steps.sh"
latview_home
cp "$fixtures/tilt.kvf" "$fixtures/tilt.eld" "$work/data/"
start_latview "$latview" "$work/data"
# Opened once: the 3D tool bar's row, which resizes the view after its fit, fits it again.
open_input "$work/data/tilt.kvf"
import -window "$main" -depth 8 "PPM:$work/before.ppm"
# Settings, the third menu: Up from its top reaches its last item, the plane angles.
menu 112 Up Return
planes="$(find_window "Angles between ED reciprocal planes")"
[[ -n "$planes" ]] || { echo "no plane-angles dialog"; exit 1; }
activate_window "$planes"
sleep 0.3
# Into the grid, its first row's Use box (the third column), unchecked by the space bar.
xdotool key --delay 150 Home Right Right space
sleep 1
kill -0 "$pid" || { echo "Latview ended in the dialog"; exit 1; }
# The modeless dialog leaves by its close box, so the view shows whole.
click_close_box "$planes"
timeout 3 bash -c "while xdotool search --onlyvisible --name '^Angles between ED reciprocal planes\$' > /dev/null; do sleep 0.1; done" ||
  { echo "the plane-angles dialog did not close"; exit 1; }
sleep 0.5
import -window "$main" -depth 8 "PPM:$work/after.ppm"
(cd "$work/data" && "$check" "$work/before.ppm" "$work/after.ppm" "$work/data/tilt.kvf" 1) ||
  { echo "the view did not drop the unchecked plane's spots"; exit 1; }
click_close_box "$main"
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Latview still runs 2 s after its close box"; exit 1; }
wait "$pid"
echo "latview plane angles ok"
