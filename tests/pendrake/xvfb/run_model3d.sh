#!/usr/bin/env bash
# Pendrake's OpenGL 3D model opened from the main window under openbox: the model window shows
# and idles; the model fills it with labels of a readable size; the model grows with its window; a drag of a quarter of its width to the right turns the view by -45 degrees and
# changes its pixels; its close box closes it alone (the main window stays, the program runs);
# the main close box then ends the program with status 0.
#   run_model3d.sh DEMO
set -euo pipefail
demo="$1"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$@"
start_window_manager
start_program "$demo"
trap 'kill "$pid" 2> /dev/null || true; kill "$wm_pid" 2> /dev/null || true' EXIT
main="$(find_window "Pendrake")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
timeout 20 bash -c "until grep -q '^drawn' '$work/out.txt'; do sleep 0.05; done" || { cat "$work/err.txt"; exit 1; }
sleep 0.5
activate_window "$main"
xdotool mousemove --window "$main" 400 250 click 1
model=""
for _ in $(seq 1 50); do
  model="$(xdotool search --onlyvisible --name '^Pendrake-' 2> /dev/null | grep -vx "$main" | head -1 || true)"
  [[ -z "$model" ]] || break
  sleep 0.1
done
[[ -n "$model" ]] || { echo "the model window did not open"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
sleep 1
check_idle "$pid"
# The model's height in pixels: the box of what is not the grey background, below the menu bar
# and above the status bar.
model_height() {
  local w h
  import -window "$model" "PNG:$work/size.png"
  w="$(xwininfo -id "$model" | sed -n 's/^ *Width: *//p')"
  h="$(xwininfo -id "$model" | sed -n 's/^ *Height: *//p')"
  convert "$work/size.png" -crop "${w}x$((h - 60))+0+30" +repage -fuzz 3% -trim -format '%h' info:
}
small="$(model_height)"
# At its opening the model fills the window: its box of what is not the grey background spans
# most of the drawing's height and half its width, and stays clear of its edges.
import -window "$model" "PNG:$work/open.png"
w="$(xwininfo -id "$model" | sed -n 's/^ *Width: *//p')"
h="$(xwininfo -id "$model" | sed -n 's/^ *Height: *//p')"
convert "$work/open.png" -crop "${w}x$((h - 60))+0+30" +repage "$work/drawing.png"
read -r bw bh bx by <<< "$(convert "$work/drawing.png" -fuzz 3% -trim -format '%w %h %X %Y' info: | tr -d '+')"
echo "model box at its opening: ${bw}x${bh} at $bx,$by in ${w}x$((h - 60))"
((bh * 10 >= (h - 60) * 6 && bw * 2 >= w)) || { echo "the model fills too little of its window"; exit 1; }
((bx > 2 && by > 2 && bx + bw < w - 2 && by + bh < h - 62)) || { echo "the model runs over its window's edge"; exit 1; }
# Its labels are readable: dark glyphs on the light grey, each a connected shape 12 to 60 pixels
# high; the ten numbers and two titles give some thirty of them (specks of a few pixels give none).
glyphs="$(convert "$work/drawing.png" -colorspace gray -threshold 15% -negate \
  -define connected-components:verbose=true -define connected-components:area-threshold=4 \
  -connected-components 8 null: |
  awk 'NR > 1 && $NF == "gray(255)" { split($2, a, "[x+]"); if (a[2] >= 12 && a[2] <= 60 && a[1] >= 4 && a[1] <= 60) n++ }
       END { print n + 0 }')"
echo "label glyphs of a readable size: $glyphs"
((glyphs >= 20)) || { echo "the labels are no glyphs a user can read"; exit 1; }
xdotool windowsize --sync "$model" 1200 900 2> /dev/null || xdotool windowsize "$model" 1200 900
sleep 1
large="$(model_height)"
echo "model height: $small px, after the window grew: $large px"
# The window's height grows by more than a third: so does the model.
((large * 3 > small * 4)) || { echo "the model did not grow with its window ($small -> $large px)"; exit 1; }
import -window "$model" "BMP3:$work/before.bmp"
width="$(xwininfo -id "$model" | sed -n 's/^ *Width: *//p')"
height="$(xwininfo -id "$model" | sed -n 's/^ *Height: *//p')"
activate_window "$model"
x0=$((width / 4)) y0=$((height / 2))
xdotool mousemove --window "$model" --sync "$x0" "$y0" mousedown 1
for k in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove --window "$model" --sync $((x0 + k * width / 40)) "$y0"
  sleep 0.03
done
xdotool mouseup 1
sleep 0.5
import -window "$model" "BMP3:$work/after.bmp"
differ="$(compare -metric AE "$work/before.bmp" "$work/after.bmp" null: 2>&1 || true)"
[[ "$differ" != "0" ]] || { echo "the drag left the model's pixels as they were"; exit 1; }

click_close_box "$model"
timeout 10 bash -c "until grep -q '^left' '$work/out.txt'; do sleep 0.05; done" ||
  { echo "the model window was not left by its close box"; cat "$work/err.txt"; exit 1; }
kill -0 "$pid" 2> /dev/null || { echo "the program ended with its model window"; exit 1; }
# Qt gives the main window a native window of another kind once an OpenGL one has opened: it is
# found again by its title, the one window of it.
main="$(find_window "Pendrake")"
[[ -n "$main" && "$(xdotool search --onlyvisible --name '^Pendrake$' | wc -l)" -eq 1 ]] ||
  { echo "the main window went with the model"; exit 1; }
read -r rotation elevation <<< "$(sed -n 's/^left //p' "$work/out.txt")"
# From -45: a quarter of the width is 45 degrees; the elevation stays 22.5 on a level drag.
awk -v r="$rotation" -v e="$elevation" 'BEGIN { exit !((r > -93 && r < -87) && (e > 20.5 && e < 24.5)) }' ||
  { echo "after the drag: rotation $rotation, elevation $elevation (expected about -90 and 22.5)"; exit 1; }

click_close_box "$main"
status=0
timeout 2 tail --pid="$pid" -f /dev/null || { echo "the program did not end within 2 s"; exit 1; }
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "exit status $status"; cat "$work/err.txt"; exit 1; }
echo "pendrake 3D model ok: rotation $rotation, elevation $elevation"
