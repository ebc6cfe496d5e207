// Derivatives of one reflection's F^2 by the refined atom parameters against central differences
// of F^2 summed in double precision over every operator of the group (multipliers 1, -1, 2, 1/2).
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annealing/sf_models.h"
#include "common/space_groups.h"
#include "halvane/annealing/structure_factors/hkl_structure_factor.h"
#include "halvane/annealing/structure_factors/scatterer_factors.h"
#include "halvane/crystal/atom_list.h"
#include "common/case_names.h"

namespace {

using namespace halvane::sfac;
using halvane::atoms::Atom_List_Type;
using halvane::atoms::Atom_Type;

// Highest refinement code used in Coded_Atoms. Derivative vectors have this length and code c sits
// at index c - 1, so an atom given a code above 10 needs this raised as well.
constexpr int Num_Codes = 10;

// Atom 1 at x, 2x, -z' with Biso and Occ refined; atom 2 anisotropic with b12 = b11 / 2, b13 and
// b23 by multipliers -1 and 2, and its x refined.
Atom_List_Type Coded_Atoms()
{
    Atom_List_Type l;
    Atom_Type a;
    a.Label = "Fe1";
    a.Chem_Symbol = "Fe";
    a.Sfac_Symbol = "Fe";
    a.X = {0.1234f, 0.2468f, 0.3456f};
    a.X_Codes = {1, 1, 2};
    // Multipliers tie coordinates that share a code: moving code 1 by d moves x by d and y by 2d,
    // so y = 2x, true of the start values, stays true. Code 2 moves z the opposite way.
    a.X_Mult = {1.0f, 2.0f, -1.0f};
    a.Biso = 0.6f;
    a.Biso_Code = 3;
    a.Biso_Mult = 1.0f;
    a.Occ = 0.9f;
    a.Occ_Code = 4;
    a.Occ_Mult = 0.5f;
    Atom_Type b;
    b.Label = "O1";
    b.Chem_Symbol = "O";
    b.Sfac_Symbol = "O";
    b.X = {0.4321f, 0.0678f, 0.7765f};
    // Code 0 marks a quantity that is not refined. The test runs its codes from 1, so Moved never
    // matches it.
    b.X_Codes = {10, 0, 0};
    b.X_Mult = {1.0f, 0.0f, 0.0f};
    b.Occ = 1.0f;
    // F_Double applies this isotropic factor and the tensor below together, so the second atom
    // tests the product of both.
    b.Biso = 0.3f;
    b.Thermal_Kind = "aniso";
    b.U = {0.011f, 0.008f, 0.006f, 0.0055f, 0.0012f, -0.0009f};
    // Order 11, 22, 33, 12, 13, 23, as F_Double reads them. Code 5 appears twice, with multipliers
    // 1 and 0.5, so its derivative has to gather two contributions.
    b.U_Codes = {5, 6, 7, 5, 8, 9};
    b.U_Mult = {1.0f, 1.0f, 1.0f, 0.5f, -1.0f, 2.0f};
    l.Atoms = {a, b};
    l.Num_Atoms = 2;
    return l;
}

// Every quantity of code c moved by its multiplier times d.
Atom_List_Type Moved(Atom_List_Type l, int c, double d)
{
    // The list is a copy, so the caller's atoms stay as they were. Every match moves, not just the
    // first, which makes the difference quotient a total derivative by the code.
    for (Atom_Type& a : l.Atoms) {
        for (int k = 0; k < 3; ++k)
            if (a.X_Codes[k] == c) a.X[k] += static_cast<float>(a.X_Mult[k] * d);
        if (a.Biso_Code == c) a.Biso += static_cast<float>(a.Biso_Mult * d);
        if (a.Occ_Code == c) a.Occ += static_cast<float>(a.Occ_Mult * d);
        for (int k = 0; k < 6; ++k)
            if (a.U_Codes[k] == c) a.U[k] += static_cast<float>(a.U_Mult[k] * d);
    }
    return l;
}

// F(h) in double over all operators, with the module's species factors, f' and f'' (unscaled).
std::complex<double> F_Double(const Atom_List_Type& l, const halvane::symmetry::Space_Group_Type& g, const std::array<int, 3>& h,
                              double s2)
{
    std::complex<double> f = 0;
    for (int j = 0; j < l.Num_Atoms; ++j) {
        const Atom_Type& a = l.Atoms[j];
        // Species and dispersion come from the module's shared tables, numbered from 1, so
        // Setup_Scattering_Factors must have run for a list with the same atoms in the same order.
        const int u = Atom_Species(j + 1);
        double f0 = Xray_C(u);
        for (int q = 1; q <= 4; ++q) f0 += Xray_A(q, u) * std::exp(-double(Xray_B(q, u)) * s2);
        const std::complex<double> fac(f0 + AFP(j + 1), AFPP(j + 1));
        const double t = a.Occ * std::exp(-double(a.Biso) * s2);
        for (int o = 0; o < g.Multiplicity; ++o) {
            const auto& op = g.Ops[o];
            double hr[3] = {0, 0, 0}, arg = 0;
            for (int c = 0; c < 3; ++c) {
                // The operator is moved from the atom to the index: h.(Rx + t) = (hR).x + h.t. The
                // translation therefore goes with the original h, while the coordinates and the
                // tensor below take the rotated one.
                for (int r = 0; r < 3; ++r) hr[c] += h[r] * op.Rot[r][c];
                arg += hr[c] * a.X[c] + h[c] * double(op.Tr[c]);
            }
            double tani = 1;
            // The six values are used as dimensionless coefficients of the index products, so
            // neither s2 nor the cell enters. Each off-diagonal term counts twice because the
            // tensor is symmetric.
            if (a.Thermal_Kind.value == "aniso")
                tani = std::exp(-(a.U[0] * hr[0] * hr[0] + a.U[1] * hr[1] * hr[1] + a.U[2] * hr[2] * hr[2] +
                                  2 * a.U[3] * hr[0] * hr[1] + 2 * a.U[4] * hr[0] * hr[2] + 2 * a.U[5] * hr[1] * hr[2]));
            f += t * tani * fac * std::polar(1.0, 2 * M_PI * arg);
        }
    }
    return f;
}

// Powder mode averages F^2 over h and -h. The two differ when the group has no centre and f'' is
// not zero, so a single-crystal value would not do as its reference.
double F2_Double(bool powder, const Atom_List_Type& l, const halvane::symmetry::Space_Group_Type& g,
                 const std::array<int, 3>& h, double s2)
{
    const double plus = std::norm(F_Double(l, g, h, s2));
    if (!powder) return plus;
    return 0.5 * (plus + std::norm(F_Double(l, g, {-h[0], -h[1], -h[2]}, s2)));
}

struct Derivative_Case {
    const char* group;
    const char* mode;
};

class HklDerivatives : public ::testing::TestWithParam<Derivative_Case> {};

TEST_P(HklDerivatives, MatchCentralDifferencesWithWholeMultipliers)
{
    const auto g = bremtok_test::Group(GetParam().group);
    const bool powder = GetParam().mode[0] == 'P';
    const Atom_List_Type atoms = Coded_Atoms();
    // One set-up serves all the moved copies too: they change positions, occupancies and
    // displacements, but no symbols.
    Setup_Scattering_Factors(atoms, "XRA", 1.54059f);
    ASSERT_FALSE(SFac_Error);
    const std::array<std::array<int, 3>, 4> hkls{{{1, 1, 3}, {2, 0, 1}, {3, 1, -2}, {0, 2, 5}}};  // none absent in C
    for (const auto& h : hkls) {
        // No cell is involved. Both calculations take s2 as an argument, so a made-up value serves
        // as long as they share it: 1 1 3 gives 0.02 * 11 = 0.22.
        const double s2 = 0.02 * (h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
        float f2 = 0;
        std::vector<float> d(Num_Codes, 1.0f);  // added to, never cleared
        Calc_Hkl_Structure_Factor(GetParam().mode, "X", {h[0], h[1], h[2]}, static_cast<float>(s2), atoms, g, f2, d);
        const double ref = F2_Double(powder, atoms, g, h, s2);
        // The additive term decides where F^2 vanishes: in C 1 2/c 1 the glide cancels 2 0 1,
        // because k = 0 and l is odd.
        EXPECT_NEAR(f2, ref, 1e-4 * ref + 1e-3) << GetParam().group;
        double top = 0;
        std::vector<double> num(Num_Codes);
        for (int c = 1; c <= Num_Codes; ++c) {
            // Atoms hold floats, spaced about 6e-8 near 0.6, so a Biso step of 1e-5 would lose up
            // to some 0.3 % to rounding. A step of 1e-3 loses a hundredth of that, and exp(-B s2)
            // is smooth enough to bear it.
            const double step = c == 3 ? 1e-3 : 1e-5;
            num[c - 1] = (F2_Double(powder, Moved(atoms, c, step), g, h, s2) -
                          F2_Double(powder, Moved(atoms, c, -step), g, h, s2)) / (2 * step);
            top = std::max(top, std::fabs(num[c - 1]));
        }
        // Subtracts the 1 each element started from. The tolerance scales with the largest
        // derivative of the reflection, since a small one may be a difference of large terms.
        for (int c = 1; c <= Num_Codes; ++c)
            EXPECT_NEAR(d[c - 1] - 1.0f, num[c - 1], 2e-3 * top + 1e-3)
                << GetParam().group << " " << GetParam().mode << " code " << c << " hkl " << h[0] << h[1] << h[2];
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, HklDerivatives,
                         ::testing::Values(Derivative_Case{"P 21 21 21", "P"}, Derivative_Case{"P 21 21 21", "S"},
                                           Derivative_Case{"P -1", "P"}, Derivative_Case{"P -1", "S"},
                                           Derivative_Case{"P 4/n:1", "P"}, Derivative_Case{"C 1 2/c 1", "S"}),
                         [](const ::testing::TestParamInfo<Derivative_Case>& i) {
                             return bremtok_test::Case_Name(std::string(i.param.group) + " mode " + i.param.mode);
                         });

TEST(HklStructureFactor, OneAtomInPMinusOneGivesFourFSquaredEverywhere)
{
    // The inverted pair at +-x: F = 2 f cos(2 pi h.x), real; sine sums left over would give
    // |F|^2 = 4 f^2 for every h.
    Atom_List_Type l = bremtok_test::sf::List({bremtok_test::sf::Atom("Fe1", "Fe", "Fe", {0.1f, 0.2f, 0.3f})});
    Species_Scattering_Type table;
    bool ok = false;
    std::string message;
    Set_Scattering_Species(l, table, ok, message);
    ASSERT_TRUE(ok) << message;
    const auto g = bremtok_test::Group("P -1");
    // The cosine law holds for any real h, so a fractional index is tried too. With s2 = 0 every
    // exponential is 1 and f0 is c plus the four a. For 1 2 3, h.x = 1.4 and the cosine is -0.809.
    for (const halvane::math3d::Vec3_SP h : {halvane::math3d::Vec3_SP{1, 0, 0}, {1, 2, 3}, {0.5f, 0.25f, 0}}) {
        std::complex<float> fn, fx, fe;
        Calc_Species_Structure_Factors(h, 0.0f, l, g, table, fn, fx, fe);
        const double c = std::cos(2 * M_PI * (0.1 * h[0] + 0.2 * h[1] + 0.3 * h[2]));
        const double f0 = table.Xray[0].c + table.Xray[0].a[0] + table.Xray[0].a[1] + table.Xray[0].a[2] + table.Xray[0].a[3];
        EXPECT_NEAR(fn.real(), 2 * table.Br[0] * c, 1e-5);
        EXPECT_NEAR(fx.real(), 2 * f0 * c, 1e-4);
        EXPECT_FLOAT_EQ(fn.imag(), 0.0f);
        EXPECT_FLOAT_EQ(fx.imag(), 0.0f);
    }
}

TEST(HklStructureFactor, UnknownRadiationGivesZeroAndAnError)
{
    const Atom_List_Type atoms = Coded_Atoms();
    Setup_Scattering_Factors(atoms, "XRA", 1.54059f);
    // Start values that no correct result has, so outputs left untouched would fail the checks for
    // zero.
    float f2 = -1;
    std::complex<float> f(7, 7);
    Calc_Hkl_Structure_Factor("P", "Q", {1, 1, 1}, 0.05f, atoms, bremtok_test::Group("P 1"), f2, std::nullopt, &f);
    EXPECT_TRUE(SFac_Error);
    EXPECT_EQ(SFac_Error_Message.trimmed(), "Unknown radiation \"Q\": structure factor set to zero");
    EXPECT_EQ(f2, 0.0f);
    EXPECT_EQ(f, std::complex<float>(0, 0));
}

TEST(HklStructureFactor, ElectronsAtZeroAngleTakeTheNeutralLimit)
{
    const Atom_List_Type l = bremtok_test::sf::List({bremtok_test::sf::Atom("O1", "O", "O")});
    Setup_Scattering_Factors(l, "ELE");
    float f2 = 0;
    Calc_Hkl_Structure_Factor("S", "E", {0, 0, 0}, 0.0f, l, bremtok_test::Group("P 1"), f2);
    float ab = 0;
    // For a neutral atom Z - f(s) goes to zero with s^2, and the quotient would be 0/0 here. As 1
    // - exp(-b s^2) tends to b s^2, its limit is the sum of a * b.
    for (int q = 1; q <= 4; ++q) ab += Xray_A(q, 1) * Xray_B(q, 1);
    EXPECT_FLOAT_EQ(std::sqrt(f2), 0.023934f * ab);
}

}  // namespace
