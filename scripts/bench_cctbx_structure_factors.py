#!/usr/bin/python3
"""Times cctbx's direct structure-factor summation beside bench/structure_factor_bench on the
same structures, reflections and form factors, on one core (run by hand, not in CI):

    taskset -c 3 /usr/bin/python3 scripts/bench_cctbx_structure_factors.py BUILD/bench/structure_factor_bench

The benchmark writes its structures (--dump=DIR); cctbx gets the X-ray coefficients of our own
table (read from halvane/crystal/xray_form_factors_table.cpp) and no dispersion terms, as the
benchmark has. Both sides do their per-call set-up inside the timed loop: cctbx builds the
structure-factor object from the structure and the reflection set (from_scatterers(...,
algorithm="direct")), the engine gathers the atoms from the job model at every call. Rates are
atom-reflection-operator terms per second, operators counted as the reduced set both sums run
over (cctbx's n_smx, the engine's Nsym: the same 1 and 24 here). cctbx computes in double
precision, the engine in single. The machine is shared: each side is repeated and the best
time kept.
"""

import json
import math
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_structure_factor_fixtures as tables  # noqa: E402  (our X-ray table, parsed)

from cctbx import crystal, miller, xray  # noqa: E402
from cctbx.array_family import flex  # noqa: E402
from cctbx.eltbx import xray_scattering  # noqa: E402

REPEATS = 5


def load(path):
    hall, cell, atoms, hkl = None, None, [], []
    for line in path.read_text().splitlines():
        w = line.split()
        if w[0] == "hall":
            hall = line[5:].strip()
        elif w[0] == "cell":
            cell = tuple(float(v) for v in w[1:7])
        elif w[0] == "atom":
            atoms.append((w[1], w[2], [float(v) for v in w[3:8]], [float(v) for v in w[8:14]]))
        elif w[0] == "refl":
            hkl.append(tuple(int(float(v)) for v in w[1:4]))
    cs = crystal.symmetry(unit_cell=cell, space_group_symbol="Hall: " + hall)
    scatterers = flex.xray_scatterer()
    custom = {}
    for label, typ, (x, y, z, biso, occ), betas in atoms:
        if any(b != 0.0 for b in betas):
            u = tuple(b / (2 * math.pi ** 2) for b in betas)
        else:
            u = biso / (8 * math.pi ** 2)
        scatterers.append(xray.scatterer(label=label, site=(x, y, z), u=u, occupancy=occ, scattering_type=typ))
        _, a, b, c = tables.XRAY[typ.lower().ljust(4)]
        custom[typ] = xray_scattering.gaussian(tuple(a), tuple(b), c)
    xs = xray.structure(crystal_symmetry=cs, scatterers=scatterers)
    xs.scattering_type_registry(custom_dict=custom)
    ms = miller.set(cs, flex.miller_index(hkl), anomalous_flag=True)
    return xs, ms


def best(f):
    times = []
    for _ in range(REPEATS):
        t = time.perf_counter()
        f()
        times.append(time.perf_counter() - t)
    return min(times)


def cctbx_rates(xs, ms):
    nat, nref, nops = xs.scatterers().size(), ms.size(), xs.space_group().n_smx()
    terms = nat * nref * nops

    def f2():
        ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().data()

    t_f2 = best(f2)
    # Gradients of a target with respect to x, y, z, occupancy and u_iso or u_aniso of every atom.
    xs.scatterers().flags_set_grads(state=False)
    xs.scatterers().flags_set_grad_site(iselection=flex.size_t_range(nat))
    if xs.use_u_iso().count(True):
        xs.scatterers().flags_set_grad_u_iso(iselection=xs.use_u_iso().iselection())
    if xs.use_u_aniso().count(True):
        xs.scatterers().flags_set_grad_u_aniso(iselection=xs.use_u_aniso().iselection())
    xs.scatterers().flags_set_grad_occupancy(iselection=flex.size_t_range(nat))
    d_target = flex.complex_double(nref, 1 + 0j)

    def grads():
        fc = ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc()
        xray.structure_factors.gradients(miller_set=ms)(
            xray_structure=xs, u_iso_refinable_params=None, miller_set=ms, d_target_d_f_calc=d_target,
            n_parameters=0, algorithm="direct")
        return fc

    t_d = best(grads)
    return terms / t_f2, terms / t_d, nat, nref, nops


def main():
    bench = Path(sys.argv[1]).resolve()
    env = dict(os.environ, OMP_NUM_THREADS="1")
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([str(bench), "--dump=" + d], check=True, env=env)
        ours = json.loads(subprocess.run(
            [str(bench), "--benchmark_format=json", "--benchmark_repetitions=%d" % REPEATS,
             "--benchmark_report_aggregates_only=false"], check=True, env=env, capture_output=True, text=True).stdout)
        rate = {}
        for b in ours["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            kind = "F2" if "F2" in b["name"] else "derivatives"
            case = b["label"].split()[0]
            rate[(case, kind)] = max(rate.get((case, kind), 0.0), b["terms_per_s"])
        target = ours["benchmarks"][0]["label"].split()[1]
        print("%-12s %-12s %5s %6s %4s %14s %14s %7s" % ("structure", "kind", "atoms", "refl", "ops", "engine/s",
                                                         "cctbx/s", "ratio"))
        for name in ("P1", "Ia-3d", "Ia-3d_aniso"):
            xs, ms = load(Path(d) / (name + ".txt"))
            c_f2, c_d, nat, nref, nops = cctbx_rates(xs, ms)
            for kind, c in (("F2", c_f2), ("derivatives", c_d)):
                e = rate[(name, kind)]
                print("%-12s %-12s %5d %6d %4d %14.4g %14.4g %7.1f" % (name, kind, nat, nref, nops, e, c, e / c))
        print("engine kernel: %s, single precision; cctbx: double precision" % target)


if __name__ == "__main__":
    main()
