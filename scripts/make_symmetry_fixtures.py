#!/usr/bin/python3
"""Reference data for the space-group operator tests: every one of the 530 Hall settings.

Run with /usr/bin/python3 (Debian's python3-spglib and numpy); writes
tests/symmetry/fixtures/ops_settings.txt.

Sources, column by column:
- hall number, IT number, setting choice, Hall symbol, Hermann-Mauguin symbols (full and the
  setting's "international" text after the first "="; for the standard setting of each type,
  origin choice 2 and hexagonal axes where there is a choice, also the text before "=" and the
  short symbol when it is a single word after the lattice letter) and the point-group class: spglib's
  get_spacegroup_type(hall_number); screw subscripts "_" are dropped ("P 2_1/c" -> "P 21/c").
- the operators (rotation and translation): spglib's get_symmetry_from_database(hall_number);
  translations are written in 24ths of the cell edges and checked to be exact there.
- everything else is computed here with numpy from those operators, independently of the C++
  code: the centring letter (from the pure translations), the centrosymmetry (whether -1 with a
  lattice translation, or only off the origin, is in the group), the crystal system (from the IT
  number ranges), whether rotations refer to hexagonal axes, the Laue class and point group in the
  library's naming (the class from spglib, the setting variant from the matrices present), and for
  every operator its signed rotation order and axis (det * order of det R from trace and
  determinant; the axis is the primitive integer vector of the kernel of det R - I, for a mirror the
  kernel of R + I, the direction it reverses).

Line format (symbols are the rest of their line after the two-character tag):
  G hall number choice lattice centring_kind system hexagonal laue point_group n_ops standard
  H hall symbol
  M a Hermann-Mauguin symbol of the setting
  O r11 r12 r13 r21 r22 r23 r31 r32 r33 t1 t2 t3 order a1 a2 a3   (t in 24ths)
"""

import math
import os
from fractions import Fraction

import numpy as np
import spglib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "symmetry", "fixtures", "ops_settings.txt")


def system_of(number):
    for last, s in ((2, 1), (15, 2), (74, 3), (142, 4), (167, 5), (194, 6), (230, 7)):
        if number <= last:
            return s
    raise ValueError(number)


def twenty_fourths(t):
    v = t * 24.0
    k = int(round(v))
    assert abs(v - k) < 1e-6, t
    return k % 24


def centring_letter(vectors):
    """vectors: the non-zero pure translations in 24ths."""
    s = set(vectors)
    table = {
        frozenset(): "P",
        frozenset([(0, 12, 12)]): "A",
        frozenset([(12, 0, 12)]): "B",
        frozenset([(12, 12, 0)]): "C",
        frozenset([(12, 12, 12)]): "I",
        frozenset([(16, 8, 8), (8, 16, 16)]): "R",
        frozenset([(0, 12, 12), (12, 0, 12), (12, 12, 0)]): "F",
    }
    return table[frozenset(s)]


def signed_order(r):
    d = int(round(np.linalg.det(r)))
    p = d * r
    tr = int(np.trace(p))
    order = {3: 1, 2: 6, 1: 4, 0: 3, -1: 2}[tr]
    return d * order


def primitive(v):
    v = [Fraction(x).limit_denominator(1000) for x in v]
    den = 1
    for x in v:
        den = den * x.denominator // math.gcd(den, x.denominator)
    w = [int(x * den) for x in v]
    g = 0
    for x in w:
        g = math.gcd(g, abs(x))
    w = [x // g for x in w]
    for x in w:
        if x != 0:
            if x < 0:
                w = [-y for y in w]
            break
    return w


def kernel_vector(m):
    """The one-dimensional kernel of an integer matrix, as a primitive integer vector."""
    u, s, vt = np.linalg.svd(m.astype(float))
    assert s[-1] < 1e-9 and s[-2] > 1e-6, (m, s)
    v = vt[-1]
    v = v / v[np.argmax(np.abs(v))]
    return primitive(v)


def axis_of(r, order):
    if order in (1, -1):
        return [0, 0, 0]
    if order == -2:
        return kernel_vector(r + np.eye(3, dtype=int))
    d = int(round(np.linalg.det(r)))
    return kernel_vector(d * r - np.eye(3, dtype=int))


def has(rotations, xyz_rows):
    m = np.array(xyz_rows)
    return any((r == m).all() for r in rotations)


# Rotations named by their rows.
TWO_X = [[1, 0, 0], [0, -1, 0], [0, 0, -1]]
TWO_Y = [[-1, 0, 0], [0, 1, 0], [0, 0, -1]]
TWO_Z = [[-1, 0, 0], [0, -1, 0], [0, 0, 1]]
MIRROR_X = [[-1, 0, 0], [0, 1, 0], [0, 0, 1]]
TWO_110 = [[0, 1, 0], [1, 0, 0], [0, 0, -1]]          # y,x,-z
TWO_1M10 = [[0, -1, 0], [-1, 0, 0], [0, 0, -1]]       # -y,-x,-z
MIRROR_1M10 = [[0, 1, 0], [1, 0, 0], [0, 0, 1]]       # y,x,z


def laue_and_point_group(pg, rotations, centric, hexagonal):
    """The library's names for the Laue class and point group of a setting."""
    laue_of = {
        "1": "-1", "-1": "-1", "2": "2/m", "m": "2/m", "2/m": "2/m",
        "222": "mmm", "mm2": "mmm", "mmm": "mmm",
        "4": "4/m", "-4": "4/m", "4/m": "4/m",
        "422": "4/mmm", "4mm": "4/mmm", "-42m": "4/mmm", "4/mmm": "4/mmm",
        "3": "-3", "-3": "-3", "32": "-3m", "3m": "-3m", "-3m": "-3m",
        "6": "6/m", "-6": "6/m", "6/m": "6/m",
        "622": "6/mmm", "6mm": "6/mmm", "-6m2": "6/mmm", "6/mmm": "6/mmm",
        "23": "m-3", "m-3": "m-3", "432": "m-3m", "-43m": "m-3m", "m-3m": "m-3m",
    }
    laue = laue_of[pg]
    point = pg
    if pg == "mm2":
        point = "2mm" if has(rotations, TWO_X) else ("m2m" if has(rotations, TWO_Y) else "mm2")
    elif pg == "-42m":
        point = "-4m2" if has(rotations, MIRROR_X) else "-42m"
    elif pg in ("-6m2",):
        point = "-62m" if has(rotations, TWO_110) else "-6m2"
    elif pg in ("32", "3m", "-3m") and hexagonal:
        one_m = has(rotations, TWO_1M10) or has(rotations, MIRROR_1M10)
        if one_m:
            laue = "-31m"
            point = {"32": "312", "3m": "31m", "-3m": "-31m"}[pg]
    if centric:
        point = laue
    return laue, point


def hm_candidates(t, standard):
    """The setting's own full symbol; for the standard setting of a type also the type's symbol
    (the international text before "=") and the short symbol when it has a single direction word
    (the reader splits directions at blanks only: "P21/c" is read, "Pmm2" is not this notation)."""
    parts = t["international"].split(" = ")
    own = [t["international_full"]]
    if len(parts) > 1:
        own.append(parts[1])
    if standard:
        own.append(parts[0])
        if len(parts[0].split()) <= 2:
            own.append(t["international_short"])
    out = []
    for s in own:
        s = s.replace("_", "").strip()
        if s and s not in out:
            out.append(s)
    return out


def standard_settings():
    """Per IT number the setting the type symbols name: origin choice 2 and hexagonal axes where
    there is a choice, otherwise spglib's first setting."""
    first = {}
    for hall in range(1, 531):
        t = spglib.get_spacegroup_type(hall)
        first.setdefault(t["number"], []).append((hall, t["choice"]))
    out = set()
    for number, rows in first.items():
        pick = [h for h, c in rows if c in ("2", "H")]
        out.add(pick[0] if pick else rows[0][0])
    return out


def main():
    lines = [
        "# The 530 Hall settings with their operators: written by scripts/make_symmetry_fixtures.py",
        "# from spglib " + spglib.__version__ + " (see the script for the source of every column).",
    ]
    standard = standard_settings()
    for hall in range(1, 531):
        t = spglib.get_spacegroup_type(hall)
        db = spglib.get_symmetry_from_database(hall)
        rots = [np.array(r, dtype=int) for r in db["rotations"]]
        trs = [tuple(twenty_fourths(x) for x in tr) for tr in db["translations"]]
        ident = np.eye(3, dtype=int)
        centring = sorted({tr for r, tr in zip(rots, trs) if (r == ident).all() and tr != (0, 0, 0)})
        letter = centring_letter(centring)
        lattice_set = set(centring) | {(0, 0, 0)}
        inversions = [tr for r, tr in zip(rots, trs) if (r == -ident).all()]
        if not inversions:
            kind = 1
        elif any(tr in lattice_set for tr in inversions):
            kind = 2
        else:
            kind = 0
        hexagonal = any(abs(r[:, j]).sum() > 1 for r in rots for j in (0, 1))
        laue, point = laue_and_point_group(t["pointgroup_international"], rots, kind != 1, hexagonal)
        choice = t["choice"] if t["choice"] else "-"
        lines.append("G %d %d %s %s %d %d %d %s %s %d %d" % (hall, t["number"], choice, letter, kind,
                                                           system_of(t["number"]), int(hexagonal), laue, point,
                                                           len(rots), int(hall in standard)))
        lines.append("H " + t["hall_symbol"])
        for s in hm_candidates(t, hall in standard):
            lines.append("M " + s)
        for r, tr in zip(rots, trs):
            order = signed_order(r)
            axis = axis_of(r, order)
            lines.append("O " + " ".join(str(x) for x in r.flatten()) + " " + " ".join(str(x) for x in tr) +
                         " %d %d %d %d" % (order, axis[0], axis[1], axis[2]))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
