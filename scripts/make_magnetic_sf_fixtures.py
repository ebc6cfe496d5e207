#!/usr/bin/python3
"""Reference magnetic F^2 of small magnetic structures, computed in a supercell.

Each structure is expanded over its operators into every atom of the cell, then over a
supercell of N cells along the propagation vector; the real moment of each atom in cell L is
Re(S exp(-2 pi i k.L)) (S real when 2k is a lattice vector).
The magnetic structure factor of the supercell is summed in Cartesian components with
p0 = 0.269542 (10^-12 cm per Bohr magneton), the <j0> form factor of python3-periodictable and
exp(-B s^2); the interaction vector is M - (M.e)e (Halpern-Johnson) and F^2 = |M_perp|^2 / N^2.

Moments are given along the unit vectors of the cell axes; S = (R - i sigma I) exp(2 pi i sigma
phi), sigma the sign of the propagation vector in its list, phi the atom's phase (cycles) plus
that of its operator. Output: tests/engine/fixtures/magnetic_sf.txt
"""
import os

import numpy as np
import periodictable as pt

P0 = 0.269542


def cell_matrix(a, b, c, al, be, ga):
    """Columns: a, b, c in the Cartesian frame with x along a and y in the ab plane."""
    al, be, ga = np.radians([al, be, ga])
    ax = np.array([a, 0, 0])
    bx = np.array([b * np.cos(ga), b * np.sin(ga), 0])
    cx = c * np.cos(be)
    cy = c * (np.cos(al) - np.cos(be) * np.cos(ga)) / np.sin(ga)
    cz = np.sqrt(c * c - cx * cx - cy * cy)
    return np.column_stack([ax, bx, [cx, cy, cz]])


def j0(ion, s2):
    A, a, B, b, C, c, D = ion.magnetic_ff[ion.charge].j0
    return A * np.exp(-a * s2) + B * np.exp(-b * s2) + C * np.exp(-c * s2) + D


STRUCTURES = [
    # The collinear pair: P1, two Mn2+ moments, k = (0 0 1/2).
    dict(name="pair_p1", cell=(5, 5, 4, 90, 90, 120), k=(0, 0, 0.5), sigma=-1, half=False, supercell=(1, 1, 2), cen=1,
         ops=[((1, 0, 0, 0, 1, 0, 0, 0, 1), (0, 0, 0), (1, 0, 0, 0, 1, 0, 0, 0, 1), 0.0)],
         atoms=[("Mn1", (0, 0, 0), 0.3, 1.0, (3, 2, 0), (0, 0, 0), 0.0),
                ("Mn2", (1 / 3, 2 / 3, 0.5), 0.3, 1.0, (-1, 0, 1.5), (0, 0, 0), 0.0)],
         hkl=[(0, 0, 0), (1, 0, 0), (0, 1, -1), (1, 1, 0), (2, -1, 1), (0, 0, 1), (1, 0, -2)]),
    # A general k on a two-fold axis, moments complex, operator phase: f_k = 1/2, sigma = +1.
    dict(name="spiral_p2", cell=(6.1, 4.3, 5.2, 90, 101.5, 90), k=(0.125, 0, 0.25), sigma=1, half=True, supercell=(8, 1, 4),
         cen=1,
         ops=[((1, 0, 0, 0, 1, 0, 0, 0, 1), (0, 0, 0), (1, 0, 0, 0, 1, 0, 0, 0, 1), 0.0),
              ((-1, 0, 0, 0, 1, 0, 0, 0, -1), (0, 0.5, 0), (-1, 0, 0, 0, 1, 0, 0, 0, -1), 0.25)],
         atoms=[("Mn1", (0.12, 0.31, 0.22), 0.4, 0.9, (2.0, 0.5, -1.0), (0.3, 1.2, 0.4), 0.1)],
         hkl=[(0, 0, 0), (1, 0, 0), (0, 1, 0), (-1, 1, 1), (1, 2, -1), (2, 0, 1)]),
    # A centric cell (P-1, cosine sums only), k = 0, one real moment.
    dict(name="centric_p-1", cell=(5.5, 6.0, 7.0, 80, 95, 100), k=(0, 0, 0), sigma=-1, half=False, supercell=(1, 1, 1), cen=2,
         ops=[((1, 0, 0, 0, 1, 0, 0, 0, 1), (0, 0, 0), (1, 0, 0, 0, 1, 0, 0, 0, 1), 0.0)],
         atoms=[("Mn1", (0.21, 0.13, 0.35), 0.5, 1.0, (1.0, -2.0, 2.5), (0, 0, 0), 0.0)],
         hkl=[(1, 0, 0), (0, 1, 0), (0, 0, 1), (1, 1, -1), (2, -1, 1)]),
]


def f2_of(st, hkl):
    a, b, c, al, be, ga = st["cell"]
    A = cell_matrix(a, b, c, al, be, ga)
    Astar = np.linalg.inv(A).T  # columns: reciprocal vectors (no 2 pi)
    unit = A / np.array([a, b, c])  # unit vectors of the axes as columns
    k = np.array(st["k"], float)
    sigma = st["sigma"]
    ion = pt.Mn.ion[2]
    Q = np.array(hkl, float) + k
    qc = Astar @ Q
    s2 = 0.25 * qc @ qc
    e = qc / np.linalg.norm(qc)
    # Every atom of the cell: position, complex moment (unit-axis), weight; centric copies at -x.
    sites = []
    for label, x, biso, occ, R, I, phi in st["atoms"]:
        w = P0 * occ * np.exp(-biso * s2) * j0(ion, s2)
        for rot, t, mag, ph in st["ops"]:
            Rm = np.array(rot, float).reshape(3, 3)
            Mm = np.array(mag, float).reshape(3, 3)
            pos = Rm @ np.array(x, float) + np.array(t, float)
            S = Mm @ (np.array(R, float) - 1j * sigma * np.array(I, float)) * np.exp(2j * np.pi * sigma * (phi + ph))
            sites.append((pos, S, w))
            if st["cen"] == 2:
                sites.append((-pos, S, w))
    # Supercell of n1 x n2 x n3 cells over which k.L runs through whole cycles.
    n1, n2, n3 = st["supercell"]
    Ls = [np.array([i, j, l], float) for i in range(n1) for j in range(n2) for l in range(n3)]
    F = np.zeros(3, complex)
    for L in Ls:
        for pos, S, w in sites:
            m = np.real(S * np.exp(-2j * np.pi * k @ L))
            F += w * (unit @ m) * np.exp(2j * np.pi * Q @ (pos + L))
    F /= len(Ls)
    Fp = F - e * (e @ F)
    return float(np.real(np.vdot(Fp, Fp)))


# Helices and cones in P1 with k = (0 0 1/4), -k added (index 1: +k, index 2: -k), summed over a
# 1 x 1 x 4 supercell. Angles in degrees, the Cartesian frame x along a, y in the ab plane.
HELIX = dict(name="helix", cell=(5.2, 5.6, 6.0, 90, 95, 90), k=(0, 0, 0.25),
             # label, x, Biso, Occ, Mr, Mi, Chi, Phi, Theta, MagPh
             atoms=[("Mn1", (0.1, 0.2, 0.05), 0.3, 1.0, 3.0, 2.5, 20.0, 35.0, 60.0, 0.1),
                    ("Mn2", (0.6, 0.7, 0.55), 0.3, 0.8, 2.0, 2.0, -40.0, 110.0, 25.0, 0.35)],
             refl=[(0, 0, 0, 1), (0, 0, 1, 2), (1, 0, 0, 1), (1, 0, 0, 2), (0, 1, 1, 1), (1, -1, 2, 2), (2, 1, 0, 1)])
CONE = dict(name="cone", cell=(5.2, 5.6, 6.0, 90, 95, 90), k=(0, 0, 0.25), phi=30.0, theta=50.0,
            # label, x, Biso, Occ, Mom, Phic, Phase
            atoms=[("Mn1", (0.1, 0.2, 0.05), 0.3, 1.0, 4.0, 35.0, 0.1),
                   ("Mn2", (0.6, 0.7, 0.55), 0.4, 0.9, 3.5, 60.0, -0.2)],
            refl=[(1, 0, 0, 0), (0, 1, 1, 0), (1, 1, -1, 0), (0, 0, 0, 1), (0, 0, 1, 2), (1, 0, 0, 1), (1, 0, 0, 2),
                  (0, 1, 1, 2), (2, 1, 0, 1)])


def supercell_f2(cell, k, moments, hkl, n):
    """moments(label index, L) -> Cartesian moment; F^2 of the 1 x 1 x n cell at hkl + n k."""
    a, b, c, al, be, ga = cell
    A = cell_matrix(a, b, c, al, be, ga)
    Q = np.array(hkl[:3], float) + n * np.array(k, float)
    qc = np.linalg.inv(A).T @ Q
    s2 = 0.25 * qc @ qc
    e = qc / np.linalg.norm(qc)
    F = np.zeros(3, complex)
    for L in range(4):
        for j, (x, w) in enumerate(moments["sites"](s2)):
            r = np.array(x, float) + np.array([0, 0, L], float)
            F += w * moments["m"](j, L) * np.exp(2j * np.pi * Q @ r)
    F /= 4
    Fp = F - e * (e @ F)
    return float(np.real(np.vdot(Fp, Fp)))


def helix_frame(chi, phi, theta):
    c1, s1 = np.cos(np.radians(phi)), np.sin(np.radians(phi))
    c2, s2 = np.cos(np.radians(theta)), np.sin(np.radians(theta))
    c3, s3 = np.cos(np.radians(chi)), np.sin(np.radians(chi))
    Rz = lambda c, s: np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])
    Ry = np.array([[c2, 0, s2], [0, 1, 0], [-s2, 0, c2]])
    R = Rz(c1, s1) @ Ry @ Rz(c3, s3)
    return R[:, 0], R[:, 1], R[:, 2]


def helix_lines():
    st, ion = HELIX, pt.Mn.ion[2]
    k = np.array(st["k"])
    sites = lambda s2: [(x, P0 * occ * np.exp(-bi * s2) * j0(ion, s2)) for _, x, bi, occ, *_ in st["atoms"]]

    def m(j, L):
        _, x, bi, occ, mr, mi, chi, phi, th, ph = st["atoms"][j]
        u, v, _ = helix_frame(chi, phi, th)
        t = 2 * np.pi * (ph + k[2] * L)
        return mr * u * np.cos(t) + mi * v * np.sin(t)

    lines = [f"helix {st['name']}", "cell " + " ".join(f"{v:g}" for v in st["cell"]),
             "k " + " ".join(f"{v:g}" for v in st["k"])]
    for label, x, bi, occ, mr, mi, chi, phi, th, ph in st["atoms"]:
        lines.append(f"atom {label} " + " ".join(f"{v:.10g}" for v in list(x) + [bi, occ, mr, mi, chi, phi, th, ph]))
    for h in st["refl"]:
        n = 1 if h[3] == 1 else -1
        lines.append("refl " + " ".join(str(v) for v in h) +
                     f" {supercell_f2(st['cell'], k, dict(sites=sites, m=m), h, n):.10e}")
    return lines


def cone_lines():
    st, ion = CONE, pt.Mn.ion[2]
    k = np.array(st["k"])
    n_axis = np.array([np.sin(np.radians(st["theta"])) * np.cos(np.radians(st["phi"])),
                       np.sin(np.radians(st["theta"])) * np.sin(np.radians(st["phi"])), np.cos(np.radians(st["theta"]))])
    e1 = np.cross(n_axis, [0.3, -0.5, 0.8])
    e1 /= np.linalg.norm(e1)
    e2 = np.cross(n_axis, e1)
    sites = lambda s2: [(x, P0 * occ * np.exp(-bi * s2) * j0(ion, s2)) for _, x, bi, occ, *_ in st["atoms"]]

    def m(j, L):
        _, x, bi, occ, mom, phic, ph = st["atoms"][j]
        t = 2 * np.pi * (k @ (np.array(x) + [0, 0, L]) + ph)
        c, s = np.cos(np.radians(phic)), np.sin(np.radians(phic))
        return mom * (c * n_axis + s * (e1 * np.cos(t) + e2 * np.sin(t)))

    lines = [f"cone {st['name']}", "cell " + " ".join(f"{v:g}" for v in st["cell"]),
             "k " + " ".join(f"{v:g}" for v in st["k"]), f"axis {st['phi']:g} {st['theta']:g}"]
    for label, x, bi, occ, mom, phic, ph in st["atoms"]:
        lines.append(f"atom {label} " + " ".join(f"{v:.10g}" for v in list(x) + [bi, occ, mom, phic, ph]))
    for h in st["refl"]:
        n = {0: 0, 1: 1, 2: -1}[h[3]]
        lines.append("refl " + " ".join(str(v) for v in h) +
                     f" {supercell_f2(st['cell'], k, dict(sites=sites, m=m), h, n):.10e}")
    return lines


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "tests", "engine", "fixtures", "magnetic_sf.txt")
    lines = ["# Magnetic F^2 from supercell sums (scripts/make_magnetic_sf_fixtures.py)",
             "# structure name ; cell ; k kx ky kz sigma half cen ; op rot(9) t(3) mag(9) phase ;",
             "# atom label x y z Biso Occ Rx Ry Rz Ix Iy Iz MagPh ; refl h k l F2"]
    for st in STRUCTURES:
        lines.append(f"structure {st['name']}")
        lines.append("cell " + " ".join(f"{v:g}" for v in st["cell"]))
        lines.append("k " + " ".join(f"{v:.10g}" for v in st["k"]) + f" {st['sigma']} {int(st['half'])} {st['cen']}")
        for rot, t, mag, ph in st["ops"]:
            lines.append("op " + " ".join(str(v) for v in rot) + " " + " ".join(f"{v:.10g}" for v in t) + " " +
                         " ".join(str(v) for v in mag) + f" {ph:.10g}")
        for label, x, biso, occ, R, I, phi in st["atoms"]:
            vals = list(x) + [biso, occ] + list(R) + list(I) + [phi]
            lines.append(f"atom {label} " + " ".join(f"{v:.10g}" for v in vals))
        for h in st["hkl"]:
            lines.append("refl " + " ".join(str(v) for v in h) + f" {f2_of(st, h):.10e}")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    out2 = os.path.join(here, "..", "tests", "engine", "fixtures", "magnetic_helix_cone.txt")
    with open(out2, "w") as f:
        f.write("# Helix and cone F^2 from 1 x 1 x 4 supercell sums (scripts/make_magnetic_sf_fixtures.py)\n")
        f.write("# helix atoms: label x y z Biso Occ Mr Mi Chi Phi Theta MagPh; cone atoms: label x y z Biso Occ\n")
        f.write("# Mom Phic Phase; axis Phi Theta; refl h k l n F2 (n 0 main, 1 for +k, 2 for -k)\n")
        f.write("\n".join(helix_lines() + cone_lines()) + "\n")


if __name__ == "__main__":
    main()
