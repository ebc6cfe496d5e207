#!/usr/bin/env bash
# Our structure readers beside an earlier build's (c756b099, before the reading layer) and, for
# CIFs, beside gemmi (python3-gemmi) on each file of the corpus, interleaved rounds on one core,
# then the best of the rounds of each side and their ratios: ours as a program meets a file,
# once (no space group kept from an earlier read; what one Linkval or Phasemill run pays), and ours
# reading the same file again and again (gemmi keeps nothing between reads):
#   bench/cif_reader_bench.sh [build dir] [core] [rounds] [earlier build dir]
# The earlier build is a build of c756b099 whose bench/cif_reader_bench.cpp is this tree's (it reads
# through Read_Structure_File alone): git worktree add DIR c756b099, copy the file, build
# cif_reader_bench there. Without it only gemmi is the peer.
# Measured 2027-01-02 (five rounds, core 11, the machine shared, two runs; a first read and a read
# again alike): kvf 0.26-0.71x and SHX 0.23-0.69x of c756b099's time, CIF 0.86-1.11x; CIF
# 0.09-0.16x gemmi's on the many-block file, 0.45-0.95x on 11 of the 13 real files (anatase
# 1.06-1.40x, cif_implicit_hydrogens_cod_1011130 1.47-1.80x), 0.88-2.22x on the generated
# high-symmetry ones (2.09-2.22x on the 1000 atoms half on special positions).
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
earlier="${4:-}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
/usr/bin/python3 scripts/make_cif_bench_file.py "$dir/blocks21.cif"
/usr/bin/python3 scripts/make_cif_bench_file.py --si "$dir/Si.cif"
/usr/bin/python3 scripts/make_cif_bench_file.py --many 'F m -3 m' 50 "$dir/Fm-3m_50.cif"
/usr/bin/python3 scripts/make_cif_bench_file.py --many 'I a -3 d' 800 "$dir/Ia-3d_800.cif"
for n in 300 1000; do
  /usr/bin/python3 scripts/make_cif_bench_file.py --special 'F m -3 m' "$n" "$dir/Fm-3m_special_$n.cif"
done
# The kvf and SHX readers on the same atoms: 50 and 800 of them, the 192 operators of F m -3 m.
for n in 50 800; do
  /usr/bin/python3 scripts/make_cif_bench_file.py --kvf 'F m -3 m' "$n" "$dir/Fm-3m_$n.kvf"
  /usr/bin/python3 scripts/make_cif_bench_file.py --shx 'F m -3 m' "$n" "$dir/Fm-3m_$n.ins"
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
# The kvf and SHX files: ours and the earlier build's only.
more=""
for n in 50 800; do more+=" Fm-3m_$n.kvf=$dir/Fm-3m_$n.kvf@1 Fm-3m_$n.ins=$dir/Fm-3m_$n.ins@1"; done
more+=" rutile.kvf=examples/linkval/rutile.kvf@1 thpp.ins=$fx/thpp.ins@1 sucrose_p1.res=$fx/sucrose_p1.res@1"
# shellcheck disable=SC2086
ours() {
  BREMTOK_CIF_BENCH_CORPUS="$corpus$more" taskset -c "$core" "$build/bench/cif_reader_bench" --benchmark_min_time=0.3 \
    | grep -E 'BM_(First_)?Read'
}
# The earlier build's rounds are marked "earlier"; gemmi reads the CIFs.
# shellcheck disable=SC2086
peer() {
  if [[ -n "$earlier" ]]; then
    BREMTOK_CIF_BENCH_CORPUS="$corpus$more" taskset -c "$core" "$earlier/bench/cif_reader_bench" --benchmark_min_time=0.3 \
      | grep -E 'BM_(First_)?Read' | sed 's/^/earlier /'
  fi
  taskset -c "$core" /usr/bin/python3 bench/cif_reader_gemmi.py 40 $corpus
}
source bench/interleave.sh
interleave "$rounds" ours peer | tee "$dir/rounds.txt"
/usr/bin/python3 - "$dir/rounds.txt" <<'PY'
import re, statistics, sys
first, ours, old_first, old, peer = {}, {}, {}, {}, {}
def add(table, name, ms): table.setdefault(name, []).append(float(ms))
for line in open(sys.argv[1]):
    # Google Benchmark picks the unit of each line (us or ms).
    m = re.match(r"(earlier )?BM_(First_)?Read_\w+/(\S+)\s+[\d.]+ [um]s\s+([\d.]+) ([um]s)", line)
    if m: add((old_first if m[2] else old) if m[1] else (first if m[2] else ours), m[3], float(m[4]) / (1000 if m[5] == "us" else 1))
    m = re.match(r"gemmi (\S+): mean ([\d.]+) ms", line)
    if m: add(peer, m[1], m[2])
nan = float("nan")
def median_ratio(a, b): return statistics.median(x / y for x, y in zip(a, b)) if a and b else nan
print("CPU time a read, the mean of each round's reads, every side; ratios the median over the rounds")
print("%-26s %9s %9s %9s %9s %9s %8s %8s %8s %8s" % ("file (best of rounds)", "first ms", "again ms", "old f ms",
                                                     "old a ms", "gemmi ms", "f/old", "a/old", "f/g", "a/g"))
for name in ours:
    p, f, o = peer.get(name, []), first.get(name, []), ours[name]
    of, oa = old_first.get(name, []), old.get(name, [])
    print("%-26s %9.4f %9.4f %9.4f %9.4f %9.4f %8.2f %8.2f %8.2f %8.2f" % (
        name, min(f, default=nan), min(o), min(of, default=nan), min(oa, default=nan), min(p, default=nan),
        median_ratio(f, of), median_ratio(o, oa), median_ratio(f, p), median_ratio(o, p)))
PY
