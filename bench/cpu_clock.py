#!/usr/bin/python3
"""The clock of a peer's side of the bench scripts, the clock of ours: the process's CPU time
(time.process_time: its threads' user and system time, none of the time it waits for the core),
as Google Benchmark's CPU column and bench/cpu_seconds.h give ours. A round's figure of a case is
the mean over its calls, as a Google Benchmark run's is over its iterations; bench/rounds.py
takes the best and the median over the rounds of both sides."""

import time

CPU_SECONDS = time.process_time  # for a script that times a loop of its own


def best_cpu_seconds(call, calls):
    """The least CPU seconds one call() took of calls calls."""
    best = float("inf")
    for _ in range(calls):
        start = time.process_time()
        call()
        best = min(best, time.process_time() - start)
    return best


def mean_cpu_ms(call, calls):
    """The mean CPU milliseconds of call() over calls calls, and the last call's result."""
    result = None
    start = time.process_time()
    for _ in range(calls):
        result = call()
    return (time.process_time() - start) * 1e3 / calls, result


def peer_line(name, ms, calls, more=""):
    """The line bench/rounds.py reads: "peer NAME MS ms cpu, mean of CALLS[; MORE]"."""
    return "peer %s %.4f ms cpu, mean of %d%s" % (name, ms, calls, "; " + more if more else "")
