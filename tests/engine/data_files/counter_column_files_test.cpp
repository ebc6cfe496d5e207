// Multi-counter formats: a generated W4K file against its reference, and the rules of the R7M, M73 and ADD layouts.
#include "refinement/engine/data_files/counter_column_files.h"

#include <gtest/gtest.h>

#include <string>

#include "common/capture.h"
#include "common/pattern_job.h"
#include "common/pattern_reference.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Dat_Stop_Text;
using bremtok_test::Expect_Reference_Pattern;
using bremtok_test::File_Pattern_Job;
using bremtok_test::Format_Error_Line;
using bremtok_test::Listing_Text;
using bremtok_test::Pattern_Fixture;
using bremtok_test::Pattern_Job;
using bremtok_test::Read_File;
using bremtok_test::Use_Data_File;
using bremtok_test::Work_Dir;

namespace io = halvane::io;

namespace {

// Ten (counters, intensity) pairs a line in the given widths; open leaves the last line unended.
std::string Pair_Lines(int count, int width, int counters, int first, bool open = false)
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        s += io::Format("(i2)", {counters}) + io::Format("(i" + std::to_string(width) + ")", {first + i});
        if ((i + 1) % 10 == 0 || (i + 1 == count && !open)) s += "\n";
    }
    return s;
}

}  // namespace

TEST(CounterColumnFiles, GeneratedW4kFile)
{
    Work_Dir dir("cc_w4k");
    Console_Capture cap;
    Pattern_Job(1);
    Use_Data_File(1, Pattern_Fixture("generated/w4k"), ".dat", 1);
    Read_Pattern_Data(1);
    Expect_Reference_Pattern(Pattern_Fixture("generated/w4k.dat.ref"), 1);
    EXPECT_NE(Dat_Stop_Text("10 0.5 21\n" + Pair_Lines(10, 6, 1, 1), 1).find(Format_Error_Line), std::string::npos);
}

TEST(CounterColumnFiles, R7mFixedStep)
{
    Work_Dir dir("cc_r7m");
    Console_Capture cap;
    std::string data = "  5.000" + std::string(60, ' ') + "\n";
    for (int k = 0; k < 10; ++k) data.replace(7 + 6 * k, 6, io::Format("(f6.0)", {100.0f + k}));
    // The first value of a further line stands in seven columns with three implied decimals.
    for (int line = 1; line < 40; ++line) {
        std::string l = line == 1 ? "   1234" : io::Format("(f7.1)", {200.0f + line});
        for (int k = 1; k < 10; ++k) l += io::Format("(f6.0)", {static_cast<float>(1000 + 10 * line + k)});
        data += l + "\n";
    }
    Job_Model& m = File_Pattern_Job("data", ".dat", "1 Jan 1990\nA title\n7 4711\ntext one\ntext two\n" + data, 2);
    m.Flags.Rpa = 1;
    EXPECT_EQ(io::Open_Unit(2, "run.rpa", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    Read_Pattern_Data(1);
    io::Close_Unit(2);
    const Pattern_Setup& p = m.Patterns;
    const Pattern_Points& pt = m.Points;
    ASSERT_EQ(p.NPTS(1), 400);
    EXPECT_FLOAT_EQ(p.Thmin(1), 10.0f);
    EXPECT_FLOAT_EQ(p.Thmax(1), 89.8f);
    EXPECT_FLOAT_EQ(p.Step(1), 0.2f);
    EXPECT_EQ(pt.Y(1, 1), pt.Y(2, 1));  // the first and last points repeat their neighbours
    EXPECT_EQ(pt.Y(2, 1), 101.0f);
    EXPECT_FLOAT_EQ(pt.Y(11, 1), 1.234f);
    EXPECT_FLOAT_EQ(pt.Y(21, 1), 202.0f);
    EXPECT_EQ(pt.Y(400, 1), pt.Y(399, 1));
    EXPECT_EQ(pt.VAR(30, 1), pt.Y(30, 1));
    EXPECT_FLOAT_EQ(p.TSAMP(1), 4711.0f);  // the run number: the file gives no temperature
    EXPECT_EQ(Read_File("run.rpa"), "DATT     4711   1     4711.00\n");
    const std::string listing = Listing_Text();
    EXPECT_NE(listing.find("  -> Parameters from *.dat file:\n\n=> Date of experiment: 1 Jan 1990"), std::string::npos);
    EXPECT_NE(listing.find(" => Numor:    4711 Title of experiment: A title"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\n           text two" + std::string(72, ' ') + "IO:     7\n"), std::string::npos);
    EXPECT_NE(Dat_Stop_Text("d\nt\n7 4711\na\nb\n" + data.substr(0, 300), 2).find(Format_Error_Line),
              std::string::npos);
    // Its 400 points are too many for the damage table: a blank, a word and a value left out here,
    // each refused naming the line (the seventh, the second of the points) and the value or the
    // line's text.
    const std::string head = "d\nt\n7 4711\na\nb\n";
    const std::size_t second = data.find('\n') + 1 + 13;  // the third count of the second line of points
    struct Case {
        std::string with, message;
    };
    const Case cases[] = {
        {"      ", "data.dat, line 7, item 3 (intensity): its columns 14-19 are blank"},
        {"   NaN", "data.dat, line 7, item 3 (intensity): \"NaN\" is not a finite number"},
        {"", "1019.\" ends before item 10 (intensity)"},  // the line's last value is the one it lacks
    };
    for (const Case& c : cases) {
        std::string damaged = data;
        damaged.replace(second, 6, c.with);
        const std::string out = Dat_Stop_Text(head + damaged, 2);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
}

TEST(CounterColumnFiles, M73LinesOfTen)
{
    Work_Dir dir("cc_m73");
    const std::string head = "    1\n 18 characters ...ten chars.the title\n3 815\n" +
                             io::Format("(f13.0,f9.0,1x,10(f8.3,1x))",
                                        {1.0e5f, 60.0f, 4.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.05f, 0.0f, 0.0f, 1.5f}) +
                             "\n";
    {
        // 25 points: 2.5 lines round to 3, so 30 pairs are read; counters below 1 become 1.
        Console_Capture cap;
        Job_Model& m = File_Pattern_Job("data", ".dat",
                                        head + "  25 second title\n" + Pair_Lines(20, 8, 2, 10) +
                                            Pair_Lines(9, 8, 2, 30, true) + Pair_Lines(1, 8, -2, 600) + "         3\n",
                                        3);
        Read_Pattern_Data(1);
        ASSERT_EQ(m.Patterns.NPTS(1), 25);
        EXPECT_FLOAT_EQ(m.Patterns.Thmin(1), 4.0f);
        EXPECT_FLOAT_EQ(m.Patterns.Step(1), 0.05f);
        EXPECT_FLOAT_EQ(m.Patterns.Thmax(1), 5.2f);
        EXPECT_FLOAT_EQ(m.Patterns.TSAMP(1), 1.5f);
        EXPECT_EQ(m.Setup_Work.Data_Set_Number, 3);
        EXPECT_FLOAT_EQ(m.Points.VAR(25, 1), 34.0f / 2.0f);
        EXPECT_EQ(m.Points.IWW(25, 1), 2);
        const std::string listing = Listing_Text();
        EXPECT_NE(listing.find("     Nset:    1\n"), std::string::npos);
        EXPECT_NE(listing.find(" => Number of data lines:     3\n\n"), std::string::npos);
        EXPECT_NE(listing.find(" -> Numor & Tsample:    815  1.5000"), std::string::npos);
    }
    {
        Console_Capture cap;
        Job_Model& m = File_Pattern_Job(
            "data", ".dat",
            head + "  10 t\n" + Pair_Lines(9, 8, 2, 10, true) + Pair_Lines(1, 8, -2, 0) + "         1\n", 3);
        Read_Pattern_Data(1);
        EXPECT_EQ(m.Points.IWW(10, 1), 1);
        EXPECT_EQ(m.Points.Y(10, 1), 1.0f);  // a zero count counts as 1
    }
    // 24 points round to 2 lines: the points past them would have no values.
    EXPECT_NE(Dat_Stop_Text(head + "  24 t\n" + Pair_Lines(20, 8, 1, 1) + "         1\n", 3).find(Format_Error_Line),
              std::string::npos);
    EXPECT_NE(Dat_Stop_Text(head + "  10 t\n" + Pair_Lines(10, 8, 1, 1), 3).find(Format_Error_Line), std::string::npos);
}

TEST(CounterColumnFiles, AddFormatEndsAtTheMarker)
{
    Work_Dir dir("cc_add");
    const std::string head = "added TSAMP 2.5\n" + std::string(16, ' ') + "   0.500\n  10.000\n  2000.0  1000.0\n";
    {
        Console_Capture cap;
        Job_Model& m = File_Pattern_Job("data", ".dat",
                                        head + Pair_Lines(30, 6, 2, 100) + Pair_Lines(1, 6, 1, -1000) + "garbage\n", 6);
        Read_Pattern_Data(1);
        ASSERT_EQ(m.Patterns.NPTS(1), 20);  // the marker line and the line before it are not kept
        EXPECT_FLOAT_EQ(m.Patterns.Data_Norm_Factor(1), 2.0f);
        EXPECT_FLOAT_EQ(m.Points.VAR(20, 1), 2.0f * 119.0f / 2.0f);
        EXPECT_FLOAT_EQ(m.Patterns.Thmax(1), 19.5f);
        EXPECT_FLOAT_EQ(m.Patterns.TSAMP(1), 2.5f);
        const std::string listing = Listing_Text();
        EXPECT_NE(listing.find("   ->   Title: added TSAMP 2.5"), std::string::npos);
        EXPECT_NE(listing.find("   ->    Step:  0.500\n   ->   Thmin:   10.000\n   -> Monitors:    2000.   1000.\n"),
                  std::string::npos)
            << listing;
    }
    {
        // A second monitor below 1 leaves the constant at 1; without a marker the last line is dropped.
        Console_Capture cap;
        std::string low = head;
        low.replace(low.find("  1000.0"), 8, "     0.5");
        Job_Model& m = File_Pattern_Job("data", ".dat",
                                        low.replace(low.find("   0.500"), 8, "   9.000") + Pair_Lines(20, 6, 1, 5), 6);
        Read_Pattern_Data(1);
        EXPECT_EQ(m.Patterns.NPTS(1), 10);
        EXPECT_EQ(m.Patterns.Data_Norm_Factor(1), 1.0f);
    }
    EXPECT_NE(Dat_Stop_Text(head + Pair_Lines(10, 6, 1, 1) + "xx\n", 6).find(Format_Error_Line), std::string::npos);
    EXPECT_NE(Dat_Stop_Text(head + Pair_Lines(1, 6, 1, -1000), 6).find("no data line before its -1000 marker"),
              std::string::npos);
}
