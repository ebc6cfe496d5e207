#!/usr/bin/env bash
# Latview as a process under openbox on Xvfb: started bare, it enters the last directory of its
# latv.set and idles at most 5 % of a core over 5 s; a kvf file opened through the File menu's
# selector shows its plane view with the intensity discs at the pixels Set_Plane_Units predicts,
# in the c*, a* and b* views chosen on the plane view's tool bar; the editor window of the input file
# closes by its own close box and Latview runs on; the main window's close box ends it within
# 2 s with status 0 and latv.set holds the chosen file's directory.
#   run_latview.sh LATVIEW CHECK_PIXELS
set -euo pipefail
latview="$1"
check="$2"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1024x768x24 "$0" "$@"
source "$(dirname "$0")/latview_steps.sh"
latview_home
mkdir -p "$work/first" "$work/start"
printf '! Last Working Directory \n  LastDirectory = %s\n   \n' "$work/first" > "$HOME/.bks/latv.set"
printf 'TITLE silicon section\nCELL 5.431 5.431 5.431 90 90 90\nSPGR F d -3 m\nD_MIN 0.70\nHKLFIL si.hkl\n' > "$work/data/si.kvf"
# Observed values that differ from node to node, so that the discs take many sizes.
for h in $(seq -7 7); do for k in $(seq -7 7); do for l in $(seq -7 7); do
  echo "$h $k $l $(((h * h + 2 * k * k + 3 * l * l) % 37 + 1)).0 1.0"
done; done; done > "$work/data/si.hkl"
start_latview "$latview" "$work/start"
[[ "$(readlink "/proc/$pid/cwd")" == "$work/first" ]] || { echo "the last directory was not entered: $(readlink "/proc/$pid/cwd")"; exit 1; }
check_idle "$pid"
open_input "$work/data/si.kvf"
shot() {
  import -window "$main" -depth 8 "PPM:$work/view$1.ppm"
  "$check" "$work/view$1.ppm" "$work/data/si.kvf" "$1" || { echo "view $1 differs from the prediction"; exit 1; }
}
(cd "$work/data" && shot 3)
# a* and b*, the first buttons of the plane view's tool bar, the second row under the menu bar.
button() { activate_window "$main"; xdotool mousemove --window "$main" "$1" "$2" click 1; sleep 1; }
button 17 59
(cd "$work/data" && shot 1)
button 45 59
(cd "$work/data" && shot 2)
# A right click on the plane view opens the intensity map of 0 0 0; its close box closes it alone.
activate_window "$main"; xdotool mousemove --window "$main" 30 590 click 3; sleep 0.5
map="$(find_window "HKL 0  0  0")"
[[ -n "$map" ]] || { echo "no intensity map window"; exit 1; }
click_close_box "$map"
timeout 2 bash -c "while xdotool search --onlyvisible --name '^HKL 0  0  0\$' > /dev/null; do sleep 0.1; done" ||
  { echo "the map's close box did not close it"; exit 1; }
# Edit input KVF file, the main tool bar's third button: its own window, closed by its close box.
button 165 32
editor="$(find_window "Latview ASCII Editor")"
[[ -n "$editor" ]] || { echo "no editor window"; exit 1; }
click_close_box "$editor"
timeout 2 bash -c "while xdotool search --onlyvisible --name '^Latview ASCII Editor\$' > /dev/null; do sleep 0.1; done" ||
  { echo "the editor's close box did not close it"; exit 1; }
sleep 0.3
kill -0 "$pid" || { echo "Latview ended with the editor"; exit 1; }
click_close_box "$main"
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Latview still runs 2 s after its close box"; exit 1; }
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "Latview ended with status $status"; cat "$work/err.txt"; exit 1; }
grep -qx "  LastDirectory = $work/data" "$HOME/.bks/latv.set" || { echo "latv.set:"; cat "$HOME/.bks/latv.set"; exit 1; }
echo "latview ok"
