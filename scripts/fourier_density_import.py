#!/usr/bin/python3
"""Density files for the fourier import tests, cut from a cctbx Fc map of a P -1 model, and
the full-cell maps they must give. Writes into tests/fourier/fixtures:
  mem_half.den     a-axis 0 to 0.5, identity matrix
  mem_swap.den     the same block with file axes b, a, c
  mem_third.den    a-axis 0 to 0.333 of an 18-point axis (factor 3)
  mem_full_16.rho  the 16 x 12 x 10 map, x fastest, one value a line
  mem_full_18.rho  the 18 x 12 x 10 map
Values are the map divided by its sigma, so three decimals keep them within 5e-4."""
import os
from cctbx import crystal, xray
from cctbx.array_family import flex

HERE = os.path.join(os.path.dirname(__file__), "..", "tests", "fourier", "fixtures")


def model():
    cs = crystal.symmetry(unit_cell=(6.0, 7.0, 8.0, 80.0, 95.0, 100.0), space_group_symbol="P -1")
    scatterers = flex.xray_scatterer()
    for label, site, u in [("C1", (0.11, 0.23, 0.37), 0.02), ("O1", (0.31, 0.62, 0.18), 0.025),
                           ("N1", (0.43, 0.07, 0.71), 0.03)]:
        scatterers.append(xray.scatterer(label=label, site=site, u=u))
    return xray.structure(special_position_settings=crystal.special_position_settings(cs), scatterers=scatterers)


def full_map(xs, grid):
    fc = xs.structure_factors(d_min=1.2).f_calc()
    from cctbx import maptbx
    cg = maptbx.crystal_gridding(unit_cell=xs.unit_cell(), space_group_info=xs.space_group_info(),
                                 pre_determined_n_real=grid)
    m = fc.fft_map(crystal_gridding=cg)
    m.apply_sigma_scaling()
    return m.real_map_unpadded()  # index (i, j, k), k fastest


def fmt6(v):
    return f"{v:6.3f}"


def write_den(name, n, lims, matrix, values):
    lines = ["density block for the import tests"]
    lines.append("".join(f"{c:4d}" for c in n))
    for (s, e), row in zip(lims, matrix):
        lines.append(fmt6(s) + fmt6(e) + "  " + "".join(fmt6(r) for r in row))
    lines.append("densities")
    for i in range(0, len(values), 8):
        lines.append("".join(f"{v:10.3f}" for v in values[i:i + 8]))
    with open(os.path.join(HERE, name), "w") as f:
        f.write("\n".join(lines) + "\n")


def write_ref(name, grid, rho):
    with open(os.path.join(HERE, name), "w") as f:
        for k in range(grid[2]):
            for j in range(grid[1]):
                for i in range(grid[0]):
                    f.write(f"{rho[(i, j, k)]:.5f}\n")


def main():
    xs = model()
    ident = [(1, 0, 0), (0, 1, 0), (0, 0, 1)]
    swap = [(0, 1, 0), (1, 0, 0), (0, 0, 1)]
    rho = full_map(xs, (16, 12, 10))
    write_ref("mem_full_16.rho", (16, 12, 10), rho)
    half = [rho[(i, j, k)] for k in range(10) for j in range(12) for i in range(8)]
    write_den("mem_half.den", (8, 12, 10), [(0, 0.5), (0, 1), (0, 1)], ident, half)
    swapped = [rho[(i, j, k)] for k in range(10) for i in range(8) for j in range(12)]
    write_den("mem_swap.den", (12, 8, 10), [(0, 1), (0, 0.5), (0, 1)], swap, swapped)
    rho18 = full_map(xs, (18, 12, 10))
    write_ref("mem_full_18.rho", (18, 12, 10), rho18)
    third = [rho18[(i, j, k)] for k in range(10) for j in range(12) for i in range(6)]
    write_den("mem_third.den", (6, 12, 10), [(0, 0.333), (0, 1), (0, 1)], ident, third)


if __name__ == "__main__":
    main()
