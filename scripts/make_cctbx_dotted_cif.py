#!/usr/bin/python3
"""Writes tests/phasemill/fixtures/cctbx_barite.cif, barite as cctbx writes a structure
(xray_structure.as_cif_simple(): the core dictionary's dotted names _cell.length_a,
_space_group_symop.operation_xyz, _space_group.name_H-M_alt), and prints what cctbx reads back
from it: the readers must give the same cell, group and sites.
Run with Debian's python3-cctbx: /usr/bin/python3 scripts/make_cctbx_dotted_cif.py
"""
import os

from cctbx import crystal, xray
from cctbx.array_family import flex
import iotbx.cif

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
path = os.path.join(root, "tests", "phasemill", "fixtures", "cctbx_barite.cif")
symmetry = crystal.symmetry(unit_cell=(8.884, 5.457, 7.157, 90, 90, 90), space_group_symbol="P n m a")
sites = [("Ba1", (0.1846, 0.25, 0.1581), 0.0085), ("S1", (0.0625, 0.25, 0.6911), 0.0060),
         ("O1", (0.1866, 0.25, 0.5437), 0.0120), ("O2", (-0.0801, 0.25, 0.6011), 0.0120),
         ("O3", (0.0811, 0.0306, 0.8109), 0.0110)]
scatterers = flex.xray_scatterer([xray.scatterer(label, site, u=u) for label, site, u in sites])
structure = xray.structure(crystal_symmetry=symmetry, scatterers=scatterers)
with open(path, "w") as f:
    structure.as_cif_simple(out=f)
back = iotbx.cif.reader(file_path=path).build_crystal_structures()
for name, s in back.items():
    print(name, s.unit_cell().parameters(), s.space_group_info().symbol_and_number())
    for sc in s.scatterers():
        print(" ", sc.label, sc.site, sc.u_iso)
