# Sourced by the screenshot scripts: runs the calling script again under Xvfb (no window
# manager, so windows stack at 0,0) with a private runtime directory; inside, $work is the
# scratch directory (removed afterwards), find_window waits for a visible window by its title.
#   source under_xvfb.sh SCREEN "$0" "$@"     (SCREEN as 800x600x24)
if [[ -z "${XVFB_WORK:-}" ]]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  mkdir -m 700 "$work/xdg"
  export XDG_RUNTIME_DIR="$work/xdg" XVFB_WORK="$work" QT_QPA_PLATFORM=xcb
  status=0
  xvfb-run -a -s "-screen 0 $1" bash "${@:2}" || status=$?
  exit "$status"
fi
work="$XVFB_WORK"
find_window() { timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
# Starts the program in the background, its output in $work/out.txt and err.txt, its id in $pid.
start_program() {
  "$1" > "$work/out.txt" 2>"$work/err.txt" &
  pid=$!
}
