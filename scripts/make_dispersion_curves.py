#!/usr/bin/python3
"""Generates halvane/crystal/dispersion_curves_table.cpp: f' and f'' of every element as a curve
of the wavelength, for the suite's one routine of anomalous dispersion at any wavelength (run
by hand, once):

    /usr/bin/python3 scripts/make_dispersion_curves.py

Needs Debian's python3-cctbx and python3-xraylib (apt-get install python3-xraylib).

Where each stretch of each curve comes from (the source is stored with the stretch and named by
the routine, so a listing can say which table a value came from):

  Li to Bi (Z 3-83) and U (Z 92), 0.1 to 2.89 Angstrom
      cctbx.eltbx.sasaki: S. Sasaki (1989), Numerical Tables of Anomalous Scattering Factors
      Calculated by the Cromer and Liberman Method, KEK Report 88-14, with its fine tables
      around the K, L1, L2 and L3 edges; table(label).at_angstrom(lambda).
  the same elements beyond 2.89 Angstrom (Sasaki stops there), H, He and Po to Pa (Z 84-91,
  which Sasaki lacks), up to 5 Angstrom and down to 0.413281 Angstrom (30 keV)
      cctbx.eltbx.henke: B. L. Henke, E. M. Gullikson and J. C. Davis (1993), At. Data Nucl.
      Data Tables 54, 181; table(label).at_angstrom(lambda).
  H, He and Po to Pa below 0.413281 Angstrom (Henke stops at 30 keV), and Np to Bk (Z 93-97,
  in neither cctbx table) from 0.1 to 5 Angstrom
      xraylib's Kissel factors (L. Kissel, Radiat. Phys. Chem. 59 (2000) 185): Fi(Z, E) and
      -Fii(Z, E) at E = hc / lambda.
  row 98, the zero scatterer "ze": no curve (0 everywhere).

Interpolation as cctbx does it, edges kept: each stretch is sampled on a 0.001 Angstrom grid,
and every interval in which one of three probes (a quarter, half and three quarters along)
leaves the straight line by more than 0.0003 electron is halved again, down to 1e-6 Angstrom,
so an absorption edge stays a step of that width. The samples are then thinned: a point is
dropped while the straight line between the points kept on either side stays within 0.001
electron and 1.5 % of the value (at most 0.007 electron) of every sample dropped, f' and f''
alike. The script then checks the thinned curve (wavelengths in double, values in single
precision: on the steep side of an edge a single-precision wavelength would be a few hundredths
of an electron off) against the source on a 0.00005 Angstrom grid, and stops when any point
away from a step lies further off than 0.002 electron and 2 % of the value, or 0.01 electron.
A shared end of two stretches belongs to the shorter wavelengths'; beyond 0.1 and 5 Angstrom
the routine takes the value of the nearer end.
"""

from pathlib import Path

import numpy as np
import xraylib
from cctbx.eltbx import henke, sasaki, tiny_pse

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "halvane/crystal/dispersion_curves_table.cpp"

HC_KEV_ANGSTROM = 12.398419843320026  # CODATA 2018 hc, keV Angstrom (xraylib's energies)
FIRST, LAST = 0.1, 5.0
SASAKI_LAST = 2.89          # 0.1 + 279 * 0.01: the last point of Sasaki's wide table
HENKE_FIRST = 0.413281      # just above 30 keV: the first wavelength at which cctbx's Henke gives a value
GRID, FINEST = 0.001, 1e-6
SPLIT_TOL = 0.0003
# A sample may be dropped while the chord stays within min(0.007, 0.001 + 1.5 % of the value) of
# it; the check allows min(0.01, 0.002 + 2 % of the value): light elements' small f' and f''
# keep their relative accuracy.
THIN_TOL, THIN_ABS, THIN_REL = 0.007, 0.001, 0.015
CHECK_TOL, CHECK_ABS, CHECK_REL = 0.01, 0.002, 0.02
SOURCES = {"sasaki": 1, "henke": 2, "kissel": 3}

SASAKI_Z = set(range(3, 84)) | {92}


def symbol(z):
    return tiny_pse.table(z).symbol()


def source_function(kind, z):
    if kind == "sasaki":
        t = sasaki.table(symbol(z))
        return lambda w: (lambda v: (v.fp(), v.fdp()))(t.at_angstrom(w))
    if kind == "henke":
        t = henke.table(symbol(z))
        return lambda w: (lambda v: (v.fp(), v.fdp()))(t.at_angstrom(w))
    return lambda w: (xraylib.Fi(z, HC_KEV_ANGSTROM / w), -xraylib.Fii(z, HC_KEV_ANGSTROM / w))


def stretches(z):
    """(source, first, last) of the element's curve, in increasing wavelength."""
    if z in SASAKI_Z:
        return [("sasaki", FIRST, SASAKI_LAST), ("henke", SASAKI_LAST, LAST)]
    if z <= 2 or 84 <= z <= 91:
        return [("kissel", FIRST, HENKE_FIRST), ("henke", HENKE_FIRST, LAST)]
    return [("kissel", FIRST, LAST)]


def sample(f, a, b):
    """Adaptive samples (w, fp, fdp) of f on [a, b]."""
    n = max(1, int(round((b - a) / GRID)))
    grid = [a + (b - a) * i / n for i in range(n + 1)]
    out = []

    def value(w):
        fp, fdp = f(w)
        assert fp > -9000 and fdp > -9000, (w, fp, fdp)
        return (w, fp, fdp)

    def off(lo, hi, p):
        t = (p[0] - lo[0]) / (hi[0] - lo[0])
        return max(abs(p[1] - lo[1] - t * (hi[1] - lo[1])), abs(p[2] - lo[2] - t * (hi[2] - lo[2])))

    def split(lo, hi):
        # Three probes: a kink and a step can leave one midpoint on the chord.
        if hi[0] - lo[0] > FINEST:
            d = hi[0] - lo[0]
            probes = [value(lo[0] + q * d) for q in (0.25, 0.5, 0.75)]
            if max(off(lo, hi, p) for p in probes) > SPLIT_TOL:
                m = probes[1]
                split(lo, m)
                out.append(m)
                split(m, hi)

    prev = value(grid[0])
    out.append(prev)
    for w in grid[1:]:
        cur = value(w)
        split(prev, cur)
        out.append(cur)
        prev = cur
    return out


def thin(points):
    """The points kept: the ends, and each point past which the straight line would leave a
    dropped sample by more than it allows."""
    p = np.array(points)
    kept = [0]
    i = 0
    n = len(p)
    while i < n - 1:
        j = i + 1
        # Grow the span while every sample inside stays near the chord.
        while j + 1 < n:
            k = j + 1
            seg = p[i + 1:k]
            t = (seg[:, 0] - p[i, 0]) / (p[k, 0] - p[i, 0])
            fp = p[i, 1] + t * (p[k, 1] - p[i, 1])
            fdp = p[i, 2] + t * (p[k, 2] - p[i, 2])
            allow_fp = np.minimum(THIN_TOL, THIN_ABS + THIN_REL * np.abs(seg[:, 1]))
            allow_fdp = np.minimum(THIN_TOL, THIN_ABS + THIN_REL * np.abs(seg[:, 2]))
            if np.any(np.abs(fp - seg[:, 1]) > allow_fp) or np.any(np.abs(fdp - seg[:, 2]) > allow_fdp):
                break
            j = k
        kept.append(j)
        i = j
    return [points[k] for k in kept]


def f32(x):
    s = np.format_float_positional(np.float32(x), unique=True, trim="0")
    if s == "-0.0":
        s = "0.0"
    return s + "f"


def check(f, knots, a, b):
    """Largest deviation of the float knots' interpolation from f on a fine grid, away from steps."""
    w = np.array([k[0] for k in knots], dtype=np.float64)
    fp = np.array([np.float32(k[1]) for k in knots], dtype=np.float64)
    fdp = np.array([np.float32(k[2]) for k in knots], dtype=np.float64)
    n = int(round((b - a) / 0.00005))
    x = a + (b - a) * np.arange(n + 1) / n
    want = np.array([f(v) for v in x])
    j = np.clip(np.searchsorted(w, x, side="right"), 1, len(w) - 1)
    width = w[j] - w[j - 1]
    t = np.clip(np.where(width > 0, (x - w[j - 1]) / np.where(width > 0, width, 1.0), 0.0), 0.0, 1.0)
    got_fp = fp[j - 1] + t * (fp[j] - fp[j - 1])
    got_fdp = fdp[j - 1] + t * (fdp[j] - fdp[j - 1])
    # Right at a step the interpolation has no business being compared.
    steps = w[1:][np.diff(w) < 1e-5]
    near = np.zeros(len(x), dtype=bool)
    for s_ in steps:
        near |= np.abs(x - s_) < 3e-6
    allow_fp = np.minimum(CHECK_TOL, CHECK_ABS + CHECK_REL * np.abs(want[:, 0]))
    allow_fdp = np.minimum(CHECK_TOL, CHECK_ABS + CHECK_REL * np.abs(want[:, 1]))
    dev = np.maximum(np.abs(got_fp - want[:, 0]) / allow_fp, np.abs(got_fdp - want[:, 1]) / allow_fdp)
    return float(np.max(dev[~near]))


def main():
    knots, stretch_rows, curve_rows = [], [], []
    for z in range(1, 99):
        sym = "ze" if z == 98 else symbol(z).lower()
        first_stretch = len(stretch_rows)
        if z < 98:
            for kind, a, b in stretches(z):
                f = source_function(kind, z)
                points = thin(sample(f, a, b))
                worst = check(f, points, a, b)
                assert worst <= 1.0, (sym, kind, worst)
                stretch_rows.append((SOURCES[kind], len(knots), len(points), kind, worst))
                knots.extend(points)
        curve_rows.append((sym, first_stretch, len(stretch_rows) - first_stretch))
        print(f"{z:3d} {sym:2s} stretches {curve_rows[-1][2]}  knots so far {len(knots)}")

    lines = ["// Generated by scripts/make_dispersion_curves.py: f' and f'' of the elements as curves of the",
             "// wavelength (the sources of each stretch are listed in the script). Do not edit.",
             '#include "halvane/crystal/scattering_table_data.h"',
             "",
             "namespace halvane::scattering::data {",
             "",
             "// Symbol, first stretch, number of stretches; row n is the element of atomic number n, row 98",
             "// the zero scatterer.",
             f"const std::array<Dispersion_Curve_Data, {len(curve_rows)}> Dispersion_Curve_Rows{{{{"]
    for sym, first, count in curve_rows:
        lines.append(f'    {{"{sym:2s}", {first}, {count}}},')
    lines += ["}};", "",
              "// Source (1 Sasaki, 2 Henke, 3 Kissel), first knot, number of knots; the comment gives the",
              "// largest deviation from the source found on the check grid, as a fraction of what is allowed",
              "// there (0.002 electron and 2 % of the value, at most 0.01 electron).",
              f"constexpr std::array<Dispersion_Stretch_Data, {len(stretch_rows)}> Stretches{{{{"]
    for source, first, count, kind, worst in stretch_rows:
        lines.append(f"    {{{source}, {first}, {count}}},  // {kind} {worst:.4f}")
    lines += ["}};", "",
              "// Wavelength (Angstrom), f', f'' (electrons).",
              f"constexpr std::array<Dispersion_Knot_Data, {len(knots)}> Knots{{{{"]
    row = []
    for w, fp, fdp in knots:
        row.append(f"{{{w!r}, {f32(fp)}, {f32(fdp)}}}")
        if len(row) == 4:
            lines.append("    " + ", ".join(row) + ",")
            row = []
    if row:
        lines.append("    " + ", ".join(row) + ",")
    lines += ["}};", "",
              "const std::span<const Dispersion_Stretch_Data> Dispersion_Stretch_Rows{Stretches};",
              "const std::span<const Dispersion_Knot_Data> Dispersion_Knot_Rows{Knots};",
              "", "}  // namespace halvane::scattering::data", ""]
    OUT.write_text("\n".join(lines))
    print(f"wrote {OUT.relative_to(ROOT)}: {len(curve_rows)} curves, {len(stretch_rows)} stretches, {len(knots)} knots")


if __name__ == "__main__":
    main()
