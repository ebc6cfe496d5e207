// The box limits of the shift rule: shifts stopped at the limits, the shift kept for the later places of a parameter, numbers without a box, and the report.
#include "refinement/engine/results/parameter_shifts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/setup/setup_run.h"

using namespace bremtok::engine;
using bremtok_test::Unit_Capture;

namespace {

// A job with params refinable parameters and the limits [low, high] on parameter 1.
Job_Model& Limits_Job(Integer params, Real low, Real high)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = 1;
    m.Dimensions.MaxREFLX = 1;
    m.Dimensions.MaxPARAM = params;
    m.Flags.N_Patterns = 1;
    m.Flags.Nph = 1;
    m.Flags.N_Refined_Params = params;
    Allocate_Job_Arrays();
    Refined_Parameters& r = m.Refined;
    r.NUMPAR.fill(0);
    r.IANA.fill(0);
    r.NUMPAR(1) = 1;
    r.VLIM1(1) = low;
    r.VLIM2(1) = high;
    return m;
}

}  // namespace

TEST(ParameterLimits, FirstValueOfACycle)
{
    struct Case {
        const char* what;
        Real low, high, value, shift;
        Real value_after, shf;
        std::vector<Integer> recorded;
    };
    const Case cases[] = {
        {"inside the box", 1.0f, 2.0f, 1.5f, 0.25f, 1.75f, 0.25f, {}},
        {"below the lower limit", 1.0f, 2.0f, 1.5f, -0.75f, 1.0f, -0.5f, {-1}},
        {"above the upper limit", 1.0f, 2.0f, 1.5f, 0.75f, 2.0f, 0.5f, {1}},
        {"exactly on the lower limit", 1.0f, 2.0f, 1.5f, -0.5f, 1.0f, -0.5f, {}},
        {"exactly on the upper limit", 1.0f, 2.0f, 1.5f, 0.5f, 2.0f, 0.5f, {}},
        // Below the lower and above the upper limit at once: the lower limit is tested first.
        {"inverted box", 2.0f, 1.0f, 1.5f, 0.25f, 2.0f, 0.5f, {-1}},
    };
    for (const Case& c : cases) {
        Job_Model& m = Limits_Job(3, c.low, c.high);
        Real value = c.value;
        Integer count = 0;
        Apply_Shift_In_Limits(value, c.shift, 1.0f, 1, count);
        EXPECT_FLOAT_EQ(value, c.value_after) << c.what;
        EXPECT_FLOAT_EQ(m.Refined.SHF(1), c.shf) << c.what;
        EXPECT_EQ(m.Refined.IANA(1), 1) << c.what;
        ASSERT_EQ(count, static_cast<Integer>(c.recorded.size())) << c.what;
        for (std::size_t i = 0; i < c.recorded.size(); ++i) EXPECT_EQ(m.Refined.JPOUT(static_cast<Integer>(i + 1)), c.recorded[i]);
    }
}

TEST(ParameterLimits, LaterPlacesMoveByTheStoredShiftTimesTheirFactor)
{
    Job_Model& m = Limits_Job(3, 0.0f, 1.0f);
    Integer count = 0;
    Real x1 = 0.75f, x2 = 0.25f, x3 = 0.5f;
    Apply_Shift_In_Limits(x1, 0.5f, 1.0f, 1, count);  // stopped at 1.0: the shift made is 0.25
    // The later places ignore their own shift and take 0.25 times their factor; no second record.
    Apply_Shift_In_Limits(x2, 0.5f, -1.0f, 1, count);
    Apply_Shift_In_Limits(x3, -9.0f, 0.5f, 1, count);
    EXPECT_EQ(x1, 1.0f);
    EXPECT_EQ(x2, 0.0f);
    EXPECT_EQ(x3, 0.625f);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(m.Refined.JPOUT(1), 1);

    // The first place's factor is not applied to the stored shift.
    Limits_Job(3, -10.0f, 10.0f);
    Real y1 = 1.0f, y2 = 1.0f;
    Apply_Shift_In_Limits(y1, 0.3f, 2.0f, 1, count);
    Apply_Shift_In_Limits(y2, 0.6f, 2.0f, 1, count);
    EXPECT_FLOAT_EQ(y1, 1.3f);
    EXPECT_FLOAT_EQ(y2, 1.6f);
}

TEST(ParameterLimits, ParametersWithoutLimitsMoveByTheirShift)
{
    Job_Model& m = Limits_Job(3, 0.0f, 1.0f);
    Integer count = 0;
    Real v = 5.0f;
    Apply_Shift_In_Limits(v, 7.0f, 3.0f, 2, count);
    Apply_Shift_In_Limits(v, 7.0f, 3.0f, 2, count);  // no stored shift without limits
    EXPECT_FLOAT_EQ(v, 19.0f);
    EXPECT_EQ(m.Refined.IANA(2), 0);
    // A number outside the parameter tables is not limited either.
    Apply_Shift_In_Limits(v, 1.0f, 1.0f, 99, count);
    Apply_Shift_In_Limits(v, 1.0f, 1.0f, 0, count);
    EXPECT_FLOAT_EQ(v, 21.0f);
    EXPECT_EQ(count, 0);
}

TEST(ParameterLimits, Report)
{
    Job_Model& m = Limits_Job(1200, 0.5f, 1.25f);
    m.Refined.NUMPAR(1000) = 1;
    m.Refined.VLIM1(1000) = -3.0f;
    m.Refined.VLIM2(1000) = 3.0f;
    m.Refined.JPOUT(1) = 1;
    m.Refined.JPOUT(2) = -1;
    m.Refined.JPOUT(3) = -1000;
    const std::string warning = "\n => WARNING!! the following parameters have gone out of limits!\n\n";
    const std::string lines = "  -> Parameter no.:   1 Fixed to:     1.2500\n"
                              "  -> Parameter no.:   1 Fixed to:     0.5000\n"
                              "  -> Parameter no.: *** Fixed to:    -3.0000\n";
    {
        Unit_Capture listing(Listing_Unit), summary(Summary_Unit);
        Report_Out_Of_Limits(true, 3, 3);
        EXPECT_EQ(listing.text(), warning + lines + " \n");
        EXPECT_EQ(summary.text(), warning + lines + " \n");
    }
    {
        Unit_Capture listing(Listing_Unit), summary(Summary_Unit);
        Report_Out_Of_Limits(false, 0, 0);
        EXPECT_EQ(listing.text(), warning + " \n");
        EXPECT_EQ(summary.text(), "");
    }
}
