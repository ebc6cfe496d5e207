#!/usr/bin/env bash
# wbrk2k on a real X server (1280x1024, no window manager), one case a run:
#   example     the PbSO4 example named on the command line runs at once; its .out, .sum and .prf
#               equal a console brk2k run (timing lines masked); the pane shows the banner and
#               the engine's lines, as text and as pixels; Exit ends it cleanly
#   missing     a missing control file ends its job in the stop box; the window stays for the
#               next command, and Exit ends it with status 0
#   unreadable  a data file that cannot be read: the stop box, the listing flushed, the window kept
#   window_manager  under openbox, after the example's job: idle in its loop at most 5 % of a core
#               over 5 s; the close box of the main window's frame ends it within 2 s with
#               status 0 and the last-directory file written
#   close_in_job  under openbox, the close box clicked as soon as the window shows: the request
#               waits for the job's end (the listing complete), then ends it as above
#   finish      the request file ends a 100-cycle job after its first cycle, Ls2 = -4 kept, the
#               listing says so before that cycle, and the listing, the summary and the pane's last
#               lines say that the user ended it at cycle 1 of 100
#   broken      a control file that cannot be read: the reason in the box, the folder kept, the
#               window kept
#   sequential  started without words where a series' files are, after a job in another folder:
#               the pane names the folder started in as the one it works in; Mode > Sequential,
#               Load, the dialog's codes typed without Browse, and the series runs there, its log
#               beside its files and nothing in the last job's folder
#   series_title  under openbox, the Sequential dialog's title bar holds its whole title: the
#               white of the title ends farther from the first button than the buttons stand
#               apart (a title cut in the middle fills its label up to the buttons)
#   run_wbrk2k.sh CASE WBRK2K BRK2K CHECK_TEXT_PIXELS CLIPBOARD_TEXT EXAMPLES
set -euo pipefail
case_name="$1"
wbrk2k="$2"
brk2k="$3"
check="$4"
clipboard="$5"
examples="$6"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$@"
mkdir -p "$work/home" "$work/console" "$work/window" "$work/missing" "$work/unreadable"
export HOME="$work/home"

# Starts wbrk2k in directory $1 with the other arguments; its id in $pid.
start_in() {
  local dir="$1"
  shift
  (cd "$dir" && exec "$wbrk2k" "$@" > "$work/out.txt" 2> "$work/err.txt") &
  pid=$!
}
# Presses Return in the box titled $1 and waits until it is gone.
answer_box() {
  local box
  box="$(find_window "$1")"
  [[ -n "$box" ]] || { echo "no box \"$1\""; cat "$work/err.txt"; exit 1; }
  xdotool windowfocus --sync "$box" key Return
  timeout 10 bash -c "while xdotool search --onlyvisible --name '^$1\$' > /dev/null 2>&1; do sleep 0.05; done"
}
# Masks what a run's clock decides: dates, times and the timer lines.
masked() { sed -E -e 's/[0-9]+\.[0-9]+ (seconds|minutes)/T \1/' -e 's/(Date|Time)[: =>]+[0-9/: .-]+/\1 T/g' "$1"; }

# Exit from the menu bar of window $1 by keyboard (Alt, then Left to its last item): a clean end.
exit_by_menu() {
  xdotool windowfocus --sync "$1" key alt
  sleep 0.1
  xdotool key Left Return
  wait_end
  [[ $status -eq 0 ]] || { echo "Exit ended with status $status"; exit 1; }
}
# Mode > Sequential (Mode is the third item from the end), then Load: the dialog, its id in $dialog.
open_sequential_dialog() {
  xdotool windowfocus --sync "$main" key alt
  sleep 0.1
  xdotool key Left Left Left Down
  sleep 0.3
  xdotool key Return
  sleep 0.3
  xdotool windowfocus --sync "$main" key alt
  sleep 0.1
  xdotool key Return
  dialog="$(find_window "Bremtok Sequential Options")"
  [[ -n "$dialog" ]] || { echo "no sequential dialog"; exit 1; }
}
# After a stop box the window stays, serving the menu.
exit_after_stop() {
  local main
  main="$(find_window "Bremtok Program")"
  [[ -n "$main" ]] || { echo "no main window after the stop box"; cat "$work/err.txt"; exit 1; }
  kill -0 "$pid" || { echo "wbrk2k ended with the stop box"; exit 1; }
  exit_by_menu "$main"
}

# Waits for the end of $pid; its status in $status.
wait_end() {
  status=0
  timeout 10 tail --pid="$pid" -f /dev/null
  wait "$pid" || status=$?
}

case "$case_name" in
example)
for d in console window; do cp "$examples/pbso4/pbso4.pcr" "$examples/pbso4/pbso4.dat" "$work/$d"; done
# The window finds the observations as brk2k does for the bare code.
(cd "$work/console" && "$brk2k" pbso4 > console.txt)
# The window opens once the job is done (the loop serves it from then on).
start_in "$work/window" pbso4.pcr
main="$(find_window "Bremtok Program")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
timeout 20 bash -c "until grep -q ' minutes' '$work/window/pbso4.sum' 2> /dev/null; do sleep 0.05; done"
sleep 0.2  # the listings closed
for ext in out sum prf; do
  diff <(masked "$work/console/pbso4.$ext") <(masked "$work/window/pbso4.$ext") > "$work/diff.txt" ||
    { echo "pbso4.$ext differs from the console run"; head -40 "$work/diff.txt"; exit 1; }
done
sleep 0.3  # the pane's first frame after the job
import -window "$main" "BMP3:$work/main.bmp"
# The output pane is the left part of the window, below the menu bar.
"$check" "$work/main.bmp" 1 8 40 95 2000
# The pane's text, copied as a user would: a click into it, select all, copy.
xdotool mousemove --window "$main" 100 300 click 1
xdotool windowfocus --sync "$main" key ctrl+a ctrl+c
"$clipboard" > "$work/pane.txt"
for line in " => ** PROGRAM Bremtok.2k (Version 5.90) **" " => (Multi_Pattern:  Linux-version)" \
    " => Reading control file *.PCR ..." " => Convergence reached at this CYCLE" " => END   Date:"; do
  grep -qF -- "$line" "$work/pane.txt" || { echo "the pane does not show \"$line\""; head -20 "$work/pane.txt"; exit 1; }
done
# Exit keeps the working directory and the code in the last-directory file.
exit_by_menu "$main"
[[ "$(cat "$HOME/.bks/bremtok.dir")" == "$work/window/"$'\n'"pbso4" ]] || { echo "last directory:"; cat "$HOME/.bks/bremtok.dir"; exit 1; }
;;
missing)
# The error box of the command line, then the engine's stop box.
cp "$examples/pbso4/pbso4.dat" "$work/missing"
start_in "$work/missing" missing.pcr pbso4.dat
answer_box "Error Message"
answer_box "Stop/Warning Box"
exit_after_stop
[[ ! -e "$work/missing/missing.pcr" ]] || { echo "missing.pcr was created"; exit 1; }
;;
unreadable)
# The stop box, and the listing holds what was written before it.
cp "$examples/pbso4/pbso4.pcr" "$work/unreadable"
: > "$work/unreadable/pbso4.dat"
start_in "$work/unreadable" pbso4.pcr
answer_box "Stop/Warning Box"
exit_after_stop
grep -q "PCR file code: pbso4" "$work/unreadable/pbso4.out" || { echo "the listing was not flushed"; exit 1; }
;;
window_manager | close_in_job)
start_window_manager
cp "$examples/pbso4/pbso4.pcr" "$examples/pbso4/pbso4.dat" "$work/window"
start_in "$work/window" pbso4.pcr
main="$(find_window "Bremtok Program")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
[[ $case_name == close_in_job ]] && click_close_box "$main"
timeout 20 bash -c "until grep -q ' minutes' '$work/window/pbso4.sum' 2> /dev/null; do sleep 0.05; done" ||
  { echo "the job did not end"; exit 1; }
if [[ $case_name == window_manager ]]; then
  sleep 1  # the pane and the plot drawn after the job
  check_idle "$pid"
  rm -f "$HOME/.bks/bremtok.dir"
  click_close_box "$main"
fi
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "wbrk2k still runs 2 s after its close box and the job"; exit 1; }
wait_end
[[ $status -eq 0 ]] || { echo "the close box ended wbrk2k with status $status"; exit 1; }
[[ "$(cat "$HOME/.bks/bremtok.dir" 2> /dev/null)" == "$work/window/"$'\n'"pbso4" ]] ||
  { echo "last directory:"; cat "$HOME/.bks/bremtok.dir"; exit 1; }
;;
finish)
# A finish request in the job's folder from the start: the window job ends after its first
# cycle of 100, the refined control file keeps Ls2 = -4, and the program goes on to its loop.
mkdir -p "$work/finish"
cp "$examples/pbso4/pbso4.pcr" "$examples/pbso4/pbso4.dat" "$work/finish"
sed -i -E -e '/^!NCY/{n;s/^ *20 +0\.10 /100  0.00 /}' -e '/^!Ipr Ppl Ioc Mat Pcr Ls1 Ls2/{n;s/^(( +[-0-9]+){6})   4/\1  -4/}' \
  "$work/finish/pbso4.pcr"
grep -q '^100  0.00 ' "$work/finish/pbso4.pcr" && grep -q '^   0   0   1   0   1   0  -4' "$work/finish/pbso4.pcr" ||
  { echo "the example's lines have moved"; exit 1; }
echo "BREMTOK FINISH REQUIRED" > "$work/finish/bremtok.tmp"
start_in "$work/finish" pbso4.pcr
main="$(find_window "Bremtok Program")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
timeout 20 bash -c "until grep -q 'Run finished at' '$work/finish/pbso4.sum' 2> /dev/null; do sleep 0.05; done"
sleep 0.2
cycles="$(grep -c 'CYCLE No.:' "$work/finish/pbso4.out")"
[[ "$cycles" == 1 ]] || { echo "the finish request left $cycles cycles"; exit 1; }
# The listing said so before the first cycle.
said="$(grep -n 'asks BREMTOK FINISH REQUIRED' "$work/finish/pbso4.out" | head -1 | cut -d: -f1)"
first="$(grep -n 'CYCLE No.:' "$work/finish/pbso4.out" | head -1 | cut -d: -f1)"
[[ -n "$said" && $said -lt $first ]] || { echo "the listing does not say the request before the first cycle"; exit 1; }
ls2="$(awk '/^!Ipr/ { for (i = 1; i <= NF; ++i) if ($i == "Ls2") k = i; getline; print $k; exit }' "$work/finish/pbso4.pcr")"
[[ "$ls2" == -4 ]] || { echo "the refined control file has Ls2 = $ls2"; exit 1; }
# The listing, the summary and the pane's last lines say that the user ended it, and when.
ended=" => The user ended the refinement at cycle 1 of 100: BREMTOK FINISH REQUIRED in bremtok.tmp"
for f in out sum; do
  grep -qxF -- "$ended" "$work/finish/pbso4.$f" || { echo "pbso4.$f does not say the user ended the run"; exit 1; }
done
sleep 0.3
xdotool mousemove --window "$main" 100 300 click 1
xdotool windowfocus --sync "$main" key ctrl+a ctrl+c
"$clipboard" > "$work/pane.txt"
[[ "$(grep -v '^ *$' "$work/pane.txt" | tail -2 | head -1)" == "$ended" ]] ||
  { echo "the pane does not end saying the user ended the run"; tail -5 "$work/pane.txt"; exit 1; }
kill -0 "$pid" || { echo "wbrk2k ended with its job"; exit 1; }
exit_by_menu "$main"
;;
broken)
# A control file that cannot be read: the box itself says why (its lines under the first; the
# words themselves are read from the kit's recorded boxes in gui_tests), the window stays, and
# the last-directory file keeps the folder.
mkdir -p "$work/broken"
cp "$examples/pbso4/pbso4.pcr" "$examples/pbso4/pbso4.dat" "$work/broken"
sed -i -E '/^!NCY/{n;s/^ *20 /  x /}' "$work/broken/pbso4.pcr"
start_in "$work/broken" pbso4.pcr
box="$(find_window "Stop/Warning Box")"
[[ -n "$box" ]] || { echo "no stop box"; cat "$work/err.txt"; exit 1; }
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$box")"
# One line and its button take under 120 pixels; the reason adds five lines.
[[ "$HEIGHT" -ge 150 ]] || { echo "the box is $HEIGHT pixels tall: no reason in it"; exit 1; }
import -window "$box" "BMP3:$work/box.bmp"
# Text beside the icon and left of the button, below the first line.
"$check" "$work/box.bmp" 12 30 75 70 1500
answer_box "Stop/Warning Box"
exit_after_stop
[[ "$(cat "$HOME/.bks/bremtok.dir")" == "$work/broken/"$'\n'"pbso4" ]] || { echo "last directory:"; cat "$HOME/.bks/bremtok.dir"; exit 1; }
;;
sequential)
mkdir -p "$work/lastjob" "$work/series" "$HOME/.bks"
printf '%s\n%s\n' "$work/lastjob/" old > "$HOME/.bks/bremtok.dir"
cp "$examples/nacl/nacl.pcr" "$work/series/run1.pcr"
for n in 1 2; do cp "$examples/nacl/nacl.dat" "$work/series/scan$n.dat"; done
start_in "$work/series"
main="$(find_window "Bremtok Program")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
sleep 0.5
xdotool mousemove --window "$main" 100 300 click 1
xdotool windowfocus --sync "$main" key ctrl+a ctrl+c
"$clipboard" > "$work/pane.txt"
grep -qxF " => Working in the folder: $work/series/" "$work/pane.txt" ||
  { echo "the pane does not say which folder it works in"; cat "$work/pane.txt"; exit 1; }
open_sequential_dialog
# The control file's code as typed (the first field), past Browse the data files' code, then the
# range 1 to 2 (the spin fields after the extension).
xdotool windowfocus --sync "$dialog" type --delay 20 run1
xdotool key Tab Tab
xdotool type --delay 20 scan
xdotool key Tab Tab ctrl+a
xdotool type 1
xdotool key Tab ctrl+a
xdotool type 2
# OK, the first of the last row's buttons.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --window "$dialog" 50 $((HEIGHT - 22)) click 1
# The log holds one job a data file.
timeout 30 bash -c "until [[ \$(grep -c 'END   Date' '$work/series/run1.log' 2> /dev/null) -ge 2 ]]; do sleep 0.1; done" ||
  { echo "no series of both data files in $work/series"; ls "$work/series" "$work/lastjob"; exit 1; }
[[ -z "$(ls -A "$work/lastjob")" ]] || { echo "files in the last job's folder:"; ls "$work/lastjob"; exit 1; }
sleep 0.5
exit_by_menu "$main"
;;
series_title)
start_window_manager
start_in "$work/window"
main="$(find_window "Bremtok Program")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
sleep 0.5
open_sequential_dialog
sleep 0.5
ax="$(xwininfo -id "$dialog" | sed -n 's/^ *Absolute upper-left X: *//p')"
ay="$(xwininfo -id "$dialog" | sed -n 's/^ *Absolute upper-left Y: *//p')"
w="$(xwininfo -id "$dialog" | sed -n 's/^ *Width: *//p')"
IFS=", " read -r left right top _ <<< "$(xprop -id "$dialog" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p')"
import -window root "$work/screen.bmp"
# The title bar's columns, "#" where white stands (the title, the icon, the buttons' marks).
columns="$(convert "$work/screen.bmp" -crop "$((w + left + right))x$((top - 6))+$((ax - left))+$((ay - top + 3))" +repage \
  -colorspace gray -threshold 85% txt:- | tail -n +2 |
  awk -F'[,:]' '{ if ($0 ~ /\(255\)|#FFFFFF|white/) w[$1] = 1; if ($1 > m) m = $1 }
                END { for (i = 0; i <= m; ++i) printf "%s", (i in w) ? "#" : "."; print "" }')"
echo "title bar: $columns"
# The runs of white apart by at least 8 columns (more than a blank between words): the icon, the title, the three buttons.
read -r -a gaps <<< "$(awk '{ n = split($0, c, ""); run = 0; seen = 0
  for (i = 1; i <= n; ++i) { if (c[i] == "#") { if (seen && run >= 8) printf "%d ", run; seen = 1; run = 0 } else ++run }
  print "" }' <<< "$columns")"
[[ ${#gaps[@]} -eq 4 ]] || { echo "no icon, title and three buttons in the title bar: gaps ${gaps[*]}"; exit 1; }
[[ ${gaps[1]} -gt $((gaps[2] + 4)) ]] ||
  { echo "the title reaches the buttons (${gaps[1]} px before them, ${gaps[2]} between them): cut"; exit 1; }
kill "$pid"
wait "$pid" 2> /dev/null || true
;;
*) echo "no case $case_name"; exit 2 ;;
esac
echo "wbrk2k $case_name ok"
