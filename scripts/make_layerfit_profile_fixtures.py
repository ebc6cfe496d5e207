#!/usr/bin/python3
"""Writes the references of Layerfit's average cell, Bragg positions and profile file:

  tests/stacking/fixtures/lfit_avercell.txt  the average cell of a two-layer sequence (numpy) and
                                             the Bragg positions of a given cell and group (cctbx)
  tests/stacking/fixtures/lfit_prf.txt       what a reader of the profile file finds in it for two
                                             patterns (maxima 2.5e6 and 50) with nine reflection sets

Run from the repository root: /usr/bin/python3 scripts/make_layerfit_profile_fixtures.py
Given profile files as arguments (written by the test from the same patterns, in the order of
the fixture), it reads them with numpy and checks them against the fixture instead.

The models are the ones tests/stacking/profile_file_test.cpp writes: layer cell a = b = 2.5,
c = 2.05 angstrom, gamma = 120 degrees, stacking vectors 1->2 and 2->1 both (1/3, 2/3, 1),
sequence 1 2; lambda 1.5406 angstrom, 2theta up to 82 degrees (the list runs to 84); average cell 2.5 2.5 4.1 90 90 120
in P 63/m m c.
"""
import math
import sys
from pathlib import Path

import numpy as np
from cctbx import crystal, miller

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "stacking" / "fixtures"

A, B, C, GAMMA = 2.5, 2.5, 2.05, 120.0
VECTOR = np.array([np.float32(1.0) / np.float32(3.0), np.float32(2.0) / np.float32(3.0), 1.0])
LAMBDA = 1.5406
TH2_MAX = 82.0
AVER_CELL = (2.5, 2.5, 4.1, 90.0, 90.0, 120.0)
GROUP = "P 63/m m c"


def average_cell():
    g = np.zeros((3, 3))
    g[0, 0], g[1, 1], g[2, 2] = A * A, B * B, C * C
    g[0, 1] = g[1, 0] = A * B * math.cos(math.radians(GAMMA))
    c_vec = VECTOR + VECTOR  # 1 -> 2, then 2 -> 1 closes the sequence
    gc = g @ c_vec
    c_len = math.sqrt(c_vec @ gc)
    alpha = math.degrees(math.acos(gc[1] / (B * c_len)))
    beta = math.degrees(math.acos(gc[0] / (c_len * A)))
    return c_vec, (A, B, c_len, alpha, beta, GAMMA)


def bragg_positions():
    smax = math.sin(math.radians((TH2_MAX + 2.0) * 0.5)) / LAMBDA
    symmetry = crystal.symmetry(unit_cell=AVER_CELL, space_group_symbol=GROUP)
    d_min = 1.0 / (2.0 * smax)
    below = miller.build_set(symmetry, anomalous_flag=False, d_min=d_min * 0.999)
    s_all = 0.5 / np.array(below.d_spacings().data())
    # No reflection sits on the limit, so single precision cannot move one across it.
    assert np.min(np.abs(s_all - smax)) > 1e-4 * smax
    s = np.sort(s_all[s_all <= smax])
    return [2.0 * math.degrees(math.asin(v * LAMBDA)) for v in s]


# The patterns of the profile-file test.
N_POINTS = 41
EXCLUDED = (14.0, 15.0)
ZERO_SHIFT = 0.01


def pattern(maximum):
    x = 10.0 + 0.5 * np.arange(N_POINTS)
    yobs = maximum * (0.2 + 0.8 * np.exp(-((x - 20.0) / 2.0) ** 2))
    ycal = 0.9 * yobs + 0.05 * maximum
    bgr = np.full(N_POINTS, 0.1 * maximum)
    return x, yobs, ycal, bgr


def background_reflections():
    """Eight background patterns with hkl files: two reflections each."""
    sets = []
    for p in range(1, 9):
        sets.append([(12.0 + p, (p, 0, 1)), (30.0 + p, (0, p, 2))])
    return sets


def expected_profile(maximum):
    x, yobs, ycal, bgr = pattern(maximum)
    ymax = max(yobs.max(), ycal.max())
    scale = 1.0
    while scale * ymax >= 1.0e6:
        scale *= 0.1
    top = scale * ymax
    decimals = 4 if top < 100 else 3 if top < 1000 else 2 if top < 10000 else 1 if top < 100000 else 0
    tick = int(top / 16.0)
    ymin = yobs.min()
    inside = (x >= EXCLUDED[0]) & (x <= EXCLUDED[1])
    diff = np.where(inside, 0.0, scale * (yobs - ycal)) - top / 4.0
    columns = np.column_stack([x, scale * yobs, scale * ycal, diff, scale * bgr - scale * ymin / 4.0])
    refl = []
    for k, reflections in enumerate(background_reflections(), start=2):
        for pos, hkl in reflections:
            refl.append((ZERO_SHIFT + pos, -(k - 1) * tick, hkl))
    return scale, decimals, tick, columns, refl


def read_prf(path):
    """The numbers of a profile file: header, counts, excluded regions, points and reflections."""
    lines = Path(path).read_text().splitlines()
    head = lines[1].split()
    n_sets, n_points = int(head[0]), int(head[1])
    record = [int(v) for v in lines[2].split()]
    row = 3
    counts = record[:min(n_sets, 8)]
    if n_sets > 8:
        record = [int(v) for v in lines[3].split()]
        counts += record[:n_sets - 8]
        row = 4
    n_excl = record[-1]
    row += n_excl + 1  # the regions and the column header
    points = np.array([[float(v) for v in l.split("\t")] for l in lines[row:row + n_points]])
    refl = []
    for l in lines[row + n_points:]:
        f = l.split("\t")
        refl.append((float(f[0]), int(f[5]), tuple(int(v) for v in f[6].strip("()").split())))
    return n_sets, n_points, counts, n_excl, points, refl


def check(paths):
    for path, maximum in zip(paths, (2.5e6, 50.0)):
        scale, decimals, tick, columns, refl = expected_profile(maximum)
        n_sets, n_points, counts, n_excl, points, got = read_prf(path)
        assert n_sets == 9 and n_points == N_POINTS, (n_sets, n_points)
        assert counts == [0] + [2] * 8 and n_excl == 1, counts
        assert np.allclose(points, columns, atol=10.0 ** -decimals)
        assert len(got) == len(refl)
        for (p, t, h), (q, u, k) in zip(got, refl):
            assert abs(p - q) < 1e-4 and t == u and h == k
        print(path, "matches: max", points[:, 1].max(), "scale", scale, "tick", tick)


def main():
    if len(sys.argv) > 1:
        check(sys.argv[1:])
        return
    c_vec, cell = average_cell()
    positions = bragg_positions()
    with open(FIXTURES / "lfit_avercell.txt", "w") as f:
        f.write("# written by scripts/make_layerfit_profile_fixtures.py (numpy, cctbx miller.build_set)\n")
        f.write("cvector %.8f %.8f %.8f\n" % tuple(c_vec))
        f.write("cell %.8f %.8f %.8f %.8f %.8f %.8f\n" % cell)
        f.write("bragg %d\n" % len(positions))
        for p in positions:
            f.write("%.6f\n" % p)
    with open(FIXTURES / "lfit_prf.txt", "w") as f:
        f.write("# written by scripts/make_layerfit_profile_fixtures.py: per pattern maximum, scale, decimals,\n")
        f.write("# tick; then per point x and the four scaled columns; then per reflection position, tick, h k l\n")
        for maximum in (2.5e6, 50.0):
            scale, decimals, tick, columns, refl = expected_profile(maximum)
            f.write("pattern %.1f %.6g %d %d %d %d\n" % (maximum, scale, decimals, tick, len(columns), len(refl)))
            for r in columns:
                f.write("%.6f %.6f %.6f %.6f %.6f\n" % tuple(r))
            for pos, t, hkl in refl:
                f.write("%.4f %d %d %d %d\n" % ((pos, t) + hkl))


if __name__ == "__main__":
    main()
