#!/usr/bin/env bash
# Latview's Dynamic Change of Unit Cell dialog under openbox on Xvfb, opened from the Settings
# menu with a file open: its frame shows the whole title, as wide in the title bar as when the
# dialog is widened to 800 pixels (a cut title is shorter, its middle dropped).
#   run_latview_dialog_title.sh LATVIEW
set -euo pipefail
latview="$1"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1024x768x24 "$0" "$@"
source "$(dirname "$0")/latview_steps.sh"
latview_home
printf 'TITLE silicon section\nCELL 5.431 5.431 5.431 90 90 90\nSPGR F d -3 m\nD_MIN 0.70\n' > "$work/data/si.kvf"
start_latview "$latview" "$work/data"
open_input "$work/data/si.kvf"
# Settings, its third item.
menu 100 Down Down Down Return
dialog="$(find_window "Dynamic Change of Unit Cell")"
[[ -n "$dialog" ]] || { echo "no dynamic-cell dialog"; exit 1; }
sleep 0.5
# The span of the title's light pixels in the title bar above the client area, between the
# frame's icon and its buttons.
title_span() {
  local info X Y WIDTH
  info="$(xwininfo -id "$dialog")"
  X="$(sed -n 's/.*Absolute upper-left X: *//p' <<< "$info")"
  Y="$(sed -n 's/.*Absolute upper-left Y: *//p' <<< "$info")"
  WIDTH="$(sed -n 's/.*Width: *//p' <<< "$info")"
  import -window root -depth 8 "PPM:$work/title.ppm"
  python3 - "$work/title.ppm" "$X" "$Y" "$WIDTH" <<'PY'
import sys
d = open(sys.argv[1], 'rb').read()
head = d.split(b'\n', 3)
w, h = map(int, head[1].split())
px = head[3]
x0, y0, width = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
cols = []
for x in range(x0 + 24, x0 + width - 64):
    if any(min(px[3 * (y * w + x):3 * (y * w + x) + 3]) > 200 for y in range(max(0, y0 - 18), y0 - 3)):
        cols.append(x)
print(cols[-1] - cols[0] + 1 if cols else 0)
PY
}
shown="$(title_span)"
xdotool windowsize "$dialog" 800 "$(xwininfo -id "$dialog" | sed -n 's/.*Height: *//p')"
sleep 0.8
whole="$(title_span)"
echo "title: $shown px shown, $whole px when 800 px wide"
((whole > 100)) || { echo "no title found in the title bar"; exit 1; }
((shown >= whole - 2)) || { echo "the dialog's title is cut: $shown of $whole px"; exit 1; }
click_close_box "$main"
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Latview still runs 2 s after its close box"; exit 1; }
echo "dialog title ok"
