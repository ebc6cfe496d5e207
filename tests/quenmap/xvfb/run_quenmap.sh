#!/usr/bin/env bash
# Quenmap as a process under openbox on Xvfb, started bare in a fresh folder: the start screen's
# background in the colour quenmap.set gives palette entry 0 and its blue texts, read in pixels;
# at most 5 % of a core idle over 5 s; the main window's close box ends it within 2 s with
# status 0 (nothing changed: no question), .quenmap_dir written with the folder and quenmap.set
# left as it was.
#   run_quenmap.sh QUENMAP
set -euo pipefail
quenmap="$1"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1024x768x24 "$0" "$@"
mkdir -p "$work/home/.bks" "$work/run"
export HOME="$work/home"
unset BREMTOK QUENMAP
# Background red 32, green 160, blue 96 packed as red + 256 green + 65536 blue: 0x20a060 on screen.
background=$((32 + 256 * 160 + 65536 * 96))
printf '!---- Background /Foreground ----!\n%20d%20d\n!---- Levels ----!\n  4\n' "$background" 0 > "$HOME/.bks/quenmap.set"
cp "$HOME/.bks/quenmap.set" "$work/settings.before"
start_window_manager
(cd "$work/run" && exec "$quenmap" > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
main="$(find_window "Quenmap Program")"
[[ -n "$main" ]] || { echo "no main window"; cat "$work/err.txt"; exit 1; }
sleep 1  # the first paint
import -window "$main" "BMP3:$work/quenmap.bmp"
count() { convert "$work/quenmap.bmp" -fill black +opaque "#$1" -fill white -opaque "#$1" -format "%[fx:mean*w*h]" info:; }
total="$(convert "$work/quenmap.bmp" -format "%[fx:w*h]" info:)"
back="$(count 20a060)"
blue="$(count 0000ff)"
echo "pixels: $total, background $back, blue $blue"
awk -v b="$back" -v t="$total" 'BEGIN { exit !(b > 0.4 * t) }' || { echo "the start screen is not in the background colour"; exit 1; }
awk -v b="$blue" 'BEGIN { exit !(b > 200) }' || { echo "no blue texts on the start screen"; exit 1; }
check_idle "$pid"
click_close_box "$main"
timeout 2 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "Quenmap still runs 2 s after its close box"; exit 1; }
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "Quenmap ended with status $status"; cat "$work/err.txt"; exit 1; }
[[ "$(cat "$HOME/.quenmap_dir")" == "$work/run" ]] || { echo ".quenmap_dir:"; cat "$HOME/.quenmap_dir"; exit 1; }
cmp -s "$HOME/.bks/quenmap.set" "$work/settings.before" || { echo "quenmap.set changed without a question"; exit 1; }
echo "quenmap ok"
