#!/usr/bin/env bash
# Spintab as a process under openbox on Xvfb, driven from the keyboard: idle in its loop at most
# 5 % of a core over 5 s; its form fills the main window; after Go! its answer's text in the
# output field's pixels, the field beside the form taking most of the window's height; the BNS family of 62 (its 25 lines wider than the field) in as many rows
# of text as the field has room for, none wrapped; the main window's
# close box ends it within 2 s with status 0 and Shubdex.txt complete (its header, and the
# operators and the family logged after the check box was set).
#   run_spintab.sh SPINTAB CHECK_PIXELS
set -euo pipefail
spintab="$1"
check="$2"
# The smaller screen: the output field beside the form, as high as the window.
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x800x24 "$0" "$@"
mkdir -p "$work/home" "$work/run"
export HOME="$work/home"
start_window_manager
(cd "$work/run" && exec "$spintab" > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
main="$(find_window "Magnetic Symmetry Calculator")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
# The form is the main window's content, no window of its own.
! xdotool search --onlyvisible --name "^Magnetic Space Group Calculations\$" > /dev/null || { echo "the form stands in a window of its own"; exit 1; }
dialog="$main"
sleep 1  # the first paint
check_idle "$pid"
keys() { xdotool key --window "$dialog" --delay 30 "$@"; sleep 0.3; }
activate_window "$dialog"
# The group field has the focus: 62, then Go! beside it.
xdotool type --window "$dialog" --delay 30 62
keys Tab space
sleep 0.5
import -window "$main" "BMP3:$work/go.bmp"
"$check" "$work/go.bmp" text 1
# Fourteen fields on, the check box; two on, "Symbol Operators"; five on, "Family Groups (BNS)".
activate_window "$dialog"
keys $(printf 'Tab %.0s' {1..14}) space
keys Tab Tab space
keys Tab Tab Tab Tab Tab space
sleep 0.5
import -window "$main" "BMP3:$work/family.bmp"
"$check" "$work/family.bmp" unwrapped 25
"$check" "$work/family.bmp" high 60
click_close_box "$main"
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Spintab still runs 2 s after its close box"; exit 1; }
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "Spintab ended with status $status"; cat "$work/err.txt"; exit 1; }
file="$work/run/Shubdex.txt"
[[ -f "$file" ]] || { echo "no Shubdex.txt"; ls "$work/run"; exit 1; }
[[ $(grep -c "Output of the program Spintab" "$file") -eq 1 ]] || { echo "the header is not there once:"; cat "$file"; exit 1; }
grep -q " Full List of Symmetry Operators and Symbols of Group: " "$file" || { echo "no operators logged:"; cat "$file"; exit 1; }
! grep -q "Setting:" "$file" || { echo "Go! was logged before the box was set"; exit 1; }
# With the box ticked the family is logged too, after the operators.
grep -q "Family of Magnetic Space Group" "$file" || { echo "the BNS family was not logged:"; cat "$file"; exit 1; }
[[ $(grep -n "Family of Magnetic Space Group" "$file" | head -1 | cut -d: -f1) -gt \
   $(grep -n "^SymmOp" "$file" | tail -1 | cut -d: -f1) ]] || { echo "the family was not logged after the operators"; exit 1; }
[[ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" == '\n' ]] || { echo "the last record is not complete"; exit 1; }
echo "spintab ok"
