#!/usr/bin/python3
"""Writes tests/engine/fixtures/cell_limits.txt: limits of refined cell parameters turned into
limits of the metric coefficients, by cctbx.

Run with /usr/bin/python3 from the repository root:
    /usr/bin/python3 scripts/make_cell_limit_fixtures.py
For a cell and one limited parameter (slot 6-11: a, b, c, alpha, beta, gamma) the cells with
that parameter at its lower and upper limit give cctbx.uctbx.unit_cell.reciprocal_metrical_matrix()
(a*^2, b*^2, c*^2, a*b* cos gamma*, a*c* cos beta*, b*c* cos alpha*); the coefficient of the
slot (twice the product for the angles) from both cells, in increasing order.
Lines: "case name a b c alpha beta gamma slot low high new_low new_high".
"""
from cctbx import uctbx

OUT = "tests/engine/fixtures/cell_limits.txt"
# slot -> index in reciprocal_metrical_matrix and factor
COEFF = {6: (0, 1.0), 7: (1, 1.0), 8: (2, 1.0), 9: (5, 2.0), 10: (4, 2.0), 11: (3, 2.0)}

CASES = [
    ("cubic_a", (5.5, 5.5, 5.5, 90.0, 90.0, 90.0), 6, 5.0, 6.0),
    ("monoclinic_b", (5.0, 6.0, 7.0, 90.0, 100.0, 90.0), 7, 5.9, 6.2),
    ("monoclinic_beta", (5.0, 6.0, 7.0, 90.0, 100.0, 90.0), 10, 95.0, 105.0),
    ("triclinic_alpha", (5.0, 6.0, 7.0, 80.0, 95.0, 105.0), 9, 78.0, 84.0),
    ("hexagonal_gamma", (4.0, 4.0, 6.5, 90.0, 90.0, 120.0), 11, 119.0, 121.0),
]


def coefficient(cell, slot):
    i, f = COEFF[slot]
    return f * uctbx.unit_cell(cell).reciprocal_metrical_matrix()[i]


def main():
    lines = ["# Cell limits to metric limits (cctbx reciprocal_metrical_matrix; scripts/make_cell_limit_fixtures.py)"]
    for name, cell, slot, low, high in CASES:
        lo, hi = list(cell), list(cell)
        lo[slot - 6], hi[slot - 6] = low, high
        a, b = coefficient(hi, slot), coefficient(lo, slot)
        lines.append("case %s %s %d %r %r %r %r" % (name, " ".join(repr(v) for v in cell), slot, low, high,
                                                    min(a, b), max(a, b)))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
