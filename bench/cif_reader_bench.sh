#!/usr/bin/env bash
# Our CIF reader beside gemmi (python3-gemmi) on the same 21-block CIF, interleaved, on one core.
#   bench/cif_reader_bench.sh [build dir] [core] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-5}"
file="$(mktemp --suffix=.cif)"
trap 'rm -f "$file"' EXIT
/usr/bin/python3 scripts/make_cif_bench_file.py "$file"
echo "file: $(stat -c %s "$file") bytes, $(grep -c '^data_' "$file") blocks"
ours() {
  BREMTOK_CIF_BENCH_FILE="$file" taskset -c "$core" "$build/bench/cif_reader_bench" --benchmark_min_time=1 \
    | grep BM_Read
}
peer() { taskset -c "$core" /usr/bin/python3 bench/cif_reader_gemmi.py "$file" 40; }
source bench/interleave.sh
interleave "$rounds" ours peer
