// The operator lines of CIF and SHELX files against cctbx's reading of the same texts with
// translations in 24ths (tests/symmetry/fixtures/operator_lines_cctbx.txt, made by
// scripts/make_operator_text_fixtures.py): a line is refused, naming it, exactly when cctbx
// refuses the text or reads a matrix that is no symmetry operator (determinant other than +-1).
// A line x,x,z after it, which no reader takes, ends each read at once: the first line refused is
// the one named.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/cctbx_operator_texts.h"
#include "common/work_dir.h"
#include "halvane/structure/structure_file_dispatch.h"

using namespace halvane;
using namespace halvane::structure_files;
using namespace bremtok_test;

namespace {

struct Line_Case {
    std::string text;
    bool refused = false;
};

std::vector<Line_Case> Line_Cases()
{
    std::vector<Line_Case> out;
    for (const Cctbx_Reading& c : Cctbx_Readings("operator_lines_cctbx.txt")) {
        const auto& m = c.rot;
        const int det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                        m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        out.push_back({c.text, !c.Read() || (det != 1 && det != -1)});
    }
    return out;
}

std::string Read_Message(const std::string& name, const std::string& text, const char* mode)
{
    Write_File(name, text);
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type atoms;
    Clear_Structure_File_Error();
    Read_Structure_File(name, cell, spg, atoms, mode);
    return Structure_File_Error ? std::string(Structure_File_Message.trimmed()) : std::string();
}

// What a read of the text left: its refusal or note, its group and atoms.
struct Reading {
    std::string message, note;
    symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type atoms;
};

Reading Read_Text(const std::string& name, const std::string& text, const char* mode)
{
    Write_File(name, text);
    Reading r;
    cells::Cell_Type cell;
    Clear_Structure_File_Error();
    Clear_Structure_File_Note();
    Read_Structure_File(name, cell, r.spg, r.atoms, mode);
    r.message = Structure_File_Error ? std::string(Structure_File_Message.trimmed()) : std::string();
    r.note = Structure_File_Note.trimmed();
    return r;
}

}  // namespace

TEST(OperatorLines, TheCifAndShelxReadersRefuseTheLinesCctbxRefuses)
{
    Work_Dir dir("operator_lines_cctbx");
    const std::vector<Line_Case> cases = Line_Cases();
    ASSERT_EQ(cases.size(), 104u);
    for (const Line_Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string cif = "data_t\n_cell_length_a 5\n_cell_length_b 6\n_cell_length_c 7\n_cell_angle_alpha 90\n"
                                "_cell_angle_beta 90\n_cell_angle_gamma 90\nloop_\n_symmetry_equiv_pos_as_xyz\n"
                                "'x,y,z'\n'" + c.text + "'\n'x,x,z'\nloop_\n_atom_site_label\n_atom_site_fract_x\n"
                                "_atom_site_fract_y\n_atom_site_fract_z\nFe1 0.1 0.2 0.3\n";
        const std::string cif_said = Read_Message("t.cif", cif, "CIF");
        EXPECT_TRUE(cif_said.ends_with(" is not a symmetry operator")) << cif_said;
        EXPECT_EQ(cif_said.find(c.refused ? " => Line 11 of the CIF file: " : " => Line 12 of the CIF file: x,x,z "), 0u) << cif_said;
        const std::string res = "TITL t\nCELL 0.71073 5 6 7 90 90 90\nLATT -1\nSYMM " + c.text +
                                "\nSYMM x,x,z\nSFAC Fe\nUNIT 4\nFe1 1 0.1 0.2 0.3 11.0 0.01\nEND\n";
        const std::string res_said = Read_Message("t.res", res, "SHX");
        EXPECT_TRUE(res_said.ends_with(" is not a symmetry operator")) << res_said;
        EXPECT_EQ(res_said.find(c.refused ? " => Line 4 of the SHX file: SYMM " : " => Line 5 of the SHX file: SYMM x,x,z "), 0u)
            << res_said;
    }
}

// The operators of groups on axes sheared by a coefficient 2 (cctbx's, made by
// scripts/make_carried_setting_fixtures.py from the types named here), entries up to 8: the CIF
// reader and the SHELX reader, given them all as SYMM lines without a centring, name the type
// and take the file's cell.
TEST(OperatorLines, GroupsOnAxesShearedByTwoAreReadByBothReaders)
{
    Work_Dir dir("operator_lines_sheared");
    const struct {
        const char* file;
        int number;
    } cases[] = {{"p42mnm_shear2", 136}, {"r3m_shear2", 166}, {"p63mmc_shear2", 194}, {"fm3m_shear2", 225}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string cif = Read_File(std::string(BREMTOK_SOURCE) + "/tests/phasemill/fixtures/carried/" + c.file + ".cif");
        EXPECT_EQ(Read_Message("t.cif", cif, "CIF"), "");
        cells::Cell_Type cell;
        symmetry::Space_Group_Type spg;
        atoms::Atom_List_Type atoms;
        Read_Structure_File("t.cif", cell, spg, atoms, "CIF");
        EXPECT_EQ(spg.Spg_Number, c.number);
        std::string cell_line = "CELL 0.71073", symm;
        for (const std::string& line : Lines_Of(cif)) {
            if (line.starts_with("_cell_")) cell_line += line.substr(line.find(' '));
            if (line.size() > 2 && line.front() == '\'' && line != "'x,y,z'") symm += "SYMM " + line.substr(1, line.size() - 2) + "\n";
        }
        std::string res = "TITL t\n" + cell_line + "\nLATT -1\n" + symm;
        res += "SFAC Fe\nUNIT 4\nFe1 1 0.1 0.2 0.3 11.0 0.01\nEND\n";
        EXPECT_EQ(Read_Message("t.res", res, "SHX"), "");
        Read_Structure_File("t.res", cell, spg, atoms, "SHX");
        EXPECT_EQ(spg.Spg_Number, c.number);
    }
}

// The same group sheared along two axes (rows summing to 19): refused by both readers, with and
// without its symbol, saying why, never read in the symbol's own setting.
TEST(OperatorLines, GroupsShearedFurtherAreRefusedSayingWhy)
{
    Work_Dir dir("operator_lines_sheared_further");
    const std::string cif =
        Read_File(std::string(BREMTOK_SOURCE) + "/tests/phasemill/fixtures/carried/p63mmc_shear22.cif");
    const std::string why = " => The operators of the file are on axes sheared further than this reader takes (a rotation row past 12 in size)";
    EXPECT_EQ(Read_Message("t.cif", cif, "CIF"), why);
    std::string with_symbol = cif;
    with_symbol.insert(with_symbol.find("loop_"), "_symmetry_space_group_name_H-M 'P 63/m m c'\n");
    EXPECT_EQ(Read_Message("t.cif", with_symbol, "CIF"), why);
    std::string cell_line = "CELL 0.71073", symm;
    for (const std::string& line : Lines_Of(cif)) {
        if (line.starts_with("_cell_")) cell_line += line.substr(line.find(' '));
        if (line.size() > 2 && line.front() == '\'' && line != "'x,y,z'") symm += "SYMM " + line.substr(1, line.size() - 2) + "\n";
    }
    EXPECT_EQ(Read_Message("t.res", "TITL t\n" + cell_line + "\nLATT -1\n" + symm + "SFAC Ga\nUNIT 2\nEND\n", "SHX"),
              " => The SYMM operators of the SHX file are on axes sheared further than this reader takes (a rotation row past 12 in size)");
}

// P 42/m n m listed whole but for one line, y,x,-z written y,x,-z+1/4, with no symbol to read it
// by: its products give translations along c that no line gives. Closed, the list would read the
// file in a cell of c/4 (a Ti bonded to 24 neighbours), so both readers refuse it, naming the
// translation.
TEST(OperatorLines, AListWhoseProductsMakeATranslationOfNoLineIsRefused)
{
    Work_Dir dir("operator_lines_new_translation");
    const std::vector<std::string> ops = {"x,y,z",           "-x,-y,z",          "-y+1/2,x+1/2,z+1/2", "y+1/2,-x+1/2,z+1/2",
                                          "-x+1/2,y+1/2,-z+1/2", "x+1/2,-y+1/2,-z+1/2", "y,x,-z+1/4",     "-y,-x,-z",
                                          "-x,-y,-z",        "x,y,-z",           "y+1/2,-x+1/2,-z+1/2", "-y+1/2,x+1/2,-z+1/2",
                                          "x+1/2,-y+1/2,z+1/2", "-x+1/2,y+1/2,z+1/2", "-y,-x,z",        "y,x,z"};
    std::string cif = "data_r\n_cell_length_a 4.5937\n_cell_length_b 4.5937\n_cell_length_c 2.9587\n_cell_angle_alpha 90\n"
                      "_cell_angle_beta 90\n_cell_angle_gamma 90\nloop_\n_symmetry_equiv_pos_as_xyz\n";
    std::string symm;
    for (const std::string& op : ops) {
        cif += "'" + op + "'\n";
        if (op != "x,y,z") symm += "SYMM " + op + "\n";
    }
    cif += "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nTi1 0 0 0\nO1 0.3048 0.3048 0\n";
    const std::string message = Read_Message("r.cif", cif, "CIF");
    EXPECT_NE(message.find("do not form a group: their products give (0,0,"), std::string::npos) << message;
    EXPECT_NE(message.find("a translation of no line"), std::string::npos) << message;
    const std::string shx = Read_Message(
        "r.res", "TITL r\nCELL 0.71073 4.5937 4.5937 2.9587 90 90 90\nLATT -1\n" + symm + "SFAC Ti O\nUNIT 2 4\nEND\n", "SHX");
    EXPECT_NE(shx.find("do not form a space group: they give (0,0,"), std::string::npos) << shx;
}

// An R group on hexagonal axes listed with one of its two centring lines, without a symbol (CIF)
// or with LATT -1 (SHELX): the other centring is that one summed with itself, so both readers
// complete the lattice and read the group, never refusing the second centring as a translation
// of no line; an atom off every mirror has the group's multiplicity.
TEST(OperatorLines, OneCentringLineOfAnRGroupGivesTheOther)
{
    Work_Dir dir("operator_lines_one_r_centring");
    const struct {
        std::vector<std::string> rotations;
        std::string centring;
        std::array<float, 3> other;
        int number;
    } cases[] = {
        {{"-y,x-y,z", "-x+y,-x,z"}, "x+2/3,y+1/3,z+1/3", {1.0f / 3, 2.0f / 3, 2.0f / 3}, 146},
        {{"-y,x-y,z", "-x+y,-x,z", "-y,-x,z", "-x+y,y,z", "x,x-y,z"}, "x+1/3,y+2/3,z+2/3", {2.0f / 3, 1.0f / 3, 1.0f / 3}, 160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.centring);
        std::string cif = "data_r\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 13\n_cell_angle_alpha 90\n"
                          "_cell_angle_beta 90\n_cell_angle_gamma 120\nloop_\n_symmetry_equiv_pos_as_xyz\n'x,y,z'\n";
        std::string symm;
        for (const std::string& op : c.rotations) {
            cif += "'" + op + "'\n";
            symm += "SYMM " + op + "\n";
        }
        cif += "'" + c.centring + "'\nloop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
               "Fe1 0.13 0.31 0.27\n";
        symm += "SYMM " + c.centring + "\n";
        const std::string res = "TITL r\nCELL 0.71073 5 5 13 90 90 120\nLATT -1\n" + symm +
                                "SFAC Fe\nUNIT 9\nFe1 1 0.13 0.31 0.27 11.0 0.01\nEND\n";
        for (const auto& [name, text, mode] : {std::tuple{"r.cif", cif, "CIF"}, std::tuple{"r.res", res, "SHX"}}) {
            SCOPED_TRACE(mode);
            const Reading r = Read_Text(name, text, mode);
            EXPECT_EQ(r.message, "");
            EXPECT_EQ(r.spg.Spg_Number, c.number);
            EXPECT_EQ(r.spg.Multiplicity, 3 * static_cast<int>(c.rotations.size() + 1));
            EXPECT_EQ(r.spg.Lattice_Letter.str(), "R");
            EXPECT_TRUE(std::any_of(r.spg.Ops.begin(), r.spg.Ops.end(), [&](const symmetry::Symmetry_Operator_Type& op) {
                return op.Rot == math3d::Mat3_I{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}} &&
                       std::fabs(op.Tr[0] - c.other[0]) < 1e-4f && std::fabs(op.Tr[1] - c.other[1]) < 1e-4f &&
                       std::fabs(op.Tr[2] - c.other[2]) < 1e-4f;
            }));
            EXPECT_EQ(r.atoms.Num_Atoms, 1);
            for (const atoms::Atom_Type& a : r.atoms.Atoms) EXPECT_EQ(a.Mult, r.spg.Multiplicity);
        }
    }
}

namespace {

// P 4/m m m's operators, x,-y,z fourth: lines 11 to 26 of Tetragonal_Cif's file.
const std::vector<std::string> P4mmm = {"x,y,z",   "-x,-y,z", "-x,-y,-z", "x,-y,z",   "-y,x,z",   "y,-x,z",
                                        "-x,y,-z", "x,-y,-z", "y,x,-z",   "-y,-x,-z", "x,y,-z",   "y,-x,-z",
                                        "-y,x,-z", "-x,y,z",  "-y,-x,z",  "y,x,z"};

std::string Tetragonal_Cif(const std::vector<std::string>& ops)
{
    std::string cif = "data_t\n_cell_length_a 4\n_cell_length_b 4\n_cell_length_c 5\n_cell_angle_alpha 90\n"
                      "_cell_angle_beta 90\n_cell_angle_gamma 90\n_symmetry_space_group_name_H-M 'P 4/m m m'\nloop_\n"
                      "_symmetry_equiv_pos_as_xyz\n";
    for (const std::string& op : ops) cif += "'" + op + "'\n";
    return cif + "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nFe1 0.1 0.2 0.3\n";
}

}  // namespace

// P 4/m m m listed whole with x,-y,z written x,-y,z+1/12 and lines repeated (as written, a cell
// on) before it, after it, or not at all: the repeats are dropped and the warning names the
// mistyped line by its own line number and text, never the line a repeat has moved into its
// place; the group is the symbol's.
TEST(OperatorLines, AMistypedLineAfterARepeatedOneIsTheLineNamed)
{
    Work_Dir dir("operator_lines_repeat_then_mistype");
    // Lines put in before the place given, in the order given.
    const struct {
        const char* how;
        std::vector<std::pair<std::size_t, std::string>> repeats;
    } cases[] = {
        {"no repeat", {}},
        // Line 14, -x,-y,-z, stands where x,-y,z+1/12 stands in the list without the repeat.
        {"the line before it repeated", {{2, "-x,-y,z"}}},
        {"a line repeated a cell on", {{2, "-x,-y,z+1"}}},
        {"the first line repeated", {{1, "x,y,z"}}},
        {"a line after it repeated", {{9, "-x,-y,z"}}},
        {"two lines repeated", {{3, "-x,-y,-z"}, {1, "x,y,z"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<std::string> ops = P4mmm;
        ops[3] = "x,-y,z+1/12";
        for (const auto& [before, line] : c.repeats) ops.insert(ops.begin() + static_cast<long>(before), line);
        const std::size_t at = static_cast<std::size_t>(std::find(ops.begin(), ops.end(), "x,-y,z+1/12") - ops.begin());
        const Reading r = Read_Text("t.cif", Tetragonal_Cif(ops), "CIF");
        EXPECT_EQ(r.message, "");
        EXPECT_EQ(r.note, "Warning: line " + std::to_string(11 + at) +
                              ", x,-y,z+1/12, is no operator of P 4/m m m, which holds the other lines");
        EXPECT_EQ(r.spg.Spg_Number, 123);
        EXPECT_EQ(r.spg.Multiplicity, 16);
    }
}

// The others are a whole list's only when they are at least half the group: P 4/m m m's first
// lines and x,-y,z written x,-y,z+1/12 after them (a glide no origin takes away) are refused
// when the others are 2 or 7 of the 16 operators, and read in P 4/m m m with the line named
// when they are 8.
TEST(OperatorLines, AListTooShortIsNoWholeListWithALineMistyped)
{
    Work_Dir dir("operator_lines_too_short");
    for (const std::size_t others : {2u, 7u, 8u}) {
        SCOPED_TRACE(others);
        std::vector<std::string> ops = P4mmm;
        ops.erase(ops.begin() + 3);
        ops.resize(others);
        ops.push_back("x,-y,z+1/12");
        const Reading r = Read_Text("t.cif", Tetragonal_Cif(ops), "CIF");
        if (others < 8) {
            EXPECT_EQ(r.message, " => The operators of the file do not form a group, and no setting of P 4/m m m holds all of them but one");
            EXPECT_EQ(r.note, "");
        } else {
            EXPECT_EQ(r.message, "");
            EXPECT_EQ(r.note, "Warning: line " + std::to_string(11 + others) + ", " + ops.back() +
                                  ", is no operator of P 4/m m m, which holds the other lines");
            EXPECT_EQ(r.spg.Spg_Number, 123);
        }
    }
}
