#!/usr/bin/python3
"""Reference fixtures of the pair-distribution program's text module (tests/pairdist/fixtures).

formulas.txt: formula|source|pymatgen's Composition (element amount ...), or "error" where it
  refuses the formula. Sources: the _chemical_formula_sum of every CIF under
  ../shared/data/structures (as written, blanks kept), then nested and hydrated formulas.
text_values.txt: text|DP|SP|I8|I4, each "status value": Python's float of the first blank- or
  comma-separated field; status 3 when the text holds E or e and ends in no digit, 15 out of
  the kind's range (SP |x| > largest float32, I4 |x| > 2147483647, I8 |x| >= 2**63, integers of
  NaN), "neg" no field, "pos" no number. SP: numpy.float32 of the float; integers rounded
  halves away from zero on the exact binary value (decimal.Decimal).
Run: /usr/bin/python3 scripts/make_pairdist_fixtures.py
"""
import decimal
import math
import os
import random
import re
import shlex

import numpy
from pymatgen.core import Composition

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "pairdist", "fixtures")
STRUCTURES = os.path.join(ROOT, "..", "shared", "data", "structures")

EXTRA = [
    "Mg(Al(OH)2)3", "((H2O)2)3", "(NH4)2SO4", "Ca3(PO4)2", "K2(SO4)(H2O)6", "CuSO4(H2O)5",
    "MgSO4(H2O)7", "Na2CO3(H2O)10", "KAl(SO4)2(H2O)12", "Ca(OH)2", "Fe0.5Mn0.5O", "Ba2YCu3O7",
    "Ca5(PO4)3(OH)", "Mg3Si4O10(OH)2", "Al2Si2O5(OH)4", "K(Mg3)(AlSi3O10)(OH)2", "(CH3)4NCl",
    "Ca Ti O3", "Fe2 O3", "Li0.5 Fe2.5 O4", "2H2O", "Ca(2H2O)", "(H2O", "H2O)", "Fe1.2.3", "O.",
]


def cif_formulas():
    for name in sorted(os.listdir(STRUCTURES)):
        path = os.path.join(STRUCTURES, name)
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = re.match(r"\s*_chemical_formula_sum\s+(.*)$", line)
                if m:
                    yield shlex.split(m.group(1))[0] if m.group(1).strip() else "", name


def composition(formula):
    try:
        c = Composition(formula)
    except Exception:  # pymatgen refuses it
        return "error"
    return " ".join("%s %.10g" % (str(e), a) for e, a in c.items())


def value_fields(text):
    n = len(text.rstrip(" "))
    if re.search("[Ee]", text[:n]) and not text[n - 1].isdigit():
        return ["3", "3", "3", "3"]
    fields = [f for f in re.split(r"[ ,]+", text.strip(" ")) if f != ""]
    if not fields:
        return ["neg"] * 4
    try:
        x = float(fields[0])
    except ValueError:
        return ["pos"] * 4
    out = ["0 %r" % x]
    out.append("15" if abs(x) > 3.4028234663852886e38 else "0 %r" % float(numpy.float32(x)))

    def integer(limit_ok):
        if math.isnan(x) or not limit_ok(abs(x)):
            return "15"
        return "0 %d" % int(decimal.Decimal(x).quantize(decimal.Decimal(1), rounding=decimal.ROUND_HALF_UP))
    out.append(integer(lambda a: a < 2.0 ** 63))
    out.append(integer(lambda a: a <= 2147483647))
    return out


def value_texts():
    rng = random.Random(41206)
    texts = ["0", "-0", "1", "12", "2.5", "-2.5", "0.5", "-0.5", "1.5", "3.5", "1.5e3", "1.5E+03", "3e9", "-3e9",
             "1e39", "-1e39", "3.4028234663852886e38", "3.4028235e38", "3.4028236e38", "1e-46", "1e400",
             "2147483647", "2147483647.4", "2147483648", "-2147483647", "-2147483648", "2147483646.5",
             "9223372036854775807", "9223372036854775808", "-9223372036854775808", "9.2233720368547748e18",
             "0.49999999999999994", "4503599627370495.5", "4503599627370497", "nan", "inf", "-inf", "Infinity",
             "1.5E", "2.0e+", "e", "abc", "1.2.3", "12abc", "1;5", "x1", "1,5", "  7  8", "", "     ", ".5", "5.",
             "+5", "1e5 x", "0.1", "0.2", "0.3", "1e-5", "123456789012345678901234567890"]
    for _ in range(300):
        x = rng.choice([rng.uniform(-10, 10), rng.uniform(-1e10, 1e10), 10 ** rng.uniform(-40, 40),
                        -(10 ** rng.uniform(-40, 40)), rng.randint(-2 ** 40, 2 ** 40) + 0.5,
                        rng.randint(-3000, 3000) / 2])
        form = rng.choice(["%r", "%.3f", "%.6e", "%.17g", "%E", "%.0f"])
        texts.append(form % x)
    return texts


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "formulas.txt"), "w") as f:
        f.write("# Made by scripts/make_pairdist_fixtures.py: formula|source|pymatgen Composition or error\n")
        for formula, source in list(cif_formulas()) + [(e, "nested/hydrated") for e in EXTRA]:
            f.write("%s|%s|%s\n" % (formula, source, composition(formula)))
    with open(os.path.join(OUT, "text_values.txt"), "w") as f:
        f.write("# Made by scripts/make_pairdist_fixtures.py: text|DP|SP|I8|I4 as 'status value' (Python float, int)\n")
        for t in value_texts():
            f.write("%s|%s\n" % (t, "|".join(value_fields(t))))


if __name__ == "__main__":
    main()
