#!/usr/bin/python3
"""Bijvoet pairs for Normix's tests without and with Friedel's law (tests/normix/fixtures/
p212121_bijvoet.txt and p212121_friedel.txt).

A handful of P 21 21 21 reflections, each observed as several of its rotation equivalents (222:
h k l, -h -k l, -h k -l, h -k -l) and as several equivalents of its Friedel mate, the two mates
of an acentric pair with intensities of their own; two centric reflections (their mate is one of
their rotation images) and one screw-axis absence. The merged means come from cctbx's
miller.array.merge_equivalents (algorithm "gaussian", weights 1/sigma^2) with anomalous_flag
True, checked here against a numpy weighted mean over the same classes.
Layout: the first line holds the observation count N and the merged count M; then N lines
h k l I sigma; then M lines h k l mean (cctbx's anomalous asu index of the class).
p212121_friedel.txt: the same observations merged with anomalous_flag False (each mate joining
its pair: the rotations and their negatives, mmm), checked against numpy likewise. Its first line
holds the merged count M, then M lines h k l mean.
Run: /usr/bin/python3 scripts/make_normix_bijvoet_fixture.py
"""
import os

import numpy as np
from cctbx import crystal, miller
from cctbx.array_family import flex

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "normix", "fixtures")
CELL = (5.2, 6.4, 7.6, 90.0, 90.0, 90.0)
ROTATIONS = [np.diag(d) for d in ([1, 1, 1], [-1, -1, 1], [-1, 1, -1], [1, -1, -1])]


def main():
    cs = crystal.symmetry(unit_cell=CELL, space_group_symbol="P 21 21 21")
    rng = np.random.default_rng(2121)
    unique = [(1, 1, 1), (1, 2, 3), (2, 1, 1), (3, 2, 1), (1, 3, 2), (2, 2, 1), (1, 2, 0), (2, 0, 1)]
    rows = []
    for n, h in enumerate(unique):
        base = 400.0 + 300.0 * n
        for sign, scale in ((1, 1.0), (-1, 1.0 + 0.08 * (1 + n % 3))):
            mate = sign * np.array(h)
            images = [tuple(int(x) for x in mate @ r) for r in ROTATIONS]
            for m in range(2 + n % 2):
                s = 0.02 * base * (1 + m) + 1.0
                rows.append((images[(m + n) % 4], base * scale + s * rng.standard_normal(), s))
    rows.append(((0, 0, 3), 15.0, 2.0))
    idx = flex.miller_index([r[0] for r in rows])
    ms = miller.set(cs, idx, anomalous_flag=True)
    absent = list(ms.sys_absent_flags().data())
    assert absent == [False] * (len(rows) - 1) + [True]
    present = flex.bool([not a for a in absent])
    arr = miller.array(ms, flex.double([r[1] for r in rows]), flex.double([r[2] for r in rows])).select(present)
    merged = arr.merge_equivalents(algorithm="gaussian").array()

    # numpy over the classes of the rotations alone.
    classes = {}
    for h, i, s in rows[:-1]:
        key = min(tuple(int(x) for x in np.array(h) @ r) for r in ROTATIONS)
        classes.setdefault(key, []).append((i, s))
    assert len(classes) == merged.size() == 2 * len(unique) - 2
    for h, mean in zip(merged.indices(), merged.data()):
        key = min(tuple(int(x) for x in np.array(h) @ r) for r in ROTATIONS)
        i = np.array([c[0] for c in classes[key]])
        w = 1.0 / np.array([c[1] for c in classes[key]]) ** 2
        assert abs(float((w * i).sum() / w.sum()) - mean) < 1e-9 * mean

    # Friedel's law: the observations' own classes under mmm.
    friedel = miller.array(miller.set(cs, idx, anomalous_flag=False), flex.double([r[1] for r in rows]),
                           flex.double([r[2] for r in rows])).select(present)
    merged_f = friedel.merge_equivalents(algorithm="gaussian").array()
    fclasses = {}
    for h, i, s in rows[:-1]:
        fclasses.setdefault(tuple(abs(x) for x in h), []).append((i, s))
    assert len(fclasses) == merged_f.size() == len(unique)
    for h, mean in zip(merged_f.indices(), merged_f.data()):
        i = np.array([c[0] for c in fclasses[tuple(abs(x) for x in h)]])
        w = 1.0 / np.array([c[1] for c in fclasses[tuple(abs(x) for x in h)]]) ** 2
        assert abs(float((w * i).sum() / w.sum()) - mean) < 1e-9 * mean
    with open(os.path.join(OUT, "p212121_friedel.txt"), "w") as f:
        f.write("%d\n" % merged_f.size())
        for h, mean in zip(merged_f.indices(), merged_f.data()):
            f.write("%4d%4d%4d %14.6f\n" % (tuple(h) + (mean,)))

    with open(os.path.join(OUT, "p212121_bijvoet.txt"), "w") as f:
        f.write("%d %d\n" % (len(rows), merged.size()))
        for h, i, s in rows:
            f.write("%4d%4d%4d %12.4f %10.4f\n" % (h + (i, s)))
        for h, mean in zip(merged.indices(), merged.data()):
            f.write("%4d%4d%4d %14.6f\n" % (tuple(h) + (mean,)))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    main()
