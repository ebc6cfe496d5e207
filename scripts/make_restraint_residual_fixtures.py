#!/usr/bin/python3
"""Writes two fixtures of the restraint-residual listing:

tests/codes/fixtures/restraint_geometry.txt: a triclinic cell, atoms in P 2 (operator 1 x,y,z;
operator 2 -x,y,-z), distance, angle and torsion restraints with symmetry codes, and the
calculated values and costs.
  C a b c alpha beta gamma
  A label x y z
  D i j code2 obs sigma calc
  N i j k code2 code3 obs sigma calc
  T i j k l code2 code3 code4 obs sigma calc
  K distance_cost angle_cost torsion_cost
(a code "-" is none). Source of calc: numpy in double precision on the Cartesian coordinates of
the cell's orthogonalisation (a along x, b in the xy plane); the angle at the second atom from
arccos of the normalised dot product, the torsion in the IUPAC sign convention (positive when,
seen along 2->3, the bond 2-1 turns clockwise onto 3-4). Source of the costs: numpy float32
arithmetic on the calc values rounded to float32, summed from zero in restraint order, a
restraint of sigma 0 left out.

tests/codes/fixtures/restraint_residuals.txt: the listing of these restraints with the float32
calc values, laid out with Python's % formatting from the column layout of the listing (I6, 4X,
atom texts of 14 characters, 4F12.5; the cost F12.5), asterisks for the deviation of sigma 0.

Run from the repository root: /usr/bin/python3 scripts/make_restraint_residual_fixtures.py
"""
import os

import numpy as np

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
FIX = os.path.join(ROOT, "tests", "codes", "fixtures")

CELL = (7.1, 8.3, 9.2, 82.0, 97.5, 104.0)
# A 12-character label keeps two characters of its symmetry code; one of 16 is cut to 14.
ATOMS = [("C1", (0.11, 0.23, 0.37)), ("C2", (0.27, 0.31, 0.42)), ("O3", (0.21, 0.45, 0.33)),
         ("N4abcdefghij", (0.38, 0.22, 0.51)), ("Cl5_long_label_x", (0.05, 0.12, 0.18))]
OPS = [(np.eye(3), np.zeros(3)), (np.diag([-1.0, 1.0, -1.0]), np.zeros(3))]

DIST = [(1, 2, "", 1.54, 0.02), (2, 3, "", 1.43, 0.01), (1, 4, "_2.655", 1.50, 0.05), (3, 5, "_1.545", 2.0, 0.0),
        (4, 5, "", 1.8, 0.1)]
ANGLES = [(1, 2, 3, "", "", 109.5, 1.0), (2, 1, 4, "", "_2.655", 100.0, 2.0), (5, 3, 2, "_1.545", "", 120.0, 0.0)]
TORSIONS = [(1, 2, 3, 4, "", "", "", 60.0, 5.0), (4, 1, 2, 3, "_2.655", "", "", -170.0, 10.0)]

RULES = {
    "D": (" " + "=" * 60, "   Distance Restraints: Atoms, Dobs, Dcalc, Sigma, delt/Sigma",
          " Rest#    Atom1         Atom2              Dobs        Dcalc       Sigma   (Do-Dc)/Sigma",
          "   Distance Restraints Cost = Sum{[(dobs-dcalc)/Sigma]^2} = "),
    "N": (" " + "=" * 61, "   Angle Restraints: Atoms, Angobs, Angcalc, Sigma, delt/Sigma",
          " Rest#    Atom1         Atom2          Atom3            Ang_obs    Ang_calc      Sigma   (Ao-Ac)/Sigma",
          "   Angle Restraints Cost = Sum{[(Ang_obs-Ang_calc)/Sigma]^2} = "),
    "T": (" " + "=" * 69, "   Torsion Angle Restraints: Atoms, Angobs, Angcalc, Sigma, delt/Sigma",
          " Rest#    Atom1         Atom2          Atom3          Atom4            Ang_obs    Ang_calc      Sigma"
          "   (Ao-Ac)/Sigma",
          "   Torsion Angle Restraints Cost = Sum{[(Ang_obs-Ang_calc)/Sigma]^2} = "),
}


def orthogonalisation(a, b, c, al, be, ga):
    al, be, ga = np.radians([al, be, ga])
    v = np.sqrt(1 - np.cos(al) ** 2 - np.cos(be) ** 2 - np.cos(ga) ** 2 + 2 * np.cos(al) * np.cos(be) * np.cos(ga))
    return np.array([[a, b * np.cos(ga), c * np.cos(be)],
                     [0, b * np.sin(ga), c * (np.cos(al) - np.cos(be) * np.cos(ga)) / np.sin(ga)],
                     [0, 0, c * v / np.sin(ga)]])


M = orthogonalisation(*CELL)


def position(i, code):
    x = np.array(ATOMS[i - 1][1])
    if code:
        n, t = code[1:].split(".")
        r, tr = OPS[int(n) - 1]
        x = r @ x + tr + np.array([int(d) - 5 for d in t])
    return M @ x


def angle(p1, p2, p3):
    u, v = p1 - p2, p3 - p2
    return np.degrees(np.arccos(np.dot(u, v) / np.linalg.norm(u) / np.linalg.norm(v)))


def torsion(p1, p2, p3, p4):
    b1, b2, b3 = p2 - p1, p3 - p2, p4 - p3
    return np.degrees(np.arctan2(np.linalg.norm(b2) * np.dot(b1, np.cross(b2, b3)),
                                 np.dot(np.cross(b1, b2), np.cross(b2, b3))))


def cost(rows):
    s = np.float32(0)
    for obs, sigma, calc in rows:
        if sigma == 0:
            continue
        d = np.float32(obs) - np.float32(calc)
        s = np.float32(s + d * d / (np.float32(sigma) * np.float32(sigma)))
    return s


def listing_line(n, texts, obs, calc, sigma):
    o, c, s = np.float32(obs), np.float32(calc), np.float32(sigma)
    dev = "*" * 12 if s == 0 else "%12.5f" % float(np.float32((o - c) / s))
    return "%6d    %s%12.5f%12.5f%12.5f%s" % (n, "".join(texts), float(o), float(c), float(s), dev)


def section(kind, rows):
    rule, title, header, cost_text = RULES[kind]
    out = ["", rule, title, rule, "", header]
    for n, (texts, obs, sigma, calc) in enumerate(rows, 1):
        out.append(listing_line(n, texts, obs, calc, sigma))
    out += ["", cost_text + "%12.5f" % float(cost([(o, s, c) for _, o, s, c in rows]))]
    return out


def main():
    geo = ["C " + " ".join("%g" % v for v in CELL)]
    geo += ["A %s %g %g %g" % (label, *x) for label, x in ATOMS]
    d_rows, n_rows, t_rows = [], [], []
    for i, j, c2, obs, sigma in DIST:
        calc = np.float32(np.linalg.norm(position(j, c2) - position(i, "")))
        geo.append("D %d %d %s %g %g %.9g" % (i, j, c2 or "-", obs, sigma, calc))
        d_rows.append(([ATOMS[i - 1][0][:14].ljust(14), (ATOMS[j - 1][0] + c2.ljust(8))[:14].ljust(14)], obs, sigma, calc))
    for i, j, k, c2, c3, obs, sigma in ANGLES:
        calc = np.float32(angle(position(i, ""), position(j, c2), position(k, c3)))
        geo.append("N %d %d %d %s %s %g %g %.9g" % (i, j, k, c2 or "-", c3 or "-", obs, sigma, calc))
        texts = [ATOMS[i - 1][0][:14].ljust(14)] + [(ATOMS[a - 1][0] + c.ljust(8))[:14].ljust(14)
                                                   for a, c in ((j, c2), (k, c3))]
        n_rows.append((texts, obs, sigma, calc))
    for i, j, k, l, c2, c3, c4, obs, sigma in TORSIONS:
        calc = np.float32(torsion(position(i, ""), position(j, c2), position(k, c3), position(l, c4)))
        geo.append("T %d %d %d %d %s %s %s %g %g %.9g" % (i, j, k, l, c2 or "-", c3 or "-", c4 or "-", obs, sigma, calc))
        texts = [ATOMS[i - 1][0][:14].ljust(14)] + [(ATOMS[a - 1][0] + c.ljust(8))[:14].ljust(14)
                                                   for a, c in ((j, c2), (k, c3), (l, c4))]
        t_rows.append((texts, obs, sigma, calc))
    costs = [cost([(o, s, c) for _, o, s, c in rows]) for rows in (d_rows, n_rows, t_rows)]
    geo.append("K %.9g %.9g %.9g" % tuple(float(c) for c in costs))
    with open(os.path.join(FIX, "restraint_geometry.txt"), "w") as f:
        f.write("\n".join(geo) + "\n")
    lines = section("D", d_rows) + section("N", n_rows) + section("T", t_rows)
    with open(os.path.join(FIX, "restraint_residuals.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
