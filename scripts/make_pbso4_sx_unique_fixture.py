#!/usr/bin/python3
"""Writes tests/engine/fixtures/pbso4_sx_unique_cctbx.txt: the unique reflections of the
single-crystal calculation tests/engine/fixtures/pbso4_sx.pcr (PbSO4, P n m a, its cell, 0.95
Angstrom, 2theta from 2 to 40 degrees), as cctbx lists them in its asymmetric unit of mmm, the
systematic absences left out (run by hand, once):

    /usr/bin/python3 scripts/make_pbso4_sx_unique_fixture.py

Rows: h k l.
"""

import math
from pathlib import Path

from cctbx import crystal, miller

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests/engine/fixtures/pbso4_sx_unique_cctbx.txt"
CS = crystal.symmetry(unit_cell=(8.48, 5.398, 6.958, 90, 90, 90), space_group_symbol="P n m a")
LAMBDA = 0.95


def d_at(two_theta):
    return LAMBDA / (2.0 * math.sin(math.radians(two_theta / 2.0)))


def main():
    indices = miller.build_set(CS, anomalous_flag=False, d_min=d_at(40.0), d_max=d_at(2.0)).indices()
    rows = sorted(tuple(h) for h in indices)
    lines = ["# h k l: unique reflections of pbso4_sx.pcr; written by scripts/make_pbso4_sx_unique_fixture.py"]
    lines += ["%d %d %d" % h for h in rows]
    OUT.write_text("\n".join(lines) + "\n")
    print(len(rows), "reflections")


if __name__ == "__main__":
    main()
