#!/usr/bin/env bash
# The plotting program's constant-wavelength fit, headless and in its window (Qt's offscreen
# platform), beside scipy's least squares of the same model on the same pattern, interleaved, on
# one core, the best over ROUNDS (each the best of RUNS) of the process's CPU time; the window's
# time over the headless (the result box timed until it shows, not while it waits for a click).
#   bench/cw_fit_bench.sh [build dir] [core] [rounds] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-3}"
runs="${4:-5}"
ours() {
  taskset -c "$core" "$build/bench/cw_fit_bench" "$runs"
  if [[ -x "$build/bench/cw_fit_window_bench" ]]; then
    QT_QPA_PLATFORM=offscreen taskset -c "$core" "$build/bench/cw_fit_window_bench" "$runs"
  fi
}
peer() { OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 taskset -c "$core" /usr/bin/python3 bench/cw_fit_scipy.py "$runs"; }
source bench/interleave.sh
interleave "$rounds" ours peer | tee /dev/stderr | awk '
  /^ours/ { if (!o || $4 < o) o = $4 }
  /^window/ { if (!w || $4 < w) w = $4 }
  /^scipy/ { if (!p || $4 < p) p = $4 }
  END {
    printf "best: ours %.2f ms, scipy %.2f ms, ours/scipy %.2f\n", o, p, o / p
    if (w) printf "window %.2f ms, window/headless %.2f\n", w, w / o
  }'
