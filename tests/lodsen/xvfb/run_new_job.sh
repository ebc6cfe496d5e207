# A new job made on real widgets under openbox on Xvfb, as a user fills one in after File > New:
# given a space group, cell, widths and an atom it is saved by Save As and brk2k runs it as saved
# (status 0, listing and summary ending with the run's last line, the (111) reflection where
# Bragg's law puts it for Cu Ka1); without a space group Save As shows a box naming the Symmetry
# page's field, which the user closes, and no file is written.
#   run_new_job.sh DEMO BRK2K
set -euo pipefail
demo="$1"
brk2k="$2"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$@"
mkdir -p "$work/home" "$work/job"
export HOME="$work/home"
start_window_manager
fail() { echo "$*"; cat "$work/out.txt" "$work/err.txt" 2> /dev/null || true; exit 1; }

"$demo" "$work/job" > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
box="$(find_window "Error Message" 30)"
[[ -n "$box" ]] || fail "no box for the job without a space group"
[[ -f "$work/job/fresh.pcr" ]] || fail "the job given everything was not saved"
activate_window "$box"
xdotool key Return
timeout 10 tail -s 0.1 --pid="$pid" -f /dev/null || fail "the demo still runs 10 s after its box closed"
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || fail "the demo ended with status $status"
grep -q '^box: The job is not saved: the refinement needs' "$work/out.txt" || fail "the box does not say the job is not saved"
grep -q -- '- the space group of phase 1: Phases, "Symmetry", "Spacegroup:"' "$work/out.txt" ||
  fail "the box does not name the Symmetry page's field"
[[ $(grep -c '^box: ' "$work/out.txt") -eq 1 ]] || fail "more boxes than the one"
[[ $(ls "$work/job") == fresh.pcr ]] || fail "files beside the saved job: $(ls "$work/job")"

cd "$work/job"
"$brk2k" fresh > "$work/run.txt" 2>&1 || { cat "$work/run.txt"; fail "brk2k refused the saved job"; }
grep -q "=> END" "$work/run.txt" || fail "brk2k did not end the saved job"
for f in fresh.out fresh.sum; do
  [[ "$(tail -n 1 "$f")" == " => Run finished at:"* ]] || fail "$f does not end with the run's last line"
done
# (111) of a = 5.64 at 1.54056: 2 asin(1.54056 sqrt(3) / (2 5.64)) = 27.366 degrees.
awk '$3 == 1 && $4 == 1 && $5 == 1 && $8 > 27.364 && $8 < 27.368 { found = 1 } END { exit !found }' fresh.out ||
  fail "no (111) at 27.366 degrees in the listing"
echo "Lodsen under openbox: a new job filled in is saved and runs; one lacking its space group gets a box naming where it is given"
