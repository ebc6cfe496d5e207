// The packed reflection code: the documented layout, round trips at the index limits and for
// every phase, and the refusal of values that do not fit their fields.
#include "refinement/engine/irefs.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace bremtok::engine;

namespace {

// The layout as documented: l in the low byte, then k, then h, each plus 128; G from bit 24,
// p' from bit 27; negated for phases 9 to 16.
std::int64_t Documented(int h, int k, int l, int g, int p)
{
    const std::int64_t pp = p <= 8 ? p : p - 8;
    const std::int64_t c = 8421504 + l + 256 * k + 65536 * h + (std::int64_t{1} << 24) * g + (std::int64_t{1} << 27) * pp;
    return p <= 8 ? c : -c;
}

}  // namespace

TEST(Irefs, DocumentedExamples)
{
    // Phase 9, (1 2 3), wavelength 1: the negated code of p' = 1.
    EXPECT_EQ(Pack_Irefs(1, 2, 3, 1, 9), -(3 + 512 + 65536 + (1 << 24) + (1 << 27) + 8421504));
    EXPECT_EQ(Pack_Irefs(1, 2, 3, 1, 1), 3 + 512 + 65536 + (1 << 24) + (1 << 27) + 8421504);
    // The three bytes, read back as the job model documents them (c = |code|).
    const std::int32_t code = Pack_Irefs(-5, 17, -128, 2, 12);
    const std::int64_t c = -static_cast<std::int64_t>(code);
    EXPECT_EQ((c / 65536) % 256 - 128, -5);
    EXPECT_EQ((c / 256) % 256 - 128, 17);
    EXPECT_EQ(c % 256 - 128, -128);
}

TEST(Irefs, RoundTripsAtTheLimitsAndForEveryPhase)
{
    const int indices[] = {-128, -127, -1, 0, 1, 126, 127};
    for (int p = 1; p <= 16; ++p)
        for (int g = 0; g <= 7; ++g)
            for (int h : indices)
                for (int k : indices)
                    for (int l : indices) {
                        const std::int32_t code = Pack_Irefs(h, k, l, g, p);
                        ASSERT_EQ(code, Documented(h, k, l, g, p)) << h << " " << k << " " << l << " G" << g << " p" << p;
                        int h2, k2, l2, g2, p2;
                        Unpack_Irefs(code, h2, k2, l2, g2, p2);
                        ASSERT_EQ(h2, h);
                        ASSERT_EQ(k2, k);
                        ASSERT_EQ(l2, l);
                        ASSERT_EQ(g2, g);
                        ASSERT_EQ(p2, p);
                    }
}

TEST(Irefs, ValuesOutsideTheirFieldsAreRefused)
{
    struct Case { int h, k, l, g, p; };
    const Case cases[] = {{128, 0, 0, 1, 1},  {0, 128, 0, 1, 1}, {0, 0, 128, 1, 1}, {-129, 0, 0, 1, 1},
                          {0, -129, 0, 1, 1}, {0, 0, -129, 1, 1}, {0, 0, 0, 8, 1},   {0, 0, 0, -1, 1},
                          {0, 0, 0, 1, 0},    {0, 0, 0, 1, 17},  {1000, 0, 0, 1, 1}};
    for (const Case& c : cases) EXPECT_EQ(Pack_Irefs(c.h, c.k, c.l, c.g, c.p), 0) << c.h << " " << c.k << " " << c.l;
    EXPECT_FALSE(Irefs_Indices_Fit(128, 0, 0));
    EXPECT_TRUE(Irefs_Indices_Fit(-128, 127, 0));
    // The largest codes in magnitude, well inside a signed 32-bit integer.
    EXPECT_EQ(Pack_Irefs(127, 127, 127, 7, 16), -1207959551);
    EXPECT_EQ(Pack_Irefs(127, 127, 127, 7, 8), 1207959551);
}
