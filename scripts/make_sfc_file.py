#!/usr/bin/python3
"""Writes resources/data.sfc, the scattering-factor file of the stacking engine, from the library's
own tables, checks every row against cctbx, and writes the test reference
tests/stacking/fixtures/sfc_cctbx.txt.

Run from the repository root: /usr/bin/python3 scripts/make_sfc_file.py

Columns of data.sfc and their sources:
  label (1-4)            the key of halvane/crystal/xray_form_factors_table.cpp, element symbol
                         capitalised ("fe+3" -> "Fe+3", "cv" -> "Cv", "d" -> "D"); every key that
                         cctbx.eltbx.xray_scattering.it1992 also has, and "d" (deuterium, checked
                         against it1992 "H"); hydrogen first, in the table's order. The table's own
                         "o-2" and "ze" have no it1992 row to check them by and are left out.
  a1 b1 ... a4 b4 c      the nine coefficients of that table row (9F11.6).
  neutron length         coherent scattering length of the element of the key, in 1e-12 cm,
                         from halvane/crystal/elements_table.cpp (F11.6); checked against
                         cctbx.eltbx.neutron.neutron_news_1992_table (fm / 10); the rows
                         where they differ (Hf, and elements cctbx does not list or matches
                         only by a prefix, as Po by P) are printed and keep the library's value;
                         0 is "no length tabulated" there too.
  Z                      the table row's Z (I3); checked against cctbx.eltbx.tiny_pse.
The reference holds per label: it1992 f at sin(theta)/lambda 0, 0.5 and 1, the cctbx neutron
length in 1e-12 cm and the cctbx Z.
"""
import re
import sys
from pathlib import Path

from cctbx.eltbx import neutron, tiny_pse, xray_scattering

ROOT = Path(__file__).resolve().parent.parent
XRAY = ROOT / "halvane/crystal/xray_form_factors_table.cpp"
ELEMENTS = ROOT / "halvane/crystal/elements_table.cpp"
OUT = ROOT / "resources/data.sfc"
FIXTURE = ROOT / "tests/stacking/fixtures/sfc_cctbx.txt"

NUM = r"(-?[0-9.eE+-]+)f?"


def xray_rows():
    pat = re.compile(r'\{"(.{4})", (\d+), \{([^}]*)\}, \{([^}]*)\}, ' + NUM + r"\}")
    rows = []
    for m in pat.finditer(XRAY.read_text()):
        a = [float(x.strip().rstrip("f")) for x in m.group(3).split(",")]
        b = [float(x.strip().rstrip("f")) for x in m.group(4).split(",")]
        rows.append((m.group(1).strip(), int(m.group(2)), a, b, float(m.group(5))))
    assert len(rows) == 214, len(rows)
    return rows


def scattering_lengths():
    pat = re.compile(r'\{"(..)", "[^"]*", (\d+), (?:[^{}]*\{[^}]*\}){2}, ' + NUM + ", " + NUM + ", " + NUM + r"\}")
    out = {}
    for m in pat.finditer(ELEMENTS.read_text()):
        out.setdefault(m.group(1).strip(), float(m.group(3)))
    assert len(out) >= 105, len(out)
    return out


def symbol(key):
    s = {"cv": "c", "siv": "si"}.get(key) or re.match(r"[a-z]+", key).group(0)
    return s.capitalize()


def it1992_label(key):
    if key == "cv":
        return "Cval"
    if key == "siv":
        return "Sival"
    if key == "d":
        return "H"
    m = re.fullmatch(r"([a-z]+)(?:([+-])(\d))?", key)
    return m.group(1).capitalize() + (m.group(3) + m.group(2) if m.group(2) else "")


def label(key):
    m = re.fullmatch(r"([a-z]+)(.*)", key)
    return (m.group(1).capitalize() + m.group(2)).ljust(4)


def main():
    lengths = scattering_lengths()
    known = {e.label() for e in xray_scattering.it1992_iterator()}
    lines = [
        "! data.sfc: scattering factors of the stacking engine, one atom or ion a line.\n",
        "! Columns: label (1-4); X-ray a1 b1 a2 b2 a3 b3 a4 b4 c (9F11.6, b in square Angstrom,\n",
        "! f = sum a exp(-b s^2) + c, s = sin(theta)/lambda); neutron coherent scattering length in\n",
        "! units of 1e-12 cm (F11.6); atomic number Z (I3). Written by scripts/make_sfc_file.py.\n",
    ]
    ref = ["# label  f(0)  f(0.5)  f(1)  (it1992)  b_neutron (1e-12 cm, neutron_news_1992)  Z (tiny_pse)\n"]
    worst = 0.0
    for key, z, a, b, c in xray_rows():
        it = it1992_label(key)
        if it not in known or key == "o-2":
            print("left out (no it1992 row of its own):", key)
            continue
        sym = symbol(key)
        bn = lengths[sym.upper()]
        g = xray_scattering.it1992(it).fetch()
        fs = [g.at_stol(s) for s in (0.0, 0.5, 1.0)]
        ours = [sum(ai * __import__("math").exp(-bi * s * s) for ai, bi in zip(a, b)) + c for s in (0.0, 0.5, 1.0)]
        d = max(abs(x - y) for x, y in zip(fs, ours))
        if d >= 1e-3:
            print("x-ray differs:", key, d)
        worst = max(worst, d)
        try:
            cn = neutron.neutron_news_1992_table(sym).bound_coh_scatt_length().real / 10.0
        except ValueError:
            cn = float("nan")
        if not abs(cn - bn) < 1e-4:
            print("neutron length differs:", key, "library", bn, "cctbx", cn)
        cz = 1 if key == "d" else tiny_pse.table(sym).atomic_number()
        assert cz == z, (key, cz, z)
        fields = "".join("%11.6f" % x for pair in zip(a, b) for x in pair) + "%11.6f" % c
        lines.append("%s%s%11.6f%3d\n" % (label(key), fields, bn, z))
        ref.append("%-4s %.8f %.8f %.8f %.6f %d\n" % (label(key).strip(), *fs, cn, cz))
    assert lines[4].startswith("H   ")
    assert worst < 1e-3, worst
    OUT.parent.mkdir(exist_ok=True)
    OUT.write_text("".join(lines))
    FIXTURE.write_text("".join(ref))
    print("rows:", len(lines) - 4, " largest |f - it1992|:", worst)


if __name__ == "__main__":
    sys.exit(main())
