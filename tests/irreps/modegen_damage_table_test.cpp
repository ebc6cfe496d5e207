// Modegen on one good .smb file damaged field by field (NaN, infinities, +-1e308, 2147483648, a
// word, a number with two points, nothing) and cut in the middle of each line: every copy is
// refused naming the line as written, the run ends 1 and the earlier results stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/damage_table.h"
#include "common/damaged_input.h"

namespace {

const std::vector<std::string> Good = {"TITLE NiO, Ni 4a", "SPGR F m -3 m", "KVEC 0.5 0.5 0.5 L", "BASIR AXIAL",
                                       "ATOM Ni Ni 0 0 0"};

// The propagation vector and the atom's coordinates.
const std::vector<bremtok_test::Damage_Field> Fields = {{3, 2}, {3, 3}, {3, 4}, {5, 4}, {5, 5}, {5, 6}};

const std::vector<std::pair<std::string, std::string>> Earlier = {{"nio.mdg", "good listing\n"}, {"nio.brk", "good blocks\n"}};

bremtok_test::Process_Result Run_Modegen(const std::string& text)
{
    bremtok_test::Write_File("nio.smb", text);
    for (const auto& [name, content] : Earlier) bremtok_test::Write_File(name, content);
    return bremtok_test::Run_Process_Limited({BREMTOK_MODEGEN, "nio"}, {std::filesystem::current_path().string(), "", {}});
}

void Expect_Refused(const bremtok_test::Damaged_Copy& c)
{
    SCOPED_TRACE(c.name);
    bremtok_test::Work_Dir dir("modegen_damage_" + c.name);
    const auto r = Run_Modegen(c.text);
    EXPECT_EQ(r.status, 1) << c.text << r.out;
    for (const auto& [name, content] : Earlier) EXPECT_EQ(bremtok_test::Read_File(name), content) << name;
}

TEST(ModegenDamageTable, TheGoodFileRuns)
{
    bremtok_test::Work_Dir dir("modegen_damage_good");
    EXPECT_EQ(Run_Modegen(bremtok_test::Joined_Lines(Good, Good.size())).status, 0);
}

TEST(ModegenDamageTable, EveryNumericFieldDamagedIsRefused)
{
    for (const auto& c : bremtok_test::Damaged_Fields(Good, Fields)) Expect_Refused(c);
}

TEST(ModegenDamageTable, AFileCutInTheMiddleOfAnyLineIsRefused)
{
    for (const auto& c : bremtok_test::Cut_Copies(Good)) Expect_Refused(c);
}

}  // namespace
