#!/usr/bin/python3
"""Writes tests/engine/fixtures/extinction.txt (run by hand):

    /usr/bin/python3 scripts/make_extinction_fixtures.py

Extinction factors of integrated intensities in double precision with numpy, and every
derivative by central differences (scipy's derivative rule of five points in one step size),
independent of the closed forms the engine uses:

- bc kind F2 Q v A B g rho y dy/dg dy/drho: Becker-Coppens, kind 1 Gaussian, 2 Lorentzian;
  y = (1 + 2x + A x^2/(1 + B x))^(-1/2), x = Q F2 C K/1.5, C = 1.5 g/v, K = (1 + C^2/(2 rho^2))^(-1/2)
  (Gaussian) or 1/(1 + C/(1.5 rho)) (Lorentzian).
- iso lambda F2 2theta ext1 E dE/dext1: E = (1 + ext1 0.001 lambda^3 F2/sin 2theta)^(-1/2).
- aniso e0 lambda F2 2theta h k l e1..e6 E dE/de1..dE/de6: E = (1 + p S)^(-1/2),
  p = e0 lambda^3 F2/sin 2theta d^2 (d from sin theta = lambda/2d), S = e1 h^2 + e2 k^2 + e3 l^2
  + e4 hk + e5 hl + e6 kl.
"""

from pathlib import Path

import numpy as np

OUT = Path(__file__).resolve().parent.parent / "tests/engine/fixtures/extinction.txt"


def central(f, x, h):
    """Five-point central difference."""
    return (-f(x + 2 * h) + 8 * f(x + h) - 8 * f(x - h) + f(x - 2 * h)) / (12 * h)


def bc(kind, F2, Q, v, A, B, g, rho):
    C = 1.5 * g / v
    K = 1 / np.sqrt(1 + C * C / (2 * rho * rho)) if kind == 1 else 1 / (1 + C / (1.5 * rho))
    x = Q * F2 * C * K / 1.5
    return 1 / np.sqrt(1 + 2 * x + A * x * x / (1 + B * x))


def main():
    lines = ["# made by scripts/make_extinction_fixtures.py"]
    cases = [
        # kind F2 Q v A B g rho: small and large x, both distributions, B of both signs
        (1, 100.0, 0.02, 1.5, 0.9, 0.01, 0.3, 0.8),
        (1, 5000.0, 0.05, 2.0, 1.2, 0.005, 1.5, 0.4),
        (1, 20000.0, 0.1, 1.2, 0.58, 0.02, 4.0, 2.0),
        (2, 100.0, 0.02, 1.5, 0.3, 0.1, 0.3, 0.8),
        (2, 5000.0, 0.05, 2.0, 0.31, 0.0005, 1.5, 0.4),
        (2, 20000.0, 0.1, 1.2, 0.025, 0.15, 4.0, 2.0),
        (1, 3000.0, 0.04, 1.7, 1.0, 0.02, 0.0, 0.6),
        (2, 3000.0, 0.04, 1.7, 0.2, 0.05, 0.0, 0.6),
    ]
    for kind, F2, Q, v, A, B, g, rho in cases:
        y = bc(kind, F2, Q, v, A, B, g, rho)
        dg = central(lambda t: bc(kind, F2, Q, v, A, B, t, rho), g, 1e-4)
        dr = central(lambda t: bc(kind, F2, Q, v, A, B, g, t), rho, 1e-4)
        lines.append(f"bc {kind} {F2} {Q} {v} {A} {B} {g} {rho} {y:.9e} {dg:.9e} {dr:.9e}")
    for lam, F2, tth, e1 in [(1.0, 1000.0, 90.0, 1.0), (0.71, 250.0, 35.0, 0.2), (1.54, 8000.0, 120.0, 0.05)]:
        s2t = np.sin(np.radians(tth))
        E = lambda t: 1 / np.sqrt(1 + t * 0.001 * lam ** 3 * F2 / s2t)
        lines.append(f"iso {lam} {F2} {tth} {e1} {E(e1):.9e} {central(E, e1, 1e-5):.9e}")
    for e0, lam, F2, hkl, ext in [
        (1e-6, 0.84, 400.0, (2, -1, 3), (300.0, 200.0, 100.0, 50.0, -20.0, 10.0)),
        (1e-3, 1.2, 900.0, (1, 2, 0), (0.5, 0.2, 0.3, 0.1, 0.05, -0.02)),
    ]:
        h, k, l = hkl
        a, b, c = 5.0, 6.0, 7.0  # an orthorhombic cell
        d = 1 / np.sqrt(h * h / a ** 2 + k * k / b ** 2 + l * l / c ** 2)
        st = lam / (2 * d)
        tth = 2 * np.degrees(np.arcsin(st))
        mono = np.array([h * h, k * k, l * l, h * k, h * l, k * l], float)
        p = e0 * lam ** 3 * F2 / np.sin(np.radians(tth)) * d * d
        E = lambda e: 1 / np.sqrt(1 + p * np.dot(e, mono))
        ext = np.array(ext)
        ders = []
        for i in range(6):
            step = np.zeros(6)
            step[i] = 1.0
            ders.append(central(lambda t: E(ext + t * step), 0.0, 1e-3 * max(1.0, abs(ext[i]))))
        words = " ".join(f"{x}" for x in ext)
        dw = " ".join(f"{x:.9e}" for x in ders)
        lines.append(f"aniso {e0} {lam} {F2} {tth:.9f} {h} {k} {l} {words} {E(ext):.9e} {dw}")
    OUT.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
