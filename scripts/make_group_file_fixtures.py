#!/usr/bin/python3
"""Writes the structure files of centred groups and of shifted origins that Phasemill and Linkval
must read as their groups, with what cctbx says of each (tests/phasemill/fixtures/groups/).

SHX files (*.ins) of centred groups, made from real structures: the CIF files of
tests/structure/fixtures (read with gemmi) and a few well-known minerals and elements whose cells
and sites are written below from the literature (ICSD-style values, rounded), plus a few
made-up sites in groups no such structure covers (marked "made up"). Each structure is written
in several forms, each a way files in use list their SYMM lines:
  cctbx    iotbx.shelx.writer's own lines (cctbx's coset representatives);
  shifted  each representative moved by a centring vector drawn from a seeded generator, so the
           file holds other representatives of the same cosets, as International Tables or
           other programs print them;
  images   every operator of the group's non-inverted half, the centrings' own images included;
  gemmi    gemmi's operators of the same setting (its sym_ops), inverted ones included for a
           centrosymmetric group, with LATT of the same sign.
(anatase's CIF is in origin choice 1; its SHX files are in origin choice 2, as SHX files of
centrosymmetric groups have their origin on a centre.)
CIF files (*.cif) of GeO2 (quartz type), PdO and beryl whose operators are about another origin
than the reference setting's: cctbx's operators moved by the change of basis x,y,z+s (s below),
the sites moved with them; written once with the symbol and once with the operators alone.

groups.txt, from cctbx (sgtbx, python3-cctbx): per structure
  GROUP <structure> <IT number> <order>
  OP r11 r12 r13 r21 r22 r23 r31 r32 r33 t1 t2 t3   the group's operators in the setting the
      reader must give (the file's own setting; for a shifted origin the reference setting),
      translations in [0,1)
  SITE <label> <multiplicity>                        site multiplicity in the group
  FILE <name>                                        each file of the structure
Run: /usr/bin/python3 scripts/make_group_file_fixtures.py
"""
import os
import random

import gemmi
import iotbx.shelx.writer
from cctbx import crystal, sgtbx, xray
from cctbx.array_family import flex

from make_origin_choice_fixtures import op_lines

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
STRUCTURES = os.path.join(ROOT, "tests", "structure", "fixtures")
OUT = os.path.join(ROOT, "tests", "phasemill", "fixtures", "groups")

# Real structures from the committed CIF fixtures: file -> short name.
FIXTURE_CIFS = [
    ("Fe.cif", "fe"),
    ("anatase.cif", "anatase"),
    ("garnet.cif", "garnet"),
    ("cif_implicit_hydrogens_cod_1011130.cif", "cod1011130"),
    ("Cod_4115344.cif", "cod4115344"),
]

# name, cctbx symbol, cell, sites (label, element, x, y, z).
LITERATURE = [
    ("sphalerite", "F -4 3 m", (5.4093, 5.4093, 5.4093, 90, 90, 90),
     [("Zn1", "Zn", 0, 0, 0), ("S1", "S", 0.25, 0.25, 0.25)]),
    ("silicon", "F d -3 m :2", (5.4309, 5.4309, 5.4309, 90, 90, 90), [("Si1", "Si", 0.125, 0.125, 0.125)]),
    ("chalcopyrite", "I -4 2 d", (5.289, 5.289, 10.423, 90, 90, 90),
     [("Cu1", "Cu", 0, 0, 0), ("Fe1", "Fe", 0, 0, 0.5), ("S1", "S", 0.2574, 0.25, 0.125)]),
    ("uranium", "C m c m", (2.8537, 5.8695, 4.9548, 90, 90, 90), [("U1", "U", 0, 0.1025, 0.25)]),
    ("bi2te3", "R -3 m :H", (4.3835, 4.3835, 30.487, 90, 90, 120),
     [("Bi1", "Bi", 0, 0, 0.4001), ("Te1", "Te", 0, 0, 0), ("Te2", "Te", 0, 0, 0.2095)]),
    ("bafe2as2", "I 4/m m m", (3.9625, 3.9625, 13.0168, 90, 90, 90),
     [("Ba1", "Ba", 0, 0, 0), ("Fe1", "Fe", 0, 0.5, 0.25), ("As1", "As", 0, 0, 0.3545)]),
    # made up: groups no structure above covers.
    ("i212121", "I 21 21 21", (7.12, 8.34, 9.56, 90, 90, 90),
     [("Si1", "Si", 0.1213, 0.2317, 0.3391), ("O1", "O", 0.3109, 0.0712, 0.4133)]),
    ("fddd", "F d d d :2", (8.1, 9.2, 10.3, 90, 90, 90),
     [("S1", "S", 0.125, 0.125, 0.125), ("S2", "S", 0.2101, 0.0633, 0.0411)]),
    ("ama2", "A m a 2", (5.61, 7.22, 8.43, 90, 90, 90),
     [("Na1", "Na", 0, 0, 0.1), ("O1", "O", 0.25, 0.211, 0.323), ("O2", "O", 0.117, 0.313, 0.427)]),
    ("c2", "C 1 2 1", (9.1, 5.2, 7.3, 90, 101.5, 90), [("C1", "C", 0.111, 0.222, 0.333), ("N1", "N", 0, 0.41, 0)]),
    ("b112b", "B 1 1 2/b", (6.3, 7.4, 8.5, 90, 90, 95.5),
     [("K1", "K", 0, 0, 0), ("Cl1", "Cl", 0.213, 0.117, 0.311)]),
    ("i41", "I 41", (6.6, 6.6, 9.9, 90, 90, 90), [("P1", "P", 0, 0, 0.1), ("O1", "O", 0.213, 0.117, 0.211)]),
    ("r3", "R 3 :H", (7.7, 7.7, 9.9, 90, 90, 120), [("Ga1", "Ga", 0, 0, 0.0), ("N1", "N", 0.21, 0.13, 0.37)]),
]

# Shifted origins: name, cctbx symbol, cell, sites in the reference setting, change of basis.
SHIFTED = [
    ("geo2", "P 32 2 1", (4.985, 4.985, 5.648, 90, 90, 120),
     [("Ge1", "Ge", 0.4513, 0, 2.0 / 3), ("O1", "O", 0.3969, 0.3021, 0.7575)], "x,y,z+1/4"),
    ("pdo", "P 42/m m c", (3.043, 3.043, 5.337, 90, 90, 90),
     [("Pd1", "Pd", 0, 0.5, 0), ("O1", "O", 0, 0, 0.25)], "x,y,z+1/4"),
    ("beryl", "P 6/m c c", (9.21, 9.21, 9.19, 90, 90, 120),
     [("Al1", "Al", 1.0 / 3, 2.0 / 3, 0.25), ("Be1", "Be", 0.5, 0, 0.25), ("Si1", "Si", 0.3875, 0.1158, 0),
      ("O1", "O", 0.31, 0.2366, 0), ("O2", "O", 0.4988, 0.1455, 0.1453)], "x,y,z+1/4"),
]


def structure(symbol, cell, sites):
    cs = crystal.symmetry(unit_cell=cell, space_group_symbol=symbol)
    scatterers = flex.xray_scatterer(
        [xray.scatterer(label=l, site=(x, y, z), u=0.012, scattering_type=e) for l, e, x, y, z in sites])
    return xray.structure(crystal_symmetry=cs, scatterers=scatterers)


def from_fixture(name):
    doc = gemmi.cif.read(os.path.join(STRUCTURES, name))
    st = gemmi.make_small_structure_from_block(doc[0])
    c = st.cell
    hall = gemmi.find_spacegroup_by_name(st.spacegroup_hm).hall
    sites = [(s.label, s.element.name, s.fract.x, s.fract.y, s.fract.z) for s in st.sites]
    xs = structure("Hall: " + hall, (c.a, c.b, c.c, c.alpha, c.beta, c.gamma), sites)
    # An SHX file of a centrosymmetric group has its origin on a centre (anatase's CIF is in
    # origin choice 1): such a structure is written in the reference setting.
    if xs.space_group().is_centric() and not xs.space_group().is_origin_centric():
        xs = xs.change_basis(xs.space_group_info().change_of_basis_op_to_reference_setting())
    return xs


def reduced(op):
    """x,y,z text of an rt_mx with its translation in [0,1)."""
    return str(op.mod_positive())


def group_lines(name, group, xs_sites, sites_group):
    info = sgtbx.space_group_info(group=group)
    lines = ["GROUP %s %d %d" % (name, info.type().number(), group.order_z())] + op_lines(group)
    for label, site in xs_sites:
        lines.append("SITE %s %d" % (label, sgtbx.site_symmetry(sites_group.unit_cell(), group, site).multiplicity()))
    return lines


def shx_forms(xs, rng):
    """form -> text of the .ins file."""
    text = "".join(iotbx.shelx.writer.generator(xs, full_matrix_least_squares_cycles=4, sort_scatterers=False))
    lines = text.splitlines(keepends=True)
    at = next(k for k, l in enumerate(lines) if l.startswith("LATT")) + 1
    head = lines[:at]
    tail = [l for l in lines[at:] if not l.startswith("SYMM")]
    group = xs.space_group()
    ltr = list(group.ltr())
    smx = [group(0, 0, i) for i in range(group.n_smx())]

    def ins(symm):
        return "".join(head) + "".join("SYMM %s\n" % s for s in symm) + "".join(tail) + "END\n"

    def plus(op, t):
        return sgtbx.rt_mx(op.r(), op.t().plus(t.new_denominator(op.t().den())))

    forms = {"cctbx": text + "END\n"}
    forms["shifted"] = ins([str(plus(op, ltr[rng.randrange(len(ltr))])) for op in smx if not op.is_unit_mx()])
    forms["images"] = ins([reduced(plus(op, t)) for t in ltr for op in smx if not plus(op, t).is_unit_mx()])
    sg = gemmi.find_spacegroup_by_ops(gemmi.symops_from_hall(group.type().hall_symbol()))
    forms["gemmi"] = ins([o.triplet() for o in sg.operations().sym_ops if o.triplet() != "x,y,z"])
    return forms


def cif_text(name, symbol, cell, ops, sites):
    out = ["data_%s" % name]
    for k, v in zip(("a", "b", "c", "alpha", "beta", "gamma"), cell):
        out.append("_cell_length_%s %.4f" % (k, v) if k in "abc" else "_cell_angle_%s %.3f" % (k, v))
    if symbol:
        out.append("_symmetry_space_group_name_H-M '%s'" % symbol)
    out += ["loop_", "_symmetry_equiv_pos_as_xyz"] + ["'%s'" % o for o in ops]
    out += ["loop_", "_atom_site_label", "_atom_site_type_symbol", "_atom_site_fract_x", "_atom_site_fract_y",
            "_atom_site_fract_z", "_atom_site_U_iso_or_equiv"]
    for l, e, x, y, z in sites:
        out.append("%s %s %.5f %.5f %.5f 0.0100" % (l, e, x, y, z))
    return "\n".join(out) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        os.remove(os.path.join(OUT, f))
    rng = random.Random(183)
    refs = ["# Groups of the structure files in this folder as cctbx sees them;",
            "# made by scripts/make_group_file_fixtures.py (see it for the forms and columns)."]
    sources = [(short, from_fixture(f)) for f, short in FIXTURE_CIFS]
    sources += [(n, structure(s, c, sites)) for n, s, c, sites in LITERATURE]
    for short, xs in sources:
        group = xs.space_group()
        assert group.n_ltr() > 1, short
        refs += group_lines(short, group, [(s.label[:4], s.site) for s in xs.scatterers()], xs)
        for form, text in shx_forms(xs, rng).items():
            name = "%s_%s.ins" % (short, form)
            with open(os.path.join(OUT, name), "w") as f:
                f.write(text)
            refs.append("FILE " + name)
    for short, symbol, cell, sites, cb in SHIFTED:
        xs = structure(symbol, cell, sites)
        change = sgtbx.change_of_basis_op(cb)
        moved = xs.change_basis(change)
        ops = [reduced(op) for op in moved.space_group().all_ops()]
        info = sgtbx.space_group_info(group=moved.space_group())
        assert info.type().number() == xs.space_group_info().type().number()
        moved_sites = [(s.label, s.scattering_type, *s.site) for s in moved.scatterers()]
        refs += group_lines(short, xs.space_group(), [(s.label, s.site) for s in xs.scatterers()], xs)
        for form, sym in (("symbol", symbol), ("operators", "")):
            name = "%s_%s.cif" % (short, form)
            with open(os.path.join(OUT, name), "w") as f:
                f.write(cif_text(short, sym, cell, ops, moved_sites))
            refs.append("FILE " + name)
    with open(os.path.join(OUT, "groups.txt"), "w") as f:
        f.write("\n".join(refs) + "\n")


if __name__ == "__main__":
    main()
