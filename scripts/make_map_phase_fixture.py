#!/usr/bin/python3
"""The phases a Fourier map of the shipped PbSO4 job must take: cctbx's f_calc of the starting
structure of examples/pbso4/pbso4.pcr (P n m a, Biso 0.79 A^2, half occupancies on the mirror as
the control file gives them) with f' of Sasaki's table at Cu Ka1 and no f'' (a map is of the
real density), to the job's 160 degrees. Columns: h k l, |F|, phase in degrees (0 or 180).
Run: /usr/bin/python3 scripts/make_map_phase_fixture.py
"""
import os

from cctbx import crystal, xray
from cctbx.array_family import flex
from cctbx.eltbx import sasaki

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "chains", "fixtures", "pbso4_map_phases.txt")
LAMBDA = 1.54056
CELL = (8.48, 5.398, 6.958, 90, 90, 90)
SITES = [("Pb", "Pb", (0.1882, 0.25, 0.167)), ("S", "S", (0.063, 0.25, 0.686)),
         ("O1", "O", (-0.095, 0.25, 0.6)), ("O2", "O", (0.181, 0.25, 0.543)),
         ("O3", "O", (0.085, 0.026, 0.806))]

cs = crystal.symmetry(unit_cell=CELL, space_group_symbol="P n m a")
sc = flex.xray_scatterer()
for label, el, xyz in SITES:
    s = xray.scatterer(label=label, site=xyz, b=0.79, scattering_type=el)
    s.fp = sasaki.table(el).at_angstrom(LAMBDA).fp()
    sc.append(s)
xs = xray.structure(crystal_symmetry=cs, scatterers=sc)
d_min = LAMBDA / (2.0 * 0.98480775)  # sin(80 degrees)
fc = xs.structure_factors(d_min=d_min, algorithm="direct").f_calc()
with open(OUT, "w") as f:
    f.write("# h k l |F| phase: cctbx f_calc of examples/pbso4 (f0 + f' of Sasaki at 1.54056 A, no f'')\n")
    for (h, k, l), v in zip(fc.indices(), fc.data()):
        amp = abs(v)
        phase = flex.arg(flex.complex_double([v]), True)[0] % 360.0
        f.write("%4d%4d%4d %12.4f %9.3f\n" % (h, k, l, amp, phase))
