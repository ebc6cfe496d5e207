#!/usr/bin/python3
"""Writes data/magnetic_data.txt: the 1651 magnetic space-group types in the free-format layout
that halvane/magnetic/magnetic_database.cpp reads (point operators, then per group its numbers,
symbols, type, BNS-OG transformation, operators, lattice vectors and Wyckoff sites with their
positions, in the BNS and, for type 4, the OG description).

Source of every column: symm_data_magnetic.sqlite of Debian's python3-pymatgen (the Stokes and
Campbell tables; its credit text is copied after the last group, where the reader does not look).
- point operators: table point_operators (idx + 1, symbol, x,y,z string, matrix written row by
  row in the table and column by column here); hex = 0 is the 48-entry set, hex = 1 the 24-entry
  set.
- groups: table space_groups, rows in (BNS1, BNS2) order (the UNI order of spglib): BNS1, BNS2,
  BNS_label, OG1, OG2, OG3, OG_label, magtype. The number labels are "BNS1.BNS2" and
  "OG1.OG2.OG3".
- byte blobs, each a list of signed bytes:
  OG_BNS_transform: 9 matrix entries column by column (column j is BNS basis vector j in the OG
    basis), 3 origin numerators, 1 denominator;
  BNS_symops, OG_symops: 6 bytes per operator: point-operator number (1-based), 3 translation
    numerators, denominator, time reversal (+1 or -1);
  BNS_lattice, OG_lattice: 4 bytes per vector: 3 numerators, denominator;
  BNS_Wyckoff, OG_Wyckoff: number of sites, then per site: positions listed C, lattice points
    L (the site multiplicity is C * L), then C times 22 bytes: 3 shift numerators, denominator,
    coordinate matrix and moment matrix, each column by column.
- Wyckoff letters: site s of W gets letter W - s counted from "a" (the general position the
  last); the 27th letter, alpha, is written "A" because the field holds one character.

The script checks what the library relies on: 1651 groups, operator 1 the identity at zero
translation, the hexagonal point operators used exactly by the groups numbered 143 to 194,
the general position of every group other than the grey ones listing its operators (as a set),
the lattice points of the general position equal to the lattice vectors beyond the basis, the
OG counts of type-4 groups equal to the BNS ones, and every count within the reader's capacity.
Run: /usr/bin/python3 scripts/make_magnetic_database.py
"""
import os
import sqlite3
from array import array

SOURCE = "/usr/lib/python3/dist-packages/pymatgen/symmetry/symm_data_magnetic.sqlite"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "magnetic_data.txt")

MAX_OPS, MAX_LATTICE, MAX_WYCKOFF = 96, 6, 27


def blob(b):
    return list(array("b", b))


def chunks(values, n):
    assert len(values) % n == 0
    return [values[i:i + n] for i in range(0, len(values), n)]


def quoted(text, width):
    assert '"' not in text and len(text) <= width, text
    return '"' + text + '"'


def ints(values):
    return " ".join(str(v) for v in values)


def rows_of(matrix_text):
    m = [int(x) for x in matrix_text.split(",")]
    return [m[0:3], m[3:6], m[6:9]]


def column_major(rows):
    return [rows[i][j] for j in range(3) for i in range(3)]


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def det(m):
    return (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
            + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))


def wyckoff_sites(b):
    """[(count, lattice points, [22-value positions])] of a Wyckoff blob."""
    sites, o = [], 1
    for _ in range(b[0]):
        count, points = b[o], b[o + 1]
        positions = chunks(b[o + 2:o + 2 + 22 * count], 22)
        sites.append((count, points, positions))
        o += 2 + 22 * count
    assert o == len(b)
    return sites


def letter(num_sites, s):
    k = num_sites - s
    return chr(ord("a") + k) if k <= 25 else "A"


def main():
    db = sqlite3.connect(SOURCE)
    credit = db.execute("select credit from credit").fetchone()[0]
    points = {0: {}, 1: {}}
    for idx, hexa, symbol, matrix, xyz in db.execute("select idx, hex, symbol, matrix, string from point_operators"):
        points[hexa][idx + 1] = (symbol, xyz, rows_of(matrix))
    assert sorted(points[0]) == list(range(1, 49)) and sorted(points[1]) == list(range(1, 25))

    rows = db.execute("select magtype, BNS1, BNS2, BNS_label, OG1, OG2, OG3, OG_label, OG_BNS_transform, BNS_symops,"
                      " BNS_lattice, BNS_Wyckoff, OG_symops, OG_lattice, OG_Wyckoff from space_groups"
                      " order by BNS1, BNS2").fetchall()
    assert len(rows) == 1651

    out = []
    for hexa, n in ((0, 48), (1, 24)):
        for k in range(1, n + 1):
            symbol, xyz, m = points[hexa][k]
            out.append(f"{k} {quoted(symbol, 8)} {quoted(xyz, 10)} {ints(column_major(m))}")

    def emit_ops(ops):
        out.extend(ints(o) for o in ops)
        if not ops:
            out.append("")

    def emit_lattice(lattice):
        out.extend(ints(v) for v in lattice)
        if not lattice:
            out.append("")

    for g, r in enumerate(rows, 1):
        magtype, bns1, bns2, bns_label, og1, og2, og3, og_label = r[:8]
        transform, bns_ops, bns_lat, bns_wyc, og_ops, og_lat, og_wyc = (blob(x) for x in r[8:15])
        hexa = 1 if 143 <= bns1 <= 194 else 0
        assert hexa == (1 if 143 <= og1 <= 194 else 0) and (hexa == 1) == (1231 <= g <= 1502)
        ops, lattice, sites = chunks(bns_ops, 6), chunks(bns_lat, 4), wyckoff_sites(bns_wyc)
        assert ops[0] == [1, 0, 0, 0, ops[0][4], 1], (g, ops[0])
        assert len(ops) <= MAX_OPS and 3 <= len(lattice) <= MAX_LATTICE and len(sites) <= MAX_WYCKOFF
        assert all(c <= MAX_OPS for c, _, _ in sites)
        assert sites[0][1] == len(lattice) - 2
        if magtype != 2:
            # The general position lists the operators: rotation, translation, and the moment
            # matrix time reversal x det(R) x R.
            listed = set()
            for p in sites[0][2]:
                x = [[p[4 + i + 3 * j] for j in range(3)] for i in range(3)]
                w = [[p[13 + i + 3 * j] for j in range(3)] for i in range(3)]
                listed.add((str(x), tuple(p[0:3]), p[3], str(w)))
            expected = set()
            for o in ops:
                m = points[hexa][o[0]][2]
                s = o[5] * det(m)
                expected.add((str(m), tuple(o[1:4]), o[4], str([[s * v for v in row] for row in m])))
            assert listed == expected, g
        out.append(f"{bns1} {bns2} {quoted(f'{bns1}.{bns2}', 12)} {quoted(bns_label, 14)} "
                   f"{og1} {og2} {og3} {quoted(f'{og1}.{og2}.{og3}', 12)} {quoted(og_label, 14)}")
        out.append(str(magtype))
        if magtype == 4:
            assert len(transform) == 13
            out.append(ints(transform))
        else:
            assert not transform and not og_ops and not og_lat and not og_wyc
        out.append(str(len(ops)))
        emit_ops(ops)
        out.append(str(len(lattice)))
        emit_lattice(lattice)
        out.append(str(len(sites)))
        for s, (count, pts, positions) in enumerate(sites, 1):
            out.append(f"{count} {count * pts} {quoted(letter(len(sites), s), 1)}")
            out.extend(ints(p) for p in positions)
        if magtype == 4:
            og_ops_l, og_lattice, og_sites = chunks(og_ops, 6), chunks(og_lat, 4), wyckoff_sites(og_wyc)
            assert len(og_ops_l) == len(ops) and len(og_sites) == len(sites)
            assert 3 <= len(og_lattice) <= MAX_LATTICE
            assert [c for c, _, _ in og_sites] == [c for c, _, _ in sites]
            out.append(str(len(og_ops_l)))
            emit_ops(og_ops_l)
            out.append(str(len(og_lattice)))
            emit_lattice(og_lattice)
            out.append(str(len(og_sites)))
            for s, (count, pts, positions) in enumerate(og_sites, 1):
                out.append(f"{count} {count * pts} {quoted(letter(len(og_sites), s), 1)}")
                out.extend(ints(p) for p in positions)

    out.append("")
    out.append("Written by scripts/make_magnetic_database.py from symm_data_magnetic.sqlite (python3-pymatgen).")
    out.append("Credit of the source:")
    out.extend(credit.splitlines())
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write("\n".join(out) + "\n")
    print(f"wrote {OUT}: {len(out)} lines")


if __name__ == "__main__":
    main()
