#!/usr/bin/env bash
# The Fourier synthesis beside cctbx's fft_map on the same reflection files and beside a bare
# numpy inverse FFT of the same grid, and the transform beside FFTW's on the same grid,
# interleaved round by round on one core; the best and the median over the rounds of each side's
# CPU time a call (Google Benchmark's CPU column, bench/cpu_clock.py on the peer).
#   bench/fourier_synthesis_bench.sh [build dir] [core] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-14}"
rounds="${3:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/fourier_synthesis_bench" --dump="$work/cases"
ours() {
  taskset -c "$core" "$build/bench/fourier_synthesis_bench" --benchmark_min_time=0.2 \
    --benchmark_out="$work/ours_$1.json" --benchmark_out_format=json > /dev/null
}
peer() { taskset -c "$core" /usr/bin/python3 bench/fourier_synthesis_cctbx.py "$work/cases" 2 > "$work/cctbx_$1.txt"; }
source bench/interleave.sh
interleave "$rounds" ours peer
/usr/bin/python3 - "$work" "$rounds" <<'PY'
import sys
sys.path.insert(0, "bench")
import statistics
from best_of import cpu_times
work, rounds = sys.argv[1], int(sys.argv[2])
ours = {k: (min(v), statistics.median(v)) for k, v in cpu_times(f"{work}/ours_{r}.json" for r in range(1, rounds + 1)).items()}
peer, bare = {}, {}
for r in range(1, rounds + 1):
    for line in open(f"{work}/cctbx_{r}.txt"):
        name, t = line.split()
        (bare if name.startswith("ifftn_n") else peer).setdefault(name, []).append(float(t))
peer = {k: (min(v), statistics.median(v)) for k, v in peer.items()}
bare = {k: (min(v), statistics.median(v)) for k, v in bare.items()}
nan = (float("nan"),) * 2
print(f"CPU time a call, best / median over {rounds} rounds, each side")
print(f"{'case':>26} {'ours ms':>17} {'cctbx ms':>17} {'ratio':>11} {'ifftn ms':>17} {'ratio':>11}")
pair = lambda t: f"{t[0]:8.2f}/{t[1]:<8.2f}"
ratio = lambda a, b: f"{a[0] / b[0]:5.2f}/{a[1] / b[1]:<5.2f}"
for name, t in sorted(peer.items(), key=lambda kv: [int(x.lstrip('ngroupref')) for x in kv[0].split('_')]):
    n, nref, g = (int(x.lstrip('ngroupref')) for x in name.split('_'))
    o = ours.get(f"BM_Fourier_Synthesis/n:{n}/nref:{nref}/group:{g}", nan)
    b = bare.get(f"ifftn_n{n}", nan)
    print(f"{name:>26} {pair(o)} {pair(t)} {ratio(o, t)} {pair(b)} {ratio(o, b)}")
print(f"{'grid':>26} {'FFT_3D ms':>17} {'FFTW ms':>17} {'ratio':>11}")
for n in (64, 128, 256):
    o, f = ours.get(f"BM_Synthesis_FFT_3D/{n}"), ours.get(f"BM_Synthesis_FFTW_3D/{n}")
    if o and f:
        print(f"{n:>26} {pair(o)} {pair(f)} {ratio(o, f)}")
PY
