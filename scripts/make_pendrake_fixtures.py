#!/usr/bin/python3
"""Writes tests/pendrake/fixtures/xspace.txt (run by hand):

    /usr/bin/python3 scripts/make_pendrake_fixtures.py

Reference values of the plotting program's x-space conversions, from Python's math module in
double precision (the program works in single precision; the test allows 2e-6 relative):

- angle: 2theta values and the wavelength; d = lambda / (2 sin(theta)), in increasing d;
- q: Q = 2 pi / d, s: s = 1 / d, both in increasing order;
- tof: dtt1, dtt2 and times of flight t = dtt1 d + dtt2 d^2 for d = 0.5, 1, 2; the d-spacings
  are the positive root of that quadratic, solved here by the quadratic formula;
- a d-spacing below lambda/2 has no angle: the program gives 180.
"""

import math
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "tests" / "pendrake" / "fixtures" / "xspace.txt"


def line(name, values):
    return name + " " + " ".join(f"{v:.9g}" for v in values)


def main():
    lam = 1.5406
    angles = [30.0, 90.0, 150.0]
    d = sorted(lam / (2.0 * math.sin(math.radians(a / 2.0))) for a in angles)
    q = sorted(2.0 * math.pi / x for x in d)
    s = sorted(1.0 / x for x in d)
    dtt1, dtt2 = 7476.91, -1.54
    d_tof = [0.5, 1.0, 2.0]
    t = [round(dtt1 * x + dtt2 * x * x, 2) for x in d_tof]
    roots = [(-dtt1 + math.sqrt(dtt1 * dtt1 + 4.0 * dtt2 * x)) / (2.0 * dtt2) for x in t]
    rows = [
        "# name values (made by scripts/make_pendrake_fixtures.py)",
        line("lambda", [lam]),
        line("angle", angles),
        line("d", d),
        line("q", q),
        line("s", s),
        line("dtt", [dtt1, dtt2]),
        line("tof", t),
        line("tof_d", roots),
    ]
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
