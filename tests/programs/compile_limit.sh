#!/usr/bin/env bash
# CI's compiler launcher on a stand-in compiler: a compile that hangs once is ended at the limit
# (its process with it) and passes on the second try with a note; one that hangs every time
# fails naming its file; a compile that fails is not tried again.
# Usage: compile_limit.sh SOURCE_ROOT WORK_DIR
set -euo pipefail
src="$1"; work="$2"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# The stand-in: while hang_times counts down it hangs in a child of its own, as a compiler's
# driver waits on its compiler proper; then it writes its -o.
cat > cc <<'CC'
#!/usr/bin/env bash
echo "$$" >> calls
left=$(cat hang_times)
if ((left > 0)); then echo $((left - 1)) > hang_times; sleep 600 & echo "$!" >> calls; wait; fi
[[ -n "${FAIL:-}" ]] && { echo "a.cpp:1: error: planted" >&2; exit 1; }
echo object > "${@: -1}"
CC
chmod +x cc
export BREMTOK_COMPILE_LIMIT=1s CCACHE_DISABLE=1
run() { status=0; bash "$src/scripts/compile_within_limit.sh" ./cc -c a.cpp -o a.o > said.txt 2>&1 || status=$?; }
fail() { cat said.txt; echo "$1" >&2; exit 1; }
# An ended process may stay a moment till it is reaped.
left_running() {
  local pid tries alive
  for tries in $(seq 50); do
    alive=0
    while read -r pid; do kill -0 "$pid" 2>/dev/null && alive=1; done < calls
    ((alive)) || return 1
    sleep 0.1
  done
  return 0
}

echo 1 > hang_times; rm -f calls a.o
run
((status == 0)) || fail "a compile that hung once failed (status $status)"
[[ -f a.o && $(wc -l < calls) -eq 3 ]] || fail "the compile was not tried once more"
grep -q "the compile of a.cpp met its limit of 1s; compiling it once more" said.txt || fail "no note of the retry"
! left_running || fail "the hung compiler was left running"

echo 5 > hang_times; rm -f calls a.o
run
((status != 0)) || fail "a compile that hung every time passed"
[[ ! -f a.o && $(wc -l < calls) -eq 4 ]] || fail "a compile that hung was tried other than twice"
grep -q "the compile of a.cpp met its limit of 1s twice" said.txt || fail "no word of the second limit"
! left_running || fail "a hung compiler was left running"

echo 0 > hang_times; rm -f calls a.o
FAIL=1 run
((status == 1)) || fail "a failed compile ended $status"
[[ $(wc -l < calls) -eq 1 ]] || fail "a failed compile was tried again"
grep -q "error: planted" said.txt || fail "the compiler's message was lost"
echo "compile limit: retried once, failed twice, errors passed"
