#!/usr/bin/python3
"""Writes tests/engine/fixtures/pbso4_sx_cctbx.txt: |F(h)|^2 of anglesite at 0.95 and 0.96
Angstrom, on both sides of the Pb L3 edge and between the tube lines, as cctbx computes it (run
by hand, once):

    /usr/bin/python3 scripts/make_pbso4_dispersion_fixture.py

The structure of tests/engine/fixtures/pbso4_sx.pcr (PbSO4, P n m a, the atoms of
shared/data/pbso4/PbSO4-Wyckoff.cif, B = 8 pi^2 0.010 = 0.78957), cctbx's it1992 form factors,
f' and f'' of cctbx.eltbx.sasaki at the wavelength, direct summation over the whole cell; every
reflection with 2theta up to 40 degrees, each with all its equivalents and Friedel mates (the
job may list any of them). A third set, "0.95u", is the job at 0.95 Angstrom whose control file
gives Pb's f' and f'' itself (-5 and 2 electrons on a scattering-factor line of kind 2, coefficients from the table), which win over
the tables.

Rows: case (the wavelength, or 0.95u) h k l F^2.
"""

import math
from pathlib import Path

from cctbx import crystal, miller, xray
from cctbx.array_family import flex
from cctbx.eltbx import sasaki

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests/engine/fixtures/pbso4_sx_cctbx.txt"
CS = crystal.symmetry(unit_cell=(8.48, 5.398, 6.958, 90, 90, 90), space_group_symbol="P n m a")
SITES = [("Pb", "Pb", (0.18820, 0.25, 0.16700)), ("S", "S", (0.06300, 0.25, 0.68600)),
         ("O1", "O", (-0.09500, 0.25, 0.60000)), ("O2", "O", (0.18100, 0.25, 0.54300)),
         ("O3", "O", (0.08500, 0.02600, 0.80600))]
B = 0.78957


def main():
    lines = ["# case h k l F^2 (cctbx, Sasaki f' f''); written by scripts/make_pbso4_dispersion_fixture.py"]
    for case, lam, given in (("0.95", 0.95, None), ("0.96", 0.96, None), ("0.95u", 0.95, (-5.0, 2.0))):
        scatterers = flex.xray_scatterer()
        for label, typ, site in SITES:
            sc = xray.scatterer(label=label, site=site, b=B, scattering_type=typ)
            v = sasaki.table(typ).at_angstrom(lam)
            sc.fp, sc.fdp = given if given and typ == "Pb" else (v.fp(), v.fdp())
            scatterers.append(sc)
        xs = xray.structure(crystal_symmetry=CS, scatterers=scatterers)
        xs.scattering_type_registry(table="it1992")
        d_min = lam / (2 * math.sin(math.radians(20.0)))
        ms = miller.build_set(CS, anomalous_flag=True, d_min=d_min)
        f = ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().expand_to_p1()
        for (h, k, l), v in zip(f.indices(), f.data()):
            lines.append(f"{case} {h} {k} {l} {abs(v) ** 2:.4f}")
    OUT.write_text("\n".join(lines) + "\n")
    print(f"wrote {OUT.relative_to(ROOT)}: {len(lines) - 1} rows")


if __name__ == "__main__":
    main()
