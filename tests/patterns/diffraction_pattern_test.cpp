// The pattern record: initial values, allocation and its refusal, purge by kind.
#include <gtest/gtest.h>

#include "halvane/patterns/diffraction_pattern.h"

namespace {

using halvane::patterns::Diffraction_Pattern_Type;
namespace pt = halvane::patterns;

TEST(PatternRecord, NewRecordHoldsVariancesAndNothingElse)
{
    const Diffraction_Pattern_Type p;
    EXPECT_TRUE(p.Sigma_Is_Variance);
    EXPECT_FALSE(p.Constant_Step || p.Y_Given || p.Sigma_Given || p.X_Allocated || p.Status_Allocated);
    EXPECT_EQ(p.Num_Points, 0);
    EXPECT_TRUE(p.Title.blank() && p.File_Path.blank());
    // Text fields are padded with blanks to a fixed length, so a blank title still has 180
    // characters; emptiness has to be asked with blank(), not by size.
    EXPECT_EQ(p.Title.str().size(), 180u);
    EXPECT_EQ(p.File_Name.str().size(), 512u);
}

TEST(PatternRecord, AllocationClearsSevenArraysOfTheCurrentCount)
{
    Diffraction_Pattern_Type p;
    p.Num_Points = 5;
    // Moved away from its default of true, so the check after the call proves that allocation
    // leaves this flag alone.
    p.Sigma_Is_Variance = false;
    pt::Clear_Patterns_Error();
    pt::Allocate_Diffraction_Pattern(p);
    EXPECT_FALSE(pt::Patterns_Error);
    for (std::size_t n : {p.X.size(), p.Y.size(), p.Sigma.size(), p.Status.size(), p.Ycalc.size(), p.Background.size(),
                          p.Contributions.size()})
        EXPECT_EQ(n, 5u);
    for (int s : p.Status) EXPECT_EQ(s, 1);
    EXPECT_TRUE(p.Y_Given && p.Ycalc_Given && p.Background_Given && p.Sigma_Given);
    EXPECT_TRUE(p.X_Allocated && p.Y_Allocated && p.Ycalc_Allocated && p.Background_Allocated && p.Sigma_Allocated &&
                p.Status_Allocated);
    EXPECT_FALSE(p.Sigma_Is_Variance);

    // Index 2 exists before and after the call, so a zero there shows that allocating again clears
    // kept positions instead of just shrinking from 5 to 3.
    p.Y[2] = 7.0f;
    pt::Allocate_Diffraction_Pattern(p, 3);
    EXPECT_EQ(p.Y.size(), 3u);
    EXPECT_EQ(p.Y[2], 0.0f);
}

TEST(PatternRecord, ZeroPointsAreRefusedAndOldArraysStay)
{
    Diffraction_Pattern_Type p;
    pt::Allocate_Diffraction_Pattern(p, 4);
    // The error flag is shared state, so it is cleared after the set-up; what is read below then
    // belongs to the refused call.
    pt::Clear_Patterns_Error();
    pt::Allocate_Diffraction_Pattern(p, 0);
    EXPECT_TRUE(pt::Patterns_Error);
    EXPECT_EQ(pt::Patterns_Error_Message.str().substr(0, 58), " Attempt to allocate Diffraction_Pattern with 0-dimension ");
    EXPECT_EQ(p.Num_Points, 0);
    // Num_Points is already 0 while Y still holds 4 values, so after a refusal the count and the
    // array sizes disagree.
    EXPECT_EQ(p.Y.size(), 4u);
}

TEST(PatternRecord, PurgeFreesTheArraysOfEachKind)
{
    struct Case {
        const char* kind;
        bool sigma, status, ycalc;
    };
    // Case and trailing blanks do not matter in a kind, but a leading blank or an extra letter
    // makes it unknown. An unknown kind frees nothing and raises no error.
    for (const Case& c : {Case{"data", false, false, false}, Case{"DATA  ", false, false, false},
                          Case{"DATAS", true, false, false}, Case{"RIETV", true, false, true},
                          Case{"GRAPH", true, true, false}, Case{"DATAX", true, true, true}, Case{" DATA", true, true, true}}) {
        Diffraction_Pattern_Type p;
        pt::Allocate_Diffraction_Pattern(p, 3);
        pt::Clear_Patterns_Error();
        pt::Purge_Diffraction_Pattern(p, c.kind);
        EXPECT_FALSE(pt::Patterns_Error) << c.kind;
        EXPECT_EQ(p.Sigma_Allocated, c.sigma) << c.kind;
        EXPECT_EQ(p.Sigma_Given, c.sigma) << c.kind;
        EXPECT_EQ(!p.Sigma.empty(), c.sigma) << c.kind;
        EXPECT_EQ(p.Status_Allocated, c.status) << c.kind;
        EXPECT_EQ(p.Ycalc_Allocated, c.ycalc) << c.kind;
        EXPECT_EQ(p.X.size(), 3u);
        EXPECT_EQ(p.Y.size(), 3u);
        EXPECT_EQ(p.Contributions.size(), 3u);
    }
    // The flags are set with no arrays behind them: the purge must reset them even when there is
    // nothing to free.
    Diffraction_Pattern_Type bare;
    bare.Sigma_Given = bare.Status_Allocated = true;
    pt::Purge_Diffraction_Pattern(bare, "DATA");
    EXPECT_FALSE(bare.Sigma_Given || bare.Status_Allocated);
}

}  // namespace
