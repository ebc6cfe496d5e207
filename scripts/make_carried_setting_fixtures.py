#!/usr/bin/python3
"""Writes tests/phasemill/fixtures/carried/: CIF files of invented structures on axes and about an
origin that no table symbol names (cctbx's change_basis of the structure by a change of basis
with a shift), each with its whole operator list and no symbol, and carried.txt: per file its
sites as the file gives them, for tests/phasemill/carried_settings_test.cpp.

Source: cctbx (python3-cctbx) sgtbx and xray: xray.structure.change_basis, the operators of
space_group().all_ops() written by as_xyz().

Lines of carried.txt:
  FILE name
  SITE label x y z      (the file's fractional coordinates)

Run: /usr/bin/python3 scripts/make_carried_setting_fixtures.py
"""
from pathlib import Path

from cctbx import crystal, sgtbx, xray
from cctbx.array_family import flex

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests/phasemill/fixtures/carried"

# (name, symbol, cell, change of basis x' = ..., sites): sheared axes (det 1) and an origin moved by
# a vector with unequal parts (some a table setting moved only), so that an origin with its parts in the
# wrong order or sign shows.
CASES = [
    ("p21c_diag", "P 1 21/c 1", (6.1, 7.3, 8.2, 90, 103.5, 90), "x+y+1/8,y+1/4,z",
     [("Fe1", "Fe", (0.1234, 0.2111, 0.3321)), ("O1", "O", (0.4012, 0.0871, 0.1702))]),
    ("p212121_diag", "P 21 21 21", (5.1, 6.2, 7.3, 90, 90, 90), "x+1/4,y+z+1/8,z",
     [("C1", "C", (0.11, 0.23, 0.37)), ("N1", "N", (0.41, 0.07, 0.19))]),
    ("c2_diag", "C 1 2 1", (7.2, 5.4, 6.1, 90, 97.0, 90), "x,y+1/4,x+z+1/8",
     [("Si1", "Si", (0.0, 0.31, 0.0)), ("O1", "O", (0.27, 0.12, 0.34))]),
    ("c2_sheared_b", "C 1 2 1", (7.2, 5.4, 6.1, 90, 97.0, 90), "x,x+y+1/4,z+1/8",
     [("Si1", "Si", (0.0, 0.31, 0.0)), ("O1", "O", (0.27, 0.12, 0.34))]),
    ("pnma_diag", "P n m a", (8.48, 5.40, 6.96, 90, 90, 90), "x+y+1/8,y+1/4,z",
     [("Pb1", "Pb", (0.1879, 0.25, 0.1670)), ("O1", "O", (0.0811, 0.0272, 0.3086))]),
    # Axes sheared by a coefficient 2, whose operators have entries up to 8 and rows summing to 11.
    ("p42mnm_shear2", "P 42/m n m", (4.59, 4.59, 2.96, 90, 90, 90), "x+2*y,y,z+1/8",
     [("Ti1", "Ti", (0.0, 0.0, 0.0)), ("O1", "O", (0.3053, 0.3053, 0.0))]),
    ("r3m_shear2", "R -3 m :H", (4.76, 4.76, 12.99, 90, 90, 120), "x+2*y,y,z+1/4",
     [("Al1", "Al", (0.0, 0.0, 0.3521)), ("O1", "O", (0.3064, 0.0, 0.25))]),
    ("p63mmc_shear2", "P 63/m m c", (3.19, 3.19, 5.19, 90, 90, 120), "x+2*y,y,z+1/8",
     [("Ga1", "Ga", (1 / 3, 2 / 3, 0.0)), ("N1", "N", (1 / 3, 2 / 3, 0.377))]),
    ("fm3m_shear2", "F m -3 m", (5.64, 5.64, 5.64, 90, 90, 90), "x+2*y,y,z+1/4",
     [("Na1", "Na", (0.0, 0.0, 0.0)), ("Cl1", "Cl", (0.5, 0.5, 0.5))]),
]

# Sheared along two axes: rotation rows summing to 19, past what the readers take; not in
# carried.txt, as the readers refuse them.
TOO_FAR = [
    ("p63mmc_shear22", "P 63/m m c", (3.19, 3.19, 5.19, 90, 90, 120), "x+2*y+2*z,y,z",
     [("Ga1", "Ga", (1 / 3, 2 / 3, 0.0)), ("N1", "N", (1 / 3, 2 / 3, 0.377))]),
]


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    refs = ["# The files' own sites of the CIF files here; made by scripts/make_carried_setting_fixtures.py."]
    for name, symbol, cell, change, sites in CASES + TOO_FAR:
        cs = crystal.symmetry(unit_cell=cell, space_group_symbol=symbol)
        scatterers = flex.xray_scatterer([xray.scatterer(label=l, site=x, u=0.01, scattering_type=e) for l, e, x in sites])
        xs = xray.structure(crystal_symmetry=cs, scatterers=scatterers).change_basis(sgtbx.change_of_basis_op(sgtbx.rt_mx(change, r_den=12, t_den=144)))
        out = ["data_" + name]
        for tag, v in zip(("_cell_length_a", "_cell_length_b", "_cell_length_c", "_cell_angle_alpha",
                           "_cell_angle_beta", "_cell_angle_gamma"), xs.unit_cell().parameters()):
            out.append("%s %.5f" % (tag, v))
        out += ["loop_", "_symmetry_equiv_pos_as_xyz"]
        out += ["'%s'" % op.mod_positive().as_xyz().replace("*", "") for op in xs.space_group().all_ops()]
        out += ["loop_", "_atom_site_label", "_atom_site_type_symbol", "_atom_site_fract_x", "_atom_site_fract_y",
                "_atom_site_fract_z", "_atom_site_U_iso_or_equiv"]
        listed = (name, symbol, cell, change, sites) in CASES
        if listed:
            refs.append("FILE %s.cif" % name)
        for sc in xs.scatterers():
            x = tuple(v - int(v // 1) for v in sc.site)  # inside the cell
            out.append("%s %s %.6f %.6f %.6f 0.0100" % ((sc.label, sc.scattering_type) + x))
            if listed:
                refs.append("SITE %s %.6f %.6f %.6f" % ((sc.label,) + x))
        (OUT / (name + ".cif")).write_text("\n".join(out) + "\n")
    (OUT / "carried.txt").write_text("\n".join(refs) + "\n")


if __name__ == "__main__":
    main()
