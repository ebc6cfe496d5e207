#!/usr/bin/python3
"""Orbit sizes of sites for the atom-coordinate file test (tests/engine/fixtures/atom_file_orbits.txt).

Source: cctbx (Debian python3-cctbx), sgtbx site symmetry of each site in its group
(crystal.special_position_settings(...).site_symmetry(site).multiplicity()). Rows: the
Hermann-Mauguin symbol, then x y z and the number of distinct positions in the unit cell.
"""
import os

from cctbx import crystal, sgtbx, uctbx

CASES = [
    ("P m -3 m", (5.0, 5.0, 5.0, 90, 90, 90), [(0.0, 0.0, 0.0), (0.5, 0.0, 0.0), (0.1, 0.2, 0.3), (0.25, 0.25, 0.0)]),
    ("P 21/c", (5.1, 6.2, 7.3, 90, 101.0, 90), [(0.0, 0.0, 0.0), (0.1, 0.2, 0.3)]),
    ("P n m a", (8.5, 5.4, 6.9, 90, 90, 90), [(0.1879, 0.25, 0.1674), (0.1, 0.2, 0.3), (0.0, 0.0, 0.0)]),
    ("P 63/m m c", (3.2, 3.2, 5.2, 90, 90, 120), [(1 / 3, 2 / 3, 0.25), (0.0, 0.0, 0.0), (0.1, 0.3, 0.05)]),
    ("F m -3 m", (5.6, 5.6, 5.6, 90, 90, 90), [(0.11, 0.22, 0.33)]),
    ("I 4/m m m", (4.0, 4.0, 9.0, 90, 90, 90), [(0.1, 0.2, 0.3)]),
]

out = os.path.join(os.path.dirname(__file__), "..", "tests", "engine", "fixtures", "atom_file_orbits.txt")
with open(out, "w") as f:
    f.write("# symbol | x y z multiplicity (cctbx site symmetry)\n")
    for symbol, cell, sites in CASES:
        sps = crystal.special_position_settings(
            crystal.symmetry(unit_cell=uctbx.unit_cell(cell), space_group_symbol=symbol), min_distance_sym_equiv=0.01)
        for s in sites:
            f.write(f"{symbol} | {s[0]!r} {s[1]!r} {s[2]!r} {sps.site_symmetry(s).multiplicity()}\n")
