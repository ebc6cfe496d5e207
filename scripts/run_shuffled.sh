#!/usr/bin/env bash
# Runs every test executable of a build once as one process, its tests in a shuffled order: ctest
# runs each test in a process of its own, so state one test leaves for another shows only here.
# Each starts as a user's job may: in the background under nohup (INT, QUIT and HUP ignored) and
# with a BREMTOK that names no suite, so that a test which needs a plain start or the build's
# suite directory sets it itself.
# The executables run side by side; a failure names its executable and the seed of its order.
# Usage: [JOBS=n] [SHUFFLE_SEED=n] [SHUFFLE_REPEAT=n] scripts/run_shuffled.sh [build dir]
# (a repeat runs each executable's tests n times over, each time in a new order)
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
tests="$build/tests"
export BREMTOK_TEST_TMP="$tests/tmp"
mkdir -p "$BREMTOK_TEST_TMP"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

# Executables known to hold tests that still lean on an earlier test's state, each with what
# it meets: they run and their failures are shown, but do not fail the run until mended (then
# they leave this table). A failure of any other fails it.
declare -A known=()

mapfile -t executables < <(find "$tests" -maxdepth 1 -type f -name '*_tests' -perm -u+x | sort)
if ((${#executables[@]} == 0)); then
  echo "run_shuffled: no test executables under $tests" >&2
  exit 2
fi

run_one() {
  local exe="$1" logs="$2" name
  name="$(basename "$exe")"
  # Each in its own working folder, as ctest gives none.
  local work
  if ! work="$(mktemp -d "$BREMTOK_TEST_TMP/shuffled.XXXXXX")"; then
    echo "FAILED $name: no working folder" >"$logs/$name.log"
    echo "FAILED $name" >"$logs/$name.failed"
    return 0
  fi
  # A test left waiting (a box nobody answers) fails its executable instead of holding CI; a
  # known one is given less time; each repeat of the order gets the time of one.
  local limit=600
  [[ " $KNOWN_NAMES " == *" $name "* ]] && limit=180
  limit=$((limit * SHUFFLE_REPEAT))
  local status=0
  # The signals are ignored past timeout, which sets its child's to their defaults.
  (cd "$work" && BREMTOK=/nonexistent/bremtok timeout "$limit" bash -c "trap '' INT QUIT HUP; exec \"\$0\" \"\$@\"" "$exe" --gtest_shuffle --gtest_random_seed="$SHUFFLE_SEED" --gtest_repeat="$SHUFFLE_REPEAT" --gtest_brief=1 >"$logs/$name.log" 2>&1) || status=$?
  if ((status == 0)); then
    rm -rf "$work"
  else
    if ((status == 124)); then echo "run_shuffled: $name did not end within ${limit} s" >>"$logs/$name.log"; fi
    echo "FAILED $name" >"$logs/$name.failed"
  fi
}
# One order for every run of a commit, so that a failure in CI is met again on the desk; another
# seed (SHUFFLE_SEED=n) tries another order.
export SHUFFLE_SEED="${SHUFFLE_SEED:-1}"
echo "run_shuffled: seed $SHUFFLE_SEED${SHUFFLE_REPEAT:+, each order $SHUFFLE_REPEAT times}"
export SHUFFLE_REPEAT="${SHUFFLE_REPEAT:-1}"
KNOWN_NAMES="${!known[*]}"
export KNOWN_NAMES
export -f run_one
printf '%s\n' "${executables[@]}" | xargs -P "${JOBS:-$(nproc)}" -I{} bash -c 'run_one "$1" "$2"' _ {} "$logs"

failed=0
for f in "$logs"/*.failed; do
  [[ -e "$f" ]] || continue
  name="$(basename "$f" .failed)"
  if [[ -n "${known[$name]+x}" ]]; then
    echo "== $name, shuffled, failed as known (${known[$name]}):"
    grep -E "Randomizing|FAILED  \]" "$logs/$name.log" | head -10 || true
    continue
  fi
  echo "== $name, shuffled, failed:"
  # The seed of the order, the failures, and the end of the log (a crash leaves no FAILED line).
  grep -E "Randomizing|FAILED|Failure" "$logs/$name.log" | head -40 || true
  tail -5 "$logs/$name.log"
  failed=$((failed + 1))
done
echo "run_shuffled: ${#executables[@]} test executables, $failed failed"
((failed == 0))
