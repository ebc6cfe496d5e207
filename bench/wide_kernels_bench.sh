#!/usr/bin/env bash
# This build's hot kernels beside a build of the same tree without the AVX-512 ones (configured
# with -DBREMTOK_WIDE_KERNELS=OFF, the AVX2 kernels alone): the shipped PbSO4 job's whole cycle,
# the synthetic time-of-flight cycle and the Ia-3d structure factors (F^2, 200 atoms, 24
# operators), interleaved rounds on one core; the best and the median over the rounds of each
# side's CPU time a call (bench/rounds.py), and the narrow build's over this one's.
#   bench/wide_kernels_bench.sh <narrow build dir> [build dir] [core] [rounds]
# Measured 2027-01-02 on core 9 of the shared machine, 7 rounds, two runs (CPU ms a call, best of
# the rounds, wide / narrow; the ratio narrow over wide, best and median of the rounds):
#   PbSO4 cycle   4.47-4.55 / 4.99-5.10   1.12 and 1.12
#   TOF cycle     4.55-4.56 / 8.92-8.93   1.96 and 1.94-1.98
#   Ia-3d F^2     1.32-1.33 / 2.28-2.29   1.72-1.73 and 1.70-1.71
set -euo pipefail
cd "$(dirname "$0")/.."
narrow="$(realpath "$1")"
build="$(realpath "${2:-build}")"
core="${3:-14}"
rounds="${4:-7}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
cases() {
  taskset -c "$core" "$1/bench/refinement_cycle_bench" --benchmark_min_time=0.3 \
    --benchmark_filter='BM_Whole_Cycle_PbSO4$|BM_Cycle_Synthetic_TOF$' 2> /dev/null | grep '^BM_'
  taskset -c "$core" "$1/bench/structure_factor_bench" --benchmark_filter='BM_Structure_Factors_F2/1$' \
    --benchmark_min_time=0.3 2> /dev/null | grep '^BM_'
}
wide() { cases "$build"; }
# The narrow build's cases under names of their own for bench/rounds.py.
narrow() { cases "$narrow" | sed 's/^BM_/BM_Narrow_/'; }
source bench/interleave.sh
interleave "$rounds" wide narrow > "$log"
# Each side says which kernels it ran (the Ia-3d line names them): a wide tree that fell back
# to AVX2, or a narrow one built wide, would measure nothing.
grep -q '^BM_Structure_Factors_F2/1 .* avx512' "$log" || { echo "$build ran no AVX-512 kernels" >&2; exit 1; }
if grep -q '^BM_Narrow_Structure_Factors_F2/1 .* avx512' "$log"; then
  echo "$narrow was built with the AVX-512 kernels" >&2
  exit 1
fi
/usr/bin/python3 bench/rounds.py "$log" BM_Narrow_Whole_Cycle_PbSO4=BM_Whole_Cycle_PbSO4 \
  BM_Narrow_Cycle_Synthetic_TOF=BM_Cycle_Synthetic_TOF BM_Narrow_Structure_Factors_F2/1=BM_Structure_Factors_F2/1
