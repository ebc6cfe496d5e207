#!/usr/bin/env python3
"""Writes tests/pendrake/fixtures/generic/pbso4_series_values.txt: the values the generic graphs
mode must show for a sequential refinement over three PbSO4 patterns.

The three data files are made from examples/pbso4/pbso4.dat (shared/data/pbso4/PBSO4.XRA, the Cu
Ka pattern as a GSAS file, 6001 counts from 10 degrees in steps of 0.025) as X, Y, sigma files whose second heading
line gives the temperature (TSAMP 100, 200, 300 K) and whose counts are scaled by 1.00, 1.02 and
1.04; the control file is examples/pbso4/pbso4.pcr read as such a file (Ins 10) with a fresh
summary (Rpa -3). brk2k (its path the first argument) refines them in its sequential mode, and
this script reads the summary it writes with its own reading of the refinement program's block
layout (the columns of its I6, A20, 2G18.8 parameter lines), independent of the reader under test: per block, the temperature, the global chi2 and
every further quantity's value and deviation, by name.

Usage: make_generic_seq_fixture.py BRK2K
"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
XRA = os.path.join(ROOT, "examples", "pbso4", "pbso4.dat")
PCR = os.path.join(ROOT, "examples", "pbso4", "pbso4.pcr")
OUT = os.path.join(ROOT, "tests", "pendrake", "fixtures", "generic", "pbso4_series_values.txt")
TEMPERATURES = (100.0, 200.0, 300.0)
SCALES = (1.00, 1.02, 1.04)


def counts():
    with open(XRA) as f:
        lines = f.read().splitlines()
    bank = lines[1].split()
    n, start, step = int(bank[2]), float(bank[5]) / 100, float(bank[6]) / 100
    values = []
    for line in lines[2:]:
        for k in range(0, len(line.rstrip()), 8):
            values.append(float(line[k:k + 8]))
    return [(start + i * step, values[i]) for i in range(n)]


def data_file(points, temperature, scale):
    head = ["PbSO4 from PBSO4.XRA", "TSAMP %.1f" % temperature, "!", "!", "!", "!"]
    body = ["%10.4f %12.3f %10.4f" % (x, y * scale, max(1.0, y * scale) ** 0.5) for x, y in points]
    return "\n".join(head + body) + "\n"


def control_file():
    with open(PCR) as f:
        text = f.read()
    old = "   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   0   0   0\n"
    assert old in text
    return text.replace(old, "   0   0   1   0   1   0   4   0   0   1  10  -3   0   0   0   0   0\n")


def run(brk2k, work):
    points = counts()
    for k, (t, s) in enumerate(zip(TEMPERATURES, SCALES), start=1):
        with open(os.path.join(work, "pb%d.dat" % k), "w") as f:
            f.write(data_file(points, t, s))
    with open(os.path.join(work, "series.pcr"), "w") as f:
        f.write(control_file())
    words = [brk2k, "seq", "series", "pb", "1", "3", "n", "n", "n", "n", "n", "n"]
    env = dict(os.environ)
    env.pop("BREMTOK", None)
    subprocess.run(words, cwd=work, env=env, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    seqs = [n for n in os.listdir(work) if n.endswith(".seq")]
    assert len(seqs) == 1, seqs
    with open(os.path.join(work, seqs[0])) as f:
        return f.read().splitlines()


def blocks(lines):
    starts = [i for i, l in enumerate(lines) if l.lstrip()[:7].lower() == "new_ref"]
    return [lines[s:e] for s, e in zip(starts, starts[1:] + [len(lines)])]


def quantities(block):
    nphase = int(block[3].split()[1])
    rows = [("Temperature", float(block[4].split()[2]), 0.0), ("Global Chi**2", float(block[5].split()[1]), 0.0)]
    for line in block[6:9]:
        w = line.split()
        rows.append((w[1].split(":")[0], float(w[2]), float(w[3])))
    for line in block[6 + 3 * nphase:]:
        # The parameter's number (I6) stands right against its name.
        number, name = line[:6], line[6:26]
        w = line[26:].split()
        assert number.strip().isdigit() and len(w) == 2, line
        rows.append((name.strip(), float(w[0]), float(w[1])))
    return rows


def main():
    brk2k = sys.argv[1]
    work = tempfile.mkdtemp()
    try:
        lines = run(brk2k, work)
    finally:
        shutil.rmtree(work)
    out = ["# block quantity value deviation: the sequential summary of brk2k over three PbSO4 patterns",
           "# (scripts/make_generic_seq_fixture.py)"]
    for b, block in enumerate(blocks(lines), start=1):
        for name, value, sigma in quantities(block):
            out.append("%d %s %.8g %.8g" % (b, name, value, sigma))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
