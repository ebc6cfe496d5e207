// The line scanner both families of vendor readers stand on: the cases where a reader's result
// turns on its edges (separator precedence, words whatever separates them, a key line shorter
// than its column, an element not closed on its line).
#include "halvane/patterns/vendor_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"

namespace {

namespace pt = halvane::patterns;
using Fields = std::vector<std::string_view>;

// Keys and data markers share prefixes: _2THETA=10 is a header key and must give None, although
// _2THETACOUNTS and _2THETACPS begin with the same letters. A marker may carry a value, as _CPS=2
// does.
TEST(VendorLines, UxdMarkersAndSeparators)
{
    EXPECT_EQ(pt::Uxd_Data_Marker("_COUNTS"), pt::Uxd_Marker::Counts);
    EXPECT_EQ(pt::Uxd_Data_Marker("_CPS=2"), pt::Uxd_Marker::Cps);
    EXPECT_EQ(pt::Uxd_Data_Marker("_2THETACOUNTS"), pt::Uxd_Marker::Theta_Counts);
    EXPECT_EQ(pt::Uxd_Data_Marker("_2THETACPS"), pt::Uxd_Marker::Theta_Cps);
    EXPECT_EQ(pt::Uxd_Data_Marker("_2THETA=10"), pt::Uxd_Marker::None);
    EXPECT_EQ(pt::Uxd_Data_Marker(" _COUNTS"), pt::Uxd_Marker::None);  // markers start the line
    EXPECT_TRUE(pt::Uxd_Angle_Column(pt::Uxd_Marker::Theta_Cps));
    EXPECT_FALSE(pt::Uxd_Angle_Column(pt::Uxd_Marker::Cps));

    struct Case {
        std::string_view line;
        char separator;
    };
    // Each case drops the strongest separator of the one before, which pins the order tab,
    // semicolon, comma, blank. An empty line falls back to the blank.
    for (const Case& c : {Case{"1,2;3\t4", '\t'}, Case{"1,2;3", ';'}, Case{"1,2", ','}, Case{"1 2", ' '}, Case{"", ' '}})
        EXPECT_EQ(pt::Uxd_Separator(c.line), c.separator) << c.line;
}

TEST(VendorLines, DataWordsWhateverTheSeparator)
{
    struct Case {
        std::string_view line;
        Fields words;
    };
    // Blanks and tabs run together into one gap and add no word at either end of a line. A
    // semicolon or comma separates exactly once, so two of them with nothing or only blanks
    // between leave an empty word. That empty word keeps the later values at their item numbers.
    const Case cases[] = {
        {"3.047\t174", {"3.047", "174"}},
        {"3.047 174", {"3.047", "174"}},
        {"  3.047 \t 174\t", {"3.047", "174"}},
        {"1;2;3", {"1", "2", "3"}},
        {"1 ; 2,3\t4 5", {"1", "2", "3", "4", "5"}},
        {"1;2;", {"1", "2"}},           // a closing separator adds no word
        {"1;;2", {"1", "", "2"}},       // a missing value between two
        {";1", {"", "1"}},
        {"1, ,2", {"1", "", "2"}},
        {"", {}},
        {" \t ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(pt::Data_Words(c.line), c.words) << "[" << c.line << "]";

    struct Count {
        std::string_view line;
        std::size_t words;
    };
    // A tab is part of a word here, unlike in Data_Words: "a  b\tc d" counts as "a", "b\tc" and
    // "d", so three.
    for (const Count& c : {Count{"", 0}, Count{"   ", 0}, Count{"a", 1}, Count{" a b ", 2}, Count{"a  b\tc d", 3}})
        EXPECT_EQ(pt::Count_Blank_Words(c.line), c.words) << "[" << c.line << "]";  // only the blank separates
}

TEST(VendorLines, RowValuesAsTheirFixedColumns)
{
    // The entries of decimals belong to the columns in order, and the last entry serves every
    // column after it. They apply to words without a decimal point: with {0, 3}, "10 20" gives 10
    // and 20/1000 = 0.02, while 56.000 stays 56.
    struct Case {
        std::string_view line;
        std::vector<int> decimals;
        pt::Row_Read read;
        std::vector<float> values;
    };
    // Reading stops at the first bad word, and the values before it stay in the vector: "54, 61,
    // 68/" leaves 54 and 61. An empty word counts as Not_A_Number, whereas nan and inf have a
    // result of their own.
    const Case cases[] = {
        {"   10.020      56.000\t1234", {0, 3}, pt::Row_Read::Numbers, {10.02f, 56.0f, 1.234f}},  // implied digits
        {"10 20", {0, 3}, pt::Row_Read::Numbers, {10.0f, 0.02f}},
        {"54,      61,   68/", {0}, pt::Row_Read::Not_A_Number, {54.0f, 61.0f}},
        {"1.5e2, 7", {0}, pt::Row_Read::Numbers, {150.0f, 7.0f}},
        {"1;;2", {0}, pt::Row_Read::Not_A_Number, {1.0f}},
        {"1 nan", {0}, pt::Row_Read::Not_Finite, {1.0f}},
        {"1 inf", {0}, pt::Row_Read::Not_Finite, {1.0f}},
        {"1 x", {0}, pt::Row_Read::Not_A_Number, {1.0f}},
    };
    for (const Case& c : cases) {
        std::vector<float> values;
        EXPECT_EQ(pt::Row_Values(c.line, c.decimals, values), c.read) << c.line;
        EXPECT_EQ(values, c.values) << c.line;
    }
}

TEST(VendorLines, JcpRowsByWordsOrTheirColumns)
{
    std::vector<float> v;
    // A count that fills its eleven columns runs into the one before it.
    const std::string touching = halvane::io::Format("(f9.4,1x,3f11.3)", {10.0f, 56.0f, 1234567.0f, 63.0f});
    // The widths are 9 + 1 + 3 x 11. 1234567.000 takes all eleven characters, so splitting at
    // blanks would give the word "56.0001234567.000", which is no number. Such a row can be read
    // by its columns alone.
    EXPECT_EQ(touching, "  10.0000      56.0001234567.000     63.000");
    EXPECT_EQ(pt::Jcp_Row(touching, 3, 0, v), pt::Row_Read::Numbers);
    EXPECT_EQ(v, (std::vector<float>{10.0f, 56.0f, 1234567.0f, 63.0f}));
    EXPECT_EQ(pt::Jcp_Row("\t" + touching, 3, 0, v), pt::Row_Read::Not_A_Number);  // not in its columns
    EXPECT_EQ(pt::Jcp_Row("  10.0000     56.000     63.000", 3, 0, v), pt::Row_Read::Numbers);
    // Two counts were found where three were asked for, and the status is still Numbers, so a
    // caller has to compare the size as well. The size of 3 after a row of four also shows that
    // old values are cleared.
    EXPECT_EQ(v.size(), 3u);  // short: the reader refuses it
    EXPECT_EQ(pt::Jcp_Row("10 1234", 1, 0, v), pt::Row_Read::Numbers);
    EXPECT_EQ(v, (std::vector<float>{10.0f, 1.234f}));  // three implied decimals
    // The third argument gives the implied decimals of the angle: 10020 with 3 becomes 10.02. The
    // counts take three decimals whatever it is.
    EXPECT_EQ(pt::Jcp_Row("10020 1234", 1, 3, v), pt::Row_Read::Numbers);
    EXPECT_EQ(v, (std::vector<float>{10.02f, 1.234f}));  // and in the angle, where its column says so
}

TEST(VendorLines, KeyValuesAndTags)
{
    // The number is the column, counted from 1, where the value starts: "No. of points," fills 14
    // columns, so the value begins at 15. A line that ends earlier gives empty text. With true,
    // the closing ",/" is cut off too, even when nothing stands before it.
    EXPECT_EQ(pt::Key_Value_Text("No. of points,2374   ", 15), "2374");
    EXPECT_EQ(pt::Key_Value_Text("ScanStepSize,0.02,/  ", 14, true), "0.02");
    EXPECT_EQ(pt::Key_Value_Text("No. of points", 15), "");
    EXPECT_EQ(pt::Key_Value_Text("RawScan,/", 9, true), "");
    EXPECT_EQ(pt::Key_Value_Text(",/", 1, true), "");

    std::string_view v = "unchanged";
    EXPECT_TRUE(pt::Text_Between("  <startPosition>30.05</startPosition>", "<startPosition>", "</startPosition>", v));
    EXPECT_EQ(v, "30.05");
    // v is only a view and owns no text, so scan has to outlive the checks on it.
    const std::string scan = std::string(pt::Xrdml_Scan_Tag) + "1 2" + std::string(pt::Xrdml_Scan_End);
    EXPECT_TRUE(pt::Text_Between(scan, pt::Xrdml_Scan_Tag, pt::Xrdml_Scan_End, v));
    EXPECT_EQ(v, "1 2");
    // A known text is put back so that the last check can show that a failed search, with either
    // tag absent, leaves the output as it was.
    v = "unchanged";
    EXPECT_FALSE(pt::Text_Between("<endPosition>41.75", "<endPosition>", "</endPosition>", v));
    EXPECT_FALSE(pt::Text_Between("41.75</endPosition>", "<endPosition>", "</endPosition>", v));
    EXPECT_EQ(v, "unchanged");
}

}  // namespace
