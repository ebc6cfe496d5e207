// The form-factor fit against tabulated X-ray form factors of C, Fe and Pb and the least-squares
// optimum an independent fitter finds for them; its refusals and its early stop.
#include <gtest/gtest.h>

#include "common/work_dir.h"

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/fixture_lines.h"
#include "engine/setup_listing.h"
#include "refinement/engine/structure_factors/form_factor_fit.h"

using namespace bremtok::engine;
using namespace bremtok_test;

namespace {

// Drives the form-factor fit from points held in the job model and looks at its result in two
// places, the parameters and error flag of Fit_State() and the Form_Coeff column of the species
// and pattern. Read_Elements gathers the tabulated points and the independent optimum by element,
// and Load_Points puts the points in pattern 1, from where Fit_Form_Factor_Points takes them. The
// ten parameters are four amplitude and exponent pairs, the constant at index 8 and its exponent
// at index 9, which stays 0.
struct Element {
    std::vector<Real> s, f;
    double chi2 = 0.0;
    std::array<Real, 10> optimum{};
};

// Lines of one element collect in its map entry, so its points and its optimum may come in either
// order. A kind other than "point" is read as chi2 and nine parameters; the tenth keeps the 0 it
// was initialised with.
std::map<std::string, Element> Read_Elements()
{
    std::map<std::string, Element> out;
    for (const std::string& line : Fixture_Lines("form_factor_fit.txt")) {
        std::istringstream in(line);
        std::string kind, name;
        in >> kind >> name;
        Element& e = out[name];
        if (kind == "point") {
            double s = 0, f = 0;
            in >> s >> f;
            e.s.push_back(static_cast<Real>(s));
            e.f.push_back(static_cast<Real>(f));
        } else {
            in >> e.chi2;
            for (int k = 0; k < 9; ++k) {
                double v = 0;
                in >> v;
                e.optimum[static_cast<std::size_t>(k)] = static_cast<Real>(v);
            }
        }
    }
    return Expect_Cases(out, 3, "form_factor_fit.txt");
}

// Needs a job set up beforehand. Rows beyond the element's own points keep what an earlier, longer
// element left there, so the fit must be given e.s.size() as its count.
void Load_Points(const Element& e)
{
    Job_Model& m = Job();
    for (std::size_t i = 0; i < e.s.size(); ++i) {
        m.Scattering.Form_Points_S(static_cast<Integer>(i + 1), 1) = e.s[i];
        m.Scattering.Form_Points_F(static_cast<Integer>(i + 1), 1) = e.f[i];
    }
}

Real Norm(const std::array<Real, 10>& g)
{
    Real s = 0.0f;
    for (Real v : g) s += v * v;
    return std::sqrt(s);
}

TEST(FormFactorFit, ObjectiveAndGradientAtTheIndependentOptimum)
{
    Work_Dir dir("ff_fit_ObjectiveAndGradientAtTheIndependentOptimum");
    Setup_Job(1, 1);
    for (const auto& [name, e] : Read_Elements()) {
        Load_Points(e);
        Reset_Form_Factor_Fit();
        // The chi2 and gradient functions take parameters alone, so the points they use have to
        // reach them through this call. The parameters it fits are not looked at here.
        Fit_Form_Factor_Points(1, static_cast<Integer>(e.s.size()), 1);
        ASSERT_FALSE(Fit_State().Fit_Error) << name;
        Real f2 = 0.0f;
        for (Real f : e.f) f2 += f * f;
        // Single precision: residuals of a few 1e-7 of f at the optimum, and a flat objective.
        EXPECT_LT(Gaussian_Fit_Chi2(e.optimum), 1.0e-10f * f2) << name;
        std::array<Real, 10> g, g_start;
        Gaussian_Fit_Gradient(e.optimum, g);
        std::array<Real, 10> start{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
        Gaussian_Fit_Gradient(start, g_start);
        // The gradient grows with the size of f, so it is judged against the gradient at the
        // starting values and not against a fixed limit.
        EXPECT_LT(Norm(g), 1.0e-5f * Norm(g_start)) << name;
        EXPECT_EQ(g[9], 0.0f) << name;  // the constant's exponent never moves
    }
}

TEST(FormFactorFit, ThreeIterationsStoreFiniteCoefficientsAndTheConstant)
{
    Work_Dir dir("ff_fit_ThreeIterationsStoreFiniteCoefficientsAndTheConstant");
    Setup_Job(1, 1);
    for (const auto& [name, e] : Read_Elements()) {
        Load_Points(e);
        Reset_Form_Factor_Fit();
        Fit_Form_Factor_Points(2, static_cast<Integer>(e.s.size()), 1);
        ASSERT_FALSE(Fit_State().Fit_Error) << name << Fit_State().Fit_Message.value;
        const std::array<Real, 10> p = Fit_State().Fit_Params;
        const std::array<Real, 10> start{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
        const Real chi2 = Gaussian_Fit_Chi2(p);
        ASSERT_TRUE(std::isfinite(chi2)) << name;
        // Three unsafeguarded steps from p(k) = k overshoot for Pb's large f; C and Fe improve.
        if (name != "Pb") { EXPECT_LT(chi2, Gaussian_Fit_Chi2(start)) << name; }
        // The fixture's chi2 belongs to the least-squares minimum, so three iterations cannot end
        // below it.
        EXPECT_GE(chi2, static_cast<Real>(e.chi2)) << name;
        EXPECT_EQ(p[9], 0.0f) << name;
        const Scattering_Tables& t = Job().Scattering;
        for (Integer k = 1; k <= 9; ++k) EXPECT_EQ(t.Form_Coeff(k, 2, 1), p[static_cast<std::size_t>(k - 1)]) << name;
        // Row 10 holds the model at s = 0, where each exponential is 1, and not p[9]. For the
        // starting values this would be 1 + 3 + 5 + 7 + 9 = 25.
        EXPECT_FLOAT_EQ(t.Form_Coeff(10, 2, 1), p[0] + p[2] + p[4] + p[6] + p[8]) << name;
        // The stored c is the model's constant: f at large s tends to it with the Gaussians gone.
        Real model = p[8];
        for (int k = 0; k < 4; ++k) model += p[2 * k] * std::exp(-p[2 * k + 1] * 1.0e-6f);
        EXPECT_NEAR(model, t.Form_Coeff(10, 2, 1), 1.0e-3f * std::abs(t.Form_Coeff(10, 2, 1)) + 1.0e-3f) << name;
    }
}

TEST(FormFactorFit, OnePointFitsOneGaussian)
{
    Work_Dir dir("ff_fit_OnePointFitsOneGaussian");
    Job_Model& m = Setup_Job(1, 1);
    m.Scattering.Form_Points_S(1, 1) = 0.2f;
    m.Scattering.Form_Points_F(1, 1) = 3.0f;
    Reset_Form_Factor_Fit();
    Fit_Form_Factor_Points(1, 1, 1);
    const std::array<Real, 10> p = Fit_State().Fit_Params;
    // One point at s = 0.2 (s^2 = 0.04) fixes only the value of the Gaussian there, so amplitude
    // and exponent are checked through their product and not one by one.
    EXPECT_NEAR(p[0] * std::exp(-p[1] * 0.04f), 3.0f, 0.05f);
    EXPECT_EQ(p[2], -1.0e-6f);
    for (int k = 3; k < 10; ++k) EXPECT_EQ(p[static_cast<std::size_t>(k)], 0.0f);
}

TEST(FormFactorFit, RefusesTooManyOrNoPointsAndStoresNothing)
{
    Work_Dir dir("ff_fit_RefusesTooManyOrNoPointsAndStoresNothing");
    Job_Model& m = Setup_Job(1, 1);
    for (Integer n : {0, 61, -3}) {
        // Set again for each count, so that any store by a refused fit would show.
        m.Scattering.Form_Coeff(1, 1, 1) = 7.0f;
        Fit_Form_Factor_Points(1, n, 1);
        EXPECT_TRUE(Fit_State().Fit_Error) << n;
        EXPECT_NE(std::string(Fit_State().Fit_Message.value).find("1 to 60 points"), std::string::npos);
        EXPECT_EQ(m.Scattering.Form_Coeff(1, 1, 1), 7.0f);
    }
}

TEST(FormFactorFit, RefusesASpeciesOrPatternOutsideTheTables)
{
    Work_Dir dir("ff_fit_RefusesASpeciesOrPatternOutsideTheTables");
    Setup_Job(1, 1);
    // Each pair has one index just below or just above its range; the count of 2 is acceptable, so
    // only the index can cause the refusal.
    for (const auto& [species, pattern] : {std::pair<Integer, Integer>{0, 1}, {N_SPE + 1, 1}, {1, 0}, {1, NPATT + 1}}) {
        Fit_Form_Factor_Points(species, 2, pattern);
        EXPECT_TRUE(Fit_State().Fit_Error) << species << " " << pattern;
    }
}

TEST(FormFactorFit, NonFiniteStepEndsWithTheLastFiniteValues)
{
    Work_Dir dir("ff_fit_NonFiniteStepEndsWithTheLastFiniteValues");
    Job_Model& m = Setup_Job(1, 1);
    m.Scattering.Form_Points_S(1, 1) = 0.1f;
    m.Scattering.Form_Points_F(1, 1) = 5.0f;
    m.Scattering.Form_Points_S(2, 1) = 1.0e20f;  // s^2 overflows: no finite gradient
    m.Scattering.Form_Points_F(2, 1) = 1.0f;
    Reset_Form_Factor_Fit();
    Fit_Form_Factor_Points(1, 2, 1);
    EXPECT_TRUE(Fit_State().Fit_Error);
    EXPECT_NE(std::string(Fit_State().Fit_Message.value).find("stopped at iteration  1"), std::string::npos)
        << Fit_State().Fit_Message.value;
    for (Integer k = 1; k <= 10; ++k) EXPECT_TRUE(std::isfinite(m.Scattering.Form_Coeff(k, 1, 1))) << k;
    // 1e20 squared is 1e40, above the single-precision limit of about 3.4e38, so the first step
    // already fails and the stored values are the starting ones, p(k) = k.
    EXPECT_EQ(m.Scattering.Form_Coeff(1, 1, 1), 1.0f);
    EXPECT_EQ(m.Scattering.Form_Coeff(2, 1, 1), 2.0f);
}

TEST(FormFactorFit, ZeroIterationsLeaveTheParameters)
{
    std::array<Real, 10> p{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    const std::array<Real, 10> before = p;
    Minimize_Gaussian_Fit(p, 0, 10);
    EXPECT_EQ(p, before);
}

}  // namespace
