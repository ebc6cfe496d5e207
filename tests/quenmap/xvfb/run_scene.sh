#!/usr/bin/env bash
# Quenmap's graphics window on Xvfb (quenmap_scene.cpp): the atoms of a section as discs of their
# colours (in the layer, a step below, a step above) at the pixels their coordinates give; then,
# after a click, the isosurface view with the atom cluster of scene.enl: the bonds in the
# foreground colour at their projected midpoints, the surface's outlines in depth colours where
# the density blob projects, black beside the bonds.
#   run_scene.sh QUENMAP_SCENE
set -euo pipefail
scene="$1"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1024x768x24 "$0" "$@"
mkdir -p "$work/home" "$work/run"
export HOME="$work/home"
unset BREMTOK QUENMAP
printf '! a chain of three entries\n 1 1 1 2\n 2 1 2 1 3\n 3 1 1 2\n' > "$work/run/scene.enl"
(cd "$work/run" && exec "$scene" > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
trap 'kill "$pid" 2> /dev/null || true' EXIT
window="$(find_window "Quenmap Program: .*")"
[[ -n "$window" ]] || { echo "no window"; cat "$work/err.txt"; exit 1; }
# The colour of a pixel of the shot, from the drawing area's top left.
pixel() { convert "$work/shot.bmp" -format "%[hex:p{$(($1 + left)),$(($2 + top))}]" info: | tr 'A-F' 'a-f' | cut -c1-6; }
# Waits for the stage's report, takes the shot and finds the drawing area: its black rows and
# columns below the tool bars, of the size the program reports.
shoot() {
  timeout 10 bash -c "until grep -qx 'ready $1' '$work/out.txt'; do sleep 0.1; done" || { echo "no $1"; cat "$work/err.txt"; exit 1; }
  sleep 1
  import -window "$window" "BMP3:$work/shot.bmp"
  report="$(awk -v s="ready $1" '/^area /{ block = "" } { block = block $0 "\n" } $0 == s { last = block } END { printf "%s", last }' \
    "$work/out.txt")"
  read -r _ width height <<< "$(grep '^area' <<< "$report")"
  local h
  h="$(convert "$work/shot.bmp" -format "%h" info:)"
  left=0
  top="$(convert "$work/shot.bmp" -crop "1x$h+2+0" +repage txt:- | awk -F'[,:]' '/#000000/ && !found { print $2; found = 1 }')"
  [[ -n "$top" ]] || { echo "no drawing area in the shot"; exit 1; }
  echo "$1: area $width x $height at $left,$top"
}
shoot section
bad=0
while read -r _ x y want; do
  got="$(pixel "$x" "$y")"
  echo "disc at $x,$y: $got (want $want)"
  [[ "$got" == "$want" ]] || bad=1
done < <(grep '^disc' <<< "$report")
[[ $bad -eq 0 ]] || { echo "the atoms' discs are not where their coordinates put them"; exit 1; }
cp "$work/shot.bmp" "$work/section.bmp"
xdotool mousemove --sync $((width / 2)) $((top + height / 2)) click 1
shoot isosurface
# A bond is one pixel wide: its midpoint or a pixel beside it; black 12 pixels across it.
near() {
  local dx dy
  for dx in -1 0 1; do
    for dy in -1 0 1; do
      [[ "$(pixel $(($1 + dx)) $(($2 + dy)))" == "$3" ]] && return 0
    done
  done
  return 1
}
while read -r _ x y want; do
  near "$x" "$y" "$want" || { echo "no bond of colour $want at $x,$y"; exit 1; }
  [[ "$(pixel $((x + 12)) $((y + 12)))" == 000000 ]] || { echo "no background beside the bond at $x,$y"; exit 1; }
  echo "bond at $x,$y"
done < <(grep '^bond' <<< "$report")
# The surface's outlines in depth colours over the square of 121 pixels about the blob's centre.
read -r _ x y _ <<< "$(grep '^surface' <<< "$report")"
drawn="$(convert "$work/shot.bmp" -crop "121x121+$((x + left - 60))+$((y + top - 60))" +repage -format %c histogram:info:- |
  awk -v list="$(grep '^depth' <<< "$report" | cut -d' ' -f2 | tr '\n' ' ')" '
    BEGIN { n = split(list, d, " "); for (i = 1; i <= n; ++i) depth["#" toupper(d[i])] = 1 }
    { for (i = 1; i <= NF; ++i) if ($i in depth) { sum += $1 + 0; break } } END { print sum + 0 }')"
echo "surface about $x,$y: $drawn pixels in depth colours ($(grep '^count' <<< "$report"))"
[[ $drawn -gt 300 ]] || { echo "no surface where the density blob projects"; exit 1; }
echo "scene ok"
