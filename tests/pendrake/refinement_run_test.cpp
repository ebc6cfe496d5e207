// The refinement program run from the plot: the control file's probe, the argument vectors of
// both builds against a recording stand-in (names with blanks and shell characters one element
// each, the data word, the run's folder), the fresh profile loaded, a failed or silent run's box;
// and the real refinement program on the lead sulphate example, its profile loaded as written.
#include <gtest/gtest.h>

#include <chrono>


#include "plotter/core/main_program.h"
#include "plotter/core/prf_reader.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/menu_30001.h"
#include "resources/pendrake/window_commands.h"
#include "plotter/tools/refinement_run.h"
#include "run_session.h"

namespace {

using namespace pendrake_test;
using bremtok_test::Read_File;
using bremtok_test::Write_File;

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name comes back;
// "suite/wbrk2k" gives "wbrk2k".
std::string Bare_Name(const std::string& name) { return name.substr(name.rfind('/') + 1); }

TEST(Pendrake_Refinement_Run, ProbeOfTheControlFile)
{
    // The probe is tested on the lines of a control file held in memory, and needs_data tells
    // whether a data file must be named to the program.
    struct Probe_Case {
        const char* name;
        std::vector<std::string> records;
        bool needs_data;
    };
    // NPATT counts on the first four lines. Otherwise the integer below !Job decides: -3, -2, 2
    // and 3 need no data word, while 1 does, and after 0 or a line without a leading integer the
    // search goes on. In "value lines not counted" the second !Job is the seventh record but the
    // sixth counted line, as the 0 below the first is skipped; with six plain lines before it, it
    // comes too late.
    const Probe_Case cases[] = {
        {"NPATT on line 4", {"a", "b", "c", "NPATT 2 1 1", "e"}, false},
        {"NPATT on line 5", {"a", "b", "c", "d", "NPATT 2"}, true},
        {"NPATT past 256 characters", {std::string(256, ' ') + "NPATT"}, true},
        {"!Job -3", {"a", "!Job Npr", "   -3   7", "d"}, false},
        {"!Job 2", {"!Job", "2"}, false},
        {"!Job 1", {"a", "!Job", "1 7 1"}, true},
        {"!Job 0 then !Job 3", {"!Job", "0", "!Job", "3"}, false},
        {"value lines not counted", {"!Job", "0", "b", "c", "d", "e", "!Job", "3"}, false},
        {"seventh line", {"a", "b", "c", "d", "e", "f", "!Job", "3"}, true},
        {"!Job without integer", {"!Job", "Npr 3", "!Job", "-2"}, false},
        {"!Job at the end", {"a", "!Job"}, true},
        {"empty", {}, true},
    };
    for (const Probe_Case& c : cases) EXPECT_EQ(pd::Probe_Needs_Data_Word(c.records), c.needs_data) << c.name;
    // A file that cannot be read is treated as one that needs data.
    EXPECT_TRUE(pd::Control_File_Needs_Data_Word("/nonexistent/x.pcr"));
}

TEST(Pendrake_Refinement_Run, BothBuildsFromTheGuiRunDataWordAndProfile)
{
    struct Run_Case {
        const char* name;
        std::string exe;                   // Refinement_Exe
        std::vector<std::pair<std::string, std::string>> files;
        std::string chosen;                // below the case's folder
        std::string data_answer;           // "": no data selector; "@..." below the root
        std::string written;               // the profile the stub writes
        Argv words;                        // after the program; "@..." below the root
    };
    // The 0 below !Job makes the probe ask for data, so cases with this body expect a second word
    // after the control file's name.
    const std::string plain = "title\n!Job Npr\n   0   7\n";
    // A .dat or .int file beside the control file is taken without asking and passed by its stem.
    // In "selector" and "elsewhere" there is none, so the user is asked: a file in the run's
    // folder is passed by its bare name, one outside it by its full path. The "multi" case writes
    // k_1.prf for k.pcr, and that name must be found too.
    const Run_Case cases[] = {
        {"blank", "wbrk2k", {{"my run.pcr", plain}, {"my run.dat", ""}}, "my run.pcr", "", "my run.prf", {"my run", "my run"}},
        {"shell", "wbrk2k", {{"a;touch x.pcr", plain}, {"a;touch x.dat", ""}}, "a;touch x.pcr", "", "a;touch x.prf",
         {"a;touch x", "a;touch x"}},
        {"npatt", "wbrk2k", {{"m.pcr", "t\n!\n!\nNPATT 2 1 1\n"}}, "m.pcr", "", "m.prf", {"m"}},
        {"simulation", "wbrk2k", {{"s.pcr", "t\n!Job\n   -3\n"}}, "s.pcr", "", "s.prf", {"s"}},
        {"new", "wbrk2k", {{"n.new", plain}, {"n.dat", ""}}, "n.new", "", "n.prf", {"n", "n"}},
        {"int", "wbrk2k", {{"i.pcr", plain}, {"i.int", ""}}, "i.pcr", "", "i.prf", {"i", "i"}},
        {"selector", "wbrk2k", {{"q.pcr", plain}, {"q.xy", ""}}, "q.pcr", "@case/q.xy", "q.prf", {"q", "q.xy"}},
        {"elsewhere", "wbrk2k", {{"e.pcr", plain}}, "e.pcr", "@other/d.xy", "e.prf", {"e", "@other/d.xy"}},
        {"multi", "wbrk2k", {{"k.pcr", "t\nNPATT 2\n"}}, "k.pcr", "", "k_1.prf", {"k"}},
        {"upper W", "Wbrk2k", {{"u.pcr", plain}, {"u.dat", ""}}, "u.pcr", "", "u.prf", {"u", "u", "lprompt"}},
        {"console", "brk2k", {{"c.pcr", plain}, {"c.dat", ""}}, "c.pcr", "", "c.prf", {"c", "c", "lprompt"}},
        {"chosen path", "suite/wbrk2k", {{"p.pcr", plain}, {"p.dat", ""}}, "p.pcr", "", "p.prf", {"p", "p"}},
    };
    for (const Run_Case& c : cases) {
        Run_Session s(std::string("pendrake_refinement_") + c.name);
        const fs::path dir = s.Root() / "case";
        for (const auto& [name, body] : c.files) Write_File(dir / name, body);
        Write_File(s.Root() / "other" / "d.xy", "");
        // The session's root is known when the case runs, not when the table is built, so "@"
        // marks where it goes: "@other/d.xy" becomes the root followed by "/other/d.xy".
        auto at = [&](const std::string& t, const fs::path& base) {
            return t.starts_with("@") ? (base.string() + t.substr(1)) : t;
        };
        pd::Preferences().Refinement_Exe = c.exe;
        setenv("PDRK_STUB_WRITE", c.written.c_str(), 1);
        // Answers are queued before the run and used in the order of the questions: the control
        // file first, then the data file if the case has one.
        kit::script::Answer(kit::Common_OK, (dir / c.chosen).string());
        if (!c.data_answer.empty()) kit::script::Answer(kit::Common_OK, at(c.data_answer, s.Root().string() + "/"));
        int status = 0;
        pd::Run_Refinement_Program(status);
        EXPECT_EQ(status, 0) << c.name;
        // The capital W matters: "Wbrk2k" is expected to start in a terminal like "brk2k", while
        // "wbrk2k" starts directly.
        const bool gui = c.exe != "Wbrk2k" && c.exe != "brk2k";
        // A recorded start holds the working folder first and then the argument vector, so the
        // expected list is built in that order.
        Argv want = {dir.string()};
        if (!gui) want = {dir.string(), "xterm", "-e"};
        // A folder typed before the program's name is dropped: "suite/wbrk2k" is also started as
        // wbrk2k from the suite's folder.
        want.push_back((s.Suite() / Bare_Name(c.exe)).string());
        for (const std::string& w : c.words) want.push_back(at(w, s.Root().string() + "/"));
        EXPECT_EQ(s.Starts(), std::vector<Argv>{want}) << c.name;
        EXPECT_EQ(pd::Loaded().nperfiles, 1) << c.name;
        EXPECT_GT(pd::Loaded().Profiles[0].Num_Points, 0) << c.name;
        EXPECT_TRUE(kit::script::Box_Texts().empty()) << c.name;
        // If a shell had read the name "a;touch x", it would have run touch and left a file x
        // here.
        EXPECT_FALSE(fs::exists(dir / "x")) << c.name;
        // The control file is remembered by its bare name and with .pcr, so a choice of n.new is
        // kept as n.pcr.
        EXPECT_EQ(pd::Start_Config().Last_Control_File, c.chosen.substr(0, c.chosen.rfind('.')) + ".pcr");
        // Emptied so that the count of 1 in the next case can come from its own run.
        pd::Loaded().nperfiles = 0;
    }
}

TEST(Pendrake_Refinement_Run, NewCopyAndDataFileKept)
{
    Run_Session s("pendrake_refinement_copy");
    Write_File("n.new", "t\nNPATT 2\n");
    // An older n.pcr is already there, so the check below proves that the .new file replaces it.
    Write_File("n.pcr", "old\n");
    setenv("PDRK_STUB_WRITE", "n.prf", 1);
    kit::script::Answer(kit::Common_OK, (s.Root() / "n.new").string());
    // Starting from -1 means that the 0 expected below must have been set by the run.
    int status = -1;
    pd::Run_Refinement_Program(status);
    EXPECT_EQ(Read_File(s.Root() / "n.pcr"), "t\nNPATT 2\n");
    EXPECT_EQ(status, 0);
    // A copy that cannot be made runs nothing.
    fs::create_directories(s.Root() / "locked.pcr");
    // A folder named locked.pcr stands where the copy should go, which makes the copy fail.
    Write_File("locked.new", "t\nNPATT 2\n");
    kit::script::Answer(kit::Common_OK, (s.Root() / "locked.new").string());
    pd::Run_Refinement_Program(status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"The file " + (s.Root() / "locked.new").string() +
                                                                 " could not be copied to " + (s.Root() / "locked.pcr").string()});
    // Called for its effect: reading the starts also empties the record, so later checks do not
    // see earlier runs.
    s.Starts();
    // The data selector's answer becomes its next proposal; a cancelled one runs nothing.
    Write_File("d.pcr", "t\n");
    // This control file has neither NPATT nor !Job, and no d.dat or d.int lies beside it, so the
    // data selector opens and takes the second answer.
    kit::script::Answer(kit::Common_OK, (s.Root() / "d.pcr").string());
    kit::script::Answer(kit::Common_OK, (s.Root() / "scan.xy").string());
    pd::Run_Refinement_Program(status);
    EXPECT_EQ(pd::Last_Data_File().trimmed(), (s.Root() / "scan.xy").string());
    s.Starts();
    // The count is compared with its value just before the cancelled run, because the runs above
    // may have loaded profiles.
    const int loaded = pd::Loaded().nperfiles;
    kit::script::Answer(kit::Common_OK, (s.Root() / "d.pcr").string());
    // The control file is accepted and the data selector is cancelled, so the run stops between
    // the two questions.
    kit::script::Answer(kit::Common_Cancel);
    pd::Run_Refinement_Program(status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(s.Starts().empty());
    EXPECT_EQ(pd::Loaded().nperfiles, loaded);
}

TEST(Pendrake_Refinement_Run, FailedOrSilentRunShowsWhyAndLoadsNothing)
{
    // The two ways a run can fail after it has started: a nonzero exit status, or status 0 without
    // a new profile.
    struct Fail_Case {
        const char* name;
        const char* exit;
        const char* written;
        std::string box;
    };
    // In "status" a new t.prf is written and must still not be loaded. In "stale" nothing is
    // written, and the t.prf already there must not pass for the result.
    const Fail_Case cases[] = {
        {"status", "3", "t.prf", "The program @/wbrk2k ended with status 3\rERROR: the cell is singular"},
        {"stale", "0", "", "The program @/wbrk2k wrote no new profile file t.prf\rERROR: the cell is singular"},
    };
    for (const Fail_Case& c : cases) {
        Run_Session s(std::string("pendrake_refinement_fail_") + c.name);
        Write_File("t.pcr", "t\nNPATT 2\n");
        fs::copy_file(Prf_Fixture, "t.prf");
        // Set back by an hour, so the old profile is clearly older than the start of the run,
        // however coarse the file times are.
        fs::last_write_time("t.prf", fs::last_write_time("t.prf") - std::chrono::hours(1));
        // The box quotes the ERROR line without its leading blank and leaves out the progress
        // lines around it.
        Write_File("t.out", " => start\n ERROR: the cell is singular\n => end\n");
        setenv("PDRK_STUB_EXIT", c.exit, 1);
        setenv("PDRK_STUB_WRITE", c.written, 1);
        kit::script::Answer(kit::Common_OK, (s.Root() / "t.pcr").string());
        int status = 0;
        pd::Run_Refinement_Program(status);
        EXPECT_EQ(status, -1) << c.name;
        EXPECT_EQ(pd::Loaded().nperfiles, 0) << c.name;
        std::string box = c.box;
        // The text must contain an "@": without one, find gives npos and replace throws.
        box.replace(box.find('@'), 1, s.Suite().string());
        EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{box}) << c.name;
    }
}

// The default comparison lets a test match the three texts in one check.
struct Shown_Titles {
    std::string x, y, space;
    bool operator==(const Shown_Titles&) const = default;
};

// The texts are copied into strings, so they can still be compared after the session they came
// from has ended.
Shown_Titles Titles()
{
    const pd::Plot_State_Type& p = pd::Plot_State();
    return {std::string(p.Plot_X_Title.trimmed()), std::string(p.Plot_Y_Title.trimmed()), std::string(p.XSpace.trimmed())};
}

// Sends the number as a menu selection through the message router, so a test covers the path a
// user's choice takes.
void Command(int id) { pd::Route_Message(kit::Menu_Select, kit::Message{.value1 = id}); }

TEST(Pendrake_Refinement_Run, TheReloadedProfileKeepsTheTitlesAndXSpaceOfAFreshOpening)
{
    // Declared outside the block because the first session must end before the second begins,
    // while its titles are needed for the comparison at the end.
    Shown_Titles fresh;
    {
        Run_Session s("pendrake_refinement_titles_fresh");
        kit::script::Answer(kit::Common_OK, Prf_Fixture.string());
        Command(bremtok::resources::pendrake::Cmd_Open_Prf);
        fresh = Titles();
    }
    // Fixes the reference itself, since two sets of blank titles would also be equal.
    EXPECT_EQ(fresh, (Shown_Titles{"2theta (deg)", "Intensity (arb. units)", "2theta"}));
    Run_Session s("pendrake_refinement_titles");
    Write_File("t.pcr", "title\n!Job Npr\n   0   7\n");
    Write_File("t.dat", "");
    setenv("PDRK_STUB_WRITE", "t.prf", 1);
    kit::script::Answer(kit::Common_OK, (s.Root() / "t.pcr").string());
    Command(bremtok::resources::pendrake::Cmd_Run_Bremtok);
    EXPECT_TRUE(kit::script::Box_Texts().empty()) << testing::PrintToString(kit::script::Box_Texts());
    EXPECT_EQ(pd::Main_Plot().mode, "single");
    EXPECT_TRUE(pd::Main_Plot().PRF_loaded);
    EXPECT_EQ(Titles(), fresh);
}

TEST(Pendrake_Refinement_Run, ADamagedProfileOfTheRunIsRefusedWithTheFileAndItsLine)
{
    Run_Session s("pendrake_refinement_damaged");
    Write_File("t.pcr", "title\n!Job Npr\n   0   7\n");
    Write_File("t.dat", "");
    std::string text = Read_File(Prf_Fixture);
    const std::size_t line6 = [&] {
        std::size_t at = 0;
        for (int n = 1; n < 6; ++n) at = text.find('\n', at) + 1;
        return at;
    }();
    text.replace(line6, text.find('\n', line6) - line6, "     10.0250\t   NaN\t   150.0\t -8310.4\t   112.5");
    Write_File(s.Root() / "damaged.prf", text);
    setenv("PDRK_STUB_PRF", (s.Root() / "damaged.prf").c_str(), 1);
    setenv("PDRK_STUB_WRITE", "t.prf", 1);
    kit::script::Answer(kit::Common_OK, (s.Root() / "t.pcr").string());
    Command(bremtok::resources::pendrake::Cmd_Run_Bremtok);
    const std::vector<std::string> boxes = kit::script::Box_Texts();
    ASSERT_FALSE(boxes.empty());
    // rfind with position 0 tests for a prefix. The folder that follows differs from run to run,
    // so the file's name and the quoted line are checked separately.
    EXPECT_EQ(boxes[0].rfind("Unknown PRF Format\rERROR: a value that is not a finite number, or of 1E+30 or more, in line 6 of ",
                             0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("t.prf:\r     10.0250\t   NaN"), std::string::npos) << boxes[0];
    EXPECT_EQ(pd::Loaded().nperfiles, 0);
}

TEST(Pendrake_Refinement_Run, BlankSuitePathFindsTheProgramOnPath)
{
    Run_Session s("pendrake_refinement_path");
    pd::Preferences().Suite_Path = "";
    const char* suite = std::getenv("BREMTOK");
    // Copied before unsetenv, because the pointer from getenv may no longer be valid after it.
    const std::string saved_suite = suite ? suite : "";
    unsetenv("BREMTOK");
    Write_File("b.pcr", "t\nNPATT 2\n");
    setenv("PDRK_STUB_WRITE", "b.prf", 1);
    kit::script::Answer(kit::Common_OK, (s.Root() / "b.pcr").string());
    int status = -1;
    pd::Run_Refinement_Program(status);
    // The environment belongs to the whole process, so the variable is put back before the checks,
    // and just when it was set before.
    if (suite) setenv("BREMTOK", saved_suite.c_str(), 1);
    EXPECT_EQ(status, 0);
    // Neither setting names the suite's folder now, yet the program is started by its full path
    // there, which the search on PATH has to supply.
    EXPECT_EQ(s.Starts(), (std::vector<Argv>{{s.Root().string(), (s.Suite() / "wbrk2k").string(), "b"}}));
}

// While the plot waits for a second's run it repaints at the kit's pace (about 30 a second),
// not at every poll, and the commands that come meanwhile wait for its loop.
TEST(Pendrake_Refinement_Run, WaitServesRepaintsOnlyAndStaysIdle)
{
    Run_Session s("pendrake_refinement_idle");
    Write_File("w.pcr", "t\nNPATT 2\n");
    setenv("PDRK_STUB_WRITE", "w.prf", 1);
    setenv("PDRK_STUB_SLEEP_MS", "1000", 1);
    kit::Message command;
    command.value1 = 40135;
    kit::script::Queue(kit::Menu_Select, command);  // a command during the run waits for the loop
    kit::script::Answer(kit::Common_OK, (s.Root() / "w.pcr").string());
    const int before = kit::script::Repaints_Served();
    // A steady clock is used because a change of the system time must not alter the measured
    // length.
    const auto start = std::chrono::steady_clock::now();
    int status = -1;
    pd::Run_Refinement_Program(status);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int served = kit::script::Repaints_Served() - before;
    EXPECT_EQ(status, 0);
    // The wait polls every 2 ms: served at every poll, a second would be some 500 repaints.
    EXPECT_GE(served, 1);
    // At 33 ms a repaint, one second allows 30, and 2 more are granted for the ends, so the limit
    // is 32. It grows with the measured time, so a slow machine does not fail the test.
    EXPECT_LE(served, 2 + static_cast<int>(seconds * 1000.0 / 33.0));
    int kind = 0;
    kit::Message m;
    // The queued command must still be the next message, with its number unchanged: the wait
    // neither carried it out nor dropped it.
    ASSERT_TRUE(kit::WMessagePeek(kind, m));
    EXPECT_EQ(kind, kit::Menu_Select);
    EXPECT_EQ(m.value1, 40135);
}

TEST(Pendrake_Refinement_Run, RealRefinementOnTheLeadSulphateExample)
{
    Run_Session s("pendrake_refinement_real");
    // The example is copied into the session's folder, so the files the program writes land there
    // and not among the examples.
    for (const char* f : {"pbso4.pcr", "pbso4.dat"}) fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "pbso4" / f, f);
    pd::Preferences().Suite_Path = fs::path(BREMTOK_BRK2K).parent_path().string();
    pd::Preferences().Refinement_Exe = "brk2k";
    // The console build otherwise starts in a terminal; with a blank prefix it runs directly and
    // needs no display.
    pd::Preferences().Console_Prefix = "";
    kit::script::Answer(kit::Common_OK, (s.Root() / "pbso4.pcr").string());
    int status = -1;
    pd::Run_Refinement_Program(status);
    ASSERT_EQ(status, 0) << testing::PrintToString(kit::script::Box_Texts());
    pd::Diffraction_Pattern_Type p;
    pd::Profile_Info info;
    bool failed = true;
    std::string message(256, ' ');
    // The profile is read again straight from the file, as the reference for what the run loaded.
    pd::Read_Prf_File("pbso4.prf", p, info, failed, message);
    ASSERT_FALSE(failed);
    const pd::Diffraction_Pattern_Type& loaded = pd::Loaded().Profiles[0];
    ASSERT_EQ(loaded.Num_Points, p.Num_Points);
    // Guards the comparisons below, which two empty profiles would also pass.
    EXPECT_GT(p.Num_Points, 1000);
    // Exact equality is right here: both sides come from the same text through the same reader, so
    // no rounding can differ.
    EXPECT_EQ(loaded.X, p.X);
    EXPECT_EQ(loaded.Y, p.Y);
    EXPECT_EQ(loaded.Ycalc, p.Ycalc);
    EXPECT_EQ(pd::Loaded().Profile_Infos[0].Num_Refl, info.Num_Refl);
}

}  // namespace
