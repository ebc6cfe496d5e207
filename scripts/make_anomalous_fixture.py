#!/usr/bin/python3
"""The non-resonant net intensity of the anomalous-difference test
(tests/engine/fixtures/anomalous_nonresonant.txt), computed with numpy from the same profile.

The resonant pattern has points 19.0, 19.1, ..., 21.0 (2theta) and two reflections of phase 1,
at 20.0 (hkl 1 1 1) and 20.4 (hkl 2 0 0), FWHM 0.3, intensity factor 1.5, correction 1, scale 2;
the reference pattern holds only 2 0 0, with F^2 = 50. The Gaussian of unit area,
2 sqrt(ln2/pi)/H exp(-4 ln2 (x - P)^2 / H^2), cut at (x - P)^2 / H^2 > Wdt^2 = 64, gives each
point's value; 1 1 1 has no partner and adds nothing. The test reads the same rows for the
peak as an energy-dispersive one (x in keV, no zero and no 1/d^2 term: the same position).
Rows: x and the intensity.
"""
import os

import numpy as np

x = 19.0 + 0.1 * np.arange(21)
h, p = 0.3, 20.4
u = (x - p) ** 2 / h ** 2
g = 2.0 * np.sqrt(np.log(2.0) / np.pi) / h * np.exp(-4.0 * np.log(2.0) * u)
a = np.where(u <= 64.0, 2.0 * 1.5 * 1.0 * 50.0 * g, 0.0)
out = os.path.join(os.path.dirname(__file__), "..", "tests", "engine", "fixtures", "anomalous_nonresonant.txt")
with open(out, "w") as f:
    f.write("# x A (numpy, Gaussian of unit area; scripts/make_anomalous_fixture.py)\n")
    for xi, ai in zip(x, a):
        f.write(f"{xi!r} {ai!r}\n")
