#!/usr/bin/python3
"""Reference files of the pattern-module tests (tests/patterns/fixtures).

Run with /usr/bin/python3 from the repository root. Sources of each reference:
  - gsas_reference.txt: the GSAS files of ../shared/data/pbso4 split here into I2|F6 fields
    (count, end counts, sum of counts, sum of variances Y/n), independent of the library.
  - dmc_xyconv.txt, h97_xyconv.txt: the points of PSI_DMC.dat and D1A5.dat as xyconv
    (Debian libxy-bin, file type riet7) reads them.
  - with_sigma_loadtxt.txt: numpy.loadtxt of with_sigma.txt.
  - spline_natural.txt, spline_chord.txt: scipy.interpolate.CubicSpline (natural ends; end
    slopes equal to the end chords) through uneven points.
  - fixed_fields.txt: gfortran's reads of fixed-column records (scripts/pattern_fixed_fields.f90).
  - Synthetic files (NLS, W4K, old W4K, R7M, multi-bank, RALF) and their expected values,
    computed here from the values written.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy.interpolate import CubicSpline

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "patterns", "fixtures")
SHARED = os.path.join(os.path.dirname(ROOT), "shared", "data")
if not os.path.isdir(SHARED):
    SHARED = "/work/shared/data"


def f6(field):
    """F6.0 / F8.0 as Fortran reads it: blanks ignored, no point means a whole number."""
    s = field.replace(" ", "")
    return float(s) if s else 0.0


def gsas_reference(path, name):
    lines = open(path).read().splitlines()
    bank = next(i for i, l in enumerate(lines[:7]) if l.startswith("BANK"))
    fields = lines[bank][4:80].split()
    nchan = int(fields[1])
    n, y = [], []
    for rec in lines[bank + 1:]:
        rec = rec.ljust(80)
        for k in range(10):
            if len(y) == nchan:
                break
            fld = rec[8 * k:8 * k + 8]
            n.append(int(fld[:2].strip() or 0))
            y.append(f6(fld[2:8]))
        if len(y) == nchan:
            break
    var = [abs(v) / max(c, 1) for v, c in zip(y, n)]
    return "%s %d %.6f %.6f %r %r %r %r\n" % (name, nchan, float(fields[4]) / 100, float(fields[5]) / 100,
                                            y[0], y[-1], sum(y), sum(var))


def xyconv(path):
    out = subprocess.run(["xyconv", "-s", "-t", "riet7", path, "-"], capture_output=True, text=True, check=True)
    return "".join(l + "\n" for l in out.stdout.splitlines() if l and not l.startswith("#"))


def write(name, text):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)


def splines():
    x = np.array([10.0, 10.7, 11.5, 12.1, 13.4, 14.0, 15.2, 16.9, 17.5, 18.8, 20.0], dtype=np.float32)
    y = np.array([3.0, 5.5, 9.0, 30.0, 12.0, 7.5, 6.0, 40.0, 18.0, 4.0, 2.5], dtype=np.float32)
    grid = np.float32(10.0) + np.arange(201, dtype=np.float32) * np.float32(0.05)
    nat = CubicSpline(x.astype(float), y.astype(float), bc_type="natural")(grid.astype(float))
    s1 = (y[1] - y[0]) / (x[1] - x[0])
    sn = (y[-1] - y[-2]) / (x[-1] - x[-2])
    chord = CubicSpline(x.astype(float), y.astype(float), bc_type=((1, float(s1)), (1, float(sn))))(grid.astype(float))
    pts = "".join("%.6f %.6f\n" % (a, b) for a, b in zip(x, y))
    write("spline_points.txt", pts)
    write("spline_natural.txt", "".join("%.7f %.7f\n" % (g, v) for g, v in zip(grid, nat)))
    write("spline_chord.txt", "".join("%.7f %.7f\n" % (g, v) for g, v in zip(grid, chord)))


def fixed_fields():
    src = os.path.join(ROOT, "scripts", "pattern_fixed_fields.f90")
    with tempfile.TemporaryDirectory() as d:
        exe = os.path.join(d, "ff")
        subprocess.run(["gfortran", "-o", exe, src], check=True)
        out = subprocess.run([exe], capture_output=True, text=True, check=True, cwd=d).stdout
    write("fixed_fields.txt", out)


def synthetic():
    # NLS: range 10 0.1 19.9 gives 100 points; nine record pairs are read.
    rng = np.random.default_rng(62)
    y = rng.integers(50, 5000, 100).astype(float)
    s = np.sqrt(y)
    rec = ["! NLS synthetic title", "! a comment", "10.0 0.1 19.9"]
    for j in range(10):
        rec.append("".join("%8.0f" % v for v in y[10 * j:10 * j + 10]))
        rec.append("".join("%8.3f" % v for v in s[10 * j:10 * j + 10]))
    write("nls_synthetic.dat", "\n".join(rec) + "\n")
    # W4K: title, step, start, monitors, count records of ten (counters, count), end marker.
    step, start = 0.1, 5.0
    c = rng.integers(1, 4, 60)
    yw = rng.integers(10, 99999, 60)
    rec = ["W4K synthetic title", " " * 16 + "%8.3f" % step, "%8.3f" % start, "%8.0f%8.0f" % (2000.0, 1000.0)]
    for j in range(6):
        rec.append("".join("%2d%6d" % (a, b) for a, b in zip(c[10 * j:10 * j + 10], yw[10 * j:10 * j + 10])))
    rec.append(" 0 -1000" + " 0     0" * 9)
    write("w4k_synthetic.dat", "\n".join(rec) + "\n")
    # 6 count records before the marker: 50 points.
    var = [abs(float(b)) * 2.0 / a for a, b in zip(c[:50], yw[:50])]
    write("w4k_expected.txt", "50 %r %r %r\n" % (float(sum(yw[:50])), float(np.float32(sum(np.float32(var)))), start + 49 * step))
    # Older W4K: free range, then pairs.
    rec = ["10.0 0.05", "11.0"]
    co = rng.integers(0, 3, 21)
    yo = rng.integers(1, 9999, 21)
    for j in range(0, 21, 10):
        rec.append("".join("%2d%6d" % (a, b) for a, b in zip(co[j:j + 10], yo[j:j + 10])))
    write("w4k_old_synthetic.dat", "\n".join(rec) + "\n")
    write("w4k_old_expected.txt", "21 %r %r\n" % (float(sum(yo)), float(sum(abs(float(b)) / max(a, 1) for a, b in zip(co, yo)))))
    # R7M: record 4 fixed columns, record 5 the count, pairs in 10(I2,F8.0), a closing record.
    r4 = "%13.0f%10s%8.3f%45s%9.3f%9.3f%9.3f%9.3f" % (123456.0, "", 20.0, "", 0.2, 300.0, 0.0, 295.5)
    cr = rng.integers(-1, 3, 25)
    yr = rng.integers(0, 9999999, 25)
    rec = ["run 4711", "R7M title", "second part", r4, "%4d" % 25]
    for j in range(0, 25, 10):
        rec.append("".join("%2d%8d" % (a, b) for a, b in zip(cr[j:j + 10], yr[j:j + 10])))
    rec.append("   end of counts")
    write("r7m_synthetic.dat", "\n".join(rec) + "\n")
    write("r7m_expected.txt", "25 %r %r 0.2 300.0 295.5\n" % (float(sum(yr)), float(sum(abs(float(b)) / max(a, 1) for a, b in zip(cr, yr)))))
    # Multi-bank file: fac_y in the header, three banks of x, y, sigma; a zero record ends bank 2.
    rec = ["Multi-bank synthetic", "fac_y 2.0", "! comment"]
    exp = []
    for b, npts in enumerate([12, 8, 5], start=1):
        rec.append("BANK %d" % b)
        xs = 1000.0 + 10.0 * np.arange(npts) * b
        ys = rng.integers(1, 500, npts).astype(float)
        ss = np.sqrt(ys)
        for a, yy, sg in zip(xs, ys, ss):
            rec.append("%10.2f %10.3f %10.4f" % (a, yy, sg))
        if b == 2:
            rec.append("0 0 0")
            rec.append("5 5 5")
        exp.append("%d %d %r %r %r\n" % (b, npts, 2.0 * float(sum(ys)), float(xs[0]), float(xs[-1])))
    write("banks_synthetic.dat", "\n".join(rec) + "\n")
    write("banks_expected.txt", "".join(exp))
    # RALF: points 1000, 1010, 1030 with 10, 20, 30 and fac_y 1.
    write("ralf_synthetic.dat", "RALF title\nfac_y 1.0\nBANK 1 RALF\n1000 10 1\n1010 20 1\n1030 30 1\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    ref = gsas_reference(os.path.join(SHARED, "pbso4", "PBSO4.XRA"), "PBSO4.XRA")
    ref += gsas_reference(os.path.join(SHARED, "pbso4", "PBSO4.CWN"), "PBSO4.CWN")
    write("gsas_reference.txt", ref)
    write("dmc_xyconv.txt", xyconv(os.path.join(SHARED, "patterns", "PSI_DMC.dat")))
    write("h97_xyconv.txt", xyconv(os.path.join(SHARED, "patterns", "D1A5.dat")))
    data = np.loadtxt(os.path.join(SHARED, "patterns", "with_sigma.txt"))
    write("with_sigma_loadtxt.txt", "".join("%r %r %r\n" % tuple(float(v) for v in row) for row in data))
    splines()
    fixed_fields()
    synthetic()


if __name__ == "__main__":
    sys.exit(main())
