// The SHX writer: lattice numbers, operators and atom lines, read back through the SHX reader.
#include "halvane/structure/shx_writer.h"

#include <gtest/gtest.h>

#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "read_structure.h"
#include "halvane/structure/shx_reader.h"

using namespace halvane;
using namespace halvane::structure_files;
using namespace bremtok_test;
using namespace read_back_fixture;

namespace {


// Writes a two-atom KVF file and returns it as the reader sees it, so the tests hand the writer
// groups and cells that a reader has completed. The file name is fixed and relative: the caller
// needs its own Work_Dir first, and each call overwrites g.kvf. The default cell, with only beta
// off 90, suits triclinic and b-unique monoclinic groups; other groups must pass a cell.
Structure Of_Group(const std::string& symbol, const std::string& cell = "6.1 6.2 6.3 90 95 90")
{
    // The second label is longer than four characters on purpose, and the last numbers, 0.5 and
    // 1.0, differ so that ExactLines can tell the two occupancies apart.
    Write_File("g.kvf", "CELL " + cell + "\nSPGR " + symbol +
                            "\nATOM A1 C 0.1 0.2 0.3 0.5 0.5\nATOM Abcdef O 0.25 0.5 0.75 0.5 1.0\n");
    return Read_Back("g.kvf", "KVF");
}

}  // namespace

TEST(ShxWriter, LatticeNumberAndOperatorsReadBack)
{
    Work_Dir dir("shx_writer_latt");
    // Each cell is one of its group's: the reader refuses one that breaks the group's metric.
    const struct {
        const char* symbol;
        // The sign carries the centre and the size the lattice: "P -1" gives 1 and "P 1" gives -1,
        // while "F m -3 m" gives 4 and "C 2" gives -7.
        int latt;
        const char* cell;
        float beta;
    } cases[] = {{"P -1", 1, "6.1 6.2 6.3 90 95 90", 95}, {"P 1", -1, "6.1 6.2 6.3 90 95 90", 95},
                 {"C 2", -7, "6.1 6.2 6.3 90 95 90", 95}, {"F m -3 m", 4, "6.1 6.1 6.1 90 90 90", 90},
                 {"R -3", 3, "6.1 6.1 6.3 90 90 120", 90}, {"R 3", -3, "6.1 6.1 6.3 90 90 120", 90},
                 {"I 41", -2, "6.1 6.1 6.3 90 90 90", 90}, {"P 21/c", 1, "6.1 6.2 6.3 90 95 90", 95},
                 {"A m a 2", -5, "6.1 6.2 6.3 90 90 90", 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        const Structure s = Of_Group(c.symbol, c.cell);
        Write_Shx_Input("w.ins", 1, "test  ", 0.71073f, 4, s.cell, s.spg, s.atoms);
        const auto lines = Lines_Of(Read_File("w.ins"));
        int first = 1;
        // No case expects 0, so a lookup that leaves latt untouched fails the comparison below.
        int latt = 0;
        Get_Shx_Latt(lines, first, static_cast<int>(lines.size()), latt);
        EXPECT_EQ(latt, c.latt);
        // The reader rebuilds the same group from LATT and SYMM.
        const Structure r = Read_Back("w.ins", "SHX");
        EXPECT_EQ(r.spg.Multiplicity, s.spg.Multiplicity);
        EXPECT_EQ(r.spg.Spg_Number, s.spg.Spg_Number);
        // The tolerances follow the printed digits: the CELL line has four decimals for lengths
        // and three for angles.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.cell.Cell_Lengths[i], s.cell.Cell_Lengths[i], 1e-4);
        EXPECT_NEAR(r.cell.Cell_Angles[1], c.beta, 1e-3);
        int symm = 0;
        for (const auto& l : lines) symm += l.rfind("SYMM ", 0) == 0 ? 1 : 0;
        // The identity gets no SYMM line, hence the minus one. Centring and inversion are left to
        // LATT, so "P -1" needs no SYMM line at all and "P 21/c" needs one.
        EXPECT_EQ(symm, s.spg.Num_Reduced_Ops - 1);
    }
}

TEST(ShxWriter, ExactLines)
{
    Work_Dir dir("shx_writer_exact");
    Structure s = Of_Group("P 21/c");
    // The KVF text gives no deviations, so one is set by hand to show a nonzero value in the ZERR
    // line; the other five must print as zeros.
    s.cell.Cell_Lengths_Std = {0.0012f, 0.0f, 0.0f};
    Write_Shx_Input("w.res", 2, "title   ", 1.5406f, 4, s.cell, s.spg, s.atoms);
    const auto lines = Lines_Of(Read_File("w.res"));
    // The SYMM line is left out of this list and checked apart. Occupancies are written with 10
    // added, the SHELX mark of a fixed value: 0.5 becomes 10.50000 and 1.0 becomes 11.00000.
    const std::vector<std::string> expected = {
        "TITL title",
        "CELL  1.54060   6.1000   6.2000   6.3000  90.000  95.000  90.000",
        "ZERR   4       0.0012  0.0000  0.0000  0.000  0.000  0.000",
        "LATT  1",
        "SFAC ",
        "UNIT ",
        "L.S. 10",
        "FVAR 1.0",
        "WGHT 0.2",
        "FMAP 2",
        "A1    0    0.10000    0.20000    0.30000   10.50000",
        "Abcd  0    0.25000    0.50000    0.75000   11.00000",
        "HKLF 4",
        "END ",
    };
    ASSERT_EQ(lines.size(), expected.size() + 1);
    EXPECT_EQ(lines[4].substr(0, 5), "SYMM ");
    // Only the start and the width of the SYMM line are checked here; that its operator means the
    // right thing is shown by the read-back test.
    EXPECT_EQ(lines[4].size(), 55u);
    for (std::size_t i = 0, j = 0; i < lines.size(); ++i) {
        if (i == 4) continue;
        EXPECT_EQ(lines[i], expected[j++]) << i;
    }
    // Any other job writes no job lines and no atoms.
    Write_Shx_Input("w.res", 3, "t", 1.5406f, 4, s.cell, s.spg, s.atoms);
    const auto other = Lines_Of(Read_File("w.res"));
    // Nine lines remain: TITL, CELL, ZERR, LATT, SYMM, SFAC, UNIT, HKLF and END.
    ASSERT_EQ(other.size(), 9u);
    EXPECT_EQ(other[6], "UNIT ");
    EXPECT_EQ(other[7], "HKLF 4");
    // A centre off the origin has no lattice number: the file says so after ZERR and ends.
    s.spg.Centring_Kind = 0;
    Write_Shx_Input("w.res", 2, "t", 1.5406f, 4, s.cell, s.spg, s.atoms);
    const auto off = Lines_Of(Read_File("w.res"));
    ASSERT_EQ(off.size(), 4u);
    EXPECT_EQ(off[3], " ERROR: Origin not at -1 ");
}

TEST(ShxWriter, OpenFileIsClosedAndReplaced)
{
    Work_Dir dir("shx_writer_open");
    const Structure s = Of_Group("P 1");
    io::Open_Options o;
    o.status = io::Open_Status::Replace;
    o.action = io::Open_Action::Write;
    // The unit stays open on the same file the writer is about to write, which is the situation
    // under test.
    const int unit = io::Lowest_Free_Unit();
    ASSERT_EQ(io::Open_Unit(unit, "w.ins", o), 0);
    io::Write_Record(unit, "old contents");
    Write_Shx_Input("w.ins", 0, "t", 1.0f, 1, s.cell, s.spg, s.atoms);
    EXPECT_FALSE(io::Is_Unit_Open(unit));
    const auto lines = Lines_Of(Read_File("w.ins"));
    // "P 1" has no SYMM line, so UNIT is at index 5 and the job line PATT at index 6. Had the old
    // record survived, it would show up in the count or in the first line.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "TITL t");
    EXPECT_EQ(lines[6], "PATT ");
}
