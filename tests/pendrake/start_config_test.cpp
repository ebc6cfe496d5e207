// The start-up configuration: each system's defaults and the preferences file's name, the
// directories read from tvk.set, pendrake.dir and bremtok.dir (with their reading rules), the
// settings directory made under HOME, HOME unset reported, and the recent-files items.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/work_dir.h"
#include "halvane/base/program.h"
#include "kit/model.h"
#include "pendrake_session.h"
#include "plotter/core/start_config.h"

namespace {

using namespace pendrake_test;
namespace fs = std::filesystem;
namespace res = bremtok::resources::pendrake;

// Checks how the shared start-up configuration is filled and what is read into it.
// Configure_For_System sets the defaults for a system, Init_Directories then finds the suite and
// settings directories and reads the files kept there, and Update_Recent_Files_Menu carries the
// recent files into the menu. The configuration, the current directory and the environment belong
// to the whole process, so the directory fixture sets them up before each test and puts the
// directory and HOME back afterwards.
TEST(Pendrake_Start_Config, EachSystemsDefaults)
{
    Session s;
    struct Case {
        int os;
        const char *tag, *file_manager, *pdf, *editor, *prefix;
        char sep;
    } cases[] = {
        {kit::Os_Linux, "LINU", "xdg-open", "xdg-open", "Lodsen", "xterm -e", '/'},
        {kit::Os_Mac, "MACO", "open .", "open -a acroread", "Lodsen", "xterm -e", '/'},
        {kit::Os_Windows, "WIND", "explorer.exe", "", "lodsen.exe", "cmd /t:0e /c", '\\'},
    };
    for (const Case& c : cases) {
        pd::Configure_For_System(c.os);
        const pd::Start_Config_Type& k = pd::Start_Config();
        EXPECT_EQ(k.OS_Tag, c.tag);
        EXPECT_EQ(k.Separator, c.sep);
        EXPECT_EQ(k.File_Manager, c.file_manager);
        EXPECT_EQ(k.PDF_Reader, c.pdf);
        EXPECT_EQ(k.Control_Editor, c.editor);
        EXPECT_EQ(k.Prefix, c.prefix);
        // Expected on all three systems, not on Windows alone.
        EXPECT_EQ(k.Line_End.str(), "\r\n");
        EXPECT_EQ(k.Preferences_File, "pdrk050.set");
        EXPECT_EQ(k.Recent_List_File, "pendrake.mlf");
        // A lone dash marks an unused slot, which the menu shows as <Empty>.
        EXPECT_EQ(k.Recent_Files[4], "-");
        EXPECT_EQ(k.Window_Width, 800);
        // Three values packed one per byte: 130 * 65536 + 200 * 256 + 130 = 8571010.
        EXPECT_EQ(k.Colour_1, (130 << 16) | (200 << 8) | 130);
        EXPECT_EQ(k.Program_Name, "Pendrake-2006");
        EXPECT_FALSE(k.Start_Directory.blank());
    }
}

TEST(Pendrake_Start_Config, UnknownSystemStops)
{
    Session s;
    // 0 is none of the three known systems. The message box comes before the stop, and the tag can
    // still be read after the exception.
    EXPECT_THROW(pd::Configure_For_System(0), halvane::program::Program_Stop);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text, "Fault: Unknown Operating System");
    EXPECT_EQ(pd::Start_Config().OS_Tag, "UNKN");
}

class Pendrake_Directories : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = bremtok_test::Fresh_Dir("pendrake_start", ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "suite");
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "work");
        fs::create_directories(root_ / "data");
        old_ = fs::current_path();
        fs::current_path(root_ / "work");
        // Copied into a string because the setenv below may invalidate the pointer that getenv
        // returned.
        old_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("BREMTOK", (root_ / "suite").c_str(), 1);
        setenv("HOME", (root_ / "home").c_str(), 1);
        pd::Configure_For_System(kit::Os_Linux);
        // Blanked after configuring, so that Init_Directories has to find the suite through
        // BREMTOK.
        pd::Start_Config().Suite_Directory = "";
    }
    void TearDown() override
    {
        fs::current_path(old_);
        unsetenv("BREMTOK");
        setenv("HOME", old_home_.c_str(), 1);
    }
    fs::path Bks() const { return root_ / "home" / ".bks"; }
    // SetUp makes home but not .bks inside it, so a test that puts no file starts without a
    // settings directory.
    void Put(const std::string& name, const std::string& content) { bremtok_test::Write_File(Bks() / name, content); }
    std::string Data() const { return (root_ / "data").string(); }

    Session session_;
    fs::path root_, old_;
    std::string old_home_;
};

TEST_F(Pendrake_Directories, WithoutASuiteDirectoryNoFileIsRead)
{
    // A usable file is in place, so an empty Last_Directory shows that it was not read, not that
    // it was absent.
    Put("pendrake.dir", Data() + "\n");
    setenv("BREMTOK", (root_ / "missing").c_str(), 1);
    pd::Init_Directories();
    EXPECT_TRUE(pd::Start_Config().Suite_Directory.blank());
    EXPECT_TRUE(pd::Start_Config().Last_Directory.empty());
    EXPECT_EQ(fs::current_path(), root_ / "work");
}

TEST_F(Pendrake_Directories, SettingsDirectoryMadeUnderHomeAndUsedAgain)
{
    pd::Init_Directories();
    EXPECT_TRUE(fs::is_directory(Bks()));
    EXPECT_EQ(pd::Start_Config().Settings_Directory, Bks().string());
    // The second call meets the directory made by the first and must accept it.
    pd::Init_Directories();
    EXPECT_EQ(pd::Start_Config().Settings_Directory, Bks().string());
}

TEST_F(Pendrake_Directories, HomeUnsetIsReportedAndNoSettingsDirectoryUsed)
{
    unsetenv("HOME");
    Put("pendrake.dir", Data() + "\n");
    // If an unset HOME were taken as an empty path, a relative .bks would be found here in the
    // current directory.
    fs::create_directories(root_ / "work" / ".bks");
    pd::Init_Directories();
    setenv("HOME", (root_ / "home").c_str(), 1);
    EXPECT_TRUE(pd::Start_Config().Settings_Directory.blank());
    EXPECT_TRUE(pd::Start_Config().Last_Directory.empty());
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text, "HOME is not set: no settings directory is used");
    EXPECT_FALSE(fs::exists("/.bks/pendrake.dir"));
}

TEST_F(Pendrake_Directories, TvkSetsLastDirectoryByItsFirstLastdLine)
{
    // The third line must win: the one starting with an exclamation mark is passed over, letter
    // case and blanks around key and value do not matter, and the later LASTD line does not
    // replace it.
    Put("tvk.set", "! LastDirectory=/nowhere\n\n   lastdirectory =   " + Data() + "\nLASTD=/elsewhere\n");
    // Must stay unused, since tvk.set already gives a directory.
    Put("pendrake.dir", "/not/read\n");
    pd::Init_Directories();
    EXPECT_EQ(pd::Start_Config().Last_Directory, Data());
    EXPECT_EQ(fs::current_path(), root_ / "data");
}

TEST_F(Pendrake_Directories, PendrakeDirWithoutTvkSet)
{
    // Only the first line counts as the directory.
    Put("pendrake.dir", Data() + "\nsecond line\n");
    pd::Init_Directories();
    EXPECT_EQ(pd::Start_Config().Last_Directory, Data());
    EXPECT_EQ(fs::current_path(), root_ / "data");
}

TEST_F(Pendrake_Directories, BremtokDirJoinRule)
{
    // The first line is a directory and the second a file, both trimmed and then joined: /jobs/
    // and job.pcr give /jobs/job.pcr. An absolute second line stands alone, and a blank or absent
    // one gives no file at all. The test creates none of these paths, so the result does not
    // depend on their existence.
    struct Case {
        std::string content, last;
    } cases[] = {
        {"/jobs/\njob.pcr\n", "/jobs/job.pcr"},
        {"  /jobs/  \n  job.pcr  \n", "/jobs/job.pcr"},
        {"/jobs/\n/other/job.pcr\n", "/other/job.pcr"},
        {"/jobs/\n   \n", ""},
        {"/jobs/\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Each round overwrites the same file. The fourth case follows one that set
        // /other/job.pcr, so its empty result also shows that an old value is cleared.
        Put("bremtok.dir", c.content);
        pd::Init_Directories();
        EXPECT_EQ(pd::Start_Config().Last_Control_File, c.last) << c.content;
    }
}

TEST(Pendrake_Start_Config, RecentFilesMenu)
{
    Session s;
    pd::Configure_For_System(kit::Os_Linux);
    pd::Update_Recent_Files_Menu();
    for (int i = 0; i < 5; ++i) {
        // Slots count from 0 and labels from 1, so slot 4 reads "5. <Empty>" and is disabled.
        EXPECT_EQ(kit::Menu_Text(res::Cmd_Recent_File[i]), std::to_string(i + 1) + ". <Empty>");
        EXPECT_EQ(kit::WMenuGetState(res::Cmd_Recent_File[i], kit::Item_Enabled), 0);
    }
    // Changing the list is followed by another update, which must both relabel the second item and
    // enable it.
    pd::Start_Config().Recent_Files[1] = "/data/pbso4.prf";
    pd::Update_Recent_Files_Menu();
    EXPECT_EQ(kit::Menu_Text(res::Cmd_Recent_File[1]), "2. /data/pbso4.prf");
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Recent_File[1], kit::Item_Enabled), 1);
}

}  // namespace
