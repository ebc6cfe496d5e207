# Lodsen as a process under openbox on Xvfb, started from another folder on the full path of a
# copy of the NaCl example named job.new.pcr, with a picture of its own: the main window's title,
# the job's picture in the main dialog (which shows only once that file loaded) and the status
# bar's parts where the layout puts them; idle in its loop at most 5 % of a core over 5 s; a touched control
# file and a resize raise the reload question once; the close box of the main window's frame
# ends it within 2 s with status 0 and lodsen.set written.
#   run_lodsen.sh LODSEN PIXEL_REGIONS EXAMPLES
set -euo pipefail
lodsen="$1"
regions="$2"
examples="$3"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$@"
mkdir -p "$work/home" "$work/job"
export HOME="$work/home"
start_window_manager
cp "$examples/nacl/nacl.pcr" "$work/job/job.new.pcr"
cp "$examples/nacl/nacl.dat" "$work/job/job.new.dat"
chmod u+w "$work/job"/*
# The picture of the file's own code: shown only once that file was loaded.
convert -size 64x48 xc:'#c83214' "$work/job/job.new.png"
(cd "$work" && exec "$lodsen" "$work/job/job.new.pcr" > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
main="$(find_window "Editor of PCR Files")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
# The main dialog is the window's content, no window of its own.
! xdotool search --onlyvisible --name "^PCR File Dialogs\$" > /dev/null || { echo "the main dialog stands in a window of its own"; exit 1; }
dialog="$main"
sleep 0.5  # the first frames drawn

# The picture: the whole 64 x 48 of it, the dialog's first row (at its top left, under the menu
# and tool bars).
import -window "$dialog" "BMP3:$work/dialog.bmp"
read -r x0 y0 x1 y1 n <<< "$("$regions" box "$work/dialog.bmp" 0xc83214)"
echo "picture at $x0,$y0 to $x1,$y1 ($n pixels)"
[[ $n -eq $((64 * 48)) && $((x1 - x0)) -eq 63 && $((y1 - y0)) -eq 47 && $y0 -lt 110 && $x0 -lt 60 ]] ||
  { echo "the job's picture is not where the dialog's first row puts it"; exit 1; }

# The status bar along the window's bottom edge: the kit lays its five parts side by side from
# the left, the code first, then "Profiles:  1", "Phases:  1", the date and the time.
import -window "$main" "BMP3:$work/main.bmp"
w="$(xwininfo -id "$main" | sed -n 's/^ *Width: *//p')"
code_text="$("$regions" dark "$work/main.bmp" 0 -20 $((w / 24)) -4)"
other_text="$("$regions" dark "$work/main.bmp" $((w / 24 + 2)) -20 $((w * 3 / 5)) -4)"
# Above the bar, right of the dialog's Help button (its closing row, pinned at the bottom).
above="$("$regions" dark "$work/main.bmp" $((w / 10)) -40 $((w / 5)) -24)"
echo "status bar: $code_text dark pixels under the code, $other_text under the other parts, $above above the bar"
[[ $code_text -ge 20 && $other_text -ge 150 && $above -eq 0 ]] || { echo "the status bar does not show its parts"; exit 1; }

# Idle: processor time (user + system clock ticks, fields 14 and 15) over 5 s.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before="$(ticks)"
sleep 5
used=$(($(ticks) - before))
limit=$(($(getconf CLK_TCK) * 5 / 20))
echo "idle: $used ticks in 5 s (at most $limit)"
[[ $used -le $limit ]] || { echo "the idle loop used $used ticks in 5 s"; exit 1; }

# The main window made a little wider: a resize message to the loop.
width=720
expose() {
  width=$((width + 10))
  xdotool windowsize --sync "$main" "$width" 540
}

# Another program rewrites the control file: the next message asks, once.
windows_before="$(xdotool search --onlyvisible --pid "$pid" 2> /dev/null | wc -l)"
sleep 1.1
touch "$work/job/job.new.pcr"
expose
timeout 10 bash -c "until [[ \$(xdotool search --onlyvisible --pid $pid 2> /dev/null | wc -l) -gt $windows_before ]]; do sleep 0.05; done" ||
  { echo "no reload question after the file changed"; exit 1; }
box="$(xdotool search --onlyvisible --pid "$pid" | while read -r id; do
  [[ $id != "$main" && $id != "$dialog" ]] && echo "$id"; done | head -1)"
import -window "$box" "BMP3:$work/question.bmp"
xdotool windowfocus --sync "$box" key Escape
timeout 10 bash -c "while [[ \$(xdotool search --onlyvisible --pid $pid 2> /dev/null | wc -l) -gt $windows_before ]]; do sleep 0.05; done" ||
  { echo "the reload question did not close"; exit 1; }
expose
sleep 0.5
[[ $(xdotool search --onlyvisible --pid "$pid" | wc -l) -eq $windows_before ]] || { echo "the question came twice"; exit 1; }

# The close box ends it and the settings are written.
click_close_box "$main"
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Lodsen still runs 2 s after its close box"; exit 1; }
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "the close box ended Lodsen with status $status"; cat "$work/err.txt"; exit 1; }
grep -qx "  LastDirectory = $work" "$HOME/.bks/lodsen.set" ||
  { echo "lodsen.set:"; cat "$HOME/.bks/lodsen.set" 2> /dev/null; exit 1; }
echo "Lodsen under openbox: picture, status bar, idle, reload question, close box and settings"
