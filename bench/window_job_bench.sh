#!/usr/bin/env bash
# wbrk2k's job on the shipped PbSO4 example beside brk2k's on the same files: 100 cycles (Eps 0,
# read as 0.01, which the job's shifts do not all meet: checked before the rounds), interleaved,
# best of ROUNDS, on one core, under Xvfb; both times and the window's over the console's, the
# window under openbox as a user's desktop has it (NO_WM=1: on the bare server).
#   bench/window_job_bench.sh [build dir] [core] [rounds]
# Both sides are timed by their process's CPU time (user and system), not the wall clock: the
# machine is shared, and the wall clock also counts the waits for the X server and the cores.
# The window's time runs from its start to the summary's last line (the loop takes over then).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$(realpath "${1:-build}")"
core="${2:-8}"
rounds="${3:-3}"
source "$root/tests/kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$build" "$core" "$rounds"
[[ "${NO_WM:-0}" == 1 ]] || start_window_manager
export HOME="$work/home"
mkdir -p "$HOME" "$work/job"
cd "$work/job"

# A fresh copy of the example with 100 cycles.
fresh() {
  cp "$root/examples/pbso4/pbso4.pcr" "$root/examples/pbso4/pbso4.dat" .
  sed -i -E '/^!NCY/{n;s/^ *20 +0\.10 /100  0.00 /}' pbso4.pcr
  grep -q '^100  0.00 ' pbso4.pcr || { echo "the example's cycle line has moved"; exit 1; }
  rm -f pbso4.sum
}
ticks="$(getconf CLK_TCK)"
# CPU seconds a running process has used so far (utime and stime, fields 14 and 15 of its stat).
cpu_so_far() { awk -v t="$ticks" '{ sub(/^.*\) /, ""); printf "%.3f\n", ($12 + $13) / t }' "/proc/$1/stat"; }
console() {
  fresh
  echo "$(/usr/bin/python3 "$root/bench/run_cpu.py" "$core" "$build/bin/brk2k" pbso4 pbso4.dat) / 1000" | bc -l
}
window() {
  fresh
  local pid cpu
  taskset -c "$core" "$build/bin/wbrk2k" pbso4.pcr > /dev/null 2>&1 &
  pid=$!
  until grep -q 'Run finished at' pbso4.sum 2> /dev/null; do
    kill -0 "$pid" 2> /dev/null || { echo "wbrk2k ended before its job did"; exit 1; }
    sleep 0.005
  done
  cpu="$(cpu_so_far "$pid")"
  kill "$pid"
  wait "$pid" 2> /dev/null || true
  echo "$cpu"
}

# A job that converged early would time fewer cycles than it claims.
fresh
done_cycles="$(taskset -c "$core" "$build/bin/brk2k" pbso4 pbso4.dat | grep -c 'CYCLE:' || true)"
[[ $done_cycles == 100 ]] || { echo "the job ran $done_cycles of its 100 cycles: nothing measured"; exit 1; }

least() { printf '%s\n' "$@" | sort -g | head -1; }
best_console=""
best_window=""
for ((r = 1; r <= rounds; ++r)); do
  c="$(console)"
  w="$(window)"
  printf 'round %d  console %.3f s cpu  window %.3f s cpu\n' "$r" "$c" "$w"
  best_console="$(least "$c" $best_console)"
  best_window="$(least "$w" $best_window)"
done
printf 'CPU time of each process, best of %d: console %.3f s  window %.3f s  window/console %.2f\n' "$rounds" "$best_console" "$best_window" \
  "$(echo "$best_window / $best_console" | bc -l)"
