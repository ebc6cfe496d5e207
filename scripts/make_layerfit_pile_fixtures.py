#!/usr/bin/python3
"""Writes tests/stacking/fixtures/pile_positions.txt and checks pile_lfit.cif.

The model of tests/stacking/fixtures/pile.lfit (layer 1 centrosymmetric: Fe, O; layer 2: Si;
sequence 1 2 1 1 2 from the starting vector (0.1, 0, 0.3)) piled up with numpy: each layer's
origin is the previous one plus the stacking vector from the previous layer to it, each atom
sits at its position plus the origin (and, in the centrosymmetric layer, also at minus its
position plus the origin), and z is divided by the height (last origin z + starting z).
pile_positions.txt: "label x y z" per atom of the pile, in pile order, and "cell c'".
pile_lfit.cif is Layerfit's CIF of that input (committed, and compared byte for byte by
tests/stacking/layerfit_stack_files_test.cpp); gemmi must read it as P 1 with these atoms at
these positions within 1e-5.
Run from the repository root: /usr/bin/python3 scripts/make_layerfit_pile_fixtures.py
"""
from fractions import Fraction as F
from pathlib import Path

import gemmi
import numpy as np

FIX = Path(__file__).resolve().parent.parent / "tests/stacking/fixtures"

layers = {1: (True, [("Fe", (0.1, 0.2, 0.05)), ("O", (0.3, 0.1, 0.1))]),
          2: (False, [("Si", (0.05, 0.15, 0.02))])}
vec = {(1, 1): (F(1, 3), F(2, 3), 0.45), (1, 2): (F(2, 3), F(1, 3), 0.55),
       (2, 1): (0.25, 0.125, 0.6), (2, 2): (F(2, 3), F(1, 3), 0.5)}
seq = [1, 2, 1, 1, 2]
start = np.array([0.1, 0.0, 0.3])

origin = start.copy()
atoms = []
for k, layer in enumerate(seq, start=1):
    if k > 1:
        origin = origin + np.array([float(v) for v in vec[(seq[k - 2], layer)]])
    centro, sites = layers[layer]
    for j, (sym, x) in enumerate(sites, start=1):
        label = f"{sym}{j}_{layer}_{k}"
        atoms.append((label, sym, np.array(x) + origin))
        if centro:
            atoms.append((label + "c", sym, -np.array(x) + origin))
height = origin[2] + start[2]
atoms = [(l, s, np.array([x[0], x[1], x[2] / height])) for l, s, x in atoms]

st = gemmi.read_small_structure(str(FIX / "pile_lfit.cif"))
assert st.spacegroup_hm.strip() == "P 1", st.spacegroup_hm
assert len(st.sites) == len(atoms) == 14, len(st.sites)
for site, (label, sym, x) in zip(st.sites, atoms):
    assert site.label == label and site.type_symbol == sym, (site.label, label)
    got = np.array([site.fract.x, site.fract.y, site.fract.z])
    assert np.allclose(got, x, atol=1e-5, rtol=0), (label, got, x)
assert abs(st.cell.c - 2.05 * height) < 1e-4, st.cell.c

out = ["# made by scripts/make_layerfit_pile_fixtures.py\n", f"cell {2.05 * height:.6f}\n"]
out += [f"{label} {x[0]:.8f} {x[1]:.8f} {x[2]:.8f}\n" for label, _, x in atoms]
(FIX / "pile_positions.txt").write_text("".join(out))
