// Refinement-code cells on the headless kit: the codeword arithmetic with its two readings of the
// parameter number, the status words and colours, the read-back that keeps a codeword, the
// clicks that act only on a check box beside a readable value, and the refined-name lists.
#include <gtest/gtest.h>

#include <string>

#include "editor/code_cells.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/refinement_dialogs.h"

namespace {

namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok::engine::Job;

// A job of one pattern and one phase of two atoms: the atoms' first codewords a and b.
void Two_Atom_Job(float a, float b)
{
    bremtok::engine::New_Job_Model();
    auto& job = Job();
    job.Flags.N_Patterns = 1;
    job.Flags.Nph = 1;
    job.Phases.Nat(1) = 2;
    job.Atoms.Atom_Code(1, 1) = a;
    job.Atoms.Atom_Code(2, 1) = b;
}

TEST(CodeCells, CodewordsSplitAndReadTheirNumbersBothWays)
{
    EXPECT_FLOAT_EQ(Make_Codeword(3, -0.5f), -30.5f);
    Integer n = 0;
    Real m = 0;
    Split_Codeword(-30.5f, n, m);
    EXPECT_EQ(n, 3);
    EXPECT_FLOAT_EQ(m, -0.5f);
    // The pair's own 19.6 rounds to 20 (N 2); scanned, it counts under N 1.
    EXPECT_EQ(Own_Code_Number(19.6f), 2);
    EXPECT_EQ(Scanned_Code_Number(19.6f), 1);
    Split_Codeword(21.5f, n, m);
    EXPECT_EQ(n, 2);
    EXPECT_FLOAT_EQ(m, 1.5f);
}

TEST(CodeCells, StatusWordsFromOneCountAndFromTheScanAgree)
{
    struct Case {
        float atom1, atom2, examined;
        std::string_view status;
        int sharers;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0005f, Status_Fixed, -1},  {0.0f, 0.0f, 0.002f, Status_Refined, -1},
        {0.0f, 0.0f, 1.0f, Status_Refined, -1},   {0.0f, 0.0f, -1.0f, Status_Refined, -1},
        {21.0f, 21.5f, 21.0f, Status_Shared, 1},  {21.0f, 0.0f, 21.0f, Status_Refined, 0},
        {19.6f, 0.0f, 19.6f, Status_Refined, -1}, {19.6f, 15.0f, 15.0f, Status_Shared, 1},
    };
    for (const Case& c : cases) {
        Two_Atom_Job(c.atom1, c.atom2);
        const Code_Counts counts = Count_Code_Numbers();
        EXPECT_EQ(Code_Status(c.examined, counts), c.status) << c.examined;
        EXPECT_EQ(Code_Status(c.examined), c.status) << c.examined;
        EXPECT_EQ(Count_Code_Sharers(c.examined), c.sharers) << c.examined;
    }
}

class CodeCellGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        lodsen_tests::Start();
        kit::Register_Dialogs(res::Refinement_Dialogs);
        kit::WDialogLoad(res::Dialog_Microabsorption);
        kit::WGridRows(res::Microabsorption_Grid, 1);
        kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
        kit::WMessageEnable(kit::Field_Changed, true);
        kit::script::Settle();
    }
    void TearDown() override { kit::WDialogUnload(res::Dialog_Microabsorption); }

    // The next message the click sent.
    static kit::Message Clicked(int column)
    {
        kit::script::Click_Cell(res::Dialog_Microabsorption, res::Microabsorption_Grid, column, 1);
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        EXPECT_EQ(kind, kit::Field_Changed);
        return m;
    }
    static std::string Cell(int column)
    {
        std::string t;
        kit::WGridGetCellString(res::Microabsorption_Grid, column, 1, t);
        return t;
    }
    // The text colour a value cell shows; its background is always the grid's own.
    static int Colour(int grid, int column, int row)
    {
        int foreground = 0, background = 0;
        kit::script::Cell_Colours(res::Dialog_Microabsorption, grid, column, row, foreground, background);
        EXPECT_EQ(background, -1);
        EXPECT_EQ(foreground, Code_Cell_Colour(grid, column, row));
        return foreground;
    }
    static bool Ticked(int column)
    {
        bool on = false;
        kit::WGridGetCellCheckBox(res::Microabsorption_Grid, column, 1, on);
        return on;
    }
};

TEST_F(CodeCellGrid, PairsAreDrawnByStatusAndReadBackKeepingTheirCodewords)
{
    const int g = res::Microabsorption_Grid;
    Two_Atom_Job(21.0f, 21.5f);
    const Code_Counts counts = Count_Code_Numbers();
    Put_Code_Cell(g, 1, 1, 0.5, Code_Status(21.0f, counts), "(f10.5)");
    Put_Code_Cell(g, 3, 1, 2.0, Code_Status(1.0f, counts), "(f10.5)");
    Put_Code_Cell(g, 5, 1, 3.0, Code_Status(0.0f, counts), "(f10.5)");
    EXPECT_EQ(Colour(g, 1, 1), 0xFF0000);
    EXPECT_EQ(Colour(g, 3, 1), 0x0000FF);
    EXPECT_EQ(Colour(g, 5, 1), 0x000000);
    EXPECT_EQ(Cell(1), "   0.50000");
    EXPECT_TRUE(Ticked(2));
    EXPECT_FALSE(Ticked(6));
    struct Case {
        bool ticked;
        float before, after;
    };
    for (const Case& c : {Case{true, 0.0f, 1.0f}, Case{true, 31.5f, 31.5f}, Case{false, 31.5f, 0.0f}}) {
        kit::WGridPutCellCheckBox(g, 2, 1, c.ticked);
        Real code = c.before;
        Get_Code_Cell(g, 2, 1, code);
        EXPECT_FLOAT_EQ(code, c.after) << c.before;
    }
}

TEST_F(CodeCellGrid, AClickActsOnlyOnACheckBoxBesideAValue)
{
    const int g = res::Microabsorption_Grid;
    Two_Atom_Job(0.0f, 0.0f);
    Put_Code_Cell(g, 1, 1, 0.5, Status_Fixed, "(f10.5)");
    // A click on the value cell: column 1 is no multiple of the pair width.
    Scratch().codeword = 0.0f;
    On_Code_Cell_Clicked(Clicked(1), 2, "(g12.5)");
    EXPECT_EQ(Cell(1), "   0.50000");
    EXPECT_FLOAT_EQ(Scratch().codeword, 0.0f);
    // Its check box: refined, redrawn with the click's format.
    On_Code_Cell_Clicked(Clicked(2), 2, "(g12.5)");
    EXPECT_FLOAT_EQ(Scratch().codeword, 1.0f);
    EXPECT_TRUE(Ticked(2));
    EXPECT_EQ(Colour(g, 1, 1), 0x0000FF);
    EXPECT_NE(Cell(1), "   0.50000");
    // Beside an empty value cell: the scratch codeword changes, the grid does not.
    Scratch().codeword = 0.0f;
    On_Code_Cell_Clicked(Clicked(4), 2, "(g12.5)");
    EXPECT_FLOAT_EQ(Scratch().codeword, 1.0f);
    EXPECT_EQ(Cell(3), "");
    EXPECT_EQ(Colour(g, 3, 1), -1);
    // Refine All and Fix All redraw readable pairs only.
    Redraw_Code_Cells(g, {1, 3, 5}, 1, 1, Status_Fixed, "(f10.5)");
    EXPECT_FALSE(Ticked(2));
    EXPECT_EQ(Cell(1), "   0.50000");
    EXPECT_EQ(Cell(3), "");
}

TEST(CodeCells, RefinedNamesFollowTheWalkOrderAndKeepTheLastListWhenNoneIsFound)
{
    Two_Atom_Job(21.0f, 0.0f);
    auto& job = Job();
    job.Atoms.Atom(1) = "Na";
    job.Atoms.Atom(2) = "Cl";
    job.Atoms.Atom_Code(2, 2) = 31.0f;
    job.Globals.Pattern_Par_Code(1, 1) = 11.0f;
    List_Refined_Names("XL");
    ASSERT_EQ(Refined_Name_Count("xl"), 2);
    ASSERT_EQ(Refined_Names("xl").size(), 2u);
    EXPECT_EQ(Refined_Names("xl")[0].size(), 20u);
    EXPECT_NE(Refined_Names("xl")[0].find("Na"), std::string::npos);
    EXPECT_NE(Refined_Names("xl")[1].find("Cl"), std::string::npos);
    List_Refined_Names("gl");
    EXPECT_EQ(Refined_Name_Count("gl"), 1);
    job.Atoms.Atom_Code(1, 1) = 0.0f;
    job.Atoms.Atom_Code(2, 2) = 0.0f;
    List_Refined_Names("xl");
    EXPECT_EQ(Refined_Name_Count("xl"), 0);
    EXPECT_EQ(Refined_Names("xl").size(), 2u);
    List_Refined_Names("zz");
    Free_Refined_Names();
    EXPECT_TRUE(Refined_Names("xl").empty());
    EXPECT_EQ(Refined_Name_Count("gl"), 1);
}

}  // namespace
