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

// The good fixtures' six points, 1000 + 37 i at 10 + 0.02 i degrees, and their second wavelength.
void Expect_Six_Points(const std::string& name, const std::vector<std::string>& good, const char* mode, float wavelength2)
{
    const auto p = Read_Text(name, bremtok_test::Joined_Lines(good, good.size()), mode);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(p.Num_Points, 6);
    EXPECT_EQ(p.Y[5], 1185.0f);
    EXPECT_FLOAT_EQ(p.X[5], 10.1f);
    EXPECT_FLOAT_EQ(p.Conversion_Constants[1], wavelength2);
}

TEST(DamagedUxdFile, TheGoodFileReadsWhole)
{
    Work_Dir dir("damaged_uxd_good");
    Expect_Six_Points("good.uxd", Uxd_Good, "SOCABIM", 1.54439f);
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
    for (const auto& copy : bremtok_test::Damaged_Fields(Uxd_Good, fields)) {
        // A count of 2147483648 is a finite real; the file's angles are not read.
        if (copy.value == "2147483648") continue;
        SCOPED_TRACE(copy.name);
        Read_Text("data.uxd", copy.text, "SOCABIM");
        ASSERT_TRUE(pt::Patterns_Error);
        const std::string line = copy.name.substr(5, copy.name.find('_', 5) - 5);
        EXPECT_NE(Message().find("line " + line), std::string::npos) << Message();
        if (!copy.value->empty()) {
            EXPECT_NE(Message().find(": \"" + *copy.value + "\"!"), std::string::npos) << Message();
        }
    }
}

TEST(DamagedUxdFile, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("damaged_uxd_cut");
    bremtok_test::Expect_Cuts_Refused(Uxd_Good, Uxd_First_Data, [](const std::string& text) { return Refusal("cut.uxd", text, "SOCABIM"); });
    // The last count cut to its first two digits: the line still gives its two columns.
    Read_Text("cut.uxd", bremtok_test::Joined_Lines(Uxd_Good, Uxd_Good.size() - 1) + "10.10\t11", "SOCABIM");
    EXPECT_EQ(Message(), " Error on Socabim UXD Intensity file, the file ends within line 15: \"10.10\t11\"!");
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
    Expect_Six_Points("good.csv", Csv_Good, Csv_Mode, 1.5444f);
}

TEST(DamagedCsvFile, EachValueDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_csv_values");
    std::vector<bremtok_test::Damage_Field> fields = {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 3}, {6, 2}, {7, 2}};
    for (std::size_t l = Csv_First_Data; l <= Csv_Good.size(); ++l) fields.push_back({l, 1}), fields.push_back({l, 2});
    const auto copies = bremtok_test::Damaged_Fields(Csv_Good, fields, true, ',');
    ASSERT_EQ(copies.size(), fields.size() * bremtok_test::Damage_Values().size());
    for (const auto& copy : copies) {
        const std::size_t line = std::stoul(copy.name.substr(5));
        // 2147483648 is a finite real of the single range; only the point count is a whole number.
        if (copy.value == "2147483648" && line != 7) continue;
        SCOPED_TRACE(copy.name);
        Read_Text("damaged.csv", copy.text, Csv_Mode);
        ASSERT_TRUE(pt::Patterns_Error);
        EXPECT_NE(Message().find("line " + std::to_string(line)), std::string::npos) << Message();
        if (!copy.value->empty()) {
            EXPECT_NE(Message().find('"' + *copy.value + '"'), std::string::npos) << Message();
        }
    }
}

TEST(DamagedCsvFile, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("damaged_csv_cut");
    bremtok_test::Expect_Cuts_Refused(Csv_Good, Csv_First_Data, [](const std::string& text) { return Refusal("cut.csv", text, Csv_Mode); });
    // The last count cut to its first two digits: the line still gives its two columns.
    Read_Text("cut.csv", bremtok_test::Joined_Lines(Csv_Good, Csv_Good.size() - 1) + "10.10,11", Csv_Mode);
    EXPECT_EQ(Message(), " Error reading a profile CSV-DATA file: the file ends within line 15: \"10.10,11\"");
}

}  // namespace
