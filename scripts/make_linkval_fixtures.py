#!/usr/bin/python3
"""Reference bonds and distances for the bond-valence program's tests.

    /usr/bin/python3 scripts/make_linkval_fixtures.py DATA_DIR [LINKVAL]

DATA_DIR is the shared data folder (bondvalence/bvparm2009.cif, structures/*.cif). Writes, in
tests/linkval/fixtures:
  <name>.kvf        inputs without instructions: rutile, SrTiO3 and NaCl typed from their
                    published cells and sites; LiFePO4, garnet and V2O3 from the structure files
                    (gemmi reads the asymmetric unit) with the charges of pymatgen's BVAnalyzer.
  <name>_bonds.txt  per asymmetric-unit atom, "atom LABEL CHARGE", then one line per
                    counter-ion neighbour within 3.2 A (pymatgen get_neighbors), nearest first:
                    "d R0 b occupancy", R0 and b from the first row of bvparm2009.cif for the pair.
  <name>_gen.cif    (with LINKVAL, the built program) the CIF a kvf run of rutile, garnet and
                    V2O3 writes, kept once gemmi has read it back to the input's cell, group
                    and atoms.
  <name>_distances.txt (garnet, Cod_2100513) per atom "atom LABEL N" then its N distances
                    (0.001 < d <= 3.2), sorted: every distinct image of every site through
                    gemmi's operators and lattice translations. (gemmi's NeighborSearch
                    reports one of two images that a site's own symmetry makes equivalent,
                    such as the two Ca around the inversion centre of Al2 in Cod_2100513.)
"""
import math
import os
import sys

import gemmi
from pymatgen.analysis.bond_valence import BVAnalyzer
from pymatgen.core import Lattice, Structure

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "linkval", "fixtures")
DMAX = 3.2


def bvparm_first_rows(path):
    rows = {}
    with open(path) as f:
        for line in f:
            w = line.split()
            if len(w) < 6 or not w[1].lstrip("-").isdigit() or not w[3].lstrip("-").isdigit():
                continue
            try:
                r0, b = float(w[4]), float(w[5])
            except ValueError:
                continue
            rows.setdefault((w[0].upper(), int(w[1]), w[2].upper(), int(w[3])), (r0, b))
    return rows


def element(label):
    s = "".join(c for c in label if c.isalpha())
    return s[:2] if len(s) > 1 and s[1].islower() else s[:1]


# Typed structures: (name, cell, H-M, [(label, element, charge, x, y, z)]).
TYPED = [
    ("rutile TiO2", (4.5937, 4.5937, 2.9587, 90, 90, 90), "P 42/m n m",
     [("Ti", "Ti", 4, 0.0, 0.0, 0.0), ("O", "O", -2, 0.30479, 0.30479, 0.0)]),
    ("srtio3", (3.905, 3.905, 3.905, 90, 90, 90), "P m -3 m",
     [("Sr", "Sr", 2, 0.0, 0.0, 0.0), ("Ti", "Ti", 4, 0.5, 0.5, 0.5), ("O", "O", -2, 0.5, 0.5, 0.0)]),
    ("nacl", (5.6402, 5.6402, 5.6402, 90, 90, 90), "F m -3 m",
     [("Na", "Na", 1, 0.0, 0.0, 0.0), ("Cl", "Cl", -1, 0.5, 0.5, 0.5)]),
]
FILES = [("lifepo4", "LiFePO4.cif"), ("garnet", "garnet.cif"), ("v2o3", "V2O3.cif")]


def write_kvf(name, cell, hm, sites, note, mults, nops, title=None):
    # The file's occupancies are scaled by the site multiplicity over the general one.
    with open(os.path.join(OUT, name + ".kvf"), "w") as f:
        f.write("TITLE %s\n! %s\n" % (title or name, note))
        f.write("CELL %s\n" % " ".join("%.5f" % v for v in cell))
        f.write("SPGR %s\n" % hm)
        f.write("!     Label Species   x         y         z        Biso  Occ  2*Spin Charge\n")
        for (label, el, q, x, y, z, occ), m in zip(sites, mults):
            f.write("ATOM  %-6s %-3s %9.5f %9.5f %9.5f  0.500 %8.6f  0.0 %5.1f\n" %
                    (label, el, x, y, z, occ * m / nops, q))


def bonds(name, cell, group, sites, rows):
    lattice = Lattice.from_parameters(*cell)
    species = [s[1] for s in sites]
    coords = [s[3:6] for s in sites]
    # The cell's sites through gemmi's operators of the group, duplicates dropped.
    ops = group.operations()
    species, coords, props = [], [], {"label": [], "charge": [], "occ": []}
    mults = []
    for (label, el, q, x, y, z, occ) in sites:
        seen = []
        for op in ops:
            p = [v % 1.0 for v in op.apply_to_xyz([x, y, z])]
            if any(all(abs((a - b + 0.5) % 1.0 - 0.5) < 1e-4 for a, b in zip(p, o)) for o in seen):
                continue
            seen.append(p)
            species.append(el)
            coords.append(p)
            props["label"].append(label)
            props["charge"].append(q)
            props["occ"].append(occ)
        mults.append(len(seen))
    st = Structure(lattice, species, coords, site_properties=props)
    lines = []
    for (label, el, q, x, y, z, occ) in sites:
        centre = next(s for s in st if s.properties["label"] == label)
        lines.append("atom %s %d" % (label, q))
        near = []
        for nb in st.get_neighbors(centre, DMAX):
            qn = nb.properties["charge"]
            if (qn < 0) == (q < 0):
                continue
            me, other = (el.upper(), int(q)), (nb.specie.symbol.upper(), int(qn))
            cation, anion = (me, other) if q > 0 else (other, me)
            r0, b = rows[cation + anion]
            near.append((nb.nn_distance, r0, b, nb.properties["occ"]))
        for d, r0, b, o in sorted(near):
            lines.append("%.6f %.4f %.3f %.4f" % (d, r0, b, o))
    with open(os.path.join(OUT, name + "_bonds.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return mults, len(list(ops))


def asym_sites(path, charges=None):
    small = gemmi.read_small_structure(path)
    sites = []
    for s in small.sites:
        sites.append([s.label, s.element.name, 0, s.fract.x, s.fract.y, s.fract.z, s.occ])
    return small, sites


def distances(name, path):
    small = gemmi.read_small_structure(path)
    ops = small.find_spacegroup().operations()
    cell = small.cell
    # The distinct images of every site in the cell (a site on a special position has fewer).
    images = []
    for site in small.sites:
        seen = []
        for op in ops:
            p = [v % 1.0 for v in op.apply_to_xyz([site.fract.x, site.fract.y, site.fract.z])]
            if not any(all(abs((a - b + 0.5) % 1.0 - 0.5) < 1e-5 for a, b in zip(p, o)) for o in seen):
                seen.append(p)
        images.extend(seen)
    lines = []
    for site in small.sites:
        pos = cell.orthogonalize(site.fract)
        ds = []
        for f in images:
            for i in range(-3, 4):
                for j in range(-3, 4):
                    for k in range(-3, 4):
                        d = pos.dist(cell.orthogonalize(gemmi.Fractional(f[0] + i, f[1] + j, f[2] + k)))
                        if 0.001 < d <= DMAX:
                            ds.append(d)
        ds.sort()
        lines.append("atom %s %d" % (site.label, len(ds)))
        lines.extend("%.5f" % d for d in ds)
    with open(os.path.join(OUT, name + "_distances.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    data = sys.argv[1]
    rows = bvparm_first_rows(os.path.join(data, "bondvalence", "bvparm2009.cif"))
    os.makedirs(OUT, exist_ok=True)
    inputs = {}
    for title, cell, hm, atoms in TYPED:
        name = title.split()[0]
        sites = [list(a) + [1.0] for a in atoms]
        inputs[name] = (cell, gemmi.find_spacegroup_by_name(hm), sites)
        mults, nops = bonds(name, cell, gemmi.find_spacegroup_by_name(hm), sites, rows)
        write_kvf(name, cell, hm, sites, "typed from its published cell and sites", mults, nops, title)
    for name, file in FILES:
        path = os.path.join(data, "structures", file)
        small, sites = asym_sites(path)
        full = Structure.from_file(path)
        valences = BVAnalyzer().get_valences(full)
        for s in sites:
            # The charge of the expanded site at the asymmetric-unit atom's own position.
            here = [v for site, v in zip(full, valences)
                    if all(abs((a - b + 0.5) % 1.0 - 0.5) < 1e-4 for a, b in zip(site.frac_coords, s[3:6]))]
            s[2] = here[0]
        cell = small.cell.parameters
        hm = small.spacegroup_hm
        # gemmi names the rhombohedral axes of a group "R -3 c:R", the file "R -3 c R".
        group = small.find_spacegroup() or gemmi.find_spacegroup_by_name(hm[:-2] + ":R")
        inputs[name] = (cell, group, sites)
        mults, nops = bonds(name, cell, group, sites, rows)
        write_kvf(name, cell, hm, sites, "from %s, charges from a bond-valence analysis" % file, mults, nops)
    for name, file in [("garnet", "garnet.cif"), ("cod_2100513", "Cod_2100513.cif")]:
        distances(name, os.path.join(data, "structures", file))
    if len(sys.argv) > 2:
        for name in ("rutile", "garnet", "v2o3"):
            generated_cif(sys.argv[2], name, *inputs[name])


def generated_cif(linkval, name, cell, group, sites):
    import shutil
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        shutil.copy(os.path.join(OUT, name + ".kvf"), tmp)
        subprocess.run([os.path.abspath(linkval), name], cwd=tmp, check=True, stdout=subprocess.DEVNULL)
        path = os.path.join(tmp, name + "_gen.cif")
        small = gemmi.read_small_structure(path)
        assert all(abs(a - b) < 1e-4 for a, b in zip(small.cell.parameters, cell)), name
        assert small.find_spacegroup().hall == group.hall, name
        assert len(small.sites) == len(sites), name
        for got, (label, el, q, x, y, z, occ) in zip(small.sites, sites):
            assert got.label == label and got.element.name == el, name
            assert all(abs((a - b + 0.5) % 1.0 - 0.5) < 1e-4 for a, b in zip(got.fract.tolist(), (x, y, z))), name
            assert abs(got.occ - occ) < 1e-4, name
        shutil.copy(path, os.path.join(OUT, name + "_gen.cif"))


if __name__ == "__main__":
    main()
