#!/usr/bin/python3
"""Writes examples/tutorial/rutile.dat, the simulated pattern the tutorial (docs/tutorial.md)
refines from examples/tutorial/rutile.cif (run by hand):

    /usr/bin/python3 scripts/make_tutorial_rutile_data.py

Rutile (P 42/m n m) as a sample a little off the CIF's values, so that the refinement has work to
do: a = 4.5962, c = 2.9601 A, O at (0.3052, 0.3052, 0), B(Ti) 0.55 and B(O) 0.75 A^2, a zero
shift of -0.025 degrees. cctbx's X-ray structure factors (neutral atoms, the International
Tables' form factors) with the f' and f'' of the suite's own dispersion table for a Cu anode, so
the simulation and the refinement share one scattering model; then the NaCl example's recipe
(scripts/make_nacl_example_data.py): Lorentz-polarisation with Cthm = 0.8, Cu Ka1 and Ka2
(ratio 0.5), Thompson-Cox-Hastings pseudo-Voigt peaks, here of U, V, W, X = 0.0060, -0.0080,
0.0070, 0.0250, a background falling from 180 to 120 counts over the range, and Poisson counts
drawn with a fixed seed. 15 to 130 degrees by 0.02 (5751 points) in the XYDATA layout.
"""

import math
import sys
from pathlib import Path

import numpy as np
from cctbx import crystal, xray
from cctbx.array_family import flex

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_nacl_example_data import dispersion, powder_pattern  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "examples/tutorial/rutile.dat"

A, C, XO, B_TI, B_O, ZERO = 4.5962, 2.9601, 0.3052, 0.55, 0.75, -0.025
U, V, W, X = 0.0060, -0.0080, 0.0070, 0.0250
THMIN, STEP, NPTS = 15.0, 0.02, 5751
CTHM, PEAK = 0.8, 15000.0


def background(two_theta):
    return 180.0 - 60.0 * (two_theta - THMIN) / (STEP * (NPTS - 1))


def main():
    sym = crystal.symmetry(unit_cell=(A, A, C, 90, 90, 90), space_group_symbol="P 42/m n m")
    scatterers = []
    for label, site, b in (("Ti", (0.0, 0.0, 0.0), B_TI), ("O", (XO, XO, 0.0), B_O)):
        fp, fdp = dispersion(label)
        scatterers.append(xray.scatterer(label, site=site, b=b, scattering_type=label, fp=fp, fdp=fdp))
    structure = xray.structure(crystal_symmetry=sym, scatterers=flex.xray_scatterer(scatterers))
    structure.scattering_type_registry(table="it1992")
    two_theta = THMIN + STEP * np.arange(NPTS)
    y = powder_pattern(structure, two_theta, (U, V, W, X), CTHM, ZERO)
    y *= PEAK / y.max()
    mean = y + background(two_theta)
    counts = np.random.default_rng(20261231).poisson(mean)
    lines = ["XYDATA", "Rutile TiO2, simulated: Cu Ka1/Ka2, f' and f'', TCH pseudo-Voigt, Poisson counts",
             "!", "!", "!", "!"]
    for x, c, m in zip(two_theta, counts, mean):
        lines.append("%9.3f %9d %10.3f" % (x, c, math.sqrt(m)))
    OUT.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
