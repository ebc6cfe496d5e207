#!/usr/bin/python3
"""Writes tests/symmetry/fixtures/wyckoff_letters.txt: the Wyckoff letter of every special
position of each of the 530 settings of International Tables (spglib's hall numbers), decided
position by position (run by hand):

    /usr/bin/python3 scripts/make_wyckoff_letters.py

Columns and their sources:
  S row hall count
    row    the first row (from 1) of the committed halvane/symmetry/spacegroup_table_data.h
           whose Hall symbol gives the same operators (cctbx sgtbx, translations mod 1);
    hall   spglib's hall number of the setting (spglib.get_spacegroup_type);
    count  the number of special positions (cctbx's wyckoff_table of the setting, less the
           general one).
  P letter cctbx spglib multiplicity s11 ... s33 t1 t2 t3
    cctbx  cctbx's letter (sgtbx wyckoff_table of the setting: International Tables' table of
           the reference setting carried through cctbx's change of basis to the setting);
    spglib spglib's letter of the same position: get_symmetry_dataset(hall_number=hall) of a
           crystal of the position's whole orbit and a general orbit of another species, in
           the setting itself; "-" where spglib standardizes the crystal into another frame;
    letter the answer: the letter both give where they agree (International Tables'), else
           the reference setting's letter carried through the change of basis (cctbx's
           letter, read through the reference's answers), so that every route to the setting
           gives one lettering. Held for a decision against International Tables, with
           spglib's letters (which are those of the rows the design text writes out whole):
           a reference setting where the two disagree (P n -3 m :2, i and j), whose letters
           the libraries cannot decide, the settings of HELD_SETTINGS, whose rows the
           design text writes out as International Tables prints them, and the origin
           choices 1 of SPGLIB_ORIGIN_1, where cctbx's change of basis lands on another
           position of the same symmetry than International Tables' origin shift
           (P 42/n m c :1 would get a at 0,0,1/2) and spglib's letters are those printed;
    multiplicity and s, t: cctbx's multiplicity in the setting's cell and special operator.
Prints the positions where spglib and cctbx disagree.
"""
import re
from pathlib import Path

import numpy as np
import spglib
from cctbx import crystal, sgtbx

ROOT = Path(__file__).resolve().parent.parent
TABLE = ROOT / "halvane/symmetry/spacegroup_table_data.h"
OUT = ROOT / "tests/symmetry/fixtures/wyckoff_letters.txt"
GENERIC = (0.1371, 0.2713, 0.3917)
OTHER = (0.0913, 0.1742, 0.3361)


def number(v):
    text = ("%.6f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def operator_key(group):
    return ";".join(sorted(op.mod_positive().as_xyz() for op in group.all_ops()))


def table_rows():
    halls = [m.group(1).replace('\\"', '"') for m in
             re.finditer(r'^\s*\{\s*\d+, "[^"]*",\s+"((?:[^"\\]|\\.)*)",', TABLE.read_text(), re.M)]
    assert len(halls) == 612
    rows = {}
    for row, hall in enumerate(halls, start=1):
        rows.setdefault(operator_key(sgtbx.space_group(hall)), row)
    return rows


def orbit(group, point):
    seen = []
    for op in group.all_ops():
        q = np.mod(np.array(op * point, dtype=float), 1.0)
        if not any(np.allclose(np.mod(q - s + 0.5, 1.0) - 0.5, 0, atol=1e-6) for s in seen):
            seen.append(q)
    return seen


def spglib_letters(info):
    """spglib's letter for each of cctbx's special positions of the setting, keyed by cctbx's
    letter. spglib may standardize the crystal about another origin or on other axes of the same
    setting (x_s = P x + p); its letter then belongs to the position that holds x_s."""
    group = info.group()
    table = info.wyckoff_table()
    cell = info.any_compatible_unit_cell(volume=1000)
    symmetry = crystal.symmetry(unit_cell=cell, space_group=group)
    settings = crystal.special_position_settings(symmetry, min_distance_sym_equiv=0.01)
    lattice = np.array(cell.orthogonalization_matrix()).reshape(3, 3).T
    decoration = orbit(group, OTHER)
    letters = {}
    for k in range(table.size() - 1, 0, -1):
        point = tuple(table.position(k).special_op() * GENERIC)
        special = orbit(group, point)
        positions = [list(p) for p in decoration + special]
        numbers = [1] * len(decoration) + [2] * len(special)
        data = spglib.get_symmetry_dataset((lattice, positions, numbers), symprec=1e-4, hall_number=HALL[0])
        if data is None or data["hall_number"] != HALL[0]:
            continue
        moved = np.array(data["transformation_matrix"]).dot(np.array(point)) + np.array(data["origin_shift"])
        site = settings.site_symmetry(tuple(float(v) for v in moved))
        letters.setdefault(table.mapping(site).position().letter(), []).append(data["wyckoffs"][len(decoration)])
    return {key: v[0] for key, v in letters.items() if len(set(v)) == 1}


HALL = [0]


def reference_answers(info):
    """cctbx's letter of each position of the reference setting -> the answer there."""
    ref = info.reference_setting()
    HALL[0] = HALL_OF[operator_key(ref.group())]
    theirs = spglib_letters(ref)
    table = ref.wyckoff_table()
    answers = {}
    for k in range(1, table.size()):
        c = table.position(k).letter()
        answers[c] = c
        if theirs.get(c, c) != c:
            HELD.append((ref.type().lookup_symbol(), c, theirs[c]))
            answers[c] = theirs[c]
    return answers


HALL_OF = {}
HELD = []
HELD_SETTINGS = {"I 41/a m d :1", "P n -3 m :1"}
# Origin choices 1 whose operators no other hall number shares, so spglib's letters are
# those of the one setting (C c c a :1 shares its operators with C c c b :1, and is left to
# the carried rule).
SPGLIB_ORIGIN_1 = {"P 42/n n m :1", "P 42/n m c :1", "P 42/n c m :1", "P n -3 :1"}


def decided_letters(info, hall_number):
    """cctbx's letter -> (answer, spglib's letter) for each special position of the setting."""
    reference = reference_answers(info)
    HALL[0] = hall_number
    theirs = spglib_letters(info)
    table = info.wyckoff_table()
    out = {}
    for k in range(1, table.size()):
        c = table.position(k).letter()
        t = theirs.get(c, "-")
        symbol = info.type().lookup_symbol()
        held = (symbol in HELD_SETTINGS or symbol in SPGLIB_ORIGIN_1) and t != "-"
        if held and t != c:
            HELD.append((info.type().lookup_symbol(), c, t))
        out[c] = (c if t == c else t if held else reference[c], t)
    return out


def load_hall_numbers():
    if not HALL_OF:
        for h in range(1, 531):
            hall = spglib.get_spacegroup_type(h)["hall_symbol"]
            HALL_OF.setdefault(operator_key(sgtbx.space_group_info(symbol="Hall: " + hall).group()), h)


def main():
    load_hall_numbers()
    rows = table_rows()
    lines = ["# Wyckoff letters of the 530 settings, position by position; made by",
             "# scripts/make_wyckoff_letters.py (see it for the columns)."]
    disagree = 0
    for hall_number in range(1, 531):
        hall = spglib.get_spacegroup_type(hall_number)["hall_symbol"]
        info = sgtbx.space_group_info(symbol="Hall: " + hall)
        key = operator_key(info.group())
        assert key in rows, (hall_number, hall)
        table = info.wyckoff_table()
        special = [table.position(k) for k in range(table.size() - 1, 0, -1)]
        lines.append("S %d %d %d" % (rows[key], hall_number, len(special)))
        decided = decided_letters(info, hall_number)
        for p in special:
            op = p.special_op()
            chosen, theirs = decided[p.letter()]
            # The answer is always one library's letter, never one of our own.
            assert chosen in (p.letter(), theirs), (hall_number, op.as_xyz(), chosen)
            if theirs != p.letter():
                disagree += 1
                print("hall %3d %-16s %s: cctbx %s, spglib %s, answer %s" % (hall_number, hall, op.as_xyz(), p.letter(),
                                                                           theirs, chosen))
            values = list(op.r().as_double()) + list(op.t().as_double())
            lines.append("P %s %s %s %d " % (chosen, p.letter(), theirs, p.multiplicity()) +
                         " ".join(number(v) for v in values))
    print("positions where spglib differs from cctbx:", disagree)
    for held in sorted(set(HELD)):
        print("held for a decision: %s, cctbx %s, spglib %s" % held)
    OUT.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
