#!/usr/bin/python3
"""Writes the export and setting-change reference fixtures of tests/structure/ (run by hand):

    /usr/bin/python3 scripts/make_export_fixtures.py

Every reference is laid out here from the file layouts the writers follow, with the numbers
taken from independent libraries, and then read back by an independent reader before it is
written; the C++ tests compare the writers' files with these.

  export_grid.vts        VTK StructuredGrid of the 2 x 3 x 4 grid below: header lines as laid
                         out for the format, Cartesian points from gemmi's orthogonalization
                         matrix (x along a, y in the ab plane) in double precision, stored as
                         float32; read back with numpy (offsets, counts, shapes).
  export_grid.pgrid      binary grid of the same values (float32), flag 1; read back with numpy.
  export_grid_dp.ggrid   the same in float64, flag 0; read back with numpy.
  export_structure.pdb   PDB file of the P 1 21/c 1 structure below: CRYST1 and SCALE from
                         gemmi's cell and fractionalization matrix, one ATOM record per image
                         from gemmi's operators (reduced into the cell, images within 1e-6
                         summed counted once); read back with gemmi (cell, space group, atoms
                         per element), the counts checked against cctbx site multiplicities.
                         The ATOM records of each atom are in gemmi's operator order: the test
                         matches them as a set.
  setting_supercells.txt random integral basis matrices of determinant 1 to 4 (numpy, fixed
                         seed) applied with ase.build.make_supercell to a triclinic cell of
                         three labelled points:
      CELL a b c alpha beta gamma
      POINT label x y z                              the points of the old cell (float32)
      CASE det                                       one matrix
      M m11 m12 m13 m21 m22 m23 m31 m32 m33          rows: the new basis vectors in old axes
      IMAGE label x y z                              ase's scaled positions, wrapped into [0, 1)
      END
  setting_orbits.txt     structures carried into a new setting and split into the orbits of the
                         new group, with cctbx:
      CASE name
      OLD symbol / NEW symbol                        cctbx space_group_info symbols (HM)
      CELL a b c alpha beta gamma                    the old cell
      ATOM label x y z                               asymmetric unit of the old group
      M 9 numbers / ORIGIN 3 numbers                 rows of M: new basis vectors in old axes
      ORBIT label mult x y z ...                     per old atom, each orbit of the new group
                                                     among its positions in the new cell: the
                                                     cctbx site multiplicity and the positions
      END
"""

import struct
from pathlib import Path

import gemmi
import numpy as np
from ase import Atoms
from ase.build import make_supercell
from cctbx import crystal, sgtbx, uctbx

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests/structure/fixtures"
SEED = 20261219

# Inputs shared with tests/structure/export_writers_test.cpp.
GRID_CELL = (5.1, 6.2, 7.3, 84.0, 101.5, 95.25)
GRID_SHAPE = (2, 3, 4)
GRID_LIMITS = ((0.0, 1.0), (-0.5, 0.5), (0.25, 1.25))
GRID_TITLE = "Density of a test grid"
PDB_CELL = (5.432, 6.1, 7.25, 90.0, 103.4, 90.0)
PDB_GROUP = "P 1 21/c 1"
PDB_ATOMS = [("Fe1", "Fe", (0.1234, 0.2345, 0.3456)), ("O1", "O", (0.0, 0.0, 0.0)),
             ("Na1", "Na", (1.25, 0.5, 0.125)), ("Cl1", "Cl", (0.0, 0.5, 0.0))]


def f32(x):
    return float(np.float32(x))


def grid_value(i, j, k):
    """Value at 1-based (i, j, k), exact in float32."""
    return i + 10 * j + 100 * k + 0.25


def grid_values():
    nx, ny, nz = GRID_SHAPE
    return [grid_value(i, j, k) for k in range(1, nz + 1) for j in range(1, ny + 1) for i in range(1, nx + 1)]


def orth(cell):
    return np.array(gemmi.UnitCell(*cell).orth.mat.tolist())


def write_vts():
    nx, ny, nz = GRID_SHAPE
    n = nx * ny * nz
    m = orth([f32(v) for v in GRID_CELL])
    extent = f"0 {nx - 1} 0 {ny - 1} 0 {nz - 1}"
    lines = ['<?xml version="1.0"?>',
             '<VTKFile byte_order="LittleEndian" version="0.1" type="StructuredGrid">',
             f'<StructuredGrid WholeExtent="{extent}">', f'<Piece Extent="{extent}">', "<Points>",
             '<DataArray NumberOfComponents="3" offset="0" type="Float32" Name="points" format="appended"/>',
             "</Points>", '<PointData scalars="density">',
             f'<DataArray NumberOfComponents="1" offset="{12 * n + 4}" type="Float32" Name="density" '
             'format="appended"/>',
             "</PointData>", "</Piece>", "</StructuredGrid>", '<AppendedData encoding="raw">']
    lim = [(f32(a), f32(b)) for a, b in GRID_LIMITS]
    points = []
    for k in range(nz):
        for j in range(ny):
            for i in range(nx):
                f = [lim[0][0] + i * (lim[0][1] - lim[0][0]) / nx, lim[1][0] + j * (lim[1][1] - lim[1][0]) / ny,
                     lim[2][0] + k * (lim[2][1] - lim[2][0]) / nz]
                points.append(m @ np.array(f))
    data = "".join(line + "\n" for line in lines).encode() + b"_"
    data += struct.pack("<i", 12 * n) + np.array(points, dtype="<f4").tobytes()
    data += struct.pack("<i", 4 * n) + np.array(grid_values(), dtype="<f4").tobytes()
    data += b"\n</AppendedData>\n</VTKFile>\n"
    # Read back: the offsets of the header locate both arrays after the "_".
    marker = b'<AppendedData encoding="raw">\n'
    head = data.index(marker) + len(marker) + 1
    assert data[head - 1:head] == b"_"
    text = data[:head].decode()
    assert text.count("\n") == 13
    off2 = int(text.split('offset="')[2].split('"')[0])
    cnt1 = np.frombuffer(data, "<i4", 1, head)[0]
    pts = np.frombuffer(data, "<f4", 3 * n, head + 4).reshape(n, 3)
    cnt2 = np.frombuffer(data, "<i4", 1, head + off2)[0]
    vals = np.frombuffer(data, "<f4", n, head + off2 + 4)
    assert cnt1 == 12 * n and cnt2 == 4 * n and off2 == 12 * n + 4
    assert np.allclose(pts, np.array(points), atol=1e-5)
    assert np.array_equal(vals.reshape(nz, ny, nx)[1, 2, 0], np.float32(grid_value(1, 3, 2)))
    (FIXTURES / "export_grid.vts").write_bytes(data)


def write_grid(name, dtype, flag):
    nx, ny, nz = GRID_SHAPE
    n = nx * ny * nz
    title = GRID_TITLE.ljust(79)[:79].encode() + b"\n"
    head = struct.pack("<4i", 3, 0, 0, 0) + title + struct.pack("<4i", flag, 0, 1, 3)
    head += struct.pack("<4i", nx, ny, nz, n) + struct.pack("<6f", *GRID_CELL)
    data = head + np.array(grid_values(), dtype=dtype).tobytes()
    assert len(head) == 152
    ints = np.frombuffer(data, "<i4", 4, 112)
    vals = np.frombuffer(data, dtype, n, 152).reshape(nz, ny, nx)
    assert list(ints) == [nx, ny, nz, n] and np.frombuffer(data, "<i4", 1, 96)[0] == flag
    assert vals[3, 0, 1] == grid_value(2, 1, 4)
    assert np.allclose(np.frombuffer(data, "<f4", 6, 128), GRID_CELL)
    (FIXTURES / name).write_bytes(data)


def pdb_images():
    ops = gemmi.SpaceGroup(PDB_GROUP).operations()
    out = []
    for label, symbol, x in PDB_ATOMS:
        p1 = [v - np.floor(v) for v in x]
        images = [p1]
        for op in ops:
            q = [v - np.floor(v) for v in op.apply_to_xyz(p1)]
            if all(sum(abs(a - b) for a, b in zip(q, r)) >= 1e-6 for r in images):
                images.append(q)
        out.append((label, symbol, images))
    return out


def write_pdb():
    cell = gemmi.UnitCell(*PDB_CELL)
    frac = np.array(cell.frac.mat.tolist())
    m = np.array(cell.orth.mat.tolist())
    lines = ["TITLE     pdb (protein data bank) file generated by HALVANE"]
    sym = PDB_GROUP[:11].rjust(11)
    lines.append("CRYST1%9.3f%9.3f%9.3f%7.2f%7.2f%7.2f %s%4d" % (*PDB_CELL, sym, len(gemmi.SpaceGroup(PDB_GROUP).operations())))
    lines += ["ORIGX1      1.000000  0.000000  0.000000        0.00000",
              "ORIGX2      0.000000  1.000000  0.000000        0.00000",
              "ORIGX3      0.000000  0.000000  1.000000        0.00000"]
    for n in range(3):
        lines.append("SCALE%d    %10.6f%10.6f%10.6f     %10.5f" % (n + 1, *frac[n], 0.0))
    serial = 0
    counts = {}
    for label, symbol, images in pdb_images():
        counts[symbol] = len(images)
        for p in images:
            serial += 1
            c = m @ np.array(p)
            lines.append("ATOM  %5d%5s%14s%8.3f%8.3f%8.3f%6.2f%6.2f%10s%-2s" % (serial, symbol, "", *c, 1.0, 0.0, "", symbol))
    text = "".join(line + "\n" for line in lines)
    path = FIXTURES / "export_structure.pdb"
    path.write_text(text)
    st = gemmi.read_pdb(str(path))
    assert st.spacegroup_hm == PDB_GROUP
    assert np.allclose(st.cell.parameters, PDB_CELL)
    read = {}
    for atom in st[0].all():
        read[atom.atom.element.name] = read.get(atom.atom.element.name, 0) + 1
    assert read == counts, (read, counts)
    cs = crystal.symmetry(unit_cell=PDB_CELL, space_group_symbol=PDB_GROUP)
    sps = cs.special_position_settings()
    for label, symbol, x in PDB_ATOMS:
        assert sps.site_symmetry(x).multiplicity() == counts[symbol], symbol


def write_supercells(rng):
    cell = (4.1, 5.3, 6.2, 82.0, 97.0, 104.0)
    points = [("A1", (0.1, 0.2, 0.3)), ("B1", (0.55, 0.05, 0.75)), ("C1", (0.9, 0.6, 0.15))]
    points = [(l, [f32(v) for v in x]) for l, x in points]
    prim = Atoms("HHeLi", scaled_positions=[x for _, x in points], cell=list(cell), pbc=True)
    out = ["# ase.build.make_supercell of a triclinic cell (see scripts/make_export_fixtures.py)",
           "CELL " + " ".join(repr(v) for v in cell)]
    out += [f"POINT {l} " + " ".join(repr(v) for v in x) for l, x in points]
    wanted = [1, 1, 2, 2, 3, 3, 4, 4, 2, 3]
    for det in wanted:
        while True:
            m = rng.integers(-2, 3, size=(3, 3))
            if round(np.linalg.det(m)) == det:
                break
        sup = make_supercell(prim, m)
        assert len(sup) == 3 * det
        out.append(f"CASE {det}")
        out.append("M " + " ".join(str(int(v)) for v in m.flatten()))
        scaled = sup.get_scaled_positions(wrap=True)
        for atom, s in zip(sup, scaled):
            s = [0.0 if abs(v - 1.0) < 1e-9 else v for v in s]
            label = points[["H", "He", "Li"].index(atom.symbol)][0]
            out.append(f"IMAGE {label} " + " ".join(repr(float(v)) for v in s))
        out.append("END")
    (FIXTURES / "setting_supercells.txt").write_text("\n".join(out) + "\n")


def reduce(v):
    v = np.array(v, dtype=float) % 1.0
    v[np.abs(v - 1.0) < 1e-9] = 0.0
    return v


def same_mod1(a, b, tol=1e-4):
    d = np.array(a) - np.array(b)
    return np.all(np.abs(d - np.round(d)) < tol)


ORBIT_CASES = [
    ("perovskite_doubled", "P m -3 m", "P m m m", (3.9, 3.9, 3.9, 90, 90, 90),
     [("Sr_1", (0, 0, 0)), ("Ti_1", (0.5, 0.5, 0.5)), ("O_1", (0.5, 0.5, 0))],
     [[2, 0, 0], [0, 1, 0], [0, 0, 1]], (0, 0, 0)),
    ("perovskite_root2", "P m -3 m", "P 4/m m m", (3.9, 3.9, 3.9, 90, 90, 90),
     [("Sr_1", (0, 0, 0)), ("Ti_1", (0.5, 0.5, 0.5)), ("O_1", (0.5, 0.5, 0))],
     [[1, 1, 0], [-1, 1, 0], [0, 0, 1]], (0, 0, 0)),
    ("perovskite_tripled", "P m -3 m", "P 4/m m m", (3.9, 3.9, 3.9, 90, 90, 90),
     [("Sr_1", (0, 0, 0)), ("Ti_1", (0.5, 0.5, 0.5)), ("O_1", (0.5, 0.5, 0))],
     [[1, 0, 0], [0, 1, 0], [0, 0, 3]], (0, 0, 0)),
    ("perovskite_shifted", "P m -3 m", "P m -3 m", (3.9, 3.9, 3.9, 90, 90, 90),
     [("Sr_1", (0, 0, 0)), ("Ti_1", (0.5, 0.5, 0.5)), ("O_1", (0.5, 0.5, 0))],
     [[1, 0, 0], [0, 1, 0], [0, 0, 1]], (0.5, 0.5, 0.5)),
    ("rocksalt_same", "F m -3 m", "F m -3 m", (5.64, 5.64, 5.64, 90, 90, 90),
     [("Na_1", (0, 0, 0)), ("Cl_1", (0.5, 0.5, 0.5)), ("X_1", (0.1, 0.2, 0.3))],
     [[1, 0, 0], [0, 1, 0], [0, 0, 1]], (0, 0, 0)),
    ("rocksalt_primitive", "F m -3 m", "P 1", (5.64, 5.64, 5.64, 90, 90, 90),
     [("Na_1", (0, 0, 0)), ("X_1", (0.1, 0.2, 0.3))],
     [[0, 0.5, 0.5], [0.5, 0, 0.5], [0.5, 0.5, 0]], (0, 0, 0)),
]


def write_orbits():
    out = ["# Orbits in new settings from cctbx (see scripts/make_export_fixtures.py)"]
    for name, old, new, cell, atoms, m, origin in ORBIT_CASES:
        m = np.array(m, dtype=float)
        p = m.T
        pinv = np.linalg.inv(p)
        det = abs(np.linalg.det(p))
        old_cs = crystal.symmetry(unit_cell=cell, space_group_symbol=old)
        new_cell = uctbx.unit_cell(orthogonalization_matrix=tuple(
            (np.array(old_cs.unit_cell().orthogonalization_matrix()).reshape(3, 3) @ p).flatten()))
        new_cs = crystal.symmetry(unit_cell=new_cell, space_group_symbol=new)
        new_sps = new_cs.special_position_settings(min_distance_sym_equiv=0.01)
        old_sps = old_cs.special_position_settings(min_distance_sym_equiv=0.01)
        out += [f"CASE {name}", f"OLD {old}", f"NEW {new}", "CELL " + " ".join(repr(float(v)) for v in cell)]
        out += [f"ATOM {l} " + " ".join(repr(float(v)) for v in x) for l, x in atoms]
        out.append("M " + " ".join(repr(float(v)) for v in m.flatten()))
        out.append("ORIGIN " + " ".join(repr(float(v)) for v in origin))
        box = range(-3, 4)
        for label, x in atoms:
            old_sites = sgtbx.sym_equiv_sites(old_sps.site_symmetry(x)).coordinates()
            positions = []
            for s in old_sites:
                for t in [(a, b, c) for a in box for b in box for c in box]:
                    q = reduce(pinv @ (np.array(s) + np.array(t) - np.array(origin)))
                    if not any(same_mod1(q, r) for r in positions):
                        positions.append(q)
            assert len(positions) == round(det * len(old_sites)), (name, label)
            seen = [False] * len(positions)
            for i, q in enumerate(positions):
                if seen[i]:
                    continue
                ss = new_sps.site_symmetry(tuple(q))
                orbit = [np.array(c) for c in sgtbx.sym_equiv_sites(ss).coordinates()]
                for j, r in enumerate(positions):
                    if any(same_mod1(r, c) for c in orbit):
                        seen[j] = True
                assert ss.multiplicity() == len(orbit)
                out.append(f"ORBIT {label.split('_')[0]} {ss.multiplicity()} "
                           + " ".join(repr(float(v)) for c in orbit for v in reduce(c)))
        out.append("END")
    (FIXTURES / "setting_orbits.txt").write_text("\n".join(out) + "\n")


def main():
    rng = np.random.default_rng(SEED)
    write_vts()
    write_grid("export_grid.pgrid", "<f4", 1)
    write_grid("export_grid_dp.ggrid", "<f8", 0)
    write_pdb()
    write_supercells(rng)
    write_orbits()


if __name__ == "__main__":
    main()
