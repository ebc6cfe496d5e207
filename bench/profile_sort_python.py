#!/usr/bin/python3
"""The peer of bench/profile_sort_bench.cpp: Python's stable sorted over the same 2000 keys in
reverse order with ties, timed over the sort in CPU time (bench/cpu_clock.py); prints the time
and the order (1-based slots)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cpu_clock import mean_cpu_ms  # noqa: E402

N = 2000


def main():
    keys = [float((N - 1 - i) // 2) for i in range(N)]
    ms, order = mean_cpu_ms(lambda: sorted(range(N), key=keys.__getitem__), 1)
    print(f"peer_sorted_ms {ms:.4f}")
    print("order " + ",".join(str(i + 1) for i in order))


if __name__ == "__main__":
    main()
