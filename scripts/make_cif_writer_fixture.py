#!/usr/bin/python3
"""gemmi's reading of the CIF written by the structural-data CIF writer.

Input:  tests/structure/fixtures/cif_writer_form2.cif (the writer's output for the structure of
        tests/structure/cif_writer_test.cpp, committed; the test checks it is still identical).
        tests/structure/fixtures/cif_writer_form0.cif and cif_writer_form1.cif (the submission
        forms of the same structure, committed the same way).
Output: tests/structure/fixtures/cif_writer_form2_gemmi.txt, every column read by gemmi:
        cell (gemmi SmallStructure.cell), ops (count of _symmetry_equiv_pos_as_xyz rows as
        gemmi parses them), site label x y z u_iso occ (gemmi SmallStructure.sites), aniso label
        U11 U22 U33 U12 U13 U23 (gemmi site.aniso).
        tests/structure/fixtures/cif_writer_forms_gemmi.txt, per submission form: the names
        of its blocks, the number of items (pairs and loop tags) gemmi finds in each, and the
        structure block's cell and sites (label x y z occupancy).
"""
import pathlib

import gemmi

here = pathlib.Path(__file__).resolve().parent.parent / "tests" / "structure" / "fixtures"
doc = gemmi.cif.read_file(str(here / "cif_writer_form2.cif"))
block = doc.sole_block()
st = gemmi.make_small_structure_from_block(block)
ops = [gemmi.Op(gemmi.cif.as_string(t)) for t in block.find_values("_symmetry_equiv_pos_as_xyz")]
out = []
c = st.cell
out.append("cell %.6f %.6f %.6f %.6f %.6f %.6f" % (c.a, c.b, c.c, c.alpha, c.beta, c.gamma))
out.append("ops %d" % len(ops))
for s in st.sites:
    out.append("site %s %.6f %.6f %.6f %.7f %.6f" % (s.label, s.fract.x, s.fract.y, s.fract.z, s.u_iso, s.occ))
for s in st.sites:
    if s.aniso.nonzero():
        a = s.aniso
        out.append("aniso %s %.7f %.7f %.7f %.7f %.7f %.7f" % (s.label, a.u11, a.u22, a.u33, a.u12, a.u13, a.u23))
(here / "cif_writer_form2_gemmi.txt").write_text("\n".join(out) + "\n")

# The powder-profile skeleton (tests/structure/fixtures/cif_writer_profile.cif): gemmi parses it
# and finds its loop of seven items.
profile = gemmi.cif.read_file(str(here / "cif_writer_profile.cif")).sole_block()
loop = profile.find_loop("_pd_proc_point_id").get_loop()
with open(here / "cif_writer_form2_gemmi.txt", "a") as f:
    f.write("profile_loop %d\n" % len(loop.tags))

# The submission forms: two blocks, every item parsed, the structure block as a small structure.
forms = []
for form in ("form0", "form1"):
    doc = gemmi.cif.read_file(str(here / ("cif_writer_%s.cif" % form)))
    names = [b.name for b in doc]
    forms.append("%s blocks %s" % (form, " ".join(names)))
    for b in doc:
        n = 0
        for item in b:
            if item.pair is not None:
                n += 1
            elif item.loop is not None:
                n += len(item.loop.tags)
        forms.append("%s items %s %d" % (form, b.name, n))
    st = gemmi.make_small_structure_from_block(doc[1])
    c = st.cell
    forms.append("%s cell %.6f %.6f %.6f %.6f %.6f %.6f" % (form, c.a, c.b, c.c, c.alpha, c.beta, c.gamma))
    for s in st.sites:
        forms.append("%s site %s %.6f %.6f %.6f %.6f" % (form, s.label, s.fract.x, s.fract.y, s.fract.z, s.occ))
(here / "cif_writer_forms_gemmi.txt").write_text("\n".join(forms) + "\n")
