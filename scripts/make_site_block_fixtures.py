#!/usr/bin/python3
"""Writes tests/engine/fixtures/site_blocks.txt: site symmetry of special and general positions,
for the site blocks of the symmetry file.

Run with /usr/bin/python3 from the repository root:
    /usr/bin/python3 scripts/make_site_block_fixtures.py
Source: cctbx (sgtbx.site_symmetry over the space group of each symbol, unit cell given).
Lines: "symbol|cell|x y z|multiplicity|site-group order|orbit x y z;x y z;..." with the orbit
reduced into [0, 1).
"""
from cctbx import crystal, sgtbx

OUT = "tests/engine/fixtures/site_blocks.txt"

CASES = [
    ("F m -3 m", (4.0, 4.0, 4.0, 90, 90, 90), [(0.0, 0.0, 0.0), (0.25, 0.25, 0.25), (0.5, 0.5, 0.5),
                                                (0.2, 0.0, 0.0), (0.2, 0.2, 0.0)]),
    ("P 63/m m c", (3.0, 3.0, 5.0, 90, 90, 120), [(1 / 3, 2 / 3, 0.25), (0.0, 0.0, 0.0), (1 / 3, 2 / 3, 0.1),
                                                  (0.5, 0.0, 0.0), (0.2, 0.4, 0.25)]),
    ("R -3 m", (4.0, 4.0, 20.0, 90, 90, 120), [(0.0, 0.0, 0.0), (0.0, 0.0, 0.5), (0.0, 0.0, 0.2),
                                              (0.5, 0.0, 0.0), (0.1, -0.1, 0.3)]),
    ("P n m a", (8.48, 5.398, 6.958, 90, 90, 90), [(0.1882, 0.25, 0.167), (0.0654, 0.25, 0.684),
                                                   (0.085, 0.026, 0.806), (0.0, 0.0, 0.0)]),
]


def reduced(v):
    return tuple(round((c - int(c // 1)) % 1.0, 5) % 1.0 for c in v)


def main():
    lines = ["# symbol|cell|x y z|multiplicity|site-group order|orbit (cctbx site_symmetry; "
             "scripts/make_site_block_fixtures.py)"]
    for symbol, cell, sites in CASES:
        sym = crystal.symmetry(unit_cell=cell, space_group_symbol=symbol)
        for x in sites:
            ss = sym.special_position_settings(min_distance_sym_equiv=0.01).site_symmetry(x)
            orbit = sorted({reduced(op * ss.exact_site()) for op in sym.space_group().all_ops()})
            lines.append("|".join([
                symbol, " ".join("%g" % c for c in cell), " ".join("%.6f" % c for c in x), str(ss.multiplicity()),
                str(len(ss.matrices())),
                ";".join(" ".join("%.5f" % c for c in p) for p in orbit)]))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


main()
