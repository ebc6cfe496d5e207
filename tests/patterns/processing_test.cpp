// Processing of patterns: merge on a grid, background estimate and files, spikes, peak width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "halvane/patterns/noisy_points.h"
#include "halvane/patterns/pattern_background.h"
#include "halvane/patterns/pattern_merge.h"
#include "halvane/patterns/pattern_readers.h"
#include "halvane/patterns/peak_width.h"
#include "patterns/pattern_test_files.h"

namespace {

using halvane::patterns::Diffraction_Pattern_Type;
namespace pt = halvane::patterns;
using bremtok_test::Fixture;
using bremtok_test::Number_Rows;
using bremtok_test::Work_Dir;

constexpr auto Message = bremtok_test::Pattern_Message;

// Makes a pattern from points given directly. Both vectors need the same length, and x at least
// one point. Step is the mean spacing, which for a single point is 0 / 0, so the one-point merge
// test sets its own. Sigma gets the absolute intensity, and Constant_Step is set whatever the
// spacing of x.
Diffraction_Pattern_Type Pattern(const std::vector<float>& x, const std::vector<float>& y)
{
    Diffraction_Pattern_Type p;
    pt::Allocate_Diffraction_Pattern(p, static_cast<int>(x.size()));
    p.X = x;
    p.Y = y;
    for (std::size_t i = 0; i < y.size(); ++i) p.Sigma[i] = std::abs(y[i]);
    p.X_Min = x.front();
    p.X_Max = x.back();
    p.Step = (x.back() - x.front()) / static_cast<float>(x.size() - 1);
    p.Constant_Step = true;
    // Has to come after Y is filled, as it derives the intensity range from it.
    pt::Set_Intensity_Range(p);
    return p;
}

// Each X is computed from its index and not by repeated addition, so rounding errors do not build
// up along the grid. The function is called with the rounded X that is stored. A lambda can be
// passed if it captures nothing.
Diffraction_Pattern_Type Grid(float x0, float step, int n, float (*f)(float))
{
    std::vector<float> x, y;
    for (int i = 0; i < n; ++i) {
        x.push_back(x0 + static_cast<float>(i) * step);
        y.push_back(f(x.back()));
    }
    return Pattern(x, y);
}

TEST(MergePatterns, OneSourceOnItsOwnGridFollowsTheChordSpline)
{
    const auto pts = Number_Rows(Fixture("spline_points.txt"));
    std::vector<float> x, y;
    for (const auto& r : pts) {
        x.push_back(static_cast<float>(r[0]));
        y.push_back(static_cast<float>(r[1]));
    }
    Diffraction_Pattern_Type src = Pattern(x, y);
    // The merge takes its grid spacing from Step, so this replaces the mean spacing of the nodes
    // with that of the reference curve.
    src.Step = 0.05f;
    Diffraction_Pattern_Type merged;
    const std::vector<Diffraction_Pattern_Type> sources{src};
    const bool active[] = {true};
    pt::Merge_Diffraction_Patterns(sources, 1, active, merged, 40.0f);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    const auto ref = Number_Rows(Fixture("spline_chord.txt"));
    ASSERT_EQ(merged.Num_Points, static_cast<int>(ref.size()));
    for (std::size_t j = 0; j < ref.size(); ++j) {
        EXPECT_NEAR(merged.X[j], ref[j][0], 1e-5);
        // The tolerance is relative for references above 1 in size and absolute below, so values
        // near zero do not demand impossible precision.
        EXPECT_NEAR(merged.Y[j], ref[j][1], 1e-5 * std::max(1.0, std::abs(ref[j][1]))) << j;
        EXPECT_EQ(merged.Contributions[j], 1);
    }
    EXPECT_EQ(merged.Monitor, 40.0f);
    EXPECT_FALSE(merged.Constant_Step);
}

// Source a covers 10 to 20 in steps of 0.05 and b covers 15 to 40 in steps of 0.02. The merged
// grid spans both with the finer step: (40 - 10) / 0.02 + 1 = 1501 points.
TEST(MergePatterns, ScalesAveragesAndRefuses)
{
    Diffraction_Pattern_Type a = Grid(10, 0.05f, 201, [](float) { return 100.0f; });
    Diffraction_Pattern_Type b = Grid(15, 0.02f, 1251, [](float) { return 200.0f; });
    const std::vector<Diffraction_Pattern_Type> sources{a, b};
    const bool both[] = {true, true};
    Diffraction_Pattern_Type merged;
    pt::Merge_Diffraction_Patterns(sources, 2, both, merged);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(merged.Num_Points, 1501);
    EXPECT_EQ(merged.Monitor, 200.0f);
    // Without a monitor argument the merged Monitor is 200, and the 100 of source a is scaled up
    // to match it.
    EXPECT_NEAR(merged.Y[0], 200.0f, 1e-3f);
    EXPECT_EQ(merged.Contributions[0], 2);
    // The two Sigma values are added and divided by the square of the number of contributions, 300
    // / 4 = 75, as for the variance of a mean.
    EXPECT_NEAR(merged.Sigma[0], (100.0f + 200.0f) / 4.0f, 1e-3f);
    // Only the active sources take part.
    const bool first[] = {true, false};
    pt::Merge_Diffraction_Patterns(sources, 2, first, merged);
    EXPECT_EQ(merged.Num_Points, 201);
    const bool none[] = {false, false};
    pt::Merge_Diffraction_Patterns(sources, 2, none, merged);
    EXPECT_EQ(Message(), "Number of Points in the new Pattern was zero!");
    // A source count of zero is not an error. It also has to clear the failure of the call before
    // and leave an empty pattern.
    pt::Merge_Diffraction_Patterns(sources, 0, none, merged);
    EXPECT_FALSE(pt::Patterns_Error);
    EXPECT_EQ(merged.Num_Points, 0);
    std::vector<Diffraction_Pattern_Type> tiny{a};
    tiny[0].Step = 1e-6f;
    pt::Merge_Diffraction_Patterns(tiny, 1, first, merged);
    EXPECT_EQ(Message(), "Step size in the new Pattern was close to zero!");
    std::vector<Diffraction_Pattern_Type> single{Pattern({10.0f}, {5.0f})};
    // A usable step gets the source past the step check, so that the refusal comes from its single
    // point.
    single[0].Step = 0.1f;
    pt::Merge_Diffraction_Patterns(single, 1, first, merged);
    EXPECT_TRUE(pt::Patterns_Error) << "a one-point source has no spline";
}

TEST(PatternBackgroundEstimate, ClipsAndSmoothsWithinTheRange)
{
    // The comparison with 10.0f is exact because small whole numbers have exact float values.
    Diffraction_Pattern_Type p = Grid(0, 1, 21, [](float x) { return x == 10.0f ? 500.0f : 10.0f; });
    // The arguments after the pattern are the number of smoothing passes and the half window. With
    // no passes the result is the clipped data alone, which can be worked out by hand.
    pt::Estimate_Background_Range(p, 0, 2);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    // mean = (20*10 + 500)/21, minimum 10: the peak is capped at mean + 2 (mean - 10).
    const float mean = (200.0f + 500.0f) / 21.0f;
    // In numbers: the mean is 700 / 21 = 33.33 and the cap 33.33 + 2 * 23.33 = 80, so the peak of
    // 500 comes down to 80.
    EXPECT_FLOAT_EQ(p.Background[10], mean + 2.0f * (mean - 10.0f));
    EXPECT_EQ(p.Background[0], 10.0f);
    // The lower limit 4.5 falls between two points and the upper limit 15 on one, which tests both
    // ends of the range search.
    pt::Estimate_Background_Range(p, 5, 2, 4.5f, 15.0f);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Background[4], 0.0f) << "outside the range";
    EXPECT_GT(p.Background[5], 0.0f) << "5 is the first point of the range";
    EXPECT_GT(p.Background[15], 0.0f) << "15 is the last point of the range";
    // Smoothing may not lift the background above the data, the flat part included.
    for (int i = 5; i <= 15; ++i) EXPECT_LE(p.Background[static_cast<std::size_t>(i)], p.Y[static_cast<std::size_t>(i)]);
    pt::Estimate_Background_Range(p, 1, 0);
    EXPECT_TRUE(pt::Patterns_Error) << "a half window of 0";
    pt::Estimate_Background_Range(p, 1, 2, 30.0f, 40.0f);
    EXPECT_EQ(Message(), "No background points was determined into the range");
    // Between 3.0 and 3.5 lies the single point X = 3, so both indices agree and there is no range
    // to work on.
    pt::Estimate_Background_Range(p, 1, 2, 3.0f, 3.5f);
    EXPECT_EQ(Message(), "Lower and Upper index for Xmin and Xmax are the same");
}

TEST(PatternBackgroundFile, PolynomialAndInterpolatedPoints)
{
    Work_Dir dir("background_files");
    // The pattern runs from 5 to 80, so index i stands for X = 5 + 0.05 * i.
    Diffraction_Pattern_Type p = Grid(5, 0.05f, 1501, [](float) { return 1.0f; });
    bremtok_test::Write_File("int.bgr", "! points\n10.0 5.0\n\n# more\n100.0 5.0\n");
    // The mode is recognised by its first three letters in either case: "INTerpolate", "INT" and
    // "pol" are all accepted in this test.
    pt::Read_Background_File("int.bgr", "INTerpolate", p);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    // The first node is at 10, so the points from 5 to 10 check that its value is carried to the
    // left.
    for (float b : p.Background) EXPECT_FLOAT_EQ(b, 5.0f);
    bremtok_test::Write_File("pol.bgr", "1 0\n2 0\n");
    pt::Read_Background_File("pol.bgr", "pol", p);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_FLOAT_EQ(p.Background[900], 1.0f) << "X = 50";
    // The polynomial variable is X / 50 - 1. It vanishes at X = 50, leaving the first coefficient,
    // and at X = 5 it is -0.9, which gives 1 - 1.8 = -0.8.
    EXPECT_FLOAT_EQ(p.Background[0], 1.0f + 2.0f * (5.0f / 50.0f - 1.0f));
    // A note after a pair does not hide it: one rule in both passes.
    bremtok_test::Write_File("note.bgr", "10.0 3.0 ! a note\n60.0 3.0\n");
    // A value that no node could give marks the points the reader does not write.
    std::fill(p.Background.begin(), p.Background.end(), -1.0f);
    pt::Read_Background_File("note.bgr", "INT", p);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    // Index 1400 is X = 75, beyond the last node at 60, so that node's value is held.
    EXPECT_FLOAT_EQ(p.Background[1400], 3.0f);
    EXPECT_EQ(p.Background[1500], -1.0f) << "no point lies beyond the last X";
    pt::Read_Background_File("pol.bgr", "LIN", p);
    EXPECT_EQ(Message(), " Not a valid mode");
    bremtok_test::Write_File("comments.bgr", "! nothing\n");
    pt::Read_Background_File("comments.bgr", "INT", p);
    EXPECT_TRUE(pt::Patterns_Error) << "no pair to interpolate";
    bremtok_test::Write_File("far.bgr", "500 1\n600 1\n");
    pt::Read_Background_File("far.bgr", "INT", p);
    EXPECT_FALSE(pt::Patterns_Error) << "a first point beyond the pattern stays inside the array";
    bremtok_test::Write_File("bad.bgr", "1 x\n");
    pt::Read_Background_File("bad.bgr", "POL", p);
    EXPECT_EQ(Message(), " Error reading background file!\n => bad.bgr, line 1, item 2 (background): \"x\" is not a number");
}

// Nodes 3, 8 and 4.5 apart, the last between two points, on X = 0 .. 20 by 1: worked by hand
// as v(a) + (x - u(a)) (v(b) - v(a)) / (u(b) - u(a)) on each segment a-b. Before the first node
// the first value; after the last one its value up to X_Max, which lies on no segment's left
// and keeps what it had. The file's reader and the vendor readers' routine agree.
TEST(PatternBackgroundFile, InterpolatedBetweenUnequallySpacedNodes)
{
    Work_Dir dir("background_unequal_nodes");
    const std::vector<float> u = {2.0f, 5.0f, 13.0f, 17.5f}, v = {10.0f, 16.0f, 0.0f, 9.0f};
    // Three entries traced: X = 3 gives 10 + 1 * 6 / 3 = 12, X = 6 gives 16 - 1 * 16 / 8 = 14, and
    // X = 14 gives 0 + 1 * 9 / 4.5 = 2. X = 18 and 19 hold the last 9, and the final -1 is the
    // fill value left untouched.
    const std::vector<float> expect = {10, 10, 10, 12, 14, 16, 14, 12, 10, 8, 6, 4, 2, 0, 2, 4, 6, 8, 9, 9, -1};
    bremtok_test::Write_File("nodes.bgr", "! x background\n2 10\n5 16\n13 0\n17.5 9\n");
    for (const bool file : {true, false}) {
        SCOPED_TRACE(file ? "Read_Background_File" : "Set_Background_From_Points");
        Diffraction_Pattern_Type p = Grid(0, 1, 21, [](float) { return 1.0f; });
        std::fill(p.Background.begin(), p.Background.end(), -1.0f);
        if (file) {
            pt::Read_Background_File("nodes.bgr", "INT", p);
            ASSERT_FALSE(pt::Patterns_Error) << Message();
        } else {
            std::vector<float> x = u, y = v;
            // The routine adds a closing node, so both vectors need a spare slot beyond the n
            // nodes in use. The intensities are passed before the positions.
            x.push_back(0.0f);
            y.push_back(0.0f);
            int n = 4;
            pt::Set_Background_From_Points(p, y, x, n);
            EXPECT_EQ(n, 5);  // the closing node at X_Max
        }
        for (std::size_t i = 0; i < expect.size(); ++i) EXPECT_FLOAT_EQ(p.Background[i], expect[i]) << "X = " << i;
    }
}

TEST(NoisyPointsAnalysis, SpikesReplacedAndReported)
{
    Work_Dir dir("noisy_points");
    Diffraction_Pattern_Type p =
        Pattern({1, 2, 3, 4, 5, 6, 7, 8, 9}, {100, 100, 100, 100, 1000, 100, 100, 100, 100});
    int count = 0;
    pt::Remove_Noisy_Points(p, count, true);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(count, 1);
    // The spike takes the level of its neighbours, but Y_Max keeps the old 1000: the intensity
    // range is not worked out again.
    EXPECT_EQ(p.Y[4], 100.0f);
    EXPECT_EQ(p.Y_Max, 1000.0f);
    const auto lines = bremtok_test::Lines_Of(bremtok_test::Read_File("NoisyPoints.inf"));
    ASSERT_EQ(lines.size(), 24u);
    // The line shows two neighbours on each side, the original count and, in brackets, its
    // replacement.
    EXPECT_EQ(lines[21], "   Counts-left:    100   100 Counts:   1000 (   100) Counts-right:    100   100");
    EXPECT_EQ(lines[23], " => Only one noisy point was found for this Pattern!");
    struct Case {
        std::vector<float> y;
        int count;
    };
    // A lone spike is found, while a flat run and a steady doubling are not. The fourth case
    // differs from the first by one zero neighbour, which is enough to leave the spike alone. In
    // the last case the spike has one neighbour on its right where two are needed.
    for (const Case& c : {Case{{1, 1, 9, 1, 1}, 1}, Case{{5, 5, 5, 5, 5}, 0}, Case{{10, 20, 40, 80, 160}, 0},
                          Case{{1, 1, 9, 0, 1}, 0}, Case{{1, 1, 9, 1}, 0}}) {
        std::vector<float> x(c.y.size());
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(i);
        Diffraction_Pattern_Type q = Pattern(x, c.y);
        pt::Remove_Noisy_Points(q, count);
        EXPECT_EQ(count, c.count);
    }
    // Two spikes with two ordinary points between them are counted separately, and the report must
    // use its plural ending.
    Diffraction_Pattern_Type two = Pattern({1, 2, 3, 4, 5, 6, 7, 8}, {1, 1, 50, 1, 1, 50, 1, 1});
    pt::Remove_Noisy_Points(two, count, true);
    EXPECT_EQ(bremtok_test::Lines_Of(bremtok_test::Read_File("NoisyPoints.inf")).back(),
              " => A   2 noisy points were found for this Pattern!");
    Diffraction_Pattern_Type empty;
    pt::Remove_Noisy_Points(empty, count);
    EXPECT_EQ(Message(), "No Pattern points are defined");
}

// A Gaussian centred on 30 with a standard deviation of 0.05. Its full width at half maximum is 2
// * sqrt(2 ln 2) * 0.05 = 0.117741.
float Gauss(float x) { return 1000.0f * std::exp(-0.5f * ((x - 30.0f) / 0.05f) * ((x - 30.0f) / 0.05f)); }

TEST(PeakWidth, GaussianAndTriangle)
{
    const Diffraction_Pattern_Type g = Grid(29, 0.001f, 2001, Gauss);
    EXPECT_NEAR(pt::Get_Peak_FWHM(g, 30.0f, 1000.0f, 0.0f), 0.117741f, 1e-4f);
    // The triangle falls from 100 by 1000 per unit of X, so it reaches 50 at 0.05 on either side,
    // a width of 0.1.
    const Diffraction_Pattern_Type t = Grid(29.5f, 0.01f, 101, [](float x) {
        return std::max(0.0f, 100.0f - 1000.0f * std::abs(x - 30.0f));
    });
    EXPECT_NEAR(pt::Get_Peak_FWHM(t, 30.0f, 100.0f, 0.0f), 0.1f, 1e-3f);
    EXPECT_NEAR(pt::Get_Peak_FWHM(t, 30.0f, 100.0f, 0.0f, 0.02f), 0.0f, 1e-3f);
    // At the first points the crossings stay on the pattern.
    const float near_start = pt::Get_Peak_FWHM(t, 29.5f, 100.0f, 0.0f);
    // Either outcome is accepted, a finite width or a reported error; an infinite or undefined
    // width without an error is not.
    EXPECT_TRUE(std::isfinite(near_start) || pt::Patterns_Error);
    const Diffraction_Pattern_Type flat = Grid(0, 1, 10, [](float) { return 5.0f; });
    // The flat pattern gives no slope to interpolate a crossing on. Failure is returned as -1,
    // which no real width can be.
    EXPECT_EQ(pt::Get_Peak_FWHM(flat, 4.0f, 20.0f, 5.0f), -1.0f);
    EXPECT_TRUE(pt::Patterns_Error) << "equal intensities at the crossing";
    const Diffraction_Pattern_Type one = Pattern({1.0f}, {1.0f});
    EXPECT_EQ(pt::Get_Peak_FWHM(one, 1.0f, 1.0f, 0.0f), -1.0f);
}

}  // namespace
