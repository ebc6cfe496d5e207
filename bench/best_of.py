#!/usr/bin/python3
"""Best (minimum) time of each benchmark over the repetitions of a Google Benchmark JSON file,
ours beside the peer on the same argument:  best_of.py FILE OURS PEER
best_times is the reading the companion scripts share."""

import json
import sys

MS_PER_UNIT = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def best_times(paths):
    """The best real time in ms of each run name over the iterations of the JSON files."""
    best = {}
    for path in paths:
        for b in json.load(open(path))["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            t = b["real_time"] * MS_PER_UNIT[b["time_unit"]]
            best[b["run_name"]] = min(best.get(b["run_name"], t), t)
    return best


def main():
    path, ours, peer = sys.argv[1:4]
    best = {}
    for run_name, t in best_times([path]).items():
        name, _, arg = run_name.partition("/")
        best[(name, arg)] = t
    args = sorted({a for (n, a) in best if n == ours}, key=lambda a: (len(a), a))
    print(f"{'argument':>12} {ours + ' ms':>16} {peer + ' ms':>16} {'ratio':>7}")
    for a in args:
        o, p = best.get((ours, a)), best.get((peer, a))
        ratio = f"{o / p:7.2f}" if o and p else "      -"
        print(f"{a:>12} {o:16.5f} {p if p is not None else float('nan'):16.5f} {ratio}")


if __name__ == "__main__":
    main()
