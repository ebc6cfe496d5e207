#!/usr/bin/python3
"""Writes tests/codes/fixtures/pbso4_site_codes.txt: the atoms of PbSO4 (Pnma) with the freedoms
cctbx's site symmetry leaves to each position and anisotropic displacement tensor.

Source: the structure file ../shared/data/pbso4/PbSO4-Wyckoff.cif (or the path given), read by
iotbx.cif; for each site the structure's site_symmetry_table() gives
site_constraints().n_independent_params() and adp_constraints().n_independent_params(), and a
basis of each: all_params() of every unit independent parameter less all_params() of zero
(positions x y z; u_star in the order 11 22 33 12 13 23, whose constraints are those of beta).

Line format:
  G hall_symbol_with_underscores
  A label x y z  S n  then n groups of three  U m  then m groups of six
Run from the repository root: /usr/bin/python3 scripts/make_pbso4_code_fixtures.py
"""
import os
import sys

import iotbx.cif

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CIF = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "..", "shared", "data", "pbso4", "PbSO4-Wyckoff.cif")
OUT = os.path.join(ROOT, "tests", "codes", "fixtures", "pbso4_site_codes.txt")


def fmt(v):
    v = 0.0 if abs(v) < 1e-12 else v
    return "%.10g" % v


def basis(constraints):
    # The positions carry a constant part (y = 1/4): directions are differences from zero.
    n = constraints.n_independent_params()
    zero = list(constraints.all_params([0.0] * n))
    rows = []
    for j in range(n):
        unit = [0.0] * n
        unit[j] = 1.0
        rows.append([a - b for a, b in zip(constraints.all_params(unit), zero)])
    return rows


def main():
    structures = iotbx.cif.reader(file_path=CIF).build_crystal_structures()
    xs = list(structures.values())[0]
    group = xs.space_group()
    lines = ["# PbSO4 sites and their position and beta freedoms: scripts/make_pbso4_code_fixtures.py (cctbx)",
             "G " + group.type().hall_symbol().strip().replace(" ", "_")]
    table = xs.site_symmetry_table()
    for i, sc in enumerate(xs.scatterers()):
        sym = table.get(i)
        site = sc.site
        pos = basis(sym.site_constraints())
        adp = basis(sym.adp_constraints())
        words = ["A", sc.label] + [fmt(v) for v in site] + ["S", str(len(pos))]
        for row in pos:
            words += [fmt(v) for v in row]
        words += ["U", str(len(adp))]
        for row in adp:
            words += [fmt(v) for v in row]
        lines.append(" ".join(words))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
