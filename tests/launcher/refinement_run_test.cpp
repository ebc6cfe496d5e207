// The launcher's refinement run through its command: when the control file needs a data file,
// the arguments of both builds, the tool bar serving while the run is open, the after-run starts
// after its end, the failed run's box; the scan's cases; the real refinement program on the lead
// sulphate example.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/model.h"
#include "launcher/commands.h"
#include "launcher/main_window.h"
#include "launcher/refinement_run.h"
#include "launcher_session.h"
#include "resources/tvk/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::tvk;
using namespace bremtok::launcher;
using bremtok_test::Write_File;
using tvk_test::Argv;
using tvk_test::Console_Prefix;
using tvk_test::Launcher_Test;

// The processes the kit was asked to start since its last reset.
int Commands_Started()
{
    int n = 0;
    for (const std::string& call : kit::script::Calls()) n += call.starts_with("command ") ? 1 : 0;
    return n;
}

TEST(Tvk_Refinement, ScanOfTheControlFile)
{
    struct Scan_Case {
        const char* name;
        std::vector<std::string> lines;
        bool no_data_file;
    };
    const std::string five[] = {"COMM x", "COMM y", "COMM z", "COMM w", "COMM v"};
    const Scan_Case cases[] = {
        {"NPATT on line 3", {"COMM x", "COMM y", "NPATT 2 1 1", "a", "b", "c"}, true},
        {"!Job 2", {"COMM x", "!Job Npr", "2 5 1", "a", "b", "c"}, true},
        {"!Job -3", {"COMM x", "!Job Npr", " -3 5 1", "a", "b", "c"}, true},
        {"!Job 1", {"COMM x", "!Job Npr", "1 5 1", "a", "b", "c"}, false},
        {"!Job 0 then NPATT", {"!Job", "0", "a", "b", "c", "NPATT 1"}, true},
        {"NPATT on line 6", {five[0], five[1], five[2], five[3], five[4], "NPATT 1"}, false},
        {"NPATT in a title", {"COMM NPATT runs", "a", "b", "c", "d"}, false},
        {"NPATT in lower case", {"npatt 1", "a", "b", "c", "d"}, false},
        {"shorter than 5 lines", {"COMM x", "COMM y"}, false},
        {"!Job on the last line", {"COMM x", "!Job"}, false},
        {"!Job without an integer", {"!Job", "Npr 2", "NPATT 1", "a", "b"}, false},
        {"!Job then a blank line", {"!Job", "", "NPATT", "a", "b"}, false},
        {"empty", {}, false},
    };
    for (const Scan_Case& c : cases) EXPECT_EQ(Scan_Needs_No_Data_File(c.lines), c.no_data_file) << c.name;
    // Job, the value the scan reads, is a whole number: one that is not is refused, naming it.
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"COMM x", "!Job Npr", "NaN 5 1"}, "x.pcr, line 3, item 1 (Job): \"NaN\" is not a finite number"},
        {{"COMM x", "!Job Npr", "2.5 5 1"}, "x.pcr, line 3, item 1 (Job): \"2.5\" is not a whole number"},
        {{"!Job", "", "NPATT", "a", "b"}, "x.pcr, line 2: \"\" ends before item 1 (Job)"},
    };
    for (const auto& [lines, why] : refused) {
        std::string refusal;
        EXPECT_FALSE(Scan_Needs_No_Data_File(lines, "x.pcr", &refusal)) << why;
        EXPECT_EQ(refusal, why);
    }
}

struct Run_Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    bool console;
    int selector;                 // -1: no selector; else its answer (OK or Cancel)
    std::string data_file;        // the selector's answer below the test's folder
    std::vector<std::string> arguments;  // blank first: nothing runs; "-" first: a bare start
};

TEST(Tvk_Refinement, ArgumentsOfBothBuildsAndTheDataFileQuestion)
{
    Launcher_Test t("tvk_refinement_cases");
    const std::string npatt = "COMM x\nCOMM y\nNPATT 1 1\na\nb\n";
    const std::string job1 = "COMM x\n!Job\n1 5\na\nb\nc\n";
    const Run_Case cases[] = {
        {"xrdml beside, GUI", {{"ab.pcr", job1}, {"ab.xrdml", "x"}}, false, -1, "", {"ab"}},
        {"xrdml beside, console", {{"ab.pcr", job1}, {"ab.xrdml", "x"}}, true, -1, "", {"ab", "ab", "lprompt"}},
        {"NPATT line 3", {{"ab.pcr", npatt}}, false, -1, "", {"ab"}},
        {"!Job 2", {{"ab.pcr", "COMM\n!Job\n2\na\nb\nc\n"}}, true, -1, "", {"ab", "ab", "lprompt"}},
        {"!Job -3", {{"ab.pcr", "COMM\n!Job\n-3\na\nb\nc\n"}}, false, -1, "", {"ab"}},
        {"!Job 1 cancelled", {{"ab.pcr", job1}}, false, kit::Common_Cancel, "", {""}},
        {"NPATT on line 6", {{"ab.pcr", "a\nb\nc\nd\ne\nNPATT\n"}}, false, kit::Common_Cancel, "", {""}},
        {"data elsewhere, GUI", {{"ab.pcr", job1}}, false, kit::Common_OK, "elsewhere/scan7.dat", {"ab", "@elsewhere/scan7.dat"}},
        {"data elsewhere, console", {{"ab.pcr", job1}}, true, kit::Common_OK, "elsewhere/scan7.dat",
         {"ab", "@elsewhere/scan7.dat", "lprompt"}},
        {"no control file", {{"ab.xrdml", "x"}}, false, -1, "", {"-"}},
        // brk2k finds these by itself: the first phase's integrated intensities, its other scans.
        {"code1.int beside", {{"ab.pcr", job1}, {"ab1.int", "x"}}, false, -1, "", {"ab"}},
        {"acq beside", {{"ab.pcr", job1}, {"ab.acq", "x"}}, true, -1, "", {"ab", "ab", "lprompt"}},
        {"jcp beside", {{"ab.pcr", job1}, {"ab.jcp", "x"}}, false, -1, "", {"ab"}},
    };
    for (const Run_Case& c : cases) {
        const fs::path dir = t.Root() / "cases" / c.name;
        fs::create_directories(dir / "elsewhere");
        fs::current_path(dir);
        for (const auto& [name, body] : c.files) Write_File(name, body);
        Write_File(dir / "elsewhere" / "scan7.dat", "x\n");
        Launcher_State& s = t.State();
        s.Current_Code = "ab";
        s.Data_File = "";
        s.Refinement_Program = c.console ? "brk2k" : "wbrk2k";
        const std::string program = t.Link_Suite_Program(s.Refinement_Program);
        kit::script::Reset();
        kit::script::Look_At_Selectors();
        if (c.selector >= 0) kit::script::Answer(c.selector, (dir / c.data_file).string());
        Dispatch_Command(s, res::Cmd_Bremtok);
        // The run stays in the control file's folder.
        EXPECT_EQ(fs::current_path(), dir) << c.name;
        Argv want;
        if (c.arguments[0] == "-") {
            want = {program};
            EXPECT_EQ(s.Current_Code, "") << c.name;
        } else if (!c.arguments[0].empty()) {
            want = c.console ? Console_Prefix : Argv{};
            want.push_back(program);
            for (const std::string& a : c.arguments) want.push_back(a[0] == '@' ? (dir / a.substr(1)).string() : a);
        }
        EXPECT_EQ(t.Started_After(want.empty() ? 0 : 1), want.empty() ? std::vector<Argv>{} : std::vector<Argv>{want}) << c.name;
        if (c.selector == kit::Common_OK) {
            EXPECT_EQ(s.Data_File, "scan7.dat") << c.name;
        }
        EXPECT_TRUE(kit::script::Boxes().empty()) << c.name;
    }
}

// A control file whose job line's Job does not read, or of no text, is no run: the Bremtok
// button's box names the file, the line and the word, no data file is asked for and nothing
// starts (the scan read a word as "no number" and asked for a data file).
TEST(Tvk_Refinement, AControlFileWhoseJobDoesNotReadIsRefusedInABox)
{
    Launcher_Test t("tvk_refinement_refused");
    const std::pair<std::string, std::string> cases[] = {
        {"COMM x\n!Job Npr\n2x 5\na\nb\n", "The control file ab.pcr cannot be run: ab.pcr, line 3, item 1 (Job): \"2x\" is not a number"},
        {std::string("COMM x\n\x01\x02\n", 10), "The control file ab.pcr cannot be run: The file ab.pcr is not a text file (line 2 holds the byte 0x01, of no text)"},
    };
    for (const auto& [text, said] : cases) {
        SCOPED_TRACE(said);
        Write_File("ab.pcr", text);
        Launcher_State& s = t.State();
        s.Current_Code = "ab";
        s.Refinement_Program = "wbrk2k";
        t.Link_Suite_Program(s.Refinement_Program);
        kit::script::Reset();
        kit::script::Look_At_Selectors();
        Dispatch_Command(s, res::Cmd_Bremtok);
        EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{said});
        EXPECT_TRUE(t.Started_After(0).empty());
        for (const std::string& call : kit::script::Calls()) EXPECT_FALSE(call.starts_with("select file")) << call;
    }
}

// A command chosen the user's way and served as the launcher's loop serves it; false when the
// item is greyed and nothing came.
bool Choose(Launcher_State& s, int command)
{
    kit::script::Settle();
    kit::script::Choose_Menu(command);
    int kind = 0;
    kit::Message m;
    if (!kit::WMessagePeek(kind, m)) return false;
    Serve_Message(s, kind, m);
    return true;
}

TEST(Tvk_Refinement, TheToolBarServesWhileTheRunsWindowIsOpenAndItsEndStartsTheAfterRunPrograms)
{
    Launcher_Test t("tvk_refinement_after");
    Launcher_State& s = t.State();
    Open_Main_Window(s);
    Write_File("ab.pcr", "COMM\nNPATT 1\na\nb\nc\n");
    Write_File("ab.prf", "x\n");
    Write_File("ab.vsr", "x\n");
    const std::string wbrk2k = t.Link_Suite_Program("wbrk2k");
    const std::string pendrake = t.Link_Suite_Program("pendrake-2006");
    const std::string vistrom = t.Link_Suite_Program("vistrom");
    const std::string quenmap = t.Link_Suite_Program("quenmap");
    s.Current_Code = "ab";
    s.Run_Pendrake_2006 = s.Run_Vistrom = true;
    // wbrk2k's window stays open after its job, until its user closes it.
    const fs::path closed = t.Root() / "closed";
    setenv("TVK_STUB_GATE", closed.c_str(), 1);
    ASSERT_TRUE(Choose(s, res::Cmd_Bremtok));
    ASSERT_GT(s.Run.child, 0);
    EXPECT_TRUE(kit::Child_Running(s.Run.child));
    // Meanwhile Bk is greyed and the other buttons serve.
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Bremtok, kit::Item_Enabled), 0);
    EXPECT_FALSE(Choose(s, res::Cmd_Bremtok));
    ASSERT_TRUE(Choose(s, res::Cmd_Quenmap));
    EXPECT_EQ(t.Started_After(1), (std::vector<Argv>{{quenmap}}));
    // The window closed: the timer finds the end, the after-run programs follow it.
    Write_File(closed, "");
    t.Follow_Run();
    EXPECT_EQ(s.Run.child, 0);
    const std::vector<Argv> seen = t.Started_After(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (Argv{wbrk2k, "ab"}));
    std::vector<Argv> later(seen.begin() + 1, seen.end());
    std::sort(later.begin(), later.end());
    EXPECT_EQ(later, (std::vector<Argv>{{pendrake, "ab.prf"}, {vistrom, "ab.vsr"}}));
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Bremtok, kit::Item_Enabled), 1);
    EXPECT_TRUE(kit::script::Boxes().empty());
    // The after-run programs are the run's own: its folder and code, whatever was chosen since.
    fs::create_directories(t.Root() / "other");
    fs::remove(closed);
    ASSERT_TRUE(Choose(s, res::Cmd_Bremtok));
    const fs::path run_folder = fs::current_path();
    fs::current_path(t.Root() / "other");
    s.Current_Code = "cd";
    Write_File(closed, "");
    t.Follow_Run();
    std::vector<Argv> own = t.Started_After(3);
    std::sort(own.begin() + 1, own.end());
    EXPECT_EQ(own, (std::vector<Argv>{{wbrk2k, "ab"}, {pendrake, "ab.prf"}, {vistrom, "ab.vsr"}}));
    EXPECT_EQ(fs::current_path(), t.Root() / "other");
    fs::current_path(run_folder);
    s.Current_Code = "ab";
    // A run ending with 1: its box with the status and the listing's error, and nothing after it.
    Write_File("ab.out", " => Start\n ERROR: the cell is singular\n => Program interrupted\n");
    setenv("TVK_STUB_EXIT", "1", 1);
    kit::script::Reset();
    Dispatch_Command(s, res::Cmd_Bremtok);
    t.Follow_Run();
    EXPECT_EQ(t.Started_After(1), (std::vector<Argv>{{wbrk2k, "ab"}}));
    EXPECT_EQ(Commands_Started(), 1);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text,
              "The refinement program ended with the status 1 (ab): ERROR: the cell is singular");
    // Behind a terminal the status is the terminal's: a profile older than the start fails.
    unsetenv("TVK_STUB_EXIT");
    kit::script::Reset();
    Open_Main_Window(s);
    s.Refinement_Program = "brk2k";
    s.Prefix = "xterm -e";
    const std::string brk2k = t.Link_Suite_Program("brk2k");
    fs::last_write_time("ab.prf", fs::file_time_type::clock::now() - std::chrono::hours(1));
    Dispatch_Command(s, res::Cmd_Bremtok);
    t.Follow_Run();
    EXPECT_EQ(t.Started_After(1), (std::vector<Argv>{{"xterm", "-e", brk2k, "ab", "ab", "lprompt"}}));
    EXPECT_EQ(Commands_Started(), 1);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text, "The refinement program wrote no new ab.prf (ab): ERROR: the cell is singular");
}

TEST(Tvk_Refinement, TheRefinementProgramOnTheLeadSulphateExampleFeedsThePlotter)
{
    Launcher_Test t("tvk_refinement_pbso4");
    Launcher_State& s = t.State();
    for (const char* f : {"pbso4.pcr", "pbso4.dat"})
        fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "pbso4" / f, f);
    t.Link_Suite_Program("wbrk2k", BREMTOK_BRK2K);
    const std::string pendrake = t.Link_Suite_Program("pendrake-2006");
    s.Current_Code = "pbso4";
    s.Run_Pendrake_2006 = true;
    Dispatch_Command(s, res::Cmd_Bremtok);
    t.Follow_Run();
    EXPECT_TRUE(fs::exists("pbso4.prf"));
    EXPECT_EQ(t.Started_After(1), (std::vector<Argv>{{pendrake, "pbso4.prf"}}));
    EXPECT_TRUE(kit::script::Boxes().empty());
}

TEST(Tvk_Refinement, FoldersWithBlanksReachTheRefinementProgramWhole)
{
    Launcher_Test t("tvk_refinement_blanks");
    Launcher_State& s = t.State();
    const fs::path job = t.Root() / "job dir", data = t.Root() / "data dir";
    fs::create_directories(job);
    fs::create_directories(data);
    fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4.dat", data / "pbso4.dat");
    // The console build waits for Enter at its end: its input ends at once.
    ASSERT_TRUE(std::freopen("/dev/null", "r", stdin));
    // No data file beside the control file: the one picked in the other folder, by its full name.
    for (const bool console : {false, true}) {
        // The shipped control file each time: a refined one names its data file itself.
        fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4.pcr", job / "pbso4.pcr", fs::copy_options::overwrite_existing);
        fs::permissions(job / "pbso4.pcr", fs::perms::owner_write, fs::perm_options::add);
        fs::current_path(job);
        fs::remove("pbso4.prf");
        s.Refinement_Program = console ? "brk2k" : "wbrk2k";
        s.Prefix = "";
        t.Link_Suite_Program(s.Refinement_Program, BREMTOK_BRK2K);
        s.Current_Code = "pbso4";
        kit::script::Reset();
        kit::script::Answer(kit::Common_OK, (data / "pbso4.dat").string());
        Dispatch_Command(s, res::Cmd_Bremtok);
        const int run = s.Run.child;
        t.Follow_Run();
        EXPECT_EQ(kit::Child_Exit_Status(run), 0) << console;
        EXPECT_TRUE(fs::exists(job / "pbso4.prf")) << console;
        EXPECT_TRUE(kit::script::Boxes().empty()) << console;
        EXPECT_EQ(s.Data_File, "pbso4.dat") << console;
    }
}

}  // namespace
