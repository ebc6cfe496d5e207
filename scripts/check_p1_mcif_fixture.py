#!/usr/bin/python3
"""Checks tests/engine/fixtures/p1_fe_half.mcif, the P1 magnetic CIF the engine writes for Pm-3m,
a = 4, Fe at 0,0,0 with moment (0,0,3) and k = (1/2,0,0), with two independent readers:
gemmi (cell and sites of the magnetic cell) and pymatgen's CifParser (the magnetic moments).
The test p1_magnetic_cif_test.cpp compares the engine's file with this fixture line by line.
Run: /usr/bin/python3 scripts/check_p1_mcif_fixture.py"""
import math
import pathlib
import warnings

import gemmi
from pymatgen.io.cif import CifParser

path = pathlib.Path(__file__).resolve().parent.parent / "tests/engine/fixtures/p1_fe_half.mcif"

block = gemmi.cif.read_file(str(path)).sole_block()
small = gemmi.make_small_structure_from_block(block)
cell = small.cell
assert (round(cell.a, 3), round(cell.b, 3), round(cell.c, 3)) == (8.0, 4.0, 4.0), cell
positions = sorted(tuple(round(v, 5) for v in site.fract.tolist()) for site in small.sites)
assert positions == [(0.0, 0.0, 0.0), (0.5, 0.0, 0.0)], positions

with warnings.catch_warnings():
    warnings.simplefilter("ignore")
    structure = CifParser(str(path)).get_structures(primitive=False)[0]
moments = [site.properties["magmom"].moment for site in structure]
z = sorted(round(float(m[2]), 5) for m in moments)
assert z == [-3.0, 3.0], z
assert math.isclose(sum(float(m[2]) for m in moments), 0.0, abs_tol=1e-9)
print("p1_fe_half.mcif: cell 8 4 4, sites 000 and 1/2 00, moments -3 and +3")
