// Latview's settings file and command line: the lastd lines and their rules, the file written
// whole with its three lines, the start directory restored, nothing read or written without
// HOME, and the command line's directory.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "latview_session.h"
#include "recipview/settings.h"

namespace {

namespace fs = std::filesystem;
namespace lv = bremtok::latview;
using latview_test::Session;
using latview_test::Write_Text;

std::string Read_File(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LatviewSettings, LastDirectoryLines)
{
    const std::vector<std::string> lines = {
        "! LastDirectory = /comment",
        "",
        "  LASTDIRECTORY = /first",
        "LastD=/second=with=signs",
        "lastX = /not a key",
        "lastdirectory =",
        "  lastdirec",
    };
    std::vector<std::string> notes;
    EXPECT_EQ(lv::Last_Directories(lines, "latv.set", &notes), (std::vector<std::string>{"/first", "/second=with=signs", ""}));
    EXPECT_EQ(notes, std::vector<std::string>{"latv.set, line 7: \"lastdirec\" has no \"=\" and no value: the line is not read"});
}

// The start reads latv.set through the reading layer and never refuses it: a file of no text
// keeps the start's folder and says so; a whole file without its last line end is read, with
// the warning.
TEST(LatviewSettings, AFileOfNoTextOrWithoutItsLastLineEndIsToldAtTheStart)
{
    Session session("latview_settings_layer", false);
    const fs::path a = session.Work() / "a";
    fs::create_directories(a);
    fs::create_directories(session.Home() / ".bks");
    const fs::path file = session.Home() / ".bks" / "latv.set";
    Write_Text(file, "! Last Working Directory \n  LastDirectory = " + a.string());
    lv::Read_Settings();
    EXPECT_EQ(fs::current_path(), a);
    EXPECT_EQ(lv::Settings_Notes(), file.string() + ", line 2 has no line end: read as written (a file cut there would end on a shorter value)");
    fs::current_path(session.Work());
    Write_Text(file, std::string("! Last\n\x01\x02 LastDirectory = ", 26) + a.string() + "\n");
    lv::Read_Settings();
    EXPECT_EQ(fs::current_path(), session.Work());
    EXPECT_EQ(lv::Settings_Notes(), "The file " + file.string() + " is not a text file (line 2 holds the byte 0x01, of no text): none of its "
                                    "lines is read\nThe settings of these lines keep their defaults.");
}

TEST(LatviewSettings, ReadEntersTheLastDirectoryAndWriteRecordsTheWorkingOne)
{
    Session session("latview_settings", false);
    // b lies deeper than a settings line of 80 characters reaches, wherever the tests run.
    const fs::path a = session.Work() / "a", b = session.Work() / std::string(90, 'b');
    fs::create_directories(a);
    fs::create_directories(b);
    fs::create_directories(session.Home() / ".bks");
    Write_Text(session.Home() / ".bks" / "latv.set",
               "! Last Working Directory \n  LastDirectory = " + a.string() + "\n  lastd = " + b.string() + "\n  lastd = /no/such/dir\n");
    lv::Read_Settings();
    EXPECT_EQ(fs::current_path(), b) << "an unusable directory leaves the last one entered";
    EXPECT_EQ(lv::Run().Last_Directory, "/no/such/dir");
    EXPECT_EQ(lv::Run().Start_Directory, session.Work().string());

    fs::current_path(a);
    fs::remove_all(session.Home() / ".bks");
    lv::Write_Settings();
    EXPECT_EQ(Read_File(session.Home() / ".bks" / "latv.set"),
              "! Last Working Directory \n  LastDirectory = " + a.string() + "\n   \n");
    EXPECT_EQ(fs::current_path(), session.Work()) << "back in the start directory";
}

TEST(LatviewSettings, AHomeDeeperThanItsOldFieldKeepsTheFileInIt)
{
    // HOME was taken to 150 characters: a deeper one put latv.set under a cut name elsewhere.
    Session session("latview_settings_deep_home", false);
    const fs::path home = session.Work() / std::string(150, 'h') / "u", there = session.Work() / "there";
    fs::create_directories(home);
    fs::create_directories(there);
    setenv("HOME", home.c_str(), 1);
    fs::current_path(there);
    lv::Write_Settings();
    EXPECT_EQ(Read_File(home / ".bks" / "latv.set"), "! Last Working Directory \n  LastDirectory = " + there.string() + "\n   \n");
    fs::current_path(session.Work());
    lv::Read_Settings();
    EXPECT_EQ(fs::current_path(), there);
    fs::current_path(session.Work());
}

TEST(LatviewSettings, WithoutHomeNothingIsReadOrWritten)
{
    Session session("latview_settings_nohome", false);
    unsetenv("HOME");
    lv::Read_Settings();
    EXPECT_EQ(lv::Run().Settings_Path, "");
    lv::Write_Settings();
    EXPECT_FALSE(fs::exists("/.bks/latv.set"));
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    EXPECT_EQ(fs::current_path(), session.Work());
}

TEST(LatviewSettings, TheCommandLineSetsOnlyTheDirectory)
{
    Session session("latview_command_line", false);
    fs::create_directories(session.Work() / "data");
    Write_Text(session.Work() / "data" / "job.kvf", "CELL 5 5 5 90 90 90\n");
    struct Case {
        std::string word, file;
        fs::path directory;
    };
    for (const Case& c : {Case{"job.kvf", "job.kvf", session.Work()}, Case{"data/job.kvf", "job.kvf", session.Work() / "data"}}) {
        fs::current_path(session.Work());
        std::string program = "Latview", word = c.word;
        char* argv[] = {program.data(), word.data()};
        kit::WInitialise(2, argv);
        lv::Read_Command_Line();
        EXPECT_EQ(fs::current_path(), c.directory) << c.word;
        EXPECT_EQ(lv::Run().Command_File, c.file);
        EXPECT_TRUE(lv::Model().Input_File_Name.empty()) << "the file is not opened";
    }
    kit::WInitialise();
}

}  // namespace
