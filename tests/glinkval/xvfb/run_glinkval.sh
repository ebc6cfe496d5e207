#!/usr/bin/env bash
# glinkval as a process under openbox on Xvfb, with the real Linkval in its suite folder. Started
# bare, then on a kvf file of two atoms: the atom grid's cells stand empty, then hold the atom
# lines, read in pixels; at most 5 % of a core idle over 5 s. Import CIF (by the keyboard, through
# the kit's file selector) on garnet.cif, then Run: Linkval's listing opens in the text viewer,
# whose pixels show it; the viewer's close box closes it alone. The main window's close box ends
# the program within 2 s with status 0, tvk.set left as it was. File > Open on a job of long atom
# lines leaves the window as wide as it was.
#   run_glinkval.sh GLINKVAL LINKVAL CHECK_TEXT_PIXELS GARNET_CIF
set -euo pipefail
glinkval="$1"
linkval="$2"
check_text="$3"
garnet="$4"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$@"
mkdir -p "$work/home/.bks" "$work/suite" "$work/job"
export HOME="$work/home"
export BREMTOK="$work/suite"
ln -s "$linkval" "$work/suite/Linkval"
printf '! the launcher'"'"'s settings\nVESTA=/bin/true\n' > "$HOME/.bks/tvk.set"
cp "$HOME/.bks/tvk.set" "$work/settings.before"
cp "$garnet" "$work/job/garnet.cif"
printf 'Title  Rock salt\nCell 5.6402 5.6402 5.6402 90 90 90\nSpgr F m -3 m\nAtom Na Na+1 0.0 0.0 0.0 1.0 1.0\nAtom Cl Cl-1 0.5 0.5 0.5 1.0 1.0\nDISTANCE\n' \
  > "$work/job/salt.kvf"
{
  printf 'Title  Rock salt\nCell 5.6402 5.6402 5.6402 90 90 90\nSpgr F m -3 m\n'
  for n in 1 2 3 4 5 6; do
    printf 'Atom Na%s Na+1 0.12345678(12) 0.12345678(12) 0.12345678(12) 1.00000(10) 1.00000000 0.0 1.0 ! site %s of the long lines\n' $n $n
  done
} > "$work/job/long.kvf"
start_window_manager

# The form's atom grid cells: where they stand in the main window, in percent of its picture.
cells=(17 60 34 61)
# A window's picture, kept also in $GLINKVAL_KEEP when that names a folder.
shot() {
  import -window "$2" "BMP3:$work/$1.bmp"
  [[ -z "${GLINKVAL_KEEP:-}" ]] || cp "$work/$1.bmp" "$GLINKVAL_KEEP"/
}
# find_window again when a menu's pop-up vanished in the middle of its search (an X error).
find_after_menu() {
  local id=""
  for _ in 1 2 3; do
    sleep 0.3
    id="$(find_window "$1" 2> /dev/null || true)"
    [[ -z "$id" ]] || break
  done
  echo "$id"
}
# The File menu's item $1 (the Down keys past its first item) by the keyboard, then the name $2
# typed into its selector's name field; $3 names the item in a failure.
from_file_menu() {
  local selector
  activate_window "$main"
  xdotool key alt
  sleep 0.3
  # shellcheck disable=SC2086
  xdotool key Return $1 Return
  selector="$(find_after_menu "Linkval GU-Interface")"
  [[ -n "$selector" ]] || { echo "no selector for $3"; cat "$work/err.txt"; exit 1; }
  sleep 0.3
  activate_window "$selector"
  xdotool type "$2"
  xdotool key Return
}
run() {
  (cd "$work/job" && exec "$glinkval" "$@" > "$work/out.txt" 2> "$work/err.txt") &
  pid=$!
  main="$(find_window "Linkval GUI-Interface")"
  [[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
  # The form is the main window's content, no window of its own.
  ! xdotool search --onlyvisible --name "^Linkval Input\$" > /dev/null || { echo "the form stands in a window of its own"; exit 1; }
  dialog="$main"
  sleep 1  # the first paint
}
end_by_close_box() {
  click_close_box "$main"
  timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "glinkval still runs 2 s after its close box"; exit 1; }
  status=0
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || { echo "the close box ended glinkval with status $status"; cat "$work/err.txt"; exit 1; }
  cmp -s "$HOME/.bks/tvk.set" "$work/settings.before" || { echo "tvk.set was changed"; exit 1; }
}

run
shot bare "$dialog"
if "$check_text" "$work/bare.bmp" "${cells[@]}" 100; then echo "the atom cells hold text before any file"; exit 1; fi
end_by_close_box

run salt.kvf
shot salt "$dialog"
width_before="$(xwininfo -id "$main" | sed -n 's/^ *Width: *//p')"
"$check_text" "$work/salt.bmp" "${cells[@]}" 100 || { echo "the atom cells show no atom lines after the load"; exit 1; }
check_idle "$pid"
# File > Open on a job of long atom lines: they widen their column inside the grid, and the
# window keeps its width.
from_file_menu "Down" "long.kvf" Open
sleep 1
width_after="$(xwininfo -id "$main" | sed -n 's/^ *Width: *//p')"
[[ "$width_after" == "$width_before" ]] || { echo "the window widened from $width_before to $width_after px with the atom lines"; exit 1; }

# Import CIF: the third item of the File menu.
from_file_menu "Down Down" "garnet.cif" "Import CIF"
timeout 5 bash -c "until [[ -s '$work/job/garnet_kvf.kvf' ]]; do sleep 0.05; done" || { echo "no garnet_kvf.kvf after Import CIF"; exit 1; }
sleep 0.5
# Run > Run Linkval, the menu bar's second item.
activate_window "$main"
xdotool key alt
sleep 0.3
xdotool key Right Return
sleep 0.3
xdotool key Return
viewer="$(find_after_menu "Linkval Text Editor")"
[[ -n "$viewer" ]] || { echo "no listing after Run"; cat "$work/err.txt"; exit 1; }
grep -q "Normal End of: PROGRAM Linkval" "$work/job/garnet_kvf.bvs" || { echo "Linkval wrote no whole listing"; exit 1; }
sleep 0.5
shot listing "$viewer"
"$check_text" "$work/listing.bmp" 2 2 60 90 2000 || { echo "the viewer shows no listing"; exit 1; }
click_close_box "$viewer"
timeout 5 bash -c "while xdotool search --onlyvisible --name '^Linkval Text Editor\$' > /dev/null 2>&1; do sleep 0.05; done" ||
  { echo "the viewer is still shown after its close box"; exit 1; }
sleep 0.3
kill -0 "$pid" 2> /dev/null || { echo "glinkval ended with its viewer"; exit 1; }
end_by_close_box
echo "glinkval under openbox: the atom grid in pixels, idle, Import CIF, Run's listing, both close boxes, tvk.set kept"
