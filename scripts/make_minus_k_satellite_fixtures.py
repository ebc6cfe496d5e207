#!/usr/bin/python3
"""Magnetic F^2 of the satellites G+k and G-k of a real moment, from a supercell sum.

One Mn2+ ion per cell of a P-1 lattice (4 x 4.4 x 7.6 A, right angles) at the origin, Biso 0.4,
its real moment R (Bohr magnetons along a, b, c) modulated as m(L) = R cos(2 pi k.L) over the
cells L. Over a supercell of N cells along c, in which k.L runs through whole cycles, the
magnetic structure factor at Q = G +- k is
    F(Q) = (1/N) sum_L p0 exp(-B s^2) <j0>(s) m(L) exp(2 pi i Q.L),   s = |Q|/2,
with p0 = 0.269542 (10^-12 cm per Bohr magneton) and the <j0> form factor of
python3-periodictable; the interaction vector is F - (F.e)e, e the unit vector along Q in the
Cartesian frame, and the fixture holds |F - (F.e)e|^2. A k equivalent to -k (k = (0 0 1/2)) gives
the whole moment at each satellite, any other k half of it at G+k and half at G-k.

Output: tests/engine/fixtures/minus_k_satellites.txt, one block per case:
    case NAME kx ky kz Rx Ry Rz
    sat h k l sign F2        (Q = (h k l) + sign k)
for every G with |h|, |k| <= 3, |l| <= 6 whose satellite lies at 2 theta <= 125 degrees for a
wavelength of 2.4 A.
"""
import os
from fractions import Fraction

import numpy as np
import periodictable as pt

P0 = 0.269542
CELL = np.diag([4.0, 4.4, 7.6])  # columns a, b, c in the Cartesian frame
BISO = 0.4
LAMBDA = 2.4
CASES = [
    ("half_plus", (0, 0, Fraction(1, 2)), (2.0, 1.0, 3.0)),
    ("half_minus", (0, 0, Fraction(1, 2)), (2.0, -1.0, 3.0)),
    ("incommensurate_plus", (0, 0, Fraction(3, 10)), (2.0, 1.0, 3.0)),
    ("incommensurate_minus", (0, 0, Fraction(3, 10)), (2.0, -1.0, 3.0)),
]


def j0(s2):
    ion = pt.Mn.ion[2]
    A, a, B, b, C, c, D = ion.magnetic_ff[ion.charge].j0
    return A * np.exp(-a * s2) + B * np.exp(-b * s2) + C * np.exp(-c * s2) + D


def f2(Q, k, R):
    n = int(np.lcm.reduce([int(x.denominator) for x in k]))  # cells along c for whole cycles
    kf = np.array([float(x) for x in k])
    qc = np.linalg.inv(CELL).T @ Q
    s2 = 0.25 * qc @ qc
    e = qc / np.linalg.norm(qc)
    w = P0 * np.exp(-BISO * s2) * j0(s2)
    unit = CELL / np.linalg.norm(CELL, axis=0)
    F = np.zeros(3, complex)
    for l in range(n):
        L = np.array([0.0, 0.0, float(l)])
        m = unit @ np.array(R) * np.cos(2 * np.pi * kf @ L)
        F += w * m * np.exp(2j * np.pi * Q @ L)
    F /= n
    Fp = F - e * (e @ F)
    return float(np.real(np.vdot(Fp, Fp))), s2


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "tests", "engine", "fixtures", "minus_k_satellites.txt")
    lines = ["# |M_perp|^2 of the satellites G+k and G-k of a real moment (scripts/make_minus_k_satellite_fixtures.py)",
             "# case name kx ky kz Rx Ry Rz ; sat h k l sign F2, Q = (h k l) + sign k"]
    smax = 2.0 * np.sin(np.radians(62.5)) / LAMBDA  # 1/d at 2 theta = 125 degrees
    for name, k, R in CASES:
        kf = np.array([float(x) for x in k])
        lines.append(f"case {name} " + " ".join(f"{x:.6g}" for x in kf) + " " + " ".join(f"{x:g}" for x in R))
        for h in range(-3, 4):
            for kk in range(-3, 4):
                for l in range(-6, 7):
                    for sign in (1, -1):
                        Q = np.array([h, kk, l], float) + sign * kf
                        if not Q.any():
                            continue
                        value, s2 = f2(Q, k, R)
                        if 2.0 * np.sqrt(s2) > smax:
                            continue
                        lines.append(f"sat {h} {kk} {l} {sign} {value:.8e}")
    with open(out, "w") as fh:
        fh.write("\n".join(lines) + "\n")
    print(f"{out}: {len(lines)} lines")


if __name__ == "__main__":
    main()
