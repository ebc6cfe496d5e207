#!/usr/bin/python3
"""Reference values for the map module's tests (tests/fitting/fixtures/density_maps.txt).

Sources: scikit-image marching_cubes (method 'lorensen') and find_contours for the crossed
edges and contour vertices, numpy lstsq for the quadratic peak fit and float64 sums for the
statistics, scipy map_coordinates (order 1, mode 'grid-wrap') for resampling and sections,
gemmi for the PbSO4 sites expanded in P n m a. Maps are stored first index fastest.
Run: /usr/bin/python3 scripts/make_density_map_fixtures.py > tests/fitting/fixtures/density_maps.txt
"""
import gemmi
import numpy as np
from scipy.ndimage import map_coordinates
from skimage.measure import find_contours, marching_cubes

rng = np.random.default_rng(67)
out = []


def put(*words):
    out.append(" ".join(str(w) for w in words))


def put_map(a):
    put(*a.shape)
    flat = a.flatten(order="F")
    for s in range(0, flat.size, 10):
        put(*(f"{v:.7g}" for v in flat[s:s + 10]))


def off_grid_level(a, q):
    level = float(np.quantile(a, q))
    while np.any(np.abs(a - level) < 1e-4):
        level += 1.7e-4
    return np.float32(level)


# Crossed grid edges: (i, j, k 1-based start point, axis 1..3).
for case in range(4):
    shape = tuple(int(v) for v in rng.integers(4, 8, 3))
    a = rng.random(shape).astype(np.float32)
    level = off_grid_level(a, 0.3 + 0.15 * case)
    padded = np.pad(a, 1, mode="wrap")
    verts, _, _, _ = marching_cubes(padded, level=float(level), method="lorensen")
    edges = set()
    for v in verts:
        frac = [abs(c - round(c)) > 1e-6 for c in v]
        assert sum(frac) == 1
        axis = frac.index(True)
        start = [int(np.floor(c)) if t else int(round(c)) for c, t in zip(v, frac)]
        # padded index p is the map's 1-based index p, wrapped
        edges.add(tuple(((start[d] - 1) % shape[d]) + 1 for d in range(3)) + (axis + 1,))
    put("mesh", f"{level:.9g}")
    put_map(a)
    put("edges", len(edges))
    for e in sorted(edges):
        put(*e)

# Quadratic fit of ln(max(1, I)) over the 19 points around the centre of a 5^3 integer map.
offs = [(0, 0, 0)] + [d for d in ((1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1))]
offs += [(a, b, 0) for a in (1, -1) for b in (1, -1)] + [(a, 0, b) for a in (1, -1) for b in (1, -1)]
offs += [(0, a, b) for a in (1, -1) for b in (1, -1)]
for case in range(6):
    centre = np.array([0.3, -0.2, 0.15]) * rng.uniform(-1, 1, 3) * (3 if case == 5 else 1)
    width = rng.uniform(0.8, 1.6, 3)
    g = np.zeros((5, 5, 5), dtype=np.int64)
    for i in range(5):
        for j in range(5):
            for k in range(5):
                d = (np.array([i, j, k]) - 2 - centre) / width
                g[i, j, k] = int(np.floor(1000 * np.exp(-0.5 * (d @ d)) * (1 + 0.02 * rng.standard_normal()) + 0.5))
    rows, rhs = [], []
    for d in offs:
        x, y, z = d
        rows.append([1, x, y, z, x * x / 2, y * y / 2, z * z / 2, x * y, x * z, y * z])
        rhs.append(np.log(max(1, g[2 + x, 2 + y, 2 + z])))
    c, *_ = np.linalg.lstsq(np.array(rows, float), np.array(rhs), rcond=None)
    grad = c[1:4]
    h = np.array([[c[4], c[7], c[8]], [c[7], c[5], c[9]], [c[8], c[9], c[6]]])
    o = -np.linalg.solve(h, grad)
    if np.any(~(np.abs(o) <= 1)):
        o = np.zeros(3)
    put("fit")
    put(*g.flatten(order="F"))
    put(*(f"{v:.9g}" for v in o))

# Statistics of a map.
a = (rng.standard_normal((6, 5, 4)) * 3 + 1).astype(np.float32)
d = a.astype(np.float64)
put("stats")
put_map(a)
put(f"{d.max():.9g}", f"{d.min():.9g}", f"{d.mean():.9g}", f"{d.std():.9g}")

# Linear interpolation over the periodic map: box resampling and sections.
a = rng.random((8, 6, 5)).astype(np.float32)
put("interp")
put_map(a)
n = np.array(a.shape, float)
for box in ((0.25, 0.75, 0.1, 0.9, 0.0, 0.5), (-0.3, 1.4, 0.8, 0.2, -1.6, 2.3)):
    grids = [np.abs(box[2 * d + 1] - box[2 * d]) / n[d] * np.arange(n[d] + 1) + box[2 * d] for d in range(3)]
    X, Y, Z = np.meshgrid(*grids, indexing="ij")
    vals = map_coordinates(a.astype(np.float64), [X * n[0], Y * n[1], Z * n[2]], order=1, mode="grid-wrap")
    put("box", *box)
    put_map(vals)
for plane, layer, lim, np_ in ((1, 3, (0.0, 0.0, 1.0, 1.0), (9, 7)), (2, -2, (-0.2, 0.1, 1.3, 0.7), (5, 6)),
                               (3, 0, (0.05, 0.3, 0.6, -0.4), (4, 3))):
    u_ax, v_ax, w_ax = {1: (0, 1, 2), 2: (1, 2, 0), 3: (2, 0, 1)}[plane]
    us = (lim[2] - lim[0]) / (np_[0] - 1) * np.arange(np_[0]) + lim[0]
    vs = (lim[3] - lim[1]) / (np_[1] - 1) * np.arange(np_[1]) + lim[1]
    U, V = np.meshgrid(us, vs, indexing="ij")
    # the section's layer: index 0 is taken as 1 (the remainder rule), others periodically
    w = 0 if layer == 0 else layer - 1
    coords = [None] * 3
    coords[u_ax] = U * n[u_ax]
    coords[v_ax] = V * n[v_ax]
    coords[w_ax] = np.full(U.shape, float(w))
    vals = map_coordinates(a.astype(np.float64), coords, order=1, mode="grid-wrap")
    put("section", plane, layer, *lim, *np_)
    put(*vals.shape)
    flat = vals.flatten(order="F")
    put(*(f"{v:.7g}" for v in flat))

# Contour vertices on grid sides for two levels.
a = rng.random((7, 6)).astype(np.float32)
put("contour")
put(*a.shape)
put(*(f"{v:.7g}" for v in a.flatten(order="F")))
for level in (off_grid_level(a, 0.35), off_grid_level(a, 0.7)):
    pts = np.concatenate(find_contours(a.astype(np.float64), float(level)))
    uniq = np.unique(np.round(pts, 6), axis=0)
    put("level", f"{level:.9g}", len(uniq))
    for p in uniq:
        put(f"{p[0]:.7g}", f"{p[1]:.7g}")

# PbSO4: the sites and all their images in the cell.
st = gemmi.read_small_structure("/work/shared/data/pbso4/PbSO4-Wyckoff.cif")
sg = gemmi.SpaceGroup("P n m a")
put("pbso4", st.cell.a, st.cell.b, st.cell.c, len(st.sites))
for s in st.sites:
    images = []
    for op in sg.operations():
        p = np.mod(np.array(op.apply_to_xyz(list(s.fract.tolist()))), 1.0)
        if not any(np.allclose(np.mod(p - q + 0.5, 1) - 0.5, 0, atol=1e-4) for q in images):
            images.append(p)
    put(s.label, s.element.atomic_number, len(images))
    for p in images:
        put(*(f"{v:.6f}" for v in p))

print("\n".join(out))
