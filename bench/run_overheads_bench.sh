#!/usr/bin/env bash
# The end of a PbSO4 run beside one of its cycles, interleaved on one core, best of the rounds:
# the end of the run as the benchmark repeats it plus the read-back model a single run builds
# once, in cycles of the shipped job.   bench/run_overheads_bench.sh [build dir] [core] [rounds]
# The scratch folders are on a memory file system: a disk makes each round wait on the write-back
# of the files the round before wrote under the same names, which a run does not.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-14}"
rounds="${3:-5}"
scratch="$(mktemp -d -p /dev/shm)"
trap 'rm -rf "$scratch"' EXIT
ours() {
  TMPDIR="$scratch" taskset -c "$core" "$build/bench/run_overheads_bench" \
    --benchmark_filter='BM_New_Job_Model|BM_End_Of_Run_PbSO4' --benchmark_min_time=0.3 \
    --benchmark_out="$scratch/end_$1.json" --benchmark_out_format=json > /dev/null 2>&1
}
cycle() {
  TMPDIR="$scratch" taskset -c "$core" "$build/bench/refinement_cycle_bench" \
    --benchmark_filter='BM_Whole_Cycle_PbSO4$' --benchmark_min_time=0.3 \
    --benchmark_out="$scratch/cycle_$1.json" --benchmark_out_format=json > /dev/null 2>&1
}
source bench/interleave.sh
interleave "$rounds" ours cycle > /dev/null
/usr/bin/python3 - "$scratch" <<'EOF'
import glob, sys
sys.path.insert(0, "bench")
from best_of import best_times
best = best_times(glob.glob(sys.argv[1] + "/*.json"))
model, end, cycle = best["BM_New_Job_Model"], best["BM_End_Of_Run_PbSO4"], best["BM_Whole_Cycle_PbSO4"]
print(f"cycle {cycle:.2f} ms, end of run {end:.2f} ms + read-back model {model:.2f} ms"
      f" = {end + model:.2f} ms = {(end + model) / cycle:.2f} cycles")
EOF
