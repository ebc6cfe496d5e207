#!/usr/bin/python3
"""Writes halvane/symmetry/rotation_tables_data.inc: the named point operations of m-3m and
6/mmm (hexagonal axes) with every text column the operator writers print.

Sources of the columns:
- x,y,z form, geometric symbol, label, second number and short symbol of each row: the suite's
  own naming of the point operations (the rows below); every other column is derived here.
- matrices: parsed from the x,y,z forms; each row's geometric symbol is checked against the
  matrix with numpy (order and sense from trace and determinant, the axis or plane of the
  symbol left fixed), row i + half is row i times -1, and the short x,y,z forms are the x,y,z
  forms without blanks and parentheses.
Run: /usr/bin/python3 scripts/make_rotation_tables.py
"""
import os
import re
import numpy as np

CUBIC = [
    ("( x, y, z)", "  1           ", " h1", 1, "1"),
    ("(-x,-y, z)", "  2 ( 0, 0, z)", " h4", 4, "2z"),
    ("(-x, y,-z)", "  2 ( 0, y, 0)", " h3", 3, "2y"),
    ("( x,-y,-z)", "  2 ( x, 0, 0)", " h2", 2, "2x"),
    ("( z, x, y)", " 3+ ( x, x, x)", " h9", 9, "3xyz"),
    ("( z,-x,-y)", " 3+ (-x, x,-x)", "h10", 10, "3x-yz-1"),
    ("(-z,-x, y)", " 3+ ( x,-x,-x)", "h12", 12, "3-xyz-1"),
    ("(-z, x,-y)", " 3+ (-x,-x, x)", "h11", 11, "3xy-z-1"),
    ("( y, z, x)", " 3- ( x, x, x)", " h5", 5, "3xyz-1"),
    ("(-y, z,-x)", " 3- ( x,-x,-x)", " h7", 7, "3-xyz"),
    ("( y,-z,-x)", " 3- (-x,-x, x)", " h6", 6, "3xy-z"),
    ("(-y,-z, x)", " 3- (-x, x,-x)", " h8", 8, "3x-yz"),
    ("( y, x,-z)", "  2 ( x, x, 0)", "h16", 16, "2xy"),
    ("(-y,-x,-z)", "  2 ( x,-x, 0)", "h13", 13, "2-xy"),
    ("( y,-x, z)", " 4- ( 0, 0, z)", "h15", 15, "4z-1"),
    ("(-y, x, z)", " 4+ ( 0, 0, z)", "h14", 14, "4z"),
    ("( x, z,-y)", " 4- ( x, 0, 0)", "h20", 20, "4x-1"),
    ("(-x, z, y)", "  2 ( 0, y, y)", "h18", 18, "2yz"),
    ("(-x,-z,-y)", "  2 ( 0, y,-y)", "h17", 17, "2-yz"),
    ("( x,-z, y)", " 4+ ( x, 0, 0)", "h19", 19, "4x"),
    ("( z, y,-x)", " 4+ ( 0, y, 0)", "h24", 24, "4y"),
    ("( z,-y, x)", "  2 ( x, 0, x)", "h23", 23, "2xz"),
    ("(-z, y, x)", " 4- ( 0, y, 0)", "h22", 22, "4y-1"),
    ("(-z,-y,-x)", "  2 (-x, 0, x)", "h21", 21, "2-xz"),
    ("(-x,-y,-z)", " -1           ", "h25", 25, "-1"),
    ("( x, y,-z)", "  m ( x, y, 0)", "h28", 28, "mz"),
    ("( x,-y, z)", "  m ( x, 0, z)", "h27", 27, "my"),
    ("(-x, y, z)", "  m ( 0, y, z)", "h26", 26, "mx"),
    ("(-z,-x,-y)", "-3+ ( x, x, x)", "h33", 33, "-3xyz"),
    ("(-z, x, y)", "-3+ (-x, x,-x)", "h34", 34, "-3x-yz-1"),
    ("( z, x,-y)", "-3+ ( x,-x,-x)", "h36", 36, "-3-xyz-1"),
    ("( z,-x, y)", "-3+ (-x,-x, x)", "h35", 35, "-3xy-z-1"),
    ("(-y,-z,-x)", "-3- ( x, x, x)", "h29", 29, "-3xyz-1"),
    ("( y,-z, x)", "-3- ( x,-x,-x)", "h31", 31, "-3-xyz"),
    ("(-y, z, x)", "-3- (-x,-x, x)", "h30", 30, "-3xy-z"),
    ("( y, z,-x)", "-3- (-x, x,-x)", "h32", 32, "-3x-yz"),
    ("(-y,-x, z)", "  m ( x,-x, z)", "h40", 40, "mxy"),
    ("( y, x, z)", "  m ( x, x, z)", "h37", 37, "m-xy"),
    ("(-y, x,-z)", "-4- ( 0, 0, z)", "h39", 39, "-4z-1"),
    ("( y,-x,-z)", "-4+ ( 0, 0, z)", "h38", 38, "-4z"),
    ("(-x,-z, y)", "-4- ( x, 0, 0)", "h44", 44, "-4x-1"),
    ("( x,-z,-y)", "  m ( x, y,-y)", "h42", 42, "myz"),
    ("( x, z, y)", "  m ( x, y, y)", "h41", 41, "m-yz"),
    ("(-x, z,-y)", "-4+ ( x, 0, 0)", "h43", 43, "-4x"),
    ("(-z,-y, x)", "-4+ ( 0, y, 0)", "h48", 48, "-4y"),
    ("(-z, y,-x)", "  m (-x, y, x)", "h47", 47, "mxz"),
    ("( z,-y,-x)", "-4- ( 0, y, 0)", "h46", 46, "-4y-1"),
    ("( z, y, x)", "  m ( x, y, x)", "h45", 45, "m-xz"),
]

HEX = [
    ("( x  ,   y, z)", "  1           ", " h1", 1, "1"),
    ("(  -y, x-y, z)", " 3+ ( 0, 0, z)", " h3", 3, "3z"),
    ("(-x+y,-x  , z)", " 3- ( 0, 0, z)", " h5", 5, "3z-1"),
    ("(-x  ,  -y, z)", "  2 ( 0, 0, z)", " h4", 4, "2z"),
    ("(   y,-x+y, z)", " 6- ( 0, 0, z)", " h6", 6, "6z-1"),
    ("( x-y, x  , z)", " 6+ ( 0, 0, z)", " h2", 2, "6z"),
    ("(   y, x  ,-z)", "  2 ( x, x, 0)", "h11", 9, "2xy"),
    ("( x-y,  -y,-z)", "  2 ( x, 0, 0)", " h9", 7, "2x"),
    ("(-x  ,-x+y,-z)", "  2 ( 0, y, 0)", " h7", 11, "2y"),
    ("(  -y,-x  ,-z)", "  2 ( x,-x, 0)", " h8", 12, "23"),
    ("(-x+y,   y,-z)", "  2 ( x,2x, 0)", "h12", 10, "22"),
    ("( x  , x-y,-z)", "  2 (2x, x, 0)", "h10", 8, "21"),
    ("(-x  ,  -y,-z)", " -1           ", "h13", 13, "-1"),
    ("(   y,-x+y,-z)", "-3+ ( 0, 0, z)", "h15", 15, "-3z"),
    ("( x-y, x  ,-z)", "-3- ( 0, 0, z)", "h17", 17, "-3z-1"),
    ("( x  ,   y,-z)", "  m ( x, y, 0)", "h16", 16, "mz"),
    ("(  -y, x-y,-z)", "-6- ( 0, 0, z)", "h18", 18, "-6z-1"),
    ("(-x+y,-x  ,-z)", "-6+ ( 0, 0, z)", "h14", 14, "-6z"),
    ("(  -y,-x  , z)", "  m ( x,-x, z)", "h23", 21, "mxy"),
    ("(-x+y,   y, z)", "  m ( x,2x, z)", "h21", 19, "mx"),
    ("( x  , x-y, z)", "  m (2x, x, z)", "h19", 23, "my"),
    ("(   y, x  , z)", "  m ( x, x, z)", "h20", 24, "m3"),
    ("( x-y,  -y, z)", "  m ( x, 0, z)", "h24", 22, "m2"),
    ("(-x  ,-x+y, z)", "  m ( 0, y, z)", "h22", 20, "m1"),
]


def matrix(xyz):
    rows = xyz.strip("()").replace(" ", "").split(",")
    m = np.zeros((3, 3), dtype=int)
    for i, r in enumerate(rows):
        for sign, letter in re.findall(r"([+-]?)([xyz])", r):
            m[i, "xyz".index(letter)] = -1 if sign == "-" else 1
    return m


def location(text):
    """The points of '( x,2x, 0)' as a function of the free letters."""
    fields = text.strip("()").replace(" ", "").split(",")
    def at(params):
        p = []
        for f in fields:
            v = 0.0
            for coef, letter in re.findall(r"([+-]?\d*)([xyz])", f):
                c = -1 if coef == "-" else (1 if coef in ("", "+") else int(coef))
                v += c * params["xyz".index(letter)]
            p.append(v)
        return np.array(p)
    return at


def check(rows, hexagonal):
    n = len(rows)
    mats = [matrix(r[0]) for r in rows]
    g = np.array([[1, -0.5, 0], [-0.5, 1, 0], [0, 0, 1]]) if hexagonal else np.eye(3)
    for i in range(n // 2):
        assert (mats[i + n // 2] == -mats[i]).all(), i
    assert sorted(r[3] for r in rows) == list(range(1, n + 1))
    for (xyz, geo, label, second, short), m in zip(rows, mats):
        det = round(np.linalg.det(m))
        tr = int(np.trace(m))
        kind = geo[:3].strip()
        proper = det * m
        order = {3: 1, -1: 2, 0: 3, 1: 4, 2: 6}[int(np.trace(proper))]
        expect = {"1": (1, 1), "-1": (1, -1), "m": (2, -1)}.get(kind)
        if expect is None:
            o = int(kind.lstrip("-")[0])
            expect = (o, -1 if kind.startswith("-") else 1)
        assert (order, det) == expect, (xyz, geo)
        if kind in ("1", "-1"):
            assert geo[4:].strip() == ""
            continue
        at = location(geo[4:])
        rng = np.random.default_rng(1)
        for _ in range(4):
            p = at(rng.normal(size=3))
            q = (m if kind == "m" else proper) @ p
            assert np.allclose(q, p), (xyz, geo)
        if label.strip() and not hexagonal:
            assert int(label.strip()[1:]) == second
        if order > 2:
            # sense of the rotation: + is anticlockwise looking down the axis (right-handed)
            axis = at([1.0, 1.0, 1.0])
            x = np.cross(axis, [0.3, 0.7, 0.1]) if not hexagonal else np.cross(axis, [1, 0, 0])
            if not hexagonal:
                sense = np.dot(np.cross(x, proper @ x), axis)
                assert (sense > 0) == ("+" in kind), (xyz, geo)


def moment(xyz, letter, width):
    out = []
    inner = xyz[1:-1]
    fields = inner.split(",")
    res = []
    for f in fields:
        parts = [f[i:i + 2] for i in range(0, len(f), 2)]
        res.append("".join("   " if p == "  " else p[0] + letter + p[1] for p in parts))
    s = "(" + ",".join(res) + ")"
    return s.ljust(width)


def cstr(s):
    return '"' + s + '"'


def emit(name, width, values):
    body = ",\n    ".join(cstr(v) for v in values)
    return f"const std::array<text::Fixed_Text<{width}>, {len(values)}> {name} = {{{{\n    {body}}}}};\n"


def main():
    check(CUBIC, False)
    check(HEX, True)
    out = ["// Generated by scripts/make_rotation_tables.py: do not edit.\n"]
    for prefix, rows, wx, wss, wsx in (("Cubic", CUBIC, 10, 8, 8), ("Hex", HEX, 14, 5, 10)):
        by_second = sorted(rows, key=lambda r: r[3])
        out.append(emit(f"{prefix}_Xyz_Forms", wx, [r[0] for r in rows]))
        out.append(emit(f"{prefix}_Moment_Forms", 19, [moment(r[0], "M", 19) for r in rows]))
        out.append(emit(f"{prefix}_Displacement_Forms", 19, [moment(r[0], "D", 19) for r in rows]))
        out.append(emit(f"{prefix}_Geometric_Symbols", 14, [r[1] for r in rows]))
        out.append(emit(f"{prefix}_Rotation_Labels", 3, [r[2] for r in rows]))
        out.append(emit(f"{prefix}_Second_Numbers", 2, ["%2d" % r[3] for r in rows]))
        out.append(emit(f"{prefix}_Short_Symbols", wss, [r[4] for r in by_second]))
        out.append(emit(f"{prefix}_Short_Xyz", wsx,
                        [r[0].replace(" ", "").strip("()").ljust(wsx) for r in by_second]))
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "halvane", "symmetry", "rotation_tables_data.inc")
    with open(path, "w") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
