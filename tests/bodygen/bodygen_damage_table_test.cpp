// Bodygen on one good kvf file damaged field by field (NaN, infinities, +-1e308, 2147483648, a
// word, a number with two points, nothing) and cut in the middle of each line: every copy is
// refused, the run ends 1 and the blocks of an earlier run stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/damage_table.h"
#include "common/damaged_input.h"

namespace {

const std::vector<std::string> Good = {
    "TITLE SO4 group of PbSO4",
    "CELL 8.4800 5.3980 6.9580 90.00 90.00 90.00",
    "MOLE 5 SO4 F",
    "S    S    0.063000   0.250000   0.686000 0 0 0 0.79 1.0",
    "O1   O   -0.095000   0.250000   0.600000 0 0 0 0.79 1.0",
    "O2   O    0.181000   0.250000   0.543000 0 0 0 0.79 1.0",
    "O3   O    0.085000   0.026000   0.806000 0 0 0 0.79 1.0",
    "O3b  O    0.085000   0.474000   0.806000 0 0 0 0.79 1.0",
    "XYZ_Frame -0.09500 0.25000 0.60000  0.18100 0.25000 0.54300  0.06300 0.25000 0.68600"};

// The cell, the atom count, and an atom's coordinates, Biso and occupancy.
const std::vector<bremtok_test::Damage_Field> Fields = {{2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6},  {2, 7},
                                                        {3, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 9}, {5, 10}};

void Expect_Refused(const bremtok_test::Damaged_Copy& c)
{
    SCOPED_TRACE(c.name);
    bremtok_test::Work_Dir dir("bodygen_damage_" + c.name);
    bremtok_test::Write_File("so4.kvf", c.text);
    bremtok_test::Write_File("so4.tpcr", "good blocks\n");
    const auto r = bremtok_test::Run_Process_Limited({BREMTOK_BODYGEN, "so4"}, {dir.path().string(), "", {}});
    EXPECT_EQ(r.status, 1) << c.text << r.out;
    EXPECT_EQ(bremtok_test::Read_File("so4.tpcr"), "good blocks\n");
}

TEST(BodygenDamageTable, TheGoodFileRuns)
{
    bremtok_test::Work_Dir dir("bodygen_damage_good");
    bremtok_test::Write_File("so4.kvf", bremtok_test::Joined_Lines(Good, Good.size()));
    const auto r = bremtok_test::Run_Process_Limited({BREMTOK_BODYGEN, "so4"}, {dir.path().string(), "", {}});
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(BodygenDamageTable, EveryNumericFieldDamagedIsRefused)
{
    // An atom line's numbers are free in count (a Z-matrix's first atoms give fewer): a word left
    // out of one is no damage to see. An XYZ_Frame line that does not read is passed over, as the
    // reader's rule is, and the molecule gets no frame (said on the console).
    for (const auto& c : bremtok_test::Damaged_Fields(Good, Fields))
        if ((c.name.rfind("line_5_", 0) != 0 || *c.value != "") && c.name.rfind("line_9_", 0) != 0) Expect_Refused(c);
}

TEST(BodygenDamageTable, AFileCutInTheMiddleOfAnyLineIsRefused)
{
    // A cut in the last atom's numbers or in the frame leaves lines the reader would take as
    // shorter ones (fewer numbers, no frame): the missing line end shows it.
    for (const auto& c : bremtok_test::Cut_Copies(Good)) Expect_Refused(c);
    for (const auto& c : bremtok_test::Cuts_Inside_Line(Good, Good.size())) Expect_Refused(c);
}

}  // namespace
