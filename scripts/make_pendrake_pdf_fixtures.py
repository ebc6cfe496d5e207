#!/usr/bin/python3
"""Writes tests/pendrake/fixtures/pdf/NAME_gemmi.txt: the cell and atoms gemmi (0.5) reads from
the structure files Pendrake's pair-distribution dialog imports, for a test that reads back the
KVF file the dialog writes.

Sources: ../shared/data/pbso4/PbSO4-Wyckoff.cif and ../shared/data/structures/cu3182sup1.cif
(its first data block), read by gemmi.make_small_structure_from_block.

Layout: "cell a b c alpha beta gamma", then one line "label x y z occupancy" per site, in the
file's order.
Run from the repository root: /usr/bin/python3 scripts/make_pendrake_pdf_fixtures.py
"""
import os
import sys

import gemmi

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "tests", "pendrake", "fixtures", "pdf")
SOURCES = {"pbso4": ("pbso4", "PbSO4-Wyckoff.cif"), "cu3182": ("structures", "cu3182sup1.cif")}


def shared(folder, name):
    for base in (os.path.join(ROOT, ".."), os.path.join(ROOT, "..", "..")):
        p = os.path.join(base, "shared", "data", folder, name)
        if os.path.exists(p):
            return p
    sys.exit(name + " not found")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (folder, cif) in SOURCES.items():
        s = gemmi.make_small_structure_from_block(gemmi.cif.read(shared(folder, cif))[0])
        c = s.cell
        lines = ["cell %.6f %.6f %.6f %.6f %.6f %.6f" % (c.a, c.b, c.c, c.alpha, c.beta, c.gamma)]
        for site in s.sites:
            f = site.fract
            lines.append("%s %.6f %.6f %.6f %.6f" % (site.label, f.x, f.y, f.z, site.occ))
        with open(os.path.join(OUT, name + "_gemmi.txt"), "w") as out:
            out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
