#!/usr/bin/python3
"""Writes tests/engine/fixtures/laue_chebyshev.txt (run by hand):

    /usr/bin/python3 scripts/make_laue_chebyshev_fixture.py

The Chebyshev terms of the Laue spectrum and efficiency models, d_k = T_k(x) - T_k(x0) for
k = 1..12, with x and x0 the wavelength and the normalising wavelength mapped from the window
[lmin, lmax] onto [-1, 1], evaluated by numpy.polynomial.chebyshev (the polynomials, so that
wavelengths outside the window have their values too). Columns: lmin lmax lnorm lambda d1..d12.
"""
from pathlib import Path

import numpy as np
from numpy.polynomial import chebyshev as C

OUT = Path(__file__).resolve().parent.parent / "tests/engine/fixtures/laue_chebyshev.txt"
rows = ["# made by scripts/make_laue_chebyshev_fixture.py with numpy.polynomial.chebyshev"]
for lmin, lmax, lnorm in [(0.7, 2.6, 1.5), (1.0, 3.0, 1.0)]:
    for lam in [lmin, 0.93, 1.5, 2.2, lmax, lmax + 0.2, lmin - 0.1]:
        m, w = 0.5 * (lmin + lmax), lmax - lmin
        x, x0 = 2 * (lam - m) / w, 2 * (lnorm - m) / w
        d = [C.chebval(x, [0] * k + [1]) - C.chebval(x0, [0] * k + [1]) for k in range(1, 13)]
        rows.append(" ".join(f"{v:.10g}" for v in [lmin, lmax, lnorm, lam] + d))
OUT.write_text("\n".join(rows) + "\n")
