# A page's Help beside the page under openbox on Xvfb: the NaCl job's Atoms page, opened as its
# button opens it, then its Help button pressed by the user's keys: the help window shows the
# control-file guide while the page stays open, scrolls by its keys and closes by its own close
# box, the page still open; Escape then closes the page.
#   run_page_help.sh DEMO EXAMPLES
set -euo pipefail
demo="$1"
examples="$2"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x800x24 "$0" "$@"
source "$(dirname "$0")/nacl_job.sh"
start_window_manager
fail() { echo "$*"; cat "$work/err.txt" 2> /dev/null || true; exit 1; }

"$demo" "$work/job" atoms > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
page="$(xdotool search --all --sync --onlyvisible --pid "$pid" --name '^Atoms Information' | head -1)"
[[ -n "$page" ]] || fail "no Atoms page"
sleep 0.5
# Help is the third of the closing buttons, OK, Cancel, Help, in the page's last row at its left
# (the grids keep Tab for their cells, so the mouse presses it).
activate_window "$page"
height="$(xwininfo -id "$page" | sed -n 's/^ *Height: *//p')"
xdotool mousemove --window "$page" 225 $((height - 26)) click 1
# The window titled Help (a search by name also meets windows whose class or icon holds it).
help_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$pid" --name '^Help$' 2> /dev/null || true); do
    [[ "$(xprop -id "$id" WM_NAME 2> /dev/null)" == 'WM_NAME(STRING) = "Help"' ]] && { echo "$id"; return; }
  done
  true
}
help=""
for _ in $(seq 50); do
  help="$(help_window)"
  [[ -z "$help" ]] || break
  sleep 0.1
done
[[ -n "$help" ]] || fail "no help window after the page's Help"
echo "the page $page, its help $help"
sleep 0.5
# Its keys scroll it: the picture changes.
import -window "$help" "PNG24:$work/help_before.png"
activate_window "$help"
xdotool key --delay 100 Next Next
sleep 0.3
import -window "$help" "PNG24:$work/help_after.png"
cmp -s "$work/help_before.png" "$work/help_after.png" && fail "the help window did not scroll by its keys"
# Its close box closes it alone.
click_close_box "$help"
for _ in $(seq 30); do
  [[ -n "$(help_window)" ]] || break
  sleep 0.1
done
[[ -z "$(help_window)" ]] || fail "the help window stays after its close box while its page is open"
xdotool search --onlyvisible --pid "$pid" --name '^Atoms Information' > /dev/null || fail "the page went with its help"
activate_window "$page"
xdotool key Escape
timeout 5 tail -s 0.1 --pid="$pid" -f /dev/null || fail "the page did not close"
wait "$pid"
echo "the page's help is read, scrolled and closed beside the page"
