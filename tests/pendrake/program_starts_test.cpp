// The main window's program starts as the argument recorder logs them: suite programs from the
// suite folder, outside programs by their fields' words, each file one argument whatever it
// holds, the console prefix only when set, xdg-open for a blank or missing outside program, a box
// for a start that fails; the indexing runs after a peak list wait, the menu's runs do not.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "halvane/base/suite_directory.h"
#include "kit/help_pages.h"
#include "plotter/core/main_program.h"
#include "plotter/plot/plot_preferences.h"
#include "resources/pendrake/menu_30001.h"
#include "window_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// Each test builds one of these under its own session name. The folder "a b" has a blank in its
// path, so a file passed from it would show up as two arguments if a command line were split at
// spaces.
struct Job {
    Window_Session w;
    std::string control;
    explicit Job(const std::string& name) : w(name)
    {
        fs::create_directories(w.Dir() / "a b");
        // The other names are derived from this one: job1.vsr and job.kvf are expected as
        // arguments below, found beside job.pcr by its stem.
        control = (w.Dir() / "a b" / "job.pcr").string();
        for (const char* f : {"job.pcr", "job1.vsr", "job.kvf"}) std::ofstream(w.Dir() / "a b" / f) << "x\n";
        pd::Start_Config().Last_Control_File = control;
        // With the internal editor off, editing the control file starts the outside editor and so
        // reaches the start log; the help test switches it back on for its first half.
        pd::Preferences().Internal_Editor = false;
    }
    std::string In_Job(const std::string& file) const { return (w.Dir() / "a b" / file).string(); }
};

TEST(Pendrake_Program_Starts, EachCommandStartsItsArgumentVector)
{
    Job j("commands");
    const Window_Session& w = j.w;
    // A logged start is the program and its arguments joined by "|", so "Lodsen|.../a b/job.pcr"
    // is one program with one argument, the blank included.
    const struct {
        int command;
        std::string logged;
    } cases[] = {
        {res::Cmd_Run_Lodsen, w.Suite("Lodsen") + "|" + j.control},
        {res::Cmd_Run_Vistrom, w.Suite("Vistrom") + "|" + j.In_Job("job1.vsr")},
        {res::Cmd_Run_GLinkval, w.Suite("glinkval") + "|" + j.In_Job("job.kvf")},
        {res::Cmd_Run_Quenmap, w.Suite("Quenmap")},  // no job.inp
        {res::Cmd_Cmd_Window, w.Bin("xterm")},
        {res::Cmd_Explorer, w.Bin("nautilus")},
        {res::Cmd_Text_Editor, w.Bin("gedit")},
        {res::Cmd_Edit_Pcr, w.Bin("gedit") + "|" + j.control},
        {res::Cmd_Web_Site, w.Bin("firefox") + "|https://bremtok.org"},
        {res::Cmd_Download_Suite, w.Bin("firefox") + "|https://bremtok.org/download"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(pd::Dispatch_Command(c.command));
        // Comparing with a one-entry vector also fails on a second start, or on one carried over
        // from the command before.
        EXPECT_EQ(w.Starts_After(1), std::vector<std::string>{c.logged}) << c.command;
    }
    EXPECT_TRUE(kit::script::Boxes().empty());
    // The windowed Modegen of the settings' default is said to be no program of the suite, even
    // with a program of that name at hand; one of the user's own starts.
    ASSERT_TRUE(pd::Dispatch_Command(res::Cmd_Run_Modegen));
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"The program gmodegen is not part of this suite"});
    EXPECT_TRUE(w.Starts_After(0).empty());
    // Modegen's command takes its program from this setting. The bare name is looked up in the
    // suite folder, hence the expected start is Suite("Lodsen") with no argument.
    pd::Start_Config().Irreps_GUI = "Lodsen";
    ASSERT_TRUE(pd::Dispatch_Command(res::Cmd_Run_Modegen));
    EXPECT_EQ(w.Starts_After(1), std::vector<std::string>{w.Suite("Lodsen")});
}

TEST(Pendrake_Program_Starts, BlankOrMissingOutsideProgramsOpenTheirFileAndFailedStartsSayWhich)
{
    Job j("fallbacks");
    pd::Start_Config().Browser = "";
    pd::Dispatch_Command(res::Cmd_Web_Site);
    EXPECT_EQ(j.w.Starts_After(1), std::vector<std::string>{"xdg-open|https://bremtok.org"});
    // The setting holds an option after the program's name. When the program is missing, the
    // option goes with it: xdg-open gets the control file alone.
    pd::Start_Config().Editor = "/no/such/editor --new-window";
    pd::Dispatch_Command(res::Cmd_Edit_Pcr);
    EXPECT_EQ(j.w.Starts_After(1), std::vector<std::string>{"xdg-open|" + j.control});
    pd::Start_Config().Viewer_3D = "/no/such/vistrom";
    pd::Dispatch_Command(res::Cmd_Run_Vistrom);
    // A missing 3D viewer is not replaced by xdg-open; the box gives the whole command, then the
    // system's reason on a second line. That this is the sole text also shows that the two
    // fallbacks above raised no box.
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"Unable to start: /no/such/vistrom " + j.In_Job("job1.vsr") +
                                                                 "\n/no/such/vistrom could not be started: No such file "
                                                                 "or directory"});
}

TEST(Pendrake_Program_Starts, SelectedFilesAreOneArgumentAndTheConsolePrefixOnlyWhenSet)
{
    Job j("selected");
    const Window_Session& w = j.w;
    // A shell would run the $(...) part of this name and create a file "pwned". The path has to
    // reach the program unchanged as one argument, and the checks after the loop look for that
    // file in both likely folders.
    const std::string hostile = (w.Dir() / "job" / "x$(touch pwned).dic").string();
    const std::string ito = (w.Dir() / "job" / "p.ito").string();
    // This file needs real content because the Ito run copies it to ito_inp.dat beside it and
    // passes that bare name; the copy's first line is read back below.
    std::ofstream(ito) << "peaks\n";
    const std::string blank = j.In_Job("s 1.inp"), plain = (w.Dir() / "job" / "s.inp").string();
    const std::string sat = (w.Dir() / "job" / "k.sat").string();
    const struct {
        int command;
        std::string answer;
        // The prefix is split at its blanks, so "xterm -e" gives two arguments ahead of the
        // program. Propfind takes it for a plain path, but Pullscan takes it only for the file in
        // "a b" and runs directly for the one in "job".
        std::string prefix;
        std::string logged;
    } cases[] = {
        {res::Cmd_Run_Dicvol, hostile, "", w.Suite("dicvol06") + "|" + hostile},
        {res::Cmd_Run_Ito, ito, "", w.Suite("ito15") + "|ito_inp.dat"},
        {res::Cmd_Run_Treor, plain, "", w.Suite("treor90") + "|" + plain},
        {res::Cmd_Run_Pullscan, plain, "xterm -e", w.Suite("Pullscan") + "|-fil|" + plain},
        {res::Cmd_Run_Pullscan, blank, "xterm -e", "xterm|-e|" + w.Suite("Pullscan") + "|-fil|" + blank},
        {res::Cmd_Run_Propfind, sat, "xterm -e", "xterm|-e|" + w.Suite("Propfind") + "|" + sat},
        {res::Cmd_Run_Propfind, sat, "", w.Suite("Propfind") + "|" + sat},
    };
    for (const auto& c : cases) {
        pd::Start_Config().Prefix = c.prefix;
        // The answer is queued before the command because the selector opens inside the dispatch
        // and takes its reply from the script.
        kit::script::Answer(kit::Common_OK, c.answer);
        pd::Dispatch_Command(c.command);
        EXPECT_EQ(w.Starts_After(1), std::vector<std::string>{c.logged}) << c.command;
        // -1 is the status while no program has been waited for; the offer test below gets 0 from
        // a run it waits on.
        EXPECT_EQ(kit::Last_Exit_Status(), -1) << "not waited for: " << c.command;
    }
    EXPECT_FALSE(fs::exists(w.Dir() / "job" / "pwned"));
    EXPECT_FALSE(fs::exists(w.Dir() / "pwned"));
    std::ifstream copied(w.Dir() / "job" / "ito_inp.dat");
    std::string line;
    EXPECT_TRUE(std::getline(copied, line) && line == "peaks");
    // A cancelled selector starts nothing.
    kit::script::Answer(kit::Common_Cancel, plain);
    // The cancelled answer still carries a file name, so the run has to be stopped by the
    // selector's result and not by a missing name.
    pd::Dispatch_Command(res::Cmd_Run_Treor);
    EXPECT_TRUE(w.Starts_After(0).empty());
}

TEST(Pendrake_Program_Starts, TheOfferAfterAPeakListRunsTheBareProgramAndWaitsForIt)
{
    Job j("offer");
    const std::string list = (j.w.Dir() / "job" / "peaks.dic").string();
    // Looks for a repaint in the kit's call log. The log runs on through the test, so it is reset
    // before the second half asks the same question.
    auto repainted = [] {
        const auto& calls = kit::script::Calls();
        return std::find(calls.begin(), calls.end(), "repaint 0") != calls.end();
    };
    // The expose message lies in the queue before the offer starts. It can lead to a repaint only
    // if the wait for the program goes on serving messages.
    kit::script::Queue(kit::Expose, kit::Message{});
    kit::script::Answer(kit::Common_Yes);
    pd::Offer_Indexing_Run(res::Cmd_Save_Peaks_Dicvol, list);
    EXPECT_EQ(kit::Last_Exit_Status(), 0) << "waited for";
    EXPECT_TRUE(repainted()) << "the window repaints while it waits";
    // The offer starts the program by its bare name, whereas the menu's run at the end of this
    // test uses the path in the suite folder.
    EXPECT_EQ(j.w.Starts(), std::vector<std::string>{"dicvol06|" + list});
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0],
              (kit::script::Box_Shown{kit::Box_Yes_No, kit::Icon_Question, 2, "Do you want to run DICVOL06?", "Running DICVOL06"}));
    kit::script::Answer(kit::Common_No);
    pd::Offer_Indexing_Run(res::Cmd_Save_Peaks_Treor, list);
    EXPECT_TRUE(j.w.Starts_After(0).empty());
    // The menu's run of the same program does not wait.
    kit::script::Reset();
    // After the reset the main window is opened again and a new expose queued, so the missing
    // repaint below means the command returned without serving messages.
    kit::WindowOpen({.menu = res::Menu_Main, .title = "Pendrake"});
    kit::script::Queue(kit::Expose, kit::Message{});
    kit::script::Answer(kit::Common_OK, list);
    pd::Dispatch_Command(res::Cmd_Run_Dicvol);
    EXPECT_EQ(kit::Last_Exit_Status(), -1);
    EXPECT_FALSE(repainted());
    EXPECT_EQ(j.w.Starts_After(1), std::vector<std::string>{j.w.Suite("dicvol06") + "|" + list});
}

// Help's documents are the suite's own pages: in the kit's help window while the internal editor
// is chosen, else in the preferences' editor, and a page the suite lacks gets a box that names it
// and where it was looked for; nothing comes from the old suite folder's Docs.
TEST(Pendrake_Program_Starts, HelpOpensTheSuitesOwnPagesWithThePreferencesViewer)
{
    Job j("help");
    const Window_Session& w = j.w;
    // The documents directory is shared by the whole process, so it is put back on the last line.
    // The checks in between are EXPECTs, which let a failed test run on to that line.
    const std::string saved = halvane::suite::Build_Documents_Directory;
    const fs::path docs = w.Dir() / "documents";
    fs::create_directories(docs / "docs" / "programs");
    std::ofstream(docs / "docs" / "control-file.md") << "# The control file\n";
    std::ofstream(docs / "docs" / "programs" / "pendrake.md") << "# Pendrake\n";
    halvane::suite::Build_Documents_Directory = docs.string();
    // Sends the command as a menu choice through the message queue and routes messages until none
    // is left, so the routing is tested along with the command.
    auto choose = [](int command) {
        kit::script::Choose_Menu(command);
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) pd::Route_Message(kind, m);
    };
    auto help_calls = [] {
        std::vector<std::string> calls;
        for (const std::string& c : kit::script::Calls())
            if (c.starts_with("help ")) calls.push_back(c);
        return calls;
    };
    pd::Preferences().Internal_Editor = true;
    choose(res::Cmd_Guide_Ascii);
    choose(res::Cmd_News);
    EXPECT_EQ(help_calls(), (std::vector<std::string>{"help " + (docs / "docs" / "control-file.md").string(),
                                                      "help " + (docs / "docs" / "programs" / "pendrake.md").string()}));
    EXPECT_TRUE(w.Starts_After(0).empty());
    pd::Preferences().Internal_Editor = false;
    choose(res::Cmd_Guide_Ascii);
    EXPECT_EQ(w.Starts_After(1), std::vector<std::string>{w.Bin("gedit") + "|" + (docs / "docs" / "control-file.md").string()});
    EXPECT_TRUE(kit::script::Boxes().empty());
    choose(res::Cmd_Manual_Pdf);  // no README in these documents
    // The expected text comes from the kit's own function, so this checks which page and program
    // are named, and not the wording. One entry means the earlier choices raised no box.
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{kit::Missing_Page_Text("README.md", "Pendrake")});
    EXPECT_TRUE(w.Starts_After(0).empty());
    halvane::suite::Build_Documents_Directory = saved;
}

}  // namespace
