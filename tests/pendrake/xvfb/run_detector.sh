#!/usr/bin/env bash
# Pendrake's 2D-detector mode entered from the main window and left by its close box, under
# openbox on a 1600x1000 screen: the mode's window shows on the screen and idles, its leaving box is acknowledged, and the main
# window has its drawing space and its start-screen pixels back; the main close box then ends
# the program with status 0. Inside the mode the close boxes of the cross-section and 3D windows
# each close only their own window, whose handle goes back to -1; the 3D window shows its spot
# whole, and larger as the window grows.
#   run_detector.sh DEMO
set -euo pipefail
demo="$1"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1600x1000x24 "$0" "$@"
start_window_manager
start_program "$demo"
trap 'kill "$pid" 2> /dev/null || true; kill "$wm_pid" 2> /dev/null || true' EXIT
main="$(find_window "Pendrake")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
timeout 20 bash -c "until grep -q '^drawn' '$work/out.txt'; do sleep 0.05; done" || { cat "$work/err.txt"; exit 1; }
sleep 0.5
import -window "$main" "BMP3:$work/before.bmp"

activate_window "$main"
xdotool mousemove --window "$main" 400 250 click 1
mode="$(find_window "Graphics in 2D")"
[[ -n "$mode" ]] || { echo "the mode's window did not open"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
sleep 0.5
# Grown by its bars after the window manager placed it, it is still on the screen, frame and all.
frame_on_screen "$mode"
check_idle "$pid"
wait_lines() { timeout 10 bash -c "until [[ \$(grep -c '^$1' '$work/out.txt') -ge $2 ]]; do sleep 0.05; done" ||
  { echo "no line $1 ($2)"; cat "$work/out.txt" "$work/err.txt"; exit 1; }; }
gone() { ! xdotool search --onlyvisible --name "^$1\$" > /dev/null 2>&1; }
activate_window "$mode"
xdotool mousemove --window "$mode" 600 300 click 1
section="$(find_window "Cross Section")"
[[ -n "$section" ]] || { echo "the cross-section window did not open"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
sleep 0.3
click_close_box "$section"
timeout 5 bash -c "until ! xdotool search --onlyvisible --name '^Cross Section\$' > /dev/null 2>&1; do sleep 0.05; done" ||
  { echo "the cross-section window stayed"; exit 1; }
activate_window "$mode"
xdotool mousemove --window "$mode" 600 300 click 3
wait_lines "children" 2
[[ "$(sed -n '/^children/p' "$work/out.txt" | sed -n 2p)" == "children -1 -1" ]] ||
  { echo "the cross section's handle: $(grep '^children' "$work/out.txt")"; exit 1; }
surface="$(find_window "3D Plot")"
[[ -n "$surface" ]] || { echo "the 3D window did not open"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
sleep 0.5
# On the screen, frame and all; the spot's surface drawn (not a dot on grey); the main window
# neither re-created (its X window the same) nor raised over the mode's.
frame_on_screen "$surface"
import -window "$surface" "BMP3:$work/surface.bmp"
drawn="$(convert "$work/surface.bmp" txt:- | tail -n +2 | grep -vic '#C0C0C0' || true)"
echo "surface: $drawn pixels not grey"
((drawn >= 400)) || { echo "the 3D window draws $drawn pixels of its surface"; exit 1; }
# The spot whole in its window, its top too: nothing but grey in the window's outer three pixels;
# made larger, the window shows it larger, whole still.
edges() {
  local w h
  read -r w h < <(identify -format '%w %h' "$1")
  convert "$1" \( +clone -fill white -colorize 100 -fill black -draw "rectangle 3,3 $((w - 4)),$((h - 4))" \) \
    -compose multiply -composite txt:- | tail -n +2 | grep -vic '#C0C0C0\|#000000' || true
}
[[ "$(edges "$work/surface.bmp")" == 0 ]] || { echo "the 3D window cuts its surface at its edges"; exit 1; }
xdotool windowsize "$surface" 440 560
sleep 1
import -window "$surface" "BMP3:$work/larger.bmp"
larger="$(convert "$work/larger.bmp" txt:- | tail -n +2 | grep -vic '#C0C0C0' || true)"
echo "surface in a window twice as large: $larger pixels not grey"
((larger >= 3 * drawn)) || { echo "the surface does not grow with its window ($drawn, then $larger pixels)"; exit 1; }
[[ "$(edges "$work/larger.bmp")" == 0 ]] || { echo "the larger 3D window cuts its surface at its edges"; exit 1; }
[[ "$(find_window "Pendrake")" == "$main" ]] || { echo "the main window was made again"; exit 1; }
stacking="$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')"
below() { local w; for w in $stacking; do ((w == $1)) && return 0; ((w == $2)) && return 1; done; return 1; }
below "$main" "$mode" || { echo "the main window stands over the mode's: $stacking"; exit 1; }
click_close_box "$surface"
wait_lines "surface ended" 1
grep -qx "surface ended -1" "$work/out.txt" || { echo "the 3D window's handle: $(grep '^surface' "$work/out.txt")"; exit 1; }
gone "3D Plot" || { echo "the 3D window stayed"; exit 1; }
[[ -n "$(find_window "Graphics in 2D")" ]] || { echo "a child's close box closed the mode"; exit 1; }
click_close_box "$mode"
box="$(find_window "Information Message")"
[[ -n "$box" ]] || { echo "no leaving box"; exit 1; }
sleep 0.3
activate_window "$box"
xdotool key Return
timeout 10 bash -c "until grep -q '^left' '$work/out.txt'; do sleep 0.05; done" || { echo "the mode was not left"; cat "$work/err.txt"; exit 1; }
drawn="$(sed -n 's/^drawn //p' "$work/out.txt")"
left="$(sed -n 's/^left //p' "$work/out.txt")"
[[ "$drawn" == "$left" ]] || { echo "drawing space before: $drawn, after: $left"; exit 1; }
sleep 0.5
# Once a GL window has opened, the main window may stand under a new id: it is looked up again.
main="$(find_window "Pendrake")"
import -window "$main" "BMP3:$work/after.bmp"
differ="$(compare -metric AE "$work/before.bmp" "$work/after.bmp" null: 2>&1 || true)"
[[ "$differ" == "0" ]] || { echo "$differ pixels of the start screen differ"; exit 1; }

start="$(date +%s%N)"
click_close_box "$main"
status=0
timeout 2 tail --pid="$pid" -f /dev/null || { echo "the program did not end within 2 s"; exit 1; }
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "exit status $status"; cat "$work/err.txt"; exit 1; }
echo "ended in $(( ($(date +%s%N) - start) / 1000000 )) ms"
echo "pendrake detector mode ok"
