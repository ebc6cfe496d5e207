#!/usr/bin/python3
"""scikit-image's side of bench/density_map_bench.sh: marching_cubes (lorensen) on the same
128^3 map, periodically padded as the mesh reads it; prints the median time in ms."""
import statistics
import sys
import time

import numpy as np
from skimage.measure import marching_cubes


def main():
    reps = int(sys.argv[1])
    n = 128
    x, y, z = np.meshgrid(*(np.arange(n) / n,) * 3, indexing="ij")
    tau = 2 * np.pi
    rho = (np.sin(tau * x) + np.cos(tau * y) * np.sin(tau * 2 * z) + 0.5 * np.cos(tau * 2 * (x + y)))
    rho = np.pad(rho.astype(np.float32), 1, mode="wrap")
    times = []
    for _ in range(reps):
        t = time.perf_counter()
        verts, faces, _, _ = marching_cubes(rho, level=0.3, method="lorensen")
        times.append((time.perf_counter() - t) * 1e3)
    print("skimage marching_cubes: median %.1f ms over %d, %d vertices %d faces"
          % (statistics.median(times), reps, len(verts), len(faces)))


if __name__ == "__main__":
    main()
