// The CIF structure reader: blocks, symbols, groups and the atoms in the library's conventions.
#include "halvane/structure/cif_structure.h"

#include <gtest/gtest.h>

#include <cmath>

#include "halvane/crystal/cell_vectors.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "structure/structure_lines.h"

using namespace halvane;
using namespace halvane::structure_files;
using bremtok_test::Count;

namespace {

// The question marks it starts with tell an unwritten symbol from a blank one. A quoted '?' still
// shows as a single "?", since the reader fills the rest of the string with blanks.
std::string HM(const std::vector<std::string>& lines)
{
    std::string symbol(20, '?');
    int i = 1;
    Get_Cif_HM(lines, i, Count(lines), symbol);
    return std::string(text::Trimmed(symbol));
}

struct Structure {
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type atoms;
};

// Each call starts from fresh objects and a cleared error state, so nothing of an earlier read can
// show in the result. Without a block number the reader chooses the block itself.
Structure Read(const std::vector<std::string>& lines, std::optional<int> block = std::nullopt)
{
    Structure s;
    Clear_Structure_File_Error();
    Read_Cif_Structure(lines, Count(lines), s.cell, s.spg, s.atoms, std::nullopt, block);
    return s;
}

// Seven lines for six columns. There is no type symbol column, so a record is label, x, y, z, U
// and occupancy.
const std::vector<std::string> Atom_Loop = {"loop_",
                                            "_atom_site_label",
                                            "_atom_site_fract_x",
                                            "_atom_site_fract_y",
                                            "_atom_site_fract_z",
                                            "_atom_site_U_iso_or_equiv",
                                            "_atom_site_occupancy"};

std::vector<std::string> Block(const std::string& name, const std::vector<std::string>& items,
                               const std::vector<std::string>& records)
{
    std::vector<std::string> out = {"data_" + name, "_cell_length_a 5.1(1)", "_cell_length_b 6", "_cell_length_c 7",
                                    "_cell_angle_beta 100"};
    out.insert(out.end(), items.begin(), items.end());
    out.insert(out.end(), Atom_Loop.begin(), Atom_Loop.end());
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

}  // namespace

TEST(CifHM, SettingSuffixes)
{
    // Suffixes for the setting the builder assumes anyway are dropped: H, S, Z, HS and :2. The
    // others become a colon form, R and RZ giving ":R" and Z1 giving ":1". A final 1 that belongs
    // to the symbol, as in 'P 1' or "C 1 2/c 1", must not be taken for a suffix. A bare ? is no
    // symbol, while a quoted one is text.
    const struct {
        const char* value;
        const char* symbol;
    } cases[] = {
        {"'P 21/c'", "P 21/c"},           {"'R -3 m H'", "R -3 m"},        {"'R -3 m :H'", "R -3 m"},
        {"'R -3 m R'", "R -3 m:R"},       {"'R -3 m :R'", "R -3 m:R"},     {"'F d -3 m S'", "F d -3 m"},
        {"'P n -3 n Z1'", "P n -3 n:1"},  {"'P n n n :2'", "P n n n"},     {"'P 1'", "P 1"},
        {"'I 41/a m d Z'", "I 41/a m d"}, {"'R 3 2 HS'", "R 3 2"},         {"'R 3 c RZ'", "R 3 c:R"},
        {"\"C 1 2/c 1\"", "C 1 2/c 1"},   {"Pnma", "Pnma"},                {"?", ""},
        {"'?'", "?"},
    };
    for (const auto& c : cases) EXPECT_EQ(HM({std::string("_symmetry_space_group_name_H-M ") + c.value}), c.symbol) << c.value;
    EXPECT_EQ(HM({"_space_group_name_H-M_alt 'P m -3 m'"}), "P m -3 m");
    // The value may stand on the line below its tag. If another tag stands there instead, as in
    // the next case, the value of that second name is used.
    EXPECT_EQ(HM({"_symmetry_space_group_name_H-M", "   'P 63/m m c'"}), "P 63/m m c");
    EXPECT_EQ(HM({"_symmetry_space_group_name_H-M", "_space_group_name_H-M_alt", "'I 4/m'"}), "I 4/m");
    // A quoted symbol that follows some other item is not picked up: without one of the symbol
    // items the result is blank.
    EXPECT_EQ(HM({"_cell_length_a 5", "'P 1'"}), "");
    // Every symbol the suffixes give is one the space-group builder reads.
    for (const char* s : {"R -3 m:R", "P n -3 n:1", "R 3 c:R", "F d -3 m", "P n n n"}) {
        symmetry::Space_Group_Type g;
        symmetry::Set_SpaceGroup(s, g);
        // A number above 0 shows that the builder knew the symbol. This ties the colon forms
        // written by the CIF reader to those the builder accepts, so the two must be changed
        // together.
        EXPECT_GT(g.Spg_Number, 0) << s;
    }
}

TEST(CifStructure, DataBlocks)
{
    // The first block has a cell length but no atoms. Its 9 is a decoy: the 5.1 checked below
    // shows that the cell comes from the block "one" and that nothing is carried over from this
    // block.
    std::vector<std::string> lines = {"data_global", "_journal_year 2000", "_cell_length_a 9"};
    const auto b1 = Block("one", {"_symmetry_space_group_name_H-M 'P 1'"}, {"A1 0.1 0.2 0.3 0.01 1"});
    const auto b2 = Block("two", {"_symmetry_space_group_name_H-M 'P -1'"}, {"B1 0.1 0.2 0.3 0.01 1", "B2 0 0 0 0.01 1"});
    lines.insert(lines.end(), b1.begin(), b1.end());
    lines.insert(lines.end(), b2.begin(), b2.end());

    Structure s = Read(lines);
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    EXPECT_EQ(s.spg.Multiplicity, 1);
    ASSERT_EQ(s.atoms.Num_Atoms, 1);
    EXPECT_EQ(s.atoms.Atoms[0].Label.trimmed(), "A1");
    EXPECT_FLOAT_EQ(s.cell.Cell_Lengths[0], 5.1f);
    EXPECT_FLOAT_EQ(s.cell.Cell_Lengths_Std[0], 0.1f);
    EXPECT_FLOAT_EQ(s.cell.Cell_Angles[1], 100.0f);
    EXPECT_EQ(s.cell.Frame_Letter.str(), "A");

    // Block 2 is "two", although it is the third data_ line: the global block is not counted.
    s = Read(lines, 2);
    ASSERT_FALSE(Structure_File_Error);
    EXPECT_EQ(s.spg.Multiplicity, 2);
    ASSERT_EQ(s.atoms.Num_Atoms, 2);
    // B2 lies on the inversion centre at the origin, so P -1 maps it onto itself and its
    // multiplicity is 1, half that of the general position.
    EXPECT_EQ(s.atoms.Atoms[1].Mult, 1);

    // No third block: no cell, and a cell length is never taken as 1 A.
    s = Read(lines, 3);
    EXPECT_EQ(Structure_File_Message.trimmed(), " => The CIF file gives no _cell_length_a: a cell length is never taken as 1 A");
    EXPECT_EQ(s.atoms.Num_Atoms, 0);
    // Block numbers begin at 1, so 0 is refused with its own message instead of meaning the first
    // block.
    Read(lines, 0);
    EXPECT_EQ(Structure_File_Message.trimmed(), " => Data block number below 1");

    // Without a data_ line the whole text is one block.
    s = Read({"_cell_length_a 4", "_cell_length_b 4", "_cell_length_c 4", "_symmetry_space_group_name_H-M 'P 1'", "loop_", "_atom_site_label",
              "_atom_site_fract_x", "_atom_site_fract_y", "_atom_site_fract_z", "Z1 0 0 0"});
    ASSERT_FALSE(Structure_File_Error);
    EXPECT_EQ(s.atoms.Num_Atoms, 1);
    EXPECT_FLOAT_EQ(s.cell.Cell_Lengths[0], 4.0f);
    EXPECT_FLOAT_EQ(s.cell.Cell_Lengths[1], 4.0f);

    // 250 blocks are more than the reader accepts. It refuses such a file as a whole, even though
    // no block was asked for by number.
    std::vector<std::string> many;
    for (int k = 0; k < 250; ++k) many.push_back("data_" + std::to_string(k));
    Read(many);
    EXPECT_EQ(Structure_File_Message.trimmed(), " => Too many phases in this file");
}

TEST(CifStructure, GroupSources)
{
    // The Hermann-Mauguin symbol wins over the Hall symbol.
    Structure s = Read(Block("x", {"_symmetry_space_group_name_H-M 'P 1'", "_symmetry_space_group_name_Hall '-P 1'"},
                             {"A 0.1 0.2 0.3 0.01 1"}));
    EXPECT_EQ(s.spg.Multiplicity, 1);
    // With only a Hall symbol the group is built from that: -P 2ybc is P 21/c, number 14.
    s = Read(Block("x", {"_symmetry_space_group_name_Hall '-P 2ybc'"}, {"A 0.1 0.2 0.3 0.01 1"}));
    EXPECT_EQ(s.spg.Spg_Number, 14);
    // Operators are generators, quoted or not.
    s = Read(Block("x", {"loop_", "_symmetry_equiv_pos_as_xyz", "'x,y,z'", "'-x,-y,-z'", "'x+1/2,y+1/2,z'"},
                   {"A 0.1 0.2 0.3 0.01 1"}));
    ASSERT_FALSE(Structure_File_Error);
    // Three operators are listed but the group has four: the inversion combined with the centring
    // gives -x+1/2, -y+1/2, -z. The list need not be complete, as the reader closes the group.
    EXPECT_EQ(s.spg.Multiplicity, 4);
    s = Read(Block("x", {"loop_", "_symmetry_equiv_pos_as_xyz", "x,y,z", "-x,-y,-z"}, {"A 0.1 0.2 0.3 0.01 1"}));
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    EXPECT_EQ(s.spg.Multiplicity, 2);
    EXPECT_EQ(s.atoms.Num_Atoms, 1);
    EXPECT_EQ(s.atoms.Atoms[0].Mult, 2);

    // Counted without repeats: 193 lines of one operator are P 1, 193 operators too many.
    std::vector<std::string> ops = {"loop_", "_symmetry_equiv_pos_as_xyz"};
    for (int k = 0; k < 193; ++k) ops.push_back("'x,y,z'");
    s = Read(Block("x", ops, {"A 0.1 0.2 0.3 0.01 1"}));
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    EXPECT_EQ(s.spg.Multiplicity, 1);
    // Keeps the two header lines and drops the repeated operators, so the next rows start a new
    // list.
    ops.resize(2);
    // Each k gives a different pair of shifts: k / 24 runs from 0 to 8 along x and k % 24 from 0
    // to 23 along z. The last, k = 192, gives x+8/24 and z+0/24. That makes 193 distinct
    // operators, one over the limit of 192, which is the largest number of general positions per
    // cell in a space group.
    for (int k = 0; k < 193; ++k) ops.push_back("'x+" + std::to_string(k / 24) + "/24,y,z+" + std::to_string(k % 24) + "/24'");
    Read(Block("x", ops, {"A 0.1 0.2 0.3 0.01 1"}));
    EXPECT_EQ(Structure_File_Message.trimmed(), " => Too many symmetry operators in this file (more than 192)");
}

TEST(CifStructure, OccupanciesAndDisplacements)
{
    // P 21/c: general position of multiplicity 4, inversion centres of 2.
    const Structure s = Read(Block("x", {"_symmetry_space_group_name_H-M 'P 1 21/c 1'"},
                                   {"A 0.1 0.2 0.3 0.0123 0.5", "B 0 0 0 0.01 1", "C 0.1 0.2 0.3 0.01 0",
                                    "D 0.1 0.2 0.3 0.01 ?", "E 0.5 0 0 .  0.25"}));
    ASSERT_FALSE(Structure_File_Error);
    ASSERT_EQ(s.spg.Multiplicity, 4);
    const auto& a = s.atoms.Atoms;
    const int mult[] = {4, 2, 4, 4, 2};
    // An occupancy of 0 is a vacancy and stays one; "?" gives none, a full site.
    const float occ[] = {0.5f, 0.5f, 0.0f, 1.0f, 0.125f};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(a[k].Mult, mult[k]) << k;
        EXPECT_FLOAT_EQ(a[k].Occ, occ[k]) << k;
    }
    EXPECT_NEAR(a[0].Biso, 0.97117, 1e-5);
    // A U given as "." is no error: the atom simply has a Biso of 0.
    EXPECT_EQ(a[4].Biso, 0.0f);
}

TEST(CifStructure, AnisotropicValuesBecomeBeta)
{
    // The atom also has an isotropic U of 0.02. The anisotropic row for the same label takes its
    // place, as the kind "beta" below shows.
    auto lines = Block("x", {"_symmetry_space_group_name_H-M 'P 1'"}, {"A 0.1 0.2 0.3 0.02 1"});
    for (const char* l : {"loop_", "_atom_site_aniso_label", "_atom_site_aniso_U_11", "_atom_site_aniso_U_22",
                          "_atom_site_aniso_U_33", "_atom_site_aniso_U_12", "_atom_site_aniso_U_13", "_atom_site_aniso_U_23",
                          "A 0.01 0.02 0.03 0.001 0.002 0.003"})
        lines.push_back(l);
    const Structure s = Read(lines);
    ASSERT_FALSE(Structure_File_Error);
    const atoms::Atom_Type& a = s.atoms.Atoms[0];
    EXPECT_EQ(a.U_Kind.str(), "beta");
    // Beta mixes U with the reciprocal cell, so the values are turned back with the cell that was
    // read. Recovering the U of the file also shows that the order 11, 22, 33, 12, 13, 23 was
    // kept.
    const auto u = cells::Convert_Beta_To_U(a.U, s.cell);
    const float expected[] = {0.01f, 0.02f, 0.03f, 0.001f, 0.002f, 0.003f};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(u[k], expected[k], 1e-7);
    // One component is checked against the formula itself, beta_11 = 2 pi^2 a*^2 U_11. The round
    // trip above would not notice an error that both conversions share.
    EXPECT_NEAR(a.U[0], 2 * M_PI * M_PI * s.cell.Recip_Lengths[0] * s.cell.Recip_Lengths[0] * 0.01, 1e-7);
}

// A file read after one that was refused reads whole: the refusal was the other file's (an
// editor's import of a damaged file, then of the corrected one).
TEST(CifStructure, AReadAfterARefusedOneStartsClean)
{
    // The record gives three of its six values, which is enough to have the file refused.
    const auto bad = Block("bad", {"_symmetry_space_group_name_H-M 'P 1'"}, {"A1 0.1 0.2"});
    const auto good = Block("good", {"_symmetry_space_group_name_H-M 'P 1'"}, {"A1 0.1 0.2 0.3 0.01 1"});
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type atoms;
    // The error is cleared once, before the first read only. The second call must drop the old
    // refusal by itself, so the Read helper is not used here: it clears the error each time and
    // would hide a failure to do so. The cell, group and atoms are reused as well, as a caller
    // might do.
    Clear_Structure_File_Error();
    Read_Cif_Structure(bad, Count(bad), cell, spg, atoms);
    ASSERT_TRUE(Structure_File_Error);
    Read_Cif_Structure(good, Count(good), cell, spg, atoms);
    EXPECT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    EXPECT_EQ(atoms.Num_Atoms, 1);
}

// "?" is the CIF's unknown value: an item the structure needs (a cell length or angle, a
// coordinate, a U_ij) given as "?" is refused, naming the item (a loop's as the reader keeps
// names, in lower case) and its line; an occupancy or a U_iso given so is left out, as without
// its column (a full site; the B column, or no Biso). A quoted '?' is text, no unknown value.
TEST(CifStructure, AQuestionMarkIsAnUnknownValue)
{
    // Both a U and a B column, to show that B is used when U is unknown.
    const std::vector<std::string> b_column = {"loop_", "_atom_site_label", "_atom_site_fract_x", "_atom_site_fract_y",
                                               "_atom_site_fract_z", "_atom_site_U_iso_or_equiv", "_atom_site_B_iso_or_equiv"};
    const std::vector<std::string> aniso = {"loop_", "_atom_site_aniso_label", "_atom_site_aniso_U_11", "_atom_site_aniso_U_22",
                                            "_atom_site_aniso_U_33", "_atom_site_aniso_U_12", "_atom_site_aniso_U_13",
                                            "_atom_site_aniso_U_23"};
    const std::vector<std::string> p1 = {"_symmetry_space_group_name_H-M 'P 1'"};
    // The block with the row given (its line 14), one line of it replaced, or other loops after
    // its cell and symbol.
    const auto row = [&](const std::string& record) { return Block("x", p1, {record}); };
    const auto edited = [&](std::size_t at, const std::string& line) {
        std::vector<std::string> lines = row("A 0.1 0.2 0.3 0.01 1");
        lines[at] = line;
        return lines;
    };
    const auto with_loops = [&](std::vector<std::string> lines, const std::vector<std::string>& loop, const std::string& record) {
        lines.insert(lines.end(), loop.begin(), loop.end());
        lines.push_back(record);
        return lines;
    };
    // A block without records ends with the seven lines of the atom loop. Cutting them off leaves
    // the name, the cell and the symbol, ready for a loop with other columns.
    std::vector<std::string> head = Block("x", p1, {});
    head.resize(head.size() - Atom_Loop.size());
    const struct {
        const char* how;
        std::vector<std::string> lines;
        std::string refusal;
        float occ = 0.0f, biso = 0.0f;
    } cases[] = {
        {"a", edited(1, "_cell_length_a ?"),
         " => Line 2 of the CIF file: _cell_length_a gives no value => line 2, _cell_length_a: \"?\" gives no value"},
        {"c", edited(3, "_cell_length_c  ?"),
         " => Line 4 of the CIF file: _cell_length_c gives no value => line 4, _cell_length_c: \"?\" gives no value"},
        {"beta", edited(4, "_cell_angle_beta ?"),
         " => Line 5 of the CIF file: _cell_angle_beta gives no value => line 5, _cell_angle_beta: \"?\" gives no value"},
        {"x", row("A ? 0.2 0.3 0.01 1"),
         " Error reading _atom_site_fract_x of atom A => line 14, _atom_site_fract_x of atom A: \"?\" gives no value"},
        {"z", Block("x", p1, {"A 0.1 0.2 0.3 0.01 1", "B 0.1 0.2 ? 0.01 1"}),
         " Error reading _atom_site_fract_z of atom B => line 15, _atom_site_fract_z of atom B: \"?\" gives no value"},
        {"quoted z", row("A 0.1 0.2 '?' 0.01 1"),
         " Error reading _atom_site_fract_z of atom A => line 14, _atom_site_fract_z of atom A: \"?\" is not a number"},
        {"U_22", with_loops(row("A 0.1 0.2 0.3 0.01 1"), aniso, "A 0.01 ? 0.01 0 0 0"),
         " Error reading _atom_site_aniso_u_22 of atom A => line 23, _atom_site_aniso_u_22 of atom A: \"?\" gives no value"},
        {"occupancy", row("A 0.1 0.2 0.3 0.01 ?"), "", 1.0f, 0.78957f},
        {"U and occupancy", row("A 0.1 0.2 0.3 ? ?"), "", 1.0f, 0.0f},
        {"U beside B", with_loops(head, b_column, "A 0.1 0.2 0.3 ? 1.5"), "", 1.0f, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The list of atoms without a Biso is shared between reads. It is emptied for each case so
        // that an atom noted earlier is not counted again.
        Atoms_Without_Biso.clear();
        const Structure s = Read(c.lines);
        // The whole message is compared, including its leading blank, since trimmed() removes
        // trailing blanks only. For an accepted file the message must be empty.
        EXPECT_EQ(Structure_File_Message.trimmed(), c.refusal);
        EXPECT_EQ(Structure_File_Error, !c.refusal.empty());
        if (!c.refusal.empty()) continue;
        ASSERT_EQ(s.atoms.Num_Atoms, 1);
        EXPECT_FLOAT_EQ(s.atoms.Atoms[0].Occ, c.occ);
        EXPECT_NEAR(s.atoms.Atoms[0].Biso, c.biso, 1e-5);
        // An atom for which the file gives neither U nor B is noted once in the shared list. This
        // lets a caller tell a Biso of 0 that stands for no value from one that was read.
        EXPECT_EQ(Atoms_Without_Biso.size(), c.biso == 0.0f ? 1u : 0u);
    }
}
