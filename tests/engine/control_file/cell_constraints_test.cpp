// Cell constraints by Laue class: constrained cells and metrics against cctbx, the tie of b to a,
// the counter. How the codes refine the cell of each system: the round trips of cell_round_trip_test.
#include "refinement/engine/control_file/cell_constraints.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "refinement/engine/job/job_model.h"

namespace {

using namespace bremtok::engine;
namespace io = halvane::io;

using Six = std::array<float, 6>;

// Checks Set_Cell_Constraints, which applies the ties of a Laue class to the work cell and its
// codewords in the global job model. Start_Phase comes first because it makes a new model;
// Set_Work_Cell and Set_Codes then fill in what the file would have given. Called without a
// counter, the function also works out the metric, builds the cell of the phase and marks it
// built; with a counter it only numbers codewords. Reference cells and metrics come from a fixture
// file through Load_Cases, the other expectations are written out in the tests.
struct Fixture_Case {
    std::string symbol;
    int laue = 0;
    Six read{}, constrained{};
    std::array<double, 6> metric{};
};

// Fields count from 0 and the line must hold at least k bars. For "a|b|c" and k = 1, start moves
// to 2, the next bar is at 3 and "b" is returned. The last field has no closing bar, so the rest
// of the line is taken.
std::string Field(const std::string& line, int k)
{
    std::size_t start = 0;
    for (int i = 0; i < k; ++i) start = line.find('|', start) + 1;
    const std::size_t end = line.find('|', start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// cell_constraints.txt: made by scripts/make_cell_constraint_fixtures.py from cctbx.
std::vector<Fixture_Case> Load_Cases()
{
    std::vector<Fixture_Case> cases;
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/cell_constraints.txt");
    std::string line;
    // If the file cannot be opened, this loop does not run and the list comes back empty; the test
    // using it asserts that it is not.
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        Fixture_Case c;
        c.symbol = halvane::text::Trimmed(Field(line, 1));
        auto& r = c.read;
        auto& f = c.constrained;
        auto& g = c.metric;
        // A field that cannot be read is reported without stopping, and the case is still added
        // with whatever values it has.
        EXPECT_EQ(io::Read_List_Internal(Field(line, 2), {c.laue}), 0);
        EXPECT_EQ(io::Read_List_Internal(Field(line, 3), {r[0], r[1], r[2], r[3], r[4], r[5]}), 0);
        EXPECT_EQ(io::Read_List_Internal(Field(line, 4), {f[0], f[1], f[2], f[3], f[4], f[5]}), 0);
        EXPECT_EQ(io::Read_List_Internal(Field(line, 5), {g[0], g[1], g[2], g[3], g[4], g[5]}), 0);
        cases.push_back(c);
    }
    return cases;
}

// Phase 1 in pattern 1 with the space group built from symbol and its Laue class.
void Start_Phase(const std::string& symbol)
{
    Job_Model& job = New_Job_Model();
    halvane::symmetry::Set_SpaceGroup(symbol, job.Phases.Spg(1));
    // The class is derived from the space group, not taken from the fixture, so the test can
    // compare the two.
    job.Phases.Laue(1) = halvane::symmetry::Laue_Class_Number(job.Phases.Spg(1).Laue_Class.value);
}

void Set_Work_Cell(const Six& cell)
{
    // Cell counts from 1 and the array from 0; the order is a, b, c, alpha, beta, gamma.
    for (int k = 1; k <= 6; ++k) Job().Phase_Params.Cell_Work.Cell(k) = cell[k - 1];
}

void Set_Codes(const Six& codes)
{
    // The codewords of the cell are in slots 6 to 11 of the phase parameters: k = 1 gives slot 6
    // for a, k = 6 gives slot 11 for gamma. Codes reads the same slots back.
    for (int k = 1; k <= 6; ++k) Job().Phase_Params.Phase_Par_Code(1, 5 + k, 1) = codes[k - 1];
}

Six Codes()
{
    Six c{};
    for (int k = 1; k <= 6; ++k) c[k - 1] = Job().Phase_Params.Phase_Par_Code(1, 5 + k, 1);
    return c;
}

TEST(CellConstraints, CellsAndMetricsAgreeWithCctbx)
{
    const std::vector<Fixture_Case> cases = Load_Cases();
    ASSERT_FALSE(cases.empty());
    for (const Fixture_Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        Start_Phase(c.symbol);
        ASSERT_EQ(Job().Phases.Laue(1), c.laue);
        Set_Work_Cell(c.read);
        ASSERT_TRUE(Set_Cell_Constraints(1, 1));
        const Cell_Work_Record& w = Job().Phase_Params.Cell_Work;
        for (int k = 1; k <= 6; ++k) EXPECT_FLOAT_EQ(w.Cell(k), c.constrained[k - 1]) << "cell " << k;
        // The elements are picked in the order of the fixture: the diagonal first, then 23, 13 and
        // 12.
        const std::array<float, 6> got{w.Metric(1, 1), w.Metric(2, 2), w.Metric(3, 3),
                                       w.Metric(2, 3), w.Metric(1, 3), w.Metric(1, 2)};
        // The tolerance is scaled by the first element because the mixed ones can be 0, and a
        // tolerance relative to them would then be 0 as well.
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(got[k], c.metric[k], 2e-6 * std::fabs(c.metric[0])) << "A..F " << k;
        // The mixed terms are kept on one side of the diagonal only; the mirrored element stays 0.
        EXPECT_FLOAT_EQ(w.Metric(2, 1), 0.0f);
        EXPECT_TRUE(Job().Phases.Cell_Built(1));
    }
}

TEST(CellConstraints, TetragonalTakesTheLengthAndCodeOfA)
{
    Start_Phase("P 4/m m m");
    Set_Work_Cell({5.1f, 5.3f, 7, 90, 90, 90});
    // Only a has a codeword. The tie copies its 21 to b, while c is free in this class and keeps
    // its 0.
    Set_Codes({21, 0, 0, 0, 0, 0});
    ASSERT_TRUE(Set_Cell_Constraints(1, 1));
    EXPECT_FLOAT_EQ(Job().Phase_Params.Cell_Work.Cell(2), 5.1f);
    EXPECT_EQ(Codes(), (Six{21, 21, 0, 0, 0, 0}));
}

// What the constraints put in place of the file's values and codewords is said, naming the value
// and the rule; a codeword of its own that a tie takes away is kept for the hole it leaves.
TEST(CellConstraints, ReplacedValuesAndCodewordsAreSaid)
{
    struct Case {
        std::string symbol;
        Six cell, codes;
        std::vector<std::string> notes;
        int parameter;  // whose tie note the hole would show, 0 for none
    };
    const std::string who = " => Phase 1, pattern 1: ";
    // The first case changes a value and the second takes a codeword away, so each gives one note.
    // In the third, a and b already agree in length and codeword, so only gamma is named. The last
    // cell already obeys its class and gives none.
    const Case cases[] = {
        {"P 4/m m m", {5.1f, 5.3f, 7, 90, 90, 90}, {21, 0, 0, 0, 0, 0},
         {who + "b 5.30000 of the file is refined as 5.10000: the Laue class 4/mmm ties b to a"}, 0},
        {"P 4/m m m", {5.1f, 5.1f, 7, 90, 90, 90}, {21, 31, 41, 0, 0, 0},
         {who + "b has the codeword 31.00 (parameter 3) of its own, but the Laue class 4/mmm ties b to a, and it "
                "takes the codeword of a"},
         3},
        {"R -3 c", {4.76f, 4.76f, 12.99f, 90, 90, 90}, {21, 21, 31, 0, 0, 0},
         {who + "gamma 90.00000 of the file is refined as 120.00000: the Laue class -3m1 fixes gamma at 120.00000"}, 0},
        {"P 1 21/c 1", {5, 6, 7, 90, 101, 90}, {21, 31, 41, 0, 51, 0}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        Start_Phase(c.symbol);
        Clear_Cell_Markers();
        Set_Work_Cell(c.cell);
        Set_Codes(c.codes);
        ASSERT_TRUE(Set_Cell_Constraints(1, 1));
        EXPECT_EQ(Take_Cell_Constraint_Notes(), c.notes);
        // Taking the notes also empties the list, so a second call returns nothing.
        EXPECT_TRUE(Take_Cell_Constraint_Notes().empty());
        if (c.parameter > 0) {
            EXPECT_EQ(Cell_Tie_Note(c.parameter), c.notes.back());
        }
        // Parameter 2 belongs to the codeword 21 of a, which no tie takes away, so it has no note
        // in any of the cases.
        EXPECT_EQ(Cell_Tie_Note(2), "");
    }
}

TEST(CellConstraints, CounterNumbersUnnumberedCodewords)
{
    struct Case {
        int laue;
        Six in;
        int counter;
        Six out;
        int counter_after;
    };
    // A codeword asking for a number gets the counter raised by one, times ten, plus 1: counter 7
    // becomes 8 and gives 81. Tied parameters share that codeword, so three equal lengths raise
    // the counter once.
    const Case cases[] = {
        {1, {1, 0, 0, 0, 0, 0}, 7, {81, 0, 0, 0, 0, 0}, 8},
        {1, {-0.5f, 0, 0, 0, 0, 0}, 7, {81, 0, 0, 0, 0, 0}, 8},    // the sign is not kept
        {1, {21, 0, 0, 0, 0, 0}, 7, {21, 0, 0, 0, 0, 0}, 7},       // already numbered
        {1, {0.05f, 0, 0, 0, 0, 0}, 7, {0.05f, 0, 0, 0, 0, 0}, 7}, // too small to refine
        {13, {1, 0, 0, 0, 0, 0}, 2, {31, 31, 31, 0, 0, 0}, 3},
        {6, {1, 0, 0, 1, 0, 0}, 7, {81, 81, 81, 91, 91, 91}, 9},   // alpha takes the next number
        {6, {31, 0, 0, 1, 0, 0}, 7, {31, 31, 31, 81, 81, 81}, 8},
        {3, {0, 0, 0, 1, 1, 1}, 4, {0, 0, 0, 0, 0, 0}, 4},         // only a and alpha are numbered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.laue);
        // The Laue class is set directly and no space group is made, which is enough here because
        // a call with a counter builds no cell.
        Job_Model& job = New_Job_Model();
        job.Phases.Laue(1) = c.laue;
        Set_Work_Cell({5, 6, 7, 88, 100, 91});
        Set_Codes(c.in);
        // The call writes the raised number back through the pointer, so a copy is passed and the
        // table stays constant.
        int counter = c.counter;
        ASSERT_TRUE(Set_Cell_Constraints(1, 1, &counter));
        EXPECT_EQ(counter, c.counter_after);
        EXPECT_EQ(Codes(), c.out);
        // With a counter nothing is built.
        EXPECT_FALSE(job.Phases.Cell_Built(1));
        EXPECT_FLOAT_EQ(job.Phase_Params.Cell_Work.Metric(1, 1), 0.0f);
    }
}

TEST(CellConstraints, TheFirstBuiltCellIsKept)
{
    Start_Phase("F m -3 m");
    Set_Work_Cell({4, 4, 4, 90, 90, 90});
    ASSERT_TRUE(Set_Cell_Constraints(1, 1));
    Set_Work_Cell({5, 5, 5, 90, 90, 90});
    // The second call, for pattern 2, finds phase 1 marked as built and leaves its cell at 4, but
    // still works out the metric from the new length: 1/25 = 0.04.
    ASSERT_TRUE(Set_Cell_Constraints(1, 2));
    const Job_Model& job = Job();
    EXPECT_FLOAT_EQ(job.Phases.Phase_Cell(1).Cell_Lengths[0], 4.0f);
    EXPECT_FLOAT_EQ(job.Phase_Params.Cell_Work.Metric(1, 1), 0.04f);  // the metric is always the last cell's
    EXPECT_EQ(job.Phases.Phase_Cell(1).Frame_Letter, "A");

    // Clearing the markers is what lets a later call build again; the work cell still holds 5, so
    // the phase cell now takes that length.
    Clear_Cell_Markers();
    EXPECT_FALSE(job.Phases.Cell_Built(1));
    ASSERT_TRUE(Set_Cell_Constraints(1, 2));
    EXPECT_FLOAT_EQ(job.Phases.Phase_Cell(1).Cell_Lengths[0], 5.0f);
}

TEST(CellConstraints, ACellWithoutVolumeIsRefused)
{
    Start_Phase("P -1");
    // Zero lengths and angles give no volume. The call returns false and sets the global
    // Cell_Error, while the built marker and the metric stay as they were in the new model.
    Set_Work_Cell({0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(Set_Cell_Constraints(1, 1));
    EXPECT_TRUE(halvane::cells::Cell_Error);
    EXPECT_FALSE(Job().Phases.Cell_Built(1));
    EXPECT_FLOAT_EQ(Job().Phase_Params.Cell_Work.Metric(1, 1), 0.0f);
}

}  // namespace
