#!/usr/bin/env bash
# The kit on a real X server: runs the demo under Xvfb (no window manager, so windows stack at
# 0,0), takes screenshots of its windows, checks pixels and answers two boxes by keyboard.
#   run_demo.sh KIT_DEMO CHECK_PIXELS
set -euo pipefail
demo="$1"
check="$2"
source "$(dirname "$0")/under_xvfb.sh" 800x600x24 "$0" "$@"
start_program "$demo"
gl="$(find_window "Kit GL")"
find_window "Kit dialog" > /dev/null
sleep 0.3  # the first frame of the GL window
import -window "$gl" "BMP3:$work/gl.bmp"
"$check" "$work/gl.bmp" 100 100 ff0000 5 5 000000
for key in Return Escape; do
  box="$(find_window "Question")"
  xdotool windowfocus --sync "$box" key "$key"
  timeout 10 bash -c "until ! xdotool search --onlyvisible --name '^Question\$' >/dev/null 2>&1 || \
    [[ \$(grep -c box '$work/out.txt') -ge \$([[ $key == Return ]] && echo 1 || echo 2) ]]; do sleep 0.05; done"
done
timeout 10 tail --pid="$pid" -f /dev/null
grep -qx "box 1" "$work/out.txt"
grep -qx "box 2" "$work/out.txt"
echo "demo ok"
