#!/usr/bin/python3
"""scikit-image's side of bench/density_map_bench.sh: marching_cubes (lorensen) on the same
128^3 map, periodically padded as the mesh reads it; prints the mean CPU time in ms of REPS calls
(bench/cpu_clock.py)."""
import os
import sys

import numpy as np
from skimage.measure import marching_cubes

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cpu_clock import mean_cpu_ms, peer_line  # noqa: E402


def main():
    reps = int(sys.argv[1])
    n = 128
    x, y, z = np.meshgrid(*(np.arange(n) / n,) * 3, indexing="ij")
    tau = 2 * np.pi
    rho = (np.sin(tau * x) + np.cos(tau * y) * np.sin(tau * 2 * z) + 0.5 * np.cos(tau * 2 * (x + y)))
    rho = np.pad(rho.astype(np.float32), 1, mode="wrap")
    ms, (verts, faces, _, _) = mean_cpu_ms(lambda: marching_cubes(rho, level=0.3, method="lorensen"), reps)
    print(peer_line("skimage_marching_cubes", ms, reps, "%d vertices %d faces" % (len(verts), len(faces))))


if __name__ == "__main__":
    main()
