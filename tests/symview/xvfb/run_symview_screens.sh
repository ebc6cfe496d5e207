#!/usr/bin/env bash
# Symview as it opens under openbox on a screen of the size given (1280x800, 1600x1000), driven
# from the keyboard and the mouse: its frame lies on the screen; after Go! on I a -3 d the focus
# walks from the group field over every field of the form, and from the answers back to
# "Wyckoff positions", and the wheel turns over the form, and nothing scrolls (the form's first
# caption stays where it was): the form stands whole with its buttons; the Wyckoff listing, copied as the user copies it, shows
# its longest line whole, its third coordinate not cut at the field's edge.
#   run_symview_screens.sh SYMVIEW CHECK_TEXT_LINES CLIPBOARD_TEXT SCREEN
set -euo pipefail
symview="$1"
check="$2"
clipboard="$3"
screen="$4"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" "${screen}x24" "$0" "$@"
mkdir -p "$work/home" "$work/run"
export HOME="$work/home"
start_window_manager
(cd "$work/run" && exec "$symview" > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
trap 'kill "$pid" 2> /dev/null || true; kill "$wm_pid" 2> /dev/null || true' EXIT
main="$(find_window "Symmetry Calculator")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
sleep 1  # the first paint
activate_window "$main"
keys() { xdotool key --window "$main" --delay 40 "$@"; sleep 0.3; }
# The group field has the focus at the start, "Go!" stands next.
keys ctrl+a BackSpace
xdotool type --window "$main" --delay 30 "I a -3 d"
keys Tab space
sleep 1  # the window fitted to the group's answers
frame_on_screen "$main"
shot() { import -window "$main" "BMP3:$work/$1.bmp"; }
shot go
# Back to the group field, then over Go!, the setting and generator fields and their button and
# the eleven answers of the group: a field cut or out of view would scroll into view.
keys shift+Tab
for _ in $(seq 15); do keys Tab; done
shot fields
"$check" same-top "$work/go.bmp" "$work/fields.bmp" || { echo "the form scrolled to show its fields"; exit 1; }
# The wheel over the form's first caption, down and to the right: a form larger than its room
# scrolls under it.
xdotool mousemove --window "$main" 40 16 click --repeat 5 --delay 50 5 click --repeat 5 --delay 50 7
sleep 0.5
shot wheel
"$check" same-top "$work/go.bmp" "$work/wheel.bmp" || { echo "the form scrolls under the wheel"; exit 1; }
# A click into the answers, then back over "Metrics Data", "Orbit of an Atom" and "Systematic
# Extinctions" to "Wyckoff positions", which the space bar presses.
read -r x y < <("$check" field "$work/go.bmp")
xdotool mousemove --window "$main" "$x" "$y" click 1
sleep 0.3
keys shift+Tab shift+Tab shift+Tab shift+Tab space
sleep 1
shot wyckoff
"$check" same-top "$work/go.bmp" "$work/wyckoff.bmp" || { echo "the form scrolled to show its calculation buttons"; exit 1; }
xdotool mousemove --window "$main" "$x" "$y" click 1
keys ctrl+a ctrl+c
"$clipboard" > "$work/answer.txt" || { echo "nothing copied from the answers"; exit 1; }
tr -d '\r' < "$work/answer.txt" > "$work/lines.txt"
[[ "$(head -1 "$work/lines.txt")" == "Special Wyckoff Positions for I a -3 d" ]] ||
  { echo "the answers are not the Wyckoff positions:"; head -3 "$work/lines.txt"; exit 1; }
# The 96-fold and 48-fold positions run their third coordinate past column 70.
longest="$(awk '{ if (length($0) > m) m = length($0) } END { print m }' "$work/lines.txt")"
[[ $longest -gt 90 ]] || { echo "the longest line has $longest characters"; exit 1; }
first="$(head -1 "$work/lines.txt" | awk '{ print length($0) }')"
# The selection made for the copy is undone, then the listing read from the pixels.
xdotool mousemove --window "$main" "$x" "$y" click 1
sleep 0.3
shot shown
"$check" whole "$work/go.bmp" "$work/shown.bmp" "$first" "$longest"
kill "$pid"
wait "$pid" 2> /dev/null || true
echo "symview $screen ok"
