#!/usr/bin/python3
"""Reference fits of Pendrake's constant-wavelength peak fit by cfityk (fityk 1.3), an independent
peak-fitting program (tests/pendrake/fixtures/fitting; ctest needs no fityk).

Each case is a pattern cw_fityk_NAME.dat (x and count per line) and cw_fityk_NAME.txt: the job
the test hands the fit and what cfityk refined from the same starts:
  range XL XR              the fit range, also the two background nodes (points strictly inside)
  job R W ETA0 B1 B2       Ka2/Ka1 area ratio (0: one wavelength), the fixed W (FWHM sqrt(W)
                           at the start, U = V = Z = X = 0), fixed Eta0, background at XL and XR
  peak X I                 a peak's start position and area (Ka1 plus Ka2)
  fityk X ESD I H ETA      cfityk's position and its error, area, FWHM and mixing (as the fit's)
  chi2 C                   cfityk's WSSR / DoF
The fit frees per peak the position, area, FWHM shift and mixing shift, and the two background
ordinates: cfityk frees a Linear background and per line a PseudoVoigt's center, height, hwhm and
shape. fityk mixes a Gaussian and a Lorentzian of the same height, the fit two of the same area:
with g = sqrt(pi / ln 2), FWHM = 2 hwhm, area = height hwhm ((1 - shape) g + shape pi) and
eta = shape pi / ((1 - shape) g + shape pi), so shape = eta g / ((1 - eta) pi + eta g). A Ka2
line is a PseudoVoigt tied to its Ka1 line: center 2 asin(k sin(center / 2)) (k = 1.54439 /
1.54056 in single precision, degrees as the fit converts them), height R times, the same hwhm
and shape. cfityk weighs each point by sqrt(count), its errors are scaled by
sqrt(WSSR / DoF).

Cases:
- three: three pseudo-Voigts of different FWHM and mixing on a linear background, one wavelength,
  2theta 20 to 30 by 0.02, Poisson counts (numpy's generator, seed 154). A width of 0.3 or more
  keeps every point within the fit's 80-half-width cut, so the two models are the same function.
- doublet: the same peaks as Ka1/Ka2 pairs, area ratio 0.5 (seed 155).
- pbso4: three well separated peaks of /work/shared/data/pbso4/PBSO4.XRA (Cu Ka X-ray data:
  a title line, then "BANK 1 N records CONST start step" with start and step in centidegrees,
  then N counts in fields of 8, ten a line), 2theta 31.6 to 34.9 (every point within the cut of
  each line), as Ka1/Ka2 pairs of ratio 0.5.

Run: /usr/bin/python3 scripts/make_pendrake_cw_fityk_fixtures.py
"""
import math
import os
import re
import subprocess
import tempfile

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "pendrake", "fixtures", "fitting")
PBSO4 = "/work/shared/data/pbso4/PBSO4.XRA"
K_RATIO = float(np.float32(1.54439) / np.float32(1.54056))
SHAPE_G = math.sqrt(math.pi / math.log(2.0))


def pv(x, centre, area, fwhm, eta):
    d = x - centre
    g = 2.0 * math.sqrt(math.log(2.0) / math.pi) / fwhm * np.exp(-4.0 * math.log(2.0) * (d / fwhm) ** 2)
    lor = 2.0 / (math.pi * fwhm) / (1.0 + (2.0 * d / fwhm) ** 2)
    return area * ((1.0 - eta) * g + eta * lor)


def ka2(centre):
    return 114.59156 * math.asin(K_RATIO * math.sin(centre / 114.59156))


def generated(seed, ratio):
    x = np.array([float(np.float32("%.2f" % (20.0 + 0.02 * i))) for i in range(501)])
    y = 120.0 - 2.0 * (x - 20.0)
    for centre, area, fwhm, eta in ((22.5, 150.0, 0.30, 0.3), (25.0, 300.0, 0.35, 0.5), (27.5, 200.0, 0.40, 0.7)):
        y = y + pv(x, centre, area / (1.0 + ratio), fwhm, eta)
        if ratio:
            y = y + pv(x, ka2(centre), ratio * area / (1.0 + ratio), fwhm, eta)
    counts = np.random.default_rng(seed).poisson(y).astype(float)
    job = dict(range=(20.0, 30.0), ratio=ratio, W=0.09, eta0=0.5, bkg=(125.0, 105.0),
               peaks=[(22.51, 135.0), (25.01, 270.0), (27.51, 180.0)])
    return x, counts, job


def pbso4():
    lines = open(PBSO4).read().splitlines()
    bank = lines[1].split()
    assert bank[0] == "BANK" and bank[4] == "CONST", bank
    n, start, step = int(bank[2]), float(bank[5]) / 100.0, float(bank[6]) / 100.0
    counts = [int(l[i:i + 8]) for l in lines[2:] for i in range(0, len(l.rstrip()), 8)][:n]
    x = np.array([start + step * i for i in range(n)])
    y = np.array(counts, dtype=float)
    inside = (x > 31.6 - 1e-6) & (x < 34.9 + 1e-6)
    job = dict(range=(31.6, 34.9), ratio=0.5, W=0.01, eta0=0.5, bkg=(125.0, 125.0),
               peaks=[(32.32, 700.0), (33.12, 1000.0), (34.17, 200.0)])
    return x[inside], y[inside], job


def fityk_fit(data_file, job):
    xl, xr = job["range"]
    R = job["ratio"]
    H = math.sqrt(job["W"])
    eta = job["eta0"]
    shape = eta * SHAPE_G / ((1.0 - eta) * math.pi + eta * SHAPE_G)
    b1, b2 = job["bkg"]
    a1 = (b2 - b1) / (xr - xl)
    s = ["@0 < %s" % data_file,
         "set lm_stop_rel_change = 1e-12",
         "set max_wssr_evaluations = 5000",
         "F += Linear(a0=~%.10g, a1=~%.10g)" % (b1 - a1 * xl, a1)]
    for m, (centre, area) in enumerate(job["peaks"]):
        height = area / (1.0 + R) / (0.5 * H * ((1.0 - shape) * SHAPE_G + shape * math.pi))
        s.append("%%p%d = PseudoVoigt(height=~%.10g, center=~%.10g, hwhm=~%.10g, shape=~%.10g)" % (m, height, centre, 0.5 * H, shape))
        s.append("F += %%p%d" % m)
        if R:
            s.append("%%q%d = PseudoVoigt(height=%%p%d.height*%.10g, center=114.59156*asin(%.17g*sin(%%p%d.center/114.59156)),"
                     " hwhm=%%p%d.hwhm, shape=%%p%d.shape)" % (m, m, R, K_RATIO, m, m, m))
            s.append("F += %%q%d" % m)
    s += ["A = (x > %.6f and x < %.6f)" % (xl + 1e-4, xr - 1e-4), "fit", "fit", "set numeric_format = '%.12g'"]
    for m in range(len(job["peaks"])):
        area = "%%p%d.Area + %%q%d.Area" % (m, m) if R else "%%p%d.Area" % m
        s.append("print 'peak', %%p%d.center, %%p%d.center.error, %s, %%p%d.FWHM, %%p%d.shape" % (m, m, area, m, m))
    s.append("info fit")
    with tempfile.NamedTemporaryFile("w", suffix=".fit", delete=False) as f:
        f.write("\n".join(s) + "\n")
    out = subprocess.run(["cfityk", "-n", f.name], capture_output=True, text=True, check=True).stdout
    os.unlink(f.name)
    peaks = [[float(v) for v in l.split()[1:]] for l in out.splitlines() if l.startswith("peak ")]
    for p in peaks:
        p[4] = p[4] * math.pi / ((1.0 - p[4]) * SHAPE_G + p[4] * math.pi)
    chi2 = float(re.search(r"WSSR/DoF=(\S+)", out).group(1))
    assert len(peaks) == len(job["peaks"]), out
    return peaks, chi2


def main():
    os.makedirs(OUT, exist_ok=True)
    cases = {"three": generated(154, 0.0), "doublet": generated(155, 0.5), "pbso4": pbso4()}
    for name, (x, counts, job) in cases.items():
        data = os.path.join(OUT, "cw_fityk_%s.dat" % name)
        with open(data, "w") as f:
            for xi, yi in zip(x, counts):
                f.write("%.3f %d\n" % (xi, yi))
        peaks, chi2 = fityk_fit(data, job)
        with open(os.path.join(OUT, "cw_fityk_%s.txt" % name), "w") as f:
            f.write("range %g %g\n" % job["range"])
            f.write("job %g %g %g %g %g\n" % ((job["ratio"], job["W"], job["eta0"]) + job["bkg"]))
            for centre, area in job["peaks"]:
                f.write("peak %g %g\n" % (centre, area))
            for p in peaks:
                f.write("fityk %.8f %.8f %.6f %.8f %.8f\n" % tuple(p))
            f.write("chi2 %.8f\n" % chi2)


if __name__ == "__main__":
    main()
