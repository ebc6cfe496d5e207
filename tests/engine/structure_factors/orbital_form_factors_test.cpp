// Orbital form factors: the Gaunt table and the radial integrals against scipy, the <j_L>
// against periodictable, every model against a brute-force transform of its density, the
// derivatives by central differences, and the selector's rules.
#include "refinement/engine/structure_factors/orbital_form_factors.h"

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "halvane/base/program.h"
#include "halvane/crystal/magnetic_form_factors.h"
#include "refinement/engine/structure_factors/gaunt_table.h"
#include "refinement/engine/structure_factors/orbital_radial.h"

namespace {

using namespace bremtok::engine;
constexpr const char* Fixture = "orbital_form_factors.txt";

// Splits the fixture lines that start with the given letter into words. The letter stays in word
// 0, so the tests below read their data from index 1. Lines come back in file order, which the
// derivative test relies on when it takes one line in four.
std::vector<std::vector<std::string>> Lines_Of(char kind)
{
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : bremtok_test::Fixture_Lines(Fixture)) {
        if (line[0] != kind) continue;
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string s; in >> s;) w.push_back(s);
        out.push_back(w);
    }
    return out;
}

float F(const std::string& s) { return std::stof(s); }
int I(const std::string& s) { return std::stoi(s); }

// Atom 1 with a model: type, the six integers of its row and parameters 19 to 50, every one
// refined (parameter numbers 1..), so that the selector keeps every derivative.
Job_Model& Model_Atom(const std::string& typ, const std::array<Integer, 6>& e, const std::vector<float>& p19,
                      bool refined = true)
{
    Job_Model& m = New_Job_Model();
    m.Atoms.Typ(1) = typ;
    m.Atoms.Spc(1) = 1;
    m.Atoms.Local_Frames(1).Exponents = e;
    // Entry i goes to column 19 + i and gets parameter number 1 + i: p19[3] is column 22,
    // parameter 4. Unrefined entries get number 0.
    for (std::size_t i = 0; i < p19.size(); ++i) {
        m.Atoms.Atom_Par(1, 19 + static_cast<int>(i)) = p19[i];
        m.Atoms.Atom_Par_Number(1, 19 + static_cast<int>(i)) = refined ? 1 + static_cast<int>(i) : 0;
    }
    return m;
}

// The derivative arrays are indexed by atom column less one, not by parameter number: dr[18]
// belongs to column 19.
struct Result {
    Real fr = 0, fi = 0;
    Atom_Derivatives dr{}, di{};
};

// Evaluates atom 1 of the current job, so Model_Atom has to run first. Without deriv the model
// gets null for both arrays, the plain evaluation used for the difference quotients. Console
// output is swallowed; a test that checks a message calls Multipole_Form_Factor itself.
Result Evaluate(Real s2, const std::array<Real, 3>& u, bool deriv = true)
{
    Result r;
    bremtok_test::Console_Capture quiet;
    Multipole_Form_Factor(1, 1, s2, u, r.fr, r.fi, deriv ? &r.dr : nullptr, deriv ? &r.di : nullptr);
    return r;
}

TEST(OrbitalGaunt, TableEqualsScipyAndHoldsTheModelsConstants)
{
    const auto G = Lines_Of('G');
    bremtok_test::Expect_Cases(G, 174, Fixture);
    std::map<std::string, int> found;
    for (const auto& w : G) {
        const int k = I(w[2]), q = I(w[3]), L = I(w[4]), M = I(w[5]);
        const double want = std::stod(w[6]);
        double got = 0.0;
        if (w[1] == "sp") got = gaunt::SP_Overlap_Gaunt[k][M + 1];
        else {
            const int i = gaunt::Even_Multipole_Index(L, M);
            if (w[1] == "p") got = gaunt::P_Shell_Gaunt[k][q][i];
            if (w[1] == "d") got = gaunt::D_Shell_Gaunt[k][q][i];
            if (w[1] == "f") got = gaunt::F_Shell_Gaunt[k][q][i];
            // Swapping the two orbitals leaves their product unchanged, so both halves of a table
            // must hold the identical number.
            const double sym = w[1] == "p" ? gaunt::P_Shell_Gaunt[q][k][i]
                               : w[1] == "d" ? gaunt::D_Shell_Gaunt[q][k][i] : gaunt::F_Shell_Gaunt[q][k][i];
            EXPECT_EQ(got, sym);
        }
        EXPECT_NEAR(got, want, 3e-7) << w[1] << " " << k << " " << q << " " << L << " " << M;
        ++found[w[1]];
    }
    EXPECT_GT(found["f"], 0);
    // The constants the models are known by, single or doubled (cross terms): each one appears.
    auto appears = [](double c) {
        auto in = [&](const double* t, std::size_t n) {
            // The factor 2 is for cross terms: 0.4370194 is found through the stored 0.2185097.
            for (std::size_t i = 0; i < n; ++i)
                if (std::fabs(std::fabs(t[i]) - c) < 2e-7 || std::fabs(2 * std::fabs(t[i]) - c) < 2e-7) return true;
            return false;
        };
        // The tables are scanned as flat arrays, so the sizes must follow their dimensions: 3 x 3
        // x 6, 5 x 5 x 15, 7 x 7 x 28 and 3 x 3. The last extents of the first three count the (L,
        // M) pairs with even L up to 2l: 1 + 5 = 6, then 9 more, then 13 more.
        return in(&gaunt::P_Shell_Gaunt[0][0][0], 54) || in(&gaunt::D_Shell_Gaunt[0][0][0], 375) ||
               in(&gaunt::F_Shell_Gaunt[0][0][0], 1372) || in(&gaunt::SP_Overlap_Gaunt[0][0], 9);
    };
    for (double c : {0.2185097, 0.4370194, 0.2523133, 0.12615664, 0.56418955, 0.0402993, 0.0901119, 0.1274374,
                     0.1560784, 0.1611970, 0.1802238, 0.2384136, 0.2417956, 0.3121567, 0.3371678, 0.3604475,
                     0.4414563, 0.4768273, 0.2548006, 0.5096012, 0.3603424, 0.2429428, 0.1881827, 0.3763654})
        EXPECT_TRUE(appears(c)) << c;
}

TEST(OrbitalRadial, HydrogenAndSlaterIntegralsEqualScipyQuadrature)
{
    const auto H = Lines_Of('H'), S = Lines_Of('S'), P = Lines_Of('P');
    bremtok_test::Expect_Cases(H, 32, Fixture);
    bremtok_test::Expect_Cases(S, 16, Fixture);
    bremtok_test::Expect_Cases(P, 9, Fixture);
    // Results are stored by half order: index k holds order 2k, so a highest order of 6 fills the
    // four slots.
    std::array<Real, 4> jl{}, djl{};
    for (const auto& w : H) {
        const int n = I(w[1]), l = I(w[2]);
        Hydrogen_Radial_Integrals(n, l, 6, F(w[3]), F(w[4]), jl, djl);
        // The orders the models use (k <= 2l); above them the transform's own rule cuts terms off.
        for (int k = 0; k <= l; ++k) EXPECT_NEAR(jl[k], std::stod(w[5 + k]), 2e-6) << n << l << " Q " << w[4] << " k " << 2 * k;
    }
    for (const auto& w : S) {
        Slater_Radial_Integrals(I(w[1]), 6, F(w[2]), F(w[3]), jl, djl);
        // Order 2k is compared up to 2n + 1: n = 1 leaves orders 0 and 2, n = 3 reaches 6.
        for (int k = 0; k < 4 && 2 * k <= 2 * I(w[1]) + 1; ++k) EXPECT_NEAR(jl[k], std::stod(w[4 + k]), 2e-6) << w[1] << " Q " << w[3] << " k " << 2 * k;
    }
    for (const auto& w : P) {
        std::array<Real, 1> j{};
        std::array<Real, 2> dj{};
        Hydrogen_Pair_Radial_Integral(I(w[1]), F(w[2]), F(w[3]), F(w[4]), j, dj);
        EXPECT_NEAR(j[0], std::stod(w[5]), 2e-6) << w[1] << " Q " << w[4];
    }
}

TEST(OrbitalRadial, ClosedFormsOriginAndDerivatives)
{
    std::array<Real, 3> jl{}, djl{};
    for (Real Q : {0.0f, 0.7f, 2.5f, 6.0f}) {
        // 3d: <j0> = (1 - 10x^2/3 + x^4)/(1 + x^2)^6, x = 3 Q a0/(2 Zeff).
        const Real Z = 6.5f, x = 3 * Q * Bohr_Radius / (2 * Z);
        Hydrogen_Radial_Integrals(3, 2, 4, Z, Q, jl, djl);
        EXPECT_NEAR(jl[0], (1 - 10 * x * x / 3 + x * x * x * x) / std::pow(1 + x * x, 6.0f), 1e-6);
        // 2p: (1 - x^2)/(1 + x^2)^4, x = Q a0/Zeff.
        const Real y = Q * Bohr_Radius / 3.1f;
        // A highest order of 2 fills two slots, so the third must be cleared and not keep the
        // value of the 3d call before it.
        Hydrogen_Radial_Integrals(2, 1, 2, 3.1f, Q, jl, djl);
        EXPECT_NEAR(jl[0], (1 - y * y) / std::pow(1 + y * y, 4.0f), 1e-6);
        EXPECT_EQ(jl[2], 0.0f);  // beyond kmax/2 + 1
    }
    // Q = 0: <j0> = 1, higher orders 0; the 3p expansion of the worked case.
    for (auto [n, l] : {std::pair{3, 1}, {4, 0}, {5, 3}, {2, 1}}) {
        Hydrogen_Radial_Integrals(n, l, 4, 4.0f, 0.0f, jl, djl);
        EXPECT_NEAR(jl[0], 1.0f, 2e-5) << n << l;
        EXPECT_NEAR(jl[1], 0.0f, 1e-7);
    }
    for (int n : {0, 1, 3}) {
        Slater_Radial_Integrals(n, 4, 3.0f, 0.0f, jl, djl);
        EXPECT_NEAR(jl[0], 1.0f, 2e-5);
    }
    Slater_Radial_Integrals(0, 4, 3.0f, 2.0f, jl, djl);
    EXPECT_EQ(jl[1], 0.0f);  // order 2 above 2n + 1
    // Derivatives by central differences.
    const Real h = 1e-2f;
    for (Real Q : {1.0f, 4.0f}) {
        std::array<Real, 3> a{}, b{}, dummy{};
        Hydrogen_Radial_Integrals(4, 1, 4, 5.0f, Q, jl, djl);
        Hydrogen_Radial_Integrals(4, 1, 4, 5.0f + h, Q, a, dummy);
        Hydrogen_Radial_Integrals(4, 1, 4, 5.0f - h, Q, b, dummy);
        for (int k = 0; k < 2; ++k) EXPECT_NEAR(djl[k], (a[k] - b[k]) / (2 * h), 2e-4) << k;  // k <= 2l
        Slater_Radial_Integrals(3, 4, 4.0f, Q, jl, djl);
        Slater_Radial_Integrals(3, 4, 4.0f + h, Q, a, dummy);
        Slater_Radial_Integrals(3, 4, 4.0f - h, Q, b, dummy);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(djl[k], (a[k] - b[k]) / (2 * h), 2e-4) << k;
        std::array<Real, 1> j{}, jp{}, jm{};
        std::array<Real, 2> dj{}, d2{};
        Hydrogen_Pair_Radial_Integral(3, 4.0f, 3.5f, Q, j, dj);
        // One charge is moved at a time: dj[0] must follow the first and dj[1] the second, so
        // swapped slots would be noticed.
        Hydrogen_Pair_Radial_Integral(3, 4.0f + h, 3.5f, Q, jp, d2);
        Hydrogen_Pair_Radial_Integral(3, 4.0f - h, 3.5f, Q, jm, d2);
        EXPECT_NEAR(dj[0], (jp[0] - jm[0]) / (2 * h), 2e-4);
        Hydrogen_Pair_Radial_Integral(3, 4.0f, 3.5f + h, Q, jp, d2);
        Hydrogen_Pair_Radial_Integral(3, 4.0f, 3.5f - h, Q, jm, d2);
        EXPECT_NEAR(dj[1], (jp[0] - jm[0]) / (2 * h), 2e-4);
    }
}

// The console capture has to start before the calls, because the messages are printed ahead of the
// stop. The first call has l = n, which no hydrogen-like orbital allows, the second a charge of
// zero, and the third n = 1 in the pair integral.
TEST(OrbitalRadial, InvalidQuantumNumbersAndChargesStopTheRun)
{
    std::array<Real, 2> jl{}, djl{};
    bremtok_test::Console_Capture out;
    EXPECT_THROW(Hydrogen_Radial_Integrals(1, 1, 2, 3.0f, 1.0f, jl, djl), halvane::program::Program_Stop);
    EXPECT_THROW(Hydrogen_Radial_Integrals(3, 1, 2, 0.0f, 1.0f, jl, djl), halvane::program::Program_Stop);
    EXPECT_THROW(Hydrogen_Pair_Radial_Integral(1, 3.0f, 3.0f, 1.0f, jl, djl), halvane::program::Program_Stop);
    const std::string t = out.text();
    EXPECT_NE(t.find("Invalid n in hydrogen-like radial function"), std::string::npos);
    EXPECT_NE(t.find("Zeff smaller or equal zero in hydrogen-like radial function"), std::string::npos);
}

TEST(OrbitalJl, TabulatedIntegralsEqualPeriodictable)
{
    halvane::scattering::Set_Magnetic_Form_Factor_Tables();
    const auto J = Lines_Of('J');
    bremtok_test::Expect_Cases(J, 24, Fixture);
    for (const auto& w : J) {
        Job_Model& m = New_Job_Model();
        // Rows count from 1 and 0 means that the ion was not found, hence the assertion before the
        // row is used.
        const std::size_t r = halvane::scattering::Find_Magnetic_J0_Row(w[1]);
        ASSERT_GT(r, 0u) << w[1];
        auto put = [&](const halvane::scattering::Magnetic_Coeff_Type& row, int first) {
            // Seven coefficients per order, one block after another: j0 in 1 to 7, j2 in 8 to 14,
            // j4 in 15 to 21 and j6 in 22 to 28.
            for (int i = 0; i < 7; ++i) m.Scattering.Form_Coeff(first + i, 1, 1) = row.Coeff[static_cast<std::size_t>(i)];
        };
        put(halvane::scattering::Magnetic_J0_Row(r), 1);
        put(halvane::scattering::Magnetic_J2_Row(r), 8);
        put(halvane::scattering::Magnetic_J4_Row(r), 15);
        // The j6 table covers the ions after the offset and has its own numbering from 1; with an
        // offset of 50, row 53 would be j6 row 3. Other ions keep the block as New_Job_Model left
        // it.
        if (r > halvane::scattering::Magnetic_J6_Row_Offset)
            put(halvane::scattering::Magnetic_J6_Row(r - halvane::scattering::Magnetic_J6_Row_Offset), 22);
        const Real s = F(w[2]);
        std::array<Real, 4> jl{}, djl{};
        Tabulated_Radial_Integrals(1, 1, s * s, jl, djl);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(jl[k], std::stod(w[3 + k]), 2e-4) << w[1] << " s " << s << " k " << 2 * k;
        // The weighted sum on the scattering-length scale, with the derivatives of the refined weights.
        for (int k = 0; k < 4; ++k) m.Atoms.Atom_Par(1, 19 + k) = 1.0f + 0.5f * k;
        m.Atoms.Atom_Par_Number(1, 20) = 7;
        Atom_Derivatives df, dfi;
        // Filled with 9, and fi with 5, to show that the call clears what it does not compute.
        df.fill(9.0f), dfi.fill(9.0f);
        Real f = 0, fi = 5;
        Jl_Form_Factor(1, 1, 1, s * s, f, fi, &df, &dfi);
        EXPECT_NEAR(f, 0.269542f * (jl[0] + 1.5f * jl[1] + 2.0f * jl[2] + 2.5f * jl[3]), 1e-6);
        EXPECT_EQ(fi, 0.0f);
        for (int p = 1; p <= 64; ++p) {
            // f is linear in the weights, so the derivative is the scale times jl[1] whatever the
            // weight; the 1.5 does not enter.
            EXPECT_EQ(df[p - 1], p == 20 ? 0.269542f * jl[1] : 0.0f) << p;
            EXPECT_EQ(dfi[p - 1], 0.0f);
        }
    }
    // Two elements: <j0> and <j2> only.
    std::array<Real, 2> two{}, d2{};
    Tabulated_Radial_Integrals(1, 1, 0.25f, two, d2);
    EXPECT_GT(std::fabs(two[1]), 0.0f);
}

TEST(OrbitalModels, EveryModelEqualsTheTransformOfItsDensity)
{
    const auto M = Lines_Of('M');
    bremtok_test::Expect_Cases(M, 36, Fixture);
    for (const auto& w : M) {
        std::array<Integer, 6> e{};
        // Line layout: word 1 is the model, 2 to 7 the six integers, 8 the s^2, 9 to 11 the
        // direction, 12 and 13 the real and imaginary parts, and from 14 on the parameters for
        // column 19 upwards.
        for (int i = 0; i < 6; ++i) e[static_cast<std::size_t>(i)] = I(w[2 + i]);
        std::vector<float> p;
        for (std::size_t i = 14; i < w.size(); ++i) p.push_back(F(w[i]));
        Model_Atom(w[1], e, p);
        const Result r = Evaluate(F(w[8]), {F(w[9]), F(w[10]), F(w[11])}, false);
        const float tol = 1e-4f * 0.269542f;
        EXPECT_NEAR(r.fr, 0.269542f * F(w[12]), tol) << w[1] << " s2 " << w[8];
        EXPECT_NEAR(r.fi, 0.269542f * F(w[13]), tol) << w[1] << " s2 " << w[8];
    }
}

TEST(OrbitalModels, DerivativesEqualCentralDifferences)
{
    const auto M = Lines_Of('M');
    for (std::size_t c = 1; c < M.size(); c += 4) {  // one scattering vector of each case, s2 > 0
        const auto& w = M[c];
        std::array<Integer, 6> e{};
        for (int i = 0; i < 6; ++i) e[static_cast<std::size_t>(i)] = I(w[2 + i]);
        std::vector<float> p;
        for (std::size_t i = 14; i < w.size(); ++i) p.push_back(F(w[i]));
        const Real s2 = F(w[8]);
        const std::array<Real, 3> u{F(w[9]), F(w[10]), F(w[11])};
        Model_Atom(w[1], e, p);
        const Result r = Evaluate(s2, u);
        // Columns 19 to 50 are stepped through one by one, so the line has to supply all 32
        // parameters.
        for (int k = 19; k <= 50; ++k) {
            const Real v = p[static_cast<std::size_t>(k - 19)];
            // In the orbital models the even columns from 22 to 32 are stepped as phases in
            // degrees, by a fixed half degree. In MULT the same columns hold ordinary parameters.
            // Other steps are 0.5 percent of the value but at least 1e-3: 6 gives 0.03 and 0 gives
            // 1e-3.
            const bool phase = w[1] != "MULT" && k >= 22 && k % 2 == 0 && k <= 32;
            const Real h = phase ? 0.5f : std::max(1e-3f, 5e-3f * std::fabs(v));
            Job().Atoms.Atom_Par(1, k) = v + h;
            const Result a = Evaluate(s2, u, false);
            Job().Atoms.Atom_Par(1, k) = v - h;
            const Result b = Evaluate(s2, u, false);
            // Set back from v and not by adding h, since an evaluation may have stored a phase
            // reduced modulo 360.
            Job().Atoms.Atom_Par(1, k) = v;
            EXPECT_NEAR(r.dr[k - 1], (a.fr - b.fr) / (2 * h), 2e-3f * (1 + std::fabs(r.dr[k - 1]))) << w[1] << " P" << k;
            EXPECT_NEAR(r.di[k - 1], (a.fi - b.fi) / (2 * h), 2e-3f * (1 + std::fabs(r.di[k - 1]))) << w[1] << " P" << k;
        }
    }
}

TEST(OrbitalModels, DzSquaredFollowsTheLegendreExpansion)
{
    // A(20+) alone, Slater radial function: 0.269542 Occ [<j0> - (10/7) <j2> P2 + (18/7) <j4> P4].
    Model_Atom("QUAD", {0, -3, 0, 0, 0, 0}, {0.7f, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0, 5.0f});
    for (Real s2 : {0.0f, 0.05f, 0.2f})
        for (std::array<Real, 3> u : {std::array<Real, 3>{0, 0, 1}, {0.6f, 0, 0.8f}, {0.36f, 0.48f, 0.8f}, {1, 0, 0}}) {
            std::array<Real, 3> jl{}, djl{};
            Slater_Radial_Integrals(3, 4, 5.0f, Scattering_Vector_Length(s2), jl, djl);
            // Only the z component enters, so the two directions with z = 0.8 must agree although
            // their azimuths differ. Along z both P2 and P4 are 1; along x they are -1/2 and 3/8.
            const Real x = u[2], P2 = (3 * x * x - 1) / 2, P4 = (35 * x * x * x * x - 30 * x * x + 3) / 8;
            EXPECT_NEAR(Evaluate(s2, u, false).fr, 0.269542f * 0.7f * (jl[0] - 10.0f / 7 * jl[1] * P2 + 18.0f / 7 * jl[2] * P4),
                        1e-6);
        }
    // The tabulated radial model takes the species' <j_L>: with only <j0> given, the monopole alone.
    Job_Model& m = Model_Atom("QUAD", {0, 1, 0, 0, 0, 0}, {1.0f, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0, 5.0f});
    m.Scattering.Atom_Mag_Species(1, 1) = -2;
    // Coefficients 1 and 2 are the height and decay of one Gaussian and 7 the constant: at s^2 =
    // 0.1 this gives 0.5 exp(-1) + 0.5 = 0.684, times 0.269542 = 0.1843. The higher orders are
    // given no coefficients, so the angular terms drop out.
    m.Scattering.Form_Coeff(1, 2, 1) = 0.5f, m.Scattering.Form_Coeff(2, 2, 1) = 10.0f, m.Scattering.Form_Coeff(7, 2, 1) = 0.5f;
    const Result r = Evaluate(0.1f, {0, 0, 1});
    EXPECT_NEAR(r.fr, 0.269542f * (0.5f * std::exp(-1.0f) + 0.5f), 1e-6);
    EXPECT_EQ(r.dr[28], 0.0f);  // Zeff: no radial parameter
}

TEST(OrbitalModels, EdgeCasesOfTheModelsAndTheSelector)
{
    // Zero norm: the message, zero results.
    Model_Atom("DIPO", {0, -2, 0, 0, 0, 0}, {1.0f, 0, 0, 370.0f, 0, -370.0f, 3.0f});
    {
        bremtok_test::Console_Capture out;
        Result r;
        r.dr.fill(1), r.di.fill(1);
        Multipole_Form_Factor(1, 1, 0.1f, {1, 0, 0}, r.fr, r.fi, &r.dr, &r.di);
        EXPECT_EQ(r.fr, 0.0f);
        for (Real d : r.dr) EXPECT_EQ(d, 0.0f);
        EXPECT_NE(out.text().find(" => Message Error: Zero norm of an orbital, nothing is calculated"), std::string::npos);
    }
    // Phases stored back reduced modulo 360, sign kept.
    EXPECT_EQ(Job().Atoms.Atom_Par(1, 22), 10.0f);
    // The remainder keeps the sign, -370 becoming -10 and not 350, and it is stored although the
    // norm was zero.
    EXPECT_EQ(Job().Atoms.Atom_Par(1, 24), -10.0f);
    Model_Atom("DISP", {2, 2, -1, 0, 0, 0}, {1.0f, 0, 0, 0, 1.0f, 450.0f, 0, 0, 3.0f, 2.0f});
    Evaluate(0.1f, {1, 0, 0});
    EXPECT_EQ(Job().Atoms.Atom_Par(1, 24), 90.0f);
    // Phi(00+) = 90 with A(10+) and A(00+) only: no dipole, fi = 0.
    Model_Atom("DISP", {2, 2, -1, 0, 0, 0}, {1.0f, 0, 0, 0, 1.0f, 0, 1.0f, 90.0f, 3.0f, 2.0f});
    EXPECT_NEAR(Evaluate(0.1f, {0, 0, 1}).fi, 0.0f, 1e-7);
    // s2 = 0: Occ after the scale for every normalised single orbital.
    for (const char* typ : {"DIPO", "QUAD", "HXAP"}) {
        Model_Atom(typ, {0, 5, 0, 0, 0, 0}, {0.6f, 0.3f, 0.2f, 20.0f, 0.5f, 0, 0.4f, 0, 0.1f, 0, 0.2f, 0, 0.3f, 0, 9.0f});
        // The parameter list is long enough for the f model, whose charge is in column 33. The
        // smaller models look for it right after their own amplitude and phase pairs: three pairs
        // put it in column 25, five in column 29.
        Job().Atoms.Atom_Par(1, 2 * (std::string(typ) == "DIPO" ? 3 : std::string(typ) == "QUAD" ? 5 : 7) + 19) = 9.0f;
        // At s^2 = 0 nothing but j0 = 1 is left, and the normalised density gives the occupancy
        // 0.6 whatever the amplitudes and the direction.
        EXPECT_NEAR(Evaluate(0.0f, {0.2f, 0.3f, 0.9f}, false).fr, 0.269542f * 0.6f, 1e-5) << typ;
    }
    // A type of no model: the caller's values, scaled; derivatives cleared.
    Model_Atom("OCTU", {}, {1.0f});
    Result r;
    // For such a type fr and fi are read before they are written, so the caller has to set them.
    r.fr = 2.0f, r.fi = -1.0f;
    r.dr.fill(3);
    Multipole_Form_Factor(1, 1, 0.1f, {1, 0, 0}, r.fr, r.fi, &r.dr, &r.di);
    EXPECT_FLOAT_EQ(r.fr, 2.0f * 0.269542f);
    EXPECT_FLOAT_EQ(r.fi, -0.269542f);
    for (Real d : r.dr) EXPECT_EQ(d, 0.0f);
    // Slots 19 to 32 of unrefined parameters are cleared, slot 33 and above kept.
    Model_Atom("HXAP", {0, -4, 0, 0, 0, 0}, {1.0f, 0.3f, 0.2f, 15.0f, 0.4f, 50.0f, 0.1f, 0, 0.5f, 0, 0.3f, 0, 0.6f, 0, 6.0f},
               false);
    const Result h = Evaluate(0.1f, {0.3f, 0.4f, 0.5f});
    for (int k = 19; k <= 32; ++k) EXPECT_EQ(h.dr[k - 1], 0.0f) << k;
    // The charge in column 33 has no parameter number either, yet its derivative remains, so a
    // nonzero slot must not be taken as a sign of refinement.
    EXPECT_NE(h.dr[32], 0.0f);
    // One array only: the models get neither, and it stays cleared.
    Model_Atom("MULT", {2, 2, 2, 2, 2, 2}, {1.0f, 4.0f, 0, 0, 0.3f, 0.2f, 0.1f, 5.0f});
    Atom_Derivatives only;
    only.fill(4);
    Real fr = 0, fi = 0;
    Multipole_Form_Factor(1, 1, 0.1f, {0, 1, 0}, fr, fi, &only, nullptr);
    for (Real d : only) EXPECT_EQ(d, 0.0f);
    // The nonzero fi shows that the model was evaluated and only its derivatives were left out.
    EXPECT_NE(fi, 0.0f);
    // MULT: A(11+) alone along x equals A(11-) alone along y; a negative exponent drops its term.
    Model_Atom("MULT", {2, 2, 2, 2, 2, 2}, {0, 0, 0, 0, 0, 0, 1.0f, 5.0f});
    const Real fx = Evaluate(0.1f, {1, 0, 0}, false).fi;
    Model_Atom("MULT", {2, 2, 2, 2, 2, 2}, {0, 0, 0, 0, 1.0f, 0, 0, 5.0f});
    EXPECT_FLOAT_EQ(Evaluate(0.1f, {0, 1, 0}, false).fi, fx);
    // Two terms with amplitude 1 each, the second with exponent -4. At s^2 = 0 both would count
    // fully and give twice the scale, so a result of 0.269542 shows that the second is dropped.
    Model_Atom("MULT", {2, 2, 2, 2, 2, 2}, {1.0f, 4.0f, 1.0f, -4.0f});
    EXPECT_NEAR(Evaluate(0.0f, {0, 1, 0}).fr, 0.269542f, 1e-6);
}

}  // namespace
