#!/usr/bin/python3
"""Writes tests/pendrake/fixtures/detector2d/pixel_hkl.txt, the (h, k, l) that Pendrake's 2D-detector
mode reads out for pixels of J7 omega scans, from numpy:

    /usr/bin/python3 scripts/make_detector2d_fixtures.py

The geometry is computed here from the set-up stated for each instrument entry (flat detector,
sample-detector distance, pixel sizes and counts): a pixel (column px, row py) lies at
x = (xc - px) w, z = (py - yc) h, y = distance, with the centre at xc = (NX - 1) / 2,
yc = (NY - 1) / 2; its angles are gamma = gamma0 + atan2(x, y), nu = atan2(z, sqrt(x^2 + y^2));
z4 = (sin g cos n, cos g cos n - 1, sin n) / lambda, z1 = Omega(omega)^T z4 (chi = phi = 0), and
hkl = UB^-1 z1 with the rotation conventions of make_sxtal_geometry_fixtures.py.

Lines: pixel ENTRY lambda gamma0 omega0 step frames UB(9) column row frame h k l
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sxtal_geometry_fixtures import phi_matrix, z4_of  # noqa: E402

OUT = "tests/pendrake/fixtures/detector2d/pixel_hkl.txt"
# Entry: distance, pixel width, pixel height, pixels x, pixels y.
SETUPS = {"J7": (488.0, 2.0, 2.0, 32, 32), "J7alt": (488.0, 1.0, 1.0, 128, 128)}
UB = np.array([[0.101, 0.012, -0.034], [-0.021, 0.118, 0.027], [0.041, -0.016, 0.132]])
SCANS = [  # entry, lambda, gamma0, omega0, step, frames
    ("J7", 1.2, 40.0, 10.0, 0.5, 3),
    ("J7alt", 0.9, 55.0, -5.0, 0.25, 3),
]


def hkl_of(entry, lam, gamma0, omega, column, row):
    d, w, h, nx, ny = SETUPS[entry]
    x = ((nx - 1) / 2 - column) * w
    z = (row - (ny - 1) / 2) * h
    gamma = gamma0 + np.degrees(np.arctan2(x, d))
    nu = np.degrees(np.arctan2(z, np.hypot(x, d)))
    z1 = phi_matrix(omega).T @ z4_of(lam, gamma, nu)
    return np.linalg.solve(UB, z1)


def main():
    lines = []
    for entry, lam, gamma0, omega0, step, frames in SCANS:
        nx, ny = SETUPS[entry][3:]
        pixels = [(1, 1, 1), (nx // 2, ny // 3, 2), (nx, ny, frames), (nx // 4, ny - 2, 3)]
        for column, row, frame in pixels:
            hkl = hkl_of(entry, lam, gamma0, omega0 + step * (frame - 1), column, row)
            values = [lam, gamma0, omega0, step, frames, *UB.ravel(), column, row, frame, *hkl]
            lines.append("pixel %s %s" % (entry, " ".join("%.9g" % v for v in values)))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
