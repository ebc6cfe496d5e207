#!/usr/bin/env bash
# Our CIF reader beside gemmi (python3-gemmi) on each file of the corpus, interleaved rounds on one
# core, then the best of the rounds of each side and their ratio:
#   bench/cif_reader_bench.sh [build dir] [core] [rounds]
# The corpus: the 21-block CIF (two of its blocks), the small high-symmetry Si.cif (both written by
# scripts/make_cif_bench_file.py) and real single-block files of tests/structure/fixtures.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-5}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
/usr/bin/python3 scripts/make_cif_bench_file.py "$dir/blocks21.cif"
/usr/bin/python3 scripts/make_cif_bench_file.py --si "$dir/Si.cif"
echo "blocks21.cif: $(stat -c %s "$dir/blocks21.cif") bytes, $(grep -c '^data_' "$dir/blocks21.cif") blocks"
fx=tests/structure/fixtures
corpus="blocks21_b2=$dir/blocks21.cif@2 blocks21_b21=$dir/blocks21.cif@21 Si=$dir/Si.cif@1"
for f in Cod_2100513 P24Ru4H252C296S24N16 Cod_4115344 cif_implicit_hydrogens_cod_1011130 Cu7Te5 garnet thpp \
         Fe anatase corundum_hexagonal Li10GeP2S12 V2O3 cu3182sup1; do
  corpus+=" $f=$fx/$f.cif@1"
done
# shellcheck disable=SC2086
ours() {
  BREMTOK_CIF_BENCH_CORPUS="$corpus" taskset -c "$core" "$build/bench/cif_reader_bench" --benchmark_min_time=0.3 \
    | grep BM_Read
}
# shellcheck disable=SC2086
peer() { taskset -c "$core" /usr/bin/python3 bench/cif_reader_gemmi.py 40 $corpus; }
source bench/interleave.sh
interleave "$rounds" ours peer | tee "$dir/rounds.txt"
/usr/bin/python3 - "$dir/rounds.txt" <<'PY'
import re, sys
ours, peer = {}, {}
for line in open(sys.argv[1]):
    m = re.match(r"BM_Read_Cif/(\S+)\s+([\d.]+) ms", line)
    if m: ours[m[1]] = min(ours.get(m[1], 1e99), float(m[2]))
    m = re.match(r"gemmi (\S+): median ([\d.]+) ms", line)
    if m: peer[m[1]] = min(peer.get(m[1], 1e99), float(m[2]))
print("%-36s %10s %10s %8s" % ("file (best of rounds)", "ours ms", "gemmi ms", "ratio"))
for name in ours:
    p = peer.get(name)
    print("%-36s %10.4f %10.4f %8.2f" % (name, ours[name], p or float("nan"), ours[name] / p if p else float("nan")))
PY
