#!/usr/bin/python3
"""Writes halvane/base/half_pi_parts.h: pi/2 in three doubles for the reduction of
halvane/base/vector_sincos.h (the first two cut to 33 significant bits, so that k times them is
exact for |k| < 2^20, the third the rest rounded), and 2/pi rounded, from mpmath at 300 bits.
Run from the repository root: /usr/bin/python3 scripts/make_half_pi_parts.py
"""
from pathlib import Path

import mpmath

mpmath.mp.prec = 300
half_pi = mpmath.pi / 2


def cut(x, bits):
    """x cut toward zero to `bits` significant bits (exact as a double for bits <= 53)."""
    m, e = mpmath.frexp(x)
    return mpmath.ldexp(mpmath.floor(mpmath.ldexp(m, bits)), e - bits)


p1 = cut(half_pi, 33)
p2 = cut(half_pi - p1, 33)
p3 = half_pi - p1 - p2
assert float(p1) == p1 and float(p2) == p2
lines = [
    "// Made by scripts/make_half_pi_parts.py from mpmath's pi at 300 bits.",
    "// pi/2 = HALF_PI_1 + HALF_PI_2 + HALF_PI_3 (the first two of 33 significant bits), and 2/pi.",
    "#pragma once",
    "",
    "namespace halvane::vector_sincos {",
    "",
    "inline constexpr double HALF_PI_1 = %s;" % float(p1).hex(),
    "inline constexpr double HALF_PI_2 = %s;" % float(p2).hex(),
    "inline constexpr double HALF_PI_3 = %s;" % float(p3).hex(),
    "inline constexpr double TWO_OVER_PI = %s;" % float(2 / mpmath.pi).hex(),
    "",
    "}  // namespace halvane::vector_sincos",
    "",
]
(Path(__file__).resolve().parent.parent / "halvane/base/half_pi_parts.h").write_text("\n".join(lines))
