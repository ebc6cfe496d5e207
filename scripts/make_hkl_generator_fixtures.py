#!/usr/bin/python3
"""Writes the HKL generator's reference fixtures of tests/pendrake/fixtures/hkl/ from cctbx (run by hand):

    /usr/bin/python3 scripts/make_hkl_generator_fixtures.py

Per case one file <name>.txt, '#' lines are comments:
    group <symbol>; cell a b c alpha beta gamma; lambda; window 2theta_min 2theta_max
    u h k l 2theta one line per index of cctbx miller.build_set (anomalous_flag False,
                   systematic absences removed) with s_min <= s <= s_max, s = sin(theta)/lambda
                   of the window, sorted by 2theta
    then one line "h k l 2theta" for every index of the whole sphere in that s range (all
    symmetry mates, absences removed), 2theta from cctbx unit_cell.two_theta at lambda, so any
    representative the generator picks can be looked up.
"""
import math
import os

from cctbx import crystal, miller

CASES = [
    ("si_cubic", "F d -3 m", (5.43102, 5.43102, 5.43102, 90, 90, 90), 1.540593, (20.0, 100.0)),
    ("hexagonal", "P 63/m m c", (3.2094, 3.2094, 5.2108, 90, 90, 120), 1.540593, (20.0, 70.0)),
    ("monoclinic", "P 1 21/c 1", (5.1, 6.2, 7.3, 90, 101.5, 90), 1.540593, (20.0, 50.0)),
]

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "pendrake", "fixtures", "hkl")


def main():
    for name, group, cell, lam, (t0, t1) in CASES:
        cs = crystal.symmetry(unit_cell=cell, space_group_symbol=group)
        uc = cs.unit_cell()
        s_lo = math.sin(math.radians(t0 / 2)) / lam
        s_hi = math.sin(math.radians(t1 / 2)) / lam
        d_min = 1 / (2 * s_hi)
        unique = miller.build_set(cs, anomalous_flag=False, d_min=d_min * 0.999).remove_systematic_absences()
        kept = sorted((uc.two_theta(h, lam, deg=True), h) for h in unique.indices() if s_lo <= 1 / (2 * uc.d(h)) <= s_hi)
        full = unique.expand_to_p1()
        rows = []
        for h in full.indices():
            for m in (h, tuple(-i for i in h)):
                s = 1 / (2 * uc.d(m))
                if s_lo <= s <= s_hi:
                    rows.append((m, uc.two_theta(m, lam, deg=True)))
        rows = sorted(set(rows))
        with open(os.path.join(OUT, name + ".txt"), "w") as f:
            f.write("# cctbx %s: %s, cell, lambda, 2theta window; unique set; h k l 2theta of every index\n" % (name, group))
            f.write("group %s\n" % group)
            f.write("cell %s\n" % " ".join(repr(v) for v in cell))
            f.write("lambda %r\n" % lam)
            f.write("window %g %g\n" % (t0, t1))
            for tt, (h, k, l) in kept:
                f.write("u %d %d %d %.6f\n" % (h, k, l, tt))
            for (h, k, l), tt in rows:
                f.write("%d %d %d %.6f\n" % (h, k, l, tt))


if __name__ == "__main__":
    main()
