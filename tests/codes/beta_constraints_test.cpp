// Beta constraints: every Wyckoff site of every setting against cctbx's displacement
// constraints, the worked patterns of the cubic, tetragonal, hexagonal and monoclinic sites,
// numbering, the listing and refused stabilisers.
#include "halvane/codes/beta_constraints.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "common/capture.h"
#include "halvane/codes/codes_error.h"
#include "site_fixture.h"

using namespace halvane;
using namespace halvane::codes;
using atoms::Tensor6_I;
using atoms::Tensor6_SP;
using codes_fixture::Group_Of;

namespace {

// Runs Get_Beta_Constraints on six betas of different size at one site and checks the codes,
// multipliers, betas and running parameter count it leaves. Constrain_Betas gathers those in-out
// arguments in a Beta_Result, so a test can start from a chosen state and compare the returned
// one. One test sweeps the fixture's sites against a basis of allowed tensors; the others use
// expected values written out by hand. Codes_Error outlives a call, so the tests that read it
// clear it first.
constexpr Tensor6_SP Generic_Betas = {0.011f, 0.017f, 0.023f, 0.003f, -0.002f, 0.005f};

// The multipliers go in as requests: 1 asks for the component to be refined, 0 leaves it out. next
// is the highest parameter number handed out so far.
struct Beta_Result {
    Tensor6_SP betas = Generic_Betas;
    Tensor6_I codes{};
    Tensor6_SP mult{1, 1, 1, 1, 1, 1};
    int next = 0;
};

// r is taken by value, so the caller's starting state stays as it was and the changed copy comes
// back.
Beta_Result Constrain_Betas(const math3d::Vec3_SP& x, const symmetry::Space_Group_Type& g, Beta_Result r = {})
{
    Get_Beta_Constraints(x, r.betas, g, r.next, r.codes, r.mult);
    return r;
}

// R beta R^T == beta for every operator given.
bool Beta_Invariant(const Tensor6_SP& b, const symmetry::Space_Group_Type& g, const std::vector<int>& ops)
{
    // Components run 11, 22, 33, 12, 13, 23, so b[3] fills both t[0][1] and t[1][0].
    const double t[3][3] = {{b[0], b[3], b[4]}, {b[3], b[1], b[5]}, {b[4], b[5], b[2]}};
    for (int op : ops) {
        // Operator numbers start at 1: operator 1 is Ops[0].
        const auto& r = g.Ops[static_cast<std::size_t>(op - 1)].Rot;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double v = 0;
                for (int k = 0; k < 3; ++k)
                    for (int l = 0; l < 3; ++l) v += r[i][k] * t[k][l] * r[j][l];
                // The tolerance is absolute and leaves room for float rounding; the smallest
                // generic beta, 0.002, is 2000 times larger.
                if (std::fabs(v - t[i][j]) > 1e-6) return false;
            }
    }
    return true;
}

}  // namespace

// As many distinct codes as cctbx's independent parameters, each code's pattern of multipliers
// a tensor cctbx allows, and the betas made invariant under the stabiliser.
TEST(BetaConstraints, EveryWyckoffSiteAgainstCctbx)
{
    codes_fixture::Expect_Every_Site([](const auto&, const codes_fixture::Site& s, const auto& g) -> std::string {
        Clear_Codes_Error();
        const Beta_Result r = Constrain_Betas(s.x, g);
        if (Codes_Error) return Codes_Error_Message.value;
        const auto free = codes_fixture::Freedoms(r.codes, r.mult);
        std::vector<std::vector<double>> both;
        for (const auto& v : s.beta_basis) both.emplace_back(v.begin(), v.end());
        both.insert(both.end(), free.begin(), free.end());
        // Equal counts alone would accept a wrong pattern. Stacking both sets must not raise the
        // rank: with two basis tensors, a pattern outside their span would make it 3.
        const bool same = free.size() == s.beta_basis.size() &&
                          codes_fixture::Rank(both) == static_cast<int>(s.beta_basis.size());
        if (same && Beta_Invariant(r.betas, g, codes_fixture::Stabiliser(s.x, g))) return "";
        return codes_fixture::Listed("codes", r.codes) + codes_fixture::Listed(" betas", r.betas);
    });
}

namespace {

struct Worked_Betas {
    const char* group;
    math3d::Vec3_SP x;
    Tensor6_I codes;
    Tensor6_SP mult;
    const char* what;
};

}  // namespace

TEST(BetaConstraints, WorkedPatterns)
{
    // A tied component takes the code of the one it follows and its own number is dropped, so
    // codes may have gaps: 4/mmm keeps 1 and 3, not 1 and 2.
    const Worked_Betas cases[] = {
        {"P 1", {0.13f, 0.29f, 0.41f}, {1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1}, "general: abcdef"},
        {"P m -3 m", {0, 0, 0}, {1, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, "m-3m: aaa000"},
        {"P 4/m m m", {0, 0, 0}, {1, 1, 3, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, "4/mmm: aac000"},
        {"P 6/m m m", {0, 0, 0}, {1, 1, 3, 1, 0, 0}, {1, 1, 1, 0.5f, 0, 0}, "6/mmm: aaca00"},
        {"P 1 2/m 1", {0, 0, 0}, {1, 2, 3, 0, 5, 0}, {1, 1, 1, 0, 1, 0}, "2/m along b: abc0e0"},
        {"P 4 m m", {0.21f, -0.21f, 0.37f}, {1, 1, 3, 4, 5, 5}, {1, 1, 1, 1, 1, -1}, "x,-x,z: aacdee, -1"},
    };
    for (const auto& k : cases) {
        symmetry::Space_Group_Type g;
        symmetry::Set_SpaceGroup(k.group, g);
        ASSERT_FALSE(symmetry::Symmetry_Error) << k.group;
        Clear_Codes_Error();
        const Beta_Result r = Constrain_Betas(k.x, g);
        EXPECT_FALSE(Codes_Error) << k.what;
        EXPECT_EQ(r.codes, k.codes) << k.what;
        EXPECT_EQ(r.mult, k.mult) << k.what;
        // All six numbers are used up even where ties and zeros leave fewer codes; m-3m keeps only
        // code 1.
        EXPECT_EQ(r.next, 6) << k.what;
        for (int i = 0; i < 6; ++i) {
            // Numbering starts from 0 here, so code n belongs to component n. For x,-x,z the sixth
            // beta has code 5 and multiplier -1: -1 * -0.002 = 0.002.
            const int named = k.codes[i] == 0 ? -1 : k.codes[i] - 1;
            const float want = named < 0 ? 0.0f : k.mult[i] * Generic_Betas[static_cast<std::size_t>(named)];
            EXPECT_FLOAT_EQ(r.betas[static_cast<std::size_t>(i)], want) << k.what << " beta " << i + 1;
        }
    }
}

// A parameter not to be refined gets the pattern's multiplier but no code unless it is tied.
TEST(BetaConstraints, UnrefinedParameterKeepsCodeZero)
{
    symmetry::Space_Group_Type g;
    symmetry::Set_SpaceGroup("P 4/m m m", g);
    Beta_Result in;
    // Four nonzero multipliers on top of next = 4 take numbers 5 to 8. The tie then gives beta 22
    // the 5 of beta 11, while beta 33, tied to nothing, stays at 0.
    in.mult = {1, 0, 0, 1, 1, 1};
    in.next = 4;
    const Beta_Result r = Constrain_Betas({0, 0, 0}, g, in);
    EXPECT_EQ(r.next, 8);
    EXPECT_EQ(r.codes, (Tensor6_I{5, 5, 0, 0, 0, 0}));
    EXPECT_EQ(r.mult, (Tensor6_SP{1, 1, 1, 0, 0, 0}));
}

TEST(BetaConstraints, ListingUnderBetaNames)
{
    symmetry::Space_Group_Type g;
    symmetry::Set_SpaceGroup("P 1", g);
    // The capture has to exist before the call, or the listing would be missed.
    bremtok_test::Console_Capture out;
    Beta_Result r;
    Get_Beta_Constraints({0.1f, 0.2f, 0.3f}, r.betas, g, r.next, r.codes, r.mult, std::nullopt, std::nullopt, 6);
    EXPECT_EQ(out.text(),
              "     Codes on Betas       :      1    2    3    4    5    6\n"
              "     Codes and multipliers:  a b c d e f   1.000  1.000  1.000  1.000  1.000  1.000\n"
              "     Beta_TOT matrix:  \n"
              "                           17.0000      7.0000      3.0000\n"
              "                            7.0000     13.0000      5.0000\n"
              "                            3.0000      5.0000     11.0000\n");
}

TEST(BetaConstraints, RefusesStabilisersItCannotHold)
{
    symmetry::Space_Group_Type g;
    symmetry::Set_SpaceGroup("P m -3 m", g);
    // Each entry is the valid operator 1, so only the count of 49 can be refused.
    const std::vector<int> many(49, 1);
    // P m -3 m has 48 operators, so 49 is one past the last.
    const std::vector<int> outside = {1, 49};
    const struct {
        int order;
        std::span<const int> ops;
        const char* what;
    } cases[] = {{49, many, "order beyond 48"},
                 {3, std::span<const int>(outside), "order beyond the operators given"},
                 {2, std::span<const int>(outside), "operator outside the group"}};
    for (const auto& k : cases) {
        Clear_Codes_Error();
        Beta_Result r;
        Get_Beta_Constraints({0.1f, 0.2f, 0.3f}, r.betas, g, r.next, r.codes, r.mult, k.order, k.ops);
        EXPECT_TRUE(Codes_Error) << k.what;
        EXPECT_NE(text::Index(Codes_Error_Message.value, "Get_Beta_Constraints"), 0u) << k.what;
        // A refused call must leave the count and the betas as they came in; codes and multipliers
        // are not compared.
        EXPECT_EQ(r.next, 0) << k.what;
        EXPECT_EQ(r.betas, Generic_Betas) << k.what;
    }
}
