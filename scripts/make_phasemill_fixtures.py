#!/usr/bin/python3
"""Writes tests/phasemill/fixtures/phasemill_references.txt: what a control file made from the
real CIF files of tests/structure/fixtures/ must hold per phase, as gemmi sees those files.

Sources, per column (gemmi, python3-gemmi; make_small_structure_from_block on the first block):
- CELL: st.cell a b c alpha beta gamma.
- OP: the operations of gemmi.find_spacegroup_by_name(st.spacegroup_hm), centrings included,
  translations reduced to [0, 1).
- ATOM label6 element x y z occ biso nt b11 b22 b33 b12 b13 b23:
  label cut to 6 characters; element name; fractional coordinates; occ / (1 +
  cell.is_special_position(fract, 0.1)) after st.setup_cell_images(); for a site without anisotropic U: biso = 8 pi^2 u_iso, 1.0
  when below 0.005, nt 0 and zero betas; with it: biso 0, nt 2 and beta_ij = 2 pi^2 a*_i a*_j U_ij
  from site.aniso and cell.reciprocal().
Line layout: FILE <name> <number of atoms>, then CELL, OP and ATOM lines.
Run: /usr/bin/python3 scripts/make_phasemill_fixtures.py
"""
import math
import os

import gemmi

HERE = os.path.dirname(os.path.abspath(__file__))
STRUCTURES = os.path.join(HERE, "..", "tests", "structure", "fixtures")
OUT = os.path.join(HERE, "..", "tests", "phasemill", "fixtures", "phasemill_references.txt")

# Images of a site closer than this (angstrom) make it special.
Special_Distance = 0.1

FILES = ["Cod_2100513.cif", "garnet.cif", "cif_implicit_hydrogens_cod_1011130.cif", "Cod_4115344.cif"]


def g(x):
    return "%.8g" % x


def reference(name):
    doc = gemmi.cif.read(os.path.join(STRUCTURES, name))
    st = gemmi.make_small_structure_from_block(doc[0])
    st.setup_cell_images()
    cell = st.cell
    sg = gemmi.find_spacegroup_by_name(st.spacegroup_hm)
    lines = ["FILE %s %d" % (name, len(st.sites)),
             "CELL " + " ".join(g(v) for v in (cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma))]
    for op in sg.operations():
        rot = [r // op.DEN for row in op.rot for r in row]
        tr = [(t % op.DEN) / op.DEN for t in op.tran]
        lines.append("OP " + " ".join(str(r) for r in rot) + " " + " ".join(g(t) for t in tr))
    rec = cell.reciprocal()
    astar = (rec.a, rec.b, rec.c)
    pairs = ((0, 0), (1, 1), (2, 2), (0, 1), (0, 2), (1, 2))
    for s in st.sites:
        occ = s.occ / (1 + cell.is_special_position(s.fract, Special_Distance))
        if s.aniso.nonzero():
            u = (s.aniso.u11, s.aniso.u22, s.aniso.u33, s.aniso.u12, s.aniso.u13, s.aniso.u23)
            beta = [2 * math.pi ** 2 * astar[i] * astar[j] * uij for (i, j), uij in zip(pairs, u)]
            biso, nt = 0.0, 2
        else:
            b = 8 * math.pi ** 2 * s.u_iso
            biso, nt, beta = (1.0 if b < 0.005 else b), 0, [0.0] * 6
        lines.append("ATOM %s %s %s %s %s %d %s" % (s.label[:6], s.element.name,
                                                     " ".join(g(v) for v in s.fract.tolist()), g(occ), g(biso), nt,
                                                     " ".join(g(v) for v in beta)))
    return lines


def main():
    out = ["# Phases of a control file made from these CIF files, as gemmi reads them;",
           "# made by scripts/make_phasemill_fixtures.py (see it for the columns)."]
    for name in FILES:
        out += reference(name)
    with open(OUT, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
