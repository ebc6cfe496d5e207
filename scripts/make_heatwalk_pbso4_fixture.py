#!/usr/bin/python3
"""Writes tests/optimiser/fixtures/pbso4_neutron_f.hkl and pbso4_xray_f2.hkl (run by hand):

    /usr/bin/python3 scripts/make_heatwalk_pbso4_fixture.py

Anglesite (PbSO4, P n m a, the atoms of shared/data/pbso4/PbSO4-Wyckoff.cif, B = 8 pi^2 0.010)
as cctbx computes it with neutron scattering lengths: |F| of the unique reflections to
sin(theta)/lambda 0.5 (Friedel mates equivalent, direct summation), one line "h k l |F| sigma"
each with sigma = 1 % of |F| + 0.01, then 0 0 0 0 0.

pbso4_xray_f2.hkl: the same structure and reflections for X-rays, with cctbx's it1992 form
factors and no dispersion (no f', f''): one line "h k l F^2 sigma" each with sigma = 1 % of
F^2 + 0.01, then 0 0 0 0 0.
"""

import math
from pathlib import Path

from cctbx import crystal, miller, xray
from cctbx.array_family import flex

ROOT = Path(__file__).resolve().parent.parent
cs = crystal.symmetry(unit_cell=(8.48, 5.398, 6.958, 90, 90, 90), space_group_symbol="P n m a")
sites = [("Pb", "Pb", (0.18820, 0.25, 0.16700)), ("S", "S", (0.06300, 0.25, 0.68600)),
         ("O1", "O", (-0.09500, 0.25, 0.60000)), ("O2", "O", (0.18100, 0.25, 0.54300)),
         ("O3", "O", (0.08500, 0.02600, 0.80600))]
b = 8 * math.pi ** 2 * 0.010
xs = xray.structure(crystal_symmetry=cs, scatterers=flex.xray_scatterer(
    [xray.scatterer(label=l, site=x, b=b, scattering_type=t) for l, t, x in sites]))
ms = miller.build_set(crystal_symmetry=cs, anomalous_flag=False, d_min=1.0)


def write(name, table, squares, layout):
    xs.scattering_type_registry(table=table)
    for sc in xs.scatterers():
        assert sc.fp == 0 and sc.fdp == 0
    f = ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc()
    f = f.intensities() if squares else f.amplitudes()
    lines = [layout % (h + (v, 0.01 * v + 0.01)) for h, v in zip(f.indices(), f.data())]
    out = ROOT / "tests/optimiser/fixtures" / name
    out.write_text("\n".join(lines) + "\n   0   0   0 0 0\n")
    print(out, len(lines))


write("pbso4_neutron_f.hkl", "neutron", False, "%4d%4d%4d %12.5f %10.5f")
xs = xray.structure(crystal_symmetry=cs, scatterers=flex.xray_scatterer(
    [xray.scatterer(label=l, site=x, b=b, scattering_type=t) for l, t, x in sites]))
write("pbso4_xray_f2.hkl", "it1992", True, "%4d%4d%4d %14.4f %12.4f")
