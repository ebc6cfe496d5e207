#!/usr/bin/env bash
# Pendrake's offset and scaling dialogs applied to the red profile of a two-profile plot: after
# each, the red curve's maximum stands at the pixel its predicted place gives in the unchanged
# window (within 2 pixels): (25, 1100) at the start, (28, 1300) after the offset, (28, 800) after
# the y scaling about 300, (30.8, 800) after the x scaling about 0.
#   run_editing.sh DEMO CHECK_MOUSE
set -euo pipefail
demo="$1"
check="$2"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1024x768x24 "$0" "$@"
start_program "$demo"
trap 'kill "$pid" 2> /dev/null || true' EXIT
main="$(find_window "Pendrake editing")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
said() { timeout 20 bash -c "until grep -q '^$1' '$work/out.txt'; do sleep 0.05; done" || { cat "$work/err.txt"; exit 1; }; }
fraction() { awk -v v="$2" -v i="$3" '{ print (v - $(i + 1)) / ($(i + 2) - $(i + 1)) }' <<< "$1"; }
shoot() { sleep 0.5; import -window "$main" "BMP3:$work/$1.bmp"; }
# The red maximum of the shot at data (x, y) of the limits said after the step.
at() {
  local limits
  limits="$(grep "^$1 " "$work/out.txt")"
  shoot "$1"
  "$check" peak "$work/$1.bmp" "$(fraction "$limits" "$2" 1)" "$(fraction "$limits" "$3" 3)"
}

said drawn
at drawn 25 1100
for step in "offset 28 1300" "scaled_y 28 800" "scaled_x 30.8 800"; do
  read -r name x y <<< "$step"
  xdotool mousemove --window "$main" 5 200 click 1
  said "$name"
  at "$name" "$x" "$y"
done
[[ ! -s "$work/err.txt" ]] || grep -v propagateSizeHints "$work/err.txt" | { ! grep .; }
echo "pendrake editing ok"
