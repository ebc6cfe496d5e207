#!/usr/bin/python3
"""Writes tests/symview/fixtures/generator_classes.txt (run by hand):

    /usr/bin/python3 scripts/make_symview_generator_classes.py

Groups in frames other than their table setting (an origin shift, axes swapped), given by
generators as a user types them into Symview, with the crystal system, Laue class and point group
cctbx (sgtbx) gives the group. One line per case:
    hall|setting|generators, ";" between|crystal_system laue point
  generators   any_generator_set().non_primitive_generators of the group in the new frame plus
               its centring translations, as x,y,z texts
  the classes  crystal_system(), laue_group_type(), point_group_type()
The new frame is "axes;origin" read as new basis and shift, as Symview's Setting field reads it.
"""
import os

from cctbx import sgtbx

from make_symview_fixtures import setting_change

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "symview", "fixtures", "generator_classes.txt")

CASES = [("-P 2ybc", "a,b,c;1/4,1/4,1/4"), ("P 2 2", "-b,a,c;0,0,1/2"), ("-P 2 2ab", "a,b,c;1/4,0,1/8"),
         ("P 3", "a,b,c;1/3,2/3,0"), ("-I 4 2", "a,b,c;1/8,1/8,1/8"), ("P 6c", "a,b,c;0,0,1/4"),
         ("-P 4 2 3", "a,b,c;1/4,0,0"), ("P -2yc", "c,a,b;0,0,0"), ("-R 3 2\"", "a,b,c;1/6,1/6,1/6")]


def main():
    lines = ["# hall|setting|generators|crystal_system laue point"]
    for hall, setting in CASES:
        g = sgtbx.space_group(hall).change_basis(setting_change(setting))
        gs = sgtbx.any_generator_set(g)
        gens = [op.as_xyz() for op in gs.non_primitive_generators]
        gens += [sgtbx.rt_mx(g(i, 0, 0).t()).as_xyz() for i in range(1, g.n_ltr())]
        classes = f"{g.crystal_system()} {g.laue_group_type()} {g.point_group_type()}"
        lines.append(f"{hall}|{setting}|{';'.join(gens)}|{classes}")
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
