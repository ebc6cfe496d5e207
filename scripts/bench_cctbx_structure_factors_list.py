#!/usr/bin/python3
"""Times cctbx's direct structure-factor summation beside bench/structure_factors_bench (the
library's reflection-list structure factors) on the same structures and reflections,
interleaved round by round on one core, and checks our F^2 against cctbx's:

    taskset -c 14 /usr/bin/python3 scripts/bench_cctbx_structure_factors_list.py BUILD/bench/structure_factors_bench [ROUNDS]

The benchmark writes its structures (--dump=DIR) in the form scripts/bench_cctbx_structure_factors.py
reads, whose loader and F^2 check serve here too: cctbx gets the X-ray coefficients of our own
table (it1992) and no dispersion terms, as the benchmark has. Ours is Calc_Structure_Factors
over tables set up once (what an optimiser's cost evaluation runs) and the refresh after one
atom moved (Modify_Structure_Factors "CO"); cctbx's is from_scatterers(..., algorithm="direct")
per call, its whole work for one trial structure. Each round runs our benchmark once and then
cctbx on every structure; the best time of each over the rounds is kept. Both sides are timed in
the process's CPU time (Google Benchmark's CPU column, bench/cpu_clock.py's clock on cctbx's).
cctbx computes in double precision, we in single.
"""

import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bench_cctbx_structure_factors as peer  # noqa: E402  (the structure loader and the F^2 check)
from cpu_clock import mean_cpu_ms  # noqa: E402  (bench/, put on the path by the module above)
from rounds import CLOCK  # noqa: E402

REPEATS = 3
CASES = ("PbSO4", "Spinel", "P212121_60", "P212121_aniso")


def cctbx_ms(xs, ms):
    return min(mean_cpu_ms(lambda: ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().data(), 1)[0]
               for _ in range(REPEATS))


def main():
    bench = Path(sys.argv[1]).resolve()
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    env = dict(os.environ, OMP_NUM_THREADS="1")
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([str(bench), "--dump=" + d], check=True, env=env)
        loaded = {name: peer.load(Path(d) / (name + ".txt")) for name in CASES}
        ours, theirs, shape, target = {}, {}, {}, ""
        for _ in range(rounds):
            out = json.loads(subprocess.run(
                [str(bench), "--benchmark_format=json", "--benchmark_min_time=0.05",
                 "--benchmark_repetitions=%d" % REPEATS], check=True, env=env, capture_output=True, text=True).stdout)
            for b in out["benchmarks"]:
                if b.get("run_type") != "iteration":
                    continue
                kind = "Calc" if "Calc" in b["name"] else "Modify"
                case, target = b["label"].split()[:2]
                ms = b["cpu_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[b["time_unit"]]
                ours[(case, kind)] = min(ours.get((case, kind), float("inf")), ms)
                shape[case] = (int(b["atoms"]), int(b["reflections"]), int(b["operators"]))
            for name in CASES:
                xs, ms, _ = loaded[name]
                theirs[name] = min(theirs.get(name, float("inf")), cctbx_ms(xs, ms))
        print("%-14s %5s %6s %4s %12s %14s %12s %9s %9s %10s" % (
            "structure", "atoms", "refl", "ops", "Calc ms", "Modify(1) ms", "cctbx ms", "Calc x", "Modify x", "F2 diff"))
        for name in CASES:
            xs, ms, f2 = loaded[name]
            nat, nref, nops = shape[name]
            c, m, p = ours[(name, "Calc")], ours[(name, "Modify")], theirs[name]
            print("%-14s %5d %6d %4d %12.4f %14.4f %12.4f %9.1f %9.1f %10.2g" % (
                name, nat, nref, nops, c, m, p, p / c, p / m, peer.f2_agreement(xs, ms, f2)))
        print(CLOCK + "; best over the rounds")
        print("kernel: %s, single precision; cctbx: double precision; best of %d interleaved rounds" % (target, rounds))
        print("x: cctbx's time over ours; F2 diff: largest |F^2 ours - F^2 cctbx| over the largest F^2")


if __name__ == "__main__":
    main()
