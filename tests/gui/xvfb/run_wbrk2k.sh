#!/usr/bin/env bash
# wbrk2k on a real X server (1280x1024, no window manager): the PbSO4 example named on the
# command line runs at once, its .out, .sum and .prf equal a console brk2k run (timing lines
# masked), the pane shows text; a missing control file ends in the stop box and a failure status,
# and a data file that cannot be read leaves its listing flushed.
#   run_wbrk2k.sh WBRK2K BRK2K CHECK_TEXT_PIXELS EXAMPLES
set -euo pipefail
wbrk2k="$1"
brk2k="$2"
check="$3"
examples="$4"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$@"
mkdir -p "$work/home" "$work/console" "$work/window" "$work/missing" "$work/unreadable"
export HOME="$work/home"
for d in console window; do cp "$examples/pbso4/pbso4.pcr" "$examples/pbso4/pbso4.dat" "$work/$d"; done
(cd "$work/console" && "$brk2k" pbso4 pbso4.dat > console.txt)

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

# The example: the window opens once the job is done (the loop serves it from then on).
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
kill "$pid"
wait "$pid" || true

# A missing control file: the error box of the command line, then the engine's stop box.
cp "$examples/pbso4/pbso4.dat" "$work/missing"
start_in "$work/missing" missing.pcr pbso4.dat
answer_box "Error Message"
answer_box "Stop/Warning Box"
status=0
timeout 10 tail --pid="$pid" -f /dev/null
wait "$pid" || status=$?
[[ $status -ne 0 ]] || { echo "a missing control file ended with status 0"; exit 1; }
[[ ! -e "$work/missing/missing.pcr" ]] || { echo "missing.pcr was created"; exit 1; }

# A data file that cannot be read: the stop box, and the listing holds what was written before.
cp "$examples/pbso4/pbso4.pcr" "$work/unreadable"
: > "$work/unreadable/pbso4.dat"
start_in "$work/unreadable" pbso4.pcr
answer_box "Stop/Warning Box"
status=0
timeout 10 tail --pid="$pid" -f /dev/null
wait "$pid" || status=$?
[[ $status -ne 0 ]] || { echo "an unreadable data file ended with status 0"; exit 1; }
grep -q "PCR file code: pbso4" "$work/unreadable/pbso4.out" || { echo "the listing was not flushed"; exit 1; }
echo "wbrk2k ok"
