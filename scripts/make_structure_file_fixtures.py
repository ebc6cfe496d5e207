#!/usr/bin/python3
"""Writes tests/structure/fixtures/real_structures.txt: the structures of the real CIF and SHX
files in tests/structure/fixtures/ (copied unchanged from the shared reference data, but for
quoted_labels.cif, written for the tests) as two independent readers see them, for the
structure-file reader tests.

Sources, per column:
- CIF files: gemmi (python3-gemmi), gemmi.cif.read and make_small_structure_from_block: cell,
  the group from the block's symbol (find_spacegroup) and its order (len of its operations),
  its operators (rotation and translation of each), site label, element, fractional coordinates, occupancy, u_iso and the anisotropic U (U_cif).
  Site multiplicities are the distinct images of each site under those operations, modulo
  lattice translations (tolerance 1e-3). Every block is cross-checked against cctbx
  (iotbx.cif.reader ... build_crystal_structures): cell, labels, sites, occupancies and site
  multiplicities must agree; a block whose operator loop cctbx reads as another group than its
  symbol is noted and not cross-checked on multiplicities.
- SHX files: cctbx (python3-cctbx), cctbx.xray.structure.from_shelx: cell, group order
  (order_z) and operators (all_ops), scatterer labels, scattering types, sites, occupancies (free variables applied),
  u_iso (riding hydrogens resolved) or adptbx.u_star_as_u_cif, and site multiplicities.

Line layout:
  STRUCTURE <file> <mode> <block> <n_atoms> <group order> <adp: compare | none>
  CELL a b c alpha beta gamma
  OP r11 r12 r13 r21 r22 r23 r31 r32 r33 t1 t2 t3   (every operator of the group, centrings included)
  ATOM label element x y z occupancy multiplicity iso|ani u_iso u11 u22 u33 u12 u13 u23
Run: /usr/bin/python3 scripts/make_structure_file_fixtures.py
"""
import math
import os

import gemmi
import iotbx.cif
from cctbx import adptbx, sgtbx, xray

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "structure", "fixtures")
OUT = os.path.join(FIXTURES, "real_structures.txt")

# (file, name of the data block, block number as the reader counts it, compare ADPs, why)
CIF_CASES = [
    ("Cod_4115344.cif", "4115344", 1, True, "anisotropic loop before the atom loop"),
    ("P24Ru4H252C296S24N16.cif", "7008984", 1, True, "item names inside semicolon text fields"),
    ("cif_implicit_hydrogens_cod_1011130.cif", "1011130", 1, True, "an atom-site name inside a text field"),
    ("MultiStructure.cif", "72545-ICSD", 1, True, "first of two data blocks"),
    ("MultiStructure.cif", "56291-ICSD", 2, False, "second block; its B_ij loop is not read"),
    ("cu3182sup1.cif", "I", 1, True, "several data blocks, no blank lines, su in parentheses"),
    ("Cod_2100513.cif", "2100513", 1, True, "partial occupancies with su"),
    ("garnet.cif", "86350-ICSD", 1, True, "tabs and carriage returns"),
    ("V2O3.cif", "647605-ICSD", 1, True, "rhombohedral axes ('R -3 c R')"),
    ("Fe3O4.cif", "Fe3O4", 1, True, "P 1, a blank-only line ends the operator loop"),
    ("LiFePO4.cif", "VESTA_phase_1", 1, True, "P 1 with 28 atoms"),
    ("thpp.cif", "global", 1, True, "a single data_global block"),
    ("Cu7Te5.cif", "2040845", 1, True, "'P 4/n m m (origin choice 2)', longer than 20 characters"),
    ("Li10GeP2S12.cif", "VESTA_phase_1", 1, True, "origin choice 1 operators under a bare 'P 42/n m c'"),
    ("OneLineSymmP1.cif", "2002297", 1, True, "one unquoted operator on its item line"),
    ("Fe.cif", "53802-ICSD", 1, True, "96 operators numbered, tab-separated"),
    ("quoted_labels.cif", "quoted", 1, False, "atom labels and operator names with a quote inside their quotes"),
]
SHX_CASES = [
    ("thpp.ins", "LATT/SYMM, free variables, 10-word anisotropic atoms"),
    ("sucrose_p1.res", "LATT -1 without SYMM, riding hydrogens"),
    ("thpp_parts.res", "thpp.ins with its free variables over two FVAR lines, a PART with a sof, residual peaks"),
]


def write_thpp_parts():
    """thpp_parts.res: thpp.ins with the third free variable on a second FVAR line (N3 has code
    31), PART 1 21 over C9 (its 11.0 replaced by fv(2)) and two residual peaks after the atoms."""
    with open(os.path.join(FIXTURES, "thpp.ins")) as f:
        s = f.read()
    s = s.replace("FVAR 0.35838 0.87977 0.5", "FVAR 0.35838 0.87977\nFVAR 0.5")
    s = s.replace("C9    1", "PART 1 21\nC9    1", 1).replace("C4    1", "PART 0\nC4    1", 1)
    peaks = ("Q1    1   0.1000  0.2000  0.3000  11.00000  0.05    1.23\n"
             "Q2    1   0.3000  0.2000  0.1000  11.00000  0.05    0.98\n")
    s = s.replace("HKLF", peaks + "HKLF", 1)
    with open(os.path.join(FIXTURES, "thpp_parts.res"), "w") as f:
        f.write(s)


def listed_operators(block):
    """The block's operator list when it forms a group (no operator twice, closed), else None;
    cross-checked with cctbx.sgtbx built from the same texts."""
    xyz = list(block.find_values("_symmetry_equiv_pos_as_xyz")) or list(block.find_values("_space_group_symop_operation_xyz"))
    if not xyz:
        return None
    # cctbx reads every spelling of a translation (".5" too); gemmi takes its normal form.
    texts = [sgtbx.rt_mx(gemmi.cif.as_string(t).replace(" ", "")).as_xyz() for t in xyz]
    ops = [gemmi.Op(t).wrap() for t in texts]
    if len(set(o.triplet() for o in ops)) != len(ops):
        return None
    group = gemmi.GroupOps(ops)
    group.add_missing_elements()
    closure = [o.wrap() for o in group]
    if len(closure) != len(ops):
        return None
    sg = sgtbx.space_group()
    for t in texts:
        sg.expand_smx(t.replace(" ", ""))
    assert sg.order_z() == len(ops), (texts, sg.order_z())
    return ops


def reduce(x):
    return [v - math.floor(v) for v in x]


def same_site(a, b, tol=1.0e-3):
    return all(min(abs(p - q), 1.0 - abs(p - q)) < tol for p, q in zip(a, b))


def multiplicity(ops, site):
    images = []
    for op in ops:
        p = reduce(op.apply_to_xyz(list(site)))
        if not any(same_site(p, q) for q in images):
            images.append(p)
    return len(images)


def fmt(x):
    return "%.7g" % x


def cif_block(path, name, number, adp, why):
    doc = gemmi.cif.read(path)
    st = gemmi.make_small_structure_from_block(doc.find_block(name))
    block = doc.find_block(name)
    sg = st.find_spacegroup()
    notes = ["# %s block %s (%s): %s" % (os.path.basename(path), name, number, why)]
    if sg is None:
        # A symbol gemmi does not know: the group of the block's operator loop.
        xyz = block.find_values("_symmetry_equiv_pos_as_xyz") or block.find_values("_space_group_symop_operation_xyz")
        sg = gemmi.find_spacegroup_by_ops(gemmi.GroupOps([gemmi.Op(gemmi.cif.as_string(t)) for t in xyz]))
        notes.append("#   gemmi reads the symbol %r as no group: taken from the operator loop (%s)" % (st.spacegroup_hm, sg.xhm()))
    ops = list(sg.operations())
    listed = listed_operators(block)
    symbol_ops = set(o.wrap().triplet() for o in ops)
    if listed is not None and not all(o.triplet() in symbol_ops for o in listed):
        # The file means its operators: a symbol whose group does not hold them gives way.
        notes.append("#   the operators listed form a group the symbol %r does not hold: the group is theirs"
                     % st.spacegroup_hm)
        ops = listed
    cell = st.cell
    atoms = []
    for s in st.sites:
        aniso = s.aniso.nonzero()
        u = [s.aniso.u11, s.aniso.u22, s.aniso.u33, s.aniso.u12, s.aniso.u13, s.aniso.u23] if aniso else [0] * 6
        atoms.append((s.label, s.element.name, list(s.fract.tolist()), s.occ, multiplicity(ops, s.fract.tolist()),
                      "ani" if aniso else "iso", s.u_iso, u))

    xs = iotbx.cif.reader(file_path=path).build_crystal_structures()[name]
    uc = xs.unit_cell().parameters()
    assert all(abs(p - q) < 1e-6 for p, q in zip(uc, (cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma)))
    scs = xs.scatterers()
    assert len(scs) == len(atoms), (path, len(scs), len(atoms))
    order_agrees = xs.space_group().order_z() == len(ops)
    if not order_agrees:
        notes.append("#   cctbx builds this block's group from its operator loop (order %d); its symbol gives %d"
                     % (xs.space_group().order_z(), len(ops)))
    for sc, a in zip(scs, atoms):
        assert sc.label == a[0] and same_site(reduce(sc.site), reduce(a[2]), 1e-6), (path, sc.label)
        assert abs(sc.occupancy - a[3]) < 1e-6, (path, sc.label, sc.occupancy, a[3])
        if order_agrees:
            assert sc.multiplicity() == a[4], (path, sc.label, sc.multiplicity(), a[4])
    matrices = [[r / op.DEN for row in op.rot for r in row] + [t / op.DEN for t in op.tran] for op in ops]
    return notes, (os.path.basename(path), "cif", number, len(ops), adp,
                   (cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma), atoms, matrices)


def shx_file(path, why):
    with open(path) as f:
        # Residual peaks after the atoms are not strict SHELXL input to cctbx; it skips them.
        xs = xray.structure.from_shelx(file=f, strictly_shelxl=False)
    uc = xs.unit_cell()
    atoms = []
    for sc in xs.scatterers():
        if sc.flags.use_u_aniso():
            u = list(adptbx.u_star_as_u_cif(uc, sc.u_star))
            u = [u[0], u[1], u[2], u[3], u[4], u[5]]
            kind = "ani"
        else:
            u = [0] * 6
            kind = "iso"
        atoms.append((sc.label, sc.scattering_type, list(sc.site), sc.occupancy, sc.multiplicity(), kind,
                      sc.u_iso_or_equiv(uc), u))
    notes = ["# %s: %s" % (os.path.basename(path), why)]
    matrices = [list(op.r().as_double()) + list(op.t().as_double()) for op in xs.space_group().all_ops()]
    return notes, (os.path.basename(path), "shx", 1, xs.space_group().order_z(), True, uc.parameters(), atoms, matrices)


def main():
    write_thpp_parts()
    notes, cases = [], []
    for file, name, number, adp, why in CIF_CASES:
        n, c = cif_block(os.path.join(FIXTURES, file), name, number, adp, why)
        notes += n
        cases.append(c)
    for file, why in SHX_CASES:
        n, c = shx_file(os.path.join(FIXTURES, file), why)
        notes += n
        cases.append(c)
    with open(OUT, "w") as out:
        out.write("# Structures of the real files of this folder as independent readers see them:\n")
        out.write("# CIF by gemmi %s (cross-checked with cctbx), SHX by cctbx.\n" % gemmi.__version__)
        out.write("# Made by scripts/make_structure_file_fixtures.py; see it for the columns.\n")
        for n in notes:
            out.write(n + "\n")
        for file, mode, number, order, adp, cell, atoms, matrices in cases:
            out.write("STRUCTURE %s %s %d %d %d %s\n" % (file, mode, number, len(atoms), order,
                                                          "compare" if adp else "none"))
            out.write("CELL " + " ".join(fmt(v) for v in cell) + "\n")
            for m in matrices:
                out.write("OP " + " ".join(fmt(v) for v in m) + "\n")
            for label, element, x, occ, mult, kind, uiso, u in atoms:
                out.write("ATOM %s %s %s %s %d %s %s %s\n" % (label, element, " ".join(fmt(v) for v in x), fmt(occ),
                                                            mult, kind, fmt(uiso), " ".join(fmt(v) for v in u)))


if __name__ == "__main__":
    main()
