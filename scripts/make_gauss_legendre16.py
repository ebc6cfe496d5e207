#!/usr/bin/python3
"""Writes stacking/gauss_legendre16.h: the positive abscissae (ascending) and weights of the
16-point Gauss-Legendre rule on [-1, 1], from numpy.polynomial.legendre.leggauss(16).
Run from the repository root: /usr/bin/python3 scripts/make_gauss_legendre16.py
"""
from pathlib import Path

import numpy as np

x, w = np.polynomial.legendre.leggauss(16)
pos = x > 0
lines = [
    "// Made by scripts/make_gauss_legendre16.py from numpy.polynomial.legendre.leggauss(16).",
    "// The positive abscissae of the 16-point Gauss-Legendre rule, ascending, and their weights.",
    "#pragma once",
    "",
    "namespace bremtok::stacking {",
    "",
    "inline constexpr double GLQ16_X[8] = {" + ", ".join("%.17g" % v for v in x[pos]) + "};",
    "inline constexpr double GLQ16_W[8] = {" + ", ".join("%.17g" % v for v in w[pos]) + "};",
    "",
    "}  // namespace bremtok::stacking",
    "",
]
(Path(__file__).resolve().parent.parent / "stacking/gauss_legendre16.h").write_text("\n".join(lines))
