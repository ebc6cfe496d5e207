#!/usr/bin/python3
"""Writes the molecule reference fixture of tests/structure/ (run by hand):

    /usr/bin/python3 scripts/make_molecule_fixtures.py

  molecules_ase.txt   every molecule of ASE's g2 collection (ase.collections.g2), atoms in
                      ASE's order, positions rounded to single precision (so the C++ tests read
                      exactly the numbers the references were computed from):
      MOLECULE name n
      ATOM label symbol x y z        label = symbol + number in the molecule
      BOND i j d                     every pair (1-based, i < j) with 0.6 <= d <= 1.8 and not
                                     both hydrogen: scipy.spatial.distance.pdist (double)
      ZREF i n1 n2 n3 d angle tors   Z-matrix references drawn at random (fixed seed) among the
                                     atoms before i, so that i, n1 are apart and n1, n2, n3 span a
                                     plane (|sin| > 0.01); atom 3 has n1 in {1, 2} and n2 the
                                     other, n3 0. d = ASE get_distance(i, n1), angle = ASE
                                     get_angle(i, n1, n2), tors = ASE get_dihedral(i, n1, n2, n3)
                                     in [0, 360) (0 for atom 3). ASE's dihedral has the sign
                                     opposite to the Z-matrix torsion: 90 for
                                     (1,0,0), (0,0,0), (0,0,1), (0,1,1).
      END
                      Molecules whose atoms 1, 2, 3 lie on one line, or where no plane-spanning
                      references exist for some atom, get no ZREF lines.
  CELL lines          random triclinic cells for the placement tests:
      CELL a b c alpha beta gamma phi theta chi cx cy cz   (ZYZ angles of a scipy
                                     Rotation.random, degrees; cx cy cz a random centre)
"""

from pathlib import Path

import numpy as np
from ase.collections import g2
from scipy.spatial.distance import pdist, squareform
from scipy.spatial.transform import Rotation

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests" / "structure" / "fixtures" / "molecules_ase.txt"

rng = np.random.default_rng(20261219)


def f32(x):
    return float(np.float32(x))


def spans(a, b):
    la, lb = np.linalg.norm(a), np.linalg.norm(b)
    return la > 1e-3 and lb > 1e-3 and np.linalg.norm(np.cross(a, b)) > 0.01 * la * lb


def references(pos):
    n = len(pos)
    refs = {}
    if n < 3 or not spans(pos[1] - pos[0], pos[2] - pos[0]):
        return None
    a = int(rng.integers(1, 3))
    refs[3] = (a, 3 - a, 0)
    for i in range(4, n + 1):
        for _ in range(500):
            n1, n2, n3 = (int(k) for k in rng.choice(np.arange(1, i), size=3, replace=False))
            x, xa, xb, xc = pos[i - 1], pos[n1 - 1], pos[n2 - 1], pos[n3 - 1]
            if np.linalg.norm(x - xa) > 1e-3 and spans(xb - xa, xc - xb) and spans(x - xa, xb - xa):
                refs[i] = (n1, n2, n3)
                break
        else:
            return None
    return refs


lines = [l for l in (__doc__.splitlines()) if l.strip()]
out = ["# " + l for l in lines]
for name in g2.names:
    mol = g2[name]
    mol.set_positions(np.array(mol.get_positions(), dtype=np.float32).astype(np.float64))
    pos = mol.get_positions()
    sym = mol.get_chemical_symbols()
    n = len(mol)
    out.append(f"MOLECULE {name} {n}")
    for k in range(n):
        out.append(f"ATOM {sym[k]}{k + 1} {sym[k]} " + " ".join(f"{f32(v):.9g}" for v in pos[k]))
    if n > 1:
        d = squareform(pdist(pos))
        for i in range(n):
            for j in range(i + 1, n):
                if 0.6 <= d[i, j] <= 1.8 and not (sym[i] == "H" and sym[j] == "H"):
                    out.append(f"BOND {i + 1} {j + 1} {d[i, j]:.9g}")
    refs = references(pos) if n >= 3 else None
    if refs:
        for i, (n1, n2, n3) in sorted(refs.items()):
            dist = mol.get_distance(i - 1, n1 - 1)
            ang = mol.get_angle(i - 1, n1 - 1, n2 - 1)
            tors = mol.get_dihedral(i - 1, n1 - 1, n2 - 1, n3 - 1) if n3 else 0.0
            out.append(f"ZREF {i} {n1} {n2} {n3} {dist:.9g} {ang:.9g} {tors:.9g}")
    out.append("END")

for _ in range(4):
    while True:
        a, b, c = rng.uniform(4.0, 15.0, 3)
        al, be, ga = rng.uniform(60.0, 120.0, 3)
        ca, cb, cg = np.cos(np.radians([al, be, ga]))
        if 1 - ca**2 - cb**2 - cg**2 + 2 * ca * cb * cg > 0.1:
            break
    phi, theta, chi = Rotation.random(random_state=int(rng.integers(1 << 30))).as_euler("ZYZ", degrees=True)
    centre = rng.uniform(0.0, 1.0, 3)
    vals = [a, b, c, al, be, ga, phi, theta, chi, *centre]
    out.append("CELL " + " ".join(f"{f32(v):.9g}" for v in vals))

OUT.write_text("\n".join(out) + "\n")
print(f"wrote {OUT}")
