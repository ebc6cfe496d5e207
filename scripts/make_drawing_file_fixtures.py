#!/usr/bin/python3
"""Writes tests/engine/fixtures/drawing_file_groups.txt: the full operator list of a few space
groups (rotation rows, translation in twelfths reduced into [0, 1)), for the test that regenerates
the list from the SYMM and DUPL lines of a Schakal file.

Source: cctbx.sgtbx (space_group_info(symbol).group(), every operator of the group).
Run: /usr/bin/python3 scripts/make_drawing_file_fixtures.py
"""
import os

from cctbx import sgtbx

# (symbol for the library, symbol for cctbx)
GROUPS = [
    ("P -1", "P -1"),
    ("P 21/c", "P 1 21/c 1"),
    ("C 2/c", "C 1 2/c 1"),
    ("P n m a", "P n m a"),
    ("P 21 21 21", "P 21 21 21"),
    ("A b a 2", "A b a 2"),
    ("I -4 2 d", "I -4 2 d"),
    ("R -3 m", "R -3 m :H"),
    ("P 63 m c", "P 63 m c"),
    ("F m -3 m", "F m -3 m"),
    ("I a -3 d", "I a -3 d"),
]


def main():
    out = []
    for ours, theirs in GROUPS:
        g = sgtbx.space_group_info(theirs).group()
        ops = []
        for op in g.all_ops():
            r = op.r().num()
            t = [int(round(x * 12)) % 12 for x in op.t().as_double()]
            ops.append(" ".join(str(v) for v in list(r) + t))
        out.append("group %s|%d" % (ours, len(ops)))
        out.extend(sorted(ops))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "engine", "fixtures",
                        "drawing_file_groups.txt")
    with open(path, "w") as f:
        f.write("# 'group symbol|count', then one operator a line: R row by row, t in twelfths;\n")
        f.write("# written by scripts/make_drawing_file_fixtures.py\n")
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
