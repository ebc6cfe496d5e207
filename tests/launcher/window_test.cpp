// The launcher's window on the headless kit: the command line, the status fields, the tool items,
// the tool bar and the message loop (the quit question, the editor window's close box, Exit).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/model.h"
#include "launcher/main_window.h"
#include "launcher/runner.h"
#include "launcher/selection.h"
#include "launcher_session.h"
#include "resources/tvk/menu_30001.h"
#include "resources/tvk/toolbar_30101.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::tvk;
using namespace bremtok::launcher;
using tvk_test::Launcher_Test;

// One row of the command-line table: the arguments without the program name, the separator put
// into the state, and the directory, file, code and type expected afterwards.
struct Command_Line_Case {
    std::vector<std::string> arguments;
    char sep;
    std::string dir;  // blank: the current directory
    std::string file, code, type;
};

// Runs Read_Command_Line on a fresh state for each row. One or two arguments name a file by the
// first of them; none or three leave the file, code and type blank and the directory as it was at
// the start.
TEST(Tvk_Window, CommandLineCases)
{
    Launcher_Test t("tvk_command_line");
    // The separator is added because Working_Dir is expected to end in one, which current_path()
    // leaves out.
    const std::string here = fs::current_path().string() + "/";
    const fs::path x = t.Root() / "data" / "x";
    fs::create_directories(x);
    // The name is split at its first dot, so "a.b.pcr" gives code "a" and type "b.pcr". The type
    // is cut to five characters: "vestafile" becomes "vesta". Letter case is kept.
    const Command_Line_Case cases[] = {
        {{"ab.pcr"}, '/', "", "ab.pcr", "ab", "pcr"},
        {{"a.b.pcr"}, '/', "", "a.b.pcr", "a", "b.pcr"},
        {{"x.vestafile", "ignored"}, '/', "", "x.vestafile", "x", "vesta"},
        {{"README"}, '/', "", "README", "README", ""},
        {{(x / "AB.Pcr").string()}, '/', x.string() + "/", "AB.Pcr", "AB", "Pcr"},
        {{"C:\\data\\x\\ab.pcr"}, '\\', "C:\\data\\x\\", "ab.pcr", "ab", "pcr"},
        {{"a.pcr", "b", "c"}, '/', "", "", "", ""},
        {{}, '/', "", "", "", ""},
    };
    for (const Command_Line_Case& c : cases) {
        // A row with a path moves the whole process to that folder, so each row has to start again
        // from the same one.
        fs::current_path(t.Root() / "work");
        Launcher_State s;
        s.Path_Sep = c.sep;
        // A leftover value, so that the check below proves the reading clears Data_File rather
        // than finding it blank already.
        s.Data_File = "old";
        Read_Command_Line(s, c.arguments);
        const std::string what = c.arguments.empty() ? "none" : c.arguments[0];
        EXPECT_EQ(s.Working_Dir, c.dir.empty() ? here : c.dir) << what;
        EXPECT_EQ(s.Current_File, c.file) << what;
        EXPECT_EQ(s.Current_Code, c.code) << what;
        EXPECT_EQ(s.Current_Type, c.type) << what;
        EXPECT_EQ(s.Data_File, "") << what;
        // Only rows with '/' and a folder of their own are expected to move the process; for the
        // backslash row the split text alone is checked.
        if (c.sep == '/' && !c.dir.empty()) {
            EXPECT_EQ(fs::current_path().string() + "/", c.dir) << what;
        }
    }
}

TEST(Tvk_Window, DirectoryFormAndDate)
{
    // 1 + 73 + 1 = 75 characters, the longest directory shown whole.
    const std::string d75 = "/" + std::string(73, 'a') + "/";
    ASSERT_EQ(d75.size(), 75u);
    EXPECT_EQ(Directory_Display(d75), d75);
    // One character more, 1 + 70 + 5 = 76, is enough to have the middle cut out.
    const std::string d76 = "/" + std::string(70, 'b') + "cdef/";
    ASSERT_EQ(d76.size(), 76u);
    // The first 5 characters, three dots and the last 67, from index 76 - 67 = 9 on, make 75
    // again. The end of the path, which tells folders apart best, stays readable.
    EXPECT_EQ(Directory_Display(d76), d76.substr(0, 5) + "..." + d76.substr(76 - 67));
    EXPECT_EQ(Directory_Display(d76).size(), 75u);
    // Day before month, each filled to two digits; the second date, with a day above 12, could not
    // pass with the two exchanged.
    EXPECT_EQ(Date_Text(2015, 6, 5), "05/06/2015");
    EXPECT_EQ(Date_Text(2026, 12, 29), "29/12/2026");
}

TEST(Tvk_Window, StatusFieldsToolBarAndOnTop)
{
    Launcher_Test t("tvk_window_status");
    Launcher_State& s = t.State();
    const std::string args[] = {"ab.pcr"};
    Read_Command_Line(s, args);
    // Only the exact spelling "onTop" keeps the window on top; "ontop" differs just in case and
    // must not. The same state opens the window three times, and the checks below look at the last
    // one.
    for (const char* behaviour : {"Expose", "ontop", "onTop"}) {
        s.Behaviour = behaviour;
        Open_Main_Window(s);
        EXPECT_EQ(kit::script::Main_On_Top(), s.Behaviour == "onTop") << behaviour;
    }
    const std::string fields[] = {"Working Directory:", Directory_Display(s.Working_Dir), "Code File:", "ab", "Type:", "pcr", "Date:"};
    // The kit counts the fields from 1 and the array from 0, hence f - 1.
    for (int f = 1; f <= 7; ++f) EXPECT_EQ(kit::Status_Bar_Text(f), fields[f - 1]) << f;
    // The eighth field holds the current date, so only its form is checked: ten characters as in
    // "05/06/2015", with a slash at index 2.
    EXPECT_EQ(kit::Status_Bar_Text(8).size(), 10u);
    EXPECT_EQ(kit::Status_Bar_Text(8)[2], '/');
    const auto& w = kit::model::S().windows[0];
    EXPECT_EQ(w.title, "Bremtok Suite ToolBar");
    EXPECT_EQ(w.x, 10);
    EXPECT_EQ(w.width, 1024);
    EXPECT_EQ(w.height, 1);
    // Every button a 32 x 32 picture and its tip; five separators.
    const std::vector<kit::script::Tool_Shown> bar = kit::script::Tool_Bar();
    // This has to stop the test on a mismatch, because the loop uses one index for both tables.
    ASSERT_EQ(bar.size(), std::size(res::Tool_Bar_30101));
    int separators = 0;
    for (std::size_t k = 0; k < bar.size(); ++k) {
        EXPECT_EQ(bar[k].command, res::Tool_Bar_30101[k].command);
        // Command 0 marks a separator, which has no picture to measure.
        if (bar[k].command == 0) {
            ++separators;
            continue;
        }
        EXPECT_EQ(bar[k].width, 32) << bar[k].command;
        EXPECT_EQ(bar[k].height, 32) << bar[k].command;
    }
    EXPECT_EQ(separators, 5);
    // The index counts separators as well as buttons. The two blanks after "Run" belong to the
    // text.
    EXPECT_EQ(bar[7].tip, "Run  propfind");
    EXPECT_EQ(bar[14].tip, "Run  Pendrake");
}

TEST(Tvk_Window, ToolItemsShowTheDefinedTools)
{
    Launcher_Test t("tvk_window_tools");
    Launcher_State& s = t.State();
    Open_Main_Window(s);
    const int items[] = {res::Cmd_Tool_1, res::Cmd_Tool_2, res::Cmd_Tool_3};
    // None, some and all of the three tools. The tools are filled in alike on every pass, so
    // Tool_Count alone decides what the menu shows.
    for (int count : {0, 1, 3}) {
        s.Tool_Count = count;
        s.Tools = {Tool_Type{"Plot", "mytool -p"}, Tool_Type{"Two", "mytool 2"}, Tool_Type{"Three", "mytool 3"}};
        Show_Tool_Items(s);
        for (int k = 0; k < 3; ++k) {
            // Items below the count are enabled and carry their tool's label; the rest are
            // disabled and get the placeholder text, even though s.Tools has an entry for them.
            EXPECT_EQ(kit::WMenuGetState(items[k], kit::Item_Enabled), k < count ? 1 : 0) << count << k;
            EXPECT_EQ(kit::Menu_Text(items[k]), k < count ? s.Tools[static_cast<std::size_t>(k)].Tool_Label
                                                          : std::string("---- Not Defined ----"));
        }
        // The submenu itself is enabled as soon as one tool is defined.
        EXPECT_EQ(kit::WMenuGetState(res::Popup_External_Programs, kit::Item_Enabled), count > 0 ? 1 : 0) << count;
    }
    // A tool's command is split into words, no shell.
    kit::script::Settle();
    // The last pass left three tools defined, so the first item stands for "mytool -p". The choice
    // is fetched and served by hand here, without running the event loop.
    kit::script::Choose_Menu(res::Cmd_Tool_1);
    int kind = 0;
    kit::Message m;
    ASSERT_TRUE(kit::WMessagePeek(kind, m));
    EXPECT_TRUE(Serve_Message(s, kind, m));
    EXPECT_EQ(t.Started_After(1), (std::vector<tvk_test::Argv>{{"mytool", "-p"}}));
}

TEST(Tvk_Window, CloseBoxAsksAndExitDoesNot)
{
    Launcher_Test t("tvk_window_loop");
    Launcher_State& s = t.State();
    Open_Main_Window(s);
    // No, then Yes to the quit question.
    kit::script::Answer(kit::Common_No);
    kit::script::Close_Window(0);
    kit::script::Answer(kit::Common_Yes);
    kit::script::Close_Window(0);
    Launcher_Event_Loop(s);
    const kit::script::Box_Shown question{kit::Box_Yes_No, kit::Icon_Question, 1,
                                          "Do you really want to quit the Bremtok Suite toolbar ?", "Exit"};
    // Two equal boxes prove that the first answer did not end the loop and that the question is
    // asked anew for each request.
    EXPECT_EQ(kit::script::Boxes(), (std::vector<kit::script::Box_Shown>{question, question}));
    // The editor window's close box closes it only; then Exit ends the loop without a question.
    kit::script::Reset();
    Open_Main_Window(s);
    s.Editor = "";
    bremtok_test::Write_File("ab.pcr", "COMM first\n");
    bremtok_test::Write_File("other.pcr", "COMM other\n");
    Edit_File(s, "ab.pcr");
    // Kept in a local because closing the window sets s.Edit_Window to -1. A real editor is above
    // 0, as 0 is the main window.
    const int editor = s.Edit_Window;
    ASSERT_GT(editor, 0);
    // With an editor already open, a second file does not replace its text: the window still holds
    // the first one.
    Edit_File(s, "other.pcr");
    EXPECT_EQ(kit::Edit_Text(editor), "COMM first\n");
    EXPECT_EQ(kit::model::S().windows[editor].title, "Bremtok Suite Editor");
    // Served before Exit. If closing the editor ended the program or asked the quit question, the
    // checks on the boxes and on the quit flag would show it.
    kit::script::Close_Window(editor);
    kit::script::Choose_Menu(res::Cmd_Exit);
    Launcher_Event_Loop(s);
    EXPECT_EQ(s.Edit_Window, -1);
    EXPECT_FALSE(kit::Window_Is_Open(editor));
    EXPECT_TRUE(kit::script::Boxes().empty());
    EXPECT_EQ(s.Quit_Requested, 1);
}

TEST(Tvk_Window, TheProgramSavesItsSettingsWhenItEnds)
{
    Launcher_Test t("tvk_window_main");
    fs::create_directories(t.Root() / "run");
    bremtok_test::Write_File(t.Root() / "run" / "ab.pcr", "COMM\n");
    // The spent script's close request, answered Yes.
    kit::script::Answer(kit::Common_Yes);
    const std::string file = (t.Root() / "run" / "ab.pcr").string();
    // Laid out as main() receives it: the closing null is not counted in the 2 passed below.
    // `file` has to outlive the call, since argv points into it.
    char* argv[] = {const_cast<char*>("tvk"), const_cast<char*>(file.c_str()), nullptr};
    Launcher_Main(2, argv);
    const std::string set = bremtok_test::Read_File(t.Root() / "home" / ".bks" / "tvk.set");
    // The line break is part of the search, so a longer path that merely begins with this folder
    // does not pass. The saved folder has no closing separator, unlike Working_Dir.
    EXPECT_NE(set.find("  LastDirectory = " + (t.Root() / "run").string() + "\n"), std::string::npos) << set;
    EXPECT_EQ(Launcher().Current_Code, "ab");
}

TEST(Tvk_Window, AFileNamedOnTheCommandLineAndItsFolderWinOverTheLastFolder)
{
    Launcher_Test t("tvk_window_start_folder");
    // One name is the beginning of the other, and both folders hold a nacl.pcr, so opening the
    // file in the wrong folder shows up only in the directory checks.
    const fs::path last = t.Root() / "w" / "nacl", named = t.Root() / "w" / "nacl2";
    for (const fs::path& d : {last, named}) {
        fs::create_directories(d);
        bremtok_test::Write_File(d / "nacl.pcr", "COMM\n");
    }
    // One start of the program: the folder it is started from, its arguments, and the folder it
    // has to work in and save.
    struct Start_Case {
        const char* name;
        fs::path from;
        std::vector<std::string> arguments;
        fs::path works_in;
    };
    const Start_Case cases[] = {
        {"a bare name in its folder", named, {"nacl.pcr"}, named},
        {"a folder below the start", t.Root() / "w", {"nacl2/nacl.pcr"}, named},
        {"a full name", t.Root() / "work", {(named / "nacl.pcr").string()}, named},
        {"no file", t.Root() / "work", {}, last},
        {"three arguments: no file", t.Root() / "work", {"nacl.pcr", "b", "c"}, last},
    };
    for (const Start_Case& c : cases) {
        // Written anew for each row, because the run before has saved its own folder there.
        bremtok_test::Write_File(t.Root() / "home" / ".bks" / "tvk.set", "  LastDirectory = " + last.string() + "\n");
        fs::current_path(c.from);
        kit::script::Reset();
        kit::script::Answer(kit::Common_Yes);
        std::vector<char*> argv = {const_cast<char*>("tvk")};
        // By reference on purpose: the pointers must lead into the strings of `cases`, which
        // outlive the call, and not into a copy that ends with each pass.
        for (const std::string& a : c.arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The closing null is left out of the count: one argument gives a vector of 3 and an argc
        // of 2.
        Launcher_Main(static_cast<int>(argv.size()) - 1, argv.data());
        // The process's directory and the state's copy of it are checked separately, as they must
        // agree.
        EXPECT_EQ(fs::current_path(), c.works_in) << c.name;
        EXPECT_EQ(Launcher().Working_Dir, c.works_in.string() + "/") << c.name;
        EXPECT_EQ(Launcher().Current_Code, c.arguments.size() == 1 ? "nacl" : "") << c.name;
        // The folder worked in is the one saved for the next start without a file.
        const std::string set = bremtok_test::Read_File(t.Root() / "home" / ".bks" / "tvk.set");
        EXPECT_NE(set.find("  LastDirectory = " + c.works_in.string() + "\n"), std::string::npos) << c.name;
    }
}

}  // namespace

namespace {

TEST(Tvk_Window, AFolderAndAHomeDeeperThanASettingsLineAreKeptWhole)
{
    Launcher_Test t("tvk_window_deep_folder");
    // Each deeper than the 250 characters a line of tvk.set held when read.
    const fs::path deep = t.Root() / std::string(200, 'd') / std::string(60, 'e');
    const fs::path home = t.Root() / std::string(200, 'h') / std::string(60, 'o');
    fs::create_directories(deep);
    fs::create_directories(home);
    // Replaces the home in use so far; it has to happen before the first run, which writes its
    // settings below it.
    setenv("HOME", home.c_str(), 1);
    bremtok_test::Write_File(deep / "ab.pcr", "COMM\n");
    // The first run starts on a file in the deep folder, the second without one from elsewhere.
    const std::string file = (deep / "ab.pcr").string();
    char* with_file[] = {const_cast<char*>("tvk"), const_cast<char*>(file.c_str()), nullptr};
    kit::script::Answer(kit::Common_Yes);
    Launcher_Main(2, with_file);
    const std::string set = bremtok_test::Read_File(home / ".bks" / "tvk.set");
    EXPECT_NE(set.find("  LastDirectory = " + deep.string() + "\n"), std::string::npos) << set;
    // Leaves the deep folder, so the second run can get back there only through the saved setting.
    fs::current_path(t.Root() / "work");
    kit::script::Reset();
    kit::script::Answer(kit::Common_Yes);
    char* without[] = {const_cast<char*>("tvk"), nullptr};
    Launcher_Main(1, without);
    EXPECT_EQ(fs::current_path(), deep);
    EXPECT_EQ(Launcher().Working_Dir, deep.string() + "/");
}

}  // namespace
