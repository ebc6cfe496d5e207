// quenmap.set read by its rules (a table of files and what they leave), written and read back,
// the last-directory files with the launcher's LastD first, help through the Browser command,
// the about box and the start screen's background.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "common/work_dir.h"
#include "halvane/base/suite_directory.h"
#include "kit/model.h"
#include "kit/script.h"
#include "quenmap_session.h"
#include "fourier/gui/main_window.h"
#include "resources/quenmap/dialogs.h"
#include "resources/quenmap/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace q = bremtok::quenmap;
namespace res = bremtok::resources::quenmap;
using quenmap_test::Session;

// The text must fit the width: the difference is unsigned, so a longer text would ask for a huge
// string and throw.
std::string Right(const std::string& t, std::size_t width) { return std::string(width - t.size(), ' ') + t; }

// The environment as it stands before a settings file is read, so a line that is refused or absent
// shows up as one of these default values.
q::Quenmap_Environment Started_Environment()
{
    q::Quenmap_Environment env;
    q::Set_Default_Levels(env);
    return env;
}

// One file's lines and what they must leave. Only levels 1 and 2 are looked at: the first shows
// that a line lands where it should, the second that a refused line still uses up its level.
struct Settings_Case {
    const char* name;
    std::vector<std::string> lines;
    int background, foreground, mode;
    int level_1_type, level_1_width, level_2_type;
    std::string browser;
    int palette_197;  // after the colours are applied
    std::string told = "";  // the notes of the lines that kept their values, one a line
};

TEST(Quenmap_Settings, FilesReadByTheirQuirks)
{
    // Expected contents of palette entry 197, the colour of level 1: a1 under mode 1 and also mode
    // 4, b1 under mode 2. Red is the low byte, so b1 is 68 + 256 x 120 + 65536 x 57 = 3766340.
    const int a1 = q::Pack_RGB(128, 255, 255), b1 = q::Pack_RGB(68, 120, 57);
    std::vector<std::string> user = {"!---- Background /Foreground ----!", "            16777215                   0",
                                     "!---- Levels ----!", "  3"};
    // With mode 3 a level line starts with its packed colour, ahead of type and width: 255 is pure
    // red. Only two of the 20 level lines are present, and the missing ones leave no note.
    user.emplace_back("            255    2    3");
    user.emplace_back("          65280    1    1");
    // A refused line is dropped whole, its good values too: "   255" alone leaves the background
    // at 0, and "    1 x" leaves level 1 at type 0, width 1, while the next line still goes to
    // level 2. Comment lines are passed over before the colours and the mode, but not once the
    // level lines begin. In modes 1 to 3 the next 20 lines belong to the levels whatever they
    // hold, so a browser line among them is not found.
    const Settings_Case cases[] = {
        // A line whose values do not all read keeps the values before it, and says so: a value left out,
        // a word where a value stands, a value past its range.
        {"a value left out is told, never read as 0", {"! c", "", "   255", "!", "  2"}, 0, 0, 2, 0, 1, 0, "", b1,
         "quenmap.set, line 3: \"255\" ends before item 2 (foreground colour)"},
        {"a word where a value stands", {"5 half", "1", "    1 x", "   -3    4"}, 0, 0, 1, 0, 1, -3, "", a1,
         "quenmap.set, line 1, item 2 (foreground colour): \"half\" is not a number\n"
         "quenmap.set, line 3, item 2 (line width): \"x\" is not a number"},
        {"a colour past three bytes", {"16777216 0"}, 0, 0, 1, 0, 1, 0, "", a1,
         "quenmap.set, line 1, item 1 (background colour): \"16777216\" is outside its range 0 to 16777215"},
        {"table B with level lines",
         {"!---- Background /Foreground ----!", "  1  2", "!---- Levels ----!", "  2", "    1    3", "    2    4"},
         1, 2, 2, 1, 3, 2, "", b1},
        {"a mode of two numbers is not taken", {"5 6", "2 3", "    1    3"}, 5, 6, 1, 1, 3, 0, "", a1,
         "quenmap.set, line 2, item 2: \"3\" stands past the 1 values the line holds"},
        {"mode 4: no level lines, palette kept", {"5 6", "4", "    1    3"}, 5, 6, 4, 0, 1, 0, "", a1},
        {"a comment among the level lines is its level's", {"5 6", "1", "! note", "    2    2"}, 5, 6, 1, 0, 1, 2, "", a1,
         "quenmap.set, line 3, item 1 (line type): \"!\" is not a number"},
        {"user colours", user, 16777215, 0, 3, 2, 3, 1, "", 255},
        {"the file ends after the colours", {"7 8"}, 7, 8, 1, 0, 1, 0, "", a1},
        {"browser after its comment, after =",
         {"1 2", "4", "!---- Browser for Linux version ----!", "  Browser = firefox --new-window   "}, 1, 2, 4, 0, 1, 0,
         "firefox --new-window", a1},
        {"the 20 level lines take the browser's lines too",
         {"1 2", "1", "!---- Browser for Linux version ----!", "  Browser = firefox"}, 1, 2, 1, 0, 1, 0, "", a1,
         "quenmap.set, line 3, item 1 (line type): \"!----\" is not a number\n"
         "quenmap.set, line 4, item 1 (line type): \"Browser\" is not a number"},
        {"browser without =, the first Brow line", {"1 2", "4", "! x", "Brows firefox", "Browser = other"}, 1, 2, 4, 0, 1, 0,
         "Brows firefox", a1},
    };
    for (const Settings_Case& c : cases) {
        SCOPED_TRACE(c.name);
        q::Quenmap_Environment env = Started_Environment();
        q::Apply_Settings_Lines(env, c.lines);
        // Entries 0, 120 and 197 are checked after this step, which turns the fields into palette
        // colours; it has to follow the lines so that it sees their values.
        q::Apply_Colours(env);
        EXPECT_EQ(env.Background_RGB, c.background);
        EXPECT_EQ(env.Foreground_RGB, c.foreground);
        EXPECT_EQ(env.Level_Colour_Mode, c.mode);
        EXPECT_EQ(env.Level_Style[1].Line_Type, c.level_1_type);
        EXPECT_EQ(env.Level_Style[1].Line_Width, c.level_1_width);
        EXPECT_EQ(env.Level_Style[2].Line_Type, c.level_2_type);
        // The style holds a palette index, not a colour: level k uses entry 196 + k, and a user
        // colour changes the entry's contents while the index stays.
        EXPECT_EQ(env.Level_Style[1].Colour, 197);
        EXPECT_EQ(env.Browser, c.browser);
        EXPECT_EQ(env.Palette[0], c.background);
        EXPECT_EQ(env.Palette[120], c.foreground);
        EXPECT_EQ(env.Palette[197], c.palette_197);
        std::string told;
        for (const std::string& note : env.Settings_Notes) told += (told.empty() ? "" : "\n") + note;
        EXPECT_EQ(told, c.told);
    }
}

TEST(Quenmap_Settings, WrittenWholeAndReadBackUnchanged)
{
    Session s("quenmap_settings_written");
    // Modes 1 to 3 write 20 level lines; mode 7 stands for those that write none.
    for (int mode : {1, 2, 3, 7}) {
        SCOPED_TRACE(mode);
        q::Environment() = Started_Environment();
        // A reference to the live environment, not a copy: it changes when the environment is
        // assigned anew below, which is why the expected values are kept in written.
        q::Quenmap_Environment& env = q::Environment();
        env.Background_RGB = q::Pack_RGB(10, 20, 30);
        env.Foreground_RGB = q::Pack_RGB(200, 100, 50);
        env.Level_Colour_Mode = mode;
        for (int i = 1; i <= q::Levels; ++i) {
            env.Level_Red[static_cast<std::size_t>(i)] = 10 * i;
            env.Level_Green[static_cast<std::size_t>(i)] = 255 - i;
            env.Level_Blue[static_cast<std::size_t>(i)] = i;
            env.Level_Style[static_cast<std::size_t>(i)].Line_Type = i % 3;
            env.Level_Style[static_cast<std::size_t>(i)].Line_Width = 1 + i % 2;
        }
        env.Browser = "my browser 'with words'";
        q::Write_Settings("QUENMAP");
        const std::string file = s.Home() + "/.bks/quenmap.set";
        const std::vector<std::string> lines = bremtok_test::Lines_Of(bremtok_test::Read_File(file));
        // Comment, colours, comment and mode make 4 lines, and 20 levels bring them to 24; the
        // browser's comment, its command and a closing blank line add 3.
        ASSERT_EQ(lines.size(), (mode <= 3 ? 24u : 4u) + 3u);
        // 10 + 256 x 20 + 65536 x 30 = 1971210, and 200 + 256 x 100 + 65536 x 50 = 3302600.
        EXPECT_EQ(lines[1], Right("1971210", 20) + Right("3302600", 20));
        EXPECT_EQ(lines[3], Right(std::to_string(mode), 3));
        if (mode == 3) { EXPECT_EQ(lines[4], Right(std::to_string(q::Pack_RGB(10, 254, 1)), 15) + Right("1", 5) + Right("2", 5)); }
        EXPECT_EQ(lines.back(), " ");
        // The words before the command take 12 columns, and a command shorter than 150 is padded
        // with blanks to that width.
        EXPECT_EQ(lines[lines.size() - 2].size(), 12u + 150u);
        q::Quenmap_Environment written = env;
        // A command longer than its line's old 150 columns, as a deep install gives, reads back whole.
        if (mode == 7) {
            // The command is 5 + 170 + 21 = 196 characters long.
            env.Browser = "/opt/" + std::string(170, 'b') + "/firefox --new-window";
            q::Write_Settings("QUENMAP");
            written = env;
        }
        q::Environment() = Started_Environment();
        // Read under another variable's name than it was written under: here both lead to the file
        // in HOME/.bks. The value of BREMTOK also ends up in Suite_Dir.
        q::Read_Settings("BREMTOK");
        const q::Quenmap_Environment& back = q::Environment();
        EXPECT_EQ(back.Background_RGB, written.Background_RGB);
        EXPECT_EQ(back.Foreground_RGB, written.Foreground_RGB);
        EXPECT_EQ(back.Level_Colour_Mode, mode);
        EXPECT_EQ(back.Browser, written.Browser);
        EXPECT_EQ(back.Suite_Dir, (s.Root() / "suite").string());
        for (int i = 1; i <= q::Levels && mode <= 3; ++i) {
            const auto l = static_cast<std::size_t>(i);
            EXPECT_EQ(back.Level_Style[l].Line_Type, written.Level_Style[l].Line_Type);
            EXPECT_EQ(back.Level_Style[l].Line_Width, written.Level_Style[l].Line_Width);
            if (mode == 3) { EXPECT_EQ(back.Palette[196 + l], q::Pack_RGB(10 * i, 255 - i, i)); }
        }
        EXPECT_EQ(fs::directory_iterator(s.Home() + "/.bks")->path().filename(), "quenmap.set");  // no temporary left
    }
}

TEST(Quenmap_Settings, FileNamesOnEachSystem)
{
    Session s("quenmap_settings_names");
    q::Quenmap_Environment env;
    EXPECT_EQ(q::Settings_File_Name(env, "QUENMAP"), s.Home() + "/.bks/quenmap.set");
    env.OS_Tag = "WIND";
    env.Path_Sep = '\\';
    EXPECT_EQ(q::Settings_File_Name(env, "QUENMAP"), "quenmap.set");  // QUENMAP unset: the bare name
    // With the WIND tag the file sits directly in the folder that the named variable gives, joined
    // with Path_Sep; HOME and .bks play no part.
    EXPECT_EQ(q::Settings_File_Name(env, "BREMTOK"), (s.Root() / "suite").string() + "\\quenmap.set");
    unsetenv("HOME");
    env.OS_Tag = "UNIX";
    EXPECT_EQ(q::Settings_File_Name(env, "QUENMAP"), std::nullopt);
}

TEST(Quenmap_Settings, AnUnwritableSettingsFileIsReported)
{
    Session s("quenmap_settings_unwritable");
    // A folder of that name blocks the file for a superuser too, where taking away write
    // permission would not.
    fs::create_directories(s.Home() + "/.bks/quenmap.set");  // a folder in the file's place
    q::Write_Settings("QUENMAP");
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_NE(kit::script::Boxes()[0].text.find("could not be written"), std::string::npos);
    unsetenv("HOME");
    q::Write_Settings("QUENMAP");
    EXPECT_EQ(kit::script::Boxes().size(), 2u);
}

// An @ in a line stands for the session's root, which is known only once the session exists.
struct Directory_Case {
    const char* name;
    std::vector<std::string> tvk;  // lines of HOME/.bks/tvk.set; "none": no such file
    std::vector<std::string> own;  // lines of HOME/.quenmap_dir; "none": no such file
    std::string expected;          // folder under the root made current; empty: unchanged
};

TEST(Quenmap_Settings, LastDirectoryCases)
{
    // The first LastD with a value wins, wherever it stands in its line: LastDirectory followed by
    // blanks is passed over, and "x LastD = @/a" is taken before LastD=@/b. Case counts, so
    // lastdirectory does not match. Once tvk.set exists the own file is no fallback, and in the
    // own file a blank first line ends the search.
    const Directory_Case cases[] = {
        {"neither file", {"none"}, {"none"}, ""},
        {"own file only", {"none"}, {"@/b"}, "b"},
        {"own file with a blank first line", {"none"}, {" ", "@/b"}, ""},
        {"tvk.set's first usable LastD", {"  LastDirectory =   ", "x LastD = @/a", "LastD=@/b"}, {"@/b"}, "a"},
        {"tvk.set without a usable LastD: the own file is not read", {"  lastdirectory = @/a", "Editor = x"}, {"@/b"}, ""},
    };
    for (const Directory_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(std::string("quenmap_lastdir_") + std::to_string(&c - cases));
        fs::create_directories(s.Root() / "a");
        fs::create_directories(s.Root() / "b");
        auto write = [&](const fs::path& file, const std::vector<std::string>& lines) {
            if (lines.size() == 1 && lines[0] == "none") return;
            std::string t;
            for (std::string l : lines) {
                if (const std::size_t at = l.find('@'); at != std::string::npos) l.replace(at, 1, s.Root().string());
                t += l + "\n";
            }
            quenmap_test::Write_Text(file, t);
        };
        write(s.Home() + "/.bks/tvk.set", c.tvk);
        write(s.Home() + "/.quenmap_dir", c.own);
        q::Last_Directory();
        EXPECT_EQ(fs::current_path(), c.expected.empty() ? s.Work() : s.Root() / c.expected);
        // The argument turns reading into saving, and it is accepted with its leading blanks. The
        // current folder goes to the own file even when tvk.set supplied it.
        q::Last_Directory("  Write");
        EXPECT_EQ(bremtok_test::Read_File(s.Home() + "/.quenmap_dir"), fs::current_path().string() + "\n");
        EXPECT_FALSE(fs::exists(s.Home() + "/.bks/.quenmap_dir"));
    }
}

// Help > Help and the "?" button open Quenmap's page of the suite's documents without a suite
// folder (BREMTOK unset, as the README runs it): in the kit's help window, in the settings'
// browser words, or in the help window after a box that names a browser that cannot start.
TEST(Quenmap_Settings, HelpOpensTheSuitesPageWithOrWithoutABrowser)
{
    Session s("quenmap_help");
    unsetenv("BREMTOK");
    const std::string page = halvane::suite::Find_Document("docs/programs/quenmap.md");
    ASSERT_FALSE(page.empty());
    const std::string log = (s.Root() / "argv.log").string();
    setenv("TVK_ARGV_LOG", log.c_str(), 1);
    const auto serve = [] {
        for (auto [k, m] = std::pair{0, kit::Message{}}; kit::WMessagePeek(k, m);) q::Serve_Message(k, m);
    };
    struct Case {
        const char* name;
        std::string browser;
        bool button;  // the "?" push button, else the menu item
        std::string argv, box;
    };
    const Case cases[] = {
        {"no browser: the help window", "", false, "", ""},
        {"the ? button", "", true, "", ""},
        {"the browser's words and the page", std::string(QUENMAP_ARGV_RECORDER) + " --new 'two words'", false,
         std::string(QUENMAP_ARGV_RECORDER) + "|--new|two words|" + page + "\n", ""},
        {"a browser that cannot start", "/nonexistent/browser", false, "", "The viewer /nonexistent/browser could not be started for " + page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::script::Reset();
        // A log left from an earlier case would satisfy the wait below before the new process has
        // written its line.
        fs::remove(log);
        q::Reset_Map_Model();
        // Start_Up reads the settings, so the case's browser is set after it; set before, it could
        // be overwritten.
        q::Start_Up(0, nullptr);
        q::Environment().Browser = c.browser;
        if (c.button) kit::script::Queue(kit::Push_Button, kit::Message{0, res::Button_Help});
        else kit::script::Choose_Menu(res::Cmd_Help);
        serve();
        if (!c.argv.empty()) {
            // The browser runs as a process of its own, so its line may come later than the served
            // message; the wait ends on a whole line.
            bremtok_test::Wait_For_Whole_Lines(log, 1);
            EXPECT_EQ(bremtok_test::Read_File(log), c.argv);
            EXPECT_TRUE(kit::script::Boxes().empty());
            continue;
        }
        EXPECT_EQ(kit::script::Calls().back(), "help " + page);
        if (c.box.empty()) EXPECT_TRUE(kit::script::Boxes().empty());
        else {
            ASSERT_EQ(kit::script::Boxes().size(), 1u);
            EXPECT_EQ(kit::script::Boxes()[0].text.substr(0, c.box.size()), c.box);
        }
    }
    unsetenv("TVK_ARGV_LOG");
}

TEST(Quenmap_Settings, ABrowserLongerThanTheOldLineIsWhatHelpRuns)
{
    // The settings lines were read to 150 columns: a browser in a deep folder lost its end.
    Session s("quenmap_long_browser");
    // The folder's name alone is 150 characters, so the whole command is past the old limit
    // whatever the root is.
    const fs::path folder = s.Root() / std::string(150, 'b');
    fs::create_directories(folder);
    // The link lets the recorder be started under the long path, and the first word of the log
    // then shows the path it was started with.
    fs::create_symlink(QUENMAP_ARGV_RECORDER, folder / "browser");
    const std::string log = (s.Root() / "argv.log").string();
    setenv("TVK_ARGV_LOG", log.c_str(), 1);
    // Mode 0 has no level lines; with mode 1 the browser's two lines would be taken for levels 1
    // and 2.
    quenmap_test::Write_Text(s.Home() + "/.bks/quenmap.set", "! x\n  0 65535\n!---- Levels ----!\n  0\n"
                                                             "!---- Browser for Linux version ----!\n  Browser = " +
                                                                 (folder / "browser").string() + " --new\n \n");
    q::Reset_Map_Model();
    q::Start_Up(0, nullptr);
    kit::script::Choose_Menu(res::Cmd_Help);
    for (auto [k, m] = std::pair{0, kit::Message{}}; kit::WMessagePeek(k, m);) q::Serve_Message(k, m);
    bremtok_test::Wait_For_Whole_Lines(log, 1);
    EXPECT_EQ(bremtok_test::Read_File(log),
              (folder / "browser").string() + "|--new|" + halvane::suite::Find_Document("docs/programs/quenmap.md") + "\n");
    EXPECT_TRUE(kit::script::Boxes().empty());
    unsetenv("TVK_ARGV_LOG");
}

TEST(Quenmap_Settings, StartUpReadsTheSettingsAndShowsTheStartScreen)
{
    Session s("quenmap_start_up");
    quenmap_test::Write_Text(s.Home() + "/.bks/quenmap.set", "! x\n  " + std::to_string(q::Pack_RGB(0, 128, 255)) + " 65535\n");
    q::Reset_Map_Model();
    q::Start_Up(0, nullptr);
    EXPECT_EQ(q::Environment().Palette[0], q::Pack_RGB(0, 128, 255));
    EXPECT_EQ(q::Environment().Palette[120], 65535);
    EXPECT_EQ(kit::Status_Bar_Text(3).substr(0, 6), "Date: ");
    // The arguments are year, month and day; the text puts the day first, with day and month
    // padded to two columns.
    EXPECT_EQ(q::Date_Text(2007, 3, 2), "Date:  2- 3-2007");
    q::Draw_Start_Screen();
    const auto& ops = kit::model::S().window_surfaces[0].ops;
    std::vector<std::string> texts;
    int background = -1;
    for (const auto& op : ops) {
        if (op.kind == kit::model::Draw_Op::Kind::Text) texts.push_back(op.text);
        if (op.kind == kit::model::Draw_Op::Kind::Clear) background = op.clear_colour;
    }
    // The packed palette value of (0, 128, 255) is 0xFF8000, red lowest, so the clear colour has
    // the outer bytes exchanged.
    EXPECT_EQ(background, 0x0080ff);  // the kit's colours are 0xRRGGBB
    EXPECT_EQ(texts, (std::vector<std::string>{"Quenmap Program 04.06", "A graphical tool for Fourier Maps",
                                               "(X-ray & Neutron Data)"}));
    q::Show_About();
    std::string version, date;
    kit::WDialogGetString(res::About_Version, version);
    kit::WDialogGetString(res::About_Date, date);
    EXPECT_EQ(version, "04.06");
    EXPECT_EQ(date, "March - 2007");
}

// A damaged line of quenmap.set keeps its default, and the start's box names the file, the line
// and the word (the colour was read as 0, the start screen went black without a word).
TEST(Quenmap_Settings, StartUpTellsTheLinesThatKeptTheirDefaults)
{
    Session s("quenmap_start_up_damaged");
    const std::string file = s.Home() + "/.bks/quenmap.set";
    quenmap_test::Write_Text(file, "! x\n  5.5x 65535\n!\n  2");
    kit::script::Reset();
    q::Reset_Map_Model();
    q::Start_Up(0, nullptr);
    EXPECT_EQ(q::Environment().Level_Colour_Mode, 2);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    // One box gathers it all: the note of the refused line, with the full path where the bare file
    // name stood, then what became of such lines, then the missing line end, which is told
    // although its value was used.
    EXPECT_EQ(kit::script::Boxes()[0].text, file + ", line 2, item 1 (background colour): \"5.5x\" is not a number\n"
                                                 "The settings of these lines keep their defaults.\n" +
                                                 file + ", line 4 has no line end: read as written (a file cut there would end on a shorter value)");
}

}  // namespace
