// The .seq reader: block 1's layout names the quantities, the curve dialog (175) picks X and Y
// rows, and each curve holds its quantity's values and errors block by block; the table of its
// faults; the dialog's rules (one X row, at most 40 Y rows, E and M only for lines, OK without
// a Y row); Reload on the tables in memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "generic_session.h"
#include "plotter/generic/seq_reader.h"

namespace {

using namespace pendrake_test;
using G = pd::Generic_Graph_State;

// Blocks as the refinement program writes them, one phase: temperature, chi2 and the values of
// the refined parameters grow with the block number.
std::vector<std::string> Seq_File(int blocks, int parameters)
{
    std::vector<std::string> f = {"! a header line before the first block"};
    char b[160];
    for (int k = 1; k <= blocks; ++k) {
        f.push_back("NEW_REFINEMENT       run" + std::to_string(k));
        std::snprintf(b, sizeof b, "NUMPAR %5d", parameters);
        f.push_back(b);
        f.push_back("N_PATT     1");
        f.push_back("NPHASE     1");
        // The block number, then the value read back as Temperature: 100 in block 1, 200 in block
        // 2. Chi2 below runs 2.5, 3.5, 4.5, so no two blocks share a value and a mixed-up block
        // order would show.
        std::snprintf(b, sizeof b, "PARVAL     %d  %10.4f%9d", k, 100.0 * k, 7);
        f.push_back(b);
        std::snprintf(b, sizeof b, "GLOBAL_CHI_2 %17.6G", 1.5 + k);
        f.push_back(b);
        // Phase lines and parameter lines have four words: a number, a name, the value and a
        // second figure that the curves take as the error. The names hold no blanks, which keeps
        // the word count at four.
        std::snprintf(b, sizeof b, "%6d%s%18.8G%18.8G", 1, "         R_Bragg(%):", 5.0 + k, 4.0 + k);
        f.push_back(b);
        std::snprintf(b, sizeof b, "%6d%s%18.8G%18.8G", 1, "   Unit_Cell_Volume:", 317.0 + k, 0.01 * k);
        f.push_back(b);
        std::snprintf(b, sizeof b, "%6d%s%18.8G%18.8G", 1, "    Weight_Fraction:", 100.0, 0.0);
        f.push_back(b);
        for (int p = 1; p <= parameters; ++p) {
            // Parameter p has the value 10 p + k in block k and the error 0.1 p in every block, so
            // Par_2 reads 21, 22, 23 with 0.2. A value therefore tells both its row and its block.
            std::snprintf(b, sizeof b, "%6d %-20s%18.8G%18.8G", p, ("Par_" + std::to_string(p)).c_str(), 10.0 * p + k,
                          0.1 * p);
            f.push_back(b);
        }
    }
    return f;
}

// Reads the lines into the given state through As_File, with no file on disk. A failed read ends
// only this helper and shows the reader's message; the calling test runs on.
void Read_Into(G& g, const std::vector<std::string>& file)
{
    std::string message;
    ASSERT_TRUE(pd::Read_Sequential_Lines_Into(As_File(file), g, message)) << message;
}

TEST(Pendrake_Seq, BlockOneNamesTheQuantities)
{
    G g;
    Read_Into(g, Seq_File(3, 2));
    EXPECT_EQ(g.BlockCount, 3);
    ASSERT_EQ(g.BlockTable.size(), 3u);
    EXPECT_EQ(g.BlockTable[0][0], 2);
    // First and last line of a block, counted from 1. With two parameters a block has 11 lines:
    // block 1 is 2 to 12, block 2 is 13 to 23 and block 3 is 24 to 34.
    EXPECT_EQ(g.BlockTable[0][1], 12);
    EXPECT_EQ(g.BlockTable[2][1], 34);
    EXPECT_EQ(g.PhaseCount, 1);
    EXPECT_EQ(g.GraphTitle.trimmed(), "run1");
    const char* names[] = {"Temperature", "Global Chi**2", "R_Bragg(%)", "Unit_Cell_Volume", "Weight_Fraction", "Par_1",
                           "Par_2"};
    // Two global quantities, three for the single phase and two parameters. The names come back
    // without the colon that ends them in the phase lines.
    ASSERT_EQ(g.QuantityCount, 7);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(g.QuantityNames[static_cast<std::size_t>(k)].trimmed(), names[k]);
    // After a first read Temperature is the X row and no Y row is marked, so a user has to pick at
    // least one before OK.
    EXPECT_EQ(g.XSelect, (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(g.YSelect, std::vector<int>(7, 0));
}

TEST(Pendrake_Seq, Faults)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* message;
    };
    std::vector<std::string> no_chi = Seq_File(1, 1);
    // Index 6 is the GLOBAL_CHI_2 line of block 1: the header is 0 and NEW_REFINEMENT is 1.
    no_chi.erase(no_chi.begin() + 6);
    std::vector<std::string> short_phase = Seq_File(1, 1);
    // Index 7 is the R_Bragg line of block 1, which this makes five words long.
    short_phase[7] += " extra";
    std::vector<std::string> short_par = Seq_File(1, 2);
    // Index 11 is the second parameter line of block 1, left here without its value and error.
    short_par[11] = "     2 Par_2";
    std::vector<std::string> short_block = Seq_File(3, 2);
    // Cuts both parameter lines of block 3, leaving it nine lines while its NUMPAR still announces
    // two parameters.
    short_block.resize(short_block.size() - 2);
    std::vector<std::string> other_layout = Seq_File(2, 1);
    // With one parameter a block has ten lines, so block 2 starts at index 11 and its NUMPAR is at
    // 12. It now announces two parameters where block 1 has one.
    other_layout[12] = "NUMPAR     2";
    std::vector<std::string> damaged = Seq_File(2, 1);
    // Index 17 is the R_Bragg line of block 2. The value begins like a number, so a reader that
    // stopped at the x would take 6.0. A fault in this line of a later block is reported as one of
    // the plot parameters, while in block 1 it counts as one of the phase parameters.
    damaged[17] = "     1         R_Bragg(%):         6.0x         5.0";
    // Turns the keyword's line into a "!" line instead of erasing it, so the other lines keep
    // their places and only the keyword is missing.
    auto Without = [](std::string key) {
        std::vector<std::string> f = Seq_File(1, 1);
        for (auto& l : f)
            if (l.rfind(key, 0) == 0) l = "! " + l;
        return f;
    };
    const Case cases[] = {
        {"empty", {}, "No lines could be read"},
        {"no block", {"NUMPAR 1"}, "No Sequential Blocks was found!"},
        {"no NUMPAR", Without("NUMPAR"), "Error reading the number of Parameters!"},
        {"no N_PATT", Without("N_PATT"), "Error reading the number of Patterns!"},
        {"no NPHASE", Without("NPHASE"), "Error reading the number of Phases!"},
        {"no GLOBAL_CHI_2", no_chi, "Error reading the Phase Parameters!"},
        {"five words in a phase line", short_phase, "Error reading the Phase Parameters!"},
        {"two words in a parameter line", short_par, "Error reading the Plot Parameters!"},
        {"more parameters than lines", {"NEW_REFINEMENT a", "NUMPAR 999999999", "N_PATT 1", "NPHASE 1"},
         "Error reading the Plot Parameters!"},
        // A block short of its lines, or of another layout, gives no value the curves would take.
        {"a short last block", short_block, "Error reading the Plot Parameters!"},
        {"a block of another layout", other_layout, "Error reading the number of Parameters!"},
        {"a damaged value in block 2", damaged, "Error reading the Plot Parameters!"},
    };
    for (const Case& c : cases) {
        G g;
        std::string message;
        EXPECT_FALSE(pd::Read_Sequential_Lines_Into(As_File(c.lines), g, message)) << c.what;
        // Only the text before the first carriage return is compared; a message without one is
        // compared whole.
        EXPECT_EQ(message.substr(0, message.find('\r')), c.message) << c.what;
    }
}

// Drives the curve dialog on the shared pd::Generic() state. The tests give their clicks after
// Open and before Serve_Curve_Dialog, which returns true once OK is accepted.
struct Dialog_Session : Generic_Session {
    void Open(const std::vector<std::string>& file)
    {
        Read_Into(pd::Generic(), file);
        pd::Open_Curve_Dialog(pd::Generic());
        ASSERT_TRUE(kit::Dialog_Is_Loaded(gres::Dialog_Generic_Plots));
    }
    static void Cell(int grid, int column, int row) { kit::script::Click_Cell(gres::Dialog_Generic_Plots, grid, column, row); }
    static void Click(int field) { kit::script::Click(gres::Dialog_Generic_Plots, field); }
};

TEST(Pendrake_Seq, CurvesHoldTheBlocksValuesInBlockOrder)
{
    Dialog_Session s;
    s.Open(Seq_File(3, 2));
    // Cell takes the column before the row, and rows count from 1 in the order of the quantity
    // names: 2 is chi2, 4 the volume, 7 Par_2.
    s.Cell(gres::Generic_X_Grid, 1, 2);  // Global Chi**2 as X
    s.Cell(gres::Generic_Y_Grid, 1, 4);  // the cell volume
    s.Cell(gres::Generic_Y_Grid, 1, 7);  // Par_2, with its error bars, markers and key
    for (int column : {3, 4, 5}) s.Cell(gres::Generic_Y_Grid, column, 7);
    s.Click(1);
    ASSERT_TRUE(pd::Serve_Curve_Dialog(pd::Generic()));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(gres::Dialog_Generic_Plots));
    const G& g = pd::Generic();
    EXPECT_EQ(g.PlotKind, "polyl");
    // Marking chi2 also took the mark off Temperature, though no click did so.
    EXPECT_EQ(g.XSelect, (std::vector<int>{0, 1, 0, 0, 0, 0, 0}));
    ASSERT_EQ(g.CurveCount, 2);
    EXPECT_EQ(g.PointCounts[0], 3);
    EXPECT_EQ(g.CurveNames[0].trimmed(), "Unit_Cell_Volume");
    EXPECT_EQ(g.CurveNames[1].trimmed(), "Par_2");
    EXPECT_FALSE(g.ErrorBarFlags[0] || g.MarkerFlags[0] || g.LegendFlags[0]);
    EXPECT_TRUE(g.ErrorBarFlags[1] && g.MarkerFlags[1] && g.LegendFlags[1]);
    for (int k = 1; k <= 3; ++k) {
        // X is stored for each curve, so both columns must hold the same chi2 values.
        for (int j : {1, 2}) EXPECT_FLOAT_EQ(g.XValues(k, j), 1.5f + k) << k;
        EXPECT_FLOAT_EQ(g.YValues(k, 1), 317.0f + k);
        EXPECT_FLOAT_EQ(g.ErrValues(k, 1), 0.01f * k);
        EXPECT_FLOAT_EQ(g.YValues(k, 2), 20.0f + k);
        EXPECT_FLOAT_EQ(g.ErrValues(k, 2), 0.2f);
    }
}

TEST(Pendrake_Seq, DialogRules)
{
    Dialog_Session s;
    // Forty Y rows checked already (a Reload): the 41st is refused with a box.
    Read_Into(pd::Generic(), Seq_File(2, 41));
    // The marks are set in the state before the dialog opens, since it takes its checks from
    // there. Rows 1 to 40 are marked, of 46 quantities.
    for (int k = 0; k < 40; ++k) pd::Generic().YSelect[static_cast<std::size_t>(k)] = 1;
    pd::Open_Curve_Dialog(pd::Generic());
    // One X row at most: checking another moves the mark.
    s.Cell(gres::Generic_X_Grid, 1, 3);
    // Row 41 is index 40 of YSelect, which must still be 0 after the box.
    s.Cell(gres::Generic_Y_Grid, 1, 41);
    // Histogram: E and M inactive.
    s.Click(gres::Generic_Histogram);
    s.Click(1);
    ASSERT_TRUE(pd::Serve_Curve_Dialog(pd::Generic()));
    const G& g = pd::Generic();
    EXPECT_EQ(g.XSelect[0], 0);
    EXPECT_EQ(g.XSelect[2], 1);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text, "Maximum number of curves attained!");
    EXPECT_EQ(kit::script::Boxes()[0].title, "Information Message");
    EXPECT_EQ(g.CurveCount, 40);
    EXPECT_EQ(g.YSelect[40], 0);
    EXPECT_EQ(g.PlotKind, "histo");

    // Reopened for a histogram, E and M cannot be checked; spare rows of a short list neither.
    s.Open(Seq_File(1, 0));
    // Without parameters five quantities remain, two global and three for the phase, and the grid
    // shrinks to them from the 46 rows of the first file.
    EXPECT_EQ(kit::Grid_Rows(gres::Generic_Y_Grid), 5);
    EXPECT_EQ(kit::WInfoGridCell(gres::Generic_Y_Grid, 3, 1), kit::Field_Disabled);
    EXPECT_EQ(kit::WInfoGridCell(gres::Generic_Y_Grid, 4, 5), kit::Field_Disabled);
    EXPECT_EQ(kit::WInfoGridCell(gres::Generic_Y_Grid, 1, 5), kit::Field_Enabled);
    int kind = 0;
    kit::WDialogGetRadioButton(gres::Generic_PolyLine, kind);
    EXPECT_EQ(kind, gres::Generic_PolyLine) << "whatever the kind shown";
}

TEST(Pendrake_Seq, OkWithoutAYRowKeepsTheDialog)
{
    Dialog_Session s;
    s.Open(Seq_File(2, 1));
    s.Click(1);
    // Reached only because the refused OK leaves the dialog open; this click then closes it, and
    // Serve_Curve_Dialog returns false.
    s.Click(2);
    EXPECT_FALSE(pd::Serve_Curve_Dialog(pd::Generic()));
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text, "Check at least one quantity for the Y axis!");
}

TEST(Pendrake_Seq, NoXRowTakesTheBlockNumber)
{
    Dialog_Session s;
    s.Open(Seq_File(3, 2));
    s.Cell(gres::Generic_X_Grid, 1, 1);  // Temperature unchecked: no X row
    s.Cell(gres::Generic_Y_Grid, 1, 7);
    s.Click(1);
    ASSERT_TRUE(pd::Serve_Curve_Dialog(pd::Generic()));
    const G& g = pd::Generic();
    for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(g.XValues(k, 1), static_cast<float>(k));
    EXPECT_FLOAT_EQ(g.YValues(2, 1), 22);
    EXPECT_FLOAT_EQ(g.YValues(3, 1), 23);
}

TEST(Pendrake_Seq, ReloadShowsTheDialogOnTheTablesWithTheLastChoices)
{
    Dialog_Session s;
    const std::string file = s.Write("run.seq", Seq_File(2, 1));
    // Neither 0 nor 1, so the check below proves that the call sets it.
    int failure = -1;
    pd::Read_Sequential_Summary(file, true, failure);  // the spent script closes the dialog
    EXPECT_EQ(failure, 1);
    EXPECT_EQ(pd::Generic().QuantityCount, 6) << "the tables stay after Cancel";
    pd::Open_Curve_Dialog(pd::Generic());
    // With one parameter there are six quantities, and row 6 is Par_1.
    s.Cell(gres::Generic_Y_Grid, 1, 6);
    s.Click(1);
    ASSERT_TRUE(pd::Serve_Curve_Dialog(pd::Generic()));
    // With the file gone, the Reload below can succeed only from the tables in memory.
    std::filesystem::remove(file);
    // Given ahead of the call, which opens the dialog and serves it before returning. OK alone is
    // pressed: had the Y mark been lost, it would be refused for want of a Y row.
    Press(gres::Dialog_Generic_Plots, 1);
    pd::Read_Sequential_Summary(file, false, failure);
    EXPECT_EQ(failure, 0) << "read nothing from disk, the Y row still checked";
    EXPECT_EQ(pd::Generic().CurveCount, 1);
    EXPECT_EQ(pd::Generic().CurveNames[0].trimmed(), "Par_1");
}

}  // namespace
