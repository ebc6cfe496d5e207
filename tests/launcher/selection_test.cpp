// The launcher's current file: a selector's name split at the last separator and the last dot,
// the type in upper case cut to 5, the folder made current, cancelling and clearing, and the
// File-menu kinds greyed by what the folder holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "launcher/main_window.h"
#include "launcher/selection.h"
#include "launcher_session.h"
#include "resources/tvk/menu_30001.h"

namespace {

namespace fs = std::filesystem;
using namespace bremtok::launcher;
using tvk_test::Launcher_Test;

struct Selected_Case {
    std::string name;
    char sep;
    bool taken;
    std::string dir, file, code, type;
};

TEST(Tvk_Selection, SelectedNamesSplitAtTheLastDot)
{
    Launcher_Test t("tvk_selection_names");
    const Selected_Case cases[] = {
        {"C:\\data\\run\\ab.pcr", '\\', true, "C:\\data\\run\\", "ab.pcr", "ab", "PCR"},
        {"/d/a.b.pcr", '/', true, "/d/", "a.b.pcr", "a.b", "PCR"},
        {"/d/x.vesta", '/', true, "/d/", "x.vesta", "x", "VESTA"},
        {"/d/x.abcdefg", '/', true, "/d/", "x.abcdefg", "x", "ABCDE"},
        {"/d/noext", '/', true, "/d/", "noext", "noext", ""},
        {"ab.pcr", '/', false, "", "", "", ""},
    };
    for (const Selected_Case& c : cases) {
        Launcher_State s;
        s.Path_Sep = c.sep;
        EXPECT_EQ(Take_Selected_File(s, c.name), c.taken) << c.name;
        EXPECT_EQ(s.Working_Dir, c.dir) << c.name;
        EXPECT_EQ(s.Current_File, c.file) << c.name;
        EXPECT_EQ(s.Current_Code, c.code) << c.name;
        EXPECT_EQ(s.Current_Type, c.type) << c.name;
    }
}

TEST(Tvk_Selection, SearchInputFilesTakesTheFileSavesAndCancelKeepsAll)
{
    Launcher_Test t("tvk_selection_search");
    const fs::path run = t.Root() / "run";
    fs::create_directories(run);
    Launcher_State& s = t.State();
    Open_Main_Window(s);
    kit::script::Answer(kit::Common_OK, (run / "my job.pcr").string());
    Dispatch_Command(s, bremtok::resources::tvk::Cmd_Search_Input_Files);
    EXPECT_EQ(fs::current_path(), run);
    // Field 2 shows it as a long folder is shown (the test folder's length is the machine's).
    EXPECT_EQ(kit::Status_Bar_Text(2), bremtok::launcher::Directory_Display(run.string() + "/"));
    EXPECT_EQ(kit::Status_Bar_Text(4), "my job");
    EXPECT_EQ(kit::Status_Bar_Text(6), "PCR");
    const std::string set = bremtok_test::Read_File(t.Root() / "home" / ".bks" / "tvk.set");
    EXPECT_NE(set.find("  LastDirectory = " + run.string() + "\n"), std::string::npos) << set;
    EXPECT_EQ(kit::script::Calls().back(), "select file Select Bremtok Suite Files");
    // Cancelled: nothing changes, not even the status bar.
    kit::script::Answer(kit::Exit_Cancelled);
    Select_Code_File(s);
    EXPECT_EQ(s.Current_Code, "my job");
    EXPECT_EQ(kit::Status_Bar_Text(4), "my job");
    // Cleared: code and type blank, folder and file kept.
    Clear_Code_File(s);
    EXPECT_EQ(s.Current_Code, "");
    EXPECT_EQ(s.Current_Type, "");
    EXPECT_EQ(s.Current_File, "my job.pcr");
    EXPECT_EQ(kit::Status_Bar_Text(4), "");
    EXPECT_EQ(kit::Status_Bar_Text(6), "");
}

TEST(Tvk_Selection, FileKindsFollowTheFolder)
{
    Launcher_Test t("tvk_selection_kinds");
    Open_Main_Window(t.State());
    std::set<int> items;
    for (const File_Kind_Item& k : File_Kind_Items) items.insert(k.item);
    EXPECT_EQ(items.size(), 37u);
    Update_File_Menus();
    for (const File_Kind_Item& k : File_Kind_Items) EXPECT_EQ(kit::WMenuGetState(k.item, kit::Item_Enabled), 0) << k.pattern;
    bremtok_test::Write_File("ab.prf", "x\n");
    bremtok_test::Write_File("ab.tpcr", "x\n");
    Update_File_Menus();
    for (const File_Kind_Item& k : File_Kind_Items)
        EXPECT_EQ(kit::WMenuGetState(k.item, kit::Item_Enabled), k.item == 40052 || k.item == 40131 ? 1 : 0) << k.pattern;
}

}  // namespace
