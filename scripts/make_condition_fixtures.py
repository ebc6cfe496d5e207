#!/usr/bin/python3
"""Writes the reflection-condition fixtures of tests/crystal/ from cctbx (run by hand):

    /usr/bin/python3 scripts/make_condition_fixtures.py

Every one of the 530 settings of cctbx.sgtbx.space_group_symbol_iterator() is described; the
230 standard ones are those of space_group_symbols(number).hall(), checked to build
space_group_info(number).group():

  conditions_groups.txt  one line per setting:
      number standard | hall | system hexagonal laue6 | absent | rows | screws
        standard   1 for the standard setting of the number, else 0
        hall       the setting's Hall symbol, symbols.hall()
        system     space_group.crystal_system()
        hexagonal  1 when the system is Trigonal or Hexagonal (on hexagonal or on
                   rhombohedral axes alike), else 0
        laue6      1 when space_group.laue_group_type() is "6/m" or "6/mmm", else 0
        absent     count of h with |h_i| <= 6 that space_group.is_sys_absent(h)
        rows       the numbered condition lines the analysis must report, in report order,
                   each found by asking is_sys_absent of every violator of the condition in the
                   box |h_i| <= 6 (a condition holds when every violator is absent); which
                   conditions are put to the test depends on system, hexagonal and laue6 only
        screws     the serial rows among them that a screw axis of the group gives: some
                   operator is a rotation about the row's axis (rot_mx_info ev) whose intrinsic
                   translation along it (translation_part_info) is p/m of the axis, p and m
                   coprime, m the modulus of the row's condition; the other serial rows follow
                   from a centring or a glide plane

The violators and the rules of which are tested are written out below from the description of
the analysis, independently of the C++ code.
"""

from pathlib import Path

from cctbx import sgtbx

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests/crystal/fixtures"
R = range(-6, 7)


def odd(x):
    return x % 2 != 0


def notm(x, m):
    return x % m != 0


def box3(pred):
    return [(h, k, l) for h in R for k in R for l in R if pred(h, k, l)]


def zone(make, pred):
    return [make(a, b) for a in R for b in R if pred(a, b)]


def axis(make, pred):
    return [make(a) for a in R if pred(a)]


MONO_TO_CUBIC = ("Monoclinic", "Tetragonal", "Orthorhombic", "Cubic")
ORTHO_CUBIC = ("Orthorhombic", "Cubic")
TETRA_CUBIC = ("Tetragonal", "Cubic")

INTEGRAL = [
    (1, box3(lambda h, k, l: odd(h + k))),
    (2, box3(lambda h, k, l: odd(k + l))),
    (3, box3(lambda h, k, l: odd(h + l))),
    (4, box3(lambda h, k, l: odd(h + k + l))),
    (5, box3(lambda h, k, l: not (h % 2 == k % 2 == l % 2))),
    (6, box3(lambda h, k, l: notm(-h + k + l, 3))),
]

# (row, when tested, violators); "hex" means a hexagonal-family lattice, None every group.
ZONAL = [
    (7, MONO_TO_CUBIC, zone(lambda k, l: (0, k, l), lambda k, l: odd(k))),
    (8, MONO_TO_CUBIC, zone(lambda k, l: (0, k, l), lambda k, l: odd(l))),
    (9, MONO_TO_CUBIC, zone(lambda k, l: (0, k, l), lambda k, l: odd(k + l))),
    (10, ORTHO_CUBIC, zone(lambda k, l: (0, k, l), lambda k, l: notm(k + l, 4))),
    (11, MONO_TO_CUBIC, zone(lambda h, l: (h, 0, l), lambda h, l: odd(h))),
    (12, MONO_TO_CUBIC, zone(lambda h, l: (h, 0, l), lambda h, l: odd(l))),
    (13, MONO_TO_CUBIC, zone(lambda h, l: (h, 0, l), lambda h, l: odd(h + l))),
    (14, ORTHO_CUBIC, zone(lambda h, l: (h, 0, l), lambda h, l: notm(h + l, 4))),
    (15, MONO_TO_CUBIC, zone(lambda h, k: (h, k, 0), lambda h, k: odd(h))),
    (16, MONO_TO_CUBIC, zone(lambda h, k: (h, k, 0), lambda h, k: odd(k))),
    (17, MONO_TO_CUBIC, zone(lambda h, k: (h, k, 0), lambda h, k: odd(h + k))),
    (18, ORTHO_CUBIC, zone(lambda h, k: (h, k, 0), lambda h, k: notm(h + k, 4))),
    (19, "hex", zone(lambda h, l: (h, -h, l), lambda h, l: odd(l))),
    (20, "hex", zone(lambda k, l: (0, k, l), lambda k, l: odd(l))),
    (21, "hex", zone(lambda h, l: (h, 0, l), lambda h, l: odd(l))),
    (22, "hex", zone(lambda h, l: (h, h, l), lambda h, l: odd(l))),
    (23, "hex", zone(lambda h, l: (-2 * h, h, l), lambda h, l: odd(l))),
    (24, "hex", zone(lambda h, l: (h, -2 * h, l), lambda h, l: odd(l))),
    (25, None, zone(lambda h, l: (h, h, l), lambda h, l: odd(l))),
    (26, None, zone(lambda h, k: (h, k, k), lambda h, k: odd(h))),
    (27, None, zone(lambda h, k: (h, k, h), lambda h, k: odd(k))),
    (28, TETRA_CUBIC, zone(lambda h, l: (h, h, l), lambda h, l: odd(l))),
    (29, TETRA_CUBIC, zone(lambda h, l: (h, h, l), lambda h, l: notm(2 * h + l, 4))),
    (30, TETRA_CUBIC, zone(lambda h, l: (h, -h, l), lambda h, l: odd(l))),
    (31, TETRA_CUBIC, zone(lambda h, l: (h, -h, l), lambda h, l: notm(2 * h + l, 4))),
    (32, ("Cubic",), zone(lambda h, k: (h, k, k), lambda h, k: odd(h))),
    (33, ("Cubic",), zone(lambda h, k: (h, k, k), lambda h, k: notm(2 * k + h, 4))),
    (34, ("Cubic",), zone(lambda h, k: (h, k, -k), lambda h, k: odd(h))),
    (35, ("Cubic",), zone(lambda h, k: (h, k, -k), lambda h, k: notm(2 * k + h, 4))),
    (36, ("Cubic",), zone(lambda h, k: (h, k, h), lambda h, k: odd(k))),
    (37, ("Cubic",), zone(lambda h, k: (h, k, h), lambda h, k: notm(2 * h + k, 4))),
    (38, ("Cubic",), zone(lambda h, k: (-h, k, h), lambda h, k: odd(k))),
    (39, ("Cubic",), zone(lambda h, k: (-h, k, h), lambda h, k: notm(2 * h + k, 4))),
]

MONO_ORTHO_TETRA_CUBIC = ("Monoclinic", "Orthorhombic", "Tetragonal", "Cubic")
# (rows, when tested, violators); "hex6" is a hexagonal-family lattice whose Laue class is 6/m
# or 6/mmm. Rows 55 and 56 join 53 and 54 under "hex6" (handled in serial_rows).
SERIAL = [
    ((40,), MONO_ORTHO_TETRA_CUBIC, axis(lambda h: (h, 0, 0), odd)),
    ((41,), ("Cubic",), axis(lambda h: (h, 0, 0), odd)),
    ((42, 43), ("Cubic",), axis(lambda h: (h, 0, 0), lambda h: notm(h, 4))),
    ((44,), MONO_ORTHO_TETRA_CUBIC, axis(lambda k: (0, k, 0), odd)),
    ((45,), ("Cubic",), axis(lambda k: (0, k, 0), odd)),
    ((46, 47), ("Cubic",), axis(lambda k: (0, k, 0), lambda k: notm(k, 4))),
    ((48,), ("Monoclinic", "Orthorhombic", "Cubic"), axis(lambda l: (0, 0, l), odd)),
    ((49,), TETRA_CUBIC, axis(lambda l: (0, 0, l), odd)),
    ((50, 51), TETRA_CUBIC, axis(lambda l: (0, 0, l), lambda l: notm(l, 4))),
    ((52,), "hex", axis(lambda l: (0, 0, l), odd)),
    ((53, 54), "hex", axis(lambda l: (0, 0, l), lambda l: notm(l, 3))),
    ((57, 58), "hex6", axis(lambda l: (0, 0, l), lambda l: notm(l, 6))),
]


def tested(when, system, hexagonal, laue6):
    if when is None:
        return True
    if when == "hex":
        return hexagonal
    if when == "hex6":
        return hexagonal and laue6
    return system in when


def rows_of(sg, system, hexagonal, laue6):
    def holds(violators):
        return all(sg.is_sys_absent(h) for h in violators)

    rows = [r for r, v in INTEGRAL if holds(v)]
    rows += [r for r, when, v in ZONAL if tested(when, system, hexagonal, laue6) and holds(v)]
    for numbers, when, v in SERIAL:
        if tested(when, system, hexagonal, laue6) and holds(v):
            rows += numbers
            if numbers == (53, 54) and laue6:
                rows += [55, 56]
    return rows


# Serial row -> (axis, modulus of its condition).
SERIAL_AXES = {40: (0, 2), 41: (0, 2), 42: (0, 4), 43: (0, 4), 44: (1, 2), 45: (1, 2), 46: (1, 4), 47: (1, 4),
               48: (2, 2), 49: (2, 2), 50: (2, 4), 51: (2, 4), 52: (2, 2), 53: (2, 3), 54: (2, 3), 55: (2, 3),
               56: (2, 3), 57: (2, 6), 58: (2, 6)}


def has_screw(sg, axis, modulus):
    from fractions import Fraction
    from math import gcd
    want = [0, 0, 0]
    want[axis] = 1
    for op in sg.all_ops():
        info = op.r().info()
        if info.type() < 2 or list(info.ev()) not in (want, [-v for v in want]):
            continue
        part = sgtbx.translation_part_info(op).intrinsic_part()
        tau = Fraction(part.num()[axis], part.den()) % 1
        p = tau * modulus
        if tau != 0 and p.denominator == 1 and gcd(int(p), modulus) == 1:
            return True
    return False


def check_counts():
    # The trial counts the analysis is described with.
    counts = {r: len(v) for r, v in INTEGRAL}
    assert counts == {1: 1092, 2: 1092, 3: 1092, 4: 1098, 5: 1638, 6: 1464}, counts
    z = {r: len(v) for r, _, v in ZONAL}
    assert z[7] == z[8] == z[11] == z[12] == z[15] == z[16] == z[19] == 78
    assert z[9] == z[13] == z[17] == 84 and z[10] == z[14] == z[18] == 126
    assert z[29] == z[31] == z[33] == z[35] == z[37] == z[39] == 124
    assert [len(v) for _, _, v in SERIAL] == [6, 6, 10, 6, 6, 10, 6, 6, 10, 6, 8, 10]


def line_of(number, hall, standard):
    sg = sgtbx.space_group(hall)
    system = sg.crystal_system()
    hexagonal = system in ("Trigonal", "Hexagonal")
    laue6 = sg.laue_group_type() in ("6/m", "6/mmm")
    absent = sum(1 for h in R for k in R for l in R if sg.is_sys_absent((h, k, l)))
    rows = rows_of(sg, system, hexagonal, laue6)
    screws = [r for r in rows if r >= 40 and has_screw(sg, *SERIAL_AXES[r])]
    return (f"{number} {int(standard)} | {hall} | {system} {int(hexagonal)} {int(laue6)} | "
            f"{absent} | {' '.join(map(str, rows))} | {' '.join(map(str, screws))}")


def main():
    check_counts()
    lines = ["# number standard | hall | system hexagonal laue6 | absent in |h_i| <= 6 | reported rows | screw rows",
             "# made by scripts/make_condition_fixtures.py from cctbx sgtbx"]
    standard = {}
    for number in range(1, 231):
        hall = sgtbx.space_group_symbols(number).hall().strip()
        assert sgtbx.space_group(hall) == sgtbx.space_group_info(number).group(), number
        standard[number] = hall
    for symbols in sgtbx.space_group_symbol_iterator():
        hall = symbols.hall().strip()
        lines.append(line_of(symbols.number(), hall, standard[symbols.number()] == hall))
    assert sum(1 for x in lines if " 1 | " in x.split("|")[0] + "| ") == 230
    FIXTURES.mkdir(parents=True, exist_ok=True)
    (FIXTURES / "conditions_groups.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
