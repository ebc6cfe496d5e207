#!/usr/bin/python3
"""Writes the reference fixtures of the magnetic area in tests/magnetic/fixtures/.

magnetic_groups.txt: all 1651 magnetic space-group types as spglib 2.0 (python3-spglib) gives
them, for comparison with the groups built from Docs/magnetic_data.txt.
- BNS and OG numbers and the type: spglib.get_magnetic_spacegroup_type(uni).
- BNS and OG symbols: pymatgen's MagneticSpaceGroup (spglib 2.0 has no symbols).
- operators: spglib.get_magnetic_symmetry_from_database(uni, hall). spglib and the database do
  not always use the same setting of a group. The script takes, in this order, the default
  setting, the setting of origin choice 2 of the family space group (hall numbers of
  spglib.get_spacegroup_type), and then an origin shift in eighths combined with an axis
  permutation, until spglib's operator set equals the database's; that change of setting is
  applied here with exact fractions and recorded on the group line. For BNS 37.184 and 37.186
  no change fits: spglib's operators there leave unprimed a subgroup of type Cmc2_1 (36), not the
  Ccc2 (37) their BNS numbers name, so for these two the operators of pymatgen's
  MagneticSpaceGroup are taken, after checking with spglib.get_spacegroup_type_from_symmetry
  that their unprimed subgroup is of type 37.
  Lines: G uni "bns" "og" type order centrings anti "bns symbol" "og symbol" source
         C the centring translations other than the origin, then A the anti-translations, then
         O the operators modulo the lattice (centrings included), each as
         r11,r12,...,r33;t1,t2,t3;time with t in 24ths.

magnetic_wyckoff.txt: the Wyckoff sites of every group as pymatgen's MagneticSpaceGroup labels
them (multiplicity and letter, the general position first), for the BNS and, for type 4, the
OG description; the 27th letter, alpha, is "A" here as in the database file.
  Lines: W uni label ... [| label ...]

magnetic_og_bns.txt: the transformation between the OG and the BNS setting of every type-4 group
as pymatgen's MagneticSpaceGroup writes it (the BNS basis in terms of the OG one, then the
origin).
  Lines: T uni transformation

magnetic_settings.txt: setting changes of database groups as pymatgen's MagneticSpaceGroup
with a setting_transformation gives them (its operators are those of the standard setting
transformed one by one; the new lattice points that a larger cell holds are not among them, so
the script adds the lattice translations of the new cell, computed here exactly as the old
lattice vectors in the new basis).
  Lines: S uni "setting" multiplicity centrings anti
         C ..., A ..., O ... as above (operators modulo the new lattice).

Run: /usr/bin/python3 scripts/make_magnetic_fixtures.py
"""
import itertools
import os
import sqlite3
from array import array
from fractions import Fraction as Fr

import numpy as np
import spglib
import pymatgen.core  # noqa: F401  (imports the package in the order maggroups needs)
from pymatgen.symmetry.maggroups import MagneticSpaceGroup

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIX = os.path.join(ROOT, "tests", "magnetic", "fixtures")
SOURCE = "/usr/lib/python3/dist-packages/pymatgen/symmetry/symm_data_magnetic.sqlite"

assert spglib.__version__.startswith("2.0"), spglib.__version__


def frac(x):
    return Fr(x).limit_denominator(48)


def op_key(rot, tr, time):
    rot = tuple(int(round(v)) for v in np.asarray(rot).flatten())
    return rot, tuple(frac(t) % 1 for t in tr), int(time)


def canonical(ops, centrings):
    """Operators modulo the lattice spanned by the integers and the centrings."""
    out = set()
    for rot, tr, time in ops:
        out.add((rot, min(tuple((t + c) % 1 for t, c in zip(tr, cv)) for cv in centrings), time))
    return out


def split(ops):
    """Centring translations (origin first) and anti-translations of a full operator set."""
    ident = (1, 0, 0, 0, 1, 0, 0, 0, 1)
    cent = sorted({tr for rot, tr, time in ops if rot == ident and time == 1})
    anti = sorted({tr for rot, tr, time in ops if rot == ident and time == -1})
    return cent, anti


def t24(tr):
    assert all((t * 24).denominator == 1 for t in tr), tr
    return ",".join(str(int(t * 24)) for t in tr)


def token(op):
    rot, tr, time = op
    return ",".join(str(v) for v in rot) + ";" + t24(tr) + ";" + str(time)


def database_sets():
    """Full operator sets of the database groups (operators with every centring), BNS order."""
    db = sqlite3.connect(SOURCE)
    points = {}
    for idx, hexa, matrix in db.execute("select idx, hex, matrix from point_operators"):
        points[(hexa, idx + 1)] = np.array([int(v) for v in matrix.split(",")]).reshape(3, 3)
    rows = db.execute("select BNS1, BNS_symops, BNS_lattice from space_groups order by BNS1, BNS2").fetchall()
    sets = []
    for bns1, ops_b, lat_b in rows:
        hexa = 1 if 143 <= bns1 <= 194 else 0
        ops = list(array("b", ops_b))
        lat = list(array("b", lat_b))
        cents = [(Fr(0), Fr(0), Fr(0))] + [tuple(Fr(lat[i + k], lat[i + 3]) for k in range(3))
                                           for i in range(12, len(lat), 4)]
        s = set()
        for i in range(0, len(ops), 6):
            rot = points[(hexa, ops[i])]
            tr = [Fr(ops[i + k], ops[i + 4]) for k in (1, 2, 3)]
            for c in cents:
                s.add(op_key(rot, [a + b for a, b in zip(tr, c)], ops[i + 5]))
        sets.append(s)
    return sets


def spglib_set(uni, hall=0):
    d = spglib.get_magnetic_symmetry_from_database(uni, hall)
    return {op_key(r, t, 1 - 2 * int(tr)) for r, t, tr in zip(d["rotations"], d["translations"], d["time_reversals"])}


def transform(ops, P, o):
    """Operators in the setting with basis columns P and origin o: (P^-1 R P, P^-1 (t + (R - I) o))."""
    Pm = [[Fr(v) for v in row] for row in P]
    det = (Pm[0][0] * (Pm[1][1] * Pm[2][2] - Pm[1][2] * Pm[2][1]) - Pm[0][1] * (Pm[1][0] * Pm[2][2] - Pm[1][2] * Pm[2][0])
           + Pm[0][2] * (Pm[1][0] * Pm[2][1] - Pm[1][1] * Pm[2][0]))
    adj = [[(Pm[(j + 1) % 3][(i + 1) % 3] * Pm[(j + 2) % 3][(i + 2) % 3]
             - Pm[(j + 1) % 3][(i + 2) % 3] * Pm[(j + 2) % 3][(i + 1) % 3]) for j in range(3)] for i in range(3)]
    Q = [[adj[i][j] / det for j in range(3)] for i in range(3)]
    out = set()
    for rot, tr, time in ops:
        R = [list(rot[0:3]), list(rot[3:6]), list(rot[6:9])]
        RP = [[sum(R[i][k] * Pm[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
        R2 = [[sum(Q[i][k] * RP[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
        assert all(v.denominator == 1 for row in R2 for v in row)
        w = [tr[i] + sum((R[i][k] - (i == k)) * o[k] for k in range(3)) for i in range(3)]
        t2 = [sum(Q[i][k] * w[k] for k in range(3)) for i in range(3)]
        out.add((tuple(int(v) for row in R2 for v in row), tuple(v % 1 for v in t2), time))
    return out, Q


def permutations():
    out = []
    for p in itertools.permutations(range(3)):
        for s in itertools.product((1, -1), repeat=3):
            P = [[0] * 3 for _ in range(3)]
            for i in range(3):
                P[p[i]][i] = s[i]
            if round(np.linalg.det(np.array(P))) == 1:
                out.append(P)
    return out


def setting_text(P, o):
    def expr(col):
        terms = ""
        for c, name in zip(col, "abc"):
            if c == 0:
                continue
            sign = "-" if c < 0 else ("+" if terms else "")
            mag = abs(c)
            terms += sign + ("" if mag == 1 else str(mag)) + name
        return terms
    return ",".join(expr([P[i][j] for i in range(3)]) for j in range(3)) + ";" + ",".join(str(Fr(v)) for v in o)


def group_lines(db_sets):
    halls = {}
    for h in range(1, 531):
        t = spglib.get_spacegroup_type(h)
        halls.setdefault(t["number"], []).append((h, t["choice"]))
    perms = permutations()
    lines = []
    for uni in range(1, 1652):
        ty = spglib.get_magnetic_spacegroup_type(uni)
        bns1, bns2 = (int(v) for v in ty["bns_number"].split("."))
        og = [int(v) for v in ty["og_number"].split(".")]
        mag = MagneticSpaceGroup([bns1, bns2])
        target = db_sets[uni - 1]
        source = "spglib"
        ref = spglib_set(uni)
        if ref != target:
            family = og[0] if ty["type"] == 4 else bns1
            hit = [h for h, choice in halls[family] if choice == "2" and spglib_set(uni, h) == target]
            if hit:
                ref = spglib_set(uni, hit[0])
                source = f"spglib(hall={hit[0]})"
        if ref != target:
            found = None
            for P in perms:
                for o in itertools.product([Fr(k, 8) for k in range(8)], repeat=3):
                    s, _ = transform(ref, P, o)
                    if s == target:
                        found = (P, o, s)
                        break
                if found:
                    break
            if found:
                ref = found[2]
                source = "spglib(" + setting_text(found[0], found[1]) + ")"
        if ref != target:
            assert ty["bns_number"] in ("37.184", "37.186"), ty
            own = spglib_set(uni)
            unprimed = [(np.array(r).reshape(3, 3), [float(t) for t in tr]) for r, tr, tm in own if tm == 1]
            sg = spglib.get_spacegroup_type_from_symmetry(np.array([u[0] for u in unprimed]),
                                                          np.array([u[1] for u in unprimed]), np.eye(3) * 5)
            assert sg["number"] == 36
            ref = {op_key(op.rotation_matrix, op.translation_vector, op.time_reversal) for op in mag.symmetry_ops}
            unprimed = [(np.array(r).reshape(3, 3), [float(t) for t in tr]) for r, tr, tm in ref if tm == 1]
            sg = spglib.get_spacegroup_type_from_symmetry(np.array([u[0] for u in unprimed]),
                                                          np.array([u[1] for u in unprimed]), np.eye(3) * 5)
            assert sg["number"] == 37
            source = "pymatgen"
        cent, anti = split(ref)
        reps = canonical(ref, cent)
        anti_reps = sorted({min(tuple((a + c) % 1 for a, c in zip(t, cv)) for cv in cent) for t in anti})
        lines.append(f'G {uni} "{ty["bns_number"]}" "{ty["og_number"]}" {ty["type"]} {len(ref)} {len(cent)} '
                     f'{len(anti)} "{mag.sg_symbol}" "{mag._data["og_label"]}" {source}')
        lines.append("C " + " ".join(t24(c) for c in cent[1:]))
        lines.append("A " + " ".join(t24(a) for a in anti_reps))
        lines.append("O " + " ".join(token(op) for op in sorted(reps)))
    return lines


# Setting changes: (uni, setting text in the suite's convention: new basis vectors, origin).
SETTINGS = [
    (541, "a,b,c;0,0,0"),              # Pn'ma: the identity
    (541, "c,a,b;1/4,0,1/2"),          # axis permutation with an origin shift
    (541, "a-b,a+b,c;0,0,0"),          # doubled cell, C-centred
    (546, "2a,b,c;0,0,0"),             # doubled a
    (14, "-a-c,b,a;0,0,0"),            # P2_1: another monoclinic cell
    (13, "a,2b,c;0,1/2,0"),            # type 4: the anti-translations follow
    (1400, "a-b,a+2b,c;0,0,0"),        # hexagonal: a cell of three, with thirds
    (1320, "2a+b,-a+b,c;1/3,2/3,0"),   # thirds in the basis and in the shift
    (1242, "-b,a-b,c;0,0,1/2"),        # R-centred, type 4
    (1594, "a,b,c;1/4,1/4,1/4"),       # cubic: origin shift
]


def setting_lines(db_sets):
    lines = []
    for uni, setting in SETTINGS:
        ty = spglib.get_magnetic_spacegroup_type(uni)
        bns = [int(v) for v in ty["bns_number"].split(".")]
        base = MagneticSpaceGroup(bns)
        mag = MagneticSpaceGroup(bns, setting)
        basis, shift = setting.split(";")
        rows = []
        for expr in basis.split(","):
            coef = {"a": Fr(0), "b": Fr(0), "c": Fr(0)}
            term = ""
            for ch in expr + "+":
                if ch in "+-" and term:
                    name = term[-1]
                    num = term[:-1]
                    coef[name] += Fr(1 if num in ("", "+") else -1 if num == "-" else int(num))
                    term = ""
                term += ch if ch != "+" else ""
            rows.append([coef["a"], coef["b"], coef["c"]])
        P = [[rows[j][i] for j in range(3)] for i in range(3)]  # columns: the new basis vectors
        o = [Fr(v) for v in shift.split(",")]
        # pymatgen's transformation is the suite's: the operators of pymatgen equal those computed here.
        std = {op_key(op.rotation_matrix, op.translation_vector, op.time_reversal) for op in base.symmetry_ops}
        assert std == db_sets[uni - 1]
        mine, Q = transform(std, P, o)
        theirs = {op_key(op.rotation_matrix, op.translation_vector, op.time_reversal) for op in mag.symmetry_ops}
        assert mine == theirs, (uni, setting)
        # The lattice of the new cell: integer combinations of the old basis in the new basis.
        det = abs(round(np.linalg.det(np.array(P, dtype=float))))
        lattice = set()
        for v in itertools.product(range(-3, 4), repeat=3):
            lattice.add(tuple((sum(Q[i][k] * v[k] for k in range(3))) % 1 for i in range(3)))
        assert len(lattice) == det, (uni, setting, len(lattice))
        full = set()
        for rot, tr, time in theirs:
            for c in lattice:
                full.add((rot, tuple((a + b) % 1 for a, b in zip(tr, c)), time))
        cent, anti = split(full)
        reps = canonical(full, cent)
        anti_reps = sorted({min(tuple((a + c) % 1 for a, c in zip(t, cv)) for cv in cent) for t in anti})
        lines.append(f'S {uni} "{setting}" {len(full)} {len(cent)} {len(anti)}')
        lines.append("C " + " ".join(t24(c) for c in cent[1:]))
        lines.append("A " + " ".join(t24(a) for a in anti_reps))
        lines.append("O " + " ".join(token(op) for op in sorted(reps)))
    return lines


def wyckoff_lines():
    lines = []
    for uni in range(1, 1652):
        ty = spglib.get_magnetic_spacegroup_type(uni)
        mag = MagneticSpaceGroup([int(v) for v in ty["bns_number"].split(".")])

        def labels(sites):
            return " ".join(w["label"].replace("alpha", "A") for w in sites)
        line = f"W {uni} " + labels(mag._data["bns_wyckoff"])
        if mag._data["og_wyckoff"]:
            line += " | " + labels(mag._data["og_wyckoff"])
        lines.append(line)
    return lines


def og_bns_lines():
    lines = []
    for uni in range(1, 1652):
        ty = spglib.get_magnetic_spacegroup_type(uni)
        if ty["type"] != 4:
            continue
        mag = MagneticSpaceGroup([int(v) for v in ty["bns_number"].split(".")])
        lines.append(f"T {uni} {mag._data['og_bns_transform']}")
    return lines


def main():
    os.makedirs(FIX, exist_ok=True)
    with open(os.path.join(FIX, "magnetic_wyckoff.txt"), "w") as f:
        f.write("\n".join(wyckoff_lines()) + "\n")
    with open(os.path.join(FIX, "magnetic_og_bns.txt"), "w") as f:
        f.write("\n".join(og_bns_lines()) + "\n")
    db_sets = database_sets()
    with open(os.path.join(FIX, "magnetic_settings.txt"), "w") as f:
        f.write("\n".join(setting_lines(db_sets)) + "\n")
    with open(os.path.join(FIX, "magnetic_groups.txt"), "w") as f:
        f.write("\n".join(group_lines(db_sets)) + "\n")


if __name__ == "__main__":
    main()
