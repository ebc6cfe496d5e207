#!/usr/bin/env bash
# The Fourier synthesis beside cctbx's fft_map on the same reflection files and beside a bare
# numpy inverse FFT of the same grid, and the transform beside FFTW's on the same grid,
# interleaved round by round on one core; best time of each.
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
from best_of import best_times
work, rounds = sys.argv[1], int(sys.argv[2])
ours = best_times(f"{work}/ours_{r}.json" for r in range(1, rounds + 1))
peer, bare = {}, {}
for r in range(1, rounds + 1):
    for line in open(f"{work}/cctbx_{r}.txt"):
        name, t = line.split()
        into = bare if name.startswith("ifftn_n") else peer
        into[name] = min(into.get(name, 1e30), float(t))
print(f"{'case':>26} {'ours ms':>10} {'cctbx ms':>10} {'ratio':>6} {'ifftn ms':>10} {'ratio':>6}")
for name, t in sorted(peer.items(), key=lambda kv: [int(x.lstrip('ngroupref')) for x in kv[0].split('_')]):
    n, nref, g = (int(x.lstrip('ngroupref')) for x in name.split('_'))
    o = ours.get(f"BM_Fourier_Synthesis/n:{n}/nref:{nref}/group:{g}")
    b = bare.get(f"ifftn_n{n}", float("nan"))
    print(f"{name:>26} {o:10.2f} {t:10.2f} {o / t:6.2f} {b:10.2f} {o / b:6.2f}")
print(f"{'grid':>26} {'FFT_3D ms':>10} {'FFTW ms':>10} {'ratio':>6}")
for n in (64, 128, 256):
    o, f = ours.get(f"BM_Synthesis_FFT_3D/{n}"), ours.get(f"BM_Synthesis_FFTW_3D/{n}")
    if o and f:
        print(f"{n:>26} {o:10.2f} {f:10.2f} {o / f:6.2f}")
PY
