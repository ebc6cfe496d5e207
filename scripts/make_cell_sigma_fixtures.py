#!/usr/bin/python3
"""Writes tests/engine/fixtures/cell_sigmas.txt: direct cells and their standard deviations from
the six reciprocal-metric coefficients A..F (1/d^2 = A h^2 + B k^2 + C l^2 + D kl + E hl + F hk)
and a covariance of the refined parameters behind them.

Sources: the coefficients from the inverse of the direct metric tensor (numpy); the covariance
of the coefficients V = M C M^T (M the multipliers of the parameters each coefficient carries,
C a fixed positive-definite covariance of the parameters); the Jacobian of (a, b, c, alpha,
beta, gamma) by (A..F) by central finite differences in double precision (numpy); the standard
deviations sqrt(diag(J V J^T)).
Run: /usr/bin/python3 scripts/make_cell_sigma_fixtures.py
"""
import os

import numpy as np


def metric(cell):
    a, b, c, al, be, ga = cell
    al, be, ga = np.radians([al, be, ga])
    return np.array([[a * a, a * b * np.cos(ga), a * c * np.cos(be)],
                     [a * b * np.cos(ga), b * b, b * c * np.cos(al)],
                     [a * c * np.cos(be), b * c * np.cos(al), c * c]])


def coefficients(cell):
    g = np.linalg.inv(metric(cell))
    return np.array([g[0, 0], g[1, 1], g[2, 2], 2 * g[1, 2], 2 * g[0, 2], 2 * g[0, 1]])


def cell_of(q):
    gs = np.array([[q[0], q[5] / 2, q[4] / 2], [q[5] / 2, q[1], q[3] / 2], [q[4] / 2, q[3] / 2, q[2]]])
    g = np.linalg.inv(gs)
    a, b, c = np.sqrt(np.diag(g))
    return np.array([a, b, c,
                     np.degrees(np.arccos(g[1, 2] / (b * c))),
                     np.degrees(np.arccos(g[0, 2] / (a * c))),
                     np.degrees(np.arccos(g[0, 1] / (a * b)))])


def case(name, cell, numbers, mults, rng):
    q = coefficients(cell)
    npar = max(numbers)
    # Relative deviations of about 1e-4 of the coefficients, correlated.
    scale = np.array([np.mean([abs(q[i]) for i in range(6) if numbers[i] == p + 1]) for p in range(npar)])
    L = rng.normal(size=(npar, npar)) * 0.3 + np.eye(npar)
    C = (L @ L.T) * np.outer(scale, scale) * 1e-8
    M = np.zeros((6, npar))
    for i in range(6):
        if numbers[i]:
            M[i, numbers[i] - 1] = mults[i]
    V = M @ C @ M.T
    J = np.zeros((6, 6))
    for j in range(6):
        h = 1e-6 * max(abs(q[j]), np.max(np.abs(q[:3])))
        e = np.zeros(6)
        e[j] = h
        J[:, j] = (cell_of(q + e) - cell_of(q - e)) / (2 * h)
    sig = np.sqrt(np.maximum(0, np.diag(J @ V @ J.T)))
    return " ".join([name] + ["%.9e" % v for v in q] + ["%d" % n for n in numbers] + ["%.4f" % m for m in mults] +
                    ["%d" % npar] + ["%.9e" % v for v in C.flatten()] + ["%.7f" % v for v in cell_of(q)] +
                    ["%.7e" % v for v in sig])


def main():
    rng = np.random.default_rng(11)
    rows = [
        case("triclinic", (5.13, 6.27, 7.41, 82.3, 96.7, 104.2), [1, 2, 3, 4, 5, 6], [1, 1, 1, 1, 1, 1], rng),
        case("triclinic_obtuse", (4.2, 8.9, 5.6, 110.5, 93.1, 99.8), [1, 2, 3, 4, 5, 6], [1, 1, 1, 1, 1, 1], rng),
        # Monoclinic, b unique: D and F not refined.
        case("monoclinic", (9.81, 5.42, 7.66, 90.0, 107.3, 90.0), [1, 2, 3, 0, 4, 0], [1, 1, 1, 0, 1, 0], rng),
        # Hexagonal: A = B = F from one parameter, C from another.
        case("hexagonal", (4.913, 4.913, 5.405, 90.0, 90.0, 120.0), [1, 1, 2, 0, 0, 1], [1, 1, 1, 0, 0, 1], rng),
    ]
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "engine", "fixtures",
                        "cell_sigmas.txt")
    with open(path, "w") as f:
        f.write("# name, A..F, parameter numbers (6), multipliers (6), npar, covariance (npar x npar), cell (6),\n")
        f.write("# standard deviations (6); written by scripts/make_cell_sigma_fixtures.py\n")
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
