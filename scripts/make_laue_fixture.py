#!/usr/bin/python3
"""Writes tests/engine/fixtures/nacl_laue.hkl, nacl_laue_f2.txt and nacl_laue.pcr (run by hand):

    /usr/bin/python3 scripts/make_laue_fixture.py

A Laue data set of rock salt (F m -3 m, a = 5.64, Na+ at 0 0 0 with B 1.2, Cl- at 1/2 1/2 1/2
with B 0.9) from cctbx's direct-summation F^2 (IT1992 X-ray form factors): every reflection
with 0.1 <= sin(theta)/lambda <= 0.6 (dispersion terms f' f'' of the engine's X-ray table:
Na 0.130 0.124, Cl 0.347 0.702) is measured as two of its equivalents, at two
wavelengths in 0.8..2.4 A (those with lambda s <= 0.95), Iobs = 0.5 * 4 (d/lambda)^2 F^2,
sigma = 0.01 Iobs + 1, detector angle 20 degrees. Added: a forbidden reflection (1 0 0) and one
line outside the wavelength window (3.1 A). Columns: h k l Iobs sigma c3 d c5 nu lambda c8 c9.
"""
from pathlib import Path

from cctbx import crystal, miller, xray
from cctbx.array_family import flex

ROOT = Path(__file__).resolve().parent.parent
FIX = ROOT / "tests/engine/fixtures"
A = 5.64
cs = crystal.symmetry(unit_cell=(A, A, A, 90, 90, 90), space_group_symbol="F m -3 m")
xs = xray.structure(crystal_symmetry=cs, scatterers=flex.xray_scatterer([
    xray.scatterer(label="Na", site=(0, 0, 0), b=1.2, scattering_type="Na1+", fp=0.130, fdp=0.124),
    xray.scatterer(label="Cl", site=(0.5, 0.5, 0.5), b=0.9, scattering_type="Cl1-", fp=0.347, fdp=0.702)]))
xs.scattering_type_registry(table="it1992")
ms = miller.build_set(cs, anomalous_flag=False, d_min=1 / (2 * 0.6)).resolution_filter(d_max=1 / (2 * 0.1))
f2 = ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().intensities()
lines = ["NaCl Laue intensities (cctbx F^2, scale 0.5)"]
lams = [0.8 + 0.1 * k for k in range(17)]
count = 0
for i, (h, v) in enumerate(zip(f2.indices(), f2.data())):
    d = cs.unit_cell().d(h)
    s = 0.5 / d
    equiv = [h, (h[1], h[0], -h[2])]
    for j, e in enumerate(equiv):
        lam = lams[(3 * i + 5 * j) % len(lams)]
        if lam * s > 0.95:
            lam = 0.9 / s
        iobs = 0.5 * 4 * (d / lam) ** 2 * v
        lines.append(f"{e[0]:4d}{e[1]:4d}{e[2]:4d} {iobs:12.4f} {0.01 * iobs + 1:10.4f}   0.0 {d:9.5f}   0.0  20.0 {lam:8.5f}  0.0  0.0")
        count += 1
lines.append(f"   1   0   0     100.0000     2.0000   0.0   5.64000   0.0  20.0  1.50000  0.0  0.0")
lines.append(f"   2   2   0    5000.0000    50.0000   0.0   1.99404   0.0  20.0  3.10000  0.0  0.0")
lines.append("   0   0   0")
(FIX / "nacl_laue.hkl").write_text("\n".join(lines) + "\n")
# The unique reflections of the pattern's range 0.05 <= s <= 0.8 (Friedel's law).
unique = miller.build_set(cs, anomalous_flag=False, d_min=1 / (2 * 0.8)).resolution_filter(d_max=1 / (2 * 0.05)).size()
ref = ["# made by scripts/make_laue_fixture.py: the unique count of 0.05 <= s <= 0.8, then h k l and",
       "# cctbx's direct-summation F^2 of the model", f"unique {unique}"]
ref += [f"{h[0]} {h[1]} {h[2]} {v:.6f}" for h, v in zip(f2.indices(), f2.data())]
(FIX / "nacl_laue_f2.txt").write_text("\n".join(ref) + "\n")

pcr = """NaCl Laue: raw intensities of rock salt at many wavelengths
!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut
   0   0   1   0   0   0   0   0   0   0   0   0   0   0   1  10   0   0   0
!
!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana
   0   0   1   0   1   0   0   0   0   1   0   0   0   0   0   0   0
!
! Laue_Sets   Inc_Spect. Abs_Model  Det_Eff  SinTheta/L(min)   SinTheta/L(max)    Delta(SinT/Lamb)
   1   1   0   2   0.05   0.80   0.002
nacl_laue.hkl
!  Lambda_min  Lambda_max  Lambda_norm
   0.70   2.60   1.50
""" + "".join("   0.0   0.0   0.0   0.0   0.0   0.0\n" for _ in range(10)) + """!
!NCY  Eps  R_at  R_an  R_pr  R_gl     Thmin       Step       Thmax    PSD    Sent0
 10  0.05  1.00  1.00  1.00  1.00      0.0000   0.000000     0.0000   0.000   0.000
!
       3    !Number of refined parameters
!-------------------------------------------------------------------------------
!  Data for PHASE number:   1  ==> Current R_Bragg for Pattern#  1:     0.00
!-------------------------------------------------------------------------------
NaCl
!
!Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth       ATZ    Nvk Npr More
   2   0   0 0.0 0.0 1.0   0   4   0   0   0       0.000   0   0   0
!
F m -3 m                 <--Space group symbol
!Atom   Typ       X        Y        Z     Biso       Occ     In Fin N_t Spc /Codes
Na     NA+1   0.00000  0.00000  0.00000  1.60000  0.02083   0   0   0    0
                 0.00     0.00     0.00    21.00     0.00
Cl     CL-1   0.50000  0.50000  0.50000  0.60000  0.02083   0   0   0    0
                 0.00     0.00     0.00    31.00     0.00
!-------> Profile Parameters for Pattern #  1
!  Scale       Scale2     Scale3    Scale4    Scale5    Scale6   NSfact
  0.40000E+00   0.00000   0.00000   0.00000   0.00000   0.00000       1
     11.00000     0.000     0.000     0.000     0.000     0.000
!  Ext1       Ext2      Ext3      Ext4      Ext5      Ext6      Ext7    Ext-Model
   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000    0
      0.000     0.000     0.000     0.000     0.000     0.000     0.000
!     a          b         c        alpha      beta       gamma      #Cell Info
   5.640000   5.640000   5.640000  90.000000  90.000000  90.000000
    0.00000    0.00000    0.00000    0.00000    0.00000    0.00000
!  Lambda/2    Sc7       Sc8       Sc9      Chiral
  0.00000   0.00000   0.00000   0.00000   0.00000
     0.00     0.00     0.00     0.00     0.00
"""
(FIX / "nacl_laue.pcr").write_text(pcr)
print(count, "lines")
