#!/usr/bin/python3
"""Writes tests/fitting/fixtures/sxtal_geometry.txt, the references of the single-crystal
geometry tests (UB matrices, cells, setting angles), from cctbx and numpy:

    /usr/bin/python3 scripts/make_sxtal_geometry_fixtures.py

Conventions: Busing-Levy B (upper triangular, positive diagonal, B^T B = G*, by numpy's
Cholesky factor of cctbx's reciprocal metric), z1 = UB h, z4 = Omega Chi Phi z1, beam along +y,
Phi(a) = Omega(a) = rows (c, s, 0), (-s, c, 0), (0, 0, 1), Chi(a) = rows (c, 0, s), (0, 1, 0),
(-s, 0, c). Every value is written with 9 significant digits; matrices row by row.

Lines (first word the kind):
  cell NAME a b c alpha beta gamma  UB(9)  a b c alpha beta gamma  a* b* c* alpha* beta* gamma*
       inv(UB)(9)  axis-angles(9)
      UB = U B, U the rotation by 30 degrees about [1, 2, 3]; the cells are cctbx uctbx's
      parameters() and reciprocal().parameters(); the axis angles acos(UB(i,j) / len*(j)).
  listing NAME INDEX |TEXT
      The lines of the cell listing that single precision prints the same as double (the direct
      cell and the axis angles; line INDEX counted from 0), Fortran's F layouts written by
      Python's %-formats, only lines whose values lie clear of a rounding boundary.
  d NAME h k l d
      cctbx unit_cell.d of a reflection of the cell.
  two NAME lambda h1(3) h2(3) omega2 UB(9)
      A UB of the cell with U B h1 and U B h2 in the horizontal plane, h1 counter-clockwise
      from h2 seen from +z, and the omega at which h2 diffracts (chi = phi = 0).
  plane NAME lambda uvw(3) h(3) omega1 UBup(9) UBdown(9)
      UBs of the cell with the lattice axis [uvw] along +z (up) or -z (down), h diffracting at
      omega1 in both.
  chain lambda gamma omega chi phi nu  z4(gamma,nu)(3)  z1(gamma,omega,nu)(3)
        z1(gamma,omega,chi,phi)(3)  z1(chi,phi,gamma,omega,nu)(3)  z1(four-circle 2theta=gamma)(3)
      Numpy's products of the rotation matrices above.
  random lambda z1(3) nu
      Random scattering vectors that diffract (lambda |z1| / 2 < 0.95) and an elevation for the
      lifting detector; the tests check the physics of the settings found.
"""
import numpy as np
from cctbx import uctbx

OUT = "tests/fitting/fixtures/sxtal_geometry.txt"
CELLS = {
    "monoclinic": (5.1, 6.2, 7.3, 90.0, 103.5, 90.0),
    "triclinic": (5.3, 6.7, 8.1, 81.3, 95.7, 102.4),
}


def fmt(values):
    return " ".join("%.9g" % v for v in np.ravel(values))


def rotation(axis, degrees):
    axis = np.asarray(axis, float)
    axis = axis / np.linalg.norm(axis)
    a = np.radians(degrees)
    k = np.array([[0, -axis[2], axis[1]], [axis[2], 0, -axis[0]], [-axis[1], axis[0], 0]])
    return np.eye(3) + np.sin(a) * k + (1 - np.cos(a)) * (k @ k)


def onto(u, v):
    """The rotation that turns u onto the direction of v (u, v not antiparallel)."""
    u = u / np.linalg.norm(u)
    v = v / np.linalg.norm(v)
    axis = np.cross(u, v)
    if np.linalg.norm(axis) < 1e-12:
        return np.eye(3)
    return rotation(axis, np.degrees(np.arccos(np.clip(u @ v, -1, 1))))


def phi_matrix(a):
    c, s = np.cos(np.radians(a)), np.sin(np.radians(a))
    return np.array([[c, s, 0], [-s, c, 0], [0, 0, 1]])


def chi_matrix(a):
    c, s = np.cos(np.radians(a)), np.sin(np.radians(a))
    return np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])


def z4_of(lam, gamma, nu):
    g, n = np.radians(gamma), np.radians(nu)
    return np.array([np.sin(g) * np.cos(n), np.cos(g) * np.cos(n) - 1, np.sin(n)]) / lam


def clear(value, decimals):
    """True when the value lies clear of a rounding boundary of its last printed digit."""
    scaled = abs(value) * 10 ** decimals
    return abs(scaled - np.floor(scaled) - 0.5) > 0.02


def fixed(value, width, decimals):
    """Fortran Fw.d, by Python's %-format (the same digits for numbers that fit)."""
    assert clear(value, decimals), (value, decimals)
    return "%*.*f" % (width, decimals, value)


def b_matrix(uc):
    g = np.array(uc.reciprocal_metrical_matrix())  # (11, 22, 33, 12, 13, 23)
    gr = np.array([[g[0], g[3], g[4]], [g[3], g[1], g[5]], [g[4], g[5], g[2]]])
    return np.linalg.cholesky(gr).T


def omega_of(ub, h, lam):
    """Omega at which UB h (horizontal) diffracts with chi = phi = 0."""
    z = ub @ np.asarray(h, float)
    theta = np.degrees(np.arcsin(lam * np.linalg.norm(z) / 2))
    return np.degrees(np.arctan2(z[1], z[0])) + theta


def main():
    rng = np.random.default_rng(20261228)
    lines = ["# single-crystal geometry references (cctbx uctbx, numpy); see the script"]
    u30 = rotation([1, 2, 3], 30.0)
    for name, p in CELLS.items():
        uc = uctbx.unit_cell(p)
        ub = u30 @ b_matrix(uc)
        rec = uc.reciprocal().parameters()
        angles = np.degrees(np.arccos(ub / np.array(rec[:3])[None, :]))
        lines.append("cell %s %s %s %s %s %s" % (name, fmt(p), fmt(ub), fmt(uc.parameters()), fmt(rec),
                                                 fmt(np.linalg.inv(ub))) + " " + fmt(angles))
        cell = uc.parameters()
        lines.append("listing %s 2 | => Direct     cell dimensions: %s    %s" % (
            name, "".join(fixed(x, 12, 5) for x in cell[:3]), "".join(fixed(x, 9, 4) for x in cell[3:])))
        for i, label in enumerate(["X", "Y", "Z"]):
            if not all(clear(x, 4) for x in angles[i]):
                continue
            lines.append("listing %s %d |    (A*-%s  B*-%s  C*-%s)  (%s)" % (
                name, 14 + i, label, label, label, "".join(fixed(x, 12, 4) for x in angles[i])))
        for h in [(1, 0, 0), (0, 1, 0), (0, 0, 1), (1, 2, 3), (-2, 1, 4), (3, -1, -2)]:
            lines.append("d %s %s %s" % (name, fmt(h), fmt([uc.d(h)])))

        # Two reflections in the horizontal plane.
        for lam, h1, h2, beta in [(1.5406, (1, 1, 0), (0, 0, 2), 17.0), (0.71, (2, -1, 1), (1, 2, 0), -63.0)]:
            v1, v2 = ub @ np.array(h1, float), ub @ np.array(h2, float)
            r = onto(np.cross(v2, v1), np.array([0.0, 0.0, 1.0]))
            ub_true = phi_matrix(-beta) @ r @ ub
            lines.append("two %s %s %s %s %s %s" % (name, fmt([lam]), fmt(h1), fmt(h2),
                                                   fmt([omega_of(ub_true, h2, lam)]), fmt(ub_true)))

        # One reflection of the plane perpendicular to [uvw].
        for lam, uvw, h, beta in [(1.2, (0, 0, 1), (1, 2, 0), 25.0), (0.9, (1, -1, 0), (1, 1, 2), -40.0)]:
            axis = np.linalg.inv(ub).T @ np.array(uvw, float)
            ub_up = phi_matrix(-beta) @ onto(axis, np.array([0.0, 0.0, 1.0])) @ ub
            zh = ub_up @ np.array(h, float)
            ub_down = rotation(zh, 180.0) @ ub_up
            lines.append("plane %s %s %s %s %s %s %s" % (name, fmt([lam]), fmt(uvw), fmt(h),
                                                        fmt([omega_of(ub_up, h, lam)]), fmt(ub_up), fmt(ub_down)))

    for _ in range(12):
        lam = rng.uniform(0.7, 2.5)
        gamma, omega, chi, phi, nu = rng.uniform(-170, 170), rng.uniform(-180, 180), rng.uniform(-90, 90), \
            rng.uniform(-180, 180), rng.uniform(-60, 60)
        z4 = z4_of(lam, gamma, nu)
        om = phi_matrix(omega)
        r = om @ chi_matrix(chi) @ phi_matrix(phi)
        fc = 2 * np.sin(np.radians(gamma / 2)) / lam * np.array([np.cos(np.radians(gamma / 2)),
                                                                 -np.sin(np.radians(gamma / 2)), 0.0])
        lines.append("chain %s %s %s %s %s %s" % (fmt([lam, gamma, omega, chi, phi, nu]), fmt(z4), fmt(om.T @ z4),
                                                  fmt(r.T @ z4_of(lam, gamma, 0.0)), fmt(r.T @ z4),
                                                  fmt(r.T @ fc)))

    while sum(1 for x in lines if x.startswith("random")) < 400:
        lam = rng.uniform(0.5, 2.5)
        z = rng.normal(size=3)
        z *= rng.uniform(0.05, 0.95) * 2 / lam / np.linalg.norm(z)
        lines.append("random %s %s" % (fmt([lam]), fmt(z)) + " " + fmt([rng.uniform(-60, 60)]))

    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
