#!/usr/bin/python3
"""Writes tests/symmetry/fixtures/wyckoff_settings.txt: cctbx's special Wyckoff positions of every
setting of the space-group table, the settings the Wyckoff table lists and those the builder
carries from their reference setting alike.

Source: cctbx (python3-cctbx), sgtbx.space_group_info of the row's Hall symbol (from the
committed halvane/symmetry/spacegroup_table_data.h), its wyckoff_table(): per position, in the
order of cctbx's letters, the letter, the multiplicity in the setting's cell (centrings counted)
and the special operator, the projection of any point onto the position.

Line format:
  S row count                    table row (from 1) and its number of special positions
  P letter multiplicity s11 s12 s13 s21 s22 s23 s31 s32 s33 t1 t2 t3   (6 decimals at most)
Run: /usr/bin/python3 scripts/make_wyckoff_setting_fixtures.py
"""
import re
from pathlib import Path

from cctbx import sgtbx

ROOT = Path(__file__).resolve().parent.parent
TABLE = ROOT / "halvane/symmetry/spacegroup_table_data.h"
OUT = ROOT / "tests/symmetry/fixtures/wyckoff_settings.txt"


def number(v):
    text = ("%.6f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def main():
    halls = [m.group(1).replace('\\"', '"') for m in
             re.finditer(r'^\s*\{\s*\d+, "[^"]*",\s+"((?:[^"\\]|\\.)*)",', TABLE.read_text(), re.M)]
    assert len(halls) == 612
    lines = ["# cctbx's special Wyckoff positions of every table setting; made by",
             "# scripts/make_wyckoff_setting_fixtures.py (see it for the columns)."]
    for row, hall in enumerate(halls, start=1):
        group = sgtbx.space_group(hall)
        table = sgtbx.space_group_info(group=group).wyckoff_table()
        # cctbx lists the general position first and letter a last.
        special = [table.position(k) for k in range(table.size() - 1, 0, -1)]
        lines.append("S %d %d" % (row, len(special)))
        for p in special:
            op = p.special_op()
            values = list(op.r().as_double()) + list(op.t().as_double())
            lines.append("P %s %d " % (p.letter(), p.multiplicity()) + " ".join(number(v) for v in values))
    OUT.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
