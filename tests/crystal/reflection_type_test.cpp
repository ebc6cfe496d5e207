// Reflection records and lists: allocation, the listing byte for byte, and the size estimate.
#include "halvane/crystal/reflection_type.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "common/capture.h"

using namespace halvane::reflections;

namespace {

// Exercises the reflection list through its life: allocation, the size estimate and the printed
// listing, which is captured from the console and compared as text. The helper here tests each
// field of a record, and the two heads hold the part of the listing that depends on the mode. The
// count Nref and the vector of records are separate, so several tests set them apart on purpose.
// The last test also relies on the shared error flag, which it clears before and after use.
bool All_Zero(const Reflection_Type& r)
{
    return r.Hkl == Vec3_I{} && r.Mult == 0 && r.Fobs == 0 && r.Fcalc == 0 && r.SFobs == 0 && r.Stl == 0 &&
           r.Extra1 == 0 && r.Phase == 0 && r.F_Real == 0 && r.F_Imag == 0 && r.Extra2 == 0 && r.Extra3 == 0;
}

const std::string X_Ray_Head =
    "\n\n    LIST OF REFLECTIONS AND STRUCTURE FACTORS(X-RAYS)\n"
    "    =================================================\n\n"
    "   H   K   L   Mult  SinTh/Lda    |Fobs|      SFobs        |Fc|       Delta\n\n";
const std::string Neutron_Head =
    "\n\n    LIST OF REFLECTIONS AND STRUCTURE FACTORS(NEUTRONS)\n"
    "    ===================================================\n\n"
    "   H   K   L   Mult  SinTh/Lda    |Fobs|      SFobs        |Fc|       Delta\n\n";

}  // namespace

TEST(ReflectionList, AllocationReplacesAndZeroes)
{
    Reflection_List_Type l;
    Allocate_Reflection_List(l, 10);
    // Non-zero values make it visible if the second allocation keeps any of the old records.
    for (auto& r : l.Ref) r.Fobs = 5;
    Allocate_Reflection_List(l, 3);
    EXPECT_EQ(l.Nref, 3);
    ASSERT_EQ(l.Ref.size(), 3u);
    for (const auto& r : l.Ref) EXPECT_TRUE(All_Zero(r));

    Allocate_Reflection_List(l);
    EXPECT_EQ(l.Nref, 0);
    EXPECT_TRUE(l.Ref.empty());
    Allocate_Reflection_List(l, -2);
    // A negative count is stored as given, while the records are simply empty, so Nref cannot be
    // trusted as a size.
    EXPECT_EQ(l.Nref, -2);
    EXPECT_TRUE(l.Ref.empty());
}

TEST(ReflectionList, RecordsArePlainWords)
{
    EXPECT_EQ(sizeof(Reflection_Entry_Type), 6 * 4u);
    // Three indices and eleven further fields of four bytes each. Padding or a wider field would
    // change the size.
    EXPECT_EQ(sizeof(Reflection_Type), 14 * 4u);
    const Reflection_List_Type l;
    EXPECT_EQ(l.Nref, 0);
    EXPECT_TRUE(l.Ref.empty());
}

TEST(ReflectionList, EstimateOfReflections)
{
    struct Case {
        float smax, v;
        std::optional<float> smin;
        std::optional<std::int32_t> m;
        std::int32_t n;
    };
    // The first row is 1.05 * 4 pi 100 / 3 = 439.8, cut to 439. A multiplicity m then gives 439 *
    // 2 / m in whole numbers: 219 for 4, and 878 for 0 or -3, which count as 1. Results too large
    // for 32 bits stop at the largest value.
    const Case cases[] = {
        {0.5f, 100.0f, std::nullopt, std::nullopt, 439},
        {0.5f, 100.0f, std::nullopt, 4, 219},
        {0.5f, 100.0f, std::nullopt, 0, 878},
        {0.5f, 100.0f, std::nullopt, -3, 878},
        {0.5f, 100.0f, 0.25f, std::nullopt, 387},  // trunc((1.05 - 0.125) 4 pi 100 / 3)
        {0.0f, 100.0f, std::nullopt, std::nullopt, 0},
        {100.0f, 1.0e9f, std::nullopt, std::nullopt, std::numeric_limits<std::int32_t>::max()},
        {100.0f, 1.0e9f, std::nullopt, 1, std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& k : cases)
        EXPECT_EQ(Estimate_Num_Reflections(k.smax, k.v, k.smin, k.m), k.n) << k.smax << " " << k.v;
}

TEST(ReflectionList, ListingLayout)
{
    Reflection_List_Type l;
    Allocate_Reflection_List(l, 2);
    // The record holds Fobs, Fcalc, SFobs, Stl in that order, while the listing prints Stl first
    // and SFobs ahead of Fcalc.
    l.Ref[0] = {{1, -2, 3}, 4, 10.5f, 10.25f, 0.3f, 0.12345f};
    l.Ref[1] = {{-7, 12, 0}, 8, 1.0f, 2.0f, 0.1f, 0.5f};
    bremtok_test::Console_Capture cap;
    Write_Reflection_List(l);
    // Delta is Fobs - Fcalc: 10.5 - 10.25 = 0.25 and 1 - 2 = -1. The extremes are found for each
    // index on its own, so H_max comes from the first record and K_max from the second.
    EXPECT_EQ(cap.text(), X_Ray_Head +
                              "   1  -2   3    4     0.12345    10.50000     0.30000    10.25000     0.25000\n"
                              "  -7  12   0    8     0.50000     1.00000     0.10000     2.00000    -1.00000\n"
                              " \n \n"
                              " => Number of Reflections:      2\n"
                              " => H_max:    1    K_max:   12    L_max:    3\n"
                              " => H_min:   -7    K_min:   -2    L_min:    0\n"
                              " \n");
}

TEST(ReflectionList, ModeChoosesTitleCaseSensitively)
{
    // With no records there are no extremes, and their fields are expected as asterisks.
    const Reflection_List_Type empty;
    const std::string tail = " \n \n => Number of Reflections:      0\n"
                             " => H_max: ****    K_max: ****    L_max: ****\n"
                             " => H_min: ****    K_min: ****    L_min: ****\n \n";
    struct Case {
        std::optional<std::string_view> mode;
        bool neutrons;
    };
    // All lower or all upper case selects neutrons. Mixed case, another word or no mode falls back
    // to X-rays.
    const Case cases[] = {{"nuc", true}, {"NUC", true}, {"Nuc", false}, {"xra", false}, {std::nullopt, false}};
    for (const auto& k : cases) {
        bremtok_test::Console_Capture cap;
        Write_Reflection_List(empty, std::nullopt, k.mode);
        EXPECT_EQ(cap.text(), (k.neutrons ? Neutron_Head : X_Ray_Head) + tail) << k.mode.value_or("(none)");
    }
}

// A count beyond the records held lists only what is there and says so.
TEST(ReflectionList, ShortListIsNotReadPast)
{
    Reflection_List_Type l;
    Allocate_Reflection_List(l, 1);
    l.Ref[0].Hkl = {2, 0, 0};
    // Nref now claims five records where one is held.
    l.Nref = 5;
    Clear_Reflection_Error();
    bremtok_test::Console_Capture cap;
    Write_Reflection_List(l, 6, "nuc");
    EXPECT_TRUE(Reflection_Error);
    const std::string out = cap.text();
    EXPECT_NE(out.find("   2   0   0    0"), std::string::npos);
    // The footer prints Nref as it stands, not the number of records listed.
    EXPECT_NE(out.find(" => Number of Reflections:      5\n"), std::string::npos);
    Clear_Reflection_Error();
    EXPECT_FALSE(Reflection_Error);
}
