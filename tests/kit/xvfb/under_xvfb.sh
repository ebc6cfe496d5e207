# Sourced by the screenshot scripts: runs the calling script again under Xvfb (no window
# manager unless the case starts one, so windows stack at 0,0) with a private runtime directory;
# inside, $work is the scratch directory (removed afterwards), find_window waits for a visible
# window by its title.
#   source under_xvfb.sh SCREEN "$0" "$@"     (SCREEN as 800x600x24)
# A user's BREMTOK would point the programs at another suite directory than the build's (and
# wbrk2k at another request folder): a case that wants one sets it.
if [[ -z "${XVFB_WORK:-}" ]]; then
  unset BREMTOK BREMTOK_SF_KERNEL
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  mkdir -m 700 "$work/xdg"
  export XDG_RUNTIME_DIR="$work/xdg" XVFB_WORK="$work" QT_QPA_PLATFORM=xcb
  status=0
  # -a alone starts every search at display 99, so cases started together can race for one
  # display; a random start keeps them apart.
  xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 $1" bash "${@:2}" || status=$?
  exit "$status"
fi
work="$XVFB_WORK"
# The server answers before anything connects to it: on a loaded machine a client started at
# once may find no display yet.
timeout 20 bash -c 'until xprop -root > /dev/null 2>&1; do sleep 0.05; done' || { echo "the display $DISPLAY did not open"; exit 1; }
# A search that meets a window vanishing under it (an X error) is made again; nothing is printed
# when no such window showed within 10 s (or the seconds given second).
find_window() {
  local id="" deadline=$((SECONDS + ${2:-10}))
  while [[ -z "$id" ]] && ((SECONDS < deadline)); do
    id="$(timeout $((deadline - SECONDS + 1)) xdotool search --sync --onlyvisible --name "^$1\$" 2> /dev/null | head -1 || true)"
    [[ -n "$id" ]] || sleep 0.1
  done
  echo "$id"
}
# Starts the program in the background, its output in $work/out.txt and err.txt, its id in $pid.
start_program() {
  "$1" > "$work/out.txt" 2>"$work/err.txt" &
  pid=$!
}
# A real window manager (openbox, frames with close boxes) for the rest of the case: started
# here, ended by its own id when the script ends. Returns once it manages the screen.
start_window_manager() {
  local try
  for try in 1 2 3; do
    openbox --sm-disable > "$work/wm.txt" 2>&1 &
    wm_pid=$!
    trap 'kill "$wm_pid" 2> /dev/null || true; wait "$wm_pid" 2> /dev/null || true' EXIT
    # Until it manages the screen; one that ended at its start (no display yet) is started again.
    if timeout 20 bash -c "until xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; do
                             kill -0 $wm_pid 2> /dev/null || exit 1; sleep 0.05; done"; then
      return 0
    fi
    kill "$wm_pid" 2> /dev/null || true
    wait "$wm_pid" 2> /dev/null || true
    sleep 0.5
  done
  echo "openbox did not start"
  cat "$work/wm.txt"
  exit 1
}
# Fails unless process $1, idle in its loop, uses at most 5 % of a core over 5 s: its processor
# time (user + system clock ticks, fields 14 and 15 of its stat).
check_idle() {
  local before used limit
  before="$(awk '{ print $14 + $15 }' "/proc/$1/stat")"
  sleep 5
  used=$(($(awk '{ print $14 + $15 }' "/proc/$1/stat") - before))
  limit=$(($(getconf CLK_TCK) * 5 / 20))
  echo "idle: $used ticks in 5 s (at most $limit)"
  [[ $used -le $limit ]] || { echo "the idle loop used $used ticks in 5 s"; exit 1; }
}
# Raises window $1; a loaded machine may miss one activation, so it is asked again.
activate_window() {
  local try=0
  until timeout 10 xdotool windowactivate --sync "$1" 2> /dev/null; do
    ((++try < 4)) || { echo "window $1 could not be raised"; exit 1; }
    sleep 0.5
  done
}
# Fails unless the frame of window $1, title bar included, lies on the screen.
frame_on_screen() {
  local info ax ay w h extents left right top bottom sw sh
  info="$(xwininfo -id "$1")"
  ax="$(sed -n 's/^ *Absolute upper-left X: *//p' <<< "$info")"
  ay="$(sed -n 's/^ *Absolute upper-left Y: *//p' <<< "$info")"
  w="$(sed -n 's/^ *Width: *//p' <<< "$info")"
  h="$(sed -n 's/^ *Height: *//p' <<< "$info")"
  extents="$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p')"
  IFS=", " read -r left right top bottom <<< "${extents:-0, 0, 0, 0}"
  read -r sw sh < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
  if ((ax - left < 0 || ay - top < 0 || ax + w + right > sw || ay + h + bottom > sh)); then
    echo "the frame of window $1 ($((w + left + right)) x $((h + top + bottom)) at $((ax - left)), $((ay - top))) is not on the $sw x $sh screen"
    exit 1
  fi
}
# Clicks the close box the window manager draws on the frame of window $1, raised first: at the
# right end of the title bar, whose height is the frame's top extent.
click_close_box() {
  local ax ay w extents right top
  activate_window "$1"
  ax="$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')"
  ay="$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')"
  w="$(xwininfo -id "$1" | sed -n 's/^ *Width: *//p')"
  extents="$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p')"
  IFS=", " read -r _ right top _ <<< "$extents"
  [[ -n "$top" && "$top" -gt 4 ]] || { echo "window $1 has no title bar: extents \"$extents\""; exit 1; }
  frame_on_screen "$1"
  local x=$((ax + w + right - top / 2 - 2)) y=$((ay - top / 2))
  # Away first: a --sync move waits ~15 s for a motion that never comes when the pointer already
  # stands there.
  xdotool mousemove $((x - 20)) $((y + 20))
  xdotool mousemove --sync "$x" "$y" click 1
}
