#!/usr/bin/python3
"""Writes tests/symview/fixtures/setting_names.txt (run by hand):

    /usr/bin/python3 scripts/make_symview_setting_names.py

For a table of groups and settings typed in Symview's Setting field ("axes;origin", the new basis
in the old one and the new origin in old coordinates), cctbx's symbol of the group in that setting:
sgtbx.space_group_info of the group changed by the inverse of the setting, its type's
lookup_symbol(), and the Hall symbol of that table setting (space_group_symbols), then the
group's operators (all_ops(), mod_positive, ";" between).

Where cctbx's symbol holds a change of basis in parentheses no table setting is the group, which
is then named in its own terms: the symbol typed and the Hall symbol of its group, each followed by
"(x,y,z)" with the new coordinates in terms of the old (x' = P^-1 (x - p), cctbx's change of
basis). cctbx reads both texts (space_group_info, space_group) as the group of the operators
listed, which this script asserts.
"""
import os
import sys

from cctbx import sgtbx

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_symview_fixtures import setting_change  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "symview", "fixtures", "setting_names.txt")

CASES = [("P 21/c", "-b,a,c;0,0,0"), ("P 21/c", "c,b,-a;0,0,0"), ("P n m a", "b,c,a;0,0,0"),
         ("P n m a", "c,a,b;0,0,0"), ("P n m a", "-c,b,a;0,0,0"), ("C m c m", "c,a,b;0,0,0"),
         ("P 21/c", "-b,a,c;0,0,1/2"), ("I 41/a m d", "a,b,c;0,1/4,-1/8"), ("P 4/n", "a,b,c;1/4,-1/4,0"),
         # Named by no table setting.
         ("F m -3 m", "a,b,c;1/4,1/4,1/4"), ("P 21/c", "a,b,c;1/4,0,0"), ("P n m a", "a,b,c;0,0,1/4"),
         ("P 21/c", "-b,a,c;0,0,1/4"), ("P 4 m m", "a,b,c;1/2,0,0"), ("P n m a", "b,c,a;1/4,0,0")]


def main():
    lines = ["# group | setting | cctbx's symbol | Hall symbol of the group in the setting | its operators"]
    for symbol, setting in CASES:
        change = setting_change(setting)
        g = sgtbx.space_group_info(symbol).group().change_basis(change)
        name = sgtbx.space_group_info(group=g).type().lookup_symbol()
        if "(" in name:
            typed = sgtbx.space_group_info(symbol).type().lookup_symbol()
            own = " (" + change.c().as_xyz() + ")"
            name = symbol + own
            hall = sgtbx.space_group_symbols(typed).hall().strip() + own
            assert sgtbx.space_group_info(name).group() == g and sgtbx.space_group(hall) == g, (symbol, setting)
        else:
            hall = sgtbx.space_group_symbols(name).hall().strip()
        ops = ";".join(op.mod_positive().as_xyz() for op in g.all_ops())
        lines.append(f"{symbol} | {setting} | {name} | {hall} | {ops}")
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
