#!/usr/bin/python3
"""Synthetic observed G(r) for the refinement tests (tests/pairdist/fixtures).

cu_fit_gr.dat: fcc Cu (a = 3.615, Biso = 0.55) by the direct pair sum of
  make_pairdist_pdf_fixtures.py (no deltas, no Qbroad, no sharpening, no Qmax cut), pairs kept
  between max(Rmin - D, 0.1) and Rmax + D (D the body diagonal), G = scale (R/(N r) - 4 pi rho0 r)
  exp(-(Qdamp r)^2/2) with scale 0.85, Qdamp 0.04, on r = 1.5 ... 8 by 0.02, plus Gaussian noise
  of sigma 0.002 (seed 88). Lines "r G sigma" after one comment line (the XYSIGMA form).
structures/PbSO4.kvf: anglesite from ../shared/data/pbso4/PbSO4-Wyckoff.cif by gemmi: its cell,
  the operators of its space group as SYMM lines, its atoms with Biso = 8 pi^2 Uiso (the fit
  benchmark's job).
Run: /usr/bin/python3 scripts/make_pairdist_fit_fixtures.py
"""
import math
import os

import numpy as np
from cctbx import crystal, xray
from cctbx.array_family import flex

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "pairdist", "fixtures")

A, BISO, SCALE, QDAMP, SIGMA = 3.615, 0.55, 0.85, 0.04, 0.002
RMIN, STEP, N = 1.5, 0.02, 326


def main():
    sym = crystal.symmetry(unit_cell=(A,) * 3 + (90,) * 3, space_group_symbol="F m -3 m")
    xs = xray.structure(crystal_symmetry=sym, scatterers=flex.xray_scatterer([xray.scatterer("Cu", (0, 0, 0), b=BISO)]))
    p1 = xs.expand_to_p1()
    uc = p1.unit_cell()
    sites = np.array([uc.orthogonalize(s.site) for s in p1.scatterers()])
    orth = np.array(uc.orthogonalization_matrix()).reshape(3, 3)
    rho = len(sites) / uc.volume()
    r = (np.float32(RMIN) + np.arange(N, dtype=np.float32) * np.float32(STEP)).astype(np.float64)
    diag = A * math.sqrt(3)
    lo, hi = max(RMIN - diag, 0.1), r[-1] + diag
    rng = np.arange(-6, 7)
    t = np.array(np.meshgrid(rng, rng, rng, indexing="ij")).reshape(3, -1).T @ orth.T
    s2 = 2 * BISO / (8 * math.pi ** 2)
    h = 2.35482 * math.sqrt(s2)
    total = np.zeros_like(r)
    for xi in sites:
        for xj in sites:
            d = np.linalg.norm(t + (xj - xi), axis=1)
            for dd in d[(d >= lo) & (d <= hi)]:
                total += 2 * math.sqrt(math.log(2) / math.pi) / h * np.exp(-4 * math.log(2) * (r - dd) ** 2 / h ** 2)
    g = SCALE * (total / len(sites) / r - 4 * math.pi * rho * r) * np.exp(-0.5 * (QDAMP * r) ** 2)
    g += np.random.default_rng(88).normal(0.0, SIGMA, N)
    with open(os.path.join(OUT, "cu_fit_gr.dat"), "w") as f:
        f.write("# fcc Cu a=%g Biso=%g scale=%g Qdamp=%g noise=%g\n" % (A, BISO, SCALE, QDAMP, SIGMA))
        for x, y in zip(r, g):
            f.write("%.5f %.8e %.5f\n" % (x, y, SIGMA))


def pbso4():
    import gemmi
    st = gemmi.read_small_structure(os.path.join(ROOT, "..", "shared", "data", "pbso4", "PbSO4-Wyckoff.cif"))
    c = st.cell
    lines = ["PATTERN_1 1.0", "JOBTYPE X-rays", "PDF_RANGE 1.0 0.01 20.0", "PHASE_1 1.0", "TITLE PbSO4",
             "Cell %.6f %.6f %.6f %.6f %.6f %.6f" % (c.a, c.b, c.c, c.alpha, c.beta, c.gamma)]
    lines += ["SYMM " + op.triplet() for op in st.find_spacegroup().operations()]
    for site in st.sites:
        f = site.fract
        lines.append("Atom %s %s %.6f %.6f %.6f %.4f 1.0" % (site.label, site.type_symbol, f.x, f.y, f.z,
                                                          8 * math.pi ** 2 * site.u_iso))
    with open(os.path.join(OUT, "structures", "PbSO4.kvf"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
    pbso4()
