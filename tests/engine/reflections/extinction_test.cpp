// Extinction of integrated intensities against numpy values and central differences, and the
// cylinder coefficients of a bank against the integrated transmission.
#include "refinement/engine/reflections/extinction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "halvane/base/program.h"
#include "refinement/engine/job/job_arrays.h"

using namespace bremtok::engine;
using bremtok_test::Fixture_Lines;
using bremtok_test::Words;

namespace {

constexpr double Deg = 3.14159265358979323846 / 180.0;

std::vector<std::vector<std::string>> Cases(const std::string& kind)
{
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : Fixture_Lines("extinction.txt")) {
        auto w = Words(line);
        if (w[0] == kind) out.push_back(w);
    }
    return out;
}

float F(const std::string& w) { return std::stof(w); }

void Near_Rel(double got, double want, double rel, const std::string& what)
{
    EXPECT_NEAR(got, want, rel * std::max(1e-6, std::fabs(want))) << what;
}

// One phase in one pattern with room for four integrated reflections and six parameters.
Job_Model& Xtal_Job(Integer model, Integer jtyp = 1)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxREFLX = 4;
    m.Dimensions.MaxPOINT = 10;
    m.Dimensions.MaxPARAM = 6;
    m.Dimensions.MaxOVERL = 4;
    m.Flags.N_Patterns = 1;
    m.Flags.Nph = 1;
    Allocate_Job_Arrays();
    m.Phase_Params.Ext_Model(1) = model;
    m.Phases.Jtyp(1, 1) = jtyp;
    m.Flags.N_Refined_Params = 6;
    for (Integer i = 0; i < 6; ++i) m.Phase_Params.Phase_Par_Number(1, 13 + i, 1) = i + 1;
    return m;
}

}  // namespace

TEST(Extinction, CylinderCoefficientsAtZeroBank)
{
    const auto k = Cylinder_Absorption_Coefficients(0.0f);
    const float want[10] = {1.71133f, -0.0927f, 1.697653f, -0.04582f, -0.02489f, 0.003045f,
                            0.01433902f, 0.351763f, 3.096631f, -0.00381535f};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(k[i], want[i], 2e-5f) << "k" << i;
}

// The coefficients of a bank give the cylinder transmission (integrated in the fixture) within
// the fit's accuracy below mu R = 3 at every angle; in sin theta they missed it by far more.
TEST(Extinction, CylinderCoefficientsFollowTheTransmission)
{
    int checked = 0;
    for (const std::string& line : Fixture_Lines("absorption.txt")) {
        auto w = Words(line);
        if (w[0] != "cyl") continue;
        const double tth = std::stod(w[1]), mur = std::stod(w[2]), exact = std::stod(w[3]);
        if (mur > 3.05) continue;
        const auto k = Cylinder_Absorption_Coefficients(static_cast<float>(std::sin(0.5 * tth * Deg)));
        const double a = Cylinder_Absorption_From_Coefficients(k, static_cast<float>(mur), false);
        Near_Rel(a, exact, mur < 3.0 ? 0.015 : 0.03, "2theta " + w[1] + " muR " + w[2]);
        if (mur <= 0.3) Near_Rel(Cylinder_Absorption_From_Coefficients(k, static_cast<float>(mur), true), exact, 0.01,
                                 "low form 2theta " + w[1] + " muR " + w[2]);
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

TEST(Extinction, BeckerCoppensAgainstNumpy)
{
    auto cases = Cases("bc");
    bremtok_test::Expect_Cases(cases, 8, "extinction.txt bc");
    for (const auto& w : cases) {
        Extinction_Record r{F(w[3]), F(w[4]), F(w[5]), F(w[6])};
        Becker_Coppens_Terms t;
        ASSERT_TRUE(Becker_Coppens(F(w[2]), r, F(w[7]), F(w[8]), std::stoi(w[1]), t));
        const std::string tag = "kind " + w[1] + " F2 " + w[2] + " g " + w[7];
        Near_Rel(t.y, std::stod(w[9]), 2e-5, "y " + tag);
        Near_Rel(t.dy_dg, std::stod(w[10]), 2e-4, "dy/dg " + tag);
        EXPECT_NEAR(t.dy_drho, std::stod(w[11]), 2e-4 * std::fabs(std::stod(w[11])) + 1e-7) << "dy/drho " << tag;
        Real y = 0, dg = 0;
        ASSERT_TRUE(Mosaic_Extinction_Factor(F(w[2]), r, F(w[7]), F(w[8]), std::stoi(w[1]), y, &dg));
        EXPECT_EQ(y, t.y);
        EXPECT_EQ(dg, t.dy_dg);
    }
}

TEST(Extinction, BeckerCoppensEdges)
{
    Becker_Coppens_Terms t;
    EXPECT_TRUE(Becker_Coppens(1000.0f, {0.0f, 1.0f, 0.5f, 0.1f}, 0.3f, 0.5f, 1, t));
    EXPECT_EQ(t.y, 1.0f);
    EXPECT_TRUE(Becker_Coppens(1000.0f, {0.1f, 1.0f, 0.5f, 0.1f}, 0.3f, 0.5f, 3, t));
    EXPECT_EQ(t.y, 1.0f);
    EXPECT_EQ(t.dy_dg, 0.0f);
    EXPECT_FALSE(Becker_Coppens(1000.0f, {0.1f, 1.0f, 0.5f, 0.1f}, 0.3f, 0.0f, 1, t));
    EXPECT_FALSE(Becker_Coppens(1000.0f, {0.1f, 1.0f, 0.5f, 0.1f}, 0.3f, -1.0f, 2, t));
    EXPECT_EQ(t.y, 1.0f);
}

TEST(Extinction, ShelxIsotropicAgainstNumpy)
{
    auto cases = Cases("iso");
    bremtok_test::Expect_Cases(cases, 3, "extinction.txt iso");
    for (const auto& w : cases) {
        Job_Model& m = Xtal_Job(1);
        const float lam = F(w[1]), tth = F(w[3]);
        m.Reflections.FF(4, 1) = F(w[2]);
        m.Phase_Params.Phase_Par(1, 13, 1) = F(w[4]);
        const float s = static_cast<float>(std::sin(0.5 * tth * Deg)) / lam;
        Extinction_Correction(1, 4, 1, {1, 1, 1}, s * s, lam);
        const float E = m.Reflections.CORR(4, 1);
        Near_Rel(E, std::stod(w[5]), 2e-5, "E " + w[3]);
        // The refinement receives (F2/E) dE/dext1.
        Near_Rel(m.Refined.DERIV(1), F(w[2]) / E * std::stod(w[6]), 2e-4, "dE " + w[3]);
    }
}

TEST(Extinction, ShelxAnisotropicAgainstNumpy)
{
    auto cases = Cases("aniso");
    bremtok_test::Expect_Cases(cases, 2, "extinction.txt aniso");
    for (const auto& w : cases) {
        const float e0 = F(w[1]);
        Job_Model& m = Xtal_Job(4, e0 < 1e-5f ? 0 : 1);
        const float lam = F(w[2]), tth = F(w[4]);
        m.Reflections.FF(4, 1) = F(w[3]);
        for (int i = 0; i < 6; ++i) m.Phase_Params.Phase_Par(1, 13 + i, 1) = F(w[8 + i]);
        const float s = static_cast<float>(std::sin(0.5 * tth * Deg)) / lam;
        Extinction_Correction(1, 4, 1, {F(w[5]), F(w[6]), F(w[7])}, s * s, lam);
        const float E = m.Reflections.CORR(4, 1);
        Near_Rel(E, std::stod(w[14]), 5e-5, "E");
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(m.Refined.DERIV(i + 1), F(w[3]) / E * std::stod(w[15 + i]),
                        5e-4 * std::fabs(F(w[3]) / E * std::stod(w[15 + i])) + 1e-6)
                << "dE/de" << i + 1;
    }
}

// Through the job model the Becker-Coppens terms come from the reflection's REFS columns, the
// path term from the wavelength, and the refinement receives (F2/y) dy/dg, (F2/y) dy/drho
// (times the scale and CORR = f y: the derivatives of scale F2 f y).
TEST(Extinction, BeckerCoppensThroughTheJob)
{
    for (const Integer model : {2, 3}) {
        Job_Model& m = Xtal_Job(model);
        const float lam = 0.9f, tth = 40.0f, F2 = 5000.0f, g = 1.5f, rho = 0.4f;
        m.Reflections.FF(3, 1) = F2;
        m.Reflections.REFS(3, 1, 1) = 0.05f;
        m.Reflections.REFS(3, 2, 1) = 0.8f;
        m.Reflections.REFS(3, 3, 1) = 0.01f;
        m.Phase_Params.Phase_Par(1, 13, 1) = g;
        m.Phase_Params.Phase_Par(1, 14, 1) = rho;
        const float s = static_cast<float>(std::sin(0.5 * tth * Deg)) / lam;
        Extinction_Correction(1, 3, 1, {1, 2, 3}, s * s, lam);
        Becker_Coppens_Terms t;
        ASSERT_TRUE(Becker_Coppens(F2, {0.05f, lam / static_cast<float>(std::sin(tth * Deg)), 0.8f, 0.01f}, g, rho,
                                   model - 1, t));
        EXPECT_NEAR(m.Reflections.CORR(3, 1), t.y, 1e-6f);
        EXPECT_NEAR(m.Refined.DERIV(1), F2 / t.y * t.dy_dg, 1e-4f * std::fabs(F2 / t.y * t.dy_dg));
        EXPECT_NEAR(m.Refined.DERIV(2), F2 / t.y * t.dy_drho, 1e-4f * std::fabs(F2 / t.y * t.dy_drho));
        // rho = 0 is refused.
        m.Phase_Params.Phase_Par(1, 14, 1) = 0.0f;
        bremtok_test::Console_Capture cap;
        EXPECT_THROW(Extinction_Correction(1, 3, 1, {1, 2, 3}, s * s, lam), halvane::program::Program_Stop);
        EXPECT_NE(cap.text().find("positive Ext2"), std::string::npos);
    }
}

TEST(Extinction, BaseFactorsAndFallbacks)
{
    Job_Model& m = Xtal_Job(1);
    m.Reflections.FF(4, 1) = 1000.0f;
    // Origin: the base factor, Nvk for a paired satellite with EFF_MOMENT.
    m.Phases.Nvk(1) = 2;
    m.Phases.Nvk_Negative(1) = "Y";
    m.Phases.Eff_Moment(1) = true;
    m.Reflections.IHKL(4, 1) = 1;
    Extinction_Correction(1, 4, 1, {0, 0, 0}, 0.01f, 1.0f);
    EXPECT_EQ(m.Reflections.CORR(4, 1), 2.0f);
    m.Reflections.IHKL(4, 1) = 0;
    // A negative Ext1 becomes 1e-5 in the model.
    m.Phase_Params.Phase_Par(1, 13, 1) = -0.2f;
    Extinction_Correction(1, 4, 1, {1, 0, 0}, 0.1f, 1.0f);
    EXPECT_EQ(m.Phase_Params.Phase_Par(1, 13, 1), 1e-5f);
    // Peak clusters take the cluster factor whatever the model.
    m.Xtal.Phase_ipow(1, 1) = 2;
    m.Reflections.REFS(4, 1, 1) = 3.5f;
    Extinction_Correction(1, 4, 1, {1, 0, 0}, 0.1f, 1.0f);
    EXPECT_EQ(m.Reflections.CORR(4, 1), 3.5f);
    m.Xtal.Phase_ipow(1, 1) = 0;
}

// sin theta beyond 1 keeps the base factor and warns; the warning belongs to the loop that
// met it and is not repeated by the next.
TEST(Extinction, ImpossibleAngleWarnsOncePerLoop)
{
    Job_Model& m = Xtal_Job(1);
    m.Reflections.FF(4, 1) = 1000.0f;
    m.Phase_Params.Phase_Par(1, 13, 1) = 1.0f;
    Extinction_Correction(1, 4, 1, {1, 2, 3}, 1.44f, 1.0f);
    EXPECT_EQ(m.Reflections.CORR(4, 1), 1.0f);
    bremtok_test::Console_Capture cap;
    Report_Extinction_Warning();
    EXPECT_EQ(cap.text(), " =>  ----> WARNING!: Extinction correction fixed to 1.0 for reflection:     1.00    2.00    3.00"
                          "  Check cell parameters !!!\n");
    Extinction_Correction(1, 4, 1, {1, 0, 0}, 0.1f, 1.0f);
    Report_Extinction_Warning();
    EXPECT_EQ(cap.text().find("WARNING", 80), std::string::npos);
}

// Time of flight: the base factor takes REFS 6 and the Becker-Coppens path term is 1/ss; the
// anisotropic term of neutrons is 1000 times that of X-rays.
TEST(Extinction, TimeOfFlightAndRadiation)
{
    Job_Model& m = Xtal_Job(2, -1);
    const float F2 = 800.0f, g = 0.7f, rho = 0.9f, ss = 0.04f, lambda = 1.2f;
    m.Reflections.FF(2, 1) = F2;
    m.Reflections.REFS(2, 1, 1) = 0.03f;
    m.Reflections.REFS(2, 2, 1) = 0.6f;
    m.Reflections.REFS(2, 3, 1) = 0.02f;
    m.Reflections.REFS(2, 6, 1) = 1.5f;
    m.Phase_Params.Phase_Par(1, 13, 1) = g;
    m.Phase_Params.Phase_Par(1, 14, 1) = rho;
    Extinction_Correction(1, 2, 1, {1, 1, 0}, ss, lambda);
    Becker_Coppens_Terms t;
    ASSERT_TRUE(Becker_Coppens(F2, {0.03f, 1.0f / ss, 0.6f, 0.02f}, g, rho, 1, t));
    EXPECT_NEAR(m.Reflections.CORR(2, 1), 1.5f * t.y, 1e-6f);
    EXPECT_NEAR(m.Refined.DERIV(1), F2 / t.y * t.dy_dg, 1e-4f * std::fabs(F2 / t.y * t.dy_dg));

    float E[2];
    for (const Integer jtyp : {0, 1}) {
        Job_Model& a = Xtal_Job(4, jtyp);
        a.Reflections.FF(4, 1) = 100.0f;
        a.Phase_Params.Phase_Par(1, 13, 1) = 0.5f;
        Extinction_Correction(1, 4, 1, {2, 0, 0}, 0.05f, 1.0f);
        E[jtyp] = a.Reflections.CORR(4, 1);
    }
    // E = (1 + p S)^(-1/2): (1/E^2 - 1) scales with p.
    EXPECT_NEAR((1 / (E[1] * E[1]) - 1) / (1 / (E[0] * E[0]) - 1), 1000.0, 2.0);
}

namespace {

// A run of slots corrected at once takes each slot's own factor: without a model, with each
// kind of model, for time of flight, for satellites paired by Nvk and for peak clusters.
TEST(Extinction, SlotRangeTakesEachSlotsFactor)
{
    struct Case {
        Integer model, jtyp, ipow;
    };
    for (const Case c : {Case{0, 1, 0}, Case{1, 1, 0}, Case{2, -1, 0}, Case{3, 0, 0}, Case{4, 1, 0}, Case{0, -1, 0},
                         Case{1, 1, 2}}) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " jtyp " + std::to_string(c.jtyp) + " ipow " + std::to_string(c.ipow));
        Job_Model& m = Xtal_Job(c.model, c.jtyp);
        m.Xtal.Phase_ipow(1, 1) = c.ipow;
        m.Phases.Nvk(1) = 2;
        m.Phases.Nvk_Negative(1) = "Y";
        m.Phases.Eff_Moment(1) = true;
        m.Phase_Params.Phase_Par(1, 13, 1) = 0.3f;
        m.Phase_Params.Phase_Par(1, 14, 1) = 0.8f;
        const std::array<std::array<Real, 3>, 4> h = {{{1, 0, 0}, {0, 0, 0}, {1, 2, 3}, {2, 1, 1}}};
        const std::array<Real, 4> ss = {0.02f, 0.0f, 0.15f, 0.08f};
        for (Integer r = 1; r <= 4; ++r) {
            m.Reflections.FF(r, 1) = 200.0f * static_cast<Real>(r);
            m.Reflections.IHKL(r, 1) = r % 2;
            for (Integer k = 1; k <= 6; ++k) m.Reflections.REFS(r, k, 1) = 0.1f * static_cast<Real>(k + r);
        }
        // Slot r is at index r - 1, as the range takes them.
        std::array<Real, 4> one_by_one{};
        for (Integer r = 4; r >= 1; --r) {
            const auto i = static_cast<std::size_t>(r - 1);
            Extinction_Correction(1, r, 1, h[i], ss[i], 1.2f);
            one_by_one[i] = m.Reflections.CORR(r, 1);
            m.Reflections.CORR(r, 1) = -1.0f;
        }
        Extinction_Corrections(1, 4, 1, 1, h.data(), ss.data(), 1.2f);
        for (Integer r = 4; r >= 1; --r) EXPECT_EQ(m.Reflections.CORR(r, 1), one_by_one[static_cast<std::size_t>(r - 1)]) << r;
    }
}

}  // namespace
