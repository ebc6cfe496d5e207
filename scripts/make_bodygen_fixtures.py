#!/usr/bin/python3
"""Writes tests/bodygen/fixtures: the SO4 group of PbSO4 as kvf inputs and its reference geometry.

Sources, column by column:
- cell and sites: ../shared/data/pbso4/PbSO4-Wyckoff.cif, read by a plain loop parse here (numpy)
  and again by gemmi (gemmi.read_small_structure) as a second reader; the two must agree;
- O3' is O3 under the CIF's operator 3 (x, 1/2-y, z);
- Cartesian frame: x along a, y in the ab plane (numpy from the six parameters);
- internal Cartesian coordinates: the frame z // O1-S, x in the plane (O1-S, O2-S) on the side
  of O2, y = z cross x (numpy);
- Z-matrix input: distances, bond angles and torsions (IUPAC sign) from the Cartesian
  positions (numpy).
Run with /usr/bin/python3 (numpy and gemmi from Debian).
"""
import os
import sys

import gemmi
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
CIF = os.path.join(HERE, "..", "..", "shared", "data", "pbso4", "PbSO4-Wyckoff.cif")
OUT = os.path.join(HERE, "..", "tests", "bodygen", "fixtures")
NAMES = ["S", "O1", "O2", "O3"]


def loop_parse(path):
    cell, sites, in_atoms, cols = {}, {}, False, []
    for raw in open(path):
        line = raw.split("#")[0].strip()
        if line.startswith("_cell_length_") or line.startswith("_cell_angle_"):
            k, v = line.split()[:2]
            cell[k] = float(v)
        elif line.startswith("loop_"):
            in_atoms, cols = False, []
        elif line.startswith("_atom_site_"):
            cols.append(line)
            in_atoms = True
        elif in_atoms and line and not line.startswith("_"):
            w = line.split()
            if len(w) == len(cols):
                d = dict(zip(cols, w))
                sites[d["_atom_site_label"]] = np.array(
                    [float(d["_atom_site_fract_" + c]) for c in "xyz"])
    lengths = [cell["_cell_length_" + c] for c in "abc"]
    angles = [cell["_cell_angle_" + c] for c in ("alpha", "beta", "gamma")]
    return lengths, angles, sites


def orth_matrix(lengths, angles):
    a, b, c = lengths
    al, be, ga = np.radians(angles)
    cx = np.cos(be)
    cy = (np.cos(al) - np.cos(be) * np.cos(ga)) / np.sin(ga)
    cz = np.sqrt(1.0 - cx * cx - cy * cy)
    return np.array([[a, b * np.cos(ga), c * cx], [0.0, b * np.sin(ga), c * cy], [0.0, 0.0, c * cz]])


def angle(a, o, b):
    u, v = a - o, b - o
    return np.degrees(np.arccos(np.dot(u, v) / np.linalg.norm(u) / np.linalg.norm(v)))


def torsion(p0, p1, p2, p3):
    b0, b1, b2 = p0 - p1, p2 - p1, p3 - p2
    b1 = b1 / np.linalg.norm(b1)
    v, w = b0 - np.dot(b0, b1) * b1, b2 - np.dot(b2, b1) * b1
    return np.degrees(np.arctan2(np.dot(np.cross(b1, v), w), np.dot(v, w)))


def main():
    lengths, angles, sites = loop_parse(CIF)
    st = gemmi.read_small_structure(CIF)
    g = {s.label: np.array([s.fract.x, s.fract.y, s.fract.z]) for s in st.sites}
    assert np.allclose([st.cell.a, st.cell.b, st.cell.c], lengths)
    assert np.allclose([st.cell.alpha, st.cell.beta, st.cell.gamma], angles)
    for n in NAMES:
        assert np.allclose(g[n], sites[n]), n

    labels = ["S", "O1", "O2", "O3", "O3b"]
    f = [sites["S"], sites["O1"], sites["O2"], sites["O3"],
         np.array([sites["O3"][0], 0.5 - sites["O3"][1], sites["O3"][2]])]
    orth = orth_matrix(lengths, angles)
    cart = [orth @ x for x in f]
    # gemmi as the second reader of the geometry: the same S-O distances.
    for k in range(1, 5):
        d = st.cell.orthogonalize(gemmi.Fractional(*f[k])).dist(st.cell.orthogonalize(gemmi.Fractional(*f[0])))
        assert abs(d - np.linalg.norm(cart[k] - cart[0])) < 1e-9

    z = cart[1] - cart[0]
    z /= np.linalg.norm(z)
    x = (cart[2] - cart[0]) - np.dot(cart[2] - cart[0], z) * z
    x /= np.linalg.norm(x)
    y = np.cross(z, x)
    frame = np.column_stack([x, y, z])
    internal = [frame.T @ (c - cart[0]) for c in cart]
    theta = np.degrees(np.arccos(frame[2, 2]))
    phi = np.degrees(np.arctan2(frame[1, 2], frame[0, 2]))
    chi = np.degrees(np.arctan2(frame[2, 1], -frame[2, 0]))

    zmat = [(0.0, 0.0, 0.0, 0, 0, 0)]
    zmat.append((np.linalg.norm(cart[1] - cart[0]), 0.0, 0.0, 1, 0, 0))
    zmat.append((np.linalg.norm(cart[2] - cart[0]), angle(cart[2], cart[0], cart[1]), 0.0, 1, 2, 0))
    for k in (3, 4):
        zmat.append((np.linalg.norm(cart[k] - cart[0]), angle(cart[k], cart[0], cart[1]),
                     torsion(cart[k], cart[0], cart[1], cart[2]), 1, 2, 3))

    cell_line = "CELL %.4f %.4f %.4f %.2f %.2f %.2f\n" % (*lengths, *angles)
    frame_line = "XYZ_Frame " + "  ".join("%.5f %.5f %.5f" % tuple(p) for p in (f[1], f[2], f[0])) + "\n"
    bodies = {
        "f": ["%-4s %-2s %10.6f %10.6f %10.6f 0 0 0 0.79 1.0\n" % (l, l[0], *x) for l, x in zip(labels, f)],
        "c": ["%-4s %-2s %10.6f %10.6f %10.6f 0 0 0 0.79 1.0\n" % (l, l[0], *x) for l, x in zip(labels, internal)],
        "z": ["%-4s %-2s %10.6f %10.5f %10.5f %d %d %d 0.79 1.0\n" % (l, l[0], *r) for l, r in zip(labels, zmat)],
    }
    for kind, body in bodies.items():
        for block in ("molex", "mole"):
            head = "%s 5 SO4 %s\n" % (block.upper(), kind.upper())
            if block == "molex":
                head += "0.0 0.0 0.0 0.0 0.0 0.0 P NONE\n0 0 0 0 0 0\n"
            with open(os.path.join(OUT, "so4_%s_%s.kvf" % (block, kind)), "w") as o:
                o.write("TITLE SO4 group of PbSO4\n" + cell_line + head + "".join(body) + frame_line)

    with open(os.path.join(OUT, "so4_reference.txt"), "w") as o:
        o.write("# SO4 of PbSO4 (make_bodygen_fixtures.py): cell, fractional sites, frame angles,\n")
        o.write("# S-O distances and O-S-O angles, from numpy on the CIF (gemmi agrees).\n")
        o.write("cell %.6f %.6f %.6f %.6f %.6f %.6f\n" % (*lengths, *angles))
        for l, x in zip(labels, f):
            o.write("site %s %.6f %.6f %.6f\n" % (l, *x))
        o.write("frame %.6f %.6f %.6f\n" % (phi, theta, chi))
        for k in range(1, 5):
            o.write("bond %s %.6f\n" % (labels[k], np.linalg.norm(cart[k] - cart[0])))
        for i in range(1, 5):
            for j in range(i + 1, 5):
                o.write("angle %s %s %.6f\n" % (labels[i], labels[j], angle(cart[i], cart[0], cart[j])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
