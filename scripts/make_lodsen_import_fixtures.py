#!/usr/bin/python3
"""Writes tests/lodsen/fixtures/import_references.txt: what the editor's structure importers must
put into the job for real CIF and SHX files, as gemmi and cctbx see them, and the synthetic SHX
file tests/lodsen/fixtures/fdd2_latt.ins (LATT -4 with three SYMM lines).

Sources, per line kind:
- FILE <name> <atoms>: the file (tests/structure/fixtures, else tests/lodsen/fixtures).
- CELL a b c alpha beta gamma: gemmi (make_small_structure_from_block on the first block) for a
  CIF; the CELL line for an SHX file.
- OP r11 .. r33 t1 t2 t3: the operations of gemmi.find_spacegroup_by_ops of the group the
  file's operators close to (a CIF's operator loop; an SHX file's SYMM lines, "-x,-y,-z" for a
  positive LATT and the centring of |LATT|), translations in [0, 1).
- ATOM label6 element x y z occ biso nt b11 b22 b33 b12 b13 b23 (CIF): gemmi's site; occ = occupancy
  x n / M with n the multiplicity cctbx's site symmetry gives (crystal.special_position_settings
  of the group above) and M the group's order; biso = 8 pi^2 u_iso without anisotropic U, else
  0 with nt 2 and beta_ij = 2 pi^2 a*_i a*_j U_ij from gemmi's aniso and reciprocal cell.
- SITE label x y z ueq (thpp.ins): the coordinates of gemmi's site of thpp.cif (the refined
  structure), the equivalent U of cctbx's reading of thpp.ins (xray.structure.from_shelx,
  u_iso_or_equiv).
- FCALC h k l f2 (PbSO4-Wyckoff.cif): cctbx's |F|^2 (direct sums) of the file's sites with the
  IT1992 form factors and Sasaki's f', f'' at Cu Ka1 (1.54056 angstrom), for every reflection of
  the asymmetric unit to 2theta = 120 degrees.
Run: /usr/bin/python3 scripts/make_lodsen_import_fixtures.py
"""
import math
import os

import gemmi
from cctbx import crystal, miller, sgtbx, uctbx, xray
from cctbx.array_family import flex
from cctbx.eltbx import sasaki

HERE = os.path.dirname(os.path.abspath(__file__))
STRUCTURES = os.path.join(HERE, "..", "tests", "structure", "fixtures")
FIXTURES = os.path.join(HERE, "..", "tests", "lodsen", "fixtures")
OUT = os.path.join(FIXTURES, "import_references.txt")

CIFS = ["PbSO4-Wyckoff.cif", "LiFePO4.cif", "garnet.cif", "V2O3.cif", "Fe3O4.cif", "Cod_4115344.cif",
        "cu3182sup1.cif"]
CU_KA1 = 1.54056
SHX = [("thpp.ins", "thpp.cif"), ("sucrose_p1.res", None), ("fdd2_latt.ins", None)]

FDD2 = """TITL synthetic F d d 2 with LATT -4 and three SYMM lines
CELL 1.54056 11.0 12.0 6.0 90 90 90
LATT -4
SYMM -X,-Y,Z
SYMM 1/4+X,1/4-Y,1/4+Z
SYMM 1/4-X,1/4+Y,1/4+Z
SFAC C O
UNIT 32 16
FVAR 1.0
C1    1     0.10000  0.20000  0.30000  11.00000  0.02000
O1    2     0.00000  0.00000  0.15000  10.50000  0.02500
HKLF 4
END
"""


def g(x):
    return "%.8g" % x


def path_of(name):
    p = os.path.join(STRUCTURES, name)
    return p if os.path.exists(p) else os.path.join(FIXTURES, name)


def group_lines(ops):
    group = gemmi.GroupOps([gemmi.Op(t) for t in ops])
    group.add_missing_elements()
    sg = gemmi.find_spacegroup_by_ops(group)
    assert sg is not None, ops
    lines = []
    for op in sg.operations():
        rot = [r // op.DEN for row in op.rot for r in row]
        tr = [(t % op.DEN) / op.DEN for t in op.tran]
        lines.append("OP " + " ".join(str(r) for r in rot) + " " + " ".join(g(t) for t in tr))
    return sg, lines


def cif_operators(block):
    xyz = list(block.find_values("_symmetry_equiv_pos_as_xyz")) or list(
        block.find_values("_space_group_symop_operation_xyz"))
    return [sgtbx.rt_mx(gemmi.cif.as_string(t).replace(" ", "")).as_xyz() for t in xyz]


def cif_reference(name):
    doc = gemmi.cif.read(path_of(name))
    block = doc.sole_block() if len(doc) == 1 else doc[0]
    st = gemmi.make_small_structure_from_block(block)
    cell = st.cell
    sg, ops = group_lines(cif_operators(block))
    info = sgtbx.space_group_info(group=sgtbx.space_group(sg.hall))
    symmetry = crystal.symmetry(unit_cell=uctbx.unit_cell((cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma)),
                                space_group_info=info)
    special = symmetry.special_position_settings(min_distance_sym_equiv=0.01)
    order = info.group().order_z()
    rec = cell.reciprocal()
    astar = (rec.a, rec.b, rec.c)
    pairs = ((0, 0), (1, 1), (2, 2), (0, 1), (0, 2), (1, 2))
    lines = ["FILE %s %d" % (name, len(st.sites)),
             "CELL " + " ".join(g(v) for v in (cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma))] + ops
    for s in st.sites:
        n = special.site_symmetry(s.fract.tolist()).multiplicity()
        occ = s.occ * n / order
        if s.aniso.nonzero():
            u = (s.aniso.u11, s.aniso.u22, s.aniso.u33, s.aniso.u12, s.aniso.u13, s.aniso.u23)
            beta = [2 * math.pi ** 2 * astar[i] * astar[j] * uij for (i, j), uij in zip(pairs, u)]
            biso, nt = 0.0, 2
        else:
            biso, nt, beta = 8 * math.pi ** 2 * s.u_iso, 0, [0.0] * 6
        lines.append("ATOM %s %s %s %s %s %d %s" % (s.label[:6], s.element.name, " ".join(g(v) for v in s.fract.tolist()), g(occ), g(biso),
                                                  nt, " ".join(g(v) for v in beta)))
    if name == "PbSO4-Wyckoff.cif":
        lines += pbso4_fcalc(st, symmetry)
    return lines


def pbso4_fcalc(st, symmetry):
    """Every reflection of the asymmetric unit (mmm: h, k, l >= 0) to 2theta = 120 degrees at Cu Ka1."""
    scatterers = flex.xray_scatterer([xray.scatterer(label=s.label, site=s.fract.tolist(), u=s.u_iso, occupancy=s.occ,
                                                     scattering_type=s.element.name) for s in st.sites])
    structure = xray.structure(special_position_settings=symmetry.special_position_settings(), scatterers=scatterers)
    structure.scattering_type_registry(table="it1992")
    for s in structure.scatterers():
        t = sasaki.table(s.scattering_type).at_angstrom(CU_KA1)
        s.fp, s.fdp = t.fp(), t.fdp()
    d_min = CU_KA1 / (2.0 * math.sin(math.radians(60.0)))
    ms = miller.build_set(crystal_symmetry=structure.crystal_symmetry(), anomalous_flag=False, d_min=d_min * 0.999)
    f = ms.structure_factors_from_scatterers(structure, algorithm="direct").f_calc()
    return ["FCALC %d %d %d %s" % (abs(h[0]), abs(h[1]), abs(h[2]), g(abs(v) ** 2)) for h, v in zip(f.indices(), f.data())]


def shx_operators(path):
    latt, symm = 1, []
    with open(path) as fh:
        for line in fh:
            words = line.split()
            if not words:
                continue
            key = words[0].upper()
            if key == "LATT":
                latt = int(words[1])
            elif key == "SYMM":
                symm.append(line.split(None, 1)[1].strip().replace(" ", "").lower())
    centring = {1: [], 2: ["x+1/2,y+1/2,z+1/2"], 3: ["x+2/3,y+1/3,z+1/3", "x+1/3,y+2/3,z+2/3"],
                4: ["x,y+1/2,z+1/2", "x+1/2,y,z+1/2", "x+1/2,y+1/2,z"], 5: ["x,y+1/2,z+1/2"],
                6: ["x+1/2,y,z+1/2"], 7: ["x+1/2,y+1/2,z"]}[abs(latt)]
    ops = ["x,y,z"] + [sgtbx.rt_mx(t).as_xyz() for t in symm] + centring
    return ops + (["-x,-y,-z"] if latt > 0 else [])


def shx_reference(name, cif):
    path = path_of(name)
    with open(path) as fh:
        cell = next(l.split()[2:8] for l in fh if l.upper().startswith("CELL"))
    _, ops = group_lines(shx_operators(path))
    lines = ["FILE %s 0" % name, "CELL " + " ".join(g(float(v)) for v in cell)] + ops
    if cif:
        # The refined CIF moved the U values by a few per cent: they are checked against the
        # equivalent U cctbx computes from the file itself.
        with open(path) as fh:
            xs = xray.structure.from_shelx(file=fh)
        ueq = {sc.label.upper(): sc.u_iso_or_equiv(xs.unit_cell()) for sc in xs.scatterers()}
        st = gemmi.make_small_structure_from_block(gemmi.cif.read(path_of(cif))[0])
        for s in st.sites:
            lines.append("SITE %s %s %s" % (s.label, " ".join(g(v) for v in s.fract.tolist()), g(ueq[s.label.upper()])))
    return lines


def main():
    with open(os.path.join(FIXTURES, "fdd2_latt.ins"), "w") as fh:
        fh.write(FDD2)
    out = ["# The job the editor's importers must make of these files, as gemmi and cctbx read them;",
           "# made by scripts/make_lodsen_import_fixtures.py (see it for the line kinds)."]
    for name in CIFS:
        out += cif_reference(name)
    for name, cif in SHX:
        out += shx_reference(name, cif)
    with open(OUT, "w") as fh:
        fh.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
