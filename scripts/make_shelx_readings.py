#!/usr/bin/python3
"""Reads the SHELX instruction file the engine's test writes with cctbx and records what it read
(tests/engine/fixtures/shelx_readings.txt), copying the file beside it (shelx_written.ins).

Usage: /usr/bin/python3 scripts/make_shelx_readings.py <dir written by the test>

Source: cctbx (Debian python3-cctbx), iotbx.shelx through xray.structure.from_shelx: the cell, the space
group (Hall symbol and order) and each scatterer's site, occupancy, U_iso (or U_eq) and the
diagonal of U_cif (u11 u22 u33).
"""
import os
import shutil
import sys

from cctbx import xray
from cctbx import adptbx

FIXTURES = os.path.join(os.path.dirname(__file__), "..", "tests", "engine", "fixtures")

path = os.path.join(sys.argv[1], "abc.ins")
xs = xray.structure.from_shelx(file=open(path))
uc = xs.unit_cell()
lines = ["cell " + " ".join(repr(float(x)) for x in uc.parameters()),
         f"group {xs.space_group_info().type().hall_symbol()} {xs.space_group().order_z()}"]
for sc in xs.scatterers():
    if sc.flags.use_u_aniso():
        ucif = adptbx.u_star_as_u_cif(uc, sc.u_star)
        uiso = adptbx.u_star_as_u_iso(uc, sc.u_star)
        u = (uiso, ucif[0], ucif[1], ucif[2])
    else:
        u = (sc.u_iso, 0.0, 0.0, 0.0)
    lines.append(f"atom {sc.label} " + " ".join(repr(float(x)) for x in (*sc.site, sc.occupancy, *u)))
with open(os.path.join(FIXTURES, "shelx_readings.txt"), "w") as f:
    f.write("\n".join(lines) + "\n")
shutil.copyfile(path, os.path.join(FIXTURES, "shelx_written.ins"))
print("\n".join(lines))
