#!/usr/bin/python3
"""Writes the unit-cell reference fixtures of tests/crystal/ from cctbx (run by hand):

    /usr/bin/python3 scripts/make_cell_fixtures.py

Random cells of every crystal family (fixed seed) are drawn, rounded to single precision, and
described by an independent library so the C++ tests need no Python:

  cell_metrics.txt  one line per cell, whitespace-separated, '#' lines are comments:
      family a b c alpha beta gamma                  inputs, exactly representable in float32
      V a* b* c* alpha* beta* gamma*                 cctbx.uctbx.unit_cell: volume(),
                                                     reciprocal_parameters()
      GD11 GD22 GD33 GD12 GD13 GD23                  cctbx metrical_matrix()
      GR11 GR22 GR33 GR12 GR13 GR23                  cctbx reciprocal_metrical_matrix()
      A11 A12 A13 A22 A23 A33                        cctbx orthogonalization_matrix() (x along a)
      F11 F12 F13 F22 F23 F33                        cctbx fractionalization_matrix()
      C11 C21 C31 C22 C32 C33                        z-along-c matrix: the lower-triangular M
                                                     with positive diagonal and M^T M = GD
                                                     (numpy Cholesky of the index-reversed GD)
      B11 B12 B13 B22 B23 B33                        Busing-Levy B: upper-triangular, positive
                                                     diagonal, B^T B = GR (numpy Cholesky of GR)
      h k l d   (three times)                        cctbx d(hkl) of three random reflections
      dV/da dV/db dV/dc dV/dalpha dV/dbeta dV/dgamma central finite differences of cctbx
                                                     volume() (step 1e-6, angles per degree),
                                                     checked against cctbx d_volume_d_params()

  cell_adp.txt      one line per cell (every eighth cell of cell_metrics.txt):
      family a b c alpha beta gamma                  as above
      U11 U22 U33 U12 U13 U23                        a random positive-definite U (cctbx
                                                     adptbx.u_cart_as_u_cif of a random
                                                     Cartesian tensor), float32-representable
      beta11 ... beta23                              cctbx adptbx.u_star_as_beta(u_cif_as_u_star)
      Ueq                                            cctbx adptbx.u_star_as_u_iso
"""

from pathlib import Path

import numpy as np
from cctbx import adptbx, uctbx
from scipy.spatial.transform import Rotation

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests/crystal/fixtures"
SEED = 20261218
PER_FAMILY = 250


def f32(x):
    return float(np.float32(x))


def volume_factor(al, be, ga):
    c = np.cos(np.radians([al, be, ga]))
    return 1 - c[0] ** 2 - c[1] ** 2 - c[2] ** 2 + 2 * c[0] * c[1] * c[2]


def draw(rng, family):
    def length():
        return rng.uniform(2.0, 40.0)

    if family == "cubic":
        a = length()
        return (a, a, a, 90, 90, 90)
    if family == "tetragonal":
        a = length()
        return (a, a, length(), 90, 90, 90)
    if family == "orthorhombic":
        return (length(), length(), length(), 90, 90, 90)
    if family == "hexagonal":
        a = length()
        return (a, a, length(), 90, 90, 120)
    if family == "rhombohedral":
        a = length()
        al = rng.uniform(25.0, 115.0)
        return (a, a, a, al, al, al)
    if family == "monoclinic":
        axis = rng.integers(3)
        ang = [90.0, 90.0, 90.0]
        ang[axis] = rng.uniform(60.0, 130.0)
        return (length(), length(), length(), *ang)
    if family == "triclinic":
        while True:
            ang = rng.uniform(50.0, 130.0, 3)
            if volume_factor(*ang) > 0.05:
                return (length(), length(), length(), *ang)
    if family == "oblique":  # strongly sheared but still well inside single precision
        while True:
            ang = rng.uniform(20.0, 160.0, 3)
            if volume_factor(*ang) > 0.01:
                return (rng.uniform(0.8, 120.0), rng.uniform(0.8, 120.0), rng.uniform(0.8, 120.0), *ang)
    raise ValueError(family)


def cholesky_lower_upper(g):
    """Lower-triangular M, positive diagonal, with M^T M = g."""
    j = np.eye(3)[::-1]
    low = np.linalg.cholesky(j @ g @ j)
    return j @ low.T @ j


def adp_row(rng, family, p, uc):
    rot = Rotation.random(random_state=int(rng.integers(2**31))).as_matrix()
    u_cart = rot @ np.diag(rng.uniform(0.005, 0.05, 3)) @ rot.T
    u_cart = (u_cart[0, 0], u_cart[1, 1], u_cart[2, 2], u_cart[0, 1], u_cart[0, 2], u_cart[1, 2])
    u_cif = [f32(x) for x in adptbx.u_cart_as_u_cif(uc, u_cart)]
    assert adptbx.is_positive_definite(adptbx.u_cif_as_u_cart(uc, u_cif))
    u_star = adptbx.u_cif_as_u_star(uc, u_cif)
    row = [family] + ["%.9g" % x for x in p] + ["%.9g" % x for x in u_cif]
    row += ["%.12g" % x for x in adptbx.u_star_as_beta(u_star)]
    row += ["%.12g" % adptbx.u_star_as_u_iso(uc, u_star)]
    return " ".join(row)


def main():
    rng = np.random.default_rng(SEED)
    families = ["cubic", "tetragonal", "orthorhombic", "hexagonal", "rhombohedral", "monoclinic",
                "triclinic", "oblique"]
    lines = [
        "# Unit-cell references from cctbx.uctbx and numpy; columns: see scripts/make_cell_fixtures.py",
    ]
    adp_lines = [
        "# Displacement-tensor references from cctbx.adptbx; columns: see scripts/make_cell_fixtures.py",
    ]
    for family in families:
        for _ in range(PER_FAMILY):
            raw = draw(rng, family)
            p = [f32(round(raw[i], 4)) for i in range(3)] + [f32(round(raw[i], 3)) for i in range(3, 6)]
            uc = uctbx.unit_cell(p)
            gd = np.array(uc.metrical_matrix())
            gr = np.array(uc.reciprocal_metrical_matrix())

            def sym(m):
                full = np.array([[m[0], m[3], m[4]], [m[3], m[1], m[5]], [m[4], m[5], m[2]]])
                return full

            orth = np.array(uc.orthogonalization_matrix()).reshape(3, 3)
            frac = np.array(uc.fractionalization_matrix()).reshape(3, 3)
            assert np.allclose(orth, np.linalg.cholesky(sym(gd)).T, rtol=1e-10, atol=1e-9)
            cmat = cholesky_lower_upper(sym(gd))
            assert np.allclose(cmat.T @ cmat, sym(gd), rtol=1e-10, atol=1e-8)
            bmat = np.linalg.cholesky(sym(gr)).T
            assert np.allclose(bmat.T @ bmat, sym(gr), rtol=1e-10, atol=1e-12)

            row = [family] + ["%.9g" % x for x in p]
            row += ["%.12g" % uc.volume()] + ["%.12g" % x for x in uc.reciprocal_parameters()]
            row += ["%.12g" % x for x in gd] + ["%.12g" % x for x in gr]
            row += ["%.12g" % orth[i][j] for i, j in [(0, 0), (0, 1), (0, 2), (1, 1), (1, 2), (2, 2)]]
            row += ["%.12g" % frac[i][j] for i, j in [(0, 0), (0, 1), (0, 2), (1, 1), (1, 2), (2, 2)]]
            row += ["%.12g" % cmat[i][j] for i, j in [(0, 0), (1, 0), (2, 0), (1, 1), (2, 1), (2, 2)]]
            row += ["%.12g" % bmat[i][j] for i, j in [(0, 0), (0, 1), (0, 2), (1, 1), (1, 2), (2, 2)]]
            for _ in range(3):
                while True:
                    hkl = tuple(int(x) for x in rng.integers(-12, 13, 3))
                    if any(hkl):
                        break
                row += ["%d" % x for x in hkl] + ["%.12g" % uc.d(hkl)]
            fd = []
            for i in range(6):
                up = list(p)
                dn = list(p)
                up[i] += 1e-6
                dn[i] -= 1e-6
                fd.append((uctbx.unit_cell(up).volume() - uctbx.unit_cell(dn).volume()) / 2e-6)
            analytic = uc.d_volume_d_params()
            assert np.allclose(fd, analytic, rtol=1e-5, atol=1e-6 * uc.volume()), (p, fd, analytic)
            row += ["%.10g" % x for x in fd]
            lines.append(" ".join(row))
            if len(lines) % 8 == 0:
                adp_lines.append(adp_row(rng, family, p, uc))
    FIXTURES.mkdir(parents=True, exist_ok=True)
    (FIXTURES / "cell_metrics.txt").write_text("\n".join(lines) + "\n")
    (FIXTURES / "cell_adp.txt").write_text("\n".join(adp_lines) + "\n")
    print("cells:", len(lines) - 1, "tensors:", len(adp_lines) - 1)


if __name__ == "__main__":
    main()
