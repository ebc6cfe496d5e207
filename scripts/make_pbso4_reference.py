#!/usr/bin/python3
"""Writes tests/engine/fixtures/pbso4_reference.txt, the reference values of the two PbSO4 patterns.

Source: the published round-robin files PBSO4.XRA (X-ray, GSAS STD, ten counts per record in
eight-column fields) and PBSO4.CWN (neutron, GSAS STD, ten pairs of a two-column counter number
and a six-column count per record), copied unedited into tests/engine/fixtures. The values are
taken here with numpy's fixed-width reader, independently of the engine's GSAS reader: the
point count and binning from the BANK line, then the first and last counts, their sum, and for
the neutron pattern the counter numbers and the sum of count / counters (the variance of a point
whose count is the mean over its counters).

Run with /usr/bin/python3 (Debian's numpy) from the repository root:
    /usr/bin/python3 scripts/make_pbso4_reference.py

File format: '#' lines are comments; every other line is "<pattern> <key> <value>".
"""
import os

import numpy as np

FIX = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "engine", "fixtures")


def bank(path):
    with open(path) as f:
        lines = f.read().splitlines()
    words = lines[1].split()
    assert words[0] == "BANK" and words[4] == "CONST"
    return int(words[2]), int(words[3]), float(words[5]) / 100.0, float(words[6]) / 100.0


def main():
    out = ["# Reference values of the PbSO4 round-robin patterns (scripts/make_pbso4_reference.py)"]

    npts, nrec, start, step = bank(os.path.join(FIX, "PBSO4.XRA"))
    counts = np.genfromtxt(os.path.join(FIX, "PBSO4.XRA"), skip_header=2, max_rows=nrec,
                           delimiter=[8] * 10).ravel()[:npts]
    out += [f"xra points {npts}", f"xra thmin {start:.4f}", f"xra step {step:.4f}",
            f"xra thmax {start + (npts - 1) * step:.4f}", f"xra first {counts[0]:.0f}",
            f"xra last {counts[-1]:.0f}", f"xra sum {counts.sum():.0f}", f"xra max {counts.max():.0f}"]

    npts, nrec, start, step = bank(os.path.join(FIX, "PBSO4.CWN"))
    pairs = np.genfromtxt(os.path.join(FIX, "PBSO4.CWN"), skip_header=2, max_rows=nrec,
                          delimiter=[2, 6] * 10).reshape(-1, 2)[:npts]
    counters, counts = pairs[:, 0], pairs[:, 1]
    assert (counters > 0).all() and (counts > 0).all()
    out += [f"cwn points {npts}", f"cwn thmin {start:.4f}", f"cwn step {step:.4f}",
            f"cwn thmax {start + (npts - 1) * step:.4f}", f"cwn first {counts[0]:.0f}",
            f"cwn last {counts[-1]:.0f}", f"cwn sum {counts.sum():.0f}",
            f"cwn variance_sum {(counts / counters).sum():.6f}",
            f"cwn counters_max {counters.max():.0f}", f"cwn counters_above_1 {(counters > 1).sum()}",
            f"cwn counters_sum {counters.sum():.0f}"]

    with open(os.path.join(FIX, "pbso4_reference.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
