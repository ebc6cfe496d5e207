#!/usr/bin/python3
"""Checks tests/engine/fixtures/mnx_p_c-1.mcif, the magnetic CIF brk2k writes for the antiferromagnet
of tests/engine/shell/brk2k_magnetic_group_test.cpp (P_c-1, BNS 2.7, Mn moment (2, 0, 3) on the
inversion centre), with gemmi: the file parses, its BNS number and symbol are the group's, and
the cell, sites and moment are the job's. The test compares brk2k's file with this fixture line by line.
Run: /usr/bin/python3 scripts/check_magnetic_group_mcif_fixture.py"""
import pathlib

import gemmi

path = pathlib.Path(__file__).resolve().parent.parent / "tests/engine/fixtures/mnx_p_c-1.mcif"
doc = gemmi.cif.read_file(str(path))
assert [b.name for b in doc][0] == "global", [b.name for b in doc]
block = doc[1]
assert block.find_value("_space_group.magn_number_BNS") == "2.7", block.find_value("_space_group.magn_number_BNS")
assert block.find_value("_space_group.magn_name_BNS") == "P_c-1", block.find_value("_space_group.magn_name_BNS")
small = gemmi.make_small_structure_from_block(block)
cell = small.cell
assert (round(cell.a, 3), round(cell.b, 3), round(cell.c, 3)) == (4.0, 4.4, 7.6), cell
labels = sorted(site.label for site in small.sites)
assert labels == ["Mn", "O"], labels
moment = [float(v) for v in (block.find_loop("_atom_site_moment_crystalaxis_" + c)[0] for c in "xyz")]
assert [round(v, 3) for v in moment] == [2.0, 0.0, 3.0], moment
print("mnx_p_c-1.mcif: gemmi reads BNS 2.7 P_c-1, cell 4 4.4 7.6, sites", labels, "Mn moment", moment)
