#!/usr/bin/env bash
# Symview as a process under openbox on Xvfb, driven from the keyboard: idle in its loop at most
# 5 % of a core over 5 s; after Go! on a group of 48 operators and on one of a single operator,
# the grid's second row in the form's pixels (an operator, then a blank spare row); the main
# window's close box ends it within 2 s with status 0, and it wrote no file.
#   run_symview.sh SYMVIEW CHECK_GRID
set -euo pipefail
symview="$1"
check="$2"
# A screen wide enough for the dialog beside the main window, whose close box is clicked.
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1920x1080x24 "$0" "$@"
mkdir -p "$work/home" "$work/run"
export HOME="$work/home"
start_window_manager
(cd "$work/run" && exec "$symview" > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
main="$(find_window "Symmetry Calculator")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
# The form is the main window's content, no window of its own.
! xdotool search --onlyvisible --name "^Space Group Calculations\$" > /dev/null || { echo "the form stands in a window of its own"; exit 1; }
dialog="$main"
sleep 1  # the first paint
check_idle "$pid"
keys() { xdotool key --window "$dialog" --delay 30 "$@"; sleep 0.3; }
# The group field has the focus at the start, "Go!" is the next field; after it, one back.
go() {
  activate_window "$dialog"
  keys ctrl+a BackSpace
  xdotool type --window "$dialog" --delay 30 "$1"
  keys Tab space
  sleep 0.5
  keys shift+Tab
}
go "P m -3 m"
import -window "$dialog" "BMP3:$work/grid48.bmp"
go "P 1"
import -window "$dialog" "BMP3:$work/grid1.bmp"
"$check" "$work/grid48.bmp" "$work/grid1.bmp"
click_close_box "$main"
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Symview still runs 2 s after its close box"; exit 1; }
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "Symview ended with status $status"; cat "$work/err.txt"; exit 1; }
[[ -z "$(ls -A "$work/run")" ]] || { echo "Symview wrote files:"; ls "$work/run"; exit 1; }
echo "symview ok"
