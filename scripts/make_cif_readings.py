#!/usr/bin/python3
"""Reads the CIF files the engine's CIF test writes with two independent CIF parsers and records
what they read, as the reference of tests/engine/output/structure_cif_test.cpp.

Usage: /usr/bin/python3 scripts/make_cif_readings.py <dir written by the test>

Sources: gemmi (Debian python3-gemmi) and PyCifRW (python3-pycifrw) parse every file; both must
give the same blocks and values. The magnetic CIF is also parsed by pymatgen's CifParser
(python3-pymatgen); it takes moments only under the newer dotted names, so for the older names
the file uses its refusal is recorded instead. The three files are copied
into the fixtures folder beside the readings, so the test can tell that it still writes the
text that was read.
"""
import os
import re
import shutil
import sys
import warnings

import CifFile
import gemmi
import numpy as np

FIXTURES = os.path.join(os.path.dirname(__file__), "..", "tests", "engine", "fixtures")
FILES = {"job.cif": "cif_written_structure.cif", "pat1_prof.cif": "cif_written_profile.cif",
         "tof_prof.cif": "cif_written_profile_tof.cif", "job1.mcif": "cif_written_magnetic.mcif"}


def value_su(text):
    """A CIF number with its su in parentheses: (value, su), su 0 when absent."""
    m = re.fullmatch(r"(-?[0-9.]+)(?:\(([0-9]+)\))?", text)
    if not m:
        return None
    v = m.group(1)
    su = 0.0
    if m.group(2):
        decimals = len(v.split(".")[1]) if "." in v else 0
        su = int(m.group(2)) * 10.0 ** (-decimals)
    return float(v), su


def readings(path):
    out = []
    doc = gemmi.cif.read_file(path)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        rw = CifFile.ReadCif(path)
    names = [b.name for b in doc]
    assert sorted(n.lower() for n in names) == sorted(rw.keys()), (names, rw.keys())
    base = os.path.basename(path)
    for block in doc:
        other = rw[block.name]
        for tag in ("_cell_length_a", "_cell_length_b", "_cell_length_c", "_cell_angle_alpha", "_cell_angle_beta",
                    "_cell_angle_gamma", "_cell_volume", "_pd_proc_ls_prof_R_factor", "_pd_proc_number_of_points",
                    "_diffrn_radiation_wavelength"):
            v = block.find_value(tag)
            if v is None:
                continue
            assert str(other[tag]) == gemmi.cif.as_string(v), (tag, other[tag], v)
            vs = value_su(v)
            out.append(f"{base} {block.name} {tag} {vs[0]!r} {vs[1]!r}")
        for loop_tag, cols in (("_atom_site_label", ("_atom_site_fract_x", "_atom_site_fract_y", "_atom_site_fract_z",
                                                     "_atom_site_U_iso_or_equiv", "_atom_site_occupancy")),
                               ("_atom_site_aniso_label", ("_atom_site_aniso_U_11", "_atom_site_aniso_U_22",
                                                           "_atom_site_aniso_U_33", "_atom_site_aniso_U_12",
                                                           "_atom_site_aniso_U_13", "_atom_site_aniso_U_23")),
                               ("_atom_site_moment_label", ("_atom_site_moment_crystalaxis_x",
                                                            "_atom_site_moment_crystalaxis_y",
                                                            "_atom_site_moment_crystalaxis_z"))):
            table = block.find([loop_tag, *cols])
            for row in table:
                assert row[0] in list(other[loop_tag])
                for i, c in enumerate(cols):
                    vs = value_su(row[i + 1])
                    if vs is None:
                        out.append(f"{base} {block.name} {row[0]} {c} ?")
                    else:
                        out.append(f"{base} {block.name} {row[0]} {c} {vs[0]!r} {vs[1]!r}")
        for tag in ("_symmetry_equiv_pos_as_xyz", "_space_group_symop.magn_operation_xyz",
                    "_space_group_symop.magn_centering_xyz"):
            ops = block.find_loop(tag)
            if len(ops):
                out.append(f"{base} {block.name} {tag} " + " ".join(gemmi.cif.as_string(o) for o in ops))
        points = block.find_loop("_pd_proc_intensity_total")
        if len(points):
            out.append(f"{base} {block.name} points {len(points)} first {points[0]}")
            # The columns as numpy arrays: abscissa, observed with su, calculated, background.
            xname = next(t for t in ("_pd_proc_2theta_corrected", "_pd_proc_d_spacing", "_pd_proc_energy_incident")
                         if len(block.find_loop(t)))
            x = np.array([float(v) for v in block.find_loop(xname)])
            obs = [value_su(v) for v in points]
            yo = np.array([o[0] for o in obs])
            su = np.array([o[1] for o in obs])
            yc = np.array([float(v) for v in block.find_loop("_pd_calc_intensity_total")])
            bk = np.array([float(v) for v in block.find_loop("_pd_proc_intensity_bkg_calc")])
            for i in range(len(x)):
                out.append(f"{base} {block.name} point {i + 1} {xname} {x[i]!r} 0.0")
                out.append(f"{base} {block.name} point {i + 1} observed {yo[i]!r} {su[i]!r}")
                out.append(f"{base} {block.name} point {i + 1} net {float(yc[i] - bk[i])!r} 0.0")
        refl = block.find_loop("_refln_F_squared_calc")
        if len(refl):
            out.append(f"{base} {block.name} reflections {len(refl)}")
    return out


def pymatgen_moments(path):
    from pymatgen.io.cif import CifParser
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        parser = CifParser(path)
        s = parser.parse_structures(primitive=False)[0] if hasattr(parser, "parse_structures") else \
            parser.get_structures(primitive=False)[0]
    found = []
    for site in s:
        m = site.properties.get("magmom")
        if m is not None:
            found.append(f"{os.path.basename(path)} pymatgen {site.species_string} {abs(float(m.get_moment()[2])) if hasattr(m, 'get_moment') else m!r}")
    return sorted(set(found))


def main():
    src = sys.argv[1]
    lines = []
    for name, fixture in FILES.items():
        path = os.path.join(src, name)
        lines += readings(path)
        shutil.copyfile(path, os.path.join(FIXTURES, fixture))
    try:
        lines += pymatgen_moments(os.path.join(src, "job1.mcif"))
    except Exception as e:  # recorded, so a failure to read shows in the fixture
        lines.append(f"job1.mcif pymatgen refused: {e}")
    with open(os.path.join(FIXTURES, "cif_readings.txt"), "w") as f:
        f.write("# gemmi and PyCifRW readings of the written CIF files (scripts/make_cif_readings.py)\n")
        for l in lines:
            f.write(l + "\n")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
