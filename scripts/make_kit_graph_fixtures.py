#!/usr/bin/python3
"""Reference values for the kit's contour and 3D graphs (tests/kit/graph_fixtures.h).

Sources: scikit-image find_contours for the contour lines of a smooth grid (in cell units,
column then row), numpy.digitize (right=True) for the band of each cell centre under levels
zmin + k (zmax - zmin) / N, and a numpy model of the oblique view (rotation about the vertical,
elevation of the eye, the box fitted into the area with one scale) for the projected corners.
Run: /usr/bin/python3 scripts/make_kit_graph_fixtures.py > tests/kit/graph_fixtures.h
"""
import numpy as np
from skimage.measure import find_contours

nx, ny = 24, 18
x0, dx, y0, dy = 10.0, 0.5, 1.0, 1.0
x = np.float32(x0 + dx * np.arange(nx))
y = np.float32(y0 + dy * np.arange(ny))
X, Y = np.meshgrid(x.astype(np.float64), y.astype(np.float64))  # rows along y
Z = (100 * np.exp(-((X - 15.5) ** 2 / 9 + (Y - 9.5) ** 2 / 30)) + 8 * Y).astype(np.float32)


def literal(a):
    t = f"{float(a):.9g}"
    return (t if any(c in t for c in ".en") else t + ".0") + "f"


def floats(values, per=8):
    v = [literal(a) for a in values]
    return ",\n    ".join(", ".join(v[s:s + per]) for s in range(0, len(v), per))


def off_grid(level):
    while np.any(np.abs(Z - level) < 1e-3):
        level += 1.3e-3
    return np.float32(level)


out = ["// Made by scripts/make_kit_graph_fixtures.py (scikit-image, numpy): do not edit.",
       "#pragma once", "", "namespace kit_fixtures {", ""]
out.append(f"inline constexpr int Grid_Nx = {nx}, Grid_Ny = {ny};")
out.append(f"inline constexpr float Grid_X0 = {x0}f, Grid_Dx = {dx}f, Grid_Y0 = {y0}f, Grid_Dy = {dy}f;")
out.append("// Values, x fastest.")
out.append(f"inline constexpr float Grid_Z[] = {{\n    {floats(Z.flatten())}}};")

levels = [off_grid(np.float32(v)) for v in (30, 55, 80, 100, 115)]
out.append(f"inline constexpr float Line_Levels[] = {{{floats(levels)}}};")
points, lines = [], []
for k, level in enumerate(levels):
    for c in find_contours(Z.astype(np.float64), float(level)):
        lines.append((k, len(points) // 2, len(c)))
        for row, col in c:
            points += [col, row]
out.append("// Contour lines: level index, first point, points; points as (column, row) of the grid.")
out.append("struct Reference_Line { int level, first, count; };")
out.append("inline constexpr Reference_Line Lines[] = {\n    " +
           ",\n    ".join(f"{{{k}, {f}, {n}}}" for k, f, n in lines) + "};")
out.append(f"inline constexpr float Line_Points[] = {{\n    {floats(points)}}};")

bands = 8
zmin, zmax = float(Z.min()), float(Z.max())
fill_levels = np.float32([zmin + k * (zmax - zmin) / bands for k in range(1, bands + 1)])
centre = (Z[:-1, :-1].astype(np.float64) + Z[:-1, 1:] + Z[1:, :-1] + Z[1:, 1:]) / 4
band = np.clip(np.digitize(centre, fill_levels, right=True) + 1, 1, bands)
# Centres far enough from every level that float rounding cannot move them.
near = np.min(np.abs(centre[..., None] - fill_levels[None, None, :]), axis=-1) < 1e-2
band[near] = 0
out.append(f"inline constexpr float Fill_Levels[] = {{{floats(fill_levels)}}};")
out.append("// Band of each cell centre, x fastest (0: too near a level to tell).")
out.append("inline constexpr int Centre_Bands[] = {\n    " +
           ",\n    ".join(", ".join(str(b) for b in row) for row in band) + "};")


def turned(rotation, elevation, box, sides, p):
    r = rotation
    if r >= 360 or r <= -360:
        r = 0
    if r < 0:
        r += 360
    e = np.radians(np.clip(elevation, 0, 45))
    r = np.radians(r)
    (a1, a2), (b1, b2), (c1, c2) = box
    part = lambda v, lo, hi: (v - lo) / (hi - lo) if hi != lo else 0.0
    u = sides[0] * (part(p[0], a1, a2) - 0.5)
    w = sides[1] * (part(p[1], b1, b2) - 0.5)
    h = sides[2] * part(p[2], c1, c2)
    ur, wr = u * np.cos(r) - w * np.sin(r), u * np.sin(r) + w * np.cos(r)
    return ur, h * np.cos(e) + wr * np.sin(e)


views = [(0, 22), (30, 22), (-30, 10), (179, 45), (-180, 0), (370, 22), (-360, 30), (45, 60), (90, -5)]
box = ((0.0, 12.0), (10.0, 20.0), (-5.0, 250.0))
sides = (0.6, 0.6, 0.8)
out.append("// Views (rotation, elevation) of the box 0..12 by 10..20 by -5..250, sides 0.6, 0.6, 0.8:")
out.append("// the corners (c & 1: x high, c & 2: y high, c & 4: z high) in area fractions.")
out.append("struct Reference_View { float rotation, elevation; float corners[16]; };")
rows = []
for rot, el in views:
    corners = [(box[0][c & 1], box[1][(c >> 1) & 1], box[2][(c >> 2) & 1]) for c in range(8)]
    pts = [turned(rot, el, box, sides, p) for p in corners]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    s = 1 / max(max(xs) - min(xs), max(ys) - min(ys))
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    flat = []
    for px, py in pts:
        flat += [0.5 + s * (px - cx), 0.5 + s * (py - cy)]
    rows.append(f"{{{rot}, {el}, {{{floats(flat, 16)}}}}}")
out.append("inline constexpr Reference_View Views[] = {\n    " + ",\n    ".join(rows) + "};")
out += ["", "}  // namespace kit_fixtures"]
print("\n".join(out))
