#!/usr/bin/python3
"""Writes tests/engine/fixtures/resolution_terms.txt, the references of the per-reflection
instrumental terms taken from a resolution file.

Run with /usr/bin/python3 from the repository root:
    /usr/bin/python3 scripts/make_resolution_fixtures.py
Every value is computed here in float64 with numpy, never from the engine:
  r pos hw_g hw_l s_l d_l       a row of the 2-theta list (Gaussian and Lorentzian half widths)
  a s ggi cci sl dl             at 2-theta s: numpy.interp of each column (ends clamped);
                                ggi is the square of the interpolated Gaussian half width
  t d sig2 gam alf bet shift    a row of the time-of-flight list against d-spacing
  q d ggi cci alfi beti shift   at d: numpy.interp of each column (ends clamped)
  f res tth U V W X Y Z ggi cci  the width formulas of kinds 1, 2 and 3 at 2-theta tth,
                                with p2 = tan^2(theta), p3 = tan(theta), p4 = cos(theta)
"""
import numpy as np

OUT = "tests/engine/fixtures/resolution_terms.txt"

angle_rows = np.array([
    # 2theta, Gaussian HW, Lorentzian HW, S_L, D_L
    [10.0, 0.10, 0.020, 0.010, 0.005],
    [30.0, 0.12, 0.025, 0.012, 0.006],
    [60.0, 0.16, 0.035, 0.015, 0.009],
    [100.0, 0.25, 0.050, 0.021, 0.013],
    [150.0, 0.40, 0.080, 0.030, 0.020],
])
angle_queries = [2.0, 10.0, 17.5, 30.0, 44.0, 60.0, 99.9, 100.0, 123.4, 149.99, 150.0, 170.0]

tof_rows = np.array([
    # d, sigma^2, gamma, alpha, beta, shift (us)
    [0.5, 40.0, 1.5, 0.080, 0.030, -2.0],
    [0.9, 90.0, 2.5, 0.060, 0.025, -1.0],
    [1.6, 250.0, 4.0, 0.045, 0.020, 0.5],
    [2.8, 700.0, 7.5, 0.030, 0.016, 1.8],
])
tof_queries = [0.3, 0.5, 0.7, 0.9, 1.25, 1.6, 2.2, 2.79, 2.8, 4.0]

formula_cases = [
    # res, 2theta, U, V, W, X, Y, Z
    (1, 35.0, 0.0150, -0.0120, 0.0080, 0.0200, 0.0100, 0.0050),
    (1, 120.0, 0.0150, -0.0120, 0.0080, 0.0200, 0.0100, 0.0050),
    (2, 35.0, 0.0150, -0.0120, 0.0080, 2.0e-4, 1.0e-3, 0.0020),
    (2, 120.0, 0.0150, -0.0120, 0.0080, 2.0e-4, 1.0e-3, 0.0020),
    (3, 35.0, 1.0e-6, 2.0e-4, 0.0040, 3.0e-6, 1.0e-4, 0.0010),
    (3, 120.0, 1.0e-6, 2.0e-4, 0.0040, 3.0e-6, 1.0e-4, 0.0010),
]


def main():
    lines = ["# Per-reflection instrumental terms from resolution lists and width formulas",
             "# (numpy.interp in float64; see scripts/make_resolution_fixtures.py)"]
    for r in angle_rows:
        lines.append("r " + " ".join(repr(float(v)) for v in r))
    x = angle_rows[:, 0]
    for s in angle_queries:
        hw = np.interp(s, x, angle_rows[:, 1])
        vals = [hw * hw] + [np.interp(s, x, angle_rows[:, k]) for k in (2, 3, 4)]
        lines.append("a " + repr(s) + " " + " ".join(repr(float(v)) for v in vals))
    for r in tof_rows:
        lines.append("t " + " ".join(repr(float(v)) for v in r))
    d = tof_rows[:, 0]
    for s in tof_queries:
        vals = [np.interp(s, d, tof_rows[:, k]) for k in range(1, 6)]
        lines.append("q " + repr(s) + " " + " ".join(repr(float(v)) for v in vals))
    for res, tth, U, V, W, X, Y, Z in formula_cases:
        th = np.radians(tth / 2.0)
        p2, p3, p4 = np.tan(th) ** 2, np.tan(th), np.cos(th)
        s = tth
        if res == 1:
            g, c = U * p2 + V * p3 + W, X * p3 + Y / p4 + Z
        elif res == 2:
            g, c = U * p2 + V * p3 + W, (X * s + Y) * s + Z
        else:
            g, c = (U * s + V) * s + W, (X * s + Y) * s + Z
        lines.append("f %d %r %r %r %r %r %r %r %r %r" % (res, tth, U, V, W, X, Y, Z, float(g), float(c)))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
