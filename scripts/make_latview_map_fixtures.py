#!/usr/bin/env python3
"""References for the gridding of scattered points and for Latview's dynamic cell.

Writes tests/kit/fixtures/scattered_grid.txt: 150 scattered points of a smooth function over a
unit square about a node (numpy's default_rng, seed 170) and scipy.interpolate.griddata (method
"linear", Qhull's Delaunay triangulation) on a 25 x 25 grid over their bounds; nodes outside the
hull are "nan".
Writes tests/latview/fixtures/dynamic_cell.txt: for a few cells the Cartesian frame of a*, b*, c*
(a* along x, b* in the xy plane, numpy from the reciprocal metric) and, after the view rotation
R = Rx(30) Ry(-20) Rz(10) (degrees, R = Rx Ry Rz), the rotated frame R M.
Run with Debian's python3: /usr/bin/python3 scripts/make_latview_map_fixtures.py
"""
import os

import numpy as np
from scipy.interpolate import griddata

ROOT = os.path.join(os.path.dirname(__file__), "..")


def smooth(u, v):
    return 100.0 * np.exp(-((u - 0.1) ** 2 + (v + 0.15) ** 2) / 0.08) + 20.0 * u + 5.0


def grid_fixture():
    rng = np.random.default_rng(170)
    u = rng.uniform(-0.5, 0.5, 150)
    v = rng.uniform(-0.5, 0.5, 150)
    w = smooth(u, v)
    gx = np.linspace(u.min(), u.max(), 25)
    gy = np.linspace(v.min(), v.max(), 25)
    xx, yy = np.meshgrid(gx, gy)  # yy[j, i], xx[j, i]: i fastest when flattened
    z = griddata((u, v), w, (xx, yy), method="linear")
    lines = ["# points x y value, then the grid's x, its y and z (i fastest); scipy %s" % "griddata linear"]
    lines.append("points %d" % len(u))
    lines += ["%.7f %.7f %.6f" % t for t in zip(u, v, w)]
    lines.append("grid %d %d" % (len(gx), len(gy)))
    lines.append(" ".join("%.7f" % x for x in gx))
    lines.append(" ".join("%.7f" % y for y in gy))
    for row in z:
        lines.append(" ".join("nan" if np.isnan(x) else "%.5f" % x for x in row))
    with open(os.path.join(ROOT, "tests", "kit", "fixtures", "scattered_grid.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def reciprocal_frame(cell):
    a, b, c, al, be, ga = cell
    al, be, ga = np.radians([al, be, ga])
    g = np.array([[a * a, a * b * np.cos(ga), a * c * np.cos(be)],
                  [a * b * np.cos(ga), b * b, b * c * np.cos(al)],
                  [a * c * np.cos(be), b * c * np.cos(al), c * c]])
    gr = np.linalg.inv(g)
    # Cholesky of the reciprocal metric, upper: columns a*, b*, c* with a* along x.
    m = np.linalg.cholesky(gr).T
    return m


def rot(axis, deg):
    t = np.radians(deg)
    c, s = np.cos(t), np.sin(t)
    if axis == "x":
        return np.array([[1, 0, 0], [0, c, -s], [0, s, c]])
    if axis == "y":
        return np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])


def cell_fixture():
    r = rot("x", 30) @ rot("y", -20) @ rot("z", 10)
    cells = [(5.0, 5.0, 5.0, 90, 90, 90), (5.5, 5.5, 5.5, 90, 90, 90), (5.1, 6.2, 7.3, 90, 101.5, 90),
             (4.3, 5.6, 6.1, 98.0, 95.5, 103.0)]
    lines = ["# R (rows), then per cell: its six parameters, its frame M (rows, columns a* b* c*), R M"]
    lines.append(" ".join("%.9f" % x for x in r.flatten()))
    for cell in cells:
        m = reciprocal_frame(cell)
        lines.append("cell " + " ".join("%g" % x for x in cell))
        lines.append(" ".join("%.9f" % x for x in m.flatten()))
        lines.append(" ".join("%.9f" % x for x in (r @ m).flatten()))
    with open(os.path.join(ROOT, "tests", "latview", "fixtures", "dynamic_cell.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


grid_fixture()
cell_fixture()
