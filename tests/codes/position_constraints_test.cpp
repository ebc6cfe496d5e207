// Position constraints: every Wyckoff site of every setting against cctbx's site symmetry,
// worked sites (mirrors, axes, diagonal mirrors of the cubic groups, inversion points), code
// numbering, the caller's stabiliser, the listing and refused stabilisers.
#include "halvane/codes/position_constraints.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "common/capture.h"
#include "halvane/codes/codes_error.h"
#include "site_fixture.h"

using namespace halvane;
using namespace halvane::codes;
using codes_fixture::Group_Of;

namespace {

// Checks Get_Position_Constraints, which gives an atom's three coordinates refinement numbers and
// multipliers that respect the symmetry of its site. Constrain_Position wraps the plain call: a
// test hands over starting codes, multipliers and the last number in use, and gets all three back
// updated. Results are compared with a projector for each site, with hand-worked tables and with
// the printed listing. The error pair Codes_Error and Codes_Error_Message is shared state that
// outlives a call, so tests clear it before a call whose error flag they check.
struct Position_Result {
    std::array<int, 3> codes{};
    std::array<float, 3> mult{1.0f, 1.0f, 1.0f};
    int next = 0;
};

// The record is taken by value, so the caller's copy keeps its starting state while the call
// updates codes, multipliers and number in place. The default start has codes 0 and multipliers 1,
// which asks for all three coordinates to be numbered from 1.
Position_Result Constrain_Position(const math3d::Vec3_SP& x, const symmetry::Space_Group_Type& g,
                                   Position_Result r = {})
{
    Get_Position_Constraints(x, g, r.next, r.codes, r.mult);
    return r;
}

}  // namespace

// The distinct codes are as many as cctbx's independent parameters, and each code's
// displacement (its multipliers) is one the projector keeps: the atom stays on its site.
TEST(PositionConstraints, EveryWyckoffSiteAgainstCctbx)
{
    codes_fixture::Expect_Every_Site([](const auto&, const codes_fixture::Site& s, const auto& g) -> std::string {
        Clear_Codes_Error();
        const Position_Result r = Constrain_Position(s.x, g);
        // An error counts as a failed site and its message becomes the report; an empty string
        // means the site passed.
        if (Codes_Error) return Codes_Error_Message.value;
        // One displacement vector for each distinct code: codes 1 1 3 with multipliers 1 -1 1
        // stand for (1,-1,0) and (0,0,1).
        const auto free = codes_fixture::Freedoms(r.codes, r.mult);
        std::vector<std::vector<double>> p;
        for (const auto& row : s.projector) p.emplace_back(row, row + 3);
        // The number always advances by three from 0, even where coordinates are tied or fixed.
        // The rank of the projector is the dimension of the space the site leaves free, so it must
        // equal the count of distinct codes.
        bool kept = r.next == 3 && static_cast<int>(free.size()) == codes_fixture::Rank(p);
        // A displacement v is allowed when P v = v. For a mirror at z = 0, P is diag(1,1,0):
        // (1,1,0) comes back unchanged, while (0,0,1) comes back as zero and differs by 1, far
        // above the tolerance.
        for (const auto& v : free)
            for (int i = 0; i < 3; ++i)
                if (std::fabs(p[i][0] * v[0] + p[i][1] * v[1] + p[i][2] * v[2] - v[i]) > 1e-5) kept = false;
        return kept ? "" : codes_fixture::Listed("codes", r.codes) + codes_fixture::Listed(" mult", r.mult);
    });
}

namespace {

struct Worked_Position {
    const char* group;
    math3d::Vec3_SP x;
    std::array<int, 3> codes;
    std::array<float, 3> mult;
    int next;
    const char* what;
};

}  // namespace

// Tied coordinates share the number of the first one, and the numbers are not closed up: x,-x,z
// gives 1 1 3, leaving 2 unused. The multipliers carry the ratio, so in x,2x,z a shift s of
// parameter 1 moves x by s and y by 2s.
TEST(PositionConstraints, WorkedSites)
{
    const Worked_Position cases[] = {
        {"P 1", {0.13f, 0.29f, 0.41f}, {1, 2, 3}, {1, 1, 1}, 3, "general site"},
        {"P -1", {0.0f, 0.0f, 0.0f}, {0, 0, 0}, {0, 0, 0}, 3, "inversion centre: numbers spent, all fixed"},
        {"P 1 1 m", {0.13f, 0.29f, 0.0f}, {1, 2, 0}, {1, 1, 0}, 3, "m x,y,0"},
        {"P 2 3", {0.21f, 0.21f, 0.21f}, {1, 1, 1}, {1, 1, 1}, 3, "3+ x,x,x"},
        {"P 4 m m", {0.21f, -0.21f, 0.37f}, {1, 1, 3}, {1, -1, 1}, 3, "x,-x,z"},
        {"P 6/m m m", {0.1457f, 0.2914f, 0.4071f}, {1, 1, 3}, {1, 2, 1}, 3, "x,2x,z"},
        {"P 6/m m m", {0.2914f, 0.1457f, 0.4071f}, {1, 1, 3}, {1, 0.5f, 1}, 3, "2x,x,z"},
        {"P m -3 m", {0.0f, 0.29f, 0.71f}, {0, 2, 2}, {0, 1, -1}, 3, "0,y,-y"},
        {"P m -3 m", {0.13f, 0.29f, 0.29f}, {1, 2, 2}, {1, 1, 1}, 3, "x,y,y: z follows y while x is free"},
        {"P m -3 m", {0.13f, 0.29f, -0.29f}, {1, 2, 2}, {1, 1, -1}, 3, "x,y,-y"},
        {"F m -3 m", {0.13f, 0.29f, 0.29f}, {1, 2, 2}, {1, 1, 1}, 3, "x,y,y"},
        {"F m -3 m", {0.13f, 0.29f, 0.71f}, {1, 2, 2}, {1, 1, -1}, 3, "x,y,-y"},
        {"I -4", {0.0f, 0.0f, 0.5f}, {0, 0, 0}, {0, 0, 0}, 3, "on the -4 inversion point"},
        {"P -6 m 2", {0.1556f, 0.0778f, 0.5f}, {1, 1, 0}, {1, 0.5f, 0}, 3,
         "2x,x,1/2: y half of x, also after the mirror z = 1/2"},
        {"P 42/m n m", {0.9222f, 0.0778f, 0.0f}, {1, 1, 0}, {1, -1, 0}, 3,
         "x,-x,0 far from the origin: the two-fold axis ties y before the mirror frees it"},
    };
    for (const auto& k : cases) {
        symmetry::Space_Group_Type g;
        symmetry::Set_SpaceGroup(k.group, g);
        // ASSERT ends the whole test here, because constraints worked out in a group that failed
        // to load would mean nothing.
        ASSERT_FALSE(symmetry::Symmetry_Error) << k.group;
        Clear_Codes_Error();
        const Position_Result r = Constrain_Position(k.x, g);
        EXPECT_FALSE(Codes_Error) << k.what;
        EXPECT_EQ(r.codes, k.codes) << k.what;
        // Exact comparison works because the multipliers are 0, 0.5, 1, 2 or their negatives,
        // which a float holds without rounding.
        EXPECT_EQ(r.mult, k.mult) << k.what;
        EXPECT_EQ(r.next, k.next) << k.what;
    }
}

TEST(PositionConstraints, NumbersOnlyWhatIsToBeRefined)
{
    symmetry::Space_Group_Type g;
    symmetry::Set_SpaceGroup("P 1", g);
    Position_Result in;
    // The three ways a coordinate can arrive: x already has number 7 and keeps it, y has
    // multiplier 0 and stays fixed, z has no number but a non-zero multiplier and so receives the
    // next one, 9 + 1 = 10. Its multiplier -1 survives.
    in.codes = {7, 0, 0};
    in.mult = {1.0f, 0.0f, -1.0f};
    in.next = 9;
    const Position_Result r = Constrain_Position({0.1f, 0.2f, 0.3f}, g, in);
    EXPECT_EQ(r.codes, (std::array<int, 3>{7, 0, 10}));
    EXPECT_EQ(r.mult, (std::array<float, 3>{1.0f, 0.0f, -1.0f}));
    EXPECT_EQ(r.next, 10);
}

// A caller's stabiliser whose inversion point lies a lattice vector away from the site: the
// location before ";" is used, and -1 fixes nothing there.
TEST(PositionConstraints, CallersStabiliserAndLatticeShiftedInversionPoint)
{
    symmetry::Space_Group_Type g;
    symmetry::Set_SpaceGroup("P -1", g);
    const std::vector<int> ops = codes_fixture::Stabiliser({0.0f, 0.0f, 0.0f}, g);
    // The identity and the inversion, each needing its own entry in the translation list below.
    ASSERT_EQ(ops.size(), 2u);
    const std::vector<math3d::Vec3_SP> shift = {{0, 0, 0}, {1, 0, 0}};
    Position_Result r;
    Clear_Codes_Error();  // the error pair keeps what an earlier call met
    // The order, operators and translations are given together, entry by entry. With (1,0,0)
    // added, the inversion takes the origin to (1,0,0) instead of back onto itself.
    Get_Position_Constraints({0.0f, 0.0f, 0.0f}, g, r.next, r.codes, r.mult, 2, std::span<const int>(ops),
                             std::span<const math3d::Vec3_SP>(shift));
    EXPECT_FALSE(Codes_Error);
    EXPECT_EQ(r.next, 3);
    Position_Result own;
    // With zero translations the same two operators do map the site onto itself, and all three
    // coordinates are fixed. The temporary vector lives until the end of the full call expression,
    // so the span over it stays valid during the call.
    Get_Position_Constraints({0.0f, 0.0f, 0.0f}, g, own.next, own.codes, own.mult, 2, std::span<const int>(ops),
                             std::span<const math3d::Vec3_SP>(std::vector<math3d::Vec3_SP>(2)));
    EXPECT_EQ(own.codes, (std::array<int, 3>{0, 0, 0}));
}

TEST(PositionConstraints, RefusesStabilisersItCannotHold)
{
    symmetry::Space_Group_Type g;
    symmetry::Set_SpaceGroup("P m -3 m", g);
    // 49 entries that all name the identity, so the order is the one thing out of bounds in the
    // first case. The translations are as long, so they cover the order in every case. The spans
    // only view these vectors, which must outlive the loop.
    const std::vector<int> many(49, 1);
    const std::vector<math3d::Vec3_SP> tr(49);
    const std::vector<int> outside = {1, 49};
    struct Refusal {
        int order;
        std::span<const int> ops;
        const char* what;
    } cases[] = {{49, many, "order beyond 48"},
                 {3, std::span<const int>(outside), "order beyond the operators given"},
                 {2, std::span<const int>(outside), "operator outside the group"}};
    for (const auto& k : cases) {
        // Cleared for each case, since an error left by the previous one would make this one pass
        // without a refusal.
        Clear_Codes_Error();
        Position_Result r;
        Get_Position_Constraints({0.1f, 0.2f, 0.3f}, g, r.next, r.codes, r.mult, k.order, k.ops,
                                 std::span<const math3d::Vec3_SP>(tr));
        EXPECT_TRUE(Codes_Error) << k.what;
        // Index gives 0 when the text is not found, so this asks that the message name the routine
        // that refused.
        EXPECT_NE(text::Index(Codes_Error_Message.value, "Get_Position_Constraints"), 0u) << k.what;
        // A refusal must come before any number is spent: count and codes still have their
        // starting values.
        EXPECT_EQ(r.next, 0) << k.what;
        EXPECT_EQ(r.codes, (std::array<int, 3>{})) << k.what;
    }
}

namespace {

std::string Listing_Of(const char* group, const math3d::Vec3_SP& x)
{
    symmetry::Space_Group_Type g;
    symmetry::Set_SpaceGroup(group, g);
    bremtok_test::Console_Capture out;
    Position_Result r;
    // The three empty optionals leave the stabiliser to be found by the call itself, and 6 is the
    // unit the listing goes to. The capture has to exist before the call for the text to land in
    // it.
    Get_Position_Constraints(x, g, r.next, r.codes, r.mult, std::nullopt, std::nullopt, std::nullopt, 6);
    return out.text();
}

}  // namespace

TEST(PositionConstraints, ListingGolden)
{
    // A general site has no operator besides the identity, so the stabiliser heading is left out.
    // In the codes string each distinct number becomes a letter and a fixed coordinate becomes 0.
    EXPECT_EQ(Listing_Of("P 1", {0.1f, 0.2f, 0.3f}),
              "\n"
              " => Atom Position:   0.10000   0.20000   0.30000\n"
              "     Codes positions:     1    2    3\n"
              "     Multipliers    :   1.0  1.0  1.0\n"
              "     Codes   string : (   a  b  c )\n");
    // The operator lines: x,y,z text from column 20, the symbol from 55, the codes from 90.
    EXPECT_EQ(Listing_Of("P 1 1 m", {0.1f, 0.2f, 0.0f}),
              "\n"
              " => Atom Position:   0.10000   0.20000   0.00000\n"
              " => List of symmetry element of the stabilizer without identity:\n"
              "     Operator  2:  x,y,-z" + std::string(29, ' ') + "m x,y,0" + std::string(28, ' ') +
                  "  Ssymb:  a    b    0  \n"
                  "     Codes positions:     1    2    0\n"
                  "     Multipliers    :   1.0  1.0  0.0\n"
                  "     Codes   string : (   a  b  0 )\n");
    // The padding depends on the text before it: y,z,x starts at column 20, is 5 long and needs 30
    // blanks to reach column 54, where the longer x,y,-z above needs 29.
    EXPECT_EQ(Listing_Of("P 2 3", {0.2f, 0.2f, 0.2f}),
              "\n"
              " => Atom Position:   0.20000   0.20000   0.20000\n"
              " => List of symmetry element of the stabilizer without identity:\n"
              "     Operator  2:  y,z,x" + std::string(30, ' ') + "3- x,x,x" + std::string(27, ' ') +
                  "  Ssymb:  a    a    a  \n"
                  "     Operator  3:  z,x,y" + std::string(30, ' ') + "3+ x,x,x" + std::string(27, ' ') +
                  "  Ssymb:  a    a    a  \n"
                  "     Codes positions:     1    1    1\n"
                  "     Multipliers    :   1.0  1.0  1.0\n"
                  "     Codes   string : (   a  a  a )\n");
    // On the inversion point of a rotoinversion the line says so with a small s.
    const std::string point = Listing_Of("I -4", {0.0f, 0.0f, 0.5f});
    EXPECT_NE(point.find("  ssymb:  0    0    0  \n"), std::string::npos) << point;
}
