#!/usr/bin/python3
"""Writes tests/pendrake/fixtures/detector2d/sections.txt, the values of Pendrake's 2D-detector
cross sections from scipy.ndimage.map_coordinates (order 1, the bilinear interpolation):

    /usr/bin/python3 scripts/make_detector2d_section_fixtures.py

The picture is 7 columns by 5 rows, v(i, j) = ((7 i + 13 j) mod 11) + 0.25 i for column i and
row j from 1. In detector space its axes are the pixel numbers 1..7 and 1..5; in reciprocal
space they are the grid planes x(i) = -0.6 + 0.2 (i - 1) and y(j) = 1.0 + 0.15 (j - 1) (single
precision). Each line is 50 points equally spaced from its start to its end, both included.

Lines: SPACE x y value (SPACE D detector, R reciprocal)
"""
import numpy as np
from scipy.ndimage import map_coordinates

OUT = "tests/pendrake/fixtures/detector2d/sections.txt"
COLUMNS, ROWS = 7, 5
LINES = {
    "D": [((1.0, 1.0), (7.0, 5.0)), ((1.3, 4.7), (6.2, 1.1)), ((4.0, 1.0), (4.0, 5.0)), ((2.5, 3.0), (7.0, 3.0))],
    "R": [((-0.6, 1.0), (0.6, 1.6)), ((-0.47, 1.52), (0.31, 1.07)), ((0.0, 1.0), (0.0, 1.6))],
}


def picture():
    i = np.arange(1, COLUMNS + 1)[:, None]
    j = np.arange(1, ROWS + 1)[None, :]
    return (((7 * i + 13 * j) % 11) + 0.25 * i).astype(np.float64)


def main():
    v = picture()
    f32 = np.float32
    axes = {
        "D": (np.arange(1, COLUMNS + 1, dtype=f32), np.arange(1, ROWS + 1, dtype=f32)),
        "R": (f32(-0.6) + f32(0.2) * np.arange(COLUMNS, dtype=f32), f32(1.0) + f32(0.15) * np.arange(ROWS, dtype=f32)),
    }
    with open(OUT, "w") as out:
        for space, lines in LINES.items():
            ax, ay = axes[space]
            for (x0, y0), (x1, y1) in lines:
                t = np.linspace(0.0, 1.0, 50)
                x = (x0 + (x1 - x0) * t).astype(f32)
                y = (y0 + (y1 - y0) * t).astype(f32)
                ci = (x.astype(np.float64) - ax[0]) / (float(ax[1]) - float(ax[0]))
                ri = (y.astype(np.float64) - ay[0]) / (float(ay[1]) - float(ay[0]))
                values = map_coordinates(v, [ci, ri], order=1, mode="nearest")
                for a, b, w in zip(x, y, values):
                    out.write(f"{space} {a:.9g} {b:.9g} {w:.9g}\n")


if __name__ == "__main__":
    main()
