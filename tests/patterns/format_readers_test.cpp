// The format readers on synthetic files: free format, XY-sigma flavours, instrument layouts,
// NLS and GSAS banks, and fixed-column reads against gfortran's.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numeric>
#include <sstream>

#include "halvane/base/format.h"
#include "halvane/patterns/data_records.h"
#include "halvane/patterns/pattern_readers.h"
#include "patterns/pattern_test_files.h"

namespace {

using halvane::patterns::Diffraction_Pattern_Type;
namespace pt = halvane::patterns;
namespace io = halvane::io;
using bremtok_test::Fixture;
using bremtok_test::Number_Rows;
using bremtok_test::Read_Text;
using bremtok_test::Work_Dir;

// The message is shared state that a later read can change, so the tests fetch it before the next
// Read_Text.
constexpr auto Message = bremtok_test::Pattern_Message;

std::string Repeat(const std::string& s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// The start value 0.0 makes the sum run in double, which lets the layout test compare count totals
// exactly. n must not exceed v.size().
double Sum(const std::vector<float>& v, int n) { return std::accumulate(v.begin(), v.begin() + n, 0.0); }

TEST(FreeFormatReader, RangeRecordCountsAndTitle)
{
    Work_Dir dir("free_range");
    // The range record holds start, step and end, so it asks for (100 - 10) / 0.05 + 1 = 1801
    // counts. Words after the three numbers become the title.
    Diffraction_Pattern_Type p = Read_Text("a.dat", "10 0.05 100 my title\n" + Repeat(" 1", 1801) + "\n", std::nullopt);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 1801);
    EXPECT_EQ(p.Title.trimmed(), "my title");
    // A TITLE keyword in a comment line wins over the text that trails the range record, even
    // though that record comes later.
    p = Read_Text("b.dat", "# TITLE set by comment\n10 0.05 100 my title\n" + Repeat(" 1", 1801) + "\n", std::nullopt);
    EXPECT_EQ(p.Title.trimmed(), "set by comment");
    // The range gives 0.45 / 0.05 + 1 = 10 points and is refused although 20 counts follow; the
    // 12-point ranges in DamagedCountLines are read.
    Read_Text("c.dat", "10 0.05 10.45\n" + Repeat(" 1", 20) + "\n", std::nullopt);
    EXPECT_EQ(Message().substr(0, 40), " Error in Intensity file, Problems readi");
    // The file has no counts either, yet the message is about the step: a zero step is caught
    // before any count is looked for.
    Read_Text("d.dat", "10 0 100\n", std::nullopt);
    EXPECT_EQ(Message(), " Error in Intensity file, Step value was zero!");
    // The range asks for 21 counts and three are there, so value 4 is the first one missing. The
    // line named is the one that would have held it, one past the end of the file.
    Read_Text("e.dat", "10 1 30\n 1 2 3\n", std::nullopt);
    EXPECT_EQ(Message(), " Error in Intensity file, Number of intensities values is wrong!!\n => e.dat, line 3: the file ends "
                         "before this line and value 4 of 21 (intensity) of the list begun at line 2");
    Read_Text("f.dat", "! only comments\n", std::nullopt);
    EXPECT_EQ(Message(), " End of file *.dat");
}

// Counts in free format over lines: blanks and tabs alike separate them, each count stays at its
// step from the start; one that is not a number, or one missing, is refused.
TEST(FreeFormatReader, DamagedCountLines)
{
    Work_Dir dir("free_damaged");
    struct Case {
        const char* name;
        std::string counts;   // twelve counts 1..12 on two lines
        std::string message;  // empty: read whole
    };
    // The range gives (15.5 - 10) / 0.5 + 1 = 12 points, the number of counts in the undamaged
    // cases.
    const std::string head = "10 0.5 15.5\n";
    const Case cases[] = {
        {"blanks", "1 2 3 4 5 6\n7 8 9 10 11 12\n", ""},
        {"a tab for a blank", "1 2 3\t4 5 6\n7 8 9 10 11 12\n", ""},
        {"tabs only", "1\t2\t3\t4\t5\t6\n\t7\t8\t9\t10\t11\t12\n", ""},
        {"NaN", "1 2 3 nan 5 6\n7 8 9 10 11 12\n",
         " Error in Intensity file, Number of intensities values is wrong!!\n => d.dat, line 2, item 4 (intensity): \"nan\" is not a "
         "finite number"},
        {"missing count", "1 2 3 5 6\n7 8 9 10 11 12\n",
         " Error in Intensity file, Number of intensities values is wrong!!\n => d.dat, line 4: the file ends before this line and "
         "value 12 of 12 (intensity) of the list begun at line 2"},
    };
    for (const Case& c : cases) {
        const Diffraction_Pattern_Type p = Read_Text("d.dat", head + c.counts, std::nullopt);
        if (!c.message.empty()) {
            EXPECT_TRUE(pt::Patterns_Error) << c.name;
            EXPECT_EQ(Message(), c.message) << c.name;
            // After a refusal the pattern's contents are not checked, so the case ends here.
            continue;
        }
        ASSERT_FALSE(pt::Patterns_Error) << c.name << Message();
        ASSERT_EQ(p.Num_Points, 12) << c.name;
        for (std::size_t i = 0; i < 12; ++i) {
            EXPECT_EQ(p.Y[i], static_cast<float>(i + 1)) << c.name << i;
            // The counts are small whole numbers and compare exactly; the positions are computed
            // from a step and are allowed float rounding.
            EXPECT_FLOAT_EQ(p.X[i], 10.0f + 0.5f * static_cast<float>(i)) << c.name << i;
        }
    }
}

TEST(FreeFormatReader, SevenPlainRecordsAtMost)
{
    Work_Dir dir("free_plain");
    const std::string data = "10 1 30\n" + Repeat(" 2", 21) + "\n";
    // The line beginning with ! does not use up one of the seven plain records: eight lines stand
    // before the range record here and the file is still read. The title comes from the plain
    // text, not from the comment.
    Diffraction_Pattern_Type p = Read_Text("seven.dat", "! c\n" + Repeat("plain words here\n", 7) + data, std::nullopt);
    EXPECT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Title.trimmed(), "plain words here");
    Read_Text("eight.dat", Repeat("plain words here\n", 8) + data, std::nullopt);
    EXPECT_EQ(Message(), " Error on Intensity file, Number of Comment lines was exceeded ( > 7) !");
}

TEST(FreeFormatReader, KeywordsAndBankRecord)
{
    Work_Dir dir("free_keys");
    // Keywords are recognised behind either # or !, so the header mixes both marks.
    const std::string head = "# Scattering variable: Q\n! Legend_X: Q(1/A)\n! Legend_Y: Counts\n# TSAMP 295.5\n";
    // The 20 counts are split 6 and 14 over two lines, since a list in free format may break
    // anywhere between values.
    Diffraction_Pattern_Type p = Read_Text("k.dat", head + "1 1 20\n" + Repeat(" 3", 6) + "\n" + Repeat(" 3", 14) + "\n",
                                           std::nullopt);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Scattering_Variable, "Q");
    EXPECT_EQ(p.X_Label, "Q(1/A)");
    EXPECT_EQ(p.Y_Label, "Counts");
    EXPECT_EQ(p.T_Sample, 295.5f);
    // The padding brings the text to 50 characters, which puts the start and step from column 51
    // on. With 12 points the last position is 1000 + 11 * 2.5 = 1027.5.
    const std::string bank = "BANK 3 12" + std::string(50 - 9, ' ') + "1000.0 2.5\n" + Repeat(" 7", 12) + "\n";
    p = Read_Text("bank.dat", bank, std::nullopt);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 12);
    EXPECT_EQ(p.X_Min, 1000.0f);
    EXPECT_EQ(p.X_Max, 1027.5f);
    Read_Text("badbank.dat", "BANK x y\n", std::nullopt);
    EXPECT_TRUE(pt::Patterns_Error);
}

std::string Xydata(const std::string& inter, const std::string& points)
{
    // The INTER record is the sixth line and the points begin on the seventh. The tests vary its
    // four values: x multiplier, y multiplier, interpolation flag and interpolation step.
    return "XYDATA\nTITLE a title\nCOND: none\nFILE: x.dat\nTEMP 12.5\n" + inter + "\n" + points;
}

std::string Points(int n, float x0, float dx, bool sigma = true)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        // x is worked out from i instead of being added up, so rounding does not build up along
        // the list. The record keeps four decimals of it, so a finer step would be lost in the
        // text.
        const float x = x0 + static_cast<float>(i) * dx, y = 100.0f + static_cast<float>(i);
        s += (sigma ? io::Format("(f10.4,2f10.3)", {x, y, 2.0f}) : io::Format("(f10.4,f10.3)", {x, y})) + "\n";
    }
    return s;
}

TEST(XYSigmaReader, XydataMultipliersTemperatureAndEndRecord)
{
    Work_Dir dir("xy_inter");
    // The multipliers act before the deviation is squared: x is 1005 * 0.01 = 10.05, y is 100 * 2
    // = 200, and the deviation 2 becomes 2 * 2 = 4, stored as the variance 16.
    Diffraction_Pattern_Type p = Read_Text("m.xy", Xydata("INTER 0.01 2.0 0 0.0", Points(12, 1000, 5)), "XYSIGMA");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 12);
    EXPECT_FLOAT_EQ(p.X[1], 10.05f);
    EXPECT_EQ(p.Y[0], 200.0f);
    EXPECT_EQ(p.Sigma[0], 16.0f);
    // The points are evenly spaced, but without interpolation the reader does not claim a constant
    // step.
    EXPECT_FALSE(p.Constant_Step);
    EXPECT_EQ(p.T_Sample, 12.5f);
    EXPECT_EQ(p.T_Setting, 12.5f);
    EXPECT_EQ(p.Title.trimmed(), "a title");
    // Three zeros after ten points end the data; as the fifth point they are a point.
    p = Read_Text("e.xy", Xydata("INTER 1 1 0 0", Points(10, 10, 1) + "0 0 0\n" + Points(2, 30, 1)), "XYSIGMA");
    // The two points written after the zeros are dropped.
    EXPECT_EQ(p.Num_Points, 10);
    // Here the zeros come too early to end the data, so 4 + 1 + 8 = 13 points are kept.
    p = Read_Text("f.xy", Xydata("INTER 1 1 0 0", Points(4, 10, 1) + "0 0 0\n" + Points(8, 30, 1)), "XYSIGMA");
    EXPECT_EQ(p.Num_Points, 13);
}

TEST(XYSigmaReader, TwoColumnsAndZeroDeviations)
{
    Work_Dir dir("xy_cols");
    Diffraction_Pattern_Type p = Read_Text("two.xy", "a title\n" + Points(5, 10, 0.5f, false), "XYSIGMA");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 5);
    // Without a third column the variance is taken from the count itself.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.Sigma[static_cast<std::size_t>(i)], p.Y[static_cast<std::size_t>(i)]);
    EXPECT_FLOAT_EQ(p.Step, 0.5f);
    // Deviations are squared into variances, 2 giving 4. A deviation of 0 gives 1 instead, so no
    // point ends up with zero variance.
    p = Read_Text("zero.xy", "t\n10 5 2\n11 6 0\n12 7 3\n", "XYSIGMA");
    EXPECT_EQ(p.Sigma[0], 4.0f);
    EXPECT_EQ(p.Sigma[1], 1.0f);
    Read_Text("one.xy", "t\n10 5 2\n", "XYSIGMA");
    EXPECT_TRUE(pt::Patterns_Error) << "one point has no mean step";
}

TEST(XYSigmaReader, FreeHeaderTextAndLabels)
{
    Work_Dir dir("xy_header");
    // The caller supplies the length: the reader fills these 200 characters and leaves the rest
    // blank.
    std::string header(200, ' ');
    Diffraction_Pattern_Type p = Read_Text("h.xy", "first\n! Legend_Y: Counts\nplain header\n10 1 1\n11 2 1\n", "XYSIGMA",
                                           false, &header);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Y_Label, "Counts");
    EXPECT_EQ(p.Num_Points, 2);
    // The NULs are added as single characters to a std::string; inside one literal the text would
    // stop at the first of them. The three lines and their NULs take 6 + 19 + 13 = 38 characters,
    // leaving 162 blanks.
    const std::string expected = std::string("first") + '\0' + "! Legend_Y: Counts" + '\0' + "plain header" + '\0';
    EXPECT_EQ(header.substr(0, expected.size()), expected);
    EXPECT_TRUE(halvane::text::Is_Blank(header.substr(expected.size())));
}

TEST(XYSigmaReader, PairDistributionFlavour)
{
    Work_Dir dir("xy_gr");
    const std::string body = "# title= nickel\n#L r(A)  G(r)  dr  dG(r)\n1.0 5.0 0.1 0.5\n1.5 -2.0 0.1 0.25\n2.0 3.0 0.1 1\n";
    const Diffraction_Pattern_Type p = Read_Text("ni.gr", body, "XYSIGMA");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 3);
    EXPECT_EQ(p.Scattering_Variable, "Distance");
    EXPECT_EQ(p.Title.trimmed(), "nickel");
    // In this flavour the deviation is the fourth column, so the second point gives 0.25 * 0.25 =
    // 0.0625, not the 0.1 * 0.1 of the third column.
    EXPECT_EQ(p.Sigma[1], 0.0625f);
    EXPECT_EQ(p.Y_Label, "G(R)x1000");
    // The extension is compared with its case. Under .GR the same four columns are read as plain
    // x, y, sigma, and the third column gives 0.1 * 0.1 = 0.01.
    const Diffraction_Pattern_Type upper = Read_Text("ni.GR", "t\n1.0 5.0 0.1 0.5\n1.5 2 0.1 0.25\n", "XYSIGMA");
    EXPECT_FLOAT_EQ(upper.Sigma[0], 0.01f) << "only .gr selects the G(r) columns";
}

TEST(XYSigmaReader, InterpolationFollowsANaturalSpline)
{
    Work_Dir dir("xy_spline");
    std::string points;
    // The knots are rewritten with four decimals, so the reader sees them rounded to that; a
    // fixture with finer values would no longer match its reference curve.
    for (const auto& r : Number_Rows(Fixture("spline_points.txt")))
        points += io::Format("(f10.4,f10.4,f6.2)", {static_cast<float>(r[0]), static_cast<float>(r[1]), 1.0f}) + "\n";
    // Room for 201 grid points: the allocation follows the record count.
    std::string filler;
    for (int i = 0; i < 200; ++i) filler += "# pad\n";
    Diffraction_Pattern_Type p = Read_Text("s.xy", Xydata("INTER 1 1 1 0.05", filler + points), "XYSIGMA");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    const auto ref = Number_Rows(Fixture("spline_natural.txt"));
    ASSERT_EQ(p.Num_Points, static_cast<int>(ref.size()));
    EXPECT_TRUE(p.Constant_Step);
    for (std::size_t i = 0; i < ref.size(); ++i) {
        EXPECT_NEAR(p.X[i], ref[i][0], 1e-5);
        // The tolerance is relative for values above 1 in size and stays at 1e-5 below that, so it
        // does not shrink to nothing where the curve crosses zero.
        EXPECT_NEAR(p.Y[i], ref[i][1], 1e-5 * std::max(1.0, std::abs(ref[i][1]))) << i;
    }
    // The flag asks for interpolation but the step is 0, so no grid can be laid out.
    Read_Text("nostep.xy", Xydata("INTER 1 1 1 0", points), "XYSIGMA");
    EXPECT_TRUE(pt::Patterns_Error) << "interpolation without a step";
}

TEST(InstrumentReaders, SyntheticLayoutsGiveTheirCountsAndVariances)
{
    struct Case {
        const char* file;
        const char* mode;
        const char* expected;
    };
    for (const Case& c : {Case{"w4k_synthetic.dat", "W4K", "w4k_expected.txt"},
                          Case{"w4k_old_synthetic.dat", "PREW4K", "w4k_old_expected.txt"},
                          Case{"r7m_synthetic.dat", "M73", "r7m_expected.txt"}}) {
        Diffraction_Pattern_Type p;
        pt::Read_Pattern_File(Fixture(c.file), p, c.mode);
        ASSERT_FALSE(pt::Patterns_Error) << c.file << Message();
        // The first row of the expected file holds the number of points, the sum of the counts and
        // the sum of the variances, in that order.
        const auto e = Number_Rows(Fixture(c.expected))[0];
        EXPECT_EQ(p.Num_Points, static_cast<int>(e[0])) << c.file;
        EXPECT_EQ(Sum(p.Y, p.Num_Points), e[1]) << c.file;
        EXPECT_NEAR(Sum(p.Sigma, p.Num_Points), e[2], 1e-5 * e[2]) << c.file;
        EXPECT_EQ(p.Diffraction_Kind, "neutrons_cw");
        EXPECT_TRUE(p.Constant_Step);
    }
    Diffraction_Pattern_Type p;
    // R7M selects the same layout as M73 above; H6WPRE and PREW4K are likewise two names for the
    // old W4K layout.
    pt::Read_Pattern_File(Fixture("r7m_synthetic.dat"), p, "R7M");
    EXPECT_FLOAT_EQ(p.Step, 0.2f);
    EXPECT_EQ(p.T_Setting, 300.0f);
    EXPECT_EQ(p.T_Sample, 295.5f);
    EXPECT_EQ(p.Monitor, 123456.0f);
    EXPECT_EQ(p.Title.trimmed(), "R7M title second part");
    // The pattern is used again on purpose: this layout brings no title of its own, and the fixed
    // text must replace the one left by the previous read.
    pt::Read_Pattern_File(Fixture("w4k_old_synthetic.dat"), p, "H6WPRE");
    EXPECT_EQ(p.Title.trimmed(), " No title: data format -> old W4K");
}

TEST(InstrumentReaders, W4KCountsRecordsBeforeItsMarker)
{
    Work_Dir dir("w4k_marker");
    const std::string head = "t\n" + std::string(16, ' ') + "   0.050\n  10.000\n    1000       0\n";
    // One field is a two-column number of counters followed by a six-column count, and ten fields
    // fill a record.
    const std::string full = Repeat(" 2   100", 10) + "\n";
    Diffraction_Pattern_Type p = Read_Text("m.w4k", head + Repeat(full, 11) + " 0 -1000\n", "H95");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    // Eleven records of ten stand before the marker and 100 points come out, ten fewer than were
    // written. The same holds without a marker below: 360 records give 3590 points.
    EXPECT_EQ(p.Num_Points, 100);
    EXPECT_EQ(p.Sigma[0], 50.0f) << "m2 of 0: |Y| over the counters";
    p = Read_Text("n.w4k", head + Repeat(full, 360), "9K5");
    EXPECT_EQ(p.Num_Points, 3590);
    // With the marker straight after the header there are no records to count, which is refused
    // instead of giving an empty pattern.
    Read_Text("o.w4k", head + " 0 -1000\n", "W4K");
    EXPECT_EQ(Message(), " Error in Intensity file, Number of points negative or zero!");
}

TEST(InstrumentReaders, R7MNeedsAClosingRecord)
{
    Work_Dir dir("r7m_close");
    std::ifstream in(Fixture("r7m_synthetic.dat"));
    std::string all((std::istreambuf_iterator<char>(in)), {});
    // The file is cut just before its closing text. If that text were not found, rfind would
    // return npos, the whole file would be kept and the expected error would not appear.
    const std::string cut = all.substr(0, all.rfind("   end of counts"));
    // The added line holds nothing but blanks and so does not count as the closing record.
    Read_Text("cut.r7m", cut + "\n   \n", "R7M");
    EXPECT_EQ(Message(), " Error in Intensity file, check your instr parameter!\n => cut.r7m, line 11: the file ends before this "
                         "line, the record of text that closes the counts");
}

TEST(InstrumentReaders, H97AndDmcEdges)
{
    Work_Dir dir("h97_dmc");
    // Comment lines are skipped whether or not a blank stands before the !. The variance is the
    // size of the count times 2000 / 1000, so 5 gives 10 and -6 gives 12.
    const std::string h97 = "title\nx\ny\n! c1\n ! c2\n4 10.0 12.0 0 2000 1000\n10 1 13\n5 -6 7 8\n";
    Diffraction_Pattern_Type p = Read_Text("a.h97", h97, "H97");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 4);
    EXPECT_EQ(p.Sigma[0], 10.0f);
    EXPECT_EQ(p.Sigma[1], 12.0f);
    // Here a row of deviations follows the counts. They are squared, 3 giving 9, and a deviation
    // of 0 gives a variance of 1.
    p = Read_Text("b.h97", "title\nx\ny\n2 0 0 1 1 1\n10 1 11\n5 6\n0 3\n", "H97");
    EXPECT_EQ(p.Sigma[0], 1.0f);
    EXPECT_EQ(p.Sigma[1], 9.0f);

    const std::string dmc_head = "title\nsecond\n10.0 0.1 11.9\n";  // 20 points
    p = Read_Text("a.dmc", dmc_head + Repeat(Repeat("     16.", 10) + "\n", 1) + Repeat("     -4.", 10) + "\n", "DMC");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 20);
    EXPECT_EQ(p.Sigma[0], 16.0f);
    EXPECT_EQ(p.Sigma[10], 4.0f) << "no deviations: the variance of a negative count is its size";
    Read_Text("c.dmc", dmc_head + Repeat("     16.", 10) + "\n", "DMC");
    EXPECT_EQ(Message(), " Error in Intensity file, check your instr parameter!\n => c.dmc, line 5: the file ends before this line, "
                         "before the 20 points its header gives (10 read)");
    // The range gives 19 points, one fewer than the header that was accepted above, and is refused
    // before the absent counts are noticed.
    Read_Text("b.dmc", "title\nsecond\n10.0 0.1 11.8\n", "DMC");
    EXPECT_EQ(Message(), " Number of points too low! check your instr parameter!");
}

TEST(NlsReader, RecordPairsAndVariances)
{
    Diffraction_Pattern_Type p;
    pt::Read_Pattern_File(Fixture("nls_synthetic.dat"), p, "NLS");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 100);
    EXPECT_EQ(p.Title.trimmed(), "! NLS synthetic title");
    // The last ten counts are zero, and their variance is set to 1 instead of 0.
    for (int i = 90; i < 100; ++i) {
        EXPECT_EQ(p.Y[static_cast<std::size_t>(i)], 0.0f);
        EXPECT_EQ(p.Sigma[static_cast<std::size_t>(i)], 1.0f);
    }
    EXPECT_NEAR(p.Sigma[5], p.Y[5], 0.01f * p.Y[5]);
    EXPECT_EQ(p.Diffraction_Kind, "xrays_cw");
    Work_Dir dir("nls_edges");
    // The range record may come first, without a title line; it gives 9 / 1 + 1 = 10 points.
    p = Read_Text("z.nls", "0 1 9\n", "NLS");
    EXPECT_EQ(p.Num_Points, 10);
    EXPECT_EQ(p.Sigma[0], 0.0f);
    EXPECT_EQ(p.Sigma[1], 1.0f);
    // A zero step is reported here as a bad number of points, unlike in the free format, which has
    // a message of its own for it.
    Read_Text("s.nls", "! title\n10 0 20\n", "NLS");
    EXPECT_EQ(Message(), " Error in Intensity file, Number of points negative or zero!");
}

TEST(GsasReader, DataTypesAndBins)
{
    Work_Dir dir("gsas_types");
    Diffraction_Pattern_Type p = Read_Text("e.gsa", "BANK 1 3 1 CONST 1000 5 0 0 ESD\n     10.      3.     -4.      0.     20.      0.\n",
                                           "GSAS");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    // With no title line before it, the BANK record itself serves as the title.
    EXPECT_EQ(p.Title.trimmed().substr(0, 6), "BANK 1");
    EXPECT_EQ(p.Sigma[0], 9.0f);
    // ALT counts without a point take four and five implied decimals, as the engine reads them.
    const std::string alt = "BANK 1 3 1 RALF 32000 32 0 0 ALT\n   32000  29880  250   32320  29880  250   32960  29880  250\n";
    // Times are divided by 32, giving 1000, 1010 and 1030. Three records make two points, so X_Max
    // is 1010. The first count is scaled by the distance to the next time, 2.988 * 1000 / 10 =
    // 298.8, and its deviation in the same way, 0.025 * 100 = 2.5, before squaring.
    p = Read_Text("r.gsa", alt, "GSASTOF");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 2);
    EXPECT_FALSE(p.Constant_Step);
    EXPECT_FLOAT_EQ(p.Y[0], 2.988f * 1000.0f / 10.0f);
    EXPECT_FLOAT_EQ(p.Sigma[0], (0.025f * 100.0f) * (0.025f * 100.0f));
    EXPECT_FLOAT_EQ(p.X_Max, 1010.0f);
    p = Read_Text("c.gsa", "BANK 1 2 1 CONST 100 2 0 0 ALT\n     320  20000  100     640  20000  100\n", "GSASTOF");
    EXPECT_TRUE(p.Constant_Step);
    // X_Min is taken from the BANK record, while X[1] comes from the data, 640 / 32 = 20.
    EXPECT_EQ(p.X_Min, 100.0f);
    EXPECT_EQ(p.X[1], 20.0f);
    Read_Text("x.gsa", "BANK 1 3 1 CONST 1000 5 0 0 FXYE\n", "GSAS");
    EXPECT_NE(Message().find("FXYE"), std::string::npos) << "an unread data type is reported";
    Read_Text("b.gsa", "BANK 1 3 1 LOG6 1000 5 0 0 STD\n", "GSAS");
    EXPECT_EQ(Message(), " => Only BINTYP=CONST is allowed for ESD data");
    // Seven lines ahead of the BANK record are too many: on the eighth line it is no longer looked
    // for.
    Read_Text("8.gsa", Repeat("header\n", 7) + "BANK 1 3 1 CONST 1000 5 0 0\n", "GSAS");
    EXPECT_EQ(Message(), " => Error in the input GSAS-file: BANK not found!");
    // A bank cut short would leave channels at zero counts: refused with the line where it ends.
    Read_Text("short.gsa", "title\nBANK 1 12 2 CONST 1000 5 0 0\n 1   100 0   200\n", "GSAS");
    EXPECT_EQ(Message(), " Error in Intensity file, check your instr parameter!\n => short.gsa, line 3: \"1   100 0   200\" ends before "
                         "item 6 (intensity)");
    Read_Text("ended.gsa", "title\nBANK 1 12 2 CONST 1000 5 0 0\n" + Repeat(" 1   100", 10) + "\n", "GSAS");
    EXPECT_EQ(Message(), " Error in Intensity file, check your instr parameter!\n => ended.gsa, line 4: the file ends before this line, "
                         "before the 12 points its header gives (10 read)");
    // An ALT point takes three items: time, count and deviation. Two points use up six, so item 7
    // is the time of the third.
    Read_Text("short.alt", "BANK 1 5 2 CONST 100 2 0 0 ALT\n     320  20000  100     640  20000  100\n", "GSASTOF");
    EXPECT_EQ(Message(), " Error in Intensity file, check your instr parameter!\n => short.alt, line 2: \"320  20000  100     640  20000  "
                         "100\" ends before item 7 (time of flight)");
    Read_Text("bad.gsa", "BANK 1 12 2 CONST 1000 5 0 0\n" + Repeat(" 1   100", 10) + "\n 1   1x0\n", "GSAS");
    EXPECT_EQ(Message(), " Error in Intensity file, check your instr parameter!\n => bad.gsa, line 3, item 2 (intensity): \"1x0\" is not "
                         "a number");
    Read_Text("nonum.gsa", "BANK 1 x 1 CONST 1000 5\n", "GSAS");
    EXPECT_TRUE(pt::Patterns_Error);
}

TEST(FixedFields, PointRecordsReadAsGfortranReads)
{
    // The fixture refers to these records by number, counting from 1, so their order must not
    // change and new ones belong at the end.
    const std::vector<std::string> records{"12999999 3   -12  0   5.5", "      -7", "     179     147  1234.5      -3",
                                           "  7808.0   29880  2988", " 1 12", "12345678"};
    std::ifstream in(Fixture("fixed_fields.txt"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::string format;
        int k = 0;
        // A fixture line gives the format, the record number and then the expected values; how
        // many of those there are decides how many items are read.
        s >> format >> k;
        std::vector<double> expected;
        for (double v; s >> v;) expected.push_back(v);
        // Both vectors get their full size before the items are made. The items write into their
        // elements, so growing a vector afterwards would leave them pointing at freed memory.
        std::vector<float> got(expected.size(), 0.0f);
        std::vector<int> ints(expected.size(), 0);
        std::vector<io::In_Item> items;
        // A format with i2 reads pairs of an integer and a real, so the even positions need an int
        // as target and the odd ones a float.
        const bool pairs = format.find("i2") != std::string::npos;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (pairs && i % 2 == 0) items.emplace_back(ints[i]);
            else items.emplace_back(got[i]);
        }
        ASSERT_EQ(io::Read_Internal(records[static_cast<std::size_t>(k - 1)], format, items), 0) << line;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const double v = pairs && i % 2 == 0 ? ints[i] : got[i];
            // The values were read into float, so the expected ones are narrowed the same way
            // before the exact comparison; a decimal such as 5.7 would otherwise differ in its
            // last digits.
            EXPECT_EQ(static_cast<float>(v), static_cast<float>(expected[i])) << line << " item " << i + 1;
        }
    }
}

}  // namespace
