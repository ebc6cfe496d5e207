// The output dialog on the headless kit over the NaCl example: an OK without a change saves the
// same file as no visit in both layouts (values whose rows do not tell their sign kept), the
// exclusive boxes and rows, the single-pattern box and its COMM title, and the phase page's
// geometric and atom-file requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/work_dir.h"
#include "editor/dialogs/output_pages.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/output_dialogs.h"

namespace {

namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok::engine::Job;
using bremtok_test::Work_Dir;

void Load_Example() { ASSERT_TRUE(lodsen_tests::Load_Example()); }

void Pump() { lodsen_tests::Pump(Output_Message); }

void Ok_And_Serve()
{
    kit::script::Click(res::Dialog_Output, 1);
    kit::script::Click(res::Dialog_Output, 2);
    Serve_Output_Dialog();
}

bool Ticked(int page, int grid, int column, int row)
{
    kit::WDialogSelect(page);
    bool on = false;
    kit::WGridGetCellCheckBox(grid, column, row, on);
    return on;
}

TEST(OutputPages, AnOkWithoutAChangeSavesTheSameFileAsNoVisitInBothLayouts)
{
    Work_Dir dir("lodsen_output_same");
    for (const bool single : {false, true}) {
        Load_Example();
        auto& job = Job();
        job.Patterns.Prf(1) = -3;
        job.Patterns.Hkl(1) = -2;
        job.Patterns.Ipr(1) = 2;
        if (single) {
            job.Flags.Title = "COMM " + std::string(job.Flags.Title.trimmed());
            job.Flags.Single_Pattern_Layout = true;
        }
        const std::string before = Writer_Text();
        EXPECT_EQ(before.starts_with("COMM"), single);
        Show_Output_Dialog();
        kit::script::Settle();
        // What the pages show of the values: PRF's first row, HKL's second, SUB's first.
        EXPECT_TRUE(Ticked(res::Prf_Page, res::Prf_Grid, 1, 1));
        EXPECT_TRUE(Ticked(res::Hkl_Page, res::Hkl_Grid, 1, 2));
        EXPECT_TRUE(Ticked(res::Sub_Page, res::Sub_Grid, 1, 1));
        EXPECT_FALSE(Ticked(res::Out_Page, res::Out_Grid, 1, 4));
        EXPECT_TRUE(Ticked(res::Plot_Page, res::Plot_Grid, 1, 1));
        kit::WDialogSelect(res::Dialog_Output);
        bool box = false;
        kit::WDialogGetCheckBox(res::Output_Single_Pattern, box);
        EXPECT_EQ(box, single);
        Ok_And_Serve();
        EXPECT_EQ(Writer_Text(), before) << single;
        EXPECT_TRUE(kit::script::Boxes().empty());
        EXPECT_EQ(job.Patterns.Prf(1), -3);
        EXPECT_EQ(job.Patterns.Hkl(1), -2);
        EXPECT_EQ(job.Patterns.Ipr(1), 2);
        // Saved, the engine reads it back and the refinement program runs it.
        ASSERT_TRUE(Save_Job(State()));
        ASSERT_TRUE(Load_Job(State(), "nacl"));
        EXPECT_EQ(Job().Patterns.Prf(1), -3);
        EXPECT_EQ(Job().Patterns.Hkl(1), -2);
        EXPECT_EQ(Job().Patterns.Ipr(1), 2);
        const auto run = lodsen_tests::Refine_Example();
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("=> END"), std::string::npos);
    }
}

// The SAV tab (the sixth of the pattern tabs) can be chosen, as the widgets show it.
bool Sav_Tab_Enabled() { return kit::script::Tab_Enabled(res::Patterns_Page, res::Pattern_Output_Tabs, 6); }

TEST(OutputPages, RowsAndBoxesThatExcludeEachOther)
{
    Work_Dir dir("lodsen_output_exclusive");
    Load_Example();
    auto& job = Job();
    job.Patterns.Prf(1) = 7;
    job.Flags.Dum = 1;
    Show_Output_Dialog();
    kit::script::Settle();
    EXPECT_FALSE(Sav_Tab_Enabled());
    // Ticking 1019 unticks 1020; unticking it enables the SAV tab again.
    kit::script::Click(res::Dialog_Output, res::Output_Summary);
    Pump();
    kit::WDialogSelect(res::Dialog_Output);
    bool cif = true;
    kit::WDialogGetCheckBox(res::Output_Cif, cif);
    EXPECT_FALSE(cif);
    EXPECT_FALSE(Sav_Tab_Enabled());
    kit::script::Click(res::Dialog_Output, res::Output_Summary);
    Pump();
    EXPECT_TRUE(Sav_Tab_Enabled());
    // The SAV switch ticks every pattern's row; BAC's rows exclude each other.
    kit::script::Click_Cell(res::Sav_Page, res::Sav_Grid, 1, 1);
    Pump();
    kit::WDialogSelect(res::Sav_Page);
    EXPECT_EQ(kit::WInfoGridCell(res::Sav_Grid, 2, 1), kit::Field_Enabled);
    kit::WGridPutCellString(res::Sav_Grid, 2, 1, "30");
    kit::WGridPutCellString(res::Sav_Grid, 3, 1, "60");
    kit::script::Click_Cell(res::Bac_Page, res::Bac_Grid, 1, 1);
    Pump();
    kit::script::Click_Cell(res::Bac_Page, res::Bac_Grid, 1, 2);
    Pump();
    EXPECT_FALSE(Ticked(res::Bac_Page, res::Bac_Grid, 1, 1));
    EXPECT_TRUE(Ticked(res::Bac_Page, res::Bac_Grid, 1, 2));
    // The columns beyond the job's one pattern read "-" and cannot be changed.
    kit::WDialogSelect(res::Bac_Page);
    EXPECT_EQ(kit::WInfoGridCell(res::Bac_Grid, 2, 1), kit::Field_Read_Only);
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(kit::script::Column_Heading(res::Bac_Page, res::Bac_Grid, c), c == 1 ? "1" : "-") << c;
    EXPECT_EQ(kit::script::Column_Heading(res::Sch_Page, res::Sch_Grid, 2), "-");
    Ok_And_Serve();
    EXPECT_EQ(job.Flags.Rpa, 2);
    EXPECT_EQ(job.Patterns.Ppl(1), 3);
    EXPECT_EQ(job.Patterns.Prf(1), 0);
    EXPECT_EQ(job.Flags.Dum, 1);
    // The plot row of the pattern is ticked as well: its angles win.
    EXPECT_FLOAT_EQ(job.Patterns.Plot_Min(1), 20.0f);
    EXPECT_EQ(job.Patterns.Ls2(1), 4);
}

TEST(OutputPages, TwoPatternsClearTheSinglePatternLayoutAndItsCommTitle)
{
    Work_Dir dir("lodsen_output_comm");
    struct Case {
        int patterns;
        std::string title, after;
    };
    const Case cases[] = {
        {2, "COMM two patterns", "two patterns"},
        {2, "two COMM patterns", "two COMM patterns"},
        {1, "COMM one pattern", "COMM one pattern"},
    };
    for (const Case& c : cases) {
        Load_Example();
        auto& f = Job().Flags;
        f.N_Patterns = c.patterns;
        f.Title = c.title;
        f.Single_Pattern_Layout = true;
        Show_Output_Dialog();
        kit::script::Settle();
        kit::WDialogSelect(res::Dialog_Output);
        EXPECT_EQ(kit::Field_State(res::Output_Single_Pattern) == kit::Field_Disabled, c.patterns == 2) << c.title;
        Ok_And_Serve();
        EXPECT_EQ(std::string(f.Title.trimmed()), c.after);
        EXPECT_EQ(static_cast<bool>(f.Single_Pattern_Layout), c.patterns == 1) << c.title;
    }
}

TEST(OutputPages, ThePhasePageStoresGeometricBondValenceAndAtomFileRequests)
{
    Work_Dir dir("lodsen_output_phases");
    Load_Example();
    auto& p = Job().Phases;
    Show_Output_Dialog();
    kit::script::Settle();
    // A phase with atoms and none of profile matching: the tab of integrated intensities disabled.
    for (int k = 1; k <= static_cast<int>(std::size(res::Phase_Sub_Pages)); ++k)
        EXPECT_EQ(kit::script::Tab_Enabled(res::Phases_Page, res::Phase_Output_Tabs, k), k != 2) << k;
    // One phase: three rows, two of them read-only; the distance cells closed until a box opens them.
    kit::WDialogSelect(res::Dis_Page);
    EXPECT_EQ(kit::Grid_Rows(res::Dis_Grid), 3);
    EXPECT_EQ(kit::WInfoGridCell(res::Dis_Grid, 1, 2), kit::Field_Read_Only);
    EXPECT_EQ(kit::WInfoGridCell(res::Dis_Grid, 2, 1), kit::Field_Read_Only);
    kit::script::Click_Cell(res::Dis_Page, res::Dis_Grid, 1, 1);
    kit::script::Click_Cell(res::Dis_Page, res::Dis_Grid, 4, 1);
    Pump();
    kit::WDialogSelect(res::Dis_Page);
    EXPECT_EQ(kit::WInfoGridCell(res::Dis_Grid, 2, 1), kit::Field_Enabled);
    kit::WGridPutCellString(res::Dis_Grid, 2, 1, "-3.0");
    kit::WGridPutCellString(res::Dis_Grid, 3, 1, "3.5");
    kit::WGridPutCellString(res::Dis_Grid, 5, 1, "17");
    kit::WGridPutCellString(res::Dis_Grid, 6, 1, "1");
    kit::script::Click(res::Dialog_Output, 1);
    Pump();
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{"At most 16 cations and 16 anions can be named"});
    EXPECT_EQ(p.Jdi(1), 0);
    // Typed counts give the grid a column a name: one cation, then one anion after it.
    EXPECT_EQ(kit::script::Column_Count(res::Dis_Page, res::Dis_Grid), 6);
    kit::script::Type_Cell(res::Dis_Page, res::Dis_Grid, 5, 1, "1");
    Pump();
    EXPECT_EQ(kit::script::Column_Count(res::Dis_Page, res::Dis_Grid), 8);
    EXPECT_EQ(kit::script::Column_Heading(res::Dis_Page, res::Dis_Grid, 8), "Cation");
    kit::WDialogSelect(res::Dis_Page);
    EXPECT_EQ(kit::WInfoGridCell(res::Dis_Grid, 8, 1), kit::Field_Enabled);
    kit::script::Type_Cell(res::Dis_Page, res::Dis_Grid, 8, 1, "Na+1");
    kit::script::Type_Cell(res::Dis_Page, res::Dis_Grid, 6, 1, "1");
    Pump();
    EXPECT_EQ(kit::script::Column_Count(res::Dis_Page, res::Dis_Grid), 9);
    EXPECT_EQ(kit::script::Column_Heading(res::Dis_Page, res::Dis_Grid, 9), "Anion");
    // The rebuild keeps what the row showed: the cation's name, the distances.
    EXPECT_EQ(kit::script::Cell_Text(res::Dis_Page, res::Dis_Grid, 8, 1), "Na+1");
    EXPECT_EQ(kit::script::Cell_Text(res::Dis_Page, res::Dis_Grid, 3, 1), "  3.5000");
    kit::script::Type_Cell(res::Dis_Page, res::Dis_Grid, 7, 1, "5");
    kit::script::Type_Cell(res::Dis_Page, res::Dis_Grid, 9, 1, "Cl-1");
    Pump();
    Ok_And_Serve();
    // GC and BVS both: Jdi 3 with the word; a negative distance stored as 0.
    EXPECT_EQ(p.Jdi(1), 3);
    EXPECT_EQ(std::string(p.Bvs_Word(1).value), "BVS");
    EXPECT_FLOAT_EQ(p.Max_Dist(1), 0.0f);
    EXPECT_FLOAT_EQ(p.Max_Angle(1), 3.5f);
    EXPECT_EQ(p.N_Cations(1), 1);
    EXPECT_EQ(p.N_Anions(1), 1);
    EXPECT_EQ(std::string(p.Cation_Names(1, 1).trimmed()), "Na+1");
    EXPECT_EQ(std::string(p.Anion_Names(1, 1).trimmed()), "Cl-1");
    EXPECT_EQ(p.More(1), 1);
    // Shown again: the atom-file column of a geometric phase is read-only; BVS alone gives 4.
    Show_Output_Dialog();
    kit::script::Settle();
    kit::WDialogSelect(res::Atm_Page);
    EXPECT_EQ(kit::WInfoGridCell(res::Atm_Grid, 1, 1), kit::Field_Read_Only);
    kit::script::Click_Cell(res::Dis_Page, res::Dis_Grid, 1, 1);
    Ok_And_Serve();
    EXPECT_EQ(p.Jdi(1), 4);
    // No box: an atom-file row of the phase stores its value.
    p.Jdi(1) = 0;
    p.Bvs_Word(1) = "";
    Show_Output_Dialog();
    kit::script::Settle();
    kit::script::Click_Cell(res::Atm_Page, res::Atm_Grid, 1, 2);
    Ok_And_Serve();
    EXPECT_EQ(p.Jdi(1), -1);
}

TEST(OutputPages, TheMainDialogsButtonOpensTheDialog)
{
    Work_Dir dir("lodsen_output_button");
    Load_Example();
    const std::string before = Writer_Text();
    kit::Message ok;
    ok.win = res::Dialog_Output;
    ok.value1 = 1;
    kit::script::Queue(kit::Push_Button, ok);
    kit::Message button;
    button.win = res::Dialog_Main;
    button.value1 = res::Button_Output;
    EXPECT_TRUE(Serve_Message(kit::Push_Button, button));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Output));
    EXPECT_EQ(Writer_Text(), before);
}

}  // namespace
