#!/usr/bin/python3
"""Writes CIF files of every group International Tables draws about two origins, one file for each
origin, with what cctbx says of each (tests/structure/fixtures/origin_choices/).

Each file lists cctbx's operators of its setting (sgtbx, python3-cctbx: the symbol with ":1" or
":2") under the bare Hermann-Mauguin symbol, as files in use write it, with three sites: one of the
smallest orbit, one of a middle one and one on the general position (occupancy 0.5), placed by the
special operators of cctbx's Wyckoff table applied to one fixed point. A reader that takes the
wrong origin gives the sites other multiplicities. The tests delete or damage each operator line
in turn: the lines that stay are still those of the file's setting.

It also writes a CIF file for each origin the suite's setting table gives a group that International
Tables draws about one origin only (its rows "P B N M:1" ... with no origin-choice code, read from
halvane/symmetry/spacegroup_table_data.h): cctbx's operators of that row's Hall symbol under the
row's symbol without ":1", as a file of a shifted origin writes them; a reader must name the group by
a symbol cctbx reads (sgtbx.space_group_symbols) and move the atoms to its origin. And one file of
P 42/m m c about the origin x,y,z+1/4, whose lines, one deleted, still show that origin.

origin_choices.txt, from cctbx:
  FILE <name> <IT number> <order>     the file <name>.cif
  OP r11 r12 r13 r21 r22 r23 r31 r32 r33 t1 t2 t3   the group's operators in the file's setting,
      translations in [0,1)
  SITE <label> <multiplicity> <occupancy>   the site's multiplicity in that group and the
      occupancy a reader gives it: the file's times multiplicity / order
  EXTRA <name> <IT number> <order> <symbol>   a file of an extra origin and the symbol (spaces
      as "_") cctbx reads for its group about International Tables' origin; then OP and SITE lines
      of that group, and
  MOVED x1 y1 z1 x2 y2 z2 ...   the sites' coordinates (in [0,1)) after one change of origin that
      carries the file's operators onto that group; one line for each such change in 24ths
  SHIFTED <name> <IT number> <order>   a file of P 42/m m c about another origin; OP lines of
      the group in International Tables' setting, SITE lines
Run: /usr/bin/python3 scripts/make_origin_choice_fixtures.py
"""
import itertools
import os
import re
from fractions import Fraction

from cctbx import sgtbx, uctbx

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "structure", "fixtures", "origin_choices")
TABLE = os.path.join(HERE, "..", "halvane", "symmetry", "spacegroup_table_data.h")

CELLS = {"orthorhombic": (5.71, 7.93, 9.37, 90, 90, 90), "tetragonal": (6.31, 6.31, 9.13, 90, 90, 90),
         "cubic": (8.17, 8.17, 8.17, 90, 90, 90)}
POINT = (0.1371, 0.2213, 0.3089)


def origin_settings():
    """(number, bare symbol, cctbx symbol) of each group's first setting with origin choices."""
    seen, out = set(), []
    for s in sgtbx.space_group_symbol_iterator():
        if s.extension() not in ("1", "2"):
            continue
        key = (s.number(), s.extension())
        if key in seen or any(n == s.number() and h != s.hermann_mauguin() for n, h, _ in out):
            continue
        seen.add(key)
        out.append((s.number(), s.hermann_mauguin(), s.extension()))
    return out


def system(number):
    return "orthorhombic" if number < 75 else "tetragonal" if number < 143 else "cubic"


def sites(info, cell):
    group = info.group()
    table = info.wyckoff_table()
    positions = sorted((table.position(i) for i in range(table.size())), key=lambda p: p.multiplicity())
    picked = [positions[0], positions[len(positions) // 2], positions[-1]]
    out = []
    for k, (p, element) in enumerate(zip(picked, ("Ti", "Si", "O"))):
        x = [v % 1.0 for v in p.special_op() * POINT]
        x = [0.0 if abs(v - 1.0) < 1e-9 else v for v in x]
        mult = sgtbx.site_symmetry(cell, group, x, min_distance_sym_equiv=1e-3).multiplicity()
        occ = 0.5 if k == 2 else 1.0
        out.append(("%s%d" % (element, k + 1), element, x, mult, occ))
    return out


def extra_origins():
    """(number, symbol without ":1", Hall symbol) of the table's rows of an origin outside IT."""
    out = []
    for line in open(TABLE):
        m = re.match(r'\s*\{\s*(\d+), "([^"]*)",\s*"([^"]*)",.*"([^"]*)"\},', line)
        if m and m.group(2).endswith(":1") and m.group(4) == "":
            hm = m.group(2)[:-2].split()
            out.append((int(m.group(1)), " ".join([hm[0]] + [w.lower() for w in hm[1:]]), m.group(3)))
    assert len(out) == 6, out
    return out


def op_lines(group):
    lines = []
    for op in group.all_ops():
        m = op.mod_positive()
        r = [int(v) for v in m.r().num()]
        assert m.r().den() == 1
        t = [float(v) for v in m.t().as_double()]
        lines.append("OP " + " ".join(str(v) for v in r) + " " + " ".join("%.6g" % v for v in t))
    return lines


def cif_lines(name, cell_values, hm, group, atoms):
    lines = ["data_%s" % name]
    for item, v in zip(("length_a", "length_b", "length_c", "angle_alpha", "angle_beta", "angle_gamma"), cell_values):
        lines.append("_cell_%s %s" % (item, v))
    lines += ["_symmetry_space_group_name_H-M '%s'" % hm, "loop_", "_symmetry_equiv_pos_site_id",
              "_symmetry_equiv_pos_as_xyz"]
    lines += ["%d %s" % (k + 1, op.mod_positive()) for k, op in enumerate(group.all_ops())]
    lines += ["loop_", "_atom_site_label", "_atom_site_type_symbol", "_atom_site_fract_x", "_atom_site_fract_y",
              "_atom_site_fract_z", "_atom_site_U_iso_or_equiv", "_atom_site_occupancy"]
    for label, element, x, mult, occ in atoms:
        lines.append("%s %s %.6f %.6f %.6f 0.0100 %.1f" % (label, element, x[0], x[1], x[2], occ))
    return lines


def extra_origin_files(reference):
    for number, hm, hall in extra_origins():
        group = sgtbx.space_group(hall)
        symbols = sgtbx.space_group_symbols(hm)  # refuses a symbol it does not read
        target = sgtbx.space_group(symbols)
        assert target.type().number() == number and group.order_z() == target.order_z()
        cell_values = CELLS["orthorhombic"]
        cell = uctbx.unit_cell(cell_values)
        atoms = sites(sgtbx.space_group_info(group=group), cell)
        name = "extra_%s" % hm.replace(" ", "").lower()
        with open(os.path.join(OUT, name + ".cif"), "w") as f:
            f.write("\n".join(cif_lines(name, cell_values, hm, group, atoms)) + "\n")
        reference.append("EXTRA %s %d %d %s" % (name, number, target.order_z(), hm.replace(" ", "_")))
        reference += op_lines(target)
        for label, _, _, mult, occ in atoms:
            reference.append("SITE %s %d %.6f" % (label, mult, occ * mult / target.order_z()))
        target_ops = sorted(str(op.mod_positive()) for op in target.all_ops())
        moves = 0
        for s in itertools.product(range(24), repeat=3):
            shift = sgtbx.change_of_basis_op("x+%s,y+%s,z+%s" % tuple(Fraction(v, 24) for v in s))
            if sorted(str(op.mod_positive()) for op in group.change_basis(shift).all_ops()) != target_ops:
                continue
            moves += 1
            moved = [(x[i] + s[i] / 24.0) % 1.0 for _, _, x, _, _ in atoms for i in range(3)]
            reference.append("MOVED " + " ".join("%.6f" % v for v in moved))
        assert moves > 0, hm


def shifted_file(reference):
    """P 42/m m c about the origin x,y,z+1/4 (cctbx's change of basis), its sites moved with it."""
    target = sgtbx.space_group_info(symbol="P 42/m m c")
    cb = sgtbx.change_of_basis_op("x,y,z+1/4")
    group = target.group().change_basis(cb)
    cell_values = CELLS["tetragonal"]
    cell = uctbx.unit_cell(cell_values)
    atoms = sites(sgtbx.space_group_info(group=group), cell)
    name = "shifted_p42mmc"
    with open(os.path.join(OUT, name + ".cif"), "w") as f:
        f.write("\n".join(cif_lines(name, cell_values, "P 42/m m c", group, atoms)) + "\n")
    reference.append("SHIFTED %s %d %d" % (name, target.type().number(), group.order_z()))
    reference += op_lines(target.group())
    for label, _, _, mult, occ in atoms:
        reference.append("SITE %s %d %.6f" % (label, mult, occ * mult / group.order_z()))


def main():
    os.makedirs(OUT, exist_ok=True)
    reference = []
    for number, hm, choice in origin_settings():
        info = sgtbx.space_group_info(symbol="%s :%s" % (hm, choice))
        group = info.group()
        cell_values = CELLS[system(number)]
        cell = uctbx.unit_cell(cell_values)
        name = "sg%03d_origin%s" % (number, choice)
        atoms = sites(info, cell)
        with open(os.path.join(OUT, name + ".cif"), "w") as f:
            f.write("\n".join(cif_lines(name, cell_values, hm, group, atoms)) + "\n")
        reference.append("FILE %s %d %d" % (name, number, group.order_z()))
        reference += op_lines(group)
        for label, _, _, mult, occ in atoms:
            reference.append("SITE %s %d %.6f" % (label, mult, occ * mult / group.order_z()))
    extra_origin_files(reference)
    shifted_file(reference)
    with open(os.path.join(OUT, "origin_choices.txt"), "w") as f:
        f.write("\n".join(reference) + "\n")


if __name__ == "__main__":
    main()
