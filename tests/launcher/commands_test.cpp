// The launcher's command dispatcher over every program command, on the argument vectors the
// stand-ins record: the program, its file argument in the row's order, the prefix of console
// programs, the system's variants, the menu refresh; and the file commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/model.h"
#include "launcher/commands.h"
#include "launcher/main_window.h"
#include "launcher/selection.h"
#include "launcher_session.h"
#include "resources/tvk/file_filters.h"
#include "resources/tvk/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::tvk;
using namespace bremtok::launcher;
using bremtok_test::Write_File;
using tvk_test::Argv;
using tvk_test::Console_Prefix;
using tvk_test::Launcher_Test;

struct Dispatch_Case {
    int command;
    std::string os;                  // "LINU" or "WIND"
    std::string code;
    std::vector<std::string> files;  // in the working folder
    std::string program;             // the start name; blank: nothing starts
    bool console;
    std::string argument;            // blank: bare
    bool menus;
};

const std::vector<std::string> All_Kinds = {"ab.red", "ab.dic", "ab.inp", "ab.sat", "ab.kvf", "ab.cif",
                                            "ab.mcif", "ab.pcr", "ab.lfit", "ab.smb", "ab.bin"};

TEST(Tvk_Commands, EveryProgramCommandStartsItsProgramOnItsFile)
{
    Launcher_Test t("tvk_commands_programs");
    std::vector<Dispatch_Case> cases = {
        {40006, "LINU", "ab", All_Kinds, "gnormix", false, "ab.red", true},
        {40007, "LINU", "ab", All_Kinds, "sgprobe", false, "", false},
        {40102, "LINU", "ab", All_Kinds, "dicvol06", true, "ab.dic", true},
        {40102, "WIND", "ab", All_Kinds, "wdicvol06", false, "ab.dic", true},
        {40109, "LINU", "ab", All_Kinds, "treor90", true, "ab.inp", true},
        {40109, "WIND", "ab", All_Kinds, "wtreor90", false, "ab.inp", true},
        {40118, "LINU", "ab", All_Kinds, "propfind", true, "ab.sat", true},
        {40067, "LINU", "ab", All_Kinds, "keltamc", true, "ab.kvf", true},
        {40069, "LINU", "ab", All_Kinds, "keltamcon", true, "ab.kvf", true},
        {40120, "LINU", "ab", All_Kinds, "Heatwalk", true, "ab.kvf", true},
        {40132, "LINU", "ab", All_Kinds, "Phasemill", true, "ab.cif", true},
        {40132, "LINU", "ab", {"ab.buf", "ab.cif"}, "Phasemill", true, "ab.buf", true},
        {40132, "LINU", "ab", {}, "Phasemill", true, "", true},
        {40123, "LINU", "ab", All_Kinds, "Castplate", true, "ab.mcif", true},
        {40124, "LINU", "ab", All_Kinds, "Bodygen", true, "ab.kvf", true},
        {40125, "LINU", "ab", All_Kinds, "Shubdex", true, "", true},
        {40115, "LINU", "ab", All_Kinds, "3dview", false, "", false},
        {40103, "LINU", "ab", All_Kinds, "lodsen", false, "ab.pcr", false},
        {40053, "LINU", "ab", All_Kinds, "Layerfit", true, "ab.lfit", true},
        {40133, "LINU", "ab", All_Kinds, "Pairdist", true, "ab.kvf", true},
        {40105, "LINU", "ab", All_Kinds, "quenmap", false, "ab.inp", false},
        {40105, "LINU", "ab", {"ab.bin"}, "quenmap", false, "ab.bin", false},
        {40101, "LINU", "ab", All_Kinds, "glinkval", false, "ab.kvf", true},
        {40113, "LINU", "ab", All_Kinds, "keltam", true, "", false},
        {40107, "LINU", "ab", {"ab.vsr"}, "vistrom", false, "ab.vsr", false},
        {40111, "LINU", "ab", {"ab.prf"}, "pendrake-2006", false, "ab.prf", false},
        {40108, "WIND", "ab", {"ab.prf"}, "pendrake", false, "ab.prf", false},
        {40108, "WIND", "", {"ab.prf"}, "pendrake", false, "", false},
        {40108, "LINU", "ab", {"ab.prf"}, "pendrake", false, "ab.prf", false},
        {40108, "LINU", "", {"ab.prf"}, "pendrake", false, "", false},
        {40002, "LINU", "ab", All_Kinds, "", false, "", false},
        {40138, "LINU", "ab", All_Kinds, "", false, "", false},
    };
    // Without a code every row starts bare; its menus still follow.
    for (const Program_Command& row : Program_Commands())
        cases.push_back({row.command, "LINU", "", All_Kinds, std::string(row.program), row.console, "", row.menus});
    for (const Dispatch_Case& c : cases)
        if (!c.program.empty()) t.Link_Suite_Program(c.program);
    Open_Main_Window(t.State());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Dispatch_Case& c = cases[k];
        const std::string what = std::to_string(c.command) + " " + c.os + " case " + std::to_string(k);
        const fs::path dir = t.Root() / "cases" / std::to_string(k);
        fs::create_directories(dir);
        fs::current_path(dir);
        for (const std::string& f : c.files) Write_File(f, "x\n");
        Write_File("z.kvf", "x\n");
        Launcher_State& s = t.State();
        s.Os_Tag = c.os;
        s.Current_Code = c.code;
        // A greyed kind the folder holds: lit again only by a refresh.
        kit::WMenuSetState(40035, kit::Item_Enabled, 0);
        Dispatch_Command(s, c.command);
        if (c.program.empty()) {
            EXPECT_TRUE(t.Started().empty()) << what;
        } else {
            Argv want = c.console ? Console_Prefix : Argv{};
            want.push_back(t.Link_Suite_Program(c.program));
            if (!c.argument.empty()) want.push_back(c.argument);
            EXPECT_EQ(t.Started_After(1), std::vector<Argv>{want}) << what;
        }
        EXPECT_EQ(kit::WMenuGetState(40035, kit::Item_Enabled), c.menus ? 1 : 0) << what;
    }
    // Pendrake runs on Linux too: no box at all.
    EXPECT_TRUE(kit::script::Boxes().empty());
}

TEST(Tvk_Commands, NewerEditorOnlyWhenInstalledAndOutsideProgramsAsWords)
{
    Launcher_Test t("tvk_commands_outside");
    Launcher_State& s = t.State();
    s.Current_Code = "ab";
    Write_File("ab.pcr", "x\n");
    Dispatch_Command(s, res::Cmd_Lodsen_2);
    EXPECT_TRUE(t.Started().empty());
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text, "The program nlodsen is not part of this suite");
    fs::create_symlink(TVK_ARGV_RECORDER, t.Root() / "suite" / "nlodsen");
    Dispatch_Command(s, res::Cmd_Lodsen_2);
    EXPECT_EQ(t.Started_After(1), (std::vector<Argv>{{t.Suite() + "/nlodsen", "ab.pcr"}}));
    // The windowed Modegen, no program of the suite, is said to be none, with a file of its own kind
    // at hand, and no start is tried.
    Write_File("ab.smb", "x\n");
    Dispatch_Command(s, res::Cmd_Modegen);
    EXPECT_TRUE(t.Started().empty());
    ASSERT_EQ(kit::script::Boxes().size(), 2u);
    EXPECT_EQ(kit::script::Boxes()[1].text, "The program gmodegen is not part of this suite");
    // The terminal by its words; the file manager with the folder as one element, no quotes.
    s.Terminal = "xterm -fg 'light green'";
    s.File_Manager = "xdg-open";
    s.Working_Dir = "/data/my runs/";
    Dispatch_Command(s, res::Cmd_Terminal);
    EXPECT_EQ(t.Started_After(1), (std::vector<Argv>{{"xterm", "-fg", "light green"}}));
    Dispatch_Command(s, res::Cmd_File_Manager);
    EXPECT_EQ(t.Started_After(1), (std::vector<Argv>{{"xdg-open", "/data/my runs/"}}));
    // VESTA without a code: the setting's program alone.
    s.Current_Code = "";
    s.VESTA = "vesta -nogui";
    Dispatch_Command(s, res::Cmd_VESTA);
    EXPECT_EQ(t.Started_After(1), (std::vector<Argv>{{"vesta", "-nogui"}}));
}

TEST(Tvk_Commands, FileKindsWorkingDirectoryResultsAndExit)
{
    Launcher_Test t("tvk_commands_files");
    Launcher_State& s = t.State();
    Open_Main_Window(s);
    // Every file-kind item hands its filter to the selector; the SUP item selects .kup files.
    EXPECT_EQ(std::size(res::File_Filters), 37u);
    EXPECT_EQ(File_Kind_Filter(40066), "Propfind Output File|*.kup|");
    EXPECT_EQ(File_Kind_Filter(40059), "XY/XYS File|*.xy; *.xys|");
    EXPECT_FALSE(File_Kind_Filter(40104));
    const fs::path data = t.Root() / "data";
    fs::create_directories(data);
    Write_File(data / "cu.kup", "x\n");
    kit::script::Answer(kit::Common_OK, (data / "cu.kup").string());
    Dispatch_Command(s, 40066);
    EXPECT_EQ(s.Current_Code, "cu");
    EXPECT_EQ(s.Current_Type, "KUP");
    EXPECT_EQ(fs::current_path(), data);
    // Remove: code and type blank, the file menus refreshed (a .kvf lights its item).
    Write_File(data / "x.kvf", "x\n");
    Dispatch_Command(s, res::Cmd_Remove_File);
    EXPECT_EQ(s.Current_Code, "");
    EXPECT_EQ(kit::WMenuGetState(40035, kit::Item_Enabled), 1);
    // A directory without its separator gets it; it becomes current and is the saved last one.
    const fs::path other = t.Root() / "other";
    fs::create_directories(other);
    kit::script::Answer(kit::Common_OK, other.string());
    Dispatch_Command(s, res::Cmd_Working_Directory);
    EXPECT_EQ(s.Working_Dir, other.string() + "/");
    EXPECT_EQ(fs::current_path(), other);
    // Field 2 shows it as a long folder is shown (the test folder's length is the machine's).
    EXPECT_EQ(kit::Status_Bar_Text(2), bremtok::launcher::Directory_Display(other.string() + "/"));
    const std::string set = bremtok_test::Read_File(t.Root() / "home" / ".bks" / "tvk.set");
    EXPECT_NE(set.find("LastDirectory = " + other.string()), std::string::npos) << set;
    // A cancelled one changes nothing.
    kit::script::Answer(kit::Common_Cancel, data.string());
    Dispatch_Command(s, res::Cmd_Working_Directory);
    EXPECT_EQ(s.Working_Dir, other.string() + "/");
    // Edit Results: nothing without a code; with one the chosen file goes to the editor.
    s.Editor = "myeditor";
    Dispatch_Command(s, res::Cmd_Edit_Results);
    EXPECT_TRUE(t.Started().empty());
    s.Current_Code = "ab";
    Write_File(other / "ab.sum", "x\n");
    kit::script::Answer(kit::Common_OK, (other / "ab.sum").string());
    Dispatch_Command(s, res::Cmd_Edit_Results);
    EXPECT_EQ(t.Started_After(1), (std::vector<Argv>{{"myeditor", (other / "ab.sum").string()}}));
    Dispatch_Command(s, res::Cmd_Exit);
    EXPECT_EQ(s.Quit_Requested, 1);
}

// A console program without the terminal of the prefix: the box names the terminal and why.
TEST(Tvk_Commands, AConsoleProgramWithoutItsTerminalSaysSo)
{
    Launcher_Test t("tvk_commands_no_terminal");
    Launcher_State& s = t.State();
    t.Link_Suite_Program("keltam");
    Open_Main_Window(s);
    s.Prefix = "no-such-terminal-here -e";
    Dispatch_Command(s, res::Cmd_Keltam);
    EXPECT_TRUE(t.Started().empty());
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_NE(kit::script::Boxes()[0].text.find("no-such-terminal-here"), std::string::npos) << kit::script::Boxes()[0].text;
}

}  // namespace
