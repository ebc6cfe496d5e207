#!/usr/bin/python3
"""Writes tests/engine/fixtures/search_costs.txt: the P 21/c crystal of the searches' tests (Fe and
two O, X-rays with the suite's own form-factor coefficients and no dispersion terms), its F^2 by
cctbx's direct summation as observed intensities, and the R factor on F^2 (percent, scale fitted:
s = sum Fobs / sum Fcalc) of displaced configurations, computed with numpy; and the same R factors
with the Shelx-like isotropic extinction of each configuration's own F^2 (Ext1 = EXT1 at the
wavelength LAMBDA), E = 1/sqrt(1 + Ext1 0.001 lambda^3 F^2 / sin 2theta), on Fcalc E:

    /usr/bin/python3 scripts/make_search_cost_fixtures.py
"""

import math
import sys
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_structure_factor_fixtures as tables  # noqa: E402

from cctbx import crystal, miller, xray  # noqa: E402
from cctbx.array_family import flex  # noqa: E402
from cctbx.eltbx import xray_scattering  # noqa: E402

OUT = Path(__file__).resolve().parent.parent / "tests" / "engine" / "fixtures" / "search_costs.txt"
CELL = (6.2, 7.1, 8.3, 90.0, 101.5, 90.0)
SITES = [("Fe1", "Fe", (0.1234, 0.2111, 0.3321)), ("O2", "O", (0.4012, 0.0871, 0.1702)),
         ("O3", "O", (0.2277, 0.3819, 0.0623))]
CONFIGS = [(0.4012, 0.0871, 0.1702, 0.2277, 0.3819, 0.0623), (0.4112, 0.0871, 0.1702, 0.2277, 0.3819, 0.0623),
           (0.3500, 0.1500, 0.2500, 0.2000, 0.4000, 0.1000), (0.9000, 0.6000, 0.3000, 0.1000, 0.2000, 0.7000)]
EXT1, LAMBDA = 0.05, 0.71


def hkl_set():
    return [(h, k, l) for h in range(0, 5) for k in range(0, 5) for l in range(-4, 5) if (h, k, l) != (0, 0, 0)]


def crystal_symmetry():
    return crystal.symmetry(unit_cell=CELL, space_group_symbol="P 1 21/c 1")


def f2(sites, hkl):
    cs = crystal_symmetry()
    sc = flex.xray_scatterer()
    custom = {}
    for (label, typ, xyz) in sites:
        sc.append(xray.scatterer(label=label, site=xyz, u=0.5 / (8 * math.pi ** 2), occupancy=1.0, scattering_type=typ))
        _, a, b, c = tables.XRAY[typ.lower().ljust(4)]
        custom[typ] = xray_scattering.gaussian(tuple(a), tuple(b), c)
    xs = xray.structure(crystal_symmetry=cs, scatterers=sc)
    xs.scattering_type_registry(custom_dict=custom)
    ms = miller.set(cs, flex.miller_index(hkl), anomalous_flag=True)
    return np.abs(np.array(ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().data())) ** 2


def main():
    hkl = hkl_set()
    fobs = f2(SITES, hkl)
    out = ["# Made by scripts/make_search_cost_fixtures.py (cctbx direct summation, numpy R factors). Do not edit."]
    for (h, k, l), f in zip(hkl, fobs):
        out.append("refl %d %d %d %.8e" % (h, k, l, f))
    for c in CONFIGS:
        sites = [SITES[0], ("O2", "O", c[0:3]), ("O3", "O", c[3:6])]
        fc = f2(sites, hkl)
        s = fobs.sum() / fc.sum()
        rf2 = 100.0 * np.abs(fobs - s * fc).sum() / fobs.sum()
        out.append("config %s %.8e" % (" ".join("%.4f" % v for v in c), rf2))
    # sin theta = lambda |d*| / 2
    d_star = np.sqrt(np.array(miller.set(crystal_symmetry(), flex.miller_index(hkl)).d_star_sq().data()))
    sin_2theta = np.sin(2.0 * np.arcsin(LAMBDA * d_star / 2.0))
    out.append("extinction %.4f %.4f" % (EXT1, LAMBDA))
    for c in CONFIGS:
        sites = [SITES[0], ("O2", "O", c[0:3]), ("O3", "O", c[3:6])]
        fc = f2(sites, hkl)
        fc = fc / np.sqrt(1.0 + EXT1 * 0.001 * LAMBDA ** 3 * fc / sin_2theta)
        s = fobs.sum() / fc.sum()
        rf2 = 100.0 * np.abs(fobs - s * fc).sum() / fobs.sum()
        out.append("config_extinction %s %.8e" % (" ".join("%.4f" % v for v in c), rf2))
    OUT.write_text("\n".join(out) + "\n")
    print("wrote", OUT)


if __name__ == "__main__":
    main()
