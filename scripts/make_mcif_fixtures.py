#!/usr/bin/python3
"""Writes tests/magnetic/fixtures/mcif_reference.txt: what the magnetic CIF files of
tests/magnetic/fixtures/mcif/ describe, worked out independently of the library.

- The operators are read from each file with gemmi's CIF parser (either item dialect), every
  operation combined with every centring, and the group analysed here with exact fractions:
  the multiplicity, the type (1 no time reversal, 3 primed rotations, 4 anti-translations),
  the lattice translations and anti-translations, and the centring kind (2 an inversion
  without time reversal at the origin, 0 one elsewhere, 1 none).
- Where pymatgen reads the file as a magnetic structure, spglib's get_magnetic_symmetry_dataset
  on that structure must give the same multiplicity and type (and its BNS number the file's),
  and the number of pymatgen's sites must equal the sum of the multiplicities below.
- Per site: the orbit size under the whole group modulo integer translations, the moment along
  the crystal axes after the file's symmetry constraint (pymatgen's moments, taken back to
  crystal-axis components, where it reads the file), and the number of moment components the
  site symmetry leaves free (the null space of M - 1 over the site stabiliser, M the moment
  matrix, time reversal included).
Lines: F file / G multiplicity type centrings anti-centrings centring_kind "bns" /
       S label mult free mx my mz. Files refused by the library's reader are marked R.
- W: the committed output of the library's writer for NiO (written_NiO.mcif), parsed with gemmi,
  holds the operators, sites and moments of the file it was written from: W file operators sites.
"""
import os
import warnings
from fractions import Fraction as Fr

import gemmi
import numpy as np

warnings.filterwarnings("ignore")
HERE = os.path.dirname(os.path.abspath(__file__))
FIX = os.path.join(HERE, "..", "tests", "magnetic", "fixtures")
FILES = ["magnetic.example.NiO.mcif", "magnetic.ncl.example.GdB4.mcif", "LaMnO3_magnetic.mcif",
         "Mn3Ge_IR2.mcif", "magnetic.disordered.example.CuMnO2.mcif",
         "magnetic.incommensurate.example.Cr.mcif"]


def parse_op(text):
    """x,y,z text -> (R integer 3x3 tuple, t fractions)."""
    rows, tr = [], []
    for expr in text.split(","):
        expr = expr.replace(" ", "")
        coef = {"x": 0, "y": 0, "z": 0}
        const = Fr(0)
        i, sign = 0, 1
        term = ""
        for ch in expr + "+":
            if ch in "+-" and term:
                if term[-1] in "xyz":
                    c = term[:-1]
                    coef[term[-1]] += sign * (int(c) if c else 1)
                else:
                    const += sign * Fr(term)
                term = ""
                sign = 1 if ch == "+" else -1
            elif ch in "+-":
                sign = 1 if ch == "+" else -1
            else:
                term += ch
        rows.append((coef["x"], coef["y"], coef["z"]))
        tr.append(const)
    return tuple(rows), tuple(tr)


def moment_op(text):
    r, _ = parse_op(text.replace("m", ""))
    return r


def mod1(t):
    return tuple(x - (x.numerator // x.denominator) for x in t)


def loop(block, *names):
    for name in names:
        col = block.find_values(name)
        if len(col):
            return [gemmi.cif.as_string(v) for v in col]
    return []


def read_ops(block):
    ops = loop(block, "_space_group_symop.magn_operation_xyz", "_space_group_symop_magn_operation.xyz")
    moms = loop(block, "_space_group_symop.magn_operation_mxmymz")
    cens = loop(block, "_space_group_symop.magn_centering_xyz", "_space_group_symop_magn_centering.xyz") or ["x,y,z,+1"]
    out = []
    for i, o in enumerate(ops):
        o = o.strip()
        xyz, t = o.rsplit(",", 1)
        R, tr = parse_op(xyz)
        theta = int(t)
        M = moment_op(moms[i]) if moms else tuple(tuple(theta * int(round(np.linalg.det(np.array(R)))) * e for e in row) for row in R)
        out.append((R, tr, theta, M))
    full = []
    for c in cens:
        c = c.strip()
        xyz, t = c.rsplit(",", 1)
        _, v = parse_op(xyz)
        tc = int(t)
        for R, tr, theta, M in out:
            full.append((R, mod1(tuple(a + b for a, b in zip(tr, v))), theta * tc,
                         tuple(tuple(tc * e for e in row) for row in M)))
    return full


def apply(R, t, x):
    return tuple(sum(Fr(R[i][j]) * x[j] for j in range(3)) + t[i] for i in range(3))


def analyse(full):
    I = ((1, 0, 0), (0, 1, 0), (0, 0, 1))
    mI = tuple(tuple(-e for e in row) for row in I)
    lat = [t for R, t, th, M in full if R == I and th == 1 and any(t)]
    anti = [t for R, t, th, M in full if R == I and th == -1]
    typ = 1
    if any(th == -1 for _, _, th, _ in full):
        typ = 3
    if anti:
        typ = 4
    lattice = set([(Fr(0),) * 3] + [mod1(t) for t in lat])
    kind = 1
    for R, t, th, M in full:
        if R == mI and th == 1:
            if mod1(t) in lattice:
                kind = 2
                break
            kind = 0
    return len(full), typ, len(lat) + 1, len(anti), kind


def site_info(full, x):
    """Orbit size and free moment components; positions compared within 1e-3 modulo 1, as the
    files write thirds to five decimals."""
    x = np.array([float(v.split("(")[0]) for v in x])
    def close(a, b):
        d = a - b
        return np.allclose(d - np.round(d), 0, atol=1e-3)
    orbit, rows = [], []
    for R, t, th, M in full:
        y = np.array(R, dtype=float) @ x + np.array([float(v) for v in t])
        if not any(close(y, p) for p in orbit):
            orbit.append(y)
        if close(y, x):
            rows.append(np.array(M, dtype=float) - np.eye(3))
    free = 3 - np.linalg.matrix_rank(np.vstack(rows), tol=1e-6)
    return len(orbit), free


def value(text):
    text = text.split("(")[0]
    return float(text)


def main():
    lines = ["# Written by scripts/make_mcif_fixtures.py; do not edit."]
    for name in FILES:
        path = os.path.join(FIX, "mcif", name)
        with open(path, "rb") as f:  # a stray byte outside ASCII (an en dash) in a citation
            block = gemmi.cif.read_string(f.read().decode("latin-1").encode("ascii", "replace").decode()).sole_block()
        lines.append("F " + name)
        full = read_ops(block)
        if not full:
            lines.append("R no operators of a commensurate group")
            continue
        mult, typ, ncen, nanti, kind = analyse(full)
        bns = (block.find_value("_space_group.magn_number_BNS") or block.find_value("_space_group_magn.number_BNS") or "?")
        bns = gemmi.cif.as_string(bns)
        lines.append(f'G {mult} {typ} {ncen} {nanti} {kind} "{bns}"')
        labels = loop(block, "_atom_site_label")
        xs = [loop(block, "_atom_site_fract_" + c) for c in "xyz"]
        mlab = loop(block, "_atom_site_moment_label", "_atom_site_moment.label")
        mcomp = [loop(block, "_atom_site_moment_crystalaxis_" + c, "_atom_site_moment.crystalaxis_" + c) for c in "xyz"]
        clab = loop(block, "_magnetic_atom_site_moment_symmetry_constraints_label")
        ctext = loop(block, "_atom_site_magnetic_moment_symmetry_constraints_mxmymz")
        total = 0
        sites = {}
        for i, lab in enumerate(labels):
            x = [value(xs[k][i]) for k in range(3)]
            m, free = site_info(full, [xs[k][i] for k in range(3)])
            total += m
            mom = np.zeros(3)
            if lab in mlab:
                j = mlab.index(lab)
                mom = np.array([value(mcomp[k][j]) for k in range(3)])
            if lab in clab:
                C = np.array(moment_op(ctext[clab.index(lab)]), dtype=float)
                mom = C @ mom
            sites[lab] = (np.array(x), mom)
            lines.append(f"S {lab} {m} {free} {mom[0]:.5f} {mom[1]:.5f} {mom[2]:.5f}")
        check_pymatgen(path, mult, typ, bns, total, sites)
    lines += check_written("written_NiO.mcif", "magnetic.example.NiO.mcif")
    with open(os.path.join(FIX, "mcif_reference.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def read_block(path):
    with open(path, "rb") as f:  # a stray byte outside ASCII (an en dash) in a citation
        return gemmi.cif.read_string(f.read().decode("latin-1").encode("ascii", "replace").decode()).sole_block()


def check_written(written, source):
    """The library's writer output (committed; the test checks that the writer still makes it)
    parsed with gemmi: the same operators as the source file, modulo integer translations, and
    the same sites and moments."""
    w = read_block(os.path.join(FIX, written))
    src = read_block(os.path.join(FIX, "mcif", source))
    ops_w = loop(w, "_space_group.magn_symop_operation_xyz")
    moms_w = loop(w, "_space_group.magn_symop_operation_mxmymz")
    got = set()
    for o, m in zip(ops_w, moms_w):
        xyz, t = o.rsplit(",", 1)
        R, tr = parse_op(xyz)
        got.add((R, mod1(tr), int(t), moment_op(m)))
    want = set((R, mod1(t), th, M) for R, t, th, M in read_ops(src))
    assert got == want, (written, len(got), len(want))
    assert loop(w, "_atom_site_label") == loop(src, "_atom_site_label")
    for c in "xyz":
        a = [value(v) for v in loop(w, "_atom_site_fract_" + c)]
        b = [value(v) for v in loop(src, "_atom_site_fract_" + c)]
        assert np.allclose(a, b, atol=1e-5), (written, c)
    assert loop(w, "_atom_site_moment_label") == loop(src, "_atom_site_moment_label")
    for c in "xyz":
        a = [value(v) for v in loop(w, "_atom_site_moment_crystalaxis_" + c)]
        b = [value(v) for v in loop(src, "_atom_site_moment_crystalaxis_" + c)]
        assert np.allclose(a, b, atol=1e-5), (written, c)
    return [f"W {written} {len(ops_w)} {len(loop(w, '_atom_site_label'))}"]


def check_pymatgen(path, mult, typ, bns, total, sites):
    import spglib
    from pymatgen.io.cif import CifParser
    try:
        s = CifParser(path).get_structures(primitive=False)[0]
    except NotImplementedError:
        return  # disordered or incommensurate: pymatgen does not read it
    assert len(s) == total, (path, len(s), total)
    lat = s.lattice.matrix
    moments = np.array([np.array(m.moment) for m in s.site_properties["magmom"]])
    ds = spglib.get_magnetic_symmetry_dataset((lat, s.frac_coords, [sp.Z for sp in s.species], moments), symprec=1e-3)
    assert len(ds["rotations"]) == mult, (path, len(ds["rotations"]), mult)
    assert ds["msg_type"] == typ, (path, ds["msg_type"], typ)
    assert spglib.get_magnetic_spacegroup_type(ds["uni_number"])["bns_number"] == bns, path
    # pymatgen's Cartesian moments back to components along the unit cell axes.
    axes = lat / np.linalg.norm(lat, axis=1)[:, None]
    for lab, (x, ref) in sites.items():
        for site, m in zip(s, moments):
            d = site.frac_coords - x
            if np.allclose(d - np.round(d), 0, atol=1e-4):
                crys = np.linalg.solve(axes.T, m)
                assert np.allclose(crys, ref, atol=1e-3), (path, lab, crys, ref)
                break
        else:
            raise AssertionError((path, lab, "no pymatgen site"))


if __name__ == "__main__":
    main()
