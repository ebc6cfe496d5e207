#!/usr/bin/python3
"""Reference ranks and null spaces of complex matrices for the complex row reduction of the
representation-analysis program: numpy's matrix_rank and the null space from its SVD.
Each case: a line "m n rank", m lines of n complex entries "re im", then n - rank lines of a
basis of the null space (n complex entries each).
Run: /usr/bin/python3 scripts/make_row_reduction_fixtures.py > tests/irreps/fixtures/row_reduction.txt
"""
import numpy as np

rng = np.random.default_rng(123)


def low_rank(m, n, r):
    if r == 0:
        return np.zeros((m, n), complex)
    a = rng.integers(-3, 4, (m, r)) + 1j * rng.integers(-3, 4, (m, r))
    b = rng.integers(-3, 4, (r, n)) + 1j * rng.integers(-2, 3, (r, n))
    return (a @ b) / 4.0


def main():
    cases = [(3, 3, 0), (3, 4, 2), (4, 3, 3), (5, 6, 3), (6, 9, 4), (9, 9, 5), (2, 5, 1), (7, 7, 7)]
    print("# m n rank / matrix rows (re im pairs) / null-space basis rows: numpy matrix_rank and SVD")
    for m, n, r in cases:
        a = low_rank(m, n, r)
        rank = np.linalg.matrix_rank(a, tol=1e-8)
        assert rank == r
        _, _, vh = np.linalg.svd(a)
        null = vh[rank:].conj()
        assert np.allclose(a @ null.T, 0, atol=1e-9)
        print(m, n, rank)
        for row in list(a) + list(null):
            print(" ".join(f"{z.real:.10g} {z.imag:.10g}" for z in row))


main()
