// Weight fractions of the phases of a pattern (Hill and Howard: S V ZM / Brindley, normalised),
// their first-order deviations, and the table of Bragg R-factors and fractions.
#include "refinement/engine/results/weight_fractions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/units.h"

using namespace bremtok::engine;
using namespace bremtok_test;
namespace io = halvane::io;

namespace {

struct Phase_In {
    float S, V, ATZ, varS = 0.0f, varV = 0.0f;
    int jbt = 0, contributes = 1;
    float brindley = 1.0f;
};

Job_Model& Job_Of(const std::vector<Phase_In>& phases)
{
    Job_Model& m = New_Job_Model();
    m.Flags.N_Patterns = 1;
    m.Flags.Nph = static_cast<Integer>(phases.size());
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const Integer t = static_cast<Integer>(i + 1);
        const Phase_In& p = phases[i];
        m.Phase_Params.Phase_Par(t, 1, 1) = p.S;
        m.Phases.Scale_Variance(t, 1) = p.varS;
        m.Phases.Cell_Volume(t, 1) = p.V;
        m.Phases.Cell_Volume_Variance(t, 1) = p.varV;
        m.Phases.ATZ(t) = p.ATZ;
        m.Phases.Jbt(t) = p.jbt;
        m.Phases.Contributes(t, 1) = p.contributes;
        m.Phases.Brind(t, 1) = p.brindley;
    }
    return m;
}

}  // namespace

// The Hill-Howard example worked by hand: 95.59 % and 4.41 %.
TEST(WeightFractions, HillHowardByHand)
{
    Job_Of({{1e-3f, 254.8f, 611.6f}, {2e-4f, 160.1f, 224.7f}});
    const Phase_Fractions& f = Weight_Fractions(1);
    EXPECT_NEAR(f.fraction[1], 95.59, 0.005);
    EXPECT_NEAR(f.fraction[2], 4.41, 0.005);
}

// The deviation of each fraction is the first-order propagation of the scale and volume
// deviations of every phase, checked against a numerical Jacobian of the fractions; a single
// phase is exactly 100 % and has none.
TEST(WeightFractions, DeviationsByFirstOrderPropagation)
{
    const std::vector<Phase_In> in = {{1e-3f, 254.8f, 611.6f, 4e-10f, 0.09f}, {2e-4f, 160.1f, 224.7f, 1e-10f, 0.04f},
                                      {5e-4f, 300.0f, 400.0f, 2.5e-9f, 0.25f}};
    Job_Of(in);
    const Phase_Fractions& f = Weight_Fractions(1);
    auto fraction = [&](std::array<double, 6> x, int t) {
        double term[3], sum = 0.0;
        for (int j = 0; j < 3; ++j) sum += term[j] = x[2 * j] * x[2 * j + 1] * in[j].ATZ;
        return 100.0 * term[t] / sum;
    };
    for (int t = 0; t < 3; ++t) {
        std::array<double, 6> x{};
        for (int j = 0; j < 3; ++j) {
            x[2 * j] = in[j].S;
            x[2 * j + 1] = in[j].V;
        }
        double var = 0.0;
        for (int q = 0; q < 6; ++q) {
            const double h = 1e-6 * x[q], sig2 = q % 2 == 0 ? in[q / 2].varS : in[q / 2].varV;
            std::array<double, 6> up = x, down = x;
            up[q] += h;
            down[q] -= h;
            const double dw = (fraction(up, t) - fraction(down, t)) / (2 * h);
            var += dw * dw * sig2;
        }
        EXPECT_NEAR(f.sigma[t + 1], std::sqrt(var), 1e-3 * std::sqrt(var)) << "phase " << t + 1;
    }

    Job_Of({{1e-3f, 254.8f, 611.6f, 4e-10f, 0.09f}});
    const Phase_Fractions& one = Weight_Fractions(1);
    EXPECT_FLOAT_EQ(one.fraction[1], 100.0f);
    EXPECT_EQ(one.sigma[1], 0.0f);
}

// Magnetic-only phases and phases that contribute otherwise than plainly add no term; with no
// term left every fraction is 0; a Brindley coefficient of 0 becomes 1.
TEST(WeightFractions, PhasesWithoutTerms)
{
    struct Case {
        std::vector<Phase_In> phases;
        std::vector<float> want;
    };
    const std::vector<Case> cases = {
        {{{1e-3f, 254.8f, 611.6f, 0, 0, 1}, {1e-3f, 254.8f, 611.6f, 0, 0, -5}}, {0.0f, 0.0f}},
        {{{1e-3f, 254.8f, 611.6f, 0, 0, 0, 2}, {2e-4f, 160.1f, 224.7f}}, {0.0f, 100.0f}},
        {{{1e-3f, 254.8f, 611.6f, 0, 0, 10, 1, 0.0f}, {1e-3f, 254.8f, 611.6f, 0, 0, 4}}, {50.0f, 50.0f}},
    };
    for (const Case& c : cases) {
        Job_Model& m = Job_Of(c.phases);
        const Phase_Fractions& f = Weight_Fractions(1);
        for (std::size_t t = 0; t < c.want.size(); ++t) EXPECT_NEAR(f.fraction[t + 1], c.want[t], 1e-4) << t;
        for (std::size_t t = 0; t < c.phases.size(); ++t)
            if (std::abs(c.phases[t].jbt) != 1 && std::abs(c.phases[t].jbt) != 5) {
                EXPECT_EQ(m.Phases.Brind(static_cast<Integer>(t + 1), 1), c.phases[t].brindley < 1e-4f ? 1.0f : c.phases[t].brindley);
            }
    }
}

// The table's lines in the listing, the summary and the results file, laid out by hand from
// the format texts.
TEST(WeightFractions, TableLines)
{
    Work_Dir dir("weight_fractions_table_" + std::to_string(getpid()));
    // Phase 2 (integrated data) is not in the table but still in the normalisation.
    Job_Model& m = Job_Of({{1e-3f, 254.8f, 611.6f}, {2e-4f, 160.1f, 224.7f}, {1e-3f, 100.0f, 50.0f, 0, 0, 1}});
    m.Flags.Rpa = 1;
    m.Phases.Irf(2, 1) = 4;
    m.Phases.Phase_Name(1) = "Hill";
    m.Phases.Phase_Name(3) = "Moment";
    m.Bragg_Statistics.R_Bragg(1, 1) = 9.0909f;
    m.Bragg_Statistics.R_F(1, 1) = 4.653f;
    m.Bragg_Statistics.R_Bragg(1, 3) = 12.5f;
    ASSERT_EQ(io::Open_Unit(2, "t.rpa", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    ASSERT_EQ(io::Open_Unit(7, "t.out", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    ASSERT_EQ(io::Open_Unit(8, "t.sum", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    List_Bragg_Fraction_Table(1, Weight_Fractions(1));
    for (int u : {2, 7, 8}) io::Close_Unit(u);
    const std::string rule = "     -----------------------------------------------------";
    const std::vector<std::string> want = {
        "",
        rule,
        "     BRAGG R-Factors and weight fractions for Pattern #  1",
        rule,
        "",
        " => Phase:  1     Hill",
        std::string(" => Bragg R-factor: ") + "  9.09    " + "   Vol:" + "  254.800" + "(" + " 0.000" + ")  Fract(%): " +
            "  95.59" + "(" + " 0.00" + ")",
        std::string(" => Rf-factor=") + "  4.65    " + "         ATZ:" + "         611.600" + "   Brindley: " + " 1.0000",
        "",
        " => Phase:  3     Moment",
        std::string(" => Magnetic R-factor: ") + "  12.5    ",
    };
    EXPECT_EQ(Lines_Of(Read_File("t.out")), want);
    EXPECT_EQ(Lines_Of(Read_File("t.sum")), want);
    const std::vector<std::string> rpa = {
        std::string("BRAG1") + "    9.091" + "    4.653" + "     254.800" + "      95.587" + "     611.600" + "       1.000",
        std::string("BRAG3") + "   12.500" + "    0.000" + "     100.000" + "       0.000" + "      50.000" + "       1.000",
    };
    EXPECT_EQ(Lines_Of(Read_File("t.rpa")), rpa);
}
