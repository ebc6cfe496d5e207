#!/usr/bin/env bash
# The plotting program's constant-wavelength fit, headless and in its window (Qt's offscreen
# platform), beside scipy's least squares of the same model on the same pattern, interleaved, on
# one core, the best and the median over ROUNDS (each the best of RUNS) of the process's CPU time,
# both sides; the window's time over the headless (the result box timed until it shows, not while
# it waits for a click).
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
  function median(s,   n, i, j, t, v) {
    n = split(s, v, " ")
    for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  /^ours/ { if (!o || $4 < o) o = $4; os = os " " $4 }
  /^window/ { if (!w || $4 < w) w = $4; ws = ws " " $4 }
  /^scipy/ { if (!p || $4 < p) p = $4; ps = ps " " $4 }
  END {
    printf "CPU time, best: ours %.2f ms, scipy %.2f ms, ours/scipy %.2f\n", o, p, o / p
    printf "CPU time, median: ours %.2f ms, scipy %.2f ms, ours/scipy %.2f\n", median(os), median(ps), median(os) / median(ps)
    if (w) printf "window best %.2f ms, median %.2f ms, window/headless %.2f (best)\n", w, median(ws), w / o
  }'
