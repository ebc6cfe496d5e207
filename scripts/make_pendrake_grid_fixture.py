#!/usr/bin/python3
"""Reference grids of several patterns for Pendrake's grid test (tests/pendrake/fixtures/plot/multi_grid.txt).

Source: numpy, by boolean masks over the abscissae (points strictly inside the window) and row
slices of the intensity table, in float32; the rows are the temperatures when those run one way
from the second pattern on, else the pattern numbers.
Run: /usr/bin/python3 scripts/make_pendrake_grid_fixture.py > tests/pendrake/fixtures/plot/multi_grid.txt
"""
import numpy as np

rng = np.random.default_rng(158)
n, points = 6, 25
x = np.float32(5.0) + np.float32(0.25) * np.arange(points, dtype=np.float32)
y = np.round(rng.random((n, points)) * 1000, 2).astype(np.float32)
t = np.float32([300, 300, 290, 280, 270, 260])
out = [f"{n} {points}", " ".join(f"{v:.9g}" for v in t), " ".join(f"{v:.9g}" for v in x)]
out += [" ".join(f"{v:.9g}" for v in row) for row in y]
cases = [(5.0, 11.0, 1, 6), (6.1, 9.9, 2, 5)]
out.append(str(len(cases)))
for xmin, xmax, first, last in cases:
    mask = (x > np.float32(xmin)) & (x < np.float32(xmax))
    d = np.diff(t[1:])
    monotonic = np.all(d > 0) if t[1] > t[0] else np.all(d < 0)
    rows = t[first - 1:last] if monotonic else np.arange(first, last + 1, dtype=np.float32)
    z = y[first - 1:last][:, mask]
    out.append(f"{xmin} {xmax} {first} {last} {int(mask.sum())} {last - first + 1}")
    out.append(" ".join(f"{v:.9g}" for v in x[mask]))
    out.append(" ".join(f"{v:.9g}" for v in rows))
    out += [" ".join(f"{v:.9g}" for v in row) for row in z]
print("\n".join(out))
