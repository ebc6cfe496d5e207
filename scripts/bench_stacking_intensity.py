#!/usr/bin/python3
"""Times bench/stacking_intensity_bench beside numpy and python3-pyxrd, interleaved round by
round on one core, and checks that the peers calculate our intensities (run by hand, not in CI):

    taskset -c 14 /usr/bin/python3 scripts/bench_stacking_intensity.py BUILD/bench/stacking_intensity_bench [ROUNDS]

Both sides in the process's CPU time (Google Benchmark's CPU column; bench/cpu_clock.py's clock
on the peers'), the best of the rounds.

Cases:
- INTENS for 2, 6 and 20 layer types, infinite and 500 layers thick, 256 points of rod (1, 0):
  ours one call a point (BM_Intens); numpy the batched complex solve of the same matrices T - I
  (solve alone on the built matrices, and whole: T from its h,k part and l steps, for 500 layers
  T^501 by matrix_power and the two solves, and the intensity sum).
- the 00l rods of the pyxrd fixture (two and three layer types, 30 and 200 layers, six points):
  ours one rod (BM_Rod00l) beside pyxrd's get_diffracted_intensity on the same six points, with
  the form factors given (scripts/make_stacking_intensity_fixtures.py sets it up), agreeing up
  to one scale.
"""

import math
import os
import subprocess
import sys
import tempfile
from pathlib import Path

os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
os.environ.setdefault("OMP_NUM_THREADS", "1")
import numpy as np  # noqa: E402

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "bench"))
from best_of import benchmark_cpu_seconds  # noqa: E402
from cpu_clock import best_cpu_seconds  # noqa: E402
import make_stacking_intensity_fixtures as fixtures  # noqa: E402

REPEATS = 5  # peer calls per case and round


def read_dump(path):
    cases, c = [], None
    for line in open(path):
        w = line.split()
        if w[0] == "case":
            c = {"kind": w[1], "n": int(w[2]), "N": int(w[3]), "thk": [], "sv3": [], "l": [], "I": [], "f": []}
            cases.append(c)
        elif w[0] == "g":
            c["g"] = np.array([float(x) for x in w[1:]])
        elif w[0] == "thk":
            v = [float(x) for x in w[1:]]
            c["thk"].append([complex(v[i], v[i + 1]) for i in range(0, len(v), 2)])
        elif w[0] == "sv3":
            c["sv3"].append([float(x) for x in w[1:]])
        elif w[0] == "point":
            v = [float(x) for x in w[1:]]
            c["l"].append(v[0])
            c["I"].append(v[1])
            c["f"].append([complex(v[i], v[i + 1]) for i in range(2, len(v), 2)])
    for c in cases:
        for k in ("thk", "sv3", "l", "I", "f"):
            c[k] = np.array(c[k])
    return cases


def matrices(c):
    return c["thk"][None, :, :] * np.exp(2j * np.pi * c["l"][:, None, None] * c["sv3"][None, :, :])


def numpy_intensity(c):
    """The whole INTENS on a batch: matrices, solves and the sum over layers."""
    T = matrices(c)
    n, N, f = c["n"], c["N"], c["f"]
    A = T - np.eye(n)
    if N == 0:
        s = np.linalg.solve(A, -f[..., None])[..., 0]
    else:
        s = np.einsum("pij,pj->pi", np.linalg.matrix_power(T, N + 1) - np.eye(n), f)
        s = np.linalg.solve(A, s[..., None])[..., 0]
        s = (s - (N + 1) * f) / N
        s = np.linalg.solve(A, s[..., None])[..., 0]
    g = c["g"]
    return 2 * np.sum(g * (f.conj() * s).real, axis=1) - np.sum(g * abs(f) ** 2, axis=1)


def time_best(f):
    return best_cpu_seconds(f, REPEATS)


def ours_round(program):
    return benchmark_cpu_seconds(program, ["--benchmark_repetitions=3", "--benchmark_min_time=0.1"])


def main():
    program = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    dump = Path(tempfile.mkdtemp()) / "stacking.txt"
    subprocess.run([program, f"--dump={dump}"], check=True, stdout=subprocess.DEVNULL)
    cases = read_dump(dump)
    dump.unlink()
    dump.parent.rmdir()

    # Agreement first: numpy on our matrices, pyxrd on our rods (up to one scale).
    intens = [c for c in cases if c["kind"] == "intens"]
    rods = [c for c in cases if c["kind"] == "rod00l"]
    for c in intens:
        err = np.max(abs(numpy_intensity(c) - c["I"]) / (1 + abs(c["I"])))
        print(f"numpy agreement n {c['n']:2d} N {c['N']:3d}: max relative difference {err:.2e}")
    scale = None
    calls = {}
    for c in rods:
        n, N = c["n"], c["N"]
        lc = fixtures.CELL[2]
        # Our dumped form factors are the fixture script's; pyxrd weights the right-hand layer by
        # the conjugate. One call for the six points.
        stl = np.array(c["l"]) / lc
        intensity, ph = fixtures.pyxrd_rod(n, N, np.conj(c["f"]))
        I = intensity(None, stl, ph)
        if scale is None:
            scale = I[0] / c["I"][0]
        err = np.max(abs(c["I"] * scale - I) / abs(I))
        print(f"pyxrd agreement n {n} N {N:3d}: max relative difference {err:.2e} (scale {scale:.6g})")

        def call(intensity=intensity, ph=ph, stl=stl):
            intensity(None, stl, ph)
        calls[(n, N)] = call

    ours = {}
    solve, whole, pyxrd = {}, {}, {}
    built = {(c["n"], c["N"]): (matrices(c) - np.eye(c["n"]), -c["f"][..., None]) for c in intens}
    for _ in range(rounds):
        for k, v in ours_round(program).items():
            ours[k] = min(ours.get(k, math.inf), v)
        for c in intens:
            key = (c["n"], c["N"])
            A, b = built[key]
            solve[key] = min(solve.get(key, math.inf), time_best(lambda: np.linalg.solve(A, b)) / len(c["l"]))
            whole[key] = min(whole.get(key, math.inf), time_best(lambda: numpy_intensity(c)) / len(c["l"]))
        for key, call in calls.items():
            pyxrd[key] = min(pyxrd.get(key, math.inf), time_best(call))

    print(f"\nINTENS calls per second, {len(intens[0]['l'])} points of rod (1, 0) a batch")
    print(f"{'layers':>6} {'N':>4} {'ours':>12} {'numpy solve':>12} {'numpy whole':>12} {'ours/solve':>11} {'ours/whole':>11}")
    for c in intens:
        key = (c["n"], c["N"])
        o = 1 / ours[f"BM_Intens/{key[0]}/{key[1]}"]
        s, w = 1 / solve[key], 1 / whole[key]
        print(f"{key[0]:6d} {key[1]:4d} {o:12.4g} {s:12.4g} {w:12.4g} {o / s:11.2f} {o / w:11.2f}")
    print("\n00l rod of six points, milliseconds")
    print(f"{'layers':>6} {'N':>4} {'ours':>10} {'pyxrd':>10} {'pyxrd/ours':>11}")
    for key in calls:
        o = 1e3 * ours[f"BM_Rod00l/{key[0]}/{key[1]}"]
        p = 1e3 * pyxrd[key]
        print(f"{key[0]:6d} {key[1]:4d} {o:10.4g} {p:10.4g} {p / o:11.1f}")


if __name__ == "__main__":
    main()
