#!/usr/bin/python3
"""Writes tests/engine/fixtures/thpp.pcr (run by hand):

    /usr/bin/python3 scripts/make_thpp_pcr.py [path/to/thpp.ins]

The single-crystal control file of the shared thpp structure (thpp.ins: cell, P 21/n, 19
sites, X-ray Mo K-alpha) for the integrated data of tests/engine/fixtures/thpp.int. Sites keep
their coordinates; the anisotropic U of each becomes Biso = 8 pi^2 (U11 + U22 + U33)/3, the free
variables of the disordered sites their occupancies (21: fv2, -21: 1 - fv2, 31/-31: fv3).
Refined: the scale, the isotropic extinction and the Biso of every fully occupied or mixed site;
the two species of the mixed site (N3, C3: one position, one U in the .ins) share one Biso
parameter, the two halves of the disordered C7 (occupancies 0.88 and 0.12) keep theirs fixed.
"""
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
INS = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT.parent / "shared/data/structures/thpp.ins"
OUT = ROOT / "tests/engine/fixtures/thpp.pcr"

lines = INS.read_text().splitlines()
fvar = []
atoms = []
i = 0
while i < len(lines):
    w = lines[i].split()
    if w and w[0].upper() == "FVAR":
        fvar = [float(x) for x in w[1:]]
    elif len(w) >= 7 and w[0].upper() not in ("TITL", "CELL", "ZERR", "LATT", "SYMM", "SFAC", "UNIT", "EXYZ", "L.S.",
                                               "PLAN", "MORE", "FMAP", "REM", "WGHT", "FVAR", "PART", "HKLF", "END"):
        vals = w[1:]
        if vals[-1] == "=":
            vals = vals[:-1] + lines[i + 1].split()
            i += 1
        typ = int(vals[0])
        x, y, z, occ = (float(v) for v in vals[1:5])
        u = [float(v) for v in vals[5:]]
        ueq = u[0] if len(u) == 1 else sum(u[:3]) / 3.0
        code = int(abs(occ) / 10)
        frac = abs(occ) - 10 * code
        if code == 1:
            o = frac
        else:
            fv = fvar[code - 1]
            o = frac * fv if occ > 0 else frac * (1.0 - fv)
        atoms.append((w[0], ["C", "H", "F", "N"][typ - 1], x, y, z, 8 * math.pi ** 2 * ueq, o))
    i += 1

out = [
    "thpp: single-crystal X-ray intensities (Mo K-alpha), isotropic model of the shared structure",
    "!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut",
    "   0   0   1   0   0   0   0   0   0   0   0   0   0   0   1   0   0   0   0",
    "!",
    "!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana",
    "   0   0   1   0   1   0   0   0   0   1   0   0   0   0   0   0   0",
    "!",
    "!NCY  Eps  R_at  R_an  R_pr  R_gl     Thmin       Step       Thmax    PSD    Sent0",
    "  8  0.05  1.00  1.00  1.00  1.00      0.0000   0.000000     0.0000   0.000   0.000",
    "!",
    "     NPAR    !Number of refined parameters",
    "!-------------------------------------------------------------------------------",
    "!  Data for PHASE number:   1  ==> Current R_Bragg for Pattern#  1:     0.00",
    "!-------------------------------------------------------------------------------",
    "thpp",
    "!",
    "!Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth       ATZ    Nvk Npr More",
    f"  {len(atoms):2d}   0   0 0.0 0.0 1.0   0   4   0   0   0       0.000   0   0   0",
    "!",
    "P 1 21/n 1               <--Space group symbol",
    "!Atom   Typ       X        Y        Z     Biso       Occ     In Fin N_t Spc /Codes",
]
codes = {}
for label, typ, x, y, z, b, o in atoms:
    key = (x, y, z)
    if not label.startswith("C7"):
        codes.setdefault(key, len(codes) + 3)
    code = 10 * codes[key] + 1 if key in codes else 0
    out.append(f"{label:<6s} {typ:<4s} {x:9.5f}{y:9.5f}{z:9.5f}{b:9.5f}{o:9.5f}   0   0   0    0")
    out.append(f"                 0.00     0.00     0.00    {code:5d}.00     0.00")
out += [
    "!-------> Profile Parameters for Pattern #  1",
    "!  Scale       Scale2     Scale3    Scale4    Scale5    Scale6   NSfact",
    "  0.50000E+01   0.00000   0.00000   0.00000   0.00000   0.00000       1",
    "     11.00000     0.000     0.000     0.000     0.000     0.000",
    "!  Ext1       Ext2      Ext3      Ext4      Ext5      Ext6      Ext7    Ext-Model",
    "   0.01000   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000    1",
    "     21.000     0.000     0.000     0.000     0.000     0.000     0.000",
    "!     a          b         c        alpha      beta       gamma      #Cell Info",
    "   6.919600  14.574900   9.724800  90.000000  90.637001  90.000000",
    "    0.00000    0.00000    0.00000    0.00000    0.00000    0.00000",
    "!  Lambda/2    Sc7       Sc8       Sc9      Chiral",
    "  0.00000   0.00000   0.00000   0.00000   0.00000",
    "     0.00     0.00     0.00     0.00     0.00",
]
OUT.write_text("\n".join(out).replace("NPAR", f"{len(codes) + 2:3d}") + "\n")
