#!/usr/bin/python3
"""Writes tests/stacking/fixtures/stationary.txt and lu_solve.txt with numpy.

stationary.txt: per chain a line "chain n", n lines of P(i->1..n) (row i: the probabilities that
each layer follows layer i), then a line of the stationary distribution g: the left eigenvector
of P for eigenvalue 1 (numpy.linalg.eig of P transposed), scaled to sum 1 (for rows that do not
sum to 1, see below).
lu_solve.txt: per system a line "system n", n lines of the matrix, a line of b, a line of
x = numpy.linalg.solve(A, b).
Run from the repository root: /usr/bin/python3 scripts/make_stacking_fixtures.py
"""
from pathlib import Path

import numpy as np

OUT = Path(__file__).resolve().parent.parent / "tests/stacking/fixtures"
rng = np.random.default_rng(89)


def stationary(P):
    w, v = np.linalg.eig(P.T)
    k = np.argmin(abs(w - 1.0))
    g = np.real(v[:, k])
    return g / g.sum()


def rows(a):
    return "".join(" ".join("%.17g" % x for x in r) + "\n" for r in a)


chains = [np.array([[0.7, 0.3], [0.6, 0.4]])]
for n in (2, 3, 4, 5, 6):
    for _ in range(2):
        P = rng.random((n, n))
        P[rng.random((n, n)) < 0.25] = 0.0
        np.fill_diagonal(P, P.diagonal() + 0.05)
        chains.append(P / P.sum(axis=1, keepdims=True))
# A chain whose rows are not normalised: row i of the system states that the flow into layer i
# equals the flow out of it (S_i g_i), so g is the normalised chain's distribution divided by S.
chains.append(np.array([[0.2, 0.6, 0.4], [0.5, 0.0, 0.5], [0.9, 0.3, 0.0]]))
out = []
for P in chains:
    S = P.sum(axis=1)
    g = stationary(P / S[:, None]) / S
    out.append("chain %d\n" % len(P) + rows(P) + rows([g / g.sum()]))
(OUT / "stationary.txt").write_text("".join(out))

out = []
for n in (1, 2, 3, 5, 8, 12):
    A = rng.normal(size=(n, n))
    b = rng.normal(size=n)
    out.append("system %d\n" % n + rows(A) + rows([b]) + rows([np.linalg.solve(A, b)]))
# Scaled rows of very different sizes, where the implicit scaling picks the pivots.
A = np.array([[1e-8, 2.0, 1.0], [3e4, 1e3, 2e4], [0.5, 0.25, 4.0]])
b = np.array([1.0, 2.0, 3.0])
out.append("system 3\n" + rows(A) + rows([b]) + rows([np.linalg.solve(A, b)]))
(OUT / "lu_solve.txt").write_text("".join(out))
