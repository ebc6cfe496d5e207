#!/usr/bin/python3
"""Writes tests/optimiser/fixtures/thpp_observed.txt and thpp_cost0.txt (run by hand):

    /usr/bin/python3 scripts/make_optimiser_fixtures.py [path/to/shared/data/structures]

thpp.hkl (14,205 lines h k l F^2 sigma, then 0 0 0) with the cell and the group of thpp.cif
(P 1 21/n 1), as cctbx sees them: the reflections before the 0 0 0 line, sin(theta)/lambda of
each from unit_cell.stol, their multiplicities from miller.set.multiplicities() with Friedel
mates equivalent (anomalous_flag False). The file holds:
    count <reflections>
    sum_stol <sum of sin(theta)/lambda>
    mult <m> <reflections with multiplicity m>     (one line per m)
    at <position in the sorted order, 1-based> <sin(theta)/lambda>   (every 97th and the last)

thpp_cost0.txt: cost 0 (F^2) of thpp.cif on these reflections. cctbx's X-ray F^2 of the CIF's
model (its anisotropic U, occupancies, it1992 form factors, no dispersion; direct summation),
then with numpy, as the optimiser defines the cost,
    s = sum |Fo^2| / sum Fc^2,   C0 = 100 sum |Fo^2 - s Fc^2| / sum |Fo^2|.
It holds
    count <reflections>
    c0 <C0>
    fc2 h k l <s Fc^2>  (every 701st reflection of the file, and the strongest)
"""

import sys
from pathlib import Path

import iotbx.cif
import numpy as np
from cctbx import crystal, miller
from cctbx.array_family import flex

ROOT = Path(__file__).resolve().parent.parent
DATA = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT.parent / "shared/data/structures"


def cif_value(text, key):
    for line in text.splitlines():
        w = line.split(None, 1)
        if len(w) == 2 and w[0] == key:
            return w[1].strip().strip("'")
    raise SystemExit("no " + key)


cif = (DATA / "thpp.cif").read_text()
cell = tuple(float(cif_value(cif, k)) for k in ("_cell_length_a", "_cell_length_b", "_cell_length_c",
                                                 "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"))
sym = crystal.symmetry(unit_cell=cell, space_group_symbol=cif_value(cif, "_space_group_name_H-M_alt"))

hkl, fo = [], []
for line in (DATA / "thpp.hkl").read_text().splitlines():
    w = line.split()
    if len(w) < 5:
        break
    h = tuple(int(x) for x in w[:3])
    if h == (0, 0, 0):
        break
    hkl.append(h)
    fo.append(float(w[3]))

indices = flex.miller_index(hkl)
stol = [sym.unit_cell().stol(h) for h in hkl]
mult = miller.set(sym, indices, anomalous_flag=False).multiplicities().data()

out = ["count %d" % len(hkl), "sum_stol %.6f" % sum(stol)]
for m in sorted(set(mult)):
    out.append("mult %d %d" % (m, sum(1 for x in mult if x == m)))
s = sorted(stol)
for k in list(range(0, len(s), 97)) + [len(s) - 1]:
    out.append("at %d %.7f" % (k + 1, s[k]))
dest = ROOT / "tests/optimiser/fixtures/thpp_observed.txt"
dest.write_text("# made by scripts/make_optimiser_fixtures.py from thpp.hkl and thpp.cif with cctbx\n" +
                "\n".join(out) + "\n")
print(dest, len(hkl))

xs = list(iotbx.cif.reader(file_path=str(DATA / "thpp.cif")).build_crystal_structures().values())[0]
xs.scattering_type_registry(table="it1992")
for sc in xs.scatterers():
    sc.fp = 0.0
    sc.fdp = 0.0
ms = miller.set(xs.crystal_symmetry(), indices, anomalous_flag=False)
fc2 = np.array(ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().intensities().data())
fo = np.array(fo)
scale = np.abs(fo).sum() / fc2.sum()
c0 = 100.0 * np.abs(fo - scale * fc2).sum() / np.abs(fo).sum()
out = ["count %d" % len(hkl), "c0 %.7f" % c0]
for k in list(range(0, len(hkl), 701)) + [int(np.argmax(fc2))]:
    out.append("fc2 %d %d %d %.6f" % (hkl[k] + (scale * fc2[k],)))
dest = ROOT / "tests/optimiser/fixtures/thpp_cost0.txt"
dest.write_text("# made by scripts/make_optimiser_fixtures.py from thpp.cif and thpp.hkl with cctbx and numpy\n" +
                "\n".join(out) + "\n")
print(dest, len(hkl), c0)
