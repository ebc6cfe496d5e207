// Vendor pattern files damaged from one good fixture each (the shared damage table): every
// header and data value given NaN, Inf, +-1e308, 1.0E39, 2147483648, a word or nothing, and the
// file cut in the middle of each of its lines. Each is refused with its line and the value as
// written; the good file reads whole.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/damage_table.h"
#include "halvane/patterns/pattern_readers.h"
#include "patterns/pattern_test_files.h"

namespace {

namespace pt = halvane::patterns;
using bremtok_test::Read_Text;
using bremtok_test::Work_Dir;

constexpr auto Message = bremtok_test::Pattern_Message;
using Check = bremtok_test::Damage_Check;

// The reader's refusal of the text, none when it took it.
std::optional<std::string> Refusal(const std::string& name, const std::string& text, const char* mode)
{
    Read_Text(name, text, mode);
    return pt::Patterns_Error ? std::optional<std::string>(Message()) : std::nullopt;
}

// A UXD file: its header keywords, the marker, then six (angle, count) points.
const std::vector<std::string> Uxd_Good = {
    "; damage table",  "_WL1=1.540600", "_WL2=1.544390",  "_WLRATIO=0.500000", "_STEPTIME=0.500000",
    "_STEPSIZE=0.02",  "_START=10.0",   "_STEPCOUNT=6",   "_2THETACOUNTS",     "10.00\t1000",
    "10.02\t1037",     "10.04\t1074",   "10.06\t1111",    "10.08\t1148",       "10.10\t1185"};
constexpr std::size_t Uxd_First_Data = 10;  // 1-based

std::string Uxd_Text(const std::vector<std::string>& lines) { return bremtok_test::Joined_Lines(lines, lines.size()); }

// A good fixture read whole: its n points, 1000 + 37 i at x0 + step i degrees, and its second wavelength.
void Expect_Points(const std::string& name, const std::vector<std::string>& good, const char* mode, int n, float step,
                   float wavelength2)
{
    const auto p = Read_Text(name, bremtok_test::Joined_Lines(good, good.size()), mode);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(p.Num_Points, n);
    EXPECT_EQ(p.Y[static_cast<std::size_t>(n - 1)], 1000.0f + 37.0f * static_cast<float>(n - 1));
    EXPECT_FLOAT_EQ(p.X[static_cast<std::size_t>(n - 1)], 10.0f + step * static_cast<float>(n - 1));
    EXPECT_FLOAT_EQ(p.Conversion_Constants[1], wavelength2);
}

// The good file cut in the middle of each line, and with its last line given as last_cut (its
// last count cut short, its values still there): refused, the second with message.
void Expect_Cuts(const std::string& name, const std::vector<std::string>& good, std::size_t first_data, const char* mode,
                 const std::string& last_cut, const std::string& message)
{
    bremtok_test::Expect_Cuts_Refused(good, first_data, [&](const std::string& text) { return Refusal(name, text, mode); });
    EXPECT_EQ(Refusal(name, bremtok_test::Joined_Lines(good, good.size() - 1) + last_cut, mode), message);
}

TEST(DamagedUxdFile, TheGoodFileReadsWhole)
{
    Work_Dir dir("damaged_uxd_good");
    Expect_Points("good.uxd", Uxd_Good, "SOCABIM", 6, 0.02f, 1.54439f);
}

TEST(DamagedUxdFile, EachHeaderValueDamagedIsRefusedWithItsLineKeywordAndValue)
{
    Work_Dir dir("damaged_uxd_header");
    for (std::size_t l = 2; l < Uxd_First_Data - 1; ++l) {
        const std::string& good = Uxd_Good[l - 1];
        const std::string key = good.substr(0, good.find('='));
        for (const std::string& value : bremtok_test::Damage_Values()) {
            // 2147483648 is a finite real of the single range; only the step count is a whole number.
            if (value == "2147483648" && key != "_STEPCOUNT") continue;
            auto lines = Uxd_Good;
            lines[l - 1] = key + "=" + value;
            SCOPED_TRACE(lines[l - 1]);
            Read_Text("header.uxd", Uxd_Text(lines), "SOCABIM");
            ASSERT_TRUE(pt::Patterns_Error);
            const std::string at = " Error on Socabim UXD Intensity file, line " + std::to_string(l) + ": " + key;
            EXPECT_EQ(Message().rfind(at, 0), 0u) << Message();
            EXPECT_NE(Message().find(value.empty() ? std::string(" gives no value!") : '"' + value + '"'), std::string::npos)
                << Message();
        }
    }
}

TEST(DamagedUxdFile, EachDataValueDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_uxd_data");
    std::vector<bremtok_test::Damage_Field> fields;
    for (std::size_t l = Uxd_First_Data; l <= Uxd_Good.size(); ++l) fields.push_back({l, 1}), fields.push_back({l, 2});
    // A count of 2147483648 is a finite real; the file's angles are not read.
    bremtok_test::Expect_Copies_Refused(
        bremtok_test::Damaged_Fields(Uxd_Good, fields), [](const std::string& text) { return Refusal("data.uxd", text, "SOCABIM"); },
        [](const bremtok_test::Damaged_Copy& copy) { return copy.value == "2147483648" ? Check::None : Check::Named; });
}

TEST(DamagedUxdFile, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("damaged_uxd_cut");
    Expect_Cuts("cut.uxd", Uxd_Good, Uxd_First_Data, "SOCABIM", "10.10\t11",
                " Error on Socabim UXD Intensity file, the file ends within line 15: \"10.10\t11\"!");
}

}  // namespace

namespace {

// A PANalytical CSV file: its header keys, the column titles, then six (angle, count) points.
const std::vector<std::string> Csv_Good = {
    "Title 1,damage table", "K-Alpha1 wavelength,1.5406", "K-Alpha2 wavelength,1.5444", "Ratio K-Alpha2/K-Alpha1,0.5",
    "Data angle range,10.0,10.1", "Scan step size,0.02", "No. of points,6", "[Scan points]", "Angle,Intensity",
    "10.00,1000", "10.02,1037", "10.04,1074", "10.06,1111", "10.08,1148", "10.10,1185"};
constexpr std::size_t Csv_First_Data = 10;  // 1-based

const char* const Csv_Mode = "PANALYTICAL";

TEST(DamagedCsvFile, TheGoodFileReadsWhole)
{
    Work_Dir dir("damaged_csv_good");
    Expect_Points("good.csv", Csv_Good, Csv_Mode, 6, 0.02f, 1.5444f);
}

TEST(DamagedCsvFile, EachValueDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_csv_values");
    std::vector<bremtok_test::Damage_Field> fields = {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 3}, {6, 2}, {7, 2}};
    for (std::size_t l = Csv_First_Data; l <= Csv_Good.size(); ++l) fields.push_back({l, 1}), fields.push_back({l, 2});
    const auto copies = bremtok_test::Damaged_Fields(Csv_Good, fields, true, ',');
    ASSERT_EQ(copies.size(), fields.size() * bremtok_test::Damage_Values().size());
    // 2147483648 is a finite real of the single range; only the point count is a whole number.
    bremtok_test::Expect_Copies_Refused(copies, [](const std::string& text) { return Refusal("damaged.csv", text, Csv_Mode); },
                                        [](const bremtok_test::Damaged_Copy& copy) {
                                            return copy.value == "2147483648" && bremtok_test::Damaged_Line(copy) != 7 ? Check::None
                                                                                                                      : Check::Named;
                                        });
}

TEST(DamagedCsvFile, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("damaged_csv_cut");
    Expect_Cuts("cut.csv", Csv_Good, Csv_First_Data, Csv_Mode, "10.10,11",
                " Error reading a profile CSV-DATA file: the file ends within line 15: \"10.10,11\"");
}

}  // namespace

namespace {

// A PANalytical UDF file: its header keys, then ten counts at 10 to 10.45 degrees, eight a line.
const std::vector<std::string> Udf_Good = {"SampleIdent,damage table ,/",
                                           "LabdaAlpha1,          1.54060 ,/",
                                           "LabdaAlpha2,          1.54439 ,/",
                                           "RatioAlpha21,0.50000 ,/",
                                           "DataAngleRange,10.0000,10.4500 ,/",
                                           "ScanStepSize,0.0500 ,/",
                                           "ScanType,CONTINUOUS,/",
                                           "RawScan",
                                           "    1000,    1037,    1074,    1111,    1148,    1185,    1222,    1259,",
                                           "    1296,    1333/"};
constexpr std::size_t Udf_First_Data = 9;  // 1-based

TEST(DamagedUdfFile, TheGoodFileReadsWhole)
{
    Work_Dir dir("damaged_udf_good");
    Expect_Points("good.udf", Udf_Good, "PANALYTICAL", 10, 0.05f, 1.54439f);
}

TEST(DamagedUdfFile, EachValueDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_udf_values");
    std::vector<bremtok_test::Damage_Field> fields = {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 3}, {6, 2}};
    for (std::size_t k = 1; k <= 8; ++k) fields.push_back({Udf_First_Data, k});
    fields.push_back({Udf_First_Data + 1, 1});
    fields.push_back({Udf_First_Data + 1, 2});
    bremtok_test::Expect_Copies_Refused(
        bremtok_test::Damaged_Fields(Udf_Good, fields, true, ','), [](const std::string& text) { return Refusal("damaged.udf", text, "PANALYTICAL"); },
        [](const bremtok_test::Damaged_Copy& copy) {
            // 2147483648 is a finite real of the single range (as a limit of the range or a step
            // it announces more points than the file holds: refused, without the line).
            if (copy.value == "2147483648") return Check::None;
            // The last count left out: the data end before their count.
            return copy.value->empty() && bremtok_test::Damaged_Line(copy) == Udf_Good.size() ? Check::Refused : Check::Named;
        });
}

TEST(DamagedUdfFile, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("damaged_udf_cut");
    Expect_Cuts("cut.udf", Udf_Good, Udf_First_Data, "PANALYTICAL", "    1296,    13",
                " Error reading a profile UDF-DATA file: the file ends within line 10: \"1296,    13\"");
}

}  // namespace

namespace {

// A PANalytical JCP file: its header keys, then ten counts in two lines of an angle and five counts.
const std::vector<std::string> Jcp_Good = {"##TITLE= damage table",
                                           "##$WAVELENGTH ALPHA1=1.5406",
                                           "##$WAVELENGTH ALPHA2=1.5444",
                                           "##$INTENSITY RATIO ALPHA2/ALPHA1=0.5",
                                           "## FIRSTX=10.0",
                                           "## LASTX= 10.45",
                                           "## DELTAX=0.05",
                                           "## NPOINTS=10",
                                           "## XYDATA= X++<Y..Y>",
                                           "  10.0000     1000.0     1037.0     1074.0     1111.0     1148.0",
                                           "  10.2500     1185.0     1222.0     1259.0     1296.0     1333.0",
                                           "## END="};
constexpr std::size_t Jcp_First_Data = 10;  // 1-based

TEST(DamagedJcpFile, TheGoodFileReadsWhole)
{
    Work_Dir dir("damaged_jcp_good");
    Expect_Points("good.jcp", Jcp_Good, "PANALYTICAL", 10, 0.05f, 1.5444f);
}

// Each header value given after its "=", each angle and count of the data lines.
std::vector<bremtok_test::Damaged_Copy> Jcp_Damaged()
{
    std::vector<bremtok_test::Damaged_Copy> copies;
    for (std::size_t l = 2; l < Jcp_First_Data - 1; ++l)
        for (const std::string& value : bremtok_test::Damage_Values()) {
            auto lines = Jcp_Good;
            lines[l - 1] = lines[l - 1].substr(0, lines[l - 1].find('=') + (l == 6 ? 2 : 1)) + value;
            copies.push_back({"line_" + std::to_string(l) + "_" + value, bremtok_test::Joined_Lines(lines, lines.size()), value});
        }
    std::vector<bremtok_test::Damage_Field> fields;
    for (std::size_t l = Jcp_First_Data; l < Jcp_Good.size(); ++l)
        for (std::size_t k = 1; k <= 6; ++k) fields.push_back({l, k});
    const auto data = bremtok_test::Damaged_Fields(Jcp_Good, fields);
    copies.insert(copies.end(), data.begin(), data.end());
    return copies;
}

TEST(DamagedJcpFile, EachValueDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_jcp_values");
    bremtok_test::Expect_Copies_Refused(Jcp_Damaged(), [](const std::string& text) { return Refusal("damaged.jcp", text, "PANALYTICAL"); },
                                        [](const bremtok_test::Damaged_Copy& copy) {
                                            // 2147483648 is a finite real of the single range; only the point
                                            // count is a whole number.
                                            return copy.value == "2147483648" && bremtok_test::Damaged_Line(copy) != 8 ? Check::None
                                                                                                                      : Check::Named;
                                        });
}

TEST(DamagedJcpFile, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("damaged_jcp_cut");
    // Cut within its closing label, the file has none: refused as the data's end.
    bremtok_test::Expect_Cuts_Refused(
        Jcp_Good, Jcp_First_Data, [](const std::string& text) { return Refusal("cut.jcp", text, "PANALYTICAL"); }, Jcp_Good.size() - 1);
}

}  // namespace

namespace {

// A PANalytical XRDML file: its wavelengths, range and two scans of five counts (their sums
// 1000 + 37 i at 10 + 0.1 i degrees).
const std::vector<std::string> Xrdml_Good = {"<?xml version=\"1.0\"?>",
                                             "<xrdMeasurements>",
                                             "<xrdMeasurement>",
                                             "<kAlpha1 unit=\"Angstrom\">1.5405980</kAlpha1>",
                                             "<kAlpha2 unit=\"Angstrom\">1.5444260</kAlpha2>",
                                             "<kBeta unit=\"Angstrom\">1.3922500</kBeta>",
                                             "<ratioKAlpha2KAlpha1>0.5000</ratioKAlpha2KAlpha1>",
                                             "<positions axis=\"2Theta\" unit=\"deg\">",
                                             "<startPosition>10.00</startPosition>",
                                             "<endPosition>10.40</endPosition>",
                                             "</positions>",
                                             "<intensities unit=\"counts\">600 637 674 711 748</intensities>",
                                             "<intensities unit=\"counts\">400 400 400 400 400</intensities>",
                                             "</xrdMeasurement>",
                                             "</xrdMeasurements>"};

TEST(DamagedXrdmlFile, TheGoodFileReadsWhole)
{
    Work_Dir dir("damaged_xrdml_good");
    Expect_Points("good.xrdml", Xrdml_Good, "PANALYTICAL", 5, 0.1f, 1.544426f);
}

// Each value between its tags, each count of the scans.
std::vector<bremtok_test::Damaged_Copy> Xrdml_Damaged()
{
    std::vector<bremtok_test::Damaged_Copy> copies;
    for (std::size_t l = 4; l <= 13; ++l) {
        const std::string& good = Xrdml_Good[l - 1];
        const std::size_t open = good.find('>') + 1, close = good.find("</");
        if (close == 0) continue;
        const std::string inside = good.substr(open, close - open);
        const auto words = bremtok_test::Words(inside);
        for (std::size_t k = 0; k < words.size(); ++k)
            for (const std::string& value : bremtok_test::Damage_Values()) {
                auto changed = words;
                changed[k] = value;
                std::string joined;
                for (const std::string& w : changed)
                    if (!w.empty()) joined += (joined.empty() ? "" : " ") + w;
                auto lines = Xrdml_Good;
                lines[l - 1] = good.substr(0, open) + joined + good.substr(close);
                copies.push_back({"line_" + std::to_string(l) + "_word_" + std::to_string(k + 1) + "_" + value,
                                  bremtok_test::Joined_Lines(lines, lines.size()), value});
            }
    }
    return copies;
}

TEST(DamagedXrdmlFile, EachValueDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_xrdml_values");
    const auto copies = Xrdml_Damaged();
    ASSERT_EQ(copies.size(), (6u + 10u) * bremtok_test::Damage_Values().size());
    bremtok_test::Expect_Copies_Refused(copies, [](const std::string& text) { return Refusal("damaged.xrdml", text, "PANALYTICAL"); },
                                        [](const bremtok_test::Damaged_Copy& copy) {
                                            // 2147483648 is a finite real of the single range: only the counts
                                            // are whole numbers.
                                            return copy.value == "2147483648" && bremtok_test::Damaged_Line(copy) < 12 ? Check::None
                                                                                                                       : Check::Named;
                                        });
}

TEST(DamagedXrdmlFile, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("damaged_xrdml_cut");
    // No line names the cut: the tags the reader looks for are not in the file.
    bremtok_test::Expect_Cuts_Refused(Xrdml_Good, Xrdml_Good.size() + 1,
                                      [](const std::string& text) { return Refusal("cut.xrdml", text, "PANALYTICAL"); });
}

}  // namespace

namespace {

// An H97 file: title, two lines, a comment, the header (points, temperatures, deviations flag,
// monitors), the range, twelve counts and their deviations six a line, read free format.
const std::vector<std::string> H97_Good = {"H97 damage table",
                                           "second",
                                           "third",
                                           "! comment",
                                           "12 295.5 300.0 1 2000.0 1000.0",
                                           "10.0 0.5 15.5",
                                           "1000 1037 1074 1111 1148 1185",
                                           "1222 1259 1296 1333 1370 1407",
                                           "31.6 32.2 32.8 33.3 33.9 34.4",
                                           "35.0 35.5 36.0 36.5 37.0 37.5"};

TEST(DamagedH97File, TheGoodFileReadsWhole)
{
    Work_Dir dir("damaged_h97_good");
    const auto p = Read_Text("good.h97", bremtok_test::Joined_Lines(H97_Good, H97_Good.size()), "H97");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(p.Num_Points, 12);
    EXPECT_EQ(p.Y[11], 1407.0f);
    EXPECT_FLOAT_EQ(p.X[11], 15.5f);
    EXPECT_FLOAT_EQ(p.Sigma[11], 37.5f * 37.5f);
}

TEST(DamagedH97File, EachValueDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_h97_values");
    std::vector<bremtok_test::Damage_Field> fields;
    for (std::size_t l = 5; l <= H97_Good.size(); ++l)
        for (std::size_t k = 1; k <= bremtok_test::Words(H97_Good[l - 1]).size(); ++k) fields.push_back({l, k});
    bremtok_test::Expect_Copies_Refused(
        bremtok_test::Damaged_Fields(H97_Good, fields), [](const std::string& text) { return Refusal("damaged.h97", text, "H97"); },
        [](const bremtok_test::Damaged_Copy& copy) {
            // 2147483648 is a finite real of the single range; the point count and the flag are
            // whole numbers.
            if (copy.value == "2147483648" && copy.name.find("line_5_word_1_") != 0 && copy.name.find("line_5_word_4_") != 0)
                return Check::None;
            // A value left out moves the others up: free format cannot tell which line lacks it.
            return copy.value->empty() ? Check::Refused : Check::Named;
        });
}

TEST(DamagedH97File, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("damaged_h97_cut");
    Expect_Cuts("cut.h97", H97_Good, 5, "H97", "35.0 35.5 36.0 36.5 37.0 3",
                " Error in Intensity file, the file ends within line 10: \"35.0 35.5 36.0 36.5 37.0 3\"!");
}

}  // namespace

namespace {

// A G(r) file: its header, the column record, then six points of r, G(r), dr and dG(r).
const std::vector<std::string> Gr_Good = {"# title= damage table", "# qmax= 25.0", "#L r(A)  G(r)  dr  dG(r)",
                                          "1.00 1000.0 0.01 31.6", "1.01 1037.0 0.01 32.2", "1.02 1074.0 0.01 32.8",
                                          "1.03 1111.0 0.01 33.3", "1.04 1148.0 0.01 33.9", "1.05 1185.0 0.01 34.4"};
constexpr std::size_t Gr_First_Data = 4;  // 1-based

TEST(DamagedGrFile, TheGoodFileReadsWhole)
{
    Work_Dir dir("damaged_gr_good");
    const auto p = Read_Text("good.gr", bremtok_test::Joined_Lines(Gr_Good, Gr_Good.size()), "XYSIGMA");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(p.Num_Points, 6);
    EXPECT_EQ(p.Y[5], 1185.0f);
    EXPECT_FLOAT_EQ(p.X[5], 1.05f);
    EXPECT_EQ(p.Title.trimmed(), "damage table");
}

TEST(DamagedGrFile, EachValueDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_gr_values");
    std::vector<bremtok_test::Damage_Field> fields;
    for (std::size_t l = Gr_First_Data; l <= Gr_Good.size(); ++l)
        for (std::size_t k = 1; k <= 4; ++k) fields.push_back({l, k});
    bremtok_test::Expect_Copies_Refused(bremtok_test::Damaged_Fields(Gr_Good, fields),
                                        [](const std::string& text) { return Refusal("damaged.gr", text, "XYSIGMA"); },
                                        [](const bremtok_test::Damaged_Copy& copy) {
                                            // 2147483648 is a finite real of the single range.
                                            return copy.value == "2147483648" ? Check::None : Check::Named;
                                        });
}

TEST(DamagedGrFile, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("damaged_gr_cut");
    Expect_Cuts("cut.gr", Gr_Good, Gr_First_Data + 1, "XYSIGMA", "1.05 1185.0 0.01 3",
                " Error in Intensity file, the file ends within line 9: \"1.05 1185.0 0.01 3\"!");
}

}  // namespace
