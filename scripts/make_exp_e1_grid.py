#!/usr/bin/python3
"""Writes tests/fitting/fixtures/exp_e1_grid.txt: exp(z) E1(z) on a grid of complex z.

Run with /usr/bin/python3 (Debian's numpy, scipy and mpmath) from the repository root:
    /usr/bin/python3 scripts/make_exp_e1_grid.py
Rows "re(z) im(z) re im": np.exp(z) * scipy.special.exp1(z) in complex128, each checked here
against mpmath (30 digits) to 2e-12 relative (scipy's worst, 1.1e-12, is at z = 4.82). Where
exp1 is not finite or below 1e-280 in float64 the point is left out. The grid is the strip the
time-of-flight profiles meet (the real part from -100 to 700, the imaginary part from 0 to 6,
both sides of the axis) and a polar grid of every direction, |z| from 1e-3 to 1e4; on the
negative real axis the value of the upper side (im(z) = +0), which scipy gives there.
"""
import math
import os

import mpmath
import numpy as np
from scipy import special

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "fitting", "fixtures", "exp_e1_grid.txt")


def strip():
    re = list(np.arange(-40.0, 40.0, 0.83)) + list(np.linspace(-100.0, -40.0, 13)) + list(np.linspace(40.0, 700.0, 23))
    im = [0.0, 0.07, 0.24, 0.61, 1.0, 1.9, 3.3, 4.6, 6.0]
    zs = []
    for a in re:
        for b in im:
            zs.append(complex(a, b))
            if b in (0.61, 3.3):
                zs.append(complex(a, -b))
    return zs


def polar():
    zs = []
    for r in np.logspace(-3.0, 4.0, 22):
        for k in range(24):
            ang = -math.pi + (k + 1) * (2.0 * math.pi / 24)
            zs.append(complex(r * math.cos(ang), r * math.sin(ang)))
        zs.append(complex(-r, 0.0))
    return zs


def main():
    mpmath.mp.dps = 30
    rows = []
    for z in strip() + polar():
        with np.errstate(all="ignore"):
            e1 = complex(special.exp1(z))
            sp = complex(np.exp(z) * e1)
        if not (np.isfinite(sp) and abs(e1) > 1e-280):
            continue
        mp = complex(mpmath.exp(z) * mpmath.e1(z))
        assert abs(sp - mp) <= 2e-12 * abs(mp), (z, sp, mp)
        rows.append("%r %r %r %r" % (z.real, z.imag, sp.real, sp.imag))
    with open(OUT, "w") as out:
        out.write("# re(z) im(z) re im of exp(z) E1(z): numpy.exp(z) * scipy.special.exp1(z), "
                  "checked against mpmath\n")
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
