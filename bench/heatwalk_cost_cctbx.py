#!/usr/bin/python3
"""cctbx's direct structure factors of anglesite (PbSO4, P n m a, the atoms of
heatwalk_cost_bench) for the unique reflections to sin(theta)/lambda 0.7, neutron scattering
lengths (python3-cctbx):

    heatwalk_cost_cctbx.py [SECONDS]

Prints the number of reflections and the structure-factor evaluations per second of the
process's CPU time, the clock of heatwalk_cost_bench.
"""
import sys
import time

from cctbx import crystal, miller, xray
from cctbx.array_family import flex

seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 2.0
cs = crystal.symmetry(unit_cell=(8.48, 5.398, 6.958, 90, 90, 90), space_group_symbol="P n m a")
sites = [("Pb", "Pb", (0.18820, 0.25, 0.16700)), ("S", "S", (0.06300, 0.25, 0.68600)),
         ("O1", "O", (-0.09500, 0.25, 0.60000)), ("O2", "O", (0.18100, 0.25, 0.54300)),
         ("O3", "O", (0.08500, 0.02600, 0.80600))]
scatterers = flex.xray_scatterer([xray.scatterer(label=l, site=x, b=0.7896, scattering_type=t) for l, t, x in sites])
xs = xray.structure(crystal_symmetry=cs, scatterers=scatterers)
xs.scattering_type_registry(table="neutron")
ms = miller.build_set(crystal_symmetry=cs, anomalous_flag=False, d_min=1.0 / (2 * 0.7))
calls = 0
t0 = time.process_time()
while time.process_time() - t0 < seconds:
    ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc()
    calls += 1
elapsed = time.process_time() - t0
print("cctbx direct, PbSO4, %d reflections" % ms.size())
print("  evaluations per second:             %12.1f" % (calls / elapsed))
