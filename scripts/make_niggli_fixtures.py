#!/usr/bin/python3
"""Writes the Niggli, cell-transformation and conventional-cell fixtures of tests/crystal/
from cctbx, spglib and numpy (run by hand):

    /usr/bin/python3 scripts/make_niggli_fixtures.py

Every input is rounded to single precision before the references are computed, so the C++
tests read exactly the cells the references saw. Lines starting with '#' are comments.

  niggli_cells.txt     one cell per line:
      kind a b c alpha beta gamma       input (float32); kind: 'random' = U * (random
                                        reduced cell), 'boundary' = a Bravais or
                                        Niggli-boundary form, possibly times U
      A B C bc ac ab                    reduced Niggli matrix (b.c etc. not doubled) of
                                        cctbx.uctbx.unit_cell(...).niggli_cell()
      A B C bc ac ab                    the same of spglib.niggli_reduce(lattice), nan where
                                        spglib returns no reduced lattice or a form other
                                        than cctbx's (ties of several boundaries)
  U are random integer matrices with entries -2..2 and determinant +-1, or products of two
  with entries up to 4; nearly flat inputs (volume factor below 1e-3) are left out.

  niggli_transforms.txt  cells and matrices for Transform_Cell:
      a b c alpha beta gamma            input (float32)
      M11 M12 M13 M21 ... M33           rows = new axes in the old ones (exact in float32)
      a' b' c' alpha' beta' gamma'      cctbx.uctbx.unit_cell(metrical_matrix = M G M^T)

  niggli_derivatives.txt  cells with the derivatives of the crystal-to-Cartesian matrix:
      frame a b c alpha beta gamma      frame 'A' (x along a) or 'C' (z along c)
      D(i,j,k) for k = 1..6, i = 1..3, j = 1..3 (j fastest, then i, then k): numpy central
                                        differences (step 1e-6, angles in radians) of the
                                        frame matrix M with M^T M = G (cctbx metrical_matrix),
                                        x along a: numpy Cholesky of G (upper, transposed);
                                        z along c: Cholesky of the index-reversed G.

  niggli_zones.txt     zone bases:
      a b c alpha beta gamma u v w dmin  a Niggli-reduced cell (cctbx) and a zone axis
      s1 s2                              the two smallest squared reciprocal lengths |h|^2
                                        of non-parallel lattice vectors h with h.uvw = 0 and
                                        d(h) >= dmin, by numpy enumeration of |h_i| <= 12

  conventional_cells.txt  the 14 Bravais lattices, each as listed and in random variants
                        (variants with more two-fold axes within 3.5 degrees, by cctbx
                        sgtbx.lattice_symmetry, are left out):
      symbol a b c alpha beta gamma     Niggli-reduced primitive cell (float32; spglib
                                        niggli_reduce of spglib's primitive standard cell)
      a b c alpha beta gamma            spglib standardize_cell(to_primitive=False) of one
                                        atom at the origin of that cell
      centring ratio                    first letter of spglib's international symbol and
                                        the conventional / primitive volume ratio
"""

from pathlib import Path
import itertools

import numpy as np
import spglib
from cctbx import uctbx
from cctbx.sgtbx import lattice_symmetry

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests/crystal/fixtures"
SEED = 20270104
RANDOM_CELLS = 3000
BOUNDARY_REPEATS = 24
# Relative tolerance of both references, of the order of the reduction's own (1e-4 times the
# geometric mean of the lengths): at the boundaries of the reduced forms a smaller one would
# see the rounding of the single-precision inputs as real differences.
RELATIVE_EPSILON = 1e-4
CONVENTIONAL_VARIANTS = 8


def f32(x):
    return float(np.float32(x))


def fmt(x):
    return repr(float(x))


def params32(p):
    return [f32(x) for x in p]


def _full(uc):
    g11, g22, g33, g12, g13, g23 = uc.metrical_matrix()
    return np.array([[g11, g12, g13], [g12, g22, g23], [g13, g23, g33]])


def niggli_row(g):
    return [g[0, 0], g[1, 1], g[2, 2], g[1, 2], g[0, 2], g[0, 1]]


def params_of_metric(g):
    return uctbx.unit_cell(metrical_matrix=(g[0, 0], g[1, 1], g[2, 2], g[0, 1], g[0, 2], g[1, 2])).parameters()


def lattice_rows(p):
    """Basis vectors as rows (Cartesian, x along a)."""
    o = np.array(uctbx.unit_cell(list(p)).orthogonalization_matrix()).reshape(3, 3)
    return o.T.copy()


def volume_factor(p):
    ca, cb, cg = (np.cos(np.radians(x)) for x in p[3:])
    return 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg


def same_form(f, ref, tol):
    """Equal Niggli forms; where a scalar product is zero within tol the signs are free."""
    f, ref = np.array(f), np.array(ref)
    if np.any(np.abs(ref[3:]) <= tol):
        f = np.concatenate([f[:3], np.abs(f[3:])])
        ref = np.concatenate([ref[:3], np.abs(ref[3:])])
    return bool(np.all(np.abs(f - ref) <= tol))


def random_unimodular(rng):
    while True:
        u = rng.integers(-2, 3, size=(3, 3))
        if round(abs(np.linalg.det(u))) == 1:
            return u


def random_cell(rng):
    """A random lattice of any family, as six parameters."""
    a, b, c = rng.uniform(3.0, 15.0, size=3)
    kind = rng.integers(0, 6)
    if kind == 0:
        while True:
            al, be, ga = rng.uniform(60.0, 120.0, size=3)
            if al + be + ga < 355 and al < be + ga and be < al + ga and ga < al + be:
                break
        return [a, b, c, al, be, ga]
    if kind == 1:
        return [a, b, c, 90.0, rng.uniform(91.0, 125.0), 90.0]
    if kind == 2:
        return [a, b, c, 90.0, 90.0, 90.0]
    if kind == 3:
        return [a, a, c, 90.0, 90.0, 120.0]
    if kind == 4:
        al = rng.uniform(50.0, 110.0)
        return [a, a, a, al, al, al]
    return [a, a, c, 90.0, 90.0, 90.0]


def boundary_forms():
    """Reduced forms on the boundaries of the Niggli conditions (the Bravais lattices' own
    reduced cells and the special cases of the tie rules)."""
    forms = []
    forms.append([5, 5, 5, 90, 90, 90])                       # cP: A = B = C, all zero
    forms.append([4.3301270, 4.3301270, 4.3301270, 109.47122, 109.47122, 109.47122])  # cI
    forms.append([3.5355339, 3.5355339, 3.5355339, 60, 60, 60])  # cF
    forms.append([4, 4, 6, 90, 90, 90])                       # tP
    forms.append([4, 5, 6, 90, 90, 90])                       # oP
    forms.append([3.2015621, 3.2015621, 6, 90, 90, 77.319617])  # oC
    forms.append([4, 4, 9, 90, 90, 120])                      # hP: zeta = -A
    forms.append([3.7859389, 3.7859389, 3.7859389, 63.776534, 63.776534, 63.776534])  # hR
    forms.append([6, 6, 6, 100, 100, 100])                    # hR, obtuse
    forms.append([4, 5, 6, 90, 100, 90])                      # mP
    forms.append([5, 5, 7, 90, 90, 60])                       # zeta = A, A = B
    forms.append([5, 6, 7, 90, 90, 65.37568])                 # 2ab = A: |zeta| = A
    forms.append([4, 6, 7, 90, 73.39845, 90])                 # |eta| = A
    forms.append([5, 5, 5, 80, 80, 80])
    forms.append([5, 5, 6, 90, 90, 95])
    forms.append([5, 6, 6, 95, 90, 90])
    forms.append([5, 6, 7, np.degrees(np.arccos(6.0 / 14.0)), 90, 90])  # |xi| = B
    forms.append([5, 5, 5, 109.47122063449069, 109.47122063449069, 109.47122063449069])  # N8 boundary
    forms.append([5, 5, 5, 90, 90, 60])                       # A = B, zeta = A
    return forms


def write_niggli(rng):
    lines = ["# kind a b c alpha beta gamma | cctbx A B C bc ac ab | spglib A B C bc ac ab"]
    disagreements = [0]

    def emit(kind, p_in):
        p_in = params32(p_in)
        uc = uctbx.unit_cell(p_in)
        red = uc.niggli_cell(relative_epsilon=RELATIVE_EPSILON)
        g_c = _full(red)
        lat = spglib.niggli_reduce(lattice_rows(p_in), eps=RELATIVE_EPSILON)
        # spglib gives up on a few strongly sheared inputs: written as nan, not compared.
        g_s = lat @ lat.T if lat is not None else np.full((3, 3), np.nan)
        # At ties of several boundaries spglib sometimes settles on another form than cctbx;
        # only forms on which the two agree are kept for spglib.
        if lat is not None and not same_form(niggli_row(g_s), niggli_row(g_c), 1e-6 * max(p_in[:3]) ** 2):
            g_s = np.full((3, 3), np.nan)
            disagreements[0] += 1
        lines.append(" ".join([kind] + [fmt(x) for x in p_in] + [fmt(x) for x in niggli_row(g_c)] +
                              [fmt(x) for x in niggli_row(g_s)]))

    for _ in range(RANDOM_CELLS):
        reduced = uctbx.unit_cell(random_cell(rng)).niggli_cell()
        g = _full(reduced)
        u = random_unimodular(rng)
        if rng.random() < 0.25:
            u = u @ random_unimodular(rng)
        if np.abs(u).max() > 4:
            continue
        g_in = u @ g @ u.T
        p = params_of_metric(g_in)
        # Single-precision inputs keep a lattice only while the cell is not nearly flat.
        if max(p[:3]) > 60.0 or volume_factor(params32(p)) < 1e-3:
            continue
        emit("random", p)
    for form in boundary_forms():
        emit("boundary", form)
        g = _full(uctbx.unit_cell(params32(form)))
        for _ in range(BOUNDARY_REPEATS):
            u = random_unimodular(rng)
            emit("boundary", params_of_metric(u @ g @ u.T))
    (FIXTURES / "niggli_cells.txt").write_text("\n".join(lines) + "\n")
    print(f"niggli_cells.txt: {len(lines) - 1} cells, spglib set aside on {disagreements[0]}")


def write_transforms(rng):
    lines = ["# a b c alpha beta gamma | M by rows | cctbx a' b' c' alpha' beta' gamma'"]
    centring = [
        [[0.5, 0.5, 0], [-0.5, 0.5, 0], [0, 0, 1]],
        [[0.5, 0, 0.5], [0.5, 0.5, 0], [0, 0.5, 0.5]],
        [[1, 0, 0], [0, 1, 0], [0.5, 0.5, 0.5]],
        [[-1, 1, 1], [1, -1, 1], [1, 1, -1]],
    ]
    for i in range(200):
        p = params32(uctbx.unit_cell(random_cell(rng)).parameters())
        if i % 5 == 4:
            m = np.array(centring[(i // 5) % len(centring)], dtype=float)
        else:
            m = random_unimodular(rng).astype(float)
        g = _full(uctbx.unit_cell(p))
        out = params_of_metric(m @ g @ m.T)
        lines.append(" ".join([fmt(x) for x in p] + [fmt(x) for x in m.flatten()] + [fmt(x) for x in out]))
    (FIXTURES / "niggli_transforms.txt").write_text("\n".join(lines) + "\n")


def frame_matrix(p, frame):
    """Columns are the Cartesian a, b, c: x along a (upper triangular) or z along c (lower)."""
    a, b, c, al, be, ga = p
    g = _full(uctbx.unit_cell([a, b, c, np.degrees(al), np.degrees(be), np.degrees(ga)]))
    if frame == "A":
        return np.linalg.cholesky(g).T  # G = L L^T, M = L^T upper triangular
    r = g[::-1, ::-1]
    return np.linalg.cholesky(r).T[::-1, ::-1]


def write_derivatives(rng):
    lines = ["# frame a b c alpha beta gamma | D(i,j,k), j fastest, then i, then k"]
    cells = [[4, 5, 6, 80, 95, 110]]
    for _ in range(40):
        cells.append(uctbx.unit_cell(random_cell(rng)).niggli_cell().parameters())
    for frame in ("A", "C"):
        for p in cells:
            p = params32(p)
            x = np.array(p[:3] + [np.radians(v) for v in p[3:]])
            h = 1e-6
            d = []
            for k in range(6):
                xp, xm = x.copy(), x.copy()
                xp[k] += h
                xm[k] -= h
                d.append((frame_matrix(xp, frame) - frame_matrix(xm, frame)) / (2 * h))
            lines.append(" ".join([frame] + [fmt(v) for v in p] + [fmt(v) for k in range(6) for v in d[k].flatten()]))
    (FIXTURES / "niggli_derivatives.txt").write_text("\n".join(lines) + "\n")


def write_zones(rng):
    lines = ["# a b c alpha beta gamma u v w dmin | s1 s2 (squared reciprocal lengths)"]
    rng_h = range(-12, 13)
    grid = np.array(list(itertools.product(rng_h, rng_h, rng_h)))
    grid = grid[np.any(grid != 0, axis=1)]
    for _ in range(120):
        p = params32(uctbx.unit_cell(random_cell(rng)).niggli_cell().parameters())
        while True:
            uvw = rng.integers(-3, 4, size=3)
            if np.any(uvw != 0) and np.gcd.reduce(np.abs(uvw)) == 1:
                break
        dmin = 0.5
        uc = uctbx.unit_cell(p)
        gr = np.array(uc.reciprocal_metrical_matrix())
        grm = np.array([[gr[0], gr[3], gr[4]], [gr[3], gr[1], gr[5]], [gr[4], gr[5], gr[2]]])
        sel = grid[grid @ uvw == 0]
        s = np.einsum("ij,jk,ik->i", sel, grm, sel)
        keep = s <= 1.0 / dmin**2
        sel, s = sel[keep], s[keep]
        order = np.argsort(s, kind="stable")
        first = sel[order[0]]
        s1 = s[order[0]]
        s2 = None
        for i in order[1:]:
            if np.any(np.cross(first, sel[i]) != 0):
                s2 = s[i]
                break
        lines.append(" ".join([fmt(v) for v in p] + [str(int(v)) for v in uvw] + [fmt(dmin), fmt(s1), fmt(s2)]))
    (FIXTURES / "niggli_zones.txt").write_text("\n".join(lines) + "\n")


BRAVAIS = [
    ("cP", [5.0, 5.0, 5.0, 90, 90, 90]),
    ("cI", [5.2, 5.2, 5.2, 90, 90, 90]),
    ("cF", [5.6, 5.6, 5.6, 90, 90, 90]),
    ("tP", [4.0, 4.0, 6.0, 90, 90, 90]),
    ("tI", [4.0, 4.0, 9.0, 90, 90, 90]),
    ("oP", [4.0, 5.0, 6.0, 90, 90, 90]),
    ("oC", [4.0, 6.5, 8.0, 90, 90, 90]),
    ("oI", [4.0, 6.0, 9.0, 90, 90, 90]),
    ("oF", [4.0, 6.5, 9.5, 90, 90, 90]),
    ("hP", [4.0, 4.0, 6.5, 90, 90, 120]),
    ("hR", [4.0, 4.0, 9.0, 90, 90, 120]),
    ("mP", [4.0, 5.0, 6.0, 90, 103, 90]),
    ("mC", [6.5, 4.0, 7.5, 90, 106, 90]),
    ("aP", [4.0, 5.0, 6.0, 80, 85, 95]),
]

CENTRING_POINTS = {
    "P": [[0, 0, 0]],
    "I": [[0, 0, 0], [0.5, 0.5, 0.5]],
    "F": [[0, 0, 0], [0, 0.5, 0.5], [0.5, 0, 0.5], [0.5, 0.5, 0]],
    "C": [[0, 0, 0], [0.5, 0.5, 0]],
    "R": [[0, 0, 0], [2 / 3, 1 / 3, 1 / 3], [1 / 3, 2 / 3, 2 / 3]],
}


def bravais_variants(rng, symbol, conv):
    """The listed cell and random ones of the same lattice, kept clear of higher metric
    symmetry (length ratios at least 15% apart, angles well away from 90 and 120)."""
    out = [conv]
    for _ in range(CONVENTIONAL_VARIANTS):
        a = rng.uniform(3.5, 7.0)
        r1, r2 = rng.uniform(1.2, 1.45), rng.uniform(1.2, 1.45)
        fam = symbol[0]
        if fam == "c":
            p = [a, a, a, 90, 90, 90]
        elif fam == "t":
            p = [a, a, a * rng.choice([rng.uniform(1.35, 2.2), rng.uniform(0.45, 0.75)]), 90, 90, 90]
        elif fam == "o":
            p = [a, a * r1, a * r1 * r2, 90, 90, 90]
        elif symbol == "hR":
            p = [a, a, a * rng.uniform(1.7, 2.2), 90, 90, 120]
        elif fam == "h":
            p = [a, a, a * rng.choice([rng.uniform(1.3, 2.0), rng.uniform(0.5, 0.8)]), 90, 90, 120]
        elif fam == "m":
            p = [a, a * r1, a * r1 * r2, 90, rng.uniform(97.0, 115.0), 90]
        else:
            p = [a, a * r1, a * r1 * r2, rng.uniform(70, 80), rng.uniform(95, 105), rng.uniform(100, 110)]
        out.append(p)
    return out


def write_conventional(rng):
    lines = ["# symbol primitive a b c alpha beta gamma | spglib conventional a b c alpha beta gamma | centring ratio"]
    for symbol, listed in BRAVAIS:
        centring = symbol[1] if symbol[1] in CENTRING_POINTS else "P"
        for conv in bravais_variants(rng, symbol, listed):
            lat = lattice_rows(conv)
            pts = CENTRING_POINTS[centring]
            prim_lat, prim_pos, prim_num = spglib.find_primitive((lat, pts, [1] * len(pts)), symprec=1e-5)
            red = spglib.niggli_reduce(prim_lat, eps=1e-5)
            p = params32(params_of_metric(red @ red.T))
            cell = (lattice_rows(p), [[0, 0, 0]], [1])
            ds = spglib.get_symmetry_dataset(cell, symprec=1e-4)
            std_lat, _, _ = spglib.standardize_cell(cell, to_primitive=False, no_idealize=False, symprec=1e-4)
            sp = params_of_metric(std_lat @ std_lat.T)
            ratio = abs(np.linalg.det(std_lat)) / abs(np.linalg.det(lattice_rows(p)))
            assert ds["international"][0] == centring, (symbol, conv, ds["international"])
            # A lattice with more two-fold axes within a few degrees (cctbx lattice_symmetry,
            # whose delta is the angle between a row and its plane normal) is pseudo-symmetric
            # at the search's own tolerance: left out.
            reduced_uc = uctbx.unit_cell(p).niggli_cell()
            loose = lattice_symmetry.group(reduced_uc, max_delta=3.5).order_z()
            exact = lattice_symmetry.group(reduced_uc, max_delta=0.01).order_z()
            if conv is not listed and loose != exact:
                continue
            lines.append(" ".join([symbol] + [fmt(x) for x in p] + [fmt(x) for x in sp] +
                                  [ds["international"][0], str(int(round(ratio)))]))
    (FIXTURES / "conventional_cells.txt").write_text("\n".join(lines) + "\n")


def main():
    FIXTURES.mkdir(parents=True, exist_ok=True)
    rng = np.random.default_rng(SEED)
    write_niggli(rng)
    write_transforms(rng)
    write_derivatives(rng)
    write_zones(rng)
    write_conventional(rng)


if __name__ == "__main__":
    main()
