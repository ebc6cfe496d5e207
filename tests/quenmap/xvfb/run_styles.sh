#!/usr/bin/env bash
# Quenmap's graphics window on a real X server in its four drawing styles, switched by its own
# commands: each screenshot holds the contour-line, band and isosurface colours at the pixels the
# view predicts.
#   run_styles.sh DEMO
set -euo pipefail
demo="$1"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1024x768x24 "$0" "$@"
mkdir -p "$work/home/.bks"
export HOME="$work/home"
unset BREMTOK QUENMAP
"$demo" "$work" > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
trap 'kill "$pid" 2> /dev/null || true' EXIT
main="$(find_window "Quenmap Program: .*")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
names=("" "contour lines" "filled contours" "3D contours" "isosurface")
for style in 1 2 3 4; do
  timeout 20 bash -c "until grep -q '^drawn $style' '$work/out.txt'; do sleep 0.05; done" ||
    { echo "style $style was not drawn"; cat "$work/err.txt"; exit 1; }
  sleep 0.3
  import -window "$main" "BMP3:$work/shot$style.bmp"
  echo "${names[$style]}: $("$demo" check "$work/shot$style.bmp" "$work/expected_$style.txt" | tail -1)"
  "$demo" check "$work/shot$style.bmp" "$work/expected_$style.txt" > /dev/null ||
    { "$demo" check "$work/shot$style.bmp" "$work/expected_$style.txt"; exit 1; }
  touch "$work/next_$style"
done
wait "$pid"
echo "quenmap styles ok"
