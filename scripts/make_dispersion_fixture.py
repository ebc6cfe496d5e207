#!/usr/bin/python3
"""Writes tests/engine/fixtures/dispersion_sasaki.txt: f' and f'' of the thpp test job's elements
at the single-crystal wavelengths its test runs (Mo 0.7107 and Ag 0.5609 Angstrom, and 0.95 and
1.3 Angstrom between the tube lines).

    /usr/bin/python3 scripts/make_dispersion_fixture.py

Source: Debian's python3-cctbx, cctbx.eltbx.sasaki (Sasaki 1989, Cromer-Liberman with the
Jensen term), table(element).at_angstrom(lambda), to four decimals.
"""

from pathlib import Path

from cctbx.eltbx import sasaki

OUT = Path(__file__).resolve().parent.parent / "tests/engine/fixtures/dispersion_sasaki.txt"
WAVELENGTHS = (0.7107, 0.5609, 0.95, 1.3)
ELEMENTS = ("F", "Fe", "N", "C")


def main():
    lines = ["# lambda (Angstrom), element, f', f'' (electrons): cctbx.eltbx.sasaki at_angstrom",
             "# written by scripts/make_dispersion_fixture.py"]
    for w in WAVELENGTHS:
        for e in ELEMENTS:
            v = sasaki.table(e).at_angstrom(w)
            lines.append(f"{w:.4f} {e.upper():2s} {v.fp():.4f} {v.fdp():.4f}")
    OUT.write_text("\n".join(lines) + "\n")
    print(f"wrote {OUT}")


if __name__ == "__main__":
    main()
