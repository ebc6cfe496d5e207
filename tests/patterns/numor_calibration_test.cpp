// Calibration files of the powder multidetectors, whole and with the faults each reader names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/damage_table.h"
#include "common/work_dir.h"
#include "halvane/patterns/numor_calibration.h"
#include "halvane/patterns/numor_records.h"

namespace {

namespace pt = halvane::patterns;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

// The blank that begins each message is kept, so the expected texts have to start with it; only
// the end is trimmed.
std::string Message() { return std::string(pt::Numor_Error_Message.trimmed()); }

// Each number is preceded by a blank, so a line can be appended straight to other text.
// std::to_string writes six decimals, hence the "1.000000 " expected in a message below.
std::string Numbers_Line(int n, double start, double step)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += " " + std::to_string(start + step * i);
    return s + "\n";
}

TEST(NumorCalibration, W4KPositionsEfficienciesAndNames)
{
    Work_Dir dir("cal_w4k");
    std::string eff = Numbers_Line(24, 1.0, 0.0);
    // The efficiency line needs 25 values: the -1 is the first, and the 24 ones follow it.
    Write_File("w4k.cal", "title\nunused\n" + Numbers_Line(25, 10.0, 0.5) + " -1" + eff);
    pt::Calibration_Record_Type cal;
    pt::Read_Calibration_File("w4k.cal", "w4k", cal);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_TRUE(pt::Calibration_Loaded);
    // The instrument was asked for in lower case; the record keeps it in capitals.
    EXPECT_EQ(cal.instrument, "W4K");
    // The positions start at 10 in steps of 0.5, so the 25th is 10 + 24 * 0.5 = 22.
    EXPECT_FLOAT_EQ(cal.positions[24], 22.0f);
    // The second index is the detector: the first one has the efficiency -1, and a negative
    // efficiency switches it off.
    EXPECT_FALSE(cal.active(1, 1));
    EXPECT_TRUE(cal.active(1, 2));

    Write_File("short.cal", "title\nunused\n" + Numbers_Line(25, 10.0, 0.5) + eff);
    pt::Read_Calibration_File("short.cal", "W4K", cal);
    // rfind with position 0 tests only the start of the message, so the rest of the long line it
    // quotes need not be spelled out.
    EXPECT_EQ(Message().rfind(" Problems reading Efficiency values for Detectors of W4K Instrument\n => short.cal, line 4: \"1.000000 ", 0),
              0u)
        << Message();
    EXPECT_FALSE(pt::Calibration_Loaded);
    // After this failure the efficiencies can still be read from the record, whereas a failed H6W
    // read further down leaves them unallocated. Calibration_Loaded tells whether a record may be
    // used, not its arrays.
    EXPECT_FLOAT_EQ(cal.efficiency(1, 3), 1.0f);
    pt::Read_Calibration_File("w4k.cal", "D1x", cal);
    EXPECT_EQ(Message(), " Problems reading Calibration File for D1x Instrument");
    pt::Read_Calibration_File("missing", "H6W", cal);
    EXPECT_EQ(Message(), " Problems reading Calibration File for H6W Instrument\n => The file missing does not exist");
}

std::string H6W_File(const std::string& first_zone)
{
    std::string s = "angles\n";
    for (int i = 0; i < 128; i += 4) s += Numbers_Line(4, i, 1.0);
    s += "zones\n" + first_zone;
    // One zone line serves two detectors, so 64 lines cover 128. The first pair is for the odd
    // detector and counts from 1 to 128, the second for the even one and counts on from 129 to
    // 256.
    for (int k = 2; k <= 64; ++k) s += "1 128 129 256\n";
    s += "efficiencies\n";
    for (int d = 1; d <= 128; ++d) {
        // Each detector has 21 lines of six values and one of two, 128 in all. The value equals
        // its place in the file, so a reversed order shows up at once.
        for (int l = 0; l < 21; ++l) s += Numbers_Line(6, 1 + 6 * l, 1.0);
        s += Numbers_Line(2, 127, 1.0);
    }
    return s;
}

TEST(NumorCalibration, H6WZonesAndReversedEvenDetectors)
{
    Work_Dir dir("cal_h6w");
    Write_File("h6w.cal", H6W_File("10 20 200 210\n"));
    pt::Calibration_Record_Type cal;
    pt::Read_Calibration_File("h6w.cal", "H6W", cal);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_FLOAT_EQ(cal.positions[127], 127.0f);
    EXPECT_FALSE(cal.active(9, 1));
    EXPECT_TRUE(cal.active(10, 1) && cal.active(20, 1));
    EXPECT_FALSE(cal.active(21, 1));
    // Even detectors run backwards: a limit z of the second pair becomes cell 257 - z, so 200 and
    // 210 give 57 and 47, and cells 47 to 57 are active.
    EXPECT_FALSE(cal.active(46, 2));
    EXPECT_TRUE(cal.active(47, 2) && cal.active(57, 2));
    EXPECT_FALSE(cal.active(58, 2));
    EXPECT_TRUE(cal.active(1, 3) && cal.active(128, 4));
    EXPECT_FLOAT_EQ(cal.efficiency(1, 1), 1.0f);
    // The efficiencies of an even detector are reversed too: cell 1 takes the last value, 128, and
    // cell 128 the first.
    EXPECT_FLOAT_EQ(cal.efficiency(1, 2), 128.0f);
    EXPECT_FLOAT_EQ(cal.efficiency(128, 2), 1.0f);

    // Zone limits count from 1, so a zone that begins at 0 is refused and not moved to 1.
    Write_File("bad.cal", H6W_File("0 20 200 210\n"));
    pt::Read_Calibration_File("bad.cal", "H6W", cal);
    EXPECT_EQ(Message(), " Problems reading active zones for Detectors in H6W Instrument\n => bad.cal, line 35: \"0 20 200 210\" does not give the "
              "values of its line");
    EXPECT_FALSE(cal.efficiency.allocated());
    Write_File("seven.cal", "angles\n1 2 3 4 5 6 7\n");
    pt::Read_Calibration_File("seven.cal", "H6W", cal);
    EXPECT_EQ(Message(), " Problems reading Angles positions for Detectors in H6W Instrument\n => seven.cal, line 2: \"1 2 3 4 5 6 7\" does not give "
              "the values of its line");
}

TEST(NumorCalibration, V6CommentsAndBounds)
{
    Work_Dir dir("cal_v6");
    std::string s = "angles\n# detector angle\n";
    // A blank line follows each angle and comment lines begin with #; the reader skips both, yet
    // they count in the line numbers of its messages.
    for (int d = 1; d <= 9; ++d) s += std::to_string(d) + " " + std::to_string(10.0 * d) + "\n\n";
    s += "effic\n# d p e\n1 1 0.5\n9 64 -2\n";
    Write_File("v6.cal", s);
    pt::Calibration_Record_Type cal;
    pt::Read_Calibration_File("v6.cal", "V6", cal);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_FLOAT_EQ(cal.positions[8], 90.0f);
    EXPECT_FLOAT_EQ(cal.efficiency(1, 1), 0.5f);
    // The file gives detector, cell, efficiency, but the arrays take the cell first: "9 64 -2" is
    // cell 64 of detector 9, switched off by its negative value.
    EXPECT_FALSE(cal.active(64, 9));
    // There are nine detectors, so 10 is out of range. The line is number 25: 2 heading lines, 18
    // for the angles, 2 more headings and 2 efficiencies come before it.
    Write_File("out.cal", s + "10 1 1.0\n");
    pt::Read_Calibration_File("out.cal", "V6", cal);
    EXPECT_EQ(Message(), " Problems reading Efficiencies values for Detectors in V6 Instrument\n => out.cal, line 25: \"10 1 1.0\" does not give the "
              "values of its line");
    // The angles had been read without fault, but a failure in the efficiencies empties them as
    // well.
    EXPECT_TRUE(cal.positions.empty());
}

TEST(NumorCalibration, M73CellsOrderAndInverseEfficiencies)
{
    Work_Dir dir("cal_m73");
    // The number of cells is taken from the brackets. The lists are free format: they may run over
    // several lines, with commas or blanks between values.
    Write_File("m73.cal", "M73 cells (4) calibration\n3.0, 1.0\n 2.0 4.0\n2.0 0 1 -1\n");
    pt::Calibration_Record_Type cal;
    pt::Read_Calibration_File("m73.cal", "M73", cal);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_EQ(cal.n_detectors, 4);
    // The order lists cell numbers, from 1, by rising position: for 3, 1, 2, 4 the smallest is
    // cell 2, then come cells 3, 1 and 4.
    EXPECT_EQ(pt::M73_Cell_Order, (std::vector<int>{2, 3, 1, 4}));
    // The inverse of the value in the file is stored: 2.0 becomes 0.5. A 0 is not inverted but
    // stays 0 and switches its cell off, as the -1 does.
    EXPECT_FLOAT_EQ(cal.efficiency(1, 1), 0.5f);
    EXPECT_FLOAT_EQ(cal.efficiency(1, 2), 0.0f);
    EXPECT_FALSE(cal.active(1, 2));
    EXPECT_FALSE(cal.active(1, 4));
    Write_File("bad.cal", "M73 cells (4 calibration\n");
    pt::Read_Calibration_File("bad.cal", "M73", cal);
    EXPECT_EQ(Message(), " Problem reading the number of points of the M73 detector in calibration file: bad.cal\n => bad.cal, line 1: "
                         "\"M73 cells (4 calibration\" gives no number of cells in brackets");
    Write_File("short.cal", "(4)\n1 2 3 4\n1 2\n");
    pt::Read_Calibration_File("short.cal", "M73", cal);
    EXPECT_EQ(Message(), " Problem reading efficiencies of M73 detector in calibration file: short.cal\n => short.cal, line 4: the file "
                         "ends before this line and value 3 of 4 (efficiency) of the list begun at line 3");
}

}  // namespace

namespace {

// An M73 calibration: its cell count, four positions over two lines, then four efficiencies.
const std::vector<std::string> M73_Good = {"M73 cells (4) calibration", "3.0 1.0", "2.0 4.0", "2.0 0.5 1.0 0.8"};

// Beyond giving the message or nullopt, it checks for each copy that exactly one of the error and
// loaded flags is set. ADD_FAILURE is used because a fatal assertion cannot stand in a function
// that returns a value.
std::optional<std::string> M73_Refusal(const std::string& text)
{
    Write_File("m73.cal", text);
    pt::Calibration_Record_Type cal;
    pt::Read_Calibration_File("m73.cal", "M73", cal);
    if (pt::Numor_Error == pt::Calibration_Loaded) ADD_FAILURE() << "refused and loaded at once, or neither";
    return pt::Numor_Error ? std::optional<std::string>(Message()) : std::nullopt;
}

TEST(DamagedM73Calibration, EachValueDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("cal_m73_damaged");
    // The undamaged text has to load first, or the refusals below would prove nothing.
    ASSERT_FALSE(M73_Refusal(bremtok_test::Joined_Lines(M73_Good, M73_Good.size())).has_value()) << Message();
    std::vector<bremtok_test::Damage_Field> fields;
    for (std::size_t l = 2; l <= M73_Good.size(); ++l)
        for (std::size_t k = 1; k <= bremtok_test::Words(M73_Good[l - 1]).size(); ++k) fields.push_back({l, k});
    bremtok_test::Expect_Copies_Refused(bremtok_test::Damaged_Fields(M73_Good, fields), M73_Refusal,
                                        [](const bremtok_test::Damaged_Copy& copy) {
                                            // 2147483648 is a finite real of the single range; a value left out
                                            // moves the others up, so free format names the file's end.
                                            if (copy.value == "2147483648") return bremtok_test::Damage_Check::None;
                                            return copy.value->empty() ? bremtok_test::Damage_Check::Refused
                                                                       : bremtok_test::Damage_Check::Named;
                                        });
}

TEST(DamagedM73Calibration, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("cal_m73_cut");
    bremtok_test::Expect_Cuts_Refused(M73_Good, 2, M73_Refusal);
}

}  // namespace
