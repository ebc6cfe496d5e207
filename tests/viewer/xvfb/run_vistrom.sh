#!/usr/bin/env bash
# Vistrom as a process under openbox on Xvfb, on cscl.vsr in a fresh folder that also holds a
# temp.dat of the user's: the splash picture first, then the view panel and the main window's two
# tool bars with their pictures; the Cs and Cl hues at the pixels the viewport formulas give on the 0.9
# grey background of the picture in the view panel; a drag turns them as the trackball predicts;
# Export Graphics writes a 600 x 480 BMP equal to the screenshot of the picture; List magnetic moments leaves temp.dat as it was and
# its window's close box closes it alone; at most 5 % of a core idle over 5 s; READ CONTINUOUS
# shows the last of 20 rewrites of the file (its Cl moved) and, the file then left alone, uses at
# most 5 % of a core too; the view panel's close box hides the panel alone; the main window's
# close box ends the process within 2 s with status 0
# (Vistrom keeps no settings file).
#   run_vistrom.sh VISTROM CHECK_VISTROM CSCL_VSR
set -euo pipefail
vistrom="$1"
check="$2"
cscl="$3"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$@"
fail() {
  echo "$1"
  cat "$work/err.txt" 2> /dev/null || true
  exit 1
}
mkdir -p "$work/run"
cp "$cscl" "$work/run/cscl.vsr"
echo "the user's own temp.dat" > "$work/run/temp.dat"
start_window_manager
(cd "$work/run" && exec "$vistrom" cscl) > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
# A search fails when a window it walks (a menu that closes, the kit's probe of OpenGL) goes
# away under it: asked again.
find_again() {
  local found=""
  for _ in 1 2 3 4 5; do
    found="$(find_window "$1" 2> /dev/null || true)"
    [[ -n "$found" ]] && break
    sleep 0.3
  done
  echo "$found"
}
main="$(find_again "Vistrom Ver-2.0")"
[[ -n "$main" ]] || fail "no main window"
# The program's windows beside the main one, at least 100 pixels high: the splash picture, which
# the kit names after the suite, and the view panel, named after the file shown; their ids and
# widths.
untitled() {
  for w in $(xdotool search --onlyvisible --pid "$pid" 2> /dev/null || true); do
    name="$(xdotool getwindowname "$w" 2> /dev/null || true)"
    info="$(xwininfo -id "$w" 2> /dev/null || true)"
    if [[ "$name" == bremtok || "$name" == cscl.vsr ]] && [[ "$(sed -n 's/^ *Height: *//p' <<< "$info")" -gt 100 ]]; then
      echo "$w $(sed -n 's/^ *Width: *//p' <<< "$info")"
    fi
  done
}
# The first of them whose width passes the awk test $1, asked for $2 times 0.1 s.
untitled_wait() {
  local found=""
  for _ in $(seq 1 "$2"); do
    found="$(untitled | awk "$1 { print \$1; exit }")"
    [[ -n "$found" ]] && break
    sleep 0.1
  done
  echo "$found"
}
# The splash picture (480 pixels wide in its margins) shows first, for two seconds.
[[ -n "$(untitled_wait '$2 >= 480 && $2 < 600' 30)" ]] || fail "no splash picture"
# The view panel, the one at least 600 pixels wide, once the splash has gone.
panel="$(untitled_wait '$2 >= 600' 60)"
[[ -n "$panel" ]] || fail "no view panel"
[[ "$(xdotool getwindowname "$panel")" == cscl.vsr ]] || fail "the view panel is titled $(xdotool getwindowname "$panel")"
untitled | awk '$2 < 600 { exit 1 }' || fail "the splash picture stays with the view panel"
# The file read, the main window is titled with it.
[[ "$(xdotool getwindowname "$main")" == "Vistrom Ver-2.0 - cscl.vsr" ]] || fail "the main window is titled $(xdotool getwindowname "$main")"
# Both tool bars, one under the other, with their pictures.
activate_window "$main"
sleep 0.3
import -window "$main" "BMP3:$work/main.bmp"
"$check" --tool-bars "$work/main.bmp" || fail "the two tool bars do not show"
# The picture is the panel's first row and spans it: it stands inside the layout's margin, which
# is the same on every side, so the panel is the picture's 600 pixels and two margins wide.
width="$(xwininfo -id "$panel" | sed -n 's/^ *Width: *//p')"
margin=$(((width - 600) / 2))
[[ $margin -ge 0 && $((margin * 2 + 600)) -eq $width ]] || fail "the panel is $width pixels wide, not 600 and two margins"
# The panel's pixels of the picture's own.
shoot() {
  activate_window "$panel"
  import -window "$panel" -crop "600x480+$margin+$margin" +repage "BMP3:$work/$1.bmp"
}
sleep 1  # the first paint
shoot screen
"$check" "$work/screen.bmp" || fail "the first picture"
# A drag of 60 pixels to the right from the picture's centre, in the rotate mode the program
# starts in.
activate_window "$panel"
xdotool mousemove --window "$panel" $((margin + 300)) $((margin + 240)) mousedown 1 \
  mousemove --window "$panel" $((margin + 360)) $((margin + 240)) mouseup 1
sleep 1
shoot turned
"$check" "$work/turned.bmp" 300 240 360 240 || fail "the turned picture"
# File, Export Graphics (the fifth of the items not greyed: New is).
activate_window "$main"
xdotool key alt+f
sleep 0.5
for _ in 1 2 3 4; do xdotool key Down; done
xdotool key Return
selector="$(find_again "Save as Bitmap")"
[[ -n "$selector" ]] || fail "no bitmap selector"
activate_window "$selector"
xdotool type "$work/export"  # no extension: the bitmap's is given it
xdotool key Return
timeout 5 bash -c "until [[ -s '$work/export.bmp' ]]; do sleep 0.1; done" || fail "no export"
identify "$work/export.bmp" | grep -q " 600x480 " || fail "export: $(identify "$work/export.bmp")"
"$check" --same "$work/export.bmp" "$work/turned.bmp" || fail "the export is not the picture on the screen"
# Magnetism, List magnetic moments (the third of the items not greyed: Magnetic atoms is).
sleep 0.5
activate_window "$main"
sleep 0.5
xdotool key alt+m
sleep 0.5
for _ in 1 2; do xdotool key Down; done
xdotool key Return
listing="$(find_again "Vistrom Magnetic list")"
[[ -n "$listing" ]] || fail "no moment listing"
[[ "$(cat "$work/run/temp.dat")" == "the user's own temp.dat" ]] || fail "temp.dat was replaced"
click_close_box "$listing"
timeout 5 bash -c "while xdotool search --onlyvisible --name '^Vistrom Magnetic list\$' > /dev/null 2>&1; do sleep 0.05; done" ||
  fail "the listing stays after its close box"
kill -0 "$pid" || fail "the listing's close box ended Vistrom"
check_idle "$pid"
# READ CONTINUOUS: the check box of the view panel, in its row under the picture (the rows of
# Rotate, Zoom, Pan and Centre between, each showing its 24-pixel picture), 157 pixels below the
# picture's bottom edge; then a writer rewrites the file 20 times.
activate_window "$panel"
xdotool mousemove --window "$panel" 18 $((margin + 480 + 157)) click 1
sleep 0.5
for i in $(seq 1 20); do
  x="$(awk -v i="$i" 'BEGIN { printf "%.5f", 0.5 - i / 80 }')"
  sed "s/^ATOM Cl .*/ATOM Cl      Cl-1    $x  0.50000  0.50000/" "$cscl" > "$work/run/cscl.new"
  mv "$work/run/cscl.new" "$work/run/cscl.vsr"
  sleep 0.05
done
sleep 1
shoot continuous
"$check" "$work/continuous.bmp" 300 240 360 240 --cl 0.25 || fail "READ CONTINUOUS does not show the last rewrite"
check_idle "$pid"
# The view panel's close box hides the panel alone, as its Cancel does.
click_close_box "$panel"
timeout 5 bash -c "while xwininfo -id '$panel' 2> /dev/null | grep -q 'IsViewable'; do sleep 0.05; done" ||
  fail "the view panel stays after its close box"
sleep 0.3
kill -0 "$pid" || fail "the view panel's close box ended Vistrom"
click_close_box "$main"
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || fail "Vistrom still runs 2 s after its close box"
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || fail "Vistrom ended with status $status"
echo "Vistrom ok"
