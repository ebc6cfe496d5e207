// Pendrake's start-up on its command line: the preferences boxes, the main window's title and
// size from the arguments, the command-line file by its extension; and the loop's routing of the
// editor window's close box.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "halvane/base/program.h"
#include "kit/model.h"
#include "plotter/core/file_choice.h"
#include "plotter/core/main_program.h"
#include "plotter/core/preferences_file.h"
#include "plotter/plot/quick_view.h"
#include "resources/pendrake/file_dialogs.h"
#include "resources/pendrake/preferences_dialogs.h"
#include "resources/pendrake/quick_view_dialogs.h"
#include "resources/pendrake/window_commands.h"
#include "resources/pendrake/menu_30001.h"
#include "user_session.h"
#include "window_session.h"

namespace {

using namespace pendrake_test;

const std::string No_Preferences =
    "WARNING: No preferences file.\rDefault preferences will be used\r"
    "Go to <Options> menu, click on <Preferences>\rand then on <Save global preferences>";

std::string Unread(const std::string& name)
{
    return "ERROR: Unknown Data File format\r" + name +
           ": Pendrake reads .prf, .pkl, .dat, .xys, .xy, .uxd, .xrdml, .csv, .xye and .udf files";
}

struct Start {
    std::vector<std::string> arguments;
    int width, height;
    std::vector<std::string> boxes;  // after the preferences box
    int x = -1, y = -1;              // the window's place, -1 the system's
};

TEST(Pendrake_Main_Program, StartsWithTheSizeAndFileOfItsCommandLine)
{
    const Start starts[] = {
        {{}, 800, 500, {}},
        {{"noext", "1024", "768"}, 1024, 768, {Unread("noext")}},
        // An extension Pendrake does not read is said, with the file.
        {{"f.txt", "wide", "768"}, 800, 768, {Unread("f.txt")}},
        {{"f.txt", "1024"}, 800, 500, {Unread("f.txt")}},
        // Arguments 4 and 5 place it; words for the size keep the preferences'.
        {{"noext", "-", "-", "80", "150"}, 800, 500, {Unread("noext")}, 80, 150},
        {{"noext", "1024", "768", "80"}, 1024, 768, {Unread("noext")}},
        // Named files are opened by the file openers, whose messages name them.
        // "@" stands for the job's folder.
        {{"\"a b.XRDML\""}, 800, 500, {"ERROR in file: a b.XRDML\r The file @/a b.XRDML doesn't exist"}},
        {{"f.xy"}, 800, 500, {"ERROR in file: f.xy\r The file @/f.xy doesn't exist"}},
        {{"f.xye"}, 800, 500, {"ERROR in file: f.xye\r The file @/f.xye doesn't exist"}},
        {{"f.xyz"}, 800, 500, {Unread("f.xyz")}},
        {{"f.PKL"}, 800, 500, {"ERROR 00: File not found\rThe file @/f.PKL does not exist"}},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.arguments.empty() ? "" : s.arguments[0]);
        Window_Session w("start");
        setenv("HOME", w.Dir().c_str(), 1);
        kit::model::S().arguments = {"Pendrake"};
        for (const std::string& a : s.arguments) kit::model::S().arguments.push_back(a);
        pd::Start_Up();
        EXPECT_EQ(kit::model::S().windows[0].title, "Pendrake-2006 Version: 0.50-2012");
        EXPECT_EQ(kit::Window_Width(0), s.width);
        EXPECT_EQ(kit::Window_Height(0), s.height);
        EXPECT_EQ(std::pair(kit::model::S().windows[0].x, kit::model::S().windows[0].y), std::pair(s.x, s.y));
        EXPECT_EQ(pd::Main_Plot().mode, "none");
        ASSERT_FALSE(kit::script::Boxes().empty());
        EXPECT_EQ(kit::script::Boxes()[0].title, "Loading preferences file");
        EXPECT_EQ(kit::script::Boxes()[0].text, No_Preferences);
        std::vector<std::string> rest = kit::script::Box_Texts();
        rest.erase(rest.begin());
        std::vector<std::string> want = s.boxes;
        for (std::string& b : want)
            if (const auto at = b.find('@'); at != std::string::npos) b.replace(at, 1, (w.Dir() / "job").string());
        EXPECT_EQ(rest, want);
    }
}

// A .dat file and its format named by argument 6 (as Gransim starts Pendrake on its pattern):
// it opens in that format, no format box asked; a word that names no format is said, and the
// format then asked for (the box cancelled here).
TEST(Pendrake_Main_Program, TheSixthArgumentNamesTheDataFormat)
{
    for (const std::string format : {"FreeFormat", "freeformat", "Gransim"}) {
        SCOPED_TRACE(format);
        Window_Session w("format");
        setenv("HOME", w.Dir().c_str(), 1);
        std::ofstream(w.Dir() / "job" / "p.dat") << "! a free-format pattern\n   10.0   0.1   11.0\n"
                                                 << "  1 2 3 4 5 6 7 8\n  9 8 7 6 5 4 3 2\n  1 1 1\n";
        kit::model::S().arguments = {"Pendrake", "p.dat", "-", "-", "80", "150", format};
        const bool known = format != "Gransim";
        if (!known) kit::script::Answer(kit::Common_OK);  // the box that says so
        bool asked = false;
        pd::Set_File_Dialog_Steps([&asked](int shown) {
            asked = asked || shown == bremtok::resources::pendrake::Dialog_Data_Format;
            pendrake_test::Press(shown, kit::Common_Cancel);
        });
        pd::Start_Up();
        pd::Set_File_Dialog_Steps({});
        std::vector<std::string> rest = kit::script::Box_Texts();
        rest.erase(rest.begin());  // the preferences' box
        if (known) {
            EXPECT_TRUE(rest.empty()) << testing::PrintToString(rest);
            ASSERT_EQ(pd::Loaded().nperfiles, 1);
            EXPECT_EQ(pd::Loaded().Profiles[0].Num_Points, 11);
            EXPECT_FALSE(asked);
        } else {
            EXPECT_EQ(rest, std::vector<std::string>{"Unknown data format Gransim: it is asked for p.dat"});
            EXPECT_EQ(pd::Loaded().nperfiles, 0);
            EXPECT_TRUE(asked);
        }
    }
}

TEST(Pendrake_Main_Program, AnUnreadablePreferencesFileKeepsTheDefaultsAndSaysWhy)
{
    Window_Session w("preferences");
    setenv("HOME", w.Dir().c_str(), 1);
    std::filesystem::create_directories(w.Dir() / ".bks");
    std::ofstream(w.Dir() / ".bks" / "pdrk050.set") << "not a preferences file\n";
    kit::model::S().arguments = {"Pendrake"};
    pd::Start_Up();
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    const std::string text = kit::script::Boxes()[0].text;
    EXPECT_EQ(text.substr(0, 33), "ERROR: loading preferences file.\r");
    EXPECT_EQ(text.substr(text.size() - 33), "\rDefault preferences will be used");
    EXPECT_EQ(pd::Preferences().Win_Width, 800);
}

// A damaged colour of the preferences file keeps its default, and the start says which line
// and word (the line was passed over without a word before); the other lines are read.
TEST(Pendrake_Main_Program, ADamagedLineOfThePreferencesKeepsItsDefaultAndTheStartSaysSo)
{
    Window_Session w("preferences_damaged");
    setenv("HOME", w.Dir().c_str(), 1);
    std::filesystem::create_directories(w.Dir() / ".bks");
    const std::string file = (w.Dir() / ".bks" / "pdrk050.set").string();
    std::ifstream in(std::string(BREMTOK_SOURCE) + "/tests/damage/fixtures/pendrake_preferences/pdrk050.set");
    std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::string line_46 = "  14079702  13303807  15413810   3289835";
    text.replace(text.find(line_46), line_46.size(), "  14079702  13303807  1541381O   3289835");
    std::ofstream(file) << text;
    kit::model::S().arguments = {"Pendrake"};
    pd::Start_Up();
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text, "WARNING: loading preferences file.\r" + file +
                                                ", line 46, item 3 (minimum-Z colour): \"1541381O\" is not a number\n"
                                                "The settings of these lines keep their defaults.");
    EXPECT_EQ(pd::Preferences().Win_Width, 1234);
    EXPECT_EQ(pd::Preferences().QV_Excluded_Colour, 3);
}

// The close box ends the program through its shut-down, as the loop gives it.
void Close_Main_Window()
{
    EXPECT_THROW(pd::Route_Message(kit::Close_Request, kit::Message{.win = 0}), halvane::program::Program_Stop);
    kit::script::Reset();
}

// Pendrake started bare, its home the session's folder; the path of its global preferences file.
std::filesystem::path Start_At_Home(Window_Session& w)
{
    setenv("HOME", w.Dir().c_str(), 1);
    kit::model::S().arguments = {"Pendrake"};
    pd::Start_Up();
    return w.Dir() / ".bks" / "pdrk050.set";
}

TEST(Pendrake_Main_Program, TheNoPreferencesBoxComesOnceAndTheCloseBoxWritesTheFile)
{
    Window_Session w("once");
    const std::filesystem::path file = Start_At_Home(w);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{No_Preferences});
    Close_Main_Window();
    ASSERT_TRUE(std::filesystem::exists(file));
    // The next start reads it and says nothing; its close leaves the file as it is.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const auto written = std::filesystem::last_write_time(file);
    kit::model::S().arguments = {"Pendrake"};
    pd::Start_Up();
    EXPECT_TRUE(kit::script::Boxes().empty());
    Close_Main_Window();
    EXPECT_EQ(std::filesystem::last_write_time(file), written);
}

// Pendrakes started one after another on patterns (as Gransim starts them), the first still
// open: only the first warns, having written the defaults it uses, which read back whole.
TEST(Pendrake_Main_Program, ASecondStartWhileTheFirstIsOpenDoesNotWarn)
{
    Window_Session w("second");
    const std::filesystem::path file = Start_At_Home(w);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{No_Preferences});
    ASSERT_TRUE(std::filesystem::exists(file));
    int status = -1;
    std::string message(200, ' ');
    pd::Read_Preferences(file.string(), status, message);
    EXPECT_EQ(status, 0) << message;
    kit::script::Reset();
    Start_At_Home(w);
    EXPECT_TRUE(kit::script::Boxes().empty());
}

TEST(Pendrake_Main_Program, PreferencesSavedDuringASessionWithoutAFileAreNotOverwrittenAtTheClose)
{
    Window_Session w("saved");
    setenv("HOME", w.Dir().c_str(), 1);
    const std::filesystem::path file = w.Dir() / ".bks" / "pdrk050.set";
    kit::Register_Dialogs(bremtok::resources::pendrake::Preferences_Dialogs);
    kit::model::S().arguments = {"Pendrake"};
    pd::Start_Up();
    // Options/Preferences, "Save global preferences", Exit.
    Press(bremtok::resources::pendrake::Dialog_Preferences, bremtok::resources::pendrake::Pref_Save_Global);
    Press(bremtok::resources::pendrake::Dialog_Preferences, bremtok::resources::pendrake::Pref_Exit);
    pd::Route_Message(kit::Menu_Select, kit::Message{.value1 = bremtok::resources::pendrake::Cmd_Preferences});
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const auto saved = std::filesystem::last_write_time(file);
    Close_Main_Window();
    EXPECT_EQ(std::filesystem::last_write_time(file), saved);
}

TEST(Pendrake_Main_Program, TheLoopClosesTheEditorWindowOnItsCloseBox)
{
    Window_Session w("editor");
    pd::Open_Editor_Window({});
    const int editor = pd::Editor_Window();
    ASSERT_TRUE(kit::Window_Is_Open(editor));
    EXPECT_EQ(kit::model::S().windows[editor].title, "Pendrake text editor");
    pd::Route_Message(kit::Close_Request, kit::Message{.win = editor});
    EXPECT_FALSE(kit::Window_Is_Open(editor));
    EXPECT_TRUE(kit::Window_Is_Open(0));
    // File/Quick View PRF opens in the editor's number; its tool bar's Close is its own, not the
    // editor's loop's.
    pd::Route_Message(kit::Menu_Select, kit::Message{.value1 = bremtok::resources::pendrake::Cmd_Quick_View});
    const int quick = pd::Quick_View().qv_window;
    ASSERT_EQ(quick, editor);
    ASSERT_TRUE(kit::Window_Is_Open(quick));
    pd::Route_Message(kit::Menu_Select, kit::Message{.win = quick, .value1 = bremtok::resources::pendrake::Cmd_QV_Close});
    EXPECT_FALSE(kit::Window_Is_Open(quick));
    EXPECT_FALSE(pd::Quick_View().qv_open);
}

// A menu command whose file selector is given the answer.
void Menu_Answered(int command, const std::string& answer)
{
    kit::script::Answer(kit::Common_OK, answer);
    Menu(command);
}

// A folder of the session, two names of the given lengths deep, holding a small XY pattern under
// each name given.
std::filesystem::path Deep_Folder(const Window_Session& w, std::size_t first, std::size_t second,
                                  std::initializer_list<const char*> patterns)
{
    const std::filesystem::path deep = w.Dir() / std::string(first, 'd') / std::string(second, 'e');
    std::filesystem::create_directories(deep);
    for (const char* f : patterns) std::ofstream(deep / f) << Xy_Text({10, 10.5, 11, 11.5, 12});
    return deep;
}

// The files the launcher and the refinement program leave in the settings folder, as they write
// them: a working directory and a control file deeper than the 132 characters a line of theirs
// was read to. Pendrake starts in that folder, and Lodsen from its menu gets the whole file.
TEST(Pendrake_Main_Program, ADeepFolderAndControlFileOfTheOtherProgramsReadWhole)
{
    namespace fs = std::filesystem;
    Window_Session w("deep_start");
    const fs::path home = w.Dir() / "home", deep = Deep_Folder(w, 150, 40, {});
    fs::create_directories(home / ".bks");
    const std::string control = (deep / "job.pcr").string();
    std::ofstream(control) << "x\n";
    std::ofstream(home / ".bks" / "tvk.set") << "! Last Working Directory\n  LastDirectory = " << deep.string() << "\n \n";
    std::ofstream(home / ".bks" / "bremtok.dir") << deep.string() << "/\n" << control << "\n";
    setenv("HOME", home.c_str(), 1);
    kit::model::S().arguments = {"Pendrake"};
    pd::Start_Up();
    EXPECT_EQ(fs::current_path(), deep);
    Menu(bremtok::resources::pendrake::Cmd_Run_Lodsen);
    EXPECT_EQ(w.Starts_After(1), std::vector<std::string>{w.Suite("Lodsen") + "|" + control});
}

// A pattern opened in a start folder deeper than the 200 characters the recent-files list and
// its entries held, the home there too (its name was taken to 200): the list and the preferences
// are written where the next start reads them, and the list's entry opens the same file again.
TEST(Pendrake_Main_Program, TheRecentFilesOfADeepFolderComeBackWhole)
{
    namespace fs = std::filesystem;
    namespace res = bremtok::resources::pendrake;
    Window_Session w("deep_recent");
    const fs::path deep = Deep_Folder(w, 150, 60, {"scan.xy"});
    const std::string pattern = (deep / "scan.xy").string();
    fs::current_path(deep);
    const auto start = [&deep] {
        setenv("HOME", deep.c_str(), 1);
        kit::model::S().arguments = {"Pendrake"};
        pd::Start_Up();
    };
    start();
    Menu_Answered(res::Cmd_Open_Pattern, pattern);
    Close_Main_Window();
    EXPECT_TRUE(fs::exists(deep / ".bks" / "pendrake.mlf"));
    EXPECT_FALSE(fs::exists(deep / "pendrake.mlf")) << "the working folder keeps no settings";
    EXPECT_TRUE(fs::exists(deep / ".bks" / "pdrk050.set"));
    start();
    EXPECT_EQ(kit::Menu_Text(res::Cmd_Recent_File[0]), "1. " + pattern);
    Menu(res::Cmd_Recent_File[0]);
    EXPECT_TRUE(kit::script::Boxes().empty()) << kit::script::Boxes()[0].text;
    EXPECT_EQ(Name_Of(1), "scan.xy");
    Close_Main_Window();
}

// A pattern and a profile file named on the command line by their bare names: the recent-files
// list holds them whole, and its entries open them again from another folder.
TEST(Pendrake_Main_Program, FilesOfTheCommandLineAreRecentWithTheirFolder)
{
    namespace fs = std::filesystem;
    namespace res = bremtok::resources::pendrake;
    Window_Session w("recent_command_line");
    const fs::path data = w.Dir() / "data", elsewhere = w.Dir() / "elsewhere";
    fs::create_directories(data);
    fs::create_directories(elsewhere);
    std::ofstream(data / "scan.xy") << Xy_Text({10, 10.5, 11, 11.5, 12});
    fs::copy_file(std::string(BREMTOK_SOURCE) + "/tests/pendrake/fixtures/prf/pbso4_prf3.prf", data / "pbso4.prf");
    for (const char* name : {"scan.xy", "pbso4.prf"}) {
        SCOPED_TRACE(name);
        fs::current_path(data);
        setenv("HOME", w.Dir().c_str(), 1);
        kit::model::S().arguments = {"Pendrake", name};
        pd::Start_Up();
        ASSERT_EQ(pd::Loaded().nperfiles, 1);
        const std::string whole = (data / name).string();
        EXPECT_EQ(pd::Start_Config().Recent_Files[0], whole);
        EXPECT_EQ(kit::Menu_Text(res::Cmd_Recent_File[0]), "1. " + whole);
        fs::current_path(elsewhere);
        // A profile file takes the place of the one shown, when the user says so.
        const bool prf = fs::path(name).extension() == ".prf";
        if (prf) kit::script::Answer(kit::Common_Yes);
        const std::size_t boxes = kit::script::Boxes().size();
        Menu(res::Cmd_Recent_File[0]);
        ASSERT_EQ(kit::script::Boxes().size(), boxes + (prf ? 1 : 0)) << kit::script::Box_Texts().back();
        EXPECT_EQ(pd::Loaded().nperfiles, prf ? 1 : 2);
        EXPECT_EQ(Name_Of(pd::Loaded().nperfiles), name);
        Close_Main_Window();
    }
}

// Patterns of a folder deeper than the 250 characters a profile's folder and the 256 a buffer
// file's line held: File/Save Buffer writes their whole names, and File/Open Buffer in the next
// start opens both again.
TEST(Pendrake_Main_Program, ABufferOfPatternsInADeepFolderIsSavedAndOpenedWhole)
{
    namespace fs = std::filesystem;
    namespace res = bremtok::resources::pendrake;
    Window_Session w("deep_buffer");
    const fs::path deep = Deep_Folder(w, 200, 80, {"a.xy", "b.xy"});
    Start_At_Home(w);
    for (const char* f : {"a.xy", "b.xy"}) Menu_Answered(res::Cmd_Open_Pattern, (deep / f).string());
    Menu_Answered(res::Cmd_Save_Buffer, (deep / "run.buf").string());
    EXPECT_EQ(Text_Of((deep / "run.buf").string()), (deep / "a.xy").string() + "\n" + (deep / "b.xy").string() + "\n");
    Close_Main_Window();
    Start_At_Home(w);
    Choose_In(res::Dialog_Data_Format, 1010);
    Menu_Answered(res::Cmd_Open_Buffer, (deep / "run.buf").string());
    pd::Set_File_Dialog_Steps({});
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{});
    ASSERT_EQ(pd::Loaded().nperfiles, 2);
    EXPECT_EQ(Name_Of(2), "b.xy");
    EXPECT_EQ(pd::Loaded().Profile_Infos[1].Directory, deep.string());
    Close_Main_Window();
}

}  // namespace
