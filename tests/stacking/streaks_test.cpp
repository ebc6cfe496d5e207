// Streaks along l: the seq model's steps against scipy's quadrature of the intensity, their
// broadening against numpy, two streaks kept apart (one of them descending), a streak reaching
// past 180 degrees, the step rules and their messages, and a table that does not fit the scan.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "stacking/stacking_model.h"
#include "stacking/quadrature.h"
#include "stacking/streaks.h"
#include "stacking_model_builders.h"

namespace {

namespace st = bremtok::stacking;
namespace sm = bremtok_test::stacking_models;

// With_Streaks loads the shared seq model with a streak table and broadening parameters; a test
// may then switch options before it calls CALC_STREAK or SCAN_STREAKS. Results are read back from
// the model by point number, in one numbering from 1 that runs on through the streaks, and
// messages from the captured console. Each scan needs a fresh With_Streaks call, because the model
// is one object whose results and options would carry over.
struct Streak {
    int h, k;
    float l0, l1;
    double dl;
    int n;
};

// The seq model with the given streaks, points numbered on from 1.
st::Stacking_Model& With_Streaks(const std::vector<Streak>& s)
{
    std::string console;
    EXPECT_TRUE(sm::Build_Seq_Model(st::X_RAY, console)) << console;
    st::Stacking_Model& m = st::Model();
    const int n = static_cast<int>(s.size());
    m.n_streaks = n;
    m.streak_h.resize(n), m.streak_k.resize(n), m.streak_l0.resize(n), m.streak_l1.resize(n), m.streak_dl.resize(n);
    // One entry more than there are streaks, to close the last one.
    m.streak_start.resize(n + 1);
    int p = 1;
    for (int i = 1; i <= n; ++i) {
        const Streak& t = s[i - 1];
        m.streak_h(i) = t.h, m.streak_k(i) = t.k, m.streak_l0(i) = t.l0, m.streak_l1(i) = t.l1, m.streak_dl(i) = t.dl;
        m.streak_start(i) = p;
        p += t.n;
    }
    // The closing entry is the last point itself, not the one after it. Streaks of 1 and 3 points
    // give starts 1 and 2, p ends at 5, and the closing entry is 4.
    m.streak_start(n + 1) = p - 1;
    m.n_spec_points = p - 1;
    m.streak_adapt = 1;
    // The broadened values in streaks.txt are compared under these parameters, so a change here
    // needs new reference values.
    m.pv_u = 0.02, m.pv_v = -0.01, m.pv_w = 0.005;
    m.pv_x = 0.03f, m.pv_dg = 900.0f, m.pv_dl = 700.0f;
    return m;
}

TEST(StackingStreaks, StepsAndBroadeningAgainstScipyAndNumpy)
{
    std::vector<Streak> streaks;
    std::vector<double> value, broad;
    // Lines are told apart by their tag, with anything but streak and point read as a broadened
    // value. The streak number s and the bounds lo and hi are read only to step past them; the
    // order of the lines sets the point numbers.
    for (const std::string& line : bremtok_test::Fixture_Lines("streaks.txt")) {
        std::istringstream in(line);
        std::string tag;
        int s;
        in >> tag >> s;
        if (tag == "streak") {
            Streak t;
            in >> t.h >> t.k >> t.l0 >> t.l1 >> t.dl >> t.n;
            streaks.push_back(t);
        } else if (tag == "point") {
            double lo, hi, v;
            in >> lo >> hi >> v;
            value.push_back(v);
        } else {
            double v;
            in >> v;
            broad.push_back(v);
        }
    }
    ASSERT_EQ(streaks.size(), 2u);
    // The loops below index both lists up to 32, so a short fixture has to stop the test here.
    ASSERT_EQ(value.size(), 32u);
    ASSERT_EQ(broad.size(), 32u);
    st::Stacking_Model& m = With_Streaks(streaks);
    bool ok = true;
    bremtok_test::Console_Capture console;
    st::CALC_STREAK("job", "out", ok, m);
    EXPECT_TRUE(ok);
    // The descending streak's dl is already negative: no message.
    EXPECT_EQ(console.text(), "\n");
    double top = 0.0, top_b = 0.0;
    for (double v : value) top = std::max(top, v);
    for (double v : broad) top_b = std::max(top_b, v);
    for (int p = 1; p <= 32; ++p) {
        // The tolerance is a thousandth of the value, but at least a millionth of the peak: with a
        // peak of 1000, a value of 500 may differ by 0.5 and one of 0.01 by 0.001.
        EXPECT_NEAR(m.spectrum(p), value[p - 1], 1e-3 * std::max(value[p - 1], 1e-3 * top)) << p;
        // Each streak spreads over its own points only: mixing them would move these by far more.
        EXPECT_NEAR(m.broadened_spectrum(p), broad[p - 1], 2e-3 * top_b) << p;
    }
    EXPECT_EQ(m.broadened_spectrum(33), 0.0);
}

TEST(StackingStreaks, PointsPastHalfACircleHoldZeroAndStayOut)
{
    // Rod (1, 0) reaches 2 theta = 180 degrees at l = 4.054.
    st::Stacking_Model& m = With_Streaks({{1, 0, 3.6f, 4.2f, 0.1, 7}});
    m.streak_adapt = 0;
    bool ok = true;
    bremtok_test::Console_Capture console;
    st::CALC_STREAK("job", "out", ok, m);
    EXPECT_TRUE(ok);
    EXPECT_EQ(console.text(), "\n   1  0   4.20000 exceeds 180 degree scattering angle!\n");
    // A step's 2 theta is that of its middle. Step 5 runs from l = 4.0 to 4.1 with its middle at
    // 4.05, just short of the limit; the middle of step 6 is 4.15, past it.
    for (int p = 1; p <= 5; ++p) {
        EXPECT_GT(m.spectrum(p), 0.0) << p;
        // An infinite value would pass the comparison with zero, so finiteness is checked
        // separately.
        EXPECT_TRUE(std::isfinite(m.broadened_spectrum(p))) << p;
        EXPECT_GT(m.broadened_spectrum(p), 0.0) << p;
        EXPECT_FALSE(st::Streak_Point_Beyond(p));
    }
    for (int p = 6; p <= 7; ++p) {
        EXPECT_EQ(m.spectrum(p), 0.0);
        EXPECT_EQ(m.broadened_spectrum(p), 0.0);
        EXPECT_TRUE(st::Streak_Point_Beyond(p));
    }
}

TEST(StackingStreaks, StepRulesAndTheirMessages)
{
    struct Case {
        Streak s;
        const char* text;
        double step;
    };
    // Each n counts the points of the corrected step, not of the dl entered: 0 to 1 by 0.002 makes
    // 501, by 0.1 makes 11. `step` is the signed step the scan must end up using.
    const Case cases[] = {
        {{1, 0, 0.0f, 1.0f, 0.0, 501}, "\n => Illegal zero value of dl entered\n => A value of    0.00200 is assumed\n", 0.002},
        {{1, 0, 0.0f, 1.0f, -0.1, 11}, "\n => l1 is greater than l0. +ve dl assumed\n", 0.1},
        {{1, 0, 1.0f, 0.0f, 0.1, 11}, "\n => l0 is greater than l1. -ve dl assumed\n", -0.1},
    };
    for (const Case& c : cases) {
        st::Stacking_Model& m = With_Streaks({c.s});
        m.streak_adapt = 0;
        // Without broadening the second spectrum must equal the first exactly, which the last loop
        // checks.
        m.unbroaden = true;
        bool ok = true;
        bremtok_test::Console_Capture console;
        st::CALC_STREAK("job", "out", ok, m);
        EXPECT_TRUE(ok) << c.text;
        EXPECT_EQ(console.text(), c.text);
        // Points follow the scan; the 2 theta of the first and last step's middles.
        const double q_first = m.a0 + m.c0 * std::pow(c.s.l0 + c.step / 2, 2);
        // The last step begins at the end bound and reaches past it: 11 points of 0.1 from 0 put
        // its middle at 10.5 * 0.1 = 1.05.
        const double q_last = m.a0 + m.c0 * std::pow(c.s.l0 + (c.s.n - 0.5) * c.step, 2);
        EXPECT_NEAR(m.streak_2theta(1), 2 * std::asin(m.lambda1 / 2 * std::sqrt(q_first)) * st::RAD2DEG, 1e-4);
        EXPECT_NEAR(m.streak_2theta(c.s.n), 2 * std::asin(m.lambda1 / 2 * std::sqrt(q_last)) * st::RAD2DEG, 1e-4);
        for (int p = 1; p <= c.s.n; ++p) EXPECT_EQ(m.broadened_spectrum(p), m.spectrum(p));
    }
}

TEST(StackingStreaks, EqualBoundsAndAMisfitTableStopTheScan)
{
    {
        st::Stacking_Model& m = With_Streaks({{1, 0, 0.5f, 0.5f, 0.1, 1}, {1, 0, 0.0f, 0.2f, 0.1, 3}});
        // Point 2 is the second streak's first point; the marker survives only if the scan ends at
        // the first streak.
        m.spectrum(2) = 7.0;
        bool ok = true;
        bremtok_test::Console_Capture console;
        st::SCAN_STREAKS(st::GLQ16, ok, m);
        // Equal bounds are reported on the console and end the scan but leave ok true, unlike the
        // misfit table below.
        EXPECT_TRUE(ok);
        EXPECT_EQ(console.text(), " => Illegal input: l0 equals l1\n => ERROR encountered in streak integration at l =    0.50000\n");
        EXPECT_EQ(m.spectrum(2), 7.0);
    }
    {
        // The table gives the streak 4 points; its scan makes 3.
        st::Stacking_Model& m = With_Streaks({{1, 0, 0.0f, 0.2f, 0.1, 4}});
        bool ok = true;
        bremtok_test::Console_Capture console;
        st::SCAN_STREAKS(st::GLQ16, ok, m);
        EXPECT_FALSE(ok);
        EXPECT_EQ(console.text(), " => ERROR: streak   1 has      3 points, its table entries      4\n");
    }
}

}  // namespace
