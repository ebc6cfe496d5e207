#!/usr/bin/python3
"""Writes tests/spintab/fixtures/magnetic_point_groups.txt (run by hand):

    /usr/bin/python3 scripts/make_spintab_point_groups.py

One line per group of the database order 1..1651 (spglib's UNI numbers): "uni symbol", the
magnetic point group in the places of the family space group's Hermann-Mauguin symbol.
  family symbol   spglib 2.0 get_spacegroup_type of the first Hall number of the family space
                  group (get_magnetic_spacegroup_type(uni)["number"]), international_short, its
                  lattice letter dropped, screws read as rotations and glides as mirrors
  primes          spglib get_magnetic_symmetry_from_database(uni): for each place, the time
                  reversal of the operator of that element along the place's direction (BNS
                  standard setting); an operator (identity, time reversal) makes the group
                  grey: no primes, and "1'" at the end
"""
import os
import re

import numpy as np
import spglib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "spintab", "fixtures", "magnetic_point_groups.txt")

# The directions of the symbol's places, by crystal system (International Tables, hexagonal axes).
DIRECTIONS = {
    "triclinic": [None],
    "monoclinic": [(0, 1, 0)],
    "orthorhombic": [(1, 0, 0), (0, 1, 0), (0, 0, 1)],
    "tetragonal": [(0, 0, 1), (1, 0, 0), (1, 1, 0)],
    "hexagonal": [(0, 0, 1), (1, 0, 0), (1, -1, 0)],
    "cubic": [(0, 0, 1), (1, 1, 1), (1, 1, 0)],
}


def system(number):
    for last, name in ((2, "triclinic"), (15, "monoclinic"), (74, "orthorhombic"), (142, "tetragonal"),
                       (194, "hexagonal"), (230, "cubic")):
        if number <= last:
            return name


def first_hall():
    first = {}
    for hall in range(1, 531):
        n = spglib.get_spacegroup_type(hall)["number"]
        first.setdefault(n, hall)
    return first


def order(r):
    return {3: 1, -1: 2, 0: 3, 1: 4, 2: 6}[int(round(np.trace(r)))]


def time_reversal_of(ops, d, n, improper):
    """The time reversal of the element n (or -n) along d; None when none is there."""
    d = np.array(d)
    for r, theta in ops:
        det = int(round(np.linalg.det(r)))
        if (det < 0) != improper:
            continue
        proper = -r if improper else r
        if order(proper) != n:
            continue
        if n > 1 and not np.array_equal(proper @ d, d):
            continue
        return theta
    return None


def point_group(uni, halls):
    t = spglib.get_magnetic_spacegroup_type(uni)
    s = spglib.get_magnetic_symmetry_from_database(uni)
    ops = []
    for r, tr in zip(s["rotations"], s["time_reversals"]):
        pair = (np.array(r), bool(tr))
        if not any(np.array_equal(pair[0], o[0]) and pair[1] == o[1] for o in ops):
            ops.append(pair)
    grey = any(np.array_equal(r, np.eye(3, dtype=int)) and th for r, th in ops)
    family = spglib.get_spacegroup_type(halls[t["number"]])["international_short"]
    letters = re.sub(r"_\d", "", family[1:])
    letters = re.sub(r"[abcden]", "m", letters)
    tokens = re.findall(r"-?\d/m|-?\d|m", letters)
    dirs = DIRECTIONS[system(t["number"])]
    out = ""
    for place, token in enumerate(tokens):
        d = dirs[place] if place < len(dirs) else None
        parts = [token] if "/" not in token else [token[:-2], "m"]
        text = []
        for part in parts:
            if part == "m":
                theta = time_reversal_of(ops, d, 2, True)
            elif part.startswith("-"):
                theta = time_reversal_of(ops, d, int(part[1:]), True)
            else:
                theta = time_reversal_of(ops, d, int(part), False)
            if theta is None:
                raise SystemExit(f"{uni}: no element {part} along {d} in {family}")
            text.append(part + ("'" if theta and not grey else ""))
        out += "/".join(text)
    return out + ("1'" if grey else "")


def main():
    halls = first_hall()
    lines = ["# uni magnetic point group (places of the family's Hermann-Mauguin symbol, spglib)"]
    for uni in range(1, 1652):
        lines.append(f"{uni} {point_group(uni, halls)}")
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
