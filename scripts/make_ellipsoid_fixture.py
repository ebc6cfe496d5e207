#!/usr/bin/python3
"""Reference of the eigen-analysis of anisotropic displacement tensors
(tests/engine/fixtures/thermal_ellipsoids.txt).

Sources: cctbx (Debian python3-cctbx) converts the betas to U_cart (adptbx.beta_as_u_cart) and
gives Ueq (adptbx.u_cart_as_u_iso); numpy.linalg.eigh gives the principal values and axes, and
the angles of the axes with a, b and c come from cctbx's orthogonalisation matrix. Rows: the
cell, the six betas x 1e4, the three eigenvalues (ascending), Ueq, then for each eigenvalue the
three angles folded into 0..90 degrees (an axis has no sign).
"""
import math
import os

import numpy as np
from cctbx import adptbx, uctbx

CASES = [
    ((7.1, 9.3, 5.2, 90.0, 104.5, 90.0), (45.0, 30.0, 80.0, 5.0, 12.0, -3.0)),
    ((5.0, 5.0, 5.0, 90.0, 90.0, 90.0), (79.0, 79.0, 79.0, 0.0, 0.0, 0.0)),
    ((6.3, 6.3, 9.8, 90.0, 90.0, 120.0), (60.0, 60.0, 25.0, 30.0, 0.0, 0.0)),
]

out = os.path.join(os.path.dirname(__file__), "..", "tests", "engine", "fixtures", "thermal_ellipsoids.txt")
with open(out, "w") as f:
    f.write("# cell(6) betas*1e4(6) eigenvalues(3, A^2, ascending) Ueq angles(3x3, folded to 0..90)\n")
    for cell, b in CASES:
        uc = uctbx.unit_cell(cell)
        beta = tuple(x * 1e-4 for x in b)
        ucart = adptbx.beta_as_u_cart(uc, beta)
        m = np.array([[ucart[0], ucart[3], ucart[4]], [ucart[3], ucart[1], ucart[5]], [ucart[4], ucart[5], ucart[2]]])
        w, v = np.linalg.eigh(m)
        ueq = adptbx.u_cart_as_u_iso(ucart)
        o = np.array(uc.orthogonalization_matrix()).reshape(3, 3)
        angles = []
        for j in range(3):
            for i in range(3):
                e = o[:, i] / np.linalg.norm(o[:, i])
                a = math.degrees(math.acos(max(-1.0, min(1.0, float(e @ v[:, j])))))
                angles.append(min(a, 180.0 - a))
        f.write(" ".join(repr(float(x)) for x in (*cell, *b, *w, ueq, *angles)) + "\n")
