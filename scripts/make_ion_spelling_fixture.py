#!/usr/bin/python3
"""Writes tests/crystal/fixtures/xray_ion_spellings.txt (run once):

    /usr/bin/python3 scripts/make_ion_spelling_fixture.py

For each species symbol as structure files spell it, the species cctbx's International Tables
fits (cctbx.eltbx.xray_scattering.it1992, not exact) take for it, and f(s) of that species at
s = 0, 0.25, 0.5, 1.0, 1.5 1/Angstrom by cctbx's own evaluation. cctbx reads the charge written
after the digits ("Ca2+"); the sign-first spelling ("Ca+2") is given to it in that order. A
charge the fits do not hold gives their neutral atom; "none" marks a symbol of no element.
Needs Debian's python3-cctbx.
"""

import re
from pathlib import Path

from cctbx.eltbx import xray_scattering

SPELLINGS = ["Ca2+", "Ca+2", "ca2+", "CA+2", "F1-", "F-", "f-1", "O1-", "Cl1-", "Cl-", "Fe3+", "Fe+3",
             "Fe2+", "Na1+", "Na+", "Cu1+", "Ti4+", "Si4+", "Mn4+", "Pb2+", "Ba+2", "U6+", "Ca", "Si", "Fe",
             "Ca3+", "Fe4+", "Pb3+", "S2-", "Na2+", "O3-", "Xx2+", "Q"]
S = [0.0, 0.25, 0.5, 1.0, 1.5]


def cctbx_label(spelling):
    m = re.fullmatch(r"([A-Za-z]+)([+-])(\d+)", spelling)
    if m:
        spelling = m.group(1) + m.group(3) + m.group(2)
    return spelling[0].upper() + spelling[1:].lower()


def main():
    out = ["# spelling  cctbx's species  f(s) at s = " + ", ".join(str(s) for s in S) + " (it1992, not exact)"]
    for sp in SPELLINGS:
        try:
            g = xray_scattering.it1992(cctbx_label(sp), False)
        except (RuntimeError, ValueError):
            out.append(f"{sp} none")
            continue
        f = g.fetch()
        out.append(f"{sp} {g.label()} " + " ".join(repr(f.at_x(s)) for s in S))
    path = Path(__file__).resolve().parent.parent / "tests/crystal/fixtures/xray_ion_spellings.txt"
    path.write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
