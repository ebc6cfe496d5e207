#!/usr/bin/python3
"""Writes the CIF-reader benchmark's files.
  make_cif_bench_file.py OUTPUT.cif   the multi-block CIF: 21 data blocks, each a real block of the
      files in tests/structure/fixtures/ (copied from the shared reference data), in a fixed order
      and renamed data_b01 ... data_b21 so that no two share a name; about 270 KB.
  make_cif_bench_file.py --si OUTPUT.cif   a small high-symmetry file: silicon, Fd-3m origin
      choice 2, a = 5.431 A, Si on 8a (1/8,1/8,1/8), with all 192 operators of the group listed;
      the operators are gemmi's (python3-gemmi, SpaceGroup('F d -3 m:2').operations()).
  make_cif_bench_file.py --many SYMBOL N OUTPUT.cif   a cubic high-symmetry file of N atoms in the
      group SYMBOL (gemmi's H-M name, e.g. 'F m -3 m', 'I a -3 d'), a = 12 A, every operator of the
      group listed (gemmi's, as above), the atoms on general positions of a fixed congruential
      sequence, O, Si, Al and Mg in turn: a read whose site multiplicities weigh every operator.
  make_cif_bench_file.py --special SYMBOL N OUTPUT.cif   as --many, but every second atom on a
      special position: x,0,0, then x,x,x, then 0,y,z, then x,x,z in turn (the same sequence gives
      x, y and z), a read where many operators keep an atom in place.
  make_cif_bench_file.py --kvf SYMBOL N OUTPUT.kvf   the atoms of --many as a kvf file (CELL,
      SPGR and ATOM lines of x, y, z, Biso and Occ): the kvf reader's share of the benchmark.
  make_cif_bench_file.py --shx SYMBOL N OUTPUT.ins   the same as a SHELX file, every operator of
      the group but the identity a SYMM line (LATT -1), each atom an isotropic atom line.
Run with /usr/bin/python3.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "structure", "fixtures")
# The larger real single-block files first, then smaller ones, cycled in this order.
SOURCES = ["Cod_2100513.cif", "P24Ru4H252C296S24N16.cif", "Cod_4115344.cif", "cif_implicit_hydrogens_cod_1011130.cif",
           "Cu7Te5.cif", "garnet.cif", "thpp.cif"]
BLOCKS = 21


def block_text(name):
    with open(os.path.join(FIXTURES, name), newline="") as f:
        text = f.read().replace("\r\n", "\n")
    # The one data block of the file, from its data_ line on.
    start = re.search(r"^data_\S*", text, re.M)
    return text[start.start():]


def multi_block():
    out = []
    for k in range(BLOCKS):
        body = block_text(SOURCES[k % len(SOURCES)])
        out.append(re.sub(r"^data_\S*", "data_b%02d" % (k + 1), body, count=1, flags=re.M))
    return "\n".join(out)


def silicon():
    import gemmi
    ops = [op.triplet() for op in gemmi.SpaceGroup("F d -3 m:2").operations()]
    lines = ["data_Si", "_chemical_formula_sum 'Si'", "_cell_length_a 5.431", "_cell_length_b 5.431",
             "_cell_length_c 5.431", "_cell_angle_alpha 90", "_cell_angle_beta 90", "_cell_angle_gamma 90",
             "_symmetry_space_group_name_H-M 'F d -3 m'", "_space_group_IT_number 227", "loop_",
             "_symmetry_equiv_pos_site_id", "_symmetry_equiv_pos_as_xyz"]
    lines += ["%d '%s'" % (k + 1, op) for k, op in enumerate(ops)]
    lines += ["loop_", "_atom_site_label", "_atom_site_type_symbol", "_atom_site_fract_x", "_atom_site_fract_y",
              "_atom_site_fract_z", "_atom_site_occupancy", "_atom_site_U_iso_or_equiv",
              "Si1 Si 0.125 0.125 0.125 1.0 0.0060"]
    return "\n".join(lines) + "\n"


def many_atoms(symbol, count, special=False):
    import gemmi
    group = gemmi.SpaceGroup(symbol)
    ops = [op.triplet() for op in group.operations()]
    lines = ["data_many", "_cell_length_a 12", "_cell_length_b 12", "_cell_length_c 12", "_cell_angle_alpha 90",
             "_cell_angle_beta 90", "_cell_angle_gamma 90", "_symmetry_space_group_name_H-M '%s'" % group.hm,
             "_space_group_IT_number %d" % group.number, "loop_", "_symmetry_equiv_pos_site_id",
             "_symmetry_equiv_pos_as_xyz"]
    lines += ["%d '%s'" % (k + 1, op) for k, op in enumerate(ops)]
    lines += ["loop_", "_atom_site_label", "_atom_site_type_symbol", "_atom_site_fract_x", "_atom_site_fract_y",
              "_atom_site_fract_z", "_atom_site_occupancy", "_atom_site_U_iso_or_equiv"]
    x = 12345
    types = ["O", "Si", "Al", "Mg"]
    for k in range(count):
        xyz = []
        for _ in range(3):
            x = (x * 1103515245 + 12345) % 2**31
            xyz.append(0.02 + 0.96 * x / 2**31)
        if special and k % 2 == 1:
            x_, y_, z_ = xyz
            xyz = [[x_, 0.0, 0.0], [x_, x_, x_], [0.0, y_, z_], [x_, x_, z_]][(k // 2) % 4]
        t = types[k % len(types)]
        lines.append("%s%d %s %.5f %.5f %.5f 1.0 0.0100" % (t, k + 1, t, *xyz))
    return "\n".join(lines) + "\n"


def sites(count):
    """The atoms of --many: type and general position of each, the same congruential sequence."""
    x = 12345
    types = ["O", "Si", "Al", "Mg"]
    out = []
    for k in range(count):
        xyz = []
        for _ in range(3):
            x = (x * 1103515245 + 12345) % 2**31
            xyz.append(0.02 + 0.96 * x / 2**31)
        out.append((types[k % len(types)], xyz))
    return out


def kvf_file(symbol, count):
    import gemmi
    group = gemmi.SpaceGroup(symbol)
    lines = ["TITLE many atoms", "CELL 12 12 12 90 90 90", "SPGR %s" % group.hm]
    lines += ["ATOM %s%d %s %.5f %.5f %.5f 0.79 1.0" % (t, k + 1, t, *xyz) for k, (t, xyz) in enumerate(sites(count))]
    return "\n".join(lines) + "\n"


def shx_file(symbol, count):
    import gemmi
    group = gemmi.SpaceGroup(symbol)
    ops = [op.triplet().upper() for op in group.operations()][1:]
    types = ["O", "SI", "AL", "MG"]
    lines = ["TITL many atoms", "CELL 0.71073 12 12 12 90 90 90", "LATT -1"]
    lines += ["SYMM %s" % op for op in ops]
    lines += ["SFAC " + " ".join(types), "FVAR 1.0"]
    lines += ["%s%d %d %.5f %.5f %.5f 11.0 0.0100" % (t, k + 1, types.index(t.upper()) + 1, *xyz)
              for k, (t, xyz) in enumerate(sites(count))]
    return "\n".join(lines + ["END"]) + "\n"


def main():
    if sys.argv[1] in ("--many", "--special"):
        text = many_atoms(sys.argv[2], int(sys.argv[3]), sys.argv[1] == "--special")
    elif sys.argv[1] in ("--kvf", "--shx"):
        text = (kvf_file if sys.argv[1] == "--kvf" else shx_file)(sys.argv[2], int(sys.argv[3]))
    else:
        text = silicon() if sys.argv[1] == "--si" else multi_block()
    with open(sys.argv[-1], "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
