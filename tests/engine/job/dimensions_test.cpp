// The dimension file: positional lines, the value between "=" and "!", missing and bad lines, where it is found.
#include "refinement/engine/job/dimensions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "common/capture.h"
#include "halvane/base/program.h"
#include "common/work_dir.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {


// Writes dimension files, lets Read_Dim_File fill the Dimensions of the current job model, and
// compares the four numbers and the console text. Values go by the position of their line, and a
// file that is absent or short leaves standard values in place, whereas a damaged value ends in a
// Program_Stop. The model has to be made with New_Job_Model before the read. The environment
// variable BREMTOK and the working directory decide which file is found, so the tests that read a
// file control both.
std::string Warning(std::string_view key)
{
    // The program prints one blank after MaxPOINT and two after the other names, and the search
    // for the text needs the exact spacing.
    const std::string gap = key == "MaxPOINT" ? " " : "  ";
    return "=>       WARNING: error reading " + std::string(key) + gap + "in file bremtok.dim\n";
}

// BREMTOK names the suite's directory, where the file is also looked for. Clearing it first keeps
// the user's own setting out of the tests, and clearing it at the end keeps the value set in
// WhereItIsFound from reaching later ones.
struct Unset_Env {
    Unset_Env() { unsetenv("BREMTOK"); }
    ~Unset_Env() { unsetenv("BREMTOK"); }
};

}  // namespace

// Lines by position, each value between "=" and "!" read through the reading layer: a line that
// is missing keeps its standard value; a value left out, or one that is no whole number above
// 0, is refused naming the file, the line and the word (no standard value stands in for it).
TEST(DimFile, Lines)
{
    struct Case {
        const char* what;
        std::string file;
        std::array<Integer, 4> values;  // when read
        std::string messages;           // the console, a refusal's last line included
    };
    // Five lines, of which the first four are dimensions; the fifth must be ignored without a
    // message.
    const std::string launcher =
        "MaxPOINT  = 50000     ! Maximum number of data points per pattern\n"
        "MaxREFLX  = 20000     ! Maximum number of reflections per pattern\n"
        "MaxPARAM  =   300     ! Maximum number of refined parameters\n"
        "MaxOVERL  =  2000     ! Maximum number of overlapping reflections\n"
        "shorten   =     1     ! read by the GUI only\n";
    const std::string tail = "MaxREFLX = 1 !\nMaxPARAM = 2 !\nMaxOVERL = 3 !\n";
    // Four zeros mark a case that must be refused. They cannot be confused with a result, because
    // a value has to be above 0 to be accepted.
    const std::array<Integer, 4> stopped{};
    // The standard values are 70000, 20000, 500 and 2024, so a file of two lines still ends with
    // 500 and 2024. A last line without its line end is accepted with a note if the "!" is there,
    // since the value is then complete. Without the "!" it is refused: the 2 of "MaxREFLX = 2"
    // could be the start of a longer number.
    const Case cases[] = {
        {"as the launcher writes it", launcher, {50000, 20000, 300, 2000}, ""},
        {"no \"=\" but a \"!\"", "30000 ! comment\n" + tail, {30000, 1, 2, 3}, ""},
        {"keys are not compared", "MaxREFLX = 9000 ! wrong key\n" + tail, {9000, 1, 2, 3}, ""},
        {"a file of the first lines keeps the other standard values", "MaxPOINT = 10 !\nMaxREFLX = 20 !\n",
         {10, 20, 500, 2024}, ""},
        {"the one line the advice asks for", "MaxPOINT = 100001 !\n", {100001, 20000, 500, 2024}, ""},
        {"an empty file", "", {70000, 20000, 500, 2024}, ""},
        {"the last line without its line end", "MaxPOINT = 10 !\nMaxREFLX = 20 ! reflections", {10, 20, 500, 2024},
         " => bremtok.dim, line 2 has no line end: read as written (a file cut there would end on a shorter value)\n"},
        {"no \"!\" after the value", "MaxPOINT = 30000\n" + tail, stopped,
         Warning("MaxPOINT") + " => bremtok.dim, line 1: \"MaxPOINT = 30000\" ends before item 1 (MaxPOINT) (the value between "
                              "its \"=\" and \"!\")\n"},
        {"a leading blank line", "\n" + launcher, stopped,
         Warning("MaxPOINT") + " => bremtok.dim, line 1: \"\" ends before item 1 (MaxPOINT) (the value between its \"=\" and "
                              "\"!\")\n"},
        {"not an integer", "MaxPOINT = 1 !\nMaxREFLX = 2 !\nMaxPARAM = 4.5e2 !\nMaxOVERL = 3 !\n", stopped,
         Warning("MaxPARAM") + " => bremtok.dim, line 3, item 1 (MaxPARAM): \"4.5e2\" is not a whole number\n"},
        {"text instead of a number", "MaxPOINT = lots !\n" + tail, stopped,
         Warning("MaxPOINT") + " => bremtok.dim, line 1, item 1 (MaxPOINT): \"lots\" is not a number\n"},
        {"beyond a 32-bit integer", "MaxPOINT = 99999999999 !\n" + tail, stopped,
         Warning("MaxPOINT") + " => bremtok.dim, line 1, item 1 (MaxPOINT): \"99999999999\" is too large for an integer\n"},
        {"values below 1", "MaxPOINT = 0 !\nMaxREFLX = -5 !\nMaxPARAM = 2 !\nMaxOVERL = 3 !\n", stopped,
         Warning("MaxPOINT") + " => bremtok.dim, line 1, item 1 (MaxPOINT): \"0\" is outside its range above 0\n"},
        {"an empty value", "MaxPOINT =! nothing\n" + tail, stopped,
         Warning("MaxPOINT") + " => bremtok.dim, line 1: \"MaxPOINT =! nothing\" ends before item 1 (MaxPOINT) (the value "
                              "between its \"=\" and \"!\")\n"},
        {"cut inside its last line", "MaxPOINT = 10 !\nMaxREFLX = 2", stopped,
         Warning("MaxREFLX") + " => bremtok.dim, line 2: \"MaxREFLX = 2\" ends before item 1 (MaxREFLX) (the value between its "
                              "\"=\" and \"!\")\n => The file bremtok.dim ends inside its line 2, \"MaxREFLX = 2\", which has no line "
                              "end: the file was cut\n"},
        {"no text", "MaxPOINT = 10 !\nMaxREFLX = 2\x01 !\n", stopped,
         " => The file bremtok.dim is not a text file (line 2 holds the byte 0x01, of no text)\n"},
    };
    Unset_Env env;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Work_Dir dir("dim_lines");
        // A new model for each case, so that numbers read by an earlier one cannot pass for this
        // one's.
        Job_Model& m = New_Job_Model();
        Write_File("bremtok.dim", c.file);
        Console_Capture cap;
        bool read = true;
        try {
            Read_Dim_File();
        } catch (const halvane::program::Program_Stop& stop) {
            read = false;
            // A refusal has to end the program with a failure status, so that whatever started it
            // can tell.
            EXPECT_NE(stop.status, 0);
        }
        // Catches both mistakes: a damaged file that is read and a good file that is refused.
        EXPECT_EQ(read, c.values != stopped);
        if (read) {
            const std::array<Integer, 4> got = {m.Dimensions.MaxPOINT, m.Dimensions.MaxREFLX, m.Dimensions.MaxPARAM,
                                                m.Dimensions.MaxOVERL};
            EXPECT_EQ(got, c.values);
        }
        // For a case without messages this search finds the empty text and proves nothing, which
        // is why accepted files are compared in full below. A refusal may print more around the
        // expected text.
        EXPECT_NE(cap.text().find(c.messages), std::string::npos) << cap.text();
        if (read) {
            EXPECT_EQ(cap.text(), c.messages);
        }
    }
}

TEST(DimFile, WhereItIsFound)
{
    Unset_Env env;
    Work_Dir dir("dim_where");
    const std::string suite = (dir.path() / "suite").string();
    Write_File(dir.path() / "suite" / "bremtok.dim", "a = 11 !\nb = 12 !\nc = 13 !\nd = 14 !\n");
    std::filesystem::create_directories("run");
    // The run takes place beside the suite directory, so the suite's file is not in the working
    // directory and can be reached through BREMTOK alone.
    std::filesystem::current_path("run");
    Job_Model& m = New_Job_Model();
    {
        // The block ends this capture before the later reads, which get their own where the text
        // matters.
        Console_Capture cap;
        Read_Dim_File();  // no file and no BREMTOK: standard values, nothing written
        EXPECT_EQ(m.Dimensions.MaxPOINT, 70000);
        EXPECT_EQ(m.Dimensions.MaxOVERL, 2024);
        EXPECT_EQ(cap.text(), "");
    }
    setenv("BREMTOK", suite.c_str(), 1);
    // The tag selects the separator placed between the directory and the file name, here "/".
    m.Flags.OS_Tag = "LIN";
    Read_Dim_File();
    // The keys a to d mean nothing to the reader: the first line gives MaxPOINT and the fourth
    // MaxOVERL.
    EXPECT_EQ(m.Dimensions.MaxPOINT, 11);
    EXPECT_EQ(m.Dimensions.MaxOVERL, 14);
    // The working directory's file wins over the suite's.
    Write_File("bremtok.dim", "a = 21 !\nb = 22 !\nc = 23 !\nd = 24 !\n");
    Read_Dim_File();
    EXPECT_EQ(m.Dimensions.MaxPOINT, 21);
    // The file has to go first, as a directory of the same name cannot be created while it exists.
    std::filesystem::remove("bremtok.dim");
    // A file that is there but cannot be read as a file.
    std::filesystem::create_directories("bremtok.dim");
    Console_Capture cap;
    Read_Dim_File();
    EXPECT_EQ(cap.text(), "=>       WARNING: error opening file bremtok.dim\n"
                          " =>                   Standard dimensions are adopted\n");
    // BREMTOK is still set, yet the result is neither the suite's 11 nor the 21 read before:
    // something unreadable under that name in the working directory leads to the standard values
    // and not on to the suite's file.
    EXPECT_EQ(m.Dimensions.MaxPOINT, 70000);
    EXPECT_EQ(m.Dimensions.MaxPARAM, 500);
}

TEST(DimFile, SuiteDirectoryNames)
{
    struct Case { std::string dir, tag; std::optional<std::string> name; };
    // WIN joins with a backslash and LIN, SOL and MAC with a slash, and neither is doubled when
    // the directory already ends with it. An unknown tag adds no separator, so the two names run
    // together. An empty or blank directory gives no name at all.
    const Case cases[] = {
        {"C:\\Bremtok", "WIN", "C:\\Bremtok\\bremtok.dim"},
        {"C:\\Bremtok\\", "WIN", "C:\\Bremtok\\bremtok.dim"},
        {"/opt/bremtok", "LIN", "/opt/bremtok/bremtok.dim"},
        {"/opt/bremtok/", "LIN", "/opt/bremtok/bremtok.dim"},
        {"/opt/bremtok", "SOL", "/opt/bremtok/bremtok.dim"},
        {"/opt/bremtok", "MAC", "/opt/bremtok/bremtok.dim"},
        {"/opt/bremtok", "XYZ", "/opt/bremtokbremtok.dim"},
        {"   ", "LIN", std::nullopt},
        {"", "LIN", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Suite_Dim_File(c.dir, c.tag), c.name) << c.dir << " " << c.tag;
}

TEST(DimFile, ValueText)
{
    // The text between "=" and "!" comes back with its blanks. Without "=" it starts at the
    // beginning of the line, and without "!" it is empty, so that a value with no end mark is not
    // taken as complete.
    EXPECT_EQ(Dim_Value_Text("MaxPOINT  = 50000     ! comment"), " 50000     ");
    EXPECT_EQ(Dim_Value_Text("30000 ! comment"), "30000 ");
    EXPECT_EQ(Dim_Value_Text("MaxPOINT = 30000"), "");
    // An "=" behind the "!" belongs to the comment and does not start a value.
    EXPECT_EQ(Dim_Value_Text("! before = 5"), "");
    EXPECT_EQ(Dim_Value_Text("a =!"), "");
}
