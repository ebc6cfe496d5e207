#!/usr/bin/python3
"""Writes the geometry reference fixtures of tests/structure/ (run by hand):

    /usr/bin/python3 scripts/make_geometry_fixtures.py

Inputs are drawn with a fixed seed and rounded to single precision (so the C++ tests read
exactly the numbers the references were computed from); every reference is computed in double
precision by an independent library.

  geometry_sigmas.txt   one case a line, '#' lines are comments. Random cells of the seven
                        crystal systems (the trigonal ones on rhombohedral axes), four points
                        forming a chain and the standard deviations of everything:
      system a b c alpha beta gamma                  cell (float32)
      sa sb sc salpha sbeta sgamma                   cell standard deviations (angles in degrees)
      x1 x2 x3 x4 (3 each)                           fractional points (float32)
      s1 s2 s3 s4 (3 each)                           their standard deviations (float32)
      d12 sd12 d32 sd32 d13 sd13                     cctbx uctbx.unit_cell.distance and its
                                                     first-order deviation by central finite
                                                     differences over the 6 coordinates and the
                                                     6 cell parameters (numpy, double)
      angle sangle                                   cctbx unit_cell.angle at x2; the deviation
                                                     57.29578 sqrt((sd13 d13/(d12 d32))^2 +
                                                     (sd12/d12)^2 + (sd32/d32)^2), correlations
                                                     neglected, from the numerical deviations
      torsion storA storC                            cctbx unit_cell.dihedral (the usual sign);
                                                     its deviation for an isotropic Cartesian
                                                     deviation q_n = sqrt(|M| s_n . |M| s_n / 3)
                                                     per atom with the gradient of the dihedral
                                                     by central differences (numpy): storA with
                                                     M the x-along-a matrix (cctbx
                                                     orthogonalization_matrix), storC the
                                                     z-along-c one (numpy Cholesky)

  rotations_scipy.txt   10000 random rotations (scipy Rotation.random):
      qx qy qz qw                                    scipy as_quat (scalar last)
      phi theta chi                                  scipy as_euler('ZYZ', degrees=True): the
                                                     matrix is Rz(phi) Ry(theta) Rz(chi)

  neighbour_pairs.txt   structures and every neighbour image of every atom within DMAX, from
                        cctbx's pair search (crystal.pair_asu_table, calculate_distances):
      STRUCTURE name                                 NaCl, Si, CsCl and random P-1, P21/c, C2/c,
                                                     R-3m structures, special positions included
      HALL symbol                                    cctbx space_group_info type().hall_symbol()
      CELL a b c alpha beta gamma
      DMAX d
      ATOM label x y z                               one line per atom of the asymmetric unit
      PAIR i k d x y z                               central atom i, neighbour atom k (1-based),
                                                     distance, fractional position of the image
                                                     (cctbx rt_mx_ji times site k, not reduced)
      END
"""

from pathlib import Path

import numpy as np
from cctbx import crystal, sgtbx, uctbx, xray
from cctbx.array_family import flex
from scipy.spatial.transform import Rotation

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests/structure/fixtures"
SEED = 20240522
PER_SYSTEM = 40


def f32(x):
    return float(np.float32(x))


def f32v(v):
    return [f32(x) for x in v]


def fmt(x):
    return repr(float(x))


# ---------------------------------------------------------------- cells

def random_cell(system, rng):
    while True:
        a, b, c = (f32(rng.uniform(3.0, 12.0)) for _ in range(3))
        if system == "triclinic":
            al, be, ga = (f32(rng.uniform(65.0, 115.0)) for _ in range(3))
        elif system == "monoclinic":
            al, be, ga = 90.0, f32(rng.uniform(92.0, 120.0)), 90.0
        elif system == "orthorhombic":
            al = be = ga = 90.0
        elif system == "tetragonal":
            b = a
            al = be = ga = 90.0
        elif system == "trigonal":
            b = c = a
            al = f32(rng.uniform(50.0, 110.0))
            if abs(al - 90.0) < 3.0:
                continue
            be = ga = al
        elif system == "hexagonal":
            b = a
            al, be, ga = 90.0, 90.0, 120.0
        else:
            b = c = a
            al = be = ga = 90.0
        uc = uctbx.unit_cell((a, b, c, al, be, ga))
        if uc.volume() > 0.3 * a * b * c:
            return (a, b, c, al, be, ga)


def z_along_c(uc):
    """Lower-triangular M with positive diagonal and M^T M = G: z along c, y in the bc-plane."""
    g = np.array(uc.metrical_matrix())
    G = np.array([[g[0], g[3], g[4]], [g[3], g[1], g[5]], [g[4], g[5], g[2]]])
    J = np.eye(3)[::-1]
    L = np.linalg.cholesky(J @ G @ J)
    return J @ L.T @ J


def x_along_a(uc):
    return np.array(uc.orthogonalization_matrix()).reshape(3, 3)


def distance(params, x1, x2):
    return uctbx.unit_cell(tuple(params)).distance(tuple(x1), tuple(x2))


def distance_sigma(params, sp, x1, x2, s1, s2):
    """First-order deviation of the distance by central differences over x1, x2 and the cell."""
    var = 0.0
    base = [np.array(params, float), np.array(x1, float), np.array(x2, float)]
    sig = [np.array(sp, float), np.array(s1, float), np.array(s2, float)]
    for which in range(3):
        for i in range(len(base[which])):
            h = 1e-6 if which else (1e-6 if i < 3 else 1e-5)
            up = [v.copy() for v in base]
            dn = [v.copy() for v in base]
            up[which][i] += h
            dn[which][i] -= h
            der = (distance(up[0], up[1], up[2]) - distance(dn[0], dn[1], dn[2])) / (2 * h)
            var += (der * sig[which][i]) ** 2
    return np.sqrt(var)


def dihedral_cart(p):
    b1, b2, b3 = p[1] - p[0], p[2] - p[1], p[3] - p[2]
    n1, n2 = np.cross(b1, b2), np.cross(b2, b3)
    return np.degrees(np.arctan2(np.linalg.norm(b2) * np.dot(b1, n2), np.dot(n1, n2)))


def torsion_sigma(M, xs, ss):
    P = [M @ np.array(x, float) for x in xs]
    var = 0.0
    for n in range(4):
        q2 = np.dot(np.abs(M) @ np.array(ss[n], float), np.abs(M) @ np.array(ss[n], float)) / 3.0
        grad = np.zeros(3)
        for i in range(3):
            up = [p.copy() for p in P]
            dn = [p.copy() for p in P]
            up[n][i] += 1e-6
            dn[n][i] -= 1e-6
            grad[i] = (dihedral_cart(up) - dihedral_cart(dn)) / 2e-6
        var += q2 * np.dot(grad, grad)
    return np.sqrt(var)


def chain(uc, rng):
    """Four fractional points, bonds 1.2-3 A, bond angles 70-150 degrees, float32."""
    M = x_along_a(uc)
    Minv = np.linalg.inv(M)
    while True:
        p = [M @ rng.uniform(0.0, 1.0, 3)]
        prev = None
        for _ in range(3):
            while True:
                u = rng.normal(size=3)
                u /= np.linalg.norm(u)
                if prev is None or 70.0 < np.degrees(np.arccos(np.dot(-prev, u))) < 150.0:
                    break
            p.append(p[-1] + rng.uniform(1.2, 3.0) * u)
            prev = u
        xs = [f32v(Minv @ q) for q in p]
        P = [M @ np.array(x) for x in xs]
        ok = True
        for i in (1, 2):
            e1 = (P[i - 1] - P[i]) / np.linalg.norm(P[i - 1] - P[i])
            e2 = (P[i + 1] - P[i]) / np.linalg.norm(P[i + 1] - P[i])
            ok &= abs(np.dot(e1, e2)) < 0.95
        if ok and uc.distance(xs[0], xs[2]) > 1.0:
            return xs


def write_sigmas(rng):
    systems = ["triclinic", "monoclinic", "orthorhombic", "tetragonal", "trigonal", "hexagonal", "cubic"]
    lines = ["# Distances, angles and torsions with standard deviations: see scripts/make_geometry_fixtures.py"]
    for system in systems:
        for _ in range(PER_SYSTEM):
            cell = random_cell(system, rng)
            uc = uctbx.unit_cell(cell)
            sp = f32v(list(rng.uniform(1e-4, 3e-3, 3)) + list(rng.uniform(1e-3, 5e-2, 3)))
            xs = chain(uc, rng)
            ss = [f32v(rng.uniform(1e-4, 5e-3, 3)) for _ in range(4)]
            x1, x2, x3, x4 = xs
            s1, s2, s3, s4 = ss
            d12, d32, d13 = uc.distance(x1, x2), uc.distance(x3, x2), uc.distance(x1, x3)
            sd12 = distance_sigma(cell, sp, x1, x2, s1, s2)
            sd32 = distance_sigma(cell, sp, x3, x2, s3, s2)
            sd13 = distance_sigma(cell, sp, x1, x3, s1, s3)
            ang = uc.angle(x1, x2, x3)
            sang = 57.29577951308232 * np.sqrt((sd13 * d13 / d12 / d32) ** 2 + (sd12 / d12) ** 2 + (sd32 / d32) ** 2)
            tor = uc.dihedral(x1, x2, x3, x4)
            tor_a = torsion_sigma(x_along_a(uc), xs, ss)
            tor_c = torsion_sigma(z_along_c(uc), xs, ss)
            words = [system] + [fmt(v) for v in cell] + [fmt(v) for v in sp]
            words += [fmt(v) for x in xs for v in x] + [fmt(v) for s in ss for v in s]
            words += [fmt(v) for v in (d12, sd12, d32, sd32, d13, sd13, ang, sang, tor, tor_a, tor_c)]
            lines.append(" ".join(words))
    (FIXTURES / "geometry_sigmas.txt").write_text("\n".join(lines) + "\n")


# ---------------------------------------------------------------- rotations

def write_rotations():
    r = Rotation.random(10000, random_state=SEED)
    q = r.as_quat()
    e = r.as_euler("ZYZ", degrees=True)
    lines = ["# Random rotations: scipy as_quat (x y z w) and as_euler('ZYZ', degrees): see scripts/make_geometry_fixtures.py"]
    for qi, ei in zip(q, e):
        lines.append(" ".join("%.9g" % v for v in list(qi) + list(ei)))
    (FIXTURES / "rotations_scipy.txt").write_text("\n".join(lines) + "\n")


# ---------------------------------------------------------------- neighbours

def structure_block(name, symbol, cell, atoms, dmax):
    sg = sgtbx.space_group_info(symbol)
    cs = crystal.symmetry(unit_cell=cell, space_group_info=sg)
    sps = cs.special_position_settings(min_distance_sym_equiv=0.001)
    sc = flex.xray_scatterer([xray.scatterer(lab, site=tuple(x), scattering_type="C") for lab, x in atoms])
    xs = xray.structure(special_position_settings=sps, scatterers=sc)
    sites = xs.sites_frac()
    for (lab, x), s in zip(atoms, sites):
        assert max(abs(u - v) for u, v in zip(x, s)) < 1e-9, (name, lab, x, s)
    am = xs.asu_mappings(buffer_thickness=dmax)
    pat = crystal.pair_asu_table(am)
    pat.add_all_pairs(distance_cutoff=dmax)
    pairs = []
    for info in crystal.calculate_distances(pair_asu_table=pat, sites_frac=sites, skip_j_seq_less_than_i_seq=False):
        rt = info.rt_mx_ji
        img = rt * sites[info.j_seq] if rt is not None else sites[info.j_seq]
        pairs.append((info.i_seq + 1, info.j_seq + 1, info.distance, img))
    pairs.sort(key=lambda p: (p[0], p[1], p[2], tuple(p[3])))
    out = ["STRUCTURE " + name, "HALL " + sg.type().hall_symbol(), "CELL " + " ".join(fmt(v) for v in cell),
           "DMAX " + fmt(dmax)]
    out += ["ATOM %s %s" % (lab, " ".join(fmt(v) for v in x)) for lab, x in atoms]
    out += ["PAIR %d %d %s %s" % (i, k, fmt(d), " ".join(fmt(v) for v in img)) for i, k, d, img in pairs]
    out.append("END")
    return out


def random_structure(rng, general, special):
    atoms = [("A%d" % (n + 1), f32v(rng.uniform(0.0, 1.0, 3))) for n in range(general)]
    atoms += [("S%d" % (n + 1), f32v(x)) for n, x in enumerate(special)]
    return atoms


def write_neighbours(rng):
    blocks = ["# Neighbour images from cctbx's pair search: see scripts/make_geometry_fixtures.py"]
    blocks += structure_block("NaCl", "F m -3 m", (5.64, 5.64, 5.64, 90, 90, 90),
                              [("Na1", [0.0, 0.0, 0.0]), ("Cl1", [0.5, 0.5, 0.5])], 3.0)
    blocks += structure_block("Si", "F d -3 m :2", (f32(5.431),) * 3 + (90, 90, 90),
                              [("Si1", [0.125, 0.125, 0.125])], 2.5)
    blocks += structure_block("CsCl", "P m -3 m", (f32(4.123),) * 3 + (90, 90, 90),
                              [("Cs1", [0.0, 0.0, 0.0]), ("Cl1", [0.5, 0.5, 0.5])], 3.6)
    for n in range(3):
        cell = (f32(rng.uniform(5, 8)), f32(rng.uniform(5, 8)), f32(rng.uniform(5, 8)),
                f32(rng.uniform(75, 105)), f32(rng.uniform(75, 105)), f32(rng.uniform(75, 105)))
        atoms = random_structure(rng, 4, [[0.0, 0.0, 0.0], [0.5, 0.0, 0.5]])
        blocks += structure_block("P-1_%d" % (n + 1), "P -1", cell, atoms, f32(rng.uniform(3.0, 4.2)))
    for n in range(3):
        cell = (f32(rng.uniform(5, 8)), f32(rng.uniform(6, 9)), f32(rng.uniform(5, 8)), 90.0,
                f32(rng.uniform(95, 115)), 90.0)
        atoms = random_structure(rng, 3, [[0.0, 0.0, 0.0], [0.5, 0.0, 0.0]])
        blocks += structure_block("P21/c_%d" % (n + 1), "P 1 21/c 1", cell, atoms, f32(rng.uniform(3.0, 4.0)))
    for n in range(3):
        cell = (f32(rng.uniform(8, 11)), f32(rng.uniform(6, 9)), f32(rng.uniform(7, 10)), 90.0,
                f32(rng.uniform(95, 115)), 90.0)
        atoms = random_structure(rng, 2,
                                 [[0.0, f32(rng.uniform(0, 1)), 0.25], [0.0, 0.0, 0.0], [0.25, 0.25, 0.5]])
        blocks += structure_block("C2/c_%d" % (n + 1), "C 1 2/c 1", cell, atoms, f32(rng.uniform(3.0, 3.8)))
    for n in range(3):
        a = f32(rng.uniform(3.5, 5.5))
        cell = (a, a, f32(rng.uniform(12, 20)), 90.0, 90.0, 120.0)
        z = f32(rng.uniform(0.05, 0.45))
        x = f32(rng.uniform(0.1, 0.4))
        atoms = random_structure(rng, 1,
                                 [[0.0, 0.0, 0.0], [0.0, 0.0, z], [x, -x, f32(rng.uniform(0, 1))], [0.5, 0.0, 0.0]])
        blocks += structure_block("R-3m_%d" % (n + 1), "R -3 m :H", cell, atoms, f32(rng.uniform(3.0, 3.8)))
    (FIXTURES / "neighbour_pairs.txt").write_text("\n".join(blocks) + "\n")


def main():
    FIXTURES.mkdir(parents=True, exist_ok=True)
    rng = np.random.default_rng(SEED)
    write_sigmas(rng)
    write_rotations()
    write_neighbours(rng)


if __name__ == "__main__":
    main()
