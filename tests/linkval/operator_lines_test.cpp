// Linkval as a process on CIF files whose operator lines are repeated, mistyped or off the grid
// of 24ths: the list is read without its repeats, a mistyped line leaves the setting of the
// others with a warning, and a translation of no setting ends the run naming its line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "linkval/linkval_process.h"

namespace {

using linkval_test::Has;
using linkval_test::Run_Linkval;
using namespace bremtok_test;

// The shipped anatase (origin choice 1 of I 41/a m d) with its ions' charges and line 14 (the
// operator -y+1/2,x,z+3/4) written as given.
std::string Anatase_With_Line_14(const std::string& op)
{
    std::vector<std::string> lines = Lines_Of(Read_File(std::string(BREMTOK_EXAMPLES) + "/phasemill/anatase.cif"));
    EXPECT_EQ(lines[13], "2 -y+1/2,x,z+3/4");
    lines[13] = "2 " + op;
    std::string text;
    for (std::string l : lines) {
        if (l.starts_with("Ti1 Ti ")) l.replace(0, 7, "Ti1 Ti4+ ");
        if (l.starts_with("O1 O ")) l.replace(0, 5, "O1 O2- ");
        text += l + "\n";
    }
    return text;
}

TEST(LinkvalOperatorLines, AMistypedLineLeavesTheSettingOfTheOtherLinesWithAWarning)
{
    Work_Dir dir("linkval_mistyped_line");
    Write_File("a.cif", Anatase_With_Line_14("-y+1/2,x,z+1/4"));
    const auto p = Run_Linkval({"a.cif"});
    EXPECT_EQ(p.status, 0) << p.out;
    const std::string listing = Read_File("a.bvs");
    EXPECT_TRUE(Has(listing, " =>  Hermann-Mauguin Symbol: I 41/a m d:1\n")) << listing;
    EXPECT_TRUE(Has(listing, " => Warning: line 14, -y+1/2,x,z+1/4, is no operator of I 41/a m d:1")) << listing;
    // Ti on 4a (4 of 32 positions) and the Ti-O bond along c, 0.2081 c, where the file has them.
    EXPECT_TRUE(Has(listing, "    Ti1        Ti       0.0000    0.0000    0.0000    0.3948    0.1250        4")) << listing;
    EXPECT_TRUE(Has(listing, "( Ti1  )-( O1   ): 1.97986      0.0000  0.0000  0.2081  (0,0,0)      x,y,z")) << listing;
}

TEST(LinkvalOperatorLines, ATranslationOfNoSettingEndsTheRunNamingTheLine)
{
    Work_Dir dir("linkval_off_grid_line");
    Write_File("a.cif", Anatase_With_Line_14("-y+1/2,x,z+3/2147483648"));
    const auto p = Run_Linkval({"a.cif"});
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_TRUE(Has(p.out, " => Line 14 of the CIF file: -y+1/2,x,z+3/2147483648 is not a symmetry operator (file a.cif)"))
        << p.out;
    EXPECT_FALSE(std::filesystem::exists("a_sum.bvs"));
}

// The 192 operators of F d -3 m origin choice 1 (cctbx's, tests/structure/fixtures/origin_choices)
// with one line repeated, 193 lines, under the symbol F d -3 m of origin choice 2.
TEST(LinkvalOperatorLines, ARepeatedLineIsDroppedBeforeTheListIsCounted)
{
    Work_Dir dir("linkval_repeated_line");
    std::vector<std::string> lines =
        Lines_Of(Read_File(std::string(BREMTOK_SOURCE) + "/tests/structure/fixtures/origin_choices/sg227_origin1.cif"));
    const auto xyz = std::find(lines.begin(), lines.end(), "_symmetry_equiv_pos_as_xyz");
    ASSERT_NE(xyz, lines.end());
    lines.insert(xyz + 1, *(xyz + 40));
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    Write_File("d.cif", text);
    const auto p = Run_Linkval({"d.cif"});
    const std::string listing = Read_File("d.bvs");
    EXPECT_TRUE(Has(listing, " =>  Hermann-Mauguin Symbol: F d -3 m:1\n")) << listing;
    EXPECT_TRUE(Has(listing, "Symmetry built from the operators of the file: the symbol F d -3 m gives another group"))
        << listing;
}

}  // namespace
