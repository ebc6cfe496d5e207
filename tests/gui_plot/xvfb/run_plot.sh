#!/usr/bin/env bash
# The live plot of wbrk2k on a real X server (1600x1200, no window manager): after the PbSO4
# example the reflection ticks stand where the fixture's 2theta puts them; a drag flat in y
# zooms the x range to the drag's columns, and a right click restores the full range.
#   run_plot.sh WBRK2K CHECK_TICKS EXAMPLES FIXTURE
set -euo pipefail
wbrk2k="$1"
check="$2"
examples="$3"
fixture="$4"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1600x1200x24 "$0" "$@"
mkdir -p "$work/home" "$work/run"
export HOME="$work/home"
cp "$examples/pbso4/pbso4.pcr" "$examples/pbso4/pbso4.dat" "$work/run"
(cd "$work/run" && exec "$wbrk2k" pbso4.pcr > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
trap 'kill "$pid" 2> /dev/null || true' EXIT
main="$(find_window "Bremtok Program")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
timeout 30 bash -c "until grep -q ' minutes' '$work/run/pbso4.sum' 2> /dev/null; do sleep 0.05; done"
sleep 0.5  # the pane's first frame after the job
shot() {
  import -window "$main" "BMP3:$work/$1.bmp"
}
shot full
"$check" ticks "$work/full.bmp" "$fixture"

# A drag from 0.1 to 0.2 of the frame's width, flat in y: the x range becomes those columns'.
read -r left right top bottom < <("$check" frame "$work/full.bmp")
eval "$(xdotool getwindowgeometry --shell "$main")"
x0=$((left + (right - left) / 10))
x1=$((left + (right - left) / 5))
y=$(((top + bottom) / 2))
xdotool mousemove --sync $((X + x0)) $((Y + y)) mousedown 1
sleep 0.1
xdotool mousemove --sync $((X + (x0 + x1) / 2)) $((Y + y))
sleep 0.1
xdotool mousemove --sync $((X + x1)) $((Y + y))
sleep 0.1
xdotool mouseup 1
sleep 0.5
shot zoom
"$check" ticks "$work/zoom.bmp" "$fixture" "$x0" "$x1"

# The right button: back to the whole pattern.
xdotool mousemove --sync $((X + (left + right) / 2)) $((Y + y)) click 3
sleep 0.5
shot back
"$check" ticks "$work/back.bmp" "$fixture"
echo "plot ok"
