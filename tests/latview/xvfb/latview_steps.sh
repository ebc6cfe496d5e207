# Sourced by Latview's Xvfb cases after under_xvfb.sh: Latview started under openbox, and the
# steps a user takes through its menus and file selector.
# A home of the case's own (its settings in $HOME/.bks) and the input's directory $work/data.
latview_home() {
  mkdir -p "$work/home/.bks" "$work/data"
  export HOME="$work/home"
  unset BREMTOK
}
# start_latview LATVIEW DIR: started in DIR under openbox, its id in $pid, its main window's in
# $main, its output in $work/out.txt and err.txt.
start_latview() {
  start_window_manager
  (cd "$2" && exec "$1" > "$work/out.txt" 2> "$work/err.txt") &
  pid=$!
  main="$(find_window "Latview Program")"
  [[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
  sleep 1
}
# menu X KEYS...: the menu whose title is X pixels from the window's left edge, then the keys.
menu() {
  activate_window "$main"
  xdotool mousemove --window "$main" "$1" 6 click 1
  sleep 0.4
  xdotool key --delay 120 "${@:2}"
  sleep 0.8
}
# open_input FILE: Open, the File menu's first item, with FILE named in its selector.
open_input() {
  local selector="" try
  # A loaded machine may lose the menu's keys: the menu is opened again, from a closed one.
  for try in 1 2 3; do
    menu 14 Down Return
    selector="$(find_window "Latview Files" 5)"
    [[ -z "$selector" ]] || break
    xdotool key Escape Escape
  done
  [[ -n "$selector" ]] || { echo "no file selector"; exit 1; }
  activate_window "$selector"
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  sleep 1.5
}
