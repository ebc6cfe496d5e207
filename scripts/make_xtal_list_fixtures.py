#!/usr/bin/python3
"""Writes tests/engine/fixtures/xtal_lists.txt from cctbx (run by hand):

    /usr/bin/python3 scripts/make_xtal_list_fixtures.py

The reflections a simulated single-crystal job must generate: cctbx's unique set of the space
group with Friedel's law (miller.build_set, anomalous_flag False) between sin(theta)/lambda =
sin(Xmin/2)/lambda (at least 0.001) and sin(Xmax/2)/lambda, with the multiplicities of
miller.set.multiplicities() and 2theta. Lines ('#' comments):
    case <name> | <Halvane symbol> | a b c alpha beta gamma | lambda Xmin Xmax
    ref <key h k l> <mult> <2theta>      (key: the largest of the equivalents and Friedel mates)
    end
The cases keep every reflection at least 0.02 degrees from a limit.
"""

import math
from pathlib import Path

from cctbx import crystal, miller

OUT = Path(__file__).resolve().parent.parent / "tests/engine/fixtures/xtal_lists.txt"

CASES = [
    ("monoclinic_mo", "P 1 21/c 1", "P 1 21/c 1", (5.1, 6.2, 7.3, 90, 101.3, 90), (0.71073, 3.0, 41.0)),
    ("cubic_F", "F m -3 m", "F m -3 m", (5.431, 5.431, 5.431, 90, 90, 90), (1.5406, 10.0, 150.0)),
    ("trigonal_R", "R -3 m :H", "R -3 m", (4.913, 4.913, 13.49, 90, 90, 120), (0.84, 5.0, 70.0)),
    ("orthorhombic_acentric", "P 21 21 21", "P 21 21 21", (5.49, 7.69, 5.41, 90, 90, 90), (1.0, 4.0, 60.0)),
]


def main():
    lines = ["# made by scripts/make_xtal_list_fixtures.py from cctbx"]
    for name, csym, hsym, cell, (lam, xmin, xmax) in CASES:
        sym = crystal.symmetry(unit_cell=cell, space_group_symbol=csym)
        smin = max(math.sin(math.radians(xmin / 2)) / lam, 0.001)
        smax = math.sin(math.radians(xmax / 2)) / lam
        ms = miller.build_set(sym, anomalous_flag=False, d_min=0.5 / smax * 0.999, d_max=0.5 / smin * 1.001)
        mult = ms.multiplicities().data()
        sg = sym.space_group()
        lines.append(f"case {name} | {hsym} | {' '.join(str(x) for x in cell)} | {lam} {xmin} {xmax}")
        for h, m in zip(ms.indices(), mult):
            s = 0.5 / sym.unit_cell().d(h)
            if s < smin or s > smax:
                continue
            tth = 2 * math.degrees(math.asin(s * lam))
            assert abs(tth - xmin) > 0.02 and abs(tth - xmax) > 0.02, (name, h, tth)
            eq = set()
            for e in miller.sym_equiv_indices(sg, h).indices():
                eq.add(e.h())
                eq.add(tuple(-x for x in e.h()))
            k = max(eq)
            lines.append(f"ref {k[0]} {k[1]} {k[2]} {m} {tth:.5f}")
        lines.append("end")
    OUT.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
