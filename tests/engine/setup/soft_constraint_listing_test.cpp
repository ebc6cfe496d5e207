// The soft-constraint listing of a phase: distance, angle and moment constraints in the listing
// and the summary, operator codes into the cubic and hexagonal x,y,z tables, and the refusal
// of codes the tables do not hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/setup_job.h"
#include "halvane/base/format.h"
#include "refinement/engine/setup/setup_run.h"
#include "refinement/engine/setup/soft_constraint_listing.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Run_Capture;
using bremtok_test::Setup_Error_Lines;
using bremtok_test::Setup_Job;
using bremtok_test::Split_Lines;
using Lines = std::vector<std::string>;

// Codes 1 to 24 and their negatives address the cubic table, where a negative code -n is row n +
// 24, so -2 gives 26. Codes from 25 address the hexagonal table, where 26 gives row 2 and -26
// gives row 14, its positive row plus 12.
TEST(SoftConstraintListing, OperatorCodes)
{
    struct Case {
        Integer code, row;
        std::string xyz;
    };
    const Case cases[] = {
        {1, 1, "( x, y, z)"},      {2, 2, "(-x,-y, z)"},      {-2, 26, "( x, y,-z)"},        {-1, 25, "(-x,-y,-z)"},
        {25, 1, "( x  ,   y, z)"}, {26, 2, "(  -y, x-y, z)"}, {-26, 14, "(   y,-x+y,-z)"}, {-25, 13, "(-x  ,  -y,-z)"},
    };
    for (const Case& k : cases) {
        Integer row = 0;
        std::string_view xyz;
        // The test stops at a refused code, because the row and text would then have nothing valid
        // to compare.
        ASSERT_TRUE(Soft_Constraint_Operator(k.code, row, xyz)) << k.code;
        EXPECT_EQ(row, k.row) << k.code;
        EXPECT_EQ(std::string(xyz), k.xyz) << k.code;
    }
    // These are zero, the first code past each end, and one far outside. The row starts at 5 so
    // that the check for 0 proves a refusal resets it, not that it was left alone.
    for (const Integer bad : {0, 37, -37, 1000}) {
        Integer row = 5;
        std::string_view xyz = "x";
        EXPECT_FALSE(Soft_Constraint_Operator(bad, row, xyz)) << bad;
        EXPECT_EQ(row, 0);
    }
}

// Fills phase 1 with one distance, one angle and one moment constraint, all valid. The returned
// reference lets a test alter single values before it lists them.
Job_Model& Constraint_Job()
{
    Job_Model& m = Setup_Job();
    Phase_Setup& s = m.Phases;
    s.Dis(1) = 1;
    s.Dis_Labels(1, 1, 1) = "Pb";
    s.Dis_Labels(2, 1, 1) = "O1";
    s.Dis_Value(1, 1) = 2.5f;
    s.Dis_Sigma(1, 1) = 0.01f;
    // Code -2 is row 26 of the cubic table, so the listing shows (26) with "( x, y,-z)": the row
    // is printed, not the code.
    s.Dis_Rot(1, 1) = -2;
    // Only x and z are set here; the listing is expected to show 0.0000 for y.
    s.Dis_Trans(1, 1, 1) = 1.0f;
    s.Dis_Trans(3, 1, 1) = -0.5f;
    s.Ang(1) = 1;
    s.Ang_Labels(1, 1, 1) = "O1";
    s.Ang_Labels(2, 1, 1) = "S";
    s.Ang_Labels(3, 1, 1) = "O2";
    s.Ang_Value(1, 1) = 109.47f;
    s.Ang_Sigma(1, 1) = 0.5f;
    // An angle has two operations, the first for its second atom and the second for its third.
    // Codes 26 and -26 list as hexagonal rows 2 and 14, and the shift along y belongs to the
    // second operation.
    s.Ang_Rot(1, 1, 1) = 26;
    s.Ang_Rot(2, 1, 1) = -26;
    s.Ang_Trans(2, 2, 1, 1) = 1.0f;
    s.Mom(1) = 1;
    s.Mom_Label(1, 1) = "Fe";
    s.Mom_Value(1, 1) = 4.5f;
    s.Mom_Sigma(1, 1) = 0.1f;
    return m;
}

TEST(SoftConstraintListing, ListingAndSummary)
{
    // The returned reference is not needed, since the listing routine takes just the phase number
    // and reads the same job.
    Constraint_Job();
    Run_Capture c;
    List_Soft_Constraints(1);
    const std::string head = "    ITnum  Rotation part       Associated Translation";
    // Each kind has its own heading, in the order distances, angles, moments. Distances and angles
    // add their operations under a common table head; a moment has one atom and no operation, so
    // its line stands alone.
    EXPECT_EQ(Split_Lines(c.listing.text()),
              (Lines{"", " => Constraints on distances for phase  1", "",
                     "    Distance between Pb and O1 is   2.50000 with standard error:   0.01000",
                     " -> The following operation will be applied to the second atom:", head,
                     "     (26)     ( x, y,-z) + {  1.0000  0.0000 -0.5000}", "",
                     " => Constraints on angles for phase  1", "",
                     "    Angle between atoms O1, S and O2 is 109.47000 with standard error:   0.50000",
                     " -> The following operation will be applied to the second and third atoms:", head,
                     "     ( 2) (  -y, x-y, z) + {  0.0000  0.0000  0.0000}",
                     "     (14) (   y,-x+y,-z) + {  0.0000  1.0000  0.0000}", "",
                     " => Constraints on magnetic moments for phase  1", "",
                     "    Moment of Fe is    4.500 with standard error:  0.10000", ""}));
    // The summary leaves out the operations and the blank lines between parts, and points to the
    // output file instead. Moments have no symmetry details, so they carry no such pointer.
    EXPECT_EQ(Split_Lines(c.summary.text()),
              (Lines{" => Constraints on distances for phase  1",
                     "    Distance between Pb and O1 is   2.50000 with standard error:   0.01000",
                     "    (See output file *.OUT for symmetry details)", " => Constraints on angles for phase  1",
                     "    Angle between atoms O1, S and O2 is 109.47000 with standard error:   0.50000",
                     "    (See output file *.OUT for symmetry details)", " => Constraints on magnetic moments for phase  1",
                     "    Moment of Fe is    4.500 with standard error:  0.10000", ""}));
}

TEST(SoftConstraintListing, OnlyMomentsListNoDistanceOrAngleHeading)
{
    Job_Model& m = Constraint_Job();
    // Only the counts are set to zero; labels, values and codes stay filled in. The counts alone
    // must therefore decide whether a heading and its lines appear.
    m.Phases.Dis(1) = 0;
    m.Phases.Ang(1) = 0;
    Run_Capture c;
    List_Soft_Constraints(1);
    EXPECT_EQ(Split_Lines(c.listing.text()),
              (Lines{"", " => Constraints on magnetic moments for phase  1", "",
                     "    Moment of Fe is    4.500 with standard error:  0.10000", ""}));
}

// Codes the operator tables do not hold stop the set-up before any line is written.
TEST(SoftConstraintListing, CodesOutsideTheTablesAreRefused)
{
    struct Case {
        bool angle;
        Integer code;
    };
    // The cases are zero and the first code past the end for a distance, and a negative code out
    // of range for an angle.
    for (const Case& k : {Case{false, 0}, Case{false, 37}, Case{true, -40}}) {
        Job_Model& m = Constraint_Job();
        if (k.angle)
            m.Phases.Ang_Rot(2, 1, 1) = k.code;
        else
            m.Phases.Dis_Rot(1, 1) = k.code;
        Run_Capture c;
        List_Soft_Constraints(1);
        EXPECT_TRUE(Setup_Failed()) << k.code;
        // In the angle case the distance constraint is still valid, yet nothing may be listed. All
        // codes must thus be checked before the distances are written, not as each part is
        // reached.
        EXPECT_EQ(c.listing.text(), "") << k.code;
        const Lines e = Setup_Error_Lines();
        // Two lines are expected on every pass, so messages from an earlier case must not pile up.
        // The check also guards the two indexed reads below.
        ASSERT_EQ(e.size(), 2u);
        // The code is printed six wide, so -40 appears as three blanks and "-40".
        EXPECT_EQ(e[0], " => Symmetry operator code" + halvane::io::Format("(i6)", {k.code}) + " of " +
                            (k.angle ? "angle" : "distance") + " constraint no.  1 -> Phase#  1");
        EXPECT_EQ(e[1], " => Give a code from 1 to 36 or from -1 to -36");
    }
}

}  // namespace
