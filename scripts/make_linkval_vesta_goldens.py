#!/usr/bin/python3
"""Golden VESTA files of the bond-valence program's map runs, from the file's rules written
anew here (tests/linkval/structure_vesta_test.cpp holds the same cases).

    /usr/bin/python3 scripts/make_linkval_vesta_goldens.py
"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "linkval", "fixtures", "vesta")
DEFAULT = "    -0.1      1.1      -0.1      1.1      -0.1     1.1 "

CASES = [
    ("none", [], True, False),
    ("box_empty", ["box", "BOX 0 1 0 1 0 1"], False, True),
    ("box_typed", ["Draw box -0.5 1.5 0 1 0 1", "CONN Ti O 0.0 2.2"], True, False),
    ("conn_numbers", ["CONN Fe O 0.0 2.3", "POLY Fe", "conn Fe1 O2   1.0   2.0", "CONN K O"], True, False),
    ("poly_case", ["CONN Fe O 0.0 2.3", "POLY fe", "CONN O O 0 2.8", "poly O"], True, False),
    ("both_words", ["CONN Si O 0.0 1.9 POLY"], True, False),
    ("both_maps", ["POLY Ti"], True, True),
    ("many_commands", ["CONN A O 0 1", "CONN B O 0 1", "CONN C O 0 1", "CONN D O 0 1", "POLY A", "POLY C",
                       "CONN E O 0 1", "CONN F O 0 1", "CONN G O 0 1", "CONN H O 0 1", "CONN I O 0 1",
                       "CONN J O 0 1", "CONN K O 0 1", "CONN L O 0 1", "CONN M O 0 1"], True, False),
]


def vesta(code, title, commands, bvs, bvel):
    cmds = [c.ljust(80) for c in commands]
    box = ""
    for c in cmds:
        p = c.upper().find("BOX")
        if p >= 0:
            box = c[p + 3:]
            break
    bonds, polys = [], []
    for c in cmds:
        u = c.upper()
        if "CONN" in u:
            t = c[u.find("CONN") + 4:].lstrip()
            first = t.split(" ")[0]
            rest = t[len(first):].lstrip()
            q = rest.find(" ")
            head, tail = (rest[:q + 1], rest[q + 1:]) if q >= 0 else (rest, "")
            bonds.append((first[:2].ljust(2) + "  " + head + "  " + tail)[:80])
        elif "POLY" in u:
            polys.append(c[u.find("POLY") + 4:].lstrip()[:2].rstrip())
    lines = ["#VESTA_FORMAT_VERSION 3.1.9", " ", " ", "CRYSTAL", "TITLE", "  " + title.rstrip(), " ",
             "IMPORT_STRUCTURE", code + "_gen.cif", " ", "IMPORT_DENSITY 1",
             "+1.000000E+000 " + code + ("_bvs.pgrid" if bvs else "_bvel.pgrid"), " ", "BOUND",
             box.rstrip() if box.strip() else DEFAULT, "  0   0   0   0  0", "SBOND"]
    for i, b in enumerate(bonds, 1):
        flag = 1 if b.split(" ")[0] in polys else 0
        lines.append("%3d  %s%3d%3d%3d%3d%3d" % (i, b.rstrip(), 0, 1, flag, 0, 1))
    lines += ["  0 0 0 0", " ", "STYLE", "MODEL   2  1  0", "SURFS   0  1  1", "SECTS  96  0",
              "POLYS  %d" % (1 if polys else 0)]
    return "\n".join(lines) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, commands, bvs, bvel in CASES:
        with open(os.path.join(OUT, name + ".vesta"), "w") as f:
            f.write(vesta("xx", "Title of xx  ", commands, bvs, bvel))


if __name__ == "__main__":
    main()
