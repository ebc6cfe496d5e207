// PANalytical CSV, UDF, JCP and XRDML exports through the dispatcher: known values and refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "patterns/pattern_test_files.h"

namespace {

using halvane::patterns::Diffraction_Pattern_Type;
namespace pt = halvane::patterns;
using bremtok_test::Read_Text;
using bremtok_test::Shared_Data;
using bremtok_test::Work_Dir;

constexpr auto Message = bremtok_test::Pattern_Message;
// One instrument name serves all four formats; the file's extension selects the reader, so the
// file names in these tests matter.
constexpr const char* Pan = "PANALYTICAL";

struct Refusal {
    std::string name;
    std::string text;
    std::string message;
};

// All cases of a call use the same file name, because the full message is compared and it quotes
// that name with the line and item at fault.
void Expect_Refusals(const char* file, const std::vector<Refusal>& cases)
{
    for (const Refusal& c : cases) {
        Read_Text(file, c.text, Pan);
        EXPECT_TRUE(pt::Patterns_Error) << c.name;
        EXPECT_EQ(Message(), c.message) << c.name;
    }
}

// Damaged data lines of one format: either the counts 1, 2, ... each at its own angle (x0 + i step)
// or a refusal with its message.
struct Damage {
    const char* name;
    std::string data;
    std::string message;  // empty: read whole
};

// head must end right before the first data line, since each case supplies all the data itself.
// The cases of one call share the same expected points: counts 1, 2, 3 and so on, at x0, x0 + step
// and onward.
void Expect_Damaged(const char* file, const std::string& head, const std::vector<Damage>& cases, float x0, float step,
                    int points)
{
    for (const Damage& c : cases) {
        const Diffraction_Pattern_Type p = Read_Text(file, head + c.data, Pan);
        if (!c.message.empty()) {
            EXPECT_TRUE(pt::Patterns_Error) << c.name;
            EXPECT_EQ(Message(), c.message) << c.name;
            // A refused file has no points to compare, so the loop goes on with the next case.
            continue;
        }
        ASSERT_FALSE(pt::Patterns_Error) << c.name << Message();
        ASSERT_EQ(p.Num_Points, points) << c.name;
        for (int i = 0; i < points; ++i) {
            // Since the counts run upward, a value that was dropped, doubled or moved to another
            // angle makes this or the next check fail.
            EXPECT_FLOAT_EQ(p.Y[static_cast<std::size_t>(i)], static_cast<float>(i + 1)) << c.name << i;
            EXPECT_NEAR(p.X[static_cast<std::size_t>(i)], x0 + step * static_cast<float>(i), 1e-5) << c.name << i;
        }
    }
}

std::string Csv(int announced, int given, const std::string& tail = "")
{
    std::string s = "Title 1,my sample\nK-Alpha1 wavelength,1.5406\nK-Alpha2 wavelength,1.5444\n"
                    "Ratio K-Alpha2/K-Alpha1,0.5\nData angle range,10.0, 20.0\nScan step size,0.1\n"
                    "No. of points," + std::to_string(announced) + "\n[Scan points]\nAngle,Intensity\n";
    for (int i = 0; i < given; ++i) s += halvane::io::Format("(f0.2,a,i0)", {10.0f + 0.1f * i, ",", -i}) + "\n";
    return s + tail;
}

TEST(CsvReader, HeaderAndPoints)
{
    Work_Dir dir("csv_read");
    // The header announces 100 points, but the text line after the 60th ends the reading without
    // an error.
    Diffraction_Pattern_Type p = Read_Text("a.csv", Csv(100, 60, "end of data\n"), Pan);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 60);
    // The title is everything after the key "Title 1", with the comma kept.
    EXPECT_EQ(p.Title, ",my sample");
    EXPECT_FLOAT_EQ(p.Conversion_Constants[0], 1.5406f);
    EXPECT_FLOAT_EQ(p.Conversion_Constants[1], 1.5444f);
    EXPECT_FLOAT_EQ(p.Conversion_Constants[2], 0.5f);
    EXPECT_FLOAT_EQ(p.X_Min, 10.0f);
    // The limits come from the header's angle range and not from the points, the last of which
    // lies at 10 + 59 * 0.1 = 15.9.
    EXPECT_FLOAT_EQ(p.X_Max, 20.0f);
    EXPECT_FLOAT_EQ(p.Step, 0.1f);
    EXPECT_FLOAT_EQ(p.X[59], 15.9f);
    EXPECT_FLOAT_EQ(p.Y[59], -59.0f);
    // The variance is the absolute value of the intensity, so it stays positive for -59.
    EXPECT_FLOAT_EQ(p.Sigma[59], 59.0f);
    EXPECT_FLOAT_EQ(p.Y_Min, -59.0f);
    // Each line brings its own angle, so the pattern is not marked as having a constant step even
    // though the header gives one.
    EXPECT_FALSE(p.Constant_Step);
    EXPECT_EQ(p.Instrument_Text, " 13  - PANALYTICAL");
    // More lines than announced: the count bounds the reading.
    p = Read_Text("a.csv", Csv(3, 10), Pan);
    EXPECT_EQ(p.Num_Points, 3);
    // A line without a comma: two blank-separated values.
    p = Read_Text("a.csv", Csv(5, 0, "11.5  42\n"), Pan);
    ASSERT_EQ(p.Num_Points, 1);
    EXPECT_FLOAT_EQ(p.X[0], 11.5f);
    EXPECT_FLOAT_EQ(p.Y[0], 42.0f);
    // A huge announced count allocates nothing before the points.
    p = Read_Text("a.csv", Csv(2000000000, 2), Pan);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 2);
    // Storage has to grow with the points found; sizing it from the announced count would ask for
    // two billion values.
    EXPECT_LE(p.Y.size(), 2u);
}

TEST(CsvReader, Refusals)
{
    Work_Dir dir("csv_bad");
    const std::string eof = " Error reading a profile CSV-DATA file: end of file\n => b.csv, line 2: the file ends before this line";
    Expect_Refusals("b.csv", {{"no data key", "Title 1,x\n", eof},
                              {"no column titles", "[Scan points]\n", eof},
                              {"bad step", "Scan step size,abc\n[Scan points]\nA,I\n",
                               " Error reading a profile CSV-DATA file:\n => b.csv, line 1, item 1 (Scan step size): \"abc\" is not a number"},
                              {"no count", "[Scan points]\nA,I\n1,2\n",
                               " Error in (Csv)Intensity file, Number of points negative or zero!"}});
}

TEST(CsvReader, DamagedLines)
{
    Work_Dir dir("csv_damaged");
    const std::string why = " Error reading a profile CSV-DATA file:\n => d.csv, line 11";
    // Blanks, tabs and commas all separate values, alone or together. A line must hold exactly two
    // finite numbers: a missing or a third one is refused, so no value can slip into the wrong
    // place.
    Expect_Damaged("d.csv", Csv(3, 0), {{"blank and tab for a comma", "10.0,1\n10.1 2\n10.2\t3\n", ""},
                                        {"blanks about a comma", "10.0 , 1\n10.1, 2\n10.2 ,3\n", ""},
                                        {"NaN", "10.0,1\n10.1,nan\n10.2,3\n", why + ", item 2: \"nan\" is not a finite number"},
                                        {"NaN angle", "10.0,1\nnan,2\n10.2,3\n", why + ", item 1: \"nan\" is not a finite number"},
                                        {"missing column", "10.0,1\n10.1\n10.2,3\n", why + ": \"10.1\" ends before item 2"},
                                        {"extra column", "10.0,1\n10.1,2,5\n10.2,3\n", why + ", item 3: \"5\" stands past the 2 values a line holds"}},
                   10.0f, 0.1f, 3);
}

std::string Udf(float from, float to, float step, int values, bool step_first = false)
{
    std::string s = "SampleIdent,demo ,/\n";
    s += "LabdaAlpha1,          1.54060 ,/\nLabdaAlpha2,          1.54439 ,/\nRatioAlpha21,0.50000 ,/\n";
    const std::string range = halvane::io::Format("(a,f0.4,a,f0.4,a)", {"DataAngleRange,", from, ",", to, " ,/"});
    const std::string stp = halvane::io::Format("(a,f0.4,a)", {"ScanStepSize,", step, " ,/"});
    s += step_first ? stp + "\n" + range + "\n" : range + "\n" + stp + "\n";
    s += "ScanType,CONTINUOUS,/\nRawScan\n";
    std::string rec;
    for (int i = 1; i <= values; ++i) {
        rec += halvane::io::Format("(i8)", {i});
        if (i % 8 == 0 || i == values) {
            s += rec + (i == values ? "/" : ",") + "\n";
            rec.clear();
        } else {
            rec += ",";
        }
    }
    return s;
}

TEST(UdfReader, CountFromRangeAndStep)
{
    Work_Dir dir("udf_read");
    // The number of points needs both the range and the step, so it can be worked out only once
    // both lines are read, whichever comes first.
    for (bool step_first : {false, true}) {
        const Diffraction_Pattern_Type p = Read_Text("a.udf", Udf(10.0f, 20.0f, 0.02f, 501, step_first), Pan);
        ASSERT_FALSE(pt::Patterns_Error) << Message();
        // The extra 0.2 matters: 10 / 0.02 may come out slightly below 500 in floating point, and
        // adding just 1 would then be cut to 500 points.
        EXPECT_EQ(p.Num_Points, 501);  // 500 + 1.2, cut
        EXPECT_EQ(p.Title, "SampleIdent,demo ,/");
        EXPECT_FLOAT_EQ(p.Conversion_Constants[0], 1.5406f);
        EXPECT_FLOAT_EQ(p.Conversion_Constants[1], 1.54439f);
        EXPECT_FLOAT_EQ(p.Conversion_Constants[2], 0.5f);
        EXPECT_FLOAT_EQ(p.Y[500], 501.0f);
        EXPECT_FLOAT_EQ(p.X[500], 10.0f + 500.0f * 0.02f);
        EXPECT_FLOAT_EQ(p.X_Max, 20.0f);
        EXPECT_TRUE(p.Constant_Step);
        const double sum = std::accumulate(p.Sigma.begin(), p.Sigma.end(), 0.0);
        // Each variance equals its count, so the sum is that of 1 to 501, which is 125751.
        EXPECT_DOUBLE_EQ(sum, 501.0 * 502.0 / 2.0);
    }
}

TEST(UdfReader, SeedMatchesAnIndependentReader)
{
    // The seed has no extension: read it under a .udf name.
    Work_Dir dir("udf_seed");
    std::ifstream in(std::string(BREMTOK_SOURCE) + "/fuzz/corpus/pattern_udf_reader/sixteen");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Diffraction_Pattern_Type p = Read_Text("s.udf", text, Pan);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    const auto rows = bremtok_test::Number_Rows(bremtok_test::Fixture("udf_sixteen.xy"));
    // The number of points is compared first, since the loop indexes the pattern by the rows of
    // the reference.
    ASSERT_EQ(p.Num_Points, static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_NEAR(p.X[i], rows[i][0], 1e-5) << i;
        EXPECT_FLOAT_EQ(p.Y[i], static_cast<float>(rows[i][1])) << i;
    }
}

TEST(UdfReader, Refusals)
{
    Work_Dir dir("udf_bad");
    const std::string eof = " Error reading a profile UDF-DATA file: end of file\n => b.udf, line ";
    const std::string no_count = eof + "8: DataAngleRange and ScanStepSize give no count of points the file can hold";
    Expect_Refusals("b.udf", {{"no RawScan", "SampleIdent,x,/\n", eof + "2: the file ends before this line, before RawScan"},
                              {"short data", Udf(10.0f, 20.0f, 0.02f, 100),
                               " Error reading a profile UDF-DATA file:\n => b.udf, line 21: \"97,      98,      99,     100\" ends "
                               "before item 5"},
                              {"step 0", Udf(10.0f, 20.0f, 0.0f, 8), no_count},
                              {"more than the file holds", Udf(0.0f, 100.0f, 0.0001f, 8), no_count},
                              {"reversed range", Udf(20.0f, 10.0f, 0.5f, 8), no_count}});
}

TEST(UdfReader, DamagedLines)
{
    Work_Dir dir("udf_damaged");
    // 0.45 / 0.05 + 1.2 is cut to 10 points, so the data are one line of eight counts and one of
    // two.
    std::string head = Udf(10.0f, 10.45f, 0.05f, 0);
    const std::string why = " Error reading a profile UDF-DATA file:\n => d.udf, line 9";
    // Each line is checked for the number of counts it should hold. Seven on the first line are
    // refused even though the next line brings the total to ten, because reading on would hide the
    // loss of a count. Blank lines are skipped.
    Expect_Damaged("d.udf", head, {{"tabs for blanks", "\t1,\t2,\t3,\t4,\t5,\t6,\t7,\t8,\n\t9,\t10/\n", ""},
                                   {"fields of any width", "1,2,   3,     4,5,6,7,        8,\n      9,     10/\n", ""},
                                   {"blanks for commas", "1 2 3 4 5 6 7 8\n9 10 /\n", ""},
                                   {"NaN", "1,2,3,nan,5,6,7,8,\n9,10/\n", why + ", item 4: \"nan\" is not a finite number"},
                                   {"missing count", "1,2,3,4,5,6,7,\n8,9,10/\n", why + ": \"1,2,3,4,5,6,7,\" ends before item 8"},
                                   {"extra count", "1,2,3,4,5,6,7,8,9,\n10/\n", why + ", item 9: \"9\" stands past the 8 values a line holds"},
                                   {"blank line", "1,2,3,4,5,6,7,8,\n\n9,10/\n", ""}},
                   10.0f, 0.05f, 10);
}

std::string Jcp(const std::string& npoints, int lines, const std::string& first_field = "")
{
    std::string s = "##TITLE= jcp demo\n##$WAVELENGTH ALPHA1=1.5406\n##$WAVELENGTH ALPHA2=1.5444\n"
                    "##$INTENSITY RATIO ALPHA2/ALPHA1=0.5\n## FIRSTX=10.0\n## LASTX= 10.45\n## DELTAX=0.05\n";
    if (!npoints.empty()) s += "## NPOINTS=" + npoints + "\n";
    s += "## XYDATA= X++<Y..Y>\n";
    for (int l = 0; l < lines; ++l) {
        std::string rec = halvane::io::Format("(f9.4,1x)", {10.0f + 0.25f * l});
        for (int k = 0; k < 5; ++k) {
            const std::string field = (l == 0 && k == 0 && !first_field.empty())
                                          ? first_field
                                          : halvane::io::Format("(f11.1)", {static_cast<float>(5 * l + k + 1)});
            rec += field;
        }
        s += rec + "\n";
    }
    return s + "## END=\n";
}

TEST(JcpReader, BlocksOfFivePoints)
{
    Work_Dir dir("jcp_read");
    // Three lines hold 15 counts but 12 are announced, so reading stops after the second count of
    // the third line.
    Diffraction_Pattern_Type p = Read_Text("a.jcp", Jcp("12", 3), Pan);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(p.Num_Points, 12);
    EXPECT_EQ(p.Title, "##TITLE= jcp demo");
    EXPECT_FLOAT_EQ(p.Y[10], 11.0f);
    EXPECT_FLOAT_EQ(p.Y[11], 12.0f);
    EXPECT_FLOAT_EQ(p.X[10], 10.5f);
    EXPECT_FLOAT_EQ(p.X[11], 10.55f);
    // The upper limit is the header's LASTX, although the twelfth point lies at 10 + 11 * 0.05 =
    // 10.55.
    EXPECT_FLOAT_EQ(p.X_Max, 10.45f);
    EXPECT_FLOAT_EQ(p.Conversion_Constants[2], 0.5f);
    // Ten points fill exactly two lines, and the reader must not look for a third before the end
    // key.
    p = Read_Text("a.jcp", Jcp("10", 2), Pan);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 10);
    // Three implied decimals without a point.
    p = Read_Text("a.jcp", Jcp("5", 1, "       1234"), Pan);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    // The field has no decimal point, so its last three digits are taken as decimals: 1234 becomes
    // 1.234.
    EXPECT_FLOAT_EQ(p.Y[0], 1.234f);
    EXPECT_FLOAT_EQ(p.Sigma[0], 1.234f);
}

TEST(JcpReader, DamagedLines)
{
    Work_Dir dir("jcp_damaged");
    std::string head = Jcp("10", 0);
    // The end key is cut off because each case adds its own data lines and closes them itself.
    head.erase(head.rfind("## END=\n"));
    const std::string why = " Error reading a profile JCP-DATA file:\n => d.jcp, line 10";
    const std::string second = "10.25 6.0 7.0 8.0 9.0 10.0\n## END=\n";
    // A data line holds six items, the angle and five counts, which is why a missing count is
    // reported as item 6 and an extra one as item 7.
    Expect_Damaged("d.jcp", head, {{"tabs and blanks", "10.0\t1.0\t2.0 3.0\t4.0  5.0\n" + second, ""},
                                   {"fields of any width", "10.0 1.0   2.0 3.0         4.0 5.0\n" + second, ""},
                                   {"blank line", "10.0 1.0 2.0 3.0 4.0 5.0\n\n" + second, ""},
                                   {"NaN", "10.0 1.0 nan 3.0 4.0 5.0\n" + second, why + ", item 3: \"nan\" is not a finite number"},
                                   {"missing count", "10.0 1.0 2.0 3.0 4.0\n" + second, why + ": \"10.0 1.0 2.0 3.0 4.0\" ends before item 6"},
                                   {"extra count", "10.0 1.0 2.0 3.0 4.0 5.0 5.5\n" + second, why + ", item 7: \"5.5\" stands past the 6 values a line holds"}},
                   10.0f, 0.05f, 10);
    // The file's own columns, where a count that fills its eleven runs into the one before.
    const Diffraction_Pattern_Type p =
        Read_Text("d.jcp", head + halvane::io::Format("(f9.4,1x,5f11.3)", {10.0f, 1.0f, 1234567.0f, 3.0f, 4.0f, 5.0f}) + "\n" + second, Pan);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    // 1234567.000 takes all eleven columns, so the line shows 1.0001234567.000 without a gap.
    // Splitting at blanks cannot part the two counts; the column positions can.
    EXPECT_FLOAT_EQ(p.Y[1], 1234567.0f);
    EXPECT_FLOAT_EQ(p.X[1], 10.05f);
}

TEST(JcpReader, Refusals)
{
    Work_Dir dir("jcp_bad");
    const std::string jcp = " Error reading a profile JCP-DATA file:\n => b.jcp, line ";
    Expect_Refusals("b.jcp", {{"no count", Jcp("", 1), jcp + "8: the data begin before ## NPOINTS= gives their count"},
                              {"zero count", Jcp("0", 1), jcp + "8, item 1 (## NPOINTS=): \"0\" is outside its range 1 to 10000000"},
                              {"more than the file holds", Jcp("100000000", 1),
                               jcp + "8, item 1 (## NPOINTS=): \"100000000\" is outside its range 1 to 10000000"},
                              {"short data", Jcp("12", 2), jcp + "12, item 1: \"##\" is not a number"},
                              {"bad alpha1", "##$WAVELENGTH ALPHA1=x\n", jcp + "1, item 1 (##$WAVELENGTH ALPHA1=): \"x\" is not a number"},
                              {"no end", "##TITLE= x\n",
                               " Error reading a profile JCP-DATA file: end of file\n => b.jcp, line 2: the file ends before this line, before "
                               "## END="}});
}

std::string Xrdml(const std::vector<std::string>& scans, bool kbeta = true)
{
    std::string s = "<?xml version=\"1.0\"?>\n<xrdMeasurements>\n<xrdMeasurement>\n";
    s += "<kAlpha1 unit=\"Angstrom\">1.5405980</kAlpha1>\n<kAlpha2 unit=\"Angstrom\">1.5444260</kAlpha2>\n";
    if (kbeta) s += "<kBeta unit=\"Angstrom\">1.3922500</kBeta>\n";
    s += "<ratioKAlpha2KAlpha1>0.5000</ratioKAlpha2KAlpha1>\n";
    s += "<positions axis=\"2Theta\" unit=\"deg\">\n<startPosition>20.00</startPosition>\n"
         "<endPosition>21.00</endPosition>\n</positions>\n";
    for (const std::string& scan : scans) s += "<intensities unit=\"counts\">" + scan + "\n";
    return s + "</xrdMeasurement>\n</xrdMeasurements>\n";
}

TEST(XrdmlReader, SharedFileMatchesAnIndependentReading)
{
    // Reference: an XML parser of the same file (196 counts, sum 1814).
    Diffraction_Pattern_Type p;
    pt::Read_Pattern_File(Shared_Data("patterns/empyrean.xrdml"), p, "PANalytical");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 196);
    EXPECT_FLOAT_EQ(p.X_Min, 30.05f);
    EXPECT_FLOAT_EQ(p.X_Max, 41.75f);
    // The step is not read but derived from the limits: 196 counts make 195 intervals, and (41.75
    // - 30.05) / 195 = 0.06.
    EXPECT_NEAR(p.Step, 0.06f, 1e-6);
    EXPECT_DOUBLE_EQ(std::accumulate(p.Y.begin(), p.Y.end(), 0.0), 1814.0);
    EXPECT_FLOAT_EQ(p.Conversion_Constants[0], 1.540598f);
    // The constants hold the two K-alpha wavelengths, their ratio and then K-beta.
    EXPECT_FLOAT_EQ(p.Conversion_Constants[3], 1.39225f);
    // The instrument name is matched without regard to case but kept in the text as the caller
    // wrote it.
    EXPECT_EQ(p.Instrument_Text, " 13  - PANalytical");
}

TEST(XrdmlReader, ScansAreSummed)
{
    Work_Dir dir("xrdml_sum");
    const Diffraction_Pattern_Type p =
        Read_Text("a.xrdml", Xrdml({"  1 2 3</intensities>", "10 20 30</intensities>"}), Pan);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(p.Num_Points, 3);
    const std::vector<float> y = {11, 22, 33};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(p.Y[i], y[i]);
        // The variance is the summed count, as for a single scan with 11, 22 and 33 counts.
        EXPECT_FLOAT_EQ(p.Sigma[i], y[i]);
    }
    // Three counts over 20 to 21 degrees make two intervals of 0.5.
    EXPECT_FLOAT_EQ(p.Step, 0.5f);
    EXPECT_FLOAT_EQ(p.X[2], 21.0f);
    EXPECT_FLOAT_EQ(p.Conversion_Constants[1], 1.544426f);
    EXPECT_FLOAT_EQ(p.Conversion_Constants[2], 0.5f);
}

TEST(XrdmlReader, DamagedScans)
{
    Work_Dir dir("xrdml_damaged");
    struct Case {
        const char* name;
        std::vector<std::string> scans;
        std::string message;  // none: the counts 11, 22, 33 at 20, 20.5 and 21 degrees
    };
    const std::string pre = " Error reading a profile XRDML-DATA file: end of file while trying to read ";
    // The damage sits in the second scan or in the separators of both, so a fault there must
    // refuse the whole file and not leave the first scan as the result.
    const std::vector<Case> cases = {
        {"tab for a blank", {"1\t2 3</intensities>", "10 20 30</intensities>"}, ""},
        {"tabs only", {"1\t2\t3</intensities>", "10\t20\t30</intensities>"}, ""},
        {"NaN", {"1 2 3</intensities>", "10 nan 30</intensities>"},
         " Error reading a profile XRDML-DATA file:\n => d.xrdml, line 13, item 2 (count): \"nan\" is not a finite number"},
        {"missing count", {"1 2 3</intensities>", "10 20</intensities>"},
         " Error reading a profile XRDML-DATA file:\n => d.xrdml, line 13: the scan gives 2 counts where the first, line 12, gives 3"},
    };
    for (const Case& c : cases) {
        const Diffraction_Pattern_Type p = Read_Text("d.xrdml", Xrdml(c.scans), Pan);
        if (!c.message.empty()) {
            EXPECT_TRUE(pt::Patterns_Error) << c.name;
            EXPECT_EQ(Message(), c.message) << c.name;
            continue;
        }
        ASSERT_FALSE(pt::Patterns_Error) << c.name << Message();
        ASSERT_EQ(p.Num_Points, 3) << c.name;
        for (std::size_t i = 0; i < 3; ++i) {
            // Point i sums i + 1 from the first scan and ten times that from the second.
            EXPECT_FLOAT_EQ(p.Y[i], 11.0f * static_cast<float>(i + 1)) << c.name;
            EXPECT_FLOAT_EQ(p.X[i], 20.0f + 0.5f * static_cast<float>(i)) << c.name;
        }
    }
}

TEST(XrdmlReader, Refusals)
{
    Work_Dir dir("xrdml_bad");
    const std::string pre = " Error reading a profile XRDML-DATA file: end of file while trying to read ";
    std::string long_scan;
    // Six characters for each count make a single line of 360000 characters.
    for (int i = 0; i < 60000; ++i) long_scan += "12345 ";
    // The K-beta key is searched for down to the end of the file, so its absence is reported one
    // past the last of 13 lines. A single count is refused because the step would be divided by
    // zero intervals. Scans of different length cannot be added point by point, so the message
    // names both lines and both counts.
    Expect_Refusals("b.xrdml",
                    {{"no kBeta", Xrdml({"1 2</intensities>"}, false),
                      pre + "Wavelength\n => b.xrdml, line 14: the file ends before this line, before Wavelength"},
                     {"no scan", Xrdml({}),
                      pre + "<intensities unit=\"counts\">\n => b.xrdml, line 11: the file ends before this line, before <intensities "
                            "unit=\"counts\">"},
                     {"unclosed scan", Xrdml({"1 2 3"}),
                      pre + "<intensities unit=\"counts\">\n => b.xrdml, line 12: the scan is not closed on its line by </intensities>"},
                     {"one point", Xrdml({"7</intensities>"}), " Error reading a profile XRDML-DATA file: npts <= 0 !!!"},
                     {"short second scan", Xrdml({"1 2 3</intensities>", "1 2</intensities>"}),
                      " Error reading a profile XRDML-DATA file:\n => b.xrdml, line 13: the scan gives 2 counts where the first, line 12, gives 3"},
                     {"no axis", "<kAlpha1 unit=\"Angstrom\">1</kAlpha1>\n<kAlpha2 unit=\"Angstrom\">1</kAlpha2>\n"
                                 "<kBeta unit=\"Angstrom\">1</kBeta>\n<ratioKAlpha2KAlpha1>0</ratioKAlpha2KAlpha1>\n",
                      pre + "positions axis=\"2Theta\"\n => b.xrdml, line 5: the file ends before this line, before positions "
                            "axis=\"2Theta\""}});
    // A scan longer than any fixed buffer is read whole.
    const Diffraction_Pattern_Type p = Read_Text("l.xrdml", Xrdml({long_scan + "</intensities>"}), Pan);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 60000);
    // The last count must be complete, which shows that the line was not cut anywhere before its
    // closing tag.
    EXPECT_FLOAT_EQ(p.Y[59999], 12345.0f);
}

}  // namespace
