#!/usr/bin/env bash
# gnormix as it opens under openbox on a screen of the size given (1280x800, 1600x1000), on the
# shipped rutile.red: its frame lies on the screen and every text field of the form ends with
# room for its frame, the form's margin and scroll bar; a title typed into its field and File >
# New chosen with the mouse (its question answered No) leave the window's size as it was, the
# form still whole and the status bar's first field showing "Work Directory:" as at the start,
# though the pointer rests where the drop-down's New stood, over the tool bar's New.
#   run_gnormix_screens.sh GNORMIX CHECK_FORM EXAMPLE_DIR SCREEN
set -euo pipefail
gnormix="$1"
check="$2"
example="$3"
screen="$4"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" "${screen}x24" "$0" "$@"
mkdir -p "$work/job"
cp "$example/rutile.red" "$example/rutile.hkl" "$work/job/"
start_window_manager
(cd "$work/job" && exec "$gnormix" rutile.red > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
trap 'kill "$pid" 2> /dev/null || true; kill "$wm_pid" 2> /dev/null || true' EXIT
main="$(find_window "GUI Normix Program")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
sleep 1  # the first paint
frame_on_screen "$main"
size() { xwininfo -id "$main" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
shot() { import -window "$main" "BMP3:$work/$1.bmp"; }
opened="$(size)"
shot start
"$check" "$work/start.bmp" fields || { echo "a field of the form is cut at the start"; exit 1; }
same_size() {
  local now
  now="$(size)"
  [[ "$now" == "$opened" ]] || { echo "the window, $opened at the start, is $now $1"; exit 1; }
  frame_on_screen "$main"
}
# The code field has the focus; the title stands two fields on.
activate_window "$main"
xdotool key --window "$main" --delay 40 Tab Tab End
xdotool type --window "$main" --delay 30 " at 300 K"
sleep 0.5
same_size "after a title was typed"
# File > New with the mouse: the menu bar's first title, then the drop-down's first item.
xdotool mousemove --window "$main" 20 8 click 1
sleep 0.5
xdotool mousemove --window "$main" 40 31 click 1
sleep 1
xdotool key alt+n  # the edit is dropped
sleep 1
kill -0 "$pid" 2> /dev/null || { echo "gnormix ended"; cat "$work/err.txt"; exit 1; }
shot new
same_size "after File > New"
"$check" "$work/new.bmp" fields || { echo "a field of the form is cut after New"; exit 1; }
# New acted: the status bar's code is gone, and "Work Directory:" stands as it stood.
! "$check" "$work/start.bmp" "$work/new.bmp" part 100000 > /dev/null || { echo "File > New left the job's code shown"; exit 1; }
"$check" "$work/start.bmp" "$work/new.bmp" part 110 || { echo "the status bar's first field lost \"Work Directory:\" after New"; exit 1; }
kill "$pid"
wait "$pid" 2> /dev/null || true
echo "gnormix $screen: $opened over an edit and New, the fields whole, \"Work Directory:\" in view"
