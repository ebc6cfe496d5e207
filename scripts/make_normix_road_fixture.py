#!/usr/bin/python3
"""Writes tests/normix/fixtures/rutile_neutron.hkl (run by hand):

    /usr/bin/python3 scripts/make_normix_road_fixture.py

Unmerged single-crystal neutron intensities of rutile TiO2 (P 42/m n m, a = 4.5937, c = 2.9587;
Ti at 0 0 0 with B 0.45, O at x x 0 with x = 0.30479 and B 0.62) for the road from reflections
through Normix to the refinement program. F^2 is cctbx's direct summation with its neutron
scattering lengths (Neutron News 1992: Ti -3.438 fm, O 5.803 fm), for every unique reflection
with sin(theta)/lambda <= 0.7. Each is written as up to three of its equivalents (a Friedel
mate among them), noise-free: I = 0.4 F^2 (F in fm), sigma = 0.01 I + 0.1. Columns in Normix's
free layout (HKL_T 1): h k l I sigma.
"""
from pathlib import Path

from cctbx import crystal, miller, xray
from cctbx.array_family import flex

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests/normix/fixtures/rutile_neutron.hkl"
SCALE = 0.4

cs = crystal.symmetry(unit_cell=(4.5937, 4.5937, 2.9587, 90, 90, 90), space_group_symbol="P 42/m n m")
xs = xray.structure(crystal_symmetry=cs, scatterers=flex.xray_scatterer([
    xray.scatterer(label="Ti", site=(0, 0, 0), b=0.45, scattering_type="Ti"),
    xray.scatterer(label="O", site=(0.30479, 0.30479, 0), b=0.62, scattering_type="O")]))
xs.scattering_type_registry(table="neutron")
ms = miller.build_set(cs, anomalous_flag=False, d_min=1 / (2 * 0.7))
f2 = ms.structure_factors_from_scatterers(xs, algorithm="direct").f_calc().intensities()
lines = []
for n, (h, v) in enumerate(zip(f2.indices(), f2.data())):
    orbit = miller.sym_equiv_indices(cs.space_group(), h)
    equiv = sorted({tuple(e.h()) for e in orbit.indices()} | {tuple(-x for x in e.h()) for e in orbit.indices()})
    mate = tuple(-x for x in h)
    chosen = [tuple(h), mate] + [e for e in equiv if e not in (tuple(h), mate)][: n % 2]
    for e in chosen:
        i = SCALE * v
        lines.append(f"{e[0]:4d}{e[1]:4d}{e[2]:4d} {i:14.4f} {0.01 * i + 0.1:10.4f}")
OUT.write_text("\n".join(lines) + "\n")
print(f"{f2.size()} unique reflections, {len(lines)} observations")
