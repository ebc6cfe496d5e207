#!/usr/bin/python3
"""Simulated time-of-flight banks and an energy-dispersive pattern for the refinement tests: a
cubic F m -3 m phase with fixed integrated intensities, peaks of back-to-back exponentials
(profile code 9) or of the three-rate Ikeda-Carpenter pulse (code 13), each convolved with a
Gaussian in closed form (scipy's erfc and erfcx), or pseudo-Voigt peaks in energy (code 5), on a
linear background, with Poisson counts from a fixed seed.

Writes tests/engine/fixtures/tof_bank_9.txt, tof_bank_13.txt and energy_pattern_5.txt, rows tagged:
  G slot value   a global of the pattern (1 Zero, 2 Dtt1, 3 Dtt2, 9 the bank's 2 sin(theta),
                 14 and 15 the background polynomial at Bkpos)
  S slot value   a slot of the phase (3 to 5 the Gaussian variance terms, 14, 35, 36, 37 the rates)
  X thmin step npts bkpos cell
  R h k l I      a reflection and its integrated intensity (multiplicity included)
  P t y          a point: time of flight and counts
"""
import math
import os

import numpy as np
from scipy import special

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIX = os.path.join(ROOT, "tests", "engine", "fixtures")

CELL = 5.43
THMIN, STEP, NPTS = 5000.0, 4.0, 3301
BKPOS = 12000.0
GLOBALS = {1: 5.0, 2: 6000.0, 3: -2.0, 9: 1.9074, 14: 50.0, 15: 5.0}


def conv_exp(a, delta, s2):
    """Integral over t >= 0 of exp(-a t) times the unit Gaussian of variance s2 at delta - t."""
    s = math.sqrt(2.0 * s2)
    z = (a * s2 - delta) / s
    out = np.empty_like(delta)
    pos = z > 0
    out[pos] = 0.5 * special.erfcx(z[pos]) * np.exp(-delta[pos] ** 2 / (2.0 * s2))
    neg = ~pos
    out[neg] = 0.5 * np.exp(a * (a * s2 / 2.0 - delta[neg])) * special.erfc(z[neg])
    return out


def back_to_back(delta, alpha, beta, s2):
    n = alpha * beta / (2.0 * (alpha + beta))
    return 2.0 * n * (conv_exp(beta, delta, s2) + conv_exp(alpha, -delta, s2))


def ikeda_carpenter(delta, alpha, beta, kappa, lam, s2):
    k = 0.05
    r = math.exp(-81.799 / (kappa * lam * lam))
    a = [0.95 * alpha, 1.05 * alpha, alpha, beta]
    c = [1 - r * a[0] / (a[0] - beta), 1 - r * a[1] / (a[1] - beta), -2 * (1 - r * alpha / (alpha - beta)),
         2 * k * k * alpha ** 2 * beta * r / ((a[0] - beta) * (alpha - beta) * (a[1] - beta))]
    n = 0.25 * alpha * (1 - k * k) / (k * k)
    return 2.0 * n * sum(ci * conv_exp(ai, delta, s2) for ci, ai in zip(c, a))


def reflections():
    """Representatives h >= k >= l >= 0 of F m -3 m (all even or all odd) with their multiplicity."""
    out = []
    for h in range(0, 12):
        for k in range(0, h + 1):
            for l in range(0, k + 1):
                if (h, k, l) == (0, 0, 0) or len({h % 2, k % 2, l % 2}) != 1:
                    continue
                d = CELL / math.sqrt(h * h + k * k + l * l)
                if not 0.75 < d < 3.3:
                    continue
                perms = set()
                for p in ((h, k, l), (h, l, k), (k, h, l), (k, l, h), (l, h, k), (l, k, h)):
                    for sx in (1, -1):
                        for sy in (1, -1):
                            for sz in (1, -1):
                                perms.add((sx * p[0], sy * p[1], sz * p[2]))
                out.append((h, k, l, d, len(perms)))
    return out


def simulate(code, slots, seed, g=GLOBALS, grid=(THMIN, STEP, NPTS, BKPOS), name="tof_bank_%d.txt"):
    thmin, step, npts, bkpos = grid
    t = thmin + step * np.arange(npts)
    y = g[14] + g[15] * (t / bkpos - 1.0)
    rows = []
    for h, k, l, d, mult in reflections():
        if code == 5:
            # E = Zero + Dtt1/d + Dtt2/d^2; HG^2 = W + V Ec + U Ec^2, eta = X Ec + Shape1
            intensity = 3.0e2 * mult * math.exp(-0.3 / (d * d)) * d ** 2
            ec = g[2] / d
            E = g[1] + ec + g[3] / (d * d)
            H = math.sqrt(slots[5] + slots[4] * ec + slots[3] * ec * ec)
            eta = slots[15] * ec + slots[17]
            if not thmin < E < t[-1]:
                continue  # the engine generates the reflections of the range only
            x = t - E
            gauss = 2.0 * math.sqrt(math.log(2.0) / math.pi) / H * np.exp(-4.0 * math.log(2.0) * x * x / (H * H))
            lorentz = 2.0 / (math.pi * H) / (1.0 + 4.0 * x * x / (H * H))
            y = y + intensity * (eta * lorentz + (1.0 - eta) * gauss)
            rows.append(("R", h, k, l, "%.9g" % intensity))
            continue
        intensity = 4.0e4 * mult * math.exp(-0.3 / (d * d)) * d ** 2
        T = g[1] + g[2] * d + g[3] * d * d
        s2 = slots[5] + slots[4] * d * d + slots[3] * d ** 4
        delta = t - T
        if code == 9:
            alpha = slots[14] + slots[36] / d
            beta = slots[35] + slots[37] / d ** 4
            y = y + intensity * back_to_back(delta, alpha, beta, s2)
        else:
            lam = g[9] * d
            alpha = 1.0 / (slots[14] + slots[36] * lam)
            beta = 1.0 / slots[35]
            y = y + intensity * ikeda_carpenter(delta, alpha, beta, slots[37], lam, s2)
        rows.append(("R", h, k, l, "%.9g" % intensity))
    counts = np.random.default_rng(seed).poisson(y)
    with open(os.path.join(FIX, name % code), "w") as out:
        kind = "energy-dispersive pattern" if code == 5 else "time-of-flight bank"
        out.write("# A simulated %s, profile code %d: made by scripts/make_tof_bank_simulation.py\n" % (kind, code))
        for slot, v in sorted(g.items()):
            out.write("G %d %.9g\n" % (slot, v))
        for slot, v in sorted(slots.items()):
            out.write("S %d %.9g\n" % (slot, v))
        out.write("X %.9g %.9g %d %.9g %.9g\n" % (thmin, step, npts, bkpos, CELL))
        for r in rows:
            out.write("%s %d %d %d %s\n" % r)
        for ti, ci in zip(t, counts):
            out.write("P %.9g %d\n" % (ti, ci))


def main():
    simulate(9, {3: 1.0, 4: 20.0, 5: 10.0, 14: 0.0, 36: 0.6, 35: 0.03, 37: 0.004}, 9)
    simulate(13, {3: 1.0, 4: 20.0, 5: 10.0, 14: 2.0, 36: 0.5, 35: 30.0, 37: 6.0}, 13)
    # A detector at 2theta = 10 degrees, 20 to 60 keV.
    simulate(5, {3: 2.0e-5, 4: 1.0e-3, 5: 0.01, 15: 0.004, 17: 0.2}, 5,
             {1: 0.02, 2: 71.1, 3: 0.05, 14: 50.0, 15: 5.0}, (20.0, 0.02, 2001, 40.0), "energy_pattern_%d.txt")


if __name__ == "__main__":
    main()
