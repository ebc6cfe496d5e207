#!/usr/bin/python3
"""Reference values of the magnetic CIF files that Castplate converts, for tests/castplate.

    /usr/bin/python3 scripts/make_castplate_references.py

Reads the six files of tests/magnetic/fixtures/mcif (copies of ../shared/data/structures) and
writes tests/castplate/fixtures/mcif_references.txt. Sources of each value:
- items (BNS symbol and number, parent symbol and number, transformations, cell, moment loop):
  pymatgen's CifParser (as_dict); where gemmi reads the file too, gemmi must give the same
  texts (NiO holds a byte that is not UTF-8, which gemmi refuses: there pymatgen alone);
- gemmi: 1 when gemmi reads the file at all;
- convertible: pymatgen's CifParser structures (parse_structures or get_structures) (disordered and incommensurate files it
  refuses, the superspace file is the one our reader refuses too);
- operators: pymatgen's MagSymmOp.from_xyzt_string parses each operator and centring ("x,y,z,+1"); numpy forms
  every product operator x centring: rotation R, translation (t_op + t_c) mod 1, time reversal
  th_op * th_c, the whole set sorted.
"""

import sys
import warnings
from pathlib import Path

import gemmi
import numpy as np
from pymatgen.core.operations import MagSymmOp
from pymatgen.io.cif import CifParser

ROOT = Path(__file__).resolve().parent.parent
SOURCE = ROOT / "tests/magnetic/fixtures/mcif"
OUT = ROOT / "tests/castplate/fixtures/mcif_references.txt"
FILES = ["magnetic.example.NiO.mcif", "magnetic.ncl.example.GdB4.mcif", "magnetic.disordered.example.CuMnO2.mcif",
         "LaMnO3_magnetic.mcif", "Mn3Ge_IR2.mcif", "magnetic.incommensurate.example.Cr.mcif"]

# The two dialects' names of one item.
ITEMS = {
    "bns_name": ["_space_group.magn_name_BNS", "_space_group_magn.name_BNS", "_magnetic_space_group_BNS_name"],
    "bns_number": ["_space_group.magn_number_BNS", "_space_group_magn.number_BNS", "_magnetic_space_group_BNS_number"],
    "parent_name": ["_parent_space_group.name_H-M", "_parent_space_group.name_H-M_alt"],
    "parent_number": ["_parent_space_group.IT_number"],
    "from_parent": ["_magnetic_space_group.transform_from_parent_Pp_abc"],
    "to_standard": ["_magnetic_space_group.transform_to_standard_Pp_abc"],
    "ops": ["_space_group_symop.magn_operation_xyz", "_space_group_symop_magn_operation.xyz"],
    "centrings": ["_space_group_symop.magn_centering_xyz", "_space_group_symop_magn_centering.xyz"],
}
CELL = ["_cell_length_a", "_cell_length_b", "_cell_length_c", "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"]


def unquote(v):
    v = v.strip()
    if len(v) >= 2 and v[0] == v[-1] and v[0] in "'\"":
        v = v[1:-1]
    return v


def first(block, names):
    for n in names:
        if n in block:
            return block[n]
    return None


def number(v):
    return float(v.split("(")[0])


def gemmi_block(path):
    try:
        return gemmi.cif.read_file(str(path)).sole_block()
    except Exception:
        return None


def gemmi_value(block, names):
    for n in names:
        v = block.find_value(n)
        if v is not None:
            return gemmi.cif.as_string(v)
        col = block.find_values(n)
        if len(col):
            return [gemmi.cif.as_string(x) for x in col]
    return None


def convertible(path):
    try:
        p = CifParser(str(path))
        read = p.parse_structures if hasattr(p, "parse_structures") else p.get_structures
        read(primitive=False)
        return 1
    except Exception:
        return 0


def expanded(ops, centrings):
    rows = []
    for o in ops:
        a = MagSymmOp.from_xyzt_string(unquote(o))
        for c in centrings or ["x,y,z,+1"]:
            b = MagSymmOp.from_xyzt_string(unquote(c))
            rot = np.rint(a.rotation_matrix).astype(int)
            tr = np.mod(np.round(a.translation_vector + b.translation_vector, 6), 1.0)
            tr[np.isclose(tr, 1.0)] = 0.0
            rows.append(tuple(rot.flatten()) + tuple(np.round(tr, 6)) + (int(a.time_reversal * b.time_reversal),))
    return sorted(set(rows))


def main():
    warnings.filterwarnings("ignore")
    out = ["# Made by scripts/make_castplate_references.py from pymatgen, gemmi and numpy: do not edit."]
    for name in FILES:
        path = SOURCE / name
        block = next(iter(CifParser(str(path)).as_dict().values()))
        g = gemmi_block(path)
        out.append("file " + name)
        out.append(f"convertible {convertible(path)}")
        out.append(f"gemmi {0 if g is None else 1}")
        vals = {k: first(block, v) for k, v in ITEMS.items()}
        if g is not None:
            for k, names in ITEMS.items():
                gv = gemmi_value(g, names)
                mine = vals[k]
                if isinstance(mine, list):
                    assert [unquote(x) for x in mine] == [unquote(x) for x in gv], (name, k)
                elif mine is not None:
                    assert unquote(mine) == unquote(gv), (name, k, mine, gv)
        if vals["ops"] is None:
            out.append("end")
            continue
        out.append("bns " + unquote(vals["bns_name"]).replace(" ", ""))
        out.append("number " + unquote(vals["bns_number"]))
        if vals["parent_name"] is not None:
            out.append("parent " + unquote(vals["parent_name"]).replace(" ", "") + " " + unquote(vals["parent_number"]))
        for k in ("from_parent", "to_standard"):
            if vals[k] is not None:
                out.append(k + " " + unquote(vals[k]))
        out.append("cell " + " ".join(f"{number(block[c]):.4f}" for c in CELL))
        ops = vals["ops"] if isinstance(vals["ops"], list) else [vals["ops"]]
        cents = vals["centrings"]
        cents = [] if cents is None else (cents if isinstance(cents, list) else [cents])
        out.append(f"counts {len(ops)} {max(len(cents), 1)}")
        labels = block.get("_atom_site_label", [])
        moments = {}
        if "_atom_site_moment_label" in block:
            for i, l in enumerate(block["_atom_site_moment_label"]):
                moments[l] = [number(block[f"_atom_site_moment_crystalaxis_{c}"][i]) for c in "xyz"]
        elif "_atom_site_moment.label" in block:
            for i, l in enumerate(block["_atom_site_moment.label"]):
                moments[l] = [number(block[f"_atom_site_moment.crystalaxis_{c}"][i]) for c in "xyz"]
        for l in labels:
            if l in moments:
                out.append("moment " + l + " " + " ".join(f"{m:.5f}" for m in moments[l]))
            else:
                out.append("nomoment " + l)
        for r in expanded(ops, cents):
            out.append("op " + " ".join(str(x) for x in r[:9]) + " " + " ".join(f"{x:.6f}" for x in r[9:12]) +
                       f" {r[12]}")
        out.append("end")
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    sys.exit(main())
