#!/usr/bin/env bash
# The close boxes of top-level children under a real window manager (openbox on Xvfb): the
# information window's and an editor child's close box close that window and the kit knows it is
# gone (the demo's loop answers the close request; a later line opens a new information window
# holding that line only); a question box's close box answers as its No, and the box asked again
# after that close and after a key shows and answers again; the main window's close box ends the
# program with status 0.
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
# Each right click asks once; the box is gone from the screen before the next click.
for way in close Return Escape; do
  asked=$(grep -c '^answer ' "$work/out.txt" || true)
  activate_window "$main"  # over the information window the click above opened
  xdotool mousemove --window "$main" 150 100 click 3
  box="$(find_window "Close boxes question")"
  [[ -n "$box" ]] || { echo "no question box to answer by $way"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
  if [[ $way == close ]]; then click_close_box "$box"; else xdotool windowfocus --sync "$box" key "$way"; fi
  timeout 5 bash -c "until [[ \$(grep -c '^answer ' '$work/out.txt') -gt $asked ]]; do sleep 0.05; done" ||
    { echo "no answer after $way"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
  timeout 5 bash -c "while xdotool search --onlyvisible --name '^Close boxes question\$' > /dev/null 2>&1; do sleep 0.05; done" ||
    { echo "the question box still shows after $way"; exit 1; }
done
[[ "$(grep '^answer ' "$work/out.txt" | tr '\n' ' ')" == "answer 2 answer 1 answer 2 " ]] ||
  { echo "answers:"; grep '^answer ' "$work/out.txt"; exit 1; }
click_close_box "$main"
status=0
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "the main window's close box did not end the program"; exit 1; }
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "ended with status $status"; exit 1; }
grep -qx end "$work/out.txt"
echo "close boxes ok"
