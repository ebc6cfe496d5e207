#!/usr/bin/env bash
# Normix's merging of 390000 observations beside a plain numpy merge and cctbx's
# merge_equivalents on the same data, interleaved, on one core; then the best of the rounds and
# the ratio to numpy, for the whole merge with its listing and for the merge alone (numpy writes
# no listing), and the listing's time a line. Fails when the numpy merge forms other groups than Normix.
#   bench/normix_merge_bench.sh [build dir] [core] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-3}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
data="$dir/observations.hkl"
"$build/bench/normix_merge_bench" --dump="$data"
ours() { taskset -c "$core" "$build/bench/normix_merge_bench" 2>/dev/null | grep BM_; }
peer() {
  taskset -c "$core" /usr/bin/python3 bench/normix_merge_numpy.py "$data" 3
  taskset -c "$core" /usr/bin/python3 bench/normix_merge_cctbx.py "$data" 2
}
source bench/interleave.sh
interleave "$rounds" ours peer | tee "$dir/rounds.txt"
/usr/bin/python3 - "$dir/rounds.txt" <<'PY'
import re, sys
best, groups, lines = {}, {}, 0
names = {"Merge": "Normix", "Merge_Alone": "Normix merge alone", "Listing": "Normix listing alone"}
for line in open(sys.argv[1]):
    m = re.match(r"BM_Normix_(Merge|Merge_Alone|Listing)_\d+\s+([\d.]+) ms.*groups=([\d.]+)k", line)
    if m:
        name = names[m[1]]
        best[name] = min(best.get(name, 1e99), float(m[2]))
        groups[name] = round(float(m[3]) * 1000)
        l = re.search(r"lines=([\d.]+)k", line)
        if l: lines = round(float(l[1]) * 1000)
    m = re.match(r"(numpy merge|cctbx merge_equivalents): \d+ observations, (\d+) groups, best ([\d.]+) ms", line)
    if m:
        best[m[1]] = min(best.get(m[1], 1e99), float(m[3]))
        groups[m[1]] = int(m[2])
for name, t in best.items():
    print("%-26s best %8.1f ms  %6d groups  %5.2fx numpy" % (name, t, groups[name], t / best["numpy merge"]))
if lines and "Normix listing alone" in best:
    print("%-26s %8.1f ns a line over %d lines" % ("Normix listing", best["Normix listing alone"] * 1e6 / lines, lines))
for name in names.values():
    if groups.get(name) is None or abs(groups[name] - groups["numpy merge"]) > 1:
        sys.exit("the numpy merge and %s form different groups" % name)
PY
