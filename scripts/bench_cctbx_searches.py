#!/usr/bin/python3
"""Times cctbx's direct structure-factor summation beside bench/search_bench on the same P 21/c
structure (10 atoms) and 500 reflections, on one core (run by hand, not in CI), interleaved:

    taskset -c 3 /usr/bin/python3 scripts/bench_cctbx_searches.py BUILD/bench/search_bench

The structure comes from the benchmark (--dump=DIR); cctbx gets the X-ray coefficients of our own
table and no dispersion terms, as the benchmark has, and builds its structure-factor object inside
the timed loop (the engine's table is built once, as the searches build it). Rates are
atom-reflection-operator terms per second over the reduced operator set both sums run over
(cctbx's n_smx, the engine's Nsym: 2 here); cost evaluations per second are the engine's alone,
with the model as it was, one atom moved and every atom moved (cctbx's rate over 500 reflections
is given beside them for scale).
"""

import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bench_cctbx_structure_factors as base  # noqa: E402


def main():
    bench = Path(sys.argv[1]).resolve()
    env = dict(os.environ, OMP_NUM_THREADS="1")
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([str(bench), "--dump=" + d], check=True, env=env)
        xs, ms, _ = base.load(Path(d) / "P21c.txt")
        nat, nref, nops = xs.scatterers().size(), ms.size(), xs.space_group().n_smx()
        terms = nat * nref * nops
        engine = {}
        cctbx = []
        for _ in range(3):  # interleaved rounds: engine, then cctbx
            out = json.loads(subprocess.run([str(bench), "--benchmark_format=json"], check=True, env=env,
                                            capture_output=True, text=True).stdout)
            for b in out["benchmarks"]:
                key = b["name"]
                value = b.get("terms_per_s", b.get("evaluations_per_s"))
                engine[key] = max(engine.get(key, 0.0), value)
                engine["target"] = b["label"]
            cctbx.append(terms / base.best(lambda: ms.structure_factors_from_scatterers(xs, algorithm="direct")
                                           .f_calc().data()))
        c = max(cctbx)
        print("P 21/c, %d atoms, %d reflections, %d operators (%s)" % (nat, nref, nops, engine.pop("target")))
        print("%-34s %14s %14s %7s" % ("routine", "engine/s", "cctbx/s", "ratio"))
        for name in ("BM_Fast_Structure_Factors", "BM_Fast_Structure_Factors_Modes"):
            print("%-34s %14.4g %14.4g %7.1f  terms" % (name, engine[name], c, engine[name] / c))
        # The model as it was, one atom moved or every atom moved since the evaluation before.
        for name in ("BM_Annealing_Cost", "BM_Annealing_Cost_One_Atom_Moved", "BM_Annealing_Cost_All_Atoms_Moved"):
            ev = engine[name]
            print("%-34s %14.4g %14.4g %7.1f  evaluations (cctbx: one F^2 set)" % (name, ev, c / terms, ev / (c / terms)))


if __name__ == "__main__":
    main()
