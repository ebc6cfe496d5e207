#!/usr/bin/python3
"""Writes tests/lodsen/fixtures/automatic_symmetry.txt: for every setting cctbx lists, what the
phase symmetry page's automatic mode must show for its symbol.

Source: cctbx sgtbx.space_group_symbol_iterator (every tabulated setting), its Hall symbol and
universal Hermann-Mauguin symbol; space_group.is_centric(), order_z() (the general
multiplicity), order_p() (without the centring translations), is_origin_centric() and
laue_group_type(). The operators a phase keeps are order_p(), halved for a group centric at
the origin (the inversion gives the other half). The Laue class is given as its number in the page's list
("-1" 1 ... "m3m" 14): the rhombohedral groups in rhombohedral axes (an R reference symbol,
no R centring in the setting) take "-3 R" and "-3m R"; in hexagonal axes (R centring) they take
"-3" and "-3m1", their 2-fold or mirror standing across a; the other trigonal -3m groups take
"-3m1" or "-31m" by the reference symbol, whose 2-fold or mirror stands in its third place
("P -3 m 1") or its fourth ("P -3 1 m").

Line format: <hall> | <universal HM symbol> | <centric 0/1> | <Laue number> | <order_z> | <kept operators>
Run: /usr/bin/python3 scripts/make_lodsen_symmetry_fixture.py
"""
import os

from cctbx import sgtbx

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "lodsen", "fixtures", "automatic_symmetry.txt")

LIST = ["-1", "2/m", "mmm", "4/m", "4/mmm", "-3 R", "-3m R", "-3", "-3m1", "-31m", "6/m", "6/mmm", "m3", "m3m"]
CCTBX = {"-1": "-1", "2/m": "2/m", "mmm": "mmm", "4/m": "4/m", "4/mmm": "4/mmm", "-3": "-3", "6/m": "6/m",
         "6/mmm": "6/mmm", "m-3": "m3", "m-3m": "m3m"}


def laue_number(group):
    laue = group.laue_group_type()
    reference = sgtbx.space_group_info(group=group).reference_setting().type().lookup_symbol()
    hexagonal_axes = group.conventional_centring_type_symbol() == "R"
    rhombohedral = reference.startswith("R") and not hexagonal_axes
    if laue == "-3":
        return LIST.index("-3 R" if rhombohedral else "-3") + 1
    if laue == "-3m":
        if rhombohedral:
            return LIST.index("-3m R") + 1
        words = reference.split()
        return LIST.index("-3m1" if hexagonal_axes or words[3] == "1" else "-31m") + 1
    return LIST.index(CCTBX[laue]) + 1


def main():
    lines = []
    for s in sgtbx.space_group_symbol_iterator():
        hall = s.hall().strip()
        group = sgtbx.space_group(hall)
        kept = group.order_p() // (2 if group.is_origin_centric() else 1)
        lines.append("%s | %s | %d | %d | %d | %d" % (hall, s.universal_hermann_mauguin(), 1 if group.is_centric() else 0,
                                                      laue_number(group), group.order_z(), kept))
    with open(OUT, "w") as f:
        f.write("".join(line + "\n" for line in lines))


if __name__ == "__main__":
    main()
