#!/usr/bin/python3
"""Writes tests/engine/fixtures/structure_factors.txt: F^2 of five structures by cctbx's direct
summation (run by hand, once):

    /usr/bin/python3 scripts/make_structure_factor_fixtures.py

The scattering data given to cctbx are the numbers of our own compiled-in tables, read from
halvane/crystal/*_table.cpp (X-ray coefficients a1..a4, b1..b4, c; f' and f'' of the dispersion
curves at the anode's K-alpha1, interpolated as our routine does it by
scripts/dispersion_knots.py; neutron scattering lengths), so that the comparison
tests the sums and not the tables (tests/crystal checks the curves against cctbx).

Structures (cells and positions from the usual descriptions; PbSO4 from
/work/shared/data/pbso4/PbSO4-Wyckoff.cif):
    NaCl    Fm-3m, X-rays, Mo K-alpha
    Si      Fd-3m (origin at -1), X-rays, Cu K-alpha
    TiO2    P42/mnm (rutile), neutrons, anisotropic displacements
    ZnS     F-43m, X-rays, Cu K-alpha with f' and f'' (both F(h)^2 and the Friedel average)
    PbSO4   Pnma, X-rays, Cu K-alpha

File layout, one record per line:
    structure NAME
    hall HALL-SYMBOL                 (the group as cctbx reads it)
    cell a b c alpha beta gamma
    radiation xray ANODE | neutron
    atom LABEL TYPE x y z Biso Occ b11 b22 b33 b12 b13 b23
        Occ is the occupancy times the site multiplicity over the general multiplicity, as the
        structure factors sum every atom over all operators; the betas are those of
        exp(-(b11 h^2 + ... + 2 b12 h k + ...)), i.e. 2 pi^2 U*.
    refl h k l F2_average F2_plus
        F2_average = (|F(h)|^2 + |F(-h)|^2) / 2, F2_plus = |F(h)|^2, whole cell, double precision.
    end
"""

import math
import re
import sys
from pathlib import Path

from cctbx import crystal, miller, xray
from cctbx.array_family import flex
from cctbx.eltbx import xray_scattering

sys.path.insert(0, str(Path(__file__).resolve().parent))
from dispersion_knots import ours  # noqa: E402  f', f'' as our routine gives them

ROOT = Path(__file__).resolve().parent.parent
CRYSTAL = ROOT / "halvane" / "crystal"
OUT = ROOT / "tests" / "engine" / "fixtures" / "structure_factors.txt"
PBSO4_CIF = Path("/work/shared/data/pbso4/PbSO4-Wyckoff.cif")

NUM = r"(-?[0-9.]+(?:e-?[0-9]+)?)f"


def xray_rows():
    rows = {}
    pat = re.compile(r'\{"(....)", (\d+), \{' + ", ".join([NUM] * 4) + r"\}, \{" + ", ".join([NUM] * 4) + r"\}, " + NUM + r"\}")
    for m in pat.finditer((CRYSTAL / "xray_form_factors_table.cpp").read_text()):
        code = m.group(1)
        vals = [float(v) for v in m.groups()[2:]]
        rows.setdefault(code, (int(m.group(2)), vals[0:4], vals[4:8], vals[8]))
    return rows


def anode_wavelengths():
    """K-alpha1 of the first five lines (Cr, Fe, Cu, Mo, Ag) of the generated tube-line table."""
    text = (CRYSTAL / "tube_wavelengths_table.cpp").read_text()
    rows = re.findall(r'\{"([A-Z]{2})", ([0-9.]+)f, ', text)
    assert [r[0] for r in rows[:5]] == ["CR", "FE", "CU", "MO", "AG"], rows
    return tuple(float(r[1]) for r in rows[:5])


def neutron_lengths():
    out = {}
    pat = re.compile(r'^\s*\{"(..)", "[^"]*", \d+, .*\}, (-?[0-9.]+)f, -?[0-9.e-]+f, -?[0-9.e-]+f\},?\s*$', re.M)
    for m in pat.finditer((CRYSTAL / "elements_table.cpp").read_text()):
        out.setdefault(m.group(1), float(m.group(2)))
    return out


XRAY = xray_rows()
ANODES = anode_wavelengths()
NEUT = neutron_lengths()
assert len(XRAY) >= 200 and len(NEUT) >= 100


def pbso4_atoms():
    text = PBSO4_CIF.read_text()
    atoms = []
    for line in text.splitlines():
        w = line.split()
        if len(w) == 9 and w[6] == "Uiso":
            atoms.append((w[0], w[1], float(w[2]), float(w[3]), float(w[4]), float(w[5]), 8 * math.pi ** 2 * float(w[7])))
    cell = [float(re.search(r"_cell_length_%s\s+([0-9.]+)" % x, text).group(1)) for x in "abc"]
    return cell, atoms


def structures():
    pb_cell, pb_atoms = pbso4_atoms()
    return [
        dict(name="NaCl", group="Fm-3m", cell=(5.6402, 5.6402, 5.6402, 90, 90, 90), radiation=("xray", 4),
             atoms=[("Na", "Na", 0, 0, 0, 1.2, 1.0, None), ("Cl", "Cl", 0.5, 0.5, 0.5, 0.9, 1.0, None)], dmin=0.8),
        dict(name="Si", group="Fd-3m:2", cell=(5.4309, 5.4309, 5.4309, 90, 90, 90), radiation=("xray", 3),
             atoms=[("Si", "Si", 0.125, 0.125, 0.125, 0.46, 1.0, None)], dmin=0.8),
        dict(name="TiO2", group="P42/mnm", cell=(4.5937, 4.5937, 2.9587, 90, 90, 90), radiation=("neutron", 0),
             atoms=[("Ti", "Ti", 0, 0, 0, 0.0, 1.0, (0.0061, 0.0061, 0.0094, -0.0007, 0.0, 0.0)),
                    ("O", "O", 0.3048, 0.3048, 0, 0.0, 1.0, (0.0072, 0.0072, 0.0131, -0.0031, 0.0, 0.0))], dmin=0.9),
        dict(name="ZnS", group="F-43m", cell=(5.4093, 5.4093, 5.4093, 90, 90, 90), radiation=("xray", 3),
             atoms=[("Zn", "Zn", 0, 0, 0, 0.65, 1.0, None), ("S", "S", 0.25, 0.25, 0.25, 0.55, 1.0, None)], dmin=0.9),
        dict(name="PbSO4", group="Pnma", cell=(pb_cell[0], pb_cell[1], pb_cell[2], 90, 90, 90), radiation=("xray", 3),
             atoms=[(l, t, x, y, z, b, o, None) for (l, t, x, y, z, o, b) in pb_atoms], dmin=1.2),
    ]


def main():
    out = []
    for st in structures():
        cs = crystal.symmetry(unit_cell=st["cell"], space_group_symbol=st["group"])
        sg = cs.space_group()
        kind, anode = st["radiation"]
        scatterers = flex.xray_scatterer()
        custom = {}
        for (label, typ, x, y, z, biso, occ, betas) in st["atoms"]:
            if betas is None:
                sc = xray.scatterer(label=label, site=(x, y, z), u=biso / (8 * math.pi ** 2), occupancy=occ,
                                    scattering_type=typ)
            else:
                ustar = tuple(b / (2 * math.pi ** 2) for b in betas)
                sc = xray.scatterer(label=label, site=(x, y, z), u=ustar, occupancy=occ, scattering_type=typ)
            if kind == "xray":
                z_num, a, b, c = XRAY[typ.lower().ljust(4)]
                custom[typ] = xray_scattering.gaussian(tuple(a), tuple(b), c)
                fp, fpp = ours(z_num, ANODES[anode - 1])
                sc.fp, sc.fdp = fp, fpp
            else:
                custom[typ] = xray_scattering.gaussian(NEUT[typ.upper().ljust(2)])
            scatterers.append(sc)
        xs = xray.structure(crystal_symmetry=cs, scatterers=scatterers)
        xs.scattering_type_registry(custom_dict=custom)
        ms = miller.build_set(cs, anomalous_flag=False, d_min=st["dmin"])
        idx = list(ms.indices())
        minus = flex.miller_index([(-h, -k, -l) for (h, k, l) in idx])
        plus = miller.set(cs, flex.miller_index(idx), anomalous_flag=True)
        neg = miller.set(cs, minus, anomalous_flag=True)
        fp_ = plus.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().data()
        fm_ = neg.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().data()
        out.append("structure %s" % st["name"])
        out.append("hall %s" % sg.type().hall_symbol().strip())
        out.append("cell %s" % " ".join("%.6f" % v for v in st["cell"]))
        out.append("radiation %s %d" % (kind, anode))
        sst = xs.site_symmetry_table()
        for i, (label, typ, x, y, z, biso, occ, betas) in enumerate(st["atoms"]):
            mult = sst.get(i).multiplicity()
            b = betas if betas is not None else (0.0,) * 6
            out.append("atom %s %s %.6f %.6f %.6f %.6f %.9f %s" % (
                label, typ, x, y, z, biso, occ * mult / sg.order_z(), " ".join("%.6f" % v for v in b)))
        for (h, k, l), a, m in zip(idx, fp_, fm_):
            f2p = abs(a) ** 2
            f2m = abs(m) ** 2
            out.append("refl %d %d %d %.8e %.8e" % (h, k, l, 0.5 * (f2p + f2m), f2p))
        out.append("end")
    OUT.write_text("# Made by scripts/make_structure_factor_fixtures.py (cctbx direct summation). Do not edit.\n"
                   + "\n".join(out) + "\n")
    print("wrote", OUT, len(out), "lines")


if __name__ == "__main__":
    main()
