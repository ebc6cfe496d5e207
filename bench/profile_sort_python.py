#!/usr/bin/python3
"""The peer of bench/profile_sort_bench.cpp: Python's stable sorted over the same 2000 keys in
reverse order with ties, timed over the sort; prints the time and the order (1-based slots)."""

import time

N = 2000


def main():
    keys = [float((N - 1 - i) // 2) for i in range(N)]
    start = time.perf_counter()
    order = sorted(range(N), key=keys.__getitem__)
    ms = (time.perf_counter() - start) * 1e3
    print(f"peer_sorted_ms {ms:.4f}")
    print("order " + ",".join(str(i + 1) for i in order))


if __name__ == "__main__":
    main()
