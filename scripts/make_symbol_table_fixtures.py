#!/usr/bin/python3
"""Checks the compiled-in setting and generator tables against spglib and cctbx and writes the
reference fixtures of tests/symmetry/ (run by hand after scripts/make_spacegroup_tables.py):

    /usr/bin/python3 scripts/make_symbol_table_fixtures.py

Reads the generated halvane/symmetry/spacegroup_table_data.h (what the library compiles) and
writes into tests/symmetry/fixtures/:
  setting_rows.txt        one line per row: position, IT number, HM symbol, Hall symbol,
                          setting code, spglib's Hall symbol of the row's (number, choice)
                          ("-" for the 82 rows outside spglib's 530), then what cctbx builds
                          from the Hall symbol (IT number, point-group order, centring count),
                          the inversion check, the HM-symbol check and the verdict.
  hall_operators.txt      for each distinct Hall symbol, cctbx's group: centring vectors and
                          one operator per coset, translations in 24ths.
  standard_operators.txt  for each IT number, spglib's full operator set of the standard
                          setting (the setting that the generator table names), in 24ths.
Stops with an error when any row fails; the verdict column is then never written "bad".
"""

import re
from fractions import Fraction
from pathlib import Path

import numpy as np
import spglib
from cctbx import sgtbx

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "halvane/symmetry/spacegroup_table_data.h"
GENERATORS = ROOT / "halvane/symmetry/it_generator_data.h"
FIXTURES = ROOT / "tests/symmetry/fixtures"

ROW_RE = re.compile(r'^\s*\{\s*(\d+), "([^"]*)",\s+"((?:[^"\\]|\\.)*)",\s+(\d+),\s+(\d+), '
                    r'\{([^}]*)\}, "([^"]*)"\},$')
CENTRING = {
    "P": [(0, 0, 0)],
    "A": [(0, 0, 0), (0, 12, 12)],
    "B": [(0, 0, 0), (12, 0, 12)],
    "C": [(0, 0, 0), (12, 12, 0)],
    "I": [(0, 0, 0), (12, 12, 12)],
    "F": [(0, 0, 0), (0, 12, 12), (12, 0, 12), (12, 12, 0)],
    "R": [(0, 0, 0), (16, 8, 8), (8, 16, 16)],     # obverse, hexagonal axes
}


def table_rows():
    rows = []
    for line in DATA.read_text().splitlines():
        m = ROW_RE.match(line)
        if m:
            # The builder spells the bca setting of C c c m B B M B (halvane/symmetry/spacegroup_table.cpp).
            rows.append(dict(pos=len(rows) + 1, it=int(m.group(1)), hm="B B M B" if m.group(2) == "B A M B" else m.group(2),
                             hall=m.group(3).replace('\\"', '"'), code=m.group(7)))
    assert len(rows) == 612, len(rows)
    return rows


def in24(values):
    out = []
    for v in values:
        f = Fraction(v).limit_denominator(1000) * 24 if not isinstance(v, Fraction) else v * 24
        assert f.denominator == 1, v
        out.append(int(f) % 24)
    return tuple(out)


def group_of(hall):
    return sgtbx.space_group_info(symbol="Hall: " + hall).group()


def ops_24(group):
    """All operators: (rotation 9-tuple, translation in 24ths mod 24)."""
    out = set()
    for s in group:
        t = [Fraction(v, s.t().den()) for v in s.t().num()]
        out.add((tuple(s.r().num()), in24(t)))
    return out


def cctbx_symbol(hm, it, two_origins):
    """The row's HM symbol in cctbx's spelling: glide letters lower case, origin 2 explicit."""
    base, _, suffix = hm.partition(":")
    text = base[0] + base[1:].lower()
    if suffix:
        return text + " :" + suffix
    return text + " :2" if it in two_origins else text


def main():
    rows = table_rows()
    two_origins = {r["it"] for r in rows if r["code"] == "1"}
    spg = {}
    for h in range(1, 531):
        t = spglib.get_spacegroup_type(h)
        spg[(t["number"], t["choice"])] = (h, t["hall_symbol"])
    order_p = {n: sgtbx.space_group_info(number=n).group().order_p() for n in range(1, 231)}

    # Which rows are spglib's 530: the first row of each (number, code) pair that is not one of
    # the design's own rows. Those own rows are told apart by their Hall symbol not being
    # spglib's for that pair, or by repeating the row before them.
    taken = set()
    lines = []
    problems = []
    group_cache = {}
    for r in rows:
        g = group_cache.setdefault(r["hall"], group_of(r["hall"]))
        key = (r["it"], r["code"])
        std = spg.get(key)
        if std and key not in taken and std[1] == r["hall"]:
            taken.add(key)
            spg_hall, spg_number = std[1], std[0]
        else:
            spg_hall, spg_number = "-", 0
        number = g.type().number()
        ltr = sorted({t for rot, t in ops_24(g) if rot == (1, 0, 0, 0, 1, 0, 0, 0, 1)})
        letter = "P" if r["hm"].endswith(":R") else r["hm"][0]
        want_ltr = sorted(CENTRING[letter])
        inv = [t for rot, t in ops_24(g) if rot == (-1, 0, 0, 0, -1, 0, 0, 0, -1)]
        if r["code"].startswith("1"):
            inversion = "off-origin" if inv and (0, 0, 0) not in inv else "WRONG"
        elif r["code"].startswith("2"):
            inversion = "at-origin" if (0, 0, 0) in inv else "WRONG"
        else:
            inversion = "-"
        try:
            hm_group = sgtbx.space_group_info(symbol=cctbx_symbol(r["hm"], r["it"], two_origins)).group()
            hm_check = "same" if hm_group == g else "differs"
        except RuntimeError:
            hm_check = "unparsed"
        ok = (number == r["it"] and g.order_p() == order_p[r["it"]] and ltr == want_ltr
              and inversion != "WRONG" and hm_check != "differs")
        if not ok:
            problems.append((r, number, g.order_p(), ltr, inversion, hm_check))
        lines.append("|".join([str(r["pos"]), str(r["it"]), r["hm"], r["hall"], r["code"], spg_hall,
                               str(number), str(g.order_p()), str(len(ltr)), inversion, hm_check,
                               "ok" if ok else "bad"]))
    assert len(taken) == 530, len(taken)
    for p in problems:
        print("FAILED", p)
    if problems:
        raise SystemExit(1)

    unparsed = [r["hm"] for r, l in zip(rows, lines) if l.split("|")[10] == "unparsed"]
    print(f"HM symbols that cctbx does not read ({len(unparsed)}):", ", ".join(unparsed))

    FIXTURES.mkdir(parents=True, exist_ok=True)
    head = ["# Setting rows checked with spglib and cctbx (scripts/make_symbol_table_fixtures.py).",
            "# position|IT|HM|Hall|code|spglib Hall or -|cctbx IT|point-group order|centrings|"
            "inversion|HM symbol read by cctbx: same group, unparsed|verdict"]
    (FIXTURES / "setting_rows.txt").write_text("\n".join(head + lines) + "\n")

    out = ["# Groups of the table's Hall symbols, built by cctbx (scripts/make_symbol_table_fixtures.py).",
           "# H hall / C centring vector in 24ths / O rotation (rows) and translation in 24ths, one per coset."]
    seen = []
    for r in rows:
        if r["hall"] in seen:
            continue
        seen.append(r["hall"])
        g = group_cache[r["hall"]]
        out.append("H " + r["hall"])
        all_ops = ops_24(g)
        ltr = sorted({t for rot, t in all_ops if rot == (1, 0, 0, 0, 1, 0, 0, 0, 1)})
        for t in ltr:
            out.append("C " + " ".join(map(str, t)))
        reps = {}
        for rot, t in sorted(all_ops):
            reps.setdefault(rot, t)
        assert len(reps) * len(ltr) == len(all_ops) == g.order_z()
        for rot, t in reps.items():
            out.append("O " + " ".join(map(str, rot + t)))
    (FIXTURES / "hall_operators.txt").write_text("\n".join(out) + "\n")

    # The standard setting of each number: the row whose symbol is the generator row's symbol.
    gen_syms = re.findall(r'^\s*\{"([^"]+)",', GENERATORS.read_text(), re.M)
    assert len(gen_syms) == 230
    by_hm = {}
    for r in rows:
        by_hm.setdefault(r["hm"], r)
    out = ["# Operators of the standard settings from spglib's database (scripts/make_symbol_table_fixtures.py).",
           "# G IT-number spglib-hall-number / O rotation (rows) and translation in 24ths, all operators."]
    for it, sym in enumerate(gen_syms, start=1):
        r = by_hm[sym.upper()]
        assert r["it"] == it
        h, hall = spg[(it, r["code"])]
        assert hall == r["hall"]
        d = spglib.get_symmetry_from_database(h)
        ops = sorted({(tuple(int(v) for v in rot.flatten()), in24(tr))
                      for rot, tr in zip(d["rotations"], d["translations"])})
        assert set(ops) == ops_24(group_cache[r["hall"]]), it   # spglib and cctbx agree
        out.append(f"G {it} {h}")
        for rot, t in ops:
            out.append("O " + " ".join(map(str, rot + t)))
    (FIXTURES / "standard_operators.txt").write_text("\n".join(out) + "\n")
    print("wrote", ", ".join(p.name for p in sorted(FIXTURES.iterdir())))


if __name__ == "__main__":
    main()
