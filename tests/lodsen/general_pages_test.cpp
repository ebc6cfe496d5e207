// The general dialog and the simulated-annealing options on the headless kit: the title with
// and without its COMM word, the kinds of calculation, the algorithm's map, the seed rule and
// the real/imaginary switch list as the engine reads it, written and read back unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "editor/dialogs/general_pages.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/general_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok::engine::Job;
using bremtok_test::Work_Dir;

// A failed ASSERT leaves this helper alone, not the test that called it, so a caller runs on with
// whatever job is there. The failure is still recorded.
void Load_Example() { ASSERT_TRUE(lodsen_tests::Load_Example()); }

std::string Shown(int field) { return lodsen_tests::Field_Text(field); }

// Opens the dialog, lets act work on its loaded fields, then clicks the closing button before
// Serve_General_Dialog is called, because the serving call needs that click waiting to find its
// way out. Without act the fields stay as the dialog filled them, which is how the tests see what
// a plain OK does to the job.
void Run_General(const std::function<void()>& act = {}, int button = 1)
{
    Show_General_Dialog();
    kit::script::Settle();
    if (act) act();
    kit::script::Click(res::Dialog_General, button);
    Serve_General_Dialog();
}

// The same sequence for the options dialog, opened directly and not through the general dialog's
// button. Values that act puts into the fields are in place before the OK that stores them.
void Run_Annealing(const std::function<void()>& act = {}, int button = 1)
{
    Show_Annealing_Options();
    kit::script::Settle();
    if (act) act();
    kit::script::Click(res::Dialog_Annealing, button);
    Serve_Annealing_Options();
}

// A simulated-annealing job of one phase whose symmetry has basis functions, so that the
// switch list is written; made, written and read back by the engine.
void Annealing_Job()
{
    Load_Example();
    auto& job = Job();
    auto& p = job.Phases;
    job.Flags.Cry = 3;
    job.Patterns.Int(1) = true;
    p.Nat(1) = 0;
    p.Jbt(1) = 1;
    p.Isy(1) = -2;
    p.Nsym(1) = 1;
    p.Cen(1) = 1;
    p.Laue(1) = 1;
    p.MagMat(1) = 1;
    // One basis function is declared here and one BASR line is stored below; the line count of 2
    // is set by hand and must match the number of Store_Mag_Group_Line calls.
    p.N_Bas(1) = 1;
    bremtok::engine::Store_Mag_Group_Line(1, 1, "SYMM x,y,z");
    bremtok::engine::Store_Mag_Group_Line(1, 2, "BASR 1 0 0");
    p.N_Mag_Group_Lines(1) = 2;
    auto& s = job.Search;
    s.T_ini = 12.5f;
    s.Anneal = 0.9f;
    s.Accept = 0.1f;
    s.NumTemps = 90;
    s.NumThCyc = 5;
    s.InitConf = 0;
    s.Seed_Random.fill(4321);
    s.Nconfg = 300;
    s.Nsolu = 2;
    s.Num_Ref = 100;
    s.Nscalef = 1;
    s.NAlgor = 2;
    s.ISwap = 0;
    // The number of entries in use in Real_Imag_Switch. The entries are coefficient numbers, not
    // flags: 3 and 5 mean the third and the fifth coefficient.
    s.Var_Real_Imag = 2;
    s.Real_Imag_Switch = {3, 5};
    ASSERT_EQ(Write_Job_To("sa.pcr"), "");
    fs::copy_file("nacl.dat", "sa.dat", fs::copy_options::overwrite_existing);
    // Reading the job back makes the tests start from what the engine parsed, not from the values
    // assigned above. The pattern data had to be copied to sa.dat first, since the job now goes by
    // the code sa.
    ASSERT_TRUE(Load_Job(State(), "sa")) << testing::PrintToString(lodsen_tests::Box_Texts());
    ASSERT_EQ(Job().Search.Var_Real_Imag, 2);
}

TEST(GeneralPages, AnOkWithoutAChangeWritesTheSameFileWhichTheEngineReads)
{
    Work_Dir dir("lodsen_general_same");
    Annealing_Job();
    // Taken after the round trip in Annealing_Job, so any rounding by the file format is already
    // in the text and a later difference comes from the dialogs.
    const std::string before = Writer_Text();
    // Guards the comparison below: if the switch list were not written, equal texts would say
    // nothing about it.
    EXPECT_NE(before.find("! Coefficients for Real/Imag switch"), std::string::npos);
    // The options' OK goes to the dialog the button opens.
    Run_General([] {
        kit::script::Click(res::Dialog_General, res::Annealing_Options);
        kit::Message ok;
        ok.win = res::Dialog_Annealing;
        ok.value1 = 1;
        kit::script::Queue(kit::Push_Button, ok);
    });
    EXPECT_EQ(Writer_Text(), before);
    EXPECT_TRUE(kit::script::Boxes().empty());
    ASSERT_TRUE(Save_Job(State()));
    ASSERT_TRUE(Load_Job(State(), "sa"));
    EXPECT_EQ(Writer_Text(), before);
    // The example as it ships, through both dialogs, the same.
    Load_Example();
    const std::string nacl = Writer_Text();
    Run_General();
    Run_Annealing();
    EXPECT_EQ(Writer_Text(), nacl);
}

TEST(GeneralPages, TheTitleKeepsItsCommWordInTheSinglePatternLayout)
{
    Work_Dir dir("lodsen_general_title");
    Load_Example();
    auto& f = Job().Flags;
    struct Case {
        std::string stored;
        bool single;
        std::string shown, after;
    };
    const std::string long_text(90, 'x');
    // Traced for the first case: the word and both blanks are taken off for the field, and OK puts
    // the word back with one blank. Without the single-pattern layout the word is dropped. The 90
    // letters are cut to 80 before the word is added, so the stored title has 85 characters.
    const Case cases[] = {
        {"COMM  My sample", true, "My sample", "COMM My sample"},
        {"My sample", false, "My sample", "My sample"},
        {"COMM My sample", false, "My sample", "My sample"},
        {"My sample", true, "My sample", "My sample"},
        {"COMM " + long_text, true, std::string(80, 'x'), "COMM " + std::string(80, 'x')},
    };
    for (const Case& c : cases) {
        f.Title = c.stored;
        f.Single_Pattern_Layout = c.single;
        Run_General([&] { EXPECT_EQ(Shown(res::General_Title), c.shown) << c.stored; });
        EXPECT_EQ(f.Title.trimmed(), c.after) << c.stored;
    }
}

TEST(GeneralPages, TheKindsOfCalculationAndTheOptionsButton)
{
    Work_Dir dir("lodsen_general_kinds");
    Load_Example();
    auto& f = Job().Flags;
    // Kind 2 is refused as the dialog opens or closes: one box appears, and the untouched OK
    // stores 0.
    f.Cry = 2;
    Run_General();
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{"Option not available in Lodsen"});
    EXPECT_EQ(f.Cry, 0);
    Run_General([] {
        EXPECT_EQ(kit::Field_State(res::Annealing_Options), kit::Field_Disabled);
        kit::script::Click(res::Dialog_General, res::Calculation_Annealing);
        kit::script::Click(res::Dialog_General, res::General_Optimise);
    });
    EXPECT_EQ(f.Cry, 3);
    EXPECT_TRUE(static_cast<bool>(f.Opt));
    // Cry is still 3 from the round before, so the options button starts enabled here, where with
    // Cry 0 it was disabled.
    Show_General_Dialog();
    EXPECT_EQ(kit::Field_State(res::Annealing_Options), kit::Field_Enabled);
    kit::script::Click(res::Dialog_General, res::Calculation_Crystal);
    kit::script::Click(res::Dialog_General, 1);
    Serve_General_Dialog();
    EXPECT_EQ(f.Cry, 1);
    // The main dialog's button opens it.
    kit::Message ok;
    ok.win = res::Dialog_General;
    ok.value1 = 2;
    // Queued before the main button's message, because Serve_Message returns only after the dialog
    // it opened has closed.
    kit::script::Queue(kit::Push_Button, ok);
    kit::Message button;
    button.win = res::Dialog_Main;
    button.value1 = res::Button_General;
    EXPECT_TRUE(Serve_Message(kit::Push_Button, button));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_General));
}

TEST(GeneralPages, TheAlgorithmMapTheSeedRuleAndTheSwitchList)
{
    Work_Dir dir("lodsen_general_annealing");
    Annealing_Job();
    auto& s = Job().Search;
    Show_Annealing_Options();
    kit::script::Settle();
    EXPECT_EQ(Shown(res::Annealing_Accept_Label), res::Accepted_Text);
    int rows = 0;
    kit::WDialogGetInteger(res::Annealing_Switch_Count, rows);
    EXPECT_EQ(rows, 5);
    std::vector<bool> ticks;
    for (int q = 1; q <= 5; ++q) {
        bool on = false;
        kit::WGridGetCellCheckBox(res::Annealing_Switch_Grid, 1, q, on);
        ticks.push_back(on);
    }
    // The stored list 3, 5 comes up as five rows with ticks in rows 3 and 5, which are positions 2
    // and 4 of this vector.
    EXPECT_EQ(ticks, (std::vector<bool>{false, false, true, false, true}));
    // The model's labels count from 0 while the grid's rows count from 1, so at(4) is the label of
    // row 5.
    const kit::model::Field& grid = kit::model::S().dialogs.at(res::Dialog_Annealing)->fields.at(res::Annealing_Switch_Grid);
    EXPECT_EQ(grid.row_labels.at(4), "Coefficient #5");
    // Item 2 relabels the field at once and stores NAlgor 0; row 4 ticked, row 3 cleared.
    kit::WDialogPutOption(res::Annealing_Algorithm, 2);
    kit::Message m;
    m.win = res::Dialog_Annealing;
    m.value1 = m.value2 = res::Annealing_Algorithm;
    kit::script::Queue(kit::Field_Changed, m);
    // A click toggles a cell: row 3 was ticked and loses its tick, row 4 gains one. With row 5
    // untouched the list becomes 4, 5 and the count stays 2.
    kit::script::Click_Cell(res::Dialog_Annealing, res::Annealing_Switch_Grid, 1, 3);
    kit::script::Click_Cell(res::Dialog_Annealing, res::Annealing_Switch_Grid, 1, 4);
    kit::script::Click(res::Dialog_Annealing, 1);
    Serve_Annealing_Options();
    EXPECT_EQ(s.NAlgor, 0);
    EXPECT_EQ(s.Var_Real_Imag, 2);
    EXPECT_EQ(s.Real_Imag_Switch[0], 4);
    EXPECT_EQ(s.Real_Imag_Switch[1], 5);
    EXPECT_EQ(s.Seed_Random[0], 4321);
    // Interchange cleared: ISwap 0; a negative seed opens as 0 and is stored as 0; a count of 0
    // keeps the list.
    s.ISwap = 7;
    s.Seed_Random.fill(-5);
    Run_Annealing([] {
        bool on = false;
        kit::WDialogGetCheckBox(res::Annealing_Swap, on);
        EXPECT_TRUE(on);
        kit::script::Click(res::Dialog_Annealing, res::Annealing_Swap);
        kit::WDialogPutInteger(res::Annealing_Switch_Count, 0);
        // Starts at 1 so that the 0 expected below must come from the field.
        int seed = 1;
        kit::WDialogGetInteger(res::Annealing_Seed, seed);
        EXPECT_EQ(seed, 0);
    });
    EXPECT_EQ(s.ISwap, 0);
    EXPECT_EQ(s.Seed_Random[0], 0);
    EXPECT_EQ(s.Var_Real_Imag, 2);
    EXPECT_EQ(s.Real_Imag_Switch[0], 4);
}

}  // namespace
