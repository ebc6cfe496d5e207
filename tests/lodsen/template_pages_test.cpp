// The template dialog of a simple calculation on the headless kit, opened from the menu as a
// user does: the job its OK makes from no import, from an import and from a resolution file of
// each kind, saved and read back by the engine; the choosers and the pages' own states. The main
// program's command table, its tools and the programs it starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "editor/dialogs/template_pages.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "editor/settings.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/menu_30001.h"
#include "resources/lodsen/resolution_dialogs.h"
#include "resources/lodsen/template_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok::engine::Job;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;
using lodsen_tests::Box_Texts;

// For a button press win is the dialog and value the button; a menu command comes from no dialog
// and has win 0.
kit::Message Of(int win, int value)
{
    kit::Message m;
    m.win = win;
    m.value1 = value;
    return m;
}

// The menu command served while the dialog it opens finds the given buttons pressed.
bool Menu_With_Buttons(int command, int dialog, const std::vector<int>& buttons)
{
    // The presses are queued first because Serve_Message returns only once the dialog is closed.
    // The list must therefore end with a button that closes it: 1 is OK, 2 is Cancel.
    for (int b : buttons) kit::script::Queue(kit::Push_Button, Of(dialog, b));
    return Serve_Message(kit::Menu_Select, Of(0, command));
}

// Copies the fixture into the current directory and gives its full path, as a file chooser would;
// last_directory is later compared with that folder.
std::string Fixture(const std::string& name)
{
    const fs::path f = bremtok_test::Fixture_Path(name);
    fs::copy_file(f, name, fs::copy_options::overwrite_existing);
    return (fs::current_path() / name).string();
}

TEST(TemplateDialog, SimpleCalculationsWithThePresetsMakeAJobTheEngineReads)
{
    Work_Dir dir("lodsen_template_presets");
    lodsen_tests::Start();
    // Greyed beforehand, so that the enabled buttons checked below are the work of the OK.
    Enable_Main_Buttons(false);
    EXPECT_TRUE(Menu_With_Buttons(res::Menu_Simple_Calculations, res::Dialog_Calculation_Template, {1}));
    const auto& job = Job();
    EXPECT_EQ(job.Flags.N_Patterns, 1);
    EXPECT_EQ(job.Flags.Nph, 1);
    EXPECT_EQ(job.Patterns.Job(1), 2);
    EXPECT_EQ(job.Patterns.Ls2(1), 4);
    EXPECT_EQ(job.Patterns.Prf(1), 3);
    EXPECT_EQ(job.Flags.Title.trimmed(), "COMM");
    EXPECT_TRUE(State().new_job);
    // An empty code means the job has no file name yet, and the next save asks for one.
    EXPECT_TRUE(State().code.empty());
    // Field calls work on the selected dialog, so the main one is chosen before its buttons are
    // asked.
    kit::WDialogSelect(res::Dialog_Main);
    for (int b : res::Main_Buttons) EXPECT_EQ(kit::Field_State(b), kit::Field_Enabled) << b;
    EXPECT_EQ(kit::Status_Bar_Text(2), "Profiles:  1");

    // A phase without a group is not saved: the box says where the group is given.
    kit::script::Answer(kit::Common_OK, (dir.path() / "bare.pcr").string());
    EXPECT_FALSE(Save_Job(State()));
    ASSERT_EQ(Box_Texts().size(), 1u);
    EXPECT_NE(Box_Texts()[0].find("the space group of phase 1: Phases, \"Symmetry\", \"Spacegroup:\""), std::string::npos)
        << Box_Texts()[0];
    EXPECT_FALSE(fs::exists("bare.pcr"));
    EXPECT_FALSE(fs::exists("bare.new"));

    // The dialog's Ascii import gives the phase; its first save names the file, the engine reads
    // it back with the template's values and the refinement program runs it.
    Write_File("nacl.txt", "title NaCl\ncell 5.64 5.64 5.64 90 90 90\nspgr F m -3 m\natom Na1 Na 0 0 0\n"
                           "atom Cl1 Cl 0.5 0.5 0.5\n");
    lodsen_tests::Start();
    // The chooser opens inside the menu call, so its answer has to be waiting before the call is
    // made.
    kit::script::Answer(kit::Common_OK, (dir.path() / "nacl.txt").string());
    EXPECT_TRUE(Menu_With_Buttons(res::Menu_Simple_Calculations, res::Dialog_Calculation_Template, {res::Template_Ascii, 1}));
    EXPECT_EQ(Job().Flags.Title.trimmed(), "COMM NaCl");
    kit::script::Answer(kit::Common_OK, (dir.path() / "simple.pcr").string());
    ASSERT_TRUE(Save_Job(State())) << testing::PrintToString(Box_Texts());
    // Reading back replaces the job in memory: the values below come from the file, not from the
    // dialog. The name goes in without its extension.
    ASSERT_TRUE(Load_Job(State(), (dir.path() / "simple").string())) << testing::PrintToString(Box_Texts());
    EXPECT_EQ(Job().Patterns.Job(1), 2);
    EXPECT_EQ(Job().Patterns.Prf(1), 3);
    EXPECT_EQ(Job().Patterns.Ls2(1), 4);
    EXPECT_EQ(Job().Phases.Nat(1), 2);
    EXPECT_EQ(Job().Phases.Spg_Symbol(1).trimmed(), "F m -3 m");
    const bremtok_test::Process_Result run = lodsen_tests::Run_Refinement_Program("simple");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

// file holds the text written to inst.irf, not a name, and type is the button of the radiation.
// The four numbers are what the job must then hold; an npr of -1 means it is not checked.
struct Irf_Case {
    int type;
    const char* file;
    int job, uni, res, npr;
};

TEST(TemplateDialog, AResolutionFileSetsTheKindAndTheProfileOfPhaseOne)
{
    // The button sets the job kind (-3, 3 or 2) and the number after "ireso" becomes Res: ireso 5
    // gives Res 5 with Npr 9, ireso 6 gives Res 6 with Npr 10. A file without that word is taken
    // too, with Res 0.
    const Irf_Case cases[] = {
        {res::Template_Tof, "tof ireso 5\nD2TOF 6000.0 -1.2\nSIGMA 1 2 3\nALFBE 0.1 0.2 0.3 0.4\n", -3, 1, 5, 9},
        {res::Template_Tof, "tof ireso 6\nD2TOF 6000.0\nSIGMA 1 2 3\nALFBE 0.1 0.2 0.3 0.4\n", -3, 1, 6, 10},
        {res::Template_Neutron, "cw ireso 1\nPROF 5 0.5 0 0\n0.004 -0.005 0.003 0.0 0.03 0.0\n", 3, 0, 1, -1},
        {res::Template_Xray, "no kind here\n", 2, 0, 0, -1},
    };
    for (const Irf_Case& c : cases) {
        Work_Dir dir("lodsen_template_irf");
        SCOPED_TRACE(c.file);
        Write_File("inst.irf", c.file);
        lodsen_tests::Start();
        // Opened directly and not through the menu: the file name has to be typed between two
        // presses, which a queue of buttons cannot do.
        Show_Template_Dialog(false);
        kit::script::Settle();
        kit::WMessageEnable(kit::Field_Changed, true);
        kit::script::Click(res::Dialog_Calculation_Template, c.type);
        kit::script::Click(res::Dialog_Calculation_Template, res::Template_Irf);
        // An empty handler takes the messages of the two clicks off the queue unanswered, so that
        // Serve_Template_Dialog below has the OK to deal with.
        lodsen_tests::Pump([](int, const kit::Message&) {});
        kit::WDialogSelect(res::Dialog_Calculation_Template);
        kit::WDialogPutString(res::Template_Irf_Name, "inst.irf");
        kit::script::Click(res::Dialog_Calculation_Template, 1);
        EXPECT_TRUE(Serve_Template_Dialog());
        const auto& job = Job();
        EXPECT_TRUE(Box_Texts().empty()) << testing::PrintToString(Box_Texts());
        EXPECT_EQ(job.Patterns.Job(1), c.job);
        EXPECT_EQ(job.Patterns.Uni(1), c.uni);
        EXPECT_EQ(job.Patterns.Res(1), c.res);
        EXPECT_EQ(job.Patterns.Prf(1), 3);
        EXPECT_EQ(job.Patterns.Irf_File(1).trimmed(), "inst.irf");
        if (c.npr > 0) { EXPECT_EQ(job.Phases.Npr(1, 1), c.npr); }
        if (c.res != 0) {
            // Where the file names a kind, these parameters of phase 1 must be exactly zero; the
            // last case, with Res 0, is left out.
            for (int s : {3, 4, 5, 14, 15, 16, 33, 37, 43, 49, 60, 63}) EXPECT_EQ(job.Phase_Params.Phase_Par(1, s, 1), 0.0f) << s;
        }
        if (c.res == 5) { EXPECT_FLOAT_EQ(job.Resolution.Dtt1_i(1), 6000.0f); }
    }
}

// Gives Answer_Template_Dialog the form Pump takes. It is not kit::script::Answer, which queues
// the reply to a chooser or a question.
void Answer(int kind, const kit::Message& m) { Answer_Template_Dialog(kind, m); }

// Shows the dialog without its serving loop. The test then clicks, lets Pump answer the messages
// and looks at the pages in between, which a call that waits for the OK would not allow.
void Show_Dialog()
{
    Show_Template_Dialog(false);
    kit::script::Settle();
    kit::WMessageEnable(kit::Field_Changed, true);
}

// Column comes before row and both count from 1. The text keeps its padding, so it is compared at
// full width. The page is selected first because grid calls read the selected dialog.
std::string Cell(int page, int grid, int column, int row)
{
    std::string t;
    kit::WDialogSelect(page);
    kit::WGridGetCellString(grid, column, row, t);
    return t;
}

TEST(TemplateDialog, AnImportFillsThePagesAndOkKeepsItsStructure)
{
    Work_Dir dir("lodsen_template_import");
    lodsen_tests::Start();
    const std::string cif = Fixture("PbSO4-Wyckoff.cif");
    Show_Dialog();
    kit::script::Answer(kit::Common_OK, cif);
    kit::script::Click(res::Dialog_Calculation_Template, res::Template_Cif);
    lodsen_tests::Pump(Answer);
    const auto& job = Job();
    ASSERT_EQ(job.Phases.Spg_Symbol(1).trimmed(), "P n m a");
    EXPECT_EQ(Settings().last_directory, dir.path().string());

    // The pages show phase 1 as the import left it.
    EXPECT_EQ(Cell(res::Page_Template_Cell, res::Template_Cell, 1, 1),
              halvane::io::Format("(f11.6)", {job.Phase_Params.Cell_Pattern(1, 1, 1)}));
    // Column 4 holds the first angle, written with three decimals in a width of eleven, unlike the
    // six decimals of the lengths.
    EXPECT_EQ(Cell(res::Page_Template_Cell, res::Template_Cell, 4, 1), "     90.000");
    EXPECT_EQ(lodsen_tests::Field_Text(res::Template_Group), "P n m a");
    EXPECT_EQ(kit::Field_State(res::Template_Operator_Count), kit::Field_Disabled);
    kit::WDialogSelect(res::Page_Template_Atoms);
    EXPECT_EQ(kit::Grid_Rows(res::Template_Atoms), job.Phases.Nat(1));
    EXPECT_EQ(Cell(res::Page_Template_Atoms, res::Template_Atoms, 1, 1), job.Atoms.Atom(1).trimmed());
    // Grid columns and atom parameters are numbered apart: column 7 shows parameter 5.
    EXPECT_EQ(Cell(res::Page_Template_Atoms, res::Template_Atoms, 7, 1),
              halvane::io::Format("(f10.5)", {job.Atoms.Atom_Par(1, 5)}));
    EXPECT_EQ(kit::Field_State(res::Template_Moments), kit::Field_Disabled);

    // What is typed into the pages is not taken; the OK keeps the imported phase.
    const float a = job.Phase_Params.Cell_Pattern(1, 1, 1);
    kit::WDialogSelect(res::Page_Template_Cell);
    kit::WGridPutCellString(res::Template_Cell, 1, 1, "99.0");
    // Unlike the typed cell, the radiation button is a choice that does reach the job, as Job 3
    // shows below.
    kit::script::Click(res::Dialog_Calculation_Template, res::Template_Neutron);
    kit::script::Click(res::Dialog_Calculation_Template, 1);
    lodsen_tests::Pump(Answer);
    // No serving loop runs here to close the dialog, so the test unloads it.
    kit::WDialogUnload(res::Dialog_Calculation_Template);
    EXPECT_EQ(Job().Phase_Params.Cell_Pattern(1, 1, 1), a);
    EXPECT_EQ(Job().Phases.Spg_Symbol(1).trimmed(), "P n m a");
    EXPECT_EQ(Job().Patterns.Job(1), 3);
    EXPECT_EQ(Job().Patterns.Prf(1), 3);
    EXPECT_EQ(Job().Patterns.Ls2(1), 4);

    // The menu's conversion imports, then opens the dialog on the structure.
    kit::script::Answer(kit::Common_No);  // the imported job, unsaved, is dropped
    // Answers are used in the order given: first the No to the question about the unsaved job,
    // then the file for the chooser.
    kit::script::Answer(kit::Common_OK, cif);
    EXPECT_TRUE(Menu_With_Buttons(res::Menu_Cif_To_Pcr, res::Dialog_Calculation_Template, {1}));
    EXPECT_EQ(Job().Phases.Spg_Symbol(1).trimmed(), "P n m a");
    // The neutron choice made before is not remembered: a newly opened dialog starts from its
    // preset, Job 2.
    EXPECT_EQ(Job().Patterns.Job(1), 2);
    EXPECT_EQ(kit::Status_Bar_Text(3), "Phases:  1");
}

TEST(TemplateDialog, ACancelledChooserShowsNoStructureSoOkMakesAFreshJob)
{
    Work_Dir dir("lodsen_template_cancelled");
    lodsen_tests::Start();
    kit::script::Answer(kit::Exit_Cancelled);
    EXPECT_TRUE(Menu_With_Buttons(res::Menu_Simple_Calculations, res::Dialog_Calculation_Template, {res::Template_Cif, 1}));
    EXPECT_EQ(Job().Flags.N_Patterns, 1);
    EXPECT_EQ(Job().Flags.Nph, 1);
    EXPECT_EQ(Job().Patterns.Job(1), 2);

    // Cancel changes nothing: with no job before, the buttons stay greyed.
    lodsen_tests::Start();
    Enable_Main_Buttons(false);
    // Cancel too returns true: the value says that the command was served, not that a job was
    // made.
    EXPECT_TRUE(Menu_With_Buttons(res::Menu_Simple_Calculations, res::Dialog_Calculation_Template, {2}));
    EXPECT_EQ(Job().Flags.N_Patterns, 0);
    kit::WDialogSelect(res::Dialog_Main);
    EXPECT_EQ(kit::Field_State(res::Button_General), kit::Field_Disabled);
}

TEST(TemplateDialog, AJobLoadedBeforeIsLeftUnnamedForWriting)
{
    Work_Dir dir("lodsen_template_over_job");
    ASSERT_TRUE(lodsen_tests::Load_Example());
    const std::string before = Read_File("nacl.pcr");
    EXPECT_TRUE(Menu_With_Buttons(res::Menu_Simple_Calculations, res::Dialog_Calculation_Template, {1}));
    // The old name is dropped with the old job; kept, it would let the next save go to nacl.pcr
    // without asking.
    EXPECT_TRUE(State().code.empty());
    // The first save asks for a name; an existing file is replaced only after a Yes.
    kit::script::Answer(kit::Common_OK, (dir.path() / "nacl.pcr").string());
    // The name is answered first, then the No to replacing the file.
    kit::script::Answer(kit::Common_No);
    EXPECT_FALSE(Save_Job(State()));
    EXPECT_EQ(Read_File("nacl.pcr"), before);

    // An edited job is settled before the OK replaces it: a cancelled question keeps the dialog
    // and the job, a No drops the edits.
    ASSERT_TRUE(lodsen_tests::Load_Example());
    // Changing the data itself is enough for the question; the test sets no mark of its own.
    Job().Flags.NCY = 3;
    kit::script::Answer(kit::Exit_Cancelled);
    // The 1 meets the cancelled question and leaves the dialog open; the 2 then closes it. Without
    // the 2 the call would have no button left to end on.
    EXPECT_TRUE(Menu_With_Buttons(res::Menu_Simple_Calculations, res::Dialog_Calculation_Template, {1, 2}));
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"The job has been modified. Save it first?"});
    EXPECT_EQ(State().code, "nacl");
    EXPECT_EQ(Job().Flags.NCY, 3);
    kit::script::Answer(kit::Common_No);
    EXPECT_TRUE(Menu_With_Buttons(res::Menu_Simple_Calculations, res::Dialog_Calculation_Template, {1}));
    EXPECT_TRUE(State().code.empty());
    EXPECT_EQ(Read_File("nacl.pcr"), before);
}

TEST(TemplateDialog, TheChoicesAndTheMagneticBoxOpenTheirFields)
{
    Work_Dir dir("lodsen_template_fields");
    lodsen_tests::Start();
    Show_Dialog();
    EXPECT_EQ(kit::Field_State(res::Template_Irf_Name), kit::Field_Disabled);
    EXPECT_EQ(kit::Field_State(res::Template_Browse), kit::Field_Disabled);
    kit::script::Click(res::Dialog_Calculation_Template, res::Template_Irf);
    lodsen_tests::Pump(Answer);
    EXPECT_EQ(kit::Field_State(res::Template_Irf_Name), kit::Field_Enabled);
    EXPECT_EQ(kit::Field_State(res::Template_Browse), kit::Field_Enabled);

    kit::script::Click(res::Page_Template_Cell, res::Template_Magnetic);
    lodsen_tests::Pump(Answer);
    kit::WDialogSelect(res::Page_Template_Cell);
    // Ticking the box opens only the count. The operator grid waits until the count is above zero
    // and then has as many rows, here 3.
    EXPECT_EQ(kit::Field_State(res::Template_Operator_Count), kit::Field_Enabled);
    EXPECT_EQ(kit::Field_State(res::Template_Operators), kit::Field_Disabled);
    kit::script::Step_Spinner(res::Page_Template_Cell, res::Template_Operator_Count, 3);
    lodsen_tests::Pump(Answer);
    kit::WDialogSelect(res::Page_Template_Cell);
    EXPECT_EQ(kit::Field_State(res::Template_Operators), kit::Field_Enabled);
    EXPECT_EQ(kit::Grid_Rows(res::Template_Operators), 3);
    // With the magnetic box ticked, a change reported by the atoms page opens the moments; the
    // message is queued by hand.
    kit::script::Queue(kit::Field_Changed, Of(res::Page_Template_Atoms, res::Template_Atoms));
    lodsen_tests::Pump(Answer);
    kit::WDialogSelect(res::Page_Template_Atoms);
    EXPECT_EQ(kit::Field_State(res::Template_Moments), kit::Field_Enabled);

    // Browse: a bare name takes ".irf", another extension stays, a cancel leaves the field blank.
    const std::pair<const char*, const char*> answers[] = {{"inst", "inst.irf"}, {"inst.dat", "inst.dat"}, {nullptr, ""}};
    // A null name stands for a cancelled chooser. Its place at the end matters: the field holds
    // "inst.dat" by then, so the blank is the cancel's doing, and the OK tried below needs the
    // field blank.
    for (const auto& [given, shown] : answers) {
        if (given) kit::script::Answer(kit::Common_OK, given);
        else kit::script::Answer(kit::Exit_Cancelled);
        kit::script::Click(res::Dialog_Calculation_Template, res::Template_Browse);
        lodsen_tests::Pump(Answer);
        kit::WDialogSelect(res::Dialog_Calculation_Template);
        EXPECT_EQ(lodsen_tests::Field_Text(res::Template_Irf_Name), shown);
    }
    // An OK without a name keeps the dialog open with its box.
    kit::script::Click(res::Dialog_Calculation_Template, 1);
    lodsen_tests::Pump(Answer);
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"Instrumental Resolution File is neccesary..."});
    EXPECT_TRUE(kit::Dialog_Is_Loaded(res::Dialog_Calculation_Template));
    kit::script::Click(res::Dialog_Calculation_Template, 2);
    // The refused OK has left the dialog loaded; Cancel makes the serving return false and unloads
    // it.
    EXPECT_FALSE(Serve_Template_Dialog());
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Calculation_Template));
}

}  // namespace
