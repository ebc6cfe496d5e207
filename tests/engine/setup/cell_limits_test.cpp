// Limits of refined cell parameters turned into limits of the metric coefficients, against
// cctbx; shared parameters converted once, the user's pairs kept, cells without a cell refused.
#include "refinement/engine/setup/cell_limits.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "engine/setup_job.h"

using namespace bremtok::engine;
using bremtok_test::Fixture_Lines;
using bremtok_test::Run_Capture;
using bremtok_test::Setup_Error_Lines;
using bremtok_test::Split_Lines;
using bremtok_test::Work_Dir;

namespace {

// One fixture case: a cell, the parameter slot that is refined, the limits given for it and the
// limits expected after conversion.
struct Limit_Case {
    std::string name;
    std::array<Real, 6> cell{};
    Integer slot = 0;
    double low = 0, high = 0, new_low = 0, new_high = 0;
};

std::vector<Limit_Case> Cases()
{
    std::vector<Limit_Case> out;
    for (const std::string& line : Fixture_Lines("cell_limits.txt")) {
        std::istringstream in(line);
        std::string tag;
        Limit_Case c;
        in >> tag >> c.name;
        // The six cell values sit between the name and the slot, so the reads must keep this
        // order.
        for (Real& v : c.cell) in >> v;
        in >> c.slot >> c.low >> c.high >> c.new_low >> c.new_high;
        out.push_back(c);
    }
    // Guards against a short or empty fixture, with which the loop over the cases would pass
    // without testing much and front() would have nothing to return.
    EXPECT_EQ(out.size(), 5u);
    return out;
}

// Phase ph of pattern p with the case's cell; its slot carries parameter n.
void Set_Phase(Job_Model& m, Integer ph, Integer p, const Limit_Case& c, Integer n)
{
    for (Integer i = 1; i <= 6; ++i) m.Phase_Params.Cell_Pattern(i, ph, p) = c.cell[static_cast<std::size_t>(i - 1)];
    // The slot holds the number of the refined parameter. Giving the same n to several patterns
    // makes them share one parameter and one pair of limits.
    m.Phase_Params.Phase_Par_Number(ph, c.slot, p) = n;
}

// Entry k of the limit list names parameter n, and the limits themselves are stored under n, not
// k. Flags.Nre must be at least k for the entry to be looked at.
void Set_Limit(Job_Model& m, Integer k, Integer n, Real low, Real high)
{
    m.Refined.ILI(k) = n;
    m.Refined.VLIM1(n) = low;
    m.Refined.VLIM2(n) = high;
}

}  // namespace

TEST(CellLimits, MetricLimitsAgainstCctbx)
{
    Work_Dir dir("cell_limits_cctbx");
    for (const Limit_Case& c : Cases()) {
        Job_Model& m = bremtok_test::Setup_Job(1, 1);
        m.Flags.Nre = 1;
        Set_Phase(m, 1, 1, c, 3);
        Set_Limit(m, 1, 3, static_cast<Real>(c.low), static_cast<Real>(c.high));
        Run_Capture cap;
        ASSERT_TRUE(Convert_Cell_Limits()) << c.name;
        // The tolerance is relative for large values and has a floor for values below 1, where the
        // metric coefficients of a cell usually lie.
        EXPECT_NEAR(m.Refined.VLIM1(3), c.new_low, 2e-6 * std::max(1.0, std::fabs(c.new_low)) + 1e-8) << c.name;
        EXPECT_NEAR(m.Refined.VLIM2(3), c.new_high, 2e-6 * std::max(1.0, std::fabs(c.new_high)) + 1e-8) << c.name;
        // The pair the user gave is saved before it is overwritten, under the slot number less 5,
        // so slot 6 is stored at index 1.
        EXPECT_FLOAT_EQ(m.Phases.Saved_Cell_Limits(1, c.slot - 5, 1), static_cast<Real>(c.low)) << c.name;
        EXPECT_FLOAT_EQ(m.Phases.Saved_Cell_Limits(2, c.slot - 5, 1), static_cast<Real>(c.high)) << c.name;
        List_Converted_Cell_Limits();
        EXPECT_EQ(Split_Lines(cap.listing.text()).size(), 1u) << c.name;
    }
}

TEST(CellLimits, SharedAndUnlimitedParameters)
{
    Work_Dir dir("cell_limits_shared");
    const Limit_Case cubic = Cases().front();
    // No limit on a cell slot: nothing changes.
    {
        Job_Model& m = bremtok_test::Setup_Job(1, 1);
        m.Flags.Nre = 1;
        Set_Phase(m, 1, 1, cubic, 3);
        // The limit belongs to parameter 4 while the cell slot carries 3, so the two do not meet
        // and the call returns false.
        Set_Limit(m, 1, 4, 0.1f, 0.2f);
        EXPECT_FALSE(Convert_Cell_Limits());
        EXPECT_FLOAT_EQ(m.Refined.VLIM1(4), 0.1f);
        m.Flags.Nre = 0;
        EXPECT_FALSE(Convert_Cell_Limits());
    }
    // One parameter in two refined patterns and the second phase: converted once, listed for
    // each pattern; an excluded pattern is not looked at.
    Job_Model& m = bremtok_test::Setup_Job(3, 2);
    m.Flags.Nre = 1;
    // Pattern 3 shares the parameter too, but being excluded it must not add a third line to the
    // listing.
    m.Flags.Pattern_Flag(3) = 0;
    for (Integer p = 1; p <= 3; ++p) Set_Phase(m, 2, p, cubic, 3);
    Set_Limit(m, 1, 3, 5.0f, 6.0f);
    Run_Capture cap;
    ASSERT_TRUE(Convert_Cell_Limits());
    // Lengths of 5 and 6 become 1/36 = 0.02778 and 1/25 = 0.04000, with the order swapped because
    // the longer edge has the smaller coefficient. A second conversion would treat these as
    // lengths and give values in the hundreds.
    EXPECT_NEAR(m.Refined.VLIM1(3), cubic.new_low, 1e-7);
    EXPECT_NEAR(m.Refined.VLIM2(3), cubic.new_high, 1e-7);
    List_Converted_Cell_Limits();
    EXPECT_EQ(Split_Lines(cap.listing.text()),
              (std::vector<std::string>{"  -> Modified internal limit for cell parameter no.:    3 Limits:      0.02778     0.04000",
                                        "  -> Modified internal limit for cell parameter no.:    3 Limits:      0.02778     0.04000"}));
}

TEST(CellLimits, LimitsThatGiveNoCellAreRefused)
{
    Work_Dir dir("cell_limits_bad");
    const Limit_Case cubic = Cases().front();
    Job_Model& m = bremtok_test::Setup_Job(1, 1);
    m.Flags.Nre = 1;
    Set_Phase(m, 1, 1, cubic, 3);
    // A lower limit of zero describes a cell with no length, which has no reciprocal metric.
    Set_Limit(m, 1, 3, 0.0f, 6.0f);
    Convert_Cell_Limits();
    // The refusal is reported through the error code and the message; the return value is not
    // relied on here.
    EXPECT_EQ(m.Error.Read_Error_Code, 100);
    const auto lines = Setup_Error_Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].substr(0, 60), " => The limits of the cell parameters of phase  1 give no ce");
    EXPECT_FLOAT_EQ(m.Refined.VLIM1(3), 0.0f);  // left as read
    EXPECT_FLOAT_EQ(m.Refined.VLIM2(3), 6.0f);
}
