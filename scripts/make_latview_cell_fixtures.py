#!/usr/bin/env python3
"""Reference data of Latview's 3D spots and cell search.

Writes into tests/latview/fixtures:
- tilt.kvf, tilt.eld: an electron-diffraction tilt series of the orthorhombic cell 4, 5, 7 A
  simulated with numpy: zones [0vw], u1 = a*, u2 = (0,-w,v), the angle between them and the tilt
  t = atan2(v c*, -w b*) from cctbx's reciprocal metric;
- mono.kvf, mono.ang: bisecting settings (omega, chi, phi) of the reflections of a monoclinic cell
  (5.1, 6.2, 7.3, beta 101.5) under a random orientation U, found with numpy and checked by
  recomputing each scattering vector;
- cell_reference.txt: cctbx's lattice system of the tilt cell, its zones; the monoclinic cell's
  d-spacings (unit_cell.d), its Niggli cell (niggli_cell) and conventional cell (lattice_symmetry
  and the reference setting); z1 of the four-circle and normal-beam geometries 1-4 from numpy;
  the mouse's rotation steps from numpy.
Run with Debian's python3: /usr/bin/python3 scripts/make_latview_cell_fixtures.py
"""
import math
import os

import numpy as np
from cctbx import crystal, sgtbx, uctbx
from cctbx.sgtbx import lattice_symmetry

DIR = os.path.join(os.path.dirname(__file__), "..", "tests", "latview", "fixtures")
rng = np.random.default_rng(20261230)


def rx(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return np.array([[1, 0, 0], [0, c, -s], [0, s, c]])


def ry(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])


def rz(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])


# The diffractometer's circles, as the single-crystal geometry module writes them.
def phi_circle(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return np.array([[c, s, 0], [-s, c, 0], [0, 0, 1]])


def chi_circle(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])


def z4(lam, gamma, nu):
    g, n = math.radians(gamma), math.radians(nu)
    return np.array([math.sin(g) * math.cos(n), math.cos(g) * math.cos(n) - 1, math.sin(n)]) / lam


def recip_metric(uc):
    g = uc.reciprocal_metrical_matrix()
    return np.array([[g[0], g[3], g[4]], [g[3], g[1], g[5]], [g[4], g[5], g[2]]])


def write(name, lines):
    with open(os.path.join(DIR, name), "w") as f:
        f.write("\n".join(lines) + "\n")


def conventional(uc):
    """cctbx's Niggli cell and the conventional cell of its lattice symmetry."""
    sym = crystal.symmetry(unit_cell=uc, space_group_symbol="P 1")
    niggli = sym.niggli_cell()
    group = lattice_symmetry.group(niggli.unit_cell(), max_delta=3.0)
    info = sgtbx.space_group_info(group=group)
    cb = info.change_of_basis_op_to_reference_setting()
    conv = niggli.unit_cell().change_basis(cb)
    return niggli.unit_cell(), conv, info


def tilt_series(ref):
    uc = uctbx.unit_cell((4, 5, 7, 90, 90, 90))
    g = recip_metric(uc)
    zones = [(0, 0, 1), (0, 1, 0), (0, 1, 1), (0, 1, -1), (0, 1, 2), (0, 2, 1), (0, 1, -2), (0, 2, -1)]
    bs, cs = math.sqrt(g[1, 1]), math.sqrt(g[2, 2])
    eld = ["! Tilt series of the orthorhombic cell 4 5 7, zones [0vw] about a*",
           "camera_constant 1.0", "reciprocal_bases"]
    u1 = np.array([1.0, 0.0, 0.0])
    for (_, v, w) in zones:
        u2 = np.array([0.0, -w, v])
        l1, l2 = math.sqrt(u1 @ g @ u1), math.sqrt(u2 @ g @ u2)
        angle = math.degrees(math.acos(u1 @ g @ u2 / (l1 * l2)))
        t = math.degrees(math.atan2(v * cs, -w * bs))
        eld.append("%.6f %.6f %.4f %.4f P ! [0 %d %d]" % (l1, l2, angle, t, v, w))
    eld.append("end_reciprocal_bases")
    write("tilt.eld", eld)
    write("tilt.kvf", ["TITLE electron-diffraction tilt series", "CELL 4.1 5.1 6.9 90 90 90", "SPGR P 1",
                       "D_MIN 0.8", "ELDFIL tilt.eld"])
    _, conv, info = conventional(uc)
    ref.append("tilt_cell " + " ".join("%.5f" % x for x in conv.parameters()))
    ref.append("tilt_system " + info.group().crystal_system())
    ref.append("tilt_zones " + " ".join("%d %d %d" % z for z in zones))


def rotation(rng_):
    q = rng_.normal(size=4)
    q /= np.linalg.norm(q)
    w, x, y, z = q
    return np.array([[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
                     [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
                     [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]])


def bisecting(ref):
    cell = (5.1, 6.2, 7.3, 90, 101.5, 90)
    uc = uctbx.unit_cell(cell)
    lam = 0.71
    d_lim = 1.6
    f = np.array(uc.fractionalization_matrix()).reshape(3, 3)
    u = rotation(rng)
    y0 = np.array([0.0, 1.0, 0.0])
    lines, ds = [], []
    m = 6
    for h in range(-m, m + 1):
        for k in range(-m, m + 1):
            for l in range(-m, m + 1):
                if (h, k, l) == (0, 0, 0) or uc.d((h, k, l)) < d_lim:
                    continue
                z1 = u @ (np.array([h, k, l], dtype=float) @ f)
                n = z1 / np.linalg.norm(z1)
                omega = math.degrees(math.asin(lam * np.linalg.norm(z1) / 2))
                phi = math.degrees(math.atan2(-n[1], n[0])) + 180.0
                chi = math.degrees(math.atan2(-n[2], math.hypot(n[0], n[1])))
                s = rz(omega) @ ry(chi) @ rz(phi)
                back = s.T @ (rz(2 * omega) @ y0 - y0) / lam
                assert np.allclose(back, z1, atol=1e-9)
                lines.append("%.6f %.6f %.6f" % (omega, chi, phi))
                ds.append("%d %d %d %.7f" % (h, k, l, uc.d((h, k, l))))
    write("mono.ang", lines)
    write("mono.kvf", ["TITLE monoclinic crystal seen by its bisecting settings", "CELL 5 6 7 90 100 90", "SPGR P 1",
                       "WAVE 0.71", "D_MIN 1.5", "DIFGEOM 0", "ANGFIL mono.ang"])
    niggli, conv, info = conventional(uc)
    ref.append("mono_niggli " + " ".join("%.5f" % x for x in niggli.parameters()))
    ref.append("mono_conventional " + " ".join("%.5f" % x for x in conv.parameters()))
    ref.append("mono_system " + info.group().crystal_system())
    ref.append("mono_d %d" % len(ds))
    ref.extend(ds)


def geometries(ref):
    lam, dist = 1.2, 100.0
    y0 = np.array([0.0, 1.0, 0.0])
    cases = []
    for _ in range(3):
        gamma, nu, omega, chi, phi = rng.uniform(-60, 60, size=5)
        x, y = rng.uniform(-40, 40, size=2)
        u = np.array([x, dist, y]) / math.sqrt(x * x + dist * dist + y * y)
        s = rz(omega) @ ry(chi) @ rz(phi)
        sample = phi_circle(omega) @ chi_circle(chi) @ phi_circle(phi)
        cases.append((1, (gamma, 0, omega, chi, phi, 0, 0), sample.T @ z4(lam, gamma, 0)))
        cases.append((2, (gamma, 0, omega, chi, phi, x, y), s.T @ (rz(gamma) @ u - y0) / lam))
        cases.append((3, (gamma, nu, omega, 0, 0, 0, 0), phi_circle(omega).T @ z4(lam, gamma, nu)))
        cases.append((4, (gamma, nu, omega, 0, 0, x, y), (rz(gamma) @ rz(nu) @ u - y0) / lam))
    ref.append("geometry %d %.4f %.4f" % (len(cases), lam, dist))
    for code, r, z in cases:
        ref.append("%d %s %s" % (code, " ".join("%.6f" % v for v in r), " ".join("%.7f" % v for v in z)))


def drags(ref):
    """Rotation steps of a drag: y by 180 dx / W then x by 180 dy / H, or z by 180 dx / W."""
    w, h = 800, 600
    v = np.array([0.31, -0.22, 0.47])
    cases = [("xy", 40, 0), ("xy", 0, -30), ("xy", 25, 35), ("z", 50, 20), ("z", 0, 40)]
    ref.append("drag %d %d %d %.4f %.4f %.4f" % (len(cases), w, h, *v))
    for mode, dx, dy in cases:
        a, b = 180.0 / w * dx, dy * 180.0 / h
        if mode == "xy":
            r = v
            if dx:
                r = ry(a) @ r
            if dy:
                r = rx(b) @ r
        else:
            r = rz(a) @ v if dx else v
        ref.append("%s %d %d %s" % (mode, dx, dy, " ".join("%.7f" % x for x in r)))


def main():
    ref = ["# Reference data of Latview's spots and cell search, written by scripts/make_latview_cell_fixtures.py",
           "# (cctbx, numpy): the tilt series' cell, system and zones; the monoclinic cell's Niggli and conventional",
           "# cells, system and d-spacings; z1 of geometries 1-4 (code, gamma nu omega chi phi x y, z1); drag steps."]
    tilt_series(ref)
    bisecting(ref)
    geometries(ref)
    drags(ref)
    write("cell_reference.txt", ref)


if __name__ == "__main__":
    main()
