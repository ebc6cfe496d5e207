// Structure factors of reflection lists, of single reflections and of species tables against
// cctbx's direct sums (it1992, Neutron News lengths) and numpy's Mott-Bethe electron factors.
#include <cmath>
#include <complex>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "annealing/sf_models.h"
#include "halvane/annealing/structure_factors/hkl_structure_factor.h"
#include "halvane/annealing/structure_factors/reflection_structure_factors.h"
#include "halvane/annealing/structure_factors/scatterer_factors.h"
#include "halvane/annealing/structure_factors/structure_factor_tables.h"

namespace {

using namespace halvane::sfac;
using bremtok_test::sf::Max_F;
using bremtok_test::sf::Model;
using bremtok_test::sf::Models;
using bremtok_test::sf::Phase_Gap;

constexpr double Relative = 2e-4;
constexpr double Phase_Degrees = 0.05;

// A model without a positive wavelength passes none at all, rather than a zero, to the set-up and
// the calculation.
std::optional<float> Lambda(const Model& m) { return m.lambda > 0 ? std::optional<float>(m.lambda) : std::nullopt; }

// One computed F against its reference: |F| within 2e-4 of itself (of 1 % of the largest for
// the weak ones), the phase within 0.05 degrees where |F| exceeds 1 % of the largest.
void Expect_F(const Model& m, std::size_t i, double f, double phase, const std::string& what)
{
    const double top = Max_F(m), ref = m.expected[i].f;
    const auto& h = m.reflections.Ref[i].Hkl;
    const std::string where = m.name + " " + m.radiation + " " + what + " hkl " + std::to_string(h[0]) + " " +
                              std::to_string(h[1]) + " " + std::to_string(h[2]);
    // With a largest |F| of 100, a reference of 50 is allowed 0.01, and one of 0.5 is allowed 2e-4
    // * 1 instead of 1e-4. The phase of such a weak one is not compared, since a tiny error in F
    // can turn it far.
    EXPECT_NEAR(f, ref, Relative * std::max(ref, 0.01 * top)) << where;
    if (ref > 0.01 * top) {
        EXPECT_LT(Phase_Gap(phase, m.expected[i].phase), Phase_Degrees) << where << " phase " << phase;
    }
}

// The other tests loop over the models and their expected values, so an empty fixture would let
// them pass without comparing anything.
TEST(ReferenceStructureFactors, FixtureHoldsEveryModel)
{
    const auto models = Models();
    bremtok_test::Expect_Cases(models, 12, "structure_factors.txt");
    for (const Model& m : models) EXPECT_FALSE(m.expected.empty()) << m.name;
}

TEST(ReferenceStructureFactors, ReflectionListMatchesDirectSums)
{
    for (Model m : Models()) {
        const auto spg = m.group();
        // The tables must be filled for this list, group and mode before Calc_Structure_Factors
        // sums them. The assertion stops before a failed set-up could be summed.
        Setup_Structure_Factor_Tables(m.reflections, m.atoms, spg, m.mode(), Lambda(m));
        ASSERT_FALSE(SFac_Error) << m.name << ": " << SFac_Error_Message.trimmed();
        if (m.mode() == "XRA")
            for (int j = 1; j <= m.atoms.Num_Atoms; ++j) {
                // The fixture gives the curves' f' and f'' to four decimals.
                EXPECT_NEAR(AFP(j), m.fp[j - 1], 6e-5f) << m.name << " atom " << j;
                // The module's table holds f'' already multiplied by the group's Symmetry_Factor,
                // unlike f', so both the reference and its tolerance are scaled.
                EXPECT_NEAR(AFPP(j), m.fpp[j - 1] * Symmetry_Factor(spg), 6e-5f * Symmetry_Factor(spg)) << m.name << " atom " << j;
            }
        Calc_Structure_Factors(m.atoms, spg, m.reflections, m.mode(), Lambda(m));
        ASSERT_FALSE(SFac_Error) << m.name;
        for (std::size_t i = 0; i < m.expected.size(); ++i) {
            const auto& r = m.reflections.Ref[i];
            Expect_F(m, i, r.Fcalc, r.Phase, "list");
            EXPECT_FLOAT_EQ(r.Fcalc, std::hypot(r.F_Real, r.F_Imag));
            EXPECT_GE(r.Phase, 0.0f);
            EXPECT_LT(r.Phase, 360.0f);
        }
        // The same reflections one by one from the tables just filled.
        const char letter = m.mode()[0] == 'N' ? 'N' : m.mode()[0];
        // Reflections are addressed by their number in the list, from 1, so this pass depends on
        // the tables filled above for the same list.
        for (std::size_t i = 0; i < m.expected.size(); ++i) {
            float f2 = 0;
            std::complex<float> f;
            const float s = m.reflections.Ref[i].Stl;
            Calc_Table_Structure_Factor("S", std::string(1, letter), static_cast<int>(i + 1), s * s, m.atoms, spg, f2,
                                        std::nullopt, &f);
            // std::arg gives -180 to 180 degrees after conversion. Adding 360 and taking the
            // remainder brings it to 0 to 360: -90 becomes 270, and 45 goes through 405 back to
            // 45.
            Expect_F(m, i, std::abs(f), std::fmod(std::arg(f) * 57.29577951308232 + 360.0, 360.0), "table");
        }
    }
}

TEST(ReferenceStructureFactors, SingleReflectionsMatchDirectSumsAndFriedelMeans)
{
    for (Model m : Models()) {
        const auto spg = m.group();
        // Only the scattering factors are set up here, no reflection tables: each call below gets
        // its own indices and squared sin(theta)/lambda.
        Setup_Scattering_Factors(m.atoms, m.mode(), Lambda(m));
        ASSERT_FALSE(SFac_Error) << m.name << ": " << SFac_Error_Message.trimmed();
        const std::string radiation(1, m.mode()[0] == 'N' ? 'N' : m.mode()[0]);
        for (std::size_t i = 0; i < m.expected.size(); ++i) {
            const auto& r = m.reflections.Ref[i];
            float f2 = 0, p2 = 0;
            std::complex<float> f;
            Calc_Hkl_Structure_Factor("Single", radiation, r.Hkl, r.Stl * r.Stl, m.atoms, spg, f2, std::nullopt, &f);
            ASSERT_FALSE(SFac_Error);
            Expect_F(m, i, std::abs(f), std::fmod(std::arg(f) * 57.29577951308232 + 360.0, 360.0), "one");
            EXPECT_NEAR(f2, std::norm(f), 1e-5 * std::max(1.0f, f2));
            Calc_Hkl_Structure_Factor("powder", radiation, r.Hkl, r.Stl * r.Stl, m.atoms, spg, p2);
            const double ref = m.expected[i].f2_powder, top = Max_F(m) * Max_F(m);
            // Squaring doubles a relative error, as (1 + e)^2 is about 1 + 2e, hence the factor 2.
            // The floor of 1 % of the largest |F| becomes 1e-4 of its square.
            EXPECT_NEAR(p2, ref, 2 * Relative * std::max(ref, 1e-4 * top)) << m.name << " powder " << i;
        }
    }
}

TEST(ReferenceStructureFactors, SpeciesTablesGiveNeutronAndXrayFactors)
{
    for (Model m : Models()) {
        // The species route is compared for neutrons and X-rays only; fe is computed below but not
        // checked.
        if (m.radiation == "electron") continue;
        const auto spg = m.group();
        Species_Scattering_Type table;
        bool ok = false;
        std::string message;
        // This route keeps its factors in the caller's table and reports through ok and message,
        // so the check reads those rather than SFac_Error.
        Set_Scattering_Species(m.atoms, table, ok, message, Lambda(m));
        ASSERT_TRUE(ok) << m.name << ": " << message;
        for (std::size_t i = 0; i < m.expected.size(); ++i) {
            const auto& r = m.reflections.Ref[i];
            const halvane::math3d::Vec3_SP h{static_cast<float>(r.Hkl[0]), static_cast<float>(r.Hkl[1]),
                                              static_cast<float>(r.Hkl[2])};
            std::complex<float> fn, fx, fe;
            Calc_Species_Structure_Factors(h, r.Stl * r.Stl, m.atoms, spg, table, fn, fx, fe);
            // One call yields all the radiations at once, and the model's own picks the sum that
            // its references belong to.
            const std::complex<float> f = m.radiation == "neutron" ? fn : fx;
            Expect_F(m, i, std::abs(f), std::fmod(std::arg(f) * 57.29577951308232 + 360.0, 360.0), "species");
        }
    }
}

}  // namespace
