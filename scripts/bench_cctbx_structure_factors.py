#!/usr/bin/python3
"""Times cctbx's direct structure-factor summation beside bench/structure_factor_bench on the
same structures, reflections and form factors, interleaved round by round on one core, and
checks our F^2 against cctbx's (run by hand, not in CI):

    taskset -c 14 /usr/bin/python3 scripts/bench_cctbx_structure_factors.py BUILD/bench/structure_factor_bench [ROUNDS] [CASE,...]

The benchmark writes its structures (--dump=DIR); cctbx gets the X-ray coefficients of our own
table (read from halvane/crystal/xray_form_factors_table.cpp) and no dispersion terms, as the
benchmark has. Both sides do their per-call set-up inside the timed loop: cctbx builds the
structure-factor object from the structure and the reflection set (from_scatterers(...,
algorithm="direct")), the engine gathers the atoms from the job model at every call. Rates are
atom-reflection-operator terms per second, operators counted as the reduced set both sums run
over (cctbx's n_smx, the engine's Nsym: the same 1 and 24 here). cctbx computes in double
precision, the engine in single. The machine is shared: each round runs our benchmark once and
then cctbx once on every structure, and the best time of each over the rounds is kept. Both
sides are timed in the process's CPU time (Google Benchmark's rates divide by it; cctbx's calls
by bench/cpu_clock.py's clock), so the load of a shared machine does not count on one side only.
Occupancies are ours (the fraction of the general multiplicity) times the group order over the
site multiplicity, which is cctbx's (the full occupancy of the site).
"""

import json
import math
import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "bench"))
import make_structure_factor_fixtures as tables  # noqa: E402  (our X-ray table, parsed)
from cpu_clock import mean_cpu_ms  # noqa: E402
from rounds import CLOCK  # noqa: E402

from cctbx import adptbx, crystal, miller, xray  # noqa: E402
from cctbx.array_family import flex  # noqa: E402
from cctbx.eltbx import xray_scattering  # noqa: E402

REPEATS = 3  # per round, on each side
CASES = ("P1", "Ia-3d", "Ia-3d_aniso", "P1_100", "PbSO4")


def load(path):
    hall, cell, atoms, hkl, f2 = None, None, [], [], []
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
            f2.append(float(w[4]) if len(w) > 4 else 0.0)  # the searches' structures carry none
    cs = crystal.symmetry(unit_cell=cell, space_group_symbol="Hall: " + hall)
    # Only exact special positions count as special (the random atoms stay general).
    sps = cs.special_position_settings(min_distance_sym_equiv=1e-3)
    scatterers = flex.xray_scatterer()
    custom = {}
    for label, typ, (x, y, z, biso, occ), betas in atoms:
        if any(b != 0.0 for b in betas):
            # The engine multiplies the isotropic factor in as well.
            iso = adptbx.u_iso_as_u_star(cs.unit_cell(), biso / (8 * math.pi ** 2))
            u = tuple(b / (2 * math.pi ** 2) + i for b, i in zip(betas, iso))
        else:
            u = biso / (8 * math.pi ** 2)
        scatterers.append(xray.scatterer(label=label, site=(x, y, z), u=u, occupancy=occ, scattering_type=typ))
        _, a, b, c = tables.XRAY[typ.lower().ljust(4)]
        custom[typ] = xray_scattering.gaussian(tuple(a), tuple(b), c)
    xs = xray.structure(special_position_settings=sps, scatterers=scatterers)
    order = xs.space_group().order_z()
    for sc in xs.scatterers():
        sc.occupancy *= order / sc.multiplicity()
    xs.scattering_type_registry(custom_dict=custom)
    ms = miller.set(cs, flex.miller_index(hkl), anomalous_flag=True)
    return xs, ms, f2


def f2_agreement(xs, ms, ours):
    """Largest |F^2 ours - F^2 cctbx| over the largest F^2, on the reflections the lattice allows
    (neither side zeroes the absent ones, and what they give there depends on the operators'
    representative translations)."""
    theirs = flex.norm(ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().data())
    absent = ms.sys_absent_flags().data()
    pairs = [(a, b) for a, b, off in zip(ours, theirs, absent) if not off]
    top = max(b for _, b in pairs)
    return max(abs(a - b) for a, b in pairs) / top


def best(f):
    """The best CPU seconds of one call of f over REPEATS calls."""
    return min(mean_cpu_ms(f, 1)[0] for _ in range(REPEATS)) * 1e-3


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
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    cases = tuple(sys.argv[3].split(",")) if len(sys.argv) > 3 else CASES
    picked = [str(CASES.index(c)) for c in cases]  # the benchmark's argument is the case's place
    env = dict(os.environ, OMP_NUM_THREADS="1")
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([str(bench), "--dump=" + d], check=True, env=env)
        loaded = {name: load(Path(d) / (name + ".txt")) for name in cases}
        rate, peer, target = {}, {}, ""
        for _ in range(rounds):
            ours = json.loads(subprocess.run(
                [str(bench), "--benchmark_format=json", "--benchmark_min_time=0.05",
                 "--benchmark_repetitions=%d" % REPEATS, "--benchmark_filter=/(%s)$" % "|".join(picked)], check=True, env=env,
                capture_output=True, text=True).stdout)
            for b in ours["benchmarks"]:
                if b.get("run_type") != "iteration":
                    continue
                kind = ("F2 per call" if "Per_Call" in b["name"] else "F2") if "F2" in b["name"] else "derivatives"
                case, target = b["label"].split()[:2]
                rate[(case, kind)] = max(rate.get((case, kind), 0.0), b["terms_per_s"])
            for name in cases:
                xs, ms, _ = loaded[name]
                c_f2, c_d, nat, nref, nops = cctbx_rates(xs, ms)
                old = peer.get(name, (0.0, 0.0, nat, nref, nops))
                peer[name] = (max(old[0], c_f2), max(old[1], c_d), nat, nref, nops)
        print("%-12s %-12s %5s %6s %4s %14s %14s %7s %10s" % ("structure", "kind", "atoms", "refl", "ops", "engine/s",
                                                              "cctbx/s", "ratio", "F2 diff"))
        for name in cases:
            xs, ms, ours_f2 = loaded[name]
            c_f2, c_d, nat, nref, nops = peer[name]
            diff = f2_agreement(xs, ms, ours_f2)
            for kind, c in (("F2", c_f2), ("F2 per call", c_f2), ("derivatives", c_d)):
                e = rate[(name, kind)]
                print("%-12s %-12s %5d %6d %4d %14.4g %14.4g %7.1f %10.2g" % (name, kind, nat, nref, nops, e, c, e / c,
                                                                             diff))
        print(CLOCK + "; rates from the best of the rounds")
        print("F2: inside one cycle scope per pass (the tables taken at the first call); per call: none")
        print("engine kernel: %s, single precision; cctbx: double precision; best of %d interleaved rounds" %
              (target, rounds))
        print("F2 diff: largest |F^2 engine - F^2 cctbx| over the largest F^2 (at most 2e-6)")


if __name__ == "__main__":
    main()
