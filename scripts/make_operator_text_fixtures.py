#!/usr/bin/python3
"""Writes tests/symmetry/fixtures/operator_texts_cctbx.txt: how cctbx reads a table of operator
texts, for tests/symmetry/operator_text_test.cpp.

Source: cctbx (python3-cctbx) sgtbx.rt_mx(text, r_den=1, t_den=144): the integer rotation
(r().num(), row by row) and the translation (t().num() over t().den(), as reduced fractions), or
"refused" when cctbx raises (a rotation coefficient that is not an integer). The texts are those
that files and programs write: coefficients with "*" on either side of the letter ("x-2*z" as
cctbx itself writes a sheared basis), before it without a star, tabs and blanks inside, constants
written in pieces ("y+1/4+1/4"), decimals, and fractional coefficients, which an integer rotation
cannot hold. A tab is written "\\t" in the file.

Lines: text | r11 r12 r13 r21 r22 r23 r31 r32 r33 | t1 t2 t3   or   text | refused

Run: /usr/bin/python3 scripts/make_operator_text_fixtures.py
"""
from fractions import Fraction
from pathlib import Path

from cctbx import sgtbx

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests/symmetry/fixtures/operator_texts_cctbx.txt"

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
]


def verdict(text):
    try:
        op = sgtbx.rt_mx(text, r_den=1, t_den=144)
    except RuntimeError:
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


if __name__ == "__main__":
    main()
