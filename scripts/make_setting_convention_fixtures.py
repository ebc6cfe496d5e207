#!/usr/bin/python3
"""Writes the reference fixtures of the setting-convention test (run by hand after
scripts/make_setting_conventions.py):

    /usr/bin/python3 scripts/make_setting_convention_fixtures.py

Writes into tests/symmetry/fixtures/:
  conventions_groups.txt  per IT number, cctbx's Schoenflies symbol (spelled as the table spells
                          it: C5_2h for C2h^5) and spglib's full operator set of the "IT" setting
                          (unique axis b, cell choice 1; hexagonal axes; origin choice 2 where
                          there are two, whose rotations are those of origin choice 1), the
                          translations in 24ths.
Before writing, checks with exact fractions what the C++ test checks: every transformation of
halvane/symmetry/setting_conventions_data.h turns every rotation of its group into an integral
one (P R P^-1).
"""

import re
from fractions import Fraction as F
from pathlib import Path

import spglib
from cctbx import sgtbx

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "halvane/symmetry/setting_conventions_data.h"
FIXTURES = ROOT / "tests/symmetry/fixtures"
IT_CHOICES = ("", "b", "b1", "2", "H")


def schoenflies(n):
    head, serial = sgtbx.space_group_symbols(n).schoenflies().split("^")
    return f"{head[0]}{serial}" + (f"_{head[1:]}" if head[1:] else "")


def matrix_of(text):
    """The matrix P of an x,y,z transformation text (blanks ignored)."""
    rows = []
    for comp in text.replace(" ", "").split(","):
        row = [F(0)] * 3
        for sign, k, let in re.findall(r"([+-]?)(\d*)([xyz])", comp):
            row["xyz".index(let)] += (-1 if sign == "-" else 1) * int(k or 1)
        rows.append(row)
    return rows


def inverse(m):
    a, b, c = m[0]
    d, e, f = m[1]
    g, h, i = m[2]
    det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g)
    adj = [[e * i - f * h, c * h - b * i, b * f - c * e],
           [f * g - d * i, a * i - c * g, c * d - a * f],
           [d * h - e * g, b * g - a * h, a * e - b * d]]
    return [[v / det for v in row] for row in adj], det


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def main():
    rows = re.findall(r'^\s*\{"([^"]*)", "([^"]*)", "([^"]*)", "([^"]*)", "([^"]*)"\},  // (\d+)$',
                      DATA.read_text(), re.M)
    assert len(rows) == 230
    standard = {}
    for h in range(1, 531):
        t = spglib.get_spacegroup_type(h)
        if t["choice"] in IT_CHOICES and t["number"] not in standard:
            standard[t["number"]] = h
    assert sorted(standard) == list(range(1, 231))

    out = ["# Groups of the setting-convention test (scripts/make_setting_convention_fixtures.py).",
           "# G IT-number cctbx-Schoenflies spglib-Hall-number / O rotation (rows) and translation in 24ths."]
    checked = 0
    for sym, ml, ko, bc, za, n in rows:
        n = int(n)
        h = standard[n]
        d = spglib.get_symmetry_from_database(h)
        ops = []
        for rot, tr in zip(d["rotations"], d["translations"]):
            t = [F(v).limit_denominator(48) * 24 for v in tr]
            assert all(v.denominator == 1 for v in t)
            ops.append(([int(v) for v in rot.flatten()], [int(v) % 24 for v in t]))
        for text in (ml, ko, bc, za):
            P = matrix_of(text)
            Pi, det = inverse(P)
            assert det != 0, (n, text)
            for r, _ in ops:
                R = [[F(r[3 * i + j]) for j in range(3)] for i in range(3)]
                W = mul(mul(P, R), Pi)
                assert all(v.denominator == 1 for row in W for v in row), (n, text, r)
                checked += 1
        out.append(f"G {n} {schoenflies(n)} {h}")
        for r, t in sorted(ops):
            out.append("O " + " ".join(map(str, r + t)))
    FIXTURES.mkdir(parents=True, exist_ok=True)
    (FIXTURES / "conventions_groups.txt").write_text("\n".join(out) + "\n")
    print("rotations transformed and found integral:", checked)


if __name__ == "__main__":
    main()
