#!/usr/bin/python3
"""Writes tests/codes/fixtures/molecule_site_codes.txt: fractional positions of molecule atoms in
a few space groups with the freedoms cctbx's site symmetry leaves to each.

Source: cctbx.crystal.symmetry(unit_cell, space_group_symbol).special_position_settings()
.site_symmetry(site).site_constraints(); a basis of the freedoms is all_params() of every unit
independent parameter less all_params() of zero (the helpers of make_pbso4_code_fixtures.py).

Line format:
  G hall_symbol_with_underscores
  A label x y z  S n  then n groups of three
Run from the repository root: /usr/bin/python3 scripts/make_molecule_code_fixtures.py
"""
import os

from cctbx import crystal

from make_pbso4_code_fixtures import basis, fmt

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "tests", "codes", "fixtures", "molecule_site_codes.txt")

# Groups with a cell of their system, and the atoms placed in them.
CASES = [
    ("P -1", (7.0, 8.0, 9.0, 80.0, 85.0, 95.0), [("Cg", (0.11, 0.23, 0.37)), ("Ci", (0.5, 0.0, 0.0))]),
    ("P 2 3", (9.0, 9.0, 9.0, 90.0, 90.0, 90.0), [("Cd", (0.21, 0.21, 0.21)), ("Ce", (0.5, 0.5, 0.13)),
                                                   ("Cf", (0.13, 0.27, 0.41))]),
    ("P 2/m", (6.0, 7.0, 8.0, 90.0, 100.0, 90.0), [("Cm", (0.17, 0.0, 0.29)), ("Cn", (0.5, 0.5, 0.5))]),
]


def main():
    lines = ["# Molecule atoms at fractional positions and their freedoms: scripts/make_molecule_code_fixtures.py (cctbx)"]
    for symbol, cell, atoms in CASES:
        cs = crystal.symmetry(unit_cell=cell, space_group_symbol=symbol)
        settings = cs.special_position_settings(min_distance_sym_equiv=0.5)
        lines.append("G " + cs.space_group().type().hall_symbol().strip().replace(" ", "_"))
        for label, site in atoms:
            rows = basis(settings.site_symmetry(site).site_constraints())
            words = ["A", label] + [fmt(v) for v in site] + ["S", str(len(rows))]
            for row in rows:
                words += [fmt(v) for v in row]
            lines.append(" ".join(words))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
