#!/usr/bin/python3
"""Writes tests/symmetry/fixtures/set_changes.txt: changes of setting applied to space groups,
with the operators, lattice and centring the new setting must have.

Sources: the settings and their Hall symbols from cctbx sgtbx.space_group_symbol_iterator; the
change-of-basis operators between two settings of one group from
space_group_info.change_of_basis_op_to_reference_setting() (c_AB = c_B^-1 c_A); extra cells
(a+b,-a+b,c; 2a,b,c; origin shifts) as cctbx change_of_basis_op; the reference operators of the
new setting from space_group.change_basis(c) (cctbx). The lattice letter is named here from the
centring translations of that group (P A B C I R F for the conventional sets, Z otherwise).

cctbx maps coordinates as x' = C x + c; the routine under test takes P = C^-1 (columns: new basis
vectors in old terms) and the new origin o = -P c in old coordinates.

Also writes tests/symmetry/fixtures/set_conventions.txt: for every IT number, the setting the
convention table starts from (the table row of that number with setting code "2" or "H", else
its first row, read from halvane/symmetry/spacegroup_table_data.h), the origin-choice-1 row where
there is one, and for each convention the operators that cctbx gives when the table's
transformation (halvane/symmetry/setting_conventions_data.h) is applied as a change-of-basis
operator (space_group.change_basis), translations in 48ths:
  C <number> | <hall of the starting setting> | <hall of origin choice 1 or ->
  X <code> <count>   then O lines: r11 .. r33 t1 t2 t3 (t in 48ths, reduced to 0..47)

Line format of set_changes.txt:
  S <source hall> | <conv> | <9 rationals of mat, row by row> | <3 rationals of orig> | <letter> <N> <M>
  O r11 .. r33 t1 t2 t3     (every operator of the new setting; t in 24ths, reduced to 0..23)
Run: /usr/bin/python3 scripts/make_setting_fixtures.py
"""
import os
import random
import re
from fractions import Fraction

from cctbx import sgtbx
from scitbx import matrix

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "symmetry", "fixtures", "set_changes.txt")

STANDARD = {
    "P": set(),
    "A": {(0, 12, 12)}, "B": {(12, 0, 12)}, "C": {(12, 12, 0)}, "I": {(12, 12, 12)},
    "R": {(16, 8, 8), (8, 16, 16)},
    "F": {(0, 12, 12), (12, 0, 12), (12, 12, 0)},
}


def frac(x):
    f = Fraction(x).limit_denominator(48)
    return str(f.numerator) if f.denominator == 1 else "%d/%d" % (f.numerator, f.denominator)


def letter_of(group):
    tr = set()
    for t in group.ltr():
        v = tuple(int(round(Fraction(x) * 24)) % 24 for x in t.as_double())
        if v != (0, 0, 0):
            tr.add(v)
    for k, s in STANDARD.items():
        if tr == s:
            return k, len(tr) + 1
    return "Z", len(tr) + 1


def operators(group):
    out = set()
    for op in group.all_ops():
        r = [int(v) for v in op.r().num()]
        assert op.r().den() == 1
        t = []
        for x in op.t().as_double():
            v = Fraction(x).limit_denominator(48) * 24
            assert v.denominator == 1, x
            t.append(int(v) % 24)
        out.add(tuple(r + t))
    return sorted(out)


def case(hall, cb, conv):
    g = sgtbx.space_group(hall)
    target = g.change_basis(cb)
    c = matrix.sqr(cb.c().r().as_double())
    ct = matrix.col(cb.c().t().as_double())
    p = c.inverse()
    o = -(p * ct)
    mat = p if conv == "IT" else p.transpose()
    letter, n = letter_of(target)
    ops = operators(target)
    lines = ["S %s | %s | %s | %s | %s %d %d" % (hall, conv, " ".join(frac(v) for v in mat.elems),
                                              " ".join(frac(v) for v in o.elems), letter, n, len(ops))]
    for op in ops:
        lines.append("O " + " ".join(str(v) for v in op))
    return lines


def table_rows():
    rows = {}
    text = open(os.path.join(HERE, "..", "halvane", "symmetry", "spacegroup_table_data.h")).read()
    for m in re.finditer(r'\{\s*(\d+),\s*"([^"]*)",\s*"((?:[^"\\]|\\.)*)",.*?"([^"]*)"\}', text):
        rows.setdefault(int(m.group(1)), []).append((m.group(3).replace('\\"', '"').strip(), m.group(4).strip()))
    return rows


def convention_texts():
    out = {}
    text = open(os.path.join(HERE, "..", "halvane", "symmetry", "setting_conventions_data.h")).read()
    for m in re.finditer(r'\{"([^"]*)", "([^"]*)", "([^"]*)", "([^"]*)", "([^"]*)"\},\s*// (\d+)', text):
        out[int(m.group(6))] = {"ML": m.group(2), "KO": m.group(3), "BC": m.group(4), "ZA": m.group(5)}
    return out


def ops48(group):
    out = set()
    for op in group.all_ops():
        assert op.r().den() == 1
        t = [int(Fraction(x).limit_denominator(96) * 48) % 48 for x in op.t().as_double()]
        out.add(tuple([int(v) for v in op.r().num()] + t))
    return sorted(out)


def conventions():
    rows = table_rows()
    texts = convention_texts()
    assert len(rows) == 230 and len(texts) == 230
    lines = []
    for n in range(1, 231):
        start = next((h for h, c in rows[n] if c in ("2", "H")), rows[n][0][0])
        one = next((h for h, c in rows[n] if c == "1"), "-")
        lines.append("C %d | %s | %s" % (n, start, one))
        g = sgtbx.space_group(start)
        for code in ("ML", "KO", "BC", "ZA"):
            cb = sgtbx.change_of_basis_op(texts[n][code].strip())
            ops = ops48(g.change_basis(cb))
            lines.append("X %s %d" % (code, len(ops)))
            lines += ["O " + " ".join(str(v) for v in op) for op in ops]
    with open(os.path.join(HERE, "..", "tests", "symmetry", "fixtures", "set_conventions.txt"), "w") as f:
        f.write("# Convention conversions of every group: scripts/make_setting_fixtures.py (cctbx sgtbx)\n")
        f.write("\n".join(lines) + "\n")


def main():
    conventions()
    rng = random.Random(5)
    by_number = {}
    for sym in sgtbx.space_group_symbol_iterator():
        by_number.setdefault(sym.number(), []).append(sym.hall().strip())
    lines = []
    k = 0
    for number, halls in sorted(by_number.items()):
        infos = [sgtbx.space_group_info(group=sgtbx.space_group(h)) for h in halls]
        to_ref = [i.change_of_basis_op_to_reference_setting() for i in infos]
        pairs = [(a, 0) for a in range(1, len(halls))] + [(0, b) for b in range(1, len(halls))]
        if len(halls) > 2:
            pairs.append((1, len(halls) - 1))
        for a, b in pairs:
            cb = to_ref[b].inverse() * to_ref[a]
            lines += case(halls[a], cb, "IT" if k % 2 else "rows")
            k += 1
        # Larger and shifted cells of the reference setting.
        if number % 9 == 0 or number in (1, 2, 14, 62, 139, 166, 194, 225, 227, 229):
            for cb_text in ("a+b,-a+b,c", "2*a,b,c", "a-b,b-c,a+b+c"):
                try:
                    # Cells in which a rotation of the group is no rational matrix are skipped.
                    lines += case(halls[0], sgtbx.change_of_basis_op(cb_text), "IT" if k % 2 else "rows")
                except RuntimeError:
                    continue
                k += 1
            shift = sgtbx.change_of_basis_op("x+1/4,y+1/4,z+1/4")
            lines += case(halls[0], shift, "rows")
    with open(OUT, "w") as f:
        f.write("# Changes of setting and the groups they give: scripts/make_setting_fixtures.py (cctbx sgtbx)\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
