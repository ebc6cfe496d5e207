#!/usr/bin/env bash
# The close boxes of top-level children under a real window manager (openbox on Xvfb): the
# information window's and an editor child's close box close that window and the kit knows it is
# gone (the demo's loop answers the close request; a later line opens a new information window
# holding that line only); the main window's close box ends the program with status 0.
#   run_close_boxes.sh CLOSE_BOXES_DEMO
set -euo pipefail
demo="$1"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$@"
start_window_manager
cd "$work"
start_program "$demo"
main="$(find_window "Close boxes demo")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
timeout 10 bash -c "until grep -qx ready '$work/out.txt'; do sleep 0.05; done"
# Waits until the demo printed line $1 and no visible window is titled $2.
closed() {
  timeout 5 bash -c "until grep -qx '$1' '$work/out.txt'; do sleep 0.05; done" ||
    { echo "no \"$1\" after the close box"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
  timeout 5 bash -c "while xdotool search --onlyvisible --name '^$2\$' > /dev/null 2>&1; do sleep 0.05; done" ||
    { echo "\"$2\" still shown"; exit 1; }
}
for child in "Info Window:closed info 0" "editor.txt:closed editor 0"; do
  window="$(find_window "${child%%:*}")"
  [[ -n "$window" ]] || { echo "no window \"${child%%:*}\""; exit 1; }
  click_close_box "$window"
  closed "${child#*:}" "${child%%:*}"
done
# The next line opens a new information window, with that line only.
xdotool mousemove --window "$main" 100 100 click 1
timeout 5 bash -c "until grep -q '^info ' '$work/out.txt'; do sleep 0.05; done"
grep -qx "info line 2|" "$work/out.txt" || { echo "the next line:"; grep '^info' "$work/out.txt"; exit 1; }
[[ -n "$(find_window "Info Window")" ]] || { echo "the information window did not open again"; exit 1; }
click_close_box "$main"
status=0
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "the main window's close box did not end the program"; exit 1; }
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "ended with status $status"; exit 1; }
grep -qx end "$work/out.txt"
echo "close boxes ok"
