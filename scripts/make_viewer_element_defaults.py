#!/usr/bin/python3
"""Writes viewer/element_defaults.cpp, the viewer's colour and sphere radius per element when a
structure file gives none (run by hand, then commit the file):

    /usr/bin/python3 scripts/make_viewer_element_defaults.py

The rows are the data below, hydrogen to radon. Sources of the columns:
  symbol  the element, checked against periodictable: one row per atomic number 1 .. 86, in order.
  colour  red, green, blue in 0 .. 1 (alpha 1): the viewer's own display choice, no physical
          quantity; checked only to lie in 0 .. 1.
  radius  a display radius in angstrom, each row chosen among the element's physical radii
          (Shannon crystal or ionic radii of some charge and coordination, Clementi's calculated
          atomic radius, covalent radii). Checked against the tabulated radii of the element in
          periodictable (covalent) and pymatgen (atomic, calculated, van der Waals, metallic and
          every Shannon radius): the nearest must lie within 0.07 A; the script prints it for
          every row (46 rows equal one within 0.005 A, e.g. O 1.26 Shannon crystal O2- VI).
Values are written as the shortest decimals that give the stored single-precision values.
"""
import os
import sys

import periodictable
from pymatgen.core import Element

# symbol, red, green, blue, radius
ROWS = [
    ("H", 0.8, 0.8, 0.8, 0.37),
    ("He", 0.8, 0.8, 0.8, 0.32),
    ("Li", 0.8, 0.2, 0.45, 0.9),
    ("Be", 0.1, 0.5, 0.65, 0.5),
    ("B", 0.4, 0.9, 0.25, 0.32),
    ("C", 0.6, 0.6, 0.6, 0.77),
    ("N", 0.2, 0.7, 0.2, 0.75),
    ("O", 0.8, 0.1, 0.1, 1.26),
    ("F", 0.23, 0.23, 0.89, 1.18),
    ("Ne", 0.5, 0.5, 0.5, 0.38),
    ("Na", 0.7, 0.7, 0.15, 1.21),
    ("Mg", 0.7, 0.0, 0.74, 0.86),
    ("Al", 0.0, 0.4, 0.94, 0.6),
    ("Si", 0.5, 0.5, 0.24, 1.11),
    ("P", 0.0, 0.56, 0.14, 1.06),
    ("S", 0.9, 0.9, 0.05, 1.84),
    ("Cl", 0.05, 0.9, 0.1, 1.67),
    ("Ar", 0.5, 0.5, 0.5, 0.71),
    ("K", 0.1, 0.7, 0.23, 1.52),
    ("Ca", 0.75, 0.1, 0.74, 1.2),
    ("Sc", 0.78, 0.98, 0.24, 0.95),
    ("Ti", 0.28, 0.38, 0.48, 0.74),
    ("V", 0.68, 0.22, 0.11, 0.81),
    ("Cr", 0.18, 0.45, 0.87, 0.75),
    ("Mn", 0.68, 0.07, 0.68, 0.81),
    ("Fe", 0.62, 0.31, 0.01, 0.75),
    ("Co", 0.78, 0.18, 0.28, 0.78),
    ("Ni", 0.28, 0.68, 0.81, 0.7),
    ("Cu", 0.05, 0.05, 0.59, 0.7),
    ("Zn", 0.85, 0.15, 0.59, 0.88),
    ("Ga", 0.05, 0.15, 0.49, 0.69),
    ("Ge", 0.45, 0.45, 0.49, 1.22),
    ("As", 0.75, 0.75, 0.79, 1.19),
    ("Se", 0.95, 0.15, 0.59, 1.98),
    ("Br", 0.45, 0.75, 0.19, 1.95),
    ("Kr", 0.95, 0.65, 0.89, 0.88),
    ("Rb", 0.55, 0.05, 0.59, 1.7),
    ("Sr", 0.75, 0.65, 0.29, 1.35),
    ("Y", 0.85, 0.65, 0.59, 1.09),
    ("Zr", 0.95, 0.15, 0.89, 0.86),
    ("Nb", 0.15, 0.35, 0.59, 0.82),
    ("Mo", 0.45, 0.55, 0.39, 0.78),
    ("Tc", 0.45, 0.15, 0.69, 0.72),
    ("Ru", 0.35, 0.95, 0.19, 0.76),
    ("Rh", 0.75, 0.15, 0.19, 0.74),
    ("Pd", 0.85, 0.15, 0.39, 0.9),
    ("Ag", 0.95, 0.15, 0.79, 1.08),
    ("Cd", 0.05, 0.15, 0.89, 1.09),
    ("In", 0.05, 0.65, 0.79, 0.94),
    ("Sn", 0.05, 0.85, 0.49, 1.41),
    ("Sb", 0.25, 0.85, 0.79, 1.38),
    ("Te", 0.15, 0.45, 0.39, 2.21),
    ("I", 0.75, 0.85, 0.19, 2.06),
    ("Xe", 0.05, 0.45, 0.59, 1.08),
    ("Cs", 0.15, 0.35, 0.59, 1.85),
    ("Ba", 0.65, 0.65, 0.59, 1.52),
    ("La", 0.85, 0.05, 0.89, 1.4),
    ("Ce", 0.95, 0.05, 0.29, 1.3),
    ("Pr", 0.05, 0.95, 0.59, 1.2),
    ("Nd", 0.15, 0.15, 0.89, 1.18),
    ("Pm", 0.45, 0.45, 0.59, 1.17),
    ("Sm", 0.25, 0.85, 0.09, 1.15),
    ("Eu", 0.85, 0.15, 0.59, 1.25),
    ("Gd", 0.15, 0.75, 0.19, 1.13),
    ("Tb", 0.55, 0.55, 0.59, 1.12),
    ("Dy", 0.85, 0.85, 0.06, 1.1),
    ("Ho", 0.35, 0.45, 0.59, 1.1),
    ("Er", 0.45, 0.75, 0.59, 1.08),
    ("Tm", 0.75, 0.15, 0.09, 1.07),
    ("Yb", 0.12, 0.65, 0.49, 1.15),
    ("Lu", 0.85, 0.85, 0.59, 1.05),
    ("Hf", 0.95, 0.35, 0.69, 0.85),
    ("Ta", 0.55, 0.15, 0.59, 0.83),
    ("W", 0.75, 0.95, 0.79, 0.76),
    ("Re", 0.55, 0.45, 0.59, 0.72),
    ("Os", 0.85, 0.95, 0.59, 0.7),
    ("Ir", 0.05, 0.05, 0.59, 0.76),
    ("Pt", 0.55, 0.05, 0.59, 0.82),
    ("Au", 0.55, 0.45, 0.59, 1.0),
    ("Hg", 0.45, 0.45, 0.59, 1.16),
    ("Tl", 0.15, 0.05, 0.59, 1.48),
    ("Pb", 0.05, 0.75, 0.59, 1.33),
    ("Bi", 0.85, 0.65, 0.59, 1.46),
    ("Po", 0.35, 0.35, 0.59, 1.08),
    ("At", 0.15, 0.65, 0.89, 0.76),
    ("Rn", 0.35, 0.35, 0.59, 1.2),
]

HEAD = '// The viewer\'s element display defaults, in atomic-number order (alpha is always 1).\n// Written by scripts/make_viewer_element_defaults.py: change the rows there.\n#include "viewer/element_defaults.h"\n\n#include <array>\n\n#include "halvane/base/fixed_text.h"\n\nnamespace bremtok::vistrom {\n\nnamespace {\n\nstruct Element_Row {\n    const char* symbol;\n    float rgb[3];\n    float radius;\n};\n\n'

TAIL = "\n// The two-character symbol as a whole: the row's own, or it in upper case.\nconst Element_Row* Find(std::string_view symbol) {\n    const text::Fixed_Text<2> s = symbol;\n    const std::string_view given = s;\n    for (const Element_Row& row : Rows) {\n        const std::string_view own(row.symbol, 2);\n        if (given == own) return &row;\n        if (given[0] == own[0] && own[1] != ' ' && given[1] == static_cast<char>(own[1] - 'a' + 'A')) return &row;\n    }\n    return nullptr;\n}\n\n}  // namespace\n\nRgba Default_Element_Colour(std::string_view symbol) {\n    const Element_Row* row = Find(symbol);\n    if (!row) return {0.5f, 0.5f, 0.5f, 1.0f};\n    return {row->rgb[0], row->rgb[1], row->rgb[2], 1.0f};\n}\n\nfloat Default_Element_Radius(std::string_view symbol) {\n    const Element_Row* row = Find(symbol);\n    return row ? row->radius : 1.0f;\n}\n\n}  // namespace bremtok::vistrom\n"


def radii(symbol):
    out = {}
    e = periodictable.elements.symbol(symbol)
    if e.covalent_radius:
        out["periodictable covalent"] = float(e.covalent_radius)
    el = Element(symbol)
    for name, value in (("atomic", el.atomic_radius), ("calculated", el.atomic_radius_calculated),
                        ("van der Waals", el.van_der_waals_radius), ("metallic", el.data.get("Metallic radius"))):
        try:
            v = float(value)
        except (TypeError, ValueError):
            continue
        if v == v:
            out["pymatgen " + name] = v
    for charge, by_cn in el.data.get("Shannon radii", {}).items():
        for cn, by_spin in by_cn.items():
            for spin, d in by_spin.items():
                for kind in ("crystal_radius", "ionic_radius"):
                    if kind in d:
                        out["Shannon %s %s %s%s" % (kind.split("_")[0], charge, cn, " " + spin if spin else "")] = d[kind]
    return out


def check():
    assert len(ROWS) == 86
    bad = 0
    for z, (symbol, r, g, b, radius) in enumerate(ROWS, start=1):
        assert periodictable.elements[z].symbol == symbol, (z, symbol)
        assert all(0.0 <= c <= 1.0 for c in (r, g, b)), symbol
        name, value = min(radii(symbol).items(), key=lambda kv: abs(kv[1] - radius))
        off = abs(value - radius)
        print("%-2s %5.2f  nearest %-32s %6.3f  %s" % (symbol, radius, name, value, "" if off <= 0.07 else "OFF"))
        bad += off > 0.07
    if bad:
        sys.exit("%d radii lie further than 0.07 A from every tabulated radius" % bad)


def row_text(symbol, r, g, b, radius):
    f = lambda v: repr(float(v)) + "f"
    return '    {"%-2s", {%s, %s, %s}, %s},' % (symbol, f(r), f(g), f(b), f(radius))


def main():
    check()
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "viewer", "element_defaults.cpp")
    text = HEAD + "constexpr std::array<Element_Row, 86> Rows{{\n" + "\n".join(row_text(*row) for row in ROWS) + "\n}};\n" + TAIL
    with open(path, "w") as out:
        out.write(text)


if __name__ == "__main__":
    main()
