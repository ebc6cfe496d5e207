#!/usr/bin/python3
"""Writes the space-group reference fixtures of tests/symview/ (run by hand):

    /usr/bin/python3 scripts/make_symview_fixtures.py

Every source is cctbx (sgtbx) on this machine, numpy for the orbits. Translations and centring
vectors are written in 24ths, reduced into [0, 24).
  groups.txt     one line per setting of sgtbx.space_group_symbol_iterator() (every IT number):
      number hall laue point_group order_z order_p centric | centrings | operators
        hall          hall() with blanks as "_"; the group is space_group(hall)
        laue, point   laue_group_type(), point_group_type()
        order_z/p     order_z(), order_p(); centric is_centric()
        centrings     the centring translations as x,y,z texts, ";" between
        operators     all_ops() as x,y,z texts, ";" between
  wyckoff.txt    for a table of groups: "G hall" then per position "letter multiplicity x y z"
      (wyckoff_table(), position.letter(), multiplicity(), special_op() applied to (0.13,0.27,0.41)
      for a representative), the general position (the first) left out.
  orbits.txt     "G hall x y z count" then the distinct images of the point under all_ops,
      x' = R x + t mod 1, by numpy, in the order met.
  settings.txt   "S hall setting" then "O" lines: the group in the new setting, cctbx
      change_basis(change_of_basis_op) of the inverse of "axes;origin" read as new basis and shift;
      "R hall setting" for a setting cctbx refuses (a rotation not integral in the new basis).
  generators.txt "G hall" then the generators of any_generator_set().non_primitive_generators
      plus the centring translations as x,y,z texts, one line.
"""
import os
import re
from fractions import Fraction

import numpy as np
from cctbx import sgtbx

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "symview", "fixtures")

WYCKOFF_GROUPS = ["-P 1", "-P 2ybc", "P 2 2", "-P 4 2 3", "-F 4 2 3", "-I 4bd 2", "-R 3", "-P 6c 2c", "F 4d 2 3 -1d"]
ORBIT_POINTS = [("-P 1", (0.0, 0.0, 0.0)), ("-P 2ybc", (0.1, 0.2, 0.3)), ("-P 2ybc", (0.0, 0.5, 0.0)),
                ("-F 4 2 3", (0.1, 0.2, 0.3)), ("-F 4 2 3", (0.25, 0.25, 0.25)), ("P 6c", (1 / 3, 2 / 3, 0.1)),
                ("-I 4bd 2", (0.0, 0.25, 0.125))]
SETTINGS = [("-P 2ybc", "-b,a,c;0,0,1/2"), ("P 2 2", "-b,a,c;0,0,1/2"), ("P 3", "a,b,c;1/3,2/3,0"),
            ("-I 4 2", "a,b,c;1/3,1/3,1/3"),
            # R -3 c: its hexagonal cell doubled along c, and its hexagonal cell from its rhombohedral one.
            ("-R 3 2\"c", "a,b,2c;0,0,0"), ("-P 3* 2n", "a-b,b-c,a+b+c;0,0,0")]
# Settings no group of these keeps: a rotation of the group is not integral in the new basis.
REFUSED_SETTINGS = [("-R 3 2\"c", "2a,b,c;0,0,0"), ("-R 3 2\"c", "a-b,b-c,a+b+c;0,0,0")]
GENERATOR_GROUPS = ["-P 2ybc", "-P 4 2 3", "-F 4 2 3", "-I 4bd 2", "P 6c", "R 3 -2\"", "-R 3 2\""]


def op_line(op):
    r = op.r().as_double()
    t = [int(round(x * 24)) % 24 for x in op.t().as_double()]
    return " ".join(str(int(x)) for x in r) + " " + " ".join(str(x) for x in t)


def vec24(v):
    return " ".join(str(int(round(x * 24)) % 24) for x in v)


def groups():
    lines = ["# number hall laue point order_z order_p centric | centring vectors | operators"]
    for symbols in sgtbx.space_group_symbol_iterator():
        g = sgtbx.space_group(symbols.hall())
        hall = symbols.hall().strip().replace(" ", "_")
        centrings = ";".join(sgtbx.rt_mx(g(i, 0, 0).t()).as_xyz() for i in range(g.n_ltr()))
        ops = ";".join(op.as_xyz() for op in g.all_ops())
        lines.append(f"{symbols.number()} {hall} {g.laue_group_type()} {g.point_group_type()} {g.order_z()} "
                     f"{g.order_p()} {int(g.is_centric())} | {centrings} | {ops}")
    return lines


def wyckoff():
    lines = ["# G hall / letter multiplicity x y z of a representative"]
    for hall in WYCKOFF_GROUPS:
        info = sgtbx.space_group_info("Hall: " + hall)
        lines.append("G " + hall)
        table = info.wyckoff_table()
        for i in range(1, table.size()):
            p = table.position(i)
            x = p.special_op() * (0.13, 0.27, 0.41)
            lines.append(f"{p.letter()} {p.multiplicity()} " + " ".join(f"{c % 1.0:.6f}" for c in x))
    return lines


def orbits():
    lines = ["# G hall x y z count / images"]
    for hall, x in ORBIT_POINTS:
        g = sgtbx.space_group(hall)
        images = []
        for op in g.all_ops():
            r = np.array(op.r().as_double()).reshape(3, 3)
            t = np.array(op.t().as_double())
            y = (r @ np.array(x) + t) % 1.0
            y[np.abs(y - 1.0) < 1e-5] = 0.0
            if not any(np.all(np.abs(((y - z) + 0.5) % 1.0 - 0.5) < 1e-4) for z in images):
                images.append(y)
        lines.append(f"G {hall.replace(' ', '_')} {x[0]:.6f} {x[1]:.6f} {x[2]:.6f} {len(images)}")
        for y in images:
            lines.append(" ".join(f"{c:.6f}" for c in y))
    return lines


def setting_change(setting):
    """cctbx's change of basis for a Setting field's "axes;origin": the new basis vectors in the
    old ones (the columns of P) and the new origin in old coordinates, x_old = P x_new + p; cctbx's
    change of basis is its inverse."""
    axes, origin = setting.split(";")
    axes = re.sub(r"(\d)([abc])", r"\1*\2", axes)
    unit = {"a": np.array([1, 0, 0]), "b": np.array([0, 1, 0]), "c": np.array([0, 0, 1])}
    p_mat = np.array([eval(v, {}, unit) for v in axes.split(",")]).T
    shift = [Fraction(v) for v in origin.split(",")]
    # Denominators that hold the inverse of a supercell's basis (determinant 2, 3, 4 or 8).
    m = sgtbx.rt_mx(sgtbx.rot_mx([int(v) * 24 for v in p_mat.flatten()], 24),
                    sgtbx.tr_vec([int(v * 144) for v in shift], 144))
    return sgtbx.change_of_basis_op(m.inverse())


def settings():
    lines = ["# S hall setting / O ops of the group in the new setting"]
    for hall, setting in SETTINGS:
        g = sgtbx.space_group(hall).change_basis(setting_change(setting))
        lines.append(f"S {hall.replace(' ', '_')} {setting}")
        for op in g.all_ops():
            lines.append("O " + op_line(op))
    for hall, setting in REFUSED_SETTINGS:
        try:
            sgtbx.space_group(hall).change_basis(setting_change(setting))
        except RuntimeError:
            pass
        else:
            raise AssertionError(f"cctbx takes {setting} for {hall}")
        # The reason, by numpy: a rotation of the group that P^-1 R P leaves fractional.
        axes = re.sub(r"(\d)([abc])", r"\1*\2", setting.split(";")[0])
        unit = {"a": np.array([1, 0, 0]), "b": np.array([0, 1, 0]), "c": np.array([0, 0, 1])}
        p_mat = np.array([eval(v, {}, unit) for v in axes.split(",")]).T
        rotations = [np.linalg.inv(p_mat) @ np.array(op.r().as_double()).reshape(3, 3) @ p_mat
                     for op in sgtbx.space_group(hall).all_ops()]
        assert any(not np.allclose(r, np.round(r)) for r in rotations), (hall, setting)
        lines.append(f"R {hall.replace(' ', '_')} {setting}")
    return lines


def generators():
    lines = ["# G hall / generators; separated"]
    for hall in GENERATOR_GROUPS:
        g = sgtbx.space_group(hall)
        gs = sgtbx.any_generator_set(g)
        gens = [op.as_xyz() for op in gs.non_primitive_generators]
        gens += [sgtbx.rt_mx(g(i, 0, 0).t()).as_xyz() for i in range(1, g.n_ltr())]
        lines.append("G " + hall.replace(" ", "_"))
        lines.append(";".join(gens))
    return lines


def write(name, lines):
    with open(os.path.join(OUT, name), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    write("groups.txt", groups())
    write("wyckoff.txt", wyckoff())
    write("orbits.txt", orbits())
    write("settings.txt", settings())
    write("generators.txt", generators())


if __name__ == "__main__":
    main()
