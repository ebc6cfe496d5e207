// Dynamic job arrays: order, extents and lower bounds, the memory count, release, the annealing Y, the stop.
#include "refinement/engine/job/job_arrays.h"

#include <gtest/gtest.h>

#include "common/capture.h"
#include "halvane/base/program.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;

namespace {

Job_Model& Model_With(Integer P, Integer R, Integer N, Integer O, Integer NP)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPARAM = P;
    m.Dimensions.MaxREFLX = R;
    m.Dimensions.MaxPOINT = N;
    m.Dimensions.MaxOVERL = O;
    m.Flags.N_Patterns = NP;
    return m;
}

const Job_Array_Info& Info(const std::vector<Job_Array_Info>& t, std::string_view name)
{
    for (const auto& a : t)
        if (a.name == name) return a;
    throw std::runtime_error("no array " + std::string(name));
}

}  // namespace

TEST(JobArrays, OrderAndExtents)
{
    Model_With(3, 5, 7, 2, 1);
    Allocate_Job_Arrays();
    const auto t = Job_Array_Table();
    const std::vector<std::string_view> order = {
        "NAMPAR", "ILI",  "NUMPAR", "JPOUT", "IANA",  "SHF",  "VLIM1", "VLIM2",  "VL_Ch", "DERIV", "VX",
        "DVX",    "VALX", "SVALX",  "RJAC",  "TANN",  "TANN2", "HSS",  "DERSTO", "SOLUC", "SPEC_REF", "IREFS",
        "extraSXinfo", "WGHT", "MLT", "ICOD", "IHKL", "Code_ph", "FF", "FHASEN", "HALFL", "HALFG", "GAM", "GGI",
        "CCI", "ALFI", "BETI", "SL_I", "DL_I", "ASFA", "BSFA", "FOBS", "SIGM", "CORR", "REFS", "Position_Free_Factor",
        "Mhv", "TXV", "Y", "VAR", "YC", "BK", "KR", "IWW"};
    ASSERT_EQ(t.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(t[i].name, order[i]);
        EXPECT_TRUE(t[i].allocated) << order[i];
    }
    struct Case { std::string_view name; std::vector<Bounds> extents; };
    const Case cases[] = {
        {"VALX", {{0, 3}}},
        {"SVALX", {{0, 3}}},
        {"NAMPAR", {{1, 3}}},
        {"RJAC", {{1, 3}, {1, 3}}},
        {"DERSTO", {{1, 2}, {1, 3}}},
        {"SOLUC", {{1, 3}, {1, 10}}},
        {"Code_ph", {{1, 5}, {1, 80}}},
        {"REFS", {{1, 5}, {1, 6}, {1, 1}}},
        {"Mhv", {{1, 3}, {1, 5}, {1, 1}}},
        {"VAR", {{1, 7}, {1, 2}}},  // two columns also for one pattern
        {"Y", {{1, 7}, {1, 1}}},
        {"WGHT", {{1, 1}}},
    };
    for (const Case& c : cases) {
        const auto& a = Info(t, c.name);
        ASSERT_EQ(a.extents.size(), c.extents.size()) << c.name;
        for (std::size_t d = 0; d < c.extents.size(); ++d) {
            EXPECT_EQ(a.extents[d].lower, c.extents[d].lower) << c.name << " dim " << d + 1;
            EXPECT_EQ(a.extents[d].upper, c.extents[d].upper) << c.name << " dim " << d + 1;
        }
    }
    Deallocate_Job_Arrays();
}

TEST(JobArrays, MemoryCount)
{
    // Bytes by hand for P 3, R 5, N 7, O 2 and one pattern: parameters 428 (names 20 bytes,
    // VALX and SVALX 4 elements, SOLUC 3 x 10), reflections 1408 (texts 60 bytes, WGHT 28,
    // Code_ph 1 byte x 5 x 80, Mhv 8 bytes x 3 x 5), points 224 (VAR with two columns).
    Job_Model& m = Model_With(3, 5, 7, 2, 1);
    Allocate_Job_Arrays();
    EXPECT_EQ(m.Dimensions.Allocated_Memory, 97726916 + 428 + 1408 + 224);
    Deallocate_Job_Arrays();
    EXPECT_EQ(m.Dimensions.Allocated_Memory, 97726916);
    for (const auto& a : Job_Array_Table()) EXPECT_FALSE(a.allocated) << a.name;
    Console_Capture cap;
    Deallocate_Job_Arrays();  // twice: nothing to do, nothing written
    EXPECT_EQ(cap.text(), "");
    EXPECT_EQ(m.Dimensions.Allocated_Memory, 97726916);
}

TEST(JobArrays, StandardDimensionsWithManyPatterns)
{
    Job_Model& m = Model_With(Standard_MaxPARAM, Standard_MaxREFLX, Standard_MaxPOINT, Standard_MaxOVERL, 3);
    Allocate_Job_Arrays();
    EXPECT_EQ(m.Points.TXV.extent(2), 3);
    EXPECT_EQ(m.Points.VAR.extent(2), 3);
    EXPECT_EQ(m.Reflections.Code_ph.extent(2), NPATT);
    EXPECT_EQ(m.Patterns.WGHT.size(), 3);
    // Every element of WGHT starts as the default scheme.
    for (const Weighting_Scheme& w : m.Patterns.WGHT) {
        EXPECT_FALSE(w.Refine_Weights);
        EXPECT_EQ(w.a, 0.2f);
        EXPECT_EQ(w.e, 0.0f);
        EXPECT_EQ(w.f, 1.0f / 3.0f);
    }
    // Each R x NP real table of 80 patterns would hold 6,400,000 bytes; here 3 patterns.
    EXPECT_EQ(Info(Job_Array_Table(), "FF").bytes, 20000 * 3 * 4);
    EXPECT_EQ(Info(Job_Array_Table(), "TXV").bytes, 70000 * 3 * 4);

    const std::int64_t before = m.Dimensions.Allocated_Memory;
    Allocate_SimAnneal_Arrays();
    EXPECT_EQ(m.Points.Y.extent(2), 2);
    EXPECT_EQ(m.Dimensions.Allocated_Memory, before - 4 * 70000);
    Deallocate_Job_Arrays();
    EXPECT_EQ(m.Dimensions.Allocated_Memory, 97726916);
}

// The single-crystal texts read blank until written, take a text cut or padded to 60 characters as
// written (a NUL too), and read blank again after the job reset; the count takes 60 bytes each.
TEST(JobArrays, SingleCrystalTextsReadBlankUntilWritten)
{
    Job_Model& m = Model_With(3, Standard_MaxREFLX, 7, 2, 2);
    Allocate_Job_Arrays();
    auto& t = m.Reflections.extraSXinfo;
    EXPECT_EQ(Info(Job_Array_Table(), "extraSXinfo").bytes, Standard_MaxREFLX * 2 * 60);
    EXPECT_EQ(t(1, 1).str(), "");
    EXPECT_TRUE(t(Standard_MaxREFLX, 2) == std::string(60, ' '));
    t(7, 2) = "  0.25 twin";
    EXPECT_EQ(t(7, 2).str(), halvane::text::Pad("  0.25 twin", 60));
    EXPECT_TRUE(t(7, 2) == "  0.25 twin");
    EXPECT_FALSE(t(7, 2) == "0.25 twin");
    t(8, 2) = std::string(70, 'x');
    EXPECT_EQ(t(8, 2).str(), std::string(60, 'x'));
    t(9, 1) = std::string("a\0b", 3);
    EXPECT_EQ(t(9, 1).str(), halvane::text::Pad(std::string("a\0b", 3), 60));
    EXPECT_EQ(t(7, 1).str(), "");  // the other pattern's slot
    t.fill({});
    EXPECT_EQ(t(7, 2).str(), "");
    EXPECT_EQ(t(8, 2).str(), "");
    Deallocate_Job_Arrays();
}

TEST(JobArrays, EmptyDimensions)
{
    Job_Model& m = Model_With(0, -4, 0, 0, 1);
    Allocate_Job_Arrays();
    EXPECT_TRUE(m.Refined.VALX.allocated());
    EXPECT_EQ(m.Refined.VALX.size(), 1);  // 0..0
    EXPECT_EQ(m.Reflections.FF.size(), 0);
    EXPECT_EQ(m.Points.Y.size(), 0);
    EXPECT_EQ(m.Dimensions.Allocated_Memory, 97726916 + 8 + 28);  // VALX, SVALX and one WGHT
    Deallocate_Job_Arrays();
}

TEST(JobArrays, FailureStopsAfterReleasingEverything)
{
    // TXV of 1.5e9 x 2 elements cannot be represented; the arrays before it are small.
    Job_Model& m = Model_With(3, 5, 1500000000, 2, 2);
    Console_Capture cap;
    try {
        Allocate_Job_Arrays();
        FAIL() << "no stop";
    } catch (const halvane::program::Program_Stop& stop) {
        EXPECT_NE(stop.status, 0);
    }
    // Parameters 428 and the reflections of two patterns 2416 (Mhv 8 bytes x 3 x 5 x 2) were allocated before TXV.
    EXPECT_EQ(cap.text(), " => Error allocating TXV\n"
                          " =>     Already allocated memory:   97729760 bytes\n"
                          " =>     Deallocation of memory and stop proceeds\n");
    for (const auto& a : Job_Array_Table()) EXPECT_FALSE(a.allocated) << a.name;
    EXPECT_EQ(m.Dimensions.Allocated_Memory, 97726916);
}

TEST(JobArrays, AllocatingTwiceStops)
{
    Model_With(3, 5, 7, 2, 1);
    Allocate_Job_Arrays();
    Console_Capture cap;
    EXPECT_THROW(Allocate_Job_Arrays(), halvane::program::Program_Stop);
    EXPECT_EQ(cap.text().substr(0, 28), " => Error allocating NAMPAR\n");
}

TEST(JobArrays, AnnealingFailureNamesY)
{
    Model_With(3, 5, 1500000000, 2, 0);
    Console_Capture cap;
    EXPECT_THROW(Allocate_SimAnneal_Arrays(), halvane::program::Program_Stop);
    EXPECT_EQ(cap.text().substr(0, 33), " => Error allocating Y_SimAnneal\n");
}
