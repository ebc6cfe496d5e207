#!/usr/bin/python3
"""Writes tests/engine/fixtures/site_codes.txt: for every Wyckoff position of every setting of
the 230 space groups, a representative point and the freedoms its site symmetry leaves to the
position and to the anisotropic displacement tensor (beta).

Sources: the settings and their Hall symbols from cctbx.sgtbx.space_group_symbol_iterator();
the positions from the wyckoff_table() of each setting's space_group_info, each special
operator applied to the generic point (0.1357, 0.2913, 0.4071) and reduced into [0, 1); the
site symmetry from cctbx.sgtbx.site_symmetry on a compatible unit cell: the rotation part of its
special operator (the projector onto the allowed displacements) and a basis of its
adp_constraints (all_params of each unit independent parameter; u_star order 11 22 33 12 13 23,
the order and the linear constraints of beta).

Line format:
  G number hall_symbol_with_underscores
  S letter x y z  P r11 r12 r13 r21 r22 r23 r31 r32 r33  B n  then n groups of six components
Run: /usr/bin/python3 scripts/make_site_code_fixtures.py
"""
import os

from cctbx import sgtbx

GENERIC = (0.1357, 0.2913, 0.4071)
MIN_DISTANCE = 0.01  # angstrom: only points on the site count as its images


def reduced(x):
    out = []
    for v in x:
        v = v - int(v // 1)
        if abs(v - 1.0) < 1e-9 or abs(v) < 1e-9:
            v = 0.0
        out.append(v)
    return out


def fmt(v):
    v = 0.0 if abs(v) < 1e-12 else v
    return "%.10g" % v


def main():
    lines = ["# Wyckoff sites and their position and beta freedoms: scripts/make_site_code_fixtures.py (cctbx)"]
    for symbols in sgtbx.space_group_symbol_iterator():
        number = symbols.number()
        hall = symbols.hall().strip()
        info = sgtbx.space_group_info(group=sgtbx.space_group(hall))
        group = info.group()
        cell = info.any_compatible_unit_cell(volume=1000)
        lines.append("G %d %s" % (number, hall.replace(" ", "_")))
        table = info.wyckoff_table()
        for i in range(table.size()):
            position = table.position(i)
            site = reduced(position.special_op() * GENERIC)
            symmetry = sgtbx.site_symmetry(cell, group, site, MIN_DISTANCE, True)
            r = symmetry.special_op().r().as_double()
            adp = symmetry.adp_constraints()
            n = adp.n_independent_params()
            basis = []
            for j in range(n):
                unit = [1.0 if k == j else 0.0 for k in range(n)]
                basis.extend(adp.all_params(unit))
            lines.append("S %s %s P %s B %d %s" % (position.letter(), " ".join(fmt(v) for v in site),
                                                  " ".join(fmt(v) for v in r), n,
                                                  " ".join(fmt(v) for v in basis)))
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "tests", "engine", "fixtures", "site_codes.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
