#!/usr/bin/python3
"""Writes tests/engine/fixtures/cell_content.txt: mass of the unit-cell content and density of the
shipped examples, for the ATZ and density of the set-up.

Run with /usr/bin/python3 from the repository root:
    /usr/bin/python3 scripts/make_cell_content_fixtures.py
Sources: the structures are built with pymatgen (NaCl from its cell and Fm-3m; PbSO4 from the
CIF ../shared/data/pbso4/PbSO4-Wyckoff.cif beside the repository); the atomic masses are those of
periodictable; the density is pymatgen's volume and the mass in grams (periodictable's
atomic-mass constant). Lines: "name mass_sum density pymatgen_density" (g/cm3).
"""
import os

import periodictable
from pymatgen.core import Lattice, Structure
from pymatgen.io.cif import CifParser

OUT = "tests/engine/fixtures/cell_content.txt"
CIF = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "shared", "data", "pbso4",
                   "PbSO4-Wyckoff.cif")
if not os.path.exists(CIF):
    CIF = "/work/shared/data/pbso4/PbSO4-Wyckoff.cif"
AMU_G = 1.66053906660e-24  # grams per atomic mass unit (CODATA 2018)


def mass_and_density(s):
    mass = sum(getattr(periodictable, site.specie.symbol).mass for site in s)
    return mass, mass * AMU_G / (s.volume * 1e-24), float(s.density)


def main():
    nacl = Structure.from_spacegroup("Fm-3m", Lattice.cubic(5.638), ["Na", "Cl"], [[0, 0, 0], [0.5, 0.5, 0.5]])
    pbso4 = CifParser(CIF).get_structures(primitive=False)[0]
    lines = ["# name mass_sum(u) density(g/cm3, periodictable masses) density(g/cm3, pymatgen)",
             "# (pymatgen structures, periodictable masses; scripts/make_cell_content_fixtures.py)"]
    for name, s in (("nacl", nacl), ("pbso4", pbso4)):
        m, d, dp = mass_and_density(s)
        lines.append("%s %r %r %r" % (name, m, d, dp))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
