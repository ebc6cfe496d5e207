// Phasemill on one good CIF, SHX and kvf file each, damaged field by field (NaN, infinities,
// +-1e308, 2147483648, a word, nothing) and cut in the middle of each line: every copy is
// refused naming the file and what is wrong, the run ends 1 and the earlier control file stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "common/damage_table.h"
#include "common/damaged_input.h"
#include "common/fixture_lines.h"

namespace {

struct Field {
    std::size_t line;  // 0-based line of the fixture
    std::size_t word;  // 0-based blank-separated word of that line
};

struct Reader_Fixture {
    std::string file;
    std::vector<std::string> lines;
    std::vector<Field> fields;  // every numeric field
};

const std::vector<Reader_Fixture>& Fixtures()
{
    static const std::vector<Reader_Fixture> fixtures = {
        {"r.cif",
         {"data_rutile", "_cell_length_a 4.5937", "_cell_length_b 4.5937", "_cell_length_c 2.9587",
          "_cell_angle_alpha 90", "_cell_angle_beta 90", "_cell_angle_gamma 90",
          "_symmetry_space_group_name_H-M 'P 42/m n m'", "loop_", "_atom_site_label", "_atom_site_type_symbol",
          "_atom_site_fract_x", "_atom_site_fract_y", "_atom_site_fract_z", "_atom_site_occupancy",
          "_atom_site_U_iso_or_equiv", "Ti1 Ti 0 0 0 1 0.006", "O1 O 0.30479 0.30479 0 1 0.006", "loop_",
          "_atom_site_aniso_label", "_atom_site_aniso_U_11", "_atom_site_aniso_U_22", "_atom_site_aniso_U_33",
          "_atom_site_aniso_U_12", "_atom_site_aniso_U_13", "_atom_site_aniso_U_23", "O1 0.006 0.006 0.004 0.001 0 0"},
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {16, 2}, {16, 3}, {16, 4}, {16, 5}, {16, 6},
          {17, 2}, {17, 3}, {17, 4}, {17, 5}, {17, 6}, {26, 1}, {26, 2}, {26, 3}, {26, 4}, {26, 5}, {26, 6}}},
        {"r.ins",
         {"TITL rutile", "CELL 1.54056 4.5937 4.5937 2.9587 90 90 90", "LATT 1", "SYMM -X,-Y,Z",
          "SYMM 1/2-Y,1/2+X,1/2+Z", "SYMM 1/2+X,1/2-Y,1/2-Z", "SYMM Y,X,-Z", "SFAC TI O", "UNIT 2 4",
          "FVAR 1.0", "TI1 1 0 0 0 10.125 0.006", "O1 2 0.30479 0.30479 0 10.25 0.006", "END"},
         {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {10, 2}, {10, 3}, {10, 4}, {10, 5}, {10, 6},
          {11, 2}, {11, 3}, {11, 4}, {11, 5}, {11, 6}}},
        {"r.kvf",
         {"Title rutile", "Cell 4.5937 4.5937 2.9587 90 90 90", "Spgr P 42/m n m", "Atom Ti1 Ti 0 0 0 0.5 1",
          "Atom O1 O 0.30479 0.30479 0 0.5 1"},
         {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}, {4, 3}, {4, 4},
          {4, 5}, {4, 6}, {4, 7}}},
    };
    return fixtures;
}

using bremtok_test::Words;

std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The fixture with the field's word replaced (removed when value is blank).
std::string With_Value(const Reader_Fixture& f, const Field& field, const std::string& value)
{
    std::vector<std::string> lines = f.lines;
    std::vector<std::string> w = Words(lines[field.line]);
    if (value.empty()) w.erase(w.begin() + static_cast<long>(field.word));
    else w[field.word] = value;
    std::string line;
    for (const std::string& x : w) line += (line.empty() ? "" : " ") + x;
    lines[field.line] = line;
    return Joined(lines);
}

std::string Lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const std::vector<std::pair<std::string, std::string>> Earlier = {{"r.pcr", "good control file\n"}};

// Phasemill's argument for the file: a CIF itself, any other through a one-line list.
std::string Argument(const std::string& file)
{
    if (file.ends_with(".cif")) return file;
    bremtok_test::Write_File("r.buf", file + "\n");
    return "r.buf";
}

// The copy is refused: status 1, the file named, the earlier output kept, nothing added; with
// a value, the refusal names the line or shows the value as written. The console text.
std::string Check_Refused(const std::string& file, const std::string& text, const std::string& case_name,
                   const std::optional<std::string>& value)
{
    SCOPED_TRACE(case_name);
    bremtok_test::Work_Dir dir("damage_table_" + case_name);
    bremtok_test::Write_File(file, text);
    for (const auto& [name, content] : Earlier) bremtok_test::Write_File(name, content);
    const std::string argument = Argument(file);
    const std::vector<std::string> before = bremtok_test::Directory_Names();
    const bremtok_test::Process_Result r =
        bremtok_test::Run_Process_Limited({BREMTOK_PHASEMILL, argument}, {dir.path().string(), "", {}});
    EXPECT_EQ(r.status, 1) << text << r.out;
    EXPECT_NE(r.out.find(file), std::string::npos) << r.out;
    if (value) {
        const bool names_line = Lower(r.out).find("line") != std::string::npos;
        const bool shows_value = !value->empty() && r.out.find(*value) != std::string::npos;
        EXPECT_TRUE(names_line || shows_value) << r.out;
    }
    for (const auto& [name, content] : Earlier) EXPECT_EQ(bremtok_test::Read_File(name), content);
    EXPECT_EQ(bremtok_test::Directory_Names(), before);
    return r.out;
}

TEST(PhasemillDamageTable, TheGoodFixturesAreRead)
{
    for (const Reader_Fixture& f : Fixtures()) {
        SCOPED_TRACE(f.file);
        bremtok_test::Work_Dir dir("damage_table_good");
        bremtok_test::Write_File(f.file, Joined(f.lines));
        const bremtok_test::Process_Result r =
            bremtok_test::Run_Process_Limited({BREMTOK_PHASEMILL, Argument(f.file)}, {dir.path().string(), "", {}});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("2 atoms"), std::string::npos) << r.out;
    }
}

TEST(PhasemillDamageTable, EveryNumericFieldDamagedIsRefused)
{
    const std::vector<std::string> values = {"NaN", "Inf", "1e308", "-1e308", "2147483648", "x", "half", ".6.0", ""};
    for (const Reader_Fixture& f : Fixtures())
        for (const Field& field : f.fields)
            for (const std::string& v : values) {
                // Free-format atom lines: a word left out shifts the others into the fields of a
                // shorter line (a SHX atom without U, a kvf atom without Occ), no fault to see.
                if (v.empty() && !f.file.ends_with(".cif") && field.line > 1) continue;
                const std::string shown = v.empty() ? std::string("nothing") : v;
                Check_Refused(f.file, With_Value(f, field, v),
                              f.file + "_line_" + std::to_string(field.line + 1) + "_word_" +
                                  std::to_string(field.word + 1) + "_" + shown,
                              v);
            }
}

TEST(PhasemillDamageTable, AFileCutInTheMiddleOfAnyLineIsRefused)
{
    for (const Reader_Fixture& f : Fixtures())
        for (std::size_t k = 0; k < f.lines.size(); ++k) {
            std::string text = Joined(std::vector<std::string>(f.lines.begin(), f.lines.begin() + static_cast<long>(k)));
            text += f.lines[k].substr(0, f.lines[k].size() / 2);
            Check_Refused(f.file, text, f.file + "_cut_in_line_" + std::to_string(k + 1), std::nullopt);
        }
}

// A cut inside the last line of data may leave a shorter number that reads (an occupancy of
// 10.25 cut to 10, a U of 0.006 to 0.00): only the missing line end shows it.
TEST(PhasemillDamageTable, AFileEndingInsideItsLastLineOfDataIsRefusedAsCut)
{
    for (const Reader_Fixture& f : Fixtures()) {
        // The SHX file ends at its last atom, the END line gone with the cut.
        const std::size_t last = f.file.ends_with(".ins") ? f.lines.size() - 1 : f.lines.size();
        for (const auto& c : bremtok_test::Cuts_Inside_Line(f.lines, last)) {
            const std::string out = Check_Refused(f.file, c.text, f.file + "_" + c.name, std::nullopt);
            // Said as a cut, or by the reader of the line that lacks what the cut took.
            EXPECT_NE(Lower(out).find("line " + std::to_string(last)), std::string::npos) << out;
        }
    }
}

// A CIF cut inside a line of its operator loop has lost its atoms with the rest: said as a cut.
TEST(PhasemillDamageTable, ACifCutInsideItsOperatorLoopIsRefusedAsCut)
{
    const std::string head = "data_p1\n_cell_length_a 5\n_cell_length_b 6\n_cell_length_c 7\n_cell_angle_alpha 90\n"
                             "_cell_angle_beta 100\n_cell_angle_gamma 90\nloop_\n_symmetry_equiv_pos_as_xyz\nx,y,z\n";
    bremtok_test::Work_Dir dir("damage_table_operator_cut");
    bremtok_test::Write_File("o.cif", head + "-x,-");
    bremtok_test::Write_File("o.pcr", "good control file\n");
    const auto r = bremtok_test::Run_Process_Limited({BREMTOK_PHASEMILL, "o.cif"}, {dir.path().string(), "", {}});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("The file o.cif ends inside its line 11, \"-x,-\", which has no line end: the file was cut"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(bremtok_test::Read_File("o.pcr"), "good control file\n");
}

// A file whose writer left out the last line end is whole when that line closes it: END, a
// comment, a blank line.
TEST(PhasemillDamageTable, AFileWithoutItsLastLineEndAfterEndOrACommentIsRead)
{
    for (const Reader_Fixture& f : Fixtures())
        for (const std::string& last : f.file.ends_with(".ins")   ? std::vector<std::string>{"END", "REM the end", "HKLF 4", "   "}
                                       : f.file.ends_with(".cif") ? std::vector<std::string>{"#END", "   "}
                                                                  : std::vector<std::string>{"! the end", "   "}) {
            SCOPED_TRACE(f.file + " ending in \"" + last + "\"");
            std::vector<std::string> lines = f.lines;
            if (f.file.ends_with(".ins")) lines.pop_back();  // its own END
            bremtok_test::Work_Dir dir("damage_table_unended_" + std::to_string(last.size()));
            bremtok_test::Write_File(f.file, Joined(lines) + last);
            const auto r = bremtok_test::Run_Process_Limited({BREMTOK_PHASEMILL, Argument(f.file)}, {dir.path().string(), "", {}});
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_NE(r.out.find("2 atoms"), std::string::npos) << r.out;
        }
}

// A list cut in the middle of a name names no file: refused with the line of the list.
TEST(PhasemillDamageTable, AListCutInTheMiddleOfANameIsRefusedWithItsLine)
{
    const Reader_Fixture& cif = Fixtures()[0];
    for (const std::string& list : {std::string("r.cif\nr."), std::string("r.c")}) {
        SCOPED_TRACE(list);
        bremtok_test::Work_Dir dir("damage_table_list");
        bremtok_test::Write_File("r.cif", Joined(cif.lines));
        bremtok_test::Write_File("l.buf", list);
        bremtok_test::Write_File("l.pcr", "good control file\n");
        const auto r = bremtok_test::Run_Process_Limited({BREMTOK_PHASEMILL, "l.buf"}, {dir.path().string(), "", {}});
        EXPECT_EQ(r.status, 1) << r.out;
        const std::size_t line = std::count(list.begin(), list.end(), '\n') + 1;
        EXPECT_NE(r.out.find(" =>   the file of line " + std::to_string(line) + " of l.buf: " + list.substr(list.rfind('\n') + 1)),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(bremtok_test::Read_File("l.pcr"), "good control file\n");
    }
}

}  // namespace
