// Moduli and phases in 24ths of a turn, and Seitz products in 24ths.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <complex>

#include "irreps/irreps_construction.h"
#include "irreps/seitz24.h"

namespace {

using namespace bremtok::irreps;

// One unit is 15 degrees, so 2 degrees are 2/15 and -2 degrees come back as 24 - 2/15. The case of
// -0.001 degrees must give 0 and not a value just below 24, which would be far outside the
// tolerance.
TEST(PolarPhase, PhasesOfEveryQuadrantKeepTheirSign)
{
    struct Case {
        double degrees;
        float phase24;
    };
    // A small negative phase must not come back positive (nor 182 degrees as 178).
    const Case cases[] = {{0.0, 0.0f}, {-2.0, 24.0f - 2.0f / 15.0f}, {2.0, 2.0f / 15.0f}, {182.0, 12.0f + 2.0f / 15.0f},
                          {178.0, 12.0f - 2.0f / 15.0f}, {90.0, 6.0f}, {-90.0, 18.0f}, {180.0, 12.0f}, {-0.001, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const double x = c.degrees * M_PI / 180.0;
        const Polar_Value p = Polar24({static_cast<float>(2.0 * std::cos(x)), static_cast<float>(2.0 * std::sin(x))});
        EXPECT_NEAR(p.modulus, 2.0f, 1e-5f);
        EXPECT_NEAR(p.phase, c.phase24, 2e-4f);
    }
    // Zero has no direction; its phase is set to exactly 0.
    EXPECT_EQ(Polar24({0.0f, 0.0f}).phase, 0.0f);
    EXPECT_NEAR(Polar24({-3.0f, 0.0f}).phase, 12.0f, 1e-6f);
}

TEST(PolarPhase, TranslationPhaseIsReducedIntoOneTurn)
{
    Seitz24 a = Seitz24_Identity, b = Seitz24_Identity;
    a[0][3] = 24;  // one whole period
    EXPECT_NEAR(Translation_Phase24({0.5f, 0.0f, 0.0f}, a, b), 12.0f, 1e-6f);
    a[0][3] = -12;
    EXPECT_NEAR(Translation_Phase24({0.25f, 0.0f, 0.0f}, a, b), 21.0f, 1e-6f);
    a[0][3] = 48;
    EXPECT_EQ(Translation_Phase24({0.5f, 0.0f, 0.0f}, a, b), 0.0f);
}

TEST(SeitzProducts, InverseAndUnreducedProducts)
{
    Seitz24 s = Seitz24_Identity;  // -y, x-y, z+1/3
    s[0] = {0, -1, 0, 0};
    s[1] = {1, -1, 0, 0};
    s[2] = {0, 0, 1, 8};
    // The three translations of 8 add up to 24. A product reduced modulo the lattice would give 0
    // here.
    const Seitz24 p3 = Seitz24_Product(s, Seitz24_Product(s, s));
    EXPECT_TRUE(Same_Leading_Block(3, p3, Seitz24_Identity));
    EXPECT_EQ(p3[2][3], 24);  // the lattice part stays
    EXPECT_EQ(Seitz24_Product(s, Invert_Operator(s)), Seitz24_Identity);
}

TEST(SeitzProducts, ExtensionClosesCyclicGroupsAndWrapsAtFortyEight)
{
    // m-3m along a chain of normal subgroups: 2z, 2y, 3 along [111], 2 along [110], -1.
    Seitz24_Table t{};
    std::array<Seitz24, 5> g{};
    g.fill(Seitz24_Identity);
    g[0][0][0] = g[0][1][1] = -1;
    g[1][0][0] = g[1][2][2] = -1;
    g[2][0] = {0, 0, 1, 0};
    g[2][1] = {1, 0, 0, 0};
    g[2][2] = {0, 1, 0, 0};
    g[3][0] = {0, 1, 0, 0};
    g[3][1] = {1, 0, 0, 0};
    g[3][2] = {0, 0, -1, 0};
    for (int i = 0; i < 3; ++i) g[4][i][i] = -1;
    // Generators go in from the top, slots 48 down to 44, while the group grows from slot 1. The
    // last extension fills slots 25 to 48 and so runs over all the generators' slots, its own
    // included.
    for (int h = 1; h <= 5; ++h) t[49 - h] = g[h - 1];
    t[1] = Seitz24_Identity;
    int next = 2;
    const int orders[] = {2, 4, 12, 24, 48};
    for (int h = 1; h <= 5; ++h) {
        // Keeps the first free slot as it was before the call, because next is advanced by the
        // extension.
        const int first = next;
        ASSERT_TRUE(Extend_By_Generator(t, 49 - h, next, first));
        EXPECT_EQ(next - 1, orders[h - 1]);
    }
    EXPECT_EQ(next - 1, 48);
    EXPECT_EQ(t[1], Seitz24_Identity);
    for (int i = 1; i <= 48; ++i)
        for (int j = 1; j < i; ++j) EXPECT_FALSE(Same_Leading_Block(3, t[i], t[j])) << i << " " << j;
    // A generator whose rotation is present adds nothing.
    Seitz24_Table u{};
    u[1] = Seitz24_Identity;
    u[48] = g[0];
    u[47] = g[0];
    int n2 = 2;
    ASSERT_TRUE(Extend_By_Generator(u, 48, n2, 2));
    ASSERT_TRUE(Extend_By_Generator(u, 47, n2, n2));
    EXPECT_EQ(n2, 3);
}

}  // namespace
