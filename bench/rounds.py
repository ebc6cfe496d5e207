#!/usr/bin/python3
"""The figures of a bench script's interleaved rounds, ours and the peer's alike: each case's
figure of a round is its CPU time a call (the CPU column of Google Benchmark's lines
"BM_NAME WALL UNIT CPU UNIT ...", the figure of a peer's lines "peer NAME MS ms cpu ..." of
bench/cpu_clock.py), and the table gives the best and the median over the rounds, then the
ratios OURS/PEER of the pairs named (each a case name):
  rounds.py LOG [OURS=PEER ...]
Fails when a pair has no figure on either side: a case that no longer runs measures nothing."""

import re
import statistics
import sys

MS_PER_UNIT = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
CLOCK = "clock: the process's CPU time on one core, each side; a round's figure the mean a call"


def figures(lines):
    """Each case's figures in ms, one a round, in the order of the log."""
    out = {}
    for line in lines:
        m = re.match(r"(BM_\S+)\s+[\d.e+-]+ (ns|us|ms|s)\s+([\d.e+-]+) (ns|us|ms|s)\s", line)
        if m:
            out.setdefault(m[1], []).append(float(m[3]) * MS_PER_UNIT[m[4]])
            continue
        m = re.match(r"peer (\S+) ([\d.e+-]+) ms cpu", line)
        if m:
            out.setdefault(m[1], []).append(float(m[2]))
    return out


def best_median(times):
    return min(times), statistics.median(times)


def main():
    cases = figures(open(sys.argv[1]))
    print(CLOCK + "; best and median over the rounds")
    print("%-48s %6s %12s %12s" % ("case", "rounds", "best ms", "median ms"))
    for name, times in cases.items():
        print("%-48s %6d %12.4f %12.4f" % ((name, len(times)) + best_median(times)))
    missing = []
    for pair in sys.argv[2:]:
        ours, _, peer = pair.partition("=")
        if ours not in cases or peer not in cases:
            missing.append(pair)
            continue
        (ob, om), (pb, pm) = best_median(cases[ours]), best_median(cases[peer])
        print("%s / %s: best %.3g, median %.3g" % (ours, peer, ob / pb, om / pm))
    if missing:
        sys.exit("no figure of " + ", ".join(missing))


if __name__ == "__main__":
    main()
