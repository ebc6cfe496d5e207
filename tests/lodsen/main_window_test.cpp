// The editor's main window on the headless kit: its title, status bar and buttons, the views of
// the job's files, the run of the refinement program and the outside editor as argument vectors
// (a stub logs what it was given), and the message loop's commands and end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "lodsen/lodsen_session.h"
#include "editor/dialogs/page_loop.h"
#include "editor/dialogs/pattern_pages.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "halvane/base/suite_directory.h"
#include "kit/help_pages.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/menu_30001.h"
#include "resources/lodsen/pattern_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using lodsen_tests::Box_Texts;
using lodsen_tests::Copy_Example;
using lodsen_tests::Start;
using bremtok_test::Write_File;

// A settings command that starts the stub, which writes its arguments into log.
std::string Stub_Logging_To(const fs::path& log)
{
    // Both paths are quoted because the settings hold one command line that the editor splits into
    // arguments, so a blank in a folder name would otherwise break them. The stub takes the first
    // argument as its log and writes the ones after it there, so a test reads just what the editor
    // added.
    return "\"" + std::string(KIT_ARGV_STUB) + "\" \"" + log.string() + "\"";
}

TEST(EditorWindow, TheWindowOpensWithItsBarAndItsCommandsWaitingForAJob)
{
    Work_Dir dir("lodsen_window_open");
    Start();
    // The two calls put the menu and the buttons in their waiting state. After the load below
    // nothing in the test enables them again, so the enabled states checked there come from
    // Load_Job itself.
    Enable_File_Menu(false, State());
    Enable_Main_Buttons(false);
    EXPECT_EQ(kit::Status_Bar_Text(1), " ");
    EXPECT_EQ(kit::Status_Bar_Text(2), "Profiles:  0");
    EXPECT_EQ(kit::Status_Bar_Text(4).size(), 10u);
    EXPECT_EQ(kit::Status_Bar_Text(5).size(), 8u);
    EXPECT_EQ(kit::WMenuGetState(res::Menu_Run, kit::Item_Enabled), 0);
    // Field_State is given a field but no dialog, so the main dialog is selected before the
    // buttons are asked, and again after the load, which may have left another one selected.
    kit::WDialogSelect(res::Dialog_Main);
    for (int b : res::Main_Buttons) EXPECT_EQ(kit::Field_State(b), kit::Field_Disabled) << b;
    Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    kit::WDialogSelect(res::Dialog_Main);
    for (int b : res::Main_Buttons) EXPECT_EQ(kit::Field_State(b), kit::Field_Enabled) << b;
    EXPECT_EQ(kit::WMenuGetState(res::Menu_Run, kit::Item_Enabled), 1);
    EXPECT_EQ(kit::WMenuGetState(res::Menu_View_Dat, kit::Item_Enabled), 1);
    // Copy_Example brings only nacl.pcr and nacl.dat, and no run has written nacl.out, so the view
    // of the output stays disabled while the data view is enabled.
    EXPECT_EQ(kit::WMenuGetState(res::Menu_View_Out, kit::Item_Enabled), 0);
}

TEST(EditorWindow, AViewShowsTheCodesOwnFileFirstThenTheOtherMatchesSorted)
{
    Work_Dir dir("lodsen_window_views");
    // The names try each part of the rule: run1.out is the code's own file, run1_2.out and
    // run1a.out begin with the code and sort in that order because '_' comes before 'a', and the
    // two in sub belong to a code with that folder in front.
    for (const char* f : {"run1_2.out", "run1.out", "run1a.out", "sub/run1.out", "sub/run1_b.out"}) Write_File(f, "x\n");
    EXPECT_EQ(View_Files("run1", "out"), (std::vector<std::string>{"run1.out", "run1_2.out", "run1a.out"}));
    // The folder of the code is searched and kept in the results, and the files of the same name
    // in the current folder stay out.
    EXPECT_EQ(View_Files("sub/run1", "out"), (std::vector<std::string>{"sub/run1.out", "sub/run1_b.out"}));
    // A code without matches gives an empty list, not the name of a file that does not exist.
    EXPECT_TRUE(View_Files("run2", "out").empty());

    // The outside editor gets the file as one argument.
    Start();
    // No job is loaded here: the code alone decides which files are viewed. Three files in this
    // folder match run1, yet the log must hold one line, the code's own file.
    State().code = "run1";
    Settings().editor = Stub_Logging_To(dir.path() / "editor.log");
    View_Job_File(State(), "out");
    // The log is read at once, without polling, so this check also needs View_Job_File to return
    // only after the editor has ended.
    EXPECT_EQ(Lines_Of(Read_File(dir.path() / "editor.log")), std::vector<std::string>{"run1.out"});
}

TEST(EditorWindow, TheUnsavedViewLeavesNoFileAndTheJobUnsaved)
{
    Work_Dir dir("lodsen_window_unsaved");
    Start();
    Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    // A file of the name the view uses stands in the job's folder beforehand. A view written
    // beside the job would overwrite it, which the comparison of its text below would show.
    Write_File("Unsaved.pcr", "the user's own file\n");
    Settings().editor = Stub_Logging_To(dir.path() / "editor.log");
    View_Unsaved_Job();
    const std::vector<std::string> shown = Lines_Of(Read_File(dir.path() / "editor.log"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].ends_with("/Unsaved.pcr"));
    // The path the stub logged must lie outside the job's folder, and the file must be gone once
    // the view returns. Removing it is possible only because the view waits for the editor; one
    // still starting would find nothing to open.
    EXPECT_NE(fs::path(shown[0]).parent_path(), dir.path());
    EXPECT_FALSE(fs::exists(shown[0]));
    EXPECT_EQ(Read_File("Unsaved.pcr"), "the user's own file\n");
    // Writing the job's text for a view does not count as a save, so the flag stays as the load
    // left it.
    EXPECT_FALSE(State().saved);
}

TEST(EditorWindow, TheRunIsAnArgumentVectorInTheControlFilesFolder)
{
    Work_Dir dir("lodsen_window_run");
    Start();
    const fs::path folder = dir.path() / "my jobs";
    fs::create_directories(folder);
    // A shell given this name would split it at the blank, end a command at the semicolon and run
    // the touch, leaving a file x. Passed as one argument, it reaches the stub unchanged.
    const std::string odd = "a b;$(touch x)";
    Copy_Example(folder / odd);
    ASSERT_TRUE(Load_Job(State(), (folder / odd).string()));
    // The log's path is absolute, so the stub writes the same file whichever folder it is started
    // in.
    const fs::path log = dir.path() / "run.log";
    Settings().bremtok = Stub_Logging_To(log);
    // Answers are queued before the call that needs them, since Run_Refinement asks its questions
    // before it returns. With the data file beside the job, the reload question is the only one.
    kit::script::Answer(kit::Common_No);
    Run_Refinement(State());
    // The job was not edited, so nothing was written before the run.
    EXPECT_EQ(Lines_Of(Read_File(log)), std::vector<std::string>{odd});
    // The file x is looked for in both folders, because a shell could have run the touch in the
    // test's folder or in the job's.
    EXPECT_FALSE(fs::exists(dir.path() / "x"));
    EXPECT_FALSE(fs::exists(folder / "x"));
    // The run works in the job's folder, but the editor's own current folder must be unchanged
    // afterwards; relative names used later depend on it.
    EXPECT_EQ(fs::current_path(), dir.path());
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"Re-load PCR File?"});

    // A single-pattern job without its data file beside it asks for one; one in another folder
    // keeps its whole path.
    fs::create_directories(dir.path() / "data");
    // Moving the data file away makes the run ask for one. The two answers are used in order:
    // first the file selector's path, then No to the reload.
    fs::rename(folder / (odd + ".dat"), dir.path() / "data" / "obs.dat");
    kit::script::Answer(kit::Common_OK, (dir.path() / "data" / "obs.dat").string());
    kit::script::Answer(kit::Common_No);
    Run_Refinement(State());
    // The second argument is the chosen path without its extension, so data/obs.dat arrives as
    // data/obs, with the folder in front. The first run's line is gone from the log, as the stub
    // starts it afresh each time.
    EXPECT_EQ(Lines_Of(Read_File(log)), (std::vector<std::string>{odd, (dir.path() / "data" / "obs").string()}));
}

// A job that reads no data file (a single-crystal calculation, a Laue job, a calculated powder
// pattern) is run with its code alone: no selector asks for one.
TEST(EditorWindow, ARunOfAJobThatReadsNoDataFileAsksForNone)
{
    // Each with the files of its own block beside it.
    const std::vector<std::vector<std::string>> jobs = {{"tests/engine/fixtures/pbso4_sx.pcr"},
                                                        {"tests/engine/fixtures/nacl_laue.pcr", "tests/engine/fixtures/nacl_laue.hkl"},
                                                        {"tests/lodsen/fixtures/mn_cone.pcr"}};
    for (const std::vector<std::string>& files : jobs) {
        SCOPED_TRACE(files[0]);
        Work_Dir dir("lodsen_window_run_no_data");
        Start();
        for (const std::string& file : files) {
            const fs::path from = fs::path(BREMTOK_SOURCE) / file;
            // The control file is copied as job.pcr, so that every case loads under the code job,
            // while a companion such as nacl_laue.hkl keeps its own name.
            const std::string to = from.extension() == ".pcr" ? std::string("job.pcr") : from.filename().string();
            fs::copy_file(from, to);
            // The copy takes over the permissions of the source, which may be read-only, so the
            // owner's write permission is added.
            fs::permissions(to, fs::perms::owner_write, fs::perm_options::add);
        }
        ASSERT_TRUE(Load_Job(State(), "job")) << testing::PrintToString(Box_Texts());
        const fs::path log = dir.path() / "run.log";
        Settings().bremtok = Stub_Logging_To(log);
        // One answer is queued, for the reload question. A file selector would show up in the list
        // of calls, and a data file passed on would add a second line to the log.
        kit::script::Answer(kit::Common_No);
        Run_Refinement(State());
        EXPECT_EQ(Lines_Of(Read_File(log)), std::vector<std::string>{"job"});
        for (const std::string& call : kit::script::Calls()) EXPECT_FALSE(call.starts_with("select file")) << call;
        EXPECT_EQ(Box_Texts(), std::vector<std::string>{"Re-load PCR File?"});
    }
}

// A failed run says why and asks nothing more: it refined nothing to read again.
TEST(EditorWindow, AFailedRunIsShownAndAsksNoReload)
{
    Work_Dir dir("lodsen_window_run_fails");
    Start();
    Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    // The standard utility false ignores its arguments and exits with status 1, which gives a
    // failed run without the real program.
    Settings().bremtok = "false";
    kit::script::Answer(kit::Common_OK);
    // This Yes waits for a reload question that must not come. The exact list of boxes proves that
    // it was not asked, though an answer was ready.
    kit::script::Answer(kit::Common_Yes);
    Run_Refinement(State());
    EXPECT_EQ(Box_Texts(), (std::vector<std::string>{"The refinement program ended with status 1"}));
    // brk2k's own reason follows the status: its data file is missing, and the selector that
    // offers another is cancelled. The run reads an empty input, so no prompt waits.
    kit::script::Reset();
    fs::remove("nacl.dat");
    Settings().bremtok = BREMTOK_BRK2K;
    // Cancelling the selector does not cancel the run: brk2k is still started, and its own
    // complaint about nacl.dat must reach the box after the status.
    kit::script::Answer(kit::Exit_Cancelled);
    kit::script::Answer(kit::Common_No);
    Run_Refinement(State());
    ASSERT_EQ(Box_Texts().size(), 1u);
    EXPECT_EQ(Box_Texts()[0], "The refinement program ended with status 1\n=> The data file of pattern 1 does not exist: nacl.dat "
                              "(nor nacl.uxd, nacl.acq, nacl.csv, nacl.udf, nacl.jcp or nacl.xrdml)");
    // The boxes shown so far are cleared, so that the count of one below belongs to this start
    // alone.
    kit::script::Reset();
    Settings().bremtok = "no_such_program_of_the_suite";
    kit::script::Answer(kit::Common_OK);
    kit::script::Answer(kit::Common_No);
    Run_Refinement(State());
    const std::vector<std::string> boxes = Box_Texts();
    ASSERT_EQ(boxes.size(), 1u);
    // Only the beginning is compared, because the rest tells where the program was looked for and
    // so depends on the machine.
    EXPECT_TRUE(boxes[0].starts_with("The program no_such_program_of_the_suite could not be started\n"
                                     "no_such_program_of_the_suite was not found "))
        << boxes[0];
}

// Help > Manual and a dialog's Help button: the suite's page of the editor when the settings'
// manual is not there, else a box naming the page and where it was looked for; never silence.
TEST(EditorWindow, TheManualAndTheHelpButtonsOpenTheSuitesPageOrSayWhichIsMissing)
{
    Work_Dir dir("lodsen_window_help");
    namespace suite = halvane::suite;
    // The directory is a global that other tests in the same process read, so its value is kept
    // here and put back after the loop.
    const std::string saved = suite::Build_Documents_Directory;
    suite::Build_Documents_Directory = (dir.path() / "docs_tree").string();
    const auto help_calls = [] {
        std::vector<std::string> calls;
        for (const std::string& c : kit::script::Calls())
            if (c.starts_with("help ")) calls.push_back(c);
        return calls;
    };
    // The absent case has to come first. Both passes share one work folder, and the page written
    // in the second would still be there for a pass after it.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present);
        Start();
        if (present) Write_File(dir.path() / "docs_tree" / "docs" / "control-file.md", "# The control file\n");
        kit::Message m;
        m.value1 = res::Menu_Manual;
        EXPECT_TRUE(Serve_Message(kit::Menu_Select, m));
        Copy_Example("nacl");
        ASSERT_TRUE(Load_Job(State(), "nacl"));
        kit::Message ok;
        ok.win = res::Dialog_Patterns;
        ok.value1 = 1;
        kit::Message help = ok;
        help.value1 = res::Pattern_Help;
        // The clicks are queued before the page opens, because serving the Patterns button runs
        // the page's own loop until it is left. Help comes first, then button 1, which ends the
        // loop.
        kit::script::Queue(kit::Push_Button, help);
        kit::script::Queue(kit::Push_Button, ok);
        kit::Message button;
        button.win = res::Dialog_Main;
        button.value1 = res::Button_Patterns;
        EXPECT_TRUE(Serve_Message(kit::Push_Button, button));
        const std::string page = (dir.path() / "docs_tree" / "docs" / "control-file.md").string();
        if (present) {
            // The manual opens the page at its top, while the dialog's Help adds the section after
            // a '#'.
            EXPECT_EQ(help_calls(), (std::vector<std::string>{"help " + page, "help " + page + "#Adding a pattern"}));
            EXPECT_TRUE(Box_Texts().empty()) << testing::PrintToString(Box_Texts());
        } else {
            EXPECT_TRUE(help_calls().empty());
            const std::string missing = kit::Missing_Page_Text("docs/control-file.md", "Lodsen");
            // One box answers the manual command and one the Help button. The expected text comes
            // from the kit's own function, so the check after this one makes sure that it really
            // names the folder searched.
            EXPECT_EQ(Box_Texts(), (std::vector<std::string>{missing, missing}));
            EXPECT_NE(missing.find(suite::Build_Documents_Directory), std::string::npos) << missing;
        }
    }
    suite::Build_Documents_Directory = saved;
}

// The headings of the suite's guide as its help window shows them (code marks dropped).
std::vector<std::string> Guide_Headings()
{
    std::vector<std::string> headings;
    // Each line is taken as a copy, since its code marks are erased in place.
    for (std::string line : Lines_Of(Read_File(fs::path(BREMTOK_SOURCE) / "docs" / "control-file.md"))) {
        if (!line.starts_with('#')) continue;
        std::erase(line, '`');
        // The marks and blanks in front are cut off: "## `NCY` line" has lost its code marks above
        // and ends as "NCY line". A heading must have text after its marks, as substr throws when
        // nothing but '#' and blanks is found.
        headings.push_back(line.substr(line.find_first_not_of("# ")));
    }
    return headings;
}

// A page's Help opens the guide at the section on what the page edits: the main dialog's, the
// data-file page's; and every page of the editor has a section of the guide, the manual's index
// the guide's top.
TEST(EditorWindow, APagesHelpOpensTheGuideAtItsSection)
{
    Work_Dir dir("lodsen_window_help_sections");
    Start();
    Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    kit::Message help;
    help.win = res::Dialog_Main;
    help.value1 = res::Main_Help;
    EXPECT_TRUE(Serve_Message(kit::Push_Button, help));
    Show_Data_File_Page(1);
    kit::script::Settle();
    // The page is shown and settled before its clicks are queued. Serving it then meets Help,
    // which opens the guide, and button 2, which leaves the page.
    kit::script::Click(res::Dialog_Data_File, res::Pattern_Help);
    kit::script::Click(res::Dialog_Data_File, 2);
    Serve_Data_File_Page(1);
    std::vector<std::string> topics;
    // What follows the '#' is kept. In a call without one, find gives npos, and npos + 1 wraps to
    // 0, so the whole call is kept and the comparison fails visibly.
    for (const std::string& c : kit::script::Calls())
        if (c.starts_with("help ")) topics.push_back(c.substr(c.find('#') + 1));
    EXPECT_EQ(topics, (std::vector<std::string>{"Changing the job", "Title and job line"}));
    EXPECT_TRUE(Box_Texts().empty()) << testing::PrintToString(Box_Texts());

    const std::vector<std::string> headings = Guide_Headings();
    // The pages are listed by hand because the loop over Guide_Sections further down sees only
    // what the table holds; a page dropped from the table is caught here. An empty heading fails
    // too, since Guide_Headings gives none.
    for (const char* page :
         {"dialog_constraints.htm", "dialog_general.htm", "dialog_main.htm", "dialog_output.htm", "dialog_outputgeneral.htm",
          "dialog_outputpattern.htm", "dialog_outputphase.htm", "dialog_patbackground.htm", "dialog_patdatafile.htm",
          "dialog_patexcludereg.htm", "dialog_patgeometry.htm", "dialog_patscatterform.htm", "dialog_patterns.htm",
          "dialog_phapatcontrib.htm", "dialog_phases.htm", "dialog_phasymmetry.htm", "dialog_refinement.htm",
          "dialog_refpatbackground.htm", "dialog_refpatmicroabs.htm", "dialog_refphapatfurther.htm",
          "dialog_refphapatintensities.htm", "dialog_refphapatmicrostruct.htm", "dialog_refphapatshifts.htm",
          "dialog_refphapropvec.htm", "dialog_restraints.htm", "dialog_simann.htm", "dialog_template.htm",
          "dialog_refphaatm2.htm", "dialog_refphaatm4.htm", "dialog_refphaatm5.htm", "dialog_refphaatm6.htm"}) {
        const std::string heading(Guide_Heading(page));
        EXPECT_NE(std::find(headings.begin(), headings.end(), heading), headings.end()) << page << ": " << heading;
    }
    // An empty heading stands for the top of the guide, so the index is checked apart from the
    // pages above.
    EXPECT_EQ(Guide_Heading("index.htm"), "");
    // Every section the editor's table names is a heading of the guide.
    for (const Guide_Section& g : Guide_Sections)
        EXPECT_NE(std::find(headings.begin(), headings.end(), g.heading), headings.end()) << g.page << ": " << g.heading;
}

TEST(EditorWindow, TheLoopServesTheMenuAndItsEndWritesTheSettings)
{
    Work_Dir dir("lodsen_window_loop");
    const fs::path home = dir.path() / "home";
    fs::create_directories(home);
    // HOME is set before the editor starts, so its settings are read from and written to the work
    // folder instead of the home of whoever runs the test.
    setenv("HOME", home.c_str(), 1);
    kit::WInitialise();
    kit::script::Reset();
    State() = Editor_State{};
    Settings() = Editor_Settings{};
    Copy_Example("nacl");
    Start_Editor();
    kit::Message m;
    m.value1 = res::Menu_Open;
    kit::script::Answer(kit::Common_OK, (dir.path() / "nacl.pcr").string());
    EXPECT_TRUE(Serve_Message(kit::Menu_Select, m));
    // The code is the chosen path without .pcr, folder included, and that folder is remembered as
    // the last directory.
    EXPECT_EQ(State().code, (dir.path() / "nacl").string());
    EXPECT_EQ(Settings().last_directory, dir.path().string());
    m.value1 = res::Menu_Save;
    EXPECT_TRUE(Serve_Message(kit::Menu_Select, m));
    EXPECT_TRUE(State().saved);
    // An edited job asks before the program ends; the box's close keeps it going.
    bremtok::engine::Job().Flags.NCY = 3;
    m = kit::Message{};
    kit::script::Answer(kit::Exit_Cancelled);
    // The result of Serve_Message says whether the loop goes on: a cancelled question gives true,
    // and No, which drops the edit, gives false.
    EXPECT_TRUE(Serve_Message(kit::Close_Request, m));
    kit::script::Answer(kit::Common_No);
    EXPECT_FALSE(Serve_Message(kit::Close_Request, m));
    End_Editor();
    const std::vector<std::string> lines = Lines_Of(Read_File(home / ".bks" / "lodsen.set"));
    // The size is asserted first because the next check reads the fifth line. The test sets no
    // refinement program, so brk2k there is the editor's own choice.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[4], "  Bremtok = brk2k");
}

}  // namespace

namespace {

TEST(EditorWindow, TheStartSaysWhichLinesOfADamagedSettingsFileKeepTheirDefaults)
{
    Work_Dir dir("lodsen_window_damaged_settings");
    const fs::path home = dir.path() / "home";
    fs::create_directories(home / ".bks");
    setenv("HOME", home.c_str(), 1);
    // The second line has no '=', so it cannot be read as a setting. The first is sound, and its
    // value must come out as gedit without the carriage return.
    bremtok_test::Write_File(home / ".bks" / "lodsen.set", "  Editor = gedit\r\n  Bremtok\r\n");
    kit::WInitialise();
    kit::script::Reset();
    State() = Editor_State{};
    Settings() = Editor_Settings{};
    Start_Editor();
    EXPECT_EQ(Settings().editor, "gedit");
    EXPECT_EQ(Settings().bremtok, "");
    const std::vector<std::string> boxes = lodsen_tests::Box_Texts();
    ASSERT_EQ(boxes.size(), 1u);
    // The box names the file, counts lines from 1 and quotes the bad line without its leading
    // blanks and line end.
    EXPECT_NE(boxes[0].find((home / ".bks" / "lodsen.set").string() + ", line 2: \"Bremtok\""), std::string::npos) << boxes[0];
    kit::WindowClose();
}

}  // namespace

namespace {

// The id of the program's window of that title (0: none open).
int Window_Titled(const std::string& title)
{
    // The search begins at 1 because 0 is the main window and also the result for none found.
    for (int id = 1; id < 64; ++id)
        if (kit::Window_Is_Open(id) && kit::script::Window_Title(id) == title) return id;
    return 0;
}

// What the user's clicks queued, served as the program's loop would.
void Serve_Queued()
{
    int kind = 0;
    // The result of Serve_Message is not used, so the queue is emptied even after a message that
    // would end the program. Messages queued while one is served are served as well.
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) Serve_Message(kind, m);
}

TEST(EditorWindow, TheOwnTextWindowSavesAndAsksBeforeItDropsTypedText)
{
    enum class Closing { Close_Box, Close_Item, Save_Then_Close_Box, Main_Close_Box };
    struct Case {
        const char* what;
        Closing closing;
        std::vector<int> answers;  // the question's, in turn
        // saved means that the typed text is in the file at the end, open_after that the text
        // window is still open.
        bool saved, open_after;
        int questions;
    };
    const std::vector<Case> cases = {
        {"close box, saved", Closing::Close_Box, {kit::Common_Yes}, true, false, 1},
        {"close box, dropped", Closing::Close_Box, {kit::Common_No}, false, false, 1},
        {"close box, cancelled", Closing::Close_Box, {kit::Exit_Cancelled}, false, true, 1},
        {"Close, saved", Closing::Close_Item, {kit::Common_Yes}, true, false, 1},
        {"Save, then the close box asks nothing", Closing::Save_Then_Close_Box, {}, true, false, 0},
        {"the main window's close box, cancelled", Closing::Main_Close_Box, {kit::Exit_Cancelled}, false, true, 1},
        {"the main window's close box, saved", Closing::Main_Close_Box, {kit::Common_Yes}, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Work_Dir dir("lodsen_window_text_editor");
        Start();
        Copy_Example("nacl");
        // The name is relative, so the file stays nacl.pcr in the question's text checked below.
        kit::script::Answer(kit::Common_OK, "nacl.pcr");
        kit::script::Choose_Menu(res::Menu_Open);
        Serve_Queued();
        const std::string before = Read_File("nacl.pcr");
        kit::script::Choose_Menu(res::Menu_View_Pcr);
        Serve_Queued();
        // Start has reset the settings and no outside editor is set, so the view opens in the
        // program's own text window.
        const int text = Window_Titled("External Lodsen Text Editor");
        ASSERT_NE(text, 0);
        const std::vector<kit::script::Menu_Shown> bar = kit::script::Menu_Bar(text);
        ASSERT_EQ(bar.size(), 4u);
        EXPECT_EQ(bar[1].command, res::Menu_Editor_Save);
        EXPECT_EQ(bar[3].command, res::Menu_Editor_Close);
        kit::script::Type_In_Editor(text, "! typed\n");
        // The answers must be waiting before the queue is served, as the question comes up while
        // the closing is handled. The save-first case queues none.
        for (int a : c.answers) kit::script::Answer(a);
        switch (c.closing) {
            case Closing::Close_Box: kit::script::Close_Window(text); break;
            case Closing::Close_Item: kit::script::Choose_Menu(res::Menu_Editor_Close); break;
            case Closing::Save_Then_Close_Box:
                kit::script::Choose_Menu(res::Menu_Editor_Save);
                // The save is served before the closing is queued, so the window holds no unsaved
                // text by then and closes without a question.
                Serve_Queued();
                kit::script::Close_Window(text);
                break;
            // Window 0 is the main window. Closing it must ask about the text window's edits too,
            // and a cancel has to leave that window open.
            case Closing::Main_Close_Box: kit::script::Close_Window(0); break;
        }
        Serve_Queued();
        // The text is typed at the end of the editor's content, so a saved file is the old text
        // plus that line, and any other outcome leaves the file byte for byte as it was.
        EXPECT_EQ(Read_File("nacl.pcr"), c.saved ? before + "! typed\n" : before);
        EXPECT_EQ(kit::Window_Is_Open(text), c.open_after);
        int questions = 0;
        for (const kit::script::Box_Shown& b : kit::script::Boxes())
            if (b.title == "Save Edits") {
                ++questions;
                EXPECT_EQ(b.text, "The file nacl.pcr has been changed. Save it?");
                EXPECT_EQ(b.buttons, kit::Box_Yes_No_Cancel);
            }
        EXPECT_EQ(questions, c.questions);
        // The windows are closed before the next case starts a fresh kit and looks for its text
        // window by title.
        kit::WindowClose();
    }
}

TEST(EditorWindow, TheUnsavedViewInTheOwnWindowIsReadOnly)
{
    Work_Dir dir("lodsen_window_unsaved_own");
    Start();
    Copy_Example("nacl");
    kit::script::Answer(kit::Common_OK, "nacl.pcr");
    kit::script::Choose_Menu(res::Menu_Open);
    Serve_Queued();
    kit::script::Choose_Menu(res::Menu_View_Unsaved);
    Serve_Queued();
    const int text = Window_Titled("External Lodsen Text Editor");
    ASSERT_NE(text, 0);
    EXPECT_TRUE(kit::script::Editor_Read_Only(text));
    // The window still holds the job's text, which shows that read-only does not mean empty.
    EXPECT_NE(kit::Edit_Text(text).find("NaCl"), std::string::npos);
    EXPECT_EQ(kit::WMenuGetState(res::Menu_Editor_Save, kit::Item_Enabled), 0);
    kit::script::Close_Window(text);
    Serve_Queued();
    EXPECT_FALSE(kit::Window_Is_Open(text));
    // Nothing can be typed or saved here, so the window closes without the Save Edits question.
    EXPECT_TRUE(kit::script::Boxes().empty());
    kit::WindowClose();
}

}  // namespace
