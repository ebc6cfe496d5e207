#!/usr/bin/env bash
# The message boxes on a real X server (1280x1024, no window manager): the question box's
# title cut at 80, its icon and default button, the answers by keyboard, the information
# window half the screen high and gone after its close.
#   run_message_boxes.sh DEMO CHECK_BOX_PICTURE
set -euo pipefail
demo="$1"
check="$2"
source "$(dirname "$0")/../../../kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$@"
start_program "$demo"
title="$(printf 'Q%.0s' $(seq 80))"
info="$(find_window "Info Window")"
xwininfo -id "$info" | grep -q "Height: 512$" || { echo "info window not 512 high"; xwininfo -id "$info"; exit 1; }
answers=0
for key in Return Escape; do
  box="$(find_window "$title")"
  xprop -id "$box" WM_NAME | grep -qx "WM_NAME(STRING) = \"$title\"" || { xprop -id "$box" WM_NAME; exit 1; }
  if [[ $key == Return ]]; then
    sleep 0.3  # the box's first frame
    import -window "$box" "BMP3:$work/box.bmp"
    "$check" "$work/box.bmp"
  fi
  xdotool windowfocus --sync "$box" key "$key"
  answers=$((answers + 1))
  timeout 10 bash -c "until [[ \$(grep -c answer '$work/out.txt') -ge $answers ]]; do sleep 0.05; done"
done
closed="$(find_window "Closed")"
if xdotool search --onlyvisible --name "^Info Window\$" > /dev/null 2>&1; then echo "info window still there"; exit 1; fi
xdotool windowfocus --sync "$closed" key Return
timeout 10 tail --pid="$pid" -f /dev/null
grep -qx "info ok" "$work/out.txt"
grep -qx "answer 1" "$work/out.txt"
grep -qx "answer 2" "$work/out.txt"
echo "message boxes ok"
