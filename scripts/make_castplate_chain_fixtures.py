#!/usr/bin/python3
"""Two magnetic CIF files and their reference values, for the Castplate -> brk2k chain test.

    /usr/bin/python3 scripts/make_castplate_chain_fixtures.py

Writes tests/castplate/fixtures/chain/{NiO_Cc2c.mcif,GdB4_P4mbm.mcif,chain_references.txt}.

Structures, typed from crystallographic facts:
- NiO: rock salt, a0 = 4.177 A, type-II antiferromagnet (ferromagnetic (111) sheets stacked
  antiparallel, k = (1/2,1/2,1/2)), moments 1.9 muB along [1 1 -2] in the (111) sheets; the
  magnetic cell 2a0 x 2a0 x 2a0 on the cubic axes.
- GdB4: P4/mbm, a = 7.1316 A, c = 4.0505 A; Gd 4g (x, x+1/2, 0) x = 0.31746, B 4e (0,0,z)
  z = 0.2029, B 4h (x, x+1/2, 1/2) x = 0.0867, B 8j (x,y,1/2) x = 0.1759, y = 0.038; Gd moments
  7.14 muB in the ab plane along [1 1 0] (Blanco et al., Phys. Rev. B 73, 212411 (2006)),
  spread over the cell by pymatgen's MagneticSpaceGroup("P4/m'b'm'") (BNS 127.395).

Sources of each value:
- magnetic space group: python3-spglib's get_magnetic_symmetry_dataset of the whole magnetic
  cell (positions, Cartesian moments), its UNI number turned into the BNS number by
  get_magnetic_spacegroup_type (15.90 and 127.395 asserted); the operators written to the file
  are spglib's, split into one representative per rotation and the translations of the
  identity rotation (centrings, with their time reversal);
- the file is read back with pymatgen's CifParser (parse_structures): the same sites and
  Cartesian moments as the cell it came from (asserted);
- free: the number of moment components the site leaves free, numpy's rank of the stack of
  (theta det(R) R - 1) over the operators of spglib's group that leave the site invariant;
- F2N: numpy sum over the magnetic cell of b exp(2 pi i h.x), b the real part of the bound
  coherent scattering length of cctbx.eltbx.neutron (Neutron News 1992), in 10^-12 cm;
- F2M: numpy sum over the cell of p0 <j0>(s) m exp(2 pi i h.x), m the Cartesian moment, p0 =
  0.269542 (10^-12 cm per muB), <j0> of python3-periodictable (Brown's coefficients of Ni2+ and
  Gd3+, j0 at Q = 4 pi s); F2M = |F - (F.e) e|^2, e the unit scattering vector. No Debye-Waller
  factor (the templates carry B = 0). Reflections up to s = 0.3 / A for NiO, 0.2 / A for GdB4:
  there the <j0> that the GdB4 template names (JGD3) and Brown's Gd3+ differ by less than
  0.5 %; up to four of each kind (nuclear only, magnetic only, both), spread over the range;
- mult: the number of distinct h R and -h R over the group's rotations R; equivalents listed;
- tt: 2theta at the templates' wavelength 1.56 A.
"""
import itertools
import math
import os
from fractions import Fraction
import warnings

import numpy as np
import periodictable as pt
import spglib
from cctbx.eltbx import neutron
from pymatgen.io.cif import CifParser
from pymatgen.symmetry.maggroups import MagneticSpaceGroup

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "castplate", "fixtures", "chain")
P0 = 0.269542
WAVELENGTH = 1.56
PER_KIND = 4


def frac_key(x):
    return tuple(int(round(v * 1e4)) % 10000 for v in x)


def nio():
    a0 = 4.177
    lattice = np.eye(3) * 2 * a0
    m = 1.9 * np.array([1.0, 1.0, -2.0]) / math.sqrt(6.0)
    fcc = [(0, 0, 0), (0.5, 0.5, 0), (0.5, 0, 0.5), (0, 0.5, 0.5)]
    sites = []
    for cell in itertools.product(range(2), repeat=3):
        for f in fcc:
            r = np.array(f) + np.array(cell)
            sign = 1 if int(round(r.sum())) % 2 == 0 else -1
            sites.append(("Ni", r / 2.0, sign * m))
    for cell in itertools.product(range(2), repeat=3):
        for f in fcc:
            r = np.array(f) + np.array(cell) + np.array([0.5, 0, 0])
            sites.append(("O", (r / 2.0) % 1.0, np.zeros(3)))
    return dict(name="NiO", file="NiO_Cc2c.mcif", lattice=lattice, sites=sites, bns="15.90",
                symbol="C_c2/c", parent=("F m -3 m", 225), from_parent="2a,2b,2c;0,0,0", ions={"Ni": 2}, smax=0.3)


def gdb4():
    a, c = 7.1316, 4.0505
    lattice = np.diag([a, a, c])
    g = MagneticSpaceGroup("P4/m'b'm'")
    mgd = 7.14 / math.sqrt(2.0) * np.array([1.0, 1.0, 0.0])
    asym = [("Gd", (0.31746, 0.81746, 0.0), mgd), ("B", (0.0, 0.0, 0.2029), None),
            ("B", (0.0867, 0.5867, 0.5), None), ("B", (0.1759, 0.038, 0.5), None)]
    sites, seen = [], set()
    for el, x, mom in asym:
        for op in g.symmetry_ops:
            y = op.operate(x) % 1.0
            k = frac_key(y)
            if k in seen:
                continue
            seen.add(k)
            R = op.rotation_matrix
            # a = b: components along the unit axes turn as along the lattice vectors
            mm = np.zeros(3) if mom is None else op.time_reversal * np.linalg.det(R) * R @ mom
            sites.append((el, y, mm))
    return dict(name="GdB4", file="GdB4_P4mbm.mcif", lattice=lattice, sites=sites, bns="127.395",
                symbol="P4/m'b'm'", parent=("P 4/m b m", 127), from_parent="a,b,c;0,0,0", ions={"Gd": 3}, smax=0.2)


def cart(lattice, m_axes):
    unit = lattice / np.linalg.norm(lattice, axis=1)[:, None]
    return m_axes @ unit


def group_of(st):
    lat = st["lattice"]
    pos = np.array([s[1] for s in st["sites"]])
    types = {"Ni": 28, "O": 8, "Gd": 64, "B": 5}
    nums = [types[s[0]] for s in st["sites"]]
    mags = np.array([cart(lat, s[2]) for s in st["sites"]])
    d = spglib.get_magnetic_symmetry_dataset((lat, pos, nums, mags), symprec=1e-4)
    t = spglib.get_magnetic_spacegroup_type(d["uni_number"])
    assert t["bns_number"] == st["bns"], (t["bns_number"], st["bns"])
    return [(np.array(R, int), np.array(tr, float) % 1.0, -1 if tv else 1)
            for R, tr, tv in zip(d["rotations"], d["translations"], d["time_reversals"])]


def moment_matrix(R, theta):
    return theta * int(round(np.linalg.det(R))) * R


def xyz_text(R, t, letters=("x", "y", "z")):
    out = []
    for i in range(3):
        s = ""
        for j in range(3):
            if R[i][j] == 1:
                s += ("+" if s else "") + letters[j]
            elif R[i][j] == -1:
                s += "-" + letters[j]
        if t is not None:
            f = (round(t[i] * 8) % 8) / 8
            if f > 0:
                s += "+" + str(Fraction(f).limit_denominator(8))
        out.append(s)
    return ",".join(out)


def split_ops(ops):
    cent = [(t, th) for R, t, th in ops if np.array_equal(R, np.eye(3, dtype=int))]
    reps, seen = [], set()
    for R, t, th in sorted(ops, key=lambda o: (frac_key(o[1]), -o[2])):
        k = R.tobytes()
        if k in seen:
            continue
        seen.add(k)
        reps.append((R, t, th))
    # reps x centrings is the group
    full = {(R.tobytes(), frac_key(t), th) for R, t, th in ops}
    made = {(R.tobytes(), frac_key((t + c) % 1.0), th * tc) for R, t, th in reps for c, tc in cent}
    assert full == made and len(ops) == len(reps) * len(cent)
    ident = [i for i, (c, th) in enumerate(cent) if np.allclose(c, 0) and th == 1]
    cent.insert(0, cent.pop(ident[0]))
    return reps, cent


def asymmetric(st, ops):
    chosen, covered = [], set()
    for el, x, m in st["sites"]:
        if frac_key(x) in covered:
            continue
        chosen.append((el, x, m))
        for R, t, th in ops:
            covered.add(frac_key((R @ x + t) % 1.0))
    return chosen


def write_mcif(st, reps, cent, asym):
    lat = st["lattice"]
    a, b, c = np.linalg.norm(lat, axis=1)
    L = ["# Written by scripts/make_castplate_chain_fixtures.py: do not edit.",
         "data_%s" % st["name"], "",
         "_parent_space_group.name_H-M  '%s'" % st["parent"][0],
         "_parent_space_group.IT_number  %d" % st["parent"][1],
         "_magnetic_space_group.transform_from_parent_Pp_abc  '%s'" % st["from_parent"],
         "_space_group.magn_number_BNS  %s" % st["bns"],
         "_space_group.magn_name_BNS  \"%s\"" % st["symbol"],
         "_cell_length_a  %.4f" % a, "_cell_length_b  %.4f" % b, "_cell_length_c  %.4f" % c,
         "_cell_angle_alpha  90.00", "_cell_angle_beta  90.00", "_cell_angle_gamma  90.00", "",
         "loop_", "_space_group_symop.magn_id", "_space_group_symop.magn_operation_xyz",
         "_space_group_symop.magn_operation_mxmymz"]
    for n, (R, t, th) in enumerate(reps, 1):
        L.append("%d %s,%+d %s" % (n, xyz_text(R, t), th, xyz_text(moment_matrix(R, th), None, ("mx", "my", "mz"))))
    L += ["", "loop_", "_space_group_symop.magn_centering_id", "_space_group_symop.magn_centering_xyz",
          "_space_group_symop.magn_centering_mxmymz"]
    I = np.eye(3, dtype=int)
    for n, (t, th) in enumerate(cent, 1):
        L.append("%d %s,%+d %s" % (n, xyz_text(I, t), th, xyz_text(th * I, None, ("mx", "my", "mz"))))
    L += ["", "loop_", "_atom_site_label", "_atom_site_type_symbol", "_atom_site_fract_x", "_atom_site_fract_y",
          "_atom_site_fract_z", "_atom_site_occupancy"]
    labels = []
    for k, (el, x, m) in enumerate(asym):
        labels.append("%s%d" % (el, sum(1 for e, _, _ in asym[:k + 1] if e == el)))
        L.append("%s %s %.5f %.5f %.5f 1" % (labels[-1], el, x[0], x[1], x[2]))
    L += ["", "loop_", "_atom_site_moment_label", "_atom_site_moment_crystalaxis_x",
          "_atom_site_moment_crystalaxis_y", "_atom_site_moment_crystalaxis_z"]
    for lab, (el, x, m) in zip(labels, asym):
        if np.any(m):
            L.append("%s %.5f %.5f %.5f" % (lab, m[0], m[1], m[2]))
    path = os.path.join(OUT, st["file"])
    with open(path, "w") as f:
        f.write("\n".join(L) + "\n")
    return path, labels


def check_parse(path, st):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        p = CifParser(path)
        s = (p.parse_structures if hasattr(p, "parse_structures") else p.get_structures)(primitive=False)[0]
    mine = {frac_key(x): (el, cart(st["lattice"], m)) for el, x, m in st["sites"]}
    assert len(s) == len(mine), (len(s), len(mine))
    for site in s:
        el, m = mine[frac_key(site.frac_coords % 1.0)]
        assert site.specie.symbol == el
        assert np.allclose(site.properties["magmom"].moment, m, atol=2e-4), (site, m)


def free_components(x, ops):
    rows = []
    for R, t, th in ops:
        d = (R @ x + t) - x
        if np.allclose(d, np.round(d), atol=1e-4):
            rows.append(moment_matrix(R, th) - np.eye(3))
    return 3 - np.linalg.matrix_rank(np.vstack(rows), tol=1e-6)


def j0(el, ion, s):
    return getattr(pt, el).ion[ion].magnetic_ff[ion].j0_Q(4 * math.pi * s)


def structure_factors(st, h):
    lat = st["lattice"]
    recip = np.linalg.inv(lat).T
    q = np.array(h, float) @ recip
    s = np.linalg.norm(q) / 2
    fn, fm = 0j, np.zeros(3, complex)
    for el, x, m in st["sites"]:
        ph = np.exp(2j * math.pi * np.dot(h, x))
        fn += neutron.neutron_news_1992_table(el, 1).bound_coh_scatt_length().real / 10.0 * ph
        if el in st["ions"] and np.any(m):
            fm += P0 * j0(el, st["ions"][el], s) * cart(lat, m) * ph
    e = q / np.linalg.norm(q)
    perp = fm - np.dot(fm, e) * e
    return s, abs(fn) ** 2, float(np.sum(np.abs(perp) ** 2))


def reflections(st, ops):
    rots = {R.tobytes(): R for R, _, _ in ops}.values()
    lat = st["lattice"]
    n = int(math.ceil(2 * st["smax"] * max(np.linalg.norm(lat, axis=1))))
    done, rows = set(), []
    for h in itertools.product(range(-n, n + 1), repeat=3):
        if h == (0, 0, 0) or h in done:
            continue
        eq = set()
        for R in rots:
            g = tuple(int(v) for v in np.array(h) @ R)
            eq.add(g)
            eq.add(tuple(-v for v in g))
        done |= eq
        s, f2n, f2m = structure_factors(st, h)
        if s > st["smax"]:
            continue
        rows.append((s, h, f2n, f2m, sorted(eq)))
    rows.sort(key=lambda r: (round(r[0], 6), r[1]))
    top_n = max(r[2] for r in rows)
    top_m = max(r[3] for r in rows)
    zero = 1e-6 * max(top_n, top_m)
    kinds = {"N": [], "M": [], "NM": []}
    for s, h, a, b, eq in rows:
        strong_n, strong_m = a > max(0.02 * top_n, zero), b > max(0.02 * top_m, zero)
        if strong_n and strong_m:
            kinds["NM"].append((s, h, a, b, eq))
        elif strong_n and b < zero:
            kinds["N"].append((s, h, a, 0.0, eq))
        elif strong_m and a < zero:
            kinds["M"].append((s, h, 0.0, b, eq))
    chosen = []
    for k in ("N", "M", "NM"):
        r = kinds[k]
        if len(r) > PER_KIND:
            step = (len(r) - 1) / (PER_KIND - 1)
            r = [r[round(i * step)] for i in range(PER_KIND)]
        chosen += r
    return chosen


def main():
    os.makedirs(OUT, exist_ok=True)
    out = ["# Made by scripts/make_castplate_chain_fixtures.py: do not edit.",
           "# structure NAME FILE / free LABEL N / refl TT MULT F2N F2M H K L [equivalents H K L ...]"]
    for st in (nio(), gdb4()):
        ops = group_of(st)
        reps, cent = split_ops(ops)
        asym = asymmetric(st, ops)
        path, labels = write_mcif(st, reps, cent, asym)
        check_parse(path, st)
        out.append("structure %s %s" % (st["name"], st["file"]))
        for lab, (el, x, m) in zip(labels, asym):
            if el in st["ions"]:
                out.append("free %s %d" % (lab, free_components(x, ops)))
        for s, h, a, b, eq in reflections(st, ops):
            tt = 2 * math.degrees(math.asin(WAVELENGTH * s))
            out.append("refl %.4f %d %.8e %.8e %s" % (tt, len(eq), a, b, " ".join("%d %d %d" % e for e in eq)))
    with open(os.path.join(OUT, "chain_references.txt"), "w") as f:
        f.write("\n".join(out) + "\n")
    print(os.path.normpath(OUT))


if __name__ == "__main__":
    main()
