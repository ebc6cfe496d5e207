#!/usr/bin/python3
"""Writes Gransim's test fixtures in tests/gransim/fixtures from outside references (run by
hand, once):

    /usr/bin/python3 scripts/make_gransim_fixtures.py

- srtio3_neutrons.txt: the neutron pattern of the SrTiO3 template (P m -3 m, a = 3.9, Sr 1b,
  Ti 1a, O 3c with the template's Biso) for the default conditions (lambda 1.56, U V W X
  0.02 -0.02 0.12 0.0015, 2theta 1 to 140 in 0.05, sizes 4900): the reflections of cctbx
  (miller.build_set, Friedel's law, sin(theta)/lambda up to sin(75)/1.56) with cctbx's
  multiplicities and |F|^2 of its Neutron News 1992 lengths (fm, occupancies 1 per site), and
  numpy's sum at every point of the Thompson-Cox-Hastings pseudo-Voigt (P. Thompson, D. E. Cox,
  J. B. Hastings, J. Appl. Cryst. 20 (1987) 79: the width of the Gaussian and Lorentzian parts
  and the mixing eta), times m |F|^2 / (2 cos(theta) sin^2(theta)) / V, each peak cut at 25,
  45, 60 or 90 widths by nint(10 eta), in double precision.
- srtio3_xray_pymatgen.txt: the X-ray pattern of the same structure at the template's 1.56
  Angstrom as pymatgen's XRDCalculator gives it (its form factors, its Lorentz-polarisation
  factor (1 + cos^2 2theta) / (sin^2 theta cos theta), the template's Biso as Debye-Waller
  factors), 2theta from 10 to 140. pymatgen leaves out anomalous dispersion, which Gransim
  applies: each peak is also given times sum m |F|^2 with f' and f'' over the same sum without
  them, both by cctbx (it1992, cctbx.eltbx.sasaki at 1.56 A) over the peak's hkl families. One
  line per peak: 2theta, pymatgen's intensity and the one with dispersion, each relative to its
  strongest (100).
- caf2_neutrons_pymatgen.txt: fluorite (F m -3 m, a = 5.4626, Ca 4a Biso 0.6, F 8c Biso 0.8):
  the site multiplicities of pymatgen's SpacegroupAnalyzer, then the neutron pattern at 1.56
  Angstrom as pymatgen's NDCalculator gives it (its scattering lengths and Lorentz factor
  1 / (sin^2 theta cos theta)), 2theta from 10 to 100, one line per peak: 2theta, h k l, the
  family's multiplicity and the intensity relative to the strongest (100).
- uniform_box.txt: the Kolmogorov-Smirnov statistic that scipy.stats.kstwo gives at the
  significance 0.001 for 100,000 draws, the bound of the uniform-box test.

Layout of srtio3_neutrons.txt, after its comment lines ("#"):
    reflections N, then N lines h k l mult stl F2
    points N, then the N values, eight a line
"""
import math
import os

import numpy as np
from cctbx import crystal, miller, xray
from cctbx.array_family import flex
from scipy import stats

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "gransim", "fixtures")

LAMBDA = 1.56
U, V, W, X = 0.02, -0.02, 0.12, 0.0015
THMIN, STEP, THMAX = 1.0, 0.05, 140.0
LS = GS = 4900.0
A = 3.9
ATOMS = [("Sr", (0.5, 0.5, 0.5), 0.44), ("Ti", (0.0, 0.0, 0.0), 0.34), ("O", (0.5, 0.0, 0.0), 0.53)]
DEG = 180.0 / math.pi


def reflections():
    sym = crystal.symmetry(unit_cell=(A, A, A, 90, 90, 90), space_group_symbol="P m -3 m")
    scatterers = flex.xray_scatterer()
    for label, site, biso in ATOMS:
        scatterers.append(xray.scatterer(label=label, site=site, b=biso, scattering_type=label))
    structure = xray.structure(crystal_symmetry=sym, scatterers=scatterers)
    structure.switch_to_neutron_scattering_dictionary()
    stl_max = math.sin(math.radians(75.0)) / LAMBDA
    ms = miller.build_set(sym, anomalous_flag=False, d_min=1.0 / (2.0 * stl_max))
    f = ms.structure_factors_from_scatterers(structure, algorithm="direct").f_calc()
    mult = ms.multiplicities().data()
    stl = ms.sin_theta_over_lambda_sq().data()
    rows = []
    for i, h in enumerate(ms.indices()):
        rows.append((h, mult[i], math.sqrt(stl[i]), abs(f.data()[i]) ** 2))
    rows.sort(key=lambda r: r[2])
    return rows, sym.unit_cell().volume()


def pattern(rows, volume):
    n = int((THMAX - THMIN) / STEP + 1.02)
    tth = THMIN + np.arange(n) * STEP
    y = np.zeros(n)
    for _, m, s, f2 in rows:
        sin_t = s * LAMBDA
        cos_t = math.sqrt(abs(1.0 - sin_t * sin_t))
        tan_t = sin_t / cos_t
        t0 = 2.0 * math.degrees(math.asin(sin_t))
        hg = math.sqrt(U * tan_t ** 2 + V * tan_t + W + (DEG * LAMBDA / GS) ** 2 / cos_t ** 2)
        hl = DEG * LAMBDA / LS / cos_t + X * tan_t
        h = (hg ** 5 + 2.69269 * hg ** 4 * hl + 2.42843 * hg ** 3 * hl ** 2 + 4.47163 * hg ** 2 * hl ** 3
             + 0.07842 * hg * hl ** 4 + hl ** 5) ** 0.2
        q = hl / h
        eta = max(1.36603 * q - 0.47719 * q ** 2 + 0.11116 * q ** 3, 1e-6)
        k = int(math.floor(10.0 * eta + 0.5))
        r = 25.0 if k <= 2 else 45.0 if k <= 5 else 60.0 if k <= 7 else 90.0
        # The grid point at or below each end, as the bisection finds it.
        i1 = max(int(np.searchsorted(tth, t0 - r * h, side="left")) - 1, 0)
        i2 = min(int(np.searchsorted(tth, t0 + r * h, side="left")) - 1, n - 1)
        if t0 + r * h >= tth[-1]:
            i2 = n - 1
        x = tth[i1:i2 + 1] - t0
        g = 2.0 * math.sqrt(math.log(2.0) / math.pi) / h * np.exp(-4.0 * math.log(2.0) * x ** 2 / h ** 2)
        lor = 2.0 / (math.pi * h) / (1.0 + 4.0 * x ** 2 / h ** 2)
        y[i1:i2 + 1] += m * f2 / volume / (2.0 * cos_t * sin_t ** 2) * ((1.0 - eta) * g + eta * lor)
    return y


def xray_peaks():
    from cctbx.eltbx import sasaki
    from pymatgen.analysis.diffraction.xrd import XRDCalculator
    from pymatgen.core import Lattice, Structure

    structure = Structure.from_spacegroup("Pm-3m", Lattice.cubic(A), [a[0] for a in ATOMS], [a[1] for a in ATOMS])
    calc = XRDCalculator(wavelength=LAMBDA, debye_waller_factors={a[0]: a[2] for a in ATOMS})
    p = calc.get_pattern(structure, scaled=True, two_theta_range=(10, 140))
    sym = crystal.symmetry(unit_cell=(A, A, A, 90, 90, 90), space_group_symbol="P m -3 m")

    def f2(families, dispersion):
        scatterers = flex.xray_scatterer()
        for label, site, biso in ATOMS:
            sc = xray.scatterer(label=label, site=site, b=biso, scattering_type=label)
            if dispersion:
                v = sasaki.table(label).at_angstrom(LAMBDA)
                sc.fp, sc.fdp = v.fp(), v.fdp()
            scatterers.append(sc)
        xs = xray.structure(crystal_symmetry=sym, scatterers=scatterers)
        xs.scattering_type_registry(table="it1992")
        ms = miller.set(sym, flex.miller_index([tuple(f["hkl"]) for f in families]), anomalous_flag=False)
        f = ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().data()
        return sum(fam["multiplicity"] * abs(v) ** 2 for fam, v in zip(families, f))

    corrected = [y * f2(h, True) / f2(h, False) for y, h in zip(p.y, p.hkls)]
    top = max(corrected)
    with open(os.path.join(OUT, "srtio3_xray_pymatgen.txt"), "w") as out:
        out.write("# SrTiO3 template, X-rays at %.2f A: 2theta, pymatgen XRDCalculator's intensity, the same with\n" % LAMBDA)
        out.write("# cctbx's dispersion ratio, each strongest 100 (scripts/make_gransim_fixtures.py)\n")
        for x, y, c in zip(p.x, p.y, corrected):
            out.write("%.5f %.5f %.5f\n" % (x, y, 100.0 * c / top))


def caf2_peaks():
    from pymatgen.analysis.diffraction.neutron import NDCalculator
    from pymatgen.core import Lattice, Structure
    from pymatgen.symmetry.analyzer import SpacegroupAnalyzer

    structure = Structure.from_spacegroup("Fm-3m", Lattice.cubic(5.4626), ["Ca", "F"], [(0, 0, 0), (0.25, 0.25, 0.25)])
    sites = SpacegroupAnalyzer(structure).get_symmetrized_structure()
    p = NDCalculator(wavelength=LAMBDA, debye_waller_factors={"Ca": 0.6, "F": 0.8}).get_pattern(
        structure, scaled=True, two_theta_range=(10, 100))
    with open(os.path.join(OUT, "caf2_neutrons_pymatgen.txt"), "w") as out:
        out.write("# CaF2, neutrons at %.2f A: site multiplicities (pymatgen SpacegroupAnalyzer), then per peak\n" % LAMBDA)
        out.write("# 2theta h k l multiplicity and NDCalculator's intensity, strongest 100 (scripts/make_gransim_fixtures.py)\n")
        for group, wyckoff in zip(sites.equivalent_sites, sites.wyckoff_symbols):
            out.write("site %s %s %d\n" % (group[0].specie, wyckoff, len(group)))
        for x, y, hkls in zip(p.x, p.y, p.hkls):
            h = hkls[0]["hkl"]
            out.write("peak %.5f %d %d %d %d %.5f\n" % (x, h[0], h[1], h[2], hkls[0]["multiplicity"], y))


def main():
    os.makedirs(OUT, exist_ok=True)
    rows, volume = reflections()
    y = pattern(rows, volume)
    with open(os.path.join(OUT, "srtio3_neutrons.txt"), "w") as out:
        out.write("# SrTiO3 template, neutrons, default conditions: cctbx reflections and |F|^2 (fm^2),\n")
        out.write("# numpy pattern without background (scripts/make_gransim_fixtures.py)\n")
        out.write("reflections %d\n" % len(rows))
        for h, m, s, f2 in rows:
            out.write("%d %d %d %d %.8f %.8e\n" % (h[0], h[1], h[2], m, s, f2))
        out.write("points %d\n" % len(y))
        for i in range(0, len(y), 8):
            out.write(" ".join("%.9e" % v for v in y[i:i + 8]) + "\n")
    xray_peaks()
    caf2_peaks()
    bound = stats.kstwo.ppf(0.999, 100000)
    with open(os.path.join(OUT, "uniform_box.txt"), "w") as out:
        out.write("# scipy.stats.kstwo.ppf(0.999, 100000): the KS bound of 100000 uniform draws\n")
        out.write("%.8f\n" % bound)


if __name__ == "__main__":
    main()
