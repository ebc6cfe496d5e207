// Vendor pattern files damaged from one good fixture each (the shared damage table): every
// header and data value given NaN, Inf, +-1e308, 1.0E39, 2147483648, a word or nothing, and the
// file cut in the middle of each of its lines. Each is refused with its line and the value as
// written; the good file reads whole.
#include <gtest/gtest.h>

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

// A UXD file: its header keywords, the marker, then six (angle, count) points.
const std::vector<std::string> Uxd_Good = {
    "; damage table",  "_WL1=1.540600", "_WL2=1.544390",  "_WLRATIO=0.500000", "_STEPTIME=0.500000",
    "_STEPSIZE=0.02",  "_START=10.0",   "_STEPCOUNT=6",   "_2THETACOUNTS",     "10.00\t1000",
    "10.02\t1037",     "10.04\t1074",   "10.06\t1111",    "10.08\t1148",       "10.10\t1185"};
constexpr std::size_t Uxd_First_Data = 10;  // 1-based

std::string Uxd_Text(const std::vector<std::string>& lines) { return bremtok_test::Joined_Lines(lines, lines.size()); }

TEST(DamagedUxdFile, TheGoodFileReadsWhole)
{
    Work_Dir dir("damaged_uxd_good");
    const auto p = Read_Text("good.uxd", Uxd_Text(Uxd_Good), "SOCABIM");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(p.Num_Points, 6);
    EXPECT_EQ(p.Y[5], 1185.0f);
    EXPECT_FLOAT_EQ(p.X[5], 10.1f);
    EXPECT_FLOAT_EQ(p.Conversion_Constants[1], 1.54439f);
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
    const auto cuts = bremtok_test::Cut_Copies(Uxd_Good);
    ASSERT_EQ(cuts.size(), Uxd_Good.size());
    for (std::size_t l = 0; l < cuts.size(); ++l) {
        SCOPED_TRACE(cuts[l].name);
        Read_Text("cut.uxd", cuts[l].text, "SOCABIM");
        ASSERT_TRUE(pt::Patterns_Error);
        if (l + 1 >= Uxd_First_Data) {
            EXPECT_NE(Message().find("line " + std::to_string(l + 1)), std::string::npos) << Message();
        }
    }
    // The last count cut to its first two digits: the line still gives its two columns.
    auto lines = Uxd_Good;
    Read_Text("cut.uxd", bremtok_test::Joined_Lines(lines, lines.size() - 1) + "10.10\t11", "SOCABIM");
    EXPECT_EQ(Message(), " Error on Socabim UXD Intensity file, the file ends within line 15: \"10.10\t11\"!");
}

}  // namespace
