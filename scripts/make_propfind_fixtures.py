#!/usr/bin/python3
"""Writes tests/propfind/fixtures (and the inputs of bench/propfind_search_bench): satellite lists of known propagation vectors as .sat inputs,
and parent counts of the centred lattices.

Sources: satellite positions d* = |H - k| from numpy (double precision, reciprocal metric of
the cell); 2theta = 2 asin(lambda d*/2), Q = 2 pi d*, d = 1/d*, TOF = dtt1 d. Parent lists are
a numpy enumeration (l fastest) under the centring conditions, and each count is checked
against cctbx's systematic absences of the lattice (space groups P 1, R 1, F 1, I 1, C 1, A 1, B 1
in Hall notation) before it is written. Run: /usr/bin/python3 scripts/make_propfind_fixtures.py
"""
import itertools
import math
import os

import numpy as np
from cctbx import sgtbx

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "propfind", "fixtures")
CELL = (5.2, 6.1, 7.3, 90.0, 90.0, 90.0)
LAMBDA = 2.4
DTT1 = 6000.0


def reciprocal_metric(cell):
    a, b, c, al, be, ga = cell
    ca, cb, cg = (math.cos(math.radians(x)) for x in (al, be, ga))
    sa, sb, sg = (math.sin(math.radians(x)) for x in (al, be, ga))
    g = np.array([[a * a, a * b * cg, a * c * cb], [a * b * cg, b * b, b * c * ca], [a * c * cb, b * c * ca, c * c]])
    return np.linalg.inv(g)


def satellites(k, count, dmax):
    gr = reciprocal_metric(CELL)
    hkl = np.array(list(itertools.product(range(-6, 7), repeat=3)), dtype=float)
    x = hkl - np.array(k)
    d = np.sqrt(np.einsum("ij,jk,ik->i", x, gr, x))
    every = np.unique(np.round(d, 9))
    d = every[(every > 0.05) & (every < dmax)]
    # Satellites with no other satellite of the same k near them (the listing shows the last
    # match of each), and apart from each other, so each is one peak.
    picked = []
    for v in d:
        others = every[np.abs(every - v) > 1e-7]
        if np.min(np.abs(others - v)) > 0.003 and (not picked or v - picked[-1] > 0.02):
            picked.append(v)
    return picked[:count]


def sat_file(name, kind, values, tol_line, extra=""):
    with open(os.path.join(OUT, name), "w") as f:
        f.write("TITLE numpy satellites\n")
        f.write("CELL %s\n" % " ".join("%g" % x for x in CELL))
        f.write("SPGR P\n" + tol_line + "\n" + extra)
        f.write("%s %d\n" % (kind, len(values)))
        for v in values:
            f.write("  %.6f\n" % v)


def write_satellite_inputs():
    box = "K_RANGE 0 0.5 0 0.5 0.2 0.5\nK_DIV 100 20 60\nNSOL 5\n"
    d = satellites((0.135, 0.0, 0.37), 10, 2.0 / LAMBDA * 0.95)
    tth = [2 * math.degrees(math.asin(LAMBDA * x / 2)) for x in d]
    cw = "CWTOL 2.4 0.05"
    sat_file("k0135_2theta.sat", "2THETA_LIST", tth, cw, box)
    sat_file("k0135_dstar.sat", "D*_LIST", d, cw, box)
    sat_file("k0135_q.sat", "Q_LIST", [2 * math.pi * x for x in d], cw, box)
    sat_file("k0135_d.sat", "D_LIST", [1 / x for x in d], cw, box)
    sat_file("k0135_tof.sat", "TOF_LIST", [DTT1 / x for x in d], "TOFTOL 6000 4.0", box)
    d6 = satellites((0.5, 0.0, 0.5), 8, 2.0 / LAMBDA * 0.95)
    sat_file("k_half.sat", "D*_LIST", d6, cw, "K_COMMENSURATE\n")


CONDITIONS = {
    "P": (1, lambda h, k, l: True, "P 1"),
    "R": (2, lambda h, k, l: (-h + k + l) % 3 == 0, "R 1"),
    "F": (3, lambda h, k, l: (h + k) % 2 == 0 and (k + l) % 2 == 0, "F 1"),
    "I": (4, lambda h, k, l: (h + k + l) % 2 == 0, "I 1"),
    "C": (5, lambda h, k, l: (h + k) % 2 == 0, "C 1"),
    "A": (6, lambda h, k, l: (k + l) % 2 == 0, "A 1"),
    "B": (7, lambda h, k, l: (h + l) % 2 == 0, "B 1"),
}


def write_parent_counts():
    rows = []
    for letter, (code, cond, hall) in CONDITIONS.items():
        group = sgtbx.space_group(hall)
        for lim in ((3, 4, 5), (1, 0, 2), (0, 0, 0), (20, 20, 20)):
            box = [(h, k, l) for h in range(-lim[0], lim[0] + 1) for k in range(-lim[1], lim[1] + 1)
                   for l in range(-lim[2], lim[2] + 1)]
            kept = [t for t in box if cond(*t)]
            cctbx_kept = [t for t in box if not group.is_sys_absent(t)]
            assert kept == cctbx_kept, letter
            kept = kept[:50000]
            arr = np.array(kept)
            rows.append("%d %d %d %d %d %d %d %d %d %d %d %d" % (
                code, *lim, len(kept), *kept[0], *kept[-1], int((arr * arr).sum())))
    with open(os.path.join(OUT, "parent_counts.txt"), "w") as f:
        f.write("# lattice hmax kmax lmax count first(h k l) last(h k l) sum(h^2+k^2+l^2); "
                "numpy enumeration, checked against cctbx absences\n")
        f.write("\n".join(rows) + "\n")


def write_index_limits():
    # Hmax = max(trunc(D sin g*/a*), trunc(D sin b*/a*)) and so on, in double precision.
    rows = []
    for cell, dmax in (((5.2, 6.1, 7.3, 90, 90, 90), 0.8), ((4.1, 5.3, 6.7, 81.0, 97.0, 112.0), 1.07),
                       ((7.0, 7.0, 11.0, 90, 90, 120), 0.61)):
        gr = reciprocal_metric(cell)
        astar = np.sqrt(np.diag(gr))
        cosr = [gr[1, 2] / (astar[1] * astar[2]), gr[0, 2] / (astar[0] * astar[2]), gr[0, 1] / (astar[0] * astar[1])]
        sinr = [math.sqrt(abs(1 - c * c)) for c in cosr]
        lim = (max(int(dmax * sinr[2] / astar[0]), int(dmax * sinr[1] / astar[0])),
               max(int(dmax * sinr[2] / astar[1]), int(dmax * sinr[0] / astar[1])),
               max(int(dmax * sinr[1] / astar[2]), int(dmax * sinr[0] / astar[2])))
        rows.append(" ".join("%g" % x for x in (*cell, dmax)) + " %d %d %d" % lim)
    with open(os.path.join(OUT, "index_limits.txt"), "w") as f:
        f.write("# a b c alpha beta gamma D Hmax Kmax Lmax (numpy reciprocal metric)\n")
        f.write("\n".join(rows) + "\n")


def write_bench_file(name, head, cell, dmax, count):
    # count d* values of k = (0.135, 0, 0.37) spread evenly over the distinct ones in (0.05, dmax).
    gr = reciprocal_metric(cell)
    x = np.array(list(itertools.product(range(-8, 9), repeat=3)), dtype=float) - np.array((0.135, 0.0, 0.37))
    every = np.unique(np.round(np.sqrt(np.einsum("ij,jk,ik->i", x, gr, x)), 6))
    every = every[(every > 0.05) & (every < dmax)]
    d = [every[round(i * (len(every) - 1) / (count - 1))] for i in range(count)]
    with open(os.path.join(os.path.dirname(__file__), "..", "bench", name), "w") as f:
        f.write(head)
        f.write("D*_LIST %d\n" % len(d))
        for v in d:
            f.write("  %.6f\n" % v)


def write_bench_input():
    # About 2000 parents (cell 7 8 9, d* up to 0.8) and one kx plane of the default grid.
    write_bench_file("propfind_2000_parents.sat",
                     "TITLE bench: one plane of the default grid\nCELL 7 8 9 90 90 90\nNO-OUTPUT\n"
                     "CWTOL 2.4 0.05\nK_RANGE 0.135 0.135 0 1 0 1\nK_DIV 200 200 200\n",
                     (7.0, 8.0, 9.0, 90.0, 90.0, 90.0), 0.8, 10)


def write_bench_40_input():
    # 40 satellites of the example's cell and k over the default grid of (200 + 1)^3 points: d*
    # below 0.73, so that the 693 parents hold the parent of every satellite.
    write_bench_file("propfind_40_satellites.sat",
                     "TITLE bench: 40 satellites over the default grid\nCELL 5.2 6.1 7.3 90 90 90\n"
                     "CWTOL 2.4 0.05\nNSOL 5\n", CELL, 0.73, 40)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_satellite_inputs()
    write_parent_counts()
    write_index_limits()
    write_bench_input()
    write_bench_40_input()
