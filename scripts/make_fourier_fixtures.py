#!/usr/bin/python3
"""Reference maps for the Fourier program's tests (tests/fourier/fixtures/).

Source: cctbx. For each model, f_calc to 1.6 A over the unique reflections is written as a
reflection file (h k l Fo Fc phase A B, Fo = |Fc| with 10 % noise, A and B the parts of Fo at the
phase of Fc), and for each map kind a command file with the grid 16 16 16. The reference map is
cctbx's fft_map (f_000 where given) with apply_volume_scaling(), times the scale; Patterson maps
are cctbx's patterson_map of |Fo| or |Fc| with apply_volume_scaling(). Each .ref file holds the
largest |value| of the whole map and the value at 400 grid points (i j k from 0, x fastest).
The thpp files (real data) are made from ../shared/data/structures/thpp.ins and thpp.hkl.
Run: /usr/bin/python3 scripts/make_fourier_fixtures.py tests/fourier/fixtures ../shared/data/structures
"""
import sys

import numpy as np
from cctbx import crystal, maptbx, miller, sgtbx, xray
from cctbx.array_family import flex

out_dir = sys.argv[1]
rng = np.random.default_rng(79)
GRID = (16, 16, 16)

# name, cell, Hall symbol for cctbx, symbol for the command file, atoms (label, element, xyz)
MODELS = [
    ("p21c", (7.1, 9.3, 8.2, 90, 103.0, 90), "-P 2ybc", "P 21/c",
     [("C1", "C", (0.11, 0.23, 0.37)), ("O1", "O", (0.31, 0.08, 0.19)), ("N1", "N", (0.42, 0.36, 0.07))]),
    ("p-3", (8.0, 8.0, 6.0, 90, 90, 120), "-P 3", "P -3",
     [("Fe1", "Fe", (0.0, 0.0, 0.0)), ("O1", "O", (0.31, 0.12, 0.24)), ("C1", "C", (1 / 3, 2 / 3, 0.31))]),
    ("i41a", (7.6, 7.6, 11.3, 90, 90, 90), "I 4bw -1bw", "I 4bw -1bw",
     [("Ca1", "Ca", (0.0, 0.0, 0.0)), ("O1", "O", (0.15, 0.21, 0.08)), ("W1", "W", (0.0, 0.5, 0.25))]),
    ("fd-3m", (8.4, 8.4, 8.4, 90, 90, 90), "F 4d 2 3 -1d", "F 4d 2 3 -1d",
     [("Mg1", "Mg", (0.0, 0.0, 0.0)), ("Al1", "Al", (0.625, 0.625, 0.625)), ("O1", "O", (0.387, 0.387, 0.387))]),
    ("p1", (6.3, 7.1, 5.9, 81, 97, 104), "P 1", "P 1",
     [("S1", "S", (0.1, 0.2, 0.3)), ("O1", "O", (0.35, 0.12, 0.61)), ("O2", "O", (0.72, 0.44, 0.15))]),
    ("p-1", (6.3, 7.1, 5.9, 81, 97, 104), "-P 1", "P -1",
     [("S1", "S", (0.1, 0.2, 0.3)), ("O1", "O", (0.35, 0.12, 0.61))]),
    # Acentric: the sign convention of the transform shows.
    ("p212121", (5.8, 7.4, 9.1, 90, 90, 90), "P 2ac 2ab", "P 21 21 21",
     [("Cl1", "Cl", (0.13, 0.27, 0.05)), ("O1", "O", (0.41, 0.06, 0.33)), ("C1", "C", (0.22, 0.38, 0.19))]),
]

# kind word, model names, f000 line or None
KINDS = [
    ("fobs", ["p21c", "p-3", "i41a", "fd-3m", "p212121"], None),
    ("fcal", ["p21c", "p-3", "i41a", "fd-3m", "p212121"], None),
    ("diff", ["p21c", "p-3", "i41a", "fd-3m"], None),
    ("aabb", ["p21c", "i41a", "p212121"], None),
    ("fobs", ["p21c", "fd-3m"], (150.0, 2.0)),
    ("patt fosq", ["p1", "p-1", "p21c"], None),
    ("patt fcsq", ["p1", "p-1", "p21c"], None),
]


def fmt(v):
    return f"{v:.7g}"


def write_ref(path, m, sample):
    a = m.as_numpy_array()
    with open(path, "w") as f:
        f.write(f"{fmt(float(np.abs(a).max()))}\n")
        for i, j, k in sample:
            f.write(f"{i} {j} {k} {fmt(float(a[i, j, k]))}\n")


models = {}
for name, cell, hall, symbol, atoms in MODELS:
    cs = crystal.symmetry(unit_cell=cell, space_group_info=sgtbx.space_group_info(symbol="Hall: " + hall))
    scatterers = flex.xray_scatterer()
    for label, el, xyz in atoms:
        scatterers.append(xray.scatterer(label=label, site=xyz, u=0.02, scattering_type=el))
    xs = xray.structure(crystal_symmetry=cs, scatterers=scatterers)
    fc = xs.structure_factors(d_min=1.6, algorithm="direct").f_calc()
    amp = flex.abs(fc.data()).as_numpy_array()
    ph = flex.arg(fc.data(), True).as_numpy_array()
    fo = amp * (1.0 + 0.1 * rng.standard_normal(amp.size))
    fo = np.abs(fo)
    with open(f"{out_dir}/{name}.fou", "w") as f:
        f.write(f"! {name}: h k l Fo Fc phase A B from cctbx f_calc\n")
        for (h, k, l), o, c, p in zip(fc.indices(), fo, amp, ph):
            a = o * np.cos(np.radians(p))
            b = o * np.sin(np.radians(p))
            f.write(f"{h:4d}{k:4d}{l:4d} {o:12.5f} {c:12.5f} {p:10.4f} {a:12.5f} {b:12.5f}\n")
    models[name] = (cell, symbol, cs, fc, fo, ph)

gridding_sample = [tuple(int(v) for v in rng.integers(0, 16, 3)) for _ in range(400)]
for kind, names, f000 in KINDS:
    for name in names:
        cell, symbol, cs, fc, fo, ph = models[name]
        tag = kind.replace(" ", "_") + ("_f000" if f000 else "")
        case = f"{name}_{tag}"
        cg = maptbx.crystal_gridding(unit_cell=cs.unit_cell(), space_group_info=cs.space_group_info(),
                                     pre_determined_n_real=GRID)
        fo_c = flex.polar(flex.double(fo), flex.double(ph), True)
        scale = 1.0
        if kind == "fobs":
            coef = fc.customized_copy(data=fo_c)
        elif kind == "fcal":
            coef = fc
        elif kind == "diff":
            coef = fc.customized_copy(data=fo_c - fc.data())
        elif kind == "aabb":
            coef = fc.customized_copy(data=fo_c)
        if kind.startswith("patt"):
            amp = flex.double(fo) if kind.endswith("fosq") else flex.abs(fc.data())
            f_patt = fc.customized_copy(data=amp).set_observation_type_xray_amplitude().patterson_symmetry()
            cgp = maptbx.crystal_gridding(unit_cell=cs.unit_cell(), space_group_info=f_patt.space_group_info(),
                                          pre_determined_n_real=GRID)
            m = miller.patterson_map(cgp, f_patt).apply_volume_scaling().real_map_unpadded()
        else:
            kw = {}
            if f000:
                kw["f_000"] = f000[0]
                scale = f000[1]
            m = coef.fft_map(crystal_gridding=cg, **kw).apply_volume_scaling().real_map_unpadded()
            m = m * scale
        write_ref(f"{out_dir}/{case}.ref", m, gridding_sample)
        lines = [f"title {case}", "cell " + " ".join(f"{v:.4f}" for v in cell), f"spgr {symbol}",
                 "grid 16 16 16", f"fourier {kind}"]
        if kind == "aabb":
            lines.append("form h k l fo fc phase a b")
        if f000:
            lines.append(f"f000 {f000[0]} {f000[1]}")
        lines += [f"file fou {name}.fou", "end"]
        with open(f"{out_dir}/{case}.inp", "w") as f:
            f.write("\n".join(lines) + "\n")

# Real data: the thpp reflections (HKLF 4, merged; Fo = sqrt(max(F^2, 0))) phased by cctbx's
# f_calc of thpp.ins, and the non-hydrogen sites of the model.
data = sys.argv[2] if len(sys.argv) > 2 else "../shared/data/structures"
from iotbx import reflection_file_reader

xs = xray.structure.from_shelx(filename=f"{data}/thpp.ins", strictly_shelxl=False)
obs = reflection_file_reader.any_reflection_file(f"{data}/thpp.hkl=hklf4").as_miller_arrays(crystal_symmetry=xs)[0]
obs = obs.merge_equivalents().array().map_to_asu()
fc = obs.structure_factors_from_scatterers(xs, algorithm="direct").f_calc()
f_obs = np.sqrt(np.maximum(obs.data().as_numpy_array(), 0.0))
with open(f"{out_dir}/thpp.fou", "w") as f:
    f.write("! thpp: h k l Fo Fc phase, Fo from the merged HKLF 4 data, Fc and phase from cctbx f_calc\n")
    for (h, k, l), o, c in zip(obs.indices(), f_obs, fc.data()):
        f.write(f"{h:4d}{k:4d}{l:4d} {o:12.4f} {abs(c):12.4f} {np.degrees(np.angle(c)):10.4f}\n")
uc = xs.unit_cell().parameters()
with open(f"{out_dir}/thpp.inp", "w") as f:
    f.write("title thpp Fo map\ncell " + " ".join(f"{v:.4f}" for v in uc) + "\nspgr P 21/n\nfour fobs\n"
            "file fou thpp.fou\nend\n")
with open(f"{out_dir}/thpp_sites.txt", "w") as f:
    for s in xs.scatterers():
        if s.scattering_type not in ("H", "D"):
            f.write(f"{s.label} {s.site[0]:.5f} {s.site[1]:.5f} {s.site[2]:.5f} {s.occupancy:.3f}\n")
