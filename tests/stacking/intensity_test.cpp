// Layer form factors, the complex solver and the point intensity of stacked crystals, against
// numpy fixtures (closed forms of random stacking, direct sums of explicit sequences).
#include <cmath>
#include <complex>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "stacking/stacking_models.h"
#include "stacking/complex_lu.h"
#include "stacking/form_factors.h"
#include "stacking/intensity.h"
#include "stacking/layer_geometry.h"
#include "stacking/probabilities.h"
#include "stacking/setup.h"

namespace {

namespace st = bremtok::stacking;
using st::Complex;

using bremtok_test::stacking_models::Random_Stacking;
using bremtok_test::stacking_models::Rod_Model;
using bremtok_test::stacking_models::Seq_Model;

std::vector<Complex> Read_Complex(std::istringstream& in, int n)
{
    // The vector starts with zeros and re and im with 0, so a line that runs short gives zeros for
    // the missing numbers and the comparison with the result fails, not the reading.
    std::vector<Complex> v(n);
    for (auto& z : v) {
        double re = 0, im = 0;
        in >> re >> im;
        z = {re, im};
    }
    return v;
}

TEST(StackingIntensity, LuSolvesAsNumpy)
{
    const auto lines = bremtok_test::Fixture_Lines("complex_lu.txt");
    int systems = 0;
    // Each system takes n + 3 lines: the head, n matrix rows, the right-hand side and the
    // solution. The body moves p on, while the loop header only counts the systems.
    for (std::size_t p = 0; p < lines.size(); ++systems) {
        std::istringstream head(lines[p++]);
        std::string word;
        int n = 0, job = 0;
        head >> word >> n >> job;
        ASSERT_EQ(word, "system");
        // The matrix sits by columns in a 20 x 20 field even when n is smaller, so the step
        // between columns is 20 and not n: row 1 of column 2, counted from 0, is element 41.
        std::vector<Complex> a(20 * 20);
        for (int i = 0; i < n; ++i) {
            std::istringstream row(lines[p++]);
            const auto r = Read_Complex(row, n);
            for (int j = 0; j < n; ++j) a[i + j * 20] = r[j];
        }
        std::istringstream bl(lines[p++]), xl(lines[p++]);
        auto b = Read_Complex(bl, n);
        const auto x = Read_Complex(xl, n);
        std::vector<int> pivot(n);
        int info = -1;
        st::LU_FACTOR(a.data(), 20, n, pivot.data(), info);
        ASSERT_EQ(info, 0);
        // Pivots are counted from 1. At the last step no lower row is left to swap with, so the
        // last one is always n itself.
        EXPECT_EQ(pivot[n - 1], n);
        // The solution overwrites the right-hand side, which is why b is compared with x
        // afterwards.
        st::LU_SOLVE(a.data(), 20, n, pivot.data(), b.data(), job);
        // The added 1 makes the bound absolute for solutions near zero and relative for large
        // ones.
        for (int i = 0; i < n; ++i) EXPECT_LT(std::abs(b[i] - x[i]), 1e-9 * (1 + std::abs(x[i]))) << n << " " << i;
    }
    // Without this count a fixture that lost its systems would pass unnoticed.
    EXPECT_EQ(systems, 4);
}

TEST(StackingIntensity, LuReportsLastZeroPivotAndPrefersUpperRowOnTies)
{
    // Column 2 is zero on and below the diagonal at step 2; column 3 then leaves a zero pivot too.
    std::vector<Complex> a(9);
    // Addresses the 3 x 3 matrix by row and column from 1, in the column order that the solver
    // expects.
    auto A = [&](int i, int j) -> Complex& { return a[(i - 1) + (j - 1) * 3]; };
    A(1, 1) = 1.0;
    A(1, 2) = 2.0;
    A(1, 3) = 3.0;
    int pivot[3];
    int info = 0;
    st::LU_FACTOR(a.data(), 3, 3, pivot, info);
    // The factorisation does not stop at the zero pivot of step 2 but goes on and reports the last
    // one it meets. A caller can only rely on info being nonzero.
    EXPECT_EQ(info, 3);
    // |1 + 0i| and |0 + 1i| tie under |Re| + |Im|: the first stays.
    const Complex v[3] = {Complex(0.0, 1.0), Complex(1.0, 0.0), Complex(0.5, 0.5)};
    // The third element, 0.5 + 0.5, ties with the others too. The index counts from 1, so 0 is
    // free to mean an empty vector in the next check.
    EXPECT_EQ(st::CPLX_MAX_INDEX(3, v, 1), 1);
    EXPECT_EQ(st::CPLX_MAX_INDEX(0, v, 1), 0);
    EXPECT_EQ(st::CPLX_MAX_INDEX(1, v, 1), 1);
    std::vector<Complex> one = {Complex(0.0, 0.0)};
    int p1 = 0;
    st::LU_FACTOR(one.data(), 1, 1, &p1, info);
    EXPECT_EQ(info, 1);
    // A negative increment walks from the far end.
    EXPECT_EQ(st::CPLX_DOTC(2, v, -1, v, 1), std::conj(v[1]) * v[0] + std::conj(v[0]) * v[1]);
}

struct Point {
    int h, k;
    double l, I;
};

std::map<std::string, std::vector<Point>> Points()
{
    // Groups the points by the name that starts each line and keeps their order in the file, so
    // one fixture serves several tests.
    std::map<std::string, std::vector<Point>> out;
    for (const auto& line : bremtok_test::Fixture_Lines("stacked_intensity.txt")) {
        std::istringstream in(line);
        std::string model;
        Point p{};
        in >> model >> p.h >> p.k >> p.l >> p.I;
        out[model].push_back(p);
    }
    return out;
}

TEST(StackingIntensity, RandomStackingMatchesClosedForms)
{
    const auto points = Points();
    // Each entry gives the layer probabilities and the number of layers, where 0 means an infinite
    // crystal.
    const std::vector<std::pair<std::string, std::pair<std::vector<double>, float>>> models = {
        {"ht2", {{0.7, 0.3}, 0.0f}},
        {"ht3", {{0.5, 0.3, 0.2}, 0.0f}},
        {"ht2_n10", {{0.7, 0.3}, 10.0f}},
        {"ht2_n1022", {{0.7, 0.3}, 1022.0f}}};
    for (const auto& [name, layers] : models) {
        // Fatal because the lookup that follows throws when the name is absent from the fixture.
        ASSERT_EQ(points.count(name), 1u) << name;
        const auto& cases = bremtok_test::Expect_Cases(points.at(name), 10, name);
        st::Stacking_Model& m = Random_Stacking(layers.first, layers.second);
        for (const auto& p : cases) {
            bool ok = false;
            const double I = st::PNTINT(p.h, p.k, p.l, ok, m);
            EXPECT_TRUE(ok);
            EXPECT_NEAR(I, p.I, 1e-9 * (1 + std::fabs(p.I))) << name << " " << p.h << " " << p.k << " " << p.l;
        }
    }
    // The 00 rod at a whole l: every phase 1, I = (1 + p)/(1 - p).
    st::Stacking_Model& m = Random_Stacking({0.7, 0.3}, 0.0f);
    bool ok = false;
    // A damping of p = 0.999 per layer keeps the endless sum finite: 1.999 / 0.001 = 1999.
    EXPECT_NEAR(st::PNTINT(0, 0, 3.0, ok, m), 1999.0, 1e-8);
}

TEST(StackingIntensity, ExplicitSequenceMatchesDirectSum)
{
    const auto points = Points();
    const auto& cases = bremtok_test::Expect_Cases(points.at("seq"), 5, "seq");
    st::Stacking_Model& m = Seq_Model(st::X_RAY);
    // A sequence made of one layer type has a way of its own, tested in SequenceOfOneLayerType.
    // This check makes sure that the general sum is the one compared here.
    ASSERT_FALSE(m.same_layer_sequence);
    for (const auto& p : cases) {
        bool ok = false;
        const double I = st::PNTINT(p.h, p.k, p.l, ok, m);
        EXPECT_TRUE(ok);
        EXPECT_NEAR(I, p.I, 1e-9 * (1 + std::fabs(p.I))) << p.h << " " << p.k << " " << p.l;
    }
}

TEST(StackingIntensity, FormFactorsMatchAtomSums)
{
    int seen = 0;
    for (const auto& line : bremtok_test::Fixture_Lines("form_factors.txt")) {
        std::istringstream in(line);
        std::string word;
        int rad = 0, h = 0, k = 0;
        double l = 0;
        in >> word >> rad >> h >> k >> l;
        const auto want = Read_Complex(in, 3);
        st::Stacking_Model& m = Seq_Model(rad);
        // Layer 1 mixes temperature factors and layer 2 has a single one, so both ways of applying
        // them are compared with the fixture.
        ASSERT_FALSE(m.uniform_dw(1));
        ASSERT_TRUE(m.uniform_dw(2));
        // CALC_FORM_FACTORS receives only Q2 and l, so the part of the atom phases that depends on
        // h and k must be set for this rod beforehand.
        st::SET_ATOM_PHASES(h, k, m);
        // The squared length of the scattering vector; d0 is the whole factor of the mixed term h
        // k, so no extra 2 appears.
        const double Q2 = h * h * m.a0 + h * k * m.d0 + k * k * m.b0 + l * l * m.c0;
        Complex f[st::MAX_L];
        st::CALC_FORM_FACTORS(f, Q2, l, m);
        for (int i = 0; i < 3; ++i)
            EXPECT_LT(std::abs(f[i] - want[i]), 1e-9 * (1 + std::abs(want[i]))) << line << " layer " << i + 1;
        // Exact zero and not a small number: the atoms come in pairs at r and -r, whose sine terms
        // cancel, so only the cosine sum is kept.
        EXPECT_EQ(f[1].imag(), 0.0);  // centrosymmetric
        EXPECT_EQ(f[0], f[2]);        // equivalent layers
        ++seen;
    }
    // Makes sure that all eight lines of the fixture were compared.
    EXPECT_EQ(seen, 8);
}
}  // namespace

namespace {

TEST(StackingIntensity, SingularSystemReportsEveryLevel)
{
    // Two layers each followed only by itself, no damping: T - I vanishes at the origin.
    for (const float l_cnt : {0.0f, 5.0f}) {
        st::Stacking_Model& m = Random_Stacking({0.5, 0.5}, l_cnt);
        // The model is already set up, so everything derived from the probabilities is changed by
        // hand with them: the flags for possible steps and the pair factors, whose value of 1
        // takes the damping away. At 0 0 0 every phase is 1, so T equals the unit matrix.
        m.alpha_ij(2, 1) = m.alpha_ij(1, 2) = 0.0;
        m.alpha_ij(1, 1) = m.alpha_ij(2, 2) = 1.0;
        m.can_stack(2, 1) = m.can_stack(1, 2) = false;
        m.pair_factor(1, 1) = m.pair_factor(2, 2) = 1.0;
        bremtok_test::Console_Capture console;
        bool ok = true;
        // A failure gives an intensity of 0 as well as ok = false, so only the flag tells it from
        // a real zero.
        EXPECT_EQ(st::PNTINT(0, 0, 0.0, ok, m), 0.0);
        EXPECT_FALSE(ok);
        const std::string point = " h =   0 k =   0 l =   0.0000    \n"
                                  "     f( 1) = (  1.0000    ,  0.0000    )\n"
                                  "     f( 2) = (  1.0000    ,  0.0000    )\n";
        std::string want = " GET_S: Solving for sequence produces a singular matrix.\n" + point;
        // A crystal with a finite number of layers needs a second solve, which fails on the same
        // matrix and prints the point again.
        if (l_cnt != 0.0f) want += " GET_S2:Solving for sequence produces a singular matrix.\n" + point;
        want += " ERROR returned from INTENS in subroutine PNTINT\n h,k,l =   0,  0,  0.0000    \n";
        EXPECT_EQ(console.text(), want) << l_cnt;
    }
}

TEST(StackingIntensity, PairFactorsAgreeWithTheCommonFactor)
{
    // One set of uncertainty factors on every pair, through the common factor and through the
    // per-pair factors: the same matrix, so the same intensity.
    for (const auto& [h, k, l] : std::vector<std::tuple<int, int, double>>{{1, 1, 0.3}, {2, -1, 1.7}, {-1, 2, 0.55}}) {
        double I[2] = {0, 0};
        for (int path = 0; path < 2; ++path) {
            st::Stacking_Model& m = Random_Stacking({0.7, 0.3}, 0.0f);
            for (int i = 1; i <= 2; ++i)
                for (int j = 1; j <= 2; ++j) {
                    m.C11(j, i) = 0.03, m.C22(j, i) = 0.02, m.C33(j, i) = 0.05;
                    m.C12(j, i) = 0.015, m.C13(j, i) = 0.01, m.C23(j, i) = 0.02;
                }
            bool ok = true;
            {
                // Swallows what OPTIMZ prints; the braces end the capture before the intensity is
                // taken.
                bremtok_test::Console_Capture console;
                // The uncertainty factors were changed after the model was built, so the set-up
                // runs again and finds that they are alike on every pair.
                st::OPTIMZ("job", ok, m);
            }
            ASSERT_TRUE(ok);
            ASSERT_TRUE(m.same_fault_factors);
            // Clearing the flag by hand sends the same model through the factors per pair. Both
            // runs rebuild the model, so nothing carries over from the first.
            if (path == 1) m.same_fault_factors = false;
            I[path] = st::PNTINT(h, k, l, ok, m);
            EXPECT_TRUE(ok);
        }
        EXPECT_NEAR(I[0], I[1], 1e-12 * I[0]) << h << " " << k << " " << l;
    }
}

TEST(StackingIntensity, SequenceOfOneLayerType)
{
    // One neutron atom of b 1 per layer: |f| = 1, phase step phi = 2 pi (h/3 + 2k/3 + l).
    st::Stacking_Model& m = Seq_Model(st::NEUTRON);
    // Cuts the model down to one layer with one atom at the origin, without thermal damping and
    // with full occupancy, so that the form factor is exactly 1 and only the stacking phases
    // count.
    m.n_layers = m.n_unique_layers = 1;
    m.n_layer_atoms(1) = 1;
    m.atom_pos(1, 1, 1) = m.atom_pos(2, 1, 1) = m.atom_pos(3, 1, 1) = 0.0;
    m.atom_dw(1, 1) = 0.0;
    m.atom_occ(1, 1) = 1.0;
    m.atom_type(1, 1) = 1;
    m.neutron_b(1) = 1.0;
    m.layer_symmetry(1) = st::NONE;
    m.stack_vec(1, 1, 1) = 1.0 / 3.0;
    m.stack_vec(2, 1, 1) = 2.0 / 3.0;
    m.stack_vec(3, 1, 1) = 1.0;
    // Set by hand because no set-up runs after these changes; it must agree with the l_seq filled
    // in next.
    m.same_layer_sequence = true;
    for (int q = 1; q <= 12; ++q) m.l_seq(q) = 1;
    m.l_cnt = 12.0f;
    bool ok = false;
    for (const double l : {0.0, 0.21, 0.5, 1.0}) {
        const double phi = 2 * st::PI * (1.0 / 3.0 + l);
        // The 1e9 is no intensity but a mark for whole l, which sends the point to the 1 1 check
        // below. Otherwise this is the squared sum of 12 phases divided by 12: at l = 0.5 phi is
        // 5/3 pi and 12 phi is 20 pi, so it vanishes.
        const double want = l == 0.0 || l == 1.0 ? 1e9 : (1 - std::cos(12 * phi)) / (12 * (1 - std::cos(phi)));
        if (want < 1e9) {
            EXPECT_NEAR(st::PNTINT(1, 0, l, ok, m), want, 1e-12) << l;
        }
        // 0 1: phi = 2 pi (2/3 + l) is never whole at these l; 1 1: whole at whole l, N |f|^2.
        if (want == 1e9) {
            // All 12 phases are 1 here, so the result is 12 x 12 / 12 = 12, at a point where the
            // fraction above would be 0 / 0.
            EXPECT_NEAR(st::PNTINT(1, 1, l, ok, m), 12.0, 1e-12) << l;
        }
        EXPECT_TRUE(ok);
    }
    m.l_cnt = 1.0f;
    // A single layer has nothing to interfere with, so |f|^2 = 1 is left whatever l is.
    EXPECT_NEAR(st::PNTINT(1, 0, 0.21, ok, m), 1.0, 1e-15);
}

}  // namespace

namespace {

TEST(StackingIntensity, CentrosymmetricLayersTakeRealParts)
{
    // The seq model's centrosymmetric layer alone, stacked at random: the real-part sum and
    // the complex sum agree, finite and infinite.
    for (const float l_cnt : {0.0f, 7.0f}) {
        st::Stacking_Model& m = Seq_Model(st::NEUTRON);
        m.n_layers = m.n_unique_layers = 1;
        m.fund_layer(1) = 1;
        m.layer_symmetry(1) = st::CENTROSYMMETRIC;
        m.neutron_b(1) = 0.66;
        m.neutron_b(2) = -0.37;
        // Turns the explicit sequence of the seq model into random stacking. The infinite flag and
        // the layer count must agree: 0 goes with infinite, 7 with finite.
        m.recursive_stacking = true;
        m.explicit_sequence = false;
        m.infinite_stacking = l_cnt == 0.0f;
        m.l_cnt = l_cnt;
        bool ok = true;
        {
            bremtok_test::Console_Capture console;
            // The set-up runs again because flags such as all_centrosymmetric are derived from the
            // layers, which have just changed.
            st::OPTIMZ("job", ok, m);
        }
        ASSERT_TRUE(ok);
        ASSERT_TRUE(m.all_centrosymmetric);
        for (const double l : {0.13, 0.5, 1.8}) {
            const double I_real = st::PNTINT(2, -1, l, ok, m);
            // Clearing the flag makes the same point go through the complex sum. It is put back
            // afterwards so that the next l starts with the real sum again.
            m.all_centrosymmetric = false;
            const double I_complex = st::PNTINT(2, -1, l, ok, m);
            m.all_centrosymmetric = true;
            EXPECT_NEAR(I_real, I_complex, 1e-12 * std::fabs(I_complex)) << l;
            // Two zeros would agree as well, so the intensity must also be positive.
            EXPECT_GT(I_real, 0.0);
        }
    }
}

}  // namespace

namespace {

TEST(StackingIntensity, RodsOfFiniteCrystalsAsPyxrd)
{
    // 00l of the seq model's first layer types stacked at random; the step to layer j is its
    // thickness. The peer agrees up to one scale (its absolute scale of unit layers).
    int seen = 0;
    double scale = 0.0;
    for (const auto& line : bremtok_test::Fixture_Lines("pyxrd_00l.txt")) {
        std::istringstream in(line);
        std::string word;
        int n = 0, N = 0;
        double l = 0, want = 0;
        in >> word >> n >> N >> l >> want;
        st::Stacking_Model& m = Rod_Model(n, N);
        // INTENS is called directly here, so the test takes over the preparation: atom phases and
        // stacking matrix for the 0 0 rod first, then the form factors at this l.
        st::SET_ATOM_PHASES(0, 0, m);
        st::SET_HK_MATRIX(0, 0, m);
        Complex f[st::MAX_L];
        // On the 0 0 rod the terms with h and k vanish, so Q2 is just l * l * c0.
        st::CALC_FORM_FACTORS(f, l * l * m.c0, l, m);
        bool ok = false;
        const double I = st::INTENS(f, 0, 0, l, ok, m);
        ASSERT_TRUE(ok);
        // The first line fixes the scale and passes by construction. The other 23 must then fit
        // with the same number, so relative intensities across points and models are what is
        // tested.
        if (scale == 0.0) scale = want / I;
        EXPECT_NEAR(I * scale, want, 1e-9 * std::fabs(want)) << line;
        ++seen;
    }
    EXPECT_EQ(seen, 24);
}

}  // namespace

namespace {

TEST(StackingIntensity, PointsInLanesAreThePointsOneByOne)
{
    // 21 points: one block of sixteen and a part block; form factors that vary from point to point.
    constexpr int count = 21;
    double l[count];
    Complex f[count][st::MAX_L];
    for (int q = 0; q < count; ++q) {
        // The points run from 0.05 to 2.31 without touching a whole l, where an undamped phase
        // would be 1.
        l[q] = 0.05 + 0.113 * q;
        for (int i = 0; i < st::MAX_L; ++i) f[q][i] = Complex(1.0 + 0.1 * q - 0.3 * i, 0.02 * q * (i + 1));
    }
    for (const auto& [name, served] : bremtok_test::stacking_models::LANE_MODELS) {
        st::Stacking_Model& m = bremtok_test::stacking_models::Lane_Model_Of(name);
        // The real-part sum of centrosymmetric layers has no use for imaginary parts, so the
        // made-up form factors are reduced to what such layers can have.
        if (m.all_centrosymmetric)
            for (auto& row : f)
                for (auto& z : row) z = z.real();
        for (const auto& [h, k] : std::vector<std::pair<int, int>>{{1, 0}, {2, -1}, {0, 0}}) {
            // Phases and matrix belong to one rod, so both are set anew for each h and k before
            // the points along it are computed.
            st::SET_ATOM_PHASES(h, k, m);
            st::SET_HK_MATRIX(h, k, m);
            double lanes[count];
            // Cleared before each call, so that the count covers this block of points alone: 21
            // when the lanes serve the model and 0 when they decline it.
            st::call_counts = {};
            bremtok_test::Console_Capture console;
            ASSERT_EQ(st::INTENS_POINTS(f, h, k, l, count, lanes, m), served) << name;
            EXPECT_EQ(st::call_counts.intens, served ? count : 0) << name;
            EXPECT_EQ(console.text(), "") << name;
            // A model that the lanes decline has no results in the array, so there is nothing to
            // compare.
            if (!served) continue;
            for (int q = 0; q < count; ++q) {
                bool ok = false;
                // Exact equality: the lanes must do the same operations in the same order as
                // INTENS, and a reordered sum could already differ in the last bit.
                EXPECT_EQ(lanes[q], st::INTENS(f[q], h, k, l[q], ok, m)) << name << " " << h << " " << k << " " << l[q];
                EXPECT_TRUE(ok);
            }
        }
    }
    // A singular system anywhere leaves every point to the calls one by one, which report it.
    st::Stacking_Model& m = Random_Stacking({0.5, 0.5}, 0.0f);
    m.alpha_ij(2, 1) = m.alpha_ij(1, 2) = 0.0;
    m.alpha_ij(1, 1) = m.alpha_ij(2, 2) = 1.0;
    m.can_stack(2, 1) = m.can_stack(1, 2) = false;
    m.pair_factor(1, 1) = m.pair_factor(2, 2) = 1.0;
    // The matrix is built from the probabilities and factors, so it has to be set after they are
    // changed.
    st::SET_HK_MATRIX(0, 0, m);
    // Point 17 lies in the part block behind the first sixteen. At l = 0 its phases are 1 and the
    // matrix is singular, while no other l of the list is whole, so one bad point is enough to
    // decline the lot.
    l[17] = 0.0;
    double lanes[count];
    bremtok_test::Console_Capture console;
    EXPECT_FALSE(st::INTENS_POINTS(f, 0, 0, l, count, lanes, m));
    // The block routine stays silent about the singular point; a message here would appear a
    // second time when the caller repeats the points one by one.
    EXPECT_EQ(console.text(), "");
}

}  // namespace
