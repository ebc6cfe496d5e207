#!/usr/bin/python3
"""Generates the compiled-in space-group symbol tables of halvane/symmetry/ (run by hand, once).

    /usr/bin/python3 scripts/make_spacegroup_tables.py DESIGN_TEXT

DESIGN_TEXT is the Markdown design text of the symbol tables (the chapter whose sections are
titled "Space-group setting table", "IT generator strings and their look-up" and
"Classification codes and asymmetric-unit boxes"). Writes
    halvane/symmetry/spacegroup_table_data.h   the 612 setting rows
    halvane/symmetry/it_generator_data.h       the 230 generator texts
and prints every box that had to be chosen rather than taken.

Where each column comes from:
  IT_Number, HM_Symbol, Setting_Code, row order   parsed from the design text's row list.
  Hall_Symbol    the 82 rows the design text names (centred triclinic cells, monoclinic
                 cells of twice the volume, extra ":1" origins, tetragonal C/F cells) from
                 its own lines; short monoclinic symbols, old cubic symbols and the repeated
                 row copy their twin; the 530 others from spglib's database of the Hall
                 settings (spglib.get_spacegroup_type(1..530), key (number, choice) equal to
                 (IT_Number, Setting_Code)). No other library's spelling is used.
  Laue_Code, Point_Group_Code   the design text's two code tables (numbers per code) and its
                 two refinements (rhombohedral axes, place of the twofold axis).
  Asu_Limits     the reference settings of the 230 groups: cctbx's direct_space_asu reference
                 table (box_min/box_max times 24); values the design text states win over it;
                 origin choice 1 and monoclinic cell choices 2 and 3, which no library gives,
                 are derived here (see derive_origin1_box and choose_cell_choice_box) and
                 checked by a covering test; every other row by the design text's rules.
  generator texts   parsed from the design text's generator list, copied byte for byte.
"""

import itertools
import re
import sys
from fractions import Fraction
from pathlib import Path

import numpy as np
import spglib
from cctbx import sgtbx
from cctbx.sgtbx.direct_space_asu import reference_table

ROOT = Path(__file__).resolve().parent.parent
OUT_TABLE = ROOT / "halvane/symmetry/spacegroup_table_data.h"
OUT_GENERATORS = ROOT / "halvane/symmetry/it_generator_data.h"

NUM_ROWS = 612
BOX_RE = r"(-?\d+(?:,-?\d+){5})"


# ---------------------------------------------------------------- design text

def sections(text):
    """Splits the design text at its level-1 headings: title -> body."""
    out = {}
    for block in re.split(r"(?m)^# ", text)[1:]:
        title, _, body = block.partition("\n")
        out[title.split(": ", 1)[-1].strip()] = body
    return out


def parse_rows(body):
    """The row list: [(it, hm, code)] in table order."""
    rows = []
    for m in re.finditer(r"(?m)^- (\d+): (.*)$", body):
        it = int(m.group(1))
        for s in re.finditer(r'"([^"]+)"(?: ([^\s,"]+))?', m.group(2)):
            rows.append((it, s.group(1), s.group(2) or ""))
    return rows


def parse_own_halls(body):
    """The Hall symbols that the design text gives for its 70 own rows: hm -> hall."""
    out = {}
    line = re.search(r"(?m)^- 12 centred triclinic cells: (.*)$", body).group(1)
    q = re.findall(r'"([^"]+)"', line)
    assert len(q) == 24, q
    for syms, halls in ((q[0:6], q[6:12]), (q[12:18], q[18:24])):
        out.update(zip(syms, halls))
    for head in ("- 4 monoclinic rows on centred cells", '- 6 rows with ":1" and a blank code',
                 "- 4 tetragonal rows on the C or F cell"):
        line = next(l for l in body.splitlines() if l.startswith(head))
        pairs = re.findall(r'"([^"]+)" with "([^"]+)"', line)
        assert len(pairs) == int(head.split()[1]), (head, pairs)
        out.update(pairs)
    assert len(out) == 26
    return out


def parse_shared_halls(body):
    """Settings that the text says share one Hall symbol: [(hm1, hm2, hall)]."""
    return re.findall(r'"([^"]+)" and "([^"]+)" \("([^"]+)"\)', body)


def parse_shift_halls(body):
    m = re.search(r"Six rows end with an origin shift[^:]*: (.*)$", body, re.M)
    return re.findall(r'"([^"]+)"', m.group(1))


def parse_code_tables(body):
    """The Laue-code and point-group-code tables: [(code, symbol, numbers_text)] each."""
    tables = {}
    for head in ("Laue code", "Point-group code"):
        start = body.index("| " + head + " | Symbol |")
        rows = []
        for line in body[start:].splitlines()[2:]:
            if not line.startswith("|"):
                break
            cells = [c.strip() for c in line.strip("|").split("|")]
            rows.append((int(cells[0]), cells[1].strip('"'), cells[2]))
        tables[head] = rows
    return tables["Laue code"], tables["Point-group code"]


def parse_numbers(text):
    """'3 to 15', '150, 152, 164 to 167 in hexagonal axes' -> (set, qualifier)."""
    m = re.match(r"^((?:\d+(?: to \d+)?)(?:, \d+(?: to \d+)?)*)(.*)$", text)
    if not m:
        return set(), text
    nums = set()
    for part in m.group(1).split(", "):
        a, _, b = part.partition(" to ")
        nums.update(range(int(a), int(b or a) + 1))
    return nums, m.group(2).strip(" ,")


def parse_stated_boxes(body):
    """Every box the text states for a named row: hm -> (box, sentence)."""
    stated = {}

    def put(hm, box, where):
        box = tuple(int(v) for v in box.split(","))
        assert stated.get(hm, (box,))[0] == box, (hm, box, stated[hm])
        stated[hm] = (box, where)

    for m in re.finditer(r'(?m)^\| "([^"]+)"(?: \("[^"]+"\))? \| ' + BOX_RE + r" \|$", body):
        put(m.group(1), m.group(2), "telling rows")
    for m in re.finditer(r'"([^"]+)"(?: \([^)]*\))?\)? carries ' + BOX_RE, body):
        put(m.group(1), m.group(2), "carries")
    for m in re.finditer(r'gives "([^"]+)" \("[^"]+"\) ' + BOX_RE, body):
        put(m.group(1), m.group(2), "example")
    for m in re.finditer(r'"([^"]+)" \((?:origin \d, )?' + BOX_RE + r"\)", body):
        put(m.group(1), m.group(2), "example")
    rule7 = body.index("The rows in rhombohedral axes carry these limits")
    for line in body[rule7:].splitlines()[1:4]:
        box = re.search(BOX_RE, line).group(1)
        for hm in re.findall(r'"([^"]+)"', line):
            put(hm, box, "rhombohedral axes")
    return stated


def parse_generators(body):
    """The generator list: it -> (symbol, generator field from its 2nd column)."""
    gens = {}
    for m in re.finditer(r'(?m)^- (\d+) "([^"]+)": "([^"]*)"$', body):
        gens[int(m.group(1))] = (m.group(2), m.group(3))
    assert sorted(gens) == list(range(1, 231))
    return gens


# ---------------------------------------------------------------- groups

def info(hall):
    return sgtbx.space_group_info(symbol="Hall: " + hall)


def operators(hall):
    """All operators (centring included): rotations (n,3,3) and translations in 48ths."""
    rot, tra = [], []
    for s in info(hall).group():
        rot.append(np.array(s.r().num()).reshape(3, 3))
        t = [Fraction(v, s.t().den()) * 48 for v in s.t().num()]
        assert all(v.denominator == 1 for v in t)
        tra.append([int(v) for v in t])
    return np.array(rot), np.array(tra)


GRID = np.array(list(itertools.product(range(48), repeat=3)))


def covers(ops, box):
    """True when every point of the 1/48 grid has an image in the closed box."""
    rot, tra = ops
    lo = np.array(box[:3]) * 2
    hi = np.array(box[3:]) * 2
    left = GRID
    for r, t in zip(rot, tra):
        q = left @ r.T + t
        inside = np.all(np.ceil((lo - q) / 48) <= np.floor((hi - q) / 48), axis=1)
        left = left[~inside]
        if len(left) == 0:
            return True
    return False


def volume_times_order(box, order):
    v = Fraction(1)
    for i in range(3):
        v *= Fraction(box[i + 3] - box[i], 24)
    return v * order


def change_of_basis(hall_from, hall_to):
    """cctbx operator taking coordinates of the first setting to those of the second."""
    a, b = info(hall_from), info(hall_to)
    cb = b.change_of_basis_op_to_reference_setting().inverse() * a.change_of_basis_op_to_reference_setting()
    assert a.change_basis(cb).group() == b.group()
    return cb


def carry_box(box, cb):
    """Bounding box, in 24ths, of the image of a box under a change of basis."""
    c = cb.c()
    r = np.array([Fraction(v, c.r().den()) for v in c.r().num()]).reshape(3, 3)
    t = np.array([Fraction(v, c.t().den()) for v in c.t().num()])
    corners = []
    for pick in itertools.product((0, 1), repeat=3):
        p = np.array([Fraction(box[i + 3 * pick[i]], 24) for i in range(3)])
        corners.append(r.dot(p) + t)
    out = []
    for f in (min, max):
        for i in range(3):
            v = f(cn[i] for cn in corners) * 24
            assert v.denominator == 1
            out.append(int(v))
    return tuple(out)


def reference_box(it):
    a = reference_table.get_asu(it)
    return tuple(int(v * 24) for v in list(a.box_min()) + list(a.box_max())), a.hall_symbol


def in_ranges(box):
    return (all(-12 <= v <= 6 for v in box[:3]) and all(0 <= v <= 30 for v in box[3:])
            and all(2 <= box[i + 3] - box[i] <= 24 for i in range(3)))


def derive_origin1_box(hall1, it):
    """Origin choice 1: cctbx's asymmetric unit of the reference setting (origin choice 2)
    carried to origin 1 and bounded; of its images under the group's operators that keep
    boxes boxes (signed permutations) and lattice translations, the one whose lower corner
    lies nearest the origin (smallest sum of |lower|, then the smallest lower limits); an
    edge of a whole cell runs from 0 to 1."""
    asu = reference_table.get_asu(it)
    cb = change_of_basis(hall1, asu.hall_symbol)
    moved = asu.change_basis(cb.inverse())
    box = [int(v * 24) for v in list(moved.box_min()) + list(moved.box_max())]
    best = None
    for s in info(hall1).group():
        r = np.array(s.r().num()).reshape(3, 3)
        if not all(sorted(abs(row).tolist()) == [0, 0, 1] for row in r):
            continue
        t = [Fraction(v, s.t().den()) * 24 for v in s.t().num()]
        lo, hi = [], []
        for i in range(3):
            j = int(np.nonzero(r[i])[0][0])
            a, b = (box[j], box[j + 3]) if r[i][j] > 0 else (-box[j + 3], -box[j])
            lo.append(a + t[i])
            hi.append(b + t[i])
        for shift in itertools.product((-24, 0, 24, 48), repeat=3):
            cand = [int(v) for v in [lo[i] + shift[i] for i in range(3)] + [hi[i] + shift[i] for i in range(3)]]
            for i in range(3):      # a whole edge holds every coordinate from any start
                if cand[i + 3] - cand[i] == 24:
                    cand[i], cand[i + 3] = 0, 24
            cand = tuple(cand)
            if not in_ranges(cand):
                continue
            key = (sum(abs(v) for v in cand[:3]), cand[:3])
            if best is None or key < best[0]:
                best = (key, cand)
    return best[1]


def choose_cell_choice_box(ops, order, b1_box):
    """Monoclinic cell choices 2 and 3 (unique axis b): the box of cell choice 1 when it
    covers; otherwise, of the boxes from the origin whose edges are 1/8, 1/4, 1/2 or 1 and
    whose volume is one asymmetric unit, the covering one with the longest x, then y edge."""
    if covers(ops, b1_box):
        return tuple(b1_box)
    for ext in sorted(itertools.product((24, 12, 6, 3), repeat=3), reverse=True):
        box = (0, 0, 0) + ext
        if volume_times_order(box, order) == 1 and covers(ops, box):
            return box
    raise SystemExit("no cell-choice box found")


# ---------------------------------------------------------------- the table

PERMUTE = {  # new (x, y, z) limits taken from these axes of the source row
    "cab": (2, 0, 1), "bca": (1, 2, 0), "ba-c": (1, 0, 2), "-cba": (2, 1, 0), "a-cb": (0, 2, 1),
}
UNIQUE_AXIS = {"b": 1, "c": 2, "a": 0}
TWO_ORIGINS = None  # filled from the row list: numbers with codes "1" and "2"


def permute(box, perm):
    return tuple(box[p] for p in perm) + tuple(box[3 + p] for p in perm)


def swap(box, i, j):
    b = list(box)
    for o in (0, 3):
        b[o + i], b[o + j] = b[o + j], b[o + i]
    return tuple(b)


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    sec = sections(Path(sys.argv[1]).read_text())
    s_rows = sec["Space-group setting table"]
    s_gens = sec["IT generator strings and their look-up"]
    s_codes = sec["Classification codes and asymmetric-unit boxes"]

    rows = [dict(pos=i + 1, it=it, hm=hm, code=code) for i, (it, hm, code) in enumerate(parse_rows(s_rows))]
    assert len(rows) == NUM_ROWS, len(rows)
    by_hm = {}
    for r in rows:
        by_hm.setdefault(r["hm"], r)

    # ---- kinds and twins
    own_halls = parse_own_halls(s_rows)
    first_of = {}
    for r in rows:
        first_of.setdefault(r["it"], r)
    for i, r in enumerate(rows):
        parts = r["hm"].split(":")[0].split()
        prev = rows[i - 1] if i else None
        r["twin"] = None
        if r["hm"] in own_halls:
            r["kind"] = "own"
        elif 3 <= r["it"] <= 15 and len(parts) == 2:
            r["kind"] = "short"
            r["twin"] = prev
        elif 195 <= r["it"] and "-3" not in r["hm"] and prev and prev["it"] == r["it"] and \
                prev["hm"].replace("-3", "3") == r["hm"]:
            r["kind"] = "old cubic"
            r["twin"] = prev
        elif by_hm[r["hm"]] is not r:
            r["kind"] = "repeat"
            r["twin"] = by_hm[r["hm"]]
        else:
            r["kind"] = "standard"
        if r["twin"]:
            assert r["twin"]["code"] == r["code"] and r["twin"]["it"] == r["it"], r
    kinds = {k: sum(1 for r in rows if r["kind"] == k) for k in ("own", "short", "old cubic", "repeat", "standard")}
    assert kinds == {"own": 26, "short": 38, "old cubic": 17, "repeat": 1, "standard": 530}, kinds

    # ---- Hall symbols
    std = {}
    for h in range(1, 531):
        t = spglib.get_spacegroup_type(h)
        std[(t["number"], t["choice"])] = (h, t["hall_symbol"])
    assert len(std) == 530
    used = set()
    for r in rows:
        if r["kind"] == "own":
            r["hall"], r["hall_number"] = own_halls[r["hm"]], 0
        elif r["kind"] == "standard":
            key = (r["it"], r["code"])
            assert key in std and key not in used, (r, key)
            used.add(key)
            r["hall_number"], r["hall"] = std[key]
    assert len(used) == 530
    for r in rows:
        if r["twin"]:
            r["hall"], r["hall_number"] = r["twin"]["hall"], 0
        assert len(r["hall"]) <= 16 and len(r["hm"]) <= 12
    for a, b, hall in parse_shared_halls(s_rows):
        assert by_hm[a]["hall"] == hall == by_hm[b]["hall"], (a, b, hall)
    halls = {r["hall"] for r in rows}
    for hall in parse_shift_halls(s_rows):
        assert hall in halls, hall
    assert rows[0]["hall"] == "P 1" and rows[-1]["hm"] == "I A 3 D" and rows[-1]["hall"] == "-I 4bd 2c 3"

    # ---- Laue and point-group codes
    laue_tab, pg_tab = parse_code_tables(s_codes)
    for r in rows:
        r["laue"], r["pg"] = [], []
        parts = r["hm"].split(":")[0].split()[1:]
        twofold = [i for i, p in enumerate(parts) if p in ("2", "21")]
        for tab, field in ((laue_tab, "laue"), (pg_tab, "pg")):
            for code, _, numbers in tab:
                nums, qual = parse_numbers(numbers)
                if r["it"] not in nums:
                    continue
                ok = {"": True,
                      "in rhombohedral axes": r["code"] == "R",
                      "in hexagonal axes": r["code"] != "R",
                      "settings with the twofold axis along c": twofold == [2],
                      "settings with the twofold axis along b": twofold == [1],
                      "settings with the twofold axis along a": twofold == [0]}[qual]
                if ok:
                    r[field].append(code)
        assert len(r["laue"]) == 1 and len(r["pg"]) == 1, r
        r["laue"], r["pg"] = r["laue"][0], r["pg"][0]
        if 25 <= r["it"] <= 46:
            want = {"": 7, "ba-c": 7, "bca": 8, "a-cb": 8, "cab": 9, "-cba": 9}[r["code"]]
            assert r["pg"] == want, r
    assert {r["laue"] for r in rows} == set(range(1, 15))
    assert {r["pg"] for r in rows} == set(range(1, 40))
    laue_symbols = [s for _, s, _ in laue_tab]
    pg_symbols = [s for _, s, _ in pg_tab]
    assert len(laue_symbols) == 16 and len(pg_symbols) == 41

    # ---- asymmetric-unit boxes
    stated = parse_stated_boxes(s_codes)
    for hm in stated:
        assert hm in by_hm, hm
    two_origins = {r["it"] for r in rows if r["code"] == "1"}
    assert len(two_origins) == 24
    notes = []          # rows whose box was chosen here
    differences = []    # rows where a stated value replaced the library's or the rule's

    def code_row(it, code):
        for r in rows:
            if r["it"] == it and r["code"] == code and r["kind"] == "standard":
                return r
        raise KeyError((it, code))

    def box_of(r):
        if "box" in r:
            return r["box"]
        it, code, hm = r["it"], r["code"], r["hm"]
        source = None
        if r["twin"]:                                             # short, old, repeated symbols
            box, how = box_of(r["twin"]), "twin"
        elif it <= 2 and hm[0] != "P":                            # centred triclinic cells
            box, how, source = box_of(first_of[it]), "lattice letter", first_of[it]
        elif r["kind"] == "own" and hm.endswith(":1"):            # extra origins
            source = by_hm[hm[:-2]]
            box, how = box_of(source), "extra origin"
        elif r["kind"] == "own" and it >= 75:                     # tetragonal C and F cells
            source = first_of[it]
            box, how = box_of(source), "lattice letter"
        elif r["kind"] == "own":                                  # monoclinic double cells
            source = by_hm[first_of[it]["hm"][0] + hm[1:]]
            box, how = box_of(source), "lattice letter"
        elif code == "R":
            box, how = stated[hm][0], "rhombohedral axes"
        elif code in ("1", "2") or r is first_of[it] and code in ("", "b", "b1", "H"):
            if code == "1":
                box, how = derive_origin1_box(r["hall"], it), "origin 1 derived"
                notes.append((r, box, how))
            else:
                box, ref_hall = reference_box(it)
                assert info(ref_hall).group() == info(r["hall"]).group(), (r, ref_hall)
                how = "reference"
        elif code in ("b2", "b3"):
            b1 = box_of(code_row(it, "b1"))
            ops = operators(r["hall"])
            box = choose_cell_choice_box(ops, len(ops[0]), b1)
            how = "cell choice derived"
            notes.append((r, box, how))
        elif 16 <= it <= 74:                                      # orthorhombic settings
            origin = code[0] if code[:1] in ("1", "2") else ""
            src = code_row(it, origin)
            box, how = permute(box_of(src), PERMUTE[code[len(origin):]]), "permuted " + code
        elif 3 <= it <= 15:                                       # monoclinic unique axis c, a
            signed = code.startswith("-")
            plain = code.lstrip("-")
            axis = plain[0]
            if signed:
                box = box_of(code_row(it, plain))
                others = [i for i in range(3) if i != UNIQUE_AXIS[axis]]
                box, how = swap(box, *others), "sign rule"
            else:
                src = code_row(it, "b" + plain[1:])
                box = permute(box_of(src), PERMUTE["cab" if axis == "c" else "bca"])
                how = "unique axis " + axis
        else:
            raise SystemExit(f"no rule for row {r['pos']} {hm}")
        box = tuple(box)
        if hm in stated and stated[hm][0] != box:
            differences.append((r, box, stated[hm][0], how))
            box = stated[hm][0]
        r["box"], r["how"], r["source"] = box, how, source
        return box

    for r in rows:
        box_of(r)

    # The design text lists its own exceptions to the library and to the rules; any other
    # difference means a rule is implemented wrongly here.
    expected = {"C M C M", "A B A A:1", "A C A A:1", "I 2/C 1 1", "C C C A:1"}
    for r, derived, given, how in differences:
        assert r["hm"] in expected, (r["hm"], derived, given, how)

    replaced = []
    for r in rows:
        ops = operators(r["hall"])
        ok = covers(ops, r["box"])
        if not ok and r["how"] in ("lattice letter", "extra origin"):
            cb = change_of_basis(r["source"]["hall"], r["hall"])
            new = carry_box(r["source"]["box"], cb)
            replaced.append((r, r["box"], new))
            r["box"] = new
            ok = covers(ops, new)
        assert ok, (r["pos"], r["hm"], r["box"])
        vo = volume_times_order(r["box"], len(ops[0]))
        assert 1 <= vo <= Fraction(27, 4), (r["hm"], r["box"], vo)
        assert in_ranges(r["box"]), (r["hm"], r["box"])
    assert sorted(r["hm"] for r, _, _ in replaced) == ["B M M B:1", "C 4 2 21", "I C M A:1"], replaced
    for r in rows:                                   # twins follow a replaced box
        if r["twin"]:
            r["box"] = r["twin"]["box"]

    # ---- generators
    gens = parse_generators(s_gens)
    gen_lines = []
    for it in range(1, 231):
        sym, field = gens[it]
        entry = sym.ljust(10)[:10] + ": " + field
        assert len(sym) <= 10 and len(entry) <= 120, (it, entry)
        # the symbol names the setting of a row of that number
        assert by_hm[sym.upper()]["it"] == it, sym
        gen_lines.append((it, sym, field))

    write_table(rows, laue_symbols, pg_symbols)
    write_generators(gen_lines)

    print("Boxes differing from the library or from the rules (stated values kept):")
    for r, derived, given, how in differences:
        print(f"  {r['pos']:3d} {r['hm']:<12} {how:<20} derived {derived} stated {given}")
    print("Boxes derived here (no library gives them):")
    for r, box, how in notes:
        if r["hm"] not in stated:
            print(f"  {r['pos']:3d} {r['hm']:<12} {r['code']:<5} {how:<20} {r['box']}")
    print("Boxes chosen because the rule's box holds no asymmetric unit:")
    for r, old, new in replaced:
        print(f"  {r['pos']:3d} {r['hm']:<12} rule {old} -> {new}")


def c_string(s):
    assert "\\" not in s
    return '"' + s.replace('"', '\\"') + '"'


def write_table(rows, laue_symbols, pg_symbols):
    out = ["// Generated by scripts/make_spacegroup_tables.py: the 612 space-group setting rows. Do not edit.",
           "#pragma once", "", "#include <array>", "#include <cstdint>", "",
           "namespace halvane::symtab::data {", "",
           "struct Setting_Row {", "    std::int32_t it;", "    const char* hm;", "    const char* hall;",
           "    std::int32_t laue;", "    std::int32_t point_group;", "    std::array<std::int32_t, 6> asu;",
           "    const char* code;", "};", "",
           "// IT number, Hermann-Mauguin symbol, Hall symbol, Laue code, point-group code,",
           "// box in 24ths (lower x y z, upper x y z), setting code; in table order.",
           f"inline constexpr std::array<Setting_Row, {len(rows)}> Setting_Rows{{{{"]
    for r in rows:
        box = ", ".join(f"{v:3d}" for v in r["box"])
        out.append(f"    {{{r['it']:3d}, {c_string(r['hm']) + ',':<15} {c_string(r['hall']) + ',':<19} "
                   f"{r['laue']:2d}, {r['pg']:2d}, {{{box}}}, {c_string(r['code'])}}},")
    out += ["}};", "",
            f"inline constexpr std::array<const char*, {len(laue_symbols)}> Laue_Symbols{{{{"
            + ", ".join(c_string(s) for s in laue_symbols) + "}};",
            f"inline constexpr std::array<const char*, {len(pg_symbols)}> Point_Group_Symbols{{{{"]
    for i in range(0, len(pg_symbols), 10):
        out.append("    " + ", ".join(c_string(s) for s in pg_symbols[i:i + 10]) + ",")
    out += ["}};", "", "}  // namespace halvane::symtab::data", ""]
    OUT_TABLE.write_text("\n".join(out))


def write_generators(lines):
    out = ["// Generated by scripts/make_spacegroup_tables.py: the generator texts of the 230 standard",
           "// settings, symbol then generators as written in the source list. Do not edit.",
           "#pragma once", "", "#include <array>", "",
           "namespace halvane::symtab::data {", "",
           "struct Generator_Row {", "    const char* symbol;", "    const char* generators;", "};", "",
           "// Indexed by IT number - 1.",
           "inline constexpr std::array<Generator_Row, 230> Generator_Rows{{"]
    for it, sym, field in lines:
        out.append(f"    {{{c_string(sym) + ',':<13} {c_string(field)}}},  // {it}")
    out += ["}};", "", "}  // namespace halvane::symtab::data", ""]
    OUT_GENERATORS.write_text("\n".join(out))


if __name__ == "__main__":
    main()
