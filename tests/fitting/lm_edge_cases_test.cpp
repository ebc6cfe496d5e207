// Edge cases of the three Levenberg-Marquardt drivers on small models whose answers are known:
// divisors, huge norms, uninfluential and twin parameters, code modes, budgets, the paths without
// a factorised Jacobian, residual copies, the regularisation and LM_Dif's matrix listing.
#include "halvane/fitting/lsq/levenberg_marquardt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"

namespace {

using namespace halvane::lsq;
using halvane::mathgen::Matrix_Ref;

// Residuals and Jacobian of a small model, and the evaluation at which it asks to stop.
struct Model {
    int m = 0;
    int n = 0;
    // Writes the m residuals at x.
    std::function<void(std::span<const float>, std::span<float>)> f;
    // Writes the derivatives of the residuals, with J(i, j) for residual i and parameter j, both
    // counted from 0.
    std::function<void(std::span<const float>, Matrix_Ref<float>)> jac;
};

// f_i = y_i - sum_j a(i, j) x_j.
Model Linear(std::vector<std::vector<float>> a, std::vector<float> y)
{
    Model md;
    md.m = static_cast<int>(y.size());
    // Taken from the first row, so the matrix needs at least one row, and rows of equal length.
    md.n = static_cast<int>(a[0].size());
    // Captures copies, because the lambdas outlive the arguments of Linear.
    md.f = [a, y](std::span<const float> x, std::span<float> f) {
        for (std::size_t i = 0; i < y.size(); ++i) {
            float s = 0.0f;
            for (std::size_t j = 0; j < a[i].size(); ++j) s += a[i][j] * x[j];
            f[i] = y[i] - s;
        }
    };
    md.jac = [a](std::span<const float>, Matrix_Ref<float> J) {
        // The model is subtracted from y, so its derivative has the opposite sign to a.
        for (std::size_t i = 0; i < a.size(); ++i)
            for (std::size_t j = 0; j < a[i].size(); ++j) J(i, j) = -a[i][j];
    };
    return md;
}

// Two free parameters, each the mean of three observations: x = (2, 12), curvature diag(3, 3).
Model Two_Means() { return Linear({{1, 0}, {1, 0}, {1, 0}, {0, 1}, {0, 1}, {0, 1}}, {1, 2, 3, 11, 12, 13}); }

// Residuals 10 (x2 - x1^2) and 1 - x1, zero at (1, 1). The curved valley takes many steps, which
// lets the budget tests run out of calls.
Model Rosenbrock()
{
    Model md;
    md.m = 2;
    md.n = 2;
    md.f = [](std::span<const float> x, std::span<float> f) {
        f[0] = 10.0f * (x[1] - x[0] * x[0]);
        f[1] = 1.0f - x[0];
    };
    md.jac = [](std::span<const float> x, Matrix_Ref<float> J) {
        J(0, 0) = -20.0f * x[0];
        J(0, 1) = 10.0f;
        J(1, 0) = -1.0f;
        J(1, 1) = 0.0f;
    };
    return md;
}

enum class Drv { Der, Reg, Dif };
const char* Name(Drv d) { return d == Drv::Der ? "LM_Der" : d == Drv::Reg ? "LM_Der_Regularized" : "LM_Dif"; }

// Result of one fit together with what the model observed. The last two fields are filled by the
// wrapped model, not by the driver.
struct Fit {
    std::vector<float> x, sd, residuals;
    float chi2 = 0.0f;
    std::string text = std::string(256, ' ');
    LSQ_Conditions_Type c;
    // Counts iflag-1 calls only; Jacobian and difference evaluations are left out.
    int residual_calls = 0;
    std::vector<float> first_x;  // what the model saw first
};

struct Options {
    int maxfun = 1000;
    float tol = 1e-5f;
    int stop_at = 0;       // the iflag-1 call (counted from 1) that asks to stop; 0: none
    bool residuals = true;
};

// A fit of md from start; the state-vector drivers in flag mode with every code 1.
Fit Fit_Model(Drv d, const Model& md, std::vector<float> start, const Options& o = {},
        LSQ_State_Vector_Type* state = nullptr)
{
    Fit r;
    r.c.Num_Free = md.n;
    r.c.Tol = o.tol;
    r.c.Maxfun = o.maxfun;
    auto own = std::make_unique<LSQ_State_Vector_Type>();
    // With a caller's state the start vector goes unused, and codes, values and multipliers are
    // the caller's business.
    LSQ_State_Vector_Type& vs = state ? *state : *own;
    if (!state) {
        vs.Num_Par = md.n;
        for (int j = 0; j < md.n; ++j) {
            vs.Value[j] = start[j];
            vs.Code[j] = 1;
        }
    }
    auto residual = [&](std::span<const float> x, std::span<float> f, int& iflag) {
        // Recorded once, so a test can check the order in which the free parameters were gathered.
        if (r.first_x.empty()) r.first_x.assign(x.begin(), x.end());
        md.f(x, f);
        // The residuals are written before the stop is asked for, so the stopped call still
        // delivers valid ones. The count starts at 1, hence stop_at = 0 never matches.
        if (++r.residual_calls == o.stop_at) iflag = -1;
    };
    const LM_Der_Model der = [&](int, int, std::span<const float> x, std::span<float> f, Matrix_Ref<float> J,
                                 int& iflag) {
        if (iflag == 1) residual(x, f, iflag);
        else if (iflag == 2) md.jac(x, J);
    };
    const LM_Dif_Model dif = [&](int, int, std::span<const float> x, std::span<float> f, int& iflag) {
        // Difference evaluations come with iflag 2 and bypass the counter, so a stop_at number
        // means the same for the three drivers.
        if (iflag == 1) residual(x, f, iflag);
        else if (iflag == 2) md.f(x, f);
    };
    // No residual in these tests is -7, so a buffer the driver left alone can be recognised.
    r.residuals.assign(md.m, -7.0f);
    std::optional<std::span<float>> res;
    if (o.residuals) res = std::span<float>(r.residuals);
    r.x = start;
    // Two elements more than parameters, preset to -1, to show whether the regularised driver also
    // clears what lies beyond n.
    r.sd.assign(md.n + 2, -1.0f);
    if (d == Drv::Der)
        LM_Der(der, md.m, r.c, vs, r.chi2, true, r.text, res);
    else if (d == Drv::Dif)
        LM_Dif(dif, md.m, r.c, vs, r.chi2, r.text, res);
    else
        LM_Der_Regularized(der, md.m, r.c, r.x, r.sd, r.chi2, true, r.text, res);
    if (d != Drv::Reg) {
        // Num_Par covers fixed and tied parameters too, so the result can be longer than the
        // model's n.
        r.x.assign(vs.Value.begin(), vs.Value.begin() + vs.Num_Par);
        r.sd.assign(vs.Std_Dev.begin(), vs.Std_Dev.begin() + vs.Num_Par);
    }
    return r;
}

std::string Trim(const std::string& s) { return std::string(halvane::text::Trimmed(s)); }

// The two matrices are shared between fits. Presetting them shows whether a driver clears its
// block or leaves old numbers behind.
void Fill_Blocks(int n, float v)
{
    for (auto* a : {&Curvature_Matrix(), &Correlation_Matrix()})
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) (*a)(i, j) = v;
}

bool Blocks_Zero(int n)
{
    for (auto* a : {&Curvature_Matrix(), &Correlation_Matrix()})
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                if ((*a)(i, j) != 0.0f) return false;
    return true;
}

const Drv All[] = {Drv::Der, Drv::Reg, Drv::Dif};

// For tests that call a driver directly. The default budget of 0 makes LM_Der_Regularized and
// LM_Dif choose their own, while LM_Der would not iterate at all.
LSQ_Conditions_Type Conditions(int n, int maxfun = 0)
{
    LSQ_Conditions_Type c;
    c.Num_Free = n;
    c.Tol = 1e-5f;
    c.Maxfun = maxfun;
    return c;
}

// The start (1, 0) gives residuals 2 and -3, so the first chi2 is 4 + 9 = 13 with a divisor of 1;
// m - n would divide by 0.
TEST(LmEdgeCases, SquareSystemDividesByOne)
{
    // f = (x1^2 + 1, x2 - 3): m = n, the minimum sum of squares is 1.
    Model md;
    md.m = md.n = 2;
    md.f = [](std::span<const float> x, std::span<float> f) {
        f[0] = x[0] * x[0] + 1.0f;
        f[1] = x[1] - 3.0f;
    };
    md.jac = [](std::span<const float> x, Matrix_Ref<float> J) {
        J(0, 0) = 2.0f * x[0];
        J(0, 1) = 0.0f;
        J(1, 0) = 0.0f;
        J(1, 1) = 1.0f;
    };
    for (Drv d : All) {
        SCOPED_TRACE(Name(d));
        const Fit r = Fit_Model(d, md, {1.0f, 0.0f});
        EXPECT_NEAR(r.chi2, 1.0f, 1e-4f);
        // The regularised driver's text opens with its Tikhonov line instead.
        if (d != Drv::Reg) { EXPECT_EQ(Trim(r.text).substr(0, 25), "Initial Chi2:  13.000    "); }
    }
}

TEST(LmEdgeCases, HugeNormIsReportedUnsquared)
{
    // f = (x - 1, 2e15): the norm stays 2e15, so chi2 is the norm itself.
    Model md;
    md.m = 2;
    md.n = 1;
    md.f = [](std::span<const float> x, std::span<float> f) {
        f[0] = x[0] - 1.0f;
        f[1] = 2.0e15f;
    };
    md.jac = [](std::span<const float>, Matrix_Ref<float> J) {
        J(0, 0) = 1.0f;
        J(1, 0) = 0.0f;
    };
    for (Drv d : All) {
        SCOPED_TRACE(Name(d));
        const Fit r = Fit_Model(d, md, {3.0f});
        // Squared, the norm would give 4e30 here.
        EXPECT_NEAR(r.chi2, 2.0e15f, 1e9f);
        if (d != Drv::Reg) { EXPECT_EQ(Trim(r.text).substr(0, 25), "Initial Chi2: 0.20000E+16"); }
    }
}

// Column 2 is zero, so the second parameter changes nothing. The scaled matrix still gets its
// raised diagonal there, which leaves a deviation of 1 / sqrt(1.00001) = 0.999995 for LM_Der and 1
// / sqrt(1.0001) = 0.99995 for LM_Dif.
TEST(LmEdgeCases, ParameterWithoutInfluence)
{
    const Model md = Linear({{1, 0}, {1, 0}, {1, 0}}, {1, 2, 3});
    struct Expect {
        Drv d;
        float sd2;
    };
    for (const Expect e : {Expect{Drv::Der, 0.999995f}, Expect{Drv::Dif, 0.99995f}}) {
        SCOPED_TRACE(Name(e.d));
        // The flag is global and keeps its value from earlier fits.
        LSQ_Error = false;
        const Fit r = Fit_Model(e.d, md, {0.0f, 5.0f});
        EXPECT_NEAR(r.x[0], 2.0f, 1e-5f);
        EXPECT_NEAR(r.sd[1], e.sd2, 2e-6f);
        EXPECT_FALSE(LSQ_Error);
        EXPECT_TRUE(r.c.Reached);
    }
    // The regularised driver inverts J^T J itself: singular at first, regularised once.
    LSQ_Error = false;
    const Fit r = Fit_Model(Drv::Reg, md, {0.0f, 5.0f});
    // The flag is set even though the message says the regularisation worked: it warns that the
    // deviations are too large to take at face value.
    EXPECT_TRUE(LSQ_Error);
    EXPECT_EQ(LSQ_Error_Message.trimmed(),
              "Regularization (SVD,Tikhonov) of the final Curvature Matrix OK! ... bigger Standard Deviations");
    EXPECT_TRUE(std::isfinite(r.sd[1]));
    // Only a finite and large value is asked for, since its size comes from the small
    // regularisation term and not from the data.
    EXPECT_GT(r.sd[1], 100.0f);
    EXPECT_EQ(Trim(r.text).substr(0, 36), "Tikhonov regularization: 0.30000E-05");
    LSQ_Error = false;
}

// With D the raised diagonal, the scaled matrix has rows (D, 1) and (1, D), and its inverse has D
// / (D^2 - 1) on the diagonal. For D = 1.00001 that is about 50000.25, for 1.0001 about 5000.25.
TEST(LmEdgeCases, TwinColumns)
{
    // f_i = y_i - t_i (x1 + x2): J^T J has two equal columns, d = sum t^2 = 30.
    const Model md = Linear({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {2.1f, 3.9f, 6.2f, 7.8f});
    struct Expect {
        Drv d;
        double sd_sqrt_d;  // sqrt(diagonal / (diagonal^2 - 1)) of the raised scaled matrix
    };
    for (const Expect e : {Expect{Drv::Der, std::sqrt(50000.25)}, Expect{Drv::Dif, std::sqrt(5000.25)}}) {
        SCOPED_TRACE(Name(e.d));
        LSQ_Error = false;
        const Fit r = Fit_Model(e.d, md, {1.0f, 1.0f});
        // Multiplying by sqrt(30) takes out the column scale. The tolerance is wide because D^2 -
        // 1 is as small as 2e-5, so float rounding shows.
        for (int j = 0; j < 2; ++j) EXPECT_NEAR(r.sd[j] * std::sqrt(30.0), e.sd_sqrt_d, 0.05 * e.sd_sqrt_d);
        // The data fix only the sum of the two parameters: sum t y / sum t^2 = 59.7 / 30.
        EXPECT_NEAR(r.x[0] + r.x[1], 59.7f / 30.0f, 1e-4f);
        EXPECT_FALSE(LSQ_Error);
    }
}

// Nine (LM_Der) or fourteen (LM_Dif, whose difference columns are not quite equal) equal columns
// make the raised matrix singular to the LU test; LM_Dif's extra column without influence gets 99999.9.
TEST(LmEdgeCases, SingularScaledMatrix)
{
    // Row i repeats the value 1 + i in each twin column, and y is twice that plus a small pattern
    // of 0, 0.1, 0.2. The optional last column is zero. Twenty rows keep m above n for up to 15
    // parameters.
    auto columns = [](int twins, bool zero) {
        std::vector<std::vector<float>> a;
        std::vector<float> y;
        for (int i = 0; i < 20; ++i) {
            a.push_back(std::vector<float>(twins, 1.0f + i));
            if (zero) a.back().push_back(0.0f);
            y.push_back(2.0f * (1.0f + i) + 0.1f * (i % 3));
        }
        return Linear(a, y);
    };
    {
        LSQ_Error = false;
        const Model md = columns(9, false);
        const Fit r = Fit_Model(Drv::Der, md, std::vector<float>(9, 0.1f));
        EXPECT_TRUE(LSQ_Error);
        EXPECT_EQ(LSQ_Error_Message.trimmed(), " Singular Matrix at the end of LM_Der for calculating std deviations ...");
        // When the inversion fails LM_Der reports deviations of zero, while LM_Dif in the next
        // block still gives numbers and calls them dubious in its message.
        for (int j = 0; j < 9; ++j) EXPECT_EQ(r.sd[j], 0.0f);
    }
    {
        LSQ_Error = false;
        const Model md = columns(14, true);
        const Fit r = Fit_Model(Drv::Dif, md, std::vector<float>(15, 0.1f));
        EXPECT_TRUE(LSQ_Error);
        EXPECT_EQ(LSQ_Error_Message.trimmed(),
                  " => Singular Matrix at the end of LM_Der for calculating std deviations ... provided sigmas are "
                  "dubious!");
        EXPECT_EQ(r.sd[14], 99999.9f);
        EXPECT_TRUE(std::isfinite(r.sd[0]));
    }
    LSQ_Error = false;
}

// Covers both readings of the codes. Numbered codes say which free parameter an entry follows, so
// several entries can share one; in flag mode a nonzero code just means free. In both a zero code
// keeps the value and gives a deviation of 0.
TEST(LmEdgeCases, CodeModes)
{
    for (Drv d : {Drv::Der, Drv::Dif}) {
        SCOPED_TRACE(Name(d));
        {
            // Numbered: x(2) from the lowest index with code 2; multipliers 1, -0.5 and 2 on it.
            auto vs = std::make_unique<LSQ_State_Vector_Type>();
            vs->Num_Par = 5;
            vs->Numbered_Codes = true;
            // Entry 1 has code 1 and becomes the first model parameter. Entries 0, 2 and 3 share
            // code 2, and entry 0, the lowest, supplies the second one.
            const std::int16_t codes[] = {2, 1, 2, 2, 0};
            const float values[] = {10, 1, 4, -3, 7}, mult[] = {1, 1, -0.5f, 2, 1};
            const char* names[] = {"b", "a", "b2", "b3", "fixed"};
            for (int j = 0; j < 5; ++j) {
                vs->Code[j] = codes[j];
                vs->Value[j] = values[j];
                vs->Multiplier[j] = mult[j];
                vs->Param_Name[j] = names[j];
            }
            // The start is empty because the values come from the state.
            const Fit r = Fit_Model(d, Two_Means(), {}, {}, vs.get());
            // Value 1 of the entry with code 1 comes first, then value 10 of the first entry with
            // code 2.
            EXPECT_EQ(r.first_x, (std::vector<float>{1, 10}));
            EXPECT_EQ(Free_Names[0].trimmed(), "a");
            EXPECT_EQ(Free_Names[1].trimmed(), "b");
            const float s = r.sd[0];
            EXPECT_GT(s, 0.0f);
            EXPECT_NEAR(r.x[0], 12.0f, 1e-4f);
            EXPECT_NEAR(r.x[1], 2.0f, 1e-4f);
            // A tied entry moves by its multiplier times the shift of the shared parameter, which
            // goes from 10 to 12.
            EXPECT_NEAR(r.x[2], 3.0f, 1e-4f);   // 4 - 0.5 * 2
            EXPECT_NEAR(r.x[3], 1.0f, 1e-4f);   // -3 + 2 * 2
            EXPECT_EQ(r.x[4], 7.0f);
            // The deviation is scaled by the multiplier with its sign, so it can be negative.
            EXPECT_FLOAT_EQ(r.sd[2], -0.5f * s);
            EXPECT_FLOAT_EQ(r.sd[3], 2.0f * s);
            EXPECT_EQ(r.sd[4], 0.0f);
            // curvature diag(3, 3), scaled to the raised diagonal; a float difference quotient is
            // good to about 1e-4
            const float raised = d == Drv::Der ? 1.00001f : 1.0001f;
            EXPECT_NEAR(s, std::sqrt(1.0f / (raised * 3.0f)), d == Drv::Der ? 1e-5f : 2e-4f);
        }
        {
            // Flag mode: codes 7 and 3 in this order; the first free parameter is the code-7 one.
            auto vs = std::make_unique<LSQ_State_Vector_Type>();
            vs->Num_Par = 3;
            const std::int16_t codes[] = {7, 0, 3};
            const float values[] = {1, 9, 10};
            const char* names[] = {"first", "fixed", "second"};
            for (int j = 0; j < 3; ++j) {
                vs->Code[j] = codes[j];
                vs->Value[j] = values[j];
                vs->Param_Name[j] = names[j];
            }
            // A stale deviation on the fixed entry, which the fit must reset to 0.
            vs->Std_Dev[1] = 5.0f;
            const Fit r = Fit_Model(d, Two_Means(), {}, {}, vs.get());
            // Free parameters are taken in index order; the size of the codes, 7 before 3, plays
            // no part.
            EXPECT_EQ(Free_Names[0].trimmed(), "first");
            EXPECT_NEAR(r.x[0], 2.0f, 1e-4f);
            EXPECT_EQ(r.x[1], 9.0f);
            EXPECT_EQ(r.sd[1], 0.0f);
            EXPECT_NEAR(r.x[2], 12.0f, 1e-4f);
        }
    }
}

// The drivers treat a small Maxfun differently. LM_Der takes it as given, even 3. The other two
// keep it from 5n up and otherwise put in their own: 100 (n + 1) for LM_Der_Regularized and 200 (n
// + 1) for LM_Dif.
TEST(LmEdgeCases, Budgets)
{
    {
        const Fit r = Fit_Model(Drv::Der, Rosenbrock(), {-1.2f, 1.0f}, {.maxfun = 3});
        EXPECT_EQ(Trim(r.text), "Convergence NOT reached: Number of calls to model function with iflag=1 has reached      3");
        EXPECT_FALSE(r.c.Reached);
        EXPECT_EQ(r.c.Maxfun, 3);
        EXPECT_NE(r.x[0], -1.2f);  // the values reached are written back
    }
    for (Drv d : {Drv::Reg, Drv::Dif}) {
        SCOPED_TRACE(Name(d));
        const Fit r = Fit_Model(d, Rosenbrock(), {-1.2f, 1.0f}, {.maxfun = 10});  // 5n is kept
        EXPECT_EQ(r.c.Maxfun, 10);
        EXPECT_EQ(Trim(r.text), "Convergence NOT reached: Number of calls to model function with iflag=1 has reached     10");
        EXPECT_FALSE(r.c.Reached);
    }
    const Model three = Linear({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}}, {1, 2, 3, 6.5f});
    EXPECT_EQ(Fit_Model(Drv::Reg, three, {0, 0, 0}, {.maxfun = 0}).c.Maxfun, 400);
    // For n = 3 the limit is 15, so 14 is replaced by 200 * 4 = 800.
    EXPECT_EQ(Fit_Model(Drv::Dif, three, {0, 0, 0}, {.maxfun = 14}).c.Maxfun, 800);
    EXPECT_EQ(Fit_Model(Drv::Dif, three, {0, 0, 0}, {.maxfun = 0}).c.Maxfun, 800);
}

// No Jacobian was factorised: LM_Der without a budget, or a stop at MINPACK's first evaluation.
TEST(LmEdgeCases, NoJacobianPaths)
{
    const Model md = Two_Means();
    struct Case {
        Drv d;
        Options o;
    };
    const Case cases[] = {
        {Drv::Der, {.maxfun = 0}},
        {Drv::Der, {.stop_at = 2}},
        {Drv::Reg, {.stop_at = 2}},
        {Drv::Dif, {.stop_at = 2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(Name(k.d)) + (k.o.maxfun == 0 ? " no budget" : " stop"));
        // Old numbers in the shared matrices, which the driver has to clear although it has
        // nothing to put there.
        Fill_Blocks(2, 7.0f);
        LSQ_Error = false;
        const Fit r = Fit_Model(k.d, md, {1.0f, 10.0f}, k.o);
        EXPECT_TRUE(Blocks_Zero(2));
        EXPECT_FALSE(r.c.Reached);
        EXPECT_TRUE(halvane::text::Is_Blank(r.text));
        EXPECT_FALSE(LSQ_Error);
        // With no step taken, the start values must come back unchanged, and the residuals and
        // chi2 must belong to them.
        EXPECT_EQ(r.x[0], 1.0f);
        EXPECT_EQ(r.x[1], 10.0f);
        EXPECT_EQ(r.sd[0], 0.0f);
        EXPECT_EQ(r.sd[1], 0.0f);
        // residuals at the start: 0, 1, 2, 1, 2, 3; chi2 = 19 / 4
        EXPECT_FLOAT_EQ(r.chi2, 19.0f / 4.0f);
        EXPECT_EQ(r.residuals, (std::vector<float>{0, 1, 2, 1, 2, 3}));
    }
    // A stop asked for at the driver's own start evaluation is not looked at.
    for (Drv d : All) {
        SCOPED_TRACE(Name(d));
        const Fit r = Fit_Model(d, md, {1.0f, 10.0f}, {.stop_at = 1});
        EXPECT_TRUE(r.c.Reached) << r.text;
        EXPECT_NEAR(r.x[1], 12.0f, 1e-4f);
    }
}

// The returned residuals must belong to the solution (2, 12) and not to the last trial step. They
// are y minus the mean, -1, 0 and 1 for each group.
TEST(LmEdgeCases, ResidualsAreTheFinalOnes)
{
    for (Drv d : All) {
        SCOPED_TRACE(Name(d));
        const Fit r = Fit_Model(d, Two_Means(), {0.0f, 0.0f});
        const std::vector<float> want{-1, 0, 1, -1, 0, 1};
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(r.residuals[i], want[i], 1e-4f);
        const Fit q = Fit_Model(d, Two_Means(), {0.0f, 0.0f}, {.residuals = false});
        // Without a residual span the driver has nowhere to copy to, so the preset values survive.
        EXPECT_EQ(q.residuals, std::vector<float>(6, -7.0f));
    }
}

// Only the regularised driver puts chi2 into its deviations, and only when it exceeds 1. For delta
// = 0.5 chi2 is 0.25 and sd stays sqrt(1/3); for delta = 2 it is 4 and sd becomes sqrt(4/3).
TEST(LmEdgeCases, ChiSquaredFactorOfTheStandardDeviations)
{
    // One mean of three: C = 1/3; chi2 = delta^2 for y = (a - delta, a, a + delta).
    for (const float delta : {0.5f, 2.0f}) {
        const Model md = Linear({{1}, {1}, {1}}, {3.0f - delta, 3.0f, 3.0f + delta});
        const float chi2 = delta * delta;
        const Fit reg = Fit_Model(Drv::Reg, md, {0.0f});
        EXPECT_NEAR(reg.chi2, chi2, 1e-5f);
        EXPECT_NEAR(reg.sd[0], std::sqrt(std::max(chi2, 1.0f) / 3.0f), 1e-5f);
        // These elements lie beyond n = 1 and were preset to -1.
        EXPECT_EQ(reg.sd[1], 0.0f);  // every element of sx is set
        EXPECT_EQ(reg.sd[2], 0.0f);
        EXPECT_EQ(Correlation_Matrix()(0, 0), 1.0f);
        // A regular matrix needs no regularisation, so the term reported is 0.
        EXPECT_EQ(Trim(reg.text).substr(0, 36), "Tikhonov regularization:  0.0000    ");
        const Fit dif = Fit_Model(Drv::Dif, md, {0.0f});
        EXPECT_NEAR(dif.sd[0], std::sqrt(1.0f / (1.0001f * 3.0f)), 2e-4f);  // no chi2 factor
    }
}

// nprint > 0: progress calls with iflag 0; LM_Der's first one sees the Jacobian just evaluated
// (MINPACK's last one, after its loop, sees the factorisation).
TEST(LmEdgeCases, ProgressCalls)
{
    const Model md = Two_Means();
    int progress = 0;
    bool jacobian_seen = false;
    const LM_Der_Model der = [&](int, int, std::span<const float> x, std::span<float> f, Matrix_Ref<float> J,
                                 int& iflag) {
        if (iflag == 1) md.f(x, f);
        else if (iflag == 2) md.jac(x, J);
        else {
            // Looks only at the first progress call, where J must still hold the plain
            // derivatives: -1 where an observation depends on the parameter and 0 elsewhere.
            if (progress++ == 0) jacobian_seen = J(0, 0) == -1.0f && J(3, 1) == -1.0f && J(0, 1) == 0.0f;
        }
    };
    const LM_Dif_Model dif = [&](int, int, std::span<const float> x, std::span<float> f, int& iflag) {
        // A progress call only reports, so the residuals are left as they are.
        if (iflag == 0) ++progress;
        else md.f(x, f);
    };
    auto vs = std::make_unique<LSQ_State_Vector_Type>();
    vs->Num_Par = 2;
    vs->Code[0] = vs->Code[1] = 1;
    LSQ_Conditions_Type c = Conditions(2, 100);
    c.Nprint = 1;
    float chi2 = 0.0f;
    std::string text(256, ' ');
    LM_Der(der, md.m, c, *vs, chi2, true, text);
    EXPECT_GT(progress, 0);
    EXPECT_TRUE(jacobian_seen);
    // Restarted for each driver, so that the calls of one cannot satisfy the check of the next.
    // LM_Dif starts from LM_Der's solution in the same state and must still report.
    progress = 0;
    LM_Dif(dif, md.m, c, *vs, chi2, text);
    EXPECT_GT(progress, 0);
    progress = 0;
    std::vector<float> x{0, 0}, f(6);
    int info = 0;
    lmdif1(dif, md.m, 2, x, f, 1e-5f, 1, info);
    EXPECT_GT(progress, 0);
    EXPECT_GE(info, 1);
    EXPECT_LE(info, 4);
}

// A model that throws stops the fit, and the exception reaches the caller.
TEST(LmEdgeCases, ModelExceptionReachesTheCaller)
{
    const Model md = Two_Means();
    int calls = 0;
    const LM_Der_Model der = [&](int, int, std::span<const float> x, std::span<float> f, Matrix_Ref<float> J,
                                 int& iflag) {
        // Counts calls of either kind. The third comes after the two evaluations at the start, so
        // the exception has to pass through the running fit.
        if (++calls == 3) throw std::runtime_error("model failed");
        if (iflag == 1) md.f(x, f);
        else if (iflag == 2) md.jac(x, J);
    };
    std::vector<float> x{0, 0}, sx(2);
    LSQ_Conditions_Type c = Conditions(2);
    float chi2 = 0.0f;
    std::string text(256, ' ');
    EXPECT_THROW(LM_Der_Regularized(der, md.m, c, x, sx, chi2, true, text), std::runtime_error);
}

// Plain arrays shorter than n are refused like codes beyond the capacity.
TEST(LmEdgeCases, RegularizedArraysTooShort)
{
    const Model md = Two_Means();
    std::vector<float> x{0}, sx(2, -1.0f);
    LSQ_Conditions_Type c = Conditions(2);
    float chi2 = 0.0f;
    std::string text(256, ' ');
    int calls = 0;
    LM_Der_Regularized([&](int, int, std::span<const float>, std::span<float>, Matrix_Ref<float>, int&) { ++calls; },
                       md.m, c, x, sx, chi2, true, text);
    // The sizes are checked before the model is called, so a short x is neither read nor written
    // past its end.
    EXPECT_EQ(calls, 0);
    // The text names the n asked for and the length np of the shorter array.
    EXPECT_EQ(Trim(text), "Improper refinement codes in LM-optimization (n,np):    2,    1");
    EXPECT_EQ(sx[1], -1.0f);
    // A refused fit sets chi2 to this huge value, so it cannot pass for a good one, and leaves sx
    // untouched.
    EXPECT_EQ(chi2, 1.0e35f);
}

TEST(LmEdgeCases, DifferenceListingOnAUnit)
{
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/lm_dif_listing.txt";
    const int unit = 77;
    ASSERT_EQ(halvane::io::Open_Unit(unit, path, {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}),
              0);
    const Model md = Two_Means();
    auto vs = std::make_unique<LSQ_State_Vector_Type>();
    vs->Num_Par = 2;
    vs->Code[0] = vs->Code[1] = 1;
    LSQ_Conditions_Type c = Conditions(2);
    float chi2 = 0.0f;
    std::string text(256, ' ');
    // The model ignores iflag, since LM_Dif wants the same residuals whether it evaluates a point
    // or a difference.
    LM_Dif([&](int, int, std::span<const float> x, std::span<float> f, int&) { md.f(x, f); }, md.m, c, *vs, chi2,
           text, std::nullopt, unit);
    // Closed before the file is read back, so that the lines are no longer held in a buffer.
    halvane::io::Close_Unit(unit);
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // R of the QR factors on and above the diagonal; each matrix line holds n G10.3 values
    const std::vector<std::string> want{
        "  Output pseudo-Jacobian for     2 free parameters",
        "",
        " -1.73      0.00    ",
        "  0.00      1.73    ",
        "",
        "  Diagonal of the calculated Curvature matrix for     2 free parameters",
        "",
        "  3.00      3.00    ",
        "  Maxvalue of Correl before inversion:      1.000    ",
        "  Minvalue of Correl before inversion:      0.000    ",
        "",
        "  Diagonal of the Inverse Correlation matrix for     2 free parameters",
        "",
        "  1.00      1.00    ",
        "",
        "  Variances for     2 free parameters",
        "",
        " 0.333     0.333    ",
    };
    // Each column has three entries of size 1, so R has -sqrt(3) = -1.73 or 1.73 on its diagonal,
    // the curvature is 3 and the variance 1/3. The raised diagonal of 1.0001 does not show at
    // three digits.
    EXPECT_EQ(lines, want);
}

}  // namespace
