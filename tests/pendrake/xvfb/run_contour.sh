#!/usr/bin/env bash
# Pendrake's custom-filled contour graph (or the demo's picture in the window of the title given)
# on a real X server: every cell centre in the colour of the band its levels predict.
#   run_contour.sh DEMO CHECK [TITLE]
set -euo pipefail
demo="$1"
check="$2"
title="${3:-Pendrake contour}"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1024x768x24 "$0" "$@"
"$demo" "$work/expected.txt" > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
trap 'kill "$pid" 2> /dev/null || true' EXIT
main="$(find_window "$title")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
timeout 20 bash -c "until grep -q '^drawn' '$work/out.txt'; do sleep 0.05; done" || { cat "$work/err.txt"; exit 1; }
sleep 0.5
import -window "$main" "BMP3:$work/shot.bmp"
"$check" "$work/shot.bmp" "$work/expected.txt"
echo "$title ok"
