#!/usr/bin/python3
"""Writes the reference texts for the fraction and value(sigma) writers.

Run with /usr/bin/python3 from the repository root; writes tests/base/fixtures/fractions.txt
and tests/base/fixtures/value_sigma.txt. Every expected text comes from exact rational
arithmetic (the standard `fractions` and `decimal` modules) on the exact single-precision
value: no floating-point formatting is involved.

Sources of each column:
  fractions.txt   x       a single-precision value, printed with 9 significant digits (exact
                          round trip); made from small rationals p/q, some moved off by a
                          distance well inside or well outside the 1e-5 tolerance
                  text24  the reduced fraction of the intended rational when its numerator and
                          denominator are at most 24 and x lies within the tolerance of it,
                          else the integer or the real with 4 decimals (ties away from zero)
                  text9   the same with 9 and 3 decimals
  value_sigma.txt value sigma  single-precision values
                  text    decimals from the sigma scaled by ten in single precision (each
                          product rounded to single, exactly as the hardware does) until it
                          reaches 2; the digits are the scaled sigma rounded, ties away from
                          zero; the value rounded to those decimals, ties away from zero
"""

import os
import random
import struct
from decimal import ROUND_HALF_UP, Decimal
from fractions import Fraction

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "base", "fixtures")


def f32(x):
    """Nearest single-precision value (round to nearest even), as a Python float."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def g9(x):
    return "%.9g" % x


def fixed(x, decimals):
    """x (exact value of a float) with the given decimals, ties away from zero, as an F edit writes it."""
    q = Decimal(1).scaleb(-decimals)
    d = Decimal(x).quantize(q, rounding=ROUND_HALF_UP)
    s = format(d, "f")
    if s.startswith("-") and Decimal(s) == 0:
        raise ValueError("negative zero text avoided")
    return s


def int_field(k, width):
    s = str(k)
    return "*" * width if len(s) > width else s


def real_field(x, width, decimals):
    s = fixed(x, decimals)
    return "*" * width if len(s) > width else s


def fraction_text(x, intended, max_term, int_w, real_w, decimals):
    """Text of x, a float that stands within the tolerance of `intended` or far from any
    candidate (intended is None then)."""
    if intended is not None and intended.denominator == 1:
        k = int(intended)
        return "+" + int_field(k, int_w) if x > 0 else int_field(k, int_w + 1)
    if intended is not None:
        n, d = abs(intended.numerator), intended.denominator
        if n <= max_term and d <= max_term:
            return ("+" if x > 0 else "-") + "%d/%d" % (n, d)
    return "+" + real_field(x, real_w, decimals) if x > 0 else real_field(x, real_w + 1, decimals)


def fraction_cases(rng):
    cases = []
    rationals = set()
    for q in range(1, 31):
        for p in range(-2 * q, 2 * q + 1):
            rationals.add(Fraction(p, q))
    for q in (32, 48, 64):
        for p in range(-q, q + 1, 3):
            rationals.add(Fraction(p, q))
    for r in sorted(rationals):
        cases.append((f32(float(r)), r))
        # Moved inside the tolerance: still the same integer or fraction.
        for delta in (2e-6, -2e-6):
            cases.append((f32(float(r) + delta), r))
        # Moved well outside it: a real with decimals.
        for delta in (1.3e-4, -2.7e-4):
            cases.append((f32(float(r) + delta), None))
    for k in (0, 1, 9, 10, 99, 100, 999, 1000, 12345, -9, -10, -99, -100, -999, -1000, -12345):
        cases.append((float(k), Fraction(k)))
    # Halves beyond the numerator limit, ties of the decimal rounding, fields that overflow.
    for x in (12.5, 25.5, 99.75, 999.5, 1234.5, 9999.5, 12345.5, -12.5, -999.5, -1234.5, -9999.5, -12345.5,
              0.03125, -0.03125, 0.09375, 0.0625, -0.0625, 0.1875, -0.6875):
        cases.append((f32(x), Fraction(x)))
    cases.append((f32(5 / 12), Fraction(5, 12)))
    for x in (0.1234, -0.1234, 0.0005, 3.14159, -2.71828):
        cases.append((f32(x), None))
    for _ in range(400):
        p, q = rng.randint(-200, 200), rng.randint(1, 40)
        cases.append((f32(p / q), Fraction(p, q)))
    out = []
    for x, r in cases:
        try:
            t24 = fraction_text(x, r, 24, 3, 9, 4)
            t9 = fraction_text(x, r, 9, 2, 7, 3)
        except ValueError:
            continue
        out.append("%s %s %s" % (g9(x), t24, t9))
    return out


def value_sigma_text(value, sigma):
    s = abs(sigma)
    tiny = f32(1e-7)
    if s < tiny:
        return None  # the value-alone form is checked in the C++ test
    n = 0
    scaled = s
    while scaled < 2.0:
        scaled = f32(scaled * 10.0)  # the exact product fits a double; one rounding to single
        n += 1
    r = int(Decimal(scaled).quantize(Decimal(1), rounding=ROUND_HALF_UP))
    t = fixed(value, n)
    t = t + "(" + str(r) + ")"
    return t if t.startswith("-") else " " + t


def value_sigma_cases(rng):
    out = []
    pairs = [(3.14159, 0.00042), (-0.5, 0.25), (1234.7, 12.3), (2.5, 2.0), (7.0, 1e-7), (0.125, 0.05),
             (0.125, 0.15), (-17.25, 0.0195), (1.0e5, 3.0e3), (-2.0, 7.5e-6), (0.0, 0.001)]
    for _ in range(600):
        digits = rng.randint(0, 5)
        value = rng.randint(-99999, 99999) / 10 ** digits
        sigma = 10 ** rng.uniform(-6.5, 3.5)
        pairs.append((value, sigma))
    for v, s in pairs:
        v, s = f32(v), f32(s)
        try:
            t = value_sigma_text(v, s)
        except ValueError:
            continue
        if t is not None:
            out.append("%s %s %s" % (g9(v), g9(s), t.strip() if t.startswith("-") else t[1:]))
    return out


def main():
    rng = random.Random(1104)
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "fractions.txt"), "w") as f:
        f.write("# x text24 text9 (made by scripts/make_text_fixtures.py)\n")
        f.write("\n".join(fraction_cases(rng)) + "\n")
    with open(os.path.join(OUT, "value_sigma.txt"), "w") as f:
        f.write("# value sigma text-without-its-leading-blank (made by scripts/make_text_fixtures.py)\n")
        f.write("\n".join(value_sigma_cases(rng)) + "\n")


if __name__ == "__main__":
    main()
