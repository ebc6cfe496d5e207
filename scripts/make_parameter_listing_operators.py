#!/usr/bin/python3
"""Writes tests/codes/fixtures/parameter_listing_operators.txt: the operators of Pnma (Hall
-P 2ac 2n) with lattice translations added, as cctbx's sgtbx.rt_mx writes them, for the
symmetry texts of the restraint listing.

Each line: the rotation (nine integers, row by row), the operator's translation reduced to
[0, 1) (mod_positive), the lattice translation d, then rt_mx(r, t + d).as_xyz().
Run from the repository root: /usr/bin/python3 scripts/make_parameter_listing_operators.py
"""
import os

from cctbx import sgtbx

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "tests", "codes", "fixtures", "parameter_listing_operators.txt")
HALL = "-P 2ac 2n"
SHIFTS = [(0, 0, 0), (0, 0, 1), (1, -1, 0), (-1, 0, 2), (-4, 4, -3)]


def main():
    lines = ["# Pnma operators plus lattice translations as cctbx rt_mx writes them: "
             "scripts/make_parameter_listing_operators.py"]
    for op in sgtbx.space_group(HALL):
        op = op.mod_positive()
        den = op.t().den()
        t = op.t().num()
        for d in SHIFTS:
            shifted = sgtbx.rt_mx(op.r(), sgtbx.tr_vec([t[i] + d[i] * den for i in range(3)], den))
            words = [str(v) for v in op.r().num()] + ["%.6f" % (v / den) for v in t] + [str(v) for v in d]
            lines.append(" ".join(words + [shifted.as_xyz()]))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote", OUT)


if __name__ == "__main__":
    main()
