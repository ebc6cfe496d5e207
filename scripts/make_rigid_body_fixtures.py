#!/usr/bin/python3
"""Writes tests/engine/fixtures/rigid_bodies.txt: one small structure described as free atoms
and through each kind of rigid group, with the positions numpy builds from the group rules and
F^2 by cctbx's direct summation (neutrons, and X-rays at Cu K-alpha with f' and f''). Run by
hand, once:

    /usr/bin/python3 scripts/make_rigid_body_fixtures.py

Scattering data are those of our own tables (read as scripts/make_structure_factor_fixtures.py
reads them), so that the comparison tests the sums and the placing of the atoms.

File layout, one record per line:
    cell a b c alpha beta gamma
    hall HALL-SYMBOL
    beta U11 U22 U33 U12 U13 U23  b11 b22 b33 b12 b13 b23     (cctbx u_cart_as_beta)
    case NAME
    atom LABEL TYPE KIND P1 .. P16        (slots as the control file holds them, angles in radians)
    betas LABEL b11 b22 b33 b12 b13 b23   (P13..P18 of a free atom)
    tls T11 T22 T33 T12 T13 T23 L11 .. L23 S11 S22 S33 S12 S13 S23 S21 S31 S32
    pos LABEL x y z                       (fractional position the set-up must give)
    slot LABEL P VALUE                    (a slot the set-up must rewrite to VALUE; LABEL tls: TLS slot P)
    refl neutron|xray h k l F2_average F2_plus
    end
    eigen T|L e1 e2 e3                    (eigenvalues of the TLS case's T x 100 and L in degrees^2)

It also writes tests/engine/fixtures/rigid_molecules.txt: water, methane and random molecules
as Z-matrices with the Cartesian positions numpy places them at (atom 1 at the origin, atom 2
on +x, atom 3 in the xy plane at positive y, each later atom by the usual placement against its
three references) and their fractional positions in the crystal. The torsion X-A-B-C has the
sign of the library's torsions, the opposite of the IUPAC dihedral (as tests/structure has it):
    molecule NAME N centre X Y Z orient PHI THE CHI     (degrees)
    zatom NAME TYPE distance bond-angle torsion N1 N2 N3
    cart x y z                                           (one per atom, in order)
    frac x y z
    end
"""

import math
import runpy
from pathlib import Path

import numpy as np
from cctbx import adptbx, crystal, miller, xray
from cctbx.array_family import flex
from cctbx.eltbx import xray_scattering

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests" / "engine" / "fixtures" / "rigid_bodies.txt"
MOL_OUT = ROOT / "tests" / "engine" / "fixtures" / "rigid_molecules.txt"
SF = runpy.run_path(str(ROOT / "scripts" / "make_structure_factor_fixtures.py"))  # its tables, not its main

CELL = (5.1, 7.3, 9.2, 90.0, 105.0, 90.0)
GROUP = "P 1 21 1"
ANODE = 3  # Cu


def cell_matrices():
    cs = crystal.symmetry(unit_cell=CELL, space_group_symbol=GROUP)
    o = np.array(cs.unit_cell().orthogonalization_matrix()).reshape(3, 3)
    return cs, o, np.linalg.inv(o)


CS, CO, OC = cell_matrices()  # CO: fractional to Cartesian (x along a), OC its inverse


def rz(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1.0]])


def ry(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[c, 0, s], [0, 1.0, 0], [-s, 0, c]])


def euler(theta, phi, chi):
    return rz(phi) @ ry(theta) @ rz(chi)


def spherical(u):
    r = float(np.linalg.norm(u))
    return r, math.acos(u[2] / r), math.atan2(u[1], u[0])


# The molecule in its own frame (Angstrom), and a free atom.
MOLECULE = [("C", np.array([0.3, -0.2, 0.4])), ("O", np.array([1.25, 0.1, 0.2])),
            ("N", np.array([-0.6, 0.9, -0.3])), ("S", np.array([-0.4, -1.3, 1.1]))]
ORIGIN = np.array([0.21, 0.33, 0.17])
THETA, PHI, CHI = 0.7, -0.4, 1.1
FREE = ("Fe", "Fe", np.array([0.62, 0.08, 0.71]), 0.8, 0.9, (0.004, 0.003, 0.002, 0.0005, -0.0004, 0.0003))
BISO = [0.9, 1.2, 0.7, 1.5]
OCC = [1.0, 0.8, 1.0, 0.6]


def internal(u, kind):
    if kind == 0:
        return spherical(u)
    if kind == 1:
        return tuple(u)
    return (math.hypot(u[0], u[1]), math.atan2(u[1], u[0]), u[2])


def slots(x=(0, 0, 0), biso=0.0, occ=1.0, p6=0.0, p7=0.0, p8=0.0, p9=(0, 0, 0), p12=(0, 0, 0), p15=0.0, p16=0.0):
    return [x[0], x[1], x[2], biso, occ, p6, p7, p8, p9[0], p9[1], p9[2], p12[0], p12[1], p12[2], p15, p16]


def group_case(kind, p6=1.0):
    rows, pos = [], []
    e = euler(THETA, PHI, CHI)
    for i, (typ, u) in enumerate(MOLECULE):
        label = "M%d" % (i + 1)
        head = i == 0
        x = ORIGIN + OC @ (e @ u)
        rows.append((label, typ, kind, slots(biso=BISO[i], occ=OCC[i], p6=p6 if head else 0.0,
                                             p7=THETA if head else 0.0, p8=PHI if head else 0.0,
                                             p9=internal(u, kind), p12=ORIGIN if head else (0, 0, 0),
                                             p15=CHI if head else 0.0)))
        pos.append((label, x))
    return rows, pos


def free_rows():
    label, typ, x, biso, occ, _ = FREE
    return (label, typ, 0, slots(x=x, biso=biso, occ=occ, p6=0.0, p7=0.0)), (label, x)


def frame_case():
    # Three points: the head's position, a second point and the origin; positions stay.
    rows, pos = group_case(0)
    e = euler(THETA, PHI, CHI)
    p1 = ORIGIN + OC @ (e @ MOLECULE[0][1])
    p2 = ORIGIN + OC @ (e @ np.array([0.2, 1.4, -0.5]))
    out = []
    for i, (label, typ, kind, s) in enumerate(rows):
        x = pos[i][1]
        s = list(s)
        s[0:3] = list(x)
        s[6:11] = [0, 0, 0, 0, 0] if i else [0, 0] + [0, 0, 0]
        s[8:11] = [0, 0, 0]
        if i == 0:
            s[5] = -3.0
            s[8:11] = list(p2)
            s[11:14] = list(ORIGIN)
        out.append((label, typ, 1, s))
    # The frame: z from the origin to p1, x in the plane on the side of p2.
    d1 = CO @ (p1 - ORIGIN)
    d2 = CO @ (p2 - ORIGIN)
    z = d1 / np.linalg.norm(d1)
    y = np.cross(z, d2)
    y /= np.linalg.norm(y)
    xx = np.cross(y, z)
    f = np.column_stack([xx, y, z])
    theta = math.acos(f[2, 2])
    phi = math.atan2(f[1, 2], f[0, 2])
    chi = math.atan2(f[2, 1], -f[2, 0])
    checks = [("M1", 6, -1.0), ("M1", 7, theta), ("M1", 8, phi), ("M1", 15, chi)]
    for i, (label, x) in enumerate(pos):
        r, t, p = spherical(f.T @ (CO @ (x - ORIGIN)))
        checks += [(label, 9, r), (label, 10, t), (label, 11, p)]
    return out, pos, checks


def satellite_case(bb):
    # Main group M (three atoms, option 1), satellite S (two atoms) hung on M2 (row 2).
    e = euler(THETA, PHI, CHI)
    rows, pos = [], []
    for i, (typ, u) in enumerate(MOLECULE[:3]):
        label = "M%d" % (i + 1)
        head = i == 0
        rows.append((label, typ, 1, slots(biso=BISO[i], occ=OCC[i], p6=1.0 if head else 0.0,
                                          p7=THETA if head else 0.0, p8=PHI if head else 0.0, p9=tuple(u),
                                          p12=ORIGIN if head else (0, 0, 0), p15=CHI if head else 0.0)))
        pos.append((label, ORIGIN + OC @ (e @ u)))
    xa = pos[1][1]
    if bb:
        n = CO @ (xa - pos[bb - 1][1])
        _, theta, phi = spherical(n)
    else:
        theta, phi = THETA, PHI
    chi_s = 0.45
    es = euler(theta, phi, chi_s)
    sat = [("S", np.array([0.9, 0.5, 1.0])), ("O", np.array([-0.3, 1.1, 0.6]))]
    checks = [("S1", 7, theta), ("S1", 8, phi)] + [("S1", 12 + k, xa[k]) for k in range(3)]
    for i, (typ, u) in enumerate(sat):
        label = "S%d" % (i + 1)
        head = i == 0
        rows.append((label, typ, 0, slots(biso=0.6 + 0.3 * i, occ=1.0, p6=2.01 if head else 0.0,
                                          p9=spherical(u), p15=chi_s if head else 0.0,
                                          p16=(2 + bb / 100.0) if head else 0.0)))
        pos.append((label, xa + OC @ (es @ u)))
    return rows, pos, checks


def molecule_case():
    # Z-matrix: distances (Angstrom), bond angles and torsions (radians), references N1..N3.
    zmat = [("C", 0, 0, 0, 0, 0, 0), ("O", 1.43, 0, 0, 1, 0, 0), ("N", 1.38, math.radians(112.0), 0, 2, 1, 0),
            ("S", 1.81, math.radians(104.0), math.radians(-63.0), 3, 2, 1)]
    xc = []
    for i, (typ, d, t, f, a, b, c) in enumerate(zmat):
        if i == 0:
            x = np.zeros(3)
        elif i == 1:
            x = np.array([d, 0, 0])
        elif i == 2:
            x = np.array([d * math.cos(t), d * math.sin(t), 0]) if a == 1 else \
                np.array([xc[1][0] + d * math.cos(math.pi - t), d * math.sin(math.pi - t), 0])
        else:
            pa, pb, pc = xc[a - 1], xc[b - 1], xc[c - 1]
            u = (pb - pa) / np.linalg.norm(pb - pa)
            nv = np.cross(pb - pa, pc - pb)
            nv /= np.linalg.norm(nv)
            m = np.cross(nv, u)
            x = pa + d * math.cos(t) * u + d * math.sin(t) * math.cos(f) * m + d * math.sin(t) * math.sin(f) * nv
        xc.append(x)
    # The torsion as a dihedral angle of the placed atoms: the sign convention is checked here.
    p0, p1, p2, p3 = xc[3], xc[2], xc[1], xc[0]
    b0, b1, b2 = p0 - p1, p2 - p1, p3 - p2
    b1 = b1 / np.linalg.norm(b1)
    v, w = b0 - np.dot(b0, b1) * b1, b2 - np.dot(b2, b1) * b1
    torsion = math.degrees(math.atan2(np.dot(np.cross(b1, v), w), np.dot(v, w)))
    assert abs(abs(torsion) - 63.0) < 1e-6, torsion
    assert abs(np.linalg.norm(xc[3] - xc[2]) - 1.81) < 1e-9
    e = euler(THETA, PHI, CHI)
    rows, pos = [], []
    for i, (typ, d, t, f, a, b, c) in enumerate(zmat):
        label = "M%d" % (i + 1)
        head = i == 0
        rows.append((label, typ, 0, slots(biso=BISO[i], occ=OCC[i], p6=4.0 if head else a, p7=THETA if head else b,
                                          p8=PHI if head else c, p9=(d, t, f), p12=ORIGIN if head else (0, 0, 0),
                                          p15=CHI if head else 0.0)))
        pos.append((label, ORIGIN + OC @ (e @ xc[i])))
    return rows, pos


TLS_T = (0.012, 0.015, 0.010, 0.002, -0.001, 0.0015)
TLS_L = (0.0020, 0.0030, 0.0015, 0.0004, -0.0003, 0.0002)
TLS_S = (0.0010, 0.0, 0.0005, 0.0003, -0.0002, 0.0004, -0.0001, 0.0002, 0.0003)  # S22 is rewritten


def tls_u(r):
    t = np.array([[TLS_T[0], TLS_T[3], TLS_T[4]], [TLS_T[3], TLS_T[1], TLS_T[5]], [TLS_T[4], TLS_T[5], TLS_T[2]]])
    l = np.array([[TLS_L[0], TLS_L[3], TLS_L[4]], [TLS_L[3], TLS_L[1], TLS_L[5]], [TLS_L[4], TLS_L[5], TLS_L[2]]])
    s = list(TLS_S)
    s[1] = -(s[0] + s[2])
    S = np.array([[s[0], s[3], s[4]], [s[6], s[1], s[5]], [s[7], s[8], s[2]]])
    x, y, z = r
    a = np.array([[0, z, -y], [-z, 0, x], [y, -x, 0]])
    return t + a @ l @ a.T + a @ S + S.T @ a.T


def f2_lines(atoms, ucart=None):
    """atoms: (label, typ, x, biso, occ, betas or None); ucart: label -> Cartesian U."""
    out = []
    for kind in ("neutron", "xray"):
        scatterers = flex.xray_scatterer()
        custom = {}
        for (label, typ, x, biso, occ, betas) in atoms:
            if ucart and label in ucart:
                ustar = adptbx.u_cart_as_u_star(CS.unit_cell(), tuple(ucart[label][i] for i in [(0, 0), (1, 1), (2, 2), (0, 1), (0, 2), (1, 2)]))
                sc = xray.scatterer(label=label, site=tuple(x), u=ustar, occupancy=occ, scattering_type=typ)
                sc.u_iso = biso / (8 * math.pi ** 2)
                sc.flags.set_use_u_iso(True)
            elif betas is not None:
                sc = xray.scatterer(label=label, site=tuple(x), u=tuple(b / (2 * math.pi ** 2) for b in betas),
                                    occupancy=occ, scattering_type=typ)
                sc.u_iso = biso / (8 * math.pi ** 2)
                sc.flags.set_use_u_iso(True)
            else:
                sc = xray.scatterer(label=label, site=tuple(x), u=biso / (8 * math.pi ** 2), occupancy=occ,
                                    scattering_type=typ)
            if kind == "xray":
                z_num, a, b, c = SF["XRAY"][typ.lower().ljust(4)]
                custom[typ] = xray_scattering.gaussian(tuple(a), tuple(b), c)
                sc.fp, sc.fdp = SF["ours"](z_num, SF["ANODES"][ANODE - 1])
            else:
                custom[typ] = xray_scattering.gaussian(SF["NEUT"][typ.upper().ljust(2)])
            scatterers.append(sc)
        xs = xray.structure(crystal_symmetry=CS, scatterers=scatterers)
        xs.scattering_type_registry(custom_dict=custom)
        idx = [(1, 0, 0), (0, 1, 1), (1, 1, 0), (1, 2, -1), (2, 1, 3), (-1, 3, 2), (0, 2, 4), (3, 1, -2), (2, 3, 1), (1, 4, -3)]
        plus = miller.set(CS, flex.miller_index(idx), anomalous_flag=True)
        neg = miller.set(CS, flex.miller_index([(-h, -k, -l) for (h, k, l) in idx]), anomalous_flag=True)
        fp = plus.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().data()
        fm = neg.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().data()
        for (h, k, l), a, m in zip(idx, fp, fm):
            out.append("refl %s %d %d %d %.8e %.8e" % (kind, h, k, l, 0.5 * (abs(a) ** 2 + abs(m) ** 2), abs(a) ** 2))
    return out


def emit(lines, name, rows, pos, checks=(), tls=None, ucart=None, uij=None):
    lines.append("case %s" % name)
    for (label, typ, kind, s) in rows:
        lines.append("atom %s %s %d %s" % (label, typ, kind, " ".join("%.8f" % v for v in s)))
    if tls:
        lines.append("tls %s" % " ".join("%.6f" % v for v in tls))
    values = uij[1] if uij else FREE[5]
    lines.append("betas %s %s" % (FREE[0], " ".join("%.8f" % v for v in values)))
    for (label, x) in pos:
        lines.append("pos %s %.8f %.8f %.8f" % (label, x[0], x[1], x[2]))
    for (label, p, v) in checks:
        lines.append("slot %s %d %.8f" % (label, p, v))
    atoms = []
    bylabel = {label: (typ, s) for (label, typ, kind, s) in rows}
    for (label, x) in pos:
        typ, s = bylabel[label]
        betas = FREE[5] if label == FREE[0] else None
        atoms.append((label, typ, x, s[3], s[4], betas))
    lines.extend(f2_lines(atoms, ucart))
    lines.append("end")


def main():
    lines = ["cell %s" % " ".join("%.4f" % v for v in CELL), "hall %s" % CS.space_group().type().hall_symbol().strip()]
    # Cartesian U to betas, as cctbx has it.
    for u in [(0.02, 0.02, 0.02, 0, 0, 0), (0.011, 0.023, 0.017, 0.002, -0.004, 0.003)]:
        b = adptbx.u_cart_as_beta(CS.unit_cell(), u)
        lines.append("beta %s  %s" % (" ".join("%.6f" % v for v in u), " ".join("%.8f" % v for v in b)))
    fr, fp = free_rows()
    # Free atoms: the molecule's positions given directly.
    rows, pos = group_case(0)
    free = []
    for i, (label, typ, kind, s) in enumerate(rows):
        free.append(("F" + "abcd"[i], typ, 0, slots(x=pos[i][1], biso=s[3], occ=s[4])))
    emit(lines, "free", free + [fr], [(r[0], np.array(r[3][0:3])) for r in free] + [fp])
    for kind in (0, 1, 2):
        rows, pos = group_case(kind)
        emit(lines, "standard_kind%d" % kind, rows + [fr], pos + [fp])
    rows, pos, checks = frame_case()
    emit(lines, "frame", rows + [fr], pos + [fp], checks)
    for bb in (3, 0):
        rows, pos, checks = satellite_case(bb)
        emit(lines, "satellite_bb%d" % bb, rows + [fr], pos + [fp], checks)
    rows, pos = molecule_case()
    emit(lines, "molecule", rows + [fr], pos + [fp])
    # The free atom's displacements given as Cartesian U (P7 = 1): betas after the set-up.
    ucart = adptbx.u_star_as_u_cart(CS.unit_cell(), tuple(b / (2 * math.pi ** 2) for b in FREE[5]))
    rows, pos = group_case(0)
    label, typ, kind, s = fr
    s = list(s)
    s[6] = 1.0
    emit(lines, "free_uij", rows + [(label, typ, kind, s)], pos + [fp],
         [(label, 7, 0.0)] + [(label, 13 + k, FREE[5][k]) for k in range(6)], uij=(label, ucart))
    rows, pos = group_case(0, p6=5.0)
    e = euler(THETA, PHI, CHI)
    ucart = {label: tls_u(e @ u) for (label, (typ, u)) in zip([p[0] for p in pos], MOLECULE)}
    s22 = -(TLS_S[0] + TLS_S[2])
    emit(lines, "tls", rows + [fr], pos + [fp], [("tls", 14, s22)], TLS_T + TLS_L + TLS_S, ucart)
    # Eigenvalues of T (100 Angstrom^2) and L (degrees^2) of the TLS group, ascending.
    for name, v, f in (("T", TLS_T, 100.0), ("L", TLS_L, (180.0 / math.pi) ** 2)):
        a = np.array([[v[0], v[3], v[4]], [v[3], v[1], v[5]], [v[4], v[5], v[2]]]) * f
        lines.append("eigen %s %s" % (name, " ".join("%.6f" % x for x in np.linalg.eigvalsh(a))))
    OUT.write_text("# Made by scripts/make_rigid_body_fixtures.py (numpy positions, cctbx direct summation). Do not edit.\n"
                   + "\n".join(lines) + "\n")
    print("wrote", OUT, len(lines), "lines")


def place(z, pos, refs):
    """Cartesian position of an atom from its Z-matrix row against earlier positions."""
    d, t, f = z[0], math.radians(z[1]), -math.radians(z[2])  # IUPAC dihedral = -torsion
    n = len(pos)
    if n == 0:
        return np.zeros(3)
    if n == 1:
        return np.array([d, 0.0, 0.0])
    if n == 2:
        a, b = (pos[0], pos[1]) if refs[0] == 1 else (pos[1], pos[0])
        u = (b - a) / np.linalg.norm(b - a)
        return a + d * (math.cos(t) * u + math.sin(t) * np.array([0.0, 1.0, 0.0]))  # u is +-x
    a, b, c = (pos[r - 1] for r in refs)
    bc = (a - b) / np.linalg.norm(a - b)
    nrm = np.cross(b - c, bc)
    nrm /= np.linalg.norm(nrm)
    m = np.cross(nrm, bc)
    return a + d * (-math.cos(t) * bc + math.sin(t) * math.cos(f) * m + math.sin(t) * math.sin(f) * nrm)


def dihedral(p0, p1, p2, p3):
    b0, b1, b2 = p0 - p1, p2 - p1, p3 - p2
    b1 = b1 / np.linalg.norm(b1)
    v, w = b0 - np.dot(b0, b1) * b1, b2 - np.dot(b2, b1) * b1
    return math.degrees(math.atan2(np.dot(np.cross(b1, v), w), np.dot(v, w)))


def random_zmatrix(rng, n):
    rows = []
    pos = []
    while len(rows) < n:
        i = len(rows) + 1
        d = float(rng.uniform(1.1, 1.8))
        t = float(rng.uniform(70.0, 150.0))
        f = float(rng.uniform(-179.0, 179.0))
        if i == 1:
            refs, z = (0, 0, 0), (0.0, 0.0, 0.0)
        elif i == 2:
            refs, z = (1, 0, 0), (d, 0.0, 0.0)
        elif i == 3:
            refs, z = ((1, 2, 0) if rng.random() < 0.5 else (2, 1, 0)), (d, t, 0.0)
        else:
            refs = tuple(int(v) for v in rng.choice(np.arange(1, i), size=3, replace=False))
            a, b, c = (pos[r - 1] for r in refs)
            u, w = b - a, c - b
            if np.linalg.norm(np.cross(u, w)) < 0.3 * np.linalg.norm(u) * np.linalg.norm(w):
                continue  # nearly collinear references: draw again
            z = (d, t, f)
        x = place(z, pos, refs)
        if any(np.linalg.norm(x - q) < 0.9 for q in pos):
            continue  # keep atoms apart
        rows.append(("C%d" % i, "C", z, refs))
        pos.append(x)
    return rows


def molecules_main():
    tet = math.degrees(math.acos(-1.0 / 3.0))
    mols = [
        ("water", [("O", "O", (0, 0, 0), (0, 0, 0)), ("H", "H", (0.9572, 0, 0), (1, 0, 0)),
                   ("H", "H", (0.9572, 104.52, 0), (1, 2, 0))], (0.3, 0.25, 0.6), (30.0, 50.0, -20.0)),
        ("methane", [("C", "C", (0, 0, 0), (0, 0, 0)), ("H", "H", (1.09, 0, 0), (1, 0, 0)),
                     ("H", "H", (1.09, tet, 0), (1, 2, 0)), ("H", "H", (1.09, tet, 120.0), (1, 2, 3)),
                     ("H", "H", (1.09, tet, -120.0), (1, 2, 3))], (0.1, 0.7, 0.45), (-75.0, 120.0, 10.0)),
    ]
    rng = np.random.default_rng(20261219)
    for k in range(5):
        orient = tuple(float(v) for v in rng.uniform(-170, 170, 3))
        orient = (orient[0], abs(orient[1]) % 180.0, orient[2])
        mols.append(("random%d" % (k + 1), random_zmatrix(rng, 5 + k), tuple(float(v) for v in rng.uniform(0, 1, 3)), orient))
    lines = ["cell %s" % " ".join("%.4f" % v for v in CELL)]
    for name, rows, centre, orient in mols:
        pos = []
        for (_, _, z, refs) in rows:
            pos.append(place(z, pos, refs))
        # The placement gives back its own torsions.
        for i, (_, _, z, refs) in enumerate(rows):
            if i >= 3:
                a, b, c = (pos[r - 1] for r in refs)
                assert abs((dihedral(pos[i], a, b, c) + z[2] + 180) % 360 - 180) < 1e-6
        e = euler(math.radians(orient[1]), math.radians(orient[0]), math.radians(orient[2]))
        lines.append("molecule %s %d centre %s orient %s" % (name, len(rows), " ".join("%.6f" % v for v in centre),
                                                            " ".join("%.6f" % v for v in orient)))
        for (label, typ, z, refs) in rows:
            lines.append("zatom %s %s %.6f %.6f %.6f %d %d %d" % ((label, typ) + tuple(z) + tuple(refs)))
        for x in pos:
            lines.append("cart %.6f %.6f %.6f" % tuple(x))
        for x in pos:
            lines.append("frac %.7f %.7f %.7f" % tuple(np.array(centre) + OC @ e @ x))
        lines.append("end")
    MOL_OUT.write_text("# Made by scripts/make_rigid_body_fixtures.py (numpy Z-matrix placement). Do not edit.\n"
                       + "\n".join(lines) + "\n")
    print("wrote", MOL_OUT, len(lines), "lines")


if __name__ == "__main__":
    main()
    molecules_main()
