#!/usr/bin/python3
"""The jobs whose whole runs bench/run_overheads_bench.sh weighs against their cycles: the shipped
PbSO4 job, and a long pattern made from it (the shipped counts interpolated on a finer step, the
same range), each written twice, to run few and many cycles without converging before; and the
same long pattern of the shipped NaCl job, an X,Y,sigma file.
  run_overheads_jobs.py EXAMPLE_CODE FOLDER POINTS FEW MANY [XY_EXAMPLE_CODE]
writes FOLDER/short_FEW, short_MANY (the shipped points) and long_FEW, long_MANY (POINTS points),
each a .pcr and a .dat, FOLDER/bremtok.dim sized for the long pattern, and with an X,Y,sigma
example xy_FEW and xy_MANY (POINTS points)."""

import sys


def with_cycles(pcr, ncy, step=None):
    """The control file with NCY cycles, the smallest Eps the reader keeps, and the step given."""
    lines = pcr.split("\n")
    k = next(i for i, l in enumerate(lines) if l.startswith("!NCY")) + 1
    line = f" {ncy:>2} 0.001" + lines[k][9:]
    if step is not None:
        old = line.split()[7]
        line = line.replace(f" {old} ", f" {step:.{len(old) - 2}f} ")
    lines[k] = line
    return "\n".join(lines)


def long_pattern(dat, points):
    """The data file on POINTS points over the shipped range, and its step in degrees."""
    lines = dat.split("\n")
    bank = lines[1].split()
    n0, start, step = int(bank[2]), float(bank[5]), float(bank[6])
    counts = [int(v) for l in lines[2:] for v in l.split()][:n0]
    if len(counts) != n0:
        sys.exit(f"the example holds {len(counts)} of its {n0} points")
    fine = step * (n0 - 1) / (points - 1)
    ys = []
    for i in range(points):
        t = i * (n0 - 1) / (points - 1)
        k = min(int(t), n0 - 2)
        ys.append(round(counts[k] + (t - k) * (counts[k + 1] - counts[k])))
    ys += [0] * (-len(ys) % 10)
    out = [lines[0], f"BANK 1 {points} {len(ys) // 10} CONST {start:g} {fine:.6g} 0 0 STD".ljust(80)]
    out += ["".join(f"{y:8d}" for y in ys[i:i + 10]) for i in range(0, len(ys), 10)]
    return "\n".join(out) + "\n", fine / 100


def long_xy_pattern(dat, points):
    """The X,Y,sigma file on POINTS points over the shipped range (counts interpolated, sigma their
    square root), and its step in degrees."""
    lines = dat.split("\n")
    rows = [[float(v) for v in l.split()] for l in lines[6:] if l.strip()]
    x0, x1 = rows[0][0], rows[-1][0]
    n0 = len(rows)
    out = lines[:6]
    for i in range(points):
        t = i * (n0 - 1) / (points - 1)
        k = min(int(t), n0 - 2)
        y = round(rows[k][1] + (t - k) * (rows[k + 1][1] - rows[k][1]))
        out.append(f"{x0 + i * (x1 - x0) / (points - 1):11.5f} {y:9d} {max(y, 1) ** 0.5:10.3f}")
    return "\n".join(out) + "\n", (x1 - x0) / (points - 1)


def main():
    code, folder, points, few, many = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    pcr, dat = open(code + ".pcr").read(), open(code + ".dat").read()
    long_dat, step = long_pattern(dat, points)
    for ncy in (few, many):
        open(f"{folder}/short_{ncy}.pcr", "w").write(with_cycles(pcr, ncy))
        open(f"{folder}/short_{ncy}.dat", "w").write(dat)
        open(f"{folder}/long_{ncy}.pcr", "w").write(with_cycles(pcr, ncy, step))
        open(f"{folder}/long_{ncy}.dat", "w").write(long_dat)
    if len(sys.argv) > 6:
        xy_pcr, xy_dat = open(sys.argv[6] + ".pcr").read(), open(sys.argv[6] + ".dat").read()
        long_xy, xy_step = long_xy_pattern(xy_dat, points)
        for ncy in (few, many):
            open(f"{folder}/xy_{ncy}.pcr", "w").write(with_cycles(xy_pcr, ncy, xy_step))
            open(f"{folder}/xy_{ncy}.dat", "w").write(long_xy)
    # The points and the reflections share the point arrays.
    open(f"{folder}/bremtok.dim", "w").write(f"MaxPOINT = {points + 5000} !\n")


if __name__ == "__main__":
    main()
