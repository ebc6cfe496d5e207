// The restraints dialog on the headless kit over the NaCl example: operator codes and their
// options, range limits and linear restraints named by their parameters (refusing rows without
// one), the soft restraints of the phase chosen, and what it saves the engine reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/work_dir.h"
#include "editor/dialogs/restraint_pages.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/restraint_dialogs.h"

namespace {

namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok::engine::Job;
using bremtok_test::Work_Dir;

void Load_Example() { ASSERT_TRUE(lodsen_tests::Load_Example()); }

// The queued messages answered one by one, as the dialog's loop would.
void Pump() { lodsen_tests::Pump(Restraints_Message); }

std::string Cell(int page, int grid, int column, int row)
{
    kit::WDialogSelect(page);
    std::string t;
    kit::WGridGetCellString(grid, column, row, t);
    return t;
}

// The user types into a cell of a page's grid.
void Type(int page, int grid, int column, int row, const std::string& text)
{
    kit::script::Type_Cell(page, grid, column, row, text);
}

// The user picks the entry of that text from a choice cell's list.
void Choose(int page, int grid, int column, int row, std::string_view text)
{
    lodsen_tests::Choose_Entry(page, grid, column, row, text);
}

void Ok_And_Serve()
{
    kit::script::Click(res::Dialog_Restraints, 1);
    kit::script::Click(res::Dialog_Restraints, 2);
    Serve_Restraints_Dialog();
}

// One distance restraint Na-Cl through the operator code, its translation (0.5, 0, 0).
void Distance_Restraint(int phase, int code)
{
    auto& p = Job().Phases;
    p.Dis(phase) = 1;
    p.Dis_Labels(1, phase, 1) = "Na";
    p.Dis_Labels(2, phase, 1) = "Cl";
    p.Dis_Rot(phase, 1) = code;
    p.Dis_Trans(1, phase, 1) = 0.5f;
    p.Dis_Value(phase, 1) = 2.82f;
    p.Dis_Sigma(phase, 1) = 0.01f;
}

TEST(RestraintPages, OperatorCodesAndTheirOptions)
{
    struct Case {
        int code, option;
    };
    for (const Case& c : {Case{-5, 7}, Case{1, 3}, Case{24, 26}, Case{25, 28}, Case{-27, 30}, Case{36, 39}, Case{0, 1},
                          Case{37, 1}})
        EXPECT_EQ(Rotation_Option(c.code), c.option) << c.code;
    for (int option : {1, 2, 27, 40}) EXPECT_EQ(Rotation_Code(option), 0) << option;
    EXPECT_EQ(Rotation_Code(7), 5);
    EXPECT_EQ(Rotation_Code(30), 27);
    EXPECT_EQ(res::Rotation_Options[6], "( z, x, y)");
    EXPECT_EQ(res::Rotation_Options[29], "(-x+y,-x  , z)");
}

TEST(RestraintPages, ADistanceRestraintsOperatorRoundTripsThroughTheSavedFile)
{
    Work_Dir dir("lodsen_restraints_distance");
    Load_Example();
    Distance_Restraint(1, -5);
    Show_Restraints_Dialog();
    kit::script::Settle();
    EXPECT_EQ(Cell(res::Distance_Page, res::Distance_Grid, 3, 1), "( z, x, y)");
    bool centre = false;
    kit::WGridGetCellCheckBox(res::Distance_Grid, 4, 1, centre);
    EXPECT_TRUE(centre);
    EXPECT_EQ(Cell(res::Distance_Page, res::Distance_Grid, 5, 1), "   0.5000   0.0000   0.0000");
    // A header option and a translation of two numbers are refused, each with its box.
    EXPECT_EQ(kit::script::Cell_Choices(res::Distance_Page, res::Distance_Grid, 3, 1).size(), res::Rotation_Options.size());
    Choose(res::Distance_Page, res::Distance_Grid, 3, 1, "Hexagonal Frames");
    kit::script::Click(res::Dialog_Restraints, 1);
    Pump();
    Choose(res::Distance_Page, res::Distance_Grid, 3, 1, "(-x+y,-x  , z)");
    Type(res::Distance_Page, res::Distance_Grid, 5, 1, "0.5 0.5");
    kit::script::Click(res::Dialog_Restraints, 1);
    Pump();
    EXPECT_EQ(lodsen_tests::Box_Texts(), (std::vector<std::string>{"Option no valid", "Three reals are expected"}));
    EXPECT_EQ(Job().Phases.Dis_Rot(1, 1), -5);
    // Option 30 with "C" ticked and a blank translation: -27 and 0, 0, 0.
    Type(res::Distance_Page, res::Distance_Grid, 5, 1, "");
    Ok_And_Serve();
    EXPECT_EQ(Job().Phases.Dis_Rot(1, 1), -27);
    EXPECT_FLOAT_EQ(Job().Phases.Dis_Trans(1, 1, 1), 0.0f);
    EXPECT_FLOAT_EQ(Job().Phases.Dis_Value(1, 1), 2.82f);
    ASSERT_TRUE(Save_Job(State()));
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    EXPECT_EQ(Job().Phases.Dis(1), 1);
    EXPECT_EQ(Job().Phases.Dis_Rot(1, 1), -27);
    EXPECT_EQ(std::string(Job().Phases.Dis_Labels(2, 1, 1).trimmed()), "Cl");
    // Shown again: option 30 with "C".
    Show_Restraints_Dialog();
    EXPECT_EQ(Cell(res::Distance_Page, res::Distance_Grid, 3, 1), "(-x+y,-x  , z)");
    kit::script::Settle();
    kit::script::Click(res::Dialog_Restraints, 2);
    Serve_Restraints_Dialog();
}

TEST(RestraintPages, LimitsAndLinearRestraintsNeedARefinedParameterOnEveryUsedRow)
{
    Work_Dir dir("lodsen_restraints_limits");
    Load_Example();
    Show_Restraints_Dialog();
    kit::script::Settle();
    kit::WDialogSelect(res::Limits_Page);
    EXPECT_EQ(kit::Field_State(res::Limits_Grid), kit::Field_Disabled);
    // A count of 100 labels its last row with two asterisks; back to 1, the grid is enabled.
    kit::script::Step_Spinner(res::Limits_Page, res::Limits_Count, 100);
    Pump();
    kit::WDialogSelect(res::Limits_Page);
    EXPECT_EQ(kit::Field_State(res::Limits_Grid), kit::Field_Enabled);
    EXPECT_EQ(kit::Grid_Rows(res::Limits_Grid), 100);
    const auto& labels = kit::model::S().dialogs.at(res::Limits_Page)->fields.at(res::Limits_Grid).row_labels;
    ASSERT_EQ(labels.size(), 100u);
    EXPECT_EQ(labels[8], "Relation # 9");
    EXPECT_EQ(labels[99], "Relation #**");
    kit::script::Step_Spinner(res::Limits_Page, res::Limits_Count, -99);
    Pump();
    kit::WDialogSelect(res::Limits_Page);
    EXPECT_EQ(kit::Grid_Rows(res::Limits_Grid), 1);
    Type(res::Limits_Page, res::Limits_Grid, 2, 1, "0.1");
    Type(res::Limits_Page, res::Limits_Grid, 3, 1, "2.0");
    Type(res::Limits_Page, res::Limits_Grid, 4, 1, "0.0");
    // The row's Variable left on the blank entry is refused.
    EXPECT_EQ(Cell(res::Limits_Page, res::Limits_Grid, 1, 1), std::string(20, ' '));
    kit::script::Click(res::Dialog_Restraints, 1);
    Pump();
    const std::string refused = "A used row needs a refined parameter as its Variable";
    EXPECT_EQ(lodsen_tests::Box_Texts(), (std::vector<std::string>{refused}));
    EXPECT_EQ(Job().Flags.Nre, 0);
    Choose(res::Limits_Page, res::Limits_Grid, 1, 1, "Biso_Na_ph1");
    Pump();
    // Linear restraints: more than 30 are refused; one of two terms is stored.
    kit::script::Step_Spinner(res::Linear_Page, res::Linear_Count, 31);
    Pump();
    kit::script::Click(res::Dialog_Restraints, 1);
    Pump();
    EXPECT_EQ(lodsen_tests::Box_Texts().back(), "At most 30 linear restraints can be given");
    kit::script::Step_Spinner(res::Linear_Page, res::Linear_Count, -30);
    Pump();
    for (const auto& [column, text] : std::vector<std::pair<int, std::string>>{
             {1, "SUMB"}, {2, "2"}, {3, "2.1"}, {4, "0.01"}, {5, "1.0"}, {7, "1.0"}})
        Type(res::Linear_Page, res::Linear_Grid, column, 1, text);
    Choose(res::Linear_Page, res::Linear_Grid, 6, 1, "Biso_Na_ph1");
    Choose(res::Linear_Page, res::Linear_Grid, 8, 1, "Biso_Cl_ph1");
    Pump();
    Ok_And_Serve();
    const auto& job = Job();
    EXPECT_EQ(job.Flags.Nre, 1);
    const int na = job.Refined.ILI(1);
    EXPECT_EQ(std::string(job.Refined.NAMPAR(na).trimmed()), "Biso_Na_ph1");
    EXPECT_FLOAT_EQ(job.Refined.VLIM1(na), 0.1f);
    EXPECT_FLOAT_EQ(job.Refined.VLIM2(na), 2.0f);
    EXPECT_EQ(job.Flags.NLI, 1);
    EXPECT_EQ(job.Flags.Lres_Count(1), 2);
    EXPECT_EQ(job.Flags.Lres_Par(1, 1), na);
    EXPECT_EQ(std::string(job.Refined.NAMPAR(job.Flags.Lres_Par(2, 1)).trimmed()), "Biso_Cl_ph1");
    // Saved, the refinement program reads and runs it.
    ASSERT_TRUE(Save_Job(State()));
    const std::string saved = bremtok_test::Read_File("nacl.pcr");
    EXPECT_NE(saved.find("! Limits for selected parameters :"), std::string::npos) << saved;
    EXPECT_NE(saved.find("!  Set of  1 linear restraints:"), std::string::npos) << saved;
    const auto run = lodsen_tests::Refine_Example();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("=> END"), std::string::npos);
}

// Whether each page's tab can be chosen, as the widgets show it.
std::vector<bool> Tabs_Enabled()
{
    std::vector<bool> on;
    for (int k = 1; k <= static_cast<int>(std::size(res::Restraint_Pages)); ++k)
        on.push_back(kit::script::Tab_Enabled(res::Dialog_Restraints, res::Restraint_Tabs, k));
    return on;
}

TEST(RestraintPages, ThePhaseSpinShowsAndStoresThePhaseChosen)
{
    Work_Dir dir("lodsen_restraints_phases");
    Load_Example();
    auto& p = Job().Phases;
    Distance_Restraint(1, 1);
    Job().Flags.Nph = 2;
    p.Phase_Name(2) = "Second";
    p.Jbt(2) = 1;
    p.Mom(2) = 0;
    Show_Restraints_Dialog();
    kit::script::Settle();
    EXPECT_EQ(Tabs_Enabled(), (std::vector<bool>{true, true, true, true, false}));
    // Phase 1 shown; its distance row edited, then phase 2 chosen: phase 1 is stored.
    Type(res::Distance_Page, res::Distance_Grid, 6, 1, "2.9");
    kit::script::Step_Spinner(res::Distance_Page, res::Restraint_Phase, 1);
    Pump();
    EXPECT_FLOAT_EQ(p.Dis_Value(1, 1), 2.9f);
    std::string name;
    kit::WDialogSelect(res::Moment_Page);
    kit::WDialogGetString(res::Restraint_Phase_Name, name);
    EXPECT_EQ(name, "Second");
    // A magnetic phase: its angle tab disabled, its moment tab in use.
    EXPECT_EQ(Tabs_Enabled(), (std::vector<bool>{true, true, true, false, true}));
    kit::script::Step_Spinner(res::Moment_Page, res::Moment_Count, 1);
    Pump();
    Type(res::Moment_Page, res::Moment_Grid, 1, 1, "Fe");
    Type(res::Moment_Page, res::Moment_Grid, 2, 1, "4.5");
    Type(res::Moment_Page, res::Moment_Grid, 3, 1, "x");
    kit::script::Click(res::Dialog_Restraints, 1);
    Pump();
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{"Fields undefined"});
    Type(res::Moment_Page, res::Moment_Grid, 3, 1, "0.1");
    Ok_And_Serve();
    EXPECT_EQ(p.Mom(2), 1);
    EXPECT_FLOAT_EQ(p.Mom_Value(2, 1), 4.5f);
    EXPECT_EQ(std::string(p.Mom_Label(2, 1).trimmed()), "Fe");
    EXPECT_EQ(p.Dis(1), 1);
    EXPECT_EQ(p.Dis(2), 0);
}

TEST(RestraintPages, AJobWithoutPhasesStoresOnlyItsLimitsAndLinearRestraints)
{
    Work_Dir dir("lodsen_restraints_no_phase");
    Load_Example();
    Distance_Restraint(1, 1);
    Job().Flags.Nph = 0;
    kit::Message ok;
    ok.win = res::Dialog_Restraints;
    ok.value1 = 1;
    kit::script::Queue(kit::Push_Button, ok);
    kit::Message button;
    button.win = res::Dialog_Main;
    button.value1 = res::Button_Restraints;
    EXPECT_TRUE(Serve_Message(kit::Push_Button, button));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Restraints));
    EXPECT_TRUE(kit::script::Boxes().empty());
    EXPECT_EQ(Job().Phases.Dis(1), 1);
}

}  // namespace
