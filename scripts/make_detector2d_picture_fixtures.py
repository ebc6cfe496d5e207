#!/usr/bin/python3
"""Writes tests/pendrake/fixtures/detector2d/frame_contours.txt, the contour lines that Pendrake's
2D-detector picture must draw, from skimage.measure.find_contours:

    /usr/bin/python3 scripts/make_detector2d_picture_fixtures.py

The picture is a 40 x 32 frame, z(i, j) = 100 exp(-((i - 20)^2 / 200 + (j - 16)^2 / 162)) + 0.5 i
at pixel column i and row j (from 1), held in single precision. Each case is a zone of the
picture (limits in pixels; the columns and rows drawn are their nearest integers) and the ten
levels of the line types, zmin + k (zmax - zmin) / 11 for k = 1..10 over the zone's values, in
single precision as the picture computes them. find_contours runs on the zone's block (rows by
columns), its points turned into picture coordinates (column, row).

Lines: "image NX NY" and NX * NY values (x fastest); per case "case xmin xmax ymin ymax n", then
n lines "level K VALUE POINTS x y x y ...".
"""
import os

import numpy as np
from skimage import measure

OUT = "tests/pendrake/fixtures/detector2d/frame_contours.txt"
NX, NY = 40, 32
CASES = [(1.0, 40.0, 1.0, 32.0), (5.4, 30.6, 3.2, 26.5)]


def image():
    i = np.arange(1, NX + 1, dtype=np.float64)[None, :]
    j = np.arange(1, NY + 1, dtype=np.float64)[:, None]
    z = 100.0 * np.exp(-((i - 20.0) ** 2 / 200.0 + (j - 16.0) ** 2 / 162.0)) + 0.5 * i
    return z.astype(np.float32)  # [row, column]


def main():
    z = image()
    lines = ["image %d %d" % (NX, NY), " ".join("%.9g" % v for v in z.ravel())]
    for xmin, xmax, ymin, ymax in CASES:
        i1, i2 = int(np.floor(xmin + 0.5)), int(np.floor(xmax + 0.5))
        j1, j2 = int(np.floor(ymin + 0.5)), int(np.floor(ymax + 0.5))
        block = z[j1 - 1:j2, i1 - 1:i2]
        zmin, zmax = np.float32(block.min()), np.float32(block.max())
        span = np.float32(zmax - zmin)
        out = []
        for k in range(1, 11):
            level = np.float32(zmin + np.float32(np.float32(k) / np.float32(11)) * span)
            for c in measure.find_contours(block.astype(np.float64), float(level)):
                pts = " ".join("%.6f %.6f" % (col + i1, row + j1) for row, col in c)
                out.append("level %d %.9g %d %s" % (k, level, len(c), pts))
        lines.append("case %g %g %g %g %d" % (xmin, xmax, ymin, ymax, len(out)))
        lines.extend(out)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
