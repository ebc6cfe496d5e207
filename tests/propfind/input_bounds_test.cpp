// Damaged copies of a real .sat file: each is refused with its error before the search, within
// the limits of a modest machine, and the listing of the good run stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/damaged_input.h"

namespace fs = std::filesystem;

namespace {

TEST(PropfindBounds, DamagedInputsEndInErrorAndKeepTheGoodListing)
{
    struct Case {
        const char* name;
        std::string from, to;
        const char* message;
    };
    const std::string div = "K_DIV 100 20 60", cell = "CELL 5.2 6.1 7.3 90 90 90";
    const std::vector<Case> cases{
        {"div_100000", div, "K_DIV 100000 100000 100000", " => K_DIV divisions must be from 0 to 10000 in line 6"},
        {"div_negative", div, "K_DIV -5 20 60", " => K_DIV divisions must be from 0 to 10000 in line 6"},
        {"grid_1e9", div, "K_DIV 1000 1000 1000", " => The k grid of K_DIV has more than 100000000 points in line 6"},
        // Every parent to the limit at every grid point: minutes, not a second.
        {"cell_long", cell, "CELL 5.2 6.1 7300 90 90 90", " => A cell edge is beyond 1000 angstroms in line 2"},
        {"cell_inf", cell, "CELL 5.2 inf 7.3 90 90 90", " => A cell parameter is not a finite number in line 2"},
        {"lambda_nan", "CWTOL 2.4 0.05", "CWTOL nan 0.05", " => A value of CWTOL is not a finite number in line 4"},
        {"range_overflow", "K_RANGE 0 0.5 0 0.5 0.2 0.5", "K_RANGE 0 0.5 0 1e39 0.2 0.5",
         " => A K_RANGE value is not a finite number in line 5"},
        {"list_inf", "  7.836886", "  inf", " => Error reading the value of 2THETA_LIST in line 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bremtok_test::Work_Dir dir(std::string("propfind_bounds_") + c.name);
        fs::copy_file(fs::path(BREMTOK_FIXTURES) / "k0135_2theta.sat", "job.sat");
        const auto r = bremtok_test::Run_Good_Then_Damaged({BREMTOK_PROPFIND, "job"}, "job.sat", {{c.from, c.to}}, {"job.kup"});
        ASSERT_EQ(r.good_status, 0);
        ASSERT_NE(r.good_outputs[0].find("CPU-seconds"), std::string::npos);
        EXPECT_EQ(r.damaged.status, 1) << r.damaged.out << r.damaged.err;
        EXPECT_NE(r.damaged.out.find(std::string(c.message) + "\n"), std::string::npos) << r.damaged.out;
        EXPECT_TRUE(r.damaged_outputs == r.good_outputs);
        EXPECT_EQ(bremtok_test::Directory_Names(), (std::vector<std::string>{"job.kup", "job.sat"}));
    }
}

}  // namespace
