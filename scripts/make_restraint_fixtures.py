#!/usr/bin/python3
"""Writes tests/engine/fixtures/restraints.txt: soft and linear restraint cases with the value of
each restraint and the normal-equation terms they add, computed here independently.

Sources:
- rotations: the signed operator numbers name the rows of the suite's rotation table, taken from
  scripts/make_rotation_tables.py (cubic rows 1-24, hexagonal rows 1-12 as numbers 25-36);
- distances and angles: Cartesian vectors from the cell's orthogonalisation matrix (numpy), the
  angle by arccos in degrees; moments: |M| with M along the unit cell axes;
- derivatives by every refined parameter: central finite differences in double precision
  (numpy), each parameter moving every atom slot that carries it by its multiplier;
- the normal terms: VX = sum w r D, RJAC = sum w D D^T (upper triangle), w = chi2 / sigma^2.
Run: /usr/bin/python3 scripts/make_restraint_fixtures.py
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_rotation_tables as rt  # noqa: E402

ROT = [rt.matrix(r[0]) for r in rt.CUBIC[:24]] + [rt.matrix(r[0]) for r in rt.HEX[:12]]


def op_matrix(op):
    return np.sign(op) * ROT[abs(op) - 1].astype(float)


def orth(cell):
    a, b, c, al, be, ga = cell
    al, be, ga = np.radians([al, be, ga])
    v = np.sqrt(1 - np.cos(al) ** 2 - np.cos(be) ** 2 - np.cos(ga) ** 2 + 2 * np.cos(al) * np.cos(be) * np.cos(ga))
    return np.array([
        [a, b * np.cos(ga), c * np.cos(be)],
        [0, b * np.sin(ga), c * (np.cos(al) - np.cos(be) * np.cos(ga)) / np.sin(ga)],
        [0, 0, c * v / np.sin(ga)],
    ])


def unit_metric(cell):
    al, be, ga = np.radians(cell[3:])
    return np.array([[1, np.cos(ga), np.cos(be)], [np.cos(ga), 1, np.cos(al)], [np.cos(be), np.cos(al), 1]])


class Case:
    def __init__(self, name, cell, chi2, npar, jbt=0):
        self.name, self.cell, self.chi2, self.npar, self.jbt = name, cell, chi2, npar, jbt
        self.atoms = []  # (xyz, [(p, m)]*3, moment, [(p, m)]*3, n_t)
        self.dis, self.ang, self.mom = [], [], []

    def positions(self, shift):
        out = []
        for xyz, codes, mom, mcodes, nt in self.atoms:
            x = np.array(xyz, float)
            mm = np.array(mom, float)
            for c, (p, m) in enumerate(codes):
                if 1 <= p <= self.npar:
                    x[c] += m * shift[p - 1]
            for c, (p, m) in enumerate(mcodes):
                if 1 <= p <= self.npar:
                    mm[c] += m * shift[p - 1]
            out.append((x, mm))
        return out

    def values(self, shift):
        o = orth(self.cell)
        at = self.positions(shift)
        vals = []
        for a1, a2, op, t, target, sigma in self.dis:
            x2 = op_matrix(op) @ at[a2 - 1][0] + np.array(t)
            vals.append(np.linalg.norm(o @ (at[a1 - 1][0] - x2)))
        for a1, a2, a3, op2, op3, t2, t3, target, sigma in self.ang:
            x2 = op_matrix(op2) @ at[a2 - 1][0] + np.array(t2)
            x3 = op_matrix(op3) @ at[a3 - 1][0] + np.array(t3)
            u, v = o @ (at[a1 - 1][0] - x2), o @ (x3 - x2)
            vals.append(np.degrees(np.arccos(u @ v / np.linalg.norm(u) / np.linalg.norm(v))))
        g = unit_metric(self.cell)
        for label, target, sigma in self.mom:
            for i, atom in enumerate(self.atoms):
                if "A%d" % (i + 1) == label and atom[4] not in (0, 2):
                    m = at[i][1]
                    vals.append(np.sqrt(m @ g @ m) if self.jbt in (1, 10, 15) else m[0])
        return np.array(vals)

    def targets(self):
        t = [(d[4], d[5]) for d in self.dis] + [(a[7], a[8]) for a in self.ang]
        for label, target, sigma in self.mom:
            for i, atom in enumerate(self.atoms):
                if "A%d" % (i + 1) == label and atom[4] not in (0, 2):
                    t.append((target, sigma))
        return t

    def write(self, out):
        out.append("case %s" % self.name)
        out.append("cell " + " ".join("%.6f" % v for v in self.cell))
        out.append("jbt %d" % self.jbt)
        out.append("chi2 %.6f" % self.chi2)
        out.append("npar %d" % self.npar)
        for xyz, codes, mom, mcodes, nt in self.atoms:
            out.append("atom %d " % nt + " ".join("%.6f" % v for v in xyz) + " " +
                       " ".join("%d %.4f" % c for c in codes) + " " + " ".join("%.6f" % v for v in mom) + " " +
                       " ".join("%d %.4f" % c for c in mcodes))
        for a1, a2, op, t, target, sigma in self.dis:
            out.append("dis %d %d %d %s %.6f %.6f" % (a1, a2, op, " ".join("%.4f" % v for v in t), target, sigma))
        for a1, a2, a3, op2, op3, t2, t3, target, sigma in self.ang:
            out.append("ang %d %d %d %d %d %s %s %.6f %.6f" % (a1, a2, a3, op2, op3, " ".join("%.4f" % v for v in t2),
                                                           " ".join("%.4f" % v for v in t3), target, sigma))
        for label, target, sigma in self.mom:
            out.append("mom %s %.6f %.6f" % (label, target, sigma))
        zero = np.zeros(self.npar)
        vals = self.values(zero)
        h = 1e-6
        jac = np.zeros((len(vals), self.npar))
        for p in range(self.npar):
            e = np.zeros(self.npar)
            e[p] = h
            jac[:, p] = (self.values(e) - self.values(-e)) / (2 * h)
        vx, rjac = np.zeros(self.npar), np.zeros((self.npar, self.npar))
        for k, (target, sigma) in enumerate(self.targets()):
            w = self.chi2 / sigma ** 2
            r = target - vals[k]
            vx += w * r * jac[k]
            rjac += w * np.outer(jac[k], jac[k])
        out.append("values " + " ".join("%.7g" % v for v in vals))
        out.append("vx " + " ".join("%.7g" % v for v in vx))
        for i in range(self.npar):
            out.append("rjac %d " % (i + 1) + " ".join("%.7g" % v for v in rjac[i, i:]))
        out.append("end")


def no_codes():
    return [(0, 0.0)] * 3


def main():
    out = []
    tri = (5.1, 6.3, 7.2, 81.0, 97.0, 103.0)

    # Distances in a triclinic cell: signed operators, a parameter shared by two atoms, a
    # parameter with a negative multiplier.
    c = Case("triclinic_distances", tri, 2.5, 6)
    c.atoms.append(((0.12, 0.23, 0.31), [(1, 1.0), (2, -1.0), (3, 0.5)], (0, 0, 0), no_codes(), 0))
    c.atoms.append(((0.41, 0.18, 0.77), [(4, 1.0), (1, 1.0), (5, 1.0)], (0, 0, 0), no_codes(), 0))
    c.atoms.append(((0.66, 0.52, 0.05), [(6, 1.0), (0, 0.0), (2, 2.0)], (0, 0, 0), no_codes(), 0))
    c.dis.append((1, 2, 1, (0, 0, 0), 2.8, 0.01))
    c.dis.append((1, 2, -5, (1, 0, 1), 2.1, 0.02))
    c.dis.append((2, 3, 14, (0, 1, 0), 3.3, 0.05))
    c.dis.append((3, 1, -26, (1, 1, 0), 4.0, 0.03))
    c.write(out)

    # An atom restrained to its own images: both ends move with the same parameters.
    c = Case("own_image", tri, 1.7, 3)
    c.atoms.append(((0.21, 0.13, 0.36), [(1, 1.0), (2, 1.0), (3, 1.0)], (0, 0, 0), no_codes(), 0))
    c.dis.append((1, 1, -1, (0, 0, 1), 2.0, 0.01))
    c.dis.append((1, 1, 2, (1, 0, 0), 3.5, 0.02))
    c.ang.append((1, 1, 1, -1, 2, (0, 0, 1), (1, 0, 0), 70.0, 0.5))
    c.write(out)

    # Angles with images through signed operators and shared parameters.
    c = Case("triclinic_angles", tri, 3.0, 7)
    c.atoms.append(((0.12, 0.23, 0.31), [(1, 1.0), (2, 1.0), (3, 1.0)], (0, 0, 0), no_codes(), 0))
    c.atoms.append(((0.41, 0.18, 0.57), [(4, 1.0), (5, -1.0), (0, 0.0)], (0, 0, 0), no_codes(), 0))
    c.atoms.append(((0.26, 0.52, 0.45), [(6, 1.0), (7, 1.0), (1, 0.5)], (0, 0, 0), no_codes(), 0))
    c.ang.append((1, 2, 3, 1, 1, (0, 0, 0), (0, 0, 0), 95.0, 0.5))
    c.ang.append((1, 2, 3, -3, 9, (1, 0, 1), (0, 1, 0), 110.0, 1.0))
    c.ang.append((3, 1, 2, 27, -31, (0, 0, 0), (1, 1, 0), 60.0, 2.0))
    c.dis.append((2, 3, 1, (0, 0, 0), 2.5, 0.02))
    c.write(out)

    # Moments along the axes of a hexagonal cell, and a moment restrained by its first component.
    hexc = (4.0, 4.0, 6.5, 90.0, 90.0, 120.0)
    c = Case("hexagonal_moments", hexc, 1.3, 4, jbt=1)
    c.atoms.append(((0.0, 0.0, 0.0), no_codes(), (2.1, 1.4, 0.6), [(1, 1.0), (2, 1.0), (3, -1.0)], 1))
    c.atoms.append(((0.5, 0.5, 0.5), no_codes(), (0.3, -1.2, 2.2), [(4, 1.0), (1, 1.0), (0, 0.0)], 1))
    c.atoms.append(((0.3, 0.3, 0.3), no_codes(), (1.0, 1.0, 1.0), [(2, 1.0), (3, 1.0), (4, 1.0)], 0))
    c.mom.append(("A1", 3.0, 0.1))
    c.mom.append(("A2", 2.0, 0.2))
    c.mom.append(("A3", 2.0, 0.2))  # N_type 0: not restrained
    c.write(out)

    c = Case("first_component_moment", hexc, 1.3, 2, jbt=-1)
    c.atoms.append(((0.0, 0.0, 0.0), no_codes(), (2.1, 40.0, 30.0), [(1, 2.0), (2, 1.0), (0, 0.0)], 1))
    c.mom.append(("A1", 3.0, 0.1))
    c.write(out)

    # Linear restraints sharing parameters (value from VALX, derivative the coefficient).
    rng = np.random.default_rng(7)
    npar = 5
    valx = rng.uniform(-2, 2, npar)
    lins = [(2, 1.0, 0.1, [(1.0, 1), (-1.0, 2)]),
            (3, 0.5, 0.05, [(2.0, 2), (0.5, 3), (1.5, 2)]),
            (2, -1.0, 0.2, [(1.0, 4), (1.0, 5)])]
    chi2 = 2.2
    out.append("case linear")
    out.append("chi2 %.6f" % chi2)
    out.append("npar %d" % npar)
    out.append("valx " + " ".join("%.6f" % v for v in valx))
    vx, rjac, total, values = np.zeros(npar), np.zeros((npar, npar)), 0.0, []
    for n, target, sigma, terms in lins:
        out.append("lin %d %.6f %.6f " % (n, target, sigma) + " ".join("%.4f %d" % t for t in terms))
        d = np.zeros(npar)
        v = 0.0
        for coef, p in terms:
            v += coef * round(valx[p - 1], 6)
            d[p - 1] += coef
        values.append(v)
        w = chi2 / sigma ** 2
        r = target - v
        vx += w * r * d
        rjac += w * np.outer(d, d)
        total += w * r * r
    out.append("values " + " ".join("%.7g" % v for v in values))
    out.append("chi2_linear %.7g" % total)
    out.append("vx " + " ".join("%.7g" % v for v in vx))
    for i in range(npar):
        out.append("rjac %d " % (i + 1) + " ".join("%.7g" % v for v in rjac[i, i:]))
    out.append("end")

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "engine", "fixtures",
                        "restraints.txt")
    with open(path, "w") as f:
        f.write("# Restraint cases; written by scripts/make_restraint_fixtures.py\n")
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
