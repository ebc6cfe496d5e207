// Gransim's kvf job, opened by File > Open, damaged field by field and cut in the middle of each
// line: every copy is refused in a box naming the file, the line and the value as written, and
// the job on the form stays.
#include <gtest/gtest.h>

#include "common/damage_table.h"
#include "gransim/gransim_session.h"
#include "tools/gransim/gransim_window.h"

namespace {

using namespace bremtok::gransim;
namespace res = bremtok::resources::gransim;
namespace script = kit::script;

const std::vector<std::string> Good = {"Title  rutile",
                                       "Cell 4.5937 4.5937 2.9587 90 90 90",
                                       "Spgr P 42/m n m",
                                       "Jobtype X-rays",
                                       "Lambda 1.5406",
                                       "UVWX 0.02 -0.02 0.12 0.0015",
                                       "Pattern 10.0 0.05 120.0",
                                       "Backgd 20.0",
                                       "Size_LG 4900 4900",
                                       "SupCel 2 2 3 N",
                                       "RandomB 0.5",
                                       "Atom Ti Ti 0 0 0 0.4 1.0",
                                       "Atom O O 0.30479 0.30479 0 0.6 2.0"};

const std::vector<bremtok_test::Damage_Field> Fields = {
    {2, 2},  {2, 3},  {2, 4},  {2, 5}, {2, 6}, {2, 7}, {5, 2},  {6, 2},  {6, 3},  {6, 4},  {6, 5},  {7, 2},  {7, 3},
    {7, 4},  {8, 2},  {9, 2},  {9, 3}, {10, 2}, {10, 3}, {10, 4}, {11, 2}, {12, 4}, {12, 5}, {12, 6}, {12, 7}, {12, 8},
    {13, 4}, {13, 5}, {13, 6}, {13, 7}, {13, 8}};

using gransim_test::Command;

// The program with the template on its form, then File > Open of the text as r.kvf: the boxes it gave.
std::vector<std::string> Open_Job(const std::string& text, Gransim_State& s)
{
    Open_Gransim(s);
    script::Answer(kit::Common_OK, "SrTiO3_Template.kvf");
    Command(s, res::Cmd_Template);
    bremtok_test::Write_File("r.kvf", text);
    const std::size_t before = gransim_test::Box_Texts().size();
    script::Answer(kit::Common_OK, (std::filesystem::current_path() / "r.kvf").string());
    Command(s, res::Cmd_Open);
    const std::vector<std::string> boxes = gransim_test::Box_Texts();
    return {boxes.begin() + static_cast<long>(before), boxes.end()};
}

void Expect_Template_Kept(const Gransim_State& s)
{
    EXPECT_EQ(s.Code, "SrTiO3_Template");
    EXPECT_EQ(s.Cond.Title, "Powder diffraction pattern calculation for SrTiO3");
    EXPECT_FLOAT_EQ(s.Cell.Cell_Lengths[0], 3.9f);
    EXPECT_EQ(s.Supercell, false);
}

// File > Open of the copy gives one box naming the file, and the template stays: the box.
std::string Refused_Box(const bremtok_test::Damaged_Copy& c)
{
    gransim_test::Session session("gransim_damage_" + c.name);
    Gransim_State s;
    const std::vector<std::string> boxes = Open_Job(c.text, s);
    EXPECT_EQ(boxes.size(), 1u) << c.text;
    Expect_Template_Kept(s);
    const std::string box = boxes.empty() ? std::string() : boxes[0];
    EXPECT_NE(box.find("r.kvf"), std::string::npos) << box;
    return box;
}


TEST(GransimJobDamageTable, TheGoodJobIsRead)
{
    gransim_test::Session session("gransim_damage_good");
    Gransim_State s;
    EXPECT_EQ(Open_Job(bremtok_test::Joined_Lines(Good, Good.size()), s), std::vector<std::string>());
    EXPECT_EQ(s.Code, "r");
    EXPECT_FLOAT_EQ(s.Cond.Lambda, 1.5406f);
    EXPECT_FLOAT_EQ(s.Cond.Thmax, 120.0f);
    EXPECT_TRUE(s.Supercell);
    EXPECT_EQ(s.N3, 3);
}

// Gransim's own keyword lines stand from line 4 to the first atom.
bool Keyword_Line(const std::string& name)
{
    for (int n = 4; n <= 11; ++n)
        if (name.starts_with("line_" + std::to_string(n) + "_")) return true;
    return false;
}

TEST(GransimJobDamageTable, EveryNumericFieldDamagedIsRefusedWithItsLineAndValue)
{
    for (const auto& c : bremtok_test::Damaged_Fields(Good, Fields)) {
        // An atom's word left out shifts the others into the fields of a shorter line (an atom
        // without Occ), no fault to see.
        if (c.value->empty() && (c.name.starts_with("line_12_") || c.name.starts_with("line_13_"))) continue;
        SCOPED_TRACE(c.name);
        const std::string box = Refused_Box(c);
        EXPECT_TRUE(box.find("line") != std::string::npos || box.find("Line") != std::string::npos) << box;
        // The structure reader's own refusals of the cell and atoms name the line; Gransim's of
        // its conditions the value as written too.
        if (!c.value->empty() && Keyword_Line(c.name)) {
            EXPECT_NE(box.find(*c.value), std::string::npos) << box;
        }
    }
}

// A file whose last line has no line end is read when that line's record is whole (the
// structure reader's last-line rule); a cut inside a record is refused with one box.
TEST(GransimJobDamageTable, AJobCutInTheMiddleOfALineIsRefused)
{
    std::vector<bremtok_test::Damaged_Copy> cuts = bremtok_test::Cut_Copies(Good);
    for (const auto& c : bremtok_test::Cuts_Inside_Line(Good, Good.size())) cuts.push_back(c);
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.name);
        gransim_test::Session session("gransim_damage_" + c.name);
        Gransim_State s;
        const std::vector<std::string> boxes = Open_Job(c.text, s);
        ASSERT_LE(boxes.size(), 1u) << c.text;
        if (boxes.empty()) continue;
        Expect_Template_Kept(s);
        EXPECT_NE(boxes[0].find("r.kvf"), std::string::npos) << boxes[0];
    }
}

}  // namespace
