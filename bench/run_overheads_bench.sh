#!/usr/bin/env bash
# The end of a PbSO4 run beside one of its cycles, interleaved on one core, best of the rounds:
# the end of the run as the benchmark repeats it plus the read-back model a single run builds
# once, in cycles of the shipped job; and the save of the refined control file as a single run
# pays it (fresh memory for its read-back model), the CPU of whole brk2k runs of the shipped job
# with Pcr 1 less that with Pcr 0, in place of the benchmark's save with a kept model. Then whole
# runs of few and of many cycles (the shipped PbSO4 job, 80 001-point patterns of PbSO4 and of NaCl
# as an X,Y,sigma file) outside their cycles, two ways: the run's CPU less the cycles' CPU the run
# itself measured (bench/cycle_cpu_brk2k.cpp, never below zero), best and median of the runs; and
# the run of few cycles less as many cycles at the cost the runs of many add per cycle, which goes
# below zero when later cycles cost more than the first.
#   bench/run_overheads_bench.sh [build dir] [core] [rounds]
# The scratch folders are on a memory file system: a disk makes each round wait on the write-back
# of the files the round before wrote under the same names, which a run does not.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build}")"
root="$(pwd)"
core="${2:-14}"
rounds="${3:-5}"
scratch="$(mktemp -d -p /dev/shm)"
trap 'rm -rf "$scratch"' EXIT
# The whole runs' jobs, made first so that a job that no longer runs its cycles is told before
# any round: a run that converged or stopped early measures fewer cycles than it claims. The runs
# of many cycles stop short of the NaCl job's convergence (its seventh cycle since the damping).
few=2 many=5 points=80001
mkdir -p "$scratch/whole"
/usr/bin/python3 bench/run_overheads_jobs.py examples/pbso4/pbso4 "$scratch/whole" "$points" "$few" "$many" examples/nacl/nacl
# A job's folder: the long patterns need room beyond the shipped sizes, the short job runs as shipped.
job_folder() {
  mkdir -p "$1"
  cp "$scratch/whole/${2}_$3.pcr" "$scratch/whole/${2}_$3.dat" "$1/"
  if [[ $2 != short ]]; then cp "$scratch/whole/bremtok.dim" "$1/"; fi
}
for job in short long xy; do
  for ncy in "$few" "$many"; do
    job_folder "$scratch/check/$job" "$job" "$ncy"
    done_cycles=$(cd "$scratch/check/$job" && "$build/bin/brk2k" "${job}_$ncy" | grep -c "CYCLE:" || true)
    if [[ $done_cycles != "$ncy" ]]; then
      echo "the $job job ran $done_cycles of its $ncy cycles: nothing measured" >&2
      exit 1
    fi
  done
done

ours() {
  TMPDIR="$scratch" taskset -c "$core" "$build/bench/run_overheads_bench" \
    --benchmark_filter='BM_New_Job_Model|BM_Write_Control_File_PbSO4|BM_End_Of_Run_PbSO4' --benchmark_min_time=0.3 \
    --benchmark_out="$scratch/end_$1.json" --benchmark_out_format=json > /dev/null 2>&1
}
cycle() {
  TMPDIR="$scratch" taskset -c "$core" "$build/bench/refinement_cycle_bench" \
    --benchmark_filter='BM_Whole_Cycle_PbSO4$' --benchmark_min_time=0.3 \
    --benchmark_out="$scratch/cycle_$1.json" --benchmark_out_format=json > /dev/null 2>&1
}
mkdir -p "$scratch/job"
cp examples/pbso4/pbso4.pcr examples/pbso4/pbso4.dat "$scratch/job/"
chmod u+w "$scratch/job/"*
# Pcr is the fifth item of the output-flags line.
/usr/bin/python3 -c '
import sys
lines = open(sys.argv[1]).read().split("\n")
k = next(i for i, l in enumerate(lines) if l.startswith("!Ipr")) + 1
lines[k] = lines[k][:16] + "   0" + lines[k][20:]
open(sys.argv[2], "w").write("\n".join(lines))' examples/pbso4/pbso4.pcr "$scratch/nosave.pcr"
runs() {
  for ((k = 0; k < 5; ++k)); do
    for kind in save nosave; do
      if [[ $kind == save ]]; then cp examples/pbso4/pbso4.pcr "$scratch/job/pbso4.pcr"; else cp "$scratch/nosave.pcr" "$scratch/job/pbso4.pcr"; fi
      chmod u+w "$scratch/job/pbso4.pcr"
      (cd "$scratch/job" && /usr/bin/python3 "$root/bench/run_cpu.py" "$core" "$build/bin/brk2k" pbso4) \
        >> "$scratch/run_$kind.txt"
    done
  done
}
both() { ours "$1"; runs; }
source bench/interleave.sh
interleave "$rounds" both cycle > /dev/null

/usr/bin/python3 - "$scratch" <<'EOF'
import glob, sys
sys.path.insert(0, "bench")
from best_of import cpu_times
best = {k: min(v) for k, v in cpu_times(glob.glob(sys.argv[1] + "/*.json")).items()}
model, end, cycle = best["BM_New_Job_Model"], best["BM_End_Of_Run_PbSO4"], best["BM_Whole_Cycle_PbSO4"]
write = best["BM_Write_Control_File_PbSO4"]
run = {k: min(float(x) for x in open(f"{sys.argv[1]}/run_{k}.txt")) for k in ("save", "nosave")}
save = run["save"] - run["nosave"]
print(f"cycle {cycle:.2f} ms, end of run {end:.2f} ms + read-back model {model:.2f} ms"
      f" = {end + model:.2f} ms = {(end + model) / cycle:.2f} cycles (CPU, best of the rounds)")
print(f"single run: {run['save']:.1f} ms CPU, without the save {run['nosave']:.1f} ms; the save {save:.1f} ms"
      f" (benchmark's, kept model: {write:.2f} ms); end of run {end - write + save:.2f} ms"
      f" = {(end - write + save) / cycle:.2f} cycles")
EOF
whole() {
  local job ncy
  for job in short long xy; do
    for ncy in "$few" "$many"; do
      job_folder "$scratch/whole/$job" "$job" "$ncy"
      (cd "$scratch/whole/$job" && BREMTOK_CYCLE_CPU="$scratch/cycles_${job}_$ncy.txt" \
        /usr/bin/python3 "$root/bench/run_cpu.py" "$core" "$build/bench/cycle_cpu_brk2k" "${job}_$ncy") \
        >> "$scratch/whole_${job}_$ncy.txt"
    done
  done
}
for ((r = 0; r < 2 * rounds; ++r)); do whole; done
/usr/bin/python3 - "$scratch" "$few" "$many" "$points" <<'EOF'
import statistics, sys
scratch, few, many, long_points = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
def numbers(name): return [float(x) for x in open(f"{scratch}/{name}.txt")]
for job, what in (("short", "PbSO4 as shipped"), ("long", "PbSO4"), ("xy", "NaCl X,Y,sigma")):
    points = int(open(f"{scratch}/whole/{job}_{few}.dat").read().split("\n")[1].split()[2]) if job == "short" \
        else long_points
    runs = {k: numbers(f"whole_{job}_{k}") for k in (few, many)}
    cycles = {k: numbers(f"cycles_{job}_{k}") for k in (few, many)}
    best = {k: min(runs[k]) for k in (few, many)}
    print(f"{what}, {points} points: whole runs of {few} cycles {best[few]:.1f} ms, of {many} cycles"
          f" {best[many]:.1f} ms CPU (best)")
    for k in (few, many):
        outside = sorted(r - c for r, c in zip(runs[k], cycles[k]))
        b, m = outside[0], statistics.median(outside)
        print(f"  outside the cycles, the run less its cycles' own CPU ({k} cycles): best {b:.1f} ms"
              f" = {b / points * 1000:.3f} us a point, median {m:.1f} ms = {m / points * 1000:.3f} us a point;"
              f" a cycle {min(cycles[k]) / k:.2f} ms")
    cycle = (best[many] - best[few]) / (many - few)
    outside = best[few] - few * cycle
    print(f"  by subtraction: cycle {cycle:.2f} ms; outside the cycles {outside:.1f} ms"
          f" = {outside / points * 1000:.3f} us a point (below zero when later cycles cost more than the first)")
EOF
