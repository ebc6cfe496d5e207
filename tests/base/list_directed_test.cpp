// List-directed input and output: the contracts beyond gfortran's records (those are in format_test).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace io = halvane::io;

namespace {

// Exercises list-directed reading from a unit and from a text, and the building of output records.
// Items are filled in order from the values found, and the status tells success, end of data or a
// bad value. Items not reached keep what they held, so tests can preset them to see where a read
// stopped. Reads from a unit use a temporary file that lives as long as its Record_File.
std::string Temp_Path(const char* name)
{
    // getenv gives null when the variable is unset, and a std::string must not be built from null.
    const char* dir = std::getenv("BREMTOK_TEST_TMP");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

// A file of records opened on a unit for the length of a test.
struct Record_File {
    int unit;
    std::string path;
    Record_File(int u, const char* name, const std::vector<std::string>& records) : unit(u), path(Temp_Path(name))
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const auto& r : records) out << r << '\n';
        // Closing flushes the records, so the unit opened next sees them all.
        out.close();
        EXPECT_EQ(io::Open_Unit(unit, path, {io::Open_Status::Old, io::Open_Action::Read}), 0) << path;
    }
    ~Record_File()
    {
        io::Close_Unit(unit);
        std::remove(path.c_str());
    }
};

TEST(List_Directed, Reads_Span_Records_And_Take_Only_The_Records_Needed)
{
    Record_File f(81, "list_span.txt", {"! not skipped: read as the text", "  1 2", "", "3, 'two", "lines' 4 5", "6"});
    std::string comment;
    EXPECT_EQ(io::Read_List(f.unit, {comment}), 0);
    EXPECT_EQ(comment, "!");  // an undelimited text ends at the blank; the rest of the record is skipped
    int a = 0, b = 0, c = 0, d = 0;
    std::string s(8, ' ');
    // The read crosses four records: 1 and 2, an empty one passed over, 3 with the start of the
    // quoted text, then its end and 4. The text is joined with no blank at the break.
    EXPECT_EQ(io::Read_List(f.unit, {a, b, c, s, d}), 0);
    EXPECT_EQ(a * 100 + b * 10 + c, 123);
    EXPECT_EQ(s, "twolines");
    EXPECT_EQ(d, 4);
    EXPECT_EQ(io::Read_List(f.unit, {a}), 0);  // "5" was skipped with the rest of its record
    EXPECT_EQ(a, 6);
    EXPECT_EQ(io::Read_List(f.unit, {a}), io::Iostat_End);
}

TEST(List_Directed, End_Of_Data_And_Bad_Items_Keep_What_Was_Read)
{
    struct Case { const char* text; int status; int a, b, c; };
    // Here -9 marks an item left unassigned. Two commas in a row, or 2* without a value, are null
    // values: they use up items without changing them. A slash ends the read with status 0, and
    // 4*5 may offer more values than there are items.
    const Case cases[] = {
        {"1 2", io::Iostat_End, 1, 2, -9},
        {"", io::Iostat_End, -9, -9, -9},
        {"1 x 3", io::Iostat_Bad_Value, 1, -9, -9},
        {"1 2.5 3", io::Iostat_Bad_Value, 1, -9, -9},
        {"1 '2' 3", io::Iostat_Bad_Value, 1, -9, -9},
        {"1 0*2 3", io::Iostat_Bad_Value, 1, -9, -9},
        {"1 99999999999", io::Iostat_Bad_Value, 1, -9, -9},
        {"1,,3", 0, 1, -9, 3},
        {"2*,3", 0, -9, -9, 3},
        {"1 / 2 3", 0, 1, -9, -9},
        {"4*5", 0, 5, 5, 5},
    };
    for (const Case& k : cases) {
        int a = -9, b = -9, c = -9;
        EXPECT_EQ(io::Read_List_Internal(k.text, {a, b, c}), k.status) << k.text;
        EXPECT_EQ(a, k.a) << k.text;
        EXPECT_EQ(b, k.b) << k.text;
        EXPECT_EQ(c, k.c) << k.text;
    }
}

TEST(List_Directed, Odd_Input_Gives_A_Status_Never_A_Hang)
{
    for (const char* text : {"", "   ", ",", "/", "*", "3*", "'open", "\"", "1*", "0*1", "-", "+", ".", "1e", "e1",
                             "2*3*4", "''''", "\t\t", ",,,,,", "1 2 3 4 5 6 7 8 9", "100000000000*1"}) {
        int a = 0;
        double x = 0;
        std::string s(4, ' ');
        const int st = io::Read_List_Internal(text, {a, x, s});
        EXPECT_TRUE(st == 0 || st == io::Iostat_End || st > 0) << text;
    }
}

TEST(List_Directed, Texts_Are_Assigned_To_Their_Declared_Length)
{
    halvane::text::Fixed_Text<4> label;
    std::string wide(10, '#');
    // An empty std::string takes the length of the value, while the other two items keep their own
    // length by cutting or padding.
    std::string open;
    EXPECT_EQ(io::Read_List_Internal("'Fe3+ ion' Cu abc/def", {label, wide, open}), 0);
    EXPECT_EQ(label.value, "Fe3+");
    EXPECT_EQ(wide, "Cu        ");
    EXPECT_EQ(open, "abc");  // the slash ends the value and the read
}

TEST(List_Directed, Records_Of_Mixed_Items)
{
    halvane::text::Fixed_Text<4> name = "Fe";
    EXPECT_EQ(io::List_Record({name, 2}), " Fe  " + std::string(11, ' ') + "2");  // the text keeps its blanks
    EXPECT_EQ(io::List_Record({}), "");
    EXPECT_EQ(io::List_Record({std::size_t{7}}), "           7");
    // A long is written in 21 columns, an int or std::size_t in 12.
    EXPECT_EQ(io::List_Record({7L}), "                    7");
}

}  // namespace
