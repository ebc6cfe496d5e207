#!/usr/bin/env bash
# Pendrake as a process under openbox on a 1600x1000 Xvfb screen. Started without a preferences file on a name
# without a point and a size: the preferences box, then the format box, one main window of the
# program's title at 1024x768, at most 5 % of a core idle over 5 s, the editor window of Text
# editor closed alone by its close box, then Quick View (in the number the editor had) in front
# of the main window as it opens and after its folder selector (cancelled, then a folder of
# profiles chosen and read), closed alike, and so the generic
# graphics window with its File/Open selector, and again with a graph opened by it; the main window's close box ends it within
# 2 s with status 0, $HOME/.bks/pendrake.dir holding the working directory and the preferences
# file written. Given a pixel fixture, it is started again on a profile file, with no preferences
# box, whose curve shows where the frame puts it, its constants dialog (Change wavelength)
# closed alone by its close box, and pendrake.mlf is written in $HOME/.bks (not beside it) at the close; then on
# the same profile in time of flight, whose constants dialog (Change ddt1/dtt2) closes alike.
#   run_pendrake.sh PENDRAKE CHECK_PLOT PRF [PIXELS]
set -euo pipefail
pendrake="$1"
check="$2"
prf="$3"
pixels="${4:-}"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1600x1000x24 "$0" "$@"
mkdir -p "$work/home" "$work/suite" "$work/job"
export HOME="$work/home" BREMTOK="$work/suite"
cp "$prf" "$work/job/f.prf"
start_window_manager
title="Pendrake-2006 Version: 0.50-2012"

run() {
  (cd "$work/job" && exec "$pendrake" "$@" > "$work/out.txt" 2> "$work/err.txt") &
  pid=$!
}
# Answers the box of that title with its default button.
answer_box() {
  local box
  box="$(find_window "$1")"
  [[ -n "$box" ]] || { echo "no box \"$1\""; cat "$work/err.txt"; exit 1; }
  activate_window "$box"
  xdotool key Return
  timeout 5 bash -c "while xdotool search --onlyvisible --name '^$1\$' > /dev/null 2>&1; do sleep 0.05; done" ||
    { echo "the box \"$1\" stays"; exit 1; }
}
end_by_close_box() {
  click_close_box "$main"
  timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Pendrake still runs 2 s after its close box"; exit 1; }
  status=0
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || { echo "the close box ended Pendrake with status $status"; cat "$work/err.txt"; exit 1; }
  [[ "$(cat "$HOME/.bks/pendrake.dir")" == "$work/job" ]] || { echo "pendrake.dir does not hold $work/job"; exit 1; }
}

# Xspace/Change wavelength or Change ddt1/dtt2 (Up from the first item: the last one enabled in
# 2theta, in TOF): the constants dialog of that title, closed alone by its close box.
close_constants_dialog() {
  local constants=""
  activate_window "$main"
  xdotool key alt
  sleep 0.3
  xdotool key Right Right Right Right Return Up Return
  for _ in 1 2 3; do
    sleep 0.3
    constants="$(find_window "$1" 2> /dev/null || true)"
    [[ -z "$constants" ]] || break
  done
  [[ -n "$constants" ]] || { echo "no constants dialog \"$1\""; cat "$work/err.txt"; exit 1; }
  click_close_box "$constants"
  timeout 5 bash -c "while xdotool search --onlyvisible --name '^$1\$' > /dev/null 2>&1; do sleep 0.05; done" ||
    { echo "the dialog \"$1\" is still shown after its close box"; exit 1; }
  kill -0 "$pid" 2> /dev/null || { echo "Pendrake ended with its dialog \"$1\""; exit 1; }
}

run noext 1024 768
answer_box "Loading preferences file"
answer_box "Pendrake-2006"
main="$(find_window "$title")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
[[ "$(xdotool search --onlyvisible --name "^$title\$" | wc -l)" -eq 1 ]] || { echo "more than one main window"; exit 1; }
size="$(xwininfo -id "$main" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }')"
[[ "$size" == 1024x768 ]] || { echo "the main window is $size, not 1024x768"; exit 1; }
sleep 0.5
check_idle "$pid"
# Window $2 ("$1") closed by its close box: gone within 5 s, and Pendrake runs on.
closes_alone() {
  click_close_box "$2"
  timeout 5 bash -c "while xdotool search --onlyvisible --name '^$1\$' > /dev/null 2>&1; do sleep 0.05; done" ||
    { echo "\"$1\" is still shown after its close box"; exit 1; }
  kill -0 "$pid" 2> /dev/null || { echo "Pendrake ended with its window \"$1\""; exit 1; }
}
# Fails unless window $1 is on the screen, active and above the main window ($2 says when).
in_front() {
  local stacking active
  sleep 0.5
  frame_on_screen "$1"
  stacking="$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//' | tr -d ' ' | tr ',' '\n')"
  active="$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# *//')"
  [[ $((active)) -eq $1 ]] || { echo "window $1 is not the active window $2 (active $active)"; exit 1; }
  [[ "$(grep -n -i -x "$(printf '0x%x' "$1")" <<< "$stacking" | cut -d: -f1)" -gt \
     "$(grep -n -i -x "$(printf '0x%x' "$main")" <<< "$stacking" | cut -d: -f1)" ]] ||
    { echo "window $1 stands under the main window $2: $stacking"; exit 1; }
}
# The File item $2 items down opens window "$1", whose id is then in $opened.
open_from_file_menu() {
  activate_window "$main"
  xdotool key alt+f
  sleep 0.4
  for _ in $(seq "$2"); do xdotool key Down; done
  xdotool key Return
  opened="$(find_window "$1")"
  [[ -n "$opened" ]] || { echo "no window \"$1\""; cat "$work/err.txt"; exit 1; }
}
# The selector "$1", shown, given the name $2 and Return: gone once it took the name.
name_in_selector() {
  [[ -n "$(find_window "$1")" ]] || { echo "no selector \"$1\""; cat "$work/err.txt"; exit 1; }
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
  xdotool key Return
  timeout 5 bash -c "while xdotool search --onlyvisible --name '^$1\$' > /dev/null 2>&1; do sleep 0.05; done" ||
    { echo "the selector \"$1\" stays after $2 was named"; exit 1; }
}
# The File item $2 items down opens window "$1": in front as it opens and again once its selector
# "$3", opened by the step $4 on it, is cancelled; its close box then closes it alone.
in_front_past_selector() {
  local window
  open_from_file_menu "$1" "$2"
  window="$opened"
  in_front "$window" "as \"$1\" opens"
  "$4" "$window"
  [[ -n "$(find_window "$3")" ]] || { echo "no selector \"$3\" from \"$1\""; cat "$work/err.txt"; exit 1; }
  xdotool key Escape
  timeout 5 bash -c "while xdotool search --onlyvisible --name '^$3\$' > /dev/null 2>&1; do sleep 0.05; done" ||
    { echo "the selector \"$3\" stays"; exit 1; }
  in_front "$window" "after the selector \"$3\""
  closes_alone "$1" "$window"
}
# Text editor, the third item of Ext. Applications (the eighth menu): the editor child window,
# whose close box closes it alone.
activate_window "$main"
xdotool key alt
sleep 0.3
xdotool key Right Right Right Right Right Right Right Return Down Down Return
editor=""
for _ in 1 2 3; do
  sleep 0.3
  editor="$(find_window "Pendrake text editor" 2> /dev/null || true)"
  [[ -z "$editor" ]] || break
done
[[ -n "$editor" ]] || { echo "no editor window after Text editor"; cat "$work/err.txt"; exit 1; }
closes_alone "Pendrake text editor" "$editor"
# Quick View's folder button, the first of its tool bar.
folder_button() {
  local x y
  x="$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')"
  y="$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')"
  xdotool mousemove $((x + 40)) $((y + 60))
  xdotool mousemove --sync $((x + 12)) $((y + 12)) click 1
}
# The generic graphics' own File/Open.
file_open() {
  xdotool key alt+f
  sleep 0.4
  xdotool key Return
}
# File/Quick View PRF, its window numbered as the editor was, and File/Pendrake Generic Graphs.
in_front_past_selector "Quick View PRF Window" 8 "Select Directory to Search" folder_button
# Quick View again, a folder of two profiles chosen in its selector: read under the progress
# box, it stays in front of the main window.
mkdir -p "$work/profiles"
cp "$prf" "$work/profiles/a.prf"
cp "$prf" "$work/profiles/b.prf"
open_from_file_menu "Quick View PRF Window" 8
quick="$opened"
folder_button "$quick"
name_in_selector "Select Directory to Search" "$work/profiles"
in_front "$quick" "after a folder of profiles was chosen"
closes_alone "Quick View PRF Window" "$quick"
in_front_past_selector "Generic Graphics on Pendrake" 10 "Generic Data Files" file_open
# A generic graph opened: its file named in the selector, the graph drawn, the window still in
# front of the main one; its close box closes it alone.
printf '%s\n' "TITLE Cell" "N_PLOTS 1" "{/ \"Lattice a\"" "legend" "N_POINTS 2" "10 8.48" "300 8.49" "/}" \
  > "$work/cell.gdf"
open_from_file_menu "Generic Graphics on Pendrake" 10
generic="$opened"
sleep 0.5
import -window "$generic" "BMP3:$work/welcome.bmp"
file_open "$generic"
name_in_selector "Generic Data Files" "$work/cell.gdf"
in_front "$generic" "after its graph was opened"
import -window "$generic" "BMP3:$work/graph.bmp"
[[ "$(compare -metric AE "$work/welcome.bmp" "$work/graph.bmp" null: 2>&1 || true)" != "0" ]] ||
  { echo "the generic window still shows its start screen"; exit 1; }
closes_alone "Generic Graphics on Pendrake" "$generic"
end_by_close_box
[[ -s "$HOME/.bks/pdrk050.set" ]] || { echo "no preferences file written at the close"; exit 1; }

if [[ -n "$pixels" ]]; then
  rm -f "$HOME/.bks/pendrake.dir"
  run f.prf 1024 768
  main="$(find_window "$title")"
  if xdotool search --onlyvisible --name '^Loading preferences file$' > /dev/null 2>&1; then
    echo "the preferences box is shown again"; exit 1
  fi
  sleep 1
  import -window "$main" "BMP3:$work/shot.bmp"
  "$check" curves "$work/shot.bmp" "$pixels"
  close_constants_dialog "Convert Xspace"
  end_by_close_box
  [[ -s "$HOME/.bks/pendrake.mlf" ]] || { echo "no pendrake.mlf in $HOME/.bks"; exit 1; }
  [[ ! -e "$work/job/pendrake.mlf" ]] || { echo "pendrake.mlf written into the working folder"; exit 1; }
  # The same profile as a time-of-flight one (line 2: dtt1 5000 and the TOF flag).
  awk 'NR == 2 { printf "%3d%7d%12.5f%12.5f%12.5f%12.5f%12.5f%5d\n", 1, 601, 1.54056, 1.54439, -0.03, 5000, 0, 1; next }
       { print }' "$work/job/f.prf" > "$work/job/t.prf"
  run t.prf 1024 768
  main="$(find_window "$title")"
  [[ -n "$main" ]] || { echo "no main window on t.prf"; cat "$work/err.txt"; exit 1; }
  sleep 0.5
  close_constants_dialog "Convert Xspace from TOF"
  end_by_close_box
fi
echo "Pendrake under openbox: its boxes, one window of 1024x768, idle, the editor's, Quick View in front, the constants dialogs' and the main close box, pendrake.dir and the preferences written"
