#!/usr/bin/python3
"""Writes tests/optimiser/fixtures/thpp_observed.txt (run by hand):

    /usr/bin/python3 scripts/make_optimiser_fixtures.py [path/to/shared/data/structures]

thpp.hkl (14,205 lines h k l F^2 sigma, then 0 0 0) with the cell and the group of thpp.cif
(P 1 21/n 1), as cctbx sees them: the reflections before the 0 0 0 line, sin(theta)/lambda of
each from unit_cell.stol, their multiplicities from miller.set.multiplicities() with Friedel
mates equivalent (anomalous_flag False). The file holds:
    count <reflections>
    sum_stol <sum of sin(theta)/lambda>
    mult <m> <reflections with multiplicity m>     (one line per m)
    at <position in the sorted order, 1-based> <sin(theta)/lambda>   (every 97th and the last)
"""

import sys
from pathlib import Path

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

hkl = []
for line in (DATA / "thpp.hkl").read_text().splitlines():
    w = line.split()
    if len(w) < 5:
        break
    h = tuple(int(x) for x in w[:3])
    if h == (0, 0, 0):
        break
    hkl.append(h)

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
