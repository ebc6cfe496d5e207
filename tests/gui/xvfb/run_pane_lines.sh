#!/usr/bin/env bash
# wbrk2k's output pane under openbox on a screen of the size given (1280x800, 1600x1000), its
# window as the program opens it: the pane shows its lines whole, each line's ink reaching where
# its last character stands (read from the pixels of the window, the pane's text copied as the
# user copies it):
#   series   "wbrk2k cyc run scan 1 3": the series' summary lines and their ": Chi2 =" values
#   request  the example's job, Ls2 = -4, with a finish request in the folder BREMTOK names: the
#            line that names the request file
#   dialog_series  started without words, a series through the Sequential dialog: the plot's
#            frame at least a quarter of the window wide
#   run_pane_lines.sh CASE SCREEN WBRK2K CHECK_TEXT_LINES CLIPBOARD_TEXT EXAMPLES
set -euo pipefail
case_name="$1" screen="$2" wbrk2k="$3" check="$4" clipboard="$5" examples="$6"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" "${screen}x24" "$0" "$@"
mkdir -p "$work/home" "$work/run"
export HOME="$work/home"
start_window_manager

# Starts wbrk2k in the run folder with the words given; its id in $pid, its window in $main.
start() {
  (cd "$work/run" && exec "$wbrk2k" "$@" > "$work/out.txt" 2> "$work/err.txt") &
  pid=$!
  trap 'kill "$pid" 2> /dev/null || true; kill "$wm_pid" 2> /dev/null || true' EXIT
  main="$(find_window "Bremtok Program" 20)"
  [[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
}
# The pane's text as copied: a click into it, select all, copy; then, the selection undone, the
# pane's start in view (the view follows the end of a long job) by the wheel, as the window shows it.
look() {
  sleep 1  # the pane and the plot drawn after the job
  frame_on_screen "$main"
  eval "$(xdotool getwindowgeometry --shell "$main")"
  seed_y=$((HEIGHT / 2))
  xdotool mousemove --window "$main" 8 "$seed_y" click 1
  xdotool windowfocus --sync "$main" key ctrl+a ctrl+c
  "$clipboard" | tr -d '\r' > "$work/pane.txt" || { echo "nothing copied from the pane"; exit 1; }
  xdotool mousemove --window "$main" 8 "$seed_y" click 1 click --repeat 60 --delay 10 4
  sleep 0.5
  import -window "$main" "BMP3:$work/window.bmp"
}
# The pane shows the line whole that holds text: every line starts with the blank before " => "
# (or "=" one column earlier), so lengths count from the second column, and the first line of
# the pane gives the width of a character.
line_whole() {
  local first longest
  first="$(awk 'NF { print length($0) - 1; exit }' "$work/pane.txt")"
  longest="$(grep -F -- "$1" "$work/pane.txt" | awk '{ if (length($0) - 1 > m) m = length($0) - 1 } END { print m }')"
  echo "the first line has $first characters, the longest holding \"$1\" $longest"
  "$check" whole "$work/window.bmp" "$work/window.bmp" "$first" "$longest" 8 "$seed_y"
}

case "$case_name" in
series)
  cp "$examples/nacl/nacl.pcr" "$work/run/run.pcr"
  for n in 1 2 3; do cp "$examples/nacl/nacl.dat" "$work/run/scan$n.dat"; done
  start cyc run scan 1 3
  timeout 60 bash -c "until [[ \$(grep -c 'END   Date' '$work/run/run.log' 2> /dev/null) -ge 3 ]]; do sleep 0.1; done" ||
    { echo "the series did not end"; ls "$work/run"; exit 1; }
  look
  summaries="$(grep -cE '^ => ## Bremtok processing scan[123]\.dat +: Chi2 = +[0-9.]+$' "$work/pane.txt" || true)"
  [[ $summaries -eq 3 ]] || { echo "the pane shows $summaries of the three summary lines:"; cat "$work/pane.txt"; exit 1; }
  line_whole ": Chi2 ="
  ;;
request)
  # A suite folder of a name as long as an installed one's.
  export BREMTOK="$work/suite/share/bremtok-installed"
  mkdir -p "$BREMTOK"
  echo "BREMTOK FINISH REQUIRED" > "$BREMTOK/bremtok.tmp"
  cp "$examples/pbso4/pbso4.pcr" "$examples/pbso4/pbso4.dat" "$work/run"
  # Ls2 = -4: the window job says which request file it heeds.
  sed -i -E '/^!Ipr Ppl Ioc Mat Pcr Ls1 Ls2/{n;s/^(( +[-0-9]+){6})   4/\1  -4/}' "$work/run/pbso4.pcr"
  grep -q '^   0   0   1   0   1   0  -4' "$work/run/pbso4.pcr" || { echo "the example's lines have moved"; exit 1; }
  start pbso4.pcr
  timeout 30 bash -c "until grep -q ' minutes' '$work/run/pbso4.sum' 2> /dev/null; do sleep 0.05; done" ||
    { echo "the job did not end"; exit 1; }
  look
  grep -qxF " => The request file $BREMTOK/bremtok.tmp" "$work/pane.txt" ||
    { echo "the pane does not name the request file:"; grep -i -A3 "request" "$work/pane.txt"; exit 1; }
  # In view from the pane's start.
  [[ $(grep -nF " => The request file" "$work/pane.txt" | cut -d: -f1) -lt 25 ]] || { echo "the request file is named late"; exit 1; }
  line_whole " => The request file"
  ;;
dialog_series)
  # Started without words, the series through Mode > Sequential, Load and its dialog: the output
  # pane keeps its share of the window (a line written before the window showed once took three
  # quarters of it), and the plot's frame stands over a fair part of the window.
  cp "$examples/nacl/nacl.pcr" "$work/run/run.pcr"
  for n in 1 2; do cp "$examples/nacl/nacl.dat" "$work/run/scan$n.dat"; done
  start
  sleep 0.5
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
  xdotool windowfocus --sync "$dialog" type --delay 20 run
  xdotool key Tab Tab
  xdotool type --delay 20 scan
  xdotool key Tab Tab ctrl+a
  xdotool type 1
  xdotool key Tab ctrl+a
  xdotool type 2
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool mousemove --window "$dialog" 50 $((HEIGHT - 22)) click 1
  timeout 60 bash -c "until [[ \$(grep -c 'END   Date' '$work/run/run.log' 2> /dev/null) -ge 2 ]]; do sleep 0.1; done" ||
    { echo "the series did not end"; ls "$work/run"; exit 1; }
  look
  eval "$(xdotool getwindowgeometry --shell "$main")"
  # The frame's sides are the outermost columns of the right half most covered in black.
  half=$((WIDTH / 2))
  read -r left right < <(convert "$work/window.bmp" -crop "$((WIDTH - half))x${HEIGHT}+${half}+0" +repage -colorspace gray \
      -threshold 50% -negate -scale "$((WIDTH - half))x1!" -depth 16 txt:- | tail -n +2 |
    awk -F'[,:() ]+' '{ v[$1] = $4 } END { m = 0; for (x in v) if (v[x] > m) m = v[x];
                       l = -1; r = -1; for (x = 0; x in v; ++x) if (v[x] >= 0.9 * m) { if (l < 0) l = x; r = x } print l, r }')
  frame=$((right - left))
  echo "the plot's frame is $frame px wide in a window of $WIDTH"
  ((frame * 4 >= WIDTH)) || { echo "the plot's frame is $frame px wide, under a quarter of the $WIDTH px window"; exit 1; }
  summaries="$(grep -cE '^ => ## Bremtok processing scan[12]\.dat +: Chi2 = +[0-9.]+$' "$work/pane.txt" || true)"
  [[ $summaries -eq 2 ]] || { echo "the pane shows $summaries of the two summary lines:"; cat "$work/pane.txt"; exit 1; }
  ;;
*) echo "no case $case_name"; exit 2 ;;
esac
kill "$pid"
wait "$pid" 2> /dev/null || true
echo "wbrk2k $case_name on $screen ok"
