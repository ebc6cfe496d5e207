#!/usr/bin/python3
"""gemmi's side of bench/cif_reader_bench.sh: per corpus entry NAME=PATH@BLOCK, the file read and
the block made into a small structure with its space group, repeated; prints the mean CPU time in
ms (bench/cpu_clock.py), as Google Benchmark's figure of ours is the mean over its iterations.
  cif_reader_gemmi.py REPS NAME=PATH@BLOCK ..."""
import os
import sys

import gemmi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cpu_clock import mean_cpu_ms  # noqa: E402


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
        ms, _ = mean_cpu_ms(lambda: one(path, int(block)), reps)
        print("gemmi %s: mean %.4f ms over %d" % (name, ms, reps))


if __name__ == "__main__":
    main()
