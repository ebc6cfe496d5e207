#!/usr/bin/python3
"""Writes Sgprobe's test fixtures in tests/sgprobe/fixtures from outside references.

- p21c_fixed.hkl: F^2 of a random P 1 21/c 1 structure (cctbx xray.structure, seeded), every
  reflection of a 2/m asymmetric unit to 1.3 A, the absences (cctbx is_sys_absent) at zero,
  in fixed columns (3i4,2f8.2).
- monoclinic_absences.txt: for each monoclinic row of the space-group table (its Hall symbol
  read from halvane/symmetry/spacegroup_table_data.h), cctbx space_group(hall).is_sys_absent
  over those reflections: rejected or not, and the absences counted as Sgprobe counts them.
- p21c_powder.hkl and powder_peaks.txt: the same structure as a powder list (2theta for
  lambda 1.5406, FWHM 0.08); for each monoclinic row whose group fits the cell (b unique), the distinct sin(theta)/lambda (steps of
  0.0001 or more) of cctbx miller.build_set with the same cell, range and Friedel law.
- pnma_weak.hkl: F^2 of a random P n m a structure (cctbx, seeded), every reflection of an mmm
  asymmetric unit to 1.25 A in fixed columns (3i4,2f8.2); the absences at zero, except eleven
  of them weak against their sigma (I < 3 sigma) but above 3 % of the largest I, as a spurious
  peak on background would be.
- orthorhombic_absences.txt: for each orthorhombic row of the table, cctbx is_sys_absent over
  pnma_weak.hkl: rejected or not, the absences as Sgprobe counts them, the number of good
  reflections above the threshold the group forbids and the weakest five of them (h,k,l), the
  weakest first, file order between equals.
- cu3182_loop.txt: h, k, l, F^2 meas and its sigma of the reflection loop of cu3182Isup2.hkl
  as gemmi reads it; cif_lookups.txt: the wavelength and cell setting gemmi reads from
  cu3182sup1.cif and Cod_2100513.cif.
"""
import math
import os
import random
import re

import gemmi
from cctbx import crystal, miller, sgtbx, uctbx, xray
from cctbx.array_family import flex

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "sgprobe", "fixtures")
TABLE = os.path.join(ROOT, "halvane", "symmetry", "spacegroup_table_data.h")
STRUCTURES = os.path.join(ROOT, "tests", "structure", "fixtures")

CELL = (7.134, 9.271, 11.482, 90.0, 104.37, 90.0)
N_SIGMA, THRESHOLD_PERCENT = 3.0, 3.0
LAMBDA, ANG_MAX, FWHM = 1.5406, 50.0, 0.08


def table_rows():
    rows = re.findall(r'\{\s*(\d+),\s*"([^"]*)",\s*"([^"]*)"', open(TABLE).read())
    assert len(rows) == 612, len(rows)
    return [(int(it), hm, hall) for it, hm, hall in rows]


def structure():
    random.seed(147)
    symmetry = crystal.symmetry(unit_cell=CELL, space_group_symbol="Hall: -P 2ybc")
    sites = [("Fe", "Fe1"), ("O", "O1"), ("O", "O2"), ("C", "C1"), ("C", "C2")]
    scatterers = flex.xray_scatterer()
    for element, label in sites:
        xyz = tuple(random.random() for _ in range(3))
        scatterers.append(xray.scatterer(label=label, site=xyz, u=0.01, scattering_type=element))
    return xray.structure(crystal_symmetry=symmetry, scatterers=scatterers)


def intensities(xs):
    # Every reflection of the 2/m asymmetric unit, absences included.
    p2m = crystal.symmetry(unit_cell=CELL, space_group_symbol="P 1 2/m 1")
    full = miller.build_set(p2m, anomalous_flag=False, d_min=1.3)
    sg = xs.space_group()
    indices = [h for h in full.indices() if h != (0, 0, 0)]
    mset = miller.set(crystal_symmetry=xs.crystal_symmetry(), indices=flex.miller_index(indices),
                      anomalous_flag=False)
    f2 = mset.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().intensities().data()
    scale = 60000.0 / max(f2)
    rows = []
    for h, v in zip(indices, f2):
        i = 0.0 if sg.is_sys_absent(h) else round(v * scale, 2)
        rows.append((h, i, round(0.02 * i + 1.0, 2)))
    return rows


def write(name, lines):
    with open(os.path.join(OUT, name), "w") as f:
        f.write("\n".join(lines) + "\n")


def absences(rows, table, good, threshold, powder, first=15, last=162):
    out = []
    for e, (it, hm, hall) in enumerate(table, start=1):
        if not first <= e <= last:
            continue
        sg = sgtbx.space_group(hall.strip())
        count, rejected = 0, False
        for (h, i, s), g in zip(rows, good):
            if powder and not g:
                continue
            if not sg.is_sys_absent(h):
                continue
            if not g or i < threshold:
                count += 1
            elif i > threshold:
                rejected = True
        out.append((e, it, hall, rejected, count))
    return out


PNMA_CELL = (7.412, 5.917, 9.338, 90.0, 90.0, 90.0)


def pnma_rows():
    random.seed(62)
    symmetry = crystal.symmetry(unit_cell=PNMA_CELL, space_group_symbol="P n m a")
    scatterers = flex.xray_scatterer()
    for element, label in [("Pb", "Pb1"), ("S", "S1"), ("O", "O1"), ("O", "O2"), ("O", "O3")]:
        xyz = tuple(random.random() for _ in range(3))
        scatterers.append(xray.scatterer(label=label, site=xyz, u=0.01, scattering_type=element))
    xs = xray.structure(crystal_symmetry=symmetry, scatterers=scatterers)
    mmm = crystal.symmetry(unit_cell=PNMA_CELL, space_group_symbol="P m m m")
    indices = [h for h in miller.build_set(mmm, anomalous_flag=False, d_min=1.25).indices() if h != (0, 0, 0)]
    mset = miller.set(crystal_symmetry=symmetry, indices=flex.miller_index(indices), anomalous_flag=False)
    f2 = mset.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().intensities().data()
    scale = 60000.0 / max(f2)
    sg = symmetry.space_group()
    absent = [h for h in indices if sg.is_sys_absent(h)]
    weak = set(random.sample(absent, 11))
    rows = []
    for h, v in zip(indices, f2):
        if h in weak:
            i = round(random.uniform(0.035, 0.09) * 60000.0, 2)
            rows.append((h, i, round(i / random.uniform(1.2, 2.8), 2)))
        elif sg.is_sys_absent(h):
            rows.append((h, 0.0, 1.0))
        else:
            i = round(v * scale, 2)
            rows.append((h, i, round(0.02 * i + 1.0, 2)))
    return rows


def rejections(rows, table, good, threshold, first, last):
    out = []
    for e, (it, hm, hall) in enumerate(table, start=1):
        if not first <= e <= last:
            continue
        sg = sgtbx.space_group(hall.strip())
        forbidding = [(i, n, h) for n, ((h, i, s), g) in enumerate(zip(rows, good))
                      if sg.is_sys_absent(h) and g and i > threshold]
        forbidding.sort()
        out.append((len(forbidding), ";".join("%d,%d,%d" % h for i, n, h in forbidding[:5]) or "-"))
    return out


def peaks(table, s_max):
    out = []
    for e, (it, hm, hall) in enumerate(table, start=1):
        if not 15 <= e <= 162:
            continue
        sg = sgtbx.space_group(hall.strip())
        # Settings with another unique axis do not fit this cell: equivalents then differ in s.
        if not sg.is_compatible_unit_cell(uctbx.unit_cell(CELL)):
            continue
        cs = crystal.symmetry(unit_cell=CELL, space_group=sg)
        ms = miller.build_set(cs, anomalous_flag=False, d_min=1.0 / (2.0 * s_max))
        s = sorted(x for x in ms.sin_theta_over_lambda_sq().data().as_numpy_array() ** 0.5 if x >= 0.01)
        n = 1 + sum(1 for a, b in zip(s, s[1:]) if b - a >= 0.0001)
        out.append((e, it, hall, n))
    return out


def main():
    table = table_rows()
    xs = structure()
    rows = intensities(xs)
    write("p21c_fixed.hkl", ["%4d%4d%4d%8.2f%8.2f" % (h[0], h[1], h[2], i, s) for h, i, s in rows])
    good = [i > N_SIGMA * s for h, i, s in rows]
    threshold = 0.01 * THRESHOLD_PERCENT * max(i for h, i, s in rows)
    lines = ["# row IT hall rejected absences: cctbx is_sys_absent over p21c_fixed.hkl, "
             "good I > 3 sigma, observed I > 3% of the largest"]
    lines += ["%d %d '%s' %d %d" % (e, it, hall.strip(), r, c)
              for e, it, hall, r, c in absences(rows, table, good, threshold, False)]
    write("monoclinic_absences.txt", lines)

    rows = pnma_rows()
    write("pnma_weak.hkl", ["%4d%4d%4d%8.2f%8.2f" % (h[0], h[1], h[2], i, s) for h, i, s in rows])
    good = [i > N_SIGMA * s for h, i, s in rows]
    threshold = 0.01 * THRESHOLD_PERCENT * max(i for h, i, s in rows)
    first, last = next(e for e, r in enumerate(table, 1) if r[0] == 16), max(e for e, r in enumerate(table, 1) if r[0] == 74)
    lines = ["# row IT hall rejected absences forbidden weakest: cctbx is_sys_absent over pnma_weak.hkl, "
             "good I > 3 sigma, observed I > 3% of the largest"]
    lines += ["%d %d '%s' %d %d %d %s" % (e, it, hall.strip(), r, c, f, w)
              for (e, it, hall, r, c), (f, w) in zip(absences(rows, table, good, threshold, False, first, last),
                                                     rejections(rows, table, good, threshold, first, last))]
    write("orthorhombic_absences.txt", lines)
    rows = intensities(xs)

    # Powder: one line a reflection of the monoclinic asymmetric unit, sorted by 2theta.
    cs = xs.crystal_symmetry()
    uc = cs.unit_cell()
    ref = []
    for h, i, s in rows:
        stol = 0.5 / uc.d(h)
        arg = stol * LAMBDA
        if arg >= 1.0:
            continue
        ref.append((2.0 * math.degrees(math.asin(arg)), h, i, s))
    ref.sort()
    header = ["Pattern of a random P 1 21/c 1 structure  Lambda: %.4f  CELL: %s" % (LAMBDA, " ".join("%.4f" % c for c in CELL)),
              "%d  SPGr: P 1 21/c 1 <-" % len(ref)]
    body = ["%4d%4d%4d%4d %12.2f %10.2f %10.4f %8.4f" % (h[0], h[1], h[2], 2, i, s, t, FWHM) for t, h, i, s in ref]
    write("p21c_powder.hkl", header + body)
    s_max = math.sin(math.radians(0.5 * ANG_MAX)) / LAMBDA
    lines = ["# row IT hall peaks: distinct sin(theta)/lambda of cctbx miller.build_set, 0.01 to %.6f" % s_max]
    lines += ["%d %d '%s' %d" % p for p in peaks(table, s_max)]
    write("powder_peaks.txt", lines)

    doc = gemmi.cif.read(os.path.join(OUT, "cu3182Isup2.hkl"))
    loop = doc.sole_block().find("_refln_", ["index_h", "index_k", "index_l", "F_squared_meas", "F_squared_sigma"])
    write("cu3182_loop.txt", ["# h k l F2meas sigma of cu3182Isup2.hkl as gemmi reads its loop"] +
          [" ".join(row[j] for j in range(5)) for row in loop])
    lines = ["# file wavelength cell-setting as gemmi reads them"]
    for name in ("cu3182sup1.cif", "Cod_2100513.cif"):
        doc = gemmi.cif.read(os.path.join(STRUCTURES, name))
        block = next(b for b in doc if b.find_value("_symmetry_cell_setting"))
        lines.append("%s %s %s" % (name, block.find_value("_diffrn_radiation_wavelength"),
                                   gemmi.cif.as_string(block.find_value("_symmetry_cell_setting"))))
    write("cif_lookups.txt", lines)


if __name__ == "__main__":
    main()
