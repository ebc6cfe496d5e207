#!/usr/bin/env bash
# Pendrake's main plot under a real pointer: a drag from 2theta 20 to 30 over a one-peak pattern
# shows its band while the button is held, zooms on the release with the peak's maximum at the
# pixel the new window gives (within 2 pixels), leaves no band behind (an expose, which puts the
# plot bitmap back, shows the same picture), and a right click restores the first picture
# (the pointer off the plot in both, so that the read-out is blank).
#   run_mouse.sh DEMO CHECK_MOUSE CHECK_PLOT
set -euo pipefail
demo="$1"
check="$2"
same="$3"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1024x768x24 "$0" "$@"
start_program "$demo"
trap 'kill "$pid" 2> /dev/null || true' EXIT
main="$(find_window "Pendrake mouse")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
said() { timeout 20 bash -c "until grep -q '^$1' '$work/out.txt'; do sleep 0.05; done" || { cat "$work/err.txt"; exit 1; }; }
# Fraction of the drawn window for an x or a y: limits LINE WORD VALUE INDEX (1 x, 3 y).
fraction() { awk -v v="$2" -v i="$3" '{ print (v - $(i + 1)) / ($(i + 2) - $(i + 1)) }' <<< "$1"; }
shoot() { sleep 0.5; import -window "$main" "BMP3:$work/$1.bmp"; }

said drawn
drawn="$(grep '^drawn' "$work/out.txt")"
# The pointer off the plot blanks the read-out, so that the status bar shows alike in the shots.
off() { xdotool mousemove --window "$main" 5 200; }
off
shoot first
fx1="$(fraction "$drawn" 20 1)"
fx2="$(fraction "$drawn" 30 1)"
read -r x1 y1 <<< "$("$check" pixel "$work/first.bmp" "$fx1" 0.02)"
read -r x2 y2 <<< "$("$check" pixel "$work/first.bmp" "$fx2" 0.98)"
xdotool mousemove --window "$main" "$x1" "$y1" sleep 0.2 mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove --window "$main" $((x1 + (x2 - x1) * step / 5)) $((y1 + (y2 - y1) * step / 5)) sleep 0.1
done
shoot held
"$check" band "$work/held.bmp" "$work/first.bmp" "$fx1" "$fx2" 0.98
xdotool mouseup 1
said released
released="$(grep '^released' "$work/out.txt")"
echo "$released"
shoot zoomed
"$check" peak "$work/zoomed.bmp" "$(fraction "$released" 25 1)" "$(fraction "$released" 1100 3)"

xdotool windowunmap --sync "$main"
xdotool windowmap --sync "$main"
shoot exposed
"$same" same "$work/zoomed.bmp" "$work/exposed.bmp"

xdotool mousemove --window "$main" $(((x1 + x2) / 2)) $(((y1 + y2) / 2)) click 3
said restored
off
shoot restored
"$same" same "$work/first.bmp" "$work/restored.bmp"
echo "pendrake mouse ok"
