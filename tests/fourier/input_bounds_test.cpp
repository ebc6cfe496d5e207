// Damaged copies of a real job: each is refused with its error before the grid is sized by it,
// within the limits of a modest machine, and the exports of the good run stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/damaged_input.h"

namespace fs = std::filesystem;

namespace {

const fs::path Fixtures = BREMTOK_FIXTURES;

// Exit 1, the error in the listing, the maps of the good run as they were.
void Expect_Refused(const bremtok_test::Good_Then_Damaged& r, const std::string& listing_file, const std::string& message)
{
    EXPECT_EQ(r.damaged.status, 1) << r.damaged.out << r.damaged.err;
    const std::string listing = bremtok_test::Read_File(listing_file);
    // The words and the place; a reflection's line follows whole after them.
    EXPECT_NE(listing.find(" => Message Error: " + message), std::string::npos) << listing;
    EXPECT_TRUE(r.damaged_outputs == r.good_outputs);
}

TEST(FourierBounds, DamagedInputsEndInErrorAndKeepTheGoodMaps)
{
    struct Case {
        const char* name;
        const char* file;  // the file damaged: the commands or the reflections
        std::string from, to;
        const char* message;
    };
    const std::string h004 = "   0   0   4    227.34743", h011 = "   0   1   1    300.59088";
    const std::string cell = "cell 7.6000 7.6000 11.3000 90.0000 90.0000 90.0000", grid = "grid 16 16 16";
    const std::vector<Case> cases{
        // Under the tetragonal operators 600 reaches k too: 2048 x 2048 x 64 points.
        {"index_600", "i41a.fou", h004, " 600   1   1    227.34743", "Grid too large"},
        {"index_minus_100000", "i41a.fou", h004, "-100000   0   4    227.34743",
         "Miller index beyond 1000: i41a.fou, line 2, item 1 (h): \"-100000\" is outside its range -1000 to 1000"},
        {"index_int_min", "i41a.fou", h004, "-2147483648   0   4    227.34743",
         "Unreadable reflection: i41a.fou, line 2, item 1 (h): \"-2147483648\" is too large to be a value of this field"},
        {"fobs_overflow", "i41a.fou", h011, "   0   1   1    3E39",
         "Unreadable reflection: i41a.fou, line 3, item 4 (Fo): \"3E39\" is past the range of a real"},
        {"grid_4000000", "i41a_fobs.inp", grid, "grid 4000000 16 16", "Grid too large"},
        {"scan_2e9", "i41a_fobs.inp", grid, "scan 2000000000", "More than 100000 peaks asked for: i41a_fobs.inp, line 4, item 1 (peaks): \"2000000000\" is past the 100000 peaks a search lists"},
        {"cell_overflow", "i41a_fobs.inp", cell, "cell 7.6 7.6 1E39 90 90 90", "Cell Parameters in Input File: i41a_fobs.inp, line 2, item 3 (c): \"1E39\" is past the range of a real"},
        {"atom_far", "i41a_fobs.inp", grid, "atom O1 1E30 0 0", "Coordinates of the atom are wrong: i41a_fobs.inp, line 4, item 2 (x): \"1E30\" is outside its range -1000 to 1000"},
    };
    const std::vector<std::string> maps{"i41a_fobs.pgrid", "i41a_fobs.vts", "i41a_fobs.pdb"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bremtok_test::Work_Dir dir(std::string("fourier_bounds_") + c.name);
        for (const char* f : {"i41a.fou", "i41a_fobs.inp"}) fs::copy_file(Fixtures / f, f);
        const auto r = bremtok_test::Run_Good_Then_Damaged({BREMTOK_FOURIER, "i41a_fobs"}, c.file, {{c.from, c.to}}, maps);
        ASSERT_EQ(r.good_status, 0);
        ASSERT_EQ(r.good_outputs[0].size(), 16536u);
        Expect_Refused(r, "i41a_fobs.fout", c.message);
        EXPECT_EQ(bremtok_test::Directory_Names(),
                  (std::vector<std::string>{"i41a.fou", "i41a_fobs.fout", "i41a_fobs.inp", "i41a_fobs.pdb",
                                            "i41a_fobs.pgrid", "i41a_fobs.vts"}));
    }
}

TEST(FourierBounds, DamagedDensityFilesEndInErrorAndKeepTheGoodMaps)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> edits;
        const char* message;
    };
    // Upper limits of 0.01 spread the 8 x 12 x 10 block over a cell of 800 x 1200 x 1000 points (4 GB).
    const std::vector<Case> cases{
        {"small_limits",
         {{" 0.000 0.500   1.000", " 0.000 0.010   1.000"}, {" 0.000 1.000   0.000 1.000", " 0.000 0.010   0.000 1.000"},
          {" 0.000 1.000   0.000 0.000", " 0.000 0.010   0.000 0.000"}},
         "Density File half.den: a map of more than 512^3 points"},
        {"density_nan", {{"    -0.138    -0.194", "    -0.138       nan"}},
         "Density File half.den: half.den, line 8, item 2 (density): \"nan\" is not a finite number"},
    };
    const std::vector<std::string> maps{"job.pgrid", "job.vts", "job.pdb"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bremtok_test::Work_Dir dir(std::string("fourier_bounds_") + c.name);
        fs::copy_file(Fixtures / "mem_half.den", "half.den");
        bremtok_test::Write_File("job.inp", "cell 6 7 8 80 95 100\nspgr P -1\nfour fobs mem half.den\nend\n");
        const auto r = bremtok_test::Run_Good_Then_Damaged({BREMTOK_FOURIER, "job"}, "half.den", c.edits, maps);
        ASSERT_EQ(r.good_status, 0);
        Expect_Refused(r, "job.fout", c.message);
    }
}

}  // namespace
