// The Marquardt fits of point data against scipy's curve_fit, and scripted models for the paths
// of the damping schedule, the divergence limit and the refusals.
#include "halvane/fitting/lsq/marquardt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/fitting/lsq/lsq_listings.h"

namespace {

using namespace halvane::lsq;

// One block of the reference file. The points are float because the fits take float; the expected
// results stay double, so that the tolerances are measured against unrounded numbers.
struct Reference_Case {
    int n = 0;
    std::vector<double> start, minimum, sigma, r_factors;
    double chi2 = 0.0;
    std::vector<float> x, y, w;
};

// Reads up to the end of the line or the first word that is not a number. The caller has already
// taken the key, so only the values are left.
std::vector<double> Numbers(std::istringstream& in)
{
    std::vector<double> v;
    for (double d; in >> d;) v.push_back(d);
    return v;
}

// Splits the file into cases: a "case" line opens a new one and each later line fills the newest.
// A "case" line must therefore come before any other key or point, since cases.back() needs an
// element. A line that starts with no known key is taken as a point.
std::vector<Reference_Case> Reference_Cases()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/marquardt_reference.txt");
    std::vector<Reference_Case> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string key;
        s >> key;
        if (key == "case") {
            cases.emplace_back();
            s >> cases.back().n;
        } else if (key == "start") cases.back().start = Numbers(s);
        else if (key == "minimum") cases.back().minimum = Numbers(s);
        else if (key == "sigma") cases.back().sigma = Numbers(s);
        else if (key == "chi2") s >> cases.back().chi2;
        else if (key == "r_factors") cases.back().r_factors = Numbers(s);
        else {
            // The first number of a point has already gone into key, so the whole line is read
            // again from its start.
            std::istringstream row(line);
            float a, b, c;
            row >> a >> b >> c;
            cases.back().x.push_back(a);
            cases.back().y.push_back(b);
            cases.back().w.push_back(c);
        }
    }
    return cases;
}

std::string Temp_Path(const std::string& name)
{
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    return std::string(tmp ? tmp : "/tmp") + "/" + name;
}

// Runs body with a report unit on a fresh file and gives back the report's lines.
template <class F>
std::vector<std::string> Report_Of(const std::string& name, F body)
{
    const std::string path = Temp_Path(name);
    int unit = -1;
    // The unit number comes from the library, so the report cannot collide with a unit that is
    // already open. Replace drops what an earlier run left under the same name.
    halvane::strings::Get_Free_Unit(unit);
    EXPECT_EQ(halvane::io::Open_Unit(unit, path, {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}), 0);
    body(unit);
    // The unit is closed before the file is read back, so that buffered lines have reached it.
    halvane::io::Close_Unit(unit);
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Compares whole lines, trailing blanks included: a report line that ends in a blank must be asked
// for with that blank.
bool Has_Line(const std::vector<std::string>& lines, const std::string& want)
{
    for (const auto& l : lines)
        if (l == want) return true;
    return false;
}

bool Has_Start(const std::vector<std::string>& lines, const std::string& head)
{
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test.
    for (const auto& l : lines)
        if (l.rfind(head, 0) == 0) return true;
    return false;
}

// A Gaussian on a straight background, with p in the order of Peak_Names. One width from the
// centre u is 1 and e is 0.607, so y is the background plus 0.607 of the height. The derivatives
// are written only when d is given, and are with respect to the parameters, not x. p[4] divides,
// so the width must not be zero.
float Peak(float x, std::span<const float> p, std::optional<std::span<float>> d)
{
    const float u = (x - p[3]) / p[4];
    const float e = std::exp(-0.5f * u * u);
    if (d) {
        (*d)[0] = 1.0f;
        (*d)[1] = x;
        (*d)[2] = e;
        (*d)[3] = p[2] * e * u / p[4];
        (*d)[4] = p[2] * e * u * u / p[4];
    }
    return p[0] + p[1] * x + p[2] * e;
}

// Builds a state vector in which each parameter is free: the codes run 1, 2, 3 and so on. Tests
// that want a fixed parameter set its code to 0 afterwards. There must be at least as many names
// as values.
std::unique_ptr<LSQ_State_Vector_Type> State(const std::vector<double>& values, const std::vector<std::string>& names)
{
    auto vs = std::make_unique<LSQ_State_Vector_Type>();
    vs->Num_Par = static_cast<int>(values.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
        vs->Value[k] = static_cast<float>(values[k]);
        vs->Code[k] = static_cast<std::int16_t>(k + 1);
        vs->Param_Name[k] = names[k];
    }
    return vs;
}

// The order is that of p in Peak and of the numbers in the reference file.
const std::vector<std::string> Peak_Names{"Bkg0", "Bkg1", "Height", "Centre", "Width"};

// What the two forms of the fit have in common, copied out so that one set of checks serves both
// after the state vector is gone.
struct Fitted {
    std::vector<float> value, sd;
    float chi2 = 0.0f;
    bool reached = false;
    std::vector<std::string> report;
};

Fitted Fit_Plain(const Reference_Case& rc)
{
    auto vs = State(rc.start, Peak_Names);
    LSQ_Conditions_Type c;
    c.Maxfun = 40;
    c.Corrmax = 70;
    // The weights are copied because a fit can rewrite them, as it does with Weight = 1, while the
    // reference case must serve the other form unchanged.
    std::vector<float> w = rc.w, yc(rc.x.size(), 0.0f);
    Fitted f;
    f.report = Report_Of("marquardt_plain.txt", [&](int u) {
        Marquardt_Fit([](int, float x, float& y, std::span<const float> p,
                         std::optional<std::span<float>> d) { y = Peak(x, p, d); },
                      rc.x, rc.y, w, yc, rc.n, c, *vs, u, f.chi2);
    });
    for (int k = 0; k < 5; ++k) {
        f.value.push_back(vs->Value[k]);
        f.sd.push_back(vs->Std_Dev[k]);
    }
    f.reached = c.Reached;
    return f;
}

// The same fit as Fit_Plain, but through the data record. allocate(n) counts from 1, hence the i +
// 1 against the vectors' i. The model receives the whole state vector and leaves its derivatives
// in it, instead of getting packed parameters and a span.
Fitted Fit_Data(const Reference_Case& rc)
{
    auto vs = State(rc.start, Peak_Names);
    LSQ_Conditions_Type c;
    c.Maxfun = 40;
    c.Corrmax = 70;
    LSQ_Data_Type data;
    data.Num_Obs = rc.n;
    data.X.allocate(rc.n);
    data.Y_Obs.allocate(rc.n);
    data.Obs_Weight.allocate(rc.n);
    data.Y_Calc.allocate(rc.n);
    for (int i = 0; i < rc.n; ++i) {
        data.X(i + 1) = rc.x[i];
        data.Y_Obs(i + 1) = rc.y[i];
        data.Obs_Weight(i + 1) = rc.w[i];
        data.Y_Calc(i + 1) = 0.0f;
    }
    Fitted f;
    f.report = Report_Of("marquardt_data.txt", [&](int u) {
        Marquardt_Fit_Data(
            [](int, float x, float& y, LSQ_State_Vector_Type& s, std::optional<bool> der) {
                std::array<float, 5> d{};
                // What counts is whether der was passed, not the value it holds; the derivatives
                // are worked out and copied only on such calls.
                y = Peak(x, std::span<const float>(s.Value.data(), 5),
                         der ? std::optional<std::span<float>>(d) : std::nullopt);
                if (der) std::copy(d.begin(), d.end(), s.Derivative.begin());
            },
            data, c, *vs, u, f.chi2);
    });
    for (int k = 0; k < 5; ++k) {
        f.value.push_back(vs->Value[k]);
        f.sd.push_back(vs->Std_Dev[k]);
    }
    f.reached = c.Reached;
    return f;
}

// Rfact, Rwfact and Rex as the listing prints them (F8.3 each).
std::vector<double> Listed_R_Factors(const std::vector<std::string>& report)
{
    // The columns follow from the layout: the heading takes 9 characters, so the first 8-wide
    // field starts at 9, and the labels between put the others at 28 and 45. With no such line the
    // result is empty, which the caller catches by its size before indexing.
    for (const auto& l : report)
        if (l.rfind("  Rfact= ", 0) == 0)
            return {std::stod(l.substr(9, 8)), std::stod(l.substr(28, 8)), std::stod(l.substr(45, 8))};
    return {};
}

TEST(MarquardtScipy, BothFormsReachCurveFitMinimum)
{
    for (const Reference_Case& rc : Reference_Cases()) {
        for (int form = 0; form < 2; ++form) {
            SCOPED_TRACE("N " + std::to_string(rc.n) + (form == 0 ? " Marquardt_Fit" : " Marquardt_Fit_Data"));
            const Fitted f = form == 0 ? Fit_Plain(rc) : Fit_Data(rc);
            EXPECT_TRUE(f.reached);
            for (int k = 0; k < 5; ++k) {
                // The absolute 1e-6 keeps the tolerance from shrinking to nothing for a parameter
                // whose minimum lies near zero.
                EXPECT_NEAR(f.value[k], rc.minimum[k], 1e-4 * std::abs(rc.minimum[k]) + 1e-6) << k;
                // The data form keeps the sigmas of its converging step, taken with that cycle's damping
                // (rounding may reject a few trials at the minimum): never above the undamped ones.
                if (form == 0)
                    EXPECT_NEAR(f.sd[k], rc.sigma[k], 1e-2 * rc.sigma[k]) << k;
                else
                    EXPECT_TRUE(f.sd[k] > 0.5 * rc.sigma[k] && f.sd[k] < 1.001 * rc.sigma[k]) << k << " " << f.sd[k];
            }
            EXPECT_NEAR(f.chi2, rc.chi2, 1e-4 * rc.chi2);
            const std::vector<double> r = Listed_R_Factors(f.report);
            ASSERT_EQ(r.size(), 3u);
            // The listing has three decimals, so rounding alone can use 0.0005 of the 0.0015
            // allowed.
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(r[k], rc.r_factors[k], 1.5e-3) << k;
        }
    }
}

// A constant model y = p(1) with a scripted trial pass: derivative dsign, and a trial Chi2 the
// script chooses through trial_offset(pass).
struct Scripted {
    int nobs = 0;
    std::vector<float> x, y, w, yc;
    float dsign = 1.0f;
    int trial_passes = 0;
    std::function<float(int pass)> trial_offset = [](int) { return 0.0f; };

    // The points alternate between 6 and 4 with weight 1. For even n the best level is exactly 5
    // and each residual is 1, so Chi2 at the minimum is n / (n - 1), for example 10 / 9 for ten
    // points.
    explicit Scripted(int n) : nobs(n), x(n), y(n), w(n, 1.0f), yc(n, 0.0f)
    {
        for (int i = 0; i < n; ++i) {
            x[i] = static_cast<float>(i);
            y[i] = 5.0f + (i % 2 == 0 ? 1.0f : -1.0f);
        }
    }
    // The returned model holds a pointer to this object, so the Scripted must outlive the fit and
    // must not be moved meanwhile. A call with d belongs to a derivative pass: it gives the plain
    // level and leaves the trial count alone.
    Marquardt_Model Model()
    {
        return [this](int i, float, float& v, std::span<const float> p, std::optional<std::span<float>> d) {
            if (d) {
                (*d)[0] = dsign;
                v = p[0];
                return;
            }
            // Points are numbered from 1, so a pass is counted at its first point. The first trial
            // pass is number 1, and all points of one pass get the same offset.
            if (i == 1) ++trial_passes;
            v = p[0] + trial_offset(trial_passes);
        };
    }
};

TEST(MarquardtCycle, TrialLimitsAndTheLimitTrialNeverTaken)
{
    struct Case { int n; int limit; };
    // The number of trials allowed drops from 40 to 20 between 2000 and 2001 points, and the two
    // cases sit on either side of that step.
    for (const Case& cs : {Case{2000, 40}, Case{2001, 20}}) {
        SCOPED_TRACE(cs.n);
        Scripted s(cs.n);
        // Chi2 only falls at the limit trial, which is still rejected.
        s.trial_offset = [&](int pass) { return pass == cs.limit ? 0.0f : 100.0f; };
        LSQ_Conditions_Type c;
        c.Num_Free = 1;
        std::array<float, 1> values{5.0f}, sigmas{};
        // The start must lie above the tiny values for which a cycle makes no trial at all; 5e-21
        // is such a value in the next test.
        float lambda = 1e-19f, chi2 = 0.0f;
        int ifail = -1, ntrials = 0;
        Marquardt_Cycle(s.Model(), s.x, s.y, s.w, s.nobs, c, values, sigmas, lambda, s.yc, chi2, ifail, ntrials);
        EXPECT_EQ(ifail, 1);
        EXPECT_EQ(ntrials, cs.limit);
        // The level is still the starting one, although the limit trial had the lowest Chi2 of the
        // cycle.
        EXPECT_EQ(values[0], 5.0f);
        EXPECT_NEAR(chi2, static_cast<float>(cs.n) / (cs.n - 1), 1e-5);  // the rejected trial's own
        // The damping has grown tenfold per step, limit - 2 steps in total: from 1e-19 to about
        // 1e19 with 40 trials and to 0.1 with 20. The tolerance is relative, because the two
        // results are so far apart.
        EXPECT_NEAR(lambda, 1e-19 * std::pow(10.0, cs.limit - 2), 1e-5 * 1e-19 * std::pow(10.0, cs.limit - 2));
    }
}

// Two cycles from the exact minimum of ten points. The first makes one trial that changes nothing
// and must still count as a success; the second has a damping too small for any trial, and only
// evaluates Chi2 and the sigmas.
TEST(MarquardtCycle, EqualChi2IsAcceptedAndTinyLambdaTakesNoStep)
{
    Scripted s(10);
    LSQ_Conditions_Type c;
    c.Num_Free = 1;
    std::array<float, 1> values{5.0f}, sigmas{};
    float lambda = 0.001f, chi2 = 0.0f;
    int ifail = -1, ntrials = 0;
    Marquardt_Cycle(s.Model(), s.x, s.y, s.w, s.nobs, c, values, sigmas, lambda, s.yc, chi2, ifail, ntrials);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(ntrials, 1);
    EXPECT_EQ(values[0], 5.0f);  // already at the minimum: same Chi2, accepted
    // An accepted trial divides the damping by ten.
    EXPECT_FLOAT_EQ(lambda, 0.0001f);
    // The curvature is 10, one per point, and the damping raises it to 10.01: the sigma is 0.31607
    // instead of the undamped 0.31623. The tolerance of 1e-6 is fine enough to tell the two apart.
    EXPECT_NEAR(sigmas[0], std::sqrt(1.0 / (10 * 1.001)), 1e-6);  // the damping of its trial

    // The count starts again at zero, so that it shows the passes of the second cycle alone.
    s.trial_passes = 0;
    lambda = 5e-21f;
    Marquardt_Cycle(s.Model(), s.x, s.y, s.w, s.nobs, c, values, sigmas, lambda, s.yc, chi2, ifail, ntrials);
    EXPECT_EQ(s.trial_passes, 0);
    EXPECT_EQ(ifail, 0);
    EXPECT_FLOAT_EQ(chi2, 10.0f / 9.0f);
    EXPECT_NEAR(sigmas[0], std::sqrt(0.1), 1e-6);
}

// After the first cycle every trial lands a hair beyond the minimum: worse than the start of the
// cycle, so the cycle fails, yet Chi2 moved by less than 0.001 %.
struct Stuck_Run {
    // Conditions, state vector and report outlive the run, so that each test can look at what it
    // needs.
    LSQ_Conditions_Type c;
    std::unique_ptr<LSQ_State_Vector_Type> vs = State({4.0}, {"level"});
    std::vector<std::string> report;
};

Stuck_Run Run_Stuck(std::vector<std::string>& lines)
{
    Scripted s(50);
    // The first cycle goes from 4 to 4.999001, about 0.001 short of the minimum. Later trials are
    // evaluated near 5.003, and 0.003 squared against 0.001 squared raises Chi2 by about 8e-6 of
    // its value: worse, yet within the 1e-5 of the loose test.
    s.trial_offset = [&](int pass) { return pass > 1 ? 3e-3f : 0.0f; };
    Stuck_Run r;
    r.c.Maxfun = 10;
    float chi2 = 0.0f;
    r.report = Report_Of("marquardt_stuck.txt", [&](int u) {
        Marquardt_Fit(s.Model(), s.x, s.y, s.w, s.yc, s.nobs, r.c, *r.vs, u, chi2, std::span<std::string>(lines));
    });
    return r;
}

TEST(MarquardtFit, StuckCycleConvergesByTheLooseTest)
{
    // The lines are filled with x, so that a line the fit leaves alone can be told from one it
    // blanks. Three are written here and the fourth must come back as 90 blanks.
    std::vector<std::string> lines(4, std::string(90, 'x'));
    const Stuck_Run r = Run_Stuck(lines);
    EXPECT_TRUE(r.c.Reached);
    // The full step from 4 is 1, and the first damping of 0.001 shortens it to 1 / 1.001 =
    // 0.999001.
    EXPECT_NEAR(r.vs->Value[0], 4.999001f, 1e-6);  // where the failed cycle began: the close takes no step
    EXPECT_EQ(lines[0].rfind(" => Cycle No.:    1  Chi2 =", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind(" => IFAIL /= 0 :   1", 0), 0u) << lines[1];
    EXPECT_EQ(halvane::text::Trimmed(lines[2]), " => Convergence reached! : Chi2(old)-Chi2(new) < 0.00001 * Chi2(old)");
    EXPECT_EQ(lines[3], std::string(90, ' '));
    EXPECT_TRUE(Has_Line(r.report, " => Convergence reached! : Chi2(old)-Chi2(new) < 0.00001 * Chi2(old)"));
    EXPECT_TRUE(Has_Line(r.report, "  Final value of Marquardt F-Lambda =            0.000"));
}

// The caller's strings set both limits: text is cut to the length a line already has, and messages
// beyond the last line are dropped. The fit itself goes on and converges as with enough room.
TEST(MarquardtFit, LinesNeverWrittenPastTheirEnd)
{
    std::vector<std::string> lines(1, std::string(20, 'x'));
    const Stuck_Run r = Run_Stuck(lines);
    EXPECT_EQ(lines[0], " => Cycle No.:    1 ");  // cut to its 20 characters
    EXPECT_TRUE(r.c.Reached);
}

// The model does not depend on its second parameter, so the second row and column of the curvature
// matrix are zero and it cannot be inverted. The fit must name that parameter, stop, and leave the
// values as they were.
TEST(MarquardtFit, ZeroDerivativeIsSingular)
{
    Scripted s(50);
    auto vs = State({4.0, 1.0}, {"level", "dead"});
    LSQ_Conditions_Type c;
    c.Maxfun = 5;
    float chi2 = 0.0f;
    // LSQ_Error is shared by the whole program. It is cleared before the fit, so that a true
    // afterwards comes from this fit, and again at the end for the tests that follow.
    LSQ_Error = false;
    std::vector<std::string> lines(3, std::string(120, ' '));
    const auto report = Report_Of("marquardt_singular.txt", [&](int u) {
        Marquardt_Fit([](int, float, float& v, std::span<const float> p, std::optional<std::span<float>> d) {
            v = p[0];
            if (d) { (*d)[0] = 1.0f; (*d)[1] = 0.0f; }
        }, s.x, s.y, s.w, s.yc, s.nobs, c, *vs, u, chi2, std::span<std::string>(lines));
    });
    EXPECT_TRUE(LSQ_Error);
    EXPECT_EQ(LSQ_Error_Message.trimmed(), " => Singular matrix!!, problem with parameter no.:    2 -> dead");
    // For a singular matrix IFAIL carries the number of the offending parameter, here 2, and the
    // message is added to the same line.
    EXPECT_EQ(halvane::text::Trimmed(lines[0]),
              " => IFAIL /= 0 :   2  => Singular matrix!!, problem with parameter no.:    2 -> dead");
    EXPECT_EQ(halvane::text::Trimmed(lines[1]),
              " => Marquardt convergence not reached (F-lambda increased too much, see output file).");
    EXPECT_FALSE(c.Reached);
    EXPECT_EQ(vs->Value[0], 4.0f);
    EXPECT_TRUE(Has_Line(report, " => Marquardt convergence not reached (F-lambda increased too much)."));
    // The diagonal sums weight times derivative squared over the 50 points: 50 for the level and 0
    // for the dead parameter.
    EXPECT_TRUE(Has_Line(report, "                      level  (  1,  1)       50.000000"));
    EXPECT_TRUE(Has_Line(report, "                       dead  (  2,  2)        0.000000"));
    LSQ_Error = false;
}

// From 1.0 the first step would lead to about 4.996, a change of nearly 400 % against the 5 %
// allowed. With Constr set the parameter is put back to its start and its name gets a mark in the
// listing.
TEST(MarquardtFit, DivergingStepRestoredAndMarked)
{
    Scripted s(20);
    auto vs = State({1.0}, {"level"});
    LSQ_Conditions_Type c;
    c.Maxfun = 3;
    c.Constr = true;
    c.Percent = 5.0f;
    float chi2 = 0.0f;
    std::vector<std::string> lines(6, std::string(100, ' '));
    const auto report = Report_Of("marquardt_restore.txt", [&](int u) {
        Marquardt_Fit(s.Model(), s.x, s.y, s.w, s.yc, s.nobs, c, *vs, u, chi2, std::span<std::string>(lines));
    });
    EXPECT_TRUE(Has_Line(report, " => Some parameters have been restored to their initial value "));
    EXPECT_TRUE(Has_Line(report, "    because of local divergence (change >  5%)"));
    EXPECT_TRUE(Has_Line(report, "    Look at the above list for parameters having a '*'"));
    EXPECT_TRUE(Has_Start(report, "                  level-*     1         1.000000        0.000000        1.000000"));
    // The marks pile up from cycle to cycle until the close removes them.
    EXPECT_TRUE(Has_Start(report, "                level-*-*     1         1.000000        0.000000        1.000000"));
    // Held at its start, Chi2 repeats and the fit converges; the close applies the converging step.
    EXPECT_TRUE(c.Reached);
    EXPECT_NEAR(vs->Value[0], 5.0f, 1e-3);
    // The shared name table is clean again once the fit has closed.
    EXPECT_EQ(Free_Names[0].trimmed(), "level");
}

// With Weight = 1 each weight becomes 1 over the calculated value: for a slope near 2, the point
// at x = 3 gets about 1 / 6. At x = 0 the calculated value is 0 and cannot divide, so that point
// keeps its weight of 7.
TEST(MarquardtFit, WeightOneKeepsTheWeightOfAZeroPoint)
{
    const int n = 30;
    std::vector<float> x(n), y(n), w(n, 7.0f), yc(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        x[i] = static_cast<float>(i);
        y[i] = 2.0f * x[i] + (i % 2 ? 0.5f : -0.5f);
    }
    auto vs = State({1.5}, {"slope"});
    LSQ_Conditions_Type c;
    c.Maxfun = 5;
    c.Weight = 1;
    float chi2 = 0.0f;
    Report_Of("marquardt_weight.txt", [&](int u) {
        Marquardt_Fit([](int, float xi, float& v, std::span<const float> p, std::optional<std::span<float>> d) {
            v = p[0] * xi;
            if (d) (*d)[0] = xi;
        }, x, y, w, yc, n, c, *vs, u, chi2);
    });
    EXPECT_EQ(w[0], 7.0f);
    for (int i = 1; i < n; ++i) EXPECT_NEAR(w[i], 1.0f / (vs->Value[0] * x[i]), 1e-4f * w[i]) << i;
}

// The cycle listing appears for Maxfun 50 but not for 51. With 0 no cycle is run: the Chi2 passed
// in is printed as final, and the calculated values and the parameter stay as they were.
TEST(MarquardtFit, CycleListingUpToFiftyCycles)
{
    struct Case { int maxfun; bool listed; };
    for (const Case& cs : {Case{0, false}, Case{50, true}, Case{51, false}}) {
        SCOPED_TRACE(cs.maxfun);
        Scripted s(10);
        auto vs = State({4.0}, {"level"});
        LSQ_Conditions_Type c;
        c.Maxfun = cs.maxfun;
        float chi2 = 3.5f;
        // No pass of this model gives -1, so a value still at -1 was not written by the fit.
        for (float& v : s.yc) v = -1.0f;
        const auto report = Report_Of("marquardt_maxfun.txt", [&](int u) {
            Marquardt_Fit(s.Model(), s.x, s.y, s.w, s.yc, s.nobs, c, *vs, u, chi2);
        });
        EXPECT_EQ(Has_Start(report, "              Name-Par       No."), cs.listed);
        if (cs.maxfun == 0) {
            EXPECT_TRUE(Has_Line(report, " => Final value of Chi2:    3.5000    "));
            EXPECT_EQ(s.yc[0], -1.0f);
            EXPECT_EQ(vs->Value[0], 4.0f);
        }
    }
}

TEST(MarquardtFit, TooFewPointsRefusedBeforeAnything)
{
    struct Case { int nobs; std::vector<std::int16_t> codes; };
    // No points, as many points as free parameters, and no free parameter at all. The last is
    // refused with the same message, although five points are more than zero parameters.
    for (const Case& cs : {Case{0, {1}}, Case{2, {1, 2}}, Case{5, {0, 0}}}) {
        SCOPED_TRACE(cs.nobs);
        auto vs = State({1.0, 2.0}, {"a", "b"});
        // State made two parameters; the count is cut to the codes of the case.
        vs->Num_Par = static_cast<int>(cs.codes.size());
        for (std::size_t k = 0; k < cs.codes.size(); ++k) vs->Code[k] = cs.codes[k];
        std::vector<float> x(5, 1.0f), y(5, 1.0f), w(5, 1.0f), yc(5, 0.0f);
        LSQ_Conditions_Type c;
        c.Maxfun = 3;
        LSQ_Error = false;
        float chi2 = 0.0f;
        // The refusal must come before the first call of the model and before the first line of
        // the report.
        int calls = 0;
        const auto report = Report_Of("marquardt_refused.txt", [&](int u) {
            Marquardt_Fit([&](int, float, float&, std::span<const float>, std::optional<std::span<float>>) { ++calls; },
                          x, y, w, yc, cs.nobs, c, *vs, u, chi2);
        });
        EXPECT_TRUE(report.empty());
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(LSQ_Error);
        EXPECT_EQ(LSQ_Error_Message.trimmed(), " => Marquardt fit refused: N <= number of free parameters");
        LSQ_Error = false;
    }
}

TEST(MarquardtFitData, NamesByRunningPositionAndTheConvergingStepNotApplied)
{
    Scripted s(40);
    auto vs = State({9.0, 4.0}, {"fixed", "level"});
    vs->Code[0] = 0;
    // The name table goes by the place among the free parameters: this is the first free one, so
    // its name belongs in Free_Names[0] whatever its code says.
    vs->Code[1] = 7;  // not the running number
    LSQ_Conditions_Type c;
    c.Maxfun = 10;
    LSQ_Data_Type data;
    data.Num_Obs = s.nobs;
    // The arrays count from 0 here and from 1 in Fit_Data, so the fit has to work from the bounds
    // of the arrays it is given.
    for (auto* a : {&data.X, &data.Y_Obs, &data.Obs_Weight, &data.Y_Calc}) a->allocate(halvane::arrays::Bounds{0, s.nobs - 1});
    for (int i = 0; i < s.nobs; ++i) {
        data.X(i) = s.x[i];
        data.Y_Obs(i) = s.y[i];
        data.Obs_Weight(i) = 1.0f;
    }
    float chi2 = 0.0f;
    const auto report = Report_Of("marquardt_data_names.txt", [&](int u) {
        // The data form hands over the whole table, so the model uses the position 1 of the level
        // in it for both the value and the derivative, not its number among the free ones.
        Marquardt_Fit_Data([](int, float, float& v, LSQ_State_Vector_Type& st, std::optional<bool> der) {
            v = st.Value[1];
            if (der) st.Derivative[1] = 1.0f;
        }, data, c, *vs, u, chi2);
    });
    EXPECT_EQ(Free_Names[0].trimmed(), "level");
    EXPECT_EQ(c.Num_Free, 1);
    EXPECT_TRUE(c.Reached);
    EXPECT_NEAR(vs->Value[1], 5.0f, 1e-5);
    EXPECT_EQ(vs->Value[0], 9.0f);
    EXPECT_TRUE(Has_Start(report, "    1    level"));
}

TEST(RestoreDiverging, FivePercentLimit)
{
    auto vs = State({2.0, -2.0, 2.0, 5e-8}, {"up", "down", "small", "tiny"});
    LSQ_Conditions_Type c;
    c.Percent = 5.0f;
    // The routine marks names in the shared table that a fit normally fills, so the test fills it
    // first.
    for (int k = 0; k < 4; ++k) Free_Names[k] = vs->Param_Name[k];
    // Against the starts in the state vector, up and down change by 10 % in either direction and
    // are restored, while small changes by 4 % and is kept. For tiny the start of 5e-8 is too
    // close to zero for a percentage, so it is kept despite its jump to 1.
    std::array<float, 4> x{2.2f, -2.2f, 2.08f, 1.0f}, sx{0.1f, 0.1f, 0.1f, 0.1f};
    int info = 0;
    Restore_Diverging_Parameters(x, sx, info, c, *vs);
    EXPECT_EQ(info, -1);
    EXPECT_EQ(x, (std::array<float, 4>{2.0f, -2.0f, 2.08f, 1.0f}));
    // A restored parameter loses its sigma too, and its entry in Shifts is zero.
    EXPECT_EQ(sx, (std::array<float, 4>{0.0f, 0.0f, 0.1f, 0.1f}));
    EXPECT_EQ(Free_Names[0].trimmed(), "up-*");
    EXPECT_EQ(Free_Names[1].trimmed(), "down-*");
    EXPECT_EQ(Free_Names[2].trimmed(), "small");
    EXPECT_EQ(Free_Names[3].trimmed(), "tiny");
    EXPECT_EQ(Shifts[0], 0.0f);
    EXPECT_EQ(New_Values[1], -2.0f);
}

TEST(GetChi2, WeightedMeanSquare)
{
    const std::array<float, 3> a{1.0f, 2.0f, 3.0f}, w{1.0f, 2.0f, 0.5f}, b{0.0f, 1.0f, 1.0f};
    // The first argument divides the sum and the second is the number of points: 1 x 1 + 2 x 1 +
    // 0.5 x 4 = 5, over 2, gives 2.5. Without points the result is 0.
    EXPECT_FLOAT_EQ(Get_Chi2(2, 3, a, w, b), (1.0f + 2.0f + 2.0f) / 2.0f);
    EXPECT_EQ(Get_Chi2(2, 0, a, w, b), 0.0f);
}

}  // namespace

namespace {

// The points of Scripted in a data record counted from 1. Y_Calc starts at -9, a value the model
// does not give, so the test can see that a fit wrote it.
struct Data_Points {
    LSQ_Data_Type data;
    explicit Data_Points(int n)
    {
        data.Num_Obs = n;
        for (auto* a : {&data.X, &data.Y_Obs, &data.Obs_Weight, &data.Y_Calc}) a->allocate(n);
        for (int i = 1; i <= n; ++i) {
            data.X(i) = static_cast<float>(i);
            data.Y_Obs(i) = 5.0f + (i % 2 ? 1.0f : -1.0f);
            data.Obs_Weight(i) = 1.0f;
            data.Y_Calc(i) = -9.0f;
        }
    }
};

// Here too a dead parameter makes the matrix singular, but this form evaluates the model once more
// at the starting values, so Chi2 and Y_Calc belong to the parameters the caller gets back.
TEST(MarquardtFitData, FailedFitReevaluatedAtTheUnchangedValues)
{
    Data_Points p(20);
    auto vs = State({4.0, 1.0}, {"level", "dead"});
    LSQ_Conditions_Type c;
    c.Maxfun = 5;
    float chi2 = 0.0f;
    std::vector<std::string> lines(3, std::string(130, ' '));
    const auto report = Report_Of("marquardt_data_failed.txt", [&](int u) {
        Marquardt_Fit_Data([](int, float, float& v, LSQ_State_Vector_Type& st, std::optional<bool> der) {
            v = st.Value[0];
            if (der) { st.Derivative[0] = 1.0f; st.Derivative[1] = 0.0f; }
        }, p.data, c, *vs, u, chi2, std::span<std::string>(lines));
    });
    LSQ_Error = false;
    EXPECT_FALSE(c.Reached);
    EXPECT_FLOAT_EQ(chi2, 20.0f * (1.0f + 1.0f) / 18.0f);  // |y - 4| is 2 or 0: 10 x 4 over 18
    EXPECT_EQ(p.data.Y_Calc(1), 4.0f);
    // 40 / 18 is 2.222222. The damping is still its first value and no trial was made, because the
    // cycle stopped at the singular matrix.
    const std::string want = " => Marquardt convergence not reached! Cycle No.:    1  Last Chi2 =      2.222222"
                             "  Marquardt-Lambda:       0.001000  Ntrials:   0";
    EXPECT_EQ(halvane::text::Trimmed(lines[1]), want);
    EXPECT_TRUE(Has_Line(report, want));
    EXPECT_FALSE(Has_Start(report, " => Marquardt convergence not reached (F-lambda"));
    EXPECT_TRUE(Has_Line(report, "    If Chi2 is reasonably low, you may have reached the minimum"));
}

TEST(MarquardtFitData, AsManyPointsAsFreeParametersRefused)
{
    Data_Points p(2);
    auto vs = State({4.0, 1.0}, {"a", "b"});
    LSQ_Conditions_Type c;
    c.Maxfun = 5;
    float chi2 = 0.0f;
    LSQ_Error = false;
    const auto report = Report_Of("marquardt_data_refused.txt", [&](int u) {
        // FAIL() in the model turns any call into a test failure, so the refusal must come first.
        Marquardt_Fit_Data([](int, float, float&, LSQ_State_Vector_Type&, std::optional<bool>) { FAIL(); }, p.data, c,
                           *vs, u, chi2);
    });
    EXPECT_TRUE(report.empty());
    EXPECT_TRUE(LSQ_Error);
    LSQ_Error = false;
}

TEST(FitResultsPointFile, ZeroWeightGivesAnInfiniteSigma)
{
    const std::string dir = Temp_Path("fit_results_zero_weight");
    std::filesystem::create_directories(dir);
    const auto here = std::filesystem::current_path();
    // The point file is written under a bare name, so the working directory decides where it
    // lands.
    std::filesystem::current_path(dir);
    LSQ_Conditions_Type c;
    auto vs = State({1.0}, {"a"});
    const std::vector<float> x{1, 2}, y{3, 4}, yc{3, 4}, w{0.0f, 4.0f};
    Report_Of("fit_results_zero_weight/report.txt",
              [&](int u) { Write_Fit_Results(1.0f, 0.0f, 2, x, y, yc, w, u, c, *vs, true); });
    std::ifstream in("LM_fit.xy");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // The old directory is restored before the ASSERT, which would otherwise leave the test early
    // and the later ones in the wrong place.
    std::filesystem::current_path(here);
    ASSERT_EQ(lines.size(), 3u);
    // The last column is 1 / sqrt(weight): 0.5 for weight 4, and Infinity for weight 0.
    EXPECT_EQ(lines[1], "          1.0000          3.0000          3.0000        Infinity");
    EXPECT_EQ(lines[2], "          2.0000          4.0000          4.0000          0.5000");
}

}  // namespace

namespace {

// Codes that are not the running numbers (or lie outside the table) still name the right values.
TEST(MarquardtFit, NamesByRunningPositionWhateverTheCodes)
{
    Scripted s(12);
    auto vs = State({9.0, 4.0}, {"fixed", "level"});
    vs->Code[0] = 0;
    vs->Code[1] = -5;
    LSQ_Conditions_Type c;
    c.Maxfun = 3;
    float chi2 = 0.0f;
    const auto report = Report_Of("marquardt_codes.txt", [&](int u) {
        // Marquardt_Fit packs the free parameters for the model, so the level is p[0] there
        // although it is second in the table. The listing still gives its table number, 2.
        Marquardt_Fit(s.Model(), s.x, s.y, s.w, s.yc, s.nobs, c, *vs, u, chi2);
    });
    EXPECT_EQ(c.Num_Free, 1);
    EXPECT_EQ(Free_Names[0].trimmed(), "level");
    EXPECT_EQ(vs->Value[0], 9.0f);
    EXPECT_EQ(vs->Std_Dev[0], 0.0f);
    EXPECT_NEAR(vs->Value[1], 5.0f, 1e-4);
    EXPECT_TRUE(Has_Start(report, "                    level     2"));
}

}  // namespace
