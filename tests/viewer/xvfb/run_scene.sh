#!/usr/bin/env bash
# A viewer scene on a real X server (Mesa's software renderer): the cell corners and the atom's
# centre, or a polyhedron's face and a moment arrow, stand at the pixels the square viewport and
# the orthographic box give, on the screen and in the exported framebuffer alike.
#   run_scene.sh SCENE_DEMO CHECK_PIXELS cell|polyhedron
set -euo pipefail
demo="$1"
check="$2"
scene="$3"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 640x480x24 "$0" "$@"
fail() {
  echo "$1"
  cat "$work/out.txt" "$work/err.txt"
  exit 1
}
pid=""
trap 'kill $pid 2>/dev/null || true' EXIT
"$demo" "$work/scene.png" "$scene" > "$work/out.txt" 2>"$work/err.txt" &
pid=$!
window="$(find_window "Vistrom scene")"
[[ -n "$window" ]] || fail "no scene window"
for _ in $(seq 50); do
  grep -q '^ready 0$' "$work/out.txt" && break
  sleep 0.1
done
grep -q '^ready 0$' "$work/out.txt" || fail "the demo is not ready"
sleep 0.5
import -window "$window" "BMP3:$work/screen.bmp"
xdotool mousemove --window "$window" 5 5 click 1
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$pid" || status=$?
[[ "$status" == 0 ]] || fail "status $status"
grep -qx 'saved 0' "$work/out.txt" || fail "not saved"
convert "$work/scene.png" "BMP3:$work/scene.bmp"
# Window 300 x 200: viewport (0, -50, 300, 300); box -0.15 .. 1.15 of a 4 A cell gives
# h = 5.2 about the centre (2, 2, 2), so a corner at +-2 A lies 2 / 5.2 x 150 = 57.7 pixels
# from the centre (150, 100): columns 92.3 and 207.7, rows 42.3 and 157.7 from the top. Each
# corner: its two edges 3 pixels in (black; the corner pixel itself is smoothed where the lines
# end) and the background 4 pixels out on the diagonal; the middle of two edges; the atom.
if [[ "$scene" == cell ]]; then
  pixels=(150 100 ff0000  120 100 ffffff  92 100 000000  150 42 000000
          95 157 000000  92 154 000000  88 161 ffffff
          204 157 000000  207 154 000000  211 161 ffffff
          95 42 000000  92 45 000000  88 38 ffffff
          204 42 000000  207 45 000000  211 38 ffffff
          20 20 ffffff  280 180 ffffff)
else
  # The same projection: x = 150 + (X - 2) / 5.2 x 150, row = 100 - (Y - 2) / 5.2 x 150. The
  # face towards the viewer has its corners at (2, 3), (1, 1.4), (3, 1.4) A: pixels (150, 71),
  # (121, 117), (179, 117); inside it red, outside white. The moment at (0.8, 3.2) A runs from
  # x = 0.3 A to its tip at 1.3 A (columns 101 to 130) along row 65: its shaft and the cone
  # 3 pixels short of the tip blue, 3 pixels past the tip white.
  pixels=(150 100 ff0000  140 110 ff0000  160 110 ff0000  150 85 ff0000
          150 65 ffffff  110 120 ffffff  190 120 ffffff  150 125 ffffff
          112 65 0000ff  127 65 0000ff  133 65 ffffff  127 55 ffffff)
fi
for picture in screen scene; do
  "$check" "$work/$picture.bmp" "${pixels[@]}" > "$work/check.txt" || fail "$picture: $(cat "$work/check.txt")"
done
echo "$scene pixels ok"
