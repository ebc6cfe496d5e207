#!/usr/bin/env bash
# Normix's merging of 390000 observations beside a plain numpy merge and cctbx's
# merge_equivalents on the same data, interleaved, on one core; then the best and the median over
# the rounds of each side's CPU time a call (bench/rounds.py) and the ratios to numpy, for the
# whole merge with its sort and listing and for the sort and merge alone (numpy writes no
# listing), and the listing's time a line. Fails when the numpy merge forms other groups than Normix.
#   bench/normix_merge_bench.sh [build dir] [core] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
core="${2:-8}"
rounds="${3:-5}"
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
sys.path.insert(0, "bench")
from rounds import CLOCK, best_median, figures
log = open(sys.argv[1]).read().splitlines()
times = figures(log)
names = {"BM_Normix_Merge_400000": "Normix", "BM_Normix_Merge_Alone_400000": "Normix merge alone",
         "BM_Normix_Listing_400000": "Normix listing alone", "numpy_merge": "numpy merge",
         "cctbx_merge_equivalents": "cctbx merge_equivalents"}
groups, lines = {}, 0
for line in log:
    m = re.match(r"(BM_Normix_\w+)\s.*groups=([\d.]+)k", line) or re.match(r"peer (\S+) .* (\d+) groups", line)
    if m and m[1] in names:
        groups[names[m[1]]] = round(float(m[2]) * (1000 if m[1].startswith("BM_") else 1))
    l = re.search(r"lines=([\d.]+)k", line)
    if l: lines = round(float(l[1]) * 1000)
print(CLOCK + "; best and median over %d rounds" % len(times["numpy_merge"]))
nb, nm = best_median(times["numpy_merge"])
for key, name in names.items():
    if key not in times: sys.exit("no figure of " + name)
    b, m = best_median(times[key])
    print("%-26s best %8.1f ms  median %8.1f ms  %6d groups  %5.2fx numpy (best)  %5.2fx (median)"
          % (name, b, m, groups[name], b / nb, m / nm))
if lines:
    b, m = best_median(times["BM_Normix_Listing_400000"])
    print("%-26s %8.1f ns a line (best), %.1f (median) over %d lines" % ("Normix listing", b * 1e6 / lines, m * 1e6 / lines, lines))
for name in list(names.values())[:3]:
    if groups.get(name) is None or abs(groups[name] - groups["numpy merge"]) > 1:
        sys.exit("the numpy merge and %s form different groups" % name)
PY
