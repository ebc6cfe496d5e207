#!/usr/bin/python3
"""gemmi's side of bench/cif_reader_bench.sh: per corpus entry NAME=PATH@BLOCK, the file read and
the block made into a small structure with its space group, repeated; prints the median CPU time in ms.
  cif_reader_gemmi.py REPS NAME=PATH@BLOCK ..."""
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
    reps = int(sys.argv[1])
    for entry in sys.argv[2:]:
        name, _, rest = entry.partition("=")
        path, _, block = rest.rpartition("@")
        times = []
        for _ in range(reps):
            t = time.process_time()
            one(path, int(block))
            times.append((time.process_time() - t) * 1e3)
        print("gemmi %s: median %.4f ms over %d" % (name, statistics.median(times), reps))


if __name__ == "__main__":
    main()
