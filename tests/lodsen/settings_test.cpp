// The editor's settings file: its five-letter keys, the user tools (ten at most), the lines and
// their order as written, where the file lives on each system, and the tools in the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "editor/settings.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/whole_file.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "resources/lodsen/menu_30001.h"

namespace {

namespace fs = std::filesystem;
using namespace bremtok::editor;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

// The file name is relative, so a test makes its Work_Dir first. The system tag is set before the
// reading because the default program depends on it. The reading must return true even for damaged
// text: what went wrong is told by the notes. EXPECT is used since gtest's ASSERT macros need a
// function that returns void.
Editor_Settings Read_Text(const std::string& content, const std::string& os_tag = "UNIX")
{
    Write_File("lodsen.set", content);
    Editor_Settings s;
    s.os_tag = os_tag;
    EXPECT_TRUE(Read_Settings_File(s, "lodsen.set"));
    return s;
}

std::string Tool_Lines(int n)
{
    std::string t;
    for (int k = 1; k <= n; ++k) t += "  Tools Defined = tool" + std::to_string(k) + " Text= Tool " + std::to_string(k) + "\n";
    return t;
}

TEST(EditorSettings, KeysAreTheFirstFiveLettersOfTheLeftAdjustedLineCaseKept)
{
    Work_Dir dir("lodsen_settings_keys");
    // Each line tries one rule: leading blanks are dropped, "editor" in small letters is no key
    // and so does not overwrite gedit, the blanks round "=" are optional, and a blank inside a
    // value stays ("brk2k -q").
    const Editor_Settings s = Read_Text("! comment\n"
                                        "     Editor = gedit\n"
                                        "editor = never\n"
                                        " \n"
                                        "Bremtok=brk2k -q\n"
                                        "BrowserIsAnything firefox\n"
                                        "  LastDirectory = /data/runs\n"
                                        "Other = ignored\n");
    EXPECT_EQ(s.editor, "gedit");
    EXPECT_EQ(s.bremtok, "brk2k -q");
    // Without a "=" the line holds no value.
    EXPECT_EQ(s.browser, "");
    // Only the Browser line, a known key without its "=", leaves a note. The comment, the blank
    // line, the small-letter key and the unknown key are passed over silently.
    EXPECT_EQ(s.notes.size(), 1u);
    EXPECT_EQ(s.last_directory, "/data/runs");
    EXPECT_EQ(s.tool_count, 0);
}

TEST(EditorSettings, ToolLinesTakeCommandAndLabel)
{
    Work_Dir dir("lodsen_settings_tools");
    struct Case {
        std::string line, command, label;
    };
    // Without "Text=" the command serves as label too. The third label is cut at twenty
    // characters, the last of them a blank that is then dropped, so nineteen remain. In the last
    // case the only "=" belongs to "Text=", so the command stays empty.
    const std::vector<Case> cases = {
        {"Tools Defined = vesta Text= VESTA viewer", "vesta", "VESTA viewer"},
        {"Tools Defined = xterm -e top", "xterm -e top", "xterm -e top"},
        {"Tools Defined = plot Text= A label longer than twenty", "plot", "A label longer than"},
        {"Tools Text= only label", "", "only label"},
    };
    for (const Case& c : cases) {
        // The second line starts with the tools key but has no "=", so it must not take a slot.
        const Editor_Settings s = Read_Text(c.line + "\nTools without an equals sign\n");
        ASSERT_EQ(s.tool_count, 1) << c.line;
        EXPECT_EQ(s.tools[0].command_line, c.command) << c.line;
        EXPECT_EQ(s.tools[0].label, c.label) << c.line;
    }
}

TEST(EditorSettings, ValuesLongerThanEightyCharactersReadWhole)
{
    // The writer writes each value whole: a line read cut would lose a deep directory's end.
    Work_Dir dir("lodsen_settings_long");
    const std::string long_value(300, 'x'), deep = "/data/" + std::string(150, 'd') + "/run";
    const Editor_Settings s = Read_Text("Editor=" + long_value + "\n  LastDirectory = " + deep + "\n");
    EXPECT_EQ(s.editor, long_value);
    EXPECT_EQ(s.last_directory, deep);
    ASSERT_EQ(halvane::io::Write_Whole_File("back.set", Settings_Lines(s)), 0);
    Editor_Settings back;
    ASSERT_TRUE(Read_Settings_File(back, "back.set"));
    EXPECT_EQ(back.editor, long_value);
    EXPECT_EQ(back.last_directory, deep);
}

// The file as Read_Settings_File reads it, then written and read again.
Editor_Settings Through_The_File(const Editor_Settings& s)
{
    // Write_Whole_File gives 0 on success. back.set is replaced at each call, so one test can send
    // several settings through it in turn.
    EXPECT_EQ(halvane::io::Write_Whole_File("back.set", Settings_Lines(s)), 0);
    Editor_Settings back;
    EXPECT_TRUE(Read_Settings_File(back, "back.set"));
    return back;
}

TEST(EditorSettings, AFileWithCrLfEndsReadsAsOneWithLfEndsAndKeepsItsValuesThroughTheFile)
{
    Work_Dir dir("lodsen_settings_crlf");
    const std::string lf = "  Editor = gedit\n  Bremtok = brk2k -q\n  Browser = firefox\n  LastDirectory = /data/runs\n"
                           "  Tools Defined = vesta Text= VESTA viewer\n";
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const Editor_Settings plain = Read_Text(lf), dos = Read_Text(crlf);
    EXPECT_EQ(dos.editor, plain.editor);
    EXPECT_EQ(dos.bremtok, plain.bremtok);
    EXPECT_EQ(dos.browser, "firefox");
    EXPECT_EQ(dos.last_directory, plain.last_directory);
    // The label is the last thing on its line, so a carriage return not removed would show up
    // here.
    EXPECT_EQ(dos.tools[0].label, "VESTA viewer");
    // The fuzz find: a value that ends in a carriage return before a blank.
    for (const std::string& line : {std::string("Brows\r \n"), std::string("Browser = fox\r \r\n"),
                                    std::string("Tools Defined = t\r Text= T\r \r\n")}) {
        // The first reading may tidy a value; after that, writing and reading must change nothing
        // more. If a carriage return or a blank survived at a value's end, the second reading
        // could drop it and the two would differ.
        const Editor_Settings s = Read_Text(line);
        const Editor_Settings back = Through_The_File(s);
        EXPECT_EQ(back.browser, s.browser) << line;
        EXPECT_EQ(back.tool_count, s.tool_count) << line;
        EXPECT_EQ(back.tools[0].command_line, s.tools[0].command_line) << line;
        EXPECT_EQ(back.tools[0].label, s.tools[0].label) << line;
        EXPECT_EQ(s.browser.find('\r'), std::string::npos) << line;
    }
}

TEST(EditorSettings, DamagedLinesKeepTheirDefaultsAndSaySoWhereValuesAreTakenAsWritten)
{
    Work_Dir dir("lodsen_settings_damage");
    // The settings are names and commands, no numbers: a number's damage is a value like another,
    // taken as written and kept through the file; a key's line cut before its "=" is no value.
    struct Case {
        std::string what, line, bremtok;
        bool noted;
    };
    // Bremtok is recognised by its first five letters, so "Bremt" and "Bremtokbrk2k" are both that
    // key and, lacking a "=", both get a note. "Bremtok =" has its sign: the empty value counts as
    // given and no note is made.
    const std::vector<Case> cases = {
        {"not a number", "Bremtok = NaN", "NaN", false},
        {"infinity", "Bremtok = Inf", "Inf", false},
        {"a huge number", "Bremtok = 1e308", "1e308", false},
        {"past the largest integer", "Bremtok = 2147483648", "2147483648", false},
        {"a word", "Bremtok = brk2k", "brk2k", false},
        {"nothing after the sign", "Bremtok =", "", false},
        {"cut inside the key", "Bremt", "", true},
        {"cut after the key", "Bremtok", "", true},
        {"cut before the sign", "Bremtok   ", "", true},
        {"a key run on into a word", "Bremtokbrk2k", "", true},
    };
    for (const Case& c : cases) {
        const Editor_Settings s = Read_Text("  Editor = gedit\n" + c.line + "\n  Browser = firefox\n");
        EXPECT_EQ(s.bremtok, c.bremtok) << c.what;
        // The lines around it are read.
        EXPECT_EQ(s.editor, "gedit") << c.what;
        EXPECT_EQ(s.browser, "firefox") << c.what;
        ASSERT_EQ(s.notes.size(), c.noted ? 1u : 0u) << c.what;
        if (c.noted) {
            EXPECT_NE(s.notes[0].find("lodsen.set, line 2"), std::string::npos) << s.notes[0];
            // The note quotes the line without its outer blanks, hence the trimming: "Bremtok   "
            // is looked for as "Bremtok".
            EXPECT_NE(s.notes[0].find(std::string(halvane::text::Trimmed(c.line))), std::string::npos) << s.notes[0];
        }
        EXPECT_EQ(Through_The_File(s).bremtok, s.bremtok) << c.what;
    }
    // A file cut inside its last line keeps what it holds; one cut inside a key says so.
    for (const char* key : {"Edito", "LastD", "Brows"}) {
        // Each of the three is exactly the five letters of a key, the shortest text that still
        // counts as one. The missing line end adds no second note.
        const Editor_Settings s = Read_Text(std::string("  Bremtok = brk2k\n  ") + key);
        EXPECT_EQ(s.bremtok, "brk2k");
        EXPECT_EQ(s.editor, "");
        EXPECT_EQ(s.last_directory, "");
        EXPECT_EQ(s.browser, "");
        ASSERT_EQ(s.notes.size(), 1u) << key;
        EXPECT_NE(s.notes[0].find("line 2"), std::string::npos) << s.notes[0];
    }
}

// The file through the reading layer: a whole file without its last line end is read, with the
// warning; a file of no text keeps every default, and the start's box says so.
TEST(EditorSettings, AnUnendedLastLineIsReadWithAWarningAndAFileOfNoTextKeepsTheDefaults)
{
    Work_Dir dir("lodsen_settings_layer");
    const Editor_Settings unended = Read_Text("  Editor = gedit\n  LastDirectory = /data/runs");
    EXPECT_EQ(unended.last_directory, "/data/runs");
    // The missing line end is not kept among the notes: the value is taken, notes stays empty, and
    // the warning appears only in the text Settings_Notes makes.
    EXPECT_TRUE(unended.notes.empty());
    EXPECT_EQ(Settings_Notes(unended), "lodsen.set, line 2 has no line end: read as written (a file cut there would end on a shorter value)");
    const Editor_Settings binary = Read_Text(std::string("  Editor = gedit\n\x7f\x01\x02\n  Bremtok = x\n", 32));
    EXPECT_EQ(binary.editor, "");
    EXPECT_EQ(binary.bremtok, "");
    EXPECT_EQ(Settings_Notes(binary), "The file lodsen.set is not a text file (line 2 holds the byte 0x7f, of no text): none of its lines is read\n"
                                      "The settings of these lines keep their defaults.");
    EXPECT_EQ(Settings_Notes(Read_Text("  Editor = gedit\n")), "");
}

TEST(EditorSettings, TwelveToolsKeepTenAndTheFileWrittenHoldsTen)
{
    Work_Dir dir("lodsen_settings_twelve");
    Editor_Settings s = Read_Text(Tool_Lines(12) + "Editor = after the tools\n");
    EXPECT_EQ(s.tool_count, 10);
    // Tools are numbered from 1 while the array counts from 0, so the tenth is the last one kept.
    EXPECT_EQ(s.tools[9].label, "Tool 10");
    // Reading stops at the eleventh tool: what follows is not read.
    EXPECT_EQ(s.editor, "");
    int tools = 0;
    for (const std::string& l : Settings_Lines(s)) tools += l.starts_with("  Tools Defined = ") ? 1 : 0;
    EXPECT_EQ(tools, 10);
}

TEST(EditorSettings, AMissingFileGivesTheDefaultProgram)
{
    Work_Dir dir("lodsen_settings_missing");
    for (const std::string os : {"UNIX", "WIND"}) {
        Editor_Settings s;
        s.os_tag = os;
        // The return value tells that there was no file, but the program's name is filled in all
        // the same, by the system tag set just above.
        EXPECT_FALSE(Read_Settings_File(s, "no_such.set"));
        EXPECT_EQ(s.bremtok, os == "WIND" ? "wbrk2k" : "brk2k");
    }
}

TEST(EditorSettings, LinesInTheirOrderAndTheBrowserOnlyOffWindows)
{
    Editor_Settings s;
    s.editor = "gedit";
    s.bremtok = "brk2k";
    s.browser = "firefox";
    s.last_directory = "/data";
    s.tool_count = 1;
    // The order here is menu command, label, command line, whereas the file's line has the command
    // line before the label.
    s.tools[0] = {0, "VESTA viewer", "vesta"};
    const std::vector<std::string> unix_lines = {
        "! External ASCII Editor for Lodsen", "  Editor = gedit", " ", "! Executable Bremtok program",
        "  Bremtok = brk2k", " ", "! Browser for Linux version", "  Browser = firefox", " ",
        "! Last Directory Worked", "  LastDirectory = /data", " ", "! External Programs",
        "  Tools Defined = vesta Text= VESTA viewer", " "};
    EXPECT_EQ(Settings_Lines(s), unix_lines);
    s.os_tag = "WIND";
    std::vector<std::string> windows_lines = unix_lines;
    // Takes out elements 6, 7 and 8, the browser's comment, its value and the blank after them;
    // the end given to erase is exclusive.
    windows_lines.erase(windows_lines.begin() + 6, windows_lines.begin() + 9);
    EXPECT_EQ(Settings_Lines(s), windows_lines);
}

TEST(EditorSettings, TheFileLivesByTheSystem)
{
    Editor_Settings s;
    EXPECT_EQ(Settings_File_Path(s, "/home/u"), "/home/u/.bks/lodsen.set");
    // Without a home folder there is no place for the file, and the path is empty.
    EXPECT_EQ(Settings_File_Path(s, ""), "");
    s.os_tag = "WIND";
    s.separator = '\\';
    // On Windows the home folder is not used even when given: the file lies in the suite's
    // directory, or goes by its bare name when that is not set.
    EXPECT_EQ(Settings_File_Path(s, "/home/u"), "lodsen.set");
    s.suite_directory = "C:\\Bremtok";
    EXPECT_EQ(Settings_File_Path(s, ""), "C:\\Bremtok\\lodsen.set");
}

TEST(EditorSettings, TheEndMakesTheFolderAndWritesTheFileWhole)
{
    Work_Dir dir("lodsen_settings_end");
    kit::WInitialise();
    const fs::path home = dir.path() / "home";
    fs::create_directories(home);
    // The new home has no .bks folder yet, so the reading finds no file and the saving has to make
    // the folder. The 1 lets setenv replace a HOME already there.
    setenv("HOME", home.c_str(), 1);
    unsetenv("BREMTOK");
    Editor_Settings s;
    Read_Editor_Settings(s);
    EXPECT_EQ(s.file, (home / ".bks" / "lodsen.set").string());
    EXPECT_EQ(s.bremtok, "brk2k");
    EXPECT_EQ(s.manual_directory, "/lodsen_htman/");
    s.bremtok.clear();
    // An empty string means the file was written; a failure gives a text, as in the homeless case
    // below.
    ASSERT_EQ(Write_Editor_Settings(s), "");
    const std::vector<std::string> lines = Lines_Of(Read_File(s.file));
    ASSERT_GE(lines.size(), 11u);
    // The cleared name is not written empty: the saving puts wbrk2k there, while the reading
    // without a file gave brk2k.
    EXPECT_EQ(lines[4], "  Bremtok = wbrk2k");
    EXPECT_EQ(lines[10], "  LastDirectory = " + dir.path().string());
    // No temporary is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(home / ".bks"), fs::directory_iterator{}), 1);

    unsetenv("HOME");
    Editor_Settings homeless;
    Read_Editor_Settings(homeless);
    EXPECT_NE(Write_Editor_Settings(homeless), "");
    setenv("HOME", home.c_str(), 1);
}

TEST(EditorSettings, ToolsTakeTheirMenuCommands)
{
    kit::WInitialise();
    kit::script::Reset();
    namespace res = bremtok::resources::lodsen;
    // The menu must be registered and shown by an open window first, since Build_Tools_Menu
    // changes its entries and the texts are read back from it.
    kit::Register_Menus(res::Menus);
    kit::Window_Options o;
    o.menu = res::Menu_Main;
    kit::WindowOpen(o);
    Editor_Settings s;
    s.tool_count = 3;
    for (int k = 0; k < 3; ++k) s.tools[static_cast<std::size_t>(k)] = {0, "Tool " + std::to_string(k + 1), "t"};
    Build_Tools_Menu(s);
    // The commands are not consecutive: the first tool takes 40043, the others go on from 40145. A
    // tool is therefore found by its stored command, not by subtracting a base.
    EXPECT_EQ(s.tools[0].command, 40043);
    EXPECT_EQ(s.tools[1].command, 40145);
    EXPECT_EQ(s.tools[2].command, 40146);
    EXPECT_EQ(kit::Menu_Text(40043), "Tool 1");
    EXPECT_EQ(kit::Menu_Text(40146), "Tool 3");
    Editor_Settings none;
    Build_Tools_Menu(none);
    // With no tool the placeholder entry cannot be chosen.
    EXPECT_EQ(kit::WMenuGetState(res::Menu_Tool_Empty, kit::Item_Enabled), 0);
    kit::WindowClose();
}

}  // namespace
