#!/usr/bin/python3
"""Writes tests/stacking/fixtures/mg_hcp_peaks.txt: the powder lines of hcp Mg.

tests/stacking/fixtures/mg_hcp.cif (P 63/m m c, a 3.209, c 5.211 A, Mg at 1/3 2/3 1/4) through
pymatgen's XRDCalculator at 1.54056 A (Cu Ka1 alone) from 10 to 120 degrees 2theta: "peak
2theta intensity hkl" for every line of intensity 5 or more (the strongest is 100). Layerfit's
template of that CIF in two slabs simulates to maxima at these angles.
Run from the repository root: /usr/bin/python3 scripts/make_layerfit_template_fixtures.py
"""
from pathlib import Path

from pymatgen.analysis.diffraction.xrd import XRDCalculator
from pymatgen.core import Structure

FIX = Path(__file__).resolve().parent.parent / "tests/stacking/fixtures"

structure = Structure.from_file(str(FIX / "mg_hcp.cif"))
pattern = XRDCalculator(wavelength=1.54056).get_pattern(structure, two_theta_range=(10, 120))
out = ["# made by scripts/make_layerfit_template_fixtures.py\n"]
for tt, i, hkls in zip(pattern.x, pattern.y, pattern.hkls):
    if i >= 5:
        hkl = "".join(str(v) for v in hkls[0]["hkl"])
        out.append(f"peak {tt:.5f} {i:.3f} {hkl}\n")
(FIX / "mg_hcp_peaks.txt").write_text("".join(out))
