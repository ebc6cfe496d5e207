// The module's operator routines that the analysis does not call: simplified Seitz symbols, a
// group from its generators and translations brought into 0 .. 23.
#include <gtest/gtest.h>

#include <vector>

#include "irreps/seitz24.h"

namespace {

using namespace bremtok::irreps;

TEST(SeitzRoutines, SimplifiedSymbols)
{
    struct Case {
        const char* xyz;
        const char* rot;
        bool remove;
        const char* symbol;
    };
    const Case cases[] = {
        {"x,y,z", "1", false, "{ 1 | 0 0 0}"},
        {"-x+1/2,-y,z+1/2", "2z", false, "{ 2z| p 0 p}"},
        {"-x,-y,-z", "-1", false, "{-1 | 0 0 0}"},
        {"-y+3/4,x+1/4,z-1/2", "4z", true, "{4z|ts-p}"},
        {"x+1/3,y+2/3,z+1/6", "1", false, "{ 1 | q r u}"},
        {"-x+1/8,y+3/8,-z+7/8", "2y", true, "{2y|wxz}"},
        {"x+1,y,z+5/6", "1", false, "{ 1 | 0 0 v}"},
    };
    for (const auto& c : cases) EXPECT_EQ(Simplified_Seitz_Symbol(c.xyz, c.rot, c.remove), c.symbol) << c.xyz;
}

TEST(SeitzRoutines, GroupFromGeneratorsAndTranslationsModulo24)
{
    // A 4-fold axis along z with a 2-fold along x: 4mm-like orders 4, then 8.
    Seitz24 four = {{{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 6}, {0, 0, 0, 1}}};
    Seitz24 two = {{{1, 0, 0, 12}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}};
    Seitz24_Table table{};
    std::vector<int> orders;
    ASSERT_TRUE(Group_From_Generators(std::vector<Seitz24>{four, two}, table, orders));
    EXPECT_EQ(orders, (std::vector<int>{4, 8}));
    EXPECT_EQ(table[1], Seitz24_Identity);
    const std::vector<Seitz24> copied = Copy_Operators_Mod24(std::vector<Seitz24>{{{{1, 0, 0, -6}, {0, 1, 0, 30}, {0, 0, 1, 24}, {0, 0, 0, 1}}}});
    EXPECT_EQ(copied[0][0][3], 18);
    EXPECT_EQ(copied[0][1][3], 6);
    EXPECT_EQ(copied[0][2][3], 0);
}

}  // namespace
