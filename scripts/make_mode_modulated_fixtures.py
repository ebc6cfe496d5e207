#!/usr/bin/python3
"""Writes the reference structure factors of symmetry-mode and modulated phases (run by hand, once):

    /usr/bin/python3 scripts/make_mode_modulated_fixtures.py

tests/engine/fixtures/mode_structure_factors.txt
    A P 21 21 21 phase (neutrons, scattering lengths given per atom) displaced by symmetry modes.
    The positions are synthesised with numpy (x = x0 + sum over the entries naming the atom of
    amplitude * coeff * vector); F^2 of the displaced structure by cctbx's direct summation.
    Records: cell, hall, atom LABEL b x0 y0 z0 Biso, amp M VALUE, vector NM LABEL VX VY VZ COEFF,
    position LABEL x y z, refl h k l F2.

tests/engine/fixtures/modulated_structure_factors.txt
    Modulated phases built explicitly: every operator and every cell of the commensurate
    supercell placed as its own atom, the position of operator m in cell n being
    R_m x + t_m + n + D_m (U_w / a) summed over waves, U_w = Dc cos(2 pi (k.n + psi)) +
    Ds sin(2 pi (k.n + psi)), psi = DPhas + DSYM phase of the operator (operator 1 taken as the
    identity); for Cen = 2 each also with the partner -(R_m x + t_m) + n - D_m (U'_w / a), U'
    formed with psi - (kx + ky + kz). The supercell (N1 a, N2 b, N3 c) goes to cctbx as a P1
    structure and F^2 of H = (h, k, l) + satellite is |F_super(N1 H1, N2 H2, N3 H3)|^2 / (N Cen)^2.
    Records: case NAME, cell, cen, order N1 N2 N3, k kx ky kz (per vector), op R(9, by rows) t(3),
    dsym SET OP D(9, by rows) PHASE, atom LABEL b x y z Biso occ nki, wave dc(3) ds(3) dphas dep dvek,
    refl H1 H2 H3 F2, end.
"""

import math
from pathlib import Path

import numpy as np
from cctbx import crystal, miller, xray
from cctbx.array_family import flex
from cctbx.eltbx import xray_scattering

ROOT = Path(__file__).resolve().parent.parent
FIX = ROOT / "tests" / "engine" / "fixtures"


def direct_f(cell, group, atoms, indices):
    """cctbx direct-summation F of neutron scatterers (label, b, site, biso, occ)."""
    cs = crystal.symmetry(unit_cell=cell, space_group_symbol=group)
    scatterers = flex.xray_scatterer()
    custom = {}
    for i, (label, b, site, biso, occ) in enumerate(atoms):
        typ = "X%d" % i
        custom[typ] = xray_scattering.gaussian(b)
        scatterers.append(xray.scatterer(label=label, site=tuple(site), u=biso / (8 * math.pi ** 2), occupancy=occ,
                                         scattering_type=typ))
    xs = xray.structure(crystal_symmetry=cs, scatterers=scatterers, non_unit_occupancy_implies_min_distance_sym_equiv_zero=False)
    xs.scattering_type_registry(custom_dict=custom)
    ms = miller.set(cs, flex.miller_index(indices), anomalous_flag=True)
    return list(ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().data())


def modes():
    cell = (7.1, 8.3, 9.2, 90, 90, 90)
    atoms = [("Fe1", 0.945, (0.11, 0.23, 0.37), 0.6), ("O1", 0.5803, (0.31, 0.07, 0.62), 1.1),
             ("O2", 0.5803, (0.71, 0.44, 0.15), 0.8)]
    amps = {1: 0.02, 2: -0.03, 3: 0.015}
    vectors = [(1, "Fe1", (1.0, 0.0, 0.5), 0.7), (2, "O1", (0.0, 1.0, 0.0), 1.0), (1, "O1", (0.3, 0.0, -1.0), 0.5),
               (3, "O2", (0.0, 0.0, 1.0), 1.0), (2, "Fe1", (0.0, 0.2, 0.1), 1.0), (1, "Zz9", (1.0, 1.0, 1.0), 1.0)]
    pos = {}
    for label, b, x0, biso in atoms:
        x = np.array(x0, dtype=float)
        for nm, atm, v, coeff in vectors:
            if atm == label:
                x = x + amps[nm] * coeff * np.array(v)
        pos[label] = x
    indices = [(1, 2, 3), (3, 0, 1), (2, 5, 4), (4, 1, 2), (0, 3, 5), (5, 2, 1)]
    f = direct_f(cell, "P 21 21 21", [(l, b, pos[l], biso, 1.0) for l, b, _, biso in atoms], indices)
    out = ["cell %s" % " ".join("%.4f" % v for v in cell), "hall P 2ac 2ab"]
    for label, b, x0, biso in atoms:
        out.append("atom %s %.4f %.6f %.6f %.6f %.4f" % (label, b, *x0, biso))
    for m, v in amps.items():
        out.append("amp %d %.6f" % (m, v))
    for nm, atm, v, coeff in vectors:
        out.append("vector %d %s %.6f %.6f %.6f %.6f" % (nm, atm, *v, coeff))
    for label, *_ in atoms:
        out.append("position %s %.8f %.8f %.8f" % (label, *pos[label]))
    for (h, k, l), a in zip(indices, f):
        out.append("refl %d %d %d %.8e" % (h, k, l, abs(a) ** 2))
    (FIX / "mode_structure_factors.txt").write_text(
        "# Made by scripts/make_mode_modulated_fixtures.py (numpy positions, cctbx direct summation). Do not edit.\n"
        + "\n".join(out) + "\n")


IDENTITY = ((1, 0, 0), (0, 1, 0), (0, 0, 1))


def modulated_case(name, cell, cen, order, kvecs, ops, dsym, atoms, refls):
    """ops: [(R, t)]; dsym: {(set, op): (D, phase)}; atoms: (label, b, x, biso, occ, waves), waves:
    (dc, ds, dphas, dep, dvek)."""
    n_cells = order[0] * order[1] * order[2]
    inv_a = np.array([1.0 / cell[0], 1.0 / cell[1], 1.0 / cell[2]])
    sup_atoms = []
    for label, b, x, biso, occ, waves in atoms:
        x = np.array(x, dtype=float)
        for m, (R, t) in enumerate(ops, start=1):
            Rm = np.array(IDENTITY if m == 1 else R, dtype=float)
            tm = np.zeros(3) if m == 1 else np.array(t, dtype=float)
            for n1 in range(order[0]):
                for n2 in range(order[1]):
                    for n3 in range(order[2]):
                        n = np.array([n1, n2, n3], dtype=float)
                        for p in range(2 if cen == 2 else 1):
                            disp = np.zeros(3)
                            for dc, ds, dphas, dep, dvek in waves:
                                D, dph = dsym[(dep, m)]
                                Dm = np.array(IDENTITY if m == 1 else D, dtype=float)
                                k = np.array(kvecs[dvek - 1])
                                psi = dphas + dph
                                if p == 1:
                                    psi -= k.sum()
                                arg = 2 * math.pi * (k @ n + psi)
                                U = np.array(dc) * math.cos(arg) + np.array(ds) * math.sin(arg)
                                disp += Dm @ (U * inv_a)
                            base = Rm @ x + tm
                            site = (base if p == 0 else -base) + n + (disp if p == 0 else -disp)
                            sup_atoms.append((label, b, site / np.array(order, dtype=float), biso, occ))
    sup_cell = (cell[0] * order[0], cell[1] * order[1], cell[2] * order[2], cell[3], cell[4], cell[5])
    indices = [tuple(int(round(h * o)) for h, o in zip(H, order)) for H in refls]
    for H, i in zip(refls, indices):
        assert all(abs(h * o - j) < 1e-9 for h, o, j in zip(H, order, i)), (name, H)
    f = direct_f(sup_cell, "P 1", sup_atoms, indices)
    norm = (n_cells * cen) ** 2
    out = ["case %s" % name, "cell %s" % " ".join("%.4f" % v for v in cell), "cen %d" % cen,
           "order %d %d %d" % tuple(order)]
    for k in kvecs:
        out.append("k %.8f %.8f %.8f" % tuple(k))
    for R, t in ops:
        out.append("op %s %s" % (" ".join("%d" % v for row in R for v in row), " ".join("%.6f" % v for v in t)))
    for (s, m), (D, ph) in sorted(dsym.items()):
        out.append("dsym %d %d %s %.6f" % (s, m, " ".join("%d" % v for row in D for v in row), ph))
    for label, b, x, biso, occ, waves in atoms:
        out.append("atom %s %.4f %.6f %.6f %.6f %.4f %.4f %d" % (label, b, *x, biso, occ, len(waves)))
        for dc, ds, dphas, dep, dvek in waves:
            out.append("wave %s %s %.6f %d %d" % (" ".join("%.6f" % v for v in dc), " ".join("%.6f" % v for v in ds),
                                                dphas, dep, dvek))
    for H, a in zip(refls, f):
        out.append("refl %.8f %.8f %.8f %.8e" % (*H, abs(a) ** 2 / norm))
    out.append("end")
    return out


def modulated():
    third = 1.0 / 3.0
    out = []
    sat = [(1 + third, 0, 0), (2 - third, 1, 0), (third, 2, 1), (2, 1, 1), (1, 0, 2), (3 + third, 1, 2), (-third, 1, 1)]
    wave1 = ((0.12, -0.05, 0.08), (0.03, 0.10, -0.06), 0.10, 1, 1)
    out += modulated_case(
        "P1_one_third", (5.1, 6.2, 7.3, 90, 90, 90), 1, (3, 1, 1), [(third, 0, 0)], [(IDENTITY, (0, 0, 0))],
        {(1, 1): (IDENTITY, 0.0)},
        [("Fe1", 0.945, (0.11, 0.23, 0.37), 0.6, 1.0, [wave1]), ("O1", 0.5803, (0.61, 0.47, 0.12), 1.1, 0.8, [])], sat)
    two_y = ((-1, 0, 0), (0, 1, 0), (0, 0, -1))
    out += modulated_case(
        "P2y_two_operators", (5.1, 6.2, 7.3, 90, 90, 90), 1, (3, 1, 1), [(third, 0, 0)],
        [(IDENTITY, (0, 0, 0)), (two_y, (0, 0.5, 0))], {(1, 1): (IDENTITY, 0.0), (1, 2): (two_y, 0.25)},
        [("Fe1", 0.945, (0.11, 0.23, 0.37), 0.6, 1.0, [wave1]), ("O1", 0.5803, (0.61, 0.47, 0.12), 1.1, 1.0,
                                                                  [((0.0, 0.07, 0.0), (0.05, 0.0, 0.0), -0.2, 1, 1)])],
        sat)
    out += modulated_case(
        "Pm1_centric_pair", (5.1, 6.2, 7.3, 90, 90, 90), 2, (3, 1, 1), [(third, 0, 0)], [(IDENTITY, (0, 0, 0))],
        {(1, 1): (IDENTITY, 0.0)},
        [("Fe1", 0.945, (0.11, 0.23, 0.37), 0.6, 1.0, [((0.12, -0.05, 0.08), (0.03, 0.10, -0.06), 0.15, 1, 1)])], sat)
    out += modulated_case(
        "P1_two_vectors", (5.1, 6.2, 7.3, 90, 90, 90), 1, (2, 2, 1), [(0.5, 0, 0), (0, 0.5, 0)], [(IDENTITY, (0, 0, 0))],
        {(1, 1): (IDENTITY, 0.0)},
        [("Fe1", 0.945, (0.11, 0.23, 0.37), 0.6, 1.0,
          [((0.10, 0.0, 0.05), (0.0, 0.04, 0.0), 0.05, 1, 1), ((0.0, 0.08, 0.0), (0.06, 0.0, -0.03), 0.3, 1, 2)])],
        [(1.5, 0, 0), (1, 0.5, 1), (0.5, 1.5, 0), (2, 1, 1), (1.5, 0.5, 2)])
    (FIX / "modulated_structure_factors.txt").write_text(
        "# Made by scripts/make_mode_modulated_fixtures.py (explicit supercells, cctbx direct summation). Do not edit.\n"
        + "\n".join(out) + "\n")


if __name__ == "__main__":
    modes()
    modulated()
    print("wrote", FIX / "mode_structure_factors.txt", FIX / "modulated_structure_factors.txt")
