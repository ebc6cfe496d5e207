#!/usr/bin/python3
"""References for the files brk2k writes with each Fou on the shipped PbSO4 job (tests/chains/).

brk2k refines examples/pbso4 once per Fou value in a temporary directory. For each value that
writes a command file for fourier (3, -3, 4, -4, 6, -6) the map is made by cctbx from the
reflection file that run wrote, its columns taken as the command file's Form line names them:
  3   h k l A B fo      Fo at the phase of A + iB        -3  the same, (Fo - |A + iB|) at that phase
  4   h k l fo fc phase Fo at the phase (degrees)        -4  (Fo - Fc) at the phase
  6   h k l A B si      A + iB                           -6  A + iB
cctbx's fft_map of these coefficients in P n m a on fourier's grid of the job (64 32 32, the
command file gives none), with apply_volume_scaling(). Each pbso4_fou_<v>.ref holds the grid, the
reflection count, the largest |value| of the map and the value at 400 grid points (i j k from 0).

The SHELX reflection file of Fou 2 (HKLF 3: h k l F sigma(F)) is read by cctbx's hklf reader;
sigma(F) is derived from the observed integrated intensity and its sigma in the run's listing
(its reflection table, code 1) by the formula of docs/control-file.md:
  sigma(Fo) = sqrt(Fo^2 + sigma(Fo^2)) - Fo,  sigma(Fo^2) = Fo^2 sigma(Iobs) / Iobs,
with Fo as the reader gives it, for the reflections of Iobs 1 or more. pbso4_fou_2_sigmas.txt
holds h k l, F read, sigma(F) derived and how far the listing's rounding leaves it open,
and the script stops when the file's own sigma(F) departs from the derived one by more than its
rounding and the listing's.
Run: /usr/bin/python3 scripts/make_fou_file_fixtures.py build/bin/brk2k tests/chains/fixtures
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from cctbx import crystal, maptbx, miller
from cctbx.array_family import flex
from iotbx import reflection_file_reader

BRK2K = os.path.abspath(sys.argv[1])
OUT = os.path.abspath(sys.argv[2])
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "pbso4")
OUTPUT_LINE = "   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   0   0   0"
GRID = (64, 32, 32)
rng = np.random.default_rng(206)
SAMPLE = [tuple(int(rng.integers(0, n)) for n in GRID) for _ in range(400)]


def refine(fou, work):
    """brk2k on the example with the given Fou, in its own directory; that directory."""
    d = os.path.join(work, f"fou{fou}")
    os.mkdir(d)
    shutil.copy(os.path.join(SOURCE, "pbso4.dat"), d)
    pcr = open(os.path.join(SOURCE, "pbso4.pcr")).read()
    assert OUTPUT_LINE in pcr
    pcr = pcr.replace(OUTPUT_LINE, OUTPUT_LINE[:-12] + f"{fou:4d}" + OUTPUT_LINE[-8:])
    with open(os.path.join(d, "pbso4.pcr"), "w") as f:
        f.write(pcr)
    subprocess.run([BRK2K, "pbso4"], cwd=d, check=True, stdout=subprocess.DEVNULL)
    return d


def reflections(path):
    """The numeric lines of a reflection file: (h, k, l) and the other columns."""
    rows = []
    for line in open(path):
        w = line.split()
        try:
            rows.append(((int(w[0]), int(w[1]), int(w[2])), [float(v) for v in w[3:]]))
        except (ValueError, IndexError):
            continue
    return rows


def cell_of(inp):
    for line in open(inp):
        if line.startswith("Cell"):
            return tuple(float(v) for v in line.split()[1:7])
    raise SystemExit("no Cell line in " + inp)


def coefficients(fou, cols):
    if abs(fou) == 3:
        a, b, fo = cols[0], cols[1], cols[2]
        phase = math.atan2(b, a)
        amp = fo if fou > 0 else fo - math.hypot(a, b)
        return amp * complex(math.cos(phase), math.sin(phase))
    if abs(fou) == 4:
        fo, fc, phase = cols[0], cols[1], math.radians(cols[2])
        amp = fo if fou > 0 else fo - fc
        return amp * complex(math.cos(phase), math.sin(phase))
    return complex(cols[0], cols[1])


def map_reference(fou, d):
    rows = reflections(os.path.join(d, "pbso4.fou"))
    cs = crystal.symmetry(unit_cell=cell_of(os.path.join(d, "pbso4.inp")), space_group_symbol="P n m a")
    indices = flex.miller_index([h for h, _ in rows])
    data = flex.complex_double([coefficients(fou, c) for _, c in rows])
    ma = miller.array(miller.set(cs, indices, anomalous_flag=False), data)
    cg = maptbx.crystal_gridding(unit_cell=cs.unit_cell(), space_group_info=cs.space_group_info(),
                                 pre_determined_n_real=GRID)
    m = ma.fft_map(crystal_gridding=cg).apply_volume_scaling().real_map_unpadded().as_numpy_array()
    with open(os.path.join(OUT, f"pbso4_fou_{fou}.ref"), "w") as f:
        f.write(f"# Fou {fou}: cctbx fft_map of brk2k's pbso4.fou for P n m a (scripts/make_fou_file_fixtures.py)\n")
        f.write("# grid, reflections, largest |value|, then i j k value\n")
        f.write("%d %d %d\n%d\n%.7g\n" % (GRID + (len(rows), float(np.abs(m).max()))))
        for i, j, k in SAMPLE:
            f.write("%d %d %d %.7g\n" % (i, j, k, float(m[i, j, k])))


def listing_intensities(out):
    """Iobs and sigma of the code-1 reflections of the listing's reflection table."""
    table, rows = False, {}
    for line in open(out):
        if "Icalc       Iobs      Sigma" in line:
            table = True
            continue
        w = line.split()
        if table and len(w) >= 11 and w[0].isdigit() and w[1] == "1":
            rows[(int(w[2]), int(w[3]), int(w[4]))] = (float(w[9]), float(w[10]))
    return rows


def shelx_sigmas(d):
    obs = reflection_file_reader.any_reflection_file(os.path.join(d, "pbso4.fou") + "=hklf3").as_miller_arrays()[0]
    assert obs.is_xray_amplitude_array()
    listed = listing_intensities(os.path.join(d, "pbso4.out"))
    with open(os.path.join(OUT, "pbso4_fou_2_sigmas.txt"), "w") as f:
        f.write("# Fou 2: h k l, F as cctbx's hklf reader reads it, sigma(F) from Iobs and sigma(Iobs) of the\n")
        f.write("# listing: sqrt(F^2 + F^2 sigma/Iobs) - F, and its slack from the listing's rounding (scripts/make_fou_file_fixtures.py)\n")
        for h, fo, sf in zip(obs.indices(), obs.data(), obs.sigmas()):
            iobs, sig = listed[tuple(h)]
            if iobs < 1.0:  # the listing's 0.1 says too little of it
                continue
            derived = math.sqrt(fo * fo + fo * fo * sig / iobs) - fo
            # What the listing's Iobs to 0.1 and sigma to 0.001 leave open, and F's two decimals.
            slack = derived * (0.06 / iobs + 0.0006 / sig) + 0.005 * derived / max(fo, 0.01)
            if abs(sf - derived) > slack + 0.005:
                raise SystemExit(f"{tuple(h)}: sigma(F) {sf} in the file, {derived:.4f} from the listing")
            f.write("%4d%4d%4d %10.2f %10.4f %8.4f\n" % (tuple(h) + (fo, derived, slack)))


work = tempfile.mkdtemp()
try:
    shelx_sigmas(refine(2, work))
    for fou in (3, -3, 4, -4, 6, -6):
        map_reference(fou, refine(fou, work))
finally:
    shutil.rmtree(work)
