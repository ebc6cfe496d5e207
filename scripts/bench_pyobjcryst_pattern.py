#!/usr/bin/python3
"""Times pyobjcryst beside bench/refinement_cycle_bench on the pseudo-Voigt PbSO4 job
(bench/pbso4_pv.pcr: the shipped anglesite model and points, 10 to 160 degrees by 0.025, Cu
Ka1/Ka2 at ratio 0.5, a plain pseudo-Voigt of fixed mixing, no asymmetry), interleaved round
by round on one core, both sides in the process's CPU time (Google Benchmark's CPU column,
bench/cpu_clock.py's clock on pyobjcryst's), the best of the rounds, and checks that both calculate the same pattern (run by hand, not in CI):

    taskset -c 14 /usr/bin/python3 scripts/bench_pyobjcryst_pattern.py BUILD/bench/refinement_cycle_bench [ROUNDS]

Cases:
- one full pattern: ours without derivatives (BM_Pattern_PbSO4_PV); pyobjcryst's calculated
  pattern after a change of the cell edge a, which makes it recompute positions, profiles and
  structure factors;
- the same with wider windows and a background: ours with windows of 21.25 widths (92k profile
  points instead of 52k; BM_Pattern_PbSO4_PV_Wide) and its flat background of 150; pyobjcryst's
  with a background component of 150 on two interpolation points;
- one least-squares cycle: ours as the program runs it, results stage included
  (BM_Whole_Cycle_PbSO4_PV); pyobjcryst's LSQ cycle over the same 28 parameters with its
  numerical derivatives.
Our benchmark writes its calculated Bragg pattern (--dump=FILE); pyobjcryst's is scaled
onto it by least squares and the residual reported as a profile R factor. The polarisation is
matched (our monochromator term 0.8 is pyobjcryst's A = (1 - f) / (1 + f) = 0.8). Special
positions carry the full occupancy in pyobjcryst (ours: the fraction of the general multiplicity).
"""

import math
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np
from pyobjcryst.atom import Atom
from pyobjcryst.crystal import Crystal
from pyobjcryst.powderpattern import LSQ, PowderPattern, ReflectionProfileType
from pyobjcryst.scatteringpower import ScatteringPowerAtom

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "bench"))
from best_of import benchmark_cpu_seconds  # noqa: E402
from cpu_clock import best_cpu_seconds  # noqa: E402

REPEATS = 5  # pyobjcryst calls per case and round

CELL = (8.48, 5.398, 6.958)
ATOMS = (("Pb", "Pb", 0.1882, 0.25, 0.167), ("S", "S", 0.063, 0.25, 0.686),
         ("O1", "O", -0.095, 0.25, 0.6), ("O2", "O", 0.181, 0.25, 0.543), ("O3", "O", 0.085, 0.026, 0.806))
BISO = 0.79
W_DEG2, ETA = 0.005, 0.5  # the job's Caglioti W (degrees squared) and pseudo-Voigt mixing
CTHM = 0.8


def build(background=False):
    c = Crystal(*CELL, "Pnma")
    powers = {}
    for el in ("Pb", "S", "O"):
        sp = ScatteringPowerAtom(el, el)
        sp.SetBiso(BISO)
        c.AddScatteringPower(sp)
        powers[el] = sp
    for name, el, x, y, z in ATOMS:
        c.AddScatterer(Atom(x, y, z, name, powers[el], 1.0))
    p = PowderPattern()
    p.SetWavelength("Cu", 0.5)
    x = np.deg2rad(np.arange(10.0, 160.0 + 1e-9, 0.025))
    p.SetPowderPatternX(x)
    p.SetMaxSinThetaOvLambda(0.7)
    d = p.AddPowderPatternDiffraction(c)
    d.SetReflectionProfilePar(ReflectionProfileType.PROFILE_PSEUDO_VOIGT, W_DEG2 * (math.pi / 180) ** 2, 0.0, 0.0,
                              ETA, 0.0)
    if background:
        p.AddPowderPatternBackground().SetInterpPoints(np.array([x[0], x[-1]]), np.array([150.0, 150.0]))
    return c, p, d, x


def time_best(f, repeats=REPEATS):
    return best_cpu_seconds(f, repeats)


def ours_round(program):
    """The best times of our two cases in milliseconds."""
    best = benchmark_cpu_seconds(program, ["--benchmark_filter=BM_Pattern_PbSO4_PV|BM_Whole_Cycle_PbSO4_PV$",
                                                 "--benchmark_repetitions=3", "--benchmark_min_time=0.2"])
    return {k: 1e3 * v for k, v in best.items()}


def main():
    program = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    c, p, d, x = build()
    p.SetPowderPatternObs(np.ones(len(x)))
    a = c.GetPar("a")
    a0 = a.GetValue()
    flip = [0]

    def full_pattern():
        flip[0] ^= 1
        a.SetValue(a0 * (1.0 + 1e-5 * flip[0]))
        p.GetPowderPatternCalc()

    cb, pb, _, _ = build(background=True)
    pb.SetPowderPatternObs(np.ones(len(x)))
    ab = cb.GetPar("a")
    flip_b = [0]

    def full_pattern_background():
        flip_b[0] ^= 1
        ab.SetValue(a0 * (1.0 + 1e-5 * flip_b[0]))
        pb.GetPowderPatternCalc()

    dump = Path(tempfile.mkdtemp()) / "pattern.txt"
    subprocess.run([program, f"--dump={dump}"], check=True, stdout=subprocess.DEVNULL)
    ref = np.loadtxt(dump)

    # One least-squares cycle of pyobjcryst over the job's parameters: scale, a, b, c, zero, W,
    # the mixing, the free coordinates and the three temperature factors; on a model of its own,
    # so that the cycles move none of the patterns timed beside them.
    lsq_model = build()  # held whole: the pattern refers to its crystal
    pl = lsq_model[1]
    pl.SetPowderPatternObs(np.asarray(ref[:, 1]) * (1.0 + 0.01 * np.cos(x * 40)) + 1.0)
    lsq = LSQ()
    lsq.SetRefinedObj(pl, 0, True, True)
    lsq.PrepareRefParList(True)
    # pyobjcryst names repeated parameters with a tilde per repeat: Biso, Biso~, Biso~~ are the
    # three elements' factors, x, x~, ... the five atoms' coordinates in their order.
    o3 = len(ATOMS) - 1
    freed = 0
    for i in range(lsq.GetCompiledRefinedObj().GetNbPar()):
        par = lsq.GetCompiledRefinedObj().GetPar(i)
        name = par.GetName()
        base, repeat = name.rstrip("~"), len(name) - len(name.rstrip("~"))
        par.SetIsFixed(True)
        if (base in ("a", "b", "c", "Zero", "W", "Eta0", "Biso") or base.startswith("Scale") or base in ("x", "z")
                or (base == "y" and repeat == o3)):
            par.SetIsFixed(False)
            freed += 1

    def cycle():
        lsq.Refine(1, True, False)

    ours = {"BM_Pattern_PbSO4_PV": math.inf, "BM_Pattern_PbSO4_PV_Wide": math.inf, "BM_Whole_Cycle_PbSO4_PV": math.inf}
    theirs = {"pattern": math.inf, "pattern_background": math.inf, "cycle": math.inf}
    for _ in range(rounds):
        for k, v in ours_round(program).items():
            ours[k] = min(ours[k], v)
        theirs["pattern"] = min(theirs["pattern"], 1e3 * time_best(full_pattern))
        theirs["pattern_background"] = min(theirs["pattern_background"], 1e3 * time_best(full_pattern_background))
        theirs["cycle"] = min(theirs["cycle"], 1e3 * time_best(cycle, 1))

    # The agreement of the two calculated patterns (Bragg part only).
    a.SetValue(a0)
    calc = np.array(p.GetPowderPatternCalc())
    k = float(np.dot(calc, ref[:, 1]) / np.dot(calc, calc))
    rp = float(np.sum(np.abs(ref[:, 1] - k * calc)) / np.sum(np.abs(ref[:, 1])))

    print(f"pattern agreement: profile R of pyobjcryst's Bragg pattern on ours {rp:.4f} (scale {k:.4g})")
    print(f"pyobjcryst LSQ parameters freed: {freed}")
    print(f"{'case (CPU, best of rounds)':>26} {'ours ms':>10} {'pyobjcryst ms':>14} {'ratio':>7}")
    for label, o, t in (("one full pattern", ours["BM_Pattern_PbSO4_PV"], theirs["pattern"]),
                        ("wide, background", ours["BM_Pattern_PbSO4_PV_Wide"], theirs["pattern_background"]),
                        ("one cycle", ours["BM_Whole_Cycle_PbSO4_PV"], theirs["cycle"])):
        print(f"{label:>26} {o:10.3f} {t:14.3f} {t / o:7.2f}")


if __name__ == "__main__":
    main()
