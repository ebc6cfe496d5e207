#!/usr/bin/env bash
# tvk as a process under openbox on Xvfb, on a file of a fresh folder: the window's geometry, the
# tool bar's pictures and the eight status fields read in pixels, at most 5 % of a core idle over
# 5 s, and as little while a refinement run is open (a stub that stays until it is told to end,
# as wbrk2k's window stays after its job), serving a resize and the Run Editor button meanwhile;
# the run's end leaves no zombie; the built-in editor's close box closes it alone (a second Run
# Editor opens it again); text typed into it, at its close box: the question, Yes, the file
# saved with it; the main window's close box: the quit question, Yes, the end within 2 s
# with status 0 and tvk.set written with the folder as its last directory.
#   run_tvk.sh TVK CHECK_PIXELS
set -euo pipefail
tvk="$1"
check="$2"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$@"
mkdir -p "$work/home" "$work/run"
export HOME="$work/home"
echo "COMM" > "$work/run/ab.pcr"
touch "$work/run/ab.dat"
# The refinement program the run starts: a stub in the suite directory, marking its start and
# end, that stays until the file "closed" appears (its window closed by the user).
mkdir -p "$work/suite"
printf '#!/bin/sh\ntouch started\nwhile [ ! -e closed ]; do sleep 0.05; done\ntouch ended\n' > "$work/suite/wbrk2k"
chmod +x "$work/suite/wbrk2k"
export BREMTOK="$work/suite"
start_window_manager
(cd "$work/run" && exec "$tvk" ab.pcr > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
main="$(find_window "Bremtok Suite ToolBar")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
sleep 1  # the first paint
width="$(xwininfo -id "$main" | sed -n 's/^ *Width: *//p')"
height="$(xwininfo -id "$main" | sed -n 's/^ *Height: *//p')"
echo "window: ${width} x ${height}"
[[ $width -eq 1024 ]] || { echo "the window is $width pixels wide, not 1024"; exit 1; }
[[ $height -le 160 ]] || { echo "the window is $height pixels high: more than its bars"; exit 1; }
import -window "$main" "BMP3:$work/tvk.bmp"
# The buttons' picture colours: grey 3, blue 5, red 8, green 5; the purple ones (VESTA's and the
# user tools') stand greyed, drawn in the disabled style: no settings give their programs.
"$check" "$work/tvk.bmp" toolbar 414141=3 1f5f9f=5 8f2f1f=8 2f7f2f=5 6f3f8f=0
"$check" "$work/tvk.bmp" status 1200 4350 650 1400 410 560 425 1005
check_idle "$pid"
# Run Bremtok (the third red button): ab.dat beside ab.pcr, so the stub starts at once.
read -r bx by <<< "$("$check" "$work/tvk.bmp" button 8f2f1f 3)" || { echo "no Run Bremtok button"; exit 1; }
xdotool mousemove --window "$main" "$bx" "$by" click 1
timeout 5 bash -c "until [[ -e '$work/run/started' ]]; do sleep 0.05; done" || { echo "the run did not start"; exit 1; }
before="$(awk '{ print $14 + $15 }' "/proc/$pid/stat")"
xdotool windowsize --sync "$main" 1200 "$height"
sleep 0.5
import -window "$main" "BMP3:$work/waiting.bmp"
sleep 1.5
used=$(($(awk '{ print $14 + $15 }' "/proc/$pid/stat") - before))
limit=$(($(getconf CLK_TCK) * 2 / 20))
echo "while the run is open: $used ticks in 2 s (at most $limit)"
[[ $used -le $limit ]] || { echo "following the run used $used ticks in 2 s"; exit 1; }
# The resize was served during the run: the status fields stand where 1200 pixels put them, the widened strip drawn too.
"$check" "$work/waiting.bmp" status 1200 4350 650 1400 410 560 425 1005
# The tool bar takes clicks while the run is open: Run Editor opens the kit's editor.
xdotool mousemove --window "$main" 62 40 click 1
editor="$(find_window "Bremtok Suite Editor")"
[[ -n "$editor" ]] || { echo "no editor window while the run is open: tvk waits for it"; exit 1; }
[[ ! -e "$work/run/ended" ]] || { echo "the run ended before the editor was asked for"; exit 1; }
click_close_box "$editor"
timeout 5 bash -c "while xdotool search --onlyvisible --name '^Bremtok Suite Editor\$' > /dev/null 2>&1; do sleep 0.05; done" ||
  { echo "the editor window stays after its close box"; exit 1; }
touch "$work/run/closed"
timeout 5 bash -c "until [[ -e '$work/run/ended' ]]; do sleep 0.05; done" || { echo "the run did not end"; exit 1; }
# The ended run is reaped at once, with no other start: no zombie child of tvk.
timeout 5 bash -c "while ps --ppid $pid -o stat= | grep -q Z; do sleep 0.05; done" || { echo "the ended run stays a zombie"; ps --ppid "$pid" -o pid=,stat=,comm=; exit 1; }
kill -0 "$pid" || { echo "tvk ended with the run"; exit 1; }
# Run Editor, the second button (no Editor set: the kit's editor on ab.pcr); its close box.
for round in 1 2; do
  xdotool mousemove --window "$main" 62 40 click 1
  editor="$(find_window "Bremtok Suite Editor")"
  [[ -n "$editor" ]] || { echo "no editor window (round $round)"; cat "$work/err.txt"; exit 1; }
  if [[ $round -eq 2 ]]; then
    eval "$(xdotool getwindowgeometry --shell "$editor")"
    xdotool mousemove --window "$editor" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
    xdotool key ctrl+End
    xdotool type --delay 20 "COMM typed"
  fi
  click_close_box "$editor"
  if [[ $round -eq 2 ]]; then
    box="$(find_window "Save Edits")"
    [[ -n "$box" ]] || { echo "typed text dropped at the editor's close box without a question"; exit 1; }
    xdotool windowfocus --sync "$box" key Return
    [[ "$(cat "$work/run/ab.pcr")" == $'COMM\nCOMM typed' ]] || { echo "ab.pcr after Yes:"; cat "$work/run/ab.pcr"; exit 1; }
  fi
  timeout 5 bash -c "while xdotool search --onlyvisible --name '^Bremtok Suite Editor\$' > /dev/null 2>&1; do sleep 0.05; done" ||
    { echo "the editor window stays after its close box"; exit 1; }
  kill -0 "$pid" || { echo "the editor's close box ended tvk"; exit 1; }
done
click_close_box "$main"
box="$(find_window "Exit")"
[[ -n "$box" ]] || { echo "no quit question"; exit 1; }
xdotool windowfocus --sync "$box" key Return
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "tvk still runs 2 s after Yes"; exit 1; }
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "tvk ended with status $status"; cat "$work/err.txt"; exit 1; }
grep -qx "  LastDirectory = $work/run" "$HOME/.bks/tvk.set" || { echo "tvk.set:"; cat "$HOME/.bks/tvk.set"; exit 1; }
echo "tvk ok"
