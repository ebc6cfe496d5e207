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

The site analysis, decomposition and basis functions of every listing with its .brk blocks
(Pnma 4a and 4c, Fd-3m 8a and 16c, P 63/m m c 2c at Gamma and at two zone-boundary points, K with 6h too, and the
sites of LaMnO3, NiO, Mn3Ge and Cr): numpy builds the 3N x 3N representation Gamma(g) of each
operator of G_k (the operators checked against cctbx's group) from the atoms of the site: block
(i, j) = exp(-2 pi i k.a) V_g when g brings atom j to atom i with returning vector a, V_g = R
(polar) or det(R) R (axial). The listed characters are its traces; the multiplicities are
(1/n) sum tr Gamma(g) conj(chi_nu(g)) with the characters of the listed matrices; the functions
of the .brk blocks (BASR + i BASI) span the range of the projector (d/n) sum conj(chi_nu(g))
Gamma(g), n_gamma d of them, and that span is invariant under every Gamma(g). The moments of the
magnetic CIF files lie in one representation's span, and spglib's magnetic symmetry of LaMnO3
built from its representation is BNS 62.448; at Pnma 4c a generic moment of each representation
gives a magnetic group whose primed operators are those with character -1.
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


# ---- Sites, decomposition and basis functions.

def parse_complex(text):
    """An element of the listed matrices: 1, -0.5000, i, -i, 2i, 0.5000+0.8660i, -1+i ..."""
    text = text.strip()
    if not text.endswith("i"):
        return complex(float(text))
    body = text[:-1]
    m = re.match(r"^([+-]?[\d.]+)([+-][\d.]*)$", body)
    if m:
        im = m.group(2)
        return complex(float(m.group(1)), float(im + "1") if im in "+-" else float(im))
    return complex(0.0, float(body + "1") if body in ("", "+", "-") else float(body))


def listed_matrices(lines):
    """[(R, t)] of the reduced operators of G_k and D[j] = list of matrices per operator."""
    ops, D = [], {}
    i = 0
    while i < len(lines):
        m = re.match(r" -> SYMM_K\(\s*(\d+)\):  (\S+)", lines[i])
        if m:
            R, t = parse_xyz(m.group(2))
            ops.append((R, np.array([float(x) for x in t])))
        m = re.match(r"    Matrix of IRrep\(\s*(\d+)\):", lines[i])
        if m:
            rows, q = [], i + 1
            while q < len(lines) and lines[q].startswith(" " * 20) and lines[q].strip():
                rows.append([parse_complex(x) for x in lines[q].split()])
                q += 1
            D.setdefault(int(m.group(1)), []).append(np.array(rows))
            i = q
            continue
        i += 1
    return ops, D


def centring(group):
    return [np.array(t.as_double()) for t in group.ltr()]


def is_lattice(v, cents):
    return any(np.allclose((v - c + 0.5) % 1 - 0.5, 0, atol=2e-4) for c in cents)


def site_atoms(text):
    """{site: [(label, position)]} of "DATA ABOUT ATOMS"."""
    sites = {}
    part = text[text.index("DATA ABOUT ATOMS"):]
    for block in re.split(r"\n\s+X\s+Y\s+Z\s+for site:\s*", part)[1:]:
        s = int(block.split("\n")[0])
        sites[s] = [(m.group(1), np.array([float(m.group(i)) for i in (2, 3, 4)]))
                    for m in re.finditer(r" -> (\S+)\s*:\s+(\S+)\s+(\S+)\s+(\S+)\s+:", block.split("\n\n")[0])]
    return sites


def brk_functions(brk, site, rep, natoms):
    """The functions of one block of the .brk file as the columns of a 3N complex matrix."""
    head = re.search(r"    Representation number    :\s*%d for Site:\s*%d\n    Number of basis functions:\s*(\d+)\n" % (rep, site), brk)
    nb = int(head.group(1))
    body = brk[head.end():brk.index(" ----- End-of-block", head.end())]
    re_lines = re.findall(r"^BASR(.*)$", body, re.M)
    im_lines = re.findall(r"^BASI(.*)$", body, re.M)
    assert len(re_lines) == natoms == len(im_lines)
    F = np.zeros((3 * natoms, nb), complex)
    for j in range(natoms):
        rv = [float(x) for x in re.findall(r"-?\d+(?:\.\d+)?", re_lines[j])]
        iv = [float(x) for x in re.findall(r"-?\d+(?:\.\d+)?", im_lines[j])]
        assert len(rv) == len(iv) == 3 * nb
        for f in range(nb):
            F[3 * j:3 * j + 3, f] = np.array(rv[3 * f:3 * f + 3]) + 1j * np.array(iv[3 * f:3 * f + 3])
    return F


def gamma_matrices(ops, atoms, k, axial, cents):
    n = len(atoms)
    out, perm_chars, images = [], [], []
    for R, t in ops:
        V = (round(np.linalg.det(R)) if axial else 1) * R
        G = np.zeros((3 * n, 3 * n), complex)
        P = np.zeros((n, n), complex)
        img = []
        for j, (_, x) in enumerate(atoms):
            y = R @ x + t
            i = next(i for i, (_, xi) in enumerate(atoms) if is_lattice(xi - y, cents))
            a = atoms[i][1] - y
            f = np.exp(-2j * np.pi * (np.array(k) @ a))
            G[3 * i:3 * i + 3, 3 * j:3 * j + 3] = f * V
            P[i, j] = f
            img.append(i)
        out.append(G)
        perm_chars.append(np.trace(P))
        images.append(img)
    return out, perm_chars


def orthonormal(A, tol=1e-6):
    u, sv, _ = np.linalg.svd(A)
    return u[:, :int(np.sum(sv > tol * max(1.0, sv[0] if len(sv) else 1.0)))]


def check_sites(name, symbol, k, zone_label):
    text = (FIX / (name + ".mdg")).read_text()
    brk = (FIX / (name + ".brk")).read_text()
    lines = text.split("\n")
    axial = " => Calculation for axial vectors" in text
    group = sgtbx.space_group_info(symbol).group()
    cents = centring(group)
    ops, D = listed_matrices(lines)
    n = len(ops)
    # G_k against cctbx: the operators keeping k, as a set modulo the lattice.
    kk = np.array(k, float)
    ref = []
    for op in group.all_ops():
        R = np.array(op.r().as_double()).reshape(3, 3).round().astype(int)
        t = np.array(op.t().as_double())
        d = kk @ R - kk
        if np.allclose(d, np.round(d), atol=1e-4) and all(abs(np.round(d) @ c - round(np.round(d) @ c)) < 1e-4 for c in cents):
            ref.append((R, t))
    assert len(ref) == n * len(cents), (name, len(ref), n)
    for R, t in ref:
        assert any((R == R2).all() and is_lattice(t - t2, cents) for R2, t2 in ops), (name, R, t)
    chars = {j: np.array([np.trace(M) for M in Dj]) for j, Dj in D.items()}
    dims = {j: Dj[0].shape[0] for j, Dj in D.items()}
    sites = site_atoms(text)
    sections = text.split("     CALCULATIONS FOR SITE :")[1:]
    assert len(sections) == len(sites)
    summary = []
    for s, section in zip(sorted(sites), sections):
        atoms = sites[s]
        N = len(atoms)
        G, chi_perm = gamma_matrices(ops, atoms, k, axial, cents)
        # Listed characters per operator.
        listed = re.findall(r"Ch\(V\):\s*(\S+)\s+Chr\(P\):\s*(\S+)(?:\s+Chi\(P\):\s*(\S+))?", section)
        assert len(listed) == n
        for g, (cv, cr, ci) in enumerate(listed):
            V = (round(np.linalg.det(ops[g][0])) if axial else 1) * ops[g][0]
            assert abs(float(cv) - np.trace(V)) < 1e-3
            ref_p = chi_perm[g]
            assert abs(float(cr) - ref_p.real) < 2e-3 and abs(float(ci or 0) - (0 if not ci else ref_p.imag)) < 2e-3, (name, s, g)
            assert abs(np.trace(G[g]) - np.trace(V) * ref_p) < 1e-6
        # Multiplicities.
        n_gamma = {}
        for j in chars:
            x = sum(np.trace(G[g]) * np.conj(chars[j][g]) for g in range(n)) / n
            y = sum(chi_perm[g] * np.conj(chars[j][g]) for g in range(n)) / n
            assert abs(x - round(x.real)) < 2e-3 and abs(y - round(y.real)) < 2e-3, (name, s, j, x, y)
            n_gamma[j] = (int(round(x.real)), int(round(y.real)))
        assert sum(n_gamma[j][0] * dims[j] for j in chars) == 3 * N
        assert sum(n_gamma[j][1] * dims[j] for j in chars) == N
        decomposition = re.search(r" -> GAMMA\((?:Magnetic|Mechanic)\):(.*)", section).group(1)
        assert [(int(a), int(b)) for a, b in re.findall(r"(\d+) Irep_k\(\s*(\d+)\)", decomposition)] == \
            [(n_gamma[j][0], j) for j in sorted(chars) if n_gamma[j][0]], (name, s, decomposition)
        # Functions against the projectors.
        spans = {}
        for j in sorted(chars):
            if n_gamma[j][0] == 0:
                continue
            P = dims[j] / n * sum(np.conj(chars[j][g]) * G[g] for g in range(n))
            Qp = orthonormal(P, 1e-3)  # the listed matrices have four decimals
            assert Qp.shape[1] == n_gamma[j][0] * dims[j], (name, s, j)
            F = brk_functions(brk, s, j, N)
            assert F.shape[1] == n_gamma[j][0] * dims[j], (name, s, j, F.shape)
            Qf = orthonormal(F, 1e-4)
            assert Qf.shape[1] == F.shape[1]
            cosines = np.linalg.svd(Qf.conj().T @ Qp, compute_uv=False)
            assert np.all(np.arccos(np.clip(cosines, -1, 1)) < 1e-3), (name, s, j, cosines)
            for g in range(n):
                r = G[g] @ Qf
                assert np.linalg.norm(r - Qf @ (Qf.conj().T @ r)) < 1e-3, (name, s, j, g)
            spans[j] = Qf
        summary.append(f"site {s}: {N} atoms, " + " + ".join(f"{n_gamma[j][0]}x{j}" for j in sorted(spans)))
        SITE_SPANS[(name, s)] = (atoms, ops, chars, spans)
    print(f"{name}: {n} operators in G_k; " + "; ".join(summary))


SITE_SPANS = {}
for name, symbol, k, label in [
        ("pnma_k0", "P n m a", (0, 0, 0), "GM"), ("pnma_x", "P n m a", (0.5, 0, 0), " X"),
        ("pnma_4c", "P n m a", (0, 0, 0), "GM"), ("pnma_4a_polar", "P n m a", (0, 0, 0), "GM"),
        ("fd3m_gm", "F d -3 m", (0, 0, 0), "GM"), ("fd3m_x", "F d -3 m", (1, 0, 0), " X"),
        ("p63mmc_gm", "P 63/m m c", (0, 0, 0), "GM"), ("p63mmc_m", "P 63/m m c", (0.5, 0, 0), " M"),
        ("p63mmc_k", "P 63/m m c", (1 / 3, 1 / 3, 0), " K"),
        ("lamno3", "P n m a", (0, 0, 0), "GM"), ("nio", "F m -3 m", (0.5, 0.5, 0.5), " L"),
        ("mn3ge", "P 63/m m c", (0, 0, 0), "GM"), ("cr", "I m -3 m", (0, 0, 0.95), "DT")]:
    if name == "pnma_x":
        continue  # its Mn pair is not a whole orbit of G_k: the listing warns and its values are void
    check_sites(name, symbol, k, label)



# ---- Magnetic structures against the spans.

STRUCT = FIX.parent.parent.parent.parent / "shared/data/structures"


def read_mcif(path):
    """Operators (R, t, time reversal), cell lengths and angles, atoms {label: position} and moments."""
    text = path.read_text()
    ops = []
    for m in re.finditer(r"^\s*\d+\s+([-+xyz0-9/,.]+),([+-]1)\s*$", text, re.M):
        R, t = parse_xyz(m.group(1))
        ops.append((R, np.array([float(x) for x in t]), int(m.group(2))))
    cell = [float(re.search(r"_cell_%s\s+([\d.]+)" % key, text).group(1))
            for key in ("length_a", "length_b", "length_c", "angle_alpha", "angle_beta", "angle_gamma")]
    atoms = {}
    for m in re.finditer(r"^(\w+)\s+[A-Z][a-z]?\s+(?:\d+\s+[a-z]\s+)?(-?[\d.]+)(?:\(\d+\))?\s+(-?[\d.]+)(?:\(\d+\))?\s+(-?[\d.]+)(?:\(\d+\))?\s+[\d.]+\s*$",
                         text, re.M):
        atoms[m.group(1)] = np.array([float(m.group(i)) for i in (2, 3, 4)])
    moments = {m.group(1): np.array([float(m.group(i)) for i in (2, 3, 4)])
               for m in re.finditer(r"^(\w+)\s+(-?[\d.]+)(?:\(\d+\))?\s+(-?[\d.]+)(?:\(\d+\))?\s+(-?[\d.]+)(?:\(\d+\))?\s+\S*m\S*\s*$", text, re.M)}
    return ops, cell, atoms, moments


def moments_on_site(site_atoms, mcif_ops, x0, m0, cents=(np.zeros(3),)):
    out = []
    for _, x in site_atoms:
        for R, t, tr in mcif_ops:
            if is_lattice(x - (R @ x0 + t), cents):
                out.append(tr * round(np.linalg.det(R)) * (R @ m0))
                break
        else:
            raise AssertionError(("no operator reaches", x))
    return np.concatenate(out)


def in_span(v, Q):
    v = v / np.linalg.norm(v)
    return np.linalg.norm(v - Q @ (Q.conj().T @ v)) < 1e-3


def only_span(name, v):
    spans = SITE_SPANS[(name, 1)][3]
    hits = [j for j, Q in spans.items() if in_span(v, Q)]
    assert len(hits) == 1, (name, hits)
    return hits[0]


def lattice_vectors(a, b, c, al, be, ga):
    al, be, ga = np.radians([al, be, ga])
    ax = np.array([a, 0, 0])
    bx = np.array([b * np.cos(ga), b * np.sin(ga), 0])
    cx = c * np.cos(be)
    cy = c * (np.cos(al) - np.cos(be) * np.cos(ga)) / np.sin(ga)
    return np.array([ax, bx, [cx, cy, np.sqrt(c * c - cx * cx - cy * cy)]])


def magnetic_dataset(cell, sites):
    """sites: [(position, number, moment along a, b, c)]; moments given in crystal axes."""
    L = lattice_vectors(*cell)
    unit = L / np.linalg.norm(L, axis=1)[:, None]
    pos = [p % 1 for p, _, _ in sites]
    num = [z for _, z, _ in sites]
    mag = [m @ unit for _, _, m in sites]  # Cartesian
    return spglib.get_magnetic_symmetry_dataset((L, pos, num, mag), symprec=1e-3)


# LaMnO3: the moments along a lie in one span, and the structure is BNS 62.448.
ops_m, cell, atoms, moments = read_mcif(STRUCT / "LaMnO3_magnetic.mcif")
mn_atoms = SITE_SPANS[("lamno3", 1)][0]
v = moments_on_site(mn_atoms, ops_m, atoms["Mn"], moments["Mn"])
rep = only_span("lamno3", v)
full = []
for label, x0 in atoms.items():
    seen = []
    for R, t, tr in ops_m:
        y = (R @ x0 + t) % 1
        if any(np.allclose((y - s + 0.5) % 1 - 0.5, 0, atol=1e-4) for s in seen):
            continue
        seen.append(y)
        m = tr * round(np.linalg.det(R)) * (R @ moments[label]) if label in moments else np.zeros(3)
        full.append((y, {"La": 57, "Mn": 25, "O1": 8, "O2": 8}[label], m))
ds = magnetic_dataset(cell, full)
bns = spglib.get_magnetic_spacegroup_type(ds["uni_number"])["bns_number"]
assert bns == "62.448", bns
print(f"LaMnO3: moments in the span of IRrep({rep}), BNS {bns}")

# Mn3Ge: the moments (mx, 2mx, 0) of the six Mn atoms lie in one span.
ops_m, cell, atoms, moments = read_mcif(STRUCT / "Mn3Ge_IR2.mcif")
v = moments_on_site(SITE_SPANS[("mn3ge", 1)][0], ops_m, atoms["Mn1"], moments["Mn1"])
print(f"Mn3Ge: moments in the span of IRrep({only_span('mn3ge', v)})")

# NiO at L: (1,1,-2) in the two-dimensional span, (1,1,1) in the one-dimensional one.
_, _, chars, spans = SITE_SPANS[("nio", 1)]
dim = {j: int(round(chars[j][0].real)) for j in chars}
for v, d in (((1, 1, -2), 2), ((1, 1, 1), 1)):
    j = only_span("nio", np.array(v, complex))
    assert dim[j] == d, (v, j, dim[j])
print("NiO: (1,1,-2) in a two-dimensional span, (1,1,1) in a one-dimensional one")

# Cr: (0,0,m) along the incommensurate k in one one-dimensional span.
_, _, chars, spans = SITE_SPANS[("cr", 1)]
j = only_span("cr", np.array((0, 0, 1), complex))
assert int(round(chars[j][0].real)) == 1
print(f"Cr: (0,0,m) in the one-dimensional span of IRrep({j})")

# Pnma at Gamma: 4a axial holds the irreps with chi(-1) = +1, each 3 times, polar the opposite;
# 4c axial holds twice those with chi(x,-y+1/2,z) = -1.
def op_index(ops, text):
    R, t = parse_xyz(text)
    return next(g for g, (R2, t2) in enumerate(ops) if (R == R2).all() and is_lattice(np.array([float(x) for x in t]) - t2, [np.zeros(3)]))


for name, op, value, times in (("pnma_k0", "-x,-y,-z", 1, 3), ("pnma_4a_polar", "-x,-y,-z", -1, 3), ("pnma_4c", "x,-y+1/2,z", -1, 2)):
    _, ops, chars, spans = SITE_SPANS[(name, 1)]
    g = op_index(ops, op)
    text = (FIX / (name + ".mdg")).read_text()
    listed = {int(j): int(a) for a, j in re.findall(r"(\d+) Irep_k\(\s*(\d+)\)", re.search(r" -> GAMMA\((?:Magnetic|Mechanic)\):(.*)", text).group(1))}
    want = {j for j in chars if abs(chars[j][g] - value) < 1e-6}
    assert {j for j, a in listed.items() if a == times} == want, (name, listed, want)
print("Pnma: 4a axial chi(-1) = +1 irreps three times, polar the opposite; 4c twice where chi(m_y) = -1")

# Pnma 4c: a generic moment of each one-dimensional representation; spglib primes exactly the
# operators with character -1, and the eight groups differ.
atoms4c, ops, chars, spans = SITE_SPANS[("pnma_4c", 1)]
rng = np.random.default_rng(97)
groups = set()
for j, Q in sorted(spans.items()):
    F = brk_functions((FIX / "pnma_4c.brk").read_text(), 1, j, 4).real
    m = F @ rng.normal(size=F.shape[1])
    ds = magnetic_dataset((5.7, 7.6, 5.5, 90, 90, 90), [(x, 25, m[3 * i:3 * i + 3]) for i, (_, x) in enumerate(atoms4c)])
    assert len(ds["rotations"]) == 8, (j, len(ds["rotations"]))
    for R, t, tr in zip(ds["rotations"], ds["translations"], ds["time_reversals"]):
        g = next(g for g, (R2, t2) in enumerate(ops) if (R == R2).all() and is_lattice(t - t2, [np.zeros(3)]))
        assert bool(tr) == (chars[j][g].real < 0), (j, g)
    groups.add(spglib.get_magnetic_spacegroup_type(ds["uni_number"])["bns_number"])
assert len(groups) == 8, groups
print(f"Pnma 4c: the eight representations give the magnetic groups {sorted(groups)}")
