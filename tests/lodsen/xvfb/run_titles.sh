# Titles whole in openbox's frames on Xvfb: each small page of the NaCl job, opened by its own
# call, shows in its title bar as many pixels of its title's text as the same frame made wide;
# a title cut short shows fewer (the window manager's ellipsis stands for the rest).
#   run_titles.sh DEMO PIXEL_REGIONS EXAMPLES
set -euo pipefail
demo="$1"
regions="$2"
examples="$3"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x800x24 "$0" "$@"
source "$(dirname "$0")/nacl_job.sh"
# Texts drawn without smoothing, so that the title's pixels are the theme's text colour itself.
source "$(dirname "$0")/unsmoothed_fonts.sh"
start_window_manager
fail() { echo "$*"; cat "$work/err.txt" 2> /dev/null || true; exit 1; }

# The white pixels of the title bar above the window's client area, the frame's width across.
title_pixels() {
  local x y w
  x="$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')"
  y="$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')"
  w="$(xwininfo -id "$1" | sed -n 's/^ *Width: *//p')"
  import -window root -crop "${w}x18+${x}+$((y - 19))" "BMP3:$work/title.bmp"
  read -r _ _ _ _ n <<< "$("$regions" box "$work/title.bmp" 0xffffff)"
  echo "$n"
}

for page in micro-absorption regions instrumental background; do
  "$demo" "$work/job" "$page" > "$work/out.txt" 2> "$work/err.txt" &
  pid=$!
  id="$(xdotool search --all --sync --onlyvisible --pid "$pid" --name ': Pattern 1$' | head -1)"
  [[ -n "$id" ]] || fail "no $page page"
  title="$(xdotool getwindowname "$id")"
  sleep 0.3  # the frame drawn
  shown="$(title_pixels "$id")"
  height="$(xwininfo -id "$id" | sed -n 's/^ *Height: *//p')"
  xdotool windowsize --sync "$id" 1100 "$height"
  sleep 0.3
  whole="$(title_pixels "$id")"
  echo "$title: $shown of $whole title pixels at its own width"
  [[ $whole -gt 100 && $shown -eq $whole ]] || fail "the title \"$title\" is cut short in its frame"
  xdotool windowfocus --sync "$id" key Escape
  timeout 5 tail -s 0.1 --pid="$pid" -f /dev/null || fail "the $page page did not close"
  wait "$pid"
done
echo "the pages' titles stand whole in their frames"
