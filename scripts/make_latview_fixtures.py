#!/usr/bin/env python3
"""Reference nodes of reciprocal-lattice sections for Latview's tests.

Writes tests/latview/fixtures/lattice_nodes.txt. For silicon (Fd-3m origin choice 2, neutrons)
the sections [001] and [110] come from cctbx: every index of miller.build_set(P1,
anomalous_flag=True) with h.uvw = 0, its d-spacing (unit_cell.d), its systematic absence in
Fd-3m (is_sys_absent) and |F| divided by |F(1,1,1)| from cctbx's neutron structure factors (0 for
an absent index, where cctbx's sums do not apply).
For a triclinic and a hexagonal cell the nodes of sections and of the whole lattice come from a
numpy brute force over the reciprocal metric (cctbx's reciprocal_metrical_matrix), which is
also written for the frame test. Run with Debian's python3: /usr/bin/python3 scripts/make_latview_fixtures.py
"""
import os

import numpy as np
from cctbx import crystal, miller, sgtbx, uctbx, xray
from cctbx.array_family import flex

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "latview", "fixtures", "lattice_nodes.txt")
MARGIN = 1e-4  # nodes within this of d_min are left to either side


def metric(cell):
    g = np.array(uctbx.unit_cell(cell).reciprocal_metrical_matrix())  # g11 g22 g33 g12 g13 g23
    return np.array([[g[0], g[3], g[4]], [g[3], g[1], g[5]], [g[4], g[5], g[2]]])


def header(lines, kind, name, cell, u1, u2, d_min):
    g = metric(cell)
    words = [kind, name] + ["%.6f" % x for x in cell] + ["%g" % x for x in list(u1) + list(u2)] + ["%.4f" % d_min]
    lines.append(" ".join(words))
    lines.append("metric " + " ".join("%.9e" % x for x in g.flatten()))


def silicon(lines, name, uvw, u1, u2):
    cell = (5.431, 5.431, 5.431, 90, 90, 90)
    d_min = 0.70
    sym = crystal.symmetry(unit_cell=cell, space_group_symbol="F d -3 m :2")
    si = xray.scatterer(label="Si", site=(0.125, 0.125, 0.125), b=0.4)
    structure = xray.structure(crystal_symmetry=sym, scatterers=flex.xray_scatterer([si]))
    structure.scattering_type_registry(table="neutron")
    p1 = crystal.symmetry(unit_cell=cell, space_group_symbol="P 1")
    nodes = miller.build_set(p1, anomalous_flag=True, d_min=d_min - MARGIN)
    zone = [h for h in nodes.indices() if h[0] * uvw[0] + h[1] * uvw[1] + h[2] * uvw[2] == 0]
    full = miller.set(sym, flex.miller_index(zone), anomalous_flag=True)
    f = full.structure_factors_from_scatterers(structure, algorithm="direct").f_calc().data()
    f111 = abs(miller.set(sym, flex.miller_index([(1, 1, 1)]), anomalous_flag=True)
               .structure_factors_from_scatterers(structure, algorithm="direct").f_calc().data()[0])
    group = sgtbx.space_group_info("F d -3 m :2").group()
    header(lines, "section", name, cell, u1, u2, d_min)
    uc = uctbx.unit_cell(cell)
    for h, fh in zip(zone, f):
        # cctbx's sums take every index for allowed: an absent one is written with 0.
        absent = group.is_sys_absent(h)
        lines.append("%4d %4d %4d %.7f %d %.7f" % (h[0], h[1], h[2], uc.d(h), int(absent), 0.0 if absent else abs(fh) / f111))
    lines.append("end")


def brute_section(lines, name, cell, u1, u2, d_min):
    g = metric(cell)
    u1, u2 = np.array(u1, float), np.array(u2, float)
    header(lines, "section", name, cell, u1, u2, d_min)
    reach = 60
    for i1 in range(-reach, reach + 1):
        for i2 in range(-reach, reach + 1):
            if i1 == 0 and i2 == 0:
                continue
            h = i1 * u1 + i2 * u2
            s = np.sqrt(h @ g @ h)
            if 1.0 / s >= d_min - MARGIN:
                r = np.rint(h).astype(int)
                lines.append("%4d %4d %4d %.7f 0 0" % (r[0], r[1], r[2], 1.0 / s))
    lines.append("end")


def brute_lattice(lines, name, cell, d_min):
    g = metric(cell)
    header(lines, "lattice", name, cell, (1, 0, 0), (0, 1, 0), d_min)
    reach = 30
    for h in range(-reach, reach + 1):
        for k in range(-reach, reach + 1):
            for l in range(-reach, reach + 1):
                if h == k == l == 0:
                    continue
                v = np.array([h, k, l], float)
                s = np.sqrt(v @ g @ v)
                if 1.0 / s >= d_min - MARGIN:
                    lines.append("%4d %4d %4d %.7f 0 0" % (h, k, l, 1.0 / s))
    lines.append("end")


def main():
    lines = ["# Reference nodes for Latview's tests, written by scripts/make_latview_fixtures.py (cctbx, numpy).",
             "# section|lattice name a b c alpha beta gamma u1 u2 d_min; metric: the reciprocal metric row by row;",
             "# then h k l d absent |F|/|F(111)|; nodes within 1e-4 of d_min may be on either side."]
    silicon(lines, "si_001", (0, 0, 1), (1, 0, 0), (0, 1, 0))
    silicon(lines, "si_110", (1, 1, 0), (1, -1, 0), (0, 0, 1))
    triclinic = (5.1, 6.3, 7.2, 81.0, 97.0, 104.0)
    hexagonal = (3.2, 3.2, 5.2, 90.0, 90.0, 120.0)
    brute_section(lines, "triclinic_001", triclinic, (1, 0, 0), (0, 1, 0), 0.9)
    brute_section(lines, "triclinic_oblique", triclinic, (1, 1, 0), (0, 1, 1), 0.9)
    brute_section(lines, "hexagonal_001", hexagonal, (1, 0, 0), (0, 1, 0), 0.6)
    brute_section(lines, "hexagonal_1m10", hexagonal, (1, 1, 0), (0, 0, 1), 0.6)
    # Acute in-plane angles and a cell of small angles: the loops the lengths alone bound miss nodes here.
    brute_section(lines, "hexagonal_acute", hexagonal, (1, 0, 0), (1, 1, 0), 0.6)
    brute_section(lines, "triclinic_acute", triclinic, (1, 0, 0), (2, 1, 0), 0.9)
    brute_lattice(lines, "oblique_all", (4.0, 4.5, 5.0, 40.0, 45.0, 50.0), 0.8)
    brute_lattice(lines, "triclinic_all", triclinic, 1.6)
    brute_lattice(lines, "hexagonal_all", hexagonal, 1.1)
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
