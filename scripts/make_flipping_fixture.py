#!/usr/bin/python3
"""Writes tests/engine/fixtures/fe_flipping.int and fe_flipping_half.int (run by hand):

    /usr/bin/python3 scripts/make_flipping_fixture.py

Flipping ratios of a one-atom ferromagnet: Fe3+ at 0 0 0 of I m -3 m, a = 2.87, moment carried
by the <j0> weight W0 = 2.2 of an "MPOL" atom, polarisations P+ = P- = 0.95, no extinction.
With the atom at the origin every operator adds the same phase, so the nuclear and magnetic
sums differ only by their factors: g = FM/FN = 0.269542 W0 <j0>(s) / b, and
R = (1 + 2 P q2 g + q2 g^2) / (1 - 2 P q2 g + q2 g^2).
b (coherent, fm -> 1e-12 cm) and the <j0> of Fe3+ come from periodictable; q2 = sin^2(alpha)
is drawn per reflection, sigma = 0.005 R, and a seeded normal noise of one sigma is added.
Columns: h k l R sigma cod q2 and four unused reals.

fe_flipping_half.int adds lambda/2 contamination of fraction C2 = 0.1 (sigma 0.002 G): the calculated value is
R(h) + C2 R(2h), the ratio of the doubled reflection at the same q2 (its scattering vector keeps
its direction), with no extinction and scale 1.
"""
import math
import random
from pathlib import Path

import periodictable as pt
import periodictable.magnetic_ff  # noqa: F401  (attaches the form factors)

ROOT = Path(__file__).resolve().parent.parent
A = 2.87
W0 = 2.2
P = 0.95
b = pt.Fe.neutron.b_c / 10.0
j0 = pt.Fe.magnetic_ff[3]
rng = random.Random(56)

HKL = [(1, 1, 0), (2, 0, 0), (2, 1, 1), (2, 2, 0), (3, 1, 0), (2, 2, 2), (3, 2, 1), (4, 0, 0),
       (1, 0, 1), (0, 1, 1), (1, 1, 2), (0, 2, 0), (3, 3, 0), (4, 1, 1), (4, 2, 0)]


def ratio(h, k, l, q2):
    s = math.sqrt(h * h + k * k + l * l) / (2 * A)
    f = float(j0.j0_Q([4 * math.pi * s])[0])
    g = 0.269542 * W0 * f / b
    return (1 + 2 * P * q2 * g + q2 * g * g) / (1 - 2 * P * q2 * g + q2 * g * g)


def header(title):
    return [title, "(3i4,2f10.5,i4,5f8.4)", "! Lambda  itypd ipow Polarp Polarm UB ext nuc", "  0.84  2  0  0.95  0.95  0  0  0"]


def line(h, k, l, obs, sig, q2):
    return f"{h:4d}{k:4d}{l:4d}{obs:10.5f}{sig:10.5f}{1:4d}{q2:8.4f}{0:8.4f}{0:8.4f}{0:8.4f}{0:8.4f}"


lines = header("Fe3+ ferromagnet: flipping ratios, W0 = 2.2 (scripts/make_flipping_fixture.py)")
for h, k, l in HKL:
    q2 = rng.uniform(0.3, 1.0)
    R = ratio(h, k, l, q2)
    sig = 0.005 * R
    obs = R + rng.gauss(0.0, sig)
    lines.append(line(h, k, l, obs, sig, q2))
(ROOT / "tests/engine/fixtures/fe_flipping.int").write_text("\n".join(lines) + "\n")

C2 = 0.1
rng = random.Random(5602)
lines = header("Fe3+ ferromagnet: flipping ratios with lambda/2, W0 = 2.2, C2 = 0.1 (scripts/make_flipping_fixture.py)")
for h, k, l in HKL:
    q2 = rng.uniform(0.3, 1.0)
    G = ratio(h, k, l, q2) + C2 * ratio(2 * h, 2 * k, 2 * l, q2)
    sig = 0.002 * G
    obs = G + rng.gauss(0.0, sig)
    lines.append(line(h, k, l, obs, sig, q2))
(ROOT / "tests/engine/fixtures/fe_flipping_half.int").write_text("\n".join(lines) + "\n")
