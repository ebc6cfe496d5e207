#!/usr/bin/python3
"""Writes examples/tof/nacl_tof.dat, the simulated time-of-flight bank of the TOF example (run by
hand, after a build):

    /usr/bin/python3 scripts/make_tof_example_data.py [path of brk2k, default build/bin/brk2k]

brk2k's own calculation (Job 3) of examples/tof/nacl_tof_calc.pcr, run in a temporary folder,
gives the pattern: NaCl (F m -3 m, a = 5.6402 A, B(Na) 1.1, B(Cl) 0.9 A^2), a neutron bank at
2theta = 145 degrees (Dtt1 6000, Dtt2 -2, zero 5 microseconds), back-to-back exponential peaks
(Alpha1 0.6, Beta0 0.03, Beta1 0.004) on Gaussian widths Sig-1 20, Sig-0 10, scale 30 and the
background 50 + 4 (T/12000 - 1). Its calculated profile (the Ycal column of the profile file)
becomes Poisson counts drawn with a fixed seed, written in the free format (Ins 0): a line
"TOF-min step TOF-max title", then the counts eight to a line.
"""

import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np

ROOT = Path(__file__).resolve().parent.parent
EXAMPLE = ROOT / "examples/tof"
SEED = 221
TOF_MIN, STEP, TOF_MAX = 5000.0, 4.0, 18200.0


def calculated_profile(brk2k):
    """The Ycal column of the calculation's profile file, point by point."""
    with tempfile.TemporaryDirectory() as work:
        shutil.copy(EXAMPLE / "nacl_tof_calc.pcr", work)
        subprocess.run([str(brk2k), "nacl_tof_calc"], cwd=work, check=True, stdout=subprocess.DEVNULL)
        lines = (Path(work) / "nacl_tof_calc.prf").read_text().splitlines()
    head = next(i for i, l in enumerate(lines) if l.startswith(" T.O.F.\tYobs\tYcal"))
    npts = round((TOF_MAX - TOF_MIN) / STEP) + 1
    rows = [l.split() for l in lines[head + 1:head + 1 + npts]]
    tof = np.array([float(r[0]) for r in rows])
    assert len(rows) == npts and abs(tof[0] - TOF_MIN) < 1e-3 and abs(tof[-1] - TOF_MAX) < 1e-3
    return np.array([float(r[2]) for r in rows])


def main():
    brk2k = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build/bin/brk2k"
    counts = np.random.default_rng(SEED).poisson(calculated_profile(brk2k))
    text = "%12.3f%12.3f%12.3f  NaCl, simulated time-of-flight bank at 145 degrees\n" % (TOF_MIN, STEP, TOF_MAX)
    for k in range(0, len(counts), 8):
        text += "".join("%9d" % c for c in counts[k:k + 8]) + "\n"
    (EXAMPLE / "nacl_tof.dat").write_text(text)
    print("wrote", EXAMPLE / "nacl_tof.dat", len(counts), "points")


if __name__ == "__main__":
    main()
