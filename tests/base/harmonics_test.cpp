// Spherical harmonics and radial transforms: values against scipy, orthonormality by quadrature,
// cubic-group invariance of the cubic harmonics, the density tables, Bessel functions and Slater transforms.
#include "halvane/base/harmonics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "common/capture.h"
#include "common/fixture_lines.h"

namespace h = halvane::harmonics;
using V3 = std::array<float, 3>;

namespace {

constexpr double Pi = 3.14159265358979323846;

using bremtok_test::Fixture_Numbers;

// Angles are in degrees, with theta measured from the z axis. The products are formed in double
// and narrowed once, so the vector has unit length only to float precision.
V3 Direction(double theta_deg, double phi_deg)
{
    const double t = theta_deg * Pi / 180.0, p = phi_deg * Pi / 180.0;
    return {static_cast<float>(std::sin(t) * std::cos(p)), static_cast<float>(std::sin(t) * std::sin(p)),
            static_cast<float>(std::cos(t))};
}

// Product rule on the sphere: 48-point Gauss-Legendre in cos(theta) times 96 equal steps in phi,
// exact for the products of harmonics up to order 47.
struct Sphere_Rule {
    std::vector<V3> points;
    std::vector<double> weights;
};

// The rule is built on the first call and shared by reference afterwards, so the fixture is read
// once. It holds 48 * 96 = 4608 points, and points[k] belongs to weights[k].
const Sphere_Rule& Rule()
{
    static const Sphere_Rule rule = [] {
        Sphere_Rule r;
        const int nphi = 96;
        for (const auto& xw : Fixture_Numbers("harmonics_gauss48.txt", 48)) {
            const double z = xw[0], s = std::sqrt(1.0 - z * z);
            for (int k = 0; k < nphi; ++k) {
                const double phi = 2.0 * Pi * k / nphi;
                r.points.push_back({static_cast<float>(s * std::cos(phi)), static_cast<float>(s * std::sin(phi)),
                                    static_cast<float>(z)});
                // The Gauss weights over [-1, 1] sum to 2 and the 96 phi steps sum to 2 pi, so the
                // weights add up to 4 pi, the area of the unit sphere.
                r.weights.push_back(xw[1] * 2.0 * Pi / nphi);
            }
        }
        return r;
    }();
    return rule;
}

// Max |G - I| of the Gram matrix of the functions sampled on the rule.
double Gram_Defect(const std::vector<std::vector<float>>& f)
{
    // Each inner vector of f must hold one value per point of Rule(), in the same order, because
    // the sum indexes both with k. The Gram matrix is symmetric, so b starts at a.
    const Sphere_Rule& r = Rule();
    double worst = 0.0;
    for (std::size_t a = 0; a < f.size(); ++a)
        for (std::size_t b = a; b < f.size(); ++b) {
            double s = 0.0;
            for (std::size_t k = 0; k < r.points.size(); ++k) s += r.weights[k] * f[a][k] * f[b][k];
            worst = std::max(worst, std::fabs(s - (a == b ? 1.0 : 0.0)));
        }
    return worst;
}

// The 48 signed permutation matrices of the cube, with the sign of their permutation and the
// number of minus signs, from which each cubic point group is picked.
struct Cubic_Op {
    // perm[i] is the input coordinate that lands in output i, and sign[i] is applied after the
    // move. With perm {1, 2, 0} and sign {-1, 1, 1}, (x, y, z) becomes (-y, z, x).
    int perm[3];
    int sign[3];
    bool even_perm;
    int minus;
    V3 apply(const V3& v) const
    {
        return {sign[0] * v[perm[0]], sign[1] * v[perm[1]], sign[2] * v[perm[2]]};
    }
};

std::vector<Cubic_Op> Cubic_Ops()
{
    std::vector<Cubic_Op> ops;
    // The order of the rows matters: the first three are the cyclic, even permutations and the
    // last three are single swaps, which are odd. The test p < 3 below relies on it.
    const int perms[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {1, 0, 2}, {0, 2, 1}, {2, 1, 0}};
    for (int p = 0; p < 6; ++p)
        for (int s = 0; s < 8; ++s) {
            Cubic_Op op{};
            int minus = 0;
            for (int i = 0; i < 3; ++i) {
                op.perm[i] = perms[p][i];
                // Bit i of s turns coordinate i negative. For s = 5 the bits 0 and 2 are set,
                // giving signs (-1, 1, -1) and minus = 2.
                op.sign[i] = (s >> i) & 1 ? -1 : 1;
                minus += (s >> i) & 1;
            }
            op.even_perm = p < 3;
            op.minus = minus;
            ops.push_back(op);
        }
    return ops;
}

bool In_Group(const std::string& group, const Cubic_Op& op)
{
    // The determinant is the sign of the permutation times -1 for each minus sign. It is +1 when
    // both are even or both are odd: swapping x and y with one minus sign gives (-1) * (-1) = 1, a
    // proper rotation.
    const bool det_plus = op.even_perm == (op.minus % 2 == 0);
    // Three even permutations with four even sign patterns give 12 operations. The next three
    // groups each double that to 24, and the fallthrough accepts all 48, also for a name that is
    // not listed here.
    if (group == "23") return op.even_perm && op.minus % 2 == 0;
    if (group == "m3") return op.even_perm;
    if (group == "432") return det_plus;
    if (group == "-43m") return op.minus % 2 == 0;
    return true;  // m3m
}

}  // namespace

TEST(Harmonics, LegendreAgainstScipy)
{
    const auto rows = Fixture_Numbers("harmonics_legendre.txt", 819);
    // scale of each (l, m): the largest |P| over the sampled x, so that zeros compare absolutely
    std::vector<double> scale(13 * 13, 0.0);
    // The slot is l * 13 + m, so l and m must both stay below 13. This pass has to finish before
    // the comparison, since a row may need a maximum that comes from a later row.
    for (const auto& w : rows) scale[w[0] * 13 + w[1]] = std::max(scale[w[0] * 13 + w[1]], std::fabs(w[3]));
    for (const auto& w : rows) {
        const int l = static_cast<int>(w[0]), m = static_cast<int>(w[1]);
        const float p = h::Associated_Legendre(l, m, static_cast<float>(w[2]));
        EXPECT_NEAR(p, w[3], 5e-6 * scale[l * 13 + m]) << l << " " << m << " " << w[2];
    }
    // Arguments outside the domain return exactly zero: |x| above 1, a negative m, and m greater
    // than l.
    EXPECT_EQ(h::Associated_Legendre(3, 1, 1.0001f), 0.0f);
    EXPECT_EQ(h::Associated_Legendre(3, -1, 0.5f), 0.0f);
    EXPECT_EQ(h::Associated_Legendre(2, 3, 0.5f), 0.0f);
}

TEST(Harmonics, RealHarmonicsAgainstScipy)
{
    for (const auto& w : Fixture_Numbers("harmonics_ylm.txt", 6930)) {
        const int l = static_cast<int>(w[0]), m = static_cast<int>(w[1]), p = static_cast<int>(w[2]);
        // Both forms are fed from the same degrees. The vector form sees them through Direction,
        // so its result also carries the rounding of the three components.
        const float theta = static_cast<float>(w[3]), phi = static_cast<float>(w[4]);
        // single precision over recurrences up to order 20
        const double tol = 2e-6 * (1.0 + l);
        // the vector form gives y_00 for either type (checked with the special cases)
        if (l > 0 || p == 1) {
            EXPECT_NEAR(h::Real_Spherical_Harmonic(l, m, p, Direction(theta, phi)), w[5], tol)
                << l << " " << m << " " << p << " " << theta << " " << phi;
        }
        EXPECT_NEAR(h::Real_Spherical_Harmonic_Angles(l, m, p, theta, phi), w[5], tol)
            << l << " " << m << " " << p << " " << theta << " " << phi;
    }
}

TEST(Harmonics, RealHarmonicsAreOrthonormal)
{
    std::vector<std::vector<float>> f;
    for (int l = 0; l <= 12; ++l)
        for (int m = 0; m <= l; ++m)
            for (int p : {1, -1}) {
                // The sine type with m = 0 is the zero function. Its diagonal Gram entry would be
                // 0 instead of 1 and the defect would jump to 1. Without it, 2l + 1 functions
                // remain per order, 169 in total.
                if (m == 0 && p == -1) continue;
                std::vector<float> s;
                for (const V3& v : Rule().points) s.push_back(h::Real_Spherical_Harmonic(l, m, p, v));
                f.push_back(s);
            }
    EXPECT_LT(Gram_Defect(f), 2e-5);
}

TEST(Harmonics, RealHarmonicSpecialCases)
{
    // Order 0 returns the constant without looking at the direction or the type, so the null
    // vector and a vector of any length give the same float.
    for (int p : {1, 0, -1})
        for (const V3& v : {V3{0, 0, 0}, V3{3, -1, 2}, V3{0, 0, 1}})
            EXPECT_EQ(h::Real_Spherical_Harmonic(0, 0, p, v), 0.28209478f);
    // The angle form does distinguish the types at order 0: the sine type is zero there, while the
    // vector form above returns the constant for p = -1.
    EXPECT_EQ(h::Real_Spherical_Harmonic_Angles(0, 0, -1, 33.0f, 12.0f), 0.0f);
    EXPECT_FLOAT_EQ(h::Real_Spherical_Harmonic_Angles(0, 0, 1, 33.0f, 12.0f), 0.28209479f);
    // The negative value along +x fixes the phase convention: the factor (-1)^m is included. The
    // magnitude is sqrt(3 / (4 pi)) = 0.4886.
    EXPECT_FLOAT_EQ(h::Real_Spherical_Harmonic(1, 1, 1, V3{1, 0, 0}), -0.48860252f);
    // A vector of length 2 is normalised first, so z = 2 gives the same value as the unit z axis.
    EXPECT_FLOAT_EQ(h::Real_Spherical_Harmonic(1, 0, 1, V3{0, 0, 2}), 0.48860252f);

    // Squared length within 2e-5 of 1: used as it is (z not rescaled); 1e-6: the null vector.
    const float k = std::sqrt(1.00001f);
    const V3 longish = {0.6f * k, 0.0f, 0.8f * k};
    const double n10 = std::sqrt(3.0 / (4.0 * Pi));
    EXPECT_NEAR(h::Real_Spherical_Harmonic(1, 0, 1, longish), n10 * longish[2], 1e-7);
    // Here z is 0.8 * sqrt(1.00001), about 0.800004. Rescaling would shift the result by 0.4886 *
    // 4e-6, about 2e-6, which is twice this threshold, so the check tells the two behaviours
    // apart.
    EXPECT_GT(std::fabs(h::Real_Spherical_Harmonic(1, 0, 1, longish) - n10 * 0.8), 1e-6);
    EXPECT_EQ(h::Real_Spherical_Harmonic(1, 0, 1, V3{0.001f, 0, 0}), 0.0f);
    // The order 0 constant is returned even for a vector that is otherwise treated as null.
    EXPECT_EQ(h::Real_Spherical_Harmonic(0, 0, 1, V3{0.001f, 0, 0}), 0.28209478f);

    // Poles: azimuth 0, so the sine type vanishes and the cosine type is N P_l^m(+-1).
    for (const V3& pole : {V3{1e-4f, 2e-4f, 1.0f}, V3{0, 0, -1.0f}, V3{0, 0, 1.000004f}}) {
        // The third pole has z slightly above 1 and a squared length of 1.000008, inside the band
        // that is not rescaled. Since Associated_Legendre returned zero at 1.0001, the pole must
        // be recognised before such a z reaches it.
        for (int l = 1; l <= 6; ++l) {
            EXPECT_EQ(h::Real_Spherical_Harmonic(l, 1, -1, pole), 0.0f);
            const double z = pole[2] > 0 ? 1.0 : -1.0;
            // P_l(1) = 1 and P_l(-1) = (-1)^l, so only the normalisation and a sign remain. For l
            // = 3 at the south pole this is -sqrt(7 / (4 pi)), about -0.746.
            EXPECT_NEAR(h::Real_Spherical_Harmonic(l, 0, 1, pole), std::sqrt((2 * l + 1) / (4 * Pi)) * std::pow(z, l), 1e-6)
                << l << " " << pole[2];
        }
    }
    // Sine type with m = 0, m < 0 and m > l
    EXPECT_EQ(h::Real_Spherical_Harmonic(4, 0, -1, V3{0.3f, 0.4f, 0.5f}), 0.0f);
    EXPECT_EQ(h::Real_Spherical_Harmonic(4, -1, 1, V3{0.3f, 0.4f, 0.5f}), 0.0f);
    EXPECT_EQ(h::Real_Spherical_Harmonic(2, 3, 1, V3{0.3f, 0.4f, 0.5f}), 0.0f);
    EXPECT_EQ(h::Real_Spherical_Harmonic_Angles(2, 3, 1, 30.0f, 40.0f), 0.0f);
}

TEST(Harmonics, CubicHarmonicsAreOrthonormal)
{
    std::vector<std::vector<float>> f;
    for (int l = 0; l <= 20; ++l)
        for (int j : {1, 2}) {
            const V3 probe = {0.3f, -0.5f, 0.81f};
            // A zero at this general direction is taken to mean that the order has no cubic
            // harmonic. Keeping it would put a 0 on the diagonal of the Gram matrix.
            if (h::Cubic_Harmonic(l, j, probe) == 0.0f) continue;
            // Where an order has a single form, j = 1 and j = 2 return the same function. Adding
            // it twice would give an off-diagonal entry of 1, so the duplicate is dropped.
            if (j == 2 && h::Cubic_Harmonic(l, 2, probe) == h::Cubic_Harmonic(l, 1, probe)) continue;
            std::vector<float> s;
            for (const V3& v : Rule().points) s.push_back(h::Cubic_Harmonic(l, j, v));
            f.push_back(s);
        }
    EXPECT_EQ(f.size(), 20u);  // the rows of the cubic table
    // Products of two functions of order 20 have degree 40, still within the degree 47 that the
    // rule integrates exactly.
    EXPECT_LT(Gram_Defect(f), 2e-5);
}

TEST(Harmonics, CubicHarmonicsAreInvariantExactlyUnderTheirGroups)
{
    // Every harmonic of the "23" list, and the orders above 10, tested under every operation of
    // each cubic group: invariant where the group's list holds it, changed elsewhere.
    const std::vector<V3> probes = {{0.3f, -0.5f, 0.81f}, {-0.7f, 0.1f, 0.2f}, {0.45f, 0.62f, -0.64f}, {0.9f, 0.05f, 0.43f}};
    // The components of each probe are nonzero and differ in magnitude, so no operation other than
    // the identity leaves a probe where it is.
    const auto ops = Cubic_Ops();
    std::vector<std::array<int, 2>> all(11);
    int n = 0;
    // The "23" list serves as the set of candidates for all five groups, so it is fetched first.
    // Its length must be 11, or the loops below would test leftover entries.
    h::pikout_lj_cubic("23", all, n);
    ASSERT_EQ(n, 11);
    for (const char* group : {"23", "m3", "432", "-43m", "m3m"}) {
        std::vector<std::array<int, 2>> list(11, {-1, -1});
        h::pikout_lj_cubic(group, list, n);
        ASSERT_FALSE(h::Harmonics_Error);
        // The call fills the first n entries and the list was preset to (-1, -1). Cutting it to n
        // leaves only real pairs for the search below.
        list.resize(static_cast<std::size_t>(n));
        for (const auto& lj : all) {
            double change = 0.0;
            for (const Cubic_Op& op : ops) {
                if (!In_Group(group, op)) continue;
                for (const V3& v : probes)
                    change = std::max<double>(change, std::fabs(h::Cubic_Harmonic(lj[0], lj[1], op.apply(v)) -
                                                                h::Cubic_Harmonic(lj[0], lj[1], v)));
            }
            // Testing both directions catches a pair missing from a list as well as one wrongly in
            // it. The pair (3,1) behaves like x*y*z, which changes sign under a single minus sign,
            // so it belongs to "23" and "-43m" but not to "m3".
            const bool listed = std::find(list.begin(), list.end(), lj) != list.end();
            if (listed) EXPECT_LT(change, 1e-5) << group << " (" << lj[0] << "," << lj[1] << ")";
            else EXPECT_GT(change, 1e-2) << group << " (" << lj[0] << "," << lj[1] << ")";
        }
    }
    // No group filter is applied here: the even orders 12 to 20 must be unchanged under all 48
    // operations, for either j.
    for (int l = 12; l <= 20; l += 2)
        for (int j : {1, 2}) {
            double change = 0.0;
            for (const Cubic_Op& op : ops)
                for (const V3& v : probes)
                    change = std::max<double>(change, std::fabs(h::Cubic_Harmonic(l, j, op.apply(v)) - h::Cubic_Harmonic(l, j, v)));
            EXPECT_LT(change, 1e-5) << l << " " << j;
        }
}

TEST(Harmonics, CubicHarmonicForms)
{
    const V3 v = {0.3f, -0.5f, 0.81f};
    EXPECT_EQ(h::Cubic_Harmonic(3, 1, v), h::Real_Spherical_Harmonic(3, 2, -1, v));
    // Order 3 has one form, so j is ignored and even 7 selects it.
    EXPECT_EQ(h::Cubic_Harmonic(3, 7, v), h::Real_Spherical_Harmonic(3, 2, -1, v));
    // These orders have no cubic harmonic: a negative one, low and odd ones without an entry, and
    // those beyond 20.
    for (int l : {-1, 1, 2, 5, 11, 13, 15, 17, 19, 21, 22}) EXPECT_EQ(h::Cubic_Harmonic(l, 1, v), 0.0f) << l;
    // Order 6 has two forms. Here j = 0 picks the second one, and the next line shows that the two
    // really differ.
    EXPECT_EQ(h::Cubic_Harmonic(6, 0, v), h::Cubic_Harmonic(6, 2, v));
    EXPECT_NE(h::Cubic_Harmonic(6, 1, v), h::Cubic_Harmonic(6, 2, v));
    // The angle form returns zero at order 12, so the comparison of the two forms below stops at
    // order 10. The phi values there include -150 and 200 degrees, outside the range 0 to 180.
    EXPECT_EQ(h::Cubic_Harmonic_Angles(12, 1, 30.0f, 40.0f), 0.0f);
    EXPECT_EQ(h::Cubic_Harmonic_Angles(5, 1, 30.0f, 40.0f), 0.0f);
    for (int l = 0; l <= 10; ++l)
        for (int j : {1, 2})
            for (const auto& [t, p] : {std::pair{30.0f, 40.0f}, std::pair{100.0f, -150.0f}, std::pair{71.0f, 200.0f}})
                EXPECT_NEAR(h::Cubic_Harmonic_Angles(l, j, t, p), h::Cubic_Harmonic(l, j, Direction(t, p)), 1e-5)
                    << l << " " << j << " " << t << " " << p;
}

TEST(Harmonics, DensityTablesAgainstTheirDefinition)
{
    // Each listed factor makes |L y| integrate to 2 (l >= 1) or L y_00 = 1/(4 pi). The listed
    // values are used as they are; they carry errors of their own of up to about 1e-5.
    for (const auto& w : Fixture_Numbers("harmonics_density_normalisation.txt", 66)) {
        const int l = static_cast<int>(w[0]), m = static_cast<int>(w[1]);
        // The table is indexed [type][m][l], with type 0 for cosine and 1 for sine. One reference
        // serves both types, because |cos(m phi)| and |sin(m phi)| have the same integral over a
        // full turn.
        EXPECT_NEAR(h::Density_Normalisation_Table[0][m][l], w[2], 1.5e-5) << "cosine " << l << " " << m;
        if (m > 0) {
            EXPECT_NEAR(h::Density_Normalisation_Table[1][m][l], w[2], 1.5e-5) << "sine " << l << " " << m;
        }
    }
    for (int l = 0; l <= 10; ++l) {
        // Slots without a harmonic hold exact zeros: the sine type with m = 0, and both types with
        // m greater than l.
        EXPECT_EQ(h::Density_Normalisation_Table[1][0][l], 0.0);
        for (int m = l + 1; m <= 10; ++m) {
            EXPECT_EQ(h::Density_Normalisation_Table[0][m][l], 0.0);
            EXPECT_EQ(h::Density_Normalisation_Table[1][m][l], 0.0);
        }
    }
    // spot entries exactly as listed
    EXPECT_EQ(h::Density_Normalisation_Table[0][1][1], 0.65146995);
    EXPECT_EQ(h::Density_Normalisation_Table[1][3][3], 0.71929127);
    EXPECT_EQ(h::Density_Normalisation_Table[0][10][10], 0.88188988);
}

TEST(Harmonics, DensityHarmonics)
{
    const V3 v = {0.2f, 0.7f, -0.4f};
    // Exact equality requires the product of harmonic and factor to be formed in double and
    // narrowed to float at the end. Rounding the factor to float first could change the last bit.
    EXPECT_EQ(h::Density_Spherical_Harmonic(0, 0, 1, v), static_cast<float>(0.28209478f * 0.28209481));
    EXPECT_NEAR(h::Density_Spherical_Harmonic(0, 0, 1, v), 1.0 / (4.0 * Pi), 1e-8);
    // The factors stop at order 10, so order 11 gives zero, as do m greater than l and a negative
    // m.
    EXPECT_EQ(h::Density_Spherical_Harmonic(11, 0, 1, v), 0.0f);
    EXPECT_EQ(h::Density_Spherical_Harmonic(2, 3, 1, v), 0.0f);
    EXPECT_EQ(h::Density_Spherical_Harmonic(3, -1, 1, v), 0.0f);
    EXPECT_EQ(h::Density_Spherical_Harmonic(3, 2, -1, v),
              static_cast<float>(static_cast<double>(h::Real_Spherical_Harmonic(3, 2, -1, v)) * 0.69189525));
    // The cosine and sine factors for (3,3) differ only in their last digits, 0.71929145 against
    // 0.71929127. The exact comparison therefore shows which slot was read, and the next check
    // shows that type 0 reads the sine slot.
    EXPECT_EQ(h::Density_Spherical_Harmonic(3, 3, 1, v),
              static_cast<float>(static_cast<double>(h::Real_Spherical_Harmonic(3, 3, 1, v)) * 0.71929145));
    EXPECT_EQ(h::Density_Spherical_Harmonic(3, 3, 0, v),
              static_cast<float>(static_cast<double>(h::Real_Spherical_Harmonic(3, 3, 0, v)) * 0.71929127));

    // |d_lm| integrates to 2 over the sphere (a fine midpoint rule; |.| has kinks).
    for (const auto& [l, m, p] : {std::array{1, 0, 1}, std::array{3, 2, -1}, std::array{6, 5, 1}}) {
        const int nt = 400, np = 800;
        double sum = 0.0;
        for (int i = 0; i < nt; ++i) {
            // Sampling at the cell centres keeps the points off the poles. sin(t) is the area
            // element, and the step sizes pi / 400 and 2 pi / 800 are multiplied in once after the
            // loops.
            const double t = (i + 0.5) * Pi / nt;
            for (int k = 0; k < np; ++k) {
                const double ph = (k + 0.5) * 2.0 * Pi / np;
                const V3 d = {static_cast<float>(std::sin(t) * std::cos(ph)), static_cast<float>(std::sin(t) * std::sin(ph)),
                              static_cast<float>(std::cos(t))};
                sum += std::fabs(h::Density_Spherical_Harmonic(l, m, p, d)) * std::sin(t);
            }
        }
        EXPECT_NEAR(sum * (Pi / nt) * (2.0 * Pi / np), 2.0, 1e-3) << l << " " << m;
    }
}

TEST(Harmonics, CubicPointGroupLists)
{
    struct Case {
        const char* group;
        std::vector<std::array<int, 2>> pairs;
        const char* heading;
        const char* count;
    };
    // The expected pairs keep the order in which they are returned and printed. The name "m3m  "
    // carries trailing blanks and must still match, whereas a leading blank is refused further
    // down.
    const Case cases[] = {
        {"23", {{0, 1}, {3, 1}, {4, 1}, {6, 1}, {6, 2}, {7, 1}, {8, 1}, {9, 1}, {9, 2}, {10, 1}, {10, 2}},
         " => Allowed cubic harmonics for point group < T, 23 >", " => Eleven coefficients"},
        {"m3", {{0, 1}, {4, 1}, {6, 1}, {6, 2}, {8, 1}, {10, 1}, {10, 2}},
         " => Allowed cubic harmonics for point group < Th, m3 >", " => Seven coefficients"},
        {"432", {{0, 1}, {4, 1}, {6, 1}, {8, 1}, {9, 2}, {10, 1}},
         " => Allowed cubic harmonics for point group < O, 432 >", " => Six coefficients"},
        {"-43m", {{0, 1}, {3, 1}, {4, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}},
         " => Allowed cubic harmonics for point group < Td, -43m >", " => Eight coefficients"},
        {"m3m  ", {{0, 1}, {4, 1}, {6, 1}, {8, 1}, {10, 1}},
         " => Allowed cubic harmonics for point group < Oh, m3m >", " => Five coefficients"},
    };
    for (const Case& c : cases) {
        // Twelve places are one more than the longest list of 11, so lj[n] exists for every case.
        // It must still hold (-1, -1) afterwards, which shows that nothing was written past the
        // count.
        std::vector<std::array<int, 2>> lj(12, {-1, -1});
        int n = -1;
        // The capture has to exist before the call, since the call prints to unit 6 and the text
        // is compared afterwards.
        bremtok_test::Console_Capture cap;
        h::pikout_lj_cubic(c.group, lj, n, 6);
        EXPECT_FALSE(h::Harmonics_Error) << c.group;
        ASSERT_EQ(n, static_cast<int>(c.pairs.size())) << c.group;
        std::string pairs_line;
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(lj[k], c.pairs[k]) << c.group << " " << k;
            char buf[16];
            // Each pair takes 10 characters, for example "  (  3  1)", so the buffer of 16 has
            // room for it and the terminator.
            std::snprintf(buf, sizeof buf, "  (%3d%3d)", c.pairs[k][0], c.pairs[k][1]);
            pairs_line += buf;
        }
        EXPECT_EQ(lj[n], (std::array<int, 2>{-1, -1}));
        EXPECT_EQ(cap.text(), std::string(c.heading) + "\n" + c.count + "\n" + pairs_line + "\n") << c.group;
    }
    // Without a unit, or with unit 0, the list is still filled and counted but nothing is printed.
    for (std::optional<int> unit : {std::optional<int>{}, std::optional<int>{0}}) {
        bremtok_test::Console_Capture cap;
        std::vector<std::array<int, 2>> lj(11);
        int n = 0;
        h::pikout_lj_cubic("m3m", lj, n, unit);
        EXPECT_EQ(n, 5);
        EXPECT_EQ(cap.text(), "");
    }
    // Names are matched with their case, and a leading blank or another spelling is refused. A
    // refused name sets the error flag and message and leaves n, the list and the console
    // untouched, which the presets 42 and (7, 7) make visible.
    for (const char* bad : {"M3M", " m3m", "m-3m", ""}) {
        bremtok_test::Console_Capture cap;
        std::vector<std::array<int, 2>> lj(11, {7, 7});
        int n = 42;
        h::pikout_lj_cubic(bad, lj, n, 6);
        EXPECT_TRUE(h::Harmonics_Error) << bad;
        EXPECT_EQ(h::Harmonics_Error_Message.str(),
                  halvane::text::Pad(" Wrong cubic point group passed to subroutine: pikout_lj_cubic ", 150));
        EXPECT_EQ(n, 42);
        EXPECT_EQ(lj[0], (std::array<int, 2>{7, 7}));
        EXPECT_EQ(cap.text(), "");
    }
    // a list too short for the group: refused, nothing written into it
    std::vector<std::array<int, 2>> short_list(4, {7, 7});
    int n = 42;
    // Group "432" needs six places and the list has four. The length has to be checked before the
    // first write for the presets to survive.
    h::pikout_lj_cubic("432", short_list, n);
    EXPECT_TRUE(h::Harmonics_Error);
    EXPECT_EQ(n, 42);
    EXPECT_EQ(short_list[3], (std::array<int, 2>{7, 7}));
    // The flag and message outlive the call that set them. Clearing resets the flag and leaves a
    // message of 150 blanks, and it keeps this refusal from showing up in a later test.
    h::Clear_Harmonics_Error();
    EXPECT_FALSE(h::Harmonics_Error);
    EXPECT_EQ(h::Harmonics_Error_Message.str(), std::string(150, ' '));
}

TEST(Harmonics, SlaterTransformAgainstQuadrature)
{
    for (const auto& w : Fixture_Numbers("harmonics_slater.txt", 20)) {
        const int n = static_cast<int>(w[0]), l = static_cast<int>(w[1]);
        // The arguments are n, l, the exponent zeta and the transform variable s, in that order,
        // as the closed form at the end of this test also shows.
        const float v = h::Slater_Bessel_Transform(n, l, static_cast<float>(w[2]), static_cast<float>(w[3]));
        // single precision, with some cancellation in the recurrence
        EXPECT_NEAR(v, w[4], 2e-5 * std::fabs(w[4]) + 1e-9) << n << " " << l << " " << w[2] << " " << w[3];
    }
    EXPECT_EQ(h::Slater_Bessel_Transform(0, 2, 1.0f, 1.0f), 0.0f);
    EXPECT_EQ(h::Slater_Bessel_Transform(-2, 0, 1.0f, 1.0f), 0.0f);
    EXPECT_EQ(h::Slater_Bessel_Transform(3, -1, 1.0f, 1.0f), 0.0f);
    // l = 40: beyond 32-bit and single-precision factorials, still the closed form in range
    const double l = 40, zeta = 30, s = 25, g = s * s + zeta * zeta;
    // For n = l - 1 the transform is l! (2s)^l / (s^2 + zeta^2)^(l+1). 40! is about 8e47 and
    // exceeds the float range, so logarithms are summed instead; with g = 1525 the result is about
    // 2e-15, which a float can hold.
    const double closed = std::exp(std::lgamma(l + 1) + l * std::log(2 * s) - (l + 1) * std::log(g));
    EXPECT_NEAR(h::Slater_Bessel_Transform(39, 40, 30.0f, 25.0f), closed, 1e-5 * closed);
}

TEST(Harmonics, SphericalBesselAgainstScipy)
{
    const auto rows = Fixture_Numbers("harmonics_spherical_bessel.txt", 260);
    // The fixture holds ten blocks of 26 rows, one block per x. Row i + n must be order n, because
    // the inner loop finds its reference by position.
    for (std::size_t i = 0; i < rows.size(); i += 26) {
        const double x = rows[i][1];
        std::vector<double> sj(26, 0.0), dj(26, 0.0);
        int nm = -9;
        h::Spherical_Bessel_J(25, x, nm, sj, dj);
        EXPECT_EQ(nm, 25) << x;
        for (int n = 0; n <= 25; ++n) {
            const auto& w = rows[i + n];
            // The relative part governs values above 1e-6. Below that the absolute 1e-15 takes
            // over, so the tiny high orders at small x are not held to nine digits.
            EXPECT_NEAR(sj[n], w[2], 1e-9 * std::fabs(w[2]) + 1e-15) << n << " " << x;
            EXPECT_NEAR(dj[n], w[3], 1e-9 * std::fabs(w[3]) + 1e-15) << n << " " << x;
        }
    }
    // orders 0 and 1 alone: the closed forms
    std::vector<double> sj(2), dj(2);
    int nm;
    h::Spherical_Bessel_J(1, 2.5, nm, sj, dj);
    EXPECT_EQ(nm, 1);
    EXPECT_DOUBLE_EQ(sj[0], std::sin(2.5) / 2.5);
    // j_1 follows from j_0 as (j_0 - cos x) / x.
    EXPECT_DOUBLE_EQ(sj[1], (std::sin(2.5) / 2.5 - std::cos(2.5)) / 2.5);
}

TEST(Harmonics, SphericalBesselEdges)
{
    int nm = -9;
    // n = 0 at the origin: index 1 is written when the arrays hold it, never past them
    std::vector<double> sj(2, 5.0), dj(2, 5.0);
    h::Spherical_Bessel_J(0, 1e-31, nm, sj, dj);
    EXPECT_EQ(nm, 0);
    EXPECT_EQ(sj[0], 1.0);
    EXPECT_EQ(dj[0], 0.0);
    // Near the origin j_1 behaves like x / 3, so its derivative there is 1/3.
    EXPECT_EQ(dj[1], 1.0 / 3.0);
    std::vector<double> one_s(1, 5.0), one_d(1, 5.0);
    h::Spherical_Bessel_J(0, 1e-31, nm, one_s, one_d);
    EXPECT_EQ(one_s[0], 1.0);
    EXPECT_EQ(one_d[0], 0.0);
    // A single place is also enough away from the origin when only order 0 is asked for.
    h::Spherical_Bessel_J(0, 0.7, nm, one_s, one_d);
    EXPECT_EQ(nm, 0);
    EXPECT_DOUBLE_EQ(one_s[0], std::sin(0.7) / 0.7);
    // just above the origin test: the closed forms
    h::Spherical_Bessel_J(0, 1e-29, nm, sj, dj);
    EXPECT_EQ(sj[0], 1.0);
    // The true value is x / 3, about 3e-30, but in double sin(x) / x and cos(x) are both exactly
    // 1, so the closed form yields 0.
    EXPECT_EQ(sj[1], 0.0);
    // x of order 100: the closed forms for orders 0 and 1 still agree
    std::vector<double> s5(6), d5(6);
    h::Spherical_Bessel_J(5, 99.5, nm, s5, d5);
    EXPECT_EQ(nm, 5);
    EXPECT_NEAR(s5[0], std::sin(99.5) / 99.5, 1e-15);
    EXPECT_NEAR(s5[1], (std::sin(99.5) / 99.5 - std::cos(99.5)) / 99.5, 1e-15);
    // above the order where the functions fall to about 1e-200: nm is that order, the rest untouched
    std::vector<double> big_s(401, 7.0), big_d(401, 7.0);
    h::Spherical_Bessel_J(400, 1.0, nm, big_s, big_d);
    // These are assertions because nm is used as an index right after, and because order 2 is read
    // at the end of this block.
    ASSERT_GT(nm, 2);
    ASSERT_LT(nm, 400);
    EXPECT_LT(std::fabs(big_s[nm]), 1e-190);
    EXPECT_GT(std::fabs(big_s[nm]), 1e-215);
    for (int k = nm + 1; k <= 400; ++k) {
        EXPECT_EQ(big_s[k], 7.0);
        EXPECT_EQ(big_d[k], 7.0);
    }
    // For x = 1 the closed form of order 2 is 2 sin(1) - 3 cos(1), about 0.062.
    EXPECT_NEAR(big_s[2], 0.06203505201137386, 1e-15);
    // arrays shorter than the orders asked for: refused
    h::Clear_Harmonics_Error();
    std::vector<double> short_s(3, 7.0), short_d(3, 7.0);
    h::Spherical_Bessel_J(5, 2.0, nm, short_s, short_d);
    EXPECT_TRUE(h::Harmonics_Error);
    EXPECT_EQ(nm, -1);
    EXPECT_EQ(short_s[0], 7.0);
    h::Clear_Harmonics_Error();
}

TEST(Harmonics, BesselStartingOrders)
{
    // The magnitude order sits where the envelope reaches mp digits.
    for (double x : {0.5, 1.0, 10.0, 100.0}) {
        const int m = h::Bessel_Start_Magnitude(x, 200);
        // The envelope grows with the order in this range. Being at most 200 one order below m and
        // at least 200 one order above it pins m to within one order of the crossing.
        EXPECT_LE(h::Bessel_Envelope(m - 1, x), 200.0 + 1e-9) << x;
        EXPECT_GE(h::Bessel_Envelope(m + 1, x), 200.0 - 1e-9) << x;
        // the precision order lies above n and above the order of mp digits
        const int p = h::Bessel_Start_Precision(x, 30, 15);
        EXPECT_GT(p, 30) << x;
        // 7.5 is half of the 15 digits requested.
        EXPECT_GE(h::Bessel_Envelope(p, x), 7.5) << x;
    }
    // With n = 10 and x = 2 the formula 0.5 log10(6.28 n) - n log10(1.36 x / n) has the arguments
    // 62.8 and 0.272, giving about 6.55.
    EXPECT_DOUBLE_EQ(h::Bessel_Envelope(10, 2.0), 0.5 * std::log10(62.8) - 10.0 * std::log10(0.272));
}
