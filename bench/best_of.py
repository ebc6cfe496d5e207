#!/usr/bin/python3
"""Best (minimum) time of each benchmark over the repetitions of a Google Benchmark JSON file,
ours beside the peer on the same argument:  best_of.py FILE OURS PEER"""

import json
import sys

path, ours, peer = sys.argv[1:4]
best = {}
for b in json.load(open(path))["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    name, _, arg = b["run_name"].partition("/")
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    t = b["real_time"] * scale
    key = (name, arg)
    best[key] = min(best.get(key, t), t)
args = sorted({a for (n, a) in best if n == ours}, key=lambda a: (len(a), a))
print(f"{'argument':>12} {ours + ' ms':>16} {peer + ' ms':>16} {'ratio':>7}")
for a in args:
    o, p = best.get((ours, a)), best.get((peer, a))
    ratio = f"{o / p:7.2f}" if o and p else "      -"
    print(f"{a:>12} {o:16.5f} {p if p is not None else float('nan'):16.5f} {ratio}")
