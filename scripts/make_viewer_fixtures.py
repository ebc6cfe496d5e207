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
  hulls.txt         name | n | points | scipy.spatial.ConvexHull: triangles, sorted vertex
                    numbers (1-based), volume, edges between non-coplanar triangles (unit
                    normals differing by more than 0.01), the outward unit normals
  pbso4_poly.txt    PbSO4 (shared/data/pbso4/PbSO4-Wyckoff.cif, read by pymatgen): cell, group,
                    atoms; per S position its four O neighbours' scipy hull volume and the
                    lattice translations int(min)-1 .. int(max) that keep it in the default box
  moments.txt       magnetic atoms: lattice, k, operators with their moment operators, atom
                    and components; numpy's orbit, coefficients per position, moments of some
                    cells and the envelope points
  vsr_counts.txt    the structure files brk2k wrote (scripts/make_vsr_fixtures.sh): cell, group
                    and per atom its cctbx orbit and translations inside the default box
  vsr_moments.txt   the hand-written magnetic structure files (mag_*.vsr) as moments.txt cases:
                    the operator list's three forms (the time-reversal form's moment matrix
                    det(R) theta R by numpy), a centric lattice's operators doubled by the
                    inversion, and components given in spherical form
Inputs use a fixed seed and values exactly representable in float32.
Run with a name (hulls, pbso4, moments, ...) to write only those files.
"""
import itertools
import os
import sys

import numpy as np
from cctbx import crystal, sgtbx, uctbx
from pymatgen.core import Lattice, Structure
from scipy.spatial import ConvexHull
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


def hull_row(name, pts):
    pts = np.array(pts, dtype=np.float32).astype(np.float64)
    h = ConvexHull(pts)
    normals = h.equations[:, :3]
    drawn = 0
    for i, nb in enumerate(h.neighbors):
        for j in nb:
            if j > i and np.max(np.abs(normals[i] - normals[j])) > 0.01:
                drawn += 1
    verts = sorted(int(v) + 1 for v in h.vertices)
    return "%s | %d | %s | %d | %s | %.9g | %d | %s" % (
        name, len(pts), " ".join("%.9g" % v for v in pts.ravel()), len(h.simplices), " ".join(map(str, verts)),
        h.volume, drawn, " ".join("%.7f" % v for v in normals.ravel()))


def hulls():
    r = np.random.default_rng(143)
    phi = (1 + 5 ** 0.5) / 2
    sets = [("tetrahedron", [(1, 1, 1), (1, -1, -1), (-1, 1, -1), (-1, -1, 1)]),
            ("octahedron", [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]),
            ("octahedron_centre", [(0, 0, 0), (1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]),
            ("cube", list(itertools.product((0, 2), repeat=3))),
            ("icosahedron", [p for a in (-1, 1) for b in (-phi, phi) for p in ((0, a, b), (a, b, 0), (b, 0, a))]),
            ("twice", [(0, 0, 0), (2, 0, 0), (0, 2, 0), (2, 0, 0), (0, 0, 2), (1, 1, 1)])]
    for i in range(8):
        n = int(r.integers(5, 40))
        sets.append(("random%d" % i, [tuple(f32(round(v, 3)) for v in r.uniform(-3, 3, 3)) for _ in range(n)]))
    # Points on a sphere: every one a vertex.
    v = r.normal(size=(30, 3))
    v /= np.linalg.norm(v, axis=1)[:, None]
    sets.append(("sphere30", [tuple(f32(round(x * 2, 4)) for x in p) for p in v]))
    write("hulls.txt", ["scipy.spatial.ConvexHull: name | n | points | triangles | vertices | volume | drawn edges"
                        " | outward normals"], [hull_row(n, p) for n, p in sets])


def pbso4():
    from pymatgen.core import Structure
    cif = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "shared", "data", "pbso4",
                       "PbSO4-Wyckoff.cif")
    if not os.path.exists(cif):
        cif = "/work/shared/data/pbso4/PbSO4-Wyckoff.cif"
    st = Structure.from_file(cif)
    lat = st.lattice
    lines = ["cell %s" % " ".join("%g" % v for v in lat.abc + lat.angles), "group P_n_m_a",
             "atom Pb Pb 0.1882 0.25 0.167", "atom S S 0.063 0.25 0.686", "atom O1 O -0.095 0.25 0.6",
             "atom O2 O 0.181 0.25 0.543", "atom O3 O 0.085 0.026 0.806"]
    for site in st:
        if site.specie.symbol != "S":
            continue
        f = np.array([v - np.floor(v) for v in site.frac_coords])
        nb = st.get_neighbors(site, 1.7)
        assert len(nb) == 4
        vol = ConvexHull(np.array([n.coords for n in nb])).volume
        count = 0
        for t in itertools.product(*[range(int(-0.15) - 1, int(1.15) + 1)] * 3):
            if in_box(f + np.array(t)):
                count += 1
        lines.append("centre %.6f %.6f %.6f | %.7g | %d" % (*f, vol, count))
    write("pbso4_poly.txt", ["pymatgen neighbours within 1.7 A and scipy ConvexHull volumes of the SO4 tetrahedra;"
                             " placements in the box -0.15 .. 1.15"], lines)


def op_matrix(text, letters):
    m = np.zeros((3, 3))
    t = np.zeros(3)
    for i, field in enumerate(text.split(",")[:3]):
        f = field.replace("-", "+-")
        for term in filter(None, f.split("+")):
            sign = -1.0 if term.startswith("-") else 1.0
            term = term.lstrip("-")
            if term in letters:
                m[i, letters.index(term)] = sign
            else:
                num, _, den = term.partition("/")
                t[i] += sign * float(num) / (float(den) if den else 1.0)
    return m, t


CENTRING = {"P": [(0, 0, 0)], "I": [(0, 0, 0), (0.5, 0.5, 0.5)]}


def moment_case(name, lattice, k, ops, x0, scale, comps, cells, envelope):
    k = np.array(k)
    x0 = np.array(x0, dtype=np.float32).astype(float)
    x = x0 - np.floor(x0)
    out = ["case %s" % name, "lattice %s" % lattice, "k %s" % " ".join("%g" % v for v in k)]
    out += ["op %s %s" % (o[0], " ".join(o[1])) for o in ops]
    out.append("atom %s %g" % (" ".join("%g" % v for v in x0), scale))
    for kc, mc, s, ph in comps:
        out.append("comp %d %d %s %g" % (kc, mc, " ".join("%g %g" % (c.real, c.imag) for c in s), ph))
    phases = [ph + k @ (x - x0) for _, _, _, ph in comps]
    orbit, coeffs = [], []
    for L in CENTRING[lattice]:
        for xyz, msyms in ops:
            R, t = op_matrix(xyz, "xyz")
            p = R @ x + t
            q = p + np.array(L)
            red = q - np.floor(q)
            delta = red - p
            orbit.append(red)
            cs = []
            for _, mc, s, _ in comps:
                M, _ = op_matrix(msyms[mc - 1], "uvw")
                psi = float(msyms[mc - 1].split(",")[3])
                cs.append((M @ np.array(s)) * np.exp(-2j * np.pi * (k @ delta + psi)))
            coeffs.append(cs)
    for p, cs in zip(orbit, coeffs):
        out.append("pos %s | %s" % (" ".join("%.7f" % v for v in p),
                                     " ".join("%.7f %.7f" % (c.real, c.imag) for s in cs for c in s)))
    for t in cells:
        t = np.array(t, dtype=float)
        for ip, cs in enumerate(coeffs):
            m = sum(np.real(s * np.exp(-2j * np.pi * (k @ t + ph))) for s, ph in zip(cs, phases))
            out.append("moment %d %s | %s" % (ip + 1, " ".join("%g" % v for v in t), " ".join("%.7f" % v for v in m)))
    if envelope:
        for ip, cs in enumerate(coeffs):
            pts = []
            for j in range(201):
                psi = -2 * np.pi * j / 200
                m = sum(np.real(s * np.exp(1j * psi) * np.exp(-2j * np.pi * ph)) for s, ph in zip(cs, phases))
                pts.append(0.5 * scale * m)
            out.append("envelope %d | %s" % (ip + 1, " ".join("%.7f" % v for p in pts for v in p)))
    out.append("end")
    return out


def moments():
    lines = []
    lines += moment_case("reversal", "P", (0.5, 0, 0), [("x,y,z", ["u,v,w,0.0"])], (0.25, 0.25, 0.25), 1.0,
                         [(1, 1, (1, 0, 0), 0.0)], [(i, 0, 0) for i in range(-1, 3)], False)
    lines += moment_case("helix", "P", (0, 0, 0.125), [("x,y,z", ["u,v,w,0.0"])], (0.5, 0.5, 0.5), 2.0,
                         [(1, 1, (1, 1j, 0), 0.0)], [(0, 0, i) for i in range(0, 5)], True)
    lines += moment_case("centred", "I", (0.25, 0, 0.5),
                         [("x,y,z", ["u,v,w,0.0", "v,u,w,0.0"]), ("-x,y+1/2,-z", ["-u,v,-w,0.25", "u,-v,w,0.5"])], (-0.875, 0.25, 1.25), 1.5,
                         [(1, 1, (1 + 0.5j, 0, 0.25j), 0.125), (1, 2, (0, 0.5, 0), 0.0)],
                         [(0, 0, 0), (1, 0, -1)], True)
    write("moments.txt", ["numpy: magnetic atoms, their orbits, coefficients per position, moments and envelopes"],
          lines)


def vsr_counts():
    lines = []
    for name in ("nacl1", "cscl1", "pbso41"):
        symbol, cell, atoms = None, None, []
        for l in open(os.path.join(HERE, name + ".vsr")):
            w = l.split()
            if not w or w[0].startswith("!"):
                continue
            if w[0] == "SPACEG":
                symbol = l[len("SPACEG"):].strip()
            elif w[0] == "CELL":
                cell = [float(v) for v in w[1:7]]
            elif w[0] == "ATOM":
                atoms.append((w[1], tuple(float(v) for v in w[3:6])))
        counts = []
        for _, xyz in atoms:
            sym = crystal.symmetry(unit_cell=cell, space_group_symbol=symbol)
            sites = sgtbx.sym_equiv_sites(sym.special_position_settings().site_symmetry(xyz))
            n = 0
            for p in sites.coordinates():
                p = [v - np.floor(v + 1e-7) if abs(v - round(v)) > 1e-7 else 0.0 for v in p]
                for t in itertools.product(range(-2, 3), repeat=3):
                    n += in_box([p[i] + t[i] for i in range(3)])
            counts.append(n)
        lines.append("%s.vsr | %s | %s | %s" % (name, symbol, " ".join("%g" % v for v in cell),
                                                " ".join("%s %d" % (l, c) for (l, _), c in zip(atoms, counts))))
    write("vsr_counts.txt", ["cctbx orbits and translations inside -0.15 .. 1.15 of brk2k's structure files:"
                             " file | group | cell | label count ..."], lines)


def theta_msym(xyz, theta):
    R, _ = op_matrix(xyz, "xyz")
    M = np.linalg.det(R) * theta * R
    fields = []
    for row in M:
        f = "".join(("+" if c > 0 else "-") + l for c, l in zip(row, "uvw") if c != 0).lstrip("+")
        fields.append(f)
    return ",".join(fields) + ",0.0"


def vsr_moments():
    lines = []
    mono = [("x,y,z", ["u,v,w,0.0"]), ("-x,y+1/2,-z", ["-u,v,-w,0.0"])]
    cells = [(0, 0, 0), (1, 0, 0), (0, 1, 1)]
    # The "u" and "mx" forms of mag_uvw.vsr and mag_mx.vsr.
    lines += moment_case("list", "P", (0.5, 0, 0), mono, (0.1, 0.2, 0.3), 1.0,
                         [(1, 1, (1, 0.5, 0), 0.0)], cells, False)
    theta = [("x,y,z", [theta_msym("x,y,z", 1)]), ("-x,y+1/2,-z", [theta_msym("-x,y+1/2,-z", -1)])]
    lines += moment_case("theta", "P", (0.5, 0, 0), theta, (0.1, 0.2, 0.3), 1.0,
                         [(1, 1, (1, 0.5, 0), 0.0)], cells, False)
    # -I: each operator followed, after the last, by its product with the inversion.
    base = [("x,y,z", ["u,v,w,0.0"]), ("-x,y,-z", ["-u,v,-w,0.0"])]
    doubled = base + [("-x,-y,-z", ["u,v,w,0.0"]), ("x,-y,z", ["-u,v,-w,0.0"])]
    lines += moment_case("centric", "I", (0, 0, 0.5), doubled, (0.1, 0.2, 0.3), 1.0,
                         [(1, 1, (0, 0, 1), 0.0)], cells, False)
    # Spherical: modulus 2, phi 30, theta 60 in the orthorhombic cell 5 6 7 (axes along x, y, z).
    r, phi, th = 2.0, np.radians(30.0), np.radians(60.0)
    m = (r * np.sin(th) * np.cos(phi), r * np.sin(th) * np.sin(phi), r * np.cos(th))
    lines += moment_case("spherical", "P", (0, 0, 0), [("x,y,z", ["u,v,w,0.0"])], (0.1, 0.2, 0.3), 1.0,
                         [(1, 1, m, 0.0)], [(0, 0, 0)], False)
    write("vsr_moments.txt", ["numpy: the magnetic structure files' orbits, coefficients per position and moments"],
          lines)


ALL = {"rotations": rotations, "cartesian": cartesian, "orbits": orbits, "box_counts": box_counts,
       "bond_counts": bond_counts, "hulls": hulls, "pbso4": pbso4, "moments": moments,
       "vsr_counts": vsr_counts, "vsr_moments": vsr_moments}

if __name__ == "__main__":
    for name in sys.argv[1:] or list(ALL):
        ALL[name]()
