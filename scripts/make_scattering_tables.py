#!/usr/bin/python3
"""Generates the compiled-in chemical and scattering tables of halvane/crystal/ (run by hand, once).

    /usr/bin/python3 scripts/make_scattering_tables.py DESIGN_TEXT

DESIGN_TEXT is the Markdown design text of the chemical and scattering tables (the chapter whose
sections are titled "Element table and its look-ups", "Anomalous-dispersion table", "X-ray
form-factor table" and "Magnetic form-factor tables"). Writes

    halvane/crystal/elements_table.cpp               108 element rows
    halvane/crystal/anomalous_dispersion_table.cpp   98 dispersion rows
    halvane/crystal/xray_form_factors_table.cpp      214 X-ray form-factor rows
    halvane/crystal/magnetic_form_factors_table.cpp  119 + 97 + 97 + 39 magnetic rows

and prints, for the record, every place where the design text and the packages disagree.
Needs Debian's python3-cctbx, python3-periodictable and python3-xraylib (the last is not in the
base image: apt-get install python3-xraylib).
Rows that the design text gives are parsed out of it, never retyped here.

Where each column comes from:

  Element table (all 108 rows, every column)
      parsed from the design text's row table: symbol, name, Z, weight, covalent and
      van der Waals radii, volume, oxidation states paired with ionic radii, coherent
      scattering length (1e-12 cm), incoherent and absorption cross-sections (barn).
      Its values bind; they are only compared with cctbx.eltbx.neutron (Neutron News 1992)
      by the fixture script and the tests. The length column follows that edition (V. F.
      Sears, Neutron News 3 (1992)), not the later Rauch-Waschkowski one that
      periodictable has (they differ by a few per cent or more for Sc, Ti, V, Te, Xe, Eu, Gd,
      Ho, W, Au, Pu). One exception: the text's Sm, 0.8, is ten times the compilation's 0.080
      (a slip of the decimal point); its length is taken from cctbx.eltbx.neutron instead.
      0 is "no length tabulated" (Po, At, Rn, Fr, Ac, Bk, Cf and beyond), which the
      engine refuses for a neutron job; the zero scatterer "ZE" alone is 0 by intent.

  Anomalous-dispersion table (98 rows; Dfp and Dfpp for Cr, Fe, Cu, Mo, Ag K-alpha1)
      symbols and row order      the design text's list of 98 symbols.
      the 12 rows it gives       parsed from the design text (h, c, o, si, fe, cu, mo, ag,
                                 gd, u, bk, ze); helium is all 0 as the text states.
      Li to Bi (Z 3-83) and U    the printed Cromer values are not available here: the
                                 values are computed with the same Cromer-Liberman method,
                                 taken from Debian's python3-cctbx cctbx.eltbx.sasaki
                                 (Sasaki 1989, Cromer-Liberman with the Jensen term), element
                                 label matched exactly, interpolated there at the five
                                 wavelengths below and rounded to three decimals.
      Po to Pa (Z 84-91) and Np to Cm (Z 93-96)
                                 neither the printed table nor a Cromer-Liberman tabulation
                                 is available here for them (sasaki stops at Bi, plus U):
                                 Kissel's anomalous scattering factors from Debian's
                                 python3-xraylib (Fi, and -Fii for the positive f''),
                                 at the five energies hc/lambda, to three decimals.
      cctbx.eltbx.henke is used only as a cross-check (printed below, and by the tests).

  X-ray form-factor table (214 rows; Z, a1..a4, b1..b4, c)
      keys and row order         the design text's list of 214 keys.
      rows 1 to 211              International Tables Vol. C Table 6.1.1.4, the nine
                                 coefficients of cctbx.eltbx.xray_scattering.it1992 (not the
                                 Waasmaier-Kirfel set), labels mapped onto the keys ("Li1+"
                                 -> "li+1", "Cval" -> "cv", "Sival" -> "siv"); its "Hiso" and
                                 "O2-" have no row here. Each value is written with the
                                 shortest decimal of its single-precision value, which is
                                 the published number of digits.
      rows the design text gives (h, cv, o-1, siv, fe, cf, o-2, ze, d) are kept as given; the
                                 text's "o-2", "ze" and "d" are its own additions.
      Z                          the element of the key (cctbx.eltbx.tiny_pse); 1 for ze, d.

  Magnetic form-factor tables (<j0> 119 rows, <j2> and <j4> 97, <j6> 39; A a B b C c D)
      keys and row order         the design text's four key lists.
      the published rows         International Tables Vol. C section 4.4.5, from Debian's
                                 python3-periodictable (periodictable.magnetic_ff, the j0,
                                 j2, j4 and j6 coefficients of the element's ion of that
                                 charge), A B C D rounded to four decimals and the exponents
                                 to four (<j0>) or three (<j2>, <j4>, <j6>) decimals.
      rows the design text gives (every first row, Mn5+ and Pr3+ in each table, <j0> rows
                                 98 to 119) are kept with the digits it gives.

Wavelengths (Angstrom) of the dispersion columns: the K-alpha1 of Cr, Fe, Cu, Mo and Ag of the
suite's one tube-line table, read from halvane/crystal/tube_wavelengths_table.cpp (made by
scripts/make_tube_wavelengths.py from cctbx.eltbx.wavelengths), not the design text's own five
(2.28962, 1.93597, 1.54051, 0.70926, 0.556363), so that a column belongs to the line that
selects it. The rows the design text gives are kept as given.
"""

import re
import sys
from decimal import ROUND_HALF_UP, Decimal
from pathlib import Path

import numpy as np
import xraylib
from cctbx.eltbx import henke, neutron, sasaki, tiny_pse, xray_scattering
import periodictable
import periodictable.magnetic_ff  # noqa: F401  (adds the magnetic_ff attribute)

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "halvane/crystal"



def dispersion_wavelengths():
    """K-alpha1 of the first five lines (Cr, Fe, Cu, Mo, Ag) of the generated tube-line table."""
    text = (OUT / "tube_wavelengths_table.cpp").read_text()
    rows = re.findall(r'\{"([A-Z]{2})", ([0-9.]+)f, ', text)
    assert [r[0] for r in rows[:5]] == ["CR", "FE", "CU", "MO", "AG"], rows
    return tuple(float(r[1]) for r in rows[:5])


WAVELENGTHS = dispersion_wavelengths()
HC_KEV_ANGSTROM = 12.398419843320026  # CODATA 2018 hc, keV Angstrom (for xraylib energies)


# ---------------------------------------------------------------- design text

def sections(text):
    """Splits the design text at its level-1 headings: title (without its number) -> body."""
    out = {}
    for block in re.split(r"(?m)^# ", text)[1:]:
        title, _, body = block.partition("\n")
        out[title.split(": ", 1)[-1].strip()] = body
    return out


def table_rows(body, first_cell=r"\d+"):
    """The Markdown table rows of a section whose first cell matches first_cell, as cell lists."""
    rows = []
    for line in body.splitlines():
        if re.match(r"^\| *" + first_cell + r" *\|", line):
            rows.append([c.strip() for c in line.strip().strip("|").split("|")])
    return rows


def quoted_list_after(body, lead):
    """The quoted keys on the line that follows the line starting with lead."""
    lines = body.splitlines()
    for i, line in enumerate(lines):
        if line.startswith(lead):
            return [k for k in re.findall(r'"([^"]*)"', lines[i + 1])]
    raise SystemExit(f"no key list after {lead!r}")


def number(s):
    return float(s)


# ---------------------------------------------------------------- C++ output

def f32(x):
    """A C++ float literal with the shortest decimal that gives the same single-precision value."""
    s = np.format_float_positional(np.float32(x), unique=True, trim="0")
    if s == "-0.0":
        s = "0.0"
    return s + "f"


def cstr(s):
    return '"' + s + '"'


def write(path, text):
    path.write_text(text)
    print(f"wrote {path.relative_to(ROOT)}")


HEADER = ("// Generated by scripts/make_scattering_tables.py: {what}. Do not edit.\n"
          "// Column sources are listed in the script.\n"
          '#include "halvane/crystal/scattering_table_data.h"\n\n'
          "namespace halvane::scattering::data {{\n\n")
FOOTER = "\n}  // namespace halvane::scattering::data\n"


# ---------------------------------------------------------------- element table

# Lengths of the design text that are ten times the compilation's (see the column sources).
LENGTH_SLIPS = ("SM",)

def element_rows(body):
    rows = []
    for c in table_rows(body):
        assert len(c) == 12, c
        row, sym, name, z = int(c[0]), c[1], c[2], int(c[3])
        assert row == len(rows) + 1, (row, len(rows))
        states, radii = [], []
        if c[8] != "-":
            for slot in c[8].split():
                s, r = slot.split("/")
                states.append(int(s))
                radii.append(number(r))
        assert len(states) <= 5
        states += [0] * (5 - len(states))
        radii += [0.0] * (5 - len(radii))
        rows.append(dict(symbol=sym.upper().ljust(2), name=name, z=z,
                         weight=number(c[4]), cov=number(c[5]), waals=number(c[6]),
                         volume=number(c[7]), states=states, radii=radii,
                         b=number(c[9]), inc=number(c[10]), abs=number(c[11])))
    assert len(rows) == 108, len(rows)
    for i in range(105):
        assert rows[i]["z"] == i + 1
    for r in rows:
        if r["symbol"].strip() in LENGTH_SLIPS:
            v = neutron.neutron_news_1992_table(r["symbol"].strip().capitalize()).bound_coh_scatt_length().real / 10
            assert abs(r["b"] / v - 10) < 0.01, (r["symbol"], r["b"], v)  # still the slip it mends
            print(f"element table: {r['symbol'].strip()} length {r['b']} -> {v:.4f} (Neutron News 1992)")
            r["b"] = round(v, 4)
    return rows


def emit_elements(rows):
    out = [HEADER.format(what="the 108 rows of the element table")]
    out.append("// Symbol, name, Z, atomic weight, covalent radius, van der Waals radius, atomic volume,\n"
               "// oxidation states, ionic radii (slot by slot), coherent scattering length (1e-12 cm;\n"
               "// Sears, Neutron News 1992; 0 where none is tabulated), incoherent and absorption\n"
               "// cross-sections (barn).\n")
    out.append("const std::array<Element_Data, 108> Element_Rows{{\n")
    for r in rows:
        out.append("    {%s, %s, %d, %s, %s, %s, %s, {%s}, {%s}, %s, %s, %s},\n" % (
            cstr(r["symbol"]), cstr(r["name"]), r["z"], f32(r["weight"]), f32(r["cov"]),
            f32(r["waals"]), f32(r["volume"]), ", ".join(str(s) for s in r["states"]),
            ", ".join(f32(x) for x in r["radii"]), f32(r["b"]), f32(r["inc"]), f32(r["abs"])))
    out.append("}};\n")
    out.append(FOOTER)
    write(OUT / "elements_table.cpp", "".join(out))


# ---------------------------------------------------------------- anomalous dispersion

def dispersion_rows(body):
    m = re.search(r"The symbols of rows 1 to 98, in order: (.*?)\.\n", body)
    symbols = [s.strip() for s in m.group(1).split(",")]
    assert len(symbols) == 98 and symbols[-1] == "ze", symbols
    given = {}
    for c in table_rows(body):
        if len(c) != 4:
            continue
        row, sym = int(c[0]), c[1]
        dfp = [number(x) for x in c[2].split(",")]
        dfpp = [number(x) for x in c[3].split(",")]
        assert len(dfp) == 5 and len(dfpp) == 5 and symbols[row - 1] == sym
        given[row] = (dfp, dfpp)
    assert len(given) == 12, sorted(given)
    given.setdefault(2, ([0.0] * 5, [0.0] * 5))  # helium: all 0 by the text

    rows, sources = [], {}
    for n, sym in enumerate(symbols, start=1):
        label = sym.capitalize()
        if n in given:
            dfp, dfpp = given[n]
            src = "design text"
        elif 3 <= n <= 83 or n == 92:
            t = sasaki.table(label, True)
            assert t.atomic_number() == n, (label, t.atomic_number())
            v = [t.at_angstrom(w) for w in WAVELENGTHS]
            dfp = [round3(x.fp()) for x in v]
            dfpp = [round3(x.fdp()) for x in v]
            src = "sasaki"
        else:
            assert 84 <= n <= 96 and n != 92, n
            assert xraylib.SymbolToAtomicNumber(label) == n
            dfp = [round3(xraylib.Fi(n, HC_KEV_ANGSTROM / w)) for w in WAVELENGTHS]
            dfpp = [round3(-xraylib.Fii(n, HC_KEV_ANGSTROM / w)) for w in WAVELENGTHS]
            src = "kissel"
        rows.append((sym.ljust(2), dfp, dfpp))
        sources[n] = src
    return rows, sources, given


def rounded(x, decimals):
    """x to the given decimals, halves away from zero, from the decimal text of the value."""
    q = Decimal(1).scaleb(-decimals)
    return float(Decimal(repr(float(x))).quantize(q, rounding=ROUND_HALF_UP))


def round3(x):
    return rounded(x, 3)


def report_dispersion(rows, sources, given):
    print("dispersion: rows by source:",
          {s: sum(1 for v in sources.values() if v == s) for s in set(sources.values())})
    print("dispersion: rows given by the text against sasaki (largest |difference|):")
    for n, (dfp, dfpp) in sorted(given.items()):
        if 3 <= n <= 83 or n == 92:
            t = sasaki.table(rows[n - 1][0].strip().capitalize(), True)
            v = [t.at_angstrom(w) for w in WAVELENGTHS]
            d1 = max(abs(a - x.fp()) for a, x in zip(dfp, v))
            d2 = max(abs(a - x.fdp()) for a, x in zip(dfpp, v))
            print(f"  {rows[n - 1][0]}  f' {d1:.3f}  f'' {d2:.3f}")
    print("dispersion: rows given by the text against xraylib (Kissel), largest |difference|:")
    for n in (92, 97):
        dfp, dfpp = given[n]
        k1 = max(abs(a - xraylib.Fi(n, HC_KEV_ANGSTROM / w)) for a, w in zip(dfp, WAVELENGTHS))
        k2 = max(abs(a + xraylib.Fii(n, HC_KEV_ANGSTROM / w)) for a, w in zip(dfpp, WAVELENGTHS))
        print(f"  {rows[n - 1][0]}  f' {k1:.3f}  f'' {k2:.3f}")
    print("dispersion: Kissel rows against henke (cross-check, largest |difference|):")
    for n in range(84, 92):
        sym, dfp, dfpp = rows[n - 1]
        t = henke.table(sym.strip().capitalize(), True)
        v = [t.at_angstrom(w) for w in WAVELENGTHS]
        d1 = max(abs(a - x.fp()) for a, x in zip(dfp, v))
        d2 = max(abs(a - x.fdp()) for a, x in zip(dfpp, v))
        print(f"  {sym}  f' {d1:.3f}  f'' {d2:.3f}")


def emit_dispersion(rows, sources):
    out = [HEADER.format(what="the 98 rows of the anomalous-dispersion table")]
    out.append("// Symbol, Dfp and Dfpp for Cr, Fe, Cu, Mo and Ag K-alpha1 (electrons); the comment names\n"
               "// the row's source (see the script).\n")
    out.append("const std::array<Dispersion_Data, 98> Dispersion_Rows{{\n")
    for n, (sym, dfp, dfpp) in enumerate(rows, start=1):
        out.append("    {%s, {%s}, {%s}},  // %d %s\n" % (
            cstr(sym), ", ".join(f32(x) for x in dfp), ", ".join(f32(x) for x in dfpp), n, sources[n]))
    out.append("}};\n")
    out.append(FOOTER)
    write(OUT / "anomalous_dispersion_table.cpp", "".join(out))


# ---------------------------------------------------------------- X-ray form factors

def it1992_key(label):
    """The key of an it1992 label ("Fe3+" -> "fe+3", "Cval" -> "cv"); None for labels without a row."""
    if label in ("Hiso", "O2-"):
        return None
    if label == "Cval":
        return "cv"
    if label == "Sival":
        return "siv"
    m = re.fullmatch(r"([A-Z][a-z]?)(?:(\d)([+-]))?", label)
    assert m, label
    sym, q, sign = m.groups()
    return sym.lower() + (sign + q if q else "")


def key_element(key):
    if key in ("ze", "d"):
        return 1
    sym = {"cv": "c", "siv": "si"}.get(key) or re.match(r"[a-z]+", key).group(0)
    return tiny_pse.table(sym.capitalize()).atomic_number()


def xray_rows(body):
    keys = quoted_list_after(body, "The 214 keys in row order")
    assert len(keys) == 214 and len(set(keys)) == 214
    given = {}
    for c in table_rows(body):
        if len(c) != 12:
            continue
        row, key, z = int(c[0]), c[1].strip('"'), int(c[2])
        v = [number(x) for x in c[3:]]
        a = [v[0], v[2], v[4], v[6]]
        b = [v[1], v[3], v[5], v[7]]
        assert keys[row - 1] == key
        given[row] = (z, a, b, v[8])
    it = {}
    order = []
    for e in xray_scattering.it1992_iterator():
        k = it1992_key(e.label())
        if k is None:
            continue
        g = e.fetch()
        assert g.n_terms() == 4
        it[k] = (list(g.array_of_a()), list(g.array_of_b()), g.c())
        order.append(k)
    assert order == keys[:211], [(a, b) for a, b in zip(order, keys) if a != b][:5]

    rows, diffs = [], []
    for n, key in enumerate(keys, start=1):
        z = key_element(key)
        if n in given:
            gz, a, b, c = given[n]
            assert gz == z, (key, gz, z)
            if key in it:
                ia, ib, ic = it[key]
                for name, x, y in zip(("a1", "a2", "a3", "a4", "b1", "b2", "b3", "b4", "c"),
                                      a + b + [c], ia + ib + [ic]):
                    if np.float32(x) != np.float32(y):
                        diffs.append((key, name, x, float(np.float32(y))))
        else:
            a, b, c = it[key]
        rows.append((key.ljust(4), z, a, b, c))
    return rows, diffs, given


def emit_xray(rows):
    out = [HEADER.format(what="the 214 rows of the X-ray form-factor table")]
    out.append("// Code, Z, a1..a4, b1..b4 (square Angstrom), c.\n")
    out.append("const std::array<Xray_Coeff_Data, 214> Xray_Coeff_Rows{{\n")
    for key, z, a, b, c in rows:
        out.append("    {%s, %d, {%s}, {%s}, %s},\n" % (
            cstr(key), z, ", ".join(f32(x) for x in a), ", ".join(f32(x) for x in b), f32(c)))
    out.append("}};\n")
    out.append(FOOTER)
    write(OUT / "xray_form_factors_table.cpp", "".join(out))


# ---------------------------------------------------------------- magnetic form factors

MAG_TABLES = ("<j0>", "<j2>", "<j4>", "<j6>")


def magnetic_rows(body):
    k0 = quoted_list_after(body, "The 119 keys of `Magnetic_J0_Table`")
    k2 = quoted_list_after(body, "The 97 keys of `Magnetic_J2_Table`")
    k6 = quoted_list_after(body, "The 39 keys of `Magnetic_J6_Table`")
    assert (len(k0), len(k2), len(k6)) == (119, 97, 39)
    assert all(k2[i] == k0[i][1:] for i in range(97))
    assert all(k6[i] == k0[i + 58][1:] for i in range(39))
    keys = {"<j0>": k0, "<j2>": k2, "<j4>": k2, "<j6>": k6}
    given = {t: {} for t in MAG_TABLES}
    for c in table_rows(body, r"<j[0246]>"):
        if len(c) != 10:
            continue
        t, row, key = c[0], int(c[1]), c[2].strip('"')
        assert keys[t][row - 1] == key, (t, row, key)
        given[t][row] = [number(x) for x in c[3:]]
    # The stated repeat of the Ni3+ row in <j2> row 38.
    m = re.search(r'<j2> row 38 \("NI4"\) holds the same values as row 37 \("NI3"\): ([-0-9., ]+)\.', body)
    ni = [number(x) for x in m.group(1).split(",")]

    decimals = {"<j0>": (4, 4), "<j2>": (4, 3), "<j4>": (4, 3), "<j6>": (4, 3)}
    tables, changed, diffs = {}, [], []
    for t in MAG_TABLES:
        attr = t.strip("<>")
        out = []
        for n, key in enumerate(keys[t], start=1):
            j0key = k0[n - 1 + (58 if t == "<j6>" else 0)]
            if n in given[t]:
                v = given[t][n]
                ref = published(attr, j0key)
                if ref is not None:
                    d = max(abs(x - y) for x, y in zip(v, ref))
                    if d > 5e-5:
                        diffs.append((t, n, key, v, ref))
            else:
                ref = published(attr, j0key)
                assert ref is not None, (t, n, key)
                cd, ed = decimals[t]
                v = [rounded(x, cd if i % 2 == 0 else ed) for i, x in enumerate(ref)]
                for x, y in zip(v, ref):
                    if abs(x - y) > 1e-9:
                        changed.append((t, n, key, y, x))
            out.append((key.ljust(4), v))
        tables[t] = out
    assert [round(x, 4) for x in tables["<j2>"][37][1]] == ni, tables["<j2>"][37]
    return tables, changed, diffs


def published(attr, j0key):
    """The periodictable coefficients of a <j0> key's ion, or None when it has none."""
    m = re.fullmatch(r"M([A-Z]{1,2})(\d)", j0key)
    if not m:
        return None
    sym, q = m.group(1).capitalize(), int(m.group(2))
    if sym == "O" or not hasattr(periodictable, sym):  # "MO1" is oxygen; "MXX1" no element
        return None
    el = getattr(periodictable, sym)
    ff = getattr(el, "magnetic_ff", None)
    if not ff or q not in ff or not hasattr(ff[q], attr):
        return None
    return [float(x) for x in getattr(ff[q], attr)]


def emit_magnetic(tables):
    out = [HEADER.format(what="the rows of the four magnetic form-factor tables")]
    out.append("// Code, then A, a, B, b, C, c, D.\n")
    names = {"<j0>": "Magnetic_J0_Rows", "<j2>": "Magnetic_J2_Rows",
             "<j4>": "Magnetic_J4_Rows", "<j6>": "Magnetic_J6_Rows"}
    for t in MAG_TABLES:
        rows = tables[t]
        out.append(f"\nconst std::array<Magnetic_Coeff_Data, {len(rows)}> {names[t]}{{{{\n")
        for key, v in rows:
            out.append("    {%s, {%s}},\n" % (cstr(key), ", ".join(f32(x) for x in v)))
        out.append("}};\n")
    out.append(FOOTER)
    write(OUT / "magnetic_form_factors_table.cpp", "".join(out))


# ---------------------------------------------------------------- main

def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    sec = sections(Path(sys.argv[1]).read_text())

    emit_elements(element_rows(sec["Element table and its look-ups"]))

    rows, sources, given = dispersion_rows(sec["Anomalous-dispersion table"])
    emit_dispersion(rows, sources)
    report_dispersion(rows, sources, given)

    rows, diffs, _ = xray_rows(sec["X-ray form-factor table"])
    emit_xray(rows)
    print("xray: coefficients given by the text that differ from it1992 (kept as given):",
          diffs or "none")

    tables, rounded, mdiffs = magnetic_rows(sec["Magnetic form-factor tables"])
    emit_magnetic(tables)
    print("magnetic: rows given by the text that differ from periodictable (kept as given):",
          mdiffs or "none")
    print("magnetic: periodictable values changed by the rounding to the stated decimals:")
    for t, n, key, y, x in rounded:
        print(f"  {t} row {n} {key}: {y!r} -> {x!r}")


if __name__ == "__main__":
    main()
