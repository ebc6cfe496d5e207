#!/usr/bin/python3
"""Reference data for the site-tensor constraints, the cell-atom expansion and the group of a
propagation vector: every row of the setting table.

Run with /usr/bin/python3 (Debian's python3-cctbx); writes
tests/crystal/fixtures/constraints_sites.txt and tests/crystal/fixtures/kvec_stars.txt.

Input: the Hall symbols of the rows of halvane/symmetry/spacegroup_table_data.h.

Sources, column by column:
- constraints_sites.txt: for every Wyckoff position of the group (cctbx.sgtbx.wyckoff_table of the
  row's Hall symbol), its representative special operator applied to generic x, y, z and reduced
  into [0, 1); the site multiplicity in the conventional cell and the number of independent
  components of a symmetric tensor transforming as R T R^T (cctbx site_symmetry with
  adp_constraints, i.e. the constraints on u_star); the order of the site stabiliser as the group
  order over the multiplicity.
- kvec_stars.txt: for a fixed list of propagation vectors, the point-group rotations of the group
  (cctbx all_ops), k.R for each, and equivalence modulo the reciprocal lattice of the centred cell
  (k1 - k2 integral and (k1 - k2).c integral for every centring vector c of cctbx): the number of
  arms of the star with one vector per arm, the order of the little co-group, and whether k is
  equivalent to -k.

Line format:
  constraints_sites.txt:  G row hall symbol  /  S letter multiplicity stabiliser_order n_free x y z
  kvec_stars.txt:         G row hall symbol  /  K k1 k2 k3 n_arms n_little minus_k(0/1)
                          A a1 a2 a3  (one line per arm, after its K line)
  Components of k and of the arms are exact fractions ("1/3", "-1/2", "0").
"""

import re
from fractions import Fraction as F
from pathlib import Path

from cctbx import crystal, sgtbx

ROOT = Path(__file__).resolve().parent.parent
TABLE = ROOT / "halvane/symmetry/spacegroup_table_data.h"
OUT = ROOT / "tests/crystal/fixtures"

C_STRING = r'"((?:[^"\\]|\\.)*)"'
ROW = re.compile(r"\{\s*(\d+),\s*" + C_STRING + r",\s*" + C_STRING + r",\s*(\d+),\s*(\d+),")

GENERIC = (F(1234, 10000), F(2345, 10000), F(3456, 10000))

KVECS = [
    (0, 0, 0), (F(1, 2), 0, 0), (0, F(1, 2), 0), (0, 0, F(1, 2)), (F(1, 2), F(1, 2), 0), (F(1, 2), 0, F(1, 2)),
    (0, F(1, 2), F(1, 2)), (F(1, 2), F(1, 2), F(1, 2)), (1, 0, 0), (0, 0, 1), (1, 1, 1), (F(1, 3), F(1, 3), 0),
    (F(1, 3), F(1, 3), F(1, 2)), (F(1, 4), F(1, 4), F(1, 4)), (F(1, 10), 0, 0), (0, F(1, 10), 0),
    (0, 0, F(3, 10)), (F(1, 10), F(1, 10), 0), (F(1, 10), F(1, 10), F(1, 10)), (F(1, 10), F(2, 10), F(3, 10)),
    (F(1, 10), 0, F(1, 2)), (0, 0, F(3, 2)), (F(1, 2), 1, 0),
]


def unescape(s):
    return s.replace('\\"', '"').replace("\\\\", "\\")


def table_rows():
    rows = []
    for m in ROW.finditer(TABLE.read_text()):
        rows.append((int(m.group(1)), unescape(m.group(3)).strip()))
    assert len(rows) == 612, len(rows)
    return rows


def reduce01(v):
    return tuple(x - (x.numerator // x.denominator) for x in v)


def apply_special(op, v):
    r = [F(x, op.r().den()) for x in op.r().num()]
    t = [F(x, op.t().den()) for x in op.t().num()]
    return tuple(sum(r[3 * i + j] * v[j] for j in range(3)) + t[i] for i in range(3))


def sites(group, sgi):
    cell = sgi.any_compatible_unit_cell(volume=1000)
    settings = crystal.special_position_settings(crystal.symmetry(unit_cell=cell, space_group_info=sgi),
                                                 min_distance_sym_equiv=0.01)
    table = sgi.wyckoff_table()
    out = []
    for i in range(table.size()):
        pos = table.position(i)
        x = reduce01(apply_special(pos.special_op(), GENERIC))
        ss = settings.site_symmetry([float(c) for c in x])
        assert ss.multiplicity() == pos.multiplicity(), (sgi, pos.letter())
        n_free = ss.adp_constraints().n_independent_params()
        out.append((pos.letter(), pos.multiplicity(), group.order_z() // pos.multiplicity(), n_free, x))
    return out


def star(group, k):
    rotations = []
    for op in group.all_ops():
        r = op.r().num()
        if r not in rotations:
            rotations.append(r)
    centring = [tuple(F(x, t.den()) for x in t.num()) for t in (group(i, 0, 0).t() for i in range(group.n_ltr()))]

    def equivalent(a, b):
        d = [a[i] - b[i] for i in range(3)]
        if any(x.denominator != 1 for x in d):
            return False
        return all(sum(d[i] * c[i] for i in range(3)).denominator == 1 for c in centring)

    def image(r):
        return tuple(sum(k[i] * r[3 * i + j] for i in range(3)) for j in range(3))

    arms, little = [], 0
    for r in rotations:
        kr = image(r)
        if equivalent(kr, k):
            little += 1
        if not any(equivalent(kr, a) for a in arms):
            arms.append(kr)
    minus = equivalent(k, tuple(-x for x in k))
    assert len(arms) * little == len(rotations)
    return arms, little, minus


def fmt(x):
    return f"{float(x):.9f}"


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    lines_s = ["# Wyckoff sites of every setting from cctbx, written by scripts/make_kvec_fixtures.py."]
    lines_k = ["# Stars of propagation vectors of every setting from cctbx, written by scripts/make_kvec_fixtures.py."]
    for row, hall in table_rows():
        sgi = sgtbx.space_group_info(symbol="Hall: " + hall)
        group = sgi.group()
        lines_s.append(f"G {row} {hall}")
        for letter, mult, order, n_free, x in sites(group, sgi):
            lines_s.append(f"S {letter} {mult} {order} {n_free} " + " ".join(fmt(c) for c in x))
        lines_k.append(f"G {row} {hall}")
        for k in KVECS:
            k = tuple(F(c) for c in k)
            arms, little, minus = star(group, k)
            lines_k.append("K " + " ".join(str(c) for c in k) + f" {len(arms)} {little} {int(minus)}")
            for a in arms:
                lines_k.append("A " + " ".join(str(c) for c in a))
    (OUT / "constraints_sites.txt").write_text("\n".join(lines_s) + "\n")
    (OUT / "kvec_stars.txt").write_text("\n".join(lines_k) + "\n")


if __name__ == "__main__":
    main()
