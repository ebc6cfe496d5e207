#!/usr/bin/env bash
# Pendrake's reflection labels under a real pointer: over three reflections in the tick band
# their ticks show red at the pixels their positions give and a grey box of three lines, 180 x 60
# graphics units, stands at the pointer; moved to a place without reflections, the bitmap is
# put back and the picture is the first one again.
#   run_labels.sh MOUSE_DEMO CHECK_MOUSE CHECK_PLOT
set -euo pipefail
demo="$1"
check="$2"
same="$3"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1024x768x24 "$0" "$@"
# The mouse demo with its labelled profile file.
"$demo" labels > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
trap 'kill "$pid" 2> /dev/null || true' EXIT
main="$(find_window "Pendrake mouse")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
timeout 20 bash -c "until grep -q '^drawn' '$work/out.txt'; do sleep 0.05; done" || { cat "$work/err.txt"; exit 1; }
read -r _ x0 x1 y0 y1 band_bot band_top <<< "$(grep '^drawn' "$work/out.txt")"
fx() { awk -v v="$1" -v a="$x0" -v b="$x1" 'BEGIN { print (v - a) / (b - a) }'; }
fy() { awk -v v="$1" -v a="$y0" -v b="$y1" 'BEGIN { print (v - a) / (b - a) }'; }
shoot() { sleep 0.5; import -window "$main" "BMP3:$work/$1.bmp"; }

off() { xdotool mousemove --window "$main" 5 200; }
off
shoot first
band="$(awk -v a="$band_bot" -v b="$band_top" 'BEGIN { print (a + b) / 2 }')"
low="$(awk -v a="$band_bot" -v b="$band_top" 'BEGIN { print a + 0.25 * (b - a) }')"
read -r px py <<< "$("$check" pixel "$work/first.bmp" "$(fx 25.3)" "$(fy "$band")")"
xdotool mousemove --window "$main" "$px" "$py"
shoot labelled
"$check" red "$work/labelled.bmp" "$(fy "$low")" "$(fx 25)" "$(fx 25.3)" "$(fx 25.6)"
"$check" box "$work/labelled.bmp" "$(fx 25.3)" "$(fy "$band")" 180 60
read -r qx qy <<< "$("$check" pixel "$work/first.bmp" "$(fx 15)" "$(fy "$band")")"
xdotool mousemove --window "$main" "$qx" "$qy"
sleep 0.3
off
shoot cleared
"$same" same "$work/first.bmp" "$work/cleared.bmp"
echo "pendrake labels ok"
