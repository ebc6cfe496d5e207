#!/usr/bin/env bash
# Heatwalk's cost function, full and incremental, beside cctbx's direct structure factors of
# the same structure and reflections, on one core; both count evaluations over the same seconds
# of the process's CPU time.
#   bench/heatwalk_cost_bench.sh [build dir] [core] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
seconds="${3:-2}"
taskset -c "$core" "$build/bench/heatwalk_cost_bench" "$seconds" | grep -v "Logical unit"
OMP_NUM_THREADS=1 taskset -c "$core" /usr/bin/python3 bench/heatwalk_cost_cctbx.py "$seconds"
