#!/usr/bin/python3
"""Writes tests/examples/fixtures/p42mnm_operators.txt, the operators of P 42/m n m as cctbx's
sgtbx gives them, one x,y,z text a line: the tutorial test places rutile's atoms with them to
count the bonds about Ti in the viewer file (run by hand):

    /usr/bin/python3 scripts/make_rutile_operators.py
"""

from pathlib import Path

from cctbx import sgtbx

OUT = Path(__file__).resolve().parent.parent / "tests/examples/fixtures/p42mnm_operators.txt"

with OUT.open("w") as f:
    f.write("# P 42/m n m, the operators of cctbx.sgtbx (scripts/make_rutile_operators.py)\n")
    for op in sgtbx.space_group_info("P 42/m n m").group():
        f.write(op.as_xyz() + "\n")
