// Multi-bank files: banks split at their BANK records, fac_y, RALF bins and the refusals.
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "common/damage_table.h"
#include "patterns/pattern_test_files.h"

namespace {

using halvane::patterns::Diffraction_Pattern_Type;
namespace pt = halvane::patterns;
using bremtok_test::Fixture;
using bremtok_test::Number_Rows;
using bremtok_test::Work_Dir;

// Binding the helper as a function pointer keeps the text current: each Message() call runs
// Pattern_Message again, so it gives the message of the latest read.
constexpr auto Message = bremtok_test::Pattern_Message;

// A row of banks_expected.txt holds, from index 1 on, the point count, the sum of Y and the two
// ends of X for one bank; index 0 is not compared.
TEST(MultiplePatterns, BanksOfTheSyntheticFile)
{
    std::array<Diffraction_Pattern_Type, 7> banks;
    // count goes in as the number of banks the array can take and comes back as the number read,
    // so it has to be set before a call that relies on it.
    int count = 7;
    // The mode is given in lower case here and in capitals in the later tests; both are accepted,
    // and Instrument_Text below shows it as it was passed.
    pt::Read_Multiple_Pattern_File(Fixture("banks_synthetic.dat"), banks, count, "isis");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(count, 3);
    const auto expected = Number_Rows(Fixture("banks_expected.txt"));
    for (int b = 0; b < 3; ++b) {
        const Diffraction_Pattern_Type& p = banks[static_cast<std::size_t>(b)];
        const auto& e = expected[static_cast<std::size_t>(b)];
        EXPECT_EQ(p.Num_Points, static_cast<int>(e[1])) << "bank " << b + 1;
        // The start value 0.0 makes the sum run in double; a float start would round at each step
        // and could use up the 1e-3 tolerance.
        EXPECT_NEAR(std::accumulate(p.Y.begin(), p.Y.begin() + p.Num_Points, 0.0), e[2], 1e-3) << "bank " << b + 1;
        EXPECT_EQ(p.X_Min, static_cast<float>(e[3]));
        EXPECT_EQ(p.X_Max, static_cast<float>(e[4]));
        EXPECT_EQ(p.Title.trimmed(), "Multi-bank synthetic");
        EXPECT_EQ(p.X_Label, "TOF (micro-seconds)");
        EXPECT_EQ(p.Instrument_Text, " 14  - isis");
        EXPECT_FALSE(p.Constant_Step);
    }
    // Only three banks are read, yet the seventh element carries the file name and the kind: these
    // file-wide fields are set over the whole array, not just up to count.
    EXPECT_EQ(banks[6].File_Name, "banks_synthetic.dat");
    EXPECT_EQ(banks[6].Diffraction_Kind, "neutrons_tof");
    // Variance (fac_y s)^2 with s = sqrt(y): fac_y times the scaled count.
    EXPECT_NEAR(banks[0].Sigma[0], 2.0f * banks[0].Y[0], 1e-2f * banks[0].Y[0]);
}

// Both Y values must come out as exactly 1, which holds only once the counts have been divided by
// their bin widths.
TEST(MultiplePatterns, RalfBinsDivideByTheirWidth)
{
    std::array<Diffraction_Pattern_Type, 2> banks;
    int count = 2;
    pt::Read_Multiple_Pattern_File(Fixture("ralf_synthetic.dat"), banks, count, "ISIS");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(count, 1);
    EXPECT_EQ(banks[0].Num_Points, 2);
    EXPECT_EQ(banks[0].Y[0], 1.0f);
    EXPECT_EQ(banks[0].Y[1], 1.0f);
    EXPECT_EQ(banks[0].X_Max, 1010.0f);
    EXPECT_EQ(banks[0].Step, 30.0f);
    // A plain file read after it has no bin division.
    count = 2;
    // The call before left 1 in count, hence the reset to 2. The synthetic file has three banks,
    // one more than the array can take, so the read must end in an error.
    pt::Read_Multiple_Pattern_File(Fixture("banks_synthetic.dat"), banks, count, "ISIS");
    EXPECT_TRUE(pt::Patterns_Error) << "three banks do not fit two";
}

TEST(MultiplePatterns, CountsModesAndShortBanks)
{
    Work_Dir dir("multi_modes");
    std::string file = "title\n";
    // Eight banks are one more than the array holds. Two points each is the least that gives a
    // bank a step, so the number of banks is the only thing ISIS mode can object to.
    for (int b = 1; b <= 8; ++b) file += "BANK " + std::to_string(b) + "\n1000 1 1\n1010 2 1\n";
    bremtok_test::Write_File("eight.dat", file);
    std::array<Diffraction_Pattern_Type, 7> banks;
    int count = 7;
    pt::Read_Multiple_Pattern_File("eight.dat", banks, count, "ISIS");
    EXPECT_EQ(Message(), " Error in Intensity file, wrong number of patterns !");
    // A refusal for too many banks leaves count at the capacity passed in, not at the eight banks
    // found.
    EXPECT_EQ(count, 7);
    count = 7;
    // The same eight banks raise no error in GSAS mode, and the error of the ISIS call just before
    // does not linger: a new read starts with the flag cleared.
    pt::Read_Multiple_Pattern_File("eight.dat", banks, count, "GSAS");
    EXPECT_FALSE(pt::Patterns_Error);
    pt::Read_Multiple_Pattern_File("eight.dat", banks, count, "XY");
    EXPECT_EQ(Message(), "Invalid Mode");
    // The first bank is short and the second is whole, so the checks below can tell whether a bad
    // bank stops the reading of those after it.
    bremtok_test::Write_File("one.dat", "t\nBANK 1\n1000 1 1\nBANK 2\n1000 1 1\n1010 1 1\n");
    count = 7;
    pt::Read_Multiple_Pattern_File("one.dat", banks, count, "ISIS");
    EXPECT_TRUE(pt::Patterns_Error) << "a one-point bank has no step";
    // The short bank ends up with 0 points, not 1, while the bank behind it is still read in full.
    // The error flag therefore does not mean that the array is empty.
    EXPECT_EQ(banks[0].Num_Points, 0);
    EXPECT_EQ(banks[1].Num_Points, 2);
    // Blanks and tabs alike separate a point's values, each point on its line; one not a number is refused.
    bremtok_test::Write_File("tabs.dat", "t\nBANK 1\n1000\t1 1\n1010 2\t1\n1020\t3\t1\n");
    count = 7;
    pt::Read_Multiple_Pattern_File("tabs.dat", banks, count, "ISIS");
    // Both checks are fatal because the loop below indexes three points that a failed read may not
    // have stored.
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(banks[0].Num_Points, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(banks[0].X[i], 1000.0f + 10.0f * static_cast<float>(i));
        // The counts are 1, 2 and 3, so comparing each with a multiple of the first checks the
        // columns without fixing the scale applied to them.
        EXPECT_EQ(banks[0].Y[i], static_cast<float>(i + 1) * banks[0].Y[0]);
    }
    bremtok_test::Write_File("nan.dat", "t\nBANK 1\n1000 1 1\n1010 nan 1\n1020 3 1\n");
    count = 7;
    pt::Read_Multiple_Pattern_File("nan.dat", banks, count, "ISIS");
    EXPECT_EQ(Message(), " Error reading an ISIS profile DATA file, bank 1, point 2\n => nan.dat, line 4, item 2 (intensity): \"nan\" "
                         "is not a finite number");
    pt::Read_Multiple_Pattern_File("none.dat", banks, count, "ISIS");
    EXPECT_EQ(Message(), " The file none.dat doesn't exist");
}

}  // namespace

namespace {

// A file of two banks: its title and scale, each BANK record followed by four points of time,
// count and deviation.
const std::vector<std::string> Banks_Good = {"damage table", "fac_y 2.0",       "BANK 1",          "1000.0 100.0 10.0",
                                             "1010.0 110.0 10.5", "1020.0 120.0 11.0", "1030.0 130.0 11.4", "BANK 2",
                                             "2000.0 200.0 14.1", "2020.0 210.0 14.5", "2040.0 220.0 14.8", "2060.0 230.0 15.2"};

// Gives the message when the text is refused and nullopt when it is read, the form the damage
// helpers call back. The name banks.dat is part of the expected messages, and each call overwrites
// that file, so the caller sets up a Work_Dir first. The array is new for each call, so no copy
// sees the banks of the one before.
std::optional<std::string> Banks_Refusal(const std::string& text)
{
    bremtok_test::Write_File("banks.dat", text);
    std::array<Diffraction_Pattern_Type, 7> banks;
    int count = 7;
    pt::Read_Multiple_Pattern_File("banks.dat", banks, count, "ISIS");
    return pt::Patterns_Error ? std::optional<std::string>(Message()) : std::nullopt;
}

// This is the control for the two tests below: if the undamaged text were refused as well, a
// refusal of its damaged copies would prove nothing.
TEST(DamagedBanksFile, TheGoodFileReadsWhole)
{
    Work_Dir dir("damaged_banks_good");
    bremtok_test::Write_File("banks.dat", bremtok_test::Joined_Lines(Banks_Good, Banks_Good.size()));
    std::array<Diffraction_Pattern_Type, 7> banks;
    int count = 7;
    pt::Read_Multiple_Pattern_File("banks.dat", banks, count, "ISIS");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(count, 2);
    EXPECT_EQ(banks[1].Num_Points, 4);
    // The last count of bank 2 is 230.0 and fac_y is 2.0, so the stored intensity is 460.
    EXPECT_EQ(banks[1].Y[3], 460.0f);
}

TEST(DamagedBanksFile, EachValueDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_banks_values");
    // Each pair is a line and a word on it, both counted from 1; {2, 2} is the 2.0 behind fac_y.
    std::vector<bremtok_test::Damage_Field> fields = {{2, 2}};
    for (std::size_t l = 4; l <= Banks_Good.size(); ++l)
        if (l != 8)
            for (std::size_t k = 1; k <= 3; ++k) fields.push_back({l, k});
    bremtok_test::Expect_Copies_Refused(bremtok_test::Damaged_Fields(Banks_Good, fields), Banks_Refusal,
                                        [](const bremtok_test::Damaged_Copy& copy) {
                                            // 2147483648 is a finite real of the single range.
                                            return copy.value == "2147483648" ? bremtok_test::Damage_Check::None
                                                                              : bremtok_test::Damage_Check::Named;
                                        });
}

// The 4 passed below is the line of the first point in Banks_Good, after the title, the scale and
// the first BANK record; it has to move if lines are added before it.
TEST(DamagedBanksFile, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("damaged_banks_cut");
    // Cut in its title or a BANK record, the file holds no bank or one of fewer points.
    bremtok_test::Expect_Cuts_Refused(Banks_Good, 4, Banks_Refusal);
    // The last deviation cut to its first digit: the point still gives its three values, read as
    // written with the layer's warning that names the line without its line end.
    EXPECT_EQ(Banks_Refusal(bremtok_test::Joined_Lines(Banks_Good, Banks_Good.size() - 1) + "2060.0 230.0 1"), std::nullopt);
    EXPECT_EQ(pt::Patterns_Warning, " => banks.dat, line 12 has no line end: read as written (a file cut there would end on a "
                                    "shorter value)");
}

}  // namespace
