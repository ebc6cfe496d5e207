#!/usr/bin/env bash
# Pendrake's time-of-flight fit, N fits a run: on the headless back end, in its window (under Xvfb,
# the information window showing the iteration lines) and scipy's least_squares on the same model
# and starts; interleaved, the best and the median of ROUNDS, on one core, each side in the
# process's CPU time with its first fit untimed (the result box counts until it shows, not while
# it waits for a click); the window's time over the headless one's and ours
# over scipy's. CASE is a fixture of tests/pendrake/fixtures/tof_fit, or "wide" (the
# default): twelve peaks over 8000 time units, written by scripts/make_pendrake_tof_fit_fixtures.py.
#   bench/tof_fit_bench.sh [build dir] [core] [rounds] [case] [fits]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$(realpath "${1:-build}")"
core="${2:-8}"
rounds="${3:-5}"
name="${4:-wide}"
fits="${5:-5}"
label="$name"
source "$root/tests/kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$build" "$core" "$rounds" "$name" "$fits"
cd "$work"
if [[ "$name" == wide ]]; then
  /usr/bin/python3 "$root/scripts/make_pendrake_tof_fit_fixtures.py" --bench "$work/wide.txt"
  name="$work/wide.txt"
fi
least() { printf '%s\n' "$@" | sort -g | head -1; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
all_headless=""
all_window=""
all_scipy=""
best_headless=""
best_window=""
best_scipy=""
ours() {
  local h w
  h="$(taskset -c "$core" "$build/bench/tof_fit_bench" "$name" "$fits")"
  w="$(taskset -c "$core" "$build/bench/tof_fit_window_bench" "$name" "$fits" 2> /dev/null)"
  echo "  headless $h s  window $w s"
  best_headless="$(least "$h" $best_headless)"
  best_window="$(least "$w" $best_window)"
  all_headless+=" $h"
  all_window+=" $w"
}
peer() {
  local s
  s="$(OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 taskset -c "$core" /usr/bin/python3 "$root/bench/tof_fit_scipy.py" "$name" "$fits")"
  echo "  scipy    $s s"
  best_scipy="$(least "$s" $best_scipy)"
  all_scipy+=" $s"
}
source "$root/bench/interleave.sh"
interleave "$rounds" ours peer
printf 'best of %d, %d fits of %s: headless %.4f s  window %.4f s  scipy %.4f s\n' "$rounds" "$fits" "$label" \
  "$best_headless" "$best_window" "$best_scipy"
printf 'window/headless %.2f  headless/scipy %.3f\n' "$(echo "$best_window / $best_headless" | bc -l)" \
  "$(echo "$best_headless / $best_scipy" | bc -l)"
# shellcheck disable=SC2086
med_headless="$(median $all_headless)" med_window="$(median $all_window)" med_scipy="$(median $all_scipy)"
printf 'median of %d: headless %.4f s  window %.4f s  scipy %.4f s  headless/scipy %.3f\n' "$rounds" "$med_headless" \
  "$med_window" "$med_scipy" "$(echo "$med_headless / $med_scipy" | bc -l)"
