#!/usr/bin/python3
"""The best and the median CPU time of each benchmark over the repetitions of a Google Benchmark
JSON file, ours beside the peer on the same argument:  best_of.py FILE OURS PEER
cpu_times is the reading the companion scripts share: both sides in the same clock (CPU time a
call, each repetition's mean over its iterations) and the same statistics; benchmark_cpu_seconds
runs a program for it."""

import json
import statistics
import subprocess
import sys
import tempfile

MS_PER_UNIT = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def cpu_times(paths):
    """The CPU times in ms of each run name, one a repetition, over the JSON files."""
    times = {}
    for path in paths:
        for b in json.load(open(path))["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            times.setdefault(b["run_name"], []).append(b["cpu_time"] * MS_PER_UNIT[b["time_unit"]])
    return times


def benchmark_cpu_seconds(program, args):
    """One run of a Google Benchmark program with args: the least CPU seconds a call of each run
    name over its repetitions."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([program, *args, f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return {name: min(t) * 1e-3 for name, t in cpu_times([out.name]).items()}


def main():
    path, ours, peer = sys.argv[1:4]
    stats = {}
    for run_name, t in cpu_times([path]).items():
        name, _, arg = run_name.partition("/")
        stats[(name, arg)] = (min(t), statistics.median(t), len(t))
    args = sorted({a for (n, a) in stats if n == ours}, key=lambda a: (len(a), a))
    print("CPU time a call, best and median of the repetitions, each side")
    print(f"{'argument':>12} {ours + ' best':>18} {'median':>10} {peer + ' best':>18} {'median':>10} {'best':>6} {'median':>6}")
    nan = (float("nan"),) * 2
    for a in args:
        o, p = stats[(ours, a)][:2], stats.get((peer, a), nan)[:2]
        print(f"{a:>12} {o[0]:18.5f} {o[1]:10.5f} {p[0]:18.5f} {p[1]:10.5f} {o[0] / p[0]:6.2f} {o[1] / p[1]:6.2f}")


if __name__ == "__main__":
    main()
