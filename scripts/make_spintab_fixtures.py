#!/usr/bin/python3
"""Writes the magnetic-group reference fixtures of tests/spintab/ and tests/shubdex/ (run by hand):

    /usr/bin/python3 scripts/make_spintab_fixtures.py

  tests/spintab/fixtures/magnetic_groups.txt   one line per group of the database order 1..1651:
      uni type bns og nops nprimed [transformation]
        uni, type, bns, og    spglib 2.0 get_magnetic_spacegroup_type(uni): uni_number, type,
                              bns_number, og_number
        nops, nprimed         spglib get_magnetic_symmetry_from_database(uni): the number of
                              operators and of those with time reversal
        transformation        type 4 only: pymatgen MagneticSpaceGroup([the two BNS numbers])
                              og_bns_transform "axes;origin", as "origin;axes" (no blanks)
  tests/spintab/fixtures/orbits.txt   for a few groups, a general position and moment and their
      orbit: "group uni x y z mx my mz" then one "x y z mx my mz" line per image, from spglib's
      operators (BNS standard setting) by numpy: x' = R x + t reduced into [0,1),
      m' = theta det(R) R m; images kept when their position is new.
"""
import os

import numpy as np
import pymatgen.core  # noqa: F401  (loads pymatgen before its symmetry package)
import spglib
from pymatgen.symmetry.maggroups import MagneticSpaceGroup

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPINTAB = os.path.join(ROOT, "tests", "spintab", "fixtures")


def transformation(bns):
    numbers = [int(p) for p in bns.split(".")]
    t = MagneticSpaceGroup(numbers)._data["og_bns_transform"]
    axes, origin = t.split(";")
    return origin.replace(" ", "") + ";" + axes.replace(" ", "")


def groups():
    lines = ["# uni type bns og nops nprimed [origin;axes of the OG-BNS transformation, type 4]"]
    for uni in range(1, 1652):
        t = spglib.get_magnetic_spacegroup_type(uni)
        s = spglib.get_magnetic_symmetry_from_database(uni)
        n = len(s["rotations"])
        primed = int(sum(1 for tr in s["time_reversals"] if tr))
        line = f"{uni} {t['type']} {t['bns_number']} {t['og_number']} {n} {primed}"
        if t["type"] == 4:
            line += " " + transformation(t["bns_number"])
        lines.append(line)
    with open(os.path.join(SPINTAB, "magnetic_groups.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def orbits():
    cases = [(546, (0.1234, 0.3011, 0.4127), (1.0, 2.0, 3.0)),
             (1651, (0.1234, 0.3011, 0.4127), (1.0, 2.0, 3.0)),
             (444, (0.1234, 0.3011, 0.4127), (1.5, -0.5, 2.0)),
             (1401, (0.1234, 0.3011, 0.4127), (1.0, 0.0, 2.0))]
    lines = ["# group x y z mx my mz, then the images x y z mx my mz (spglib operators, numpy)"]
    for uni, x, m in cases:
        s = spglib.get_magnetic_symmetry_from_database(uni)
        seen = []
        images = []
        for R, t, tr in zip(s["rotations"], s["translations"], s["time_reversals"]):
            p = (R @ np.array(x) + t) % 1.0
            p[np.abs(p - 1.0) < 1e-9] = 0.0
            if any(np.allclose(((p - q + 0.5) % 1.0) - 0.5, 0, atol=1e-6) for q in seen):
                continue
            seen.append(p)
            theta = -1.0 if tr else 1.0
            mm = theta * round(np.linalg.det(R)) * (R @ np.array(m))
            images.append(p.tolist() + mm.tolist())
        lines.append(f"group {uni} " + " ".join(f"{v:.6f}" for v in list(x) + list(m)) + f" {len(images)}")
        for im in images:
            lines.append(" ".join(f"{v:.6f}" for v in im))
    with open(os.path.join(SPINTAB, "orbits.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    os.makedirs(SPINTAB, exist_ok=True)
    groups()
    orbits()
