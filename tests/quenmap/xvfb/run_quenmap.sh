#!/usr/bin/env bash
# Quenmap as a process under openbox on Xvfb, started bare in a fresh folder: the start screen's
# background in the colour quenmap.set gives palette entry 0 and its blue texts, read in pixels;
# at most 5 % of a core idle over 5 s; the main window's close box ends it within 2 s with
# status 0 (nothing changed: no question), .quenmap_dir written with the folder and quenmap.set
# left as it was.
# Then on a job in another folder: the argument's folder is where fourier runs, its map opens
# the graphics window (black, with contour lines) whose close box ends Quenmap within 2 s. On a
# command file that asks for no map, the run's box and then the menu: the listing viewer's close
# box ends only it and a new one opens after; the input dialog's close box cancels it; its eight tabs, switched by keys,
# show eight different pictures; at the main window's close box the question on the confirmed
# edits, answered yes, and the save write the command file and end Quenmap.
# Last, while fourier runs a longer job, Quenmap uses at most 5 % of a core; after it, one close
# box ends Quenmap.
#   run_quenmap.sh QUENMAP FOURIER P-1.FOU
set -euo pipefail
quenmap="$1"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1024x768x24 "$0" "$@"
mkdir -p "$work/home/.bks" "$work/run"
export HOME="$work/home"
unset BREMTOK QUENMAP
# Background red 32, green 160, blue 96 packed as red + 256 green + 65536 blue: 0x20a060 on screen.
background=$((32 + 256 * 160 + 65536 * 96))
printf '!---- Background /Foreground ----!\n%20d%20d\n!---- Levels ----!\n  4\n' "$background" 0 > "$HOME/.bks/quenmap.set"
cp "$HOME/.bks/quenmap.set" "$work/settings.before"
start_window_manager
(cd "$work/run" && exec "$quenmap" > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
main="$(find_window "Quenmap Program")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
sleep 1  # the first paint
import -window "$main" "BMP3:$work/quenmap.bmp"
count() { convert "$work/quenmap.bmp" -fill black +opaque "#$1" -fill white -opaque "#$1" -format "%[fx:mean*w*h]" info:; }
total="$(convert "$work/quenmap.bmp" -format "%[fx:w*h]" info:)"
back="$(count 20a060)"
blue="$(count 0000ff)"
echo "pixels: $total, background $back, blue $blue"
awk -v b="$back" -v t="$total" 'BEGIN { exit !(b > 0.4 * t) }' || { echo "the start screen is not in the background colour"; exit 1; }
awk -v b="$blue" 'BEGIN { exit !(b > 200) }' || { echo "no blue texts on the start screen"; exit 1; }
check_idle "$pid"
click_close_box "$main"
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Quenmap still runs 2 s after its close box"; exit 1; }
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "Quenmap ended with status $status"; cat "$work/err.txt"; exit 1; }
[[ "$(cat "$HOME/.quenmap_dir")" == "$work/run" ]] || { echo ".quenmap_dir:"; cat "$HOME/.quenmap_dir"; exit 1; }
cmp -s "$HOME/.bks/quenmap.set" "$work/settings.before" || { echo "quenmap.set changed without a question"; exit 1; }
# ---- On a job in another folder: the run, the listing viewer's close box, the input dialog's
# tabs switched by keys, and at the close box the question and the save of the confirmed edits.
fourier="$2"
mkdir -p "$work/job" "$work/suite" "$work/start"
ln -s "$fourier" "$work/suite/fourier"
export BREMTOK="$work/suite"
cp "$3" "$work/job/p-1.fou"
printf 'title xvfb job\ncell 6.3 7.1 5.9 81 97 104\nspgr P -1\ngrid 16 16 16\nfourier patt fcsq\nfile fou p-1.fou\nfile bin\nend\n' > "$work/job/job.inp"
(cd "$work/start" && exec "$quenmap" ../job/job.inp > "$work/out2.txt" 2> "$work/err2.txt") &
pid=$!
# The graphics window's title names the map.
main="$(find_window "Quenmap Program: xvfb job")"
[[ -n "$main" ]] || { echo "no main window on the job"; cat "$work/err2.txt"; exit 1; }
[[ -f "$work/job/job.bin" && -f "$work/job/job.fout" ]] || { echo "fourier did not run in the job's folder"; ls "$work/job"; exit 1; }
sleep 1
import -window "$main" "BMP3:$work/graphics.bmp"
total="$(convert "$work/graphics.bmp" -format "%[fx:w*h]" info:)"
dark="$(convert "$work/graphics.bmp" -fill white +opaque "#000000" -fill black -opaque "#000000" -negate -format "%[fx:mean*w*h]" info:)"
awk -v d="$dark" -v t="$total" 'BEGIN { exit !(d > 0.4 * t && d < 0.995 * t) }' ||
  { echo "the graphics window shows $dark black pixels of $total"; exit 1; }
click_close_box "$main"
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Quenmap still runs 2 s after the graphics window's close box"; exit 1; }
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "Quenmap ended with status $status at the graphics window's close box"; cat "$work/err2.txt"; exit 1; }
# The same job without its file bin line: fourier runs and writes its listing, but no map; the
# command file's edits and runs stay on offer in the menu.
grep -v "^file bin" "$work/job/job.inp" > "$work/job/nomap.inp"
(cd "$work/start" && exec "$quenmap" ../job/nomap.inp > "$work/out2.txt" 2> "$work/err2.txt") &
pid=$!
box="$(find_window "Error Message")"
[[ -n "$box" ]] || { echo "no box for the map not written"; cat "$work/err2.txt"; exit 1; }
activate_window "$box"
xdotool key Return
main="$(find_window "Quenmap Program")"
[[ -n "$main" ]] || { echo "no main window on the command file"; cat "$work/err2.txt"; exit 1; }
[[ -f "$work/job/nomap.fout" ]] || { echo "fourier did not run on nomap.inp"; ls "$work/job"; exit 1; }
sleep 0.5
menu() { activate_window "$main"; xdotool key --clearmodifiers --delay 80 "$@"; sleep 0.5; }
# Output Fourier, the second item of Calculations: its child window, then its close box.
menu alt+c Down Return
viewer="$(find_window "View of calculations")"
[[ -n "$viewer" ]] || { echo "no listing viewer"; exit 1; }
click_close_box "$viewer"
timeout 2 bash -c "while xdotool search --onlyvisible --name '^View of calculations\$' > /dev/null; do sleep 0.1; done" ||
  { echo "the viewer's close box did not close it"; exit 1; }
kill -0 "$pid" || { echo "Quenmap ended with the viewer"; exit 1; }
# Known gone: Output Fourier opens a new viewer.
menu alt+c Down Return
viewer="$(find_window "View of calculations")"
[[ -n "$viewer" ]] || { echo "no second listing viewer"; exit 1; }
click_close_box "$viewer"
sleep 0.5
# Edit, Cell Parameters: the dialog's close box acts as its Cancel, Quenmap goes on.
menu alt+e c
dialog="$(find_window "Input Data")"
[[ -n "$dialog" ]] || { echo "no input dialog"; exit 1; }
click_close_box "$dialog"
timeout 5 bash -c "while xdotool search --onlyvisible --name '^Input Data\$' > /dev/null; do sleep 0.1; done" ||
  { echo "the input dialog's close box did not close it"; exit 1; }
kill -0 "$pid" || { echo "Quenmap ended with the input dialog's close box"; exit 1; }
xdotool mousemove 0 0  # a pointer left on a close box would not be moved there again
# Edit, Cell Parameters again: the dialog on its tab; each tab shown by ctrl+Tab, one picture each.
menu alt+e c
dialog="$(find_window "Input Data")"
[[ -n "$dialog" ]] || { echo "no input dialog"; exit 1; }
activate_window "$dialog"
sleep 0.5
xdotool key --window "$dialog" Tab
for i in 1 2 3 4 5 6 7 8; do
  sleep 0.4
  import -window "$dialog" "BMP3:$work/tab$i.bmp"
  xdotool key --window "$dialog" ctrl+Tab
done
distinct="$(for i in 1 2 3 4 5 6 7 8; do convert "$work/tab$i.bmp" rgb:- | md5sum; done | sort -u | wc -l)"
echo "tab pictures: $distinct distinct of 8"
[[ $distinct -eq 8 ]] || { echo "the tabs do not each show their own fields"; exit 1; }
# A new title typed into the dialog's first row, then OK, the first button of the row at the
# dialog's foot, from its left margin: the edits confirmed.
dx="$(xwininfo -id "$dialog" | sed -n 's/^ *Absolute upper-left X: *//p')"
dy="$(xwininfo -id "$dialog" | sed -n 's/^ *Absolute upper-left Y: *//p')"
dw="$(xwininfo -id "$dialog" | sed -n 's/^ *Width: *//p')"
dh="$(xwininfo -id "$dialog" | sed -n 's/^ *Height: *//p')"
xdotool mousemove --sync $((dx + dw / 2)) $((dy + 20)) click 1
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 20 "xvfb job edited"
xdotool mousemove --sync $((dx + 40)) $((dy + dh - 22)) click 1
timeout 5 bash -c "while xdotool search --onlyvisible --name '^Input Data\$' > /dev/null; do sleep 0.1; done" ||
  { echo "OK did not close the input dialog"; exit 1; }
# The close box asks to save the edits: yes, and the save selector takes a new name.
click_close_box "$main"
# The box has no title of its own: it holds the focus, Yes its default button.
sleep 1
xdotool key Return
selector="$(find_window "Save Input Data")"
[[ -n "$selector" ]] || { echo "no save selector"; exit 1; }
activate_window "$selector"
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 20 "$work/job/saved.inp"
xdotool key Return
timeout 3 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Quenmap still runs after the save"; exit 1; }
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "Quenmap ended with status $status"; cat "$work/err2.txt"; exit 1; }
grep -q "^ Title  xvfb job edited" "$work/job/saved.inp" && grep -q "^ File fou p-1.fou$" "$work/job/saved.inp" ||
  { echo "saved.inp:"; cat "$work/job/saved.inp"; exit 1; }
[[ "$(cat "$HOME/.quenmap_dir")" == "$work/job" ]] || { echo ".quenmap_dir after the job:"; cat "$HOME/.quenmap_dir"; exit 1; }
# ---- While fourier runs (a grid of 192 cubed, about a second), Quenmap's wait serves repaints
# only: at most 5 % of a core over the child's life.
printf 'title big\ncell 6.3 7.1 5.9 81 97 104\nspgr P -1\ngrid 192 192 192\nfourier patt fcsq\nfile fou p-1.fou\nfile bin\nend\n' \
  > "$work/job/big.inp"
(cd "$work/job" && exec "$quenmap" big.inp > "$work/out3.txt" 2> "$work/err3.txt") &
pid=$!
child=""
for _ in $(seq 500); do
  child="$(pgrep -P "$pid" -x fourier || true)"
  [[ -n "$child" ]] && break
  sleep 0.01
done
[[ -n "$child" ]] || { echo "fourier was not seen running"; cat "$work/err3.txt"; exit 1; }
before="$(awk '{ print $14 + $15 }' "/proc/$pid/stat")"
start="$(date +%s%N)"
while kill -0 "$child" 2> /dev/null && [[ "$(awk '{ print $3 }' "/proc/$child/stat" 2> /dev/null)" != Z ]]; do sleep 0.01; done
used=$(($(awk '{ print $14 + $15 }' "/proc/$pid/stat") - before))
elapsed_ticks=$((($(date +%s%N) - start) * $(getconf CLK_TCK) / 1000000000))
limit=$((elapsed_ticks * 5 / 100 > 1 ? elapsed_ticks * 5 / 100 : 1))
echo "waiting on fourier: $used ticks in $elapsed_ticks (at most $limit)"
[[ $used -le $limit ]] || { echo "the wait on fourier used $used ticks of $elapsed_ticks"; exit 1; }
main="$(find_window "Quenmap Program: big")"
[[ -n "$main" ]] || { echo "no main window after the long run"; cat "$work/err3.txt"; exit 1; }
# One close box ends Quenmap.
sleep 1
click_close_box "$main"
timeout 5 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Quenmap still runs after the long run's close box"; exit 1; }
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "Quenmap ended with status $status after the long run"; cat "$work/err3.txt"; exit 1; }
echo "quenmap ok"
