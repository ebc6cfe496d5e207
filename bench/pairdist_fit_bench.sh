#!/usr/bin/env bash
# The pair-distribution fit per iteration beside numpy's direct pair sum of the same G(r), on one
# core, both in the process's CPU time, each a mean (ours over the fit's model calls, numpy's over
# its runs); then ours a model call over numpy's.
#   bench/pairdist_fit_bench.sh [build dir] [core] [iterations]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
iterations="${3:-10}"
{
  taskset -c "$core" "$build/bench/pairdist_fit_bench" "$iterations"
  OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 taskset -c "$core" /usr/bin/python3 bench/pairdist_fit_numpy.py 2
} | tee /dev/stderr | awk '
  /^per iteration: model/ { ours = $4 / substr($6, 2) }
  /^peer numpy_PbSO4_model/ { peer = $3 }
  END {
    if (!ours || !peer) { print "no figure of a side" > "/dev/stderr"; exit 1 }
    printf "CPU time a model evaluation: ours %.2f ms, numpy %.2f ms, ours/numpy %.3f\n", ours, peer, ours / peer
  }' 
