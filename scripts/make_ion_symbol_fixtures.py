#!/usr/bin/python3
"""Writes fluorite CIFs whose type symbols carry charges, and their X-ray F^2 from cctbx, for
tests/annealing/ion_symbols_test.cpp (run once):

    /usr/bin/python3 scripts/make_ion_symbol_fixtures.py

Crystallographic facts typed here: fluorite CaF2, F m -3 m, a = 5.4626 A, Ca 0 0 0, F 1/4 1/4 1/4.
The files differ only in the spelling of the type symbols: digits then sign ("Ca2+", "F1-"), sign
then digits ("Ca+2", "F-1"), and "Ca5+" (a charge no table holds) with "F-". The references are
cctbx's direct sums (xray.structure, it1992 form factors, no dispersion, the files' Uiso) with
the species cctbx's it1992 takes for each spelling when not exact: Ca2+ and F1- for the first two,
Ca and F1- for the third. Each file is read back with gemmi: its sites hold what was written.
Needs Debian's python3-cctbx and python3-gemmi.
"""
import os
import re

import gemmi
from cctbx import crystal, miller, xray
from cctbx.array_family import flex
from cctbx.eltbx import xray_scattering

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "annealing", "fixtures")
A = 5.4626
SITES = [("Ca1", (0.0, 0.0, 0.0), 0.008), ("F1", (0.25, 0.25, 0.25), 0.011)]
FILES = [("caf2_ions.cif", ("Ca2+", "F1-")), ("caf2_ions_sign_first.cif", ("Ca+2", "F-1")),
         ("caf2_unknown_charge.cif", ("Ca5+", "F-"))]
HKL = [(1, 1, 1), (2, 0, 0), (2, 2, 0), (3, 1, 1), (2, 2, 2), (4, 0, 0), (3, 3, 1), (4, 2, 0), (4, 2, 2), (5, 1, 1)]


def cctbx_type(spelling):
    m = re.fullmatch(r"([A-Za-z]+)([+-])(\d+)", spelling)  # sign first: cctbx reads digits first
    if m:
        spelling = m.group(1) + m.group(3) + m.group(2)
    return xray_scattering.it1992(spelling, False).label()


def cif(name, types):
    lines = [f"data_{name}", f"_cell_length_a {A:.4f}", f"_cell_length_b {A:.4f}", f"_cell_length_c {A:.4f}",
             "_cell_angle_alpha 90", "_cell_angle_beta 90", "_cell_angle_gamma 90",
             "_symmetry_space_group_name_H-M 'F m -3 m'", "loop_", "_atom_site_label", "_atom_site_type_symbol",
             "_atom_site_fract_x", "_atom_site_fract_y", "_atom_site_fract_z", "_atom_site_occupancy",
             "_atom_site_U_iso_or_equiv"]
    for (label, x, u), t in zip(SITES, types):
        lines.append(f"{label} {t} {x[0]:.4f} {x[1]:.4f} {x[2]:.4f} 1.0 {u:.4f}")
    return "\n".join(lines) + "\n"


def main():
    refs = ["# file  h k l  F^2 (cctbx direct sums; species as the script says)"]
    for name, types in FILES:
        text = cif(name[:-4], types)
        with open(os.path.join(FIXTURES, name), "w") as f:
            f.write(text)
        block = gemmi.cif.read_string(text).sole_block()
        assert list(block.find_loop("_atom_site_type_symbol")) == list(types)
        species = [cctbx_type(t) for t in types]
        cs = crystal.symmetry(unit_cell=(A, A, A, 90, 90, 90), space_group_symbol="F m -3 m")
        sc = flex.xray_scatterer([xray.scatterer(label=l, site=x, u=u, scattering_type=s)
                                  for (l, x, u), s in zip(SITES, species)])
        xs = xray.structure(crystal_symmetry=cs, scatterers=sc)
        xs.scattering_type_registry(table="it1992")
        ms = miller.set(cs, flex.miller_index(HKL), anomalous_flag=False)
        fc = ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().data()
        refs.append(f"# {name}: {' '.join(species)}")
        for h, f in zip(HKL, fc):
            refs.append(f"{name} {h[0]} {h[1]} {h[2]} {abs(f) ** 2:.4f}")
    with open(os.path.join(FIXTURES, "caf2_ions_f2.txt"), "w") as f:
        f.write("\n".join(refs) + "\n")


if __name__ == "__main__":
    main()
