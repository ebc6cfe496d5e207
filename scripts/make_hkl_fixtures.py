#!/usr/bin/python3
"""Writes the reflection fixtures of tests/crystal/ from cctbx (run by hand):

    /usr/bin/python3 scripts/make_hkl_fixtures.py

Every one of the 530 Hall settings of cctbx.sgtbx.space_group_symbol_iterator() is described by
cctbx.sgtbx.space_group (absences, multiplicities) and cctbx.miller.build_set (unique sets):

  hkl_absences.txt  one line per setting:
      hall | number axis absent mult_friedel mult_anomalous hash
        number          sgtbx space_group_symbols.number()
        axis            unique axis a, b or c of a monoclinic setting (the axis of its 2-fold
                        rotation part, read from space_group.smx()), "-" otherwise
        absent          count of h with 1 <= max|h_i| <= 6 that space_group.is_sys_absent(h)
        mult_friedel    sum over those h of space_group.multiplicity(h, anomalous_flag=False)
        mult_anomalous  sum of space_group.multiplicity(h, anomalous_flag=True)
        hash            FNV-1a 64 over the bytes (absent, mult_friedel, mult_anomalous) of each h,
                        h from -6 to 6 outermost, then k, then l innermost, 0 0 0 left out

  hkl_powder.txt    one line per setting:
      hall | a b c alpha beta gamma d_min n_friedel sum_friedel n_anomalous sum_anomalous
        cell            a cell of the setting's crystal family (rhombohedral axes for the ":R"
                        settings), float32-representable
        d_min           1.0 angstrom, lowered by steps of 0.001 until no reflection of the cell
                        has |d - d_min| < 1e-4 (so single precision cannot move one across)
        n, sum          miller.build_set(anomalous_flag=False or True, d_min).size() and the sum
                        of its multiplicities(); build_set leaves systematic absences out

  hkl_lists.txt     full unique sets of a few settings: a line "G hall | a b c alpha beta
                    gamma d_min", then one line per reflection "key_h key_k key_l mult d",
                    where key is the largest (lexicographic) member of the reflection's set
                    of equivalents under the Laue group (the rotations of
                    space_group.build_derived_laue_group().all_ops()) and d is unit_cell.d(h)
"""

from pathlib import Path

import numpy as np
from cctbx import crystal, miller, sgtbx, uctbx

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests/crystal/fixtures"
HMAX = 6

CELLS = {
    "Triclinic": (6.13, 7.27, 8.41, 83.3, 97.7, 104.1),
    "Monoclinic_a": (6.13, 7.27, 8.41, 103.7, 90.0, 90.0),
    "Monoclinic_b": (6.13, 7.27, 8.41, 90.0, 103.7, 90.0),
    "Monoclinic_c": (6.13, 7.27, 8.41, 90.0, 90.0, 103.7),
    "Orthorhombic": (6.13, 7.27, 8.41, 90.0, 90.0, 90.0),
    "Tetragonal": (6.13, 6.13, 8.41, 90.0, 90.0, 90.0),
    "Hexagonal": (6.13, 6.13, 8.41, 90.0, 90.0, 120.0),
    "Rhombohedral": (6.33, 6.33, 6.33, 71.3, 71.3, 71.3),
    "Cubic": (7.27, 7.27, 7.27, 90.0, 90.0, 90.0),
}

LISTS = [" P 2yb", "-P 2ybc", "-F 4 2 3", "-R 3 2\"", "-P 3*", "-P 6c 2c", "-I 4ad", "-P 3 2", " P 4nw 2abw",
         " P 3", " P 2x", "-C 2x"]


def f32(x):
    return float(np.float32(x))


def unique_axis(sg):
    for op in sg.smx():
        r = np.array(op.r().as_double()).reshape(3, 3)
        if abs(np.trace(r)) == 1 and abs(round(np.linalg.det(r))) == 1:
            proper = r * round(np.linalg.det(r))
            for i in range(3):
                if proper[i, i] == 1:
                    return "abc"[i]
    return "-"


def family(symbol, sg):
    system = sg.crystal_system()
    if system == "Monoclinic":
        return "Monoclinic_" + unique_axis(sg)
    if system in ("Trigonal", "Hexagonal"):
        return "Rhombohedral" if symbol.extension() == "R" else "Hexagonal"
    return system


def fnv(data):
    h = 0xcbf29ce484222325
    for b in data:
        h ^= b
        h = (h * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


def absences_line(hall, number, sg):
    absent = mf = ma = 0
    data = bytearray()
    rng = range(-HMAX, HMAX + 1)
    for h in rng:
        for k in rng:
            for l in rng:
                if h == k == l == 0:
                    continue
                a = 1 if sg.is_sys_absent((h, k, l)) else 0
                f = sg.multiplicity((h, k, l), False)
                n = sg.multiplicity((h, k, l), True)
                absent += a
                mf += f
                ma += n
                data += bytes((a, f, n))
    axis = unique_axis(sg) if sg.crystal_system() == "Monoclinic" else "-"
    return f"{hall} | {number} {axis} {absent} {mf} {ma} {fnv(data):016x}"


def safe_d_min(cs):
    d_min = 1.0
    while True:
        near = miller.build_set(cs, anomalous_flag=True, d_min=d_min * 0.99)
        d = np.array(near.expand_to_p1().d_spacings().data())
        if not np.any(np.abs(d - d_min) < 1e-4):
            return d_min
        d_min = round(d_min - 0.001, 3)


def cell_text(params, d_min):
    return " ".join(f"{p:.9g}" for p in params) + f" {d_min:.9g}"


def main():
    symbols = list(sgtbx.space_group_symbol_iterator())
    assert len(symbols) == 530
    absences, powder, lists = [], [], []
    for symbol in symbols:
        hall = symbol.hall().strip()
        sg = sgtbx.space_group(symbol.hall())
        absences.append(absences_line(hall, symbol.number(), sg))
        params = tuple(f32(p) for p in CELLS[family(symbol, sg)])
        cs = crystal.symmetry(unit_cell=uctbx.unit_cell(params), space_group=sg)
        d_min = safe_d_min(cs)
        counts = []
        for anomalous in (False, True):
            ms = miller.build_set(cs, anomalous_flag=anomalous, d_min=d_min)
            counts += [ms.size(), int(sum(ms.multiplicities().data()))]
        powder.append(f"{hall} | {cell_text(params, d_min)} " + " ".join(str(c) for c in counts))
        if symbol.hall() in LISTS:
            rotations = {tuple(int(round(x)) for x in op.r().as_double()) for op in sg.build_derived_laue_group().all_ops()}
            ms = miller.build_set(cs, anomalous_flag=False, d_min=d_min)
            lists.append(f"G {hall} | {cell_text(params, d_min)}")
            for h, m in zip(ms.indices(), ms.multiplicities().data()):
                key = max(tuple(sum(h[i] * r[3 * i + j] for i in range(3)) for j in range(3)) for r in rotations)
                lists.append(f"{key[0]} {key[1]} {key[2]} {m} {cs.unit_cell().d(h):.7f}")
    assert len(lists) > len(LISTS)
    head = "# Written by scripts/make_hkl_fixtures.py from cctbx (see the script for every column).\n"
    (FIXTURES / "hkl_absences.txt").write_text(
        head + "# hall | number axis absent mult_friedel mult_anomalous fnv64(|h|<=6)\n" + "\n".join(absences) + "\n")
    (FIXTURES / "hkl_powder.txt").write_text(
        head + "# hall | a b c alpha beta gamma d_min n_friedel sum_friedel n_anomalous sum_anomalous\n" +
        "\n".join(powder) + "\n")
    (FIXTURES / "hkl_lists.txt").write_text(
        head + "# G hall | cell d_min, then per reflection: largest equivalent, mult, d\n" + "\n".join(lists) + "\n")


if __name__ == "__main__":
    main()
