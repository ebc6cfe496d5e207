// Generators typed in Symview are closed into the group they generate and the group is named by
// its number, for cctbx's generator sets of every type on other axes
// (scripts/make_listed_setting_fixtures.py writes them with the group's order and number).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/symview/group_answers.h"

namespace sym = halvane::symmetry;

namespace {

TEST(SymviewGenerators, GeneratorsCloseIntoTheirWholeNamedGroup)
{
    std::ifstream in(BREMTOK_FIXTURES "/../../symmetry/fixtures/listed_settings.txt");
    ASSERT_TRUE(in);
    int cases = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string kind, change, field;
        int number = 0, order = 0;
        w >> kind >> number >> order >> change >> field;
        if (kind != "C") continue;
        SCOPED_TRACE("No. " + std::to_string(number) + " on " + change + ": " + field);
        const std::vector<std::string> gens = bremtok::symview::Split_Generators(field);
        sym::Space_Group_Type g;
        const std::optional<std::string> refused = bremtok::symview::Build_Group("", &gens, g);
        ASSERT_FALSE(refused) << *refused;
        EXPECT_EQ(g.Multiplicity, order);
        EXPECT_EQ(g.Spg_Number, number);
        ++cases;
    }
    EXPECT_GT(cases, 1000);
}

}  // namespace
