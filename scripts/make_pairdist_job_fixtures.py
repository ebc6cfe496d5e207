#!/usr/bin/python3
"""Reference values for the pair-distribution job reader and its super-cell atoms.

Writes into tests/pairdist/fixtures:
- structures/<name>.kvf: each CIF of ../shared/data/structures named below (and fcc Cu) as a
  Pairdist job file: the asymmetric unit read by cctbx (iotbx.cif), the whole operator list as
  SYMM lines, occupancies as the kvf convention holds them (site fraction x Mult / Multiplicity).
- structure_densities.txt: per structure the element amounts per cell
  (pymatgen Structure.composition), the atoms per cubic angstrom (composition.num_atoms / volume)
  and the mass density in g/cm^3 (pymatgen Structure.density).
- p1_expansion.txt: cases of one atom in a space group with its U_ij, and the images cctbx's
  expand_to_p1 gives (positions mod 1, U_cif of each image from its rotated u_star).

Run: /usr/bin/python3 scripts/make_pairdist_job_fixtures.py (from the repository root).
"""
import os
import sys

from cctbx import adptbx, crystal, xray
from cctbx.array_family import flex
import iotbx.cif
from pymatgen.core import Lattice, Structure

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "pairdist", "fixtures")
DATA = os.path.join(ROOT, "..", "shared", "data", "structures")
if not os.path.isdir(DATA):
    DATA = "/work/shared/data/structures"

CIFS = ["LiFePO4", "garnet", "V2O3", "Fe3O4"]


def element_of(scattering_type):
    s = "".join(c for c in scattering_type if c.isalpha())
    return s[:1].upper() + s[1:2].lower()


def kvf_of(xs, title):
    sg = xs.space_group()
    order = sg.order_z()
    cell = xs.unit_cell().parameters()
    lines = ["PATTERN_1 1.0", "JOBTYPE X-rays", "PDF_RANGE 1.0 0.01 20.0", "PHASE_1 1.0",
             "TITLE " + title,
             "Cell " + " ".join("%.6f" % v for v in cell)]
    for op in sg.all_ops():
        lines.append("SYMM " + op.as_xyz())
    site_symmetry_table = xs.site_symmetry_table()
    for i, sc in enumerate(xs.scatterers()):
        mult = site_symmetry_table.get(i).multiplicity()
        occ = sc.occupancy * mult / order
        biso = adptbx.u_as_b(sc.u_iso_or_equiv(xs.unit_cell()))
        label = sc.label.replace(" ", "")[:8]
        lines.append("Atom %s %s %.6f %.6f %.6f %.4f %.8f" % (label, element_of(sc.scattering_type), sc.site[0],
                                                             sc.site[1], sc.site[2], biso, occ))
    return "\n".join(lines) + "\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def densities():
    rows = ["# name  number_density(atoms/A^3)  mass_density(g/cm^3)  element:amount_per_cell ...",
            "# source: pymatgen Structure (composition.num_atoms / volume, density, composition)"]
    structures = {}
    for name in CIFS:
        cif = os.path.join(DATA, name + ".cif")
        xs = iotbx.cif.reader(file_path=cif).build_crystal_structures().values()
        xs = list(xs)[0]
        write(os.path.join(OUT, "structures", name + ".kvf"), kvf_of(xs, name))
        structures[name] = Structure.from_file(cif)
    cu = Structure.from_spacegroup("Fm-3m", Lattice.cubic(3.615), ["Cu"], [[0, 0, 0]])
    cu_xs = xray.structure(crystal_symmetry=crystal.symmetry(unit_cell=(3.615, 3.615, 3.615, 90, 90, 90),
                                                             space_group_symbol="F m -3 m"),
                           scatterers=flex.xray_scatterer([xray.scatterer(label="Cu", site=(0, 0, 0), u=0.0063, scattering_type="Cu")]))
    write(os.path.join(OUT, "structures", "Cu.kvf"), kvf_of(cu_xs, "Cu"))
    structures["Cu"] = cu
    for name, s in structures.items():
        comp = s.composition
        amounts = " ".join("%s:%.6f" % (el.symbol, comp[el]) for el in comp.elements)
        rows.append("%s %.8f %.8f %s" % (name, comp.num_atoms / s.volume, s.density, amounts))
    write(os.path.join(OUT, "structure_densities.txt"), "\n".join(rows) + "\n")


# One atom each: cell, space-group symbol, site and U_cif (11 22 33 12 13 23).
CASES = [
    ("general_p21c", (5.1, 6.2, 7.3, 90, 101.5, 90), "P 1 21/c 1", (0.123, 0.234, 0.345),
     (0.011, 0.022, 0.033, 0.002, 0.004, 0.003)),
    ("general_c2c", (9.1, 6.2, 7.3, 90, 110.0, 90), "C 1 2/c 1", (0.111, 0.222, 0.333),
     (0.012, 0.021, 0.030, 0.001, 0.005, 0.002)),
    ("fourfold_p4", (4.5, 4.5, 6.0, 90, 90, 90), "P 4", (0.21, 0.07, 0.3), (0.010, 0.030, 0.020, 0, 0, 0)),
    ("fourfold_i41a", (5.5, 5.5, 11.0, 90, 90, 90), "I 41/a :1", (0.15, 0.3, 0.4), (0.015, 0.025, 0.02, 0.003, 0.001, 0.002)),
    ("special_pmmm_edge", (3.1, 4.2, 5.3, 90, 90, 90), "P m m m", (0.5, 0.0, 0.27), (0.01, 0.02, 0.03, 0, 0, 0)),
    ("special_fm3m_origin", (3.615, 3.615, 3.615, 90, 90, 90), "F m -3 m", (0.0, 0.0, 0.0), (0.008, 0.008, 0.008, 0, 0, 0)),
    ("special_p42mnm_4f", (4.59, 4.59, 2.96, 90, 90, 90), "P 42/m n m", (0.3, 0.3, 0.0),
     (0.010, 0.010, 0.006, 0.002, 0, 0)),
]


def p1_cases():
    rows = ["# case <name> | cell | symbol | x y z | U11 U22 U33 U12 U13 U23",
            "# image x y z (mod 1) U11 U22 U33 U12 U13 U23: cctbx xray.structure.expand_to_p1, U as u_cif"]
    for name, cell, symbol, site, ucif in CASES:
        cs = crystal.symmetry(unit_cell=cell, space_group_symbol=symbol)
        uc = cs.unit_cell()
        sc = xray.scatterer(label="A1", site=site, u=adptbx.u_cif_as_u_star(uc, ucif), scattering_type="Fe")
        xs = xray.structure(crystal_symmetry=cs, scatterers=flex.xray_scatterer([sc]))
        hall = cs.space_group_info().type().hall_symbol()
        rows.append("case %s | %s | %s | %s | %s" % (name, " ".join("%.6f" % v for v in cell), symbol,
                                                     " ".join("%.6f" % v for v in site),
                                                     " ".join("%.6f" % v for v in ucif)))
        ops = cs.space_group().all_ops()
        rows.append("ops " + " ; ".join(op.as_xyz() for op in ops))
        p1 = xs.expand_to_p1(sites_mod_positive=True)
        for s in p1.scatterers():
            u = adptbx.u_star_as_u_cif(p1.unit_cell(), s.u_star)
            rows.append("image " + " ".join("%.7f" % v for v in s.site) + " " + " ".join("%.8f" % v for v in u))
        del hall
    write(os.path.join(OUT, "p1_expansion.txt"), "\n".join(rows) + "\n")


if __name__ == "__main__":
    densities()
    p1_cases()
    sys.exit(0)
