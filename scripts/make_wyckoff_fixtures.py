#!/usr/bin/python3
"""Checks the compiled-in Wyckoff table against spglib and cctbx and writes the reference
fixtures of tests/symmetry/ (run by hand after scripts/make_wyckoff_tables.py):

    /usr/bin/python3 scripts/make_wyckoff_fixtures.py

Reads the generated halvane/symmetry/wyckoff_table_data.h (what the library compiles) and the
setting rows of halvane/symmetry/spacegroup_table_data.h, and writes into tests/symmetry/fixtures/:
  wyckoff_rows.txt       per row: its symbol, count, Hall symbol, spglib's Hall number of the
                         setting and the number of special positions cctbx finds there; per
                         text: the letter it stands for, its multiplicity computed from the
                         group, and what spglib makes of it: each text is put at generic values
                         of its free parameters together with a marker atom of another kind in
                         a general position, and spglib.get_symmetry_dataset(..., hall_number)
                         names the Wyckoff letter and the multiplicity of the first atom; and
                         cctbx's letter of the position in the setting (its wyckoff_table, the
                         site symmetry of the text at generic values); the verdict is "ok" when
                         spglib's letter and multiplicity agree, "cctbx" for a text whose letter
                         spglib gives otherwise but cctbx gives, in a row that holds the letters
                         scripts/make_wyckoff_letters.py decides (then its multiplicity, and the
                         row's whole multiplicity sequence, must agree with spglib's).
  wyckoff_operators.txt  per row, every operator of the setting (centring included), translation
                         in 24ths, from cctbx.
Stops with an error when a check fails, so no verdict is ever written "bad".
"""

import re
import sys
from fractions import Fraction as F
from pathlib import Path

import spglib
from cctbx import crystal, sgtbx

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_wyckoff_tables as wt  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "halvane/symmetry/wyckoff_table_data.h"
FIXTURES = ROOT / "tests/symmetry/fixtures"


def table_rows():
    body = DATA.read_text()
    rows = re.findall(r'\{"([^"]+)", (\d+), \{(.*?)\}\},?\n', body, re.S)
    out = [(sym, int(n), re.findall(r'"([^"]+)"', texts)) for sym, n, texts in rows]
    assert len(out) == wt.NUM_ROWS, len(out)
    for sym, n, texts in out:
        assert len(texts) == n, sym
    return out


def cctbx_letters(hall, texts):
    info = sgtbx.space_group_info(symbol="Hall: " + hall)
    cell = info.any_compatible_unit_cell(volume=1000)
    settings = crystal.special_position_settings(crystal.symmetry(unit_cell=cell, space_group=info.group()),
                                                 min_distance_sym_equiv=0.01)
    table = info.wyckoff_table()
    return [table.mapping(settings.site_symmetry([float(v) for v in wt.generic_point(s)])).position().letter()
            for s in texts]


def main():
    settings = wt.read_settings()
    hall_numbers = wt.spglib_hall_numbers()

    rows = table_rows()
    out = ["# Wyckoff rows checked with spglib and cctbx (scripts/make_wyckoff_fixtures.py).",
           "# R position|HM|count|Hall|spglib Hall number|special positions found by cctbx",
           "# T index|text|letter|multiplicity|spglib letter|spglib multiplicity|cctbx letter|verdict"]
    ops_out = ["# Operators of the Wyckoff rows' settings from cctbx (scripts/make_wyckoff_fixtures.py).",
               "# S HM / O rotation (rows) and translation in 24ths, every operator, centring included."]
    problems = []
    counts = {"ok": 0, "cctbx": 0}
    for pos, (sym, n, texts) in enumerate(rows, start=1):
        st = settings[sym]
        it, code, hall = st["it"], st["code"], st["hall"]
        h = hall_numbers[(it, code)]
        t = spglib.get_spacegroup_type(h)
        assert sgtbx.space_group_info(symbol="Hall: " + t["hall_symbol"]).group() == \
            sgtbx.space_group_info(symbol="Hall: " + hall).group(), sym
        ops = wt.group_ops(hall)
        n_cctbx = sgtbx.space_group_info(symbol="Hall: " + hall).wyckoff_table().size() - 1
        if n_cctbx != n:
            problems.append((sym, "count", n, n_cctbx))
        out.append(f"R {pos}|{sym}|{n}|{hall}|{h}|{n_cctbx}")
        rh = code == "R"
        decided = wt.it_letters(hall, texts) == texts
        mults, spg_mults = [], []
        theirs = cctbx_letters(hall, texts)
        for i, s in enumerate(texts):
            letter = "abcdefghijklmnopqrstuvwxyz"[i]
            mult = wt.multiplicity(ops, s)
            got, got_mult = wt.spglib_letter(ops, s, it, h, rh)
            mults.append(mult)
            spg_mults.append(got_mult)
            if got == letter and got_mult == mult:
                verdict = "ok"
            elif decided and theirs[i] == letter and got_mult == mult:
                verdict = "cctbx"
            else:
                verdict = "bad"
                problems.append((sym, i + 1, s, letter, mult, got, got_mult))
            counts[verdict] = counts.get(verdict, 0) + 1
            out.append(f"T {i + 1}|{s}|{letter}|{mult}|{got}|{got_mult}|{theirs[i]}|{verdict}")
        if mults != sorted(mults) or spg_mults != mults:
            problems.append((sym, "multiplicities", mults, spg_mults))
        ops_out.append("S " + sym)
        for R, tr in ops:
            r = [int(v) for row in R for v in row]
            tt = [int(v * 24) % 24 for v in tr]
            assert all((v * 24).denominator == 1 for v in tr)
            ops_out.append("O " + " ".join(map(str, r + tt)))
    for p in problems:
        print("FAILED", p)
    if problems:
        raise SystemExit(1)
    FIXTURES.mkdir(parents=True, exist_ok=True)
    (FIXTURES / "wyckoff_rows.txt").write_text("\n".join(out) + "\n")
    (FIXTURES / "wyckoff_operators.txt").write_text("\n".join(ops_out) + "\n")
    print("texts:", counts)
    sym = ""
    for line in out:
        if line.startswith("R "):
            sym = line.split("|")[1]
        if line.endswith("|cctbx"):
            print(f"  {sym:<10} {line[2:]}")


if __name__ == "__main__":
    main()
