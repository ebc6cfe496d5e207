#!/usr/bin/env bash
# Quenmap's plane view under openbox on Xvfb: the PbSO4 map started from its command file, a
# plane through three points typed into the plane dialog opened from the graphics tool bar; the
# status bar then shows the plane's equation whole and the file field's text where it stands
# alone, with blank room before it: the equation does not run into it.
#   run_plane_status.sh QUENMAP FOURIER EXAMPLE_FOLDER
set -euo pipefail
quenmap="$1"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1024x768x24 "$0" "$@"
mkdir -p "$work/home/.bks" "$work/job" "$work/suite"
export HOME="$work/home"
ln -s "$2" "$work/suite/fourier"
export BREMTOK="$work/suite"
cp "$3"/pbso4.inp "$3"/pbso4.fou "$work/job/"
start_window_manager
(cd "$work/job" && exec "$quenmap" pbso4.inp > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
main="$(find_window "Quenmap Program: PbSO4 anglesite, Fobs map")"
[[ -n "$main" ]] || { echo "no graphics window"; cat "$work/err.txt"; exit 1; }
sleep 1.5
import -window "$main" -depth 8 "PPM:$work/layer.ppm"
# The plane tool, the second button of the second tool bar.
activate_window "$main"
xdotool mousemove --window "$main" 35 43 click 1
sleep 1
dialog="$(find_window "Plane defined by 3 points")"
[[ -n "$dialog" ]] || { echo "no plane dialog"; exit 1; }
activate_window "$dialog"
xdotool key ctrl+a; xdotool type --delay 20 "0 0 0"
xdotool key Tab ctrl+a; xdotool type --delay 20 "1 0 0.5"
xdotool key Tab ctrl+a; xdotool type --delay 20 "0 1 0.25"
sleep 0.3
xdotool key Return
sleep 1.5
import -window "$main" -depth 8 "PPM:$work/plane.ppm"
# The file field's text as the layer view shows it (the start of "File:" after a blank run),
# found again in the plane view's status bar: the columns before it are blank.
python3 - "$work/layer.ppm" "$work/plane.ppm" <<'PY' || { echo "the plane's equation runs into the file field"; exit 1; }
import sys
def read(path):
    d = open(path, 'rb').read()
    head = d.split(b'\n', 3)
    w, h = map(int, head[1].split())
    return w, h, head[3]
def ink(img, x, y):
    w, h, d = img
    i = 3 * (y * w + x)
    return min(d[i], d[i + 1], d[i + 2]) < 110  # dark text on the light bar
layer, plane = read(sys.argv[1]), read(sys.argv[2])
w, h = layer[0], layer[1]
rows = range(h - 20, h - 4)
def columns(img):
    return [any(ink(img, x, y) for y in rows) for x in range(img[0])]
a, b = columns(layer), columns(plane)
# The file field's text in the layer view: the run of text after the widest blank in the left
# two thirds of the bar, read as its own strip of pixels.
runs, x = [], 0
while x < w:
    if a[x]:
        s = x
        while x < w and (a[x] or any(a[x:x + 4])): x += 1
        runs.append((s, x))
    x += 1
gaps = [(runs[i + 1][0] - runs[i][1], i + 1) for i in range(len(runs) - 1) if runs[i + 1][0] < 2 * w // 3]
start, end = runs[max(gaps)[1]]
strip = [[ink(layer, x, y) for y in rows] for x in range(start, min(end, start + 40))]
found = None
for s in range(0, w - len(strip)):
    if all([ink(plane, s + i, y) for y in rows] == strip[i] for i in range(len(strip))):
        found = s
        break
if found is None:
    print("the file field's text is not in the plane view's status bar"); sys.exit(1)
if any(b[max(0, found - 4):found]):
    print("text stands right before the file field at x =", found); sys.exit(1)
if not any(b[:found - 4]):
    print("no equation before the file field"); sys.exit(1)
PY
click_close_box "$main"
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Quenmap still runs 2 s after its close box"; exit 1; }
echo "plane status ok"
