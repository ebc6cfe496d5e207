#!/usr/bin/python3
"""Writes tests/symview/fixtures/setting_wyckoff.txt (run by hand):

    /usr/bin/python3 scripts/make_symview_setting_wyckoff.py

For each group and change of setting as Symview's Setting field takes them ("b,c,a;1/4,0,0": the
new basis vectors a', b', c' in the old basis, then the new origin in old coordinates), the
special Wyckoff positions of cctbx's wyckoff_table in the group's setting carried into the new
one by the International Tables' rule: (a',b',c') = (a,b,c) P, x' = P^-1 (x - p).
  "case SYMBOL|SETTING", then "lattice N" and the N lattice translations of the new cell (new
  coordinates, in [0,1)), then per special position (letters from a, the general one left out)
  "orbit LETTER MULTIPLICITY N" and its N projections "r11 ... r33 t1 t2 t3": x' -> W' x' + w'
  onto each image of the position, W' = P^-1 S W S^-1 P from cctbx's special_op W and the
  group's operators S (w' as it comes, not reduced into the cell), multiplicity cctbx's times
  |det P|. Where the new setting is one of the table's (its operators those of a row of the
  committed halvane/symmetry/spacegroup_table_data.h), the letter is cctbx's there (sgtbx
  wyckoff_table of the group carried by cctbx's change_of_basis_op x' = P^-1 (x - p)), so that
  the setting reached this way is lettered as when it is typed; elsewhere the group's own
  letter, carried.
"""
import itertools
import os
import re
from fractions import Fraction

import numpy as np
from cctbx import crystal, sgtbx

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "symview", "fixtures", "setting_wyckoff.txt")

CASES = [
    ("P n m a", "b,c,a;0,0,0"),
    ("P n m a", "c,a,b;1/4,0,1/4"),
    ("P 21/c", "-a-c,b,a;0,0,0"),
    ("C m c m", "a,b,c;0,1/2,1/4"),
    ("I 4/m m m", "a+b,-a+b,c;0,0,0"),
    ("F m -3 m", "a,b,c;1/4,1/4,1/4"),
    ("P 63/m m c", "b,-a-b,c;0,0,1/2"),
]


def vector(word):
    v = np.zeros(3)
    for part in word.replace("-", "+-").split("+"):
        if not part:
            continue
        sign = -1.0 if part.startswith("-") else 1.0
        v["abc".index(part.lstrip("-")[-1])] += sign
    return v


def setting(text):
    axes, origin = text.split(";")
    p = np.array([vector(w) for w in axes.split(",")]).T  # columns: the new basis vectors
    o = np.array([float(Fraction(x)) for x in origin.split(",")])
    return p, o


def matrix(rt):
    r = np.array(rt.r().as_double()).reshape(3, 3)
    t = np.array(rt.t().as_double())
    return r, t


def operator_key(group):
    return ";".join(sorted(op.mod_positive().as_xyz() for op in group.all_ops()))


TABLE_KEYS = {operator_key(sgtbx.space_group(m.group(1).replace('\\"', '"'))) for m in re.finditer(
    r'^\s*\{\s*\d+, "[^"]*",\s+"((?:[^"\\]|\\.)*)",', open(os.path.join(ROOT, "halvane", "symmetry",
                                                                   "spacegroup_table_data.h")).read(), re.M)}


def xyz_text(r, t):
    """x' = r x + t as cctbx's x,y,z text."""
    rows = []
    for i in range(3):
        terms = []
        for j in range(3):
            c = Fraction(r[i][j]).limit_denominator(24)
            if c:
                terms.append(("%s*" % c if abs(c) != 1 else "-" if c < 0 else "") + "xyz"[j])
        c = Fraction(t[i]).limit_denominator(24)
        if c:
            terms.append(str(c))
        rows.append("+".join(terms).replace("+-", "-"))
    return ",".join(rows)


def reduced(t):
    t = np.round(t, 6) % 1.0
    t[np.isclose(t, 1.0)] = 0.0
    return t


def main():
    lines = ["# " + __doc__.strip().splitlines()[0]]
    for symbol, text in CASES:
        sgi = sgtbx.space_group_info(symbol)
        sg = sgi.group()
        p, o = setting(text)
        pinv = np.linalg.inv(p)
        det = abs(np.linalg.det(p))
        lines.append(f"case {symbol}|{text}")
        lattice = []
        for i in range(sg.n_ltr()):
            cv = np.array(sg(i, 0, 0).t().as_double())
            for n in itertools.product(range(-2, 3), repeat=3):
                v = reduced(pinv @ (cv + np.array(n)))
                if not any(np.allclose(v, u) for u in lattice):
                    lattice.append(v)
        lines.append(f"lattice {len(lattice)}")
        lines += [" ".join("%.6f" % x for x in v) for v in lattice]
        table = sgi.wyckoff_table()
        special = [table.position(k) for k in range(table.size()) if table.position(k).multiplicity() < sg.order_z()]
        cb = sgtbx.change_of_basis_op(sgtbx.rt_mx(xyz_text(pinv, -pinv @ o), "", 12, 144))
        moved = sgtbx.space_group_info(group=sg.change_basis(cb))
        moved_table = moved.wyckoff_table()
        cell = moved.any_compatible_unit_cell(volume=1000)
        site = crystal.special_position_settings(crystal.symmetry(unit_cell=cell, space_group=moved.group()),
                                                 min_distance_sym_equiv=0.01)

        def new_letter(pos):
            if operator_key(moved.group()) not in TABLE_KEYS:
                return pos.letter()
            point = cb.c() * (pos.special_op() * (0.1371, 0.2713, 0.3917))
            return moved_table.mapping(site.site_symmetry(point)).position().letter()

        for pos in sorted(special, key=new_letter):
            w_r, w_t = matrix(pos.special_op())
            projections = []
            for s in sg.all_ops():
                s_r, s_t = matrix(s)
                s_inv_r = np.linalg.inv(s_r)
                # S W S^-1 as an affine map, then into the new setting.
                r = s_r @ w_r @ s_inv_r
                t = s_r @ (w_r @ (-s_inv_r @ s_t) + w_t) + s_t
                r2 = pinv @ r @ p
                # Not reduced: a projection with fractional terms does not commute with lattice shifts.
                t2 = np.round(pinv @ (t + (r - np.eye(3)) @ o), 6)
                if not any(np.allclose(r2, a) and np.allclose(t2, b) for a, b in projections):
                    projections.append((r2, t2))
            lines.append(f"orbit {new_letter(pos)} {int(round(pos.multiplicity() * det))} {len(projections)}")
            for r2, t2 in projections:
                lines.append(" ".join("%.6f" % x for x in list(r2.flatten()) + list(t2)))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
