#!/usr/bin/python3
"""f' and f'' as the suite's dispersion routine gives them, read from its own knot table
(halvane/crystal/dispersion_curves_table.cpp): the fixture scripts hand these to cctbx, so that
they test the sums. Imports only numpy, so the peer scripts that load it need no more.
"""

import re
from pathlib import Path

import numpy as np

ROOT = Path(__file__).resolve().parent.parent


def ours(z, w):
    """f' and f'' of atomic number z at w as our routine gives them: the knots of
    halvane/crystal/dispersion_curves_table.cpp interpolated the same way, rounded to single
    precision (the structure-factor fixtures hand these to cctbx, so that they test the sums)."""
    global _CURVES
    if "_CURVES" not in globals():
        text = (ROOT / "halvane/crystal/dispersion_curves_table.cpp").read_text()
        body = lambda name: text[text.index(name):text.index("}};", text.index(name))]  # noqa: E731
        curves = [tuple(int(x) for x in m) for m in re.findall(r'\{"..", (\d+), (\d+)\}', body("Dispersion_Curve_Rows"))]
        stretches = [tuple(int(x) for x in m) for m in re.findall(r"\{(\d+), (\d+), (\d+)\}", body("Stretches{"))]
        knots = [tuple(float(x) for x in m)
                 for m in re.findall(r"\{([-0-9.e]+), ([-0-9.e]+)f, ([-0-9.e]+)f\}", body("Knots{"))]
        _CURVES = (curves, stretches, knots)
    curves, stretches, knots = _CURVES
    first, count = curves[z - 1]
    chosen = stretches[first + count - 1]
    for st in stretches[first:first + count]:
        if w <= knots[st[1] + st[2] - 1][0]:
            chosen = st
            break
    k = knots[chosen[1]:chosen[1] + chosen[2]]
    if w <= k[0][0]:
        return k[0][1], k[0][2]
    if w >= k[-1][0]:
        return k[-1][1], k[-1][2]
    j = next(i for i in range(len(k)) if k[i][0] > w)
    a, b = k[j - 1], k[j]
    t = (w - a[0]) / (b[0] - a[0]) if b[0] > a[0] else 1.0
    return (float(np.float32(a[1] + t * (b[1] - a[1]))), float(np.float32(a[2] + t * (b[2] - a[2]))))
