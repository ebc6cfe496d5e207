#!/usr/bin/env bash
# Lodsen's resolution-file dialog (Templates, first item) on the NaCl job under openbox at
# 1280x800: it keeps its width while a file's name is typed, the file loaded (its grids take the
# file's numbers) and a long title typed; a file of no text loaded after it gets a box, the
# dialog still there; its Exit closes it.
#   run_irf_dialog.sh LODSEN EXAMPLES
set -euo pipefail
lodsen="$1"
examples="$2"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x800x24 "$0" "$@"
source "$(dirname "$0")/nacl_job.sh"
start_window_manager
fail() { echo "$*"; cat "$work/err.txt" 2> /dev/null || true; exit 1; }
printf '%s\n' "cw ireso 1" "JOBT XRAY" "WAVE 1.540560 1.544390 0.5" "THRG 5.0 0.025 120.0" "GEOM BRAG" \
  "ASYM 0.0123 0.0234" " 0.004133 -0.007618 0.006255 0.018961 0.000000 0.000000" > "$work/job/inst.irf"
printf '\177ELF\002\001\001\000\000\000ireso 5\nWAVE 1 2 3\n' > "$work/job/prog.irf"
(cd "$work/job" && exec "$lodsen" nacl > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
trap 'kill "$pid" 2> /dev/null || true; kill "$wm_pid" 2> /dev/null || true' EXIT
main="$(find_window "Editor of PCR Files")"
[[ -n "$main" ]] || fail "no main window"
sleep 0.5
activate_window "$main"
xdotool key alt+t
sleep 0.4
xdotool key Return
dialog="$(find_window "Visualize | Create | Modify Instrumental Resolution File")"
[[ -n "$dialog" ]] || fail "no resolution-file dialog"
sleep 0.5
width() { xwininfo -id "$dialog" | sed -n 's/^ *Width: *//p'; }
opened="$(width)"
# The name field has the focus as the dialog opens; Load is the second button under it.
load() { xdotool mousemove --window "$dialog" 136 49 click 1; sleep 1; }
xdotool type --delay 30 "inst"
load
loaded="$(width)"
xdotool mousemove --window "$dialog" 200 97 click --repeat 3 1
xdotool type --delay 10 "a much longer title typed by the user for this instrument file"
sleep 0.5
typed="$(width)"
echo "widths: $opened opened, $loaded loaded, $typed after a title typed"
[[ $loaded == "$opened" && $typed == "$opened" ]] || fail "the dialog widened while it was used"
xdotool mousemove --window "$dialog" 200 21 click --repeat 3 1
xdotool type --delay 30 "prog"
load
box="$(find_window "Error Message")"
[[ -n "$box" ]] || fail "no box for a file of no text"
activate_window "$box"
xdotool key Return
sleep 0.3
[[ -n "$(find_window "Visualize | Create | Modify Instrumental Resolution File")" ]] || fail "the dialog went with the box"
xdotool mousemove --window "$dialog" 309 49 click 1
timeout 5 bash -c "while xdotool search --onlyvisible --name '^Visualize | Create | Modify Instrumental Resolution File\$' > /dev/null 2>&1; do sleep 0.05; done" ||
  fail "Exit left the dialog"
kill -0 "$pid" 2> /dev/null || fail "Lodsen ended with the dialog"
echo "the resolution-file dialog keeps its width, says what a file of no text is, and closes by Exit"
