#!/usr/bin/env bash
# Gransim as a process under openbox on Xvfb, driven by clicks and keys: at the start every field
# of the switched groups is greyed; idle in its loop it uses at most 5 % of a core over 5 s; after
# New (its tool-bar button) only the held fields stay grey, and three clicks on the atom count's
# arrow open the atoms grid; Template (its chooser answered by keys), Pattern Calculation (a
# plotter stub records its arguments) and View Results, whose editor its own close box closes;
# the main window's close box ends the program within 2 s with status 0, and it wrote no
# settings file. Given Pendrake, the stub then starts it: its window stands below Gransim's
# title bar, menu and tool bar, on the screen.
#   run_gransim.sh GRANSIM CHECK_FORM [PENDRAKE]
set -euo pipefail
gransim="$1"
check="$2"
pendrake="${3:-}"
# A screen tall enough for the whole form with its group boxes: a shorter one scrolls it.
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x1400x24 "$0" "$@"
mkdir -p "$work/home" "$work/run" "$work/suite"
export HOME="$work/home"
# The plotting program's stand-in: its arguments, one a line; with Pendrake given, Pendrake
# itself in a folder and home of its own, its id in plotter.pid.
mkdir -p "$work/phome" "$work/prun"
cat > "$work/suite/Pendrake" << EOF
#!/bin/sh
printf "%s\\n" "\$@" > "$work/plotter.txt"
[ -n "$pendrake" ] || exit 0
echo \$\$ > "$work/plotter.pid"
file="\$PWD/\$1"
shift
cd "$work/prun"
HOME="$work/phome" exec "$pendrake" "\$file" "\$@"
EOF
chmod +x "$work/suite/Pendrake"
export BREMTOK="$work/suite"
start_window_manager
(cd "$work/run" && exec "$gransim" > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
main="$(find_window "Powder Pattern Calculator")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
# The form is the main window's content, no window of its own.
! xdotool search --onlyvisible --name "^Powder Pattern Calculation\$" > /dev/null || { echo "the form stands in a window of its own"; exit 1; }
form="$main"
sleep 1  # the first paint
shot() { sleep 0.5; import -window "$form" "BMP3:$work/$1.bmp"; }
# The form's rows: those under the menu bar's and the tool bar's (its pictures read as two rows).
rows() { "$check" "$work/$1.bmp" | tail -n +4 | awk '{ print $2 }' | tr '\n' ' '; }
expect_rows() {
  [[ "$(rows "$1")" == "$2" ]] || { echo "$1: rows $(rows "$1"), not $2"; exit 1; }
}
# The form's rows of text, top to bottom: Title and its group box, Space Group, Crystallographic
# parameters and its group box (the cell grid), X-Rays, Neutrons, Wavelength, FWHM, Range,
# Background level, Size, Lorentzian, Gaussian, the supercell box, Random distortion, Ormsay,
# Number of Atoms, Atoms Information and its group box (the atoms grid), the note on Occ, the two list boxes, Work
# Directory, the Browse button, Output Data File. The group captions (Title, Crystallographic
# parameters, Size, Atoms Information) are never greyed.
shot start
expect_rows start "dark grey grey dark grey grey grey grey grey grey grey dark grey grey grey grey grey grey dark grey dark grey grey grey grey grey "
check_idle "$pid"
# New: the first tool-bar button, below the menu bar.
activate_window "$main"
xdotool mousemove --window "$main" 23 32 click 1
shot new
expect_rows new "dark dark dark dark dark dark dark dark dark dark dark dark dark dark dark grey grey dark dark grey dark dark dark dark dark dark "
read -r grid _ <<< "$("$check" "$work/new.bmp" 23)"
[[ "$grid" == grey ]] || { echo "the atoms grid is not greyed after New"; exit 1; }
read -r _ x y <<< "$("$check" "$work/new.bmp" 21)"
activate_window "$form"
for _ in 1 2 3; do xdotool mousemove --window "$form" "$x" "$y" click 1; sleep 0.2; done
shot three
read -r grid _ <<< "$("$check" "$work/three.bmp" 23)"
[[ "$grid" == dark ]] || { echo "the atoms grid did not open for 3 atoms"; exit 1; }
# Template from the File menu (its second item), named in its chooser by keys.
activate_window "$main"
xdotool mousemove --window "$main" 14 6 click 1
sleep 0.5
xdotool key --delay 100 Down Down Return
# The atom count typed: the form asks about its edits first, No drops them.
sleep 1
xdotool key alt+n
chooser="$(find_window "Saving Template for Powder Pattern Calculation")"
[[ -n "$chooser" ]] || { echo "no template chooser"; exit 1; }
activate_window "$chooser"
xdotool key --delay 30 ctrl+a
xdotool type --delay 30 "$work/run/srtio3.kvf"
xdotool key Return
timeout 5 bash -c "until [[ -f '$work/run/srtio3.kvf' ]]; do sleep 0.1; done" || { echo "no template written"; exit 1; }
# Filled from a job without a supercell: its atom-list box is off too.
shot template
expect_rows template "dark dark dark dark dark dark dark dark dark dark dark dark dark dark dark grey grey dark dark dark dark grey dark dark dark dark "
# Pattern Calculation: the menu bar's second item.
activate_window "$main"
xdotool mousemove --window "$main" 90 6 click 1
timeout 10 bash -c "until [[ -f '$work/plotter.txt' ]]; do sleep 0.1; done" || { echo "the plotter was not started"; cat "$work/err.txt"; exit 1; }
[[ "$(head -1 "$work/plotter.txt")" == "srtio3_gransim.dat" ]] || { echo "plotter arguments: $(cat "$work/plotter.txt")"; exit 1; }
if [[ -n "$pendrake" ]]; then
  timeout 5 bash -c "until [[ -s '$work/plotter.pid' ]]; do sleep 0.1; done" || { echo "Pendrake was not started"; exit 1; }
  plotter_pid="$(cat "$work/plotter.pid")"
  plotter=""
  for _ in $(seq 100); do
    plotter="$(xdotool search --onlyvisible --pid "$plotter_pid" 2> /dev/null | head -1 || true)"
    [[ -z "$plotter" ]] || break
    sleep 0.1
  done
  [[ -n "$plotter" ]] || { echo "no Pendrake window"; exit 1; }
  sleep 1  # placed and framed
  frame_on_screen "$plotter"
  # Gransim's bars end under the tool bar's pictures, the form's third row of dark pixels.
  bar_bottom=$(( $(xwininfo -id "$main" | sed -n 's/^ *Absolute upper-left Y: *//p') + $("$check" "$work/template.bmp" | sed -n 3p | awk '{ print $1 }') + 14 ))
  ptop=$(( $(xwininfo -id "$plotter" | sed -n 's/^ *Absolute upper-left Y: *//p') - $(xprop -id "$plotter" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | awk -F', *' '{ print $3 }') ))
  echo "Pendrake frame top $ptop, Gransim bars to $bar_bottom"
  ((ptop >= bar_bottom)) || { echo "Pendrake's frame (top $ptop) stands over Gransim's bars (to $bar_bottom)"; exit 1; }
  kill "$plotter_pid"
  wait_ok=0
  timeout 5 tail -s 0.1 --pid="$plotter_pid" -f /dev/null || wait_ok=1
  [[ $wait_ok -eq 0 ]] || { echo "Pendrake did not end"; exit 1; }
fi
[[ -f "$work/run/srtio3_gransim.dat" && -f "$work/run/srtio3.powder" ]] || { echo "no pattern or report"; ls "$work/run"; exit 1; }
# View Results: the menu bar's third item; its editor closes by its own close box.
activate_window "$main"
xdotool mousemove --window "$main" 200 6 click 1
editor="$(find_window "Gransim Text Editor")"
[[ -n "$editor" ]] || { echo "no results editor"; exit 1; }
click_close_box "$editor"
timeout 5 bash -c "while xdotool search --onlyvisible --name '^Gransim Text Editor\$' > /dev/null 2>&1; do sleep 0.1; done" ||
  { echo "the editor's close box did not close it"; exit 1; }
kill -0 "$pid" || { echo "Gransim ended with its editor"; exit 1; }
click_close_box "$main"
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Gransim still runs 2 s after its close box"; exit 1; }
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "Gransim ended with status $status"; cat "$work/err.txt"; exit 1; }
[[ -z "$(ls -A "$work/home" | grep -v -x -e .cache -e .config)" ]] || { echo "Gransim wrote settings:"; ls -A "$work/home"; exit 1; }
[[ "$(ls "$work/run" | tr '\n' ' ')" == "srtio3.kvf srtio3.powder srtio3_gransim.dat " ]] ||
  { echo "Gransim wrote other files:"; ls "$work/run"; exit 1; }
echo "gransim ok"
