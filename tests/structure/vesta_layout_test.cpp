// VESTA layout: the whole file for a layout with a grid and bonds, the blank lines without a
// grid, the CONN entry and POLY species rules, and a file that cannot be created.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/structure/vesta_layout.h"

using namespace halvane::vesta;

namespace {

// Builds layouts in memory and compares the records made from them, by full list or by index, with
// the expected text. The connection and species helpers are then checked alone, since their fixed
// widths decide the columns of the bond records. The last test takes records to disk and reads
// them back.
TEST(Vesta_Layout, Whole_File_With_Grid_And_Bonds)
{
    Vesta_Layout l;
    l.title = "Some title   ";
    l.structure_file = "abc_gen.cif";
    l.density_grid = "abc_bvs.pgrid";
    l.box = "  0 1 0 1 0 1   ";
    // The flag beside each entry becomes the third of the record's five closing numbers: 1 for
    // Fe-O, 0 for O-O. The entry's trailing blanks are gone in the record, and Fe1 has lost its
    // digit.
    l.bonds = {{Vesta_Conn_Entry(" Fe1  O   0.0 2.3"), true}, {Vesta_Conn_Entry("O O"), false}};
    l.polyhedra = true;
    const std::vector<std::string> want = {"#VESTA_FORMAT_VERSION 3.1.9", " ", " ", "CRYSTAL", "TITLE", "  Some title", " ",
                                           "IMPORT_STRUCTURE", "abc_gen.cif", " ", "IMPORT_DENSITY 1",
                                           "+1.000000E+000 abc_bvs.pgrid", " ", "BOUND", "  0 1 0 1 0 1",
                                           "  0   0   0   0  0", "SBOND", "  1  Fe  O     0.0 2.3  0  1  1  0  1",
                                           "  2  O   O  0  1  0  0  1", "  0 0 0 0", " ", "STYLE", "MODEL   2  1  0",
                                           "SURFS   0  1  1", "SECTS  96  0", "POLYS  1"};
    EXPECT_EQ(Vesta_Records(l), want);
}

TEST(Vesta_Layout, Without_Grid_Blank_Lines_And_Default_Box)
{
    for (int blanks : {1, 2}) {
        Vesta_Layout l;
        l.structure_file = "x.cif";
        l.blank_lines_before_bound = blanks;
        const std::vector<std::string> r = Vesta_Records(l);
        // The empty title still takes a record, so 20 records remain fixed and everything from
        // BOUND on shifts with the blank count. The assertion stops here on a shorter list, before
        // the indexing below could run past its end.
        ASSERT_EQ(r.size(), 20u + blanks);
        EXPECT_EQ(r[5], "  ");
        EXPECT_EQ(r[9 + blanks], "BOUND");
        EXPECT_EQ(r[10 + blanks], std::string(Default_Bound_Line));
        EXPECT_EQ(r[10 + blanks].size(), 55u);
        EXPECT_EQ(r[12 + blanks], "SBOND");
        EXPECT_EQ(r[13 + blanks], "  0 0 0 0");
        EXPECT_EQ(r.back(), "POLYS  0");
    }
}

TEST(Vesta_Layout, Conn_Entry_And_Poly_Species)
{
    struct Case {
        const char* after;
        const char* entry;  // trimmed
    };
    const Case cases[] = {
        {" Fe O 0.0 2.3", "Fe  O   0.0 2.3"},
        {"Fe1 O2   1.0   2.0", "Fe  O2     1.0   2.0"},  // the second word whole, the rest as typed
        {"K O", "K   O"},
        {"  Mn", "Mn"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string e = Vesta_Conn_Entry(c.after);
        EXPECT_EQ(e.size(), 80u) << c.after;
        // For an all-blank entry find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // trimmed text is empty as the last case expects.
        EXPECT_EQ(e.substr(0, e.find_last_not_of(' ') + 1), c.entry) << c.after;
    }
    EXPECT_EQ(Vesta_Poly_Species("  Fe1 xx"), "Fe");
    // A one-letter species is filled to two characters, and an empty one gives two blanks.
    EXPECT_EQ(Vesta_Poly_Species(" O"), "O ");
    EXPECT_EQ(Vesta_Poly_Species(""), "  ");
}

TEST(Vesta_Layout, File_Written_Whole_Or_Not_At_All)
{
    bremtok_test::Work_Dir dir("vesta_layout");
    const std::vector<std::string> r = {"a", "b c"};
    EXPECT_EQ(Write_Vesta_Records("f.vesta", r), 0);
    EXPECT_EQ(bremtok_test::Read_File("f.vesta"), "a\nb c\n");
    // The writer reports the missing parent directory with a non-zero result and does not create
    // it.
    EXPECT_NE(Write_Vesta_Records("missing_dir/f.vesta", r), 0);
    EXPECT_FALSE(std::filesystem::exists("missing_dir"));
}

}  // namespace
