#!/usr/bin/python3
"""Times bench/stacking_spectrum_bench beside numpy, interleaved round by round on one core (the
best of the rounds, both sides in the process's CPU time: Google Benchmark's CPU column,
bench/cpu_clock.py's clock on numpy's), and checks that the peers calculate our numbers (run by hand, not in CI):

    taskset -c 14 /usr/bin/python3 scripts/bench_stacking_spectrum.py BUILD/bench/stacking_spectrum_bench [ROUNDS]

- B1, the ordered hcp model (6/MMM, 2 theta 10-120 by 0.01): ours one GETSPC with its INTENS and
  GLQ16 counts; numpy the same rods of the wedge with their weights, each angular step a fixed
  16-point Gauss-Legendre rule in l whose 2 x 2 systems (T - I) s = -f are solved in one batch
  per rod, with the Lorentz-polarisation factor; the two spectra compared by the areas of the
  lines the faults broaden (a fixed rule misses the sharp ones). numpy takes one rule a step,
  ours at least three (the step and its halves, to test the bisection): numpy computes a third
  of our intensities, each with exact form factors; both counts and the time per intensity are
  printed.
- B2 (six layer types of twenty atoms, 500 layers, uncertainty factors, -1): ours alone, with
  its counts.
- PV over 20001 points and 200001 points (one bright source in a thousand): numpy the
  broadening from the same laws as one sum over the sources (in blocks of sources), compared
  point by point.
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

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "bench"))
from best_of import benchmark_cpu_seconds  # noqa: E402
from cpu_clock import best_cpu_seconds  # noqa: E402

FIX = Path(__file__).resolve().parent.parent / "tests/stacking/fixtures"
R2D = 180 / math.pi


def read_dump(path):
    models, pvs = {}, []
    lines = open(path).read().split("\n")
    i = 0
    while i < len(lines):
        w = lines[i].split()
        i += 1
        if not w:
            continue
        if w[0] == "model":
            n = int(w[2])
            models[int(w[1])] = {"n": n, "th2_min": float(w[3]), "th2_max": float(w[4]), "d": float(w[5]),
                                 "intens": int(w[6]), "glq16": int(w[7]),
                                 "s": np.array([float(x) for x in lines[i:i + n]])}
            i += n
        elif w[0] == "pv":
            n = int(w[1])
            v = np.array([[float(x) for x in ln.split()] for ln in lines[i:i + n]])
            pvs.append({"n": n, "th2_min": float(w[2]), "d": float(w[3]), "lam": float(w[4]), "u": float(w[5]),
                        "v": float(w[6]), "w": float(w[7]), "x": float(w[8]), "dg": float(w[9]), "dl": float(w[10]),
                        "src": v[:, 0], "ours": v[:, 1]})
            i += n
    return models, pvs


def numpy_pv(c):
    n, d = c["n"], c["d"]
    hstep = 2 * d * R2D
    j = np.nonzero(c["src"])[0] + 1
    th = c["th2_min"] / 2 + j * d
    t, co = np.tan(th), np.cos(th)
    AG = 4 * math.log(2) * c["lam"] ** 2 * R2D ** 2 / (math.pi * c["dg"] ** 2)
    BL = 2 * c["lam"] * R2D / (math.pi * c["dl"])
    hg = np.sqrt(c["u"] * t * t + c["v"] * t + c["w"] + AG / co ** 2)
    hl = c["x"] * t + BL / co
    H = (hg ** 5 + 2.69269 * hg ** 4 * hl + 2.42843 * hg ** 3 * hl ** 2 + 4.47163 * hg ** 2 * hl ** 3 +
         0.07842 * hg * hl ** 4 + hl ** 5) ** 0.2
    q = hl / H
    eta = np.maximum(1.36603 * q - 0.47719 * q ** 2 + 0.11116 * q ** 3, 1e-6)
    g0 = (1 - eta) * math.sqrt(4 * math.log(2) / math.pi) * hstep / H
    l0 = 2 * eta / math.pi * hstep / H
    s = c["src"][j - 1]
    out = np.zeros(n)
    m = np.arange(1, n + 1)
    for a in range(0, len(j), 500):
        b = slice(a, a + 500)
        x = ((m[None, :] - j[b, None]) * hstep / H[b, None]) ** 2
        out += ((g0[b, None] * np.exp(-4 * math.log(2) * x) + l0[b, None] / (1 + 4 * x)) * s[b, None]).sum(axis=0)
    return out


def hcp_numpy(th2_min, th2_max, d, nodes=None):
    """The B1 spectrum: the hcp stacking, fixed 16-point rules in l, batched 2 x 2 solves; nodes,
    when given, receives the count of intensities (one rule per step, where ours takes three)."""
    coef = [float(x) for x in next(ln for ln in open(FIX / "hcp_lines.txt") if ln.startswith("ni")).split()[1:]]
    lam, a, cz, B = 1.5406, 2.5, 2.05, 0.5
    a0 = 4 / (3 * a * a)
    b0, d0, c0 = a0, a0, 1 / cz ** 2
    v = [np.array([1 / 3, 2 / 3, 1.0]), np.array([2 / 3, 1 / 3, 1.0])]
    alpha = np.array([[0.001, 0.999], [0.999, 0.001]])  # alpha[i, j]: j after i
    vec = [[v[1], v[0]], [v[1], v[0]]]  # vec[i][j]
    x16, w16 = np.polynomial.legendre.leggauss(16)
    th_min, th_max = th2_min / 2, th2_max / 2
    npts = int((th_max - th_min) / d + 1)
    spectrum = np.zeros(npts + 2)
    q2max = (2 * math.sin(th_max) / lam) ** 2
    S = math.sqrt(a0 * b0 - d0 * d0 / 4)
    rods = []
    for h in range(-4, 5):
        for k in range(-4, 5):
            q2 = h * h * a0 + k * k * b0 + h * k * d0
            if q2 > q2max:
                continue
            if h == 0 and k == 0:
                rods.append((h, k, 1.0))
                continue
            phi = math.atan2(k * S, h * a0 + k * d0 / 2)
            if phi < -1e-9 or phi > math.pi / 6 + 1e-9:
                continue
            edge = abs(phi) < 1e-6 or abs(phi - math.pi / 6) < 1e-6
            rods.append((h, k, 12 * (0.5 if edge else 1.0)))
    for h, k, weight in rods:
        q2 = h * h * a0 + k * k * b0 + h * k * d0
        if h == 0 and k == 0:
            t0 = max(th_min, min(d, th_max))
        else:
            thk = math.asin(lam * math.sqrt(q2) / 2)
            t0 = max(thk, th_min)
        steps = np.arange(t0, th_max, d)
        t1 = np.minimum(steps + d, th_max)
        lo = np.sqrt(np.maximum((2 / lam) ** 2 * np.sin(steps) ** 2 - q2, 0) / c0)
        hi = np.sqrt(np.maximum((2 / lam) ** 2 * np.sin(t1) ** 2 - q2, 0) / c0)
        l = (lo[:, None] + hi[:, None]) / 2 + (hi - lo)[:, None] / 2 * x16[None, :]
        if nodes is not None:
            nodes[0] += l.size
        s2 = (q2 + l * l * c0) / 4
        f = coef[8] + sum(coef[2 * g] * np.exp(-coef[2 * g + 1] * s2) for g in range(4))
        f = f * np.exp(-B * s2)
        ph = [[np.exp(2j * np.pi * (h * vec[i][j][0] + k * vec[i][j][1] + l * vec[i][j][2])) for j in range(2)]
              for i in range(2)]
        # (T - I) s = -f with T[i, j] = alpha(j after i) phase, the row of layer i.
        T = np.empty(l.shape + (2, 2), complex)
        for i in range(2):
            for j in range(2):
                T[..., i, j] = alpha[i, j] * ph[i][j] - (1.0 if i == j else 0.0)
        rhs = -np.stack([f, f], axis=-1).astype(complex)
        s = np.linalg.solve(T, rhs[..., None])[..., 0]
        intensity = (2 * (0.5 * (f[..., None] * s).real.sum(axis=-1)) - f * f)
        x = (hi - lo) / 2 * (intensity * w16[None, :]).sum(axis=1)
        tm = steps + (t1 - steps) / 2
        x = 2 * x * (1 + np.cos(2 * tm) ** 2) / (np.sin(tm) * np.sin(2 * tm)) * (1.0 if h == 0 and k == 0 else weight)
        idx = ((steps - th_min) / d).astype(int)
        np.add.at(spectrum, idx, x)
    return spectrum[:npts]


def line_areas(spectrum, th2_min, d, edges):
    tt = np.degrees(th2_min + 2 * d * np.arange(len(spectrum)))
    return np.array([spectrum[(tt >= lo) & (tt < hi)].sum() for lo, hi in zip(edges[:-1], edges[1:])])


def main():
    program = sys.argv[1]
    with tempfile.NamedTemporaryFile(suffix=".txt") as dump:
        subprocess.run([program, f"--dump={dump.name}"], check=True)
        models, pvs = read_dump(dump.name)
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    b1 = models[1]
    ours, t_np, t_pv = {}, math.inf, [math.inf] * len(pvs)
    for _ in range(rounds):
        for k, v in benchmark_cpu_seconds(program, ["--benchmark_repetitions=3", "--benchmark_min_time=0.01"]).items():
            ours[k] = min(ours.get(k, math.inf), v)
        t_np = min(t_np, best_cpu_seconds(lambda: hcp_numpy(b1["th2_min"], b1["th2_max"], b1["d"]), 1))
        for i, c in enumerate(pvs):
            t_pv[i] = min(t_pv[i], best_cpu_seconds(lambda c=c: numpy_pv(c), 1))
    nodes = [0]
    spec_np = hcp_numpy(b1["th2_min"], b1["th2_max"], b1["d"], nodes)
    # The lines that the faults broaden (h - k not a multiple of 3), a degree each side, relative
    # to 101: the others are sharp for a fixed rule to miss.
    centres = [41.683, 47.450, 62.326, 83.600, 94.776]
    a_ours = np.array([line_areas(b1["s"], b1["th2_min"], b1["d"], [c - 1, c + 1])[0] for c in centres])
    a_np = np.array([line_areas(spec_np, b1["th2_min"], b1["d"], [c - 1, c + 1])[0] for c in centres])
    rel = np.abs(a_ours / a_ours[1] - a_np / a_np[1]).max()
    print("B1 hcp 10-120: ours %.3f s (INTENS %d, GLQ16 %d), numpy fixed rules %.3f s (%d intensities); faulted line"
          " areas agree to %.2g" % (ours["BM_Spectrum/1"], b1["intens"], b1["glq16"], t_np, nodes[0], rel))
    print("   per intensity: ours %.1f ns, numpy %.1f ns" % (1e9 * ours["BM_Spectrum/1"] / b1["intens"], 1e9 * t_np / nodes[0]))
    if 2 in models:
        print("B2 6 x 20 atoms, 500 layers, -1: ours %.3f s (INTENS %d, GLQ16 %d)"
              % (ours["BM_Spectrum/2"], models[2]["intens"], models[2]["glq16"]))
    for c, t in zip(pvs, t_pv):
        ref = numpy_pv(c)
        err = np.abs(ref - c["ours"]).max() / np.abs(ref).max()
        print("PV %d points: ours %.3f s, numpy %.3f s; agree to %.2g of the largest value"
              % (c["n"], ours["BM_PV/%d" % c["n"]], t, err))


if __name__ == "__main__":
    main()
