# gnormix as a process under openbox on Xvfb, on a .red file of a rutile crystal and its reflections:
# idle in its loop at most 5 % of a core over 5 s; a cell of five numbers typed and Save chosen
# from the File menu shows the error box and draws the cell field in red (the colour the headless
# checks give, FF8080), which was nowhere before; Run from the menu bar runs nothing on a form
# that fails its check, then saves the form and runs the real Normix: without its reflection
# file it stops and the box says so, with it its report and
# then, from the View menu, its merged intensities show in text windows that their own close
# boxes close; with the report shown again the form takes an edit, and the main window's close
# box, at its first click, asks about it and ends the program within 2 s with status 0 (gnormix
# keeps no settings file).
#   run_gnormix.sh GNORMIX NORMIX CHECK_TEXT_PIXELS HKL_FILE
set -euo pipefail
gnormix="$1"
normix="$2"
check_text="$3"
hkl="$4"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$@"
mkdir -p "$work/job" "$work/suite"
ln -s "$normix" "$work/suite/Normix"
cp "$hkl" "$work/job/rutile.hkl"
printf 'TITLE Rutile\nINPFIL rutile.hkl\nOUTFIL rut\nCELL 4.5937 4.5937 2.9587 90 90 90\nSPGR P 42/m n m\nWAVE 1.0\nHKL_T 1\n' \
  > "$work/job/rut.red"
start_window_manager
(cd "$work/job" && BREMTOK="$work/suite" exec "$gnormix" rut.red > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
main="$(find_window "GUI Normix Program")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
# The form is the main window's content, no window of its own.
! xdotool search --onlyvisible --name "^Normix Input Data\$" > /dev/null || { echo "the form stands in a window of its own"; exit 1; }
dialog="$main"
sleep 0.5
check_idle "$pid"

# Pixels of the failed-check colour in the form.
red_pixels() {
  import -window "$dialog" "BMP3:$work/dialog.bmp"
  convert "$work/dialog.bmp" txt:- | grep -ci "#FF8080" || true
}
# A menu bar entry of the main window, at x pixels from its left edge.
menu_bar() {
  activate_window "$main"
  xdotool mousemove --window "$main" "$1" 8 click 1
  sleep 0.3
}
before="$(red_pixels)"
[[ $before -eq 0 ]] || { echo "$before pixels of the failed-check colour before any check"; exit 1; }

# The cell field, three after the first one; Save is the File menu's third item.
activate_window "$dialog"
for _ in 1 2 3; do xdotool key --window "$dialog" Tab; sleep 0.05; done
xdotool key --window "$dialog" ctrl+a
xdotool type --window "$dialog" "5 5 5 90 90"
menu_bar 20
xdotool key Down Down Down Return
box="$(find_window "Error Message" || true)"
[[ -n "$box" ]] || { echo "no error box after Save with a bad cell"; cat "$work/err.txt"; exit 1; }
sleep 0.3
after="$(red_pixels)"
echo "failed check: $after pixels of FF8080 in the dialog"
[[ $after -ge 2000 ]] || { echo "the cell field is not drawn in red after the failed check"; exit 1; }
activate_window "$box"
xdotool key Return
timeout 5 bash -c "while xdotool search --onlyvisible --name '^Error Message\$' > /dev/null 2>&1; do sleep 0.05; done" ||
  { echo "the error box stays"; exit 1; }

# Run > Run Normix (the menu bar's second entry) checks the form first: with the cell still wrong it runs
# nothing and says why.
menu_bar 56
xdotool key Down Return
box="$(find_window "Error Message" || true)"
[[ -n "$box" ]] || { echo "no error box after Run with a bad cell"; cat "$work/err.txt"; exit 1; }
[[ ! -e "$work/job/rut.out" ]] || { echo "Normix ran on a form that failed its check"; exit 1; }
activate_window "$box"
xdotool key Return
timeout 5 bash -c "while xdotool search --onlyvisible --name '^Error Message\$' > /dev/null 2>&1; do sleep 0.05; done" ||
  { echo "the error box stays"; exit 1; }

# The cell typed back whole, the reflection file away: Run saves the form and runs Normix,
# which stops, and its reason shows in the box.
activate_window "$dialog"
xdotool key --window "$dialog" ctrl+a
xdotool type --window "$dialog" "4.5937 4.5937 2.9587 90 90 90"
mv "$work/job/rutile.hkl" "$work/rutile.hkl"
menu_bar 56
xdotool key Down Return
box="$(find_window "Error Message" || true)"
[[ -n "$box" ]] || { echo "no error box after a failed run"; cat "$work/out.txt"; exit 1; }
grep -q "rutile.hkl not found" "$work/out.txt" || { echo "Normix's console lines are not passed on"; exit 1; }
activate_window "$box"
xdotool key Return
timeout 5 bash -c "while xdotool search --onlyvisible --name '^Error Message\$' > /dev/null 2>&1; do sleep 0.05; done" ||
  { echo "the error box stays"; exit 1; }

# With its reflections back, Run shows Normix's report in a text window.
mv "$work/rutile.hkl" "$work/job/rutile.hkl"
menu_bar 56
xdotool key Down Return
report="$(find_window "Normix Text Editor" || true)"
[[ -n "$report" ]] || { echo "no report window after Run"; cat "$work/err.txt" "$work/out.txt"; exit 1; }
[[ -s "$work/job/rut.out" && -s "$work/job/rut.int" ]] || { echo "Normix wrote no rut.out or rut.int"; exit 1; }
sleep 0.5
import -window "$report" "BMP3:$work/report.bmp"
"$check_text" "$work/report.bmp" 2 2 60 60 2000 || { echo "the report window shows no text"; exit 1; }
click_close_box "$report"
timeout 5 bash -c "while xdotool search --onlyvisible --name '^Normix Text Editor\$' > /dev/null 2>&1; do sleep 0.05; done" ||
  { echo "the report window is still shown after its close box"; exit 1; }
kill -0 "$pid" 2> /dev/null || { echo "gnormix ended with the report window"; exit 1; }

# View, its third item: the merged intensities.
menu_bar 96
xdotool key Down Down Down Return
view="$(find_window "Normix Text Editor" || true)"
[[ -n "$view" ]] || { echo "no window of the intensity file"; exit 1; }
sleep 0.5
import -window "$view" "BMP3:$work/view.bmp"
"$check_text" "$work/view.bmp" 2 2 60 60 2000 || { echo "the intensity window shows no text"; exit 1; }
click_close_box "$view"
timeout 5 bash -c "while xdotool search --onlyvisible --name '^Normix Text Editor\$' > /dev/null 2>&1; do sleep 0.05; done" ||
  { echo "the intensity window is still shown after its close box"; exit 1; }

# The report stands beside the form, which still takes an edit: the main window's first click
# of its close box asks about a cell typed while the report shows; No ends it without a save.
menu_bar 96
xdotool key Down Return
report="$(find_window "Normix Text Editor" || true)"
[[ -n "$report" ]] || { echo "no report window from the View menu"; exit 1; }
activate_window "$dialog"
xdotool key --window "$dialog" ctrl+a
xdotool type --window "$dialog" "4.6 4.6 2.96 90 90 90"
click_close_box "$main"
sleep 0.5
kill -0 "$pid" 2> /dev/null || { echo "gnormix ended at its close box without asking about the edit"; exit 1; }
xdotool key alt+n
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "gnormix still runs 2 s after its close box"; exit 1; }
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "the close box ended gnormix with status $status"; cat "$work/err.txt"; exit 1; }
echo "gnormix under openbox: idle, a failed check in red, Normix's report and intensities, the close boxes"
