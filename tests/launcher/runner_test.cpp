// The launcher's starts as argument vectors: the runner's forms, the editor, the browser and help,
// and the starts on the current code, for codes plain, with a blank and with shell syntax; the
// candidate files of each start; fourier hidden and waited for; the after-run order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/model.h"
#include "launcher/runner.h"
#include "launcher/starts.h"
#include "launcher_session.h"

namespace {

namespace fs = std::filesystem;
using namespace bremtok::launcher;
using bremtok_test::Write_File;
using tvk_test::Argv;
using tvk_test::Launcher_Test;

TEST(Tvk_Runner, CodesReachTheProgramsAsOneElementEach)
{
    Launcher_Test t("tvk_runner_codes");
    Launcher_State& s = t.State();
    s.Editor = "myeditor -m";
    s.VESTA = "vesta -nogui";
    const std::string suite = t.Suite() + "/";
    const Argv prefix = {"xterm", "-geometry", "140", "-bg", "black", "-fg", "green", "-e"};
    for (const std::string code : {"ab", "my run", "x;touch PWNED$(id)"}) {
        for (const char* ext : {".prf", ".vsr", ".inp", ".vesta", ".sat", ".pcr"}) Write_File(code + ext, "x\n");
        s.Current_Code = code;
        const std::string sat[] = {code + ".sat"};
        Run_Suite_Program(s, "propfind", 0, sat, true);
        Start_Pendrake(s, true);
        Start_Pendrake_2006(s, true);
        Start_Vistrom(s, true);
        Start_VESTA(s, true);
        Start_Quenmap(s, true);
        Edit_File(s, code + ".pcr");
        Open_In_Browser(s, code + ".html");
        Open_Help_File(s, "/docs/" + code + ".pdf");
        Argv console = prefix;
        console.insert(console.end(), {suite + "Propfind", code + ".sat"});
        const std::vector<Argv> want = {
            console,
            {suite + "Pendrake", code + ".prf"},
            {suite + "Pendrake", code + ".prf"},
            {suite + "Vistrom", code + ".vsr"},
            {"vesta", "-nogui", code + ".vesta"},
            {suite + "Quenmap", code + ".inp"},
            {"myeditor", "-m", code + ".pcr"},
            {"firefox", code + ".html"},
            {"xdg-open", "/docs/" + code + ".pdf"},
        };
        std::vector<Argv> seen = t.Started_After(want.size());
        std::sort(seen.begin(), seen.end());
        std::vector<Argv> sorted = want;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(seen, sorted) << code;
        Run_Fourier_Program(s);
        EXPECT_EQ(t.Started(), (std::vector<Argv>{{suite + "fourier", code + ".inp"}})) << code;
    }
    // What the shell would have made of the third code: a file PWNED followed by id's words.
    for (const auto& e : fs::recursive_directory_iterator(t.Root()))
        EXPECT_FALSE(e.path().filename().string().starts_with("PWNED")) << e.path();
    EXPECT_TRUE(kit::script::Boxes().empty());
}

TEST(Tvk_Runner, RunnerFormsAndTraceTexts)
{
    Launcher_Test t("tvk_runner_forms");
    Launcher_State& s = t.State();
    // A blank program starts nothing; a quoted tool command is one word for the quoted part.
    const std::string blank[] = {" "};
    Run_Program(s, blank, 0);
    Run_Program(s, {}, 0);
    const std::vector<std::string> tool = kit::Split_Command_Words("'mytool' -a \"two words\"");
    Run_Program(s, tool, 0, {}, true);
    const Argv want = {"xterm", "-geometry", "140", "-bg", "black", "-fg", "green", "-e", "mytool", "-a", "two words"};
    EXPECT_EQ(t.Started_After(1), (std::vector<Argv>{want}));
    const std::pair<std::string, std::string> editors[][2] = {
        {{"C:\\Tools\\Edit Pad\\edit.exe -m", "my file.pcr"}, {"\"C:\\Tools\\Edit Pad\\edit.exe\" -m \"my file.pcr\"", ""}},
        {{"'C:\\my ed\\ed.exe'", "ab.pcr"}, {"'C:\\my ed\\ed.exe' ab.pcr", ""}},
        {{"gedit", ""}, {"\"gedit\"", ""}},
        {{"gedit", "it's.pcr"}, {"\"gedit\"  it's.pcr", ""}},
    };
    for (const auto& e : editors) EXPECT_EQ(Editor_Command_Text(e[0].first, e[0].second), e[1].first) << e[0].first;
    // The Mac's help name in quotes for the trace only.
    s.Os_Tag = "MACO";
    testing::internal::CaptureStdout();
    s.Editor = "myeditor";
    Edit_File(s, "a b.pcr");
    Open_Help_File(s, "/h/a b.pdf");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Prog_Editor: \"myeditor\" \"a b.pcr\"\nWHelpfile: \"/h/a b.pdf\"\n");
    EXPECT_EQ(t.Started_After(1), (std::vector<Argv>{{"myeditor", "a b.pcr"}}));
    // A blank Browser opens nothing.
    s.Browser = "";
    Open_In_Browser(s, "x.html");
    EXPECT_TRUE(t.Started().empty());
}

struct Candidate_Case {
    const char* name;
    std::string code;
    std::vector<std::string> files;
    std::string pendrake, pendrake_2006, vistrom, vesta;
};

TEST(Tvk_Runner, FirstExistingCandidateOfEachStart)
{
    Launcher_Test t("tvk_runner_candidates");
    const Candidate_Case cases[] = {
        {"both profiles", "ab", {"ab.prf", "ab_1.prf"}, "ab.prf", "ab.prf", "", ""},
        {"numbered pattern only", "ab", {"ab_NP01.prf"}, "", "ab_NP01.prf", "", ""},
        {"stem of _new", "ab_new", {"ab.prf"}, "", "ab.prf", "", ""},
        {"stem's vesta with its cif", "ab_new", {"ab.vesta", "ab.cif"}, "", "", "", "ab.vesta"},
        {"stem's vesta without cif", "ab_new", {"ab.vesta"}, "", "", "", "ab_new.vesta"},
        {"magnetic cifs", "ab", {"ab2.mcif", "ab3.mcif"}, "", "", "", "ab2.mcif"},
        {"viewer files", "ab", {"ab1.vsr", "ab.kvf"}, "", "", "ab1.vsr", ""},
        {"xy patterns", "ab", {"ab.xy", "ab.dat"}, "ab.dat", "ab.dat", "", ""},
    };
    for (const Candidate_Case& c : cases) {
        const fs::path dir = t.Root() / "cases" / c.name;
        fs::create_directories(dir);
        fs::current_path(dir);
        for (const std::string& f : c.files) Write_File(f, "x\n");
        EXPECT_EQ(First_Existing(Pendrake_Candidates(c.code)), c.pendrake) << c.name;
        EXPECT_EQ(First_Existing(Pendrake_2006_Candidates(c.code)), c.pendrake_2006) << c.name;
        EXPECT_EQ(First_Existing(Vistrom_Candidates(c.code)), c.vistrom) << c.name;
        const std::vector<std::string> vesta = VESTA_Candidates(c.code);
        // The _new rule's own name is started untested.
        const std::string first = !vesta.empty() && vesta[0] == c.code + ".vesta" && c.code.ends_with("_new") ? vesta[0] : First_Existing(vesta);
        EXPECT_EQ(first, c.vesta) << c.name;
    }
}

TEST(Tvk_Runner, WithoutACandidateOnlyCommandsStartAndThePlottersSaySo)
{
    Launcher_Test t("tvk_runner_missing");
    Launcher_State& s = t.State();
    s.Current_Code = "ab";
    s.VESTA = "vesta";
    for (bool interactive : {false, true}) {
        Start_Pendrake(s, interactive);
        Start_Pendrake_2006(s, interactive);
        Start_Vistrom(s, interactive);
        Start_VESTA(s, interactive);
        Start_Quenmap(s, interactive);
    }
    const std::string suite = t.Suite() + "/";
    std::vector<Argv> seen = t.Started_After(5);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<Argv>{{suite + "Pendrake"}, {suite + "Pendrake"}, {suite + "Quenmap"}, {suite + "Vistrom"}, {"vesta"}}));
    ASSERT_EQ(kit::script::Boxes().size(), 2u);
    EXPECT_EQ(kit::script::Boxes()[0].text, "Sorry, good file for Pendrake not found!");
    EXPECT_EQ(kit::script::Boxes()[1].text, "Sorry, good file for Pendrake-2006 not found!");
    // No VESTA setting: nothing, and nothing said.
    s.VESTA = "";
    Start_VESTA(s, true);
    EXPECT_TRUE(t.Started().empty());
}

TEST(Tvk_Runner, FourierRunsHiddenAndWaitedUpToTheFirstGapAndBeforeThePlotter)
{
    Launcher_Test t("tvk_runner_fourier");
    Launcher_State& s = t.State();
    s.Current_Code = "ab";
    for (const char* f : {"ab_1.inp", "ab_2.inp", "ab_4.inp", "ab.prf"}) Write_File(f, "x\n");
    setenv("TVK_STUB_SLEEP", "1", 1);
    kit::Window_Options o;
    kit::WindowOpen(o);  // its expose waits in the queue
    Run_Fourier_Program(s);
    // Each run ended before the call returned: its line is written after the stand-in's sleep.
    const std::string suite = t.Suite() + "/";
    EXPECT_EQ(t.Started(), (std::vector<Argv>{{suite + "fourier", "ab_1.inp"}, {suite + "fourier", "ab_2.inp"}}));
    // The window was repainted during the wait, and the expose is no longer waiting.
    const auto& calls = kit::script::Calls();
    const auto command = std::find(calls.begin(), calls.end(), "command " + suite + "fourier");
    ASSERT_NE(command, calls.end());
    EXPECT_NE(std::find(command, calls.end(), "repaint 0"), calls.end());
    for (const auto& [kind, m] : kit::model::S().queue) EXPECT_NE(kind, kit::Expose);
    // With ab.inp, only ab.inp; the after-run sequence starts the plotter once fourier ended.
    Write_File("ab.inp", "x\n");
    s.Run_Fourier = s.Run_Pendrake = true;
    After_Run_Sequence(s);
    const std::vector<Argv> after = t.Started_After(2);
    EXPECT_EQ(after, (std::vector<Argv>{{suite + "fourier", "ab.inp"}, {suite + "Pendrake", "ab.prf"}}));
    // Without a code nothing runs.
    s.Current_Code = "";
    After_Run_Sequence(s);
    EXPECT_TRUE(t.Started().empty());
}

}  // namespace
