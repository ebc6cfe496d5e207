#!/usr/bin/env bash
# Our CIF reader beside gemmi (python3-gemmi) on each file of the corpus, interleaved rounds on one
# core, then the best of the rounds of each side and their ratios: ours as a program meets a file,
# once (no space group kept from an earlier read; what one Linkval or Phasemill run pays), and ours
# reading the same file again and again (gemmi keeps nothing between reads):
#   bench/cif_reader_bench.sh [build dir] [core] [rounds]
# The corpus: the 21-block CIF (two of its blocks), the small high-symmetry Si.cif, cubic files of 50
# and 800 atoms on general positions, Fm-3m files of 300 and 1000 atoms with every second atom on a
# special position (all written by scripts/make_cif_bench_file.py) and real single-block files of
# tests/structure/fixtures. Both sides are timed in CPU time, a round's figure the mean a read;
# the table gives the best over the rounds, and the median of the ratios of the rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-5}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
/usr/bin/python3 scripts/make_cif_bench_file.py "$dir/blocks21.cif"
/usr/bin/python3 scripts/make_cif_bench_file.py --si "$dir/Si.cif"
/usr/bin/python3 scripts/make_cif_bench_file.py --many 'F m -3 m' 50 "$dir/Fm-3m_50.cif"
/usr/bin/python3 scripts/make_cif_bench_file.py --many 'I a -3 d' 800 "$dir/Ia-3d_800.cif"
for n in 300 1000; do
  /usr/bin/python3 scripts/make_cif_bench_file.py --special 'F m -3 m' "$n" "$dir/Fm-3m_special_$n.cif"
done
echo "blocks21.cif: $(stat -c %s "$dir/blocks21.cif") bytes, $(grep -c '^data_' "$dir/blocks21.cif") blocks"
fx=tests/structure/fixtures
corpus="blocks21_b2=$dir/blocks21.cif@2 blocks21_b21=$dir/blocks21.cif@21 Si=$dir/Si.cif@1"
corpus+=" Fm-3m_50=$dir/Fm-3m_50.cif@1 Ia-3d_800=$dir/Ia-3d_800.cif@1"
corpus+=" Fm-3m_special_300=$dir/Fm-3m_special_300.cif@1 Fm-3m_special_1000=$dir/Fm-3m_special_1000.cif@1"
for f in Cod_2100513 P24Ru4H252C296S24N16 Cod_4115344 cif_implicit_hydrogens_cod_1011130 Cu7Te5 garnet thpp \
         Fe anatase corundum_hexagonal Li10GeP2S12 V2O3 cu3182sup1; do
  corpus+=" $f=$fx/$f.cif@1"
done
# shellcheck disable=SC2086
ours() {
  BREMTOK_CIF_BENCH_CORPUS="$corpus" taskset -c "$core" "$build/bench/cif_reader_bench" --benchmark_min_time=0.3 \
    | grep -E 'BM_(First_)?Read'
}
# shellcheck disable=SC2086
peer() { taskset -c "$core" /usr/bin/python3 bench/cif_reader_gemmi.py 40 $corpus; }
source bench/interleave.sh
interleave "$rounds" ours peer | tee "$dir/rounds.txt"
/usr/bin/python3 - "$dir/rounds.txt" <<'PY'
import re, statistics, sys
first, ours, peer = {}, {}, {}
def add(table, name, ms): table.setdefault(name, []).append(float(ms))
for line in open(sys.argv[1]):
    m = re.match(r"BM_(First_)?Read_Cif/(\S+)\s+[\d.]+ ms\s+([\d.]+) ms", line)
    if m: add(first if m[1] else ours, m[2], m[3])
    m = re.match(r"gemmi (\S+): mean ([\d.]+) ms", line)
    if m: add(peer, m[1], m[2])
nan = float("nan")
def median_ratio(a, b): return statistics.median(x / y for x, y in zip(a, b)) if a and b else nan
print("CPU time a read, the mean of each round's reads, both sides")
print("%-36s %10s %10s %10s %8s %8s %8s %8s" % ("file (best of rounds)", "first ms", "again ms", "gemmi ms", "first/g",
                                                "again/g", "med f/g", "med a/g"))
for name in ours:
    p, f, o = peer.get(name, []), first.get(name, []), ours[name]
    bp, bf, bo = min(p, default=nan), min(f, default=nan), min(o)
    print("%-36s %10.4f %10.4f %10.4f %8.2f %8.2f %8.2f %8.2f" % (name, bf, bo, bp, bf / bp, bo / bp,
                                                                  median_ratio(f, p), median_ratio(o, p)))
PY
