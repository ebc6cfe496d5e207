#!/usr/bin/python3
"""Distances of rutile TiO2 (P 42/m n m, a 4.5937, c 2.9587, O at x = 0.3048) up to 3 angstroms
from cctbx, for the bond-valence run test (tests/engine/fixtures/rutile_distances.txt):
one line per distinct distance: central atom, neighbour, distance (4 decimals), count.
Run: /usr/bin/python3 scripts/make_rutile_distance_fixture.py"""
import collections
import pathlib

from cctbx import crystal, xray
from cctbx.array_family import flex

symmetry = crystal.symmetry(unit_cell=(4.5937, 4.5937, 2.9587, 90, 90, 90), space_group_symbol="P 42/m n m")
structure = xray.structure(crystal_symmetry=symmetry, scatterers=flex.xray_scatterer(
    [xray.scatterer("Ti1", (0, 0, 0)), xray.scatterer("O1", (0.3048, 0.3048, 0))]))
asu = structure.pair_asu_table(distance_cutoff=3.0)
labels = structure.scatterers().extract_labels()
sites = structure.sites_frac()
counts = collections.Counter()
asu_mappings = asu.asu_mappings()
for i, row in enumerate(asu.table()):
    rt_i = asu_mappings.get_rt_mx(i, 0)
    for j, j_syms in row.items():
        for group in j_syms:
            for j_sym in group:
                op = rt_i.inverse().multiply(asu_mappings.get_rt_mx(j, j_sym))
                d = structure.unit_cell().distance(sites[i], op * sites[j])
                counts[(labels[i], labels[j], "%.4f" % d)] += 1
out = pathlib.Path(__file__).resolve().parent.parent / "tests/engine/fixtures/rutile_distances.txt"
with open(out, "w") as f:
    f.write("# rutile distances up to 3 A from cctbx: centre neighbour distance count\n")
    for (a, b, d), n in sorted(counts.items()):
        f.write(f"{a} {b} {d} {n}\n")
print(out.read_text())
