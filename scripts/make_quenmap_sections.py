#!/usr/bin/python3
"""Writes tests/quenmap/fixtures/sections.txt: sections of the analytic density
rho = cos(2 pi x) + 0.5 cos(2 pi (y + 2 z)) + 0.3 sin(2 pi (x - z)) on monoclinic and hexagonal
cells. Sections along an axis are the density itself at the nodes (numpy); oblique sections and
general planes interpolate the periodic grid with scipy.ndimage.map_coordinates (order=1,
mode='grid-wrap'), after the section's own rules: fractional coordinates within 1e-4 of zero are
0, and in a general plane a cell weight within 1e-4 of zero is 0. The read-out probe interpolates
the section with order=1 as well.

Per case one line "case NAME a b c alpha beta gamma nx ny nz view layer plane add nranges
from1 to1 from2 to2 sign theta phi umin umax vmin vmax depth below above" (sign: all, pos, neg),
the Cartesian matrix (9 numbers, rows), "box umin umax vmin vmax" (0 for none), "probe u v value",
"size nu nv", then nu*nv values, u fastest, ten a line.
Run: /usr/bin/python3 scripts/make_quenmap_sections.py
"""
import os

import numpy as np
from scipy import ndimage

TAU = 2 * np.pi


def density(x, y, z):
    return np.cos(TAU * x) + 0.5 * np.cos(TAU * (y + 2 * z)) + 0.3 * np.sin(TAU * (x - z))


def cart_matrix(a, b, c, al, be, ga):
    # x along a* (z along c), as the suite's cell builds it by default.
    ca, cb, cg = (np.cos(np.radians(t)) for t in (al, be, ga))
    sa, sb = np.sin(np.radians(al)), np.sin(np.radians(be))
    cgs = (ca * cb - cg) / (sa * sb)
    sgs = np.sqrt(1 - cgs * cgs)
    return np.array([[a * sb * sgs, 0, 0], [-a * sb * cgs, b * sa, 0], [a * cb, b * ca, c]])


AXES = {1: (0, 1, 2), 2: (1, 2, 0), 3: (2, 0, 1)}


def taken(v, sign):
    return v if sign == "all" else np.where(v >= 0, v, 0) if sign == "pos" else np.where(v < 0, v, 0)


def case_text(c):
    keys = ("a b c alpha beta gamma nx ny nz view layer plane add nranges from1 to1 from2 to2 sign theta phi "
            "umin umax vmin vmax depth below above").split()
    return "case " + c["name"] + " " + " ".join(str(c[k]) for k in keys)


def section(c, rho, m):
    n = np.array([c["nx"], c["ny"], c["nz"]])
    iu, iv, iw = AXES[c["view"]]
    mi = np.linalg.inv(m)
    to_frac = lambda p: np.where(np.abs(f := np.tensordot(mi, p, axes=1)) <= 1e-4, 0.0, f)
    grid_wrap = lambda f: ndimage.map_coordinates(rho, [f[0] * n[0], f[1] * n[1], f[2] * n[2]], order=1,
                                                  mode="grid-wrap")
    ranges = [(c["layer"], c["layer"])]
    if c["add"]:
        step = 1.0 / n[iw]
        rng = [(c["from1"], c["to1"]), (c["from2"], c["to2"])][: c["nranges"]]
        ranges = [tuple(int(min(max(np.sign(x) * np.floor(abs(x / step) + 0.5), 1), n[iw])) for x in r) for r in rng]
    box = (0, 0, 0, 0)
    if c["plane"]:
        th, ph = np.radians(c["theta"]), np.radians(c["phi"])
        u = c["umin"] + np.arange(50) * (abs(c["umax"] - c["umin"]) / 49)
        v = c["vmin"] + np.arange(50) * (abs(c["vmax"] - c["vmin"]) / 49)
        bottom, top = c["depth"], c["depth"]
        if c["add"]:
            bottom, top = c["depth"] - abs(c["below"]), c["depth"] + abs(c["above"])
        step = abs(top - bottom) / 10 if abs(top - bottom) / 10 > 1e-4 else 1.0
        depths = [bottom + k * step for k in range(11) if bottom + k * step <= top + 1e-6]
        uu, vv = np.meshgrid(u, v, indexing="ij")
        values = np.zeros(uu.shape)
        for d in depths:
            xp = np.cos(th) * uu + np.sin(th) * d
            zp = -np.sin(th) * uu + np.cos(th) * d
            p = np.array([np.cos(ph) * xp - np.sin(ph) * vv, np.sin(ph) * xp + np.cos(ph) * vv, zp])
            f = to_frac(p)
            for x in range(3):
                g = f[x] * n[x]
                f[x] = np.where(g - np.floor(g) <= 1e-4, np.floor(g), g) / n[x]
            values += grid_wrap(f)
        start, steps = (u[0], v[0]), (u[1] - u[0], v[1] - v[0])
    elif c["oblique"]:
        d = (c["layer"] - 1) / n[iw]
        corners = []
        for cu, cv in ((0, 0), (0, 1), (1, 1), (1, 0)):
            f = np.zeros(3)
            f[iu], f[iv], f[iw] = cu, cv, d
            p = m @ f
            corners.append((p[iu], p[iv]))
        corners = np.array(corners)
        box = (corners[:, 0].min(), corners[:, 0].max(), corners[:, 1].min(), corners[:, 1].max())
        su, sv = (box[1] - box[0]) / (2 * n[iu]), (box[3] - box[2]) / (2 * n[iv])
        u = box[0] + np.arange(2 * n[iu] + 1) * su
        v = box[2] + np.arange(2 * n[iv] + 1) * sv
        uu, vv = np.meshgrid(u, v, indexing="ij")
        values = np.zeros(uu.shape)
        for lo, hi in ranges:
            for layer in range(lo, hi + 1):
                o = np.zeros(3)
                o[iw] = (layer - 1) / n[iw]
                ow = (m @ o)[iw]
                p = np.zeros((3,) + uu.shape)
                p[iu], p[iv], p[iw] = uu, vv, ow
                f = to_frac(p)
                w_index = layer % (n[iw] + 1) or 1
                f[iw] = (w_index - 1) / n[iw]  # the layer is a grid index of the periodic map
                values += taken(grid_wrap(f), c["sign"])
        start, steps = (box[0], box[2]), (su, sv)
    else:
        u = np.arange(n[iu] + 1) / n[iu]
        v = np.arange(n[iv] + 1) / n[iv]
        uu, vv = np.meshgrid(u, v, indexing="ij")
        values = np.zeros(uu.shape)
        for lo, hi in ranges:
            for layer in range(lo, hi + 1):
                f = np.zeros((3,) + uu.shape)
                f[iu], f[iv], f[iw] = uu, vv, (layer - 1) / n[iw]
                values += taken(density(*f), c["sign"])
        start, steps = (0.0, 0.0), (1.0 / n[iu], 1.0 / n[iv])
    pu = start[0] + 0.37 * steps[0] * (values.shape[0] - 1)
    pv = start[1] + 0.61 * steps[1] * (values.shape[1] - 1)
    probe = ndimage.map_coordinates(values, [[(pu - start[0]) / steps[0]], [(pv - start[1]) / steps[1]]], order=1)[0]
    return values, box, (pu, pv, probe)


def main():
    base = dict(plane=0, add=0, nranges=1, from1=0.0, to1=0.0, from2=0.0, to2=0.0, sign="all", theta=0.0, phi=0.0,
                umin=0.0, umax=0.0, vmin=0.0, vmax=0.0, depth=0.0, below=0.0, above=0.0, oblique=0)
    mono = dict(a=7.0, b=5.0, c=6.0, alpha=90.0, beta=105.0, gamma=90.0, nx=8, ny=6, nz=5)
    hexa = dict(a=4.0, b=4.0, c=6.0, alpha=90.0, beta=90.0, gamma=120.0, nx=6, ny=6, nz=4)
    cases = [
        dict(base, **mono, name="axis_z", view=1, layer=3),
        dict(base, **mono, name="axis_x_summed_positive", view=2, layer=1, add=1, nranges=2, from1=0.1, to1=0.4,
             from2=0.7, to2=1.0, sign="pos"),
        dict(base, **hexa, name="axis_x_hexagonal", view=2, layer=4),
        dict(base, **mono, name="oblique_y", view=3, layer=2, oblique=1),
        dict(base, **hexa, name="oblique_z_top_layer", view=1, layer=5, oblique=1),
        dict(base, **hexa, name="oblique_z_summed_negative", view=1, layer=1, oblique=1, add=1, nranges=2, from1=0.0,
             to1=0.25, from2=0.5, to2=0.75, sign="neg"),
        dict(base, **mono, name="plane", view=1, layer=1, plane=1, theta=35.0, phi=20.0, umin=-2.0, umax=3.0,
             vmin=-1.0, vmax=4.0, depth=1.3),
        dict(base, **hexa, name="plane_slab", view=1, layer=1, plane=1, add=1, theta=60.0, phi=-30.0, umin=0.5,
             umax=5.5, vmin=-3.0, vmax=2.0, depth=-0.7, below=0.4, above=0.6),
    ]
    out = []
    for c in cases:
        n = (c["nx"], c["ny"], c["nz"])
        i, j, k = np.meshgrid(*(np.arange(q) / q for q in n), indexing="ij")
        rho = density(i, j, k)
        m = cart_matrix(c["a"], c["b"], c["c"], c["alpha"], c["beta"], c["gamma"])
        values, box, probe = section(c, rho, m)
        out.append(case_text(c))
        out.append(" ".join(repr(float(x)) for x in m.ravel()))
        out.append("box " + " ".join(repr(float(x)) for x in box))
        out.append("probe " + " ".join(repr(float(x)) for x in probe))
        out.append(f"size {values.shape[0]} {values.shape[1]}")
        flat = [f"{float(x):.9g}" for x in values.flatten(order="F")]
        out += [" ".join(flat[p : p + 10]) for p in range(0, len(flat), 10)]
    path = os.path.join(os.path.dirname(__file__), "..", "tests", "quenmap", "fixtures", "sections.txt")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
