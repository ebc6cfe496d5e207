#!/usr/bin/python3
"""Reference for the peaks-on-atoms test: atoms given outside the cell, as structure files give
them, and map peaks in [0, 1); for each atom and peak the shortest distance from the atom to any
symmetry equivalent of the peak, lattice translations included (cctbx
sgtbx.min_sym_equiv_distance_info). Writes tests/crystal/fixtures/peak_atom_distances.txt.

Lines: "cell a b c alpha beta gamma", "hall <Hall symbol, blanks as _>", "atom label symbol x y z",
"peak x y z height", then "distance atom peak d" (1-based numbers, d in angstrom)."""
import os
from cctbx import crystal, sgtbx

CELL = (6.5, 7.5, 8.5, 90.0, 105.0, 90.0)
SYMBOL = "P 1 21/c 1"
ATOMS = [("O1", "O", (-0.12, 0.27, 0.33)), ("Fe1", "Fe", (1.31, 0.08, -0.29)),
         ("Na1", "Na", (0.77, -0.59, 1.09)), ("C1", "C", (0.5, 0.5, 0.5))]
# Peaks near an image of O1 (the screw axis), of Fe1 (the centre), on Na1 as reduced, on no
# atom, and near an image of C1 (the glide plane).
PEAKS = [(0.125, 0.77, 0.17, 9.0), (0.69, 0.926, 0.29, 8.0), (0.772, 0.41, 0.09, 7.0),
         (0.4, 0.15, 0.6, 6.0), (0.5, 0.003, 0.0, 5.0)]


def main():
    cs = crystal.symmetry(unit_cell=CELL, space_group_symbol=SYMBOL)
    hall = cs.space_group_info().type().hall_symbol().strip()
    out = ["cell " + " ".join(f"{c:.4f}" for c in CELL), "hall " + hall.replace(" ", "_")]
    out += [f"atom {label} {symbol} {x[0]:.4f} {x[1]:.4f} {x[2]:.4f}" for label, symbol, x in ATOMS]
    out += [f"peak {p[0]:.4f} {p[1]:.4f} {p[2]:.4f} {p[3]:.1f}" for p in PEAKS]
    for a, (_, _, x) in enumerate(ATOMS, 1):
        for p, peak in enumerate(PEAKS, 1):
            # No snapping to a special position: the peak stands where the map put it.
            site = cs.special_position_settings(min_distance_sym_equiv=0.0).site_symmetry(peak[:3])
            d = sgtbx.min_sym_equiv_distance_info(sgtbx.sym_equiv_sites(site), x).dist()
            out.append(f"distance {a} {p} {d:.5f}")
    path = os.path.join(os.path.dirname(__file__), "..", "tests", "crystal", "fixtures", "peak_atom_distances.txt")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
