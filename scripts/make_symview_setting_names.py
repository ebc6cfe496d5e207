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
from fractions import Fraction

import numpy as np
from cctbx import sgtbx

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "symview", "fixtures", "setting_names.txt")

CASES = [("P 21/c", "-b,a,c;0,0,0"), ("P 21/c", "c,b,-a;0,0,0"), ("P n m a", "b,c,a;0,0,0"),
         ("P n m a", "c,a,b;0,0,0"), ("P n m a", "-c,b,a;0,0,0"), ("C m c m", "c,a,b;0,0,0"),
         ("P 21/c", "-b,a,c;0,0,1/2"), ("I 41/a m d", "a,b,c;0,1/4,-1/8"), ("P 4/n", "a,b,c;1/4,-1/4,0")]


def main():
    lines = ["# group | setting | cctbx's symbol | Hall symbol of the group in the setting (none: no table setting)"]
    for symbol, setting in CASES:
        axes, origin = setting.split(";")
        unit = {"a": np.array([1, 0, 0]), "b": np.array([0, 1, 0]), "c": np.array([0, 0, 1])}
        p_mat = np.array([eval(v, {}, unit) for v in axes.split(",")]).T
        shift = [Fraction(v) for v in origin.split(",")]
        m = sgtbx.rt_mx(sgtbx.rot_mx([int(v) for v in p_mat.flatten()], 1),
                        sgtbx.tr_vec([int(v * 24) for v in shift], 24))
        cb = sgtbx.change_of_basis_op(m.inverse())
        g = sgtbx.space_group_info(symbol).group().change_basis(cb)
        t = sgtbx.space_group_info(group=g).type()
        name = t.lookup_symbol()
        lines.append(f"{symbol} | {setting} | " + ("none" if "(" in name else f"{name} | {sgtbx.space_group_symbols(name).hall().strip()}"))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
