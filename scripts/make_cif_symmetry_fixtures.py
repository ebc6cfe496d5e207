#!/usr/bin/python3
"""Writes small CIFs of anatase and magnesite, whose symmetry the CIF reader must take from the
file's own operators or cell, and their references, for tests/structure/cif_symmetry_test.cpp,
tests/annealing/cif_structure_factors_test.cpp and tests/phasemill/phasemill_program_test.cpp.

It also writes tests/chains/fixtures/anatase_f2_cu_ka1.txt, the F^2 of every anatase
reflection up to 2theta 120 degrees at Cu Ka1, for tests/chains/cif_to_calculation_test.cpp.

Usage: /usr/bin/python3 scripts/make_cif_symmetry_fixtures.py

Crystallographic facts typed here: anatase TiO2, I 41/a m d origin choice 1, a = 3.785,
c = 9.514 A, Ti 0 0 0, O 0 0 0.2081; magnesite MgCO3, R -3 c hexagonal axes, a = 4.6328,
c = 15.0129 A, Mg 0 0 0, C 0 0 1/4, O 0.2778 0 1/4.

Sources:
- operators: cctbx (Debian python3-cctbx) sgtbx.space_group_info("I 41/a m d :1"), all 32;
- magnesite on rhombohedral axes: cctbx's change of basis of the hexagonal setting to its
  primitive setting (R -3 c :R);
- multiplicities, atoms in the cell and shortest distances: cctbx's sites expanded to P1
  (xray.structure.expand_to_p1), distances by numpy over the lattice translations -3..3;
- F^2 of twelve anatase reflections: cctbx's direct sums (x-ray, it1992 form factors, the
  file's Uiso);
- F^2 at Cu Ka1 (1.54056 A): the same direct sums with it1992 form factors and the anomalous
  f', f'' of cctbx's Sasaki table (cctbx.eltbx.sasaki) at that wavelength, for the file's sites
  in origin choice 1 and, to show how far off a wrong origin lands, in origin choice 2;
- every file is read back with gemmi (Debian python3-gemmi): its operator and atom-site loops
  must hold what was written, whatever the quoting.
"""
import itertools
import os

import gemmi
import numpy as np
from cctbx import crystal, miller, sgtbx, xray
from cctbx.eltbx import sasaki
from cctbx.array_family import flex

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "structure", "fixtures")

ANATASE_CELL = (3.785, 3.785, 9.514, 90.0, 90.0, 90.0)
ANATASE_SITES = [("Ti1", "Ti", (0.0, 0.0, 0.0), 0.005), ("O1", "O", (0.0, 0.0, 0.2081), 0.008)]
MAGNESITE_CELL_HEX = (4.6328, 4.6328, 15.0129, 90.0, 90.0, 120.0)
MAGNESITE_SITES_HEX = [("Mg1", "Mg", (0.0, 0.0, 0.0), 0.006), ("C1", "C", (0.0, 0.0, 0.25), 0.006),
                       ("O1", "O", (0.2778, 0.0, 0.25), 0.008)]


def structure(cell, symbol, sites):
    cs = crystal.symmetry(unit_cell=cell, space_group_symbol=symbol)
    sc = flex.xray_scatterer([xray.scatterer(label=l, site=x, u=u, scattering_type=e) for l, e, x, u in sites])
    return xray.structure(crystal_symmetry=cs, scatterers=sc)


def operators(xs):
    ops = [op.mod_positive().as_xyz() for op in xs.space_group()]
    assert ops[0] == "x,y,z", ops[0]
    return ops


def cif_text(name, xs, symbol, ops, form, notes=False):
    """One block; form is how the operator values are written: bare, quoted, double, text
    (a semicolon text field each), alone (no id column and no symbol)."""
    uc = xs.unit_cell().parameters()
    out = [f"data_{name}", "_chemical_name_mineral " + name.split("_")[0]]
    if notes:
        out += ["_publ_section_comment", ";", "The sites were refined with _atom_site_fract_y fixed;",
                "fract_y 0 0 0 of the first site is set by symmetry.", ";",
                "# _atom_site_fract_y fixed by symmetry: fract_y 0 0 0"]
    for tag, v in zip(("_cell_length_a", "_cell_length_b", "_cell_length_c", "_cell_angle_alpha", "_cell_angle_beta",
                       "_cell_angle_gamma"), uc):
        out.append(f"{tag} {v:.5f}")
    if symbol and form != "alone":
        out.append(f"_symmetry_space_group_name_H-M '{symbol}'")
    out.append("loop_")
    if form == "alone":
        out.append("_space_group_symop_operation_xyz")
    else:
        out += ["_symmetry_equiv_pos_site_id", "_symmetry_equiv_pos_as_xyz"]
    for k, op in enumerate(ops, 1):
        if form == "alone":
            out.append(op)
        elif form == "bare":
            out.append(f"{k} {op}")
        elif form == "quoted":
            out.append(f"{k} '{op}'")
        elif form == "double":
            out.append(f'{k} "{op}"')
        elif form == "text":
            out += [f"{k}", ";", op, ";"]
    out += ["loop_", "_atom_site_label", "_atom_site_type_symbol", "_atom_site_fract_x", "_atom_site_fract_y",
            "_atom_site_fract_z", "_atom_site_U_iso_or_equiv", "_atom_site_occupancy"]
    for k, s in enumerate(xs.scatterers()):
        x = s.site
        if notes and k == 1:
            # A row over two lines with a comment between, naming atom-site values.
            out += [f"{s.label} {s.scattering_type} {x[0]:.6f} {x[1]:.6f}   # fract_y 0 0 0 by symmetry",
                    f"  {x[2]:.6f} {s.u_iso:.4f} 1"]
            continue
        out.append(f"{s.label} {s.scattering_type} {x[0]:.6f} {x[1]:.6f} {x[2]:.6f} {s.u_iso:.4f} 1")
    if notes:
        out += ["", "_refine_special_details", ";", " fract_y 0 0 0 and fract_z free", ";",
                "# fract_x 0.5 0.5 0.5 after the loop", "_journal_year 2000"]
    return "\n".join(out) + "\n"


def check_with_gemmi(path, ops, labels):
    block = gemmi.cif.read_file(path).sole_block()
    col = block.find_values("_symmetry_equiv_pos_as_xyz")
    if len(col) == 0:
        col = block.find_values("_space_group_symop_operation_xyz")
    got = [gemmi.cif.as_string(v).strip() for v in col]
    assert got == ops, (path, got[:3])
    assert list(block.find_values("_atom_site_label")) == labels, path


def shortest_distances(xs):
    """The shortest distance of each pair of elements over the P1 expansion."""
    p1 = xs.expand_to_p1()
    frac = np.array(p1.sites_frac())
    elements = [s.scattering_type for s in p1.scatterers()]
    orth = np.array(xs.unit_cell().orthogonalization_matrix()).reshape(3, 3)
    shifts = np.array(list(itertools.product(range(-3, 4), repeat=3)), dtype=float)
    best = {}
    for i, j in itertools.product(range(len(frac)), repeat=2):
        d = frac[j] - frac[i] + shifts
        r = np.linalg.norm(d @ orth.T, axis=1)
        r = r[r > 1e-4]
        key = tuple(sorted((elements[i], elements[j])))
        best[key] = min(best.get(key, 1e9), float(r.min()))
    return best


def references(name, xs, lines):
    order = xs.space_group().order_z()
    p1 = xs.expand_to_p1()
    lines.append(f"FILE {name} {order} {p1.scatterers().size()}")
    for s in xs.scatterers():
        m = s.multiplicity()
        lines.append(f"SITE {s.label} {m} {m / order:.6f}")
    for (a, b), d in sorted(shortest_distances(xs).items()):
        lines.append(f"DIST {a} {b} {d:.4f}")


CU_KA1 = 1.54056
CHAINS = os.path.join(HERE, "..", "tests", "chains", "fixtures")


def f2_at_cu_ka1(xs, indices):
    xs = xs.deep_copy_scatterers()
    xs.scattering_type_registry(table="it1992")
    for s in xs.scatterers():
        t = sasaki.table(s.scattering_type).at_angstrom(CU_KA1)
        s.fp, s.fdp = t.fp(), t.fdp()
    ms = miller.set(xs.crystal_symmetry(), indices, anomalous_flag=False)
    return [abs(f) ** 2 for f in ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().data()]


def write_cu_ka1_f2(anatase):
    """Key h >= k >= 0, l >= 0 (the 4/mmm Laue class); d down to 2theta = 120 degrees."""
    d_min = CU_KA1 / (2.0 * np.sin(np.radians(60.0)))
    ms = anatase.build_miller_set(anomalous_flag=False, d_min=d_min * 0.999)
    keys = sorted({(max(abs(h), abs(k)), min(abs(h), abs(k)), abs(l)) for h, k, l in ms.indices()})
    idx = flex.miller_index(keys)
    right = f2_at_cu_ka1(anatase, idx)
    wrong = f2_at_cu_ka1(structure(ANATASE_CELL, "I 41/a m d", ANATASE_SITES), idx)
    write_f2_table("anatase_f2_cu_ka1.txt",
                   ["# Written by scripts/make_cif_symmetry_fixtures.py from cctbx (see the script).",
                    "# anatase.cif at Cu Ka1 1.54056 A, 2theta <= 120: h k l d(A) F^2 (origin choice 1, the file's)",
                    "# F^2 (the same sites read in origin choice 2); it1992 f0, Sasaki f' f'', the file's Uiso"],
                   keys, anatase.unit_cell().d(idx), right, wrong)


def write_f2_table(name, head, keys, d, first, second):
    """tests/chains/fixtures/name: the head, then h k l d and two F^2 a line."""
    lines = list(head)
    for h, dh, a, b in zip(keys, d, first, second):
        lines.append(f"{h[0]} {h[1]} {h[2]} {dh:.6f} {a:.4f} {b:.4f}")
    os.makedirs(CHAINS, exist_ok=True)
    with open(os.path.join(CHAINS, name), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    written = []
    refs = ["# Written by scripts/make_cif_symmetry_fixtures.py from cctbx (see the script).",
            "# FILE name group-order atoms-in-cell; SITE label multiplicity multiplicity/order;",
            "# DIST element element shortest-distance(A); F2 h k l F^2 (x-ray, it1992, direct sums)"]

    anatase = structure(ANATASE_CELL, "I 41/a m d :1", ANATASE_SITES)
    ops = operators(anatase)
    assert len(ops) == 32
    for form, file, symbol in (("bare", "anatase.cif", "I 41/a m d"), ("quoted", "anatase_quoted.cif", "I 41/a m d"),
                               ("double", "anatase_double_quoted.cif", "I 41/a m d"),
                               ("text", "anatase_text_fields.cif", "I 41/a m d"),
                               ("alone", "anatase_operators_alone.cif", None),
                               ("bare", "anatase_notes.cif", "I 41/a m d")):
        path = os.path.join(FIXTURES, file)
        with open(path, "w") as f:
            f.write(cif_text("anatase_" + form, anatase, symbol, ops, form, notes=file == "anatase_notes.cif"))
        check_with_gemmi(path, ops, ["Ti1", "O1"])
        written.append(file)
    references("anatase", anatase, refs)
    write_cu_ka1_f2(anatase)
    # The same atoms in the symbol's default origin (choice 2) would be another structure.
    wrong = structure(ANATASE_CELL, "I 41/a m d", ANATASE_SITES)
    assert abs(shortest_distances(wrong)[("Ti", "Ti")] - shortest_distances(anatase)[("Ti", "Ti")]) > 0.1

    ms = anatase.build_miller_set(anomalous_flag=False, d_min=1.0)
    fc = anatase.structure_factors(d_min=1.0, algorithm="direct").f_calc()
    f2 = sorted(zip(fc.indices(), fc.data()), key=lambda t: (t[0][0] ** 2 + t[0][1] ** 2 + t[0][2] ** 2 * 0.16, t[0]))
    assert ms.size() == fc.size()
    taken = [(h, abs(f) ** 2) for h, f in f2 if abs(f) > 1.0][:12]
    assert len(taken) == 12
    for h, v in taken:
        refs.append(f"F2 {h[0]} {h[1]} {h[2]} {v:.4f}")

    hexagonal = structure(MAGNESITE_CELL_HEX, "R -3 c :H", MAGNESITE_SITES_HEX)
    cb = hexagonal.change_of_basis_op_to_primitive_setting()
    magnesite = hexagonal.change_basis(cb)
    assert str(magnesite.space_group_info()) == "R -3 c :R"
    mags = os.path.join(FIXTURES, "magnesite_rhombohedral.cif")
    uc = magnesite.unit_cell().parameters()
    lines = ["data_magnesite", "_chemical_name_mineral magnesite"]
    for tag, v in zip(("_cell_length_a", "_cell_length_b", "_cell_length_c", "_cell_angle_alpha", "_cell_angle_beta",
                       "_cell_angle_gamma"), uc):
        lines.append(f"{tag} {v:.5f}")
    lines += ["_symmetry_space_group_name_H-M 'R -3 c'", "loop_", "_atom_site_label", "_atom_site_type_symbol",
              "_atom_site_fract_x", "_atom_site_fract_y", "_atom_site_fract_z", "_atom_site_U_iso_or_equiv"]
    for s in magnesite.scatterers():
        x = [v - np.floor(v + 1e-9) for v in s.site]
        lines.append(f"{s.label} {s.scattering_type} {x[0]:.6f} {x[1]:.6f} {x[2]:.6f} {s.u_iso:.4f}")
    with open(mags, "w") as f:
        f.write("\n".join(lines) + "\n")
    block = gemmi.cif.read_file(mags).sole_block()
    assert list(block.find_values("_atom_site_label")) == ["Mg1", "C1", "O1"]
    written.append("magnesite_rhombohedral.cif")
    references("magnesite", magnesite, refs)

    with open(os.path.join(FIXTURES, "cif_symmetry_references.txt"), "w") as f:
        f.write("\n".join(refs) + "\n")
    print("wrote", ", ".join(written), "and cif_symmetry_references.txt")


if __name__ == "__main__":
    main()
