#!/usr/bin/python3
"""Writes tests/pendrake/fixtures/model3d/lowpass.txt: a grid of intensities and the same grid
after the 3D model's low-pass filter run once and twice, with scipy's quadratic five-point
Savitzky-Golay filter as the reference for the interior (the two values at each end of every
line stay, as the plotter keeps them). Run with Debian's /usr/bin/python3."""
import os

import numpy as np
from scipy.signal import savgol_filter

NX, NY = 11, 7


def grid():
    i = np.arange(1, NX + 1)[:, None]
    j = np.arange(1, NY + 1)[None, :]
    # A peak moving with the pattern number over a slope, with a fixed ripple: no symmetry to hide a swap.
    return 100.0 * np.exp(-0.5 * ((i - 4.0 - 0.5 * j) / 1.3) ** 2) + 3.0 * i + 2.0 * j + 5.0 * np.sin(1.7 * i * j)


def smooth(a, axis):
    out = savgol_filter(a, 5, 2, axis=axis)
    ends = [0, 1, a.shape[axis] - 2, a.shape[axis] - 1]
    np.put_along_axis(out, np.array(ends).reshape([-1 if k == axis else 1 for k in range(2)]),
                      np.take(a, ends, axis=axis), axis=axis)
    return out


def lowpass(z):
    return smooth(smooth(z, 0), 1)  # along x, then across the patterns


def main():
    z0 = grid().astype(np.float32).astype(np.float64)
    z1 = lowpass(z0)
    z2 = lowpass(z1)
    path = os.path.join(os.path.dirname(__file__), "..", "tests", "pendrake", "fixtures", "model3d", "lowpass.txt")
    with open(path, "w") as f:
        f.write("# nx ny, then the grid, once smoothed, twice smoothed; x fastest (written by %s)\n"
                % os.path.basename(__file__))
        f.write("%d %d\n" % (NX, NY))
        for z in (z0, z1, z2):
            for j in range(NY):
                f.write(" ".join("%.9g" % z[i, j] for i in range(NX)) + "\n")


if __name__ == "__main__":
    main()
