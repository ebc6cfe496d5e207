#!/usr/bin/python3
"""Writes examples/fep21c/: integrated neutron intensities of a small P 21/c crystal (Fe at a
general position and two O atoms) and two search jobs on them, a Monte-Carlo search (Cry 2) and
simulated annealing (Cry 3) of the O positions:

    /usr/bin/python3 scripts/make_fep21c_example.py

F^2 is cctbx's direct summation with the suite's own neutron scattering lengths (parsed from
halvane/crystal/elements_table.cpp by make_structure_factor_fixtures); sigma = 0.01 F^2 + 0.05.
"""

import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_structure_factor_fixtures as tables  # noqa: E402

from cctbx import crystal, miller, xray  # noqa: E402
from cctbx.array_family import flex  # noqa: E402
from cctbx.eltbx import xray_scattering  # noqa: E402

OUT = Path(__file__).resolve().parent.parent / "examples" / "fep21c"
CELL = (6.2, 7.1, 8.3, 90.0, 101.5, 90.0)
ATOMS = [("Fe1", "Fe", 0.1234, 0.2111, 0.3321, 0.5), ("O2", "O", 0.4012, 0.0871, 0.1702, 0.5),
         ("O3", "O", 0.2277, 0.3819, 0.0623, 0.5)]


def intensities():
    cs = crystal.symmetry(unit_cell=CELL, space_group_symbol="P 1 21/c 1")
    sc = flex.xray_scatterer()
    custom = {}
    for label, typ, x, y, z, b in ATOMS:
        sc.append(xray.scatterer(label=label, site=(x, y, z), u=b / (8 * math.pi ** 2), occupancy=1.0,
                                 scattering_type=typ))
        custom[typ] = xray_scattering.gaussian(tables.NEUT[typ.upper().ljust(2)])
    xs = xray.structure(crystal_symmetry=cs, scatterers=sc)
    xs.scattering_type_registry(custom_dict=custom)
    ms = miller.build_set(cs, anomalous_flag=False, d_min=1.0)
    f = ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().data()
    lines = ["Fe O O in P 21/c: neutron F^2 simulated by scripts/make_fep21c_example.py",
             "(3i4,2f12.3,i4,3f8.0)", "0.8 0 0 0 0 0 0 0"]
    for (h, k, l), a in zip(ms.indices(), f):
        f2 = abs(a) ** 2
        lines.append("%4d%4d%4d%12.3f%12.3f%4d" % (h, k, l, f2, 0.01 * f2 + 0.05, 1))
    return "\n".join(lines) + "\n"


HEAD = """COMM Fe O O in P 21/c: {what}
!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut
   1   0   1   0   0   0   0   0   0   0   0   0   0 {nre:3d} {cry:3d}   0   0   0   0
!
!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana
   0   0   1   0   1   0   0   0   0   0   0   0   0   0   0   0   0
!
!NCY  Eps  R_at  R_an  R_pr  R_gl     Thmin       Step       Thmax    PSD    Sent0
  1  0.10  1.00  1.00  1.00  1.00      5.0000   0.050000   120.0000   0.000   0.000
!
{nre:7d}    !Number of refined parameters
!-------------------------------------------------------------------------------
!  Data for PHASE number:   1  ==> Current R_Bragg for Pattern#  1:     0.00
!-------------------------------------------------------------------------------
FeO2 test crystal
!
!Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth       ATZ    Nvk Npr More
   3   0   0 0.0 0.0 0.0   0   4   0   0   0       0.000   0   0   0
!
P 1 21/c 1               <--Space group symbol
!Atom   Typ       X        Y        Z     Biso       Occ     In Fin N_t Spc /Codes
Fe1    FE     0.12340  0.21110  0.33210  0.50000  1.00000   0   0   0    0
                 0.00     0.00     0.00     0.00     0.00
{atoms}!-------> Profile Parameters for Pattern #  1
! Scale factors
  1.0000  0.0000  0.0000  0.0000  0.0000  0.0000   1
    0.00    0.00    0.00    0.00    0.00    0.00
! Extinction parameters
  0.0000  0.0000  0.0000  0.0000  0.0000  0.0000  0.0000   0
    0.00    0.00    0.00    0.00    0.00    0.00    0.00
!     a          b         c        alpha      beta       gamma      #Cell Info
   6.200000   7.100000   8.300000  90.000000 101.500000  90.000000
    0.00000    0.00000    0.00000    0.00000    0.00000    0.00000
!  Further scale terms
  0.00000  0.00000  0.00000  0.00000  0.00000
     0.00     0.00     0.00     0.00     0.00
! Limits for selected parameters (+ steps & BoundCond for SA):
{limits}{settings}"""

O2 = "O2     O      {x:.5f}  {y:.5f}  {z:.5f}  0.50000  1.00000   0   0   0    0\n                {c}\n"
O3_FIXED = "O3     O      0.22770  0.38190  0.06230  0.50000  1.00000   0   0   0    0\n" \
           "                 0.00     0.00     0.00     0.00     0.00\n"
O3_FREE = "O3     O      0.50000  0.50000  0.50000  0.50000  1.00000   0   0   0    0\n" \
          "                41.00    51.00    61.00     0.00     0.00\n"


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    data = intensities()
    # Monte-Carlo: O2 inside a box of +-0.005 about a guess of its site, O3 known.
    guess = (0.4012, 0.0871, 0.1702)
    limits = "".join("%5d %8.4f %8.4f   0.01  0  %s_O2\n" % (i + 1, g - 0.005, g + 0.005, "XYZ"[i])
                     for i, g in enumerate(guess))
    atoms = O2.format(x=0.5, y=0.5, z=0.5, c="11.00    21.00    31.00     0.00     0.00") + O3_FIXED
    mc = HEAD.format(what="Monte-Carlo search of one O atom", nre=3, cry=2, atoms=atoms, limits=limits,
                     settings="! Nconfg   Nsolu  Num_Ref  Nscalef\n   20000       3        0        1\n")
    # Annealing: both O atoms from a random start anywhere in the cell (periodic limits).
    limits = "".join("%5d   0.0000   1.0000   0.10  1  %s_O%d\n" % (i + 1, "XYZ"[i % 3], 2 + i // 3) for i in range(6))
    atoms = O2.format(x=0.5, y=0.5, z=0.5, c="11.00    21.00    31.00     0.00     0.00") + O3_FREE
    settings = ("!  T_ini    Anneal   Accept  NumTemps NumThCyc InitConf  Seed_Random\n"
                "  20.00000   0.9000  0.00010       80        5        0        12345\n"
                "! NCyclM   Nsolu  Num_Ref  Nscalef  NAlgor\n      30        3        0        1        0\n"
                "!  ISwap  Var-Real/Imag\n       0        0        0        0        0\n")
    sa = HEAD.format(what="simulated annealing of two O atoms", nre=6, cry=3, atoms=atoms, limits=limits,
                     settings=settings)
    for name, text in (("fep21c_mc", mc), ("fep21c_sa", sa)):
        (OUT / (name + ".pcr")).write_text(text)
        (OUT / (name + "1.int")).write_text(data)
    print("wrote", OUT)


if __name__ == "__main__":
    main()
