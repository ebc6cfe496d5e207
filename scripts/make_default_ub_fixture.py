#!/usr/bin/python3
"""Writes tests/patterns/fixtures/default_ub.txt: the inverse, the cell and the volume of the
default four-circle instrument's UB matrix. The inverse comes from numpy.linalg.inv; the cell
from cctbx uctbx (the metric G = (UB^T UB)^-1 handed to unit_cell); the volume from uctbx and,
as a check, 1/|det UB| from numpy.

Run with /usr/bin/python3 (Debian's python3-numpy and python3-cctbx)."""
import os

import numpy as np
from cctbx import uctbx

UB = np.array([[-0.0989455, 0.0045075, -0.1588914],
               [0.0671905, -0.1487497, -0.0460609],
               [-0.1005396, -0.0642365, 0.0607861]], dtype=np.float64)

inverse = np.linalg.inv(UB)
g = np.linalg.inv(UB.T @ UB)
cell = uctbx.unit_cell(metrical_matrix=(g[0, 0], g[1, 1], g[2, 2], g[0, 1], g[0, 2], g[1, 2]))
volume = cell.volume()
det_volume = 1.0 / abs(np.linalg.det(UB))
assert abs(volume - det_volume) < 1e-9 * volume

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "patterns", "fixtures", "default_ub.txt")
with open(out, "w") as f:
    f.write("# The default four-circle UB: inverse rows (numpy.linalg.inv), cell a b c alpha beta gamma\n")
    f.write("# (cctbx uctbx from (UB^T UB)^-1), volume (uctbx, equal to 1/|det UB|); "
            "made by scripts/make_default_ub_fixture.py\n")
    for row in inverse:
        f.write("inverse %.10f %.10f %.10f\n" % tuple(row))
    f.write("cell %.8f %.8f %.8f %.8f %.8f %.8f\n" % cell.parameters())
    f.write("volume %.8f\n" % volume)
print("wrote", os.path.normpath(out))
