// The launcher's settings file: the defaults of each system, the reading rules case by case, the
// writer's lines in their order, save-load-save byte for byte, and the saves without a HOME.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "launcher/settings.h"
#include "launcher_session.h"

namespace {

namespace fs = std::filesystem;
using namespace bremtok::launcher;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Write_File;
using tvk_test::Launcher_Test;

// The system and separator go into the state first: Set_Defaults is handed just the state and the
// suite folder, yet its results differ by system and join paths with that separator.
Launcher_State Defaults(int os, char sep, const std::string& bremtok)
{
    Launcher_State s;
    Set_System(s, os, sep);
    Set_Defaults(s, bremtok);
    return s;
}

TEST(Tvk_Settings, DefaultsOfEachSystem)
{
    // The folder comes without a closing separator and Suite_Dir gains one, so the other paths are
    // joined straight onto it: "C:\Bremtok" becomes "C:\Bremtok\", then "C:\Bremtok\Help\".
    const Launcher_State w = Defaults(kit::Os_Windows, '\\', "C:\\Bremtok");
    EXPECT_EQ(w.Os_Tag, "WIND");
    EXPECT_EQ(w.Suite_Dir, "C:\\Bremtok\\");
    EXPECT_EQ(w.Dim_File, "C:\\Bremtok\\bremtok.dim");
    EXPECT_EQ(w.Help_Dir, "C:\\Bremtok\\Help\\");
    EXPECT_EQ(w.Docs_Dir, "C:\\Bremtok\\Docs\\");
    EXPECT_EQ(w.Editor, "");
    EXPECT_EQ(w.Browser, "C:\\Program Files (x86)\\Mozilla Firefox\\firefox.exe");
    EXPECT_EQ(w.Prefix, "cmd /t:0e /c");
    EXPECT_EQ(w.Terminal, "cmd.exe");
    EXPECT_EQ(w.File_Manager, "explorer.exe");
    // On Windows the settings file sits in the suite folder, so a name comes back even with no
    // home folder given.
    EXPECT_EQ(Settings_File_Name(w, std::nullopt), "C:\\Bremtok\\tvk.set");

    // This folder already ends in the separator and must not get a second one; "/opt/bks/" stays
    // as it is and the help folder is "/opt/bks/Html/".
    const Launcher_State l = Defaults(kit::Os_Linux, '/', "/opt/bks/");
    EXPECT_EQ(l.Os_Tag, "LINU");
    EXPECT_EQ(l.Suite_Dir, "/opt/bks/");
    EXPECT_EQ(l.Help_Dir, "/opt/bks/Html/");
    EXPECT_EQ(l.Browser, "firefox");
    EXPECT_EQ(l.Prefix, "xterm -geometry 140 -bg black -fg green -e");
    EXPECT_EQ(l.Terminal, "xterm");
    EXPECT_EQ(l.File_Manager, "xdg-open");
    EXPECT_EQ(Settings_File_Name(l, "/home/ann"), "/home/ann/.bks/tvk.set");
    // Without a home folder Linux has no place for the file. The answer is nullopt rather than
    // some fallback path, and callers have to test for it before use.
    EXPECT_EQ(Settings_File_Name(l, std::nullopt), std::nullopt);

    const Launcher_State m = Defaults(kit::Os_Mac, '/', "");
    EXPECT_EQ(m.Os_Tag, "MACO");
    EXPECT_EQ(m.Editor, "open -e");
    EXPECT_EQ(m.Browser, "open");
    EXPECT_EQ(m.Prefix, "xterm -geometry 140 -bg white -fg black -e");
    EXPECT_EQ(m.Terminal, "");
    EXPECT_EQ(m.Dim_File, "bremtok.dim");
    EXPECT_EQ(m.Help_Dir, "Html/");
    EXPECT_EQ(m.Docs_Dir, "Docs/");
    for (const Launcher_State* s : {&w, &l, &m}) {
        EXPECT_EQ(s->Behaviour, "Expose");
        EXPECT_EQ(s->Refinement_Program, "wbrk2k");
        EXPECT_EQ(s->Tool_Count, 0);
        // The flags are joined with "or" under EXPECT_FALSE, so a single flag that starts on fails
        // the check for that system.
        EXPECT_FALSE(s->Run_Fourier || s->Run_Vistrom || s->Run_Pendrake || s->Run_Pendrake_2006 || s->Run_VESTA ||
                     s->Use_Console_Refinement);
    }
}

// One row of the reading table: the lines are applied in order to fresh defaults, then the
// predicate judges the resulting state. It returns a bare bool, so the name is what tells a
// failing row from the others.
struct Reading_Case {
    const char* name;
    std::vector<std::string> lines;
    std::function<bool(const Launcher_State&)> holds;
};

TEST(Tvk_Settings, ReadingRules)
{
    const std::string long_value(300, 'x');
    // Rows about a blank value come in two kinds: Editor and VESTA are cleared by one, while
    // Prefix and Browser keep what they had. Cuts are by character count: "onTopAndMore" ends
    // after ten as "onTopAndMo", and the tool label stops after twenty as "a label of more than".
    // For a tool, the part between "=" and "Text=" is the command and the rest is the label, both
    // trimmed; with no "Text=" the command serves as label too. A fourth tool is dropped and does
    // not replace the third.
    const Reading_Case cases[] = {
        {"flag after blanks", {"   r_pdk"}, [](const Launcher_State& s) { return s.Run_Pendrake; }},
        {"flag in capitals", {"R_PDK"}, [](const Launcher_State& s) { return !s.Run_Pendrake; }},
        {"every flag", {"r_fourier", "r_vsr x", "r_p2006", "r_vesta", "r_pdk"},
         [](const Launcher_State& s) { return s.Run_Fourier && s.Run_Vistrom && s.Run_Pendrake_2006 && s.Run_VESTA && s.Run_Pendrake; }},
        {"console build", {"r_brk2k"}, [](const Launcher_State& s) { return s.Use_Console_Refinement && s.Refinement_Program == "brk2k"; }},
        {"value after the first =", {"Editor=notepad = x"}, [](const Launcher_State& s) { return s.Editor == "notepad = x"; }},
        {"blank editor clears", {"  Editor =   "}, [](const Launcher_State& s) { return s.Editor.empty(); }},
        {"blank prefix keeps", {"  Prefix = "}, [](const Launcher_State& s) { return s.Prefix == "xterm -geometry 140 -bg white -fg black -e"; }},
        {"blank browser keeps", {"Browser="}, [](const Launcher_State& s) { return s.Browser == "open"; }},
        {"behaviour cut to 10", {"Behaviour = onTopAndMore"}, [](const Launcher_State& s) { return s.Behaviour == "onTopAndMo"; }},
        {"blank VESTA clears", {"VESTA = /opt/v", "VESTA ="}, [](const Launcher_State& s) { return s.VESTA.empty(); }},
        {"viewers", {"PDFViewer = evince", "PSViewer = gv"}, [](const Launcher_State& s) { return s.PDFViewer == "evince" && s.PSViewer == "gv"; }},
        {"keys case-sensitive", {"editor = vi", "prefix = sh"}, [](const Launcher_State& s) { return s.Editor == "open -e"; }},
        {"comments and blanks", {"! Editor = vi", "", "   ", "  !r_pdk"}, [](const Launcher_State& s) { return s.Editor == "open -e" && !s.Run_Pendrake; }},
        {"later line wins", {"Prefix = a", "Prefix = b"}, [](const Launcher_State& s) { return s.Prefix == "b"; }},
        {"tool split at Text=", {"Tools Defined = C:\\t\\plot.exe -v Text= My plot"},
         [](const Launcher_State& s) { return s.Tool_Count == 1 && s.Tools[0].Tool_Command == "C:\\t\\plot.exe -v" && s.Tools[0].Tool_Label == "My plot"; }},
        {"tool without Text=", {"Tools = run.sh"},
         [](const Launcher_State& s) { return s.Tool_Count == 1 && s.Tools[0].Tool_Command == "run.sh" && s.Tools[0].Tool_Label == "run.sh"; }},
        {"tool without =", {"Tools run.sh", "Tools = a"}, [](const Launcher_State& s) { return s.Tool_Count == 1 && s.Tools[0].Tool_Command == "a"; }},
        {"label cut to 20", {"Tools = x Text= a label of more than twenty"},
         [](const Launcher_State& s) { return s.Tools[0].Tool_Label == "a label of more than"; }},
        {"three tools at most", {"Tools = a", "Tools = b", "Tools = c", "Tools = d"},
         [](const Launcher_State& s) { return s.Tool_Count == 3 && s.Tools[2].Tool_Command == "c"; }},
        {"last directory", {"LastDirectory = /data/run7"},
         [](const Launcher_State& s) { return s.Last_Directory == "/data/run7/" && s.Working_Dir == "/data/run7/"; }},
        // The writer writes each value whole, so a line longer than 250 characters reads whole.
        {"a long line whole", {"Prefix = " + long_value}, [](const Launcher_State& s) { return s.Prefix.size() == 300; }},
    };
    for (const Reading_Case& c : cases) {
        // Rebuilt for every row, so tools and flags of one row cannot leak into the next. The rows
        // that expect a value to be kept compare with these Mac defaults, such as "open -e" for
        // the editor.
        Launcher_State s = Defaults(kit::Os_Mac, '/', "");
        // All lines of a row go in by one call, which lets a row test how a later line acts on an
        // earlier one, as with the two Prefix lines or the four tools.
        Apply_Settings_Lines(s, c.lines);
        EXPECT_TRUE(c.holds(s)) << c.name;
    }
}

TEST(Tvk_Settings, WriterLinesInTheirOrder)
{
    Launcher_State s = Defaults(kit::Os_Linux, '/', "/opt/bks");
    s.Run_Fourier = true;
    s.Editor = "myeditor -m";
    // Tool_Count decides how many records are written; the array itself has a fixed place for
    // three, so filling a record without raising the count would leave it out of the file.
    s.Tool_Count = 2;
    // The record holds the label first and the command second, while the file has them the other
    // way round: {"Plot", "plot -v"} is written as "plot -v Text= Plot".
    s.Tools[0] = {"Plot", "plot -v"};
    s.Tools[1] = {"Sh", "sh -c 'ls'"};
    // Each group closes with a line of one blank, not an empty line. A program that is not set
    // still gets its key with nothing after the "= ", so the groups stay in place whatever is
    // configured; the flags and the tools are the parts that vary.
    const std::vector<std::string> want = {
        "! Behaviour of programs after running Bremtok from the Toolbar",
        "r_fourier     !Run Fourier after Bremtok",
        " ",
        "! External ASCII Editor for the Toolbar", "  Editor = myeditor -m", " ",
        "! Executable VESTA program", "  VESTA = ", " ",
        "! Browser program version", "  Browser = firefox", " ",
        "! PDF Viewer program", "  PDFViewer = ", " ",
        "! PS Viewer program version", "  PSViewer = ", " ",
        "! Behaviour of the toolbar (Always on Top - onTop, or Expose)", "  Behaviour = Expose", " ",
        "! Prefix for launching console programs", "  Prefix = xterm -geometry 140 -bg black -fg green -e", " ",
        "! External Programs", "  Tools Defined = plot -v Text= Plot", "  Tools Defined = sh -c 'ls' Text= Sh", " ",
        "! Last Working Directory", "  LastDirectory = /data/run", " ",
    };
    // The folder for LastDirectory is an argument here, not taken from the state, so the expected
    // text does not depend on where the test runs.
    EXPECT_EQ(Settings_Lines(s, "/data/run"), want);
    // No flag and no tool: the first comment, then the one-blank line; no tool group.
    const Launcher_State plain = Defaults(kit::Os_Linux, '/', "");
    const std::vector<std::string> lines = Settings_Lines(plain, "/x");
    EXPECT_EQ(lines[1], " ");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "! External Programs"), 0);
    // Every flag, in the writer's order.
    Launcher_State all = plain;
    all.Run_Fourier = all.Run_Vistrom = all.Run_Pendrake = all.Run_Pendrake_2006 = all.Run_VESTA = all.Use_Console_Refinement = true;
    const std::vector<std::string> every = Settings_Lines(all, "/x");
    // Index 0 is the first comment, so the range starts at 1; its end, 7, is exclusive, which
    // gives the six flag lines.
    const std::vector<std::string> flags(every.begin() + 1, every.begin() + 7);
    EXPECT_EQ(flags, (std::vector<std::string>{
                         "r_fourier     !Run Fourier after Bremtok", "r_vsr         !Run Vistrom after Bremtok",
                         "r_pdk         !Run Pendrake after Bremtok", "r_p2006       !Run Pendrake -2006 after Bremtok",
                         "r_vesta       !Run VESTA after Bremtok",
                         "r_brk2k        !Run brk2k (Bremtok console) instead of wbrk2k"}));
}

TEST(Tvk_Settings, SaveLoadSaveIsByteIdenticalAndTheFolderIsRead)
{
    Launcher_Test t("tvk_settings_round");
    const fs::path run = t.Root() / "run7";
    fs::create_directories(run);
    Launcher_State& s = t.State();
    s.Run_Vistrom = s.Run_VESTA = true;
    s.VESTA = "vesta";
    s.Behaviour = "onTop";
    s.Tool_Count = 3;
    s.Tools[0] = {"Plot", "plot -v"};
    s.Tools[1] = {"Shell", "sh -c 'ls > list.txt'"};
    s.Tools[2] = {"Files", "xdg-open ."};
    // Save_Settings is given no folder: the current one is what ends up as LastDirectory, so it
    // has to be set before the save.
    fs::current_path(run);
    Save_Settings(s, "");
    const fs::path file = t.Root() / "home" / ".bks" / "tvk.set";
    const std::string first = Read_File(file);
    // Stops here if nothing was written; otherwise two empty reads would compare equal further
    // down and the round trip would seem to hold.
    ASSERT_FALSE(first.empty());
    // Nothing but the file in the folder: the temporary was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
    // Moves away from the saved folder, so that a load which changed the current folder would show
    // up in the next check.
    fs::current_path(t.Root() / "work");
    Launcher_State loaded;
    Load_Settings(loaded);
    // The folder is read; whether it becomes current is the start-up's choice (Tvk_Window).
    EXPECT_EQ(fs::current_path(), t.Root() / "work");
    EXPECT_EQ(loaded.Working_Dir, run.string() + "/");
    EXPECT_EQ(loaded.Last_Directory, run.string() + "/");
    // Back to the folder of the first save. The second save writes the current folder again, and
    // from "work" its LastDirectory line would differ from the first file.
    fs::current_path(run);
    EXPECT_TRUE(loaded.Run_Vistrom && loaded.Run_VESTA && !loaded.Run_Fourier);
    EXPECT_EQ(loaded.Tool_Count, 3);
    EXPECT_EQ(loaded.Tools[1].Tool_Command, "sh -c 'ls > list.txt'");
    EXPECT_EQ(loaded.Behaviour, "onTop");
    Save_Settings(loaded, "");
    EXPECT_EQ(Read_File(file), first);
    EXPECT_TRUE(kit::script::Boxes().empty());
    // The switch's first ten characters decide the confirmation.
    Save_Settings(loaded, "dialog_bo");
    // "dialog_bo" has nine characters and does not match; in "dialog_box and more" the first ten
    // are exactly "dialog_box" and the rest is ignored.
    EXPECT_TRUE(kit::script::Boxes().empty());
    Save_Settings(loaded, "dialog_box and more");
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text, " Preferences have been saved in " + file.string() + " setting file");
}

// The start reads tvk.set through the reading layer and never refuses it: a line that does not
// read keeps the value before it and the start says which file and line; a file of no text
// keeps every default; a whole file without its last line end is read, with the warning.
TEST(Tvk_Settings, ADamagedLineKeepsItsDefaultAndTheStartSaysSo)
{
    Launcher_Test t("tvk_settings_damaged");
    const fs::path file = t.Root() / "home" / ".bks" / "tvk.set";
    fs::create_directories(file.parent_path());
    struct Case {
        std::string text;
        std::string editor, said;
    };
    const std::vector<Case> cases = {
        {"  Editor = gedit\n  Brows\n  LastDirectory = /data\n", "gedit",
         file.string() + ", line 2: \"Brows\" has no \"=\" and no value: the line is not read\nThe settings of these lines keep their defaults."},
        {"  Editor = gedit\n  LastDirectory = /data", "gedit",
         file.string() + ", line 2 has no line end: read as written (a file cut there would end on a shorter value)"},
        {std::string("  Editor = gedit\n\0\x01\x02\n", 20), "",
         "The file " + file.string() + " is not a text file (line 2 holds the byte 0x00, of no text): none of its lines is read\n"
         "The settings of these lines keep their defaults."},
        {"  Editor = gedit\n  LastDirectory = /data\n", "gedit", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        Write_File(file, c.text);
        // A new state per row keeps the editor and the notes of the row before from passing for
        // this one's.
        Launcher_State loaded;
        Load_Settings(loaded);
        EXPECT_EQ(loaded.Editor, c.editor);
        // No row gives a readable Browser line, so the Linux default must survive in each of them,
        // including the row cut short at "Brows".
        EXPECT_EQ(loaded.Browser, "firefox");
        EXPECT_EQ(Settings_Notes(loaded), c.said);
    }
}

TEST(Tvk_Settings, WithoutHomeNothingIsSavedAndTheBoxSaysWhy)
{
    Launcher_Test t("tvk_settings_no_home");
    for (bool blank : {false, true}) {
        // Clears the boxes of the round before, so that the count of one below belongs to this
        // save alone.
        kit::script::Reset();
        // An unset HOME and a blank one have to be treated alike. The last argument of setenv
        // makes it overwrite the value already there.
        if (blank) setenv("HOME", "", 1);
        else unsetenv("HOME");
        Save_Settings(t.State(), "dialog_box");
        ASSERT_EQ(kit::script::Boxes().size(), 1u);
        EXPECT_EQ(kit::script::Boxes()[0].title, "Error Message");
        EXPECT_NE(kit::script::Boxes()[0].text.find("HOME is not set"), std::string::npos);
        // A blank HOME simply joined to the rest of the path would name this file at the root of
        // the disk.
        EXPECT_FALSE(fs::exists("/.bks/tvk.set"));
    }
    // Start-up without HOME reads nothing and keeps the defaults.
    Launcher_State s;
    // HOME is still blank from the last round of the loop. The Linux prefix checked below shows
    // that loading fills in the defaults itself before it looks for a file.
    Load_Settings(s);
    EXPECT_EQ(s.Settings_File, "");
    EXPECT_EQ(s.Prefix, "xterm -geometry 140 -bg black -fg green -e");
}

TEST(Tvk_Settings, AFileThatCannotBeReplacedStaysAndTheBoxSaysSo)
{
    Launcher_Test t("tvk_settings_blocked");
    // A folder in the file's place: the rename over it fails, whoever runs the test.
    const fs::path blocked = t.Root() / "home" / ".bks" / "tvk.set";
    // The file inside makes the folder non-empty and doubles as a witness: a save that removed the
    // folder to make room would lose it. Permissions are not used to block the save, since an
    // administrator account would pass them.
    Write_File(blocked / "kept.txt", "kept\n");
    Save_Settings(t.State(), "dialog_box");
    EXPECT_EQ(Read_File(blocked / "kept.txt"), "kept\n");
    // The one entry is the blocking folder, so the temporary file has been removed after the
    // failed rename.
    EXPECT_EQ(std::distance(fs::directory_iterator(blocked.parent_path()), fs::directory_iterator()), 1);
    // The switch asks for a confirmation, but a failed save shows the error in its place, not both
    // boxes.
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text, "The settings file " + blocked.string() + " could not be written");
}

}  // namespace
