// The blocks of the fuzz targets' opening comments as the registry reads them: one block a
// target as before, several for a target that reads formats of their own, and blocks that lack
// what the table needs.
#include <gtest/gtest.h>

#include <string>

#include "damage/registry.h"

namespace {

using bremtok_test::Parse_Reader_Blocks;

// The name is bare only because the parser returns one entry: a folder suffix is added when a
// comment holds two blocks or more.
TEST(DamageRegistry, OneBlockKeepsTheTargetsName)
{
    // The first line not starting with // ends the search once an entry exists, so the "Damage
    // table:" line after the include adds no second entry and the size stays 1.
    const auto e = Parse_Reader_Blocks("propfind_sat", "// Fuzz target: the .sat reader.\n//\n"
                                                       "// Damage table: Propfind's satellite file (.sat)\n"
                                                       "//   run: Propfind s\n//   fixture: propfind\n//   damage: s.sat\n"
                                                       "//   outputs: s.kup\n//   texts: 1\n//   optional: 4:1 4:2\n"
                                                       "#include <string>\n// Damage table: not a block, past the comment\n");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].name, "propfind_sat");
    EXPECT_EQ(e[0].reader, "Propfind's satellite file (.sat)");
    EXPECT_EQ(e[0].run, (std::vector<std::string>{"Propfind", "s"}));
    EXPECT_EQ(e[0].fixture, "propfind");
    EXPECT_EQ(e[0].texts, (std::set<int>{1}));
    // Each word splits at its colon into a pair, line then number: "4:1 4:2" gives {4, 1} and {4,
    // 2}.
    EXPECT_EQ(e[0].optional.size(), 2u);
    EXPECT_TRUE(e[0].problems.empty());
}

TEST(DamageRegistry, SeveralBlocksOfOneTargetAreNamedByTheirFolders)
{
    // The second heading follows the first block directly, so it must open a new entry by itself;
    // otherwise its run and damage would overwrite the first block's.
    const auto e = Parse_Reader_Blocks("step_scan_formats", "// Fuzz entry of the step-scan readers.\n//\n"
                                                            "// Damage table: brk2k's free-format data file (Ins 0)\n"
                                                            "//   run: brk2k code\n//   fixture: brk2k/ins0\n"
                                                            "//   damage: code.dat\n//   flowing: 2-5\n"
                                                            "// Damage table: brk2k's DMC data file (Ins 8)\n"
                                                            "//   run: brk2k code\n//   fixture: brk2k/ins-8\n"
                                                            "//   damage: code.dat\n//   outputs: code.prf\n");
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].name, "step_scan_formats_ins0");
    // The suffix is the fixture path after its last slash, with what is neither letter nor digit
    // turned into an underscore: brk2k/ins-8 gives ins_8.
    EXPECT_EQ(e[1].name, "step_scan_formats_ins_8");
    EXPECT_EQ(e[0].target, "step_scan_formats");
    // A range includes both its ends, so "2-5" is four lines.
    EXPECT_EQ(e[0].flowing, (std::set<int>{2, 3, 4, 5}));
    EXPECT_TRUE(e[1].flowing.empty());
    EXPECT_EQ(e[1].outputs, (std::vector<std::string>{"code.prf"}));
    EXPECT_TRUE(e[0].problems.empty() && e[1].problems.empty());
}

TEST(DamageRegistry, BlocksWithoutWhatTheTableNeedsAreNamed)
{
    // front() may be called here because a comment without a block still yields one entry,
    // carrying the problem.
    EXPECT_FALSE(Parse_Reader_Blocks("a", "// no block here\n").front().problems.empty());
    EXPECT_FALSE(Parse_Reader_Blocks("a", "// Damage table: a reader\n//   run: x\n").front().problems.empty());
    // "table: b" stands in for run, fixture and damage, so the first block would pass if it were
    // alone. Beside a second block it has no folder to be named by.
    const auto e = Parse_Reader_Blocks("a", "// Damage table: a reader\n//   table: b\n"
                                            "// Damage table: another\n//   run: x y\n//   fixture: f\n//   damage: d\n");
    ASSERT_EQ(e.size(), 2u);
    EXPECT_FALSE(e[0].problems.empty());  // one of several names no folder
    // A reason after "none, " lifts the demand for run, fixture and damage.
    EXPECT_TRUE(Parse_Reader_Blocks("a", "// Damage table: none, a table of the program's own\n").front().problems.empty());
}

}  // namespace
