// The phase-contribution file: the recomputed contribution against the last cycle's YC at every
// point, the layouts of the file with and without a constant step, and the file name.
#include "refinement/engine/output/phase_contributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/capture.h"
#include "common/cw_job.h"
#include "common/tube_lines.h"
#include "common/work_dir.h"
#include "refinement/engine/reflections/reflection_entry.h"
#include "refinement/engine/reflections/sort_reflections.h"

using namespace bremtok::engine;
using namespace bremtok_test;

namespace {

// Describes a one-phase rock salt job for Build_CW_Job. Only npr varies, so the tests can run the
// same structure and range with different values of it.
CW_Description Salt(int npr)
{
    CW_Description d;
    d.group = "F m -3 m";
    d.cell = {5.64f, 5.64f, 5.64f, 90.0f, 90.0f, 90.0f};
    // The last number of each atom, 1/48, equals the site multiplicity over that of the general
    // position, 4 / 192 in F m -3 m.
    d.atoms = {{"Na", "NA", {0.0f, 0.0f, 0.0f, 1.0f, 1.0f / 48.0f}, {}}, {"Cl", "CL", {0.5f, 0.5f, 0.5f, 1.0f, 1.0f / 48.0f}, {}}};
    d.npr = npr;
    d.thmin = 20.0f;
    d.thmax = 80.0f;
    d.step = 0.02f;
    d.asylim = 40.0f;
    // Pairs of slot number and value. Add_Second_Phase copies these same slots to phase 2, so a
    // slot added here has to be added to its list too.
    d.slots = {{1, 0.5f}, {3, 0.02f}, {4, -0.02f}, {5, 0.01f}, {14, 0.05f}, {15, 0.03f}, {16, 0.01f}, {17, 0.4f}};
    // Entry 1 is taken off the angles in the contribution file: a range from 20 to 80 is written
    // as 19.98 to 79.98.
    d.globals = {{1, 0.02f}, {3, 0.01f}};
    return d;
}

}  // namespace

// With one phase its contribution is the whole Bragg sum of the cycle.
TEST(PhaseContributions, SumOfPhasesIsTheCyclesCalculatedPattern)
{
    for (int npr : {5, 7}) {
        Console_Capture quiet;
        Job_Model& m = Build_CW_Job(Salt(npr));
        // The reflections are ordered before the pattern is calculated, and the contribution is
        // asked for last because it is compared with the YC that this calculation leaves behind.
        Order_Reflections(1, m.Patterns.NPTS(1));
        Calculate_CW_Pattern();
        // A copy taken before the call, to show afterwards that VAR has not changed. The pointer
        // range relies on the points of one pattern lying next to each other.
        const std::vector<Real> var(&m.Points.VAR(1, 1), &m.Points.VAR(1, 1) + m.Patterns.NPTS(1));
        const std::vector<Real> y = Phase_Contribution(1, 1, false);
        ASSERT_EQ(static_cast<Integer>(y.size()), m.Patterns.NPTS(1));
        float top = 0.0f;
        for (Integer i = 1; i <= m.Patterns.NPTS(1); ++i) top = std::max(top, m.Points.YC(i, 1));
        // The tolerance below is a fraction of the highest point, so a pattern of zeros would
        // otherwise agree with a contribution of zeros and prove nothing.
        ASSERT_GT(top, 0.0f);
        for (Integer i = 1; i <= m.Patterns.NPTS(1); ++i)
            ASSERT_NEAR(y[std::size_t(i - 1)], m.Points.YC(i, 1), 1e-5f * top) << "npr " << npr << " point " << i;
        // VAR is left as it was.
        for (Integer i = 1; i <= m.Patterns.NPTS(1); ++i) ASSERT_EQ(m.Points.VAR(i, 1), var[std::size_t(i - 1)]);
        // A phase that has no reflection here contributes nothing.
        for (Real v : Phase_Contribution(1, 2, false)) ASSERT_EQ(v, 0.0f);
    }
}

// A second phase added to the job of Build_CW_Job: its reflections merged into the list.
static void Add_Second_Phase(Job_Model& m, int npr)
{
    m.Flags.Nph = 2;
    halvane::symmetry::Space_Group_Type g;
    halvane::symmetry::Set_SpaceGroup("P m -3 m", g);
    Set_Phase_Group(m, 2, g);
    m.Phases.Spg_Symbol(2) = "P m -3 m";
    // The same cell goes to three places: the phase's crystal cell, the cell parameters of the
    // pattern and the metric slots below. They have to agree.
    const std::array<float, 6> cell{4.12f, 4.12f, 4.12f, 90.0f, 90.0f, 90.0f};
    Set_Phase_Cell(m, 2, cell);
    for (int i = 0; i < 6; ++i) m.Phase_Params.Cell_Pattern(i + 1, 2, 1) = cell[std::size_t(i)];
    const auto& G = m.Phases.Phase_Cell(2).GR;
    // Coefficients of the quadratic form in h, k, l, in the order hh, kk, ll, kl, hl, hk. The
    // mixed terms occur twice in the symmetric matrix, hence the factor 2. They are read from the
    // cell of phase 2, so Set_Phase_Cell must come first.
    const float metric[] = {G[0][0], G[1][1], G[2][2], 2 * G[1][2], 2 * G[0][2], 2 * G[0][1]};
    for (int i = 0; i < 6; ++i) m.Phase_Params.Phase_Par(2, 6 + i, 1) = metric[i];
    for (int j : {1, 3, 4, 5, 14, 15, 16, 17}) m.Phase_Params.Phase_Par(2, j, 1) = m.Phase_Params.Phase_Par(1, j, 1);
    // Has to follow the loop, which has just copied the 0.5 of phase 1 into this slot.
    m.Phase_Params.Phase_Par(2, 1, 1) = 0.8f;
    m.Phases.Contributes(2, 1) = 1;
    m.Phases.Npr(2, 1) = npr;
    m.Phases.Jtyp(2, 1) = 0;
    m.Phases.Laue(2) = 14;
    m.Phases.Nat(2) = 1;
    // The atoms of all phases share one list, so the first atom of phase 2 comes right after those
    // of phase 1, at index 3 for the salt.
    Set_Atom(m, m.Phases.Nat(1) + 1, {"Cs", "CS", {0.0f, 0.0f, 0.0f, 1.0f, 1.0f / 48.0f}, {}}, 0);
    Set_Scattering_Factors(1, 2, 1, 0, bremtok_test::Cu_Kalpha1(), 0);
    // The number of reflections of phase 1 is also the offset at which those of phase 2 begin.
    const int before = m.Reflections.Nref_Phase(1, 1);
    Generate_Reflections(1, m.Dimensions.MaxREFLX, 2);
    // Scales the new reflections only, as a block given by offset and count. This must be done
    // before the sort, which mixes the two phases and breaks up the block.
    Scale_By_Multiplicity(1, before, m.Reflections.Nref_Phase(2, 1));
    Sort_Reflections(1, m.Dimensions.MaxREFLX, 1000);
}

TEST(PhaseContributions, ContributionsOfTwoPhasesSumToTheCalculatedPattern)
{
    for (int npr : {5, 7}) {
        Console_Capture quiet;
        Job_Model& m = Build_CW_Job(Salt(npr));
        Add_Second_Phase(m, npr);
        // Without reflections of phase 2 the sum would reduce to the case of one phase.
        ASSERT_GT(m.Reflections.Nref_Phase(2, 1), 0);
        Order_Reflections(1, m.Patterns.NPTS(1));
        Calculate_CW_Pattern();
        const std::vector<Real> y1 = Phase_Contribution(1, 1, false), y2 = Phase_Contribution(1, 2, false);
        float top = 0.0f, top2 = 0.0f;
        for (Integer i = 1; i <= m.Patterns.NPTS(1); ++i) {
            top = std::max(top, m.Points.YC(i, 1));
            top2 = std::max(top2, y2[std::size_t(i - 1)]);
        }
        ASSERT_GT(top2, 0.01f * top);  // the second phase is seen
        for (Integer i = 1; i <= m.Patterns.NPTS(1); ++i)
            ASSERT_NEAR(y1[std::size_t(i - 1)] + y2[std::size_t(i - 1)], m.Points.YC(i, 1), 1e-5f * top)
                << "npr " << npr << " point " << i;
    }
}

TEST(PhaseContributions, ConstantStepRecords)
{
    Job_Model& m = New_Job_Model();
    m.Patterns.Constant_Step(1) = 1;
    m.Patterns.Thmin(1) = 10.0f;
    m.Patterns.Step(1) = 0.05f;
    m.Patterns.Thmax(1) = 11.2f;
    m.Patterns.Ipr(1) = 2;
    // This shift is subtracted from both ends of the range: 10.0 and 11.2 are written as 9.9 and
    // 11.1.
    m.Globals.Pattern_Par(1, 1) = 0.1f;
    // The header takes 30 characters of the name, so ten of these 40 are cut off.
    m.Phases.Phase_Name(12) = std::string(40, 'x');
    // 25 points match the range: (11.2 - 10.0) / 0.05 = 24 steps.
    std::vector<Real> y(25, 1.0f);
    y[0] = 2.5f;
    y[1] = -2.5f;
    y[2] = 1.0e9f;
    const std::vector<std::string> r = Phase_Contribution_Records(1, 12, y);
    // One header and 25 values at ten to a line, that is 10, 10 and 5.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0], "    9.9000  0.050000   11.1000   ! Phase No:  12 " + std::string(30, 'x'));
    // Halves are rounded away from zero, 2.5 to 3 and -2.5 to -3, and a value too wide for its
    // eight columns becomes asterisks, as in Fortran.
    EXPECT_EQ(r[1].substr(0, 24), "       3      -3********");
    EXPECT_EQ(r[1].size(), 80u);
    EXPECT_EQ(r[2].size(), 80u);
    EXPECT_EQ(r[3], "       1       1       1       1       1");
}

TEST(PhaseContributions, VariableStepRecordsStandOnTheBackground)
{
    Job_Model& m = New_Job_Model();
    m.Patterns.Constant_Step(1) = 0;
    m.Patterns.Uni(1) = 0;
    m.Patterns.Ipr(1) = 3;
    m.Patterns.NPTS(1) = 2;
    m.Dimensions.MaxPOINT = 4;
    m.Dimensions.MaxREFLX = 2;
    m.Flags.N_Patterns = 1;
    // Needed here because the angles and the background are read from the point arrays; the
    // constant-step records above need only the pattern's range.
    Allocate_Job_Arrays();
    m.Globals.Pattern_Par(1, 1) = 0.1f;
    m.Points.TXV(1, 1) = 20.0f;
    m.Points.TXV(2, 1) = 20.5f;
    m.Points.BK(1, 1) = 10.0f;
    m.Points.BK(2, 1) = 11.0f;
    const std::vector<std::string> r = Phase_Contribution_Records(1, 3, {1.5f, 2.0f});
    ASSERT_EQ(r.size(), 3u);
    // Without a constant step the header has no range, and a phase without a name leaves 30
    // blanks.
    EXPECT_EQ(r[0], "! Phase No:   3 " + std::string(30, ' '));
    // Each point has its own line: the angle less the shift, 20.0 - 0.1, and the contribution on
    // top of the background, 10.0 + 1.5. The constant-step layout writes the contribution alone.
    EXPECT_EQ(r[1], "     19.900000       11.5000");
    EXPECT_EQ(r[2], "     20.400000       13.0000");
}

TEST(PhaseContributions, FileNameAndTimeOfFlightRefusal)
{
    Work_Dir dir("phase_contributions_" + std::to_string(getpid()));
    Console_Capture console;
    Job_Model& m = Build_CW_Job(Salt(5));
    m.Patterns.Data_File_Name(0) = "abc";
    m.Patterns.Ipr(1) = 2;
    Order_Reflections(1, m.Patterns.NPTS(1));
    Calculate_CW_Pattern();
    // The job has one phase, yet a file is still written for phase 2; its name joins the data file
    // name and the phase number.
    Write_Phase_Contributions(1, 2, false);
    const std::string content = Read_File("abc2.sub");
    EXPECT_EQ(content.substr(0, 48), "   19.9800  0.020000   79.9800   ! Phase No:   2");
    EXPECT_NE(console.text().find("Contribution to Yi for phase:"), std::string::npos);
    m.Patterns.Uni(1) = 1;
    // Phase 3 is used so that the file looked for next cannot be the one left by the first call.
    Write_Phase_Contributions(1, 3, false);
    EXPECT_FALSE(std::filesystem::exists("abc3.sub"));
    EXPECT_NE(console.text().find("constant-wavelength patterns only"), std::string::npos);
}
