#!/usr/bin/env bash
# Spintab as it opens under openbox on a screen of the size given (1280x800, 1600x1000), driven
# from the keyboard: its frame lies on the screen; after Go! on 62 the focus walks from Go! over
# every field and button of the form to Family Groups (OG), and nothing scrolls (the form's first
# caption stays where it was): the form stands whole, its buttons in view; Family Groups (OG),
# pressed by the space bar, lists the family in the output field.
#   run_spintab_screens.sh SPINTAB CHECK_TEXT_LINES CHECK_PIXELS SCREEN
set -euo pipefail
spintab="$1"
check="$2"
pixels="$3"
screen="$4"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" "${screen}x24" "$0" "$@"
mkdir -p "$work/home" "$work/run"
export HOME="$work/home"
start_window_manager
(cd "$work/run" && exec "$spintab" > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
trap 'kill "$pid" 2> /dev/null || true; kill "$wm_pid" 2> /dev/null || true' EXIT
main="$(find_window "Magnetic Symmetry Calculator")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
sleep 1  # the first paint
frame_on_screen "$main"
activate_window "$main"
keys() { xdotool key --window "$main" --delay 40 "$@"; sleep 0.3; }
# The group field has the focus at the start, Go! stands next to it.
xdotool type --window "$main" --delay 30 62
keys Tab space
sleep 0.5
shot() { import -window "$main" "BMP3:$work/$1.bmp"; }
shot go
"$pixels" "$work/go.bmp" text 1
# From Go!: the setting, the nine answers, the cell, the atom, the two boxes and the seven
# buttons, the last Family Groups (OG): a control cut or out of view would scroll into view.
for _ in $(seq 22); do keys Tab; done
shot buttons
"$check" same-top "$work/go.bmp" "$work/buttons.bmp" || { echo "the form scrolled to show its controls"; exit 1; }
keys space
sleep 0.5
shot family
"$pixels" "$work/family.bmp" text 1
"$check" same-top "$work/go.bmp" "$work/family.bmp" || { echo "the form scrolled after Family Groups (OG)"; exit 1; }
echo "spintab $screen ok"
