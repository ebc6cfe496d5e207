#!/usr/bin/env bash
# The editor's statuses of every pair of a full-size job from one count of the parameter numbers
# beside a scan of every codeword for each refined pair, in one run on one core, best of rounds.
#   bench/code_status_bench.sh [build dir] [core] [rounds] [refined 1 in N]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-3}"
every="${4:-100}"
taskset -c "$core" "$build/bench/code_status_bench" "$rounds" "$every"
