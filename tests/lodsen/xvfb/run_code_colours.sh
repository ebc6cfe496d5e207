# The status colours of refinable values on real widgets under Xvfb: the instrumental page of a
# NaCl job shows its shared codewords' values in (255, 0, 0), the value refined alone in
# (0, 0, 255), left to right as the pairs stand; Escape closes the page and the program.
#   run_code_colours.sh DEMO PIXEL_REGIONS EXAMPLES
set -euo pipefail
demo="$1"
regions="$2"
examples="$3"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1024x768x24 "$0" "$@"
source "$(dirname "$0")/nacl_job.sh"
# Texts drawn without smoothing, so that their pixels take the cell's colour itself.
source "$(dirname "$0")/unsmoothed_fonts.sh"
"$demo" "$work/job" > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
page="$(find_window "Instrumental Parameters Refinement: Pattern 1")"
[[ -n "$page" ]] || { echo "no instrumental page"; cat "$work/err.txt"; exit 1; }
# Wide enough for the four pairs side by side.
xdotool windowsize --sync "$page" 1000 320
sleep 0.5  # the frames drawn
import -window "$page" "BMP3:$work/page.bmp"
read -r rx0 ry0 rx1 ry1 red <<< "$("$regions" box "$work/page.bmp" 0xff0000)"
read -r bx0 by0 bx1 by1 blue <<< "$("$regions" box "$work/page.bmp" 0x0000ff)"
echo "red: $red pixels from $rx0,$ry0 to $rx1,$ry1; blue: $blue pixels from $bx0,$by0 to $bx1,$by1"
[[ $red -ge 100 && $blue -ge 50 ]] || { echo "the shared and the single codeword's values are not in their colours"; exit 1; }
[[ $rx1 -lt $bx0 && $by0 -le $ry1 && $ry0 -le $by1 ]] ||
  { echo "the red values do not stand left of the blue one in one row"; exit 1; }
xdotool windowfocus --sync "$page" key Escape
timeout 5 tail -s 0.1 --pid="$pid" -f /dev/null || { echo "the page did not close"; exit 1; }
wait "$pid"
echo "status colours of the instrumental page: red shared, blue single"
