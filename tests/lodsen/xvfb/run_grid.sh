# A grid's columns stand still under the pointer while a value is typed, on real widgets under
# openbox on Xvfb: on the atoms page of the NaCl job the user double-clicks the first atom's
# label, types a long one and clicks the atom's x, the pointer left on the grid: the cell's editor
# stays in its cell and the grid's rules stand where they stood; the pointer moved off the grid,
# the label's column fits the label.
#   run_grid.sh DEMO PIXEL_REGIONS EXAMPLES
set -euo pipefail
demo="$1"
regions="$2"
examples="$3"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x800x24 "$0" "$@"
source "$(dirname "$0")/nacl_job.sh"
start_window_manager
fail() { echo "$*"; cat "$work/err.txt" 2> /dev/null || true; exit 1; }

"$demo" "$work/job" atoms > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
page="$(find_window "Atoms Information: Phase  1  ")"
[[ -n "$page" ]] || fail "no atoms page"
# The x of the page's upright rules (the grids' column lines) as the page shows now, without the
# last two: the grid's right frame, which its stretching last column carries as the page grows.
rules() {
  import -window "$page" "BMP3:$work/page.bmp"
  local x
  read -r -a x <<< "$("$regions" rules "$work/page.bmp" 40)"
  echo "${x[@]:0:${#x[@]}-2}"
}
sleep 0.5
before="$(rules)"
# The first atom's label, then its x: right of the row's heading, under the grid's heading.
xdotool mousemove --window "$page" 91 92 click --repeat 2 --delay 150 1
sleep 0.3
xdotool key ctrl+a type --delay 20 "Na_with_a_long_label"
xdotool mousemove --window "$page" 196 92 click 1
sleep 0.7
typed="$(rules)"
xdotool mousemove 1270 790
sleep 0.7
left="$(rules)"
echo "rules at first: $before"
echo "after the label was typed: $typed"
echo "once the pointer left: $left"
[[ -n $before && $typed == "$before" ]] || fail "the columns moved under the pointer while a value was typed"
[[ $left != "$before" ]] || fail "the columns did not fit the label typed once the pointer left the grid"
xdotool windowfocus --sync "$page" key Escape
timeout 5 tail -s 0.1 --pid="$pid" -f /dev/null || fail "the page did not close"
wait "$pid"
echo "the grid's columns stand still under the pointer while a value is typed"
