#!/usr/bin/python3
"""Writes tests/symview/fixtures/absences.txt (run by hand):

    /usr/bin/python3 scripts/make_symview_absences.py

For a table of groups typed in Symview and settings typed in its Setting field ("axes;origin", the
new basis in the old one and the new origin in old coordinates, read as make_symview_fixtures.py
reads them), cctbx's systematic absences of the group in that setting over the box |h|,|k|,|l| <= 6:
sgtbx.space_group_info(group).group().change_basis(setting), is_sys_absent((h, k, l)); and those of
its lattice alone, the reflections some centring translation t of the new cell (ltr) makes absent,
h.t not integral. Each is a bit string, h slowest and l fastest from -6 to 6, four bits to a hex
digit, the first reflection the highest bit, padded with zeros:

    case group | setting | complete
    absent HEX
    lattice HEX

complete is 0 where the group's zonal or serial conditions in the setting are ones the report's
table of glide planes and screw axes does not hold for its system: a glide or screw translation
along a doubled axis gives l=4n on a zone or row (R -3 c in a,b,2c: l=4n on the hexagonal zones;
P 21/c in a,2b,c: 0k0: k=4n), and a glide of a rotated cell stands on a zone the table has
none for (P 4/n b m in a-b,a+b,c: hhl: h=2n).
"""
import os
import sys

from cctbx import sgtbx

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_symview_fixtures import setting_change  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "symview", "fixtures", "absences.txt")
BOX = range(-6, 7)

# group, setting, complete
CASES = [
    ("P 1 21/c 1", "2a,b,c;0,0,0", 1),
    ("R -3 c", "a,b,2c;0,0,0", 0),
    ("P 21/c", "a,2b,c;0,0,0", 0),
    ("P 21/c", "a,b,2c;0,0,0", 0),
    ("P 21/c", "2a,2b,c;0,0,0", 0),
    ("P 21/c", "2a,2b,2c;0,0,0", 0),
    ("P 21/c", "a,b,c;1/4,0,0", 1),
    ("P -1", "3a,b,c;0,0,0", 1),
    ("P 1", "a,b,4c;0,0,0", 1),
    ("P 1", "a-b,a+b,c;0,0,0", 1),
    ("P 1", "a,b,a+b+2c;0,0,0", 1),
    ("P n m a", "3a,b,c;0,0,0", 1),
    ("P n m a", "a,2b,c;0,0,0", 0),
    ("C m c m", "a,b,2c;0,0,0", 0),
    ("I 4/m m m", "a,b,2c;0,0,0", 1),
    ("P 4/n b m", "a-b,a+b,c;0,0,0", 0),
    ("P m -3 m", "2a,2b,2c;0,0,0", 1),
    ("F m -3 m", "2a,2b,2c;0,0,0", 1),
    ("I a -3 d", "a,b,c;0,0,0", 1),
    ("R -3 m", "a,b,2c;0,0,0", 1),
    ("P 6/m m m", "2a,2b,2c;0,0,0", 1),
    ("P 63/m m c", "2a,2b,c;0,0,0", 1),
    ("P 3 1 2", "a,b,2c;0,0,0", 1),
]


def hex_bits(bits):
    bits = bits + [0] * (-len(bits) % 4)
    return "".join("%x" % (8 * bits[i] + 4 * bits[i + 1] + 2 * bits[i + 2] + bits[i + 3]) for i in range(0, len(bits), 4))


def main():
    lines = ["# case group | setting | complete / absent HEX / lattice HEX (h, k, l from -6 to 6, l fastest)"]
    for symbol, setting, complete in CASES:
        g = sgtbx.space_group_info(symbol).group().change_basis(setting_change(setting))
        ltr = [g(i, 0, 0).t().as_double() for i in range(g.n_ltr())]
        absent, lattice = [], []
        for h in BOX:
            for k in BOX:
                for l in BOX:
                    absent.append(int(g.is_sys_absent((h, k, l))))
                    lattice.append(int(any(abs(x - round(x)) > 1e-6 for x in (h * t[0] + k * t[1] + l * t[2] for t in ltr))))
        assert all(a >= b for a, b in zip(absent, lattice)), (symbol, setting)
        lines.append(f"case {symbol} | {setting} | {complete}")
        lines.append("absent " + hex_bits(absent))
        lines.append("lattice " + hex_bits(lattice))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
