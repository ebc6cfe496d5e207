#!/usr/bin/python3
"""Writes tests/structure/fixtures/molecule_blocks.txt (run by hand):

    /usr/bin/python3 scripts/make_molecule_block_fixtures.py

Random MOLE and MOLEX blocks of the general input file, built from values drawn first, so
that the expected record is what was drawn, not what a reader makes of the text: kinds in
either case, quoted names with blanks, orientation kinds, tensor words, comment lines and
trailing comments, leading blanks, atom lines of 0 to 8 numbers, VARY in any case with three
or five codes, and one to three blocks per case. Then malformed variants of such blocks, each
with the one message its fault must give and the line where the reading stops.

    CASE id
    LINE text          one line of the case (the prefix keeps blank lines)
    EXPECT json        one object per block in order: {"error", "file_error", "start", ...}
    END

A good block's object holds name, kind, n_atoms, in_crystal, has_connectivity, orient_kind,
tls, centre, centre_mult, orient, orient_mult, t, t_mult, l, l_mult, s, s_mult (row by row),
and atoms [{label, symbol, coords, connect, biso, occ, codes (x y z biso occ)}]; "start" is
the last line of the block (1-based in the case's lines). A malformed block's object holds
the messages of the line reader ("error") and of the file reader ("file_error") and the line
where the line reader stops ("start").
"""

import json
import random
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "tests/structure/fixtures/molecule_blocks.txt"
rng = random.Random(20261219)


def num(lo, hi, decimals=4):
    return round(rng.uniform(lo, hi), decimals)


def text(v):
    return f"{v:.4f}" if isinstance(v, float) else str(v)


def comment_lines():
    return [rng.choice(["! a comment", "   ! indented comment", "!MOLE in a comment"])] if rng.random() < 0.3 else []


def tail():
    return rng.choice(["", "", "  ! trailing note", " !"])


def wrong_triple(t, i):
    if any(r >= i or r < 0 for r in t):
        return True
    if i == 3 and (t[0] == 0 or t[1] == 0):
        return True
    return i > 3 and 0 in t


def good_block(first_line):
    """Lines of one good block and its expected record; first_line is its header's number."""
    extended = rng.random() < 0.5
    kind = rng.choice("CFSZ")
    n = rng.randint(1, 6)
    name = rng.choice(["water", "benz", "m" + str(rng.randint(1, 99)), "two words", "x y z"])
    name_word = f'"{name}"' if " " in name or rng.random() < 0.3 else name
    keyword = rng.choice(["MOLEX", "molex", "Molex"]) if extended else rng.choice(["MOLE", "mole", "Molecule"])
    kind_word = rng.choice([kind, kind.lower(), {"C": "cartesian", "F": "fract", "S": "Spher", "Z": "zmatrix"}[kind]])
    lines = comment_lines()
    lines.append(" " * rng.randint(0, 3) + f"{keyword} {n} {name_word} {kind_word}" + tail())
    rec = {"error": "", "file_error": "", "name": name, "kind": kind, "n_atoms": n, "in_crystal": extended,
           "orient_kind": "", "tls": "", "centre": [0.0] * 3, "centre_mult": [0.0] * 3, "orient": [0.0] * 3,
           "orient_mult": [0.0] * 3, "t": [0.0] * 6, "t_mult": [0.0] * 6, "l": [0.0] * 6, "l_mult": [0.0] * 6,
           "s": [0.0] * 9, "s_mult": [0.0] * 9}
    if extended:
        centre = [num(0, 1) for _ in range(3)]
        orient = [num(-180, 180, 2) for _ in range(3)]
        okind_word = rng.choice(["E", "euler", "P", "polar", "x"])
        tls_word = rng.choice(["TLS", "tls", "TL", "T", "NONE", "LS", '"T S"', "NNS"])
        tls = tls_word.strip('"').upper()[:3].ljust(3)
        rec["orient_kind"] = "E" if okind_word.upper()[0] == "E" else "P"
        rec["tls"] = tls
        lines += comment_lines()
        lines.append(" ".join(text(v) for v in centre + orient) + f" {okind_word} {tls_word}" + tail())
        codes = [rng.choice([0.0, 1.0, 11.0, -2.5]) for _ in range(6)]
        lines += comment_lines()
        lines.append(" ".join(text(v) for v in codes) + tail())
        rec.update(centre=centre, orient=orient, centre_mult=codes[:3], orient_mult=codes[3:])
        for letter, pos, count in (("T", 0, 6), ("L", 1, 6), ("S", 2, 9)):
            if tls[pos] != letter:
                continue
            values = [num(-0.1, 0.1, 5) for _ in range(count)]
            vcodes = [rng.choice([0.0, 1.0, 21.0]) for _ in range(count)]
            lines += comment_lines()
            lines.append(" ".join(f"{v:.5f}" for v in values) + tail())
            lines += comment_lines()
            lines.append(" ".join(text(v) for v in vcodes) + tail())
            rec[letter.lower()] = values
            rec[letter.lower() + "_mult"] = vcodes
    atoms = []
    has_connectivity = True
    for i in range(1, n + 1):
        label = rng.choice(["C", "O", "H", "N"]) + str(i)
        symbol = label[0] + rng.choice(["", "", "1"])
        if kind == "Z":
            triple = {1: [0, 0, 0], 2: [1, 0, 0], 3: rng.choice([[1, 2, 0], [2, 1, 0]])}.get(i)
            if triple is None:
                triple = rng.sample(range(1, i), 3)
            count = rng.choice([6, 7, 8]) if i > 2 else rng.choice([0, 1, 3, 6, 7, 8])
            if i == 2 and count < 4:
                triple_read = [0, 0, 0]
            else:
                triple_read = triple
        else:
            count = rng.randint(0, 8)
            triple_read = [rng.randint(0, n) for _ in range(3)]
        numbers = [num(-5, 5), num(0, 180, 3), num(-180, 180, 3)]
        numbers = numbers + [float(r) for r in triple_read] + [num(0.1, 3, 3), num(0.1, 1, 3)]
        used = numbers[:count]
        coords = [used[k] if k < count else 0.0 for k in range(3)]
        connect = [int(used[3 + k]) if 3 + k < count else 0 for k in range(3)]
        biso = used[6] if count >= 7 else 0.5
        occ = used[7] if count >= 8 else 1.0
        if kind == "Z" and i == 2 and connect == [0, 0, 0]:
            connect = [1, 0, 0]
        elif kind != "Z" and wrong_triple(connect, i):
            has_connectivity = False
        words = [text(v) if k >= 3 and k < 6 and False else text(v) for k, v in enumerate(used)]
        words = [str(int(v)) if 3 <= k < 6 else text(v) for k, v in enumerate(used)]
        vary = rng.random() < 0.4 and count > 0
        lines += comment_lines()
        lines.append(" " * rng.randint(0, 2) + f"{label} {symbol} " + " ".join(words) +
                     (" " + rng.choice(["VARY", "vary", "Vary"]) if vary else "") + tail())
        codes = [0.0] * 5
        if vary:
            ncodes = rng.choice([3, 5])
            codes = [rng.choice([0.0, 1.0, 31.0]) for _ in range(ncodes)] + [0.0] * (5 - ncodes)
            lines += comment_lines()
            lines.append(" ".join(text(v) for v in codes[:ncodes]) + tail())
        atoms.append({"label": label, "symbol": symbol, "coords": coords, "connect": connect, "biso": biso,
                      "occ": occ, "codes": codes})
    rec["atoms"] = atoms
    rec["has_connectivity"] = has_connectivity
    rec["start"] = first_line + len(lines) - 1
    return lines, rec


def malformed():
    """One block with one fault: lines, line-reader message, file-reader message, stop line."""
    fault = rng.choice(["words", "count0", "countx", "kind", "short", "nine", "codes4", "position", "ztriple",
                        "varyonly", "tensor", "none"])
    name = rng.choice(["bad", "worse"])
    head = [f"MOLE 2 {name} C"]
    atoms = ["A1 C 0 0 0", "A2 C 1.5 0 0"]
    instruction = "Instruction: MOLE[X] N_Atoms Molecule_Name Coordinates_Type, not found! "
    if fault == "words":
        lines = [f"MOLE 2 {name} C extra"] + atoms
        return lines, instruction, instruction.replace("not found!", "not found in file!"), 1
    if fault == "count0":
        lines = [f"MOLE 0 {name} C ! none"] + atoms
        msg = f"Error reading the number of atoms in a molecule: MOLE 0 {name} C"
        return lines, msg, msg, 1
    if fault == "countx":
        lines = [f"MOLE 2.5 {name} C"] + atoms
        msg = f"Error reading the number of atoms in a molecule: MOLE 2.5 {name} C"
        return lines, msg, msg, 1
    if fault == "kind":
        lines = [f"MOLE 2 {name} Q"] + atoms
        return lines, "Coordinates Type for Molecule Unknown! ", "Coordinates Type for Molecule Unknown! ", 1
    if fault == "short":
        lines = head + atoms[:1] + ["! the block ends here"]
        return lines, "Error reading Molecule information! ", "Error reading Molecule information! ", 4
    if fault == "nine":
        lines = head + ["A1 C 1 2 3 0 0 0 1 1 9"] + atoms[1:]
        msg = f"Error reading the atoms in the molecule: {name}"
        return lines, msg, msg, 2
    if fault == "codes4":
        lines = head + ["A1 C 1 2 3 VARY", "! codes follow", "1 1 1 1"] + atoms[1:]
        msg = f"Error reading the refinement codes of atoms in the molecule: {name}"
        return lines, msg, msg, 4
    if fault == "position":
        lines = [f"MOLEX 2 {name} C", "0 0 0 10 20 30 P"] + atoms
        msg = f"Error reading the position and angles of the molecule: {name}"
        return lines, msg, msg, 2
    if fault == "ztriple":
        lines = [f"MOLE 3 {name} Z", "A1 C", "A2 C 1.5", "A3 C 1.5 109.5 0 1 0 0"]
        msg = "The Z-matrix connectivity is wrong: 1.5 109.5 0 1 0 0"
        return lines, msg, msg, 4
    if fault == "varyonly":
        lines = head + ["A1 C vArY"] + atoms[1:]
        return lines, "Error reading Molecule information (II)! ", "Error reading Molecule information (II)! ", 2
    if fault == "tensor":
        lines = [f"MOLEX 2 {name} C", "0 0 0 10 20 30 P T", "0 0 0 0 0 0", "0.1 0.2 0.3"] + atoms
        msg = f"Error reading the tensor T of the molecule: {name}"
        return lines, msg, msg, 4
    lines = ["no keyword here", "ATOM C 0 0 0"]
    return lines, "Not found Molecule", "Molecule not found in file! ", 3


def main():
    out = ["# Random molecule blocks and malformed variants, made by scripts/make_molecule_block_fixtures.py"]
    for case in range(60):
        lines, recs = [], []
        for _ in range(rng.randint(1, 3)):
            if rng.random() < 0.3:
                lines.append(rng.choice(["title of the file", "", "CELL 5 6 7 90 90 90"]))
            block, rec = good_block(len(lines) + 1 + sum(1 for _ in []))
            # good_block counted from its own first line: comment lines before the header included.
            rec["start"] = len(lines) + len(block)
            lines += block
            recs.append(rec)
        out.append(f"CASE good{case}")
        out += ["LINE " + l for l in lines]
        out += ["EXPECT " + json.dumps(r, separators=(",", ":")) for r in recs]
        out.append("END")
    for case in range(40):
        lines, msg, file_msg, stop = malformed()
        out.append(f"CASE bad{case}")
        out += ["LINE " + l for l in lines]
        out.append("EXPECT " + json.dumps({"error": msg.rstrip(), "file_error": file_msg.rstrip(), "start": stop},
                                          separators=(",", ":")))
        out.append("END")
    OUT.write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
