#!/usr/bin/python3
"""A plain numpy merge of the observations of bench/normix_merge_bench.cpp (written by its
--dump=PATH), by Normix's rules for P 1 21/c 1 with Friedel mates merged: absences (0k0 with k
odd, h0l with l odd) left out, equivalents grouped by the least image under 2/m, the mean
weighted by 1/sigma^2, R-int over the groups of two or more. Prints the mean CPU time of a few
runs (bench/cpu_clock.py).
  /usr/bin/python3 bench/normix_merge_numpy.py DATA [runs]
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cpu_clock import mean_cpu_ms, peer_line  # noqa: E402


def merge(hkl, inten, sigma):
    h, k, l = hkl[:, 0], hkl[:, 1], hkl[:, 2]
    keep = ~(((h == 0) & (l == 0) & (k % 2 == 1)) | ((k == 0) & (l % 2 == 1)))
    h, k, l, inten, sigma = h[keep], k[keep], l[keep], inten[keep], sigma[keep]
    # The images (h,k,l), (-h,k,-l), (-h,-k,-l), (h,-k,l): the least is the one with h, then k, least.
    flip = (h > 0) | ((h == 0) & (l > 0))
    h, l = np.where(flip, -h, h), np.where(flip, -l, l)
    k = -np.abs(k)
    key = ((h + 1024) << 42) | ((k + 1024) << 21) | (l + 1024)
    order = np.argsort(key, kind="stable")
    key, inten, sigma = key[order], inten[order], sigma[order]
    starts = np.flatnonzero(np.r_[True, key[1:] != key[:-1]])
    w = 1.0 / sigma**2
    mean = np.add.reduceat(w * inten, starts) / np.add.reduceat(w, starts)
    count = np.diff(np.r_[starts, len(key)])
    per_obs = np.repeat(mean, count)
    many = np.repeat(count >= 2, count)
    r_int = 100.0 * np.abs(per_obs - inten)[many].sum() / inten[many].sum()
    return len(starts), r_int


def main():
    data = np.loadtxt(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    hkl = data[:, :3].astype(np.int64)
    ms, (groups, r_int) = mean_cpu_ms(lambda: merge(hkl, data[:, 3], data[:, 4]), runs)
    print(peer_line("numpy_merge", ms, runs, "%d observations, %d groups, R-int %.4f" % (len(data), groups, r_int)))


if __name__ == "__main__":
    main()
