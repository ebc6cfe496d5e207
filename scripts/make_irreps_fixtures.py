#!/usr/bin/python3
"""Reference little groups G_k for the representation-analysis tests.

For each of the 230 space groups (spglib's first Hall setting of the number, from
get_symmetry_from_database) and each k of Gamma, the seven zone points with components 0 or
1/2 and one general vector: the rotations R with kR - k a vector n of the reciprocal lattice
(numpy; n.c integral for every centring translation c that spglib lists), and the size of the
star of k from cctbx's operators of the same number (distinct kR modulo the reciprocal
lattice of cctbx's centring). Columns: number, k1 k2 k3, |G_k|, star, then the 9 entries of
each rotation (row by row) in spglib's order.
Run: /usr/bin/python3 scripts/make_irreps_fixtures.py > tests/irreps/fixtures/little_groups.txt
"""
import itertools

import numpy as np
import spglib
from cctbx import sgtbx

KS = [(0, 0, 0)] + [k for k in itertools.product((0, 0.5), repeat=3) if any(k)] + [(0.123, 0.234, 0.345)]


def first_hall_numbers():
    first = {}
    for hall in range(1, 531):
        number = spglib.get_spacegroup_type(hall)["number"]
        first.setdefault(number, hall)
    return first


def centrings(rotations, translations):
    out = []
    for r, t in zip(rotations, translations):
        if np.array_equal(r, np.eye(3, dtype=int)):
            t = np.mod(t, 1.0)
            out.append(t)
    return out


def keeps(k, r, cents):
    v = k @ r - k
    n = np.rint(v)
    if np.any(np.abs(v - n) >= 1e-4):
        return False
    return all(abs(n @ c - round(n @ c)) < 1e-4 for c in cents)


def star_size(k, group):
    rots = [np.array(op.r().as_double(), dtype=float).reshape(3, 3) for op in group.all_ops()]
    cents = [np.array(t.as_double()) for t in group.ltr()]
    arms = []
    for r in rots:
        kr = k @ r
        new = True
        for a in arms:
            d = kr - a
            n = np.rint(d)
            if np.all(np.abs(d - n) < 1e-4) and all(abs(n @ c - round(n @ c)) < 1e-4 for c in cents):
                new = False
                break
        if new:
            arms.append(kr)
    return len(arms)


def main():
    first = first_hall_numbers()
    print("# number k1 k2 k3 |G_k| star rotations(9 each): spglib first Hall setting, numpy, cctbx star")
    for number in range(1, 231):
        sym = spglib.get_symmetry_from_database(first[number])
        rotations, translations = sym["rotations"], sym["translations"]
        cents = centrings(rotations, translations)
        seen = []
        for r in rotations:
            if not any(np.array_equal(r, s) for s in seen):
                seen.append(r)
        group = sgtbx.space_group_info(number=number).group()
        for k in KS:
            kv = np.array(k, dtype=float)
            gk = [r for r in seen if keeps(kv, r, cents)]
            star = star_size(kv, group)
            cols = [str(number), *("%.3f" % c for c in k), str(len(gk)), str(star)]
            for r in gk:
                cols += [str(int(x)) for x in r.flatten()]
            print(" ".join(cols))


if __name__ == "__main__":
    main()
