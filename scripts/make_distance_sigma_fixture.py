#!/usr/bin/python3
"""Writes the corundum distance-deviation fixtures of tests/structure/ (run by hand):

    /usr/bin/python3 scripts/make_distance_sigma_fixture.py

alpha-Al2O3, R -3 c, typed from its published structure: hexagonal axes a 4.7602, c 12.9933,
Al 0 0 0.35216(2), O 0.30624(10) 0 1/4 (no cell deviations, so that only the coordinates
count). The same structure on rhombohedral axes is the cctbx change of basis of the hexagonal
one (sgtbx.space_group_info("R -3 c :R"), the inverse of its way to the reference setting);
there the coordinate deviations are those of the hexagonal ones carried through the basis
change, T C T^T, given per coordinate as a file gives them: Al x, x, x with 0.00002 on each, O
1/4, y, 1/2 - y with 0.00010 on y and z.

  corundum_hexagonal.cif, corundum_rhombohedral.cif   the two structures as CIF files
  corundum_distance_sigmas.txt                        '#' lines are comments; per setting
      SETTING name cif_file
      PAIR i k d sigma       every contact up to 3.0 A of atom i (1-based) with an image of
                             atom k, from cctbx's pair search (crystal.pair_asu_table,
                             calculate_distances), and the deviation from the coordinates'
                             covariance under the site constraints: for each atom the
                             covariance of its independent parameters (sgtbx.site_constraints
                             independent_indices, the deviations given for them, uncorrelated)
                             expanded through the constraints' Jacobian (all_params), turned
                             Cartesian (M C M^T) and propagated by cctbx.geometry.distance
                             variance with the contact's rt_mx_ji (an atom and its own image
                             share one covariance, the cross block included).

Checked here: the variance equals a central-difference propagation (numpy), every image of one
contact has one deviation, the site-constrained covariance from the rhombohedral file's
deviations is T C T^T, and both settings give the same contacts with the same deviations.
"""

from pathlib import Path

import numpy as np
from cctbx import crystal, geometry, sgtbx, xray
from cctbx.array_family import flex

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests/structure/fixtures"
DMAX = 3.0

# Hexagonal setting: (label, element, site, deviations).
HEX_CELL = (4.7602, 4.7602, 12.9933, 90.0, 90.0, 120.0)
HEX_ATOMS = [("Al1", "Al", (0.0, 0.0, 0.35216), (0.0, 0.0, 0.00002)),
             ("O1", "O", (0.30624, 0.0, 0.25), (0.00010, 0.0, 0.0))]


def value_text(v, s):
    """A number as a CIF gives it, with its deviation in parentheses on the last digits."""
    if s == 0.0:
        return repr(round(v, 6))
    decimals = 5
    return "%.*f(%d)" % (decimals, v, round(s * 10 ** decimals))


def write_cif(path, title, cell, symbol, group, atoms):
    lines = ["data_" + title, "_cell_length_a %.6f" % cell[0], "_cell_length_b %.6f" % cell[1],
             "_cell_length_c %.6f" % cell[2], "_cell_angle_alpha %.5f" % cell[3],
             "_cell_angle_beta %.5f" % cell[4], "_cell_angle_gamma %.5f" % cell[5],
             "_space_group_name_Hall '%s'" % sgtbx.space_group_symbols(symbol).hall().strip(), "loop_", "_space_group_symop_operation_xyz"]
    lines += ["'%s'" % op.as_xyz() for op in group]
    lines += ["loop_", "_atom_site_label", "_atom_site_type_symbol", "_atom_site_fract_x", "_atom_site_fract_y",
              "_atom_site_fract_z", "_atom_site_U_iso_or_equiv"]
    for label, element, x, s in atoms:
        lines.append("%s %s %s 0.003" % (label, element, " ".join(value_text(v, e) for v, e in zip(x, s))))
    path.write_text("\n".join(lines) + "\n")


def read_back(cell, atoms):
    """The numbers as the CIF writes them, so that the references use exactly those."""
    c = tuple(float("%.6f" % v) if k < 3 else float("%.5f" % v) for k, v in enumerate(cell))
    out = []
    for label, element, x, s in atoms:
        xs = tuple(float(value_text(v, e).split("(")[0]) for v, e in zip(x, s))
        out.append((label, element, xs, s))
    return c, out


def constrained_covariance(site_symmetry, sigmas):
    con = site_symmetry.site_constraints()
    idx = list(con.independent_indices)
    n = len(idx)
    base = np.array(con.all_params(tuple([0.0] * n)))
    jac = np.array([np.array(con.all_params(tuple(1.0 if m == k else 0.0 for m in range(n)))) - base
                    for k in range(n)]).T.reshape(3, n)
    return jac @ np.diag([sigmas[k] ** 2 for k in idx]) @ jac.T


def contacts(cell, group_symbol, atoms):
    cs = crystal.symmetry(unit_cell=cell, space_group_symbol=group_symbol)
    sps = cs.special_position_settings(min_distance_sym_equiv=0.001)
    sc = flex.xray_scatterer([xray.scatterer(lab, site=x, scattering_type=el) for lab, el, x, _ in atoms])
    xs = xray.structure(special_position_settings=sps, scatterers=sc)
    uc = xs.unit_cell()
    sites = xs.sites_frac()
    covs = [constrained_covariance(sps.site_symmetry(s), a[3]) for s, a in zip(sites, atoms)]
    m = np.array(uc.orthogonalization_matrix()).reshape(3, 3)
    m6 = np.zeros((6, 6))
    m6[:3, :3] = m6[3:, 3:] = m
    pat = crystal.pair_asu_table(xs.asu_mappings(buffer_thickness=DMAX))
    pat.add_all_pairs(distance_cutoff=DMAX)
    out = []
    for d in crystal.calculate_distances(pair_asu_table=pat, sites_frac=sites, skip_j_seq_less_than_i_seq=False):
        rt = d.rt_mx_ji if d.rt_mx_ji is not None else sgtbx.rt_mx()
        i, j = d.i_seq, d.j_seq
        c6 = np.zeros((6, 6))
        c6[:3, :3], c6[3:, 3:] = covs[i], covs[j]
        if i == j:
            c6[:3, 3:] = c6[3:, :3] = covs[i]
        cart = m6 @ c6 @ m6.T
        packed = flex.double([cart[a, b] for a in range(6) for b in range(a, 6)])
        dist = geometry.distance((uc.orthogonalize(sites[i]), uc.orthogonalize(rt * sites[j])))
        var = dist.variance(packed, uc, rt)
        # The same by central differences over both atoms' own coordinates.
        r = np.array(rt.r().as_double()).reshape(3, 3)
        t = np.array(rt.t().as_double())
        y = np.concatenate([np.array(sites[i]), np.array(sites[j])])
        grad = np.zeros(6)
        for n in range(6):
            e = np.zeros(6)
            e[n] = 1e-6
            up, dn = y + e, y - e
            grad[n] = (uc.distance(tuple(up[:3]), tuple(r @ up[3:] + t)) -
                       uc.distance(tuple(dn[:3]), tuple(r @ dn[3:] + t))) / 2e-6
        fd = grad @ c6 @ grad
        assert abs(var - fd) <= 1e-6 * var, (i, j, var, fd)
        out.append((i + 1, j + 1, d.distance, float(np.sqrt(var))))
    out.sort()
    # Every image of one contact has one deviation.
    for a, b in zip(out, out[1:]):
        if a[:2] == b[:2] and abs(a[2] - b[2]) < 1e-6:
            assert abs(a[3] - b[3]) <= 1e-9 * a[3], (a, b)
    return xs, covs, out


def main():
    hex_cell, hex_atoms = read_back(HEX_CELL, HEX_ATOMS)
    hxs, hex_covs, hex_pairs = contacts(hex_cell, "R -3 c :H", hex_atoms)

    cb = sgtbx.space_group_info("R -3 c :R").change_of_basis_op_to_reference_setting().inverse()
    rxs = hxs.change_basis(cb)
    t = np.array(cb.c().r().as_double()).reshape(3, 3)
    rh_atoms = []
    for (label, element, _, _), sc, c in zip(hex_atoms, rxs.scatterers(), hex_covs):
        cr = t @ c @ t.T
        rh_atoms.append((label, element, tuple(round(v, 5) for v in sc.site),
                         tuple(float(np.sqrt(max(cr[k, k], 0.0))) for k in range(3)), cr))
    rh_cell, rh_read = read_back(rxs.unit_cell().parameters(), [a[:4] for a in rh_atoms])
    rxs2, rh_covs, rh_pairs = contacts(rh_cell, "R -3 c :R", rh_read)
    for c, a in zip(rh_covs, rh_atoms):
        assert np.allclose(c, a[4], rtol=1e-9, atol=1e-20), (c, a[4])
    assert len(rh_pairs) == len(hex_pairs)
    for a, b in zip(hex_pairs, rh_pairs):
        assert a[:2] == b[:2] and abs(a[2] - b[2]) < 2e-5 and abs(a[3] - b[3]) < 1e-3 * a[3], (a, b)

    write_cif(FIXTURES / "corundum_hexagonal.cif", "corundum_hexagonal", hex_cell, "R -3 c :H", hxs.space_group(),
              hex_atoms)
    write_cif(FIXTURES / "corundum_rhombohedral.cif", "corundum_rhombohedral", rh_cell, "R -3 c :R",
              rxs2.space_group(), rh_read)
    lines = ["# Corundum contacts up to 3.0 A and their deviations under the site constraints (cctbx):",
             "# see scripts/make_distance_sigma_fixture.py"]
    for name, cif, pairs in (("hexagonal", "corundum_hexagonal.cif", hex_pairs),
                             ("rhombohedral", "corundum_rhombohedral.cif", rh_pairs)):
        lines.append("SETTING %s %s" % (name, cif))
        lines += ["PAIR %d %d %r %r" % p for p in pairs]
    (FIXTURES / "corundum_distance_sigmas.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
