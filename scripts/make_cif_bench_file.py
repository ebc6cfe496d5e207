#!/usr/bin/python3
"""Writes the multi-block CIF of the CIF-reader benchmark: 21 data blocks, each a real block
of the files in tests/structure/fixtures/ (copied from the shared reference data), in a fixed
order and renamed data_b01 ... data_b21 so that no two share a name; about 270 KB.
Run: /usr/bin/python3 scripts/make_cif_bench_file.py <output file>
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "structure", "fixtures")
# The larger real single-block files first, then smaller ones, cycled in this order.
SOURCES = ["Cod_2100513.cif", "P24Ru4H252C296S24N16.cif", "Cod_4115344.cif", "cif_implicit_hydrogens_cod_1011130.cif",
           "Cu7Te5.cif", "garnet.cif", "thpp.cif"]
BLOCKS = 21


def block_text(name):
    with open(os.path.join(FIXTURES, name), newline="") as f:
        text = f.read().replace("\r\n", "\n")
    # The one data block of the file, from its data_ line on.
    start = re.search(r"^data_\S*", text, re.M)
    return text[start.start():]


def main():
    out = []
    for k in range(BLOCKS):
        body = block_text(SOURCES[k % len(SOURCES)])
        out.append(re.sub(r"^data_\S*", "data_b%02d" % (k + 1), body, count=1, flags=re.M))
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
