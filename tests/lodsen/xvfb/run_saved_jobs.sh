# Lodsen as a process under openbox on Xvfb, as the user saves a job: the NaCl example's control
# file copied alone into a folder and started there, File > Save, then the close box; the saved
# file names the data file as the job did, and brk2k refines it once nacl.dat is copied in.
#   run_saved_jobs.sh LODSEN BRK2K EXAMPLES
set -euo pipefail
lodsen="$1"
brk2k="$2"
examples="$3"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$@"
mkdir -p "$work/home" "$work/nodat"
export HOME="$work/home"
start_window_manager
fail() { echo "$*"; cat "$work/err.txt" 2> /dev/null || true; exit 1; }

cp "$examples/nacl/nacl.pcr" "$work/nodat/"
chmod u+w "$work/nodat/nacl.pcr"
cd "$work/nodat"
"$lodsen" nacl.pcr > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
main="$(find_window "Editor of PCR Files")"
[[ -n "$main" ]] || fail "no main window"
sleep 0.5
activate_window "$main"
xdotool key alt+f
sleep 0.4
xdotool key s
timeout 10 bash -c "until grep -q '^!File names of data' nacl.pcr; do sleep 0.1; done" || fail "File > Save wrote nothing"
click_close_box "$main"
timeout 3 tail -s 0.1 --pid="$pid" -f /dev/null || fail "Lodsen still runs 3 s after its close box"
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || fail "the close box ended Lodsen with status $status"

named="$(sed -n '/^!File names of data/{n;p;q}' nacl.pcr)"
[[ $named == nacl ]] || fail "the saved job names the data file \"$named\", not the job's own nacl"
cp "$examples/nacl/nacl.dat" .
"$brk2k" nacl > "$work/run.txt" 2>&1 || { cat "$work/run.txt"; fail "brk2k refused the saved job"; }
grep -q "=> END" "$work/run.txt" || fail "brk2k did not end the saved job"
echo "Lodsen under openbox: a job saved without its data file names it as the job did and refines"
