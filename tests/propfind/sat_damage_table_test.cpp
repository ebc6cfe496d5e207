// Propfind on one good .sat file damaged field by field and cut in the middle of each line:
// every copy is refused with the line, the run ends 1 and the earlier listing stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "common/damage_table.h"
#include "common/damaged_input.h"

namespace {

const std::vector<std::string> Good = {"TITLE satellites of k = (0.135, 0, 0.37)",
                                       "CELL 5.2 6.1 7.3 90 90 90",
                                       "SPGR P",
                                       "CWTOL 2.4 0.05",
                                       "K_RANGE 0 0.5 0 0.5 0.2 0.5",
                                       "K_DIV 10 2 6",
                                       "NSOL 5",
                                       "2THETA_LIST 4",
                                       "  7.836886",
                                       "  12.416913",
                                       "  32.717835",
                                       "  42.142885"};

const std::vector<bremtok_test::Damage_Field> Fields = {
    {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {4, 2}, {4, 3}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6},
    {5, 7}, {6, 2}, {6, 3}, {6, 4}, {7, 2}, {8, 2}, {9, 1}, {10, 1}, {11, 1}, {12, 1}};

bremtok_test::Process_Result Run_Propfind(const std::string& text)
{
    bremtok_test::Write_File("s.sat", text);
    bremtok_test::Write_File("s.kup", "earlier listing\n");
    return bremtok_test::Run_Process_Limited({BREMTOK_PROPFIND, "s"}, {std::filesystem::current_path().string(), "", {}});
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

TEST(PropfindDamageTable, TheGoodFileIsRead)
{
    bremtok_test::Work_Dir dir("propfind_damage_good");
    const auto r = Run_Propfind(bremtok_test::Joined_Lines(Good, Good.size()));
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(PropfindDamageTable, EveryNumericFieldDamagedIsRefusedWithItsLine)
{
    // A list value or a tolerance left out shifts the words of a shorter line (CWTOL without its
    // tolerance takes the documented one): those copies are no damage to see.
    for (const auto& c : bremtok_test::Damaged_Fields(Good, Fields, false)) {
        SCOPED_TRACE(c.name);
        bremtok_test::Work_Dir dir("propfind_damage_" + c.name);
        const auto r = Run_Propfind(c.text);
        EXPECT_EQ(r.status, 1) << c.text << r.out;
        EXPECT_NE(Lower(r.out).find("line"), std::string::npos) << r.out;
        EXPECT_EQ(bremtok_test::Read_File("s.kup"), "earlier listing\n");
    }
}

TEST(PropfindDamageTable, AFileCutInALineOfItsListIsRefused)
{
    // The list's count says how many values follow: a file cut before its last value is refused;
    // one cut inside it (42.142885 read as 42.14) by the missing line end.
    std::vector<bremtok_test::Damaged_Copy> cuts = bremtok_test::Cut_Copies(Good);
    for (const auto& c : bremtok_test::Cuts_Inside_Line(Good, Good.size())) cuts.push_back(c);
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.name);
        bremtok_test::Work_Dir dir("propfind_damage_" + c.name);
        const auto r = Run_Propfind(c.text);
        EXPECT_EQ(r.status, 1) << c.text << r.out;
        EXPECT_EQ(bremtok_test::Read_File("s.kup"), "earlier listing\n");
    }
}

}  // namespace
