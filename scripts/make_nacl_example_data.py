#!/usr/bin/python3
"""Writes examples/nacl/nacl.dat, a simulated rock-salt pattern for the NaCl example (run by hand):

    /usr/bin/python3 scripts/make_nacl_example_data.py

The structure of rock salt (F m -3 m, a = 5.6402 A, Na+ at 0 0 0 with B 1.2 A^2,
Cl- at 1/2 1/2 1/2 with B 0.9 A^2) with cctbx's X-ray structure factors (ion form factors of
the International Tables) and the anomalous parts f' and f'' brk2k itself uses for a Cu anode:
the Cu K-alpha1 column of the suite's own table, halvane/crystal/anomalous_dispersion_table.cpp,
read here, so the simulation and the refinement share one scattering model. The multiplicities of cctbx's unique set, the
Lorentz-polarisation factor (1 + Cthm cos^2 2theta) / (sin^2 theta cos theta) with Cthm = 0.8,
Cu Ka1 and Ka2 (ratio 0.5), Thompson-Cox-Hastings pseudo-Voigt peaks of the control file's
U, V, W and X, a flat background of 120 counts, and Poisson counts drawn with a fixed seed.
The points run from 20 to 120 degrees by 0.02 (5001 points) in the XYDATA layout: six header
lines, then 2theta, counts and their standard deviation (that of the Poisson law drawn from).
"""

import math
import re
from pathlib import Path

import numpy as np
from cctbx import crystal, xray
from cctbx.array_family import flex

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "examples/nacl/nacl.dat"
DISPERSION = ROOT / "halvane/crystal/anomalous_dispersion_table.cpp"
CU_COLUMN = 2  # Cr, Fe, Cu, Mo, Ag

L1, L2, RATIO = 1.54056, 1.54439, 0.5
THMIN, STEP, NPTS = 20.0, 0.02, 5001
U, V, W, X = 0.004133, -0.007618, 0.006255, 0.018961
CTHM, BACKGROUND, PEAK = 0.8, 120.0, 20000.0


def dispersion(symbol):
    """f' and f'' of an element for Cu K-alpha from the suite's dispersion table."""
    row = re.search(r'\{"%-2s", \{([^}]*)\}, \{([^}]*)\}\}' % symbol.lower(), DISPERSION.read_text())
    if row is None:
        raise SystemExit("no dispersion row for " + symbol)
    fp = [float(v.strip().rstrip("f")) for v in row.group(1).split(",")]
    fdp = [float(v.strip().rstrip("f")) for v in row.group(2).split(",")]
    return fp[CU_COLUMN], fdp[CU_COLUMN]


def tch(hg, hl):
    h = (hg**5 + 2.69269 * hg**4 * hl + 2.42843 * hg**3 * hl**2 + 4.47163 * hg**2 * hl**3
         + 0.07842 * hg * hl**4 + hl**5) ** 0.2
    q = hl / h
    return h, max(1.36603 * q - 0.47719 * q * q + 0.11116 * q**3, 1e-6)


def pseudo_voigt(x, h, eta):
    g = 2.0 * math.sqrt(math.log(2.0) / math.pi) / h * np.exp(-4.0 * math.log(2.0) * x * x / (h * h))
    lo = 2.0 / (math.pi * h) / (1.0 + 4.0 * x * x / (h * h))
    return (1.0 - eta) * g + eta * lo


def powder_pattern(structure, two_theta, widths, cthm, zero=0.0):
    """The Bragg intensity at the points two_theta (degrees) of the cctbx structure for Cu Ka1 and
    Ka2: Lorentz-polarisation with cthm, Thompson-Cox-Hastings peaks of widths (U, V, W, X) at the
    positions shifted by zero."""
    u, v, w, x = widths
    d_min = L2 / (2.0 * math.sin(math.radians(min(two_theta[-1] + 5.0, 179.0) / 2.0)))
    f = structure.structure_factors(d_min=d_min, algorithm="direct").f_calc()
    mult = f.multiplicities().data()
    d = f.d_spacings().data()
    amp = f.data()
    y = np.zeros(two_theta.size)
    for i in range(f.size()):
        f2 = abs(amp[i]) ** 2 * mult[i]
        for lam, weight in ((L1, 1.0), (L2, RATIO)):
            s = lam / (2.0 * d[i])
            if s >= 1.0:
                continue
            th = math.asin(s)
            pos = math.degrees(2.0 * th) + zero
            lp = (1.0 + cthm * math.cos(2.0 * th) ** 2) / (math.sin(th) ** 2 * math.cos(th))
            t = math.tan(th)
            hg = math.sqrt(max(u * t * t + v * t + w, 1e-20))
            h, eta = tch(hg, x * t)
            near = np.abs(two_theta - pos) < 20.0 * h
            y[near] += weight * f2 * lp * pseudo_voigt(two_theta[near] - pos, h, eta)
    return y


def main():
    sym = crystal.symmetry(unit_cell=(5.6402, 5.6402, 5.6402, 90, 90, 90), space_group_symbol="F m -3 m")
    scatterers = []
    for label, site, b, kind in (("Na", (0.0, 0.0, 0.0), 1.2, "Na1+"), ("Cl", (0.5, 0.5, 0.5), 0.9, "Cl1-")):
        fp, fdp = dispersion(label)
        scatterers.append(xray.scatterer(label, site=site, b=b, scattering_type=kind, fp=fp, fdp=fdp))
    structure = xray.structure(crystal_symmetry=sym, scatterers=flex.xray_scatterer(scatterers))
    structure.scattering_type_registry(table="it1992")
    two_theta = THMIN + STEP * np.arange(NPTS)
    y = powder_pattern(structure, two_theta, (U, V, W, X), CTHM)
    y *= PEAK / y.max()
    counts = np.random.default_rng(20261219).poisson(y + BACKGROUND)
    lines = ["XYDATA", "NaCl, simulated: Cu Ka1/Ka2, f' and f'', TCH pseudo-Voigt, flat background, Poisson counts",
             "!", "!", "!", "!"]
    # The sigma of each point is that of its Poisson law, sqrt of the expected count: weights from
    # the observed counts bias a least-squares fit low by about one count (the background would
    # refine near 119 instead of 120, six standard deviations off).
    for x, c, mean in zip(two_theta, counts, y + BACKGROUND):
        lines.append("%9.3f %9d %10.3f" % (x, c, math.sqrt(mean)))
    OUT.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
