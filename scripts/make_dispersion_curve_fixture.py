#!/usr/bin/python3
"""Writes tests/crystal/fixtures/dispersion_curves_reference.txt: f' and f'' of every element at
wavelengths between the tube lines and on both sides of every absorption edge from 0.1 to 5
Angstrom, straight from the sources the dispersion curves are made of (run by hand, once):

    /usr/bin/python3 scripts/make_dispersion_curve_fixture.py

Sources (the same choice per element and range as scripts/make_dispersion_curves.py):
    sasaki  cctbx.eltbx.sasaki table(label).at_angstrom(lambda), Li to Bi and U, 0.1 to 2.89 A
    henke   cctbx.eltbx.henke  table(label).at_angstrom(lambda), beyond Sasaki's range up to
            5 A, and for H, He and Po to Pa from 0.413281 A
    kissel  xraylib Fi(Z, E), -Fii(Z, E) at E = hc/lambda: H, He and Po to Pa below 0.413281 A,
            Np to Bk everywhere
Edges: xraylib's EdgeEnergy of the K, L1, L2 and L3 shells; the points lie 0.003 A on either
side of each edge (the tables place an edge a little differently, never by that much), and
between the tube lines (1.3, 1.0, 0.95, 0.96 ...).

Rows: Z, lambda (Angstrom), source, f', f'' (electrons).

Also writes tests/annealing/fixtures/dispersion_reference.txt, the few values the annealing
library's tests use: symbol, lambda, source, f', f''.
"""

from pathlib import Path

import xraylib
from cctbx.eltbx import henke, sasaki, tiny_pse

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests/crystal/fixtures/dispersion_curves_reference.txt"
# The few values the structure-factor tests of the annealing library take (Gransim and Heatwalk):
# symbol, wavelength; Fe at 1.3 A lies between the Cu and Mo lines.
ANNEALING_OUT = ROOT / "tests/annealing/fixtures/dispersion_reference.txt"
ANNEALING_CASES = [("Fe", 1.54059), ("O", 1.54059), ("Fe", 0.70932), ("O", 0.70932), ("Fe", 0.71), ("Fe", 1.3),
                   ("Pb", 0.95), ("Pb", 0.96)]
HC_KEV_ANGSTROM = 12.398419843320026
SASAKI_Z = set(range(3, 84)) | {92}
SASAKI_LAST, HENKE_FIRST = 2.89, 0.413281

GRID = [0.15, 0.2, 0.3, 0.35, 0.45, 0.5, 0.6, 0.8, 0.9, 0.95, 0.96, 1.0, 1.1, 1.2, 1.3, 1.4, 1.45, 1.7,
        1.8, 2.0, 2.1, 2.5, 2.7, 3.0, 3.5, 4.0, 4.5, 4.9]
SHELLS = (xraylib.K_SHELL, xraylib.L1_SHELL, xraylib.L2_SHELL, xraylib.L3_SHELL)


def source(z, w):
    if z in SASAKI_Z:
        return "sasaki" if w <= SASAKI_LAST else "henke"
    if z <= 2 or 84 <= z <= 91:
        return "henke" if w >= HENKE_FIRST else "kissel"
    return "kissel"


def reference(z, w):
    """f' and f'' of atomic number z at w from the source the curves use there (the other
    fixture scripts hand these to cctbx)."""
    return value(z, w, source(z, w))


def value(z, w, kind):
    if kind == "kissel":
        e = HC_KEV_ANGSTROM / w
        return xraylib.Fi(z, e), -xraylib.Fii(z, e)
    t = (sasaki if kind == "sasaki" else henke).table(tiny_pse.table(z).symbol())
    v = t.at_angstrom(w)
    assert v.is_valid(), (z, w, kind)
    return v.fp(), v.fdp()


def main():
    lines = ["# Z lambda(A) source f' f'' (electrons); written by scripts/make_dispersion_curve_fixture.py"]
    for z in range(1, 98):
        points = set(GRID)
        for shell in SHELLS:
            try:
                e = xraylib.EdgeEnergy(z, shell)
            except ValueError:
                continue
            if e <= 0:
                continue
            edge = HC_KEV_ANGSTROM / e
            for w in (edge - 0.003, edge + 0.003):
                if 0.1 < w < 5.0:
                    points.add(round(w, 6))
        for w in sorted(points):
            kind = source(z, w)
            # A point this close to where the source changes compares two tables' values.
            if abs(w - SASAKI_LAST) < 0.001 or abs(w - HENKE_FIRST) < 0.001:
                continue
            fp, fdp = value(z, w, kind)
            lines.append(f"{z} {w:.6f} {kind} {fp:.5f} {fdp:.5f}")
    OUT.write_text("\n".join(lines) + "\n")
    print(f"wrote {OUT.relative_to(ROOT)}: {len(lines) - 1} rows")
    lines = ["# symbol lambda(A) source f' f'' (electrons); written by scripts/make_dispersion_curve_fixture.py"]
    for sym, w in ANNEALING_CASES:
        z = tiny_pse.table(sym).atomic_number()
        fp, fdp = reference(z, w)
        lines.append(f"{sym} {w:.5f} {source(z, w)} {fp:.5f} {fdp:.5f}")
    ANNEALING_OUT.write_text("\n".join(lines) + "\n")
    print(f"wrote {ANNEALING_OUT.relative_to(ROOT)}: {len(lines) - 1} rows")


if __name__ == "__main__":
    main()
