#!/usr/bin/python3
"""Reference data for Normix's tests (tests/normix/fixtures), from cctbx and numpy.

p21c_p1.txt: a P 1 21/c 1 structure's F^2 (cctbx direct summation) over every P1 index with
  its Friedel mate, the absent ones included, up to d = 1.6 A. Columns: h k l F2 absent
  (cctbx sys_absent_flags) and the index cctbx's map_to_asu gives (Friedel law obeyed).
p21c_noise.txt: the same observations with noisy intensities and sigma = 0.02 F2 + 1; the
  first line holds the merging figures numpy computes with Normix's rules (groups by the asu
  index, weights 1/sigma^2, sigma = max(mean sigma, experimental sigma)): Ngroups Nobs
  Nabsent R-internal R-weighted average-intensity average-sigma; then one line per group:
  asu h k l, mean, sigma.
kvec_half.txt: satellites q = H +- k of k = (1/2, 0, 1/2) in P 1 2/m 1, several copies of each
  orbit, noisy; first line the orbit count; then per observation q, I, sigma, and the orbit's
  numpy weighted mean (the orbit under 1, 2y, -1, m_y: (h,k,l), (-h,k,-l), (-h,-k,-l), (h,-k,l)).
twin_types.txt: type 1 and type 2 twin laws on P1 reflections, each a block: the law line, the
  matrices as read, then per reflection: h k l I and the expected .int lines of numpy's domain
  test (partner lines highest domain first, then the observation line), or "rejected".
Also the seed corpora of the fuzz targets normix_red (control files) and normix_hkl (a layout
digit, a flag byte, then a reflection file written from the P 1 21/c 1 table).
Run: /usr/bin/python3 scripts/make_normix_fixtures.py
"""
import os

import numpy as np
from cctbx import crystal, miller, xray
from cctbx.array_family import flex

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "normix", "fixtures")
CELL = (5.1, 6.3, 7.2, 90.0, 101.5, 90.0)


def structure():
    cs = crystal.symmetry(unit_cell=CELL, space_group_symbol="P 1 21/c 1")
    scatterers = [
        xray.scatterer("Fe1", site=(0.12, 0.31, 0.27), u=0.01),
        xray.scatterer("O1", site=(0.41, 0.08, 0.16), u=0.015),
        xray.scatterer("C1", site=(0.77, 0.62, 0.43), u=0.02),
    ]
    return xray.structure(crystal_symmetry=cs, scatterers=flex.xray_scatterer(scatterers))


def p21c_tables():
    xs = structure()
    p1 = miller.build_set(crystal.symmetry(unit_cell=CELL, space_group_symbol="P 1"), anomalous_flag=True, d_min=1.6)
    fc = p1.structure_factors_from_scatterers(xs.expand_to_p1(), algorithm="direct").f_calc()
    f2 = np.array(fc.intensities().data())
    f2 = f2 / f2.max() * 9000.0  # within the F8.2 fields of the SHELX-like layout after x3.7
    indices = list(p1.indices())
    in_group = miller.set(xs.crystal_symmetry(), p1.indices(), anomalous_flag=False)
    absent = list(in_group.sys_absent_flags().data())
    asu = list(in_group.map_to_asu().indices())
    # Absences carry F2 = 0 exactly, as a structure gives them.
    f2 = np.where(np.array(absent), 0.0, f2)
    with open(os.path.join(OUT, "p21c_p1.txt"), "w") as f:
        for h, x, a, m in zip(indices, f2, absent, asu):
            f.write("%4d%4d%4d %14.6f %d %4d%4d%4d\n" % (h + (x, int(a)) + m))

    rng = np.random.default_rng(102)
    sig = 0.02 * f2 + 1.0
    obs = np.maximum(f2 + sig * rng.standard_normal(len(f2)), 1.0)
    groups = {}
    for k, (m, a) in enumerate(zip(asu, absent)):
        if not a:
            groups.setdefault(m, []).append(k)
    sum_i = sum_d = num = den = 0.0
    nobs = 0
    lines = []
    sig_sum = 0.0
    for m, members in groups.items():
        w = 1.0 / sig[members] ** 2
        s = w.sum()
        mean = float((w / s * obs[members]).sum())
        exp_sigma = np.sqrt(float((w / s * (obs[members] - mean) ** 2).sum()))
        sg = max(float(sig[members].mean()), exp_sigma)
        sig_sum += sg
        lines.append("%4d%4d%4d %16.6f %14.6f\n" % (m + (mean, sg)))
        if len(members) >= 2:
            c = 1.0 / s
            sum_i += obs[members].sum()
            sum_d += np.abs(mean - obs[members]).sum()
            num += (c * (mean - obs[members]) ** 2 / sig[members] ** 2).sum()
            den += (c * (obs[members] / sig[members]) ** 2).sum()
            nobs += len(members)
    ng = len(groups)
    with open(os.path.join(OUT, "p21c_noise.txt"), "w") as f:
        f.write("%d %d %d %.6f %.6f %.6f %.6f\n" % (ng, nobs, sum(absent), 100 * sum_d / max(sum_i, 1.0),
                                                    100 * np.sqrt(num / max(den, 1.0)), sum_i / ng, sig_sum / ng))
        for h, x, sg in zip(indices, obs, sig):
            f.write("%4d%4d%4d %14.4f %12.4f\n" % (h + (x, sg)))
        f.writelines(lines)


def kvec_table():
    k = np.array([0.5, 0.0, 0.5])
    ops = [np.diag([1, 1, 1]), np.diag([-1, 1, -1]), np.diag([-1, -1, -1]), np.diag([1, -1, 1])]
    rng = np.random.default_rng(7)
    orbits = {}
    rows = []
    for h in range(0, 3):
        for kk in range(0, 2):
            for l in range(-1, 2):
                for sign in (1, -1):
                    q = np.array([h, kk, l], float) + sign * k
                    key = min(tuple(np.round(q @ r, 3)) for r in ops)
                    if key in orbits:
                        continue
                    orbits[key] = 50.0 + 900.0 * rng.random()
                    # Two or three observations of the orbit, each a different equivalent.
                    images = [q @ r for r in ops]
                    for n in range(2 + int(rng.integers(0, 2))):
                        img = images[n % len(images)]
                        s = 0.03 * orbits[key] + 1.0
                        rows.append((img, orbits[key] + s * rng.standard_normal(), s, key))
    means = {}
    for key in orbits:
        mem = [r for r in rows if r[3] == key]
        w = np.array([1.0 / r[2] ** 2 for r in mem])
        means[key] = float((w / w.sum() * np.array([r[1] for r in mem])).sum())
    with open(os.path.join(OUT, "kvec_half.txt"), "w") as f:
        f.write("%d\n" % len(orbits))
        for q, i, s, key in rows:
            f.write("%8.4f%8.4f%8.4f %12.4f %10.4f %14.6f\n" % (q[0], q[1], q[2], i, s, means[key]))


def twin_table():
    blocks = []
    rng = np.random.default_rng(11)
    hkls = [(h, k, l) for h in range(0, 4) for k in range(0, 4) for l in range(1, 3)]
    # Type 1: each domain matrix acts as read.
    m1 = [np.diag([0.5, 1.0, 1.0]), np.diag([1.0, 0.5, 1.0])]
    # Type 2: the matrices relative to domain 1, P_n inv(P_1).
    raw2 = [np.diag([2.0, 1.0, 1.0]), np.array([[0.0, 2.0, 0.0], [1.0, 0.0, 0.0], [0.0, 0.0, 1.0]])]
    m2 = [p @ np.linalg.inv(raw2[0]) for p in raw2]
    for law, mats, raw in ((1, m1, m1), (2, m2, raw2)):
        lines = ["law %d %d\n" % (law, len(mats))]
        for p in raw:
            lines.append(" ".join("%g" % x for x in p.reshape(9)) + "\n")
        for h in hkls:
            inten = round(100.0 + 5000.0 * rng.random(), 2)
            lines.append("hkl %d %d %d %.2f\n" % (h + (inten,)))
            dom = [p @ np.array(h, float) for p in mats]
            ok = [bool(np.all(np.abs(d - np.round(d)) <= 0.01)) for d in dom]
            if law == 2:
                ok[0] = True
            if not any(ok):
                lines.append("rejected\n")
                continue
            o = ok.index(True)
            for n in range(len(mats) - 1, o, -1):
                if ok[n]:
                    d = np.round(dom[n]).astype(int)
                    lines.append("%4d%4d%4d%14.4f%14.4f%5d\n" % (d[0], d[1], d[2], -1.0, 0.0, n + 1))
            d = np.round(dom[o]).astype(int)
            lines.append("%4d%4d%4d%14.4f%14.4f%5d\n" % (d[0], d[1], d[2], inten, 1.0, o + 1))
        blocks.extend(lines)
    with open(os.path.join(OUT, "twin_types.txt"), "w") as f:
        f.writelines(blocks)


def fuzz_seeds():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "corpus")
    red = os.path.join(root, "normix_red")
    hkl = os.path.join(root, "normix_hkl")
    os.makedirs(red, exist_ok=True)
    os.makedirs(hkl, exist_ok=True)
    head = "Seed control file\nINPUT  data.hkl\nOUTPT  res\n"
    cell = "CELL 5.1 6.3 7.2 90 101.5 90\n"
    reds = {
        "plain.red": head + "SPGR P 1 21/c 1\n" + cell + "WAVE 1.5\nHKL_T 1\nSCALE 0.27027\nSTATI\n",
        "kvec.red": head + "  kvec 0.5 0 0.5\nTRANSF 0 1 0 1 0 0 0 0 -1\nSPGR P 1 2/m 1\nDOMAI\nNFRDL\nEPSIL 0.02\n",
        "twin1.red": head + cell + "TWIN\nTWIN_nam law\nTWIN_typ 1\nTWIN_mat 0.5 0 0 0 1 0 0 0 1\n"
                     "TWIN_mat 1 0 0 0 0.5 0 0 0 1\nTWIN_spg P 1 21/c 1\nTWIN_end\nPOWDE\n",
        "twin2.red": head + "WAVE 1.2\nTWIN\nTWIN_typ 2\nTWIN_mat 2 0 0 0 1 0 0 0 1\nTWIN_mat 0 2 0 1 0 0 0 0 1\n"
                     "TWIN_ubm 0.2 0 0 0 0.16 0 0 0 0.14\nTWIN_trf 1 0 0 0 1 0 0 0 1\nTWIN_end\nWARN 0.3\n",
        "twin3.red": head + cell + "TWIN\nTWIN_typ 3\n# comment\nTWIN_mat 1 0 0 0 1 0 -0.2 0 0.98\n"
                     "TWIN_rot 0 0 1 90\nTWIN_mat 0 1 0 1 0 0 0 0 1\nTWIN_end\n",
    }
    for name, text in reds.items():
        with open(os.path.join(red, name), "w") as f:
            f.write(text)
    rows = [l.split() for l in open(os.path.join(OUT, "p21c_p1.txt"))][:24]
    for layout in range(10):
        lines = []
        if layout == 3:
            lines += ["title", "(3i4,2f14.4,i5,4f8.2)", "  1.50000   0   0"]
        if layout == 7:
            lines += ["SXD title", "(3i4,2f12.2,i5,4f10.4)", "  0.50000   0   0"]
        for n, r in enumerate(rows, 1):
            h, k, l = (int(x) for x in r[:3])
            i, s = float(r[3]) + 1.0, 0.02 * float(r[3]) + 1.0
            if layout == 0:
                lines.append("%4d%4d%4d%8.2f%8.2f" % (h, k, l, i, s))
            elif layout == 1:
                lines.append("%d %d %d %.3f %.3f" % (h, k, l, i, s))
            elif layout == 2:
                lines += ["%6d%7.3f%7.3f%7.3f%10.2f%10.2f%8.2f%8.2f%8.2f" % (n, h, k, l, i, s, 20.0, 5.0, 30.0), "second line"]
            elif layout == 3:
                lines.append("%4d%4d%4d%14.4f%14.4f%5d%8.2f%8.2f%8.2f%8.2f" % (h, k, l, i, s, 1, 20.0, 10.0, 5.0, 30.0))
            elif layout == 4:
                lines.append("%6d%4d%4d%4d%10.2f%10.2f%8.2f%8.2f%8.2f%8.2f" % (n, h, k, l, i, s, 20.0, 10.0, 5.0, 30.0))
            elif layout == 5:
                lines.append("%6d%8.3f%8.3f%8.3f%10.2f%10.2f%8.2f%8.2f%8.2f%8.2f" % (n, h, k, l, i, s, 20.0, 10.0, 5.0, 30.0))
            elif layout == 6:
                lines.append("%4d%6.2f%6.2f%6.2f%10.2f%10.2f%8.2f%8.2f%8.2f%8.2f" % (n, h, k, l, i, s, 20.0, 10.0, 5.0, 30.0))
            elif layout == 7:
                lines.append("%4d%4d%4d%12.2f%12.2f%5d%10.4f%10.4f%10.4f%10.4f" % (h, k, l, i, s, 1, 1.0, 60.0, 0.9, 0.1))
            elif layout == 8:
                lines.append("%8d%8.3f%8.3f%8.3f%8.3f%8.3f%8.3f%10.2f%10.2f" % (n, h, k, l, 10.0, 30.0, 5.0, 1.1, 0.02))
            else:
                lines.append("%6d%10.4f%10.4f%10.4f%10.2f%10.2f%8.2f%8.2f%8.2f%8.2f" % (n, h, k, l, i, s, 20.0, 10.0, 5.0, 30.0))
        for flags in ("\x00", "\x07"):
            name = "layout%d_%d.txt" % (layout, ord(flags))
            with open(os.path.join(hkl, name), "w") as f:
                f.write(str(layout) + flags + "\n".join(lines) + "\n")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    p21c_tables()
    kvec_table()
    twin_table()
    fuzz_seeds()
