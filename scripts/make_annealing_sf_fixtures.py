#!/usr/bin/python3
"""Writes tests/annealing/fixtures/structure_factors.txt: structure factors of reflection lists
by cctbx's direct summation with its it1992 X-ray and neutron tables, and electron structure
factors by the Mott-Bethe relation in numpy over cctbx's expanded cell (run by hand, once):

    /usr/bin/python3 scripts/make_annealing_sf_fixtures.py

f' and f'' are our dispersion curves' values at the wavelength (interpolated as our routine does
it by scripts/dispersion_knots.py; tests/crystal checks the curves against cctbx),
handed to cctbx per scatterer, so that the comparison tests the sums; the form factors and Fermi
lengths are cctbx's own (it1992, Neutron News 1992 in fm, written here / 10 as 1e-12 cm).

Structures (cells and positions from the usual descriptions; PbSO4 from
/work/shared/data/pbso4/PbSO4-Wyckoff.cif):
    NaCl         Fm-3m, X-rays without a wavelength; also electrons
    Rutile       P42/mnm, X-rays, Cu K-alpha1
    P212121      a made-up acentric model of three atoms, X-rays, Mo K-alpha1; also electrons
    I41md        a made-up model on 4a and 8b, X-rays, Cu K-alpha1
    Spinel       Fd-3m origin choice 1 (centre off the origin), X-rays without a wavelength
    P4n          P4/n origin choice 1, neutrons
    Rutile-aniso P42/mnm with anisotropic displacements, neutrons
    P21c-aniso   P21/c, one anisotropic atom in a general position, X-rays, Cu K-alpha1
    PbSO4        Pnma, X-rays, Cu K-alpha1
    PbSO4-0.95   the same at 0.95 Angstrom, between the tube lines just short of the Pb L3 edge

File layout, one record per line:
    structure NAME
    hall HALL-SYMBOL                                (the group as cctbx reads it)
    symbol HM-SYMBOL                                (the same group as our builder reads it)
    radiation xray|neutron|electron LAMBDA          (LAMBDA 0: none given)
    atom LABEL TYPE x y z Biso Occ b11 b22 b33 b12 b13 b23 fp fdp
        Occ is the occupancy times the site multiplicity over the general multiplicity (every
        atom is summed over all operators); betas of exp(-(b11 h^2 + ... + 2 b12 h k + ...)).
    refl h k l stl |F| phase F2_powder
        stl = sin(theta)/lambda; |F| and phase (degrees, 0..360) of F(h); F2_powder =
        (|F(h)|^2 + |F(-h)|^2) / 2; whole cell, double precision.
    end
"""

import math
import sys
from pathlib import Path

import numpy as np
from cctbx import crystal, miller, xray
from cctbx.array_family import flex
from cctbx.eltbx import tiny_pse, xray_scattering

sys.path.insert(0, str(Path(__file__).resolve().parent))
from dispersion_knots import ours  # noqa: E402  f', f'' as our routine gives them
from make_structure_factor_fixtures import ANODES, pbso4_atoms  # noqa: E402  the tube lines' K-alpha1, the CIF atoms

TUBE = ANODES

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests" / "annealing" / "fixtures" / "structure_factors.txt"
# The wavelength of each case: none, K-alpha1 of Cu or Mo as the tube-line table holds them, or
# between the lines just short of the Pb L3 edge.
# The same groups as our builder reads them.
SYMBOLS = {"Fm-3m": "F m -3 m", "P42/mnm": "P 42/m n m", "P212121": "P 21 21 21", "I41md": "I 41 m d",
           "Fd-3m:1": "F d -3 m:1", "P4/n:1": "P 4/n:1", "P21/c": "P 1 21/c 1", "Pnma": "P n m a"}
LINES = {0: 0.0, 3: TUBE[2], 4: TUBE[3], "pb-l3": 0.95}


def structures():
    pb_cell, pb_atoms = pbso4_atoms()
    a = lambda *v: v  # noqa: E731
    return [
        dict(name="NaCl", group="Fm-3m", cell=(5.6402,) * 3 + (90,) * 3, rad="xray", line=0,
             atoms=[a("Na", "Na", 0, 0, 0, 1.2, 1.0, None), a("Cl", "Cl", 0.5, 0.5, 0.5, 0.9, 1.0, None)], dmin=0.8),
        dict(name="NaCl", group="Fm-3m", cell=(5.6402,) * 3 + (90,) * 3, rad="electron", line=0,
             atoms=[a("Na", "Na", 0, 0, 0, 1.2, 1.0, None), a("Cl", "Cl", 0.5, 0.5, 0.5, 0.9, 1.0, None)], dmin=0.8),
        dict(name="Rutile", group="P42/mnm", cell=(4.5937, 4.5937, 2.9587, 90, 90, 90), rad="xray", line=3,
             atoms=[a("Ti", "Ti", 0, 0, 0, 0.42, 1.0, None), a("O", "O", 0.3048, 0.3048, 0, 0.61, 1.0, None)], dmin=0.8),
        dict(name="P212121", group="P212121", cell=(5.21, 7.83, 9.47, 90, 90, 90), rad="xray", line=4,
             atoms=[a("Fe1", "Fe", 0.1234, 0.2345, 0.3456, 0.5, 1.0, None),
                    a("O1", "O", 0.4321, 0.0678, 0.7765, 0.9, 1.0, None),
                    a("C1", "C", 0.8123, 0.6011, 0.1502, 1.1, 0.75, None)], dmin=1.0),
        dict(name="P212121", group="P212121", cell=(5.21, 7.83, 9.47, 90, 90, 90), rad="electron", line=0,
             atoms=[a("Fe1", "Fe", 0.1234, 0.2345, 0.3456, 0.5, 1.0, None),
                    a("O1", "O", 0.4321, 0.0678, 0.7765, 0.9, 1.0, None),
                    a("C1", "C", 0.8123, 0.6011, 0.1502, 1.1, 0.75, None)], dmin=1.0),
        dict(name="I41md", group="I41md", cell=(4.12, 4.12, 11.31, 90, 90, 90), rad="xray", line=3,
             atoms=[a("Zn1", "Zn", 0, 0, 0.0, 0.7, 1.0, None), a("S1", "S", 0, 0.5, 0.3217, 0.8, 1.0, None)], dmin=0.9),
        dict(name="Spinel", group="Fd-3m:1", cell=(8.0832,) * 3 + (90,) * 3, rad="xray", line=0,
             atoms=[a("Mg", "Mg", 0, 0, 0, 0.5, 1.0, None), a("Al", "Al", 0.625, 0.625, 0.625, 0.4, 1.0, None),
                    a("O", "O", 0.3873, 0.3873, 0.3873, 0.6, 1.0, None)], dmin=0.9),
        dict(name="P4n", group="P4/n:1", cell=(6.02, 6.02, 4.41, 90, 90, 90), rad="neutron", line=0,
             atoms=[a("Ni1", "Ni", 0, 0, 0.2113, 0.5, 1.0, None), a("O1", "O", 0.2311, 0.3642, 0.1275, 0.8, 1.0, None)],
             dmin=0.9),
        dict(name="Rutile-aniso", group="P42/mnm", cell=(4.5937, 4.5937, 2.9587, 90, 90, 90), rad="neutron", line=0,
             atoms=[a("Ti", "Ti", 0, 0, 0, 0.0, 1.0, (0.0061, 0.0061, 0.0094, -0.0007, 0.0, 0.0)),
                    a("O", "O", 0.3048, 0.3048, 0, 0.0, 1.0, (0.0072, 0.0072, 0.0131, -0.0031, 0.0, 0.0))], dmin=0.9),
        dict(name="P21c-aniso", group="P21/c", cell=(6.11, 7.42, 8.05, 90, 103.2, 90), rad="xray", line=3,
             atoms=[a("Cu1", "Cu", 0.2137, 0.1178, 0.3311, 0.0, 1.0, (0.0085, 0.0052, 0.0047, 0.0012, 0.0009, -0.0006)),
                    a("O1", "O", 0.6104, 0.3901, 0.0826, 0.9, 1.0, None)], dmin=1.0),
        dict(name="PbSO4", group="Pnma", cell=(pb_cell[0], pb_cell[1], pb_cell[2], 90, 90, 90), rad="xray", line=3,
             atoms=[(l, t, x, y, z, b, o, None) for (l, t, x, y, z, o, b) in pb_atoms], dmin=1.2),
        dict(name="PbSO4-0.95", group="Pnma", cell=(pb_cell[0], pb_cell[1], pb_cell[2], 90, 90, 90), rad="xray",
             line="pb-l3", atoms=[(l, t, x, y, z, b, o, None) for (l, t, x, y, z, o, b) in pb_atoms], dmin=1.2),
    ]


def electron_f(xs, cs, indices):
    """F(h) by f_e = 0.023934 (Z - f_x(s)) / s^2 over the expanded cell, in numpy."""
    p1 = xs.expand_to_p1()
    uc = cs.unit_cell()
    hkl = np.array(indices, dtype=float)
    s = np.array([0.5 / uc.d(h) for h in indices])
    out = np.zeros(len(indices), dtype=complex)
    for sc in p1.scatterers():
        g = xray_scattering.it1992(sc.scattering_type, True).fetch()
        fx = g.c() + sum(ai * np.exp(-bi * s * s) for ai, bi in zip(g.array_of_a(), g.array_of_b()))
        z = tiny_pse.table(sc.scattering_type).atomic_number()
        fe = 0.023934 * (z - fx) / (s * s)
        t = sc.occupancy * np.exp(-8 * math.pi ** 2 * sc.u_iso * s * s)
        out += fe * t * np.exp(2j * math.pi * (hkl @ np.array(sc.site)))
    return out


def main():
    out = []
    for st in structures():
        cs = crystal.symmetry(unit_cell=st["cell"], space_group_symbol=st["group"])
        sg = cs.space_group()
        lam = LINES[st["line"]]
        scatterers = flex.xray_scatterer()
        rows = []
        for (label, typ, x, y, z, biso, occ, betas) in st["atoms"]:
            if betas is None:
                sc = xray.scatterer(label=label, site=(x, y, z), u=biso / (8 * math.pi ** 2), occupancy=occ,
                                    scattering_type=typ)
            else:
                sc = xray.scatterer(label=label, site=(x, y, z), u=tuple(b / (2 * math.pi ** 2) for b in betas),
                                    occupancy=occ, scattering_type=typ)
            fp = fdp = 0.0
            if st["rad"] == "xray" and lam:
                zn = tiny_pse.table(typ).atomic_number()
                fp, fdp = ours(zn, lam)
            sc.fp, sc.fdp = fp, fdp
            scatterers.append(sc)
            rows.append((label, typ, x, y, z, biso, occ, betas, fp, fdp))
        xs = xray.structure(crystal_symmetry=cs, scatterers=scatterers)
        ms = miller.build_set(cs, anomalous_flag=False, d_min=st["dmin"])
        idx = list(ms.indices())
        minus = [(-h, -k, -l) for (h, k, l) in idx]
        if st["rad"] == "electron":
            fplus, fminus = electron_f(xs, cs, idx), electron_f(xs, cs, minus)
        else:
            xs.scattering_type_registry(table="neutron" if st["rad"] == "neutron" else "it1992")
            calc = lambda ind: np.array(miller.set(cs, flex.miller_index(ind), anomalous_flag=True)  # noqa: E731
                                        .structure_factors_from_scatterers(xs, algorithm="direct").f_calc().data())
            fplus, fminus = calc(idx), calc(minus)
            if st["rad"] == "neutron":
                fplus, fminus = fplus / 10, fminus / 10
        out.append("structure %s" % st["name"])
        out.append("hall %s" % sg.type().hall_symbol().strip())
        out.append("symbol %s" % SYMBOLS[st["group"]])
        out.append("radiation %s %.5f" % (st["rad"], lam))
        sst = xs.site_symmetry_table()
        for i, (label, typ, x, y, z, biso, occ, betas, fp, fdp) in enumerate(rows):
            mult = sst.get(i).multiplicity()
            b = betas if betas is not None else (0.0,) * 6
            out.append("atom %s %s %.6f %.6f %.6f %.6f %.9f %s %.4f %.4f" % (
                label, typ, x, y, z, biso, occ * mult / sg.order_z(), " ".join("%.6f" % v for v in b), fp, fdp))
        uc = cs.unit_cell()
        for h, fa, fb in zip(idx, fplus, fminus):
            ph = math.degrees(math.atan2(fa.imag, fa.real)) % 360.0
            out.append("refl %d %d %d %.8f %.8e %.6f %.8e" % (
                h[0], h[1], h[2], 0.5 / uc.d(h), abs(fa), ph, 0.5 * (abs(fa) ** 2 + abs(fb) ** 2)))
        out.append("end")
    OUT.write_text("# Made by scripts/make_annealing_sf_fixtures.py (cctbx direct summation, numpy Mott-Bethe). "
                   "Do not edit.\n" + "\n".join(out) + "\n")
    print("wrote", OUT, len(out), "lines")


if __name__ == "__main__":
    main()
