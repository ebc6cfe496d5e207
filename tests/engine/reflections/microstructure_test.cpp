// Strain, size and hkl-dependent shift models: every derivative against central differences of
// its own value, for every model, and the values against the physics of the models.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/capture.h"
#include "halvane/base/program.h"
#include "halvane/crystal/cell_type.h"
#include "refinement/engine/reflections/bragg_shift.h"
#include "refinement/engine/reflections/size_broadening.h"
#include "refinement/engine/reflections/strain_broadening.h"

using namespace bremtok::engine;

namespace {

// Lengths, then angles in degrees. The numbers are kept in the open so that a test can put the
// same cell into a closed formula.
struct Cell {
    float a, b, c, alpha, beta, gamma;
};
constexpr Cell Monoclinic{5.1f, 6.3f, 7.2f, 90.0f, 103.0f, 90.0f};
constexpr Cell Hexagonal{4.0f, 4.0f, 6.5f, 90.0f, 90.0f, 120.0f};
constexpr Cell Cubic{4.2f, 4.2f, 4.2f, 90.0f, 90.0f, 90.0f};

// Phase 1 in pattern 1 with the cell (pattern cell, cell record and metric slots 6 to 11), in a
// fresh model at a test's first call (nothing a test before set stays); its later calls keep
// that model, to which the test holds a reference.
Job_Model& Phase(const Cell& c, Integer uni = 0)
{
    // Remembers which test called last. Since a second call within one test keeps the model,
    // fields that are not reset below (strain, shift and platelet axes, selective conditions)
    // carry over from case to case, and each test has to set those it uses.
    static const testing::TestInfo* owner = nullptr;
    const testing::TestInfo* now = testing::UnitTest::GetInstance()->current_test_info();
    Job_Model& m = now != owner ? New_Job_Model() : Job();
    owner = now;
    // Clears every phase parameter, so model coefficients must be set after this call, never
    // before it.
    m.Phase_Params.Phase_Par.fill(0.0f);
    m.Patterns.Uni(1) = uni;
    // The size test repeats this 1.54 in its expected values, and the time-of-flight strain test
    // repeats the 7000 of Dtt1_Total; change them together.
    m.Patterns.Lambda1(1) = 1.54f;
    m.Patterns.Lambda2(1) = 1.544f;
    m.Patterns.Dtt1_Total(1) = 7000.0f;
    m.Globals.Pattern_Par(2, 1) = 40.0f;
    const float cell[6] = {c.a, c.b, c.c, c.alpha, c.beta, c.gamma};
    for (int i = 0; i < 6; ++i) m.Phase_Params.Cell_Pattern(i + 1, 1, 1) = cell[i];
    auto& cr = m.Phases.Phase_Cell(1);
    halvane::cells::Set_Crystal_Cell({c.a, c.b, c.c}, {c.alpha, c.beta, c.gamma}, cr);
    const auto& g = cr.GR;
    // The off-diagonal elements are doubled, so that 1/d^2 is a plain sum of six products: slot 9
    // multiplies kl, slot 10 hl and slot 11 hk.
    const float slots[6] = {g[0][0], g[1][1], g[2][2], 2 * g[1][2], 2 * g[0][2], 2 * g[0][1]};
    for (int i = 0; i < 6; ++i) m.Phase_Params.Phase_Par(1, 6 + i, 1) = slots[i];
    m.Phases.Str(1) = 0;
    // All models are switched off, so a test turns on just the one it is about.
    m.Phase_Params.Strain_Model(1) = m.Phase_Params.Size_Model(1) = m.Phase_Params.ModS(1) = 0;
    m.Phases.Laue(1) = 2;
    return m;
}

float Q(float h, float k, float l)
{
    // 1/d^2 of the reflection. Each cross term is added once, which is right only because the
    // off-diagonal elements already hold the factor 2. For the cubic cell Q(1, 0, 0) = 1 / 4.2^2 =
    // 0.0567.
    const auto g = Metric_Form(1, 1);
    return g[0][0] * h * h + g[1][1] * k * k + g[2][2] * l * l + g[1][2] * k * l + g[0][2] * h * l + g[0][1] * h * k;
}

using Model = std::function<float(float, float, float, Model_Derivatives*)>;

// The three wrappers give the models one signature, so that a single routine can check them all. Q
// is worked out anew from the current cell on each call, and a null d asks for the value alone.
float Strain(float h, float k, float l, Model_Derivatives* d)
{
    float v = 0;
    // The second argument is the number of the reflection, which STRAIN checks against MaxREFLX; 1
    // is within range.
    STRAIN(1, 1, h, k, l, 1, v, Q(h, k, l), Metric_Form(1, 1), d);
    return v;
}

float Size(float h, float k, float l, Model_Derivatives* d)
{
    float v = 0;
    Size_Broadening(1, 1, 1, h, k, l, 1, v, Q(h, k, l), Metric_Form(1, 1), d);
    return v;
}

float Shift(float h, float k, float l, Model_Derivatives* d)
{
    float v = 0;
    // The 0.37 takes the place of tan(theta) and comes back in the expected values as 0.02 * 0.37
    // / Q.
    Bragg_Shift(1, 1, 1, h, k, l, 1, 0.37f, v, Q(h, k, l), Metric_Form(1, 1), d);
    return v;
}

// Chosen to cover axial and general reflections, negative indices, and h and l both odd and even,
// so that the selective models meet reflections that fulfil their conditions and others that do
// not.
const float Reflections[][3] = {{1, 0, 0}, {1, 1, 0}, {2, 1, 3}, {-1, 2, 1}, {0, 0, 2}, {3, -1, 2}, {1, 2, -3}};

// Parameter j of a model lives in slot first + j - 1 (derivative entry j), or in `single` for the
// models on Shift1.
void Expect_Derivatives(const std::string& label, const Model& f, int first, int count, int single = 0)
{
    Job_Model& m = Job();
    // Distinct nonzero values of alternating sign: 0.47, -0.04, 0.81, -0.38 and so on. Equal
    // values could hide two swapped derivatives, and a zero would hide the derivative of a squared
    // parameter. With `single` set every j writes the same slot, so it goes with a count of 1.
    for (int j = 1; j <= count; ++j) m.Phase_Params.Phase_Par(1, single ? single : first + j - 1, 1) = 0.3f + 0.17f * j * (j % 2 ? 1 : -1);
    for (const auto& r : Reflections) {
        Model_Derivatives d{};
        f(r[0], r[1], r[2], &d);
        float scale = 0;
        // The largest derivative of this reflection sets the scale of the tolerance, because a
        // small entry next to large ones cannot be checked to its own relative precision.
        for (float x : d) scale = std::max(scale, std::abs(x));
        for (int j = 1; j <= count; ++j) {
            // A reference into the model itself: the wrapped functions read the changed parameter
            // from there, so it has to be put back before the next one is tried.
            float& p = m.Phase_Params.Phase_Par(1, single ? single : first + j - 1, 1);
            // A coarse step of at least 0.01, since the values are single precision and a finer
            // one would drown in rounding. Central differences are exact for linear and quadratic
            // parameters whatever the step.
            const float keep = p, step = 1e-2f * std::max(1.0f, std::abs(keep));
            p = keep + step;
            const double up = f(r[0], r[1], r[2], nullptr);
            p = keep - step;
            const double down = f(r[0], r[1], r[2], nullptr);
            p = keep;
            // Divides by the distance between the two rounded parameters, not by 2 * step, which
            // the float additions do not reproduce exactly.
            const double numeric = (up - down) / (static_cast<double>(keep + step) - static_cast<double>(keep - step));
            // The tolerance adds a share of the largest derivative, a term for the rounding of the
            // value itself, and a small floor for reflections where everything is zero.
            EXPECT_NEAR(d[static_cast<std::size_t>(j - 1)], numeric, 2e-3 * scale + 1e-7 * std::abs(f(r[0], r[1], r[2], nullptr)) + 1e-12)
                << label << " parameter " << j << " hkl " << r[0] << " " << r[1] << " " << r[2];
        }
        // Entries beyond the model's own parameters must be exactly zero, or a refinement would
        // see a dependence on parameters the model does not have.
        for (int j = count + 1; j <= 21; ++j) EXPECT_EQ(d[static_cast<std::size_t>(j - 1)], 0.0f) << label << " entry " << j;
    }
}

}  // namespace

TEST(StrainBroadening, DerivativesOfEveryModel)
{
    struct Case {
        int str, model, laue, count;
        Cell cell;
    };
    // Each row gives Str, the model, the Laue class, the number of parameters and a cell of
    // matching symmetry. The first row has 15 parameters, the number of products of h, k and l of
    // total degree 4.
    const Case cases[] = {
        {1, 1, 1, 15, Monoclinic},  {1, 2, 1, 9, Monoclinic},  {1, -2, 1, 9, Monoclinic}, {1, 3, 1, 6, Monoclinic},
        {1, 4, 1, 4, Monoclinic},   {1, 6, 1, 4, Hexagonal},   {1, 9, 1, 3, Hexagonal},   {1, 14, 1, 2, Cubic},
        {4, 1, 1, 6, Monoclinic},   {4, 2, 1, 9, Monoclinic},  {4, -2, 1, 9, Monoclinic}, {4, 3, 1, 6, Monoclinic},
        {4, 4, 1, 8, Monoclinic},   {4, 5, 1, 6, Monoclinic},  {4, 6, 1, 5, Hexagonal},   {4, 9, 1, 7, Hexagonal},
        {4, 11, 1, 6, Hexagonal},   {4, 12, 1, 5, Hexagonal},  {4, 13, 1, 5, Cubic},      {4, 14, 1, 4, Cubic},
        {0, 1, 1, 1, Monoclinic},   {0, 2, 1, 1, Monoclinic},  {0, 3, 1, 1, Hexagonal},   {0, 4, 1, 2, Hexagonal},
        {0, 5, 1, 3, Monoclinic},   {0, 6, 1, 3, Monoclinic},  {0, 7, 1, 1, Monoclinic},  {0, 8, 1, 3, Hexagonal},
        {0, 9, 1, 4, Monoclinic},   {0, 10, 1, 6, Monoclinic}, {0, 11, 1, 8, Monoclinic},
        {2, 0, 2, 10, Monoclinic},  {3, 0, 9, 3, Hexagonal},   {1, -1, 3, 10, Monoclinic},
    };
    for (const Case& c : cases) {
        Job_Model& m = Phase(c.cell);
        m.Phases.Str(1) = c.str;
        m.Phase_Params.Strain_Model(1) = c.model;
        m.Phases.Laue(1) = c.laue;
        // The axis is (0.3, 0, 0.1), and its fourth entry holds its squared length in the metric
        // of the current cell. It must therefore be worked out after Phase has set the cell, and
        // again for each case.
        for (int i = 1; i <= 4; ++i) m.Phase_Params.Strain_Axis(i, 1) = 0.0f;
        m.Phase_Params.Strain_Axis(1, 1) = 0.3f;
        m.Phase_Params.Strain_Axis(3, 1) = 0.1f;
        m.Phase_Params.Strain_Axis(4, 1) = Q(0.3f, 0.0f, 0.1f);
        // The strain parameters start at slot 18, so derivative entry j belongs to slot 17 + j.
        Expect_Derivatives("strain Str " + std::to_string(c.str) + " model " + std::to_string(c.model), Strain, 18,
                           c.count);
    }
}

TEST(StrainBroadening, ValuesOfTheModels)
{
    const float C = 1.8203743e-4f;
    // Cubic quartic form on (h00): C S400 h^4 / m^2 = C S400 a^4.
    Job_Model& m = Phase(Cubic);
    m.Phases.Str(1) = 1;
    m.Phase_Params.Strain_Model(1) = 13;
    m.Phase_Params.Phase_Par(1, 18, 1) = 0.7f;
    // For (2 0 0), h^4 / m^2 = 16 / (4 / a^2)^2 = a^4 = 311.17, so the order of the reflection
    // drops out and the strain is C * 0.7 * 311.17 = 0.0397.
    EXPECT_NEAR(Strain(2, 0, 0, nullptr), C * 0.7f * std::pow(4.2f, 4.0f), 1e-6f * C * 0.7f * std::pow(4.2f, 4.0f) * 10);
    // Harmonics of m3m with the isotropic term alone: the same C S1^2 for every reflection.
    m.Phases.Str(1) = 4;
    m.Phase_Params.Strain_Model(1) = 14;
    m.Phase_Params.Phase_Par(1, 18, 1) = 0.9f;
    // The parameter enters squared: 0.9^2 = 0.81.
    for (const auto& r : Reflections) EXPECT_NEAR(Strain(r[0], r[1], r[2], nullptr), C * 0.81f, 1e-9f);
    // Harmonics of an index without a set, and every family with zero parameters: nothing.
    m.Phase_Params.Strain_Model(1) = 0;
    Model_Derivatives d{};
    // Filled with ones first, so the zeros below prove that the call clears the array even when it
    // has no model to evaluate.
    d.fill(1.0f);
    EXPECT_EQ(Strain(1, 2, 3, &d), 0.0f);
    for (float x : d) EXPECT_EQ(x, 0.0f);
    // Time of flight scales by 2.5e-9 Dtt1^2; any other kind of pattern gives no strain.
    Phase(Cubic, 1);
    // Phase has just cleared the models and parameters, so they are set again. The reference m
    // still holds, because a second call within the same test keeps the model.
    m.Phases.Str(1) = 4;
    m.Phase_Params.Strain_Model(1) = 14;
    m.Phase_Params.Phase_Par(1, 18, 1) = 0.9f;
    // 2.5e-9 * 7000^2 = 0.1225, times 0.81 gives 0.0992.
    EXPECT_NEAR(Strain(1, 1, 1, nullptr), 2.5e-9f * 7000.0f * 7000.0f * 0.81f, 1e-6f);
    m.Patterns.Uni(1) = 3;
    EXPECT_EQ(Strain(1, 1, 1, nullptr), 0.0f);
}

// The fluctuation family propagates the cell parameters' fluctuations through dm/dp: each
// gradient component against central differences of 1/d^2 computed from the cell itself.
TEST(StrainBroadening, CellFluctuationGradientIsThatOfTheMetric)
{
    // 1/d^2 of a monoclinic cell in closed form and in double. Beta is taken in degrees, so its
    // difference quotient is per degree, and the gradient has to use the same unit.
    auto m_of = [](double a, double b, double c, double beta, const float* hkl) {
        const double br = beta * 3.141592653589793 / 180.0, s2 = std::sin(br) * std::sin(br);
        const double h = hkl[0], k = hkl[1], l = hkl[2];
        return (h * h / (a * a) + l * l / (c * c) - 2.0 * h * l * std::cos(br) / (a * c)) / s2 + k * k / (b * b);
    };
    // A hexagonal cell has a = b, so a step in a moves both axes together, as the single parameter
    // a does in the gradient.
    auto hex_m = [](double a, double c, const float* hkl) {
        const double h = hkl[0], k = hkl[1], l = hkl[2];
        return 4.0 * (h * h + h * k + k * k) / (3.0 * a * a) + l * l / (c * c);
    };
    Job_Model& m = Phase(Monoclinic);
    m.Phases.Laue(1) = 2;
    for (const auto& r : Reflections) {
        std::array<float, 4> d{};
        // The return value is the number of independent cell parameters: four for this Laue class,
        // in the order a, b, c, beta.
        ASSERT_EQ(Cell_Fluctuation_Gradient(1, 1, r[0], r[1], r[2], Q(r[0], r[1], r[2]), d), 4);
        const Cell c = Monoclinic;
        // Such a small step works here because the closed formula runs in double, unlike the
        // single-precision models above.
        const double e = 1e-5;
        const double num[4] = {(m_of(c.a + e, c.b, c.c, c.beta, r) - m_of(c.a - e, c.b, c.c, c.beta, r)) / (2 * e),
                               (m_of(c.a, c.b + e, c.c, c.beta, r) - m_of(c.a, c.b - e, c.c, c.beta, r)) / (2 * e),
                               (m_of(c.a, c.b, c.c + e, c.beta, r) - m_of(c.a, c.b, c.c - e, c.beta, r)) / (2 * e),
                               (m_of(c.a, c.b, c.c, c.beta + e, r) - m_of(c.a, c.b, c.c, c.beta - e, r)) / (2 * e)};
        for (int p = 0; p < 4; ++p)
            EXPECT_NEAR(d[static_cast<std::size_t>(p)], num[p], 2e-4 * std::abs(num[p]) + 1e-6)
                << "parameter " << p << " hkl " << r[0] << r[1] << r[2];
    }
    Phase(Hexagonal);
    m.Phases.Laue(1) = 12;
    for (const auto& r : Reflections) {
        std::array<float, 4> d{};
        // Only a and c are independent in this class, so just two entries are compared.
        ASSERT_EQ(Cell_Fluctuation_Gradient(1, 1, r[0], r[1], r[2], Q(r[0], r[1], r[2]), d), 2);
        const double e = 1e-5;
        EXPECT_NEAR(d[0], (hex_m(4.0 + e, 6.5, r) - hex_m(4.0 - e, 6.5, r)) / (2 * e), 1e-5);
        EXPECT_NEAR(d[1], (hex_m(4.0, 6.5 + e, r) - hex_m(4.0, 6.5 - e, r)) / (2 * e), 1e-5);
    }
}

TEST(StrainBroadening, ReflectionBeyondTheListStops)
{
    Phase(Cubic);
    // The capture must be in place before the call, as the message is written to the console ahead
    // of the stop.
    bremtok_test::Console_Capture console;
    float v = 0;
    EXPECT_THROW(STRAIN(1, Job().Dimensions.MaxREFLX + 1, 1, 0, 0, 1, v, 1.0f, Metric_Form(1, 1), nullptr),
                 halvane::program::Program_Stop);
    EXPECT_EQ(console.text(), " =>   Too many reflections passed to STRAIN!\n");
}

TEST(SizeBroadening, DerivativesOfEveryModel)
{
    struct Case {
        int str, model, count;
    };
    // Each row gives Str, the size model and the number of parameters, which start at slot 51.
    const Case cases[] = {{3, 0, 6},  {2, 5, 6},  {0, 30, 6}, {0, 1, 1},  {0, -1, 1}, {0, 12, 1}, {0, -3, 3},
                          {0, 15, 9}, {0, 16, 7}, {0, 17, 5}, {0, 18, 6}, {0, 19, 6}, {0, 20, 5}, {0, 21, 8},
                          {0, 22, 6}, {0, 25, 1}, {0, -11, 1}};
    for (const Case& c : cases) {
        Job_Model& m = Phase(Monoclinic);
        m.Phases.Str(1) = c.str;
        m.Phase_Params.Size_Model(1) = c.model;
        // The vector is (0, 1, 0.5), and its fourth entry is again its squared length in the
        // current metric.
        m.Phase_Params.Platelet_Vector(1, 1) = 0.0f;
        m.Phase_Params.Platelet_Vector(2, 1) = 1.0f;
        m.Phase_Params.Platelet_Vector(3, 1) = 0.5f;
        m.Phase_Params.Platelet_Vector(4, 1) = Q(0.0f, 1.0f, 0.5f);
        // Selective conditions: h odd; l even (n1 n2 n3 n4 n5 = 0 0 1 2 0); every reflection.
        auto& ci = m.Phase_Params.Size_Condition_Int;
        // A line n1 to n5 selects the reflections with n1 h + n2 k + n3 l = n4 n + n5 for some
        // integer n. The first index runs through the five numbers, the second through the lines.
        auto& cr = m.Phase_Params.Size_Condition_Real;
        ci.fill(0);
        cr.fill(0.0f);
        const float conds[3][5] = {{1, 0, 0, 2, 1}, {0, 0, 1, 2, 0}, {0, 0, 0, 1, 0}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 5; ++j) cr(j + 1, i + 1, 1) = conds[i][j];
        // Zero means that no line is left out, so the third one, which any reflection fulfils, is
        // tried too.
        m.Phase_Params.N_Size_Zero_Cond(1) = 0;
        Expect_Derivatives("size Str " + std::to_string(c.str) + " model " + std::to_string(c.model), Size, 51, c.count);
    }
}

TEST(SizeBroadening, ReflectionClasses)
{
    Job_Model& m = Phase(Cubic);
    m.Phase_Params.Phase_Par(1, 51, 1) = 2.0f;
    // The broadening is proportional to the wavelength, and 1.54 is the Lambda1 set by Phase. With
    // the parameter 2, an affected reflection gives P * 2 = 0.1123.
    const float P = 0.036475625f * 1.54f;
    struct Case {
        int model;
        float h, k, l, value;
    };
    // Some models select by index: 12 acts on (1 0 0) but not on (2 0 0), and -14 acts on (1 1 0),
    // of mixed parity, but not on (1 1 1) or (2 0 0). Models 1 and -1 are opposites about the
    // platelet vector (0 1 0).
    const Case cases[] = {
        {12, 1, 0, 0, P * 2}, {12, 2, 0, 0, 0},     {-14, 1, 1, 1, 0}, {-14, 2, 0, 0, 0}, {-14, 1, 1, 0, P * 2},
        {8, 1, 0, 0, 0},      {25, 3, 1, 2, P * 2}, {0, 3, 1, 2, 0},   {2, 0, 0, 3, P * 2}, {2, 1, 0, 3, 0},
        {1, 0, 1, 0, P * 2},  {1, 1, 0, 0, 0},      {-1, 0, 1, 0, 0},  {-1, 1, 0, 0, P * 2},
    };
    m.Phase_Params.Platelet_Vector(1, 1) = 0.0f;
    m.Phase_Params.Platelet_Vector(2, 1) = 1.0f;
    m.Phase_Params.Platelet_Vector(3, 1) = 0.0f;
    m.Phase_Params.Platelet_Vector(4, 1) = Q(0.0f, 1.0f, 0.0f);
    for (const Case& c : cases) {
        m.Phase_Params.Size_Model(1) = c.model;
        EXPECT_NEAR(Size(c.h, c.k, c.l, nullptr), c.value, 1e-6f) << c.model << " " << c.h << c.k << c.l;
    }
    // Three selective lines of which one has no indices: only the first two are tried.
    m.Phase_Params.Size_Model(1) = -3;
    // One of the three lines counts as having no indices, leaving 3 - 1 = 2 to try.
    m.Phase_Params.N_Size_Zero_Cond(1) = 1;
    auto& cr = m.Phase_Params.Size_Condition_Real;
    cr.fill(0.0f);
    const float conds[3][5] = {{1, 0, 0, 2, 1}, {0, 0, 1, 2, 0}, {0, 0, 0, 1, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 5; ++j) cr(j + 1, i + 1, 1) = conds[i][j];
    // Three different parameters, 2, 3 and 5, so the result shows which line was used.
    m.Phase_Params.Phase_Par(1, 52, 1) = 3.0f;
    m.Phase_Params.Phase_Par(1, 53, 1) = 5.0f;
    // (1 0 0) fulfils both lines, as h is odd and l = 0 is even. The result P * 2 shows that the
    // first matching line decides and the parameters are not added up.
    EXPECT_NEAR(Size(1, 0, 0, nullptr), P * 2, 1e-6f);   // first line
    EXPECT_NEAR(Size(0, 0, 2, nullptr), P * 3, 1e-6f);   // second line
    // l = 1 fails the second line and h = 0 the first. The third would hold for this reflection
    // and give P * 5 if it were tried.
    EXPECT_NEAR(Size(0, 0, 1, nullptr), 0.0f, 1e-6f);    // the third line is not tried
}

TEST(BraggShift, DerivativesOfEveryModel)
{
    struct Case {
        int model, count, single;
        Cell cell;
    };
    // A nonzero third number is the slot of a model with the single parameter Shift1; the other
    // models take their coefficients from slot 64 on.
    const Case cases[] = {{1, 1, 38, Monoclinic},   {-1, 1, 38, Monoclinic}, {101, 21, 0, Monoclinic},
                          {102, 13, 0, Monoclinic}, {-102, 13, 0, Monoclinic}, {103, 12, 0, Monoclinic},
                          {104, 10, 0, Monoclinic}, {106, 10, 0, Hexagonal}, {108, 9, 0, Hexagonal},
                          {113, 8, 0, Cubic},       {-3, 3, 0, Monoclinic}};
    for (const Case& c : cases) {
        Job_Model& m = Phase(c.cell);
        m.Phase_Params.ModS(1) = c.model;
        m.Phase_Params.Shift_Axis(1, 1) = 1.0f;
        m.Phase_Params.Shift_Axis(2, 1) = 0.0f;
        m.Phase_Params.Shift_Axis(3, 1) = 1.0f;
        // Squared length of the axis (1 0 1), which depends on the cell of this case.
        m.Phase_Params.Shift_Axis(4, 1) = Q(1.0f, 0.0f, 1.0f);
        auto& sc = m.Phase_Params.Shift_Condition;
        sc.fill(0);
        // The third line, k = n, holds for every integer k, so a reflection that fails the first
        // two still falls to it.
        const int conds[3][5] = {{1, 0, 0, 2, 1}, {0, 0, 1, 2, 0}, {0, 1, 0, 1, 0}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 5; ++j) sc(j + 1, i + 1, 1) = conds[i][j];
        // The class models give entries 1-6 (quadratic) and 7 on (quartic): count covers the
        // quartic entries, the unused quadratic entries stay zero and are checked too.
        Expect_Derivatives("shift model " + std::to_string(c.model), Shift, 64, c.single ? c.count : 21, c.single);
    }
}

TEST(BraggShift, ValuesOfTheModels)
{
    Job_Model& m = Phase(Cubic);
    // Slot 38 is Shift1, the parameter of the two axial models.
    m.Phase_Params.Phase_Par(1, 38, 1) = 0.2f;
    // Axial shift: parallel to the axis the whole Shift1, perpendicular nothing; -1 the reverse.
    m.Phase_Params.Shift_Axis(1, 1) = 0.0f;
    m.Phase_Params.Shift_Axis(2, 1) = 0.0f;
    m.Phase_Params.Shift_Axis(3, 1) = 1.0f;
    m.Phase_Params.Shift_Axis(4, 1) = Q(0.0f, 0.0f, 1.0f);
    m.Phase_Params.ModS(1) = 1;
    EXPECT_NEAR(Shift(0, 0, 2, nullptr), 0.2f, 1e-6f);
    EXPECT_NEAR(Shift(1, 0, 0, nullptr), 0.0f, 1e-6f);
    m.Phase_Params.ModS(1) = -1;
    EXPECT_NEAR(Shift(0, 0, 2, nullptr), 0.0f, 1e-3f);
    EXPECT_NEAR(Shift(1, 0, 0, nullptr), 0.2f, 1e-6f);
    // Selective conditions (1 0 0 2 1) and (0 0 1 2 0).
    m.Phase_Params.ModS(1) = -2;
    auto& sc = m.Phase_Params.Shift_Condition;
    sc.fill(0);
    const int conds[2][5] = {{1, 0, 0, 2, 1}, {0, 0, 1, 2, 0}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 5; ++j) sc(j + 1, i + 1, 1) = conds[i][j];
    // Different coefficients for the two lines, so the result shows which one applied.
    m.Phase_Params.Phase_Par(1, 64, 1) = 1.5f;
    m.Phase_Params.Phase_Par(1, 65, 1) = 2.5f;
    // The factor in front of the coefficient. For (1 0 0), 0.02 * 0.37 * 4.2^2 = 0.1305, and with
    // 1.5 the shift is 0.196.
    const float b100 = 0.02f * 0.37f / Q(1, 0, 0), b102 = 0.02f * 0.37f / Q(1, 0, 2);
    EXPECT_NEAR(Shift(1, 0, 0, nullptr), b100 * 1.5f, 1e-7f);
    EXPECT_EQ(Shift(0, 0, 1, nullptr), 0.0f);
    EXPECT_EQ(Shift(0, 0, 2, nullptr), 0.0f);
    // h = 1 and l = 2 fulfil both lines, and the first gives the coefficient: 0.0261 * 1.5 =
    // 0.0392.
    EXPECT_NEAR(Shift(1, 0, 2, nullptr), b102 * 1.5f, 1e-7f);
    // 2theta: the scaled shift doubles with tan(theta) at the same d.
    m.Phase_Params.ModS(1) = 113;
    // Slot 70 is derivative entry 7, the first quartic coefficient.
    m.Phase_Params.Phase_Par(1, 70, 1) = 0.4f;
    float v1 = 0, v2 = 0;
    // Called directly because the wrapper fixes tan(theta) at 0.37, while here it goes from 0.3 to
    // 0.6 with Q unchanged.
    Bragg_Shift(1, 1, 1, 1, 2, 3, 1, 0.3f, v1, Q(1, 2, 3), Metric_Form(1, 1), nullptr);
    Bragg_Shift(1, 1, 1, 1, 2, 3, 1, 0.6f, v2, Q(1, 2, 3), Metric_Form(1, 1), nullptr);
    EXPECT_NEAR(v2, 2.0f * v1, 1e-6f * std::abs(v2));
    // The cubic quadratic term is h^2 + k^2 + l^2: equivalent reflections shift alike.
    m.Phase_Params.Phase_Par(1, 70, 1) = 0.0f;
    // The quartic coefficient is back at zero, so only the quadratic term in slot 64 acts.
    m.Phase_Params.Phase_Par(1, 64, 1) = 0.8f;
    EXPECT_FLOAT_EQ(Shift(1, 2, 3, nullptr), Shift(-1, 2, 3, nullptr));
    // Time of flight: positive coefficients give negative shifts.
    Phase(Cubic, 1);
    // Phase has cleared the model number and the coefficients, so both are set again for the new
    // kind of pattern.
    m.Phase_Params.ModS(1) = 113;
    m.Phase_Params.Phase_Par(1, 64, 1) = 0.8f;
    EXPECT_LT(Shift(1, 1, 0, nullptr), 0.0f);
    // 2/m (b unique): the first quartic coefficient lands in entry 7 (slot 70).
    Phase(Monoclinic);
    m.Phase_Params.ModS(1) = 102;
    Model_Derivatives d{};
    Shift(2, 0, 1, &d);
    // With h = 2 the quartic term is h^4 = 16. All coefficients are zero here, and the derivative
    // still has its full value because the shift is linear in them.
    EXPECT_NEAR(d[6], 0.02f * 0.37f / Q(2, 0, 1) * 16.0f, 1e-6f);
    // Entry 5 lies between the quadratic terms this class uses and the first quartic one, and has
    // to stay zero.
    EXPECT_EQ(d[4], 0.0f);
}
