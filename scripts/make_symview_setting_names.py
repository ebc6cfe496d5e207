#!/usr/bin/python3
"""Writes tests/symview/fixtures/setting_names.txt (run by hand):

    /usr/bin/python3 scripts/make_symview_setting_names.py

For a table of groups and settings typed in Symview's Setting field ("axes;origin", the new basis
in the old one and the new origin in old coordinates), cctbx's symbol of the group in that setting:
sgtbx.space_group_info of the group changed by the inverse of the setting, its type's
lookup_symbol(), and the Hall symbol of that table setting (space_group_symbols). A symbol with
a change of basis in parentheses names no table setting and is
written "none".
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
         ("P 21/c", "-b,a,c;0,0,1/2"), ("I 41/a m d", "a,b,c;0,1/4,-1/8"), ("P 4/n", "a,b,c;1/4,-1/4,0")]


def main():
    lines = ["# group | setting | cctbx's symbol | Hall symbol of the group in the setting (none: no table setting)"]
    for symbol, setting in CASES:
        g = sgtbx.space_group_info(symbol).group().change_basis(setting_change(setting))
        t = sgtbx.space_group_info(group=g).type()
        name = t.lookup_symbol()
        lines.append(f"{symbol} | {setting} | " + ("none" if "(" in name else f"{name} | {sgtbx.space_group_symbols(name).hall().strip()}"))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
