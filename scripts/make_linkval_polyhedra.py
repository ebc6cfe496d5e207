#!/usr/bin/python3
"""Reference polyhedra and bond distributions for the bond-valence program's VDIST tests.

    /usr/bin/python3 scripts/make_linkval_polyhedra.py

Reads the kvf fixtures of tests/linkval/fixtures (srtio3, rutile, garnet, lifepo4; charges from
pymatgen's BVAnalyzer, see make_linkval_fixtures.py) and writes there:
  <name>_polyhedra.txt  per cation of the asymmetric unit: "atom LABEL N V cx cy cz bx by bz R S D"
                        with its first shell of anions (every image within 1.25 times the
                        nearest, the next being farther than 1.5 times it), through gemmi's
                        operators and lattice translations; V from scipy ConvexHull, the centroid
                        c from numpy least squares on |x|^2 = 2 c.x + k, the barycentre b the
                        vertices' mean (both fractional), R and S (ddof 1) of the distances
                        from c, D from c to the atom.
  <name>_distributions.txt  per ordered pair of species (upper case, order of first
                        occurrence) with neighbours: "pair A B COUNT", then "n d" per group of
                        the sorted distances (0.001 < d <= 3.2 from every asymmetric-unit atom of
                        A to every image of B) within 0.001 of the group's first one.
"""
import itertools
import os

import gemmi
import numpy as np
from scipy.spatial import ConvexHull

HERE = os.path.dirname(os.path.abspath(__file__))
FIX = os.path.join(HERE, "..", "tests", "linkval", "fixtures")
DMAX = 3.2


def read_kvf(path):
    cell, hm, atoms = None, None, []
    for line in open(path):
        w = line.split()
        if not w:
            continue
        if w[0] == "CELL":
            cell = gemmi.UnitCell(*map(float, w[1:7]))
        elif w[0] == "SPGR":
            hm = line.split(None, 1)[1].strip()
        elif w[0] == "ATOM":
            atoms.append((w[1], w[2], np.array(list(map(float, w[3:6]))), float(w[9])))
    return cell, gemmi.SpaceGroup(hm), atoms


def images(cell, group, atoms, centre):
    """(atom index, cartesian position, distance) of every image within DMAX of centre."""
    orth = np.array(cell.orthogonalization_matrix.tolist())
    pc = orth @ centre
    out = []
    for k, (_, _, x, _) in enumerate(atoms):
        seen = []
        for op in group.operations():
            p = np.array(op.apply_to_xyz(list(x)))
            f = p % 1.0
            if any(np.all(np.abs((f - s + 0.5) % 1.0 - 0.5) < 1e-5) for s in seen):
                continue
            seen.append(f)
            for t in itertools.product(range(-3, 4), repeat=3):
                q = orth @ (f + np.array(t))
                d = np.linalg.norm(q - pc)
                if 0.001 < d <= DMAX:
                    out.append((k, q, d))
    return out, orth, pc


def polyhedra(name):
    cell, group, atoms = read_kvf(os.path.join(FIX, name + ".kvf"))
    lines = []
    for label, _, x, q in atoms:
        if q <= 0:
            continue
        near, orth, pc = images(cell, group, atoms, x)
        anions = sorted((d, tuple(v)) for k, v, d in near if atoms[k][3] < 0)
        dmin = anions[0][0]
        shell = [np.array(v) for d, v in anions if d <= 1.25 * dmin]
        assert all(d > 1.5 * dmin for d, _ in anions[len(shell):]), (name, label)
        v = np.array(shell)
        vol = ConvexHull(v).volume
        a = np.hstack([2 * v, np.ones((len(v), 1))])
        c = np.linalg.lstsq(a, (v * v).sum(axis=1), rcond=None)[0][:3]
        b = v.mean(axis=0)
        r = np.linalg.norm(v - c, axis=1)
        frac = np.linalg.inv(orth)
        cf, bf = frac @ c, frac @ b
        lines.append("atom %s %d %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f" %
                     (label, len(v), vol, *cf, *bf, r.mean(), r.std(ddof=1), np.linalg.norm(c - pc)))
    with open(os.path.join(FIX, name + "_polyhedra.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def distributions(name):
    cell, group, atoms = read_kvf(os.path.join(FIX, name + ".kvf"))
    species = []
    for _, el, _, _ in atoms:
        if el.upper() not in species:
            species.append(el.upper())
    per_atom = [images(cell, group, atoms, x)[0] for _, _, x, _ in atoms]
    lines = []
    for a, b in itertools.product(species, repeat=2):
        d = np.sort(np.array([dd for i, at in enumerate(atoms) if at[1].upper() == a
                              for k, _, dd in per_atom[i] if atoms[k][1].upper() == b]))
        if d.size == 0:
            continue
        lines.append("pair %s %s %d" % (a, b, d.size))
        g = 0
        while g < d.size:
            h = g + int(np.searchsorted(d[g:], d[g] + 0.001, side="right"))
            lines.append("%d %.6f" % (h - g, d[g]))
            g = h
    with open(os.path.join(FIX, name + "_distributions.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    for name in ("srtio3", "rutile", "garnet", "lifepo4"):
        polyhedra(name)
        distributions(name)


if __name__ == "__main__":
    main()
