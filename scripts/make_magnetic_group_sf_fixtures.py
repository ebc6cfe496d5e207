#!/usr/bin/python3
"""Reference nuclear and magnetic F^2 of two magnetic structures over their whole magnetic cells.

Writes tests/engine/fixtures/magnetic_group_sf.txt (and prints its path).

Structures: magnetic.example.NiO.mcif and LaMnO3_magnetic.mcif (the copies under
tests/magnetic/fixtures/mcif/, the same files as the shared structure data).

Sources of each column:
- the atoms of the magnetic cell (positions and moments): python3-pymatgen's CIF parser with
  its magnetic CIF support (every operator and centring of the file applied, time reversal
  included; pymatgen returns the moments in Cartesian components of its own lattice frame);
  the site count is written per structure;
- cell: the file's cell, as pymatgen reads it;
- biso: chosen here, one isotropic B per species (A^2), used in the nuclear and the magnetic sums;
- F2N: cctbx direct summation (xray.structure in P1 of the expanded sites, occupancies 1,
  u_iso = B / (8 pi^2), scattering lengths of cctbx's neutron table "neutron"), |F|^2 with F
  in 10^-12 cm (cctbx gives fm: divided by 10);
- F2M: a numpy sum over the same sites, FM = sum p0 <j0>(s) exp(-B s^2) m exp(2 pi i h.x) with
  p0 = 0.269542 (10^-12 cm per Bohr magneton), <j0> of python3-periodictable for the ion (Ni2+,
  Mn3+; j0_Q at Q = 4 pi s), m the Cartesian moment, s = |h| / 2 from pymatgen's reciprocal
  lattice; F2M = |FM - (FM.e) e|^2 with e the unit scattering vector;
- kind: N (nuclear only), M (magnetic only), NM (both), from which sums are nonzero.
Reflections: from every h, k, l up to a bound, sorted by s, up to five of each kind spread over
the range.
"""
import math
import os
import warnings

import numpy as np
import periodictable as pt
from cctbx import crystal, miller, xray
from cctbx.array_family import flex
from pymatgen.io.cif import CifParser

P0 = 0.269542
HERE = os.path.dirname(os.path.abspath(__file__))
MCIF = os.path.join(HERE, "..", "tests", "magnetic", "fixtures", "mcif")
OUT = os.path.join(HERE, "..", "tests", "engine", "fixtures", "magnetic_group_sf.txt")

STRUCTURES = [
    dict(name="NiO", file="magnetic.example.NiO.mcif", biso={"Ni": 0.35, "O": 0.45}, ions={"Ni": 2}, hmax=4),
    dict(name="LaMnO3", file="LaMnO3_magnetic.mcif", biso={"La": 0.40, "Mn": 0.30, "O": 0.50}, ions={"Mn": 3},
         hmax=3),
]
PER_KIND = 5


def expand(path):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        parser = CifParser(path)
        s = parser.parse_structures(primitive=False)[0] if hasattr(parser, "parse_structures") \
            else parser.get_structures(primitive=False)[0]
    sites = []
    for site in s:
        sites.append((site.specie.symbol, np.array(site.frac_coords, float),
                      np.array(site.properties["magmom"].moment, float)))
    return s.lattice, sites


def nuclear(lattice, sites, biso, hkls):
    cs = crystal.symmetry(unit_cell=lattice.parameters, space_group_symbol="P1")
    scatterers = flex.xray_scatterer()
    for n, (el, x, _) in enumerate(sites):
        scatterers.append(xray.scatterer(label="%s%d" % (el, n), site=tuple(x), u=biso[el] / (8 * math.pi ** 2),
                                         occupancy=1.0, scattering_type=el))
    xs = xray.structure(crystal_symmetry=cs, scatterers=scatterers)
    xs.scattering_type_registry(table="neutron")
    ms = miller.set(cs, flex.miller_index(hkls), anomalous_flag=True)
    f = ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().data()
    return [abs(v / 10.0) ** 2 for v in f]


def magnetic(lattice, sites, biso, ions, h):
    recip = lattice.reciprocal_lattice_crystallographic.matrix  # rows a*, b*, c*, no 2 pi
    q = np.array(h, float) @ recip
    qn = np.linalg.norm(q)
    s = qn / 2
    fm = np.zeros(3, complex)
    for el, x, m in sites:
        if el not in ions or not np.any(m):
            continue
        j0 = getattr(pt, el).ion[ions[el]].magnetic_ff[ions[el]].j0_Q(4 * math.pi * s)
        fm += P0 * j0 * math.exp(-biso[el] * s * s) * m * np.exp(2j * math.pi * np.dot(h, x))
    e = q / qn
    perp = fm - np.dot(fm, e) * e
    return float(np.sum(np.abs(perp) ** 2))


def pick(rows):
    """Up to PER_KIND rows of a kind, spread over its range of s."""
    if len(rows) <= PER_KIND:
        return rows
    step = (len(rows) - 1) / (PER_KIND - 1)
    return [rows[round(i * step)] for i in range(PER_KIND)]


def main():
    out = ["# Nuclear (cctbx) and magnetic (numpy M-perp sum) F^2 of magnetic structures over their magnetic",
           "# cells; made by scripts/make_magnetic_group_sf_fixtures.py. Do not edit.",
           "# structure NAME FILE / cell a b c alpha beta gamma / sites N / biso EL B / refl h k l F2N F2M KIND"]
    for st in STRUCTURES:
        lattice, sites = expand(os.path.join(MCIF, st["file"]))
        n = st["hmax"]
        hkls = [(h, k, l) for h in range(-n, n + 1) for k in range(-n, n + 1) for l in range(-n, n + 1)
                if (h, k, l) != (0, 0, 0)]
        recip = lattice.reciprocal_lattice_crystallographic.matrix
        hkls.sort(key=lambda t: (round(float(np.linalg.norm(np.array(t, float) @ recip)), 6), t))
        f2n = nuclear(lattice, sites, st["biso"], hkls)
        f2m = [magnetic(lattice, sites, st["biso"], st["ions"], t) for t in hkls]
        top_n, top_m = max(f2n), max(f2m)
        kinds = {"N": [], "M": [], "NM": []}
        for t, a, b in zip(hkls, f2n, f2m):
            kind = ("N" if a > 1e-6 * top_n else "") + ("M" if b > 1e-6 * top_m else "")
            if kind:
                kinds[kind].append((t, a if a > 1e-6 * top_n else 0.0, b if b > 1e-6 * top_m else 0.0, kind))
        chosen = [r for k in ("N", "M", "NM") for r in pick(kinds[k])]
        assert len(chosen) >= 10, st["name"]
        out.append("structure %s %s" % (st["name"], st["file"]))
        out.append("cell %s" % " ".join("%.6f" % v for v in lattice.parameters))
        out.append("sites %d" % len(sites))
        for el, b in st["biso"].items():
            out.append("biso %s %.4f" % (el, b))
        for (h, k, l), a, b, kind in chosen:
            out.append("refl %d %d %d %.8e %.8e %s" % (h, k, l, a, b, kind))
    with open(OUT, "w") as f:
        f.write("\n".join(out) + "\n")
    print(os.path.normpath(OUT))


if __name__ == "__main__":
    main()
