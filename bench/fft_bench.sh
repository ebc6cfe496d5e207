#!/usr/bin/env bash
# FFT_1D beside FFTW (plan made outside the timing) at the lengths of the benchmark, interleaved
# repetitions on one core, the best time of each kept.
#   bench/fft_bench.sh [build dir] [core] [repetitions]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-14}"
reps="${3:-15}"
out="$(mktemp --suffix=.json)"
trap 'rm -f "$out"' EXIT
taskset -c "$core" "$build/bench/fft_bench" --benchmark_filter='BM_FFT_1D|BM_FFTW_1D' \
  --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true --benchmark_min_time=0.05 \
  --benchmark_out="$out" --benchmark_out_format=json > /dev/null
/usr/bin/python3 bench/best_of.py "$out" BM_FFT_1D BM_FFTW_1D
