// Site-tensor constraints: the free parameters at every Wyckoff site of every setting against
// cctbx's tensor constraints, invariance of the constrained tensor, worked patterns, code
// numbering, the caller's stabiliser, the listing and refused input.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/capture.h"
#include "halvane/crystal/site_constraints.h"
#include "halvane/symmetry/orbits.h"
#include "kvec_fixtures.h"

using namespace halvane;
using namespace halvane::atoms;
using kvec_fixture::Group;
using symmetry::Space_Group_Type;

namespace {

constexpr Tensor6_SP Generic = {0.011f, 0.017f, 0.023f, 0.003f, -0.002f, 0.005f};

struct Result {
    Tensor6_SP t;
    Tensor6_I codes;
    Tensor6_SP mult;
    int last = 0;
};

Result Constrain(const Vec3_SP& x, const Space_Group_Type& g, Tensor6_SP t = Generic)
{
    Result r{t, {}, {1, 1, 1, 1, 1, 1}, 0};
    Get_Tensor_Constraints(x, r.t, g, r.last, r.codes, r.mult);
    return r;
}

std::vector<int> Stabiliser(const Vec3_SP& x, const Space_Group_Type& g)
{
    std::vector<int> ops(g.Ops.size());
    std::vector<math3d::Vec3_SP> tr(g.Ops.size());
    int n = 0;
    symmetry::Get_Site_Stabilizer(x, g, n, ops, tr);
    ops.resize(static_cast<std::size_t>(n));
    return ops;
}

// R T R^T == T within a relative 1e-5 for every operator given.
bool Invariant(const Tensor6_SP& t6, const Space_Group_Type& g, const std::vector<int>& ops)
{
    const double t[3][3] = {{t6[0], t6[3], t6[4]}, {t6[3], t6[1], t6[5]}, {t6[4], t6[5], t6[2]}};
    for (int op : ops) {
        const auto& r = g.Ops[static_cast<std::size_t>(op - 1)].Rot;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double v = 0;
                for (int k = 0; k < 3; ++k)
                    for (int l = 0; l < 3; ++l) v += r[i][k] * t[k][l] * r[j][l];
                if (std::fabs(v - t[i][j]) > 1e-6) return false;
            }
    }
    return true;
}

TEST(SiteConstraints, EveryWyckoffSiteAgainstCctbx)
{
    const auto rows = kvec_fixture::Read("constraints_sites.txt", 3972, 0);
    ASSERT_EQ(rows.size(), 612u);
    int sites = 0;
    std::vector<std::string> wrong;
    for (const auto& row : rows) {
        const Space_Group_Type g = Group(row.hall);
        for (const auto& s : row.sites) {
            const std::string where = row.hall + " site " + s.letter;
            const auto stab = Stabiliser(s.x, g);
            ASSERT_EQ(static_cast<int>(stab.size()), s.stabiliser) << where;
            Clear_Atom_Error();
            const Result r = Constrain(s.x, g);
            ASSERT_FALSE(Atom_Error) << where;
            std::set<int> free;
            for (int c : r.codes)
                if (c != 0) free.insert(c);
            if (static_cast<int>(free.size()) != s.n_free || !Invariant(r.t, g, stab))
                wrong.push_back(where + ": " + std::to_string(free.size()) + " free, cctbx " +
                                std::to_string(s.n_free));
            ++sites;
        }
    }
    EXPECT_GT(sites, 3900);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " sites, first: " << (wrong.empty() ? "" : wrong.front());
}

struct Pattern_Case {
    const char* hall;
    Vec3_SP x;
    Tensor6_SP expected_mult;
    Tensor6_I expected_codes;  // codes from 1..6 numbered by step 1
};

TEST(SiteConstraints, WorkedPatterns)
{
    const Pattern_Case cases[] = {
        {"-P 4 2 3", {0, 0, 0}, {1, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 0}},               // cubic: aaa000
        {"P 3", {0, 0, 0.3f}, {1, 1, 1, 0.5f, 0, 0}, {1, 1, 3, 1, 0, 0}},               // 3 along c: aaca00
        {"P 6", {0, 0, 0.3f}, {1, 1, 1, 0.5f, 0, 0}, {1, 1, 3, 1, 0, 0}},               // 6 along c: aaca00
        {"P 4", {0, 0, 0.3f}, {1, 1, 1, 0, 0, 0}, {1, 1, 3, 0, 0, 0}},                  // 4 along c: aac000
        {"P 2y", {0, 0.3f, 0}, {1, 1, 1, 0, 1, 0}, {1, 2, 3, 0, 5, 0}},                 // 2 along b: abc0e0
        {"P 2", {0, 0, 0.3f}, {1, 1, 1, 1, 0, 0}, {1, 2, 3, 4, 0, 0}},                  // 2 along c: abcd00
        {"P 2x", {0.3f, 0, 0}, {1, 1, 1, 0, 0, 1}, {1, 2, 3, 0, 0, 6}},                 // 2 along a: abc00f
        {"P 4 2", {0.3f, 0.3f, 0}, {1, 1, 1, 1, 1, -1}, {1, 1, 3, 4, 5, 5}},            // 2 along [110]: aacdee
        {"P 3 2\"", {0.3f, 0, 0}, {1, 1, 1, 0.5f, 0.5f, 1}, {1, 2, 3, 2, 6, 6}},          // 2 along a, hexagonal: abcbff
        {"P 2 2 3", {0.2f, 0.2f, 0.2f}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 4, 4, 4}},        // 3 along [111]: aaaddd
        {"P 1", {0.1f, 0.2f, 0.3f}, {1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6}},            // general: abcdef
    };
    for (const auto& c : cases) {
        const Space_Group_Type g = Group(c.hall);
        Tensor6_SP t = {0.02f, 0.03f, 0.04f, 0.005f, 0.006f, 0.007f};
        const Tensor6_SP in = t;
        Tensor6_I codes{};
        Tensor6_SP mult = {1, 1, 1, 1, 1, 1};
        int last = 0;
        Get_Tensor_Constraints(c.x, t, g, last, codes, mult);
        EXPECT_EQ(last, 6) << c.hall;
        for (int i = 0; i < 6; ++i) {
            EXPECT_FLOAT_EQ(mult[i], c.expected_mult[i]) << c.hall << " component " << i + 1;
            EXPECT_EQ(codes[i], c.expected_codes[i]) << c.hall << " component " << i + 1;
            // Each value is its multiplier times the incoming value of the component it follows.
            const int named = c.expected_codes[i] == 0 ? -1 : c.expected_codes[i] - 1;
            EXPECT_FLOAT_EQ(t[i], named < 0 ? 0.0f : c.expected_mult[i] * in[named]) << c.hall << " component " << i + 1;
        }
    }
}

TEST(SiteConstraints, CodesNumberedAboveTheLastOne)
{
    const Space_Group_Type g = Group("P 4 2");
    Tensor6_SP t = {0.02f, 0.03f, 0.04f, 0.005f, 0.006f, 0.007f};
    Tensor6_I codes = {0, 9, 0, 0, 0, 0};
    Tensor6_SP mult = {1, 1, 1, 0, 1, 1};  // component 4 not refined
    int last = 10;
    Get_Tensor_Constraints({0.3f, 0.3f, 0}, t, g, last, codes, mult);
    // Step 1 gives 11, 9, 12, -, 13, 14; aacdee with T23 = -T13 then ties 2 to 1 and 6 to 5.
    EXPECT_EQ(last, 14);
    EXPECT_EQ(codes, (Tensor6_I{11, 11, 12, 0, 13, 13}));
    EXPECT_EQ(mult, (Tensor6_SP{1, 1, 1, 1, 1, -1}));
    EXPECT_FLOAT_EQ(t[5], -0.006f);
    EXPECT_FLOAT_EQ(t[1], 0.02f);
}

TEST(SiteConstraints, CallersStabiliserAndListing)
{
    const Space_Group_Type g = Group("P 4");
    const std::vector<int> only_identity = {1};
    Tensor6_SP t = Generic;
    Tensor6_I codes{};
    Tensor6_SP mult = {1, 1, 1, 1, 1, 1};
    int last = 0;
    // The site lies on the four-fold axis, but the caller's stabiliser holds the identity only.
    Get_Tensor_Constraints({0, 0, 0.3f}, t, g, last, codes, mult, 1, std::span<const int>(only_identity));
    EXPECT_EQ(t, Generic);
    EXPECT_EQ(codes, (Tensor6_I{1, 2, 3, 4, 5, 6}));

    const std::vector<int> axis = {1, 2, 3, 4};
    bremtok_test::Console_Capture cap;
    t = Generic;
    codes = {};
    mult = {1, 1, 1, 1, 1, 1};
    last = 0;
    Get_Tensor_Constraints({0, 0, 0.3f}, t, g, last, codes, mult, 4, std::span<const int>(axis), 6);
    EXPECT_EQ(cap.text(),
              "     Codes on TensVal       :      1    1    3    0    0    0\n"
              "     Codes and multipliers:  a a c 0 0 0   1.000  1.000  1.000  0.000  0.000  0.000\n"
              "     Tensor_TOT matrix:  \n"
              "                           60.0000      0.0000      0.0000\n"
              "                            0.0000     60.0000      0.0000\n"
              "                            0.0000      0.0000     44.0000\n");

    bremtok_test::Console_Capture quiet;
    Get_Tensor_Constraints({0, 0, 0.3f}, t, g, last, codes, mult);
    EXPECT_EQ(quiet.text(), "");
}

TEST(SiteConstraints, RefusedStabilisers)
{
    const Space_Group_Type g = Group("P 4");
    const std::vector<int> ops = {1, 2, 9};
    const std::vector<int> many(49, 1);
    struct Case {
        int order;
        std::span<const int> ops;
    };
    const Case cases[] = {{3, ops}, {4, std::span<const int>(ops).first(2)}, {49, many}};
    for (const auto& c : cases) {
        Tensor6_SP t = Generic;
        Tensor6_I codes{};
        Tensor6_SP mult = {1, 1, 1, 1, 1, 1};
        int last = 0;
        Clear_Atom_Error();
        Get_Tensor_Constraints({0, 0, 0}, t, g, last, codes, mult, c.order, c.ops);
        EXPECT_TRUE(Atom_Error);
        EXPECT_EQ(t, Generic);
        EXPECT_EQ(last, 0);
        EXPECT_EQ(codes, (Tensor6_I{}));
    }
    // Order 0 from the caller: the probe alone, nothing constrained.
    Tensor6_SP t = Generic;
    Tensor6_I codes{};
    Tensor6_SP mult = {1, 1, 1, 1, 1, 1};
    int last = 0;
    Clear_Atom_Error();
    Get_Tensor_Constraints({0, 0, 0}, t, g, last, codes, mult, 0, std::span<const int>());
    EXPECT_FALSE(Atom_Error);
    EXPECT_EQ(codes, (Tensor6_I{1, 2, 3, 4, 5, 6}));
}

}  // namespace

TEST(SiteConstraints, PositionCovarianceIsTheSitesOwnOnEveryWyckoffSite)
{
    // Whatever deviations a file gives, the covariance is left alone by every rotation of the
    // site's stabiliser (so every operator that makes one image gives it one covariance), and
    // a free coordinate keeps the variance given for it.
    const Vec3_SP sigmas = {0.0011f, 0.0013f, 0.0017f};
    int sites = 0, tied = 0;
    for (const auto& row : kvec_fixture::Read("constraints_sites.txt", 3972, 0)) {
        const Space_Group_Type g = Group(row.hall);
        for (const auto& s : row.sites) {
            const std::string where = row.hall + " site " + s.letter;
            const Position_Covariance c = Get_Position_Covariance(s.x, sigmas, g);
            for (int op : Stabiliser(s.x, g)) {
                const auto& r = g.Ops[static_cast<std::size_t>(op - 1)].Rot;
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) {
                        double v = 0;
                        for (int k = 0; k < 3; ++k)
                            for (int l = 0; l < 3; ++l) v += r[i][k] * c.C[k][l] * r[j][l];
                        ASSERT_NEAR(v, c.C[i][j], 1e-12) << where << " operator " << op;
                    }
            }
            tied += !c.Plain;
            ++sites;
        }
    }
    EXPECT_GT(sites, 3900);
    EXPECT_GT(tied, 1000);
}

TEST(SiteConstraints, PositionCovarianceWorkedSites)
{
    const float s = 0.001f, s2 = s * s;
    const struct {
        const char* hall;
        Vec3_SP x, sigmas;
        bool plain;
        math3d::Mat3_SP c;
    } cases[] = {
        // General position and an untied special one: the deviations as given.
        {"-P 2ac 2n", {0.1f, 0.2f, 0.3f}, {s, 2 * s, 3 * s}, true, {{{s2, 0, 0}, {0, 4 * s2, 0}, {0, 0, 9 * s2}}}},
        {"-P 2ac 2n", {0.1f, 0.25f, 0.3f}, {s, 0, 3 * s}, true, {{{s2, 0, 0}, {0, 0, 0}, {0, 0, 9 * s2}}}},
        // A fixed coordinate given a deviation loses it.
        {"-P 2ac 2n", {0.1f, 0.25f, 0.3f}, {s, s, 3 * s}, false, {{{s2, 0, 0}, {0, 0, 0}, {0, 0, 9 * s2}}}},
        // x,2x,1/4 of P 63/m m c: y moves with x, twice as far.
        {"-P 6c 2c", {0.15f, 0.3f, 0.25f}, {s, 2 * s, 0}, false, {{{s2, 2 * s2, 0}, {2 * s2, 4 * s2, 0}, {0, 0, 0}}}},
        // x,x,x on a threefold axis: one parameter.
        {"P 2 2 3", {0.2f, 0.2f, 0.2f}, {s, s, s}, false, {{{s2, s2, s2}, {s2, s2, s2}, {s2, s2, s2}}}},
        // 1/4,y,1/2-y of R -3 c on rhombohedral axes: z against y.
        {"-P 3* 2n", {0.25f, 0.55624f, -0.05624f}, {0, s, s}, false, {{{0, 0, 0}, {0, s2, -s2}, {0, -s2, s2}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hall) + " " + std::to_string(c.x[0]) + " " + std::to_string(c.x[1]));
        const Position_Covariance got = Get_Position_Covariance(c.x, c.sigmas, Group(c.hall));
        EXPECT_EQ(got.Plain, c.plain);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(got.C[i][j], c.c[i][j], 1e-6 * s2) << i << j;
    }
}
