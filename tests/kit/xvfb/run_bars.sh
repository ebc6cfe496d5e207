#!/usr/bin/env bash
# A child window with its own menu, tool bar and status bar under openbox: the window manager
# frames it as one window, taller than its drawing area by its bars, and grown by them near the
# screen's bottom it is moved back onto the screen; a click on its tool bar's
# Reload button (found by its cyan picture in a screenshot) comes as that command of the child;
# its close box closes it alone, and the main window's ends the program with status 0.
#   run_bars.sh KIT_BARS_DEMO
set -euo pipefail
demo="$1"
source "$(dirname "$0")/under_xvfb.sh" 1024x768x24 "$0" "$@"
start_window_manager
start_program "$demo"
trap 'kill "$pid" 2> /dev/null || true; kill "$wm_pid" 2> /dev/null || true' EXIT
child="$(find_window "Kit bars child")"
main="$(find_window "Kit bars main")"
[[ -n "$child" && -n "$main" ]] || { echo "the windows did not open"; cat "$work/err.txt"; exit 1; }
timeout 10 bash -c "until grep -q '^ready' '$work/out.txt'; do sleep 0.05; done" || { cat "$work/err.txt"; exit 1; }
read -r _ id width height < <(grep '^ready' "$work/out.txt")
[[ "$width" == 400 && "$height" == 300 ]] || { echo "drawing area ${width}x${height}"; exit 1; }
shown="$(xwininfo -id "$child" | sed -n 's/^ *Height: *//p')"
[[ "$shown" -gt 300 ]] || { echo "the child's window is $shown high: no room for its bars"; exit 1; }
# The frame once the window manager has framed it (a subshell: frame_on_screen exits on a fault).
for _ in $(seq 20); do (frame_on_screen "$child" > /dev/null) && break; sleep 0.1; done
frame_on_screen "$child"
sleep 0.3
import -window "$child" "png:$work/child.png"
convert "$work/child.png" "txt:$work/child.txt"
at="$(grep -m1 -i '#00FFFF' "$work/child.txt" | cut -d: -f1)" || true
[[ -n "$at" ]] || { echo "no Reload picture on the child's tool bar"; exit 1; }
x="${at%,*}"
y="${at#*,}"
activate_window "$child"
xdotool mousemove --window "$child" $((x + 4)) $((y + 4)) click 1
timeout 10 bash -c "until grep -q '^command 203 win $id\$' '$work/out.txt'; do sleep 0.05; done" ||
  { echo "the Reload button sent nothing"; cat "$work/out.txt"; exit 1; }
click_close_box "$child"
timeout 10 bash -c "until grep -q '^closed $id\$' '$work/out.txt'; do sleep 0.05; done" || { echo "the child's close box"; exit 1; }
timeout 5 bash -c "until ! xdotool search --onlyvisible --name '^Kit bars child\$' > /dev/null 2>&1; do sleep 0.05; done" ||
  { echo "the child stayed"; exit 1; }
[[ -n "$(find_window "Kit bars main")" ]] || { echo "the child's close box closed the main window"; exit 1; }
click_close_box "$main"
status=0
timeout 5 tail --pid="$pid" -f /dev/null || { echo "the program did not end"; exit 1; }
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "exit status $status"; cat "$work/err.txt"; exit 1; }
echo "kit bars ok"
