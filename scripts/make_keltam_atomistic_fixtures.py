#!/usr/bin/python3
"""Reference values for the calculator's reflection, atomistic and polarisation tools.

Writes tests/keltam/fixtures/:
  reflection_tools.txt  per group (typed symbol, cctbx Hall symbol, cell): the unique set of
                        miller.build_set(anomalous_flag=False, d_min=1/0.80, d_max=1/0.10) with, per
                        member, multiplicity(h, False), 1/uc.d(h) and its whole orbit
                        (sym_equiv_indices(h) expanded with Friedel mates); then, per reflection
                        of |h|,|k|,|l| <= 2, is_sys_absent(h), multiplicity(h, False) and the
                        (h', phase_eq(30, deg=True) mod 360) of sym_equiv_indices(h).indices().
  site_multiplicities.txt  per Hall symbol and cell, positions typed as decimals and cctbx
                        special_position_settings(min_distance_sym_equiv=0.01)
                        .site_symmetry(x).multiplicity().
  structures.txt        per file of ../shared/data/structures (copied beside): gemmi's cell, space-group number (of
                        the file's operators where gemmi does not know its symbol)
                        and, per site label, the count of its images in get_all_unit_cell_sites().
  polar_cell.kvf, polarisation.txt  a polar cell of two ions in P 1 m 1 and its point-charge
                        dipole from numpy: images in [0,1), a charge on k zero coordinates shared
                        among its 2^k images of the closed cell, plain means of the + and -
                        positions, lengths and angles through the metric tensor of numpy.
Run: /usr/bin/python3 scripts/make_keltam_atomistic_fixtures.py
"""
import itertools
import math
import os
from collections import Counter

import gemmi
import numpy as np
from cctbx import crystal, miller, sgtbx, uctbx

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "keltam", "fixtures")
DATA = os.path.join(HERE, "..", "..", "shared", "data", "structures")
if not os.path.isdir(DATA):
    DATA = "/work/shared/data/structures"

REFLECTION_GROUPS = [
    ("P 21/c", (5.0, 6.0, 7.0, 90.0, 100.0, 90.0)),
    ("I 41/a m d :2", (6.6, 6.6, 9.4, 90.0, 90.0, 90.0)),
    ("R -3 c :H", (4.76, 4.76, 12.99, 90.0, 90.0, 120.0)),
]
S_LOW, S_HIGH = 0.05, 0.40


def reflections():
    lines = ["# typed-symbol hall cell; unique h k l m 1/d | orbit; refl h k l absent m | h' phase ..."]
    for symbol, cell in REFLECTION_GROUPS:
        info = sgtbx.space_group_info(symbol)
        sg = info.group()
        uc = uctbx.unit_cell(cell)
        ms = crystal.symmetry(unit_cell=uc, space_group_info=info)
        unique = miller.build_set(ms, anomalous_flag=False, d_min=1 / (2 * S_HIGH), d_max=1 / (2 * S_LOW))
        lines.append("group " + symbol)
        lines.append("hall " + info.type().hall_symbol())
        lines.append("cell " + " ".join("%g" % v for v in cell))
        for h in unique.map_to_asu().indices():
            inv_d = 1.0 / uc.d(h)
            # Nothing on the limits, where single precision could decide either way.
            assert abs(inv_d / 2 - S_LOW) > 1e-4 and abs(inv_d / 2 - S_HIGH) > 1e-4, h
            sei = miller.sym_equiv_indices(sg, h)
            orbit = sorted({sei(i).h() for i in range(sei.multiplicity(False))})
            lines.append("unique %d %d %d %d %.6f | " % (h + (sei.multiplicity(False), inv_d)) +
                         " ".join("%d %d %d" % o for o in orbit))
        for h in itertools.product(range(-2, 3), repeat=3):
            if h == (0, 0, 0):
                continue
            sei = miller.sym_equiv_indices(sg, h)
            eqs = " ".join("%d %d %d %.4f" % (e.h() + (e.phase_eq(30.0, True) % 360.0,)) for e in sei.indices())
            lines.append("refl %d %d %d %d %d | %s" % (h + (int(sg.is_sys_absent(h)), sg.multiplicity(h, False), eqs)))
    return lines


SITE_GROUPS = [
    ("F d -3 m", (8.4, 8.4, 8.4, 90, 90, 90),
     ["0 0 0", "0.5 0.5 0.5", "0.125 0.125 0.125", "0.625 0.625 0.625", "0.3 0.3 0.3", "0.3 0 0",
      "0.3 0.3 0.1", "0 0.3 -0.3", "0.11 0.23 0.37", "0.25 0.25 0.25"]),
    ("P 63/m m c", (3.2, 3.2, 5.2, 90, 90, 120),
     ["0 0 0", "0 0 0.25", "0.33333 0.66667 0.25", "0.33333 0.66667 0.75", "0 0 0.1", "0.33333 0.66667 0.1",
      "0.5 0 0", "0.2 0.4 0.25", "0.2 0 0", "0.2 0.3 0.25", "0.2 0.4 0.1", "0.11 0.23 0.37"]),
]


def sites():
    lines = ["# hall; cell; site x y z multiplicity"]
    for symbol, cell, positions in SITE_GROUPS:
        info = sgtbx.space_group_info(symbol)
        # Only positions within 0.01 A of a special position count as on it (not cctbx's 0.5 A).
        sps = crystal.symmetry(unit_cell=cell, space_group_info=info).special_position_settings(min_distance_sym_equiv=0.01)
        lines.append("group " + info.type().hall_symbol())
        for p in positions:
            x = tuple(float(v) for v in p.split())
            lines.append("site %s %d" % (p, sps.site_symmetry(x).multiplicity()))
    return lines


def structures():
    lines = ["# file; cell a b c alpha beta gamma; number; atom label images"]
    for name in ["garnet.cif", "LiFePO4.cif", "V2O3.cif"]:
        path = os.path.join(DATA, name)
        st = gemmi.read_small_structure(path)
        if st.find_spacegroup() is None:
            # A symbol gemmi does not know ("R -3 c R"): the group of the file's operators.
            block = gemmi.cif.read(path).sole_block()
            ops = [str(v).strip("'\"") for tag in ("_symmetry_equiv_pos_as_xyz", "_space_group_symop_operation_xyz")
                   for v in block.find_values(tag)]
            st.spacegroup_hm = gemmi.find_spacegroup_by_ops(gemmi.GroupOps([gemmi.Op(o) for o in ops])).xhm()
            st.setup_cell_images()
        c = st.cell
        counts = Counter(s.label for s in st.get_all_unit_cell_sites())
        lines.append("file " + name)
        lines.append("cell %.5f %.5f %.5f %.4f %.4f %.4f" % (c.a, c.b, c.c, c.alpha, c.beta, c.gamma))
        lines.append("number %d" % st.find_spacegroup().number)
        for s in st.sites:
            lines.append("atom %s %d" % (s.label, counts[s.label]))
    return lines


# P 1 m 1: x,y,z and x,-y,z.
POLAR_CELL = (4.1, 5.3, 6.2, 90.0, 104.0, 90.0)
POLAR_OPS = [np.diag([1, 1, 1]), np.diag([1, -1, 1])]
POLAR_IONS = [("Na1", "Na+1", (0.2, 0.3, 0.0), 1.0), ("Cl1", "Cl-2", (0.6, 0.0, 0.55), -2.0)]


def metric(a, b, c, al, be, ga):
    ca, cb, cg = (math.cos(math.radians(v)) for v in (al, be, ga))
    return np.array([[a * a, a * b * cg, a * c * cb], [a * b * cg, b * b, b * c * ca], [a * c * cb, b * c * ca, c * c]])


def polarisation():
    g = metric(*POLAR_CELL)
    volume = math.sqrt(np.linalg.det(g))
    plus, minus = [], []
    q_plus = 0.0
    mults = []
    for _, _, x, q in POLAR_IONS:
        orbit = []
        for r in POLAR_OPS:
            y = r @ np.array(x)
            y = y - np.floor(y)
            if not any(np.allclose((y - o + 0.5) % 1 - 0.5, 0, atol=1e-6) for o in orbit):
                orbit.append(y)
        if q > 0.01:
            q_plus += len(orbit) * q
        n = 0
        for o in orbit:
            zeros = [i for i in range(3) if abs(o[i]) < 1e-5]
            for k in range(len(zeros) + 1):
                for moved in itertools.combinations(zeros, k):
                    p = o.copy()
                    for i in moved:
                        p[i] += 1
                    (plus if q > 0 else minus).append(p)
                    n += 1
        mults.append(n)
    cp, cm = np.mean(plus, axis=0), np.mean(minus, axis=0)
    d = cp - cm
    dist = math.sqrt(d @ g @ d)
    p = q_plus * dist
    lines = ["# numpy point-charge reference of polar_cell.kvf"]
    lines.append("mult " + " ".join(str(m) for m in mults))
    lines.append("centre_plus %.6f %.6f %.6f" % tuple(cp))
    lines.append("centre_minus %.6f %.6f %.6f" % tuple(cm))
    lines.append("distance %.6f" % dist)
    lines.append("moment %.6f" % p)
    lines.append("coulomb_metre %.6e" % (1.6021766e-29 * p))
    lines.append("polarisation %.6f" % (16.021765 * p / volume))
    lines.append("micro %.6f" % (1602.1765 * p / volume))
    for i, axis in enumerate("abc"):
        e = np.zeros(3)
        e[i] = 1
        cosine = (e @ g @ d) / math.sqrt(g[i, i]) / dist
        lines.append("angle_%s %.6f" % (axis, math.degrees(math.acos(cosine))))
    kvf = ["TITLE two ions on a polar mirror", "Cell " + " ".join("%g" % v for v in POLAR_CELL), "Spgr P 1 m 1"]
    for label, species, x, _ in POLAR_IONS:
        kvf.append("Atom %s %s %g %g %g 0.5 1.0" % ((label, species) + x))
    return lines, kvf


def write(name, lines):
    with open(os.path.join(OUT, name), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write("reflection_tools.txt", reflections())
    write("site_multiplicities.txt", sites())
    write("structures.txt", structures())
    pol, kvf = polarisation()
    write("polarisation.txt", pol)
    write("polar_cell.kvf", kvf)
