#!/usr/bin/python3
"""Reference sites for the fourier peak tests: every symmetry-equivalent position of a few
models (cctbx sgtbx.sym_equiv_sites) and the site occupancy factor multiplicity/order
(cctbx site_symmetry). Writes tests/fourier/fixtures/peak_sites.txt.

Lines: "model <name> <hall-free symbol>", then per atom "atom <label> x y z occ n" followed by
n lines "equiv x y z" (positions reduced into [0, 1))."""
import os
from cctbx import crystal, sgtbx

MODELS = [
    ("p1bar", "P -1", (7.0, 8.0, 9.0, 90.0, 90.0, 90.0),
     [("A1", (0.0, 0.0, 0.0)), ("A2", (0.21, 0.32, 0.13)), ("A3", (0.62, 0.15, 0.37))]),
    ("p21c", "P 1 21/c 1", (6.5, 7.5, 8.5, 90.0, 105.0, 90.0),
     [("B1", (0.5, 0.5, 0.5)), ("B2", (0.12, 0.27, 0.33)), ("B3", (0.31, 0.08, 0.71)),
      ("B4", (0.77, 0.41, 0.09))]),
    ("pmmm", "P m m m", (6.0, 7.0, 8.0, 90.0, 90.0, 90.0),
     [("C1", (0.5, 0.0, 0.0)), ("C2", (0.23, 0.5, 0.31)), ("C3", (0.17, 0.29, 0.36))]),
]


def main():
    out = []
    for name, symbol, cell, sites in MODELS:
        cs = crystal.symmetry(unit_cell=cell, space_group_symbol=symbol)
        out.append(f"model {name} {symbol.replace(' ', '_')} " + " ".join(f"{c:.4f}" for c in cell))
        for label, x in sites:
            ss = cs.special_position_settings().site_symmetry(x)
            occ = ss.multiplicity() / cs.space_group().order_z()
            eq = sgtbx.sym_equiv_sites(ss).coordinates()
            out.append(f"atom {label} {x[0]:.6f} {x[1]:.6f} {x[2]:.6f} {occ:.6f} {len(eq)}")
            for e in eq:
                r = [c % 1.0 for c in e]
                out.append("equiv " + " ".join(f"{c:.6f}" for c in r))
    path = os.path.join(os.path.dirname(__file__), "..", "tests", "fourier", "fixtures", "peak_sites.txt")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
