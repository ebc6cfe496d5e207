// Pattern writers: the three layouts line by line, the window, excluded points, refusals and
// files read back by the library's own readers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "halvane/patterns/pattern_writers.h"
#include "patterns/pattern_test_files.h"

namespace {

using halvane::patterns::Diffraction_Pattern_Type;
namespace pt = halvane::patterns;
using bremtok_test::Work_Dir;

constexpr auto Message = bremtok_test::Pattern_Message;

// Lines come back without their line ends but with all blanks, so column widths can be compared
// exactly. A file that cannot be opened gives an empty list, so check the size before indexing
// where the file may be absent.
std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// n points from 10 by 0.5, Y = 100 i, variances 4 i (i from 1).
Diffraction_Pattern_Type Ramp(int n)
{
    Diffraction_Pattern_Type p;
    // The arrays must have their size before the loop writes into them by index.
    pt::Allocate_Diffraction_Pattern(p, n);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Steps of one half are exact in float, so limits such as 10.5 or 13.0 fall precisely on
        // points and the window tests do not depend on rounding.
        p.X[k] = 10.0f + 0.5f * static_cast<float>(i);
        p.Y[k] = 100.0f * static_cast<float>(i + 1);
        p.Sigma[k] = 4.0f * static_cast<float>(i + 1);
    }
    p.Step = 0.5f;
    p.Constant_Step = true;
    p.Title = "ramp";
    p.Diffraction_Kind = "xrays_cw";
    p.Scattering_Variable = "2theta";
    p.Instrument_Text = "  9  - SOCABIM";
    p.Conversion_Constants = {1.5406f, 1.5444f, 0.5f, 0.0f, 0.0f};
    // Y_Max is set by hand and does not follow later changes to Y. The INSTR=5 writer's warning
    // about high counts depends on it, so a test may raise it alone.
    p.Y_Max = 100.0f * static_cast<float>(n);
    p.T_Sample = 295.5f;
    p.T_Setting = 300.0f;
    p.Monitor = 12345.0f;
    p.Norm_Monitor = 10000.0f;
    return p;
}

TEST(PatternWriterInstr0, LayoutAndLines)
{
    Work_Dir dir("writer_instr0");
    Diffraction_Pattern_Type p = Ramp(25);
    p.Y[3] = 2.5f;   // halves away from zero
    p.Y[4] = 1.0e8f; // wider than I8
    pt::Write_Pattern_INSTR0("a.dat  ", p);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    const auto l = Lines("a.dat");
    // One header line and 25 counts at ten to a line, which makes three lines of data.
    ASSERT_EQ(l.size(), 4u);
    // Start, step and end come first: the last x is 10 + 24 * 0.5 = 22.
    EXPECT_EQ(l[0], "      10.000000       0.500000      22.000000  ramp");
    // 2.5 is written as 3, and 1.0e8 needs nine digits in an eight-column field, so it turns into
    // asterisks. This layout reports no error for that, while the other two refuse a value that is
    // too wide.
    EXPECT_EQ(l[1], "     100     200     300       3********     600     700     800     900    1000");
    EXPECT_EQ(l[3], "    2100    2200    2300    2400    2500");
}

TEST(PatternWriterInstr0, ExcludedPointsTakeTheirNeighbours)
{
    Work_Dir dir("writer_exclude");
    Diffraction_Pattern_Type p = Ramp(8);
    // Point 1 (before the window), 3, 4 and the window's end 7 excluded; 8 lies past the window.
    std::vector<bool> mask = {true, false, true, true, false, false, true, false, false, false, true};
    // The window covers points 2 to 7, so six counts are expected. The mask has eleven entries for
    // eight points, and the surplus must do no harm.
    pt::Write_Pattern_INSTR0("e.dat", p, &mask, 10.5f, 13.0f);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    const auto l = Lines("e.dat");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].substr(0, 45), "      10.500000       0.500000      13.000000");
    // Points 3 and 4 both get the plain mean of their nearest kept neighbours, (200 + 500) / 2 =
    // 350, with no slope between them. For point 7 the mean of 600 and 800 is 700, while the left
    // neighbour alone would give 600.
    EXPECT_EQ(l[1], "     200     350     350     500     600     700");
    // The replacement is made in the caller's pattern and not just in the file, which is why the
    // cases below start from a new Ramp.
    EXPECT_FLOAT_EQ(p.Y[2], 350.0f);
    EXPECT_FLOAT_EQ(p.Y[6], 700.0f);
    // No kept neighbour on the right: the left one; none at all: Y stays.
    p = Ramp(4);
    mask = {false, true, true, true};
    pt::Write_Pattern_INSTR0("e.dat", p, &mask);
    // Points 2 and 3 take the 100 on their left, while the last point of the data keeps its own
    // 400 although it is masked.
    EXPECT_EQ(Lines("e.dat")[1], "     100     100     100     400");
    p = Ramp(4);
    mask = {true, true, true, true};
    pt::Write_Pattern_INSTR0("e.dat", p, &mask);
    EXPECT_EQ(Lines("e.dat")[1], "     100     200     300     400");
}

TEST(PatternWriterInstr0, WindowLimitsAndRefusals)
{
    Work_Dir dir("writer_window");
    Diffraction_Pattern_Type p = Ramp(5);
    // Limits outside the data are ignored.
    pt::Write_Pattern_INSTR0("w.dat", p, nullptr, 100.0f, 1.0f);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    // The data run from 10 to 12, so a lower limit of 100 and an upper limit of 1 both fall
    // outside and are dropped. The next case puts both limits inside the data, and there the
    // reversed order leaves no points.
    EXPECT_EQ(Lines("w.dat")[1], "     100     200     300     400     500");
    // x min above x max inside the data: no file, and an old file stays.
    bremtok_test::Write_File("w.dat", "old\n");
    pt::Write_Pattern_INSTR0("w.dat", p, nullptr, 11.5f, 10.5f);
    EXPECT_TRUE(pt::Patterns_Error);
    EXPECT_EQ(Message(), " No points to write in the file: w.dat");
    EXPECT_EQ(Lines("w.dat"), std::vector<std::string>{"old"});
    Diffraction_Pattern_Type empty;
    // A default pattern has no points and is refused before a file is created, so a failed call
    // leaves no empty file behind.
    pt::Write_Pattern_INSTR5("n.dat", empty);
    EXPECT_TRUE(pt::Patterns_Error);
    EXPECT_FALSE(std::filesystem::exists("n.dat"));
    pt::Write_Pattern_XYSigma("no_dir/x.dat", p);
    EXPECT_EQ(Message(), " Error opening the file: no_dir/x.dat for writing!");
}

TEST(PatternWriterInstr0, ReadBackByTheFreeFormatReader)
{
    Work_Dir dir("writer_instr0_back");
    Diffraction_Pattern_Type p = Ramp(23);
    // From 10.5 to 20.0 by 0.5 there are 9.5 / 0.5 + 1 = 20 points. No format name is given when
    // reading back, which selects the free format.
    pt::Write_Pattern_INSTR0("r.dat", p, nullptr, 10.5f, 20.0f);
    Diffraction_Pattern_Type q;
    pt::Read_Pattern_File("r.dat", q);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(q.Num_Points, 20);
    EXPECT_FLOAT_EQ(q.X[0], 10.5f);
    EXPECT_FLOAT_EQ(q.Step, 0.5f);
    // The window drops the point at 10.0, so point i of the file is point i + 1 of the source.
    for (int i = 0; i < 20; ++i) EXPECT_FLOAT_EQ(q.Y[static_cast<std::size_t>(i)], p.Y[static_cast<std::size_t>(i + 1)]);
}

TEST(PatternWriterInstr0, NaNCountIsAsterisks)
{
    Work_Dir dir("writer_nan");
    Diffraction_Pattern_Type p = Ramp(2);
    p.Y[1] = std::numeric_limits<float>::quiet_NaN();
    pt::Write_Pattern_INSTR0("n.dat", p);
    // A value that is not a number fills its whole field, so the columns of the neighbouring
    // counts stay in place.
    EXPECT_EQ(Lines("n.dat")[1], "     100********");
}

TEST(PatternWriterInstr5, LayoutWithDeviations)
{
    Work_Dir dir("writer_instr5");
    Diffraction_Pattern_Type p = Ramp(25);
    // The trailing argument asks for the block of deviations by being present: false here and true
    // further down both produce it, while leaving it out writes none.
    pt::Write_Pattern_INSTR5("b.dat", p, nullptr, std::nullopt, std::nullopt, false);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    const auto l = Lines("b.dat");
    // Five header lines, then 25 counts at eight to a line make four lines, and the deviations
    // take four more.
    ASSERT_EQ(l.size(), 5u + 4u + 4u);
    EXPECT_EQ(l[0], "ramp");
    EXPECT_EQ(l[1], "xrays_cw 2theta, Wavelength (angstroms):    1.54060");
    EXPECT_EQ(l[2], "! Npoints TSample  TSetting Variance    Norm-Monitor           Monitor");
    EXPECT_EQ(l[3], "    25    295.500   300.000    1           10000.0           12345.0");
    EXPECT_EQ(l[4], "    10.00000     0.50000    22.00000");
    EXPECT_EQ(l[5].size(), 8u * 14u);
    EXPECT_EQ(l[8], "       2500.00");
    // Sigma holds the variances 4 and 8, so their roots 2.00 and 2.83 are written. The last
    // variance, 100, gives the 10.00 on the final line.
    EXPECT_EQ(l[9].substr(0, 28), "          2.00          2.83");
    EXPECT_EQ(l[12], "         10.00");
    // Standard deviations given as such are written as they are; no request, no block.
    p.Sigma_Is_Variance = false;
    pt::Write_Pattern_INSTR5("b.dat", p, nullptr, std::nullopt, std::nullopt, true);
    EXPECT_EQ(Lines("b.dat")[9].substr(0, 14), "          4.00");
    pt::Write_Pattern_INSTR5("b.dat", p);
    EXPECT_EQ(Lines("b.dat").size(), 9u);
    // The Variance column tells a reader whether a block of deviations follows: 1 in the first
    // file, 0 here.
    EXPECT_EQ(Lines("b.dat")[3].substr(27, 5), "    0");
}

TEST(PatternWriterInstr5, TooHighCountsWarnButWriteAll)
{
    Work_Dir dir("writer_high");
    Diffraction_Pattern_Type p = Ramp(3);
    // Only Y_Max is raised and the counts stay at 300 or less, so the warning can come from
    // nothing but this field.
    p.Y_Max = 2.0e9f;
    pt::Write_Pattern_INSTR5("h.dat", p);
    // Here the error flag does not mean that the file is absent: it is complete and carries one
    // more header line, giving 5 + 1 + 1 = 7 lines.
    EXPECT_TRUE(pt::Patterns_Error);
    EXPECT_EQ(Message(), " Too high counts ... format error in the file: h.dat at writing!");
    const auto l = Lines("h.dat");
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[3], "!  Warning! Maximum number of counts above the allowed format     2000000000.0");
}

TEST(PatternWriterXYSigma, LayoutReadBack)
{
    Work_Dir dir("writer_xy");
    Diffraction_Pattern_Type p = Ramp(14);
    std::vector<bool> mask(14, false);
    // Indexes 4 and 11 are points 5 and 12, and the header lists them in that numbering from 1.
    mask[4] = mask[11] = true;
    const std::vector<float> before = p.Y;
    pt::Write_Pattern_XYSigma("x.dat", p, &mask);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    // This writer leaves excluded points out and does not replace them, so the caller's
    // intensities must come back unchanged, unlike with INSTR=0.
    EXPECT_EQ(p.Y, before);
    const auto l = Lines("x.dat");
    // Ten header lines plus the twelve of fourteen points that are kept.
    ASSERT_EQ(l.size(), 10u + 12u);
    EXPECT_EQ(l[0], "XYDATA");
    EXPECT_EQ(l[1], "TITLE ramp");
    EXPECT_EQ(l[2], "COND: xrays_cw-2theta-  9  - SOCABIM");
    EXPECT_EQ(l[3], "FILE: x.dat   Wavelengths:   1.54060  1.54440  0.50000");
    EXPECT_EQ(l[4], "TEMP   295.500   300.000");
    // For a constant step the line ends in 2 and the step itself; without one both turn to zero,
    // as the test of the FILE line shows.
    EXPECT_EQ(l[5], "INTER   1.0000  1.0000  2 0.50000 <- internal multipliers for X, Y-Sigma, Interpol, StepIn");
    EXPECT_EQ(l[6], "! MONITOR & N POINTS     12345.00      12");
    EXPECT_EQ(l[7], "! Scatt. Var., Profile Intensity, Standard Deviation ");
    EXPECT_EQ(l[8], "! Excluded points (absent in the file):     5    12");
    EXPECT_EQ(l[9], "!     2theta            Y          Sigma ");
    // The third column is a standard deviation, so the variance 4 of the first point appears as 2.
    EXPECT_EQ(l[10], "      10.00000     100.00000       2.00000");

    // The library's XYDATA reader gets the kept points back.
    Diffraction_Pattern_Type q;
    pt::Read_Pattern_File("x.dat", q, "XYSIGMA");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(q.Num_Points, 12);
    // The kept points close up: index 4 in the file was index 5 before, and index 11 was index 13,
    // since two points were dropped ahead of it.
    EXPECT_FLOAT_EQ(q.X[4], p.X[5]);
    EXPECT_FLOAT_EQ(q.Y[11], p.Y[13]);
}

TEST(PatternWriterXYSigma, FileLineByScatteringVariable)
{
    Work_Dir dir("writer_file_line");
    struct Case {
        const char* variable;
        const char* line;
    };
    // The variable decides how the conversion constants are presented: three wavelengths for an
    // angle, two time-of-flight constants for TOF, and nothing for other variables such as Q.
    for (const Case& c : {Case{"2theta", "FILE: f.dat   Wavelengths:   1.54060  1.54440  0.50000"},
                          Case{"TOF", "FILE: f.dat   TOF Dtt1, Dtt2:   1.54060  1.54440"},
                          Case{"Q", "FILE: f.dat"}}) {
        Diffraction_Pattern_Type p = Ramp(2);
        p.Scattering_Variable = c.variable;
        // The X values are still evenly spaced, so the zeros expected in the INTER line show that
        // the writer goes by this flag and does not measure the spacing.
        p.Constant_Step = false;
        pt::Write_Pattern_XYSigma("f.dat", p);
        const auto l = Lines("f.dat");
        EXPECT_EQ(l[3], c.line) << c.variable;
        EXPECT_EQ(l[5].substr(0, 30), "INTER   1.0000  1.0000  0 0.00") << c.variable;
    }
}

TEST(PatternWriterXYSigma, ExcludedListKeepsItsFirstEntries)
{
    Work_Dir dir("writer_list");
    Diffraction_Pattern_Type p = Ramp(3);
    std::vector<bool> mask(100, true);
    pt::Write_Pattern_XYSigma("l.dat", p, &mask);
    const auto l = Lines("l.dat");
    // With each point masked the file is still written and its count is 0, whereas a window that
    // holds no points is refused.
    EXPECT_EQ(l[6], "! MONITOR & N POINTS     12345.00       0");
    const std::string list = l[8].substr(std::string("! Excluded points (absent in the file):").size());
    EXPECT_EQ(list.size(), 252u);  // 42 whole entries of six columns
    // The pattern has three points, yet the list reaches 42: it follows the mask, not the number
    // of points, until its space is used up.
    EXPECT_EQ(list.substr(list.size() - 6), "    42");
}

TEST(BackgroundFromPolynomial, PowersOfTheRelativeOffset)
{
    Diffraction_Pattern_Type p = Ramp(3);
    // The fourth coefficient lies beyond the count of 3 passed below. Were it used, its 99 would
    // upset the values at the second and third points.
    const std::vector<float> c = {1.0f, 2.0f, 4.0f, 99.0f};
    pt::Set_Background_From_Polynomial(p, 10.0f, c, 3);
    ASSERT_EQ(p.Background.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // At x = 11 the offset is 11 / 10 - 1 = 0.1, which gives 1 + 0.2 + 0.04 = 1.24. At the
        // origin x = 10 just the constant term remains.
        const float t = p.X[static_cast<std::size_t>(i)] / 10.0f - 1.0f;
        EXPECT_FLOAT_EQ(p.Background[static_cast<std::size_t>(i)], 1.0f + 2.0f * t + 4.0f * t * t);
    }
}

}  // namespace

namespace {

// A value its field cannot hold was written as asterisks (the file then reads back as no
// number there): the file is refused with the value and the field, and an older one stays.
TEST(PatternWriters, AValuePastItsFieldIsRefusedAndReplacesNoFile)
{
    Work_Dir dir("writer_past_field");
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing. Each one spoils
        // a single value of a fresh Ramp.
        void (*set)(Diffraction_Pattern_Type&);
        bool xy;  // XYDATA, else INSTR=5
        const char* message;
    };
    // The values are too wide in different ways: -1000000.000 needs 12 columns of the 10 allowed,
    // its sign included, and 123456.00000 needs 12 of 10. A new case must state the value with
    // eight significant digits, as the message prints it.
    const Case cases[] = {
        {[](Diffraction_Pattern_Type& p) { p.T_Setting = 2147483648.0f; }, true,
         " The set temperature 2.1474836E+09 does not fit its field F10.3 in the file: f.dat, which is not written!"},
        {[](Diffraction_Pattern_Type& p) { p.T_Sample = -1.0e6f; }, true,
         " The sample temperature -1.0000000E+06 does not fit its field F10.3 in the file: f.dat, which is not written!"},
        {[](Diffraction_Pattern_Type& p) { p.Monitor = 1.0e10f; }, true,
         " The monitor 1.0000000E+10 does not fit its field F12.2 in the file: f.dat, which is not written!"},
        {[](Diffraction_Pattern_Type& p) { p.Y[1] = 1.0e9f; }, true,
         " The intensity 1.0000000E+09 does not fit its field F14.5 in the file: f.dat, which is not written!"},
        {[](Diffraction_Pattern_Type& p) { p.T_Setting = 2147483648.0f; }, false,
         " The set temperature 2.1474836E+09 does not fit its field F10.3 in the file: f.dat, which is not written!"},
        {[](Diffraction_Pattern_Type& p) { p.Conversion_Constants[0] = 123456.0f; }, false,
         " The wavelength 1.2345600E+05 does not fit its field F10.5 in the file: f.dat, which is not written!"},
    };
    for (const Case& c : cases) {
        // The expected text is attached to failures further down, which tells the cases of the
        // loop apart.
        SCOPED_TRACE(c.message);
        { std::ofstream("f.dat") << "older file\n"; }
        Diffraction_Pattern_Type p = Ramp(3);
        c.set(p);
        if (c.xy) pt::Write_Pattern_XYSigma("f.dat", p);
        else pt::Write_Pattern_INSTR5("f.dat", p);
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(Lines("f.dat"), std::vector<std::string>{"older file"});
    }
    // Exactly one entry may remain in the directory, the older f.dat, so a refused write must not
    // leave a partial or temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

}  // namespace
