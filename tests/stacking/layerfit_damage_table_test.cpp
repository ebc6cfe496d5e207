// Layerfit on one good input damaged field by field (NaN, infinities, +-1e308, 2147483648, a
// word, a number with two points, nothing) and cut in the middle of each line: every copy is
// refused naming its line, the run ends 1 and the earlier listing and pattern stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "common/damage_table.h"
#include "common/damaged_input.h"
#include "stacking/hendricks_teller_input.h"

namespace {

std::vector<std::string> Good()
{
    const std::string text = layerfit_test::Hendricks_Teller(" REPLACE_FILES\n SIMULATION\n POWDER 20 24 0.5\n");
    std::vector<std::string> lines;
    for (std::size_t a = 0, e; a < text.size(); a = e + 1) {
        e = text.find('\n', a);
        lines.push_back(text.substr(a, e - a));
    }
    return lines;
}

// Wavelength, profile, cell, layer count, the atom's numbers, a transition and the range.
const std::vector<bremtok_test::Damage_Field> Fields = {
    {5, 2},  {6, 2},  {6, 3},  {6, 4},  {6, 5},  {6, 6},  {6, 7},  {9, 2},  {9, 3},  {9, 4},  {9, 5},  {12, 2},
    {16, 3}, {16, 4}, {16, 5}, {16, 6}, {16, 7}, {16, 8}, {23, 2}, {23, 3}, {23, 4}, {23, 5}, {34, 2}, {34, 3}, {34, 4}};

const std::vector<std::pair<std::string, std::string>> Earlier = {{"x.out", "good listing\n"}, {"x.dat", "good pattern\n"}};

bremtok_test::Process_Result Run_Layerfit(const std::string& text)
{
    bremtok_test::Write_File("x.lfit", text);
    for (const auto& [name, content] : Earlier) bremtok_test::Write_File(name, content);
    return bremtok_test::Run_Process_Limited({BREMTOK_LAYERFIT, "x.lfit"},
                                            {std::filesystem::current_path().string(), "\n", {{"BREMTOK", BREMTOK_SUITE}}});
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void Expect_Refused(const bremtok_test::Damaged_Copy& c)
{
    SCOPED_TRACE(c.name);
    bremtok_test::Work_Dir dir("layerfit_damage_" + c.name);
    const auto r = Run_Layerfit(c.text);
    EXPECT_EQ(r.status, 1) << c.text << r.out;
    EXPECT_NE(Lower(r.out).find("line"), std::string::npos) << r.out;
    for (const auto& [name, content] : Earlier) EXPECT_EQ(bremtok_test::Read_File(name), content) << name;
}

TEST(LayerfitDamageTable, TheGoodInputRuns)
{
    bremtok_test::Work_Dir dir("layerfit_damage_good");
    const auto r = Run_Layerfit(bremtok_test::Joined_Lines(Good(), Good().size()));
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(LayerfitDamageTable, EveryNumericFieldDamagedIsRefusedWithItsLine)
{
    for (const auto& c : bremtok_test::Damaged_Fields(Good(), Fields)) Expect_Refused(c);
}

TEST(LayerfitDamageTable, AFileCutInTheMiddleOfAnyLineIsRefusedWithItsLine)
{
    for (const auto& c : bremtok_test::Cut_Copies(Good())) Expect_Refused(c);
}

// Cut inside its last line of data (the pattern's range: a step of 0.5 cut to 0., the end of
// 24 to 2), the file is refused by its missing line end.
TEST(LayerfitDamageTable, AFileEndingInsideItsLastLineIsRefusedWithItsLine)
{
    std::vector<std::string> good = Good();
    while (good.back().find_first_not_of(' ') == std::string::npos) good.pop_back();
    for (const auto& c : bremtok_test::Cuts_Inside_Line(good, good.size())) Expect_Refused(c);
}

}  // namespace
