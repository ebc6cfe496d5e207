#!/usr/bin/env bash
# Pendrake's main plot of brk2k's PbSO4 X-ray profile file on a real X server: the ticks and the
# difference curve at the pixels the frame formulas give (the fixture), the exports in every
# format (PNG equal to the screen outside the label, which only the exports carry; BMP and PCX
# read by identify; PostScript rendered by Ghostscript and SVG by rsvg-convert where installed, each
# holding the ticks and the difference curve at the pixels the screen has them),
# and the bitmap put back after an expose.
#   run_plot.sh DEMO CHECK PRF FIXTURE
set -euo pipefail
demo="$1"
check="$2"
prf="$3"
fixture="$4"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1024x768x24 "$0" "$@"
mkdir -p "$work/out"
"$demo" "$prf" "$work/out" > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
trap 'kill "$pid" 2> /dev/null || true' EXIT
main="$(find_window "Pendrake plot")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
timeout 20 bash -c "until grep -q '^drawn' '$work/out.txt'; do sleep 0.05; done" || { cat "$work/err.txt"; exit 1; }
sleep 0.5
import -window "$main" "BMP3:$work/shot.bmp"
"$check" curves "$work/shot.bmp" "$fixture"
"$check" label "$work/shot.bmp" no

for f in plot.png plot.bmp plot.pcx; do
  identify "$work/out/$f" | grep -q "$(echo "${f#plot.}" | tr a-z A-Z)" || { echo "identify: $f"; exit 1; }
done
convert "$work/out/plot.png" "BMP3:$work/png.bmp"
"$check" label "$work/png.bmp" yes
"$check" same "$work/shot.bmp" "$work/png.bmp"
"$check" curves "$work/png.bmp" "$fixture"
for f in plot.svg plot.ps plot.dxf plot.cgm; do
  [[ -s "$work/out/$f" ]] || { echo "no $f"; exit 1; }
done
if command -v gs > /dev/null; then
  # The page is the picture's bounding box (the default page is A4, narrower than the plot); the
  # frame and the label are found in it.
  gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=bmp16m -r72 -sOutputFile="$work/ps.bmp" "$work/out/plot.ps"
  "$check" label "$work/ps.bmp" yes
  "$check" curves "$work/ps.bmp" "$fixture"
else
  echo "no Ghostscript here: the PostScript is not rendered"
fi
if command -v rsvg-convert > /dev/null; then
  # At 72 pixels an inch the picture has the window's pixels (the SVG is sized in points); drawn
  # without smoothing, as the screen draws its one-pixel lines.
  sed 's/<svg /<svg shape-rendering="crispEdges" /' "$work/out/plot.svg" > "$work/crisp.svg"
  rsvg-convert -d 72 -p 72 "$work/crisp.svg" -o "$work/svg.png"
  identify "$work/svg.png" | grep -q PNG
  convert "$work/svg.png" -background white -flatten "BMP3:$work/svg.bmp"
  "$check" label "$work/svg.bmp" yes
  "$check" curves "$work/svg.bmp" "$fixture"
else
  echo "no rsvg-convert here: the SVG is not rendered"
fi

# An expose puts the same picture back.
xdotool windowunmap --sync "$main"
xdotool windowmap --sync "$main"
sleep 0.5
import -window "$main" "BMP3:$work/again.bmp"
"$check" same "$work/shot.bmp" "$work/again.bmp"
echo "pendrake plot ok"
