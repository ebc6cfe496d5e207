#!/usr/bin/python3
"""Writes tests/structure/fixtures/real_geometry.txt (run by hand):

    /usr/bin/python3 scripts/make_real_geometry_fixtures.py

Four real structures, written here from their published cells and coordinates (rounded to
single precision, so that the C++ tests read exactly the numbers the references came from),
and every neighbour image of every atom of the asymmetric unit within DMAX:

  corundum    alpha-Al2O3, R -3 c on rhombohedral axes (converted by cctbx from the hexagonal
              cell a 4.7589, c 12.991, Al 0 0 0.35216, O 0.30624 0 1/4); its Al-O images come
              through operators such as z,x,y that carry the coordinate deviations along.
  CaTiO3      orthorhombic perovskite, P b n m (a 5.3796, b 5.4423, c 7.6401); O2 has
              neighbours that are images of itself.
  Ag2O        cuprite type, P n -3 m origin choice 1 (a 4.72, O 0 0 0, Ag 1/4 1/4 1/4): the
              inversion centre is off the origin.
  forsterite  Mg2SiO4, P b n m (a 4.7535, b 10.1943, c 5.9807); its asymmetric unit is
              written with O1 at 0.2343 0.9087 1.75, the inverse of the one bonded to Si, so
              that the Si-O1 bond of 1.61 A comes through -x+1,-y+1,-z+2, two cells away.

Columns:
  STRUCTURE name
  HALL symbol                 the Hall symbol of the group's table setting (cctbx
                              space_group_symbols(...).hall()), as the library reads it
  CELL a b c alpha beta gamma
  CELLSTD sa sb sc salpha sbeta sgamma      cell standard deviations (angles in degrees)
  DMAX d
  ATOM label x y z sx sy sz   one line per atom of the asymmetric unit with the coordinate
                              standard deviations; the coordinates' covariance is that of the
                              site's independent parameters (sgtbx.site_constraints
                              independent_indices, the deviations given for them,
                              uncorrelated) expanded through the constraints' Jacobian
                              (all_params), so that coordinates the site ties move together
  PAIR i k d x y z sd sxyz    central atom i, neighbour atom k (1-based), distance and
                              fractional image position from cctbx's pair search
                              (crystal.pair_asu_table, calculate_distances; rt_mx_ji times
                              site k, not reduced); sxyz is the deviation from the
                              coordinates alone by central differences over the coordinates
                              of atoms i and k through rt_mx_ji (cctbx unit_cell.distance,
                              numpy; an atom and its own image moved together) with that
                              covariance, asserted equal to cctbx's (calculate_distances with
                              the same covariance matrix) for two atoms: for an atom and its own image cctbx
                              rotates the image's covariance but not the cross term, which
                              makes some of them 0; sd adds in quadrature the cell's part by
                              central differences over the six cell parameters
  END

Every structure's contacts are checked here against pymatgen's neighbour search
(Structure.get_sites_in_sphere on the cell cctbx expands): the same number of contacts and the
same distances for every atom.
"""

from pathlib import Path

import numpy as np
from cctbx import crystal, sgtbx, uctbx, xray
from cctbx.array_family import flex
from pymatgen.core import Lattice, Structure

# The coordinates' covariance from the deviations of the site's independent parameters.
from make_distance_sigma_fixture import constrained_covariance

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests/structure/fixtures/real_geometry.txt"


def f32(x):
    return float(np.float32(x))


def fmt(x):
    return repr(float(x))


def corundum():
    hexa = crystal.symmetry(unit_cell=(4.7589, 4.7589, 12.991, 90, 90, 120), space_group_symbol="R -3 c :H")
    sc = flex.xray_scatterer([xray.scatterer("Al1", site=(0, 0, 0.35216), scattering_type="Al"),
                              xray.scatterer("O1", site=(0.30624, 0, 0.25), scattering_type="O")])
    xs = xray.structure(crystal_symmetry=hexa, scatterers=sc)
    # Hexagonal (obverse) to rhombohedral axes: the inverse of the rhombohedral setting's way
    # to its reference, the hexagonal one.
    target = sgtbx.space_group_info("R -3 c :R")
    rxs = xs.change_basis(target.change_of_basis_op_to_reference_setting().inverse())
    assert rxs.space_group_info().type().lookup_symbol() == target.type().lookup_symbol(), rxs.space_group_info()
    p = rxs.unit_cell().parameters()
    a, al = f32(p[0]), f32(p[3])
    cell = (a, a, a, al, al, al)
    sites = [s.site for s in rxs.scatterers()]
    al_x = f32(sites[0][0])
    # O on 6e as x, 1/4, 1/2 - x (or the like): its float32 image kept on the site exactly.
    o = [f32(v) for v in sites[1]]
    assert o[0] == 0.25 and abs(sites[1][1] + sites[1][2] - 0.5) < 1e-9, sites[1]
    o[2] = 0.5 - o[1]
    assert abs(sites[0][0] - sites[0][1]) < 1e-9 and abs(sites[0][0] - sites[0][2]) < 1e-9
    atoms = [("Al1", [al_x, al_x, al_x], [0.00002, 0.00002, 0.00002]),
             ("O1", o, [0.0, 0.00020, 0.00020])]
    return "corundum", "R -3 c :R", cell, (0.0003, 0.0003, 0.0003, 0.005, 0.005, 0.005), atoms, 3.2


def perovskite():
    cell = (f32(5.3796), f32(5.4423), f32(7.6401), 90.0, 90.0, 90.0)
    atoms = [("Ca1", [f32(0.9935), f32(0.0349), 0.25], [0.0002, 0.0002, 0.0]),
             ("Ti1", [0.0, 0.5, 0.0], [0.0, 0.0, 0.0]),
             ("O1", [f32(0.0707), f32(0.4842), 0.25], [0.0008, 0.0007, 0.0]),
             ("O2", [f32(0.7109), f32(0.2884), f32(0.0371)], [0.0005, 0.0005, 0.0004])]
    return "CaTiO3", "P b n m", cell, (0.0002, 0.0002, 0.0003, 0.0, 0.0, 0.0), atoms, 3.2


def silver_oxide():
    cell = (f32(4.72),) * 3 + (90.0, 90.0, 90.0)
    atoms = [("O1", [0.0, 0.0, 0.0], [0.0, 0.0, 0.0]), ("Ag1", [0.25, 0.25, 0.25], [0.0, 0.0, 0.0])]
    return "Ag2O", "P n -3 m :1", cell, (0.0005, 0.0005, 0.0005, 0.0, 0.0, 0.0), atoms, 3.4


def forsterite():
    cell = (f32(4.7535), f32(10.1943), f32(5.9807), 90.0, 90.0, 90.0)
    atoms = [("Mg1", [0.0, 0.0, 0.0], [0.0, 0.0, 0.0]),
             ("Mg2", [f32(0.9915), f32(0.2774), 0.25], [0.0001, 0.00005, 0.0]),
             ("Si1", [f32(0.4262), f32(0.0940), 0.25], [0.0001, 0.00004, 0.0]),
             ("O1", [f32(0.2343), f32(0.9087), 1.75], [0.0002, 0.0001, 0.0]),
             ("O2", [f32(0.2215), f32(0.4474), 0.25], [0.0002, 0.0001, 0.0]),
             ("O3", [f32(0.2777), f32(0.1628), f32(0.0331)], [0.00015, 0.00007, 0.0001])]
    return "forsterite", "P b n m", cell, (0.0003, 0.0006, 0.0004, 0.0, 0.0, 0.0), atoms, 3.2


def cell_variance(params, sp, x1, x2):
    var = 0.0
    for i in range(6):
        if sp[i] == 0.0:
            continue
        h = 1e-6 if i < 3 else 1e-5
        up, dn = list(params), list(params)
        up[i] += h
        dn[i] -= h
        der = (uctbx.unit_cell(tuple(up)).distance(x1, x2) - uctbx.unit_cell(tuple(dn)).distance(x1, x2)) / (2 * h)
        var += (der * sp[i]) ** 2
    return var


def coordinate_variance(uc, rt, xi, xj, ci, cj, one_atom):
    """First-order variance of |x_i - rt x_j| by central differences over the coordinates."""
    r = np.array(rt.r().as_double()).reshape(3, 3)
    t = np.array(rt.t().as_double())

    def dist(a, b):
        return uc.distance(tuple(a), tuple(r @ b + t))

    xi, xj = np.array(xi, float), np.array(xj, float)
    gi, gj, g1 = np.zeros(3), np.zeros(3), np.zeros(3)
    for m in range(3):
        e = np.zeros(3)
        e[m] = 1e-6
        g1[m] = (dist(xi + e, xj + e) - dist(xi - e, xj - e)) / 2e-6
        gi[m] = (dist(xi + e, xj) - dist(xi - e, xj)) / 2e-6
        gj[m] = (dist(xi, xj + e) - dist(xi, xj - e)) / 2e-6
    if one_atom:
        return float(g1 @ ci @ g1)
    return float(gi @ ci @ gi + gj @ cj @ gj)


def block(name, symbol, cell, cell_std, atoms, dmax):
    info = sgtbx.space_group_info(symbol)
    hall = sgtbx.space_group_symbols(symbol).hall().strip()
    cs = crystal.symmetry(unit_cell=cell, space_group_info=info)
    sps = cs.special_position_settings(min_distance_sym_equiv=0.001)
    sc = flex.xray_scatterer([xray.scatterer(lab, site=tuple(x), scattering_type="C") for lab, x, _ in atoms])
    xs = xray.structure(special_position_settings=sps, scatterers=sc)
    sites = xs.sites_frac()
    for (lab, x, _), s in zip(atoms, sites):
        assert max(abs(u - v) for u, v in zip(x, s)) < 1e-9, (name, lab, x, s)
    xs.scatterers().flags_set_grad_site(iselection=flex.size_t_range(len(atoms)))
    pmap = xs.parameter_map()
    n = pmap.n_parameters
    cov = np.zeros((n, n))
    covs = [constrained_covariance(sps.site_symmetry(x), s) for x, (_, _, s) in zip(sites, atoms)]
    for i, c in enumerate(covs):
        p = pmap[i].site
        cov[p:p + 3, p:p + 3] = c
    packed = flex.double([cov[i, j] for i in range(n) for j in range(i, n)])
    am = xs.asu_mappings(buffer_thickness=dmax)
    pat = crystal.pair_asu_table(am)
    pat.add_all_pairs(distance_cutoff=dmax)
    pairs = []
    for d in crystal.calculate_distances(pair_asu_table=pat, sites_frac=sites, skip_j_seq_less_than_i_seq=False,
                                         covariance_matrix=packed, parameter_map=pmap):
        rt = d.rt_mx_ji
        img = rt * sites[d.j_seq] if rt is not None else sites[d.j_seq]
        i, j = d.i_seq, d.j_seq
        rt = rt if rt is not None else sgtbx.rt_mx()
        var = coordinate_variance(xs.unit_cell(), rt, sites[i], sites[j], covs[i], covs[j], i == j)
        if i != j:
            assert abs(var - d.variance) <= 1e-6 * var + 1e-16, (name, i, j, var, d.variance)
        sxyz = float(np.sqrt(var))
        sd = float(np.sqrt(var + cell_variance(cell, cell_std, sites[i], img)))
        pairs.append((d.i_seq + 1, d.j_seq + 1, d.distance, img, sd, sxyz))
    pairs.sort(key=lambda p: (p[0], p[1], p[2], tuple(p[3])))

    # pymatgen's own search over the cell cctbx expands: the same contacts.
    p1 = xs.expand_to_p1(sites_mod_positive=True)
    lat = Lattice(np.array(xs.unit_cell().orthogonalization_matrix()).reshape(3, 3).T)
    pm = Structure(lat, ["C"] * p1.scatterers().size(), list(p1.sites_frac()))
    for i, s in enumerate(sites):
        got = sorted(nb.nn_distance for nb in pm.get_sites_in_sphere(lat.get_cartesian_coords(s), dmax)
                     if nb.nn_distance > 1e-3)
        ref = sorted(p[2] for p in pairs if p[0] == i + 1)
        assert len(got) == len(ref) and np.allclose(got, ref, atol=1e-6), (name, i, len(got), len(ref))

    out = ["STRUCTURE " + name, "HALL " + hall, "CELL " + " ".join(fmt(v) for v in cell),
           "CELLSTD " + " ".join(fmt(v) for v in cell_std), "DMAX " + fmt(dmax)]
    out += ["ATOM %s %s %s" % (lab, " ".join(fmt(v) for v in x), " ".join(fmt(v) for v in s)) for lab, x, s in atoms]
    out += ["PAIR %d %d %s %s %s %s" % (i, k, fmt(d), " ".join(fmt(v) for v in img), fmt(sd), fmt(sx))
            for i, k, d, img, sd, sx in pairs]
    out.append("END")
    return out


def main():
    lines = ["# Contacts and distance deviations of four real structures from cctbx (checked against",
             "# pymatgen): see scripts/make_real_geometry_fixtures.py"]
    for make in (corundum, perovskite, silver_oxide, forsterite):
        lines += block(*make())
    OUT.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
