#!/usr/bin/python3
"""Writes the reference values that tests/crystal/ checks the scattering tables against (run once).

    /usr/bin/python3 scripts/make_scattering_fixtures.py

Independent sources, none of them the compiled-in tables:
  xray_it1992.txt        cctbx.eltbx.xray_scattering.it1992: f(s) of the 211 published species
                         at s = 0, 0.05, ..., 2 1/Angstrom (its own evaluation), with the
                         electron count Z - charge from cctbx.eltbx.tiny_pse and the label.
  magnetic_periodictable.txt
                         periodictable.magnetic_ff: <j0>, <j2>, <j4>, <j6> (and the whole-ion
                         "J" form) of every ion it holds, evaluated by its own formfactor_0 /
                         formfactor_n at s = 0, 0.05, ..., 1.2 (Q = 4 pi s).
  neutron_sears.txt      cctbx.eltbx.neutron (Neutron News 1992): real part of the bound coherent
                         scattering length (fm / 10 = 1e-12 cm) and absorption cross-section;
                         periodictable.nsf for the incoherent cross-section ("-" where absent).
  dispersion_reference.txt
                         f', f'' at Cr, Fe, Cu, Mo, Ag K-alpha1 (the tube-line table's, as the
                         table script reads them) from cctbx.eltbx.sasaki
                         (Li-Bi, U) and cctbx.eltbx.henke (H-U), each by exact element label.
  dispersion_kissel.txt  f', f'' at the same five lines from xraylib's Kissel factors (Fi, and
                         -Fii for the positive f'') of Po to Pa (Z 84-91) and Np to Cm (Z 93-96):
                         the source of those table rows, at full precision.
  element_masses.txt     periodictable masses of Z = 1 to 103.
  neutron_periodictable.txt
                         periodictable.nsf (Rauch and Waschkowski's compilation): real part of
                         the bound coherent length b_c (fm / 10 = 1e-12 cm) of Z = 1 to 105,
                         deuterium and boron-11, by the element table's keys ("-" where
                         periodictable has none).

Needs Debian's python3-cctbx, python3-periodictable and python3-xraylib.
"""

import math
from pathlib import Path

import numpy as np
import periodictable
import periodictable.magnetic_ff as mff
import xraylib
from cctbx.eltbx import henke, neutron, sasaki, tiny_pse, xray_scattering
from make_scattering_tables import dispersion_wavelengths

ROOT = Path(__file__).resolve().parent.parent
FIX = ROOT / "tests/crystal/fixtures"
WAVELENGTHS = dispersion_wavelengths()  # the K-alpha1 lines of the dispersion columns
HC_KEV_ANGSTROM = 12.398419843320026  # CODATA 2018 hc, keV Angstrom (for xraylib energies)
KISSEL_Z = tuple(range(84, 92)) + tuple(range(93, 97))


def g(x):
    return repr(float(x))


def it1992_key(label):
    if label in ("Hiso", "O2-"):
        return None, None, None
    if label in ("Cval", "Sival"):
        sym, q, key = label[:-3], 0, {"Cval": "cv", "Sival": "siv"}[label]
    else:
        sym = label.rstrip("0123456789+-")
        rest = label[len(sym):]
        q = 0 if not rest else int(rest[:-1]) * (1 if rest[-1] == "+" else -1)
        key = sym.lower() + ("" if not rest else rest[-1] + rest[:-1])
    return key, tiny_pse.table(sym).atomic_number(), q


def xray():
    s_grid = [0.05 * i for i in range(41)]
    lines = ["# key Z electrons f(s) for s = 0, 0.05, ..., 2.0 (it1992)"]
    for e in xray_scattering.it1992_iterator():
        key, z, q = it1992_key(e.label())
        if key is None:
            continue
        gauss = e.fetch()
        lines.append(" ".join([key, str(z), str(z - q)] + [g(gauss.at_stol(s)) for s in s_grid]))
    return lines


def magnetic():
    s_grid = [0.05 * i for i in range(25)]
    q_grid = [4 * math.pi * s for s in s_grid]
    lines = ["# kind symbol charge values at s = 0, 0.05, ..., 1.2 (periodictable)"]
    for el in periodictable.elements:
        ff = getattr(el, "magnetic_ff", None)
        if not ff:
            continue
        for q in sorted(ff):
            for kind in ("j0", "j2", "j4", "j6", "J"):
                coeff = getattr(ff[q], kind, None)
                if coeff is None:
                    continue
                f = mff.formfactor_n if kind in ("j2", "j4", "j6") else mff.formfactor_0
                vals = f(coeff, np.array(q_grid))
                lines.append(" ".join([kind, el.symbol, str(q)] + [g(v) for v in vals]))
    return lines


def neutrons():
    lines = ["# symbol b(1e-12 cm) absorption(barn) [cctbx Neutron News 1992] incoherent(barn) [periodictable]"]
    for e in neutron.neutron_news_1992_table_iterator():
        label = e.label()
        if not label.isalpha():
            continue  # ions repeat their atom
        el = periodictable.D if label == "D" else getattr(periodictable, label)
        inc = el.neutron.incoherent
        lines.append(" ".join([label, g(e.bound_coh_scatt_length().real / 10), g(e.abs_cross_sect()),
                               "-" if inc is None else g(inc)]))
    return lines


def dispersion():
    lines = ["# source symbol Z f'(Cr Fe Cu Mo Ag K-alpha1) f''(same)"]
    for name, mod in (("sasaki", sasaki), ("henke", henke)):
        for t in mod.table_iterator():
            v = [t.at_angstrom(w) for w in WAVELENGTHS]
            lines.append(" ".join([name, t.label(), str(t.atomic_number())]
                                  + [g(x.fp()) for x in v] + [g(x.fdp()) for x in v]))
    return lines


def kissel():
    lines = ["# symbol Z f'(Cr Fe Cu Mo Ag K-alpha1) f''(same) (xraylib Kissel)"]
    for z in KISSEL_Z:
        kev = [HC_KEV_ANGSTROM / w for w in WAVELENGTHS]
        lines.append(" ".join([xraylib.AtomicNumberToSymbol(z), str(z)]
                              + [g(xraylib.Fi(z, e)) for e in kev] + [g(-xraylib.Fii(z, e)) for e in kev]))
    return lines


def masses():
    lines = ["# symbol Z mass (periodictable)"]
    for el in periodictable.elements:
        if 1 <= el.number <= 103:
            lines.append(f"{el.symbol} {el.number} {g(el.mass)}")
    return lines


def neutron_periodictable():
    lines = ["# key Z b_c(1e-12 cm) [periodictable.nsf; - where it has none]"]
    rows = [(el.symbol.upper(), el.number, el) for el in periodictable.elements if 1 <= el.number <= 105]
    rows += [("BS", 5, periodictable.B[11]), ("D", 1, periodictable.D)]
    for key, z, el in rows:
        b = el.neutron.b_c if el.neutron is not None else None
        lines.append(f"{key} {z} {'-' if b is None else g(b / 10)}")
    return lines


def main():
    FIX.mkdir(parents=True, exist_ok=True)
    for name, lines in (("xray_it1992.txt", xray()), ("magnetic_periodictable.txt", magnetic()),
                        ("neutron_sears.txt", neutrons()), ("dispersion_reference.txt", dispersion()),
                        ("dispersion_kissel.txt", kissel()), ("element_masses.txt", masses()),
                        ("neutron_periodictable.txt", neutron_periodictable())):
        (FIX / name).write_text("\n".join(lines) + "\n")
        print(f"wrote tests/crystal/fixtures/{name} ({len(lines) - 1} lines)")


if __name__ == "__main__":
    main()
