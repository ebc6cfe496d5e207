#!/usr/bin/python3
"""Writes tests/engine/fixtures/moment_references.txt: magnetic moments of the cycle results by
numpy, independent of the engine: the modulus of a moment given along the unit cell axes and its
standard deviation by a numeric Jacobian of |Cartesian moment| (central differences) and the
covariance of the three components; and the components along the unit axes of a moment given
by modulus, azimuth and polar angle in the Cartesian frame (z along c, b in the yz plane), with
their standard deviations by a numeric Jacobian.

Run with /usr/bin/python3 from the repository root:
    /usr/bin/python3 scripts/make_moment_fixtures.py
Lines:
  "modulus name a b c alpha beta gamma mx my mz c11 c12 c13 c22 c23 c33 M sM"
  "spherical name a b c alpha beta gamma mom phi tet c11 c12 c13 c22 c23 c33 m1 m2 m3 s1 s2 s3"
"""
import numpy as np

OUT = "tests/engine/fixtures/moment_references.txt"

CELLS = {
    "hexagonal": (5.0, 5.0, 8.0, 90.0, 90.0, 120.0),
    "triclinic": (4.1, 5.3, 6.2, 80.0, 95.0, 105.0),
    "orthogonal": (4.0, 5.0, 6.0, 90.0, 90.0, 90.0),
}


def frame(cell):
    """Columns a, b, c in Cartesian: c along z, b in the yz plane, a from its dot products."""
    a, b, c, al, be, ga = cell
    al, be, ga = np.radians([al, be, ga])
    cv = np.array([0.0, 0.0, c])
    bv = np.array([0.0, b * np.sin(al), b * np.cos(al)])
    az = a * np.cos(be)
    ay = (a * b * np.cos(ga) - az * bv[2]) / bv[1]
    ax = np.sqrt(a * a - ay * ay - az * az)
    return np.column_stack([np.array([ax, ay, az]), bv, cv])


def cov(c):
    c11, c12, c13, c22, c23, c33 = c
    return np.array([[c11, c12, c13], [c12, c22, c23], [c13, c23, c33]])


def jacobian(f, x, h=1e-6):
    x = np.asarray(x, float)
    cols = []
    for i in range(len(x)):
        d = np.zeros_like(x)
        d[i] = h
        cols.append((np.atleast_1d(f(x + d)) - np.atleast_1d(f(x - d))) / (2 * h))
    return np.column_stack(cols)


MODULUS = [
    ("hex_plane", "hexagonal", (1.0, 1.0, 0.0), (0.0004, 0.0, 0.0, 0.0009, 0.0, 0.0001)),
    ("hex_general", "hexagonal", (1.5, -0.5, 2.0), (0.0016, 0.0004, 0.0, 0.0025, -0.0003, 0.0036)),
    ("triclinic", "triclinic", (1.2, -0.7, 2.1), (0.0009, 0.0002, -0.0001, 0.0016, 0.0003, 0.0025)),
]
SPHERICAL = [
    ("ortho_phi", "orthogonal", (2.0, 0.0, 90.0), (0.0, 0.0, 0.0, 4.0, 0.0, 0.0)),
    ("ortho_mom", "orthogonal", (2.0, 0.0, 0.0), (0.0025, 0.0, 0.0, 0.0, 0.0, 0.0)),
    ("triclinic", "triclinic", (2.3, 35.0, 60.0), (0.0025, 0.001, 0.0, 1.0, 0.2, 2.25)),
    ("hexagonal", "hexagonal", (3.1, 120.0, 45.0), (0.0036, 0.0, 0.002, 0.64, 0.0, 1.44)),
]


def main():
    lines = ["# moment moduli and spherical conversions (numpy, numeric Jacobians)"]
    for name, cname, m, c in MODULUS:
        cell = CELLS[cname]
        f = frame(cell)
        lengths = np.array(cell[:3])
        mod = lambda x: np.linalg.norm(f @ (x / lengths))
        J = jacobian(mod, m)
        val = mod(np.array(m))
        sig = np.sqrt((J @ cov(c) @ J.T)[0, 0])
        nums = list(cell) + list(m) + list(c) + [val, sig]
        lines.append("modulus " + name + " " + " ".join("%.9g" % x for x in nums))
    for name, cname, s, c in SPHERICAL:
        cell = CELLS[cname]
        f = frame(cell)
        lengths = np.array(cell[:3])
        finv = np.linalg.inv(f)

        def crys(p):
            mom, phi, tet = p[0], np.radians(p[1]), np.radians(p[2])
            u = mom * np.array([np.sin(tet) * np.cos(phi), np.sin(tet) * np.sin(phi), np.cos(tet)])
            return lengths * (finv @ u)

        J = jacobian(crys, s)
        val = crys(np.array(s, float))
        sig = np.sqrt(np.abs(np.diag(J @ cov(c) @ J.T)))
        nums = list(cell) + list(s) + list(c) + list(val) + list(sig)
        lines.append("spherical " + name + " " + " ".join("%.9g" % x for x in nums))
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
