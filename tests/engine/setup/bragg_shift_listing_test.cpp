// The hkl-dependent Bragg-shift listing of a phase in a pattern: model line, text, general
// parameters, the uniaxial axis and the conditions of the stacking-fault model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/setup_job.h"
#include "refinement/engine/setup/bragg_shift_listing.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Run_Capture;
using bremtok_test::Setup_Job;
using bremtok_test::Split_Lines;
using Lines = std::vector<std::string>;

// Gives phase 1 of pattern 1 the shift model ishif, runs the listing under a capture and returns
// its text as lines. All inputs but ishif are the same for each caller, so a difference between
// two results comes from the model alone. The job goes back through model for checks on what the
// listing stored in it.
Lines Shift_Lines(Integer ishif, Job_Model*& model)
{
    Job_Model& m = Setup_Job();
    model = &m;
    Phase_Pattern_Params& pp = m.Phase_Params;
    pp.ModS(1) = ishif;
    // Slots 38 and 40 get a value and only 38 gets a code. Slot 39 stays as Setup_Job leaves it,
    // which is why the middle column of General reads 0.00000.
    pp.Phase_Par(1, 38, 1) = 0.5f;
    pp.Phase_Par_Code(1, 38, 1) = 31.0f;
    pp.Phase_Par(1, 40, 1) = -0.125f;
    pp.Shift_Axis(1, 1) = 0.0f;
    pp.Shift_Axis(2, 1) = 0.0f;
    pp.Shift_Axis(3, 1) = 1.0f;
    for (Integer j = 1; j <= 3; ++j) {
        pp.Shift_Condition(1, j, 1) = j == 2 ? 0 : 1;
        pp.Shift_Condition(2, j, 1) = j == 2 ? 0 : -1;
        pp.Shift_Condition(3, j, 1) = j == 2 ? 0 : 0;
        pp.Shift_Condition(4, j, 1) = 3;
        pp.Shift_Condition(5, j, 1) = j;
        pp.Phase_Par(1, 63 + j, 1) = 0.25f * static_cast<float>(j);
        pp.Phase_Par_Code(1, 63 + j, 1) = j == 3 ? 41.0f : 0.0f;
    }
    // The capture must exist before the listing call, because the lines are read back from it.
    Run_Capture c;
    List_Bragg_Shift_Model(1, 1);
    return Split_Lines(c.listing.text());
}

const Lines General = {"", " => Shift parameters:    0.50000   0.00000  -0.12500",
                       "              Codes :   31.00000   0.00000   0.00000", ""};

TEST(BraggShiftListing, NoModelNoLines)
{
    Job_Model* m = nullptr;
    EXPECT_TRUE(Shift_Lines(0, m).empty());
}

TEST(BraggShiftListing, UniaxialModelOfEitherSignListsItsAxis)
{
    for (const Integer ishif : {1, -1}) {
        Job_Model* m = nullptr;
        const Lines l = Shift_Lines(ishif, m);
        // The model number fills a field of two characters, so 1 is printed with a leading blank
        // and -1 without.
        Lines expected = {"", " => The " + std::string(ishif == 1 ? " 1" : "-1") + "th model for hkl-dependent Shift is used",
                          "", " => Uniaxial shifts along a direction [S1,S2,S3] ",
                          "     Shift of Bragg reflections of the form: ",
                          "             Shv = Shift1 * cos(Phi)    (Ishif= 1)",
                          "          or Shv = Shift1 * sin(Phi)    (Ishif=-1)",
                          "     Where Phi is the angle: between [hkl] and [S1,S2,S3]", ""};
        expected.insert(expected.end(), General.begin(), General.end());
        expected.push_back(" => Shift-cos(1) or Shift-sin(-1) axis:   0.0000  0.0000  1.0000");
        expected.push_back("");
        EXPECT_EQ(l, expected) << ishif;
    }
}

TEST(BraggShiftListing, UnknownModelsSaySorryThenListTheParameters)
{
    for (const Integer ishif : {-11, 3}) {
        Job_Model* m = nullptr;
        const Lines l = Shift_Lines(ishif, m);
        // Four lines precede the general parameters, the last being the message with the number in
        // a field of three. The assertion also keeps l[3] and l.begin() + 4 in range.
        ASSERT_EQ(l.size(), 4u + General.size()) << ishif;
        EXPECT_EQ(l[3], " ==> Sorry, no shift model available! " + std::string(ishif == 3 ? "  3" : "-11"));
        EXPECT_EQ(Lines(l.begin() + 4, l.end()), General);
    }
}

TEST(BraggShiftListing, ConditionsOfTheStackingFaultModel)
{
    Job_Model* m = nullptr;
    const Lines l = Shift_Lines(-3, m);
    ASSERT_GE(l.size(), 4u);
    // Each row is built from its own column j: indices, divisor 3, offset j and parameter 0.25 *
    // j. For j = 3 that gives 0.75000, and it is the one row with a code.
    EXPECT_EQ(Lines(l.end() - 4, l.end()),
              (Lines{" => Shift conditions and shift parameters",
                     "     1H +  -1K +   0L =   3n +/-   1 ;    Shift-param:     0.25000  Code:      0.000",
                     "     0H +   0K +   0L =   3n +/-   2 ;    Shift-param:     0.50000  Code:      0.000",
                     "     1H +  -1K +   0L =   3n +/-   3 ;    Shift-param:     0.75000  Code:     41.000"}));
    // The listing also stores a count of conditions whose three indices are all zero; here that is
    // condition 2 alone.
    EXPECT_EQ(m->Phase_Params.N_Shift_Zero_Cond(1), 1);
}

}  // namespace
