// Export writers: VTS, binary grids and PDB files against references laid out by
// scripts/make_export_fixtures.py with gemmi and numpy numbers (and read back there by numpy and
// gemmi); empty grids, grid codes, refusals and open failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/structure/export_writers.h"
#include "structure_fixtures.h"

using namespace halvane;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using structure_fixture::Atom;
using structure_fixture::Atoms;
using structure_fixture::Cell;

namespace {

// The grid of the fixtures: value i + 10 j + 100 k + 0.25 at (i, j, k), here with lower bounds
// other than 1.
template <class T>
arrays::Array<T, 3> Test_Grid()
{
    // The extents are 2 x 3 x 4, so the grid has 24 values. Three different extents make a mix-up
    // of axes visible in the written files.
    arrays::Array<T, 3> g;
    EXPECT_TRUE(g.allocate(arrays::Bounds{0, 1}, arrays::Bounds{-1, 1}, arrays::Bounds{5, 8}));
    // The offsets turn the shifted bounds back into counters from 1: element (0, -1, 5) holds 1 +
    // 10 + 100 + 0.25 = 111.25 and element (1, 1, 8) holds 432.25. Such values are exact in float
    // as well as in double, which is what lets the tests compare them byte for byte.
    for (int k = 5; k <= 8; ++k)
        for (int j = -1; j <= 1; ++j)
            for (int i = 0; i <= 1; ++i) g(i, j, k) = static_cast<T>((i + 1) + 10 * (j + 2) + 100 * (k - 4) + 0.25);
    return g;
}

// No angle is 90 degrees and no two axes are equal, so a swapped length or angle changes the
// output.
cells::Cell_Type Grid_Cell() { return Cell({5.1f, 6.2f, 7.3f, 84.0f, 101.5f, 95.25f}, "A"); }

std::string Reference(const std::string& name) { return Read_File(bremtok_test::Fixture_Path(name)); }

// The lines of a text file, each ended by a line feed.
std::vector<std::string> Lines(const std::string& text)
{
    // Splitting text that ends in a line feed leaves an empty last piece. The check proves that
    // the final line was terminated, and the piece is then dropped so that it does not count as a
    // line.
    std::vector<std::string> l = bremtok_test::Split(text, '\n');
    EXPECT_EQ(l.back(), "");
    l.pop_back();
    return l;
}

// Copying the bytes avoids an unaligned read, since binary blocks start wherever the text before
// them ends. The bytes are taken in the byte order of the machine, and the caller must keep at + 4
// within the string.
float Float_At(const std::string& s, std::size_t at)
{
    float v = 0;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

std::int32_t Int_At(const std::string& s, std::size_t at)
{
    std::int32_t v = 0;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

// The error flag is shared by all writers and outlives a test, so each test starts by clearing it.
struct Export_Test : ::testing::Test {
    void SetUp() override { exports::Clear_Export_Error(); }
};

}  // namespace

TEST_F(Export_Test, VtsFileMatchesTheNumpyReference)
{
    Work_Dir dir("export_vts");
    // The trailing blanks of the name must not reach the file name, which is read back as
    // grid.vts. The temporary array lives until the call returns, so the view into it stays valid
    // while the writer uses it.
    exports::Write_Grid_VTS(exports::View_Of(Test_Grid<float>()), Grid_Cell(), 0.0f, 1.0f, -0.5f, 0.5f, 0.25f, 1.25f, "grid  ");
    ASSERT_FALSE(exports::Export_Error);
    const std::string got = Read_File("grid.vts"), want = Reference("export_grid.vts");
    // Equal sizes are required before any offset is used, because the same offsets are applied to
    // both strings below.
    ASSERT_EQ(got.size(), want.size());
    // The tag and its line feed take 30 characters and the underscore one more, so head is the
    // offset of the first byte count.
    const std::size_t head = want.find("<AppendedData encoding=\"raw\">\n") + 31;
    // Each point takes three floats, 12 bytes, so 24 points fill 288 bytes between the two counts.
    const std::size_t n = 24, points = head + 4, values = points + 12 * n;
    EXPECT_EQ(got.substr(0, points), want.substr(0, points));  // text, "_" and the first count
    // Points from gemmi's matrix in double precision: within float rounding of a few angstrom.
    for (std::size_t b = points; b < values; b += 4) EXPECT_NEAR(Float_At(got, b), Float_At(want, b), 2e-6) << b;
    EXPECT_EQ(got.substr(values), want.substr(values));  // second count, values and the tail
}

TEST_F(Export_Test, VtsPointsSampleTheRangeWithoutItsUpperLimit)
{
    Work_Dir dir("export_vts_points");
    const cells::Cell_Type cubic = Cell({2, 2, 2, 90, 90, 90});
    arrays::Array<float, 3> g(4, 1, 1);
    g.fill(1.0f);
    exports::Write_Grid_VTS(exports::View_Of(g), cubic, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, "line");
    const std::string f = Read_File("line.vts");
    // The searched text has 16 characters. One more skips the underscore and four skip the byte
    // count, which leads to the first coordinate.
    const std::size_t points = f.find("encoding=\"raw\">\n") + 16 + 1 + 4;
    // Four samples of the range 0 to 1 lie 0.25 apart, at 0, 0.25, 0.5 and 0.75, which the 2
    // angstrom axis turns into x = 0, 0.5, 1 and 1.5. A step of 12 bytes goes from one x to the
    // next.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Float_At(f, points + 12 * i), 2.0f * 0.25f * i);
}

TEST_F(Export_Test, EmptyGridsKeepTheirCountsAndNoValues)
{
    Work_Dir dir("export_empty");
    // A single zero extent is enough to make the whole grid empty.
    arrays::Array<float, 3> g(2, 0, 3);
    exports::Write_Grid_VTS(exports::View_Of(g), Grid_Cell(), 0, 1, 0, 1, 0, 1, "empty");
    const std::string f = Read_File("empty.vts");
    // Extents are written as 0 to n - 1, so the empty axis reads 0 to -1 while the other two keep
    // their sizes.
    EXPECT_NE(f.find("<StructuredGrid WholeExtent=\"0 1 0 -1 0 2\">\n"), std::string::npos);
    // The density block starts at offset 4 because the block of points before it consists of its
    // four-byte count alone.
    EXPECT_NE(f.find("offset=\"4\" type=\"Float32\" Name=\"density\""), std::string::npos);
    const std::size_t at = f.find("encoding=\"raw\">\n_") + 17;
    EXPECT_EQ(Int_At(f, at), 0);
    EXPECT_EQ(Int_At(f, at + 4), 0);
    EXPECT_EQ(f.substr(at + 8), "\n</AppendedData>\n</VTKFile>\n");
    exports::Write_Binary_Grid(exports::View_Of(g), Grid_Cell(), "t", "empty", "P");
    const std::string b = Read_File("empty.pgrid");
    // 152 bytes is the size of the file without values; a float grid adds four bytes for each
    // value.
    ASSERT_EQ(b.size(), 152u);
    EXPECT_EQ(Int_At(b, 124), 0);
    EXPECT_FALSE(exports::Export_Error);
}

TEST_F(Export_Test, BinaryGridsMatchTheNumpyReferencesByteForByte)
{
    Work_Dir dir("export_grids");
    exports::Write_Binary_Grid(exports::View_Of(Test_Grid<float>()), Grid_Cell(), "Density of a test grid", "grid", "P   ");
    // The double grid goes through its own writer, and code G gives it the other extension.
    exports::Write_Binary_Grid_DP(exports::View_Of(Test_Grid<double>()), Grid_Cell(), "Density of a test grid", "grid_dp", "G");
    ASSERT_FALSE(exports::Export_Error);
    // Unlike the points of the VTS file, nothing here needs a tolerance: the whole file must be
    // equal.
    EXPECT_EQ(Read_File("grid.pgrid"), Reference("export_grid.pgrid"));
    EXPECT_EQ(Read_File("grid_dp.ggrid"), Reference("export_grid_dp.ggrid"));
}

TEST_F(Export_Test, GridCodeChoosesTheExtensionAndFlag)
{
    Work_Dir dir("export_codes");
    struct Case {
        std::string code, extension;
        int flag;
    };
    const std::string long_title(100, 'x');
    // The first character alone decides, in either case. Trailing blanks do not matter, but a
    // leading blank does: " P" is handled like a blank code and gives .ggrid with flag 0.
    for (const Case& c : {Case{"p", ".pgrid", 1}, Case{"P  ", ".pgrid", 1}, Case{"G", ".ggrid", 0},
                          Case{"g", ".ggrid", 0}, Case{"   ", ".ggrid", 0}, Case{" P", ".ggrid", 0}}) {
        SCOPED_TRACE("code '" + c.code + "'");
        // Several cases share an extension, so files of the previous case are removed; otherwise a
        // stale one could pass for the new output.
        std::filesystem::remove("g.pgrid");
        std::filesystem::remove("g.ggrid");
        exports::Write_Binary_Grid(exports::View_Of(Test_Grid<float>()), Grid_Cell(), long_title, "g", c.code);
        const std::string f = Read_File("g" + c.extension);
        ASSERT_EQ(f.size(), 152u + 4 * 24);
        EXPECT_EQ(Int_At(f, 96), c.flag);
        // The title field has 80 bytes from offset 16. A title of 100 characters is cut to 79 so
        // that the line feed still fits, which keeps the flag at offset 96.
        EXPECT_EQ(f.substr(16, 80), std::string(79, 'x') + "\n");
    }
}

TEST_F(Export_Test, PdbFileMatchesTheGemmiReference)
{
    Work_Dir dir("export_pdb");
    const auto group = bremtok_test::Group("P 1 21/c 1");
    ASSERT_EQ(group.HM_Symbol.trimmed(), "P 1 21/c 1");
    // Fe1 is in a general position. O1 and Cl1 lie on inversion centres, where the four images of
    // the group fall on two positions, so repeats must be dropped. Na1 starts at x = 1.25, outside
    // the cell, and has to be reduced into it.
    auto a = Atoms({Atom("Fe1", {0.1234f, 0.2345f, 0.3456f}), Atom("O1", {0, 0, 0}), Atom("Na1", {1.25f, 0.5f, 0.125f}),
                    Atom("Cl1", {0.0f, 0.5f, 0.0f})});
    for (auto& [atom, symbol] : std::vector<std::pair<atoms::Atom_Type*, std::string>>{
             {&a.Atoms[0], "Fe"}, {&a.Atoms[1], "O"}, {&a.Atoms[2], "Na"}, {&a.Atoms[3], "Cl"}})
        atom->Chem_Symbol = symbol;
    exports::Write_PDB_File(Cell({5.432f, 6.1f, 7.25f, 90, 103.4f, 90}, "A"), group, a, "structure");
    ASSERT_FALSE(exports::Export_Error);
    const std::vector<std::string> got = Lines(Read_File("structure.pdb"));
    const std::vector<std::string> want = Lines(Reference("export_structure.pdb"));
    ASSERT_EQ(got.size(), want.size());
    // Header lines: exact but for the numbers of SCALE (single against double precision).
    for (std::size_t l = 0; l < 8; ++l) {
        ASSERT_EQ(got[l].size(), want[l].size()) << got[l];
        if (got[l].rfind("SCALE", 0) != 0) {
            EXPECT_EQ(got[l], want[l]);
            continue;
        }
        EXPECT_EQ(got[l].substr(0, 10), want[l].substr(0, 10));
        for (std::size_t c = 10; c < 55; c += (c < 40 ? 10 : 15))
            if (c != 40) {
                // The numbers carry six decimals, so the tolerance lets the last digit differ by
                // one after rounding.
                EXPECT_NEAR(std::stod(got[l].substr(c, 10)), std::stod(want[l].substr(c, 10)), 1.1e-6) << got[l];
            }
    }
    // ATOM records: serials in order, text columns exact, and per element the same positions.
    std::map<std::string, std::vector<std::array<double, 3>>> mine, theirs;
    // Positions are gathered by element and compared as sets, so the images of one element may
    // come in a different order than in the reference.
    for (std::size_t l = 8; l < got.size(); ++l) {
        const std::string& g = got[l];
        const std::string& w = want[l];
        ASSERT_EQ(g.size(), 78u) << g;
        // Columns 30 to 53 hold x, y and z in eight characters each; everything before and after
        // them must match exactly.
        EXPECT_EQ(g.substr(0, 30), w.substr(0, 30));
        EXPECT_EQ(g.substr(54), w.substr(54));
        for (auto [line, store] : {std::pair{&g, &mine}, std::pair{&w, &theirs}})
            (*store)[line->substr(76, 2)].push_back(
                {std::stod(line->substr(30, 8)), std::stod(line->substr(38, 8)), std::stod(line->substr(46, 8))});
    }
    ASSERT_EQ(mine.size(), theirs.size());
    for (auto& [symbol, list] : mine) {
        ASSERT_EQ(list.size(), theirs[symbol].size()) << symbol;
        for (const auto& p : list) {
            bool found = false;
            // Coordinates have three decimals, so 1.5e-3 accepts a last digit that was rounded the
            // other way.
            for (const auto& q : theirs[symbol])
                found = found || (std::fabs(p[0] - q[0]) < 1.5e-3 && std::fabs(p[1] - q[1]) < 1.5e-3 &&
                                  std::fabs(p[2] - q[2]) < 1.5e-3);
            EXPECT_TRUE(found) << symbol << " " << p[0] << " " << p[1] << " " << p[2];
        }
    }
}

TEST_F(Export_Test, PdbSymbolsAreRightJustifiedAndLongOnesCut)
{
    Work_Dir dir("export_pdb_symbols");
    auto group = bremtok_test::Group("P 1");
    // Only the symbol is replaced; the operators remain those of P 1, so the atom still gives a
    // single record.
    group.HM_Symbol = "P 42/n 21/c 2/m xyz";
    auto a = Atoms({Atom("C1", {0.1f, 0.2f, 0.3f})});
    a.Atoms[0].Chem_Symbol = "C";
    exports::Write_PDB_File(Cell({3, 4, 5, 90, 90, 90}), group, a, "s");
    const std::vector<std::string> lines = Lines(Read_File("s.pdb"));
    ASSERT_EQ(lines.size(), 9u);
    // The symbol field has 11 characters and "P 42/n 21/c" fills it, so the rest of the symbol is
    // cut.
    EXPECT_EQ(lines[1].substr(54), " P 42/n 21/c   1");
    EXPECT_EQ(lines[8], "ATOM      1    C                 0.300   0.800   1.500  1.00  0.00          C ");

    // Images are told apart by plain differences after reduction: an atom a hair from the
    // origin and its inversion image a hair below 1 are both written, and the origin once.
    const auto centric = bremtok_test::Group("P -1");
    auto b = Atoms({Atom("Ca1", {3.0e-6f, 0, 0}), Atom("O1", {0, 0, 0})});
    b.Atoms[0].Chem_Symbol = "Ca";
    b.Atoms[1].Chem_Symbol = "O";
    exports::Write_PDB_File(Cell({3, 4, 5, 90, 90, 90}), centric, b, "edge");
    const std::vector<std::string> e = Lines(Read_File("edge.pdb"));
    // Eight header lines are followed by two Ca records and one O record.
    ASSERT_EQ(e.size(), 11u);
    EXPECT_EQ(e[8].substr(0, 38), "ATOM      1   Ca                 0.000");
    // The inversion image has x = 0.999997, which times 3 angstrom is 2.999991 and prints as
    // 3.000.
    EXPECT_EQ(e[9].substr(0, 38), "ATOM      2   Ca                 3.000");
    EXPECT_EQ(e[10].substr(0, 38), "ATOM      3    O                 0.000");
}

TEST_F(Export_Test, RefusalsAndOpenFailuresLeaveNoFile)
{
    Work_Dir dir("export_refusals");
    const auto p1 = bremtok_test::Group("P 1");
    const auto a = Atoms({Atom("C1", {0.1f, 0.2f, 0.3f})});
    // A group that was never set up is refused before a file is created.
    symmetry::Space_Group_Type empty;
    exports::Write_PDB_File(Cell({3, 4, 5, 90, 90, 90}), empty, a, "none");
    EXPECT_TRUE(exports::Export_Error);
    EXPECT_FALSE(std::filesystem::exists("none.pdb"));
    // Without this the flag of the first refusal would satisfy the next check too.
    exports::Clear_Export_Error();
    atoms::Atom_List_Type short_list = a;
    // The count now claims three atoms while the list stores one, and the writer must not read
    // past the stored atoms.
    short_list.Num_Atoms = 3;
    exports::Write_PDB_File(Cell({3, 4, 5, 90, 90, 90}), p1, short_list, "none");
    EXPECT_TRUE(exports::Export_Error);
    EXPECT_FALSE(std::filesystem::exists("none.pdb"));

    // A file that cannot be opened is named in the message.
    exports::Clear_Export_Error();
    // The directory does not exist, so the open fails. The message shows the name with the
    // extension already added.
    exports::Write_Binary_Grid(exports::View_Of(Test_Grid<float>()), Grid_Cell(), "t", "missing_dir/g", "P");
    EXPECT_TRUE(exports::Export_Error);
    EXPECT_EQ(exports::Export_Error_Text.trimmed(), "Error opening the file: missing_dir/g.pgrid");
    // The flag stays set through a writer that succeeds.
    exports::Write_Binary_Grid(exports::View_Of(Test_Grid<float>()), Grid_Cell(), "t", "ok", "P");
    EXPECT_TRUE(exports::Export_Error);
    EXPECT_TRUE(std::filesystem::exists("ok.pgrid"));
}

TEST_F(Export_Test, SectionsOfLargerArraysNeedNoCopy)
{
    Work_Dir dir("export_sections");
    // Every second element along the first axis of a 4 x 3 x 4 array is the test grid.
    const arrays::Array<float, 3> small = Test_Grid<float>();
    arrays::Array<float, 3> big(4, 3, 4);
    // The gaps hold -1, a value the test grid never has, so reading one of them changes the bytes
    // of the file.
    big.fill(-1.0f);
    for (int k = 1; k <= 4; ++k)
        for (int j = 1; j <= 3; ++j)
            for (int i = 1; i <= 2; ++i) big(2 * i - 1, j, k) = small(i - 1, j - 2, k + 4);
    // Strides count elements: 2 skips every other value along the first axis, 4 goes to the next
    // row and 4 x 3 = 12 to the next layer.
    exports::Grid_View<float> v{big.data(), {2, 3, 4}, {2, 4, 12}};
    exports::Write_Binary_Grid(v, Grid_Cell(), "Density of a test grid", "grid", "P");
    exports::Write_Grid_VTS(v, Grid_Cell(), 0.0f, 1.0f, -0.5f, 0.5f, 0.25f, 1.25f, "grid");
    ASSERT_FALSE(exports::Export_Error);
    EXPECT_EQ(Read_File("grid.pgrid"), Reference("export_grid.pgrid"));
    EXPECT_EQ(Read_File("grid.vts").size(), Reference("export_grid.vts").size());
}

TEST_F(Export_Test, GridsBeyondThirtyTwoBitCountsAreRefused)
{
    Work_Dir dir("export_large");
    // One value seen through zero strides: the refusal comes before anything is read or written.
    const float one = 1.0f;
    struct Case {
        std::array<std::int64_t, 3> extent;
        bool vts_refused, grid_refused;
    };
    // 178956971 points take 2147483652 bytes, just past the largest 32-bit integer, 2147483647.
    // 65536 x 32768 is 2^31 values, one more than that limit. The product 2^90 does not even fit
    // 64 bits, so a wrapped product must not pass as small. The negative extent makes the grid
    // empty despite the two large ones.
    for (const Case& c : {Case{{178956971, 1, 1}, true, false}, Case{{65536, 32768, 1}, true, true},
                          Case{{1 << 30, 1 << 30, 1 << 30}, true, true}, Case{{-5, 1 << 30, 1 << 30}, false, false}}) {
        SCOPED_TRACE(c.extent[0]);
        const exports::Grid_View<float> v{&one, c.extent, {0, 0, 0}};
        exports::Clear_Export_Error();
        if (c.vts_refused) {
            exports::Write_Grid_VTS(v, Grid_Cell(), 0, 1, 0, 1, 0, 1, "big");
            EXPECT_TRUE(exports::Export_Error);
            EXPECT_FALSE(std::filesystem::exists("big.vts"));
        }
        exports::Clear_Export_Error();
        // Where no refusal is expected the call is left out: the first case would write about 716
        // MB of values.
        if (c.grid_refused) {
            exports::Write_Binary_Grid(v, Grid_Cell(), "t", "big", "P");
            EXPECT_TRUE(exports::Export_Error);
            EXPECT_FALSE(std::filesystem::exists("big.pgrid"));
        }
        if (!c.vts_refused) {
            exports::Write_Grid_VTS(v, Grid_Cell(), 0, 1, 0, 1, 0, 1, "neg");
            EXPECT_FALSE(exports::Export_Error);
            // The extent of -5 is written like an empty axis, 0 to -1, and the others end at 2^30
            // - 1 = 1073741823.
            EXPECT_NE(Read_File("neg.vts").find("WholeExtent=\"0 -1 0 1073741823 0 1073741823\""), std::string::npos);
        }
    }
}
