#!/usr/bin/python3
"""Writes the fixture of the profile-file tests (tests/engine/fixtures/profile_file.txt), and reads
the columns of a written .prf back with numpy.

Run with /usr/bin/python3 from the repository root:
    /usr/bin/python3 scripts/make_profile_file_fixtures.py
    /usr/bin/python3 scripts/make_profile_file_fixtures.py check FILE.prf PATTERN
The second form reads the points and reflections of a Prf 3 or -3 file with numpy.genfromtxt
(TAB-separated columns) and compares them with the expected columns of that pattern.

Two patterns of 60 points share five reflections of phases 1, 2 and 9 (phase 9 packed with a
negative code). Pattern 1 is strong (its maximum above 10^6, so the columns are scaled by 0.1 and
written without decimals) with the Bragg-Brentano displacement form; pattern 2 is weak (two
decimals) with the perpendicular/parallel form. The expected columns are computed here with
numpy from the rules of the file, not by the engine: the scale s, the difference
s (Yobs - Ycal) set to 0 inside the excluded region and lowered by m/4, the background
s B - s Bmin/4, the tick row -trunc(m/16) (phase - 1), the position with the zero and
displacement terms of the pattern and of the phase, and h, k, l and the wavelength from the
packed code. Inputs are float32, as the engine holds them.
"""
import math
import os
import sys

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIX = os.path.join(ROOT, "tests", "engine", "fixtures", "profile_file.txt")

NPTS = 60
X = np.float32(20.0) + np.float32(0.05) * np.arange(NPTS, dtype=np.float32)
EXCLUDED = (np.float32(21.6), np.float32(21.75))
# phase, h, k, l, wavelength, 2theta, d, IHKL
REFLECTIONS = [
    (1, 1, 1, 1, 1, 20.5, 4.33, 0),
    (2, 2, 0, -1, 1, 21.2, 4.19, 1),
    (9, -3, 1, 0, 1, 21.9, 4.06, 0),
    (1, 0, 2, 2, 2, 22.45, 3.96, 0),
    (2, -12, 11, 0, 1, 22.8, 3.90, 0),
]
# per pattern: peak height, Zero, SyCos, SySin, perpendicular/parallel form
PATTERNS = {1: (2.6e6, 0.02, 0.01, -0.005, 0), 2: (850.0, -0.015, 0.004, 0.003, 1)}
PHASE_SHIFTS = {2: (0.003, 0.002, 0.001)}  # Zero_ph, SyCos_ph, SySin_ph of phase 2


def pack(phase, h, k, l, w):
    p, sign = (phase, 1) if phase <= 8 else (phase - 8, -1)
    return sign * (p * 2**27 + w * 2**24 + (h + 128) * 2**16 + (k + 128) * 2**8 + (l + 128))


def profile(n):
    height = PATTERNS[n][0]
    bk = (np.float32(800.0) + np.float32(40.0) * (X - np.float32(20.0))).astype(np.float32)
    peaks = np.zeros(NPTS)
    for r in REFLECTIONS:
        peaks += height * np.exp(-0.5 * ((X.astype(np.float64) - r[5]) / 0.06) ** 2)
    ycal = (bk + peaks).astype(np.float32)  # YC holds the calculated profile plus the background
    yobs = (ycal * (1.0 + 0.03 * np.sin(np.arange(NPTS)))).astype(np.float32)
    return yobs, ycal, bk


def decimals(m):
    return 4 if m < 100 else 3 if m < 1000 else 2 if m < 1e4 else 1 if m < 1e5 else 0


def expected(n):
    yobs, ycal, bk = profile(n)
    ymax = np.float32(max(yobs.max(), ycal.max()))
    bmin = np.float32(bk.min())
    s, m = np.float32(1.0), ymax
    while m >= 1e6:
        s = np.float32(s * np.float32(0.1))
        m = np.float32(ymax * s)
    tick = math.trunc(m / 16.0)
    inside = (EXCLUDED[0] <= X) & (X <= EXCLUDED[1])
    diff = np.where(inside, 0.0, s * (yobs.astype(np.float64) - ycal)) - m / 4.0
    back = s * bk.astype(np.float64) - s * bmin / 4.0
    points = np.column_stack([X, s * yobs.astype(np.float64), s * ycal.astype(np.float64), diff, back])
    _, zero, sycos, sysin, perp = PATTERNS[n]
    refl = []
    for phase, h, k, l, w, tt, d, ihkl in REFLECTIONS:
        z, a, b = zero, sycos, sysin
        if phase in PHASE_SHIFTS:
            z, a, b = z + PHASE_SHIFTS[phase][0], a + PHASE_SHIFTS[phase][1], b + PHASE_SHIFTS[phase][2]
        rad = tt / 57.2958
        pos = tt + z + a * (math.cos(rad) if perp else math.cos(rad / 2.0)) + b * math.sin(rad)
        refl.append((pos, -tick * (phase - 1), h, k, l, ihkl, w))
    return yobs, ycal, bk, ymax, bmin, s, m, tick, points, refl


def write_fixture():
    lines = [
        "# Profile-file fixture, written by scripts/make_profile_file_fixtures.py (numpy).",
        "# x: the abscissae of both patterns; excluded: low high; refl: phase code 2theta d IHKL",
        "# pattern n zero sycos sysin perp ymax bmin s m decimals tick",
        "# point n x yobs ycal bk   |   expect_point n x yobs ycal diff back (scaled columns)",
        "# expect_refl n pos posr h k l ihkl wavelength",
        "excluded %.9g %.9g" % EXCLUDED,
    ]
    for phase, h, k, l, w, tt, d, ihkl in REFLECTIONS:
        lines.append("refl %d %d %.9g %.9g %d" % (phase, pack(phase, h, k, l, w), tt, d, ihkl))
    for n in PATTERNS:
        yobs, ycal, bk, ymax, bmin, s, m, tick, points, refl = expected(n)
        _, zero, sycos, sysin, perp = PATTERNS[n]
        lines.append("pattern %d %.9g %.9g %.9g %d %.9g %.9g %.9g %.9g %d %d"
                     % (n, zero, sycos, sysin, perp, ymax, bmin, s, m, decimals(m), tick))
        for i in range(NPTS):
            lines.append("point %d %.9g %.9g %.9g %.9g" % (n, X[i], yobs[i], ycal[i], bk[i]))
        for row in points:
            lines.append("expect_point %d %.9g %.9g %.9g %.9g %.9g" % ((n,) + tuple(row)))
        for row in refl:
            lines.append("expect_refl %d %.9g %d %d %d %d %d %d" % ((n,) + row))
    with open(FIX, "w") as f:
        f.write("\n".join(lines) + "\n")


def check(path, n):
    """Reads the point and reflection columns of a Prf 3 or -3 file with numpy and compares them."""
    *_, m, tick, points, refl = expected(n)
    tol = 0.5 * 10.0 ** -decimals(m) + 1e-3
    with open(path) as f:
        text = f.read().split("\n")
    start = next(i for i, t in enumerate(text) if t.startswith((" 2Theta", " T.O.F.", " Energy"))) + 1
    long_lines = "Bragg" in text[start - 1]
    rows = [t for t in text[start:] if t]
    table = np.genfromtxt(["\t".join(r.split("\t")[:5]) for r in rows[:NPTS]], delimiter="\t")
    assert np.allclose(table, points, atol=tol, rtol=0), np.abs(table - points).max()
    if long_lines:
        ticks = [r.split("\t")[5:] for r in rows[:len(refl)]]
    else:
        ticks = [r.split("\t") for r in rows[NPTS:]]
        ticks = [[t[0]] + t[5:] for t in ticks]
    for got, want in zip(ticks, refl, strict=True):
        assert abs(float(got[0]) - want[0]) < 1e-4, (got, want)
        hkl = got[2].strip("()").split()
        assert [int(got[1])] + [int(v) for v in hkl] == [want[1], want[2], want[3], want[4]], (got, want)
        assert [int(v) for v in got[3].split()] == [want[5], want[6]], (got, want)
    print("%s: %d points and %d reflections agree" % (path, NPTS, len(refl)))


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "check":
        check(sys.argv[2], int(sys.argv[3]))
    else:
        write_fixture()
