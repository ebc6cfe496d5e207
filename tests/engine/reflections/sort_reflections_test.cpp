// Ordering of a pattern's reflections: the stretch a selector chooses, every array moving with
// its key as SORT_R orders the keys, the groups that move only with wide profiles or with a
// resolution function, and the refusals.
#include "refinement/engine/reflections/sort_reflections.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "halvane/base/program.h"
#include "halvane/base/sorting.h"
#include "refinement/engine/job/job_arrays.h"

using namespace bremtok::engine;

namespace {

// A job of one pattern with its reflection arrays, reflection i carrying i in every array
// (column c of REFS holds 100 c + i) and position key[i - 1].
Job_Model& Start(const std::vector<float>& key, std::vector<Integer> counts)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxREFLX = 40;
    m.Dimensions.MaxPOINT = 4;
    m.Dimensions.MaxPARAM = 4;
    m.Dimensions.MaxOVERL = 4;
    m.Flags.N_Patterns = 1;
    m.Flags.Nph = static_cast<Integer>(counts.size());
    Allocate_Job_Arrays();
    for (std::size_t p = 0; p < counts.size(); ++p) m.Reflections.Nref_Phase(static_cast<Integer>(p + 1), 1) = counts[p];
    Pattern_Reflections& r = m.Reflections;
    for (Integer i = 1; i <= static_cast<Integer>(key.size()); ++i) {
        const float v = static_cast<float>(i);
        r.IREFS(i, 1) = i;
        r.MLT(i, 1) = 10 + i;
        r.IHKL(i, 1) = 20 + i;
        r.ICOD(i, 1) = 30 + i;
        for (Integer c = 1; c <= 6; ++c) r.REFS(i, c, 1) = 100.0f * c + v;
        r.REFS(i, 2, 1) = key[i - 1];
        r.SPEC_REF(i, 1) = i % 2 == 0;
        for (auto* a : {&r.GAM, &r.HALFL, &r.HALFG, &r.CCI, &r.GGI, &r.ALFI, &r.BETI, &r.SL_I, &r.DL_I, &r.FF, &r.CORR,
                        &r.ASFA, &r.BSFA, &r.FHASEN, &r.FOBS})
            (*a)(i, 1) = v;
    }
    return m;
}

// The permutation SORT_R gives for the keys of positions offset+1..offset+n.
std::vector<int> Expected_Order(const std::vector<float>& key, int offset, int n)
{
    std::vector<float> k(key.begin() + offset, key.begin() + offset + n);
    std::vector<int> idx(static_cast<std::size_t>(n));
    halvane::mathgen::SORT_R(k, n, idx);
    return idx;
}

// Old reflection now at position i (read from an array that moves).
int Old_At(int i) { return Job().Reflections.IREFS(i, 1); }

}  // namespace

TEST(SortReflections, OnePhaseMovesEveryArrayWithTheKey)
{
    const std::vector<float> key = {5.0f, 1.0f, 3.0f, 3.0f, 9.0f, 2.0f, 3.0f};
    Job_Model& m = Start(key, {7});
    m.Phases.Npr(1, 1) = 7;
    m.Patterns.Res(1) = 1;
    Sort_Reflections(1, m.Dimensions.MaxREFLX, 1);
    const std::vector<int> idx = Expected_Order(key, 0, 7);
    Pattern_Reflections& r = m.Reflections;
    for (int i = 1; i <= 7; ++i) {
        const int old = idx[i - 1];
        const float v = static_cast<float>(old);
        EXPECT_EQ(r.IREFS(i, 1), old);
        EXPECT_EQ(r.MLT(i, 1), 10 + old);
        EXPECT_EQ(r.IHKL(i, 1), 20 + old);
        EXPECT_EQ(r.ICOD(i, 1), 30 + old);
        EXPECT_FLOAT_EQ(r.REFS(i, 2, 1), key[old - 1]);
        for (Integer c : {1, 3, 4, 5, 6}) EXPECT_FLOAT_EQ(r.REFS(i, c, 1), 100.0f * c + v);
        EXPECT_EQ(static_cast<bool>(r.SPEC_REF(i, 1)), old % 2 == 0);
        for (auto* a : {&r.GAM, &r.HALFL, &r.HALFG, &r.CCI, &r.GGI, &r.SL_I, &r.DL_I, &r.FF, &r.CORR, &r.ASFA, &r.BSFA})
            EXPECT_FLOAT_EQ((*a)(i, 1), v);
        // Not moved: the time-of-flight terms of a 2theta pattern, and the observed values.
        EXPECT_FLOAT_EQ(r.ALFI(i, 1), static_cast<float>(i));
        EXPECT_FLOAT_EQ(r.FOBS(i, 1), static_cast<float>(i));
        EXPECT_FLOAT_EQ(r.FHASEN(i, 1), static_cast<float>(i));
        if (i > 1) {
            EXPECT_LE(r.REFS(i - 1, 2, 1), r.REFS(i, 2, 1));
        }
    }
}

TEST(SortReflections, SelectorChoosesTheStretch)
{
    // Phase 1 holds 4 entries out of order, phase 2 the next 3: only phase 2 moves.
    const std::vector<float> key = {4.0f, 3.0f, 2.0f, 1.0f, 8.0f, 6.0f, 7.0f};
    Job_Model& m = Start(key, {4, 3});
    Sort_Reflections(1, m.Dimensions.MaxREFLX, 2);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Old_At(i), i);
    EXPECT_EQ(Old_At(5), 6);
    EXPECT_EQ(Old_At(6), 7);
    EXPECT_EQ(Old_At(7), 5);
    // All phases as one list.
    Sort_Reflections(1, m.Dimensions.MaxREFLX, All_Phases_Selector);
    for (int i = 2; i <= 7; ++i) EXPECT_LE(m.Reflections.REFS(i - 1, 2, 1), m.Reflections.REFS(i, 2, 1));
    EXPECT_EQ(Old_At(1), 4);
    // A selector of no phase, and stretches of 0 and 1 entries, change nothing.
    Start(key, {4, 0, 1});
    for (Integer s : {0, 4, 999, 2, 3}) Sort_Reflections(1, 40, s);
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(Old_At(i), i);
}

TEST(SortReflections, WidthAndResolutionGroupsMoveOnlyWhenInUse)
{
    struct Case { Integer npr, res, uni, selector; bool widths, resolution, tof; };
    const Case cases[] = {
        {5, 1, 0, 1, false, false, false},                // narrow profile: widths stay
        {7, 0, 0, 1, true, false, false},                 // no resolution function
        {7, 1, 1, 1, true, true, true},                   // time of flight: ALFI, BETI
        {5, 1, 0, All_Phases_Selector, true, true, false} // all phases: whatever Npr says
    };
    const std::vector<float> key = {3.0f, 1.0f, 2.0f};
    for (const Case& c : cases) {
        Job_Model& m = Start(key, {3});
        m.Phases.Npr(1, 1) = c.npr;
        m.Patterns.Res(1) = c.res;
        m.Patterns.Uni(1) = c.uni;
        Sort_Reflections(1, 40, c.selector);
        const Pattern_Reflections& r = m.Reflections;
        const float moved = 2.0f, kept = 1.0f;  // position 1 after the sort: old 2, or still 1
        EXPECT_EQ(r.IREFS(1, 1), 2);
        EXPECT_FLOAT_EQ(r.GAM(1, 1), moved);
        EXPECT_FLOAT_EQ(r.FF(1, 1), moved);
        EXPECT_FLOAT_EQ(r.HALFL(1, 1), c.widths ? moved : kept) << c.npr;
        EXPECT_FLOAT_EQ(r.HALFG(1, 1), c.widths ? moved : kept);
        EXPECT_FLOAT_EQ(r.CCI(1, 1), c.resolution ? moved : kept);
        EXPECT_FLOAT_EQ(r.GGI(1, 1), c.resolution ? moved : kept);
        EXPECT_FLOAT_EQ(r.ALFI(1, 1), c.resolution && c.tof ? moved : kept);
        EXPECT_FLOAT_EQ(r.BETI(1, 1), c.resolution && c.tof ? moved : kept);
        EXPECT_FLOAT_EQ(r.SL_I(1, 1), c.resolution && !c.tof ? moved : kept);
        EXPECT_FLOAT_EQ(r.DL_I(1, 1), c.resolution && !c.tof ? moved : kept);
    }
}

TEST(SortReflections, StretchBeyondTheTablesOrNoNumberStops)
{
    Job_Model& m = Start({2.0f, 1.0f}, {2});
    m.Reflections.Nref_Phase(1, 1) = 41;
    EXPECT_THROW(Sort_Reflections(1, 40, 1), halvane::program::Program_Stop);
    m.Reflections.Nref_Phase(1, 1) = 2;
    EXPECT_THROW(Sort_Reflections(1, 1, 1), halvane::program::Program_Stop);
    m.Reflections.REFS(2, 2, 1) = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(Sort_Reflections(1, 40, 1), halvane::program::Program_Stop);
}
