#!/usr/bin/python3
"""Writes tests/engine/fixtures/thpp.int and thpp_merged.txt (run by hand):

    /usr/bin/python3 scripts/make_merge_fixtures.py [path/to/thpp.hkl]

thpp.hkl (shared structure data: 14,205 unmerged intensities in (3i4,2f8.2), ending in 0 0 0;
cell and P 21/n from thpp.ins) becomes an integrated-intensity file: a title, the record format
"(3i4,2f8.2,i4)", the experiment line (Mo K-alpha, F^2 data, no UB, no extinction terms) and
the lines with the inclusion code 1 appended, then the closing 0 0 0 line.

thpp_merged.txt holds cctbx's merge of the same data (miller.array.merge_equivalents() with
the Gaussian (1/sigma^2) weights, Friedel mates equivalent):
    summary <unique> <r_int in %>
    ref <key h k l> <multiplicity in the file> <weighted mean>
where key is the largest (h, k, l) of the equivalents and their Friedel mates, so that a test
can name a group without cctbx's asymmetric unit.
"""

import sys
from pathlib import Path

from cctbx import crystal, miller
from cctbx.array_family import flex

ROOT = Path(__file__).resolve().parent.parent
FIX = ROOT / "tests/engine/fixtures"
CELL = (6.9196, 14.5749, 9.7248, 90, 90.637, 90)
GROUP = "P 1 21/n 1"


def find_source():
    if len(sys.argv) > 1:
        return Path(sys.argv[1])
    for up in (ROOT.parent, ROOT.parent.parent):
        p = up / "shared/data/structures/thpp.hkl"
        if p.exists():
            return p
    raise SystemExit("thpp.hkl not found: give its path")


def main():
    lines = find_source().read_text().splitlines()
    rows = []
    for line in lines:
        h, k, l = int(line[0:4]), int(line[4:8]), int(line[8:12])
        if h == k == l == 0:
            break
        rows.append(((h, k, l), float(line[12:20]), float(line[20:28]), line[:28]))
    out = ["thpp: unmerged intensities of the shared structure data", "(3i4,2f8.2,i4)",
           "! Lambda  itypd ipow Polarp Polarm UB ext nuc", "  0.71073  0  0  0.0  0.0  0  0  0"]
    out += [r[3] + "   1" for r in rows]
    out.append("   0   0   0    0.00    0.00   0")
    (FIX / "thpp.int").write_text("\n".join(out) + "\n")

    sym = crystal.symmetry(unit_cell=CELL, space_group_symbol=GROUP)
    idx = flex.miller_index([r[0] for r in rows])
    arr = miller.array(miller.set(sym, idx, anomalous_flag=False),
                       data=flex.double([r[1] for r in rows]), sigmas=flex.double([r[2] for r in rows]))
    merged = arr.merge_equivalents(algorithm="gaussian")
    m = merged.array()
    res = [f"# made by scripts/make_merge_fixtures.py from thpp.hkl with cctbx",
           f"summary {m.size()} {100 * merged.r_int():.6f}"]
    counts = merged.redundancies().data()
    sg = sym.space_group()
    for hkl, mean, n in zip(m.indices(), m.data(), counts):
        eq = set()
        for e in miller.sym_equiv_indices(sg, hkl).indices():
            eq.add(e.h())
            eq.add(tuple(-x for x in e.h()))
        key = max(eq)
        res.append(f"ref {key[0]} {key[1]} {key[2]} {n} {mean:.6f}")
    (FIX / "thpp_merged.txt").write_text("\n".join(res) + "\n")


if __name__ == "__main__":
    main()
