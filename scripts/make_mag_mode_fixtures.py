#!/usr/bin/python3
"""Writes the reference structure factors of a phase with structural and magnetic symmetry modes
over a magnetic space group (run by hand, once):

    /usr/bin/python3 scripts/make_mag_mode_fixtures.py

tests/engine/fixtures/mag_mode_sf.txt
    A monoclinic P 21/c' phase (unique axis b, 4 operators: 1, 2_1 and the primed -1' and c')
    with Fe3+ and two oxygens in general positions, neutrons.
    - op: rotation R (9, by rows), translation t (3), moment matrix (9, by rows) and time
      reversal theta; the moment matrix is theta det(R) R, acting on moment components on the
      lattice vectors.
    - atom LABEL N_t b x0 y0 z0 Biso Occ M1 M2 M3: b is the bound coherent scattering length of
      cctbx's neutron table (eltbx.neutron, in 10^-12 cm, i.e. fm / 10); M the reference moment
      along the unit vectors of a, b, c (Bohr magnetons, N_t 1 only).
    - j0 LABEL A a B b C c D: the <j0> coefficients of python3-periodictable (Fe.ion[3]).
    - vector / mvector NM LABEL V1 V2 V3 COEFF: structural vectors on fractional coordinates,
      magnetic vectors on the lattice vectors; amp / mamp M VALUE: the amplitudes.
    - refl h k l F2N F2M F2N0 F2M0: F^2 with the amplitudes of the fixture, then with every
      amplitude 0 (the reference structure).
    Positions x = x0 + sum over the entries naming the atom of amp * coeff * V; moments (atoms of
    N_t 1 only) M_k = M0_k + sum of mamp * L_k * V_k * coeff (numpy). Both are expanded over the
    operators to every atom of the cell (position R x + t, lattice-basis moment theta det(R) R m).
    F2N: |F|^2 of the expanded P1 structure by cctbx's direct summation (isotropic B).
    F2M: numpy sum over the cell of p0 Occ <j0>(s) exp(-B s^2) m_cart exp(2 pi i h.x),
    p0 = 0.269542, <j0> from periodictable's j0_Q at Q = 4 pi s, then |F - (F.e) e|^2 with e the
    unit scattering vector (Cartesian frame of cctbx's orthogonalisation matrix).
"""

import math
from pathlib import Path

import numpy as np
import periodictable
from cctbx import crystal, miller, uctbx, xray
from cctbx.array_family import flex
from cctbx.eltbx import neutron, xray_scattering

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests" / "engine" / "fixtures" / "mag_mode_sf.txt"

P0 = 0.269542
CELL = (5.12, 6.34, 7.41, 90.0, 104.3, 90.0)

# P 21/c' (unique axis b): (R, t, theta).
OPS = [
    (((1, 0, 0), (0, 1, 0), (0, 0, 1)), (0.0, 0.0, 0.0), 1),
    (((-1, 0, 0), (0, 1, 0), (0, 0, -1)), (0.0, 0.5, 0.5), 1),
    (((-1, 0, 0), (0, -1, 0), (0, 0, -1)), (0.0, 0.0, 0.0), -1),
    (((1, 0, 0), (0, -1, 0), (0, 0, 1)), (0.0, 0.5, 0.5), -1),
]

# label, N_t, element, x0, Biso, Occ, reference moment (unit-axis components)
ATOMS = [
    ("Fe1", 1, "Fe", (0.137, 0.218, 0.341), 0.55, 0.9, (1.7, -0.8, 2.1)),
    ("O1", 0, "O", (0.312, 0.071, 0.623), 0.9, 1.0, (0.0, 0.0, 0.0)),
    ("O2", 0, "O", (0.706, 0.442, 0.153), 0.75, 0.8, (0.0, 0.0, 0.0)),
]

AMPS = {1: 0.021, 2: -0.034, 3: 0.015}
VECTORS = [(1, "Fe1", (1.0, 0.0, 0.5), 0.7), (2, "O1", (0.0, 1.0, 0.0), 1.0), (1, "O1", (0.3, 0.0, -1.0), 0.5),
           (3, "O2", (0.0, 0.0, 1.0), 1.0), (2, "Fe1", (0.0, 0.2, 0.1), 1.0), (1, "Zz9", (1.0, 1.0, 1.0), 1.0)]
MAMPS = {1: 0.8, 2: -0.6}
# A magnetic entry on O1 (N_t 0) must give it no moment.
MVECTORS = [(1, "Fe1", (0.1, 0.0, 0.05), 1.0), (2, "Fe1", (0.0, 0.12, -0.04), 0.8), (1, "O1", (0.2, 0.2, 0.2), 1.0)]

INDICES = [(1, 0, 0), (0, 1, 1), (1, 1, 0), (-1, 1, 1), (1, 1, 1), (0, 2, 0), (1, 0, -2), (2, 1, -1),
           (1, 2, 3), (-2, 1, 2), (0, 1, 0), (1, 0, 1), (-1, 0, 1), (2, 3, 1), (3, 0, -2), (0, 3, 4)]


def b_length(element):
    return neutron.neutron_news_1992_table(element).bound_coh_scatt_length().real / 10.0


def synthesise(amps, mamps):
    """Positions and unit-axis moments of the asymmetric unit."""
    lengths = np.array(CELL[:3])
    out = []
    for label, nt, el, x0, biso, occ, m0 in ATOMS:
        x = np.array(x0, dtype=float)
        for nm, atm, v, coeff in VECTORS:
            if atm == label:
                x = x + amps[nm] * coeff * np.array(v)
        m = np.array(m0, dtype=float) if nt == 1 else np.zeros(3)
        if nt == 1:
            for nm, atm, v, coeff in MVECTORS:
                if atm == label:
                    m = m + mamps[nm] * lengths * np.array(v) * coeff
        out.append((label, el, x, biso, occ, m))
    return out


def expand(atoms):
    """Every atom of the cell: (label, element, site, biso, occ, lattice-basis moment)."""
    lengths = np.array(CELL[:3])
    cell_atoms = []
    for label, el, x, biso, occ, m in atoms:
        for s, (R, t, theta) in enumerate(OPS):
            R = np.array(R, dtype=float)
            site = (R @ x + np.array(t)) % 1.0
            mm = theta * np.linalg.det(R) * (R @ (m / lengths))
            cell_atoms.append(("%s_%d" % (label, s), el, site, biso, occ, mm))
    return cell_atoms


def nuclear_f2(cell_atoms):
    cs = crystal.symmetry(unit_cell=CELL, space_group_symbol="P 1")
    scatterers = flex.xray_scatterer()
    custom = {}
    for label, el, site, biso, occ, _ in cell_atoms:
        custom[el] = xray_scattering.gaussian(b_length(el))
        scatterers.append(xray.scatterer(label=label, site=tuple(site), u=biso / (8 * math.pi ** 2), occupancy=occ,
                                         scattering_type=el))
    xs = xray.structure(crystal_symmetry=cs, scatterers=scatterers)
    xs.scattering_type_registry(custom_dict=custom)
    ms = miller.set(cs, flex.miller_index(INDICES), anomalous_flag=True)
    return [abs(f) ** 2 for f in ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().data()]


def magnetic_f2(cell_atoms):
    A = np.array(uctbx.unit_cell(CELL).orthogonalization_matrix()).reshape(3, 3)
    B = np.linalg.inv(A).T
    j0 = periodictable.elements.Fe.ion[3].magnetic_ff[3]
    out = []
    for h in INDICES:
        h = np.array(h, dtype=float)
        q = B @ h  # |q| = 1/d
        s = 0.5 * np.linalg.norm(q)
        e = q / np.linalg.norm(q)
        F = np.zeros(3, dtype=complex)
        for label, el, site, biso, occ, mm in cell_atoms:
            if not np.any(mm):
                continue
            p = P0 * occ * float(j0.j0_Q(4 * math.pi * s)) * math.exp(-biso * s * s)
            F += p * (A @ mm) * np.exp(2j * math.pi * (h @ site))
        perp = F - (F @ e) * e
        out.append(float(np.sum(np.abs(perp) ** 2)))
    return out


def main():
    with_modes = expand(synthesise(AMPS, MAMPS))
    reference = expand(synthesise({k: 0.0 for k in AMPS}, {k: 0.0 for k in MAMPS}))
    f2n, f2m = nuclear_f2(with_modes), magnetic_f2(with_modes)
    f2n0, f2m0 = nuclear_f2(reference), magnetic_f2(reference)
    lines = ["# Made by scripts/make_mag_mode_fixtures.py (numpy, cctbx, periodictable). Do not edit.",
             "cell %s" % " ".join("%.4f" % v for v in CELL)]
    for R, t, theta in OPS:
        R = np.array(R)
        M = (theta * round(np.linalg.det(R)) * R).astype(int)
        lines.append("op %s %s %s %d" % (" ".join("%d" % v for v in R.flat), " ".join("%.4f" % v for v in t),
                                         " ".join("%d" % v for v in M.flat), theta))
    for label, nt, el, x0, biso, occ, m0 in ATOMS:
        lines.append("atom %s %d %.6f %.6f %.6f %.6f %.4f %.4f %.4f %.4f %.4f" %
                     (label, nt, b_length(el), *x0, biso, occ, *m0))
    lines.append("j0 Fe1 %s" % " ".join("%.4f" % v for v in periodictable.elements.Fe.ion[3].magnetic_ff[3].j0))
    for m, v in AMPS.items():
        lines.append("amp %d %.6f" % (m, v))
    for nm, atm, v, coeff in VECTORS:
        lines.append("vector %d %s %.6f %.6f %.6f %.6f" % (nm, atm, *v, coeff))
    for m, v in MAMPS.items():
        lines.append("mamp %d %.6f" % (m, v))
    for nm, atm, v, coeff in MVECTORS:
        lines.append("mvector %d %s %.6f %.6f %.6f %.6f" % (nm, atm, *v, coeff))
    for h, a, b, c, d in zip(INDICES, f2n, f2m, f2n0, f2m0):
        lines.append("refl %d %d %d %.8e %.8e %.8e %.8e" % (*h, a, b, c, d))
    OUT.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
