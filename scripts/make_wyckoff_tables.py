#!/usr/bin/python3
"""Generates the compiled-in Wyckoff-position table of halvane/symmetry/ (run by hand, once).

    /usr/bin/python3 scripts/make_wyckoff_tables.py DESIGN_TEXT

DESIGN_TEXT is the Markdown design text of the Wyckoff tables (the chapter whose sections are
titled "Wyckoff-position table" and "Wyckoff rows of the orthorhombic / tetragonal / trigonal
and hexagonal / cubic settings"). Writes halvane/symmetry/wyckoff_table_data.h and prints
every text that was derived, replaced or chosen, with the reason.

Where each column comes from:
  HM_Symbol, row order, Num_Special   the design text's row inventory.
  Representatives, by kind of row (kind from the setting code of the row's symbol in the
  committed halvane/symmetry/spacegroup_table_data.h):
    reference settings (standard setting, origin choice 2, hexagonal axes, monoclinic cell
        choice 1): cctbx's tables of International Tables Vol. A (sgtbx wyckoff_table of the
        row's Hall symbol, which must be cctbx's reference setting), letters from a upward,
        the simplified special operator as text, constants reduced into [0,1);
    monoclinic cell choices 2 and 3: the design text's formula applied to the finished row
        of cell choice 1 (-z,y,x-z and z-x,y,-x; planes keep their text);
    origin choice 1: the finished origin-2 row carried back by the design text's change of
        origin; for "P N N N" the carried text itself (as the design text says), otherwise one
        point of each carried orbit chosen by choose_text() among the texts the family's rules
        allow (form_rules());
    rhombohedral axes: the finished hexagonal row carried by xR = xH + zH, yR = -xH + yH + zH,
        zR = -yH + zH, then chosen by choose_text() among the forms the design text lists for
        these rows.
  The tetragonal rule on 0,1/2,... against 1/2,0,... (and 3/4,1/4,... against 1/4,3/4,...
  in origin-2 rows) is applied to the library's texts too. Every text the design text writes
  out (whole rows and single named texts) replaces what the above gives; each replacement is
  printed and names the same position (orbit), except two reorderings the design text makes
  ("F 4 3 2", "P N -3 M"), which must hold the same positions. A reordering is taken only where
  spglib's letters bear it out ("P N -3 M", whose letters i and j cctbx has the other way
  round); "F 4 3 2" keeps the letters of cctbx and spglib with the design text's texts.
Last, every row's positions are put in the order of the letters scripts/make_wyckoff_letters.py
  decides position by position (it_letters()): the design text's own letterings of cell
  choices 2 and 3 and of origin choice 1 yield to them, so that a setting has one lettering
  however it is reached.
Checks before writing: counts, text syntax and length, one text per position (distinct
orbits, equal to the number of special positions cctbx finds for the setting), multiplicities
never decreasing, and the two rows of a pair giving equal multiplicities letter by letter.
"""

import math
import re
import sys
from fractions import Fraction as F
from pathlib import Path

import numpy as np
import spglib
from cctbx import crystal, sgtbx

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_wyckoff_letters as letters  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
SETTING_DATA = ROOT / "halvane/symmetry/spacegroup_table_data.h"
OUT = ROOT / "halvane/symmetry/wyckoff_table_data.h"

NUM_ROWS = 273
NUM_TEXTS = 26
LETTERS = "xyz"


# ---------------------------------------------------------------- design text

def sections(text):
    """Splits the design text at its level-1 headings: title -> body."""
    out = {}
    for block in re.split(r"(?m)^# ", text)[1:]:
        title, _, body = block.partition("\n")
        out[title.split(": ", 1)[-1].strip()] = body
    return out


def quoted(s):
    return re.findall(r'"([^"]*)"', s)


def parse_inventory(body):
    """The row inventory: [(symbol, count)] in table order."""
    rows = []
    for m in re.finditer(r"(?m)^- [A-Z][a-z ]+\((\d+) rows, (\d+) to (\d+)\): (.*)$", body):
        block = re.findall(r'"([^"]+)" (\d+)', m.group(4))
        assert len(block) == int(m.group(1)), m.group(0)[:60]
        assert len(rows) + 1 == int(m.group(2)) and len(rows) + len(block) == int(m.group(3))
        rows += [(s, int(n)) for s, n in block]
    assert len(rows) == NUM_ROWS and sum(n for _, n in rows) == 1783, len(rows)
    assert len({s for s, _ in rows}) == NUM_ROWS
    return rows


def parse_explicit_rows(text):
    """Whole rows written out: symbol -> [texts]."""
    out = {}
    for m in re.finditer(r'(?m)^- "([^"]+)" \(count (\d+)\): (.*)$', text):
        texts = quoted(m.group(3))
        assert len(texts) == int(m.group(2)), m.group(1)
        out[m.group(1)] = texts
    return out


def parse_rhombohedral_rows(body):
    """The edge case naming the four rows of groups 146 and 148 in full."""
    m = re.search(r'settings "(R 3:R)" and "(R -3:R)" find their rows, with counts (\d+) \(([^)]*)\) '
                  r'and (\d+) \(([^)]*)\); the hexagonal-axes settings "(R 3)" and "(R -3)" find theirs '
                  r'\(([^;]*); ([^)]*)\)', body)
    g = m.groups()
    out = {g[0]: quoted(g[3]), g[1]: quoted(g[5]), g[6]: quoted(g[8]), g[7]: quoted(g[9])}
    assert len(out[g[0]]) == int(g[2]) and len(out[g[1]]) == int(g[4])
    return out


def parse_component_forms(body):
    """The three kinds of component the texts may use."""
    consts = re.search(r"a constant: ((?:[\d/]+, )+[\d/]+ or [\d/]+), that is", body).group(1)
    terms = re.search(r"a term: ((?:[-\dxyz]+, )+[-\dxyz]+ or [-\dxyz]+);", body).group(1)
    shifted = re.search(r"a term followed by a signed constant: ((?:[-+\dxyz/]+, )+[-+\dxyz/]+ or [-+\dxyz/]+);",
                        body).group(1)
    split = lambda s: set(re.split(r", | or ", s))
    return split(consts) | split(terms) | split(shifted)


def parse_origin_shifts(secs):
    """Origin choice 2 in the coordinates of origin choice 1, per plain symbol: (s1, s2, s3)."""
    shifts = {}
    ortho = secs["Wyckoff rows of the orthorhombic settings"]
    for m in re.finditer(r"x2 = x1(?: ([+-]) (\d+/\d+))?, y2 = y1(?: ([+-]) (\d+/\d+))?, "
                         r"z2 = z1(?: ([+-]) (\d+/\d+))? for ((?:\"[^\"]+\"(?: and )?)+)", ortho):
        g = m.groups()
        d = [F(0) if g[2 * i] is None else (F(g[2 * i + 1]) if g[2 * i] == "+" else -F(g[2 * i + 1]))
             for i in range(3)]
        for sym in quoted(g[6]):
            shifts[sym] = tuple(-v for v in d)       # x1 = x2 - d
    for title in ("Wyckoff rows of the tetragonal settings", "Wyckoff rows of the cubic settings"):
        body = secs[title]
        start = body.index("lies, in the coordinates of origin choice 1")
        sentence = body[start:body.index(". ", start)]
        for m in re.finditer(r'at (-?[\d/]+,-?[\d/]+,-?[\d/]+) for ((?:"[^"]+"(?:, |,? and )?)+)', sentence):
            s = tuple(F(v) for v in m.group(1).split(","))
            for sym in quoted(m.group(2)):
                shifts[sym] = s
    assert len(shifts) == 24, sorted(shifts)
    return shifts


def parse_nine(tetra):
    """The nine tetragonal texts that name 1/2,0,... where the rule names 0,1/2,...: [(symbol, text)]."""
    s = tetra[tetra.index("except in nine texts:"):]
    out = []
    for m in re.finditer(r'((?:"[^"]+"(?:, |,? and )?)+) of "([^"]+)"(?: and of "([^"]+)")?', s[:s.index(". ")]):
        out += [(sym, t) for sym in (m.group(2), m.group(3)) if sym for t in quoted(m.group(1))]
    assert len(out) == 9, out
    return out


def parse_single_texts(secs):
    """Single texts that the design text names in rows it does not write out: [(symbol, text)];
    each replaces the text of its own position."""
    tetra = secs["Wyckoff rows of the tetragonal settings"]
    out = parse_nine(tetra)
    m = re.search(r'and "(-x,x,0)" of "(I 41 2 2)", the only text of the table that begins with a sign', tetra)
    out.append((m.group(2), m.group(1)))
    cubic = secs["Wyckoff rows of the cubic settings"]
    m = re.search(r'but for ((?:"[^"]+"(?: and )?)+), which "([^"]+)" also holds', cubic)
    out += [(m.group(2), t) for t in quoted(m.group(1))]
    return out


def parse_rhombohedral_forms(secs):
    body = secs["Wyckoff rows of the trigonal and hexagonal settings"]
    m = re.search(r"The rhombohedral-axes rows use (.*?) for fixed points\.", body)
    forms = set(quoted(m.group(1)))
    cubic = secs["Wyckoff rows of the cubic settings"]
    m = re.search(r'but for ((?:"[^"]+"(?: and )?)+), which "([^"]+)" also holds', cubic)
    only = (m.group(2), set(quoted(m.group(1))))
    return forms, only


def parse_carried_exactly(secs):
    body = secs["Wyckoff rows of the orthorhombic settings"]
    return set(re.findall(r'In "([^"]+)" every text is the carried text itself', body))


# ---------------------------------------------------------------- exact affine sets

def parse_text(s):
    """An x,y,z text -> (M, t): component i = sum_j M[i][j] * letter j + t[i]."""
    comps = s.split(",")
    assert len(comps) == 3, s
    M = [[F(0)] * 3 for _ in range(3)]
    t = [F(0)] * 3
    for i, c in enumerate(comps):
        c = c.replace("*", "")
        assert re.fullmatch(r"([+-]?(\d+(/\d+)?)?[xyz]?)+", c) and c, s
        for sign, num, let in re.findall(r"([+-]?)(\d+(?:/\d+)?)?([xyz])?", c):
            if not num and not let:
                continue
            v = F(num) if num else F(1)
            v = -v if sign == "-" else v
            if let:
                M[i][LETTERS.index(let)] += v
            else:
                t[i] += v
    return M, t


def apply(op, M, t):
    R, tr = op
    M2 = [[sum(R[i][k] * M[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    t2 = [sum(R[i][k] * t[k] for k in range(3)) + tr[i] for i in range(3)]
    return M2, t2


def rref(vectors):
    m = [list(v) for v in vectors if any(v)]
    piv, r = [], 0
    for c in range(3):
        p = next((k for k in range(r, len(m)) if m[k][c] != 0), None)
        if p is None:
            continue
        m[r], m[p] = m[p], m[r]
        m[r] = [v / m[r][c] for v in m[r]]
        for k in range(len(m)):
            if k != r and m[k][c] != 0:
                f = m[k][c]
                m[k] = [a - f * b for a, b in zip(m[k], m[r])]
        piv.append(c)
        r += 1
    return m[:r], piv


def canon(M, t):
    """Canonical key of the point, line or plane t + span(M) modulo lattice translations:
    the free coordinates are the pivots of the direction space (own letters, constant 0),
    every other coordinate an affine function of them with its constant in [0,1)."""
    basis, piv = rref([[M[i][j] for i in range(3)] for j in range(3)])
    t = list(t)
    for row, p in zip(basis, piv):
        f = t[p]
        t = [a - f * b for a, b in zip(t, row)]
    t = [v if j in piv else v % 1 for j, v in enumerate(t)]
    M2 = [[F(0)] * 3 for _ in range(3)]
    for row, p in zip(basis, piv):
        for j in range(3):
            M2[j][p] = row[j]
    return tuple(tuple(r) for r in M2), tuple(t)


def fmt_comp(coefs, c):
    s = ""
    for j, a in enumerate(coefs):
        if a == 0:
            continue
        if a.denominator != 1:
            return None
        a = int(a)
        s += ("-" if a < 0 else "+" if s else "") + ("" if abs(a) == 1 else str(abs(a))) + LETTERS[j]
    if not s:
        return str(c)
    return s if c == 0 else s + ("+" if c > 0 else "-") + str(abs(c))


def fmt(key):
    M, t = key
    comps = [fmt_comp(M[i], t[i]) for i in range(3)]
    return None if None in comps else ",".join(comps)


def reduce_text(s):
    """The text with each constant reduced into [0,1), letters as written."""
    M, t = parse_text(s)
    return ",".join(fmt_comp(M[i], t[i] % 1) for i in range(3))


def key_of(s):
    return canon(*parse_text(s))


# ---------------------------------------------------------------- groups

def group_ops(hall):
    """Every operator (centring included) of a Hall symbol: [(R, t)], exact."""
    out = []
    for s in sgtbx.space_group_info(symbol="Hall: " + hall).group():
        r = [F(v) for v in s.r().num()]
        out.append(([r[0:3], r[3:6], r[6:9]], [F(v, s.t().den()) for v in s.t().num()]))
    return out


def orbit_keys(ops, s):
    M, t = parse_text(s)
    keys = []
    for op in ops:
        k = canon(*apply(op, M, t))
        if k not in keys:
            keys.append(k)
    return keys


GENERIC = (F(1371, 10000), F(2718, 10000), F(3829, 10000))


def generic_point(s):
    M, t = parse_text(s)
    return [sum(M[i][j] * GENERIC[j] for j in range(3)) + t[i] for i in range(3)]


def multiplicity(ops, s):
    """Number of images of a generic point of the text in the cell (centring included)."""
    p = generic_point(s)
    return len({tuple((sum(R[i][k] * p[k] for k in range(3)) + tr[i]) % 1 for i in range(3)) for R, tr in ops})


def site_ops(ops, p):
    return [(R, tr) for R, tr in ops
            if all(((sum(R[i][k] * p[k] for k in range(3)) + tr[i]) - p[i]).denominator == 1 for i in range(3))]


def det3(R):
    return (R[0][0] * (R[1][1] * R[2][2] - R[1][2] * R[2][1]) - R[0][1] * (R[1][0] * R[2][2] - R[1][2] * R[2][0])
            + R[0][2] * (R[1][0] * R[2][1] - R[1][1] * R[2][0]))


def rotation_axis(R):
    """Axis (primitive integer vector up to sign) and order of a proper rotation, or None."""
    eye = [[F(int(i == j)) for j in range(3)] for i in range(3)]
    if R == eye:
        return None
    order, P = 1, R
    while P != eye:
        P = [[sum(P[i][k] * R[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
        order += 1
    A = [[R[i][j] - eye[i][j] for j in range(3)] for i in range(3)]
    basis, piv = rref(A)
    free = [c for c in range(3) if c not in piv][0]
    v = [F(0)] * 3
    v[free] = F(1)
    for row, p in zip(basis, piv):
        v[p] = -row[free]
    den = 1
    for a in v:
        den = den * a.denominator // math.gcd(den, a.denominator)
    v = [int(a * den) for a in v]
    if next(a for a in v if a) < 0:
        v = [-a for a in v]
    return tuple(v), order


def unique_axis(ops, p):
    """The axis of the site symmetry of point p whose order is highest, when only one axis
    has that order, or only one of those runs along a cell edge (rotations, and
    rotoinversions of order 3, 4 and 6); else None."""
    axes = {}
    for R, _ in site_ops(ops, p):
        d = det3(R)
        Rp = R if d == 1 else [[-v for v in row] for row in R]
        ax = rotation_axis(Rp)
        if ax is None:
            continue
        v, n = ax
        if d == -1 and n <= 2:
            continue      # mirrors and the inversion name no axis of their own
        axes[v] = max(axes.get(v, 0), n)
    if not axes:
        return None
    top = max(axes.values())
    best = [v for v, n in axes.items() if n == top]
    if len(best) > 1:           # e.g. 222 with one twofold axis along a cubic axis
        best = [v for v in best if sum(1 for a in v if a) == 1]
    return best[0] if len(best) == 1 else None


# ---------------------------------------------------------------- spglib's letters

def spglib_hall_numbers():
    """spglib's Hall number of each (IT number, setting code)."""
    out = {}
    for h in range(1, 531):
        t = spglib.get_spacegroup_type(h)
        out[(t["number"], t["choice"])] = h
    return out


MARKER = "611/10000,1523/10000,4177/10000"


def lattice(it, rhombohedral):
    """A cell of the crystal family with no extra metric symmetry."""
    if rhombohedral:
        a, al = 5.3, np.radians(71.3)
        c = np.cos(al)
        cx, cy = a * c, a * (c - c * c) / np.sin(al)
        return np.array([[a, 0, 0], [a * c, a * np.sin(al), 0], [cx, cy, np.sqrt(a * a - cx * cx - cy * cy)]])
    if it <= 2:
        return np.array([[5.1, 0, 0], [0.7, 6.3, 0], [0.9, 1.1, 7.2]])
    if it <= 15:
        b = np.radians(103.0)
        return np.array([[5.1, 0, 0], [0, 6.3, 0], [7.2 * np.cos(b), 0, 7.2 * np.sin(b)]])
    if it <= 74:
        return np.diag([5.1, 6.3, 7.2])
    if it <= 142:
        return np.diag([5.1, 5.1, 7.2])
    if it <= 194:
        return np.array([[5.1, 0, 0], [-2.55, 5.1 * np.sqrt(3) / 2, 0], [0, 0, 7.2]])
    return np.diag([5.1, 5.1, 5.1])


def images(ops, text):
    M, t = parse_text(text)
    p = [sum(M[i][j] * GENERIC[j] for j in range(3)) + t[i] for i in range(3)]
    return sorted({tuple((sum(R[i][k] * p[k] for k in range(3)) + tr[i]) % 1 for i in range(3)) for R, tr in ops})


def spglib_letter(ops, text, it, hall_number, rhombohedral):
    atoms = images(ops, text)
    marker = images(ops, MARKER)
    pos = [[float(v) for v in p] for p in atoms + marker]
    types = [1] * len(atoms) + [2] * len(marker)
    d = spglib.get_symmetry_dataset((lattice(it, rhombohedral), pos, types), symprec=1e-5,
                                    hall_number=hall_number)
    assert d is not None and d["number"] == it, (text, it)
    # the letters are spglib's only if it kept our cell and origin
    assert np.allclose(d["transformation_matrix"], np.eye(3)), text
    assert np.allclose(np.array(d["origin_shift"]) - np.round(d["origin_shift"]), 0, atol=1e-6), text
    eq = d["equivalent_atoms"]
    return d["wyckoffs"][0], int(sum(1 for e in eq if e == eq[0]))


# ---------------------------------------------------------------- choosing a text

def free_pattern(key):
    """Which letters occur in which components: the orientation of a line or plane."""
    M, _ = key
    return tuple(tuple(bool(v) for v in row) for row in M)


def choose_text(orbit, carried, ops, family, allowed):
    """One text for a position given by its orbit of canonical keys. The family's own forms
    first (allowed() says which texts a row may hold); then, for cubic fixed points, the site
    axis along a (or the threefold axis on the body diagonal); then the orientation of the
    carried text (the letter keeps its line or plane); then the smallest constants taken
    component by component; then the fewest minus signs."""
    cands = [(k, fmt(k)) for k in orbit]
    cands = [(k, s) for k, s in cands if s is not None and allowed(s)]
    assert cands, (fmt(carried), [fmt(k) for k in orbit])

    def rank(item):
        k, s = item
        M, t = k
        fixed = not any(any(r) for r in M)
        axis_pen = 0
        if family == "cubic" and fixed:
            ax = unique_axis(ops, list(t))
            if ax is not None and ax not in ((1, 0, 0),) and max(abs(a) for a in ax) == 1 and \
                    sum(1 for a in ax if a) == 1:
                axis_pen = 1          # a cubic-axis site with its axis along b or c
        orient = 0 if free_pattern(k) == free_pattern(carried) else 1
        return (axis_pen, orient, list(t), s.count("-"))

    return min(cands, key=rank)[1]


def family_of(it):
    if it <= 15:
        return "monoclinic"
    if it <= 74:
        return "orthorhombic"
    if it <= 142:
        return "tetragonal"
    if it <= 194:
        return "hexagonal"
    return "cubic"


def has_threefold(ops, p):
    for R, _ in site_ops(ops, p):
        Rp = R if det3(R) == 1 else [[-v for v in row] for row in R]
        ax = rotation_axis(Rp)
        if ax and ax[1] == 3:
            return True
    return False


EIGHTHS = {F(1, 8), F(3, 8), F(5, 8), F(7, 8)}


def form_rules(family, it, code, sym, ops, rules):
    """The texts that a row of this family and kind may hold (the design text's rules)."""
    def ok(s):
        if len(s) > 12 or not all(c in rules["components"] for c in s.split(",")):
            return False
        M, t = parse_text(s)
        kind = sum(1 for j in range(3) if any(M[i][j] for i in range(3)))
        plain = sym[:-2] if sym.endswith(":1") else sym
        if any(v in EIGHTHS for v in t) and family in rules["eighths"] and plain not in rules["eighths"][family]:
            return False
        if family == "orthorhombic":
            own = all(M[i][j] == (1 if i == j else 0) for i in range(3) for j in range(3) if any(M[i]))
            return own and all(t[i] in rules["ortho_constants"] | EIGHTHS for i in range(3) if not any(M[i]))
        if family == "tetragonal":
            if "x,-x" in s:                          # the other diagonal: listed rows only
                return code != "1" and sym in rules["minus_rows"]
            return True
        if family == "cubic":
            if kind == 0:
                return not has_threefold(ops, list(t)) or t[0] == t[1] == t[2]
            if kind == 1:
                return s == "x,x,x" or s in rules["axis_lines"] or s in rules["face_lines"]
            return s in rules["planes"]
        if code == "R":
            only_row, only_texts = rules["rh_only"]
            if s in only_texts:
                return sym == only_row
            return s in rules["rh_forms"] or s == "0,0,0"
        return True
    return ok


def parse_form_rules(secs, main_sec):
    rules = {"components": parse_component_forms(main_sec)}
    rules["rh_forms"], rules["rh_only"] = parse_rhombohedral_forms(secs)
    ortho = secs["Wyckoff rows of the orthorhombic settings"]
    m = re.search(r"The constants are ((?:[\d/]+, )+[\d/]+ and [\d/]+), and in the two rows of group (\d+) "
                  r"alone also ([\d/]+) and ([\d/]+)\.", ortho)
    rules["ortho_constants"] = {F(v) for v in re.split(r", | and ", m.group(1))}
    assert m.group(2) == "70" and {F(m.group(3)), F(m.group(4))} <= EIGHTHS
    tetra = secs["Wyckoff rows of the tetragonal settings"]
    m = re.search(r"they occur in the origin-2 rows of ((?:\"[^\"]+\"(?:, |,? and )?)+), and in "
                  r"((?:\"[^\"]+\"(?:, |,? and )?)+)\.", tetra)
    rules["minus_rows"] = set(quoted(m.group(1))) | set(quoted(m.group(2)))
    m = re.search(r"eighths \(1/8, 3/8, 5/8, 7/8\) occur only in the rows of ((?:\"[^\"]+\"(?:, |,? and )?)+) "
                  r"and in the six rows of ((?:\"[^\"]+\"(?:, |,? and )?)+)\.", tetra)
    rules["eighths"] = {"tetragonal": set(quoted(m.group(1))) | set(quoted(m.group(2))),
                        "orthorhombic": {"F D D D"}}
    cubic = secs["Wyckoff rows of the cubic settings"]
    m = re.search(r"Eighths \(1/8, 3/8, 5/8, 7/8\) occur in the rows of ((?:\"[^\"]+\"(?:, |,? and )?)+), "
                  r"the \":1\" rows included, and in no other cubic row", cubic)
    rules["eighths"]["cubic"] = set(quoted(m.group(1)))
    line = lambda head: quoted(re.search(r"(?m)^- " + head + r"(.*?);", cubic).group(1))
    rules["axis_lines"] = set(line("a line along a cubic axis runs along a, with x free:"))
    rules["face_lines"] = set(line("a line along a face diagonal lies in the plane of b and c, with y free:"))
    rules["planes"] = set(quoted(re.search(r"(?m)^- a plane is (.*)$", cubic).group(1)))
    rules["nine"] = set(parse_nine(tetra))
    rules["second"] = set(re.search(r'except in "([^"]+)" and "([^"]+)", which name the second', tetra).groups())
    return rules


# ---------------------------------------------------------------- rows

def read_settings():
    rows = []
    for m in re.finditer(r'^\s*\{\s*(\d+), "([^"]*)",\s+"((?:[^"\\]|\\.)*)",.*"([^"]*)"\},$',
                         SETTING_DATA.read_text(), re.M):
        rows.append(dict(it=int(m.group(1)), hm=m.group(2), hall=m.group(3).replace('\\"', '"'), code=m.group(4)))
    assert len(rows) == 612
    first = {}
    for r in rows:
        first.setdefault(r["hm"], r)
    return first


def cctbx_row(hall):
    """cctbx's positions of a reference setting from a upward: [(letter, multiplicity, text)]."""
    sgi = sgtbx.space_group_info(symbol="Hall: " + hall)
    assert sgi.change_of_basis_op_to_reference_setting().is_identity_op(), hall
    wt = sgi.wyckoff_table()
    out = []
    for i in range(wt.size() - 1, 0, -1):
        p = wt.position(i)
        out.append((p.letter(), p.multiplicity(), reduce_text(str(p.special_op_simplified()))))
    return out


def carry(s, R, shift):
    M, t = parse_text(s)
    return canon(*apply((R, shift), M, t))


EYE = [[F(int(i == j)) for j in range(3)] for i in range(3)]
CELL_CHOICE = {  # x(new) = R x(cell choice 1), as the design text writes them
    "b2": ("-z1,y1,x1-z1", [[F(0), F(0), F(-1)], [F(0), F(1), F(0)], [F(1), F(0), F(-1)]]),
    "b3": ("z1-x1,y1,-x1", [[F(-1), F(0), F(1)], [F(0), F(1), F(0)], [F(-1), F(0), F(0)]]),
}
HEX_TO_RH = [[F(1), F(0), F(1)], [F(-1), F(1), F(1)], [F(0), F(-1), F(1)]]


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    text = Path(sys.argv[1]).read_text()
    secs = sections(text)
    main_sec = secs["Wyckoff-position table"]
    wy_text = "\n".join(secs[t] for t in secs if t.startswith("Wyckoff"))

    inventory = parse_inventory(main_sec)
    explicit = parse_explicit_rows(wy_text)
    explicit.update(parse_rhombohedral_rows(main_sec))
    rules = parse_form_rules(secs, main_sec)
    component_forms = rules["components"]
    shifts = parse_origin_shifts(secs)
    singles = parse_single_texts(secs)
    carried_exactly = parse_carried_exactly(secs)
    for code, (formula, _) in CELL_CHOICE.items():
        assert formula in main_sec, formula
    assert "xR = xH + zH, yR = -xH + yH + zH, zR = -yH + zH" in secs["Wyckoff rows of the trigonal and hexagonal settings"]
    assert 'the plane "x,0,z" keeps its text' in main_sec

    settings = read_settings()
    count_of = dict(inventory)
    rows = {}
    log = []

    def stated(sym, texts, ops):
        """Puts the design text's own texts over a row, logging each change."""
        if sym in explicit:
            want = explicit[sym]
            got = rows[sym]["texts"]
            assert len(want) == len(got) == count_of[sym], sym
            for i, (g, w) in enumerate(zip(got, want)):
                if g != w:
                    same = key_of(w) in orbit_keys(ops, g)
                    log.append((sym, i + 1, g, w, "same position" if same else "other position"))
            # a reordering at most: the same positions, each once
            for w in want:
                assert sum(1 for g in got if key_of(w) in orbit_keys(ops, g)) == 1, (sym, w)
            if reordering_refuted(sym, want, ops):
                # the letters stay those of the library; each position keeps the design's text
                want = [next(w for w in want if key_of(w) in orbit_keys(ops, g)) for g in got]
                log.append((sym, 0, "", "", "reordering refuted by spglib: library letters kept"))
                REFUTED.add(sym)
            rows[sym]["texts"] = list(want)
        for s_sym, w in singles:
            if s_sym != sym:
                continue
            got = rows[sym]["texts"]
            hits = [i for i, g in enumerate(got) if key_of(w) in orbit_keys(ops, g)]
            assert len(hits) == 1, (sym, w, got)
            i = hits[0]
            if got[i] != w:
                log.append((sym, i + 1, got[i], w, "same position"))
                got[i] = w

    # the rows that others are derived from come first
    order = sorted(inventory, key=lambda r: settings[r[0]]["code"] in ("1", "R", "b2", "b3"))
    for sym, n in order:
        st = settings[sym]
        it, code, hall = st["it"], st["code"], st["hall"]
        ops = group_ops(hall)
        family = family_of(it)
        allowed = form_rules(family, it, code, sym, ops, rules)
        if code in ("b2", "b3"):
            base = next(s for s, _ in inventory if settings[s]["it"] == it and settings[s]["code"] == "b1")
            R = CELL_CHOICE[code][1]
            texts = [g if g == "x,0,z" else fmt(carry(g, R, [F(0)] * 3)) for g in rows[base]["texts"]]
            how = "cell choice " + code[1] + " of " + base
        elif code == "1":
            plain = sym[:-2]
            shift = list(shifts[plain])
            texts = []
            for g in rows[plain]["texts"]:
                c = carry(g, EYE, shift)
                if plain in carried_exactly:
                    texts.append(fmt(c))
                else:
                    texts.append(choose_text(orbit_keys(ops, fmt(c)), c, ops, family, allowed))
            how = "origin choice 1 of " + plain
        elif code == "R":
            hexa = sym[:-2]
            texts = []
            for g in rows[hexa]["texts"]:
                c = carry(g, HEX_TO_RH, [F(0)] * 3)
                texts.append(choose_text(orbit_keys(ops, fmt(c)), c, ops, family, allowed))
            how = "rhombohedral axes of " + hexa
        else:
            texts = [t for _, _, t in cctbx_row(hall)]
            how = "cctbx"
            if family == "tetragonal":
                for i, g in enumerate(texts):
                    w = tetragonal_pair_rule(sym, code, g, ops, rules)
                    if w != g:
                        log.append((sym, i + 1, g, w, "pair rule of the family"))
                        texts[i] = w
        rows[sym] = dict(it=it, code=code, hall=hall, texts=texts, how=how)
        stated(sym, texts, ops)
        assert len(rows[sym]["texts"]) == n, (sym, len(rows[sym]["texts"]), n)

    # ---- checks
    for sym, n in inventory:
        r = rows[sym]
        ops = group_ops(r["hall"])
        wt = sgtbx.space_group_info(symbol="Hall: " + r["hall"]).wyckoff_table()
        assert wt.size() - 1 == n, (sym, wt.size() - 1, n)
        seen = []
        mult = []
        for s in r["texts"]:
            assert len(s) <= 12 and all(c in component_forms for c in s.split(",")), (sym, s)
            assert reduce_text(s) == s, (sym, s)
            orb = orbit_keys(ops, s)
            assert not any(k in orb for k in seen), (sym, s)
            seen.append(key_of(s))
            mult.append(multiplicity(ops, s))
        assert mult == sorted(mult), (sym, mult)
        r["mult"] = mult
    check_family_rules(inventory, rows, rules, secs)
    for sym, _ in inventory:
        r = rows[sym]
        if r["code"] in ("1", "R", "b2", "b3"):
            twin = {"1": sym[:-2], "R": sym[:-2]}.get(r["code"]) or next(
                s for s, _ in inventory if rows[s]["it"] == r["it"] and rows[s]["code"] == "b1")
            factor = 3 if r["code"] == "R" else 1
            assert [m * factor for m in r["mult"]] == rows[twin]["mult"], (sym, r["mult"], rows[twin]["mult"])

    for sym, _ in inventory:
        lettered = it_letters(rows[sym]["hall"], rows[sym]["texts"])
        if lettered != rows[sym]["texts"]:
            log.append((sym, 0, "", "", "letters decided position by position"))
            rows[sym]["texts"] = lettered

    write_data(inventory, rows)

    print("Texts the design text writes otherwise than the rule or the library gives:")
    for sym, i, got, want, kind in log:
        print(f"  {sym:<13} {i:2d}  {rows[sym]['how']:<34} {got:<14} -> {want:<14} {kind}")
    print("Rows derived here:")
    for sym, _ in inventory:
        r = rows[sym]
        if r["how"] != "cctbx":
            print(f"  {sym:<13} {r['how']:<30} " + " | ".join(r["texts"]))


def it_letters(hall, texts):
    """The row's texts in the order of the letters decided position by position by
    scripts/make_wyckoff_letters.py (International Tables' where cctbx and spglib agree, else
    the reference setting's carried through the change of basis), so that every route to the
    setting gives one lettering."""
    info = sgtbx.space_group_info(symbol="Hall: " + hall)
    table = info.wyckoff_table()
    cell = info.any_compatible_unit_cell(volume=1000)
    settings = crystal.special_position_settings(crystal.symmetry(unit_cell=cell, space_group=info.group()),
                                                 min_distance_sym_equiv=0.01)
    letters.load_hall_numbers()
    decided = letters.decided_letters(info, letters.HALL_OF[letters.operator_key(info.group())])
    got = [decided[table.mapping(settings.site_symmetry([float(v) for v in generic_point(s)])).position().letter()][0]
           for s in texts]
    assert len(set(got)) == len(got) == table.size() - 1, (hall, got)
    return [t for _, t in sorted(zip(got, texts))]


REFUTED = set()  # rows whose written reordering spglib refutes; the order rule then yields


def reordering_refuted(sym, want, ops):
    """Whether spglib names the positions of a row the design text writes out with other
    letters than their order gives (F 4 3 2: the design text puts x,1/4,1/4 at g, where
    spglib and cctbx both have 0,y,y, 1/2,y,y, x,1/4,1/4 as g, h, i)."""
    st = read_settings()[sym]
    if st["code"] in ("b2", "b3"):
        return False
    h = spglib_hall_numbers()[(st["it"], st["code"])]
    got = [spglib_letter(ops, s, st["it"], h, st["code"] == "R")[0] for s in want]
    return got != list("abcdefghijklmnopqrstuvwxyz"[:len(want)])


def tetragonal_pair_rule(sym, code, s, ops, rules):
    """Which of the points 0,1/2,c and 1/2,0,c (in origin-2 rows also 3/4,1/4,c and 1/4,3/4,c)
    a tetragonal text names when its orbit holds both."""
    orb = {fmt(k) for k in orbit_keys(ops, s)}
    a, b, c = s.split(",")
    for p, q, excepted, applies in (
            (("0", "1/2"), ("1/2", "0"), (sym, s) in rules["nine"], True),
            (("3/4", "1/4"), ("1/4", "3/4"), sym in rules["second"], code == "2")):
        want = q if excepted else p
        if applies and (a, b) in (p, q) and all(",".join(v + (c,)) in orb for v in (p, q)):
            return ",".join(want + (c,))
    return s


def check_family_rules(inventory, rows, rules, secs):
    """Every row, the library's included, keeps to the forms and orders the design text
    states for its family."""
    faults = []
    for sym, _ in inventory:
        r = rows[sym]
        ops = group_ops(r["hall"])
        family = family_of(r["it"])
        ok = form_rules(family, r["it"], r["code"], sym, ops, rules)
        for i, s in enumerate(r["texts"]):
            if not ok(s) and s != "-x,x,0":
                faults.append((sym, i + 1, s, "form"))
            if family == "tetragonal" and tetragonal_pair_rule(sym, r["code"], s, ops, rules) != s:
                faults.append((sym, i + 1, s, "pair rule"))
        if family == "cubic":
            if r["texts"].count("x,x,x") != 1:
                faults.append((sym, 0, "", "x,x,x once"))
            shape = []
            for s in r["texts"]:
                M, _ = parse_text(s)
                k = sum(1 for j in range(3) if any(M[i][j] for i in range(3)))
                sub = 1 if s in rules["face_lines"] else 0
                shape.append((k, sub))
            for i in range(len(shape) - 1):
                if r["mult"][i] == r["mult"][i + 1] and shape[i] > shape[i + 1] and sym not in REFUTED and \
                        not (sym.startswith("F D -3 M") and r["texts"][i] == "x,x,z"):
                    faults.append((sym, i + 1, r["texts"][i], "order within one multiplicity"))
    for f in faults:
        print("RULE", f)
    assert not faults


def c_string(s):
    return '"' + s + '"'


def write_data(inventory, rows):
    out = ["// Generated by scripts/make_wyckoff_tables.py: the 273 rows of special Wyckoff positions. Do not edit.",
           "#pragma once", "", "#include <array>", "#include <cstdint>", "",
           "namespace halvane::symtab::data {", "",
           "struct Wyckoff_Row {", "    const char* hm;", "    std::int32_t num_special;",
           f"    std::array<const char*, {NUM_TEXTS}> texts;  // the first num_special are set", "};", "",
           "// Symbol, count of special positions, one text per position in the order of the letters.",
           f"inline constexpr std::array<Wyckoff_Row, {NUM_ROWS}> Wyckoff_Rows{{{{"]
    for sym, n in inventory:
        texts = rows[sym]["texts"]
        lines = []
        line = ""
        for t in texts:
            item = c_string(t) + ", "
            if len(line) + len(item) > 84:
                lines.append(line.rstrip())
                line = ""
            line += item
        if line:
            lines.append(line.rstrip().rstrip(","))
        if not texts:
            out.append(f"    {{{c_string(sym)}, 0, {{}}}},")
        else:
            out.append(f"    {{{c_string(sym)}, {n}, {{")
            out += ["        " + l for l in lines]
            out.append("    }},")
    out += ["}};", "", "}  // namespace halvane::symtab::data", ""]
    OUT.write_text("\n".join(out))


if __name__ == "__main__":
    main()
