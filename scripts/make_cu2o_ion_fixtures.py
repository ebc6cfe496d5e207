#!/usr/bin/python3
"""Writes a CIF of cuprite whose atom types are ions, and the F^2 of its reflections at Cu Ka1
with the ions and with neutral atoms, for tests/chains/cif_to_calculation_test.cpp: Phasemill
keeps the file's Cu1+ and O2- (brk2k's Cu+1 and O-2), so the calculation gives the ions' F^2.

Usage: /usr/bin/python3 scripts/make_cu2o_ion_fixtures.py

Crystallographic facts typed here: cuprite Cu2O, P n -3 m origin choice 2, a = 4.2696 A,
Cu 0 0 0, O 1/4 1/4 1/4; the Uiso (0.012, 0.010) are the fixture's own.

Sources:
- operators: cctbx (Debian python3-cctbx) sgtbx.space_group_info("P n -3 m :2"), all 48;
- F^2 at Cu Ka1 (1.54056 A): cctbx's direct sums with it1992 form factors (Cu1+ and O2-, then
  Cu and O) and the f', f'' of cctbx's Sasaki table at that wavelength, for every reflection up
  to 2theta = 120 degrees, keyed h >= k >= l >= 0 (the m-3m Laue class);
- the file is read back with gemmi (Debian python3-gemmi).
"""
import os

import numpy as np
from cctbx import crystal, miller, xray
from cctbx.array_family import flex

from make_cif_symmetry_fixtures import CHAINS, CU_KA1, check_with_gemmi, cif_text, f2_at_cu_ka1, operators, write_f2_table

CELL = (4.2696, 4.2696, 4.2696, 90.0, 90.0, 90.0)
SITES = [("Cu1", "Cu1+", (0.0, 0.0, 0.0), 0.012), ("O1", "O2-", (0.25, 0.25, 0.25), 0.010)]
NEUTRAL = {"Cu1+": "Cu", "O2-": "O"}


def structure(types):
    cs = crystal.symmetry(unit_cell=CELL, space_group_symbol="P n -3 m :2")
    sc = flex.xray_scatterer([xray.scatterer(label=l, site=x, u=u, scattering_type=types(e)) for l, e, x, u in SITES])
    return xray.structure(crystal_symmetry=cs, scatterers=sc)


def main():
    ions = structure(lambda e: e)
    path = os.path.join(CHAINS, "cu2o_ions.cif")
    with open(path, "w") as f:
        f.write(cif_text("cuprite", ions, "P n -3 m", operators(ions), "quoted"))
    check_with_gemmi(path, operators(ions), [s[0] for s in SITES])

    d_min = CU_KA1 / (2.0 * np.sin(np.radians(60.0)))
    ms = ions.build_miller_set(anomalous_flag=False, d_min=d_min * 0.999)
    keys = sorted({tuple(sorted(map(abs, h), reverse=True)) for h in ms.indices()})
    idx = flex.miller_index(keys)
    with_ions = f2_at_cu_ka1(ions, idx)
    neutral = f2_at_cu_ka1(structure(lambda e: NEUTRAL[e]), idx)
    write_f2_table("cu2o_f2_cu_ka1.txt",
                   ["# Written by scripts/make_cu2o_ion_fixtures.py from cctbx (see the script).",
                    "# cu2o_ions.cif at Cu Ka1 1.54056 A, 2theta <= 120: h k l d(A) F^2 (Cu1+, O2-) F^2 (Cu, O);",
                    "# it1992 f0, Sasaki f' f'', the file's Uiso"],
                   keys, ions.unit_cell().d(idx), with_ions, neutral)
    print("wrote cu2o_ions.cif and cu2o_f2_cu_ka1.txt")


if __name__ == "__main__":
    main()
