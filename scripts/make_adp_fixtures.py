#!/usr/bin/python3
"""Writes tests/symmetry/fixtures/adp_point_groups.txt: for every distinct point group met among
the space-group settings, its rotations and the number of independent components of a
reciprocal-space rank-2 tensor (beta) that it leaves invariant.

Sources: settings from cctbx sgtbx.space_group_symbol_iterator; rotations from
sgtbx.space_group(hall).build_derived_point_group(); free-parameter counts from
sgtbx.tensor_rank_2_constraints(space_group, reciprocal_space=True).n_independent_params().
Also every single rotation of those groups with the count of the group it generates (cyclic).
Run: /usr/bin/python3 scripts/make_adp_fixtures.py
"""
import os
from cctbx import sgtbx


def rotations(group):
    out = []
    for op in group:
        r = op.r()
        assert r.den() == 1
        out.append(tuple(int(v) for v in r.num()))
    return sorted(set(out))


def count(group):
    return sgtbx.tensor_rank_2_constraints(space_group=group, reciprocal_space=True).n_independent_params()


def main():
    groups = {}
    singles = {}
    for symbol in sgtbx.space_group_symbol_iterator():
        g = sgtbx.space_group(symbol.hall()).build_derived_point_group()
        rots = rotations(g)
        key = tuple(rots)
        if key not in groups:
            groups[key] = (symbol.hall().strip(), count(g))
        for r in rots:
            if r not in singles:
                cyc = sgtbx.space_group()
                cyc.expand_smx(sgtbx.rt_mx(sgtbx.rot_mx(r, 1)))
                singles[r] = count(cyc)
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "tests", "symmetry", "fixtures", "adp_point_groups.txt")
    with open(path, "w") as f:
        f.write("# Point groups of the settings and their free beta components: scripts/make_adp_fixtures.py (cctbx)\n")
        f.write("# G <hall> <number of rotations> <free>, then R lines of nine integers (rows)\n")
        f.write("# S <nine integers> <free components under the cyclic group of that rotation>\n")
        for key, (hall, n) in groups.items():
            f.write("G %s %d %d\n" % (hall.replace(" ", "_"), len(key), n))
            for r in key:
                f.write("R " + " ".join(str(v) for v in r) + "\n")
        for r, n in sorted(singles.items()):
            f.write("S " + " ".join(str(v) for v in r) + " %d\n" % n)


if __name__ == "__main__":
    main()
