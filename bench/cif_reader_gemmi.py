#!/usr/bin/python3
"""gemmi's side of bench/cif_reader_bench.sh: the same file read and one block made into a small
structure with its space group, per repetition; prints the median time in ms for each block."""
import statistics
import sys
import time

import gemmi


def one(path, block):
    doc = gemmi.cif.read(path)
    st = gemmi.make_small_structure_from_block(doc[block - 1])
    st.find_spacegroup()
    return len(st.sites)


def main():
    path, reps = sys.argv[1], int(sys.argv[2])
    for block in (2, 21):
        times = []
        for _ in range(reps):
            t = time.perf_counter()
            one(path, block)
            times.append((time.perf_counter() - t) * 1e3)
        print("gemmi block %d: median %.2f ms over %d" % (block, statistics.median(times), reps))


if __name__ == "__main__":
    main()
