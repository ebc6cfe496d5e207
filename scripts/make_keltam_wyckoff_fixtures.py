#!/usr/bin/python3
"""Writes tests/keltam/fixtures/wyckoff_cctbx.txt, cctbx's special Wyckoff positions of the
standard setting of every space group, against which the calculator's derivation of the
positions from the operators is checked:

    /usr/bin/python3 scripts/make_keltam_wyckoff_fixtures.py

One block per group:
    group <IT number> <order with centring> <count of special positions> <Hall symbol>
    ops <every operator of the group, centring included, as x,y,z texts>
then one line per special position (the general position left out):
    <multiplicity> <letter> <12 numbers: the special operator, rotation by rows, then translation>
The special operator projects any point onto the position's set of points, so a point p lies on
the position when some image g p of it satisfies S (g p) = g p modulo the lattice (g p taken
at the lattice translate that S projects onto).

Then the same block, headed "setting" instead of "group", for each Hall symbol of SETTINGS:
groups the calculator's table spells otherwise, whose IT number and positions cctbx gives.
"""

from pathlib import Path

from cctbx import sgtbx

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests/keltam/fixtures/wyckoff_cctbx.txt"
SETTINGS = ["-C 2a 2ac"]


def number(x):
    s = f"{x:.6f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def main():
    lines = ["# cctbx: special Wyckoff positions of the 230 standard settings "
             "(scripts/make_keltam_wyckoff_fixtures.py)"]
    infos = [("group", sgtbx.space_group_info(number=n), None) for n in range(1, 231)]
    infos += [("setting", sgtbx.space_group_info(symbol="Hall: " + h), h) for h in SETTINGS]
    for head, info, hall in infos:
        n = info.type().number()
        group = info.group()
        table = info.wyckoff_table()
        special = [table.position(i) for i in range(table.size()) if table.position(i).multiplicity() < group.order_z()]
        hall = hall or info.type().hall_symbol().strip()
        lines.append(f"{head} {n} {group.order_z()} {len(special)} {hall}")
        lines.append("ops " + " ".join(op.as_xyz() for op in group.all_ops()))
        for p in special:
            op = p.special_op()
            r = op.r().as_double()
            t = op.t().as_double()
            lines.append(f"{p.multiplicity()} {p.letter()} " + " ".join(number(v) for v in list(r) + list(t)))
    OUT.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
