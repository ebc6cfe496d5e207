#!/usr/bin/python3
"""Reference correlations for the end-of-run listing (tests/engine/fixtures/correlations.txt).

The inverted normal matrix of five parameters is built with numpy from chosen standard
deviations and correlations, then held in single precision as the engine holds it. numpy gives
the percent correlation of every pair from that single-precision matrix: 100 C_ij / sqrt|C_ii C_jj|,
with the sign of C_ii C_jj carried in (parameter 5 has a negative diagonal, as a badly
conditioned matrix can). Pairs near the 50 % line check the rounding.

Lines: "RJAC i j value" for every element, then "CORR i j percent" for every pair i < j.
"""
import numpy as np

sigma = np.array([0.002, 0.5, 0.03, 1.2, 0.01])
rho = np.eye(5)
for (i, j), r in {(0, 1): 0.5049, (0, 2): 0.5051, (1, 2): -0.90, (2, 3): 0.87, (1, 3): 0.20,
                  (0, 3): 0.10, (0, 4): -0.70, (1, 4): 0.30, (2, 4): 0.0, (3, 4): -0.55}.items():
    rho[i, j] = rho[j, i] = r
cov = rho * np.outer(sigma, sigma)
cov[4, 4] = -cov[4, 4]
rjac = cov.astype(np.float32)

wide = rjac.astype(np.float64)
d = np.diag(wide)
p = np.outer(d, d)
percent = 100.0 * wide * np.sign(p) / np.sqrt(np.abs(p))

with open("tests/engine/fixtures/correlations.txt", "w") as out:
    for i in range(5):
        for j in range(5):
            out.write(f"RJAC {i + 1} {j + 1} {rjac[i, j]:.9e}\n")
    for i in range(5):
        for j in range(i + 1, 5):
            out.write(f"CORR {i + 1} {j + 1} {percent[i, j]:.6f}\n")
