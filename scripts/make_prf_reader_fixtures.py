#!/usr/bin/python3
"""Writes tests/pendrake/fixtures/prf/: profile files and what a reader must find in them.

Sources:
- brk2k (the path given as the first argument) run on the shipped PbSO4 example
  (examples/pbso4, its data cut to 10-25 degrees, nothing refined, a fixed zero of -0.03 and
  SyCos of 0.02) with Prf 1, 3 and -3, on
  the same job with a second phase of a 1 % larger cell (Prf 1 and 3) and on the Mn cone job
  with its propagation vector (tests/lodsen/fixtures/mn_cone.pcr, Prf 1 and 3).
- An independent parse of each written file here: fixed columns of the classic layout, the
  tab-separated columns of the others; x values lowered by the shift zero + c_cos cos(x/2) +
  c_sin sin(x/2) in single precision (numpy float32, the cosine and sine in double); hkl, phase
  and wavelength of every reflection from the packed codes the engine wrote with Prf 1 for the
  same job (magnitude: l+128, k+128 << 8, h+128 << 16, wavelength << 24, phase << 27, negated
  for phases 9 to 16).
- gemmi (0.5) d-spacings of ../shared/data/pbso4/PbSO4-Wyckoff.cif, turned into 2theta for the
  wavelength of each reflection of the PbSO4 Prf 1 file.
- Files made here: a ten-phase classic and general file (phases 9 and 10 with negative codes),
  PKL, one-column and pair-distribution files (one pairs file missing) and raw .h93, .9k5 and
  .9k5p files, each with its expected values.

Each NAME.prf (or other file) has NAME.expected:
  points N  refl M  phases P  var TEXT
  N lines "x y ycalc"     (x as written by float32 repr)
  M lines "h k l phase pos"
Run from the repository root: /usr/bin/python3 scripts/make_prf_reader_fixtures.py build/bin/brk2k
"""
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

import gemmi
import numpy as np

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "tests", "pendrake", "fixtures", "prf")
f32 = np.float32


def shared_cif():
    for base in (os.path.join(ROOT, ".."), os.path.join(ROOT, "..", "..")):
        p = os.path.join(base, "shared", "data", "pbso4", "PbSO4-Wyckoff.cif")
        if os.path.exists(p):
            return p
    sys.exit("PbSO4-Wyckoff.cif not found")


def cosd(x):
    return f32(math.cos(float(x) * (math.pi / 180.0)))


def sind(x):
    return f32(math.sin(float(x) * (math.pi / 180.0)))


def shifted(v, glb, zero_only=False):
    v = f32(v)
    if zero_only:
        return f32(v - f32(glb[0]))
    half = f32(v / f32(2.0))
    s = f32(f32(glb[0]) + f32(f32(glb[1]) * cosd(half)))
    s = f32(s + f32(f32(glb[2]) * sind(half)))
    return f32(v - s)


def unpack(code):
    a = abs(code)
    h = (a >> 16) % 256 - 128
    k = (a >> 8) % 256 - 128
    l = a % 256 - 128
    w = (a >> 24) % 8
    q = a >> 27
    return h, k, l, w, (8 + q if code < 0 else q)


def pack(h, k, l, w, phase):
    p = phase if phase <= 8 else phase - 8
    c = (p << 27) | (w << 24) | ((h + 128) << 16) | ((k + 128) << 8) | (l + 128)
    return c if phase <= 8 else -c


def fields(line, widths):
    out, pos = [], 0
    for w in widths:
        out.append(line[pos:pos + w])
        pos += w
    return out


def num(s, decimals=0):
    s = s.strip()
    if not s:
        return 0.0
    if "." in s or decimals == 0:
        return float(s)
    return float(s) / 10 ** decimals


def write_expected(name, x, y, yc, refl, phases, var):
    with open(os.path.join(OUT, name + ".expected"), "w") as f:
        f.write("points %d refl %d phases %d var %s\n" % (len(x), len(refl), phases, var))
        for a, b, c in zip(x, y, yc):
            f.write("%r %r %r\n" % (float(f32(a)), float(f32(b)), float(f32(c))))
        # For a pair-distribution file h holds the kind of the pair (its reflection code).
        for h, k, l, ph, pos in refl:
            f.write("%d %d %d %d %r\n" % (h, k, l, ph, float(f32(pos))))


def parse_classic(path):
    lines = open(path).read().split("\n")
    thmax, thmin, step = num(lines[2][0:8], 3), num(lines[2][8:16], 3), num(lines[2][16:24], 5)
    l4 = lines[3]
    nph, npts = int(l4[0:3]), int(l4[3:10])
    glb = [num(l4[10 + 10 * j + 20:20 + 10 * j + 20], 5) for j in range(3)]
    counts = [int(v) for v in fields(lines[4], [5] * 16) if v.strip()]
    nref = sum(counts[:nph])
    k = 5
    def block(per, width, n, decimals=0):
        nonlocal k
        vals = []
        while True:
            line = lines[k]
            k += 1
            for j in range(per):
                if len(vals) == n:
                    break
                vals.append(num(line[j * width:(j + 1) * width - (1 if width == 8 and per == 8 else 0)], decimals))
            if len(vals) == n:
                return vals
    y = block(8, 8, npts)
    yc = block(8, 8, npts)
    codes = [int(v) for v in block(8, 10, nref)]
    pos = block(10, 8, nref, 3)
    x = [shifted(f32(f32(i) * f32(step)) + f32(thmin), glb) for i in range(npts)]
    return dict(nph=nph, x=x, y=y, yc=yc, codes=codes, pos=pos, glb=glb, thmin=thmin)


def parse_columns(path):
    lines = open(path).read().split("\n")
    words = lines[1].split()
    nph, npts = int(words[0]), int(words[1])
    glb = [float(w) for w in words[4:7]]
    tof = float(words[5]) > 10.0
    k = 2
    counts = []
    while len(counts) < 2 * nph + 1:
        counts += [int(v) for v in lines[k].split()]
        k += 1
    nref, nvk, nex = sum(counts[:nph]), sum(counts[nph:2 * nph]), counts[2 * nph]
    k += nvk + nex
    heading = lines[k]
    k += 1
    minus3 = len(heading.rstrip(" ")) == 52
    x, y, yc, ticks, pos = [], [], [], [], []
    for i in range(npts):
        c = lines[k].split("\t")
        k += 1
        x.append(shifted(float(c[0]), glb, tof))
        y.append(float(c[1]))
        yc.append(float(c[2]))
        if minus3 and len(c) > 5:
            pos.append(shifted(float(c[5]), glb, tof))
    if not minus3:
        for j in range(nref):
            line = lines[k]
            k += 1
            pos.append(shifted(float(line[0:12]), glb, tof))
    return dict(nph=nph, x=x, y=y, yc=yc, pos=pos, nref=nref)


def set_token(lines, after_prefix, index, value, width=None):
    for i, line in enumerate(lines):
        if line.startswith(after_prefix):
            toks = lines[i + 1].split()
            toks[index] = value
            lines[i + 1] = " " + " ".join(toks)
            return
    raise SystemExit("no line after " + after_prefix)


def run(brk2k, work, code, pcr_lines, data=None):
    d = os.path.join(work, code)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, code + ".pcr"), "w") as f:
        f.write("\n".join(pcr_lines) + "\n")
    if data:
        shutil.copy(data, os.path.join(d, code + ".dat"))
    subprocess.run([brk2k, code], cwd=d, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(d, code + ".prf")


def no_codes(lines):
    """Every refinement code set to 0: the lines made only of codes (multiples of 10 plus 1, or
    0), the code of the zero, and the count of refined parameters."""
    def is_code(t):
        try:
            v = abs(float(t))
        except ValueError:
            return False
        return v == 0 or (abs((v - 1) / 10 - round((v - 1) / 10)) < 1e-9 and v > 10)
    for i, line in enumerate(lines):
        toks = line.split()
        if line.startswith("!") or not toks or lines[i - 1].startswith("!  Zero"):
            continue
        if "!Number of refined parameters" in line:
            lines[i] = "      0    !Number of refined parameters"
        elif all(is_code(t) for t in toks) and any(float(t) != 0 for t in toks):
            lines[i] = "   " + "   ".join("0.00" for _ in toks)
    set_token(lines, "!  Zero    Code    SyCos", 1, "0.0")


def cut_data(source, target):
    """The first 601 steps (10 to 25 degrees) of the example's data file."""
    lines = open(source).read().split("\n")
    counts = " ".join(lines[2:]).split()[:601]
    out = [lines[0].replace("159.00", " 25.00"), "BANK 1   601   61 CONST 1000 2.5 0 0 STD"]
    for i in range(0, 601, 10):
        out.append("".join("%8s" % c for c in counts[i:i + 10]))
    open(target, "w").write("\n".join(out) + "\n")


def second_phase(lines):
    start = next(i for i, l in enumerate(lines) if l.startswith("!  Data for PHASE")) - 1
    end = next(i for i, l in enumerate(lines) if l.startswith("!  2Th1/TOF1"))
    block = list(lines[start:end])
    block[1] = block[1].replace("PHASE number:   1", "PHASE number:   2")
    block[3] = "PbSO4, larger cell"
    for i, l in enumerate(block):
        if l.startswith("!     a          b         c"):
            v = [float(t) for t in block[i + 1].split()]
            block[i + 1] = "".join("%11.6f" % (t * 1.01 if j < 3 else t) for j, t in enumerate(v))
    out = lines[:end] + block + lines[end:]
    set_token(out, "!Job Npr Nph", 2, "2")
    return out


def engine_files(brk2k, work):
    cif = gemmi.read_small_structure(shared_cif())
    pbso4 = open(os.path.join(ROOT, "examples", "pbso4", "pbso4.pcr")).read().split("\n")
    data = os.path.join(work, "pbso4_10_25.dat")
    cut_data(os.path.join(ROOT, "examples", "pbso4", "pbso4.dat"), data)
    # Nothing refined (ten degrees of data do not hold the example's parameters): a calculation
    # with a fixed zero and SyCos, which the reader's shift must take off again.
    no_codes(pbso4)
    set_token(pbso4, "!  Zero    Code    SyCos", 0, "-0.03000")
    set_token(pbso4, "!  Zero    Code    SyCos", 2, "0.02000")
    mn = open(os.path.join(ROOT, "tests", "lodsen", "fixtures", "mn_cone.pcr")).read().split("\n")
    set_token(mn, "!NCY", 8, "60.0000")
    jobs = {"pbso4": (pbso4, data, [1, 3, -3]), "pbso4_two": (second_phase(pbso4), data, [1, 3]),
            "mn_cone": (mn, None, [1, 3])}
    for code, (lines, dat, prfs) in jobs.items():
        listing = None
        for prf in prfs:
            job = list(lines)
            set_token(job, "!Ipr Ppl Ioc", 9, str(prf))
            path = run(brk2k, os.path.join(work, "prf%d" % prf), code, job, dat)
            name = "%s_prf%s" % (code, {1: "1", 3: "3", -3: "m3"}[prf])
            shutil.copy(path, os.path.join(OUT, name + ".prf"))
            if prf == 1:
                c = parse_classic(path)
                listing = [unpack(v) for v in c["codes"]]
                refl = [(h, k, l, ph, p) for (h, k, l, w, ph), p in zip(listing, c["pos"])]
                write_expected(name, c["x"], c["y"], c["yc"], refl, c["nph"], "2theta")
                if code == "pbso4":
                    lam = [float(v) for v in open(path).read().split("\n")[3][10:30].split()]
                    with open(os.path.join(OUT, "pbso4_gemmi_positions.txt"), "w") as f:
                        f.write("# h k l 2theta: gemmi d of PbSO4-Wyckoff.cif at lambda1 or lambda2 of the file\n")
                        for h, k, l, w, ph in listing:
                            d = cif.cell.calculate_d([h, k, l])
                            f.write("%d %d %d %.5f\n" % (h, k, l, 2 * math.degrees(math.asin(lam[w - 1] / (2 * d)))))
            else:
                c = parse_columns(path)
                n = len(c["pos"])
                refl = [(h, k, l, ph, p) for (h, k, l, w, ph), p in zip(listing[:n], c["pos"])]
                write_expected(name, c["x"], c["y"], c["yc"], refl, c["nph"], "2theta")


def ten_phase_files():
    """A classic and a general file of ten phases, one reflection each (phase p at 20 + p)."""
    nph, npts = 10, 16
    y = [100.0 + 10 * i for i in range(npts)]
    yc = [v + 1 for v in y]
    refl = [(p, 1, 0, p, 20.0 + p) for p in range(1, nph + 1)]
    lines = ["Ten phases generated", "3111   1.0000   0.0000",
             "%8.3f%8.3f%8.5f%8d%8d" % (25.0, 10.0, 1.0, 8, 0),
             "%3d%7d%10.5f%10.5f%10.5f%10.5f%10.5f" % (nph, npts, 1.5406, 1.5444, 0, 0, 0),
             "".join("%5d" % 1 for _ in range(8)) + "".join("%5d" % 0 for _ in range(8)),
             "".join("%5d" % 1 for _ in range(2)) + "".join("%5d" % 0 for _ in range(2))]
    for vals in (y, yc):
        for i in range(0, npts, 8):
            lines.append("".join("%7.1f " % v for v in vals[i:i + 8]))
    codes = [pack(h, k, l, 1, ph) for h, k, l, ph, _ in refl]
    lines.append("".join("%10d" % c for c in codes[:8]))
    lines.append("".join("%10d" % c for c in codes[8:]))
    lines.append("".join("%8.3f" % p for *_, p in refl))
    lines.append("%8d" % 0)
    open(os.path.join(OUT, "ten_phases_prf1.prf"), "w").write("\n".join(lines) + "\n")
    x = [f32(f32(i) * f32(1.0)) + f32(10.0) for i in range(npts)]
    write_expected("ten_phases_prf1", x, y, yc, refl, nph, "2theta")

    ymax = max(y + yc)
    tick = int(ymax * 0.0625)
    lines = ["Ten phases generated, general columns",
             "%3d%7d%12.5f%12.5f%12.5f%12.5f%12.5f%5d" % (nph, npts, 1.5406, 1.5444, 0, 0, 0, 0),
             # As the engine's writer puts them: phases 1 to 8, then 9 on with the region count.
             " ".join("1" for _ in range(8)) + " " + " ".join("0" for _ in range(8)),
             " ".join("1" for _ in range(nph - 8)) + " " + " ".join("0" for _ in range(nph - 8)) + " 0",
             "\t".join([" 2Theta", "Yobs", "Ycal", "Yobs-Ycal", "Backg", "Posr", "(hkl)", "K"])]
    for i in range(npts):
        lines.append("%12.4f\t%8.2f\t%8.2f\t%8.2f\t%8.2f" % (10.0 + i, y[i], yc[i], -1.0, 50.0))
    for h, k, l, ph, p in refl:
        lines.append("%12.4f" % p + "\t        " * 4 + "\t%8d\t(%3d%3d%3d)\t%3d%3d" % (-(ph - 1) * tick, h, k, l, 0, 1))
    open(os.path.join(OUT, "ten_phases_prf3.prf"), "w").write("\n".join(lines) + "\n")
    write_expected("ten_phases_prf3", [f32(10.0 + i) for i in range(npts)], y, yc, refl, nph, "2theta")


def small_files():
    # PKL: 5 points, 2 peaks.
    pts = [(20.0 + i * 0.5, 100.0 + i, 99.0 + i, 1.0, 10.0) for i in range(5)]
    peaks = [(20.2, 1.0, 1234.5, 0.1, 0.5), (21.1, 1.0, 800.25, 0.2, 0.25)]
    lines = ["Peak fit output", "anything", "Scattering Variable: Distance", "Number of points: 5",
             "Number of peaks: 2", "X Yobs Ycalc Diff Back Pos Area Int Fwhm Eta"]
    for i, p in enumerate(pts):
        extra = peaks[i] if i < 2 else ()
        lines.append(" ".join("%g" % v for v in p + tuple(extra)))
    open(os.path.join(OUT, "peaks.pkl"), "w").write("\n".join(lines) + "\n")
    write_expected("peaks", [p[0] for p in pts], [p[1] for p in pts], [p[2] for p in pts],
                   [(0, 0, 0, 1, pk[0]) for pk in peaks], 1, "Distance")

    # One-column: three data lines and a blank line between.
    rows = [(0.10, 100, 95, 10, 0.5, 1, 0, 0), (0.20, 80, 82, 9, 0.5, 1, 1, 0), (0.30, 60, 61, 8, 0.5, 2, 0, -1)]
    lines = ["Integrated intensities", " Sin(theta)/lambda  Iobs  Icalc  Sigma  Dummy  h k l"]
    for i, r in enumerate(rows):
        lines.append("  ".join(str(v) for v in r))
        if i == 0:
            lines.append("")
    open(os.path.join(OUT, "mono_column.prf"), "w").write("\n".join(lines) + "\n")
    write_expected("mono_column", [r[0] for r in rows], [r[1] for r in rows], [r[2] for r in rows],
                   [(r[5], r[6], r[7], 1, r[0]) for r in rows], 1, "mono")

    # Pair distribution: two pairs files, the first missing; G values multiplied by 1000.
    pairs = ["Pairs list", "Number of kinds of pairs: 2", "counts",
             "%8d" % 2, "%8d" % 1,
             "kind 1", "  Pb-O   distances", "header", "1 2.5000 0.01 4", "2 2.7500 0.01 2",
             "kind 2", "S-O distances", "header", "3 1.4800 0.01 4"]
    open(os.path.join(OUT, "pdf_pairs.lst"), "w").write("\n".join(pairs) + "\n")
    r = [1.0 + 0.1 * i for i in range(6)]
    g = [0.5 - 0.05 * i for i in range(6)]
    lines = ["Title: Observed-Calculated PDF(r) for test.dat",
             "# R           Gobs(R)       Sigma(Gobs)    Gcalc(R)",
             "Pairs file for phase 'absent' : no_such_pairs.lst",
             "Pairs file for phase 'PbSO4' : pdf_pairs.lst",
             "NPOINTS:      6", "Legend_X    Distance(Angstroms)", "Legend_Y      G(R)"]
    for a, b in zip(r, g):
        lines.append("  %10.5f %11.6f %11.6f %11.6f" % (a, b, 0.01, b + 0.001))
    open(os.path.join(OUT, "pdf_fit.prf"), "w").write("\n".join(lines) + "\n")
    written = lambda v: f32(float("%.6f" % v))
    write_expected("pdf_fit", [f32(float("%.5f" % a)) for a in r], [f32(written(v) * f32(1000.0)) for v in g],
                   [f32(written(v + 0.001) * f32(1000.0)) for v in g],
                   [(1, 0, 0, 2, 2.5), (1, 0, 0, 2, 2.75), (2, 0, 0, 2, 1.48)], 2, "Distance")

    # Raw two-axis files: n detectors, 4 steps, offsets 0.1 d, efficiencies 1 + 0.1 d.
    for ext, n in (("h93", 50), ("9k5", 70), ("9k5p", 20)):
        eff = [1.0 + 0.1 * d for d in range(n)]
        off = [0.1 * d for d in range(n)]
        lines = ["Raw data", "wave lambda : 1.9110", "line 3", " ".join("%.2f" % e for e in eff),
                 " ".join("%.2f" % o for o in off), "alpha1 10", "monitor 1000", "omega 0", "temperature 300",
                 "owner test", "line 11", "2theta counts... extra"]
        steps = [10.0 + 0.05 * s for s in range(4)]
        for s, a in enumerate(steps):
            lines.append("%.2f " % a + " ".join("%d" % (100 + s + d) for d in range(n)) + " 7")
            if s == 1:
                lines.append("   ")
        open(os.path.join(OUT, "raw." + ext), "w").write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    brk2k = os.path.abspath(sys.argv[1])
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        engine_files(brk2k, work)
    ten_phase_files()
    small_files()


if __name__ == "__main__":
    main()
