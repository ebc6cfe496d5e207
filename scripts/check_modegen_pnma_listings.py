#!/usr/bin/python3
"""Checks the group and representation content of tests/irreps/fixtures/pnma_k0.mdg and
pnma_x.mdg, the Modegen listings of P n m a at Gamma and at X = (1/2,0,0) that
modegen_process_test.cpp compares byte for byte, against independent references:
- spglib (Hall number 292, -P 2ac 2n): the operators of "List of all Symmetry Operators", the
  coset representatives (rotations equal, translations equal modulo the lattice) and the Hall symbol;
- cctbx: the special Wyckoff positions (letters, multiplicities, coordinates);
- numpy: G_k = {R : kR - k integral}; the irreducible characters of G_k by Burnside's class
  algebra on the group of operators modulo the translations that leave exp(2 pi i k.t) unchanged,
  those that represent the pure translation t by exp(-2 pi i k.t); the listed matrices multiply
  as D(a)D(b) = exp(-2 pi i s k.L_ab) D(ab) with one sign s, L_ab the lattice part of the product
  of the reduced operators; the phase corrections k.(t_reduced - t); the Seitz translation codes;
  the star of k and the equivalence of k and -k; the orbits of the atoms (Fe at 0,0,0 under G_k,
  the Mn sublattices of the X file through their listed operators).
Run: /usr/bin/python3 scripts/check_modegen_pnma_listings.py"""
import itertools
import pathlib
import re
from fractions import Fraction

import numpy as np
import spglib
from cctbx import sgtbx

FIX = pathlib.Path(__file__).resolve().parent.parent / "tests/irreps/fixtures"
HALL_NUMBER = 292


def parse_xyz(text):
    """x,y,z text -> (R as 3x3 ints, t as Fractions)."""
    R = np.zeros((3, 3), int)
    t = []
    for i, comp in enumerate(text.replace(" ", "").split(",")):
        shift = Fraction(0)
        for sign, num, var in re.findall(r"([+-]?)(\d+/\d+|\d+)?([xyz])?", comp):
            if not num and not var:
                continue
            s = -1 if sign == "-" else 1
            if var:
                R[i, "xyz".index(var)] += s
            else:
                shift += s * Fraction(num)
        t.append(shift)
    return R, t


def frac_mod1(t):
    return tuple(x % 1 for x in t)


def spglib_ops():
    sym = spglib.get_symmetry_from_database(HALL_NUMBER)
    return [(R.astype(int), tuple(Fraction(float(x)).limit_denominator(24) for x in t))
            for R, t in zip(sym["rotations"], sym["translations"])]


def same_op_set(listed, reference, what):
    key = lambda o: (tuple(o[0].ravel()), frac_mod1(o[1]))
    assert sorted(map(key, listed)) == sorted(map(key, reference)), what


def little_group(ops, k):
    k = np.array(k, float)
    return [(R, t) for R, t in ops if np.allclose(k @ R - k, np.round(k @ R - k), atol=1e-4)]


def allowed_characters(gk, k):
    """Irreducible characters of G_k that represent translation t by exp(-2 pi i k.t), at the
    operators of gk (their own translations), by Burnside's algorithm."""
    k = np.array([Fraction(x).limit_denominator(24) for x in k])
    # The translations modulo which exp(2 pi i k.t) is 1: period 1/k_i where k_i = 1/2, else 1.
    period = [2 if x == Fraction(1, 2) else 1 for x in k]
    assert all(x in (0, Fraction(1, 2)) for x in k)

    def reduce(t):
        return tuple(Fraction(x) % p for x, p in zip(t, period))

    elems = []
    for R, t in gk:
        for shift in itertools.product(*(range(p) for p in period)):
            e = (tuple(R.ravel()), reduce([a + b for a, b in zip(t, shift)]))
            if e not in elems:
                elems.append(e)

    def mul(a, b):
        Ra, ta = np.array(a[0]).reshape(3, 3), a[1]
        Rb, tb = np.array(b[0]).reshape(3, 3), b[1]
        return (tuple((Ra @ Rb).ravel()), reduce([ta[i] + sum(Ra[i, j] * tb[j] for j in range(3)) for i in range(3)]))

    n = len(elems)
    index = {e: i for i, e in enumerate(elems)}
    table = np.array([[index[mul(a, b)] for b in elems] for a in elems])
    inv = [int(np.where(table[i] == 0)[0][0]) for i in range(n)]
    classes, seen = [], set()
    for i in range(n):
        if i in seen:
            continue
        cls = sorted({table[table[g, i], inv[g]] for g in range(n)})
        seen.update(cls)
        classes.append(cls)
    nc = len(classes)
    cls_of = {e: c for c, members in enumerate(classes) for e in members}
    M = np.zeros((nc, nc, nc))
    for r in range(nc):
        for s in range(nc):
            for a in classes[r]:
                for b in classes[s]:
                    M[r, s, cls_of[table[a, b]]] += 1
    M /= np.array([len(c) for c in classes])[None, None, :]  # pairs landing on one element of C_t
    rng = np.random.default_rng(96)
    A = sum(rng.normal() * M[r] for r in range(nc))
    _, vecs = np.linalg.eig(A)
    chars = []
    sizes = np.array([len(c) for c in classes])
    for v in vecs.T:
        # v is proportional to |C_r| chi(C_r) / d; normalise with the class of the identity.
        v = v / v[cls_of[0]]
        chi = v / sizes
        d = np.sqrt(n / np.sum(sizes * abs(chi) ** 2))
        chars.append(chi * d)
    # The pure translation of period 1 along each half component is represented by -1.
    trans = [index[((1, 0, 0, 0, 1, 0, 0, 0, 1), reduce([1 if i == c else 0 for i in range(3)]))]
             for c in range(3) if period[c] == 2]
    allowed = [chi for chi in chars if all(abs(chi[cls_of[t]] + chi[cls_of[0]]) < 1e-8 for t in trans)]
    return [[chi[cls_of[index[(tuple(R.ravel()), reduce(t))]]] for R, t in gk] for chi in allowed]


def irrep_tables(lines, nops, dims):
    """The numeric matrices of the symbolic table: D[j][n] (d x d) per representation j, operator n."""
    out = []
    i = next(p for p, l in enumerate(lines) if l.startswith(" IRrep( 1):"))
    for j, d in enumerate(dims):
        rows = []
        for r in range(d):
            line = lines[i + r]
            body = line[11:]
            w = 23 // d + 1
            rows.append([float(body[n * (d * w + 2) + c * w: n * (d * w + 2) + (c + 1) * w].strip() or 0)
                         for n in range(nops) for c in range(d)])
        out.append([np.array([[rows[r][n * d + c] for c in range(d)] for r in range(d)]) for n in range(nops)])
        i += d + 2
    return out


def check(name, k, label):
    lines = (FIX / name).read_text().split("\n")
    text = "\n".join(lines)
    ops = spglib_ops()
    assert " =>             Hall Symbol: -P 2ac 2n" in text
    listed = [parse_xyz(m) for m in re.findall(r" => SYMM\(\s*\d+\): (\S+)\s+Symbol:", text)]
    same_op_set(listed, ops, "space-group operators")
    cosets = [parse_xyz(m) for m in re.findall(r" \(\s*\d+\)   .{40}(\S+)", text)]
    same_op_set(cosets, ops, "coset representatives")
    # Wyckoff positions: the representatives of every special letter.
    wt = sgtbx.space_group_info("P n m a").wyckoff_table()
    for i in range(wt.size()):
        p = wt.position(i)
        if p.multiplicity() == 8:
            continue
        block = re.search(r"\n      %d       %s  (.*?)\n \n" % (p.multiplicity(), p.letter()), text, re.S).group(1)
        listed_pos = sorted(frac_mod1(parse_xyz(s)[1]) if not re.search("[xyz]", s) else s for s in block.split())
        want = [str(o) for o in p.unique_ops(sgtbx.space_group_info("P n m a").group())]
        want = sorted(frac_mod1(parse_xyz(s)[1]) if not re.search("[xyz]", s) else s for s in want)
        assert listed_pos == want, (p.letter(), listed_pos, want)
    # G_k.
    gk_listed = [parse_xyz(m) for m in re.findall(r"  Operator of Gk Number\(\s*\d+\): (\S+)", text)]
    gk_ref = little_group(ops, k)
    same_op_set(gk_listed, gk_ref, "G_k")
    assert " => Number of elements of G_k:%5d\n" % len(gk_ref) in text
    # Irreps: count, dimensions, characters and products.
    ref_chars = allowed_characters(gk_listed, k)
    dims = sorted(int(round(c[0].real)) for c in ref_chars)
    m = re.search(r" => Dimensions of Ir\(reps\):(.*)\n", text)
    listed_dims = [int(x) for x in m.group(1).split()]
    assert sorted(listed_dims) == dims, (listed_dims, dims)
    assert sum(d * d for d in dims) == len(gk_ref)
    reduced = [parse_xyz(m) for m in re.findall(r" -> SYMM_K\(\s*\d+\):  (\S+)", text)]
    assert len(reduced) == len(gk_listed)
    kk = np.array(k, float)
    for (R, t), (R0, t0), phase in zip(reduced, gk_listed,
                                       re.findall(r"Phase factor for correcting input data:\s*(\S+)", text)):
        assert (R == R0).all() and all(0 <= x < 1 for x in t) and all((a - b).denominator == 1 for a, b in zip(t, t0))
        assert abs(float(phase) - float(kk @ np.array([float(a - b) for a, b in zip(t, t0)]))) < 1e-4
    D = irrep_tables(lines, len(reduced), listed_dims)
    # Characters of the listed matrices at the reduced operators, against the reference's
    # (taken there at the same reduced operators: the reference is a function of the coset).
    ref_at_reduced = allowed_characters(reduced, k)
    # The operator-by-operator matrices are the table's.
    for p, l in enumerate(lines):
        m = re.match(r"    Matrix of IRrep\(\s*(\d+)\):", l)
        if m:
            j = int(m.group(1)) - 1
            n = sum(1 for q in lines[:p] if q.startswith(" -> SYMM_K(")) - 1
            d = listed_dims[j]
            rows = [[float(x) for x in lines[p + 1 + r].split()] for r in range(d)]
            assert np.allclose(rows, D[j][n]), (j + 1, n + 1, rows)
    listed_chars = [[np.trace(Dn) for Dn in Dj] for Dj in D]
    for chi in listed_chars:
        assert any(np.allclose(chi, ref, atol=1e-6) for ref in ref_at_reduced), chi
    assert len({tuple(np.round(np.real(c), 6)) for c in listed_chars}) == len(listed_chars)
    index = {(tuple(R.ravel())): n for n, (R, t) in enumerate(reduced)}
    good_sign = []
    for s in (1, -1):
        ok = True
        for a, b in itertools.product(range(len(reduced)), repeat=2):
            Ra, ta = reduced[a]
            Rb, tb = reduced[b]
            Rab = Ra @ Rb
            c = index[tuple(Rab.ravel())]
            tab = [ta[i] + sum(Ra[i, j] * tb[j] for j in range(3)) for i in range(3)]
            L = np.array([float(x - y) for x, y in zip(tab, reduced[c][1])])
            f = np.exp(-2j * np.pi * s * (kk @ L))
            ok = ok and all(np.allclose(Dj[a] @ Dj[b], f * Dj[c], atol=1e-6) for Dj in D)
        if ok:
            good_sign.append(s)
    assert good_sign, "the listed matrices do not multiply as a representation"
    # Seitz translation codes.
    codes = re.findall(r"\{[^|{}\s]*\|([^}\s]*)\}", text)
    assert codes == ["".join("p" if x == Fraction(1, 2) else "0" for x in t) for _, t in reduced], codes
    # Star and k against -k.
    star = {tuple(np.round((kk @ R) % 1, 6)) for R, _ in ops}
    assert " => The star of K is formed by the following%4d vectors:" % len(star) in text
    minus = np.allclose(-kk - kk, np.round(-kk - kk))
    assert (" => K .. IS .. equivalent to -K" in text) == minus
    assert "BZ-point labelled as " + label in text
    # Sites: Fe at 0,0,0 under G_k; the Mn pair of the X file through its listed operator.
    sites = re.findall(r" -> (\S+)\s*:\s+(\S+)\s+(\S+)\s+(\S+)\s+: \((\S+)\)(?: \+ \((\S+)\))?", text)
    fe = sorted(frac_mod1(tuple(Fraction(v).limit_denominator(8) for v in s[1:4])) for s in sites if s[0].startswith("Fe"))
    orbit = sorted({frac_mod1([sum(R[i, j] * 0 for j in range(3)) + t[i] for i in range(3)]) for R, t in gk_ref})
    assert fe == orbit, (fe, orbit)
    mn = [s for s in sites if s[0].startswith("Mn")]
    if mn:
        x1 = np.array([float(v) for v in mn[0][1:4]])
        for s in mn:
            R, t = parse_xyz(s[4])
            shift = np.array([float(v) for v in s[5].split(",")]) if s[5] else np.zeros(3)
            assert np.allclose(R @ x1 + np.array([float(v) for v in t]) + shift, [float(v) for v in s[1:4]], atol=1e-4), s
    print(f"{name}: {len(gk_ref)} operators in G_k, irreps of dimensions {listed_dims}, sign s = {good_sign}, "
          f"star of {len(star)}, {len(fe)} Fe sublattices{', Mn pair' if mn else ''}")


check("pnma_k0.mdg", (0.0, 0.0, 0.0), "GM")
check("pnma_x.mdg", (0.5, 0.0, 0.0), " X")
