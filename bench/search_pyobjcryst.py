#!/usr/bin/python3
"""pyobjcryst's cost evaluation of a search move beside bench/search_bench's annealing cost, on
the benchmark's own P 21/c structure (10 atoms, one scattering power each for its own Biso) and
its 500 reflections (--dump=DIR), all observed at 100 with sigma 1: per evaluation, none, one
atom (x of the next atom in turn, to and fro) or every atom moved since the last, then the
single-crystal data's log-likelihood (its chi-square with the scale fitted), as a search of its
own evaluates a move. Prints the microseconds of the process's CPU time per evaluation of each
case, the mean over SECONDS, as Google Benchmark's figure of ours is the mean over its iterations.

    /usr/bin/python3 bench/search_pyobjcryst.py DIR [SECONDS]
"""

import math
import sys
import tempfile
import time
from pathlib import Path

from pyobjcryst.atom import Atom
from pyobjcryst.crystal import Crystal
from pyobjcryst.diffractiondatasinglecrystal import DiffractionDataSingleCrystal
from pyobjcryst.scatteringpower import ScatteringPowerAtom


def load(path):
    hall, cell, atoms, hkl = None, None, [], []
    for line in open(path):
        w = line.split()
        if not w:
            continue
        if w[0] == "hall":
            hall = " ".join(w[1:])
        elif w[0] == "cell":
            cell = [float(v) for v in w[1:7]]
        elif w[0] == "atom":
            atoms.append((w[1], w[2], *[float(v) for v in w[3:8]]))
        elif w[0] == "refl":
            hkl.append(tuple(int(v) for v in w[1:4]))
    return hall, cell, atoms, hkl


def build(path):
    hall, cell, atoms, hkl = load(path)
    a, b, c, al, be, ga = cell
    crystal = Crystal(a, b, c, math.radians(al), math.radians(be), math.radians(ga), hall)
    for label, typ, x, y, z, biso, occ in atoms:
        sp = ScatteringPowerAtom(label, typ)
        sp.SetBiso(biso)
        crystal.AddScatteringPower(sp)
        crystal.AddScatterer(Atom(x, y, z, label, sp, occ))
    data = DiffractionDataSingleCrystal(crystal)
    with tempfile.NamedTemporaryFile("w", suffix=".hkl") as f:
        for h, k, l in hkl:
            f.write("%d %d %d 100.0 1.0\n" % (h, k, l))
        f.flush()
        data.ImportHklIobsSigma(f.name, len(hkl), 0)
    if data.GetNbRefl() != len(hkl):
        sys.exit("pyobjcryst read %d of the %d reflections" % (data.GetNbRefl(), len(hkl)))
    return crystal, data, len(atoms)


def per_evaluation(crystal, data, nat, moved, seconds):
    """Mean CPU microseconds per evaluation over runs of 200 for the seconds given."""
    scatterers = [crystal.GetScatterer(i) for i in range(nat)]
    call = 0
    start = time.process_time()
    end = start + seconds
    total = 0.0
    while time.process_time() < end:
        for _ in range(200):
            step = 1e-3 if call & 1 else -1e-3
            for a in range(moved):
                s = scatterers[(call + a) % nat]
                s.SetX(s.GetX() + step)
            call += 1
            total += data.GetLogLikelihood()
    mean = (time.process_time() - start) / call * 1e6
    if not math.isfinite(total) or total <= 0.0:
        sys.exit("pyobjcryst's cost is %r: it measured nothing" % total)
    return mean


def main():
    dump = Path(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    crystal, data, nat = build(dump / "P21c.txt")
    for name, moved in (("none", 0), ("one", 1), ("all", nat)):
        print("pyobjcryst %-5s moved %10.2f us/evaluation" % (name, per_evaluation(crystal, data, nat, moved, seconds)))


if __name__ == "__main__":
    main()
