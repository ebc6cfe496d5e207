#!/usr/bin/python3
"""Reads the structure CIF that brk2k wrote for the shipped PbSO4 example
(tests/chains/fixtures/pbso4_refined.cif, committed as written) with gemmi and writes what gemmi
finds in it, for tests/chains/run_files_read_back_test.cpp and
tests/chains/structure_to_pdf_and_layers_test.cpp: tests/chains/fixtures/pbso4_refined_gemmi.txt.

Usage: /usr/bin/python3 scripts/make_chain_fixtures.py

Sources (Debian python3-gemmi, numpy):
- cell, atom labels, element, fractional coordinates and occupancies: gemmi's small-structure
  reading of the CIF's data block (gemmi.make_small_structure_from_block);
- the atoms of the conventional cell: gemmi's get_all_unit_cell_sites over the CIF's own
  operators, coordinates reduced into [0, 1) with numpy; per slab of c (two slabs of 0.5) the
  count of each element.
"""
import os

import gemmi
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "chains", "fixtures")
SLABS, THICKNESS = 2, 0.5


def main():
    doc = gemmi.cif.read(os.path.join(FIXTURES, "pbso4_refined.cif"))
    block = doc.find_block("PbSO4")
    small = gemmi.make_small_structure_from_block(block)
    assert small.find_spacegroup().hm == "P n m a", small.spacegroup_hm
    c = small.cell
    lines = ["# Written by scripts/make_chain_fixtures.py: gemmi's reading of pbso4_refined.cif.",
             "# CELL a b c alpha beta gamma; ATOM label element x y z occupancy;",
             f"# SLAB slab element count (atoms of the conventional cell, {SLABS} slabs of {THICKNESS} c)",
             f"CELL {c.a:.5f} {c.b:.5f} {c.c:.5f} {c.alpha:.4f} {c.beta:.4f} {c.gamma:.4f}"]
    for s in small.sites:
        lines.append(f"ATOM {s.label} {s.element.name} {s.fract.x:.5f} {s.fract.y:.5f} {s.fract.z:.5f} {s.occ:.5f}")
    counts = {}
    for s in small.get_all_unit_cell_sites():
        z = float(np.mod(s.fract.z, 1.0))
        t = int(np.floor(z / THICKNESS)) + 1
        if t <= SLABS:
            counts[(t, s.element.name)] = counts.get((t, s.element.name), 0) + 1
    assert sum(counts.values()) == 24, counts
    for (t, e), n in sorted(counts.items()):
        lines.append(f"SLAB {t} {e} {n}")
    with open(os.path.join(FIXTURES, "pbso4_refined_gemmi.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote pbso4_refined_gemmi.txt")


if __name__ == "__main__":
    main()
