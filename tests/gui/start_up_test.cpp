// Start-up of the window program: system tags, suite files, shorten, the last-directory file.
#include <gtest/gtest.h>

#include <sstream>

#include "common/work_dir.h"
#include "kit/kit.h"
#include "refinement/gui/start_up.h"

namespace {

using namespace bremtok::gui;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

TEST(GuiStartUp, SystemTagsAndSuiteFiles)
{
    struct Case {
        int os;
        const char* tag;
        const char* flavour;
        const char* value;
        const char* last_file;
        const char* dim_file;
    };
    const Case cases[] = {
        // The last job in the settings directory, beside tvk.set.
        {kit::Os_Linux, "UNIX", "LIN", "/home/u", "/home/u/.bks/bremtok.dir", "/home/u/bremtok.dim"},
        {kit::Os_Mac, "UNIX", "MAC", "/Users/u/", "/Users/u/.bks/bremtok.dir", "/Users/u/bremtok.dim"},
        {kit::Os_Linux, "UNIX", "LIN", "", "", "bremtok.dim"},  // HOME unset: no settings directory
    };
    for (const Case& c : cases) {
        GUI_State s;
        Set_System(s, c.os, '/');
        Set_Suite_Files(s, c.value);
        EXPECT_EQ(s.os_tag, c.tag);
        EXPECT_EQ(s.os_flavour, c.flavour);
        EXPECT_EQ(s.last_directory_file, c.last_file);
        EXPECT_EQ(s.dimension_file, c.dim_file);
    }
    GUI_State w;
    Set_System(w, kit::Os_Windows, '\\');
    Set_Suite_Files(w, "C:\\Bremtok");
    EXPECT_EQ(w.os_tag, "WIND");
    EXPECT_EQ(w.os_flavour, "WIN");
    EXPECT_EQ(w.last_directory_file, "C:\\Bremtok\\bremtok.dir");
}

halvane::reading::Text_File Dimension_Text(const std::string& text)
{
    halvane::reading::Text_File file;
    EXPECT_EQ(halvane::reading::Take_Text("bremtok.dim", text, file), "");
    return file;
}

TEST(GuiStartUp, ShortenFromTheFirstLineNamingIt)
{
    struct Case {
        const char* text;
        float expected;
    };
    const Case cases[] = {
        {"width = 3\nshorten = 0.85\nshorten = 0.5\n", 0.85f},  // only the first counts
        {"shorten 0.5\nshorten = 0.5\n", 0.3f},                   // no "=": unchanged, reading stops
        {"shorten = abc\n", 0.7f},                               // a bad value: 0.7
        {"Shorten = 0.5\n", 0.3f},                               // case-sensitive
        {"", 0.3f},
        {"shorten= 0.6 x=2\n", 0.6f},
        {"shorten =  0.55   ! the comment\n", 0.55f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Shorten_From(Dimension_Text(c.text), 0.3f), c.expected) << c.text;
    // CR LF ends read as LF ones; a value no share of the screen takes the default, and says so,
    // naming the file, the line and the word.
    struct Damage {
        const char* text;
        float expected;
        const char* note;
    };
    const Damage damaged[] = {
        {"shorten = 0.85\r\n", 0.85f, ""},
        {"shorten = NaN\n", 0.7f, "bremtok.dim, line 1, item 1 (shorten): \"NaN\" is not a finite number"},
        {"shorten = Inf\n", 0.7f, "\"Inf\" is not a finite number"},
        {"shorten = 1e308\n", 0.7f, "\"1e308\" is past the range of a real"},
        {"shorten = 2147483648\n", 0.7f, "\"2147483648\" is outside its range above 0, at most 1"},
        {"shorten = -0.5\n", 0.7f, "\"-0.5\" is outside its range"},
        {"shorten = 0\n", 0.7f, "\"0\" is outside its range"},
        {"! sizes\nshorten = half\n", 0.7f, "bremtok.dim, line 2, item 1 (shorten): \"half\" is not a number"},
        {"shorten =\n", 0.7f, "bremtok.dim, line 1: \"\" ends before item 1 (shorten)"},
        {"shorten = 1\r\n", 1.0f, ""},
    };
    for (const Damage& c : damaged) {
        std::string note;
        EXPECT_FLOAT_EQ(Shorten_From(Dimension_Text(c.text), 0.3f, &note), c.expected) << c.text;
        EXPECT_EQ(note.empty(), std::string(c.note).empty()) << c.text << note;
        EXPECT_NE(note.find(c.note), std::string::npos) << note;
    }
    // A file whose last line has no line end is read, and the pane's note says so.
    {
        bremtok_test::Work_Dir dir("gui_shorten_unended");
        bremtok_test::Write_File("bremtok.dim", "MaxPOINT = 70000 !\nshorten = 0.6");
        std::string note;
        EXPECT_FLOAT_EQ(Read_Shorten("bremtok.dim", 0.3f, &note), 0.6f);
        EXPECT_EQ(note, " => bremtok.dim, line 2 has no line end: read as written (a file cut there would end on a shorter value)");
        bremtok_test::Write_File("bremtok.dim", std::string("shorten = 0.6\n\x01\n", 16));
        EXPECT_FLOAT_EQ(Read_Shorten("bremtok.dim", 0.3f, &note), 0.7f);
        EXPECT_NE(note.find("is not a text file (line 2 holds the byte 0x01, of no text)"), std::string::npos) << note;
    }
    EXPECT_EQ(Window_Side(1920, 0.7f), 1344);
    EXPECT_EQ(Window_Side(1081, 0.5f), 541);
}

TEST(GuiStartUp, LastDirectoryFile)
{
    Work_Dir dir("gui_last_directory");
    GUI_State s;
    Set_System(s, kit::Os_Linux, '/');
    Set_Suite_Files(s, dir.path().string());

    // Without arguments and without the file: it is made (its settings directory first); the
    // folder is the one started in.
    Set_Working_Directory(s, false, "/elsewhere");
    EXPECT_EQ(s.last_directory_file, (dir.path() / ".bks" / "bremtok.dir").string());
    EXPECT_TRUE(s.last_directory_kept);
    EXPECT_EQ(s.working_directory, "/elsewhere/");
    EXPECT_EQ(Read_File(s.last_directory_file), "");

    s.working_directory = "/data/run/";
    ASSERT_TRUE(Write_Last_Directory(s, "pbso4   "));
    EXPECT_EQ(Read_File(s.last_directory_file), "/data/run/\npbso4\n");

    // Without arguments the last job's folder is kept for the plotter, not taken: the folder
    // started in holds what the user came for.
    Write_File(s.last_directory_file, "  /data/other\ncode\n");
    Set_Working_Directory(s, false, "/elsewhere");
    EXPECT_EQ(s.working_directory, "/elsewhere/");
    EXPECT_EQ(Read_File(s.last_directory_file), "  /data/other\ncode\n");

    // With arguments: the current directory, the file afresh.
    Set_Working_Directory(s, true, "/here");
    EXPECT_EQ(s.working_directory, "/here/");
    EXPECT_TRUE(s.last_directory_kept);
    EXPECT_EQ(Read_File(s.last_directory_file), "");

    // No settings directory (HOME unset): nothing is kept, nothing is written.
    GUI_State none;
    Set_System(none, kit::Os_Linux, '/');
    Set_Suite_Files(none, "");
    Set_Working_Directory(none, false, "/elsewhere");
    EXPECT_FALSE(none.last_directory_kept);
    EXPECT_EQ(none.working_directory, "/elsewhere/");
}

}  // namespace
