#!/usr/bin/python3
"""The numors of examples/pullscan: three R7M powder numors (numors 1 to 3, 300 K) of silicon
(F d -3 m, a 5.4309 A, Si on 8a, Biso 0.5 A^2) at a wavelength of 1.5 A, 400 cells of 0.2 deg
from 10 deg. The line positions are Bragg's law on cctbx's unique reflections of the group, the
line intensities cctbx's |F|^2 (X-ray form factors) times multiplicity times Lorentz-polarisation;
Gaussian lines of 0.5 deg FWHM on a flat background of 40 counts, Poisson counts with a fixed seed.
The numor layout (R, A, A, S, F, I, I blocks) is the one tests/patterns/numor_test_files.h writes.
Run: /usr/bin/python3 scripts/make_pullscan_example.py
"""
import math
import os

import numpy as np
from cctbx import crystal, xray
from cctbx.array_family import flex

OUT = os.path.join(os.path.dirname(__file__), "..", "examples", "pullscan", "data")
LAMBDA, START, STEP, CELLS = 1.5, 10.0, 0.2, 400
MONITOR = 10000

cs = crystal.symmetry(unit_cell=(5.4309,) * 3 + (90,) * 3, space_group_symbol="F d -3 m :1")
sc = flex.xray_scatterer([xray.scatterer(label="Si", site=(0, 0, 0), b=0.5, scattering_type="Si")])
xs = xray.structure(crystal_symmetry=cs, scatterers=sc)
d_min = LAMBDA / (2 * math.sin(math.radians((START + STEP * CELLS) / 2)))
fc = xs.structure_factors(d_min=d_min, algorithm="direct").f_calc()
tt = np.array([START + STEP * j for j in range(CELLS)])
profile = np.zeros(CELLS)
sigma = 0.5 / (2 * math.sqrt(2 * math.log(2)))
lines = []
for (h, k, l), f, m, d in zip(fc.indices(), fc.data(), fc.multiplicities().data(), fc.d_spacings().data()):
    th = math.asin(LAMBDA / (2 * d))
    lp = (1 + math.cos(2 * th) ** 2) / (math.sin(th) ** 2 * math.cos(th))
    lines.append((math.degrees(2 * th), abs(f) ** 2 * m * lp, (h, k, l)))
top = max(i for _, i, _ in lines)
for t, i, _ in lines:
    profile += 3000.0 * i / top * np.exp(-0.5 * ((tt - t) / sigma) ** 2)
rng = np.random.default_rng(7)


def marker(c):
    return c * 80 + "\n"


def counts_line(v):
    return "".join(f"{x:8d}" for x in v) + "\n"


def ints(letter, v):
    s = marker(letter) + counts_line([len(v), 0])
    for i in range(0, len(v), 10):
        s += "".join(f"{x:8d}" for x in v[i:i + 10]) + "\n"
    return s


def reals(v):
    s = marker("F") + counts_line([len(v), 1]) + "F text\n"
    for i in range(0, len(v), 5):
        s += "".join(f"{x:16.7E}" for x in v[i:i + 5]) + "\n"
    return s


def alpha(text):
    return marker("A") + counts_line([len(text), 0]) + "".join(text[i:i + 80] + "\n" for i in range(0, len(text), 80))


for numor in (1, 2, 3):
    counts = rng.poisson(40.0 + profile).astype(int)
    f1 = [0.0] * 50
    f1[17] = LAMBDA
    f1[45], f1[46], f1[47] = 300.5, 300.25, 300.0
    head = "R7M ".ljust(4) + "si-powder".ljust(10) + "29-Dec-26 10:0%d:00" % numor
    text = (marker("R") + counts_line([numor, 1, 0]) + "R text\n" + alpha(head.ljust(80))
            + alpha(("Si powder, scan %d" % numor).ljust(80)) + marker("S") + counts_line([1, 2, 3, 4, 1, 6])
            + "S text\n" + reals(f1) + ints("I", list(range(1, 9)))
            + ints("I", [MONITOR, 60000, int(START * 1000)] + list(counts)))
    with open(os.path.join(OUT, f"{numor:06d}"), "w") as f:
        f.write(text)
for t, i, hkl in sorted(lines)[:4]:
    print(f"{hkl} 2theta {t:.3f} relative intensity {i / top:.3f}")
