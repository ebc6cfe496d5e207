#!/usr/bin/env bash
# A benchmark program's cases in interleaved repetitions on one core, the best and the median CPU
# time of each, ours beside the peer case of the same argument:
#   bench/interleaved_best.sh PROGRAM FILTER OURS PEER [OURS PEER ...]
#   bench/interleaved_best.sh fft_bench 'BM_FFT_1D|BM_FFTW_1D' BM_FFT_1D BM_FFTW_1D
#   bench/interleaved_best.sh refinement_cycle_bench PbSO4 BM_Whole_Cycle_PbSO4 BM_Cycle_PbSO4
# BUILD (build), CORE (14), REPS (10) and MIN_TIME (0.1 s a repetition) from the environment.
set -euo pipefail
cd "$(dirname "$0")/.."
program="$1"
filter="$2"
shift 2
out="$(mktemp --suffix=.json)"
trap 'rm -f "$out"' EXIT
taskset -c "${CORE:-14}" "${BUILD:-build}/bench/$program" --benchmark_filter="$filter" \
  --benchmark_repetitions="${REPS:-10}" --benchmark_enable_random_interleaving=true \
  --benchmark_min_time="${MIN_TIME:-0.1}" --benchmark_out="$out" --benchmark_out_format=json > /dev/null
while (($# >= 2)); do
  /usr/bin/python3 bench/best_of.py "$out" "$1" "$2"
  shift 2
done
