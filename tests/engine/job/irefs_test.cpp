// The packed reflection code: the documented values, round trips at the limits of every field,
// and refusal of fields that do not fit.
#include "refinement/engine/job/irefs.h"

#include <gtest/gtest.h>

namespace {

using namespace bremtok::engine;

TEST(Irefs, DocumentedCodes)
{
    Integer c = 0;
    ASSERT_TRUE(Pack_Irefs({1, 2, 3, 1, 1}, c));
    // Each index is stored in its own byte with 128 added, so 8421504 = 128 * (65536 + 256 + 1)
    // gathers the three offsets. Of {1, 2, 3}, l adds 3, k adds 2 * 256 = 512 and h adds 65536.
    EXPECT_EQ(c, 3 + 512 + 65536 + (1 << 24) + (1 << 27) + 8421504);
    ASSERT_TRUE(Pack_Irefs({1, 2, 3, 1, 9}, c));
    // Phase 9 has the magnitude of phase 1 with the sign turned: q = -1, and 8 - (-1) = 9.
    EXPECT_EQ(c, -(3 + 512 + 65536 + (1 << 24) + (1 << 27) + 8421504));
    // The readers' rule: q = code / 2^27 truncated, phase q or 8 - q; indices from |code|.
    for (Integer phase = 1; phase <= 16; ++phase) {
        ASSERT_TRUE(Pack_Irefs({-5, 7, -128, 2, phase}, c));
        const Integer q = c / (1 << 27);
        EXPECT_EQ(q >= 0 ? q : 8 - q, phase);
        // The sign has to go first, because masking a negative two's complement number would give
        // other bytes.
        const Integer a = c < 0 ? -c : c;
        EXPECT_EQ(((a >> 16) & 255) - 128, -5);
        EXPECT_EQ(((a >> 8) & 255) - 128, 7);
        EXPECT_EQ((a & 255) - 128, -128);
        EXPECT_EQ(Irefs_Phase(c), phase);
    }
}

TEST(Irefs, RoundTripsAtTheLimits)
{
    for (Integer phase : {1, 8, 9, 16})
        for (Integer g : {0, 1, 2, 7})
            for (Integer h : {-128, -1, 0, 127})
                for (Integer k : {-128, 0, 127})
                    for (Integer l : {-128, 1, 127}) {
                        Integer c = 0;
                        ASSERT_TRUE(Pack_Irefs({h, k, l, g, phase}, c));
                        const Irefs_Fields f = Unpack_Irefs(c);
                        EXPECT_EQ(f.h, h);
                        EXPECT_EQ(f.k, k);
                        EXPECT_EQ(f.l, l);
                        EXPECT_EQ(f.Wavelength, g);
                        EXPECT_EQ(f.Phase, phase);
                        // The sign alone separates phases 1 to 8 from 9 to 16.
                        EXPECT_EQ(c < 0, phase > 8);
                    }
}

TEST(Irefs, FieldsThatDoNotFit)
{
    // Each row breaks a single field; 128 and -129 lie one step outside -128..127.
    const Irefs_Fields bad[] = {{128, 0, 0, 1, 1}, {0, -129, 0, 1, 1}, {0, 0, 200, 1, 1},
                                {0, 0, 0, 8, 1},   {0, 0, 0, -1, 1},  {0, 0, 0, 1, 0}, {0, 0, 0, 1, 17}};
    for (const Irefs_Fields& f : bad) {
        // The nonzero start makes it visible that a refused pack writes 0.
        Integer c = 99;
        EXPECT_FALSE(Irefs_Fits(f));
        EXPECT_FALSE(Pack_Irefs(f, c));
        EXPECT_EQ(c, 0);
    }
}

}  // namespace
