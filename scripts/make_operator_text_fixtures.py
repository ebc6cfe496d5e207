#!/usr/bin/python3
"""Writes tests/symmetry/fixtures/operator_texts_cctbx.txt: how cctbx reads a table of operator
texts, for tests/symmetry/operator_text_test.cpp; and operator_lines_cctbx.txt: how it reads them
as the operator lines of a file, for that test and the CIF and SHELX readers' tests.

Source: cctbx (python3-cctbx) sgtbx.rt_mx(text, r_den=1, t_den=144): the integer rotation
(r().num(), row by row) and the translation (t().num() over t().den(), as reduced fractions), or
"refused" when cctbx raises (a rotation coefficient that is not an integer). The texts are those
that files and programs write: coefficients with "*" on either side of the letter ("x-2*z" as
cctbx itself writes a sheared basis), before it without a star, tabs and blanks inside, constants
written in pieces ("y+1/4+1/4"), decimals, and fractional coefficients, which an integer rotation
cannot hold; and texts cctbx's parser refuses ("unreadable"): two signs in a row ("--x", "x-1/-2"),
terms side by side without a sign ("x 1/2", "xy"), a sign with nothing after it. A tab is written
"\\t" in the file.

The lines file reads every text, and texts with a fourth field ("x,y,z,x") or translations off the
grid of 24ths ("z+1/48", "z+1/7", "z+0.1"), with t_den=24: the translations a setting can have. A
decimal within cctbx's tolerance of a 24th is that 24th ("z+0.3333"). Fractions cctbx rounds to 0
at that tolerance ("z+3/2147483648") are left out: the readers refuse them, as a written
denominator past 24 is no setting's.

Lines: text | r11 r12 r13 r21 r22 r23 r31 r32 r33 | t1 t2 t3   or   text | refused   or   text | unreadable

Run: /usr/bin/python3 scripts/make_operator_text_fixtures.py
"""
from fractions import Fraction
from pathlib import Path

from cctbx import sgtbx

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests/symmetry/fixtures/operator_texts_cctbx.txt"
LINES_OUT = ROOT / "tests/symmetry/fixtures/operator_lines_cctbx.txt"

TEXTS = [
    # "*" coefficients.
    "x-2*z,-y,-z", "X-2*Z,-Y,-Z", "2*x,y,z", "-2*x,y,z", "x*2,y,z", "-x*2,y,z", "x,y,z*2", "2 *x,y,z",
    "2* x,y,z", "x-1/2*2*z,y,z", "2/1*x,y,z", "-x,-y,2*x+z+1/2", "x+2*z+1/2,-y,z", "x-4*y,-y,-z+1/2",
    "-x+2*z+1/2,y,z+1/2", "12x,y,z", "x,y,z+2x", "x,y,z+x", "x+y-y,y,z",
    # Constants in pieces, before and after the letters, with "*" and decimals.
    "x,y+1/4+1/4,z", "x,y,1/2+z+1/4", "x,y,z+1/2+1/2", "x,y,2*1/2+z", "x,y,z+2*1/4", "x,y,z+3/4*2",
    "x,y,z+1/2*2", "x,y,-z+1/2*1", "x,y,z+1/4*1/2", "x+1/4+1/4,-y+1/4+1/4,z+1/4+1/4", "x,y,z+0.5",
    "x,y,z+.5", "x,y,z+0.25", "x,y,z+1.5/3", "x,y,z+ 1 /2", "-x+1/2,y,-z", "1/2-x,y,-z", "-1/2+x,y,z",
    "2x,y,z+1/12", "X-Y,X,Z+0.25", "x,-2y,z-3/4", "x+1/24,y+23/24,z", "+x,+y,+z",
    # Tabs and blanks.
    "x,\ty,z", "\tx,y,z+1/2", "x+1/2,\ty\t,-z", "x, y ,z", "-x+2*z+1/2,\t-y,z+1/2", "x - 2 * z , -y , -z",
    # Coefficients an integer rotation cannot hold.
    "1/2*y,x,z", "x+1/2*y,y,z", "x,y,-1/2*z", "x/2,y,z", "x,y,z+1/2x", "0.5*x,y,z",
    # Signs: one a term, never after "/" or at the end; terms joined by a sign or "*" only.
    "--x,-y,z", "+-x,y,z", "-+x,y,z", "++x,y,z", "x--1/2,y,z", "x+-1/2,y,z", "x-1/-2,y,z", "1/-2+x,y,z",
    "x,y,z+1/+2", "x,y,-z-1/-2", "x+,y,z", "x,y,z+", "-,y,z", "- x,y,z", "x 1/2,y,z", "x2,y,z", "xy,y,z",
    "x,y,z+1 2", "x 2,y,z", "x,y,z+1/ 2", "x,y,z+1.", "x,y,z+.", "x/1,y,z", "x,y,z+1/2/2", "2x*2,y,z",
    "x+2*y,y,z", "x,,z", "x+1/0,y,z", "x-1/2,y,z",
]

# Lines only: what no setting's operator is.
LINE_TEXTS = [
    "x,y,z,x", "x,y,z,", "-x,-y,z, x", "x,y,z+1/48", "x,y,z+1/7", "x,y,z+1/25", "x,y,z+0.1", "x,y,z+0.33",
    "x,y,z+0.3333", "x,y,z+0.042", "x,y,z+2/48", "x,y,z+1/12*1/2", "x,y,z+5/24", "-y+1/2,x,z+3/4",
    # The "*" that ends a field, as the control file's old notation writes it.
    "x*-y*z", "-y*x-y*z", "x+1/2*-y*z",
    # Whole cells: any number of them, until their 24ths pass 32 bits.
    "x+1000,y,z", "x,y,z-89478485", "x,y,z+89478486", "x,y,z+2147483648",
]


def verdict(text, t_den=144):
    try:
        op = sgtbx.rt_mx(text, r_den=1, t_den=t_den)
    except ValueError:  # the parser's
        return "unreadable"
    except RuntimeError:  # a value off the grid
        return "refused"
    assert op.r().den() == 1
    t = [Fraction(v, op.t().den()) for v in op.t().num()]
    return " ".join(str(v) for v in op.r().num()) + " | " + " ".join(str(v) for v in t)


def main():
    lines = ["# cctbx's rt_mx of each text (rotation row by row | translation), or refused; made by",
             "# scripts/make_operator_text_fixtures.py (a tab is written \\t)."]
    for text in TEXTS:
        lines.append(text.replace("\t", "\\t") + " | " + verdict(text))
    OUT.write_text("\n".join(lines) + "\n")
    lines = ["# cctbx's rt_mx of each text as a file's operator line, translations in 24ths (rotation row by",
             "# row | translation), or refused; made by scripts/make_operator_text_fixtures.py (a tab is written \\t)."]
    for text in TEXTS + LINE_TEXTS:
        lines.append(text.replace("\t", "\\t") + " | " + verdict(text, 24))
    LINES_OUT.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
