#!/usr/bin/python3
"""Writes the reference values of Pendrake's peak and background detection (run by hand):

    /usr/bin/python3 scripts/make_pendrake_detection_fixtures.py

Into tests/pendrake/fixtures/detection/:
- resample.txt: patterns resampled on the grid twice as fine, by scipy's CubicSpline clamped at
  the first and last chord slopes. Per case a line "case <name> <n>", the n x values, the n y
  values and the 2n - 2 spline values at x1 + (i - 1) h, h = (xn - x1) / (n - 1) / 2, the grid
  computed in single precision as the detection does.
- synthetic.txt: a 10-80 degree Cu pattern (step 0.01) of 15 Gaussian peaks of 5 to 100 % of
  10000 counts (FWHM 0.045), each with its K-alpha2 companion at half height, on a quadratic
  background, with Poisson counts drawn from a fixed seed. Lines: "start step n", "background
  c0 c1 c2" (in x - 10), 15 lines "x_alpha1 x_alpha2 height fwhm", then the n counts. The
  wavelengths are the suite's own Cu row, halvane/crystal/tube_wavelengths_table.cpp.
- find_peaks.txt: scipy.signal.find_peaks on the synthetic counts (prominence 300), and the ten
  most prominent peaks of D1A5.dat (its x, y from tests/patterns/fixtures/h97_xyconv.txt) and of
  PBSO4.XRA (GSAS STD counts from 10 degrees by 0.025), and every peak of PBSO4.XRA of
  prominence 200 or more: per set "set <name> <count>" and the positions, one per line.
- markers.txt: the spectral-line markers of a pointer at 2theta 30, 60 and 90: per line the
  pointer's x and 2 asin(lambda / lambda1 sin(x / 2)) for Cu K-alpha2, Cu K-beta and the fixed
  W L-alpha1 line 1.4763 A, from numpy in double precision.
"""

import math
import re
from pathlib import Path

import numpy as np
from scipy.interpolate import CubicSpline
from scipy.signal import find_peaks

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests/pendrake/fixtures/detection"
TUBES = ROOT / "halvane/crystal/tube_wavelengths_table.cpp"
SHARED = ROOT.parent / "shared/data" if (ROOT.parent / "shared/data").exists() else Path("/work/shared/data")


def fine_grid(x):
    x = np.asarray(x, dtype=np.float32)
    n = len(x)
    h = np.float32((x[-1] - x[0]) / np.float32(n - 1) * np.float32(0.5))
    return np.array([x[0] + np.float32(i) * h for i in range(2 * n - 2)], dtype=np.float32)


def resample_cases():
    rng = np.random.default_rng(7)
    cases = []
    x = np.arange(4, dtype=np.float32)
    cases.append(("four_points", x, np.array([1, 3, 2, 5], dtype=np.float32)))
    x = np.linspace(10, 20, 41, dtype=np.float32)
    cases.append(("gaussian", x, (50 + 1000 * np.exp(-0.5 * ((x - 14.3) / 0.4) ** 2)).astype(np.float32)))
    x = np.cumsum(rng.uniform(0.05, 0.3, 30)).astype(np.float32) + np.float32(5)
    cases.append(("uneven", x, (100 + 20 * np.sin(x) + rng.normal(0, 2, 30)).astype(np.float32)))
    x = np.linspace(0, 3, 13, dtype=np.float32)
    cases.append(("straight", x, (2 * x + 1).astype(np.float32)))
    lines = []
    for name, x, y in cases:
        xd, yd = x.astype(float), y.astype(float)
        s0 = (yd[1] - yd[0]) / (xd[1] - xd[0])
        sn = (yd[-1] - yd[-2]) / (xd[-1] - xd[-2])
        spline = CubicSpline(xd, yd, bc_type=((1, s0), (1, sn)))
        values = spline(fine_grid(x).astype(float))
        lines.append(f"case {name} {len(x)}")
        for row in (x, y, values):
            lines.append(" ".join(repr(float(v)) for v in row))
    return lines


def cu_wavelengths():
    row = re.search(r'\{"CU", ([0-9.]+)f, ([0-9.]+)f, ([0-9.]+)f', TUBES.read_text())
    return float(row.group(1)), float(row.group(2)), float(row.group(3))


def synthetic():
    l1, l2, _ = cu_wavelengths()
    rng = np.random.default_rng(2013)
    start, step, n = 10.0, 0.01, 7001
    x = start + step * np.arange(n)
    c = (300.0, -4.0, 0.03)
    background = c[0] + c[1] * (x - 10) + c[2] * (x - 10) ** 2
    positions = np.sort(20.0 + 3.8 * np.arange(15) + rng.uniform(0, 0.8, 15))
    heights = np.concatenate(([10000.0, 500.0], rng.uniform(500.0, 10000.0, 13)))
    rng.shuffle(heights)
    fwhm = 0.045
    sigma = fwhm / (2 * math.sqrt(2 * math.log(2)))
    mean = background.copy()
    peaks = []
    for p, h in zip(positions, heights):
        p2 = 2 * math.degrees(math.asin(l2 / l1 * math.sin(math.radians(p / 2))))
        mean += h * np.exp(-0.5 * ((x - p) / sigma) ** 2) + 0.5 * h * np.exp(-0.5 * ((x - p2) / sigma) ** 2)
        peaks.append((p, p2, h))
    counts = rng.poisson(mean)
    lines = [f"{start} {step} {n}", "background " + " ".join(repr(v) for v in c)]
    lines += [f"{p!r} {p2!r} {h!r} {fwhm!r}" for p, p2, h in peaks]
    lines += [" ".join(str(v) for v in counts[i:i + 10]) for i in range(0, n, 10)]
    return x, counts, lines


def pbso4():
    rows = (SHARED / "pbso4/PBSO4.XRA").read_text().splitlines()[2:]
    counts = [float(r[i:i + 8]) for r in rows for i in range(0, len(r.rstrip()), 8)]
    y = np.array(counts[:6001])
    return 10.0 + 0.025 * np.arange(len(y)), y


def d1a5():
    rows = np.loadtxt(ROOT / "tests/patterns/fixtures/h97_xyconv.txt")
    return rows[:, 0], rows[:, 1]


def most_prominent(x, y, count):
    idx, props = find_peaks(y, prominence=0)
    best = idx[np.argsort(props["prominences"])[::-1][:count]]
    return sorted(float(x[i]) for i in best)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / "resample.txt").write_text("\n".join(resample_cases()) + "\n")
    x, counts, lines = synthetic()
    (OUT / "synthetic.txt").write_text("\n".join(lines) + "\n")
    sets = [("synthetic", sorted(float(x[i]) for i in find_peaks(counts, prominence=300)[0]))]
    sets.append(("D1A5", most_prominent(*d1a5(), 10)))
    sets.append(("PBSO4", most_prominent(*pbso4(), 10)))
    x, y = pbso4()
    sets.append(("PBSO4_prominence_200", sorted(float(x[i]) for i in find_peaks(y, prominence=200)[0])))
    out = []
    for name, positions in sets:
        out.append(f"set {name} {len(positions)}")
        out += [repr(p) for p in positions]
    (OUT / "find_peaks.txt").write_text("\n".join(out) + "\n")
    l1, l2, kb = cu_wavelengths()
    rows = []
    for x in (30.0, 60.0, 90.0):
        shifted = [np.degrees(2 * np.arcsin(l / l1 * np.sin(np.radians(x / 2)))) for l in (l2, kb, 1.4763)]
        rows.append(" ".join(repr(float(v)) for v in [x] + shifted))
    (OUT / "markers.txt").write_text("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
