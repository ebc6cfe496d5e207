#!/usr/bin/env bash
# Pendrake at 1024x768 under openbox on a screen of the size given (1280x800x24, 1600x1000x24):
# its main window, then the generic graphics window (File, tenth item) and the help window
# (Help, first item), each grown by its bars after the window manager placed it, lie whole on
# the screen, frame, title bar and bottom edge included.
#   run_placements.sh PENDRAKE SCREEN
set -euo pipefail
pendrake="$1"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" "$2" "$0" "$@"
mkdir -p "$work/home" "$work/job"
export HOME="$work/home"
start_window_manager
(cd "$work/job" && exec "$pendrake" noext 1024 768 > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
trap 'kill "$pid" 2> /dev/null || true; kill "$wm_pid" 2> /dev/null || true' EXIT
# The start's two boxes (no preferences, a name without a point), each by its default button.
for title in "Loading preferences file" "Pendrake-2006"; do
  box="$(find_window "$title")"
  [[ -n "$box" ]] || { echo "no box \"$title\""; cat "$work/err.txt"; exit 1; }
  activate_window "$box"
  xdotool key Return
  timeout 5 bash -c "while xdotool search --onlyvisible --name '^$title\$' > /dev/null 2>&1; do sleep 0.05; done"
done
main="$(find_window "Pendrake-2006 Version: 0.50-2012")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
sleep 0.5
frame_on_screen "$main"
# The menu $1 (its Alt key), item $2 down: the window "$3" it opens, settled, whole on the screen;
# then closed by its close box.
opens_on_screen() {
  local window
  activate_window "$main"
  xdotool key "alt+$1"
  sleep 0.4
  for _ in $(seq "$2"); do xdotool key Down; done
  xdotool key Return
  window="$(find_window "$3")"
  [[ -n "$window" ]] || { echo "no window \"$3\""; cat "$work/err.txt"; exit 1; }
  sleep 1
  frame_on_screen "$window"
  echo "\"$3\" on the screen"
  click_close_box "$window"
  timeout 5 bash -c "while xdotool search --onlyvisible --name '^$3\$' > /dev/null 2>&1; do sleep 0.05; done" ||
    { echo "\"$3\" stays after its close box"; exit 1; }
}
opens_on_screen f 10 "Generic Graphics on Pendrake"
opens_on_screen h 0 "Help"
echo "Pendrake's windows lie whole on the $2 screen"
