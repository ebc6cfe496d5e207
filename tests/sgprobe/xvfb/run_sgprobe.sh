# Sgprobe as a process under openbox on Xvfb, on a keyword file and the P 1 21/c 1 fixture: idle
# in its loop at most 5 % of a core over 5 s; Run (reached from the first field by the keyboard)
# opens the Info Window, whose listing text shows in its pixels; that window's close box closes
# only it; the close box of the main window, which holds the form the user works in, ends the
# program within 2 s with status 0, the listing written (Sgprobe keeps no settings file).
#   run_sgprobe.sh SGPROBE CHECK_TEXT_PIXELS FIXTURES
set -euo pipefail
sgprobe="$1"
check_text="$2"
fixtures="$3"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$@"
mkdir -p "$work/job"
start_window_manager
cp "$fixtures/p21c_fixed.hkl" "$work/job"
printf 'TITL  A random P 1 21/c 1 structure\nSYST m\nCELL 7.134 9.271 11.482 90 104.37 90\nFILE p21c_fixed.hkl\n' \
  > "$work/job/job.kvf"
(cd "$work/job" && exec "$sgprobe" job.kvf > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
main="$(find_window "Sgprobe")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
# The form is the main window's content: no window of its own stands beside an empty one.
dialog="$main"
if xdotool search --onlyvisible --name '^Sgprobe Program$' > /dev/null 2>&1; then
  echo "the form stands in a window of its own"; exit 1
fi
sleep 0.5
check_idle "$pid"

# Run: eleven fields after CodeFile in the focus order.
activate_window "$dialog"
for _ in $(seq 11); do xdotool key --window "$dialog" Tab; sleep 0.05; done
xdotool key --window "$dialog" space
info="$(find_window "Info Window" || true)"
[[ -n "$info" ]] || { echo "no Info Window after Run"; cat "$work/err.txt"; exit 1; }
sleep 0.5
[[ -s "$work/job/job.spg" ]] || { echo "no listing job.spg after Run"; exit 1; }
grep -q "        14                   P 1 21/c 1" "$work/job/job.spg" || { echo "P 1 21/c 1 is not listed"; exit 1; }
import -window "$info" "BMP3:$work/info.bmp"
"$check_text" "$work/info.bmp" 2 2 60 90 2000 || { echo "the Info Window shows no listing"; exit 1; }

# The Info Window's close box closes that window alone.
click_close_box "$info"
timeout 5 bash -c "while xdotool search --onlyvisible --name '^Info Window\$' > /dev/null 2>&1; do sleep 0.05; done" ||
  { echo "the Info Window is still shown after its close box"; exit 1; }
sleep 0.3
kill -0 "$pid" 2> /dev/null || { echo "Sgprobe ended with the Info Window"; exit 1; }

# The form's close box ends it.
click_close_box "$dialog"
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Sgprobe still runs 2 s after its form's close box"; exit 1; }
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "the close box ended Sgprobe with status $status"; cat "$work/err.txt"; exit 1; }
echo "Sgprobe under openbox: idle, Run's Info Window and its listing, both close boxes"
