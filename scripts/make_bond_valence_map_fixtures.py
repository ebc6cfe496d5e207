#!/usr/bin/python3
"""Reference values of the bond-valence maps of a Li probe in LiFePO4 (run by hand, once).

    /usr/bin/python3 scripts/make_bond_valence_map_fixtures.py SOURCE_DIR

SOURCE_DIR holds bvparm2009.cif. The structure is tests/bondvalence/fixtures/LiFePO4.cif
(P1, read with pymatgen); the framework is every Fe, P and O atom, with charges +2, +5, -2.
At each point below, pymatgen's periodic neighbour search lists every framework ion within
DMAX; from those distances:
  bvs     sum over O of exp((d0 - d)/B0), d0 and B0 of Li+1-O-2 as the first numbered entry of
          Brown's table gives them;
  energy  sum over O of D0 ((exp(alpha (Rmin - d)) - 1)^2 - 1) with the Li-O Morse parameters
          stated for the oxide table, plus 14.399645 sum over Fe and P of
          q_Li q_n / sqrt(n_Li n_n) (erfc(d/rho)/d - erfc(DMAX/rho)/DMAX), rho = 0.74 (r_Li + r_n),
          with r the softBV radii (rc of softbv-ChemicalData2016.txt, the radii the test's
          configuration takes from the atomic-properties table) and n the periods.
Writes tests/bondvalence/fixtures/lifepo4_map_points.txt: "x y z bvs energy" per point.
"""
import math
import pathlib
import sys

from pymatgen.core import Structure

DMAX = 8.0
CHARGE = {"Li": 1, "Fe": 2, "P": 5, "O": -2}
PERIOD = {"Li": 2, "Fe": 4, "P": 3, "O": 2}
MORSE = (0.98816, 1.94001, 1.937984)  # D0, Rmin, alpha of LI+1 with O-2
POINTS = [(0.0, 0.0, 0.0), (0.0, 0.25, 0.0), (0.25, 0.5, 0.75), (0.1, 0.125, 0.3)]


def brown_li_o(source):
    lines = pathlib.Path(source).read_text(encoding="latin-1").splitlines()
    start = next(i for i, l in enumerate(lines) if l.strip() == "_valence_param_details")
    for line in lines[start + 1:]:
        w = line.split()
        if len(w) >= 7 and w[0] == "Li" and w[1] == "1" and w[2] == "O" and w[3] == "-2":
            if len(w[6]) == 1 and w[6].isalpha():
                return float(w[4]), float(w[5])
    raise SystemExit("no Li-O entry")


def softbv_radii(source):
    radii = {}
    for line in pathlib.Path(source).read_text(encoding="latin-1").splitlines()[1:]:
        w = line.split("\t")
        if len(w) >= 10 and (w[1], int(w[2])) in (("Li", 1), ("Fe", 2), ("P", 5)):
            radii[w[1]] = float(w[8])
    return radii


def main():
    d0, b0 = brown_li_o(pathlib.Path(sys.argv[1]) / "bvparm2009.cif")
    RADII = softbv_radii(pathlib.Path(sys.argv[1]) / "softbv-ChemicalData2016.txt")
    root = pathlib.Path(__file__).resolve().parent.parent
    s = Structure.from_file(str(root / "tests/bondvalence/fixtures/LiFePO4.cif"))
    s.remove_species(["Li"])
    out = []
    for p in POINTS:
        cart = s.lattice.get_cartesian_coords(p)
        bvs = 0.0
        em = 0.0
        ec = 0.0
        for nb in s.get_sites_in_sphere(cart, DMAX):
            d = max(nb.nn_distance, 1e-4)
            el = nb.specie.symbol
            if el == "O":
                bvs += math.exp((d0 - d) / b0)
                m = math.exp(MORSE[2] * (MORSE[1] - d)) - 1.0
                em += MORSE[0] * (m * m - 1.0)
            else:
                rho = 0.74 * (RADII["Li"] + RADII[el])
                pc = CHARGE["Li"] * CHARGE[el] / math.sqrt(PERIOD["Li"] * PERIOD[el])
                ec += (math.erfc(d / rho) / d - math.erfc(DMAX / rho) / DMAX) * pc
        out.append(f"{p[0]} {p[1]} {p[2]} {bvs:.6f} {em + 14.399645 * ec:.6f}")
    (root / "tests/bondvalence/fixtures/lifepo4_map_points.txt").write_text("\n".join(out) + "\n")
    print("\n".join(out), "\nLi-O d0 B0", d0, b0, "radii", RADII)


main()
