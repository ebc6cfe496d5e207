// The anomalous-difference file: dobs and dcal on the common grid against numpy (LP correction, scale, numpy.interp), the layout, the names, the refusals, and the resampling at and past the ends of a curve.
#include "refinement/engine/output/anomalous_pgf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "refinement/engine/job/job_arrays.h"

using namespace bremtok::engine;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;

namespace {

// One synthetic pattern with a constant step: point i lies at first + (i - 1) step, and bkg is the
// same at every point. The arguments of the sine and cosine are radians, so yf = 0.3 at tt = 10
// means sin(3).
struct Pattern_Form {
    Real first, step;
    Integer npts;
    Real lambda, zero, r, bkg;
    Real yo, ya, yf, yc, yb, yg;  // Yobs = yo + ya sin(yf tt), Ycal = yc + yb cos(yg tt)
};

// Needs the arrays allocated and f.npts within MaxPOINT. Each abscissa is computed from its index,
// not summed up, so rounding does not build up along the pattern.
void Fill(Integer p, const Pattern_Form& f)
{
    Job_Model& m = Job();
    m.Patterns.NPTS(p) = f.npts;
    m.Patterns.Lambda1(p) = f.lambda;
    m.Patterns.Rpolarz(p) = f.r;
    m.Globals.Pattern_Par(1, p) = f.zero;
    for (Integer i = 1; i <= f.npts; ++i) {
        const Real tt = f.first + f.step * static_cast<Real>(i - 1);
        m.Points.TXV(i, p) = tt;
        m.Points.Y(i, p) = f.yo + f.ya * std::sin(f.yf * tt);
        m.Points.YC(i, p) = f.yc + f.yb * std::cos(f.yg * tt);
        m.Points.BK(i, p) = f.bkg;
    }
}

// The two patterns of scripts/make_anomalous_pgf_fixture.py as patterns a and h of job "abc".
void Anomalous_Job(Integer patterns, Integer a, Integer h)
{
    Job_Model& m = New_Job_Model();
    // The dimensions must stand before Allocate_Job_Arrays; 90 is the length of the longer
    // pattern.
    m.Dimensions.MaxPOINT = 90;
    m.Dimensions.MaxREFLX = 1;
    m.Dimensions.MaxPARAM = 1;
    m.Flags.N_Patterns = patterns;
    m.Flags.Title = "COMM anomalous test";
    Allocate_Job_Arrays();
    m.Patterns.Data_File_Name(0) = "abc";
    m.Patterns.Data_File_Name(a) = "res";
    m.Patterns.Data_File_Name(h) = "nres";
    // Pattern a runs from 10 to 50 and h from 12 to 47.6 with another step, so the two overlap
    // only in part and cannot be subtracted point by point.
    Fill(a, {10.0f, 0.5f, 81, 1.54f, 0.02f, 0.5f, 50.0f, 1000, 500, 0.3f, 900, 400, 0.2f});
    Fill(h, {12.0f, 0.4f, 90, 1.60f, -0.01f, 0.0f, 30.0f, 800, 300, 0.25f, 700, 350, 0.15f});
}

// Returns the x, y pairs of the data block with the given number, counted from 1; the result is
// empty if the file has fewer blocks.
std::vector<std::vector<double>> Block_Values(const std::vector<std::string>& r, int block)
{
    std::vector<std::vector<double>> v;
    int seen = 0;
    bool in = false;
    for (const std::string& line : r) {
        // Must come before the general test for "#", which this heading would also pass: the other
        // way round no block would ever begin.
        if (line.rfind("#        DATA: X Y", 0) == 0) {
            in = ++seen == block;
            continue;
        }
        if (line.rfind("#", 0) == 0) {
            in = false;
            continue;
        }
        if (!in) continue;
        std::istringstream s(line);
        double x = 0, y = 0;
        s >> x >> y;
        v.push_back({x, y});
    }
    return v;
}

}  // namespace

TEST(AnomalousPgf, DifferencesOnTheCommonGridAgainstNumpy)
{
    Work_Dir dir("anomalous_pgf");
    Anomalous_Job(2, 2, 1);
    // The point counts follow the order of the pattern numbers: 81 for pattern 2, 90 for pattern
    // 1.
    ASSERT_TRUE(Write_Anomalous_PGF(2, 1, 81, 90));
    const std::vector<std::string> r = Lines_Of(Read_File("abc_21.pgf"));
    ASSERT_GE(r.size(), 30u);
    EXPECT_EQ(r[0], "");
    EXPECT_EQ(r[1], "# .PGF (Pendrake Graphics file) created by Bremtok:");
    EXPECT_EQ(r[5], "# MAIN LEGEND TEXT:  COMM anomalous test");
    EXPECT_EQ(r.back(), "# END OF FILE ");
    const auto obs = Block_Values(r, 1), cal = Block_Values(r, 2), dif = Block_Values(r, 3);
    const std::vector<std::string> expected = bremtok_test::Fixture_Lines("anomalous_pgf.txt");
    // The loop below indexes the curves by fixture line, so a difference in length has to stop the
    // test here.
    ASSERT_EQ(obs.size(), expected.size());
    ASSERT_EQ(cal.size(), expected.size());
    // Taken from the written curve, not from the fixture, because the third curve is shifted by
    // 1.2 times this minimum: a minimum of -50 would move it down by 60.
    double smallest = 1e30;
    for (std::size_t j = 0; j < expected.size(); ++j) {
        std::istringstream in(expected[j]);
        double s = 0, o = 0, c = 0;
        in >> s >> o >> c;
        EXPECT_NEAR(obs[j][0], s, 2e-6) << j;
        // The fixed part of the tolerance serves values near 0, the relative part large ones: at
        // 1000 the two allow 0.202.
        EXPECT_NEAR(obs[j][1], o, 2e-3 + 2e-4 * std::abs(o)) << j;
        EXPECT_NEAR(cal[j][1], c, 2e-3 + 2e-4 * std::abs(c)) << j;
        smallest = std::min(smallest, obs[j][1]);
    }
    // The third curve is dobs - dcal + 1.2 min(dobs).
    for (std::size_t j = 0; j < dif.size(); ++j) EXPECT_NEAR(dif[j][1], obs[j][1] - cal[j][1] + 1.2 * smallest, 2e-3);
}

TEST(AnomalousPgf, NamesKeepEveryDigitAndUnscalablePatternsGiveNoFile)
{
    Work_Dir dir("anomalous_pgf_names");
    Anomalous_Job(12, 12, 1);
    ASSERT_TRUE(Write_Anomalous_PGF(12, 1, 81, 90));
    // Run together, 12 and 1 would read the same as 1 and 21; the underscore keeps them apart.
    EXPECT_TRUE(std::filesystem::exists("abc_12_1.pgf"));

    // A directory of its own, since the file written above would spoil the check that nothing is
    // left behind.
    Work_Dir refused("anomalous_pgf_refused");
    Anomalous_Job(2, 2, 1);
    for (Integer i = 1; i <= 81; ++i) Job().Points.YC(i, 2) = 0.0f;
    bremtok_test::Console_Capture console;
    EXPECT_FALSE(Write_Anomalous_PGF(2, 1, 81, 90));
    // Ycal is still 0 here, so the message about too few points also shows that the count is
    // tested before the scale.
    EXPECT_FALSE(Write_Anomalous_PGF(2, 1, 1, 90));
    EXPECT_TRUE(std::filesystem::is_empty("."));
    EXPECT_NE(console.text().find("no calculated intensity to scale by"), std::string::npos);
    EXPECT_NE(console.text().find("fewer than two points"), std::string::npos);
}

TEST(AnomalousPgf, ResamplingAtAndPastTheEnds)
{
    const std::vector<Real> x = {1.0f, 2.0f, 3.0f};
    struct Case {
        Real start, step;
        Integer n;
        std::vector<Real> expected;
    };
    // The curve is y = 10 x from 1 to 3, so an expected value inside it is ten times its grid
    // position.
    const Case cases[] = {
        {1.0f, 0.5f, 5, {10.0f, 15.0f, 20.0f, 25.0f, 30.0f}},          // grid points on the abscissas take their values
        {1.0f, 0.6666667f, 4, {10.0f, 16.666667f, 23.333334f, 30.0f}},  // the last point past 3 by rounding: clamped
        {2.5f, 0.5f, 3, {25.0f, 30.0f, 0.0f}},                          // past the curve: 0 from there on
    };
    for (const Case& c : cases) {
        // The curve is replaced in place. In the first case y[1] becomes 15 although its old value
        // 20 is still needed for the grid point at 2, so the source must outlive the writing. The
        // 99s lie past the three curve points and must not enter the result.
        std::vector<Real> y = {10.0f, 20.0f, 30.0f, 99.0f, 99.0f};
        std::vector<Real> xs = x;
        xs.resize(5, 0.0f);
        Resample_On_Grid(3, xs, y, c.start, c.step, c.n);
        for (Integer j = 0; j < c.n; ++j) EXPECT_NEAR(y[static_cast<std::size_t>(j)], c.expected[static_cast<std::size_t>(j)], 1e-4) << c.start << " " << j;
        // What lies past the new grid is cleared: y[4] in the second case, y[3] and y[4] in the
        // third.
        for (std::size_t j = static_cast<std::size_t>(c.n); j < y.size(); ++j) EXPECT_EQ(y[j], 0.0f);
    }
}
