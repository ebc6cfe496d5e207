#!/usr/bin/python3
"""Writes tests/pendrake/fixtures/plot/pbso4_prf3_pixels.txt: where the main plot of brk2k's
PbSO4 X-ray profile file (tests/pendrake/fixtures/prf/pbso4_prf3.prf) puts its Bragg ticks and
its difference curve, as fractions of the plot frame (x from its left side, y from its bottom).

Source: the independent parse of that file in pbso4_prf3.expected (points "x y ycalc",
reflections "h k l phase pos"), and the frame formulas of the plot:
  x window: first and last abscissa;  r = ymax - ymin over the observed and calculated values;
  y window: ymin - 0.2 r .. ymax + 0.05 r;  difference zero line dif_base = ymin - 0.14 r;
  one phase: tick step 0.14 r / 28, row from dif_base + 0.14 r - 10 steps to - 17 steps.
Lines: "tick FX FY_TOP FY_BOTTOM" per reflection inside the window, "dif FX FY" for every tenth
point (y - ycalc above dif_base) that falls inside the frame.
Run from the repository root: /usr/bin/python3 scripts/make_pendrake_plot_fixtures.py
"""
import os

here = os.path.join("tests", "pendrake", "fixtures")
with open(os.path.join(here, "prf", "pbso4_prf3.expected")) as f:
    head = f.readline().split()
    npoints, nrefl = int(head[1]), int(head[3])
    points = [tuple(float(v) for v in f.readline().split()) for _ in range(npoints)]
    refls = [f.readline().split() for _ in range(nrefl)]

xmin, xmax = points[0][0], points[-1][0]
ymin = min(min(y, c) for _, y, c in points)
ymax = max(max(y, c) for _, y, c in points)
r = ymax - ymin
ylo, yhi = ymin - 0.2 * r, ymax + 0.05 * r
span = 0.14 * r
base = ymin - span
step = span / 28


def fx(x):
    return (x - xmin) / (xmax - xmin)


def fy(y):
    return (y - ylo) / (yhi - ylo)


lines = []
for h, k, l, phase, pos in refls:
    x = float(pos)
    if xmin <= x <= xmax:
        lines.append("tick %.6f %.6f %.6f" % (fx(x), fy(base + span - 10 * step), fy(base + span - 17 * step)))
for i in range(0, npoints, 10):
    x, y, c = points[i]
    if 0 <= fy(base + y - c) <= 1:  # the curve is clipped to the frame
        lines.append("dif %.6f %.6f" % (fx(x), fy(base + y - c)))
os.makedirs(os.path.join(here, "plot"), exist_ok=True)
with open(os.path.join(here, "plot", "pbso4_prf3_pixels.txt"), "w") as f:
    f.write("# fractions of the plot frame: x from its left side, y from its bottom\n")
    f.write("\n".join(lines) + "\n")
