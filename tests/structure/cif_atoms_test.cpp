// The atom-site and anisotropic loops of a CIF.
#include "halvane/structure/cif_atoms.h"

#include <gtest/gtest.h>

#include "structure/structure_lines.h"

using namespace halvane;
using namespace halvane::structure_files;
using bremtok_test::Count;

namespace {

atoms::Atom_List_Type Read(const std::vector<std::string>& lines, int* count = nullptr)
{
    // The error flag and its message are shared by the structure readers. Clearing them first
    // means that what a test checks after Read comes from that read alone.
    Clear_Structure_File_Error();
    atoms::Atom_List_Type list;
    int n = -1, i = 1;
    Get_Cif_Atoms(lines, i, Count(lines), n, list);
    EXPECT_EQ(n, list.Num_Atoms);
    EXPECT_EQ(list.Atoms.size(), static_cast<std::size_t>(list.Num_Atoms));
    if (count) *count = n;
    return list;
}

const std::vector<std::string> Iso_Header = {"loop_",
                                             "_atom_site_label",
                                             "_atom_site_type_symbol",
                                             "_atom_site_fract_x",
                                             "_atom_site_fract_y",
                                             "_atom_site_fract_z",
                                             "_atom_site_U_iso_or_equiv",
                                             "_atom_site_occupancy"};

// The first list is taken by value, so the shared header constant is not changed when records are
// appended to it.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(CifAtoms, OneRecordOfEveryColumn)
{
    // An uncertainty in parentheses counts in the last decimal place of its value: 0.1234(5) gives
    // 0.0005 and 0.0123(4) gives 0.0004. A value without parentheses has an uncertainty of 0.
    const auto list = Read(With(Iso_Header, {"O1 O2- 0.25 0.1234(5) 0.5 0.0123(4) 1"}));
    ASSERT_FALSE(Structure_File_Error);
    ASSERT_EQ(list.Num_Atoms, 1);
    const atoms::Atom_Type& a = list.Atoms[0];
    EXPECT_EQ(a.Label.trimmed(), "O1");
    EXPECT_EQ(a.Chem_Symbol.trimmed(), "O");
    // The scattering symbol keeps the charge of the type symbol, while the chemical symbol is cut
    // down to the element.
    EXPECT_EQ(a.Sfac_Symbol.trimmed(), "O2-");
    EXPECT_EQ(a.X, (math3d::Vec3_SP{0.25f, 0.1234f, 0.5f}));
    EXPECT_FLOAT_EQ(a.X_Std[1], 0.0005f);
    EXPECT_EQ(a.X_Std[0], 0.0f);
    // B is 8 pi^2 times U, a factor of 78.95683: 0.0123 becomes 0.97117. The uncertainty is scaled
    // by the same factor.
    EXPECT_NEAR(a.Biso, 0.97117, 1e-5);
    EXPECT_NEAR(a.Biso_Std, 78.95683 * 0.0004, 1e-6);
    EXPECT_FLOAT_EQ(a.U_Equiv, 0.0123f);
    EXPECT_FLOAT_EQ(a.Occ, 1.0f);
    EXPECT_EQ(a.U_Kind.str(), "u_ij");
    EXPECT_EQ(a.Thermal_Kind.str(), "isotr");
}

// Without a type symbol column, both symbols come from the leading letters of the label, so Ca2+
// gives Ca without its charge and S(1) gives S. Cl12 beside C12 shows that a second letter is kept
// when there is one.
TEST(CifAtoms, SymbolsFromLabelsAndBIso)
{
    const auto list = Read({"loop_", "_atom_site_label", "_atom_site_fract_x", "_atom_site_fract_y", "_atom_site_fract_z",
                            "_atom_site_B_iso_or_equiv", "Fe1 0 0 0 1.5", "Ca2+ 0 0 0 ?", "O 0 0 0 .", "Cl12 0 0 0 1",
                            "C12 0 0 0 1", "S(1) 0 0 0 1"});
    ASSERT_EQ(list.Num_Atoms, 6);
    const char* symbols[] = {"Fe", "Ca", "O", "Cl", "C", "S"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(list.Atoms[k].Chem_Symbol.trimmed(), symbols[k]);
        EXPECT_EQ(list.Atoms[k].Sfac_Symbol.trimmed(), symbols[k]);
        // No occupancy column means a full site with no uncertainty.
        EXPECT_FLOAT_EQ(list.Atoms[k].Occ, 1.0f);
        EXPECT_EQ(list.Atoms[k].Occ_Std, 0.0f);
    }
    EXPECT_FLOAT_EQ(list.Atoms[0].Biso, 1.5f);
    // The conversion also runs backwards when the file gives B: 1.5 / 78.95683 = 0.018998. A B of
    // "?" leaves Biso at 0, without an error.
    EXPECT_NEAR(list.Atoms[0].U_Equiv, 0.018998, 1e-6);
    EXPECT_EQ(list.Atoms[1].Biso, 0.0f);
}

// Records are counted by values, not by lines: O1 has four values on its first line and takes the
// other three from the next. Comment lines, a comment after a value and a blank last line add
// nothing to the count.
TEST(CifAtoms, RecordsOverSeveralLinesAndComments)
{
    const auto list = Read(With(Iso_Header, {"O1 O 0.1 0.2", "   0.3 0.01 1", "# a comment", "O2 O 0.4 0.5 0.6 0.02 0.5 # half",
                                             ""}));
    ASSERT_EQ(list.Num_Atoms, 2);
    EXPECT_FLOAT_EQ(list.Atoms[0].X[2], 0.3f);
    EXPECT_FLOAT_EQ(list.Atoms[1].Occ, 0.5f);
}

TEST(CifAtoms, LoopsEndAtItemsLoopsAndBlocks)
{
    // The row after the end line has all seven values, so it would be counted as a second atom if
    // the loop ran on. LOOP_ shows that the keyword is recognised in any case.
    for (const char* end : {"_geom_bond_atom_site_label_1", "loop_", "data_next", "LOOP_"}) {
        const auto list = Read(With(Iso_Header, {"O1 O 0.1 0.2 0.3 0.01 1", end, "O2 O 0.4 0.5 0.6 0.02 0.5"}));
        EXPECT_EQ(list.Num_Atoms, 1) << end;
    }
}

TEST(CifAtoms, HeaderNamesInOtherCasesAndMissingLoops)
{
    // CIF names ignore case.
    const auto upper = Read({"loop_", "_ATOM_SITE_LABEL", "_Atom_Site_Fract_X", "_atom_site_fract_y", "_atom_site_fract_z",
                             "O1 0 0 0.5"});
    ASSERT_FALSE(Structure_File_Error);
    ASSERT_EQ(upper.Num_Atoms, 1);
    EXPECT_EQ(upper.Atoms[0].Label.trimmed(), "O1");
    EXPECT_FLOAT_EQ(upper.Atoms[0].X[2], 0.5f);
    // The z column is missing. The row is complete for its own header, but a position needs all
    // three coordinates, so the read ends in an error.
    Read({"loop_", "_atom_site_label", "_atom_site_fract_x", "_atom_site_fract_y", "O1 0 0"});
    EXPECT_TRUE(Structure_File_Error);
    EXPECT_EQ(Structure_File_Message.trimmed(), " Error reading atoms");
    // A text without any atom loop is an error too. The count must come back as 0 rather than keep
    // its -1.
    int n = -1;
    const auto list = Read({"data_x", "_cell_length_a 5"}, &n);
    EXPECT_TRUE(Structure_File_Error);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(list.Atoms.empty());
}

TEST(CifAtoms, ItemNamesInsideTextFieldsAreNotTaken)
{
    // The text field holds _atom_site_label alone on a line, just as a loop header would. The
    // lines between the two semicolons must be passed over, or the reader would start at the wrong
    // place and miss N1.
    const auto list = Read(With({"_cod_depositor_comments", ";", " marked using the _atom_site_attached_hydrogens item",
                                 "_atom_site_label", ";"},
                                With(Iso_Header, {"N1 N3- 0 0 0 0.02 1"})));
    ASSERT_FALSE(Structure_File_Error);
    ASSERT_EQ(list.Num_Atoms, 1);
    EXPECT_EQ(list.Atoms[0].Label.trimmed(), "N1");
}

TEST(CifAtoms, AnisotropicLoopByFullLabelWhereverItStands)
{
    // The columns stand in the order 11, 22, 33, 23, 13, 12, while the tensor is kept as 11, 22,
    // 33, 12, 13, 23. Values must be placed by column name: the 0.4 0.5 0.6 of C101 are stored as
    // 0.6 0.5 0.4. X9 names no atom of the site loop and is passed over without an error.
    const std::vector<std::string> aniso = {"loop_",
                                            "_atom_site_aniso_label",
                                            "_atom_site_aniso_type_symbol",
                                            "_atom_site_aniso_U_11",
                                            "_atom_site_aniso_U_22",
                                            "_atom_site_aniso_U_33",
                                            "_atom_site_aniso_U_23",
                                            "_atom_site_aniso_U_13",
                                            "_atom_site_aniso_U_12",
                                            "C1011 C 0.011(1) 0.022 0.033 0.023 0.013 0.012",
                                            "C101 C 0.1 0.2 0.3",
                                            "  0.4 0.5 0.6",
                                            "X9 C 1 1 1 1 1 1",
                                            "_geom_special_details ?",
                                            "C1 C 9 9 9 9 9 9"};
    // Each of these labels begins with C1, and their order differs from that of the anisotropic
    // rows. Matching by prefix or by position would give a tensor to the wrong atom.
    const std::vector<std::string> iso = With(Iso_Header, {"C101 C 0 0 0 0.01 1", "C1011 C 0 0 0 0.01 1", "C1 C 0 0 0 0.01 1"});
    // The anisotropic loop may stand before or after the site loop, so its search cannot simply go
    // on from where the atoms ended.
    for (const auto& lines : {With(iso, aniso), With(aniso, iso)}) {
        const auto list = Read(lines);
        ASSERT_FALSE(Structure_File_Error);
        ASSERT_EQ(list.Num_Atoms, 3);
        const atoms::Atom_Type& c1011 = list.Atoms[1];
        EXPECT_EQ(c1011.Thermal_Kind.str(), "aniso");
        EXPECT_EQ(c1011.U, (atoms::Tensor6_SP{0.011f, 0.022f, 0.033f, 0.012f, 0.013f, 0.023f}));
        EXPECT_FLOAT_EQ(c1011.U_Std[0], 0.001f);
        // The tensor replaces the isotropic value: the site loop gave U = 0.01, yet Biso is 0 once
        // the atom is anisotropic.
        EXPECT_EQ(c1011.Biso, 0.0f);
        EXPECT_EQ(c1011.U_Kind.str(), "u_ij");
        EXPECT_EQ(list.Atoms[0].U, (atoms::Tensor6_SP{0.1f, 0.2f, 0.3f, 0.6f, 0.5f, 0.4f}));
        // The loop ended at the next item: C1 stays isotropic.
        EXPECT_EQ(list.Atoms[2].Thermal_Kind.str(), "isotr");
        EXPECT_NEAR(list.Atoms[2].Biso, 0.7895683, 1e-6);
    }
}

TEST(CifAtoms, AnisotropicLoopWithoutEveryComponent)
{
    // The U_12 column is absent. The row is complete for its six columns, but a tensor needs all
    // six components, so the atom stays isotropic and no partial tensor is kept.
    const auto list = Read(With(Iso_Header, {"C1 C 0 0 0 0.01 1", "loop_", "_atom_site_aniso_label", "_atom_site_aniso_U_11",
                                             "_atom_site_aniso_U_22", "_atom_site_aniso_U_33", "_atom_site_aniso_U_13",
                                             "_atom_site_aniso_U_23", "C1 1 1 1 1 1"}));
    ASSERT_EQ(list.Num_Atoms, 1);
    EXPECT_EQ(list.Atoms[0].Thermal_Kind.str(), "isotr");
}

// A row cut short, at the end of the file or of the loop, refuses the file by its line: the atom
// it holds is not dropped in silence.
TEST(CifAtoms, ARowCutShortIsRefusedByItsLine)
{
    const struct {
        std::vector<std::string> rows;
        const char* message;
    } cases[] = {
        {{"Ti1 Ti 0 0 0 0.006 1", "O1 O 0.000000"},
         " => Line 10: the row of O1 in the loop of _atom_site_label is cut short: it gives 3 of its 7 values"},
        {{"Ti1 Ti 0 0 0 0.006 1", "O1 O 0.3 0.3 0 0.006", "_cell_length_a 4.59"},
         " => Line 10: the row of O1 in the loop of _atom_site_label is cut short: it gives 6 of its 7 values"},
        {{"Ti1 Ti 0 0 0 0.006 1", "loop_", "_atom_site_aniso_label", "_atom_site_aniso_U_11", "_atom_site_aniso_U_22",
          "_atom_site_aniso_U_33", "_atom_site_aniso_U_12", "_atom_site_aniso_U_13", "_atom_site_aniso_U_23",
          "Ti1 0.01 0.01 0.01 0 0"},
         " => Line 18: the row of Ti1 in the loop of _atom_site_aniso_label is cut short: it gives 6 of its 7 values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto list = Read(With(Iso_Header, c.rows));
        EXPECT_TRUE(Structure_File_Error);
        // The reader's message, then the reading layer's naming the line and the item missing.
        const std::string said(Structure_File_Message.trimmed());
        // Only the start of the message is fixed here; the part after the second arrow is checked
        // just for its wording. The message keeps its leading blank, as trimmed() takes off
        // trailing blanks only.
        EXPECT_TRUE(said.starts_with(std::string(c.message) + " => line ")) << said;
        EXPECT_NE(said.find("ends before item"), std::string::npos) << said;
        // The list comes back empty even though the row of Ti1 was complete: a refused file leaves
        // no partial atom list.
        EXPECT_EQ(list.Num_Atoms, 0);
    }
}
