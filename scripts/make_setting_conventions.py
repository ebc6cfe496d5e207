#!/usr/bin/python3
"""Generates the compiled-in setting-convention table of halvane/symmetry/ (run by hand, once).

    /usr/bin/python3 scripts/make_setting_conventions.py DESIGN_TEXT

DESIGN_TEXT is the Markdown design text of the symbol tables (the chapter with the section
titled "Setting-convention table"). Writes halvane/symmetry/setting_conventions_data.h.

Where each column comes from (all from that section, transcribed, nothing reduced):
  Schoenflies_Symbol   built from the list of point-group classes (letter, subscript, number
                       of groups, IT numbers): letter, serial number within the class, then
                       "_" and the subscript; checked against cctbx's Schoenflies symbols.
  Transform_ML/KO/BC/ZA  the list of transformations (groups not listed: "x,y,z" in all four),
                       in the stored form the section gives: ML from the first character, the
                       others behind one blank unless they begin with a minus sign, and the
                       KO texts the section names as keeping both the blank and the sign.
Checks: every field fits its length, the longest texts fill theirs, and every text is the
x,y,z form the section allows (coefficients 1, 2, 3; the constants it lists).
"""

import re
import sys
from fractions import Fraction
from pathlib import Path

from cctbx import sgtbx

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "halvane/symmetry/setting_conventions_data.h"

FIELDS = (("ML", 17), ("KO", 18), ("BC", 32), ("ZA", 18))
IDENTITY = "x,y,z"


def section(text, title):
    for block in re.split(r"(?m)^# ", text)[1:]:
        head, _, body = block.partition("\n")
        if head.split(": ", 1)[-1].strip() == title:
            return body
    raise SystemExit("no section " + title)


def numbers(text):
    """'3, 4, 6, 10' or '1' or '3 to 5' or '81, 82' -> list of IT numbers."""
    out = []
    for item in re.split(r", ", text):
        a, _, b = item.partition(" to ")
        out += range(int(a), int(b or a) + 1)
    return out


def parse_classes(body):
    """The class list: [(letter, subscript, [IT numbers])] in order."""
    start = body.index("Schoenflies symbols.")
    block = body[start:body.index("Transformation texts.")]
    classes = []
    item = re.compile(r'([CDSTO]) (?:with "([^"]+)"|without subscript): (\d+)(?: groups?)? \(([\d, to]+)\)')
    for m in item.finditer(block):
        nums = numbers(m.group(4))
        assert len(nums) == int(m.group(3)), m.group(0)
        classes.append((m.group(1), m.group(2) or "", nums))
    flat = [n for _, _, ns in classes for n in ns]
    assert flat == list(range(1, 231)), flat
    return classes


def schoenflies(classes):
    out = {}
    for letter, sub, nums in classes:
        for serial, n in enumerate(nums, start=1):
            out[n] = f"{letter}{serial}" + (f"_{sub}" if sub else "")
    return out


def cctbx_schoenflies(n):
    """cctbx writes C2h^5, Oh^10, T^1; this table C5_2h, O10_h, T1."""
    head, serial = sgtbx.space_group_symbols(n).schoenflies().split("^")
    letter, sub = head[0], head[1:]
    return f"{letter}{serial}" + (f"_{sub}" if sub else "")


def parse_transforms(body):
    """The transformation list: IT number -> [ML, KO, BC, ZA] without stored blanks."""
    start = body.index("The transformations.")
    block = body[start:body.index("**Interfaces**")]
    out = {}
    for m in re.finditer(r'(?m)^- ([\d, ]+): "([^"]*)" \| "([^"]*)" \| "([^"]*)" \| "([^"]*)"$', block):
        for n in numbers(m.group(1)):
            assert n not in out, n
            out[n] = list(m.groups()[1:])
    m = re.search(r"The (\d+) groups not listed have \"x,y,z\" in all four columns", block)
    assert 230 - len(out) == int(m.group(1)), (len(out), m.group(1))
    return out


def parse_blank_and_sign(body):
    """KO texts stored with the blank before their minus sign: IT number -> stored text."""
    m = re.search(r"five KO texts have both the blank and the minus sign \((.*?)\)\.", body)
    out = {}
    for text, nums in re.findall(r'"( -[^"]+)" of groups? (\d+(?: to \d+)?)', m.group(1)):
        for n in numbers(nums):
            out[n] = text
    assert len(out) == 5, out
    return out


def stored(code, text, it, both):
    if code == "ML":
        return text
    if code == "KO" and it in both:
        assert both[it] == " " + text, (it, text)
        return both[it]
    return text if text.startswith("-") else " " + text


TERM = re.compile(r"([+-]?)(\d*)([xyz])")


def check_form(text, constants):
    comps = text.strip().split(",")
    assert len(comps) == 3, text
    for c in comps:
        m = re.fullmatch(r"((?:[+-]?[123]?[xyz])+)([+-]\d+/\d+)?", c)
        assert m, (text, c)
        for _, k, _ in TERM.findall(m.group(1)):
            assert k in ("", "2", "3"), (text, c)
        if m.group(2):
            assert m.group(2) in constants, (text, m.group(2))
            assert Fraction(m.group(2)).denominator != 1


def parse_constants(body):
    m = re.search(r"The constants that occur are (.*?) with a plus sign and (.*?) with a minus sign", body)
    split = lambda s: re.split(r", | and ", s)
    return {"+" + v for v in split(m.group(1))} | {"-" + v for v in split(m.group(2))}


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    body = section(Path(sys.argv[1]).read_text(), "Setting-convention table")
    classes = parse_classes(body)
    symbols = schoenflies(classes)
    for n in range(1, 231):
        assert symbols[n] == cctbx_schoenflies(n), (n, symbols[n], cctbx_schoenflies(n))
        assert len(symbols[n]) <= 6
    transforms = parse_transforms(body)
    both = parse_blank_and_sign(body)
    constants = parse_constants(body)
    rows = []
    for n in range(1, 231):
        texts = transforms.get(n, [IDENTITY] * 4)
        fields = []
        for (code, width), t in zip(FIELDS, texts):
            check_form(t, constants)
            s = stored(code, t, n, both)
            assert len(s) <= width, (n, code, s)
            fields.append(s)
        rows.append((n, symbols[n], fields))
    longest = {code: max(len(r[2][i]) for r in rows) for i, (code, _) in enumerate(FIELDS)}
    assert longest["ML"] == 17 and longest["BC"] == 32, longest
    for quote in ('"x-1/4,y-1/4,z-1/4" (ML of group 48, 17 characters)',
                  '" x+y+z-15/8,-x-y+z+5/8,x-y-z+5/8" (BC of group 70, 32 characters)'):
        assert quote in body, quote
    assert rows[47][2][0] == "x-1/4,y-1/4,z-1/4" and rows[69][2][2] == " x+y+z-15/8,-x-y+z+5/8,x-y-z+5/8"
    write(rows)
    print("rows:", len(rows), "listed:", len(transforms), "longest:", longest)


def write(rows):
    out = ["// Generated by scripts/make_setting_conventions.py: Schoenflies symbols and the transformations",
           "// of the 230 standard settings into the four other conventions, as stored. Do not edit.",
           "#pragma once", "", "#include <array>", "",
           "namespace halvane::symtab::data {", "",
           "struct Convention_Row {", "    const char* schoenflies;", "    const char* ml;", "    const char* ko;",
           "    const char* bc;", "    const char* za;", "};", "",
           "// Indexed by IT number - 1.",
           "inline constexpr std::array<Convention_Row, 230> Convention_Rows{{"]
    for n, sym, f in rows:
        cells = ", ".join('"' + v + '"' for v in [sym] + f)
        out.append(f"    {{{cells}}},  // {n}")
    out += ["}};", "", "}  // namespace halvane::symtab::data", ""]
    OUT.write_text("\n".join(out))


if __name__ == "__main__":
    main()
