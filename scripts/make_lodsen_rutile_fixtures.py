#!/usr/bin/python3
"""Writes the rutile fixtures of tests/lodsen/fixtures: one structure in the three files Lodsen's
template imports (rutile.cif, rutile.ins, rutile.txt, the free-format keyword file) and
rutile_pattern.txt, pymatgen's X-ray powder pattern of it.

The structure: TiO2, P 42/m n m, a = 4.5937, c = 2.9587 angstrom, Ti on 2a (0 0 0), O on 4f
(x x 0) with x = 0.3048, Biso 0.5 for both. The CIF and the free-format file give occupancy 1;
the SHX file gives SHELX's site occupation factor, 10 + m/M, with m the site multiplicity and M
the group's order as pymatgen's symmetry analysis finds them. The SHX file's SYMM lines are the
group's proper operations but the identity (LATT 1 adds the inversion).

rutile_pattern.txt, one line per peak of pymatgen's XRDCalculator at Cu Ka1 (1.54056 angstrom,
Debye-Waller factor 0.5 for Ti and O) from 5 to 120 degrees 2theta:
  PEAK d two_theta intensity intensity_without_lp h k l
intensity scaled to 100 for the strongest peak; intensity_without_lp the intensity divided by
pymatgen's Lorentz-polarisation factor (1 + cos^2 2theta) / (sin^2 theta cos theta), scaled to
100 for its strongest; h k l the first index of the peak's family.
Run: /usr/bin/python3 scripts/make_lodsen_rutile_fixtures.py
"""
import math
import os
from fractions import Fraction

from pymatgen.analysis.diffraction.xrd import XRDCalculator
from pymatgen.core import Lattice, Structure
from pymatgen.symmetry.analyzer import SpacegroupAnalyzer

A, C, X, B = 4.5937, 2.9587, 0.3048, 0.5
LAMBDA = 1.54056
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "lodsen", "fixtures")

structure = Structure.from_spacegroup("P4_2/mnm", Lattice.tetragonal(A, C), ["Ti", "O"], [[0, 0, 0], [X, X, 0]])
analyzer = SpacegroupAnalyzer(structure, symprec=1e-4)
assert analyzer.get_space_group_number() == 136
order = len(analyzer.get_space_group_operations())
symmetrized = analyzer.get_symmetrized_structure()
multiplicity = {}
for sites in symmetrized.equivalent_sites:
    multiplicity[sites[0].species_string] = len(sites)
assert multiplicity == {"Ti": 2, "O": 4}, multiplicity


def xyz(op):
    words = []
    for row, t in zip(op.rotation_matrix, op.translation_vector):
        w = ""
        for k, name in enumerate("xyz"):
            r = int(round(row[k]))
            if r:
                w += ("+" if r > 0 and w else "") + ("-" if r < 0 else "") + name
        t = Fraction(float(t) % 1.0).limit_denominator(12)
        if t:
            w += "+" + str(t)
        words.append(w)
    return ",".join(words)


def det(m):
    return (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
            + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))


ops = analyzer.get_space_group_operations()
all_ops = [xyz(op) for op in ops]
proper = [xyz(op) for op in ops if det(op.rotation_matrix) > 0 and xyz(op) != "x,y,z"]
assert len(proper) == order // 2 - 1

u = B / (8 * math.pi ** 2)
with open(os.path.join(OUT, "rutile.cif"), "w") as f:
    f.write("data_rutile\n_chemical_name_common 'Rutile TiO2'\n")
    f.write(f"_cell_length_a {A}\n_cell_length_b {A}\n_cell_length_c {C}\n")
    f.write("_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n")
    f.write("_symmetry_space_group_name_H-M 'P 42/m n m'\n")
    f.write("loop_\n_symmetry_equiv_pos_as_xyz\n")
    for o in all_ops:
        f.write(f"'{o}'\n")
    f.write("loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
            "_atom_site_fract_z\n_atom_site_occupancy\n_atom_site_U_iso_or_equiv\n")
    f.write(f"Ti1 Ti 0 0 0 1 {u:.6f}\nO1 O {X} {X} 0 1 {u:.6f}\n")

with open(os.path.join(OUT, "rutile.ins"), "w") as f:
    f.write(f"TITL Rutile TiO2\nCELL {LAMBDA} {A} {A} {C} 90 90 90\nZERR 2 0.0001 0.0001 0.0001 0 0 0\nLATT 1\n")
    for o in proper:
        f.write(f"SYMM {o.upper()}\n")
    f.write("SFAC TI O\nUNIT 2 4\nFVAR 1.0\n")
    f.write(f"TI1 1 0.00000 0.00000 0.00000 {10 + multiplicity['Ti'] / order:.5f} {u:.6f}\n")
    f.write(f"O1 2 {X:.5f} {X:.5f} 0.00000 {10 + multiplicity['O'] / order:.5f} {u:.6f}\nEND\n")

with open(os.path.join(OUT, "rutile.txt"), "w") as f:
    f.write(f"title Rutile TiO2\ncell {A} {A} {C} 90 90 90\nspgr P 42/m n m\n")
    f.write(f"atom Ti1 Ti 0 0 0 {B} 1.0\natom O1 O {X} {X} 0 {B} 1.0\n")

pattern = XRDCalculator(wavelength=LAMBDA, debye_waller_factors={"Ti": B, "O": B}).get_pattern(
    structure, scaled=False, two_theta_range=(5, 120))
rows = []
for two_theta, intensity, hkls, d in zip(pattern.x, pattern.y, pattern.hkls, pattern.d_hkls):
    th = math.radians(two_theta / 2)
    lp = (1 + math.cos(2 * th) ** 2) / (math.sin(th) ** 2 * math.cos(th))
    rows.append((d, two_theta, intensity, intensity / lp, hkls[0]["hkl"]))
top = max(r[2] for r in rows)
top_free = max(r[3] for r in rows)
with open(os.path.join(OUT, "rutile_pattern.txt"), "w") as f:
    f.write("# pymatgen's X-ray pattern of rutile (tests/lodsen/fixtures/rutile.*) at Cu Ka1, made by\n")
    f.write("# scripts/make_lodsen_rutile_fixtures.py: PEAK d 2theta I I/LP h k l (I and I/LP scaled to 100)\n")
    for d, two_theta, intensity, free, hkl in rows:
        f.write(f"PEAK {d:.5f} {two_theta:.4f} {100 * intensity / top:.4f} {100 * free / top_free:.4f} "
                f"{hkl[0]} {hkl[1]} {hkl[-1]}\n")
