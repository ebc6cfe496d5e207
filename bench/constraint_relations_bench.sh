#!/usr/bin/env bash
# The constraints dialog's relations of a full-size job from one count of the parameter numbers
# beside a scan of every codeword for each codeword walked, in one run on one core, best of rounds.
#   bench/constraint_relations_bench.sh [build dir] [core] [rounds] [refined codeword 1 in N]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-3}"
every="${4:-64}"
taskset -c "$core" "$build/bench/constraint_relations_bench" "$rounds" "$every"
