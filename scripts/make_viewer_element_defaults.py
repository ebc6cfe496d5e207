#!/usr/bin/python3
"""Writes viewer/element_defaults.cpp, the viewer's colour and sphere radius per element when a
structure file gives none (run by hand, then commit the file):

    /usr/bin/python3 scripts/make_viewer_element_defaults.py

The rows are the data below, hydrogen to radon. Sources of the columns:
  symbol  the element, checked against periodictable: one row per atomic number 1 .. 86, in order.
  colour  red, green, blue in 0 .. 1 (alpha 1): the viewer's own display choice, no physical
          quantity; checked only to lie in 0 .. 1.
  radius  a display radius in angstrom, one kind for every element so that their sizes compare:
          Slater's empirical atomic radius (J. C. Slater, J. Chem. Phys. 41 (1964) 3199) as
          pymatgen gives it, else Clementi's calculated atomic radius (pymatgen), else the
          covalent radius of periodictable (astatine).
Values are written as the shortest decimals that give the stored single-precision values.
"""
import os
import sys

import periodictable
from pymatgen.core import Element

# symbol, red, green, blue
ROWS = [
    ("H", 0.8, 0.8, 0.8),
    ("He", 0.8, 0.8, 0.8),
    ("Li", 0.8, 0.2, 0.45),
    ("Be", 0.1, 0.5, 0.65),
    ("B", 0.4, 0.9, 0.25),
    ("C", 0.6, 0.6, 0.6),
    ("N", 0.2, 0.7, 0.2),
    ("O", 0.8, 0.1, 0.1),
    ("F", 0.23, 0.23, 0.89),
    ("Ne", 0.5, 0.5, 0.5),
    ("Na", 0.7, 0.7, 0.15),
    ("Mg", 0.7, 0.0, 0.74),
    ("Al", 0.0, 0.4, 0.94),
    ("Si", 0.5, 0.5, 0.24),
    ("P", 0.0, 0.56, 0.14),
    ("S", 0.9, 0.9, 0.05),
    ("Cl", 0.05, 0.9, 0.1),
    ("Ar", 0.5, 0.5, 0.5),
    ("K", 0.1, 0.7, 0.23),
    ("Ca", 0.75, 0.1, 0.74),
    ("Sc", 0.78, 0.98, 0.24),
    ("Ti", 0.28, 0.38, 0.48),
    ("V", 0.68, 0.22, 0.11),
    ("Cr", 0.18, 0.45, 0.87),
    ("Mn", 0.68, 0.07, 0.68),
    ("Fe", 0.62, 0.31, 0.01),
    ("Co", 0.78, 0.18, 0.28),
    ("Ni", 0.28, 0.68, 0.81),
    ("Cu", 0.05, 0.05, 0.59),
    ("Zn", 0.85, 0.15, 0.59),
    ("Ga", 0.05, 0.15, 0.49),
    ("Ge", 0.45, 0.45, 0.49),
    ("As", 0.75, 0.75, 0.79),
    ("Se", 0.95, 0.15, 0.59),
    ("Br", 0.45, 0.75, 0.19),
    ("Kr", 0.95, 0.65, 0.89),
    ("Rb", 0.55, 0.05, 0.59),
    ("Sr", 0.75, 0.65, 0.29),
    ("Y", 0.85, 0.65, 0.59),
    ("Zr", 0.95, 0.15, 0.89),
    ("Nb", 0.15, 0.35, 0.59),
    ("Mo", 0.45, 0.55, 0.39),
    ("Tc", 0.45, 0.15, 0.69),
    ("Ru", 0.35, 0.95, 0.19),
    ("Rh", 0.75, 0.15, 0.19),
    ("Pd", 0.85, 0.15, 0.39),
    ("Ag", 0.95, 0.15, 0.79),
    ("Cd", 0.05, 0.15, 0.89),
    ("In", 0.05, 0.65, 0.79),
    ("Sn", 0.05, 0.85, 0.49),
    ("Sb", 0.25, 0.85, 0.79),
    ("Te", 0.15, 0.45, 0.39),
    ("I", 0.75, 0.85, 0.19),
    ("Xe", 0.05, 0.45, 0.59),
    ("Cs", 0.15, 0.35, 0.59),
    ("Ba", 0.65, 0.65, 0.59),
    ("La", 0.85, 0.05, 0.89),
    ("Ce", 0.95, 0.05, 0.29),
    ("Pr", 0.05, 0.95, 0.59),
    ("Nd", 0.15, 0.15, 0.89),
    ("Pm", 0.45, 0.45, 0.59),
    ("Sm", 0.25, 0.85, 0.09),
    ("Eu", 0.85, 0.15, 0.59),
    ("Gd", 0.15, 0.75, 0.19),
    ("Tb", 0.55, 0.55, 0.59),
    ("Dy", 0.85, 0.85, 0.06),
    ("Ho", 0.35, 0.45, 0.59),
    ("Er", 0.45, 0.75, 0.59),
    ("Tm", 0.75, 0.15, 0.09),
    ("Yb", 0.12, 0.65, 0.49),
    ("Lu", 0.85, 0.85, 0.59),
    ("Hf", 0.95, 0.35, 0.69),
    ("Ta", 0.55, 0.15, 0.59),
    ("W", 0.75, 0.95, 0.79),
    ("Re", 0.55, 0.45, 0.59),
    ("Os", 0.85, 0.95, 0.59),
    ("Ir", 0.05, 0.05, 0.59),
    ("Pt", 0.55, 0.05, 0.59),
    ("Au", 0.55, 0.45, 0.59),
    ("Hg", 0.45, 0.45, 0.59),
    ("Tl", 0.15, 0.05, 0.59),
    ("Pb", 0.05, 0.75, 0.59),
    ("Bi", 0.85, 0.65, 0.59),
    ("Po", 0.35, 0.35, 0.59),
    ("At", 0.15, 0.65, 0.89),
    ("Rn", 0.35, 0.35, 0.59),
]

HEAD = '// The viewer\'s element display defaults, in atomic-number order (alpha is always 1).\n// Written by scripts/make_viewer_element_defaults.py: change the rows there.\n#include "viewer/element_defaults.h"\n\n#include <array>\n\n#include "halvane/base/fixed_text.h"\n\nnamespace bremtok::vistrom {\n\nnamespace {\n\nstruct Element_Row {\n    const char* symbol;\n    float rgb[3];\n    float radius;\n};\n\n'

TAIL = "\n// The two-character symbol as a whole: the row's own, or it in upper case.\nconst Element_Row* Find(std::string_view symbol) {\n    const text::Fixed_Text<2> s = symbol;\n    const std::string_view given = s;\n    for (const Element_Row& row : Rows) {\n        const std::string_view own(row.symbol, 2);\n        if (given == own) return &row;\n        if (given[0] == own[0] && own[1] != ' ' && given[1] == static_cast<char>(own[1] - 'a' + 'A')) return &row;\n    }\n    return nullptr;\n}\n\n}  // namespace\n\nRgba Default_Element_Colour(std::string_view symbol) {\n    const Element_Row* row = Find(symbol);\n    if (!row) return {0.5f, 0.5f, 0.5f, 1.0f};\n    return {row->rgb[0], row->rgb[1], row->rgb[2], 1.0f};\n}\n\nfloat Default_Element_Radius(std::string_view symbol) {\n    const Element_Row* row = Find(symbol);\n    return row ? row->radius : 1.0f;\n}\n\n}  // namespace bremtok::vistrom\n"


def radius_of(symbol):
    el = Element(symbol)
    for value in (el.atomic_radius, el.atomic_radius_calculated):
        if value is not None:
            return round(float(value), 3)
    return round(float(periodictable.elements.symbol(symbol).covalent_radius), 3)


def check():
    assert len(ROWS) == 86
    for z, (symbol, r, g, b) in enumerate(ROWS, start=1):
        assert periodictable.elements[z].symbol == symbol, (z, symbol)
        assert all(0.0 <= c <= 1.0 for c in (r, g, b)), symbol


def row_text(symbol, r, g, b):
    radius = radius_of(symbol)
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
