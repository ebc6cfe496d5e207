"""Timing helpers of the companion scripts that run a benchmark program beside a Python peer."""

import json
import math
import subprocess
import time
import tempfile


def time_best(f, repeats):
    """The best wall time of repeats calls of f, in seconds."""
    best = math.inf
    for _ in range(repeats):
        t = time.perf_counter()
        f()
        best = min(best, time.perf_counter() - t)
    return best


def benchmark_best(program, args):
    """One run of a Google Benchmark program with args: the best real time of each run name in
    seconds over its repetitions."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([program, *args, f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        best = {}
        for b in json.load(open(out.name))["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
            best[b["run_name"]] = min(best.get(b["run_name"], math.inf), b["real_time"] * scale)
        return best
