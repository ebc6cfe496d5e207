#!/usr/bin/python3
"""Reference data for the space-group builder tests: every row of the setting table.

Run with /usr/bin/python3 (Debian's python3-cctbx); writes
tests/symmetry/fixtures/sg_groups.txt and tests/symmetry/fixtures/sg_wyckoff.txt.

Inputs (what the library compiles): the rows of halvane/symmetry/spacegroup_table_data.h (IT
number, Hermann-Mauguin and Hall symbols) and the representative triplets of
halvane/symmetry/wyckoff_table_data.h.

Sources, column by column:
- every operator of the group (rotation, translation in 24ths reduced into [0,1)), the centring
  vectors, the order, centrosymmetry and the position of the inversion: cctbx.sgtbx.space_group of
  the row's Hall symbol (cctbx's own Hall parser);
- the Laue class and point group: cctbx's laue_group_type() and point_group_type(), with the
  setting variant this library names chosen here from the rotations present (mm2/2mm/m2m by the
  axis of the 2-fold, -42m/-4m2 by the mirror x->-x (by the diagonal one in a C or F cell, turned
  45 degrees from the P cell whose axes the name refers to), 312/32, 31m/3m, -31m/-3m1 by the 2-fold
  -y,-x,-z, -62m/-6m2 by the 2-fold y,x,-z; trigonal groups on rhombohedral axes get "-3 R" and
  "-3m R"); checked here against the codes of the setting table, and a disagreement stops the script;
- the crystal system: from the IT number ranges;
- the generator input of the "GEN" test: cctbx's coset representatives of the group modulo its
  centring (operators g(0, inversion, i) written by cctbx), the centring translations and the
  inversion, shuffled with a fixed seed;
- the Wyckoff references: each table triplet at generic values of x, y, z; cctbx.sgtbx.site_symmetry
  gives its multiplicity, and the order of the site stabiliser is the group order over it.

Line format (symbols are the rest of their line after the two-character tag):
  G row it system centring_kind lattice n_centring order laue point_group
  H hall symbol
  M Hermann-Mauguin symbol of the row
  C c1 c2 c3                     inversion centre in 24ths (centring kind 0 only)
  L t1 t2 t3                     a centring vector in 24ths
  O r11 r12 r13 r21 r22 r23 r31 r32 r33 t1 t2 t3   (t in 24ths)
  X x,y,z text                   one text of the "GEN" input
sg_wyckoff.txt:
  W symbol-row count             the first table row carrying the Wyckoff entry's symbol
  P index multiplicity stabiliser_order x y z      generic point of the triplet (9 decimals)
"""

import random
import re
from fractions import Fraction as F
from pathlib import Path

from cctbx import sgtbx

ROOT = Path(__file__).resolve().parent.parent
TABLE = ROOT / "halvane/symmetry/spacegroup_table_data.h"
WYCKOFF = ROOT / "halvane/symmetry/wyckoff_table_data.h"
OUT = ROOT / "tests/symmetry/fixtures"

LAUE = ["-1", "2/m", "mmm", "4/m", "4/mmm", "-3 R", "-3m R", "-3", "-3m1", "-31m", "6/m", "6/mmm", "m-3",
        "m-3m", "m3", "m3m"]
POINT = ["1", "-1", "2", "m", "2/m", "222", "mm2", "m2m", "2mm", "mmm", "4", "-4", "4/m", "422", "4mm", "-42m",
         "-4m2", "4/mmm", "3", "-3", "32", "3m", "-3m", "312", "31m", "-31m", "6", "-6", "6/m", "622", "6mm",
         "-62m", "-6m2", "6/mmm", "23", "m-3", "432", "-43m", "m-3m", "m3", "m3m"]

C_STRING = r'"((?:[^"\\]|\\.)*)"'
ROW = re.compile(r"\{\s*(\d+),\s*" + C_STRING + r",\s*" + C_STRING + r",\s*(\d+),\s*(\d+),")


def unescape(s):
    return s.replace('\\"', '"').replace("\\\\", "\\")


def table_rows():
    rows = []
    for m in ROW.finditer(TABLE.read_text()):
        # The builder spells the bca setting of C c c m B B M B (halvane/symmetry/spacegroup_table.cpp).
        hm = "B B M B" if m.group(2) == "B A M B" else unescape(m.group(2))
        rows.append((int(m.group(1)), hm, unescape(m.group(3)), int(m.group(4)), int(m.group(5))))
    assert len(rows) == 612, len(rows)
    return rows


def wyckoff_entries():
    src = WYCKOFF.read_text()
    out = []
    for m in re.finditer(r'\{"([^"]*)", (\d+), \{([^}]*)\}\}', src):
        texts = re.findall(r'"([^"]*)"', m.group(3))
        assert len(texts) == int(m.group(2)), m.group(1)
        out.append((m.group(1), texts))
    assert len(out) == 273, len(out)
    return out


def system_of(number):
    for last, s in ((2, 1), (15, 2), (74, 3), (142, 4), (167, 5), (194, 6), (230, 7)):
        if number <= last:
            return s
    raise ValueError(number)


def mat(text):
    return sgtbx.rt_mx(text).r().num()


R_DIAG_2Y = mat("-y,-x,-z")
R_DIAG_2Z = mat("y,x,-z")
M_X = mat("-x,y,z")
MIRROR_YX = mat("y,x,z")
TWO = {mat("-x,-y,z"): "mm2", mat("x,-y,-z"): "2mm", mat("-x,y,-z"): "m2m"}


def hexagonal(rotations):
    for r in rotations:
        for j in range(2):
            if abs(r[j]) + abs(r[3 + j]) + abs(r[6 + j]) > 1:
                return True
    return False


def names(group, centred):
    rotations = {op.r().num() for op in group.all_ops()}
    laue = group.laue_group_type()
    point = group.point_group_type()
    hexa = hexagonal(rotations)
    neg = lambda r: tuple(-x for x in r)
    if laue == "-3":
        laue = "-3" if hexa else "-3 R"
    elif laue == "-3m":
        if not hexa:
            laue = "-3m R"
        else:
            laue = "-31m" if (R_DIAG_2Y in rotations or neg(R_DIAG_2Y) in rotations) else "-3m1"
    if point == "mm2":
        point = next(v for k, v in TWO.items() if k in rotations)
    elif point == "-42m":
        # A C or F cell is turned by 45 degrees about c: its axes are the diagonals of the P cell,
        # whose axes name the variant.
        along_cell = M_X in rotations
        if centred:
            along_cell = not along_cell
        point = "-4m2" if along_cell else "-42m"
    elif point == "32":
        point = "312" if (hexa and R_DIAG_2Y in rotations) else "32"
    elif point == "3m":
        point = "31m" if (hexa and MIRROR_YX in rotations) else "3m"
    elif point == "-3m":
        point = "-31m" if (hexa and R_DIAG_2Y in rotations) else "-3m"
    elif point in ("-6m2", "-62m"):
        point = "-62m" if R_DIAG_2Z in rotations else "-6m2"
    return laue, point


def t24(t):
    out = []
    for x in t:
        v = F(x).limit_denominator(1000) * 24
        assert v.denominator == 1, t
        out.append(int(v) % 24)
    return out


def main():
    rng = random.Random(20240611)
    rows = table_rows()
    lines = ["# Space-group rows from cctbx, written by scripts/make_spacegroup_fixtures.py."]
    for position, (it, hm, hall, laue_code, pg_code) in enumerate(rows, start=1):
        g = sgtbx.space_group(hall)
        ltr = [t24(v.as_double()) for v in g.ltr()]
        letter = hall.lstrip("-")[0]
        if g.is_centric():
            kind = 2 if g.is_origin_centric() else 0
        else:
            kind = 1
        laue, point = names(g, letter in "CF")
        if LAUE[laue_code - 1] != laue or POINT[pg_code - 1] != point:
            raise SystemExit(f"row {position} {hm}: table {LAUE[laue_code - 1]} {POINT[pg_code - 1]}, cctbx {laue} {point}")
        lines.append(f"G {position} {it} {system_of(it)} {kind} {letter} {g.n_ltr()} {g.order_z()} {laue.replace(' ', '_')} {point}")
        lines.append(f"H {hall}")
        lines.append(f"M {hm}")
        ops = [op.mod_positive() for op in g.all_ops()]
        if kind == 0:
            inv = next(op for op in ops if op.r().num() == (-1, 0, 0, 0, -1, 0, 0, 0, -1))
            c = t24([x / 2 for x in inv.t().as_double()])
            lines.append("C " + " ".join(str(x) for x in c))
        for v in ltr:
            lines.append("L " + " ".join(str(x) for x in v))
        for op in ops:
            lines.append("O " + " ".join(str(x) for x in op.r().num()) + " " +
                         " ".join(str(x) for x in t24(op.t().as_double())))
        inputs = []
        for i_inv in range(g.f_inv()):
            for i_smx in range(g.n_smx()):
                inputs.append(str(g(0, i_inv, i_smx).mod_positive()))
        for v in list(g.ltr())[1:]:
            inputs.append(str(sgtbx.rt_mx(sgtbx.rot_mx(), v)))
        if g.is_centric():
            inputs.append(str(g(0, 1, 0).mod_positive()))
        rng.shuffle(inputs)
        for s in inputs:
            lines.append("X " + s)
    (OUT / "sg_groups.txt").write_text("\n".join(lines) + "\n")

    generic = {"x": F(1371, 10000), "y": F(2718, 10000), "z": F(3829, 10000)}
    hms = [hm for _, hm, _, _, _ in rows]
    wl = ["# Wyckoff references from cctbx site symmetry, written by scripts/make_spacegroup_fixtures.py."]
    for symbol, texts in wyckoff_entries():
        position = hms.index(symbol) + 1
        g = sgtbx.space_group(rows[position - 1][2])
        info = sgtbx.space_group_info(group=g)
        cell = info.any_compatible_unit_cell(volume=1000)
        wl.append(f"W {position} {len(texts)}")
        for k, text in enumerate(texts, start=1):
            rt = sgtbx.rt_mx(text, r_den=12, t_den=144)
            r = rt.r().as_double()
            t = rt.t().as_double()
            p = [sum(F(r[3 * i + j]).limit_denominator(100) * generic["xyz"[j]] for j in range(3)) +
                 F(t[i]).limit_denominator(1000) for i in range(3)]
            ss = sgtbx.site_symmetry(cell, g, [float(v) for v in p], 0.001, True)
            mult = ss.multiplicity()
            stab = g.order_z() // mult
            wl.append(f"P {k} {mult} {stab} " + " ".join(f"{float(v):.9f}" for v in p))
    (OUT / "sg_wyckoff.txt").write_text("\n".join(wl) + "\n")


if __name__ == "__main__":
    main()
