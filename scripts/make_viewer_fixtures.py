#!/usr/bin/python3
"""Writes the structure viewer's reference fixtures of tests/viewer/ (run by hand):

    /usr/bin/python3 scripts/make_viewer_fixtures.py

  rotations.txt     ex ey ez (degrees), the quaternion s x y z and the rotation matrix row by
                    row of scipy Rotation.from_euler('xyz', ...) (extrinsic x, then y, then z)
  cartesian.txt     a b c alpha beta gamma and cctbx orthogonalization_matrix() row by row
                    (x along a, y in the ab plane), triclinic cells
  orbits.txt        group | x y z | n | the n positions of cctbx sgtbx.sym_equiv_sites,
                    each reduced into [0, 1)
  box_counts.txt    group a | label x y z ... | per label the number of positions of its orbit
                    and lattice translations inside the box -0.15 .. 1.15 (limits included)
  bond_counts.txt   structure | label1 label2 dmin dmax | the number of bonds of the pair as a
                    triangular search keeps them, from pymatgen get_neighbor_list (cut-offs
                    below the shortest cell edge, so the 26 neighbouring cells hold them all)
                    and the copies with both ends in the default box
Inputs use a fixed seed and values exactly representable in float32.
"""
import itertools
import os

import numpy as np
from cctbx import crystal, sgtbx, uctbx
from pymatgen.core import Lattice, Structure
from scipy.spatial.transform import Rotation

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "viewer", "fixtures")
rng = np.random.default_rng(142)


def f32(x):
    return float(np.float32(x))


def write(name, header, lines):
    with open(os.path.join(HERE, name), "w") as f:
        f.write("".join("# " + h + "\n" for h in header))
        f.write("".join(l + "\n" for l in lines))


def rotations():
    lines = []
    for _ in range(12):
        e = [f32(round(v, 2)) for v in rng.uniform(-180, 180, 3)]
        r = Rotation.from_euler("xyz", e, degrees=True)
        x, y, z, s = r.as_quat()
        m = r.as_matrix()
        lines.append(" ".join("%.9g" % v for v in e + [s, x, y, z] + list(m.ravel())))
    write("rotations.txt", ["scipy Rotation.from_euler('xyz', degrees=True): angles, quaternion, matrix"], lines)


def cartesian():
    lines = []
    for _ in range(10):
        p = [f32(round(v, 3)) for v in rng.uniform(3, 15, 3)] + [f32(round(v, 2)) for v in rng.uniform(70, 115, 3)]
        m = uctbx.unit_cell(p).orthogonalization_matrix()
        lines.append(" ".join("%.9g" % v for v in p + list(m)))
    write("cartesian.txt", ["cctbx uctbx orthogonalization_matrix(): cell, matrix row by row"], lines)


SITES = [("P -1", (0.0, 0.5, 0.0)), ("P -1", (0.25, 0.25, 0.25)), ("P 21/c", (0.5, 0.0, 0.5)),
         ("P 21/c", (0.1, 0.2, 0.3)), ("F m -3 m", (0.0, 0.0, 0.0)), ("F m -3 m", (0.25, 0.25, 0.25)),
         ("P m -3 m", (0.5, 0.5, 0.5)), ("P 63/m m c", (0.3333333, 0.6666667, 0.25)), ("I 41/a m d", (0.0, 0.0, 0.0)),
         ("P 4/m m m", (0.5, 0.0, 0.0)), ("C m c m", (0.0, 0.3, 0.25))]


def cell_for(symbol):
    s = sgtbx.space_group_info(symbol).group().crystal_system()
    return {"Triclinic": (5, 6, 7, 80, 85, 95), "Monoclinic": (5, 6, 7, 90, 100, 90),
            "Orthorhombic": (5, 6, 7, 90, 90, 90), "Tetragonal": (5, 5, 7, 90, 90, 90),
            "Hexagonal": (5, 5, 7, 90, 90, 120), "Cubic": (5, 5, 5, 90, 90, 90)}[s]


def equivalent(symbol, xyz):
    sym = crystal.symmetry(unit_cell=cell_for(symbol), space_group_symbol=symbol)
    sites = sgtbx.sym_equiv_sites(sym.special_position_settings().site_symmetry(xyz))
    return [tuple(v - np.floor(v + 1e-7) if abs(v - round(v)) > 1e-7 else 0.0 for v in s) for s in sites.coordinates()]


def orbits():
    lines = []
    for symbol, xyz in SITES:
        pos = equivalent(symbol, xyz)
        lines.append("%s | %s | %d | %s" % (symbol, " ".join("%.7f" % v for v in xyz), len(pos),
                                           " ".join("%.7f" % v for p in pos for v in p)))
    write("orbits.txt", ["cctbx sgtbx.sym_equiv_sites: group | site | count | positions"], lines)


def in_box(p, lo=-0.15, hi=1.15):
    return all(lo - 1e-9 <= v <= hi + 1e-9 for v in p)


def box_positions(symbol, xyz):
    out = []
    for p in equivalent(symbol, xyz):
        for t in itertools.product(range(-2, 3), repeat=3):
            q = tuple(p[i] + t[i] for i in range(3))
            if in_box(q):
                out.append(q)
    return out


STRUCTURES = {"NaCl": ("F m -3 m", 5.64, [("Na1", "Na", (0, 0, 0)), ("Cl1", "Cl", (0.5, 0.5, 0.5))]),
              "CsCl": ("P m -3 m", 4.12, [("Cs1", "Cs", (0, 0, 0)), ("Cl1", "Cl", (0.5, 0.5, 0.5))])}


def box_counts():
    lines = []
    for name, (symbol, a, atoms) in STRUCTURES.items():
        counts = [len(box_positions(symbol, xyz)) for _, _, xyz in atoms]
        lines.append("%s %s %g | %s | %s" % (name, symbol.replace(" ", "_"), a,
                                             " ".join("%s %s %g %g %g" % (l, s, *x) for l, s, x in atoms),
                                             " ".join(str(c) for c in counts)))
    write("box_counts.txt", ["cctbx orbits and translations inside -0.15 .. 1.15: structure group a | atoms | counts"],
          lines)


def bond_counts():
    lines = []
    cases = [("NaCl", "Na1", "Cl1", 2.0, 3.0), ("NaCl", "Cl1", "Cl1", 3.5, 4.1), ("NaCl", "Na1", "Na1", 3.9, 4.0),
             ("CsCl", "Cs1", "Cl1", 3.0, 3.7), ("CsCl", "Cl1", "Cs1", 3.0, 4.0)]
    for name, l1, l2, dmin, dmax in cases:
        symbol, a, atoms = STRUCTURES[name]
        st = Structure.from_spacegroup(symbol.replace(" ", ""), Lattice.cubic(a), [s for _, s, _ in atoms],
                                       [x for _, _, x in atoms])
        species = {l: s for l, s, _ in atoms}
        centre, neigh, _, dist = st.get_neighbor_list(dmax + 1e-6)
        assert dmax < a
        e1 = [i for i, s in enumerate(st) if s.specie.symbol == species[l1]]
        e2 = [i for i, s in enumerate(st) if s.specie.symbol == species[l2]]
        ok = [(i, j) for i, j, d in zip(centre, neigh, dist) if dmin - 1e-6 <= d and i in e1 and j in e2]
        count = len(ok) if l1 != l2 else sum(1 for i, j in ok if i == j) + sum(1 for i, j in ok if i != j) // 2
        # Copies inside the default box: every in-box position of the first atom with every
        # in-box position of the second at a distance inside the window.
        p1 = box_positions(symbol, dict((l, x) for l, _, x in atoms)[l1])
        p2 = box_positions(symbol, dict((l, x) for l, _, x in atoms)[l2])
        copies = 0
        for u in p1:
            for v in p2:
                d = a * np.linalg.norm(np.subtract(u, v))
                if dmin - 1e-6 <= d <= dmax + 1e-6 and d > 0.01:
                    copies += 1
        if l1 == l2:
            copies //= 2
        lines.append("%s %s %s %g %g | %d %d" % (name, l1, l2, dmin, dmax, count, copies))
    write("bond_counts.txt", ["pymatgen get_neighbor_list: structure label1 label2 dmin dmax | bonds copies-in-box"],
          lines)


if __name__ == "__main__":
    rotations()
    cartesian()
    orbits()
    box_counts()
    bond_counts()
