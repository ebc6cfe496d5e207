// Damaged copies of a real .sat file: each is refused with its error before the search, within
// the limits of a modest machine, and the listing of the good run stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/damaged_input.h"

namespace fs = std::filesystem;

namespace {

// Each case swaps one piece of text of the fixture for a damaged one and compares the two runs.
// The good run goes first, so its job.kup is already there when the damaged run is refused and
// must survive unchanged.
TEST(PropfindBounds, DamagedInputsEndInErrorAndKeepTheGoodListing)
{
    struct Case {
        const char* name;
        std::string from, to;
        // Searched for with a newline added, so it must reach the end of its output line.
        const char* message;
    };
    const std::string div = "K_DIV 100 20 60", cell = "CELL 5.2 6.1 7.3 90 90 90";
    // The grid_1e9 case passes the check of each item, since 1000 lies within 0 to 10000; only the
    // product, about 1e9 points against a limit of 1e8, refuses it. In range_overflow, 1e39 would
    // fit a double but is past the largest float, about 3.4e38.
    const std::vector<Case> cases{
        {"div_100000", div, "K_DIV 100000 100000 100000", " => Error reading number of divisions of k-vector ranges: job.sat, line 6, item 1 (divisions along x): \"100000\" is outside its range 0 to 10000"},
        {"div_negative", div, "K_DIV -5 20 60", " => Error reading number of divisions of k-vector ranges: job.sat, line 6, item 1 (divisions along x): \"-5\" is outside its range 0 to 10000"},
        {"grid_1e9", div, "K_DIV 1000 1000 1000", " => The k grid of K_DIV has more than 100000000 points: job.sat, line 6"},
        // Every parent to the limit at every grid point: minutes, not a second.
        {"cell_long", cell, "CELL 5.2 6.1 7300 90 90 90", " => Error reading the cell parameters: job.sat, line 2, item 3 (c): \"7300\" is outside its range above 0, at most 1000 angstroms"},
        {"cell_inf", cell, "CELL 5.2 inf 7.3 90 90 90", " => Error reading the cell parameters: job.sat, line 2, item 2 (b): \"inf\" is not a finite number"},
        {"lambda_nan", "CWTOL 2.4 0.05", "CWTOL nan 0.05", " => Error reading the wavelength of CWTOL: job.sat, line 4, item 1 (wavelength): \"nan\" is not a finite number"},
        {"range_overflow", "K_RANGE 0 0.5 0 0.5 0.2 0.5", "K_RANGE 0 0.5 0 1e39 0.2 0.5",
         " => Error reading the k-vectors range values: job.sat, line 5, item 4 (ky max): \"1e39\" is past the range of a real"},
        {"list_inf", "  7.836886", "  inf", " => Error reading the value of 2THETA_LIST: job.sat, line 9, item 1 (2THETA_LIST): \"inf\" is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bremtok_test::Work_Dir dir(std::string("propfind_bounds_") + c.name);
        fs::copy_file(fs::path(BREMTOK_FIXTURES) / "k0135_2theta.sat", "job.sat");
        const auto r = bremtok_test::Run_Good_Then_Damaged({BREMTOK_PROPFIND, "job"}, "job.sat", {{c.from, c.to}}, {"job.kup"});
        // These two checks come first because the comparison of the listings below would also hold
        // for two runs that wrote nothing.
        ASSERT_EQ(r.good_status, 0);
        ASSERT_NE(r.good_outputs[0].find("CPU-seconds"), std::string::npos);
        EXPECT_EQ(r.damaged.status, 1) << r.damaged.out << r.damaged.err;
        EXPECT_NE(r.damaged.out.find(std::string(c.message) + "\n"), std::string::npos) << r.damaged.out;
        EXPECT_TRUE(r.damaged_outputs == r.good_outputs);
        // The names are compared as a whole list, so a leftover temporary file fails the case too.
        EXPECT_EQ(bremtok_test::Directory_Names(), (std::vector<std::string>{"job.kup", "job.sat"}));
    }
}

}  // namespace
