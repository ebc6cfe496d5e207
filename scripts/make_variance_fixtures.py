#!/usr/bin/python3
"""Writes tests/engine/fixtures/variance_corrections.txt: patterns, their variance-correction
tables and the corrected variances, for the Iwg = 3 correction of the set-up.

Run with /usr/bin/python3 from the repository root:
    /usr/bin/python3 scripts/make_variance_fixtures.py
Computed here with numpy in float64, never from the engine: the variable of each point
(2theta itself, s = 2 sin(theta)/lambda, Q = 2 pi s; for time of flight s = Dtt1/TOF), the
correction numpy.interp of the squared table values (0 outside the table), and the new
variance var - fact * corr where that stays positive, else var.
Lines: "case name uni code fact lambda dtt1", "node x c", "point txv var new".
"""
import numpy as np

OUT = "tests/engine/fixtures/variance_corrections.txt"


def case(name, uni, code, fact, lam, dtt1, nodes, txv, var):
    nodes = np.array(nodes, dtype=float)
    x = np.array(txv, dtype=float)
    if uni == 0:
        s = 2.0 * np.sin(np.radians(x / 2.0)) / lam
        v = {0: x, 2: s, 3: 2.0 * np.pi * s}[code]
    else:
        v = {0: x, 1: x, 2: dtt1 / x, 3: 2.0 * np.pi * dtt1 / x}[code]
    corr = np.interp(v, nodes[:, 0], nodes[:, 1] ** 2, left=0.0, right=0.0)
    new = np.where(var - fact * corr > 0.0, var - fact * corr, var)
    lines = ["case %s %d %d %r %r %r" % (name, uni, code, fact, lam, dtt1)]
    lines += ["node %r %r" % (a, b) for a, b in nodes]
    lines += ["point %r %r %r" % (a, b, c) for a, b, c in zip(x, var, new)]
    return lines


def main():
    tth = np.arange(10.0, 100.01, 5.0)
    var_tth = 50.0 + 3.0 * tth
    tof = np.arange(4000.0, 16001.0, 1000.0)
    var_tof = 400.0 - 0.01 * tof
    lines = ["# Variance corrections (numpy; scripts/make_variance_fixtures.py)"]
    lines += case("tth_s", 0, 2, 2.0, 1.5, 0.0,
                  [[0.1, 1.0], [0.3, 2.0], [0.5, 3.0], [0.7, 4.0], [0.9, 5.0], [1.1, 6.0]], tth, var_tth)
    lines += case("tth_deg", 0, 0, 0.5, 1.5, 0.0,
                  [[20.0, 3.0], [40.0, 5.0], [60.0, 8.0], [80.0, 20.0], [90.0, 30.0]], tth, var_tth)
    # The variable falls along a time-of-flight pattern with code 2: every point is looked up.
    lines += case("tof_s", 1, 2, 1.0, 0.0, 7000.0,
                  [[0.4, 2.0], [0.6, 4.0], [0.8, 6.0], [1.0, 8.0], [1.4, 10.0], [1.8, 12.0]], tof, var_tof)
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
