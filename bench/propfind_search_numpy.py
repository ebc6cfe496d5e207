#!/usr/bin/python3
"""The trials of bench/propfind_search_bench.cpp in numpy, vectorised over blocks of trials:
the same parents, grid and observations (bench/propfind_2000_parents.sat), single precision.
Prints the mean CPU time of a few runs (bench/cpu_clock.py) and the trials per second. With "40",
the job of bench/propfind_40_satellites.sat (the default grid of 201^3 points) on its first kx
plane only, with the time the whole grid would take at that rate.
  /usr/bin/python3 bench/propfind_search_numpy.py [runs] [40]
"""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cpu_clock import mean_cpu_ms, peer_line  # noqa: E402


def read_job(path):
    lines = open(path).read().split("\n")
    job = {"box": [0.0, 1.0, 0.0, 1.0, 0.0, 1.0], "div": [200, 200, 200]}
    for i, line in enumerate(lines):
        w = line.split()
        if not w:
            continue
        if w[0] == "CELL":
            job["cell"] = [float(x) for x in w[1:7]]
        elif w[0] == "CWTOL":
            job["lam"], job["tol"] = float(w[1]), float(w[2])
        elif w[0] == "K_RANGE":
            job["box"] = [float(x) for x in w[1:7]]
        elif w[0] == "K_DIV":
            job["div"] = [int(x) for x in w[1:4]]
        elif w[0] == "D*_LIST":
            job["d"] = np.array([float(lines[i + 1 + j].split()[0]) for j in range(int(w[1]))], dtype=np.float32)
    lam = np.float32(job["lam"])
    tol = np.float32(job["tol"])
    d = job["d"]
    job["err"] = (np.sqrt(4 - (lam * d) ** 2) * (tol * np.float32(math.pi) / 360) / lam).astype(np.float32)
    return job


def run(job, planes=None):
    a, b, c = job["cell"][:3]  # orthogonal cell
    D = float(job["d"].max())
    lim = (int(D * a), int(D * b), int(D * c))
    hkl = np.array([(h, k, l) for h in range(-lim[0], lim[0] + 1) for k in range(-lim[1], lim[1] + 1)
                    for l in range(-lim[2], lim[2] + 1)], dtype=np.float32)
    g = np.array([1 / a ** 2, 1 / b ** 2, 1 / c ** 2], dtype=np.float32)
    box, div = job["box"], job["div"]
    steps = [0 if box[2 * i + 1] - box[2 * i] < 1e-6 else div[i] for i in range(3)]
    axes = [np.float32(box[2 * i]) + np.arange(steps[i] + 1, dtype=np.float32) * np.float32(box[2 * i + 1] - box[2 * i])
            / np.float32(max(div[i], 1)) for i in range(3)]
    if planes is not None:
        axes[0] = axes[0][:planes]
    k = np.stack(np.meshgrid(*axes, indexing="ij"), axis=-1).reshape(-1, 3).astype(np.float32)
    best = np.float32(30.0)
    for start in range(0, len(k), 1024):
        kb = k[start:start + 1024]
        x = hkl[None, :, :] - kb[:, None, :]
        ds = np.sqrt((x * x) @ g)
        r = np.zeros(len(kb), dtype=np.float32)
        ok = np.ones(len(kb), dtype=bool)
        for dobs, err in zip(job["d"], job["err"]):
            diff = np.abs(ds - dobs)
            hit = diff <= err
            ok &= hit.any(axis=1)
            r += np.where(hit, diff / dobs, np.inf).min(axis=1)
        if ok.any():
            best = min(best, np.float32(100) * r[ok].min())
    return len(k), len(hkl), best


if __name__ == "__main__":
    forty = len(sys.argv) > 2 and sys.argv[2] == "40"
    name = "propfind_40_satellites.sat" if forty else "propfind_2000_parents.sat"
    job = read_job(os.path.join(os.path.dirname(__file__), name))
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    ms, (trials, parents, best) = mean_cpu_ms(lambda: run(job, 1 if forty else None), runs)
    rate = trials / ms * 1e3
    if forty:
        # The whole grid's figure at the plane's rate, beside ours of the whole grid.
        whole = trials * (job["div"][0] + 1)
        print(peer_line("numpy_propfind_40_satellites_whole_grid", whole / rate * 1e3, runs,
                        "from one plane of %d trials, %d parents, %.0f trials/s, the whole grid %d trials"
                        % (trials, parents, rate, whole)))
    else:
        print(peer_line("numpy_propfind_grid_plane", ms, runs, "%d trials %d parents %.0f trials/s" % (trials, parents, rate)))
