#!/usr/bin/python3
"""Writes tests/gui_plot/fixtures/pbso4_ticks.txt, where the live plot's reflection ticks of the
PbSO4 example fall: 2theta of every allowed reflection of the structure in
/work/shared/data/pbso4/PbSO4-Wyckoff.cif (shared/data/pbso4 beside the repository), for the two
wavelengths of examples/pbso4/pbso4.pcr, plus the refined zero of that example.

Source: gemmi (Debian's python3-gemmi) reads the CIF's cell and space group, leaves out the
systematic absences of P n m a and gives each d-spacing; 2theta = 2 asin(lambda / 2d). The zero
is the refined Zero of the example (the value the refined control file of a run of the refinement
program on examples/pbso4 holds); the cycle adds it to every peak, and so to every tick.

Run with /usr/bin/python3 from the repository root:
    /usr/bin/python3 scripts/make_pbso4_tick_fixture.py [path/to/PbSO4-Wyckoff.cif]

File format: '#' lines are comments; "zero Z", "range XMIN XMAX" (the pattern's 2theta range),
then one line per distinct position: "<wavelength 1 or 2> <2theta with the zero>".
"""
import math
import os
import sys

import gemmi

HERE = os.path.dirname(os.path.abspath(__file__))
CIF = os.path.join(HERE, "..", "..", "shared", "data", "pbso4", "PbSO4-Wyckoff.cif")
OUT = os.path.join(HERE, "..", "tests", "gui_plot", "fixtures", "pbso4_ticks.txt")
LAMBDA = (1.540560, 1.544390)  # Lambda1, Lambda2 of examples/pbso4/pbso4.pcr
THMIN, THMAX = 10.0, 160.0      # Thmin, Thmax of the same file
ZERO = -0.0147                  # refined Zero of the example


def main():
    cif = sys.argv[1] if len(sys.argv) > 1 else CIF
    st = gemmi.read_small_structure(cif)
    sg = st.find_spacegroup()
    ops = sg.operations()
    cell = st.cell
    dmin = LAMBDA[1] / (2.0 * math.sin(math.radians(THMAX / 2.0))) * 0.99
    hmax = [int(cell.a / dmin) + 1, int(cell.b / dmin) + 1, int(cell.c / dmin) + 1]
    rows = set()
    for h in range(-hmax[0], hmax[0] + 1):
        for k in range(-hmax[1], hmax[1] + 1):
            for l in range(-hmax[2], hmax[2] + 1):
                if (h, k, l) == (0, 0, 0) or ops.is_systematically_absent([h, k, l]):
                    continue
                d = cell.calculate_d([h, k, l])
                for w, lam in enumerate(LAMBDA, start=1):
                    s = lam / (2.0 * d)
                    if s >= 1.0:
                        continue
                    tth = 2.0 * math.degrees(math.asin(s))
                    if THMIN <= tth <= THMAX:
                        rows.add((w, round(tth + ZERO, 4)))
    with open(OUT, "w") as f:
        f.write("# Made by scripts/make_pbso4_tick_fixture.py: 2theta of the PbSO4 reflections (gemmi d-spacings\n")
        f.write("# of PbSO4-Wyckoff.cif, P n m a, a b c = %.4f %.4f %.4f) plus the refined zero.\n" % (cell.a, cell.b, cell.c))
        f.write("zero %.4f\n" % ZERO)
        f.write("range %.4f %.4f\n" % (THMIN, THMAX))
        for w, tth in sorted(rows, key=lambda r: (r[1], r[0])):
            f.write("%d %.4f\n" % (w, tth))


if __name__ == "__main__":
    main()
