#!/usr/bin/python3
"""Golden result files of the pair-distribution program (tests/pairdist/fixtures).

Lines are laid out here with Python's own %-formatting on float32 values, column by column:
a field written at column n overwrites what stands there (the G field of the calculated and
profile files takes r's last decimals). The profile file is read back with numpy.loadtxt to
show that the plotter's columns survive the overwrite while G stays inside (-1000, 10000).

golden_pairs.lst: two pair kinds, the second name longer than 8 characters.
golden_gr.dat: r = 1.23456 with G = 0.5, -1234.5 and 12345.
golden.prf: the same points with observed G, sigma and calculated G, two phases.
Run: /usr/bin/python3 scripts/make_pairdist_output_fixtures.py
"""
import io
import os

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "pairdist", "fixtures")


def f(x, w, d):
    s = "%*.*f" % (w, d, float(np.float32(x)))
    return "*" * w if len(s) > w else s


def at(line, col, text):
    """Writes text from 1-based column col, overwriting; blanks fill a gap."""
    line = line.ljust(col - 1)
    return line[: col - 1] + text + line[col - 1 + len(text):]


def pairs_list():
    kinds = [
        ("Ni1-Ni1", (28.0, 28.0), 1.0, [(2.489, 0.1234, 12), (3.52, 0.15, 6)]),
        ("Oxygen12-Nickel3", (8.0, 28.0), 0.285714, [(1.95, 0.2, 4)]),
    ]
    out = ["# List of generated pairs for given compound of formula: Ni4O4",
           "# Number of different kind of pairs: %5d" % len(kinds),
           "# Number of distances for each kind: "]
    out += ["%8d" % len(k[3]) + " " * 6 + k[0] for k in kinds]
    for name, (bi, bj), amp, dists in kinds:
        out.append("# Label      bi          bj           amp")
        line = at("", 3, name.ljust(20))
        line = at(line, 11, f(bi, 12, 6) + f(bj, 12, 6))
        out.append(at(line, 36, f(amp, 12, 6)))
        out.append("#   Num   Rij         fwhm        mult")
        for n, (d, h, m) in enumerate(dists, 1):
            line = at("%6d" % n, 7, f(d, 12, 6) + f(h, 12, 6))
            out.append(at(line, 32, "%5d" % m))
    return out


R = [1.23456, 1.23456, 1.23456, 2.5]
G_CALC = [0.5, -1234.5, 12345.0, 3.0]
G_OBS = [0.5, -1234.5, 12345.0, 3.25]
SIGMA = [0.01, 0.02, 0.03, 0.125]


def calculated():
    out = ["XYDATA", "TITLE Calculated PDF(r) for ''", "Scattering variable: Distance", "# R           Gcalc(R)",
           "NPOINTS: %6d" % len(R), "Legend_X    Distance", "Legend_Y      G(R)"]
    for r, g, s in zip(R, G_CALC, SIGMA):
        out.append(at(at("", 3, f(r, 12, 5)), 13, f(g, 13, 6) + f(s, 13, 6)))
    return out


def profile():
    out = ["Title: Observed-Calculated PDF(r) for data/ni.gr",
           "# R           Gobs(R)       Sigma(Gobs)    Gcalc(R)",
           "Pairs file for phase 'nickel' : ni_pairs.lst",
           "Pairs file for phase 'nickel oxide' : nio_pairs.lst",
           "NPOINTS: %6d" % len(R), "Legend_X    Distance(Angstroms)", "Legend_Y      G(R)"]
    for r, g, s, c in zip(R, G_OBS, SIGMA, G_CALC):
        out.append(at(at("", 3, f(r, 10, 5)), 12, f(g, 12, 6) + f(s, 12, 6) + f(c, 12, 6)))
    return out


def check_profile(lines):
    # Points whose G field leaves r's blank column: the plotter reads four numbers.
    body = [l for l in lines[7:] if -1000 < float(l[11:23]) < 10000]
    table = np.loadtxt(io.StringIO("\n".join(body)))
    assert table.shape == (2, 4), table.shape
    assert np.allclose(table[:, 0], [1.2345, 2.5]) and np.allclose(table[:, 1], [0.5, 3.25])
    assert np.allclose(table[:, 3], [0.5, 3.0])


def main():
    files = {"golden_pairs.lst": pairs_list(), "golden_gr.dat": calculated(), "golden.prf": profile()}
    check_profile(files["golden.prf"])
    for name, lines in files.items():
        with open(os.path.join(OUT, name), "w") as out:
            out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
