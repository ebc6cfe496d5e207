// Observed pattern in the set-up: the console line, model corrections, Prf, weights, reduction line and range listings.
#include "refinement/engine/data_files/observed_pattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/capture.h"
#include "common/pattern_job.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Listing_Text;
using bremtok_test::Pattern_Job;
using bremtok_test::Read_File;
using bremtok_test::Stops;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {

// The BANK line gives 10 points on 1 line, starting at 1000 with step 5. For angles these are
// hundredths of a degree: 10.00 to 10.00 + 9 * 0.05 = 10.45. For time of flight and energy they
// stand as written: 1000 to 1045.
const std::string Ten_Points = "ten points\nBANK 1 10 1 CONST 1000 5\n"
                               "     100     200     300     400     500     600     700     800     900    1000\n";
// After the XYDATA line and five more heading lines come position, count and sigma. The sigmas 10
// and 20 give the variances 100 and 400, which here equal the counts.
const std::string Two_Points = "XYDATA\n2\n3\n4\n5\n6\n10 100 10\n20 400 20\n";

// Writes the file into the current directory, so a Work_Dir must exist first, then sets up a
// one-pattern job for it. Code 12 gets .gsa, any other .xy. Job 0, Ste 1 and Iwg 0 are the plain
// case; a test changes them after this call, since the call would overwrite earlier settings.
Job_Model& Job_With(const std::string& file, const std::string& content, Integer ins)
{
    Write_File(file + (ins == 12 ? ".gsa" : ".xy"), content);
    Job_Model& m = Pattern_Job(1);
    m.Patterns.Data_File_Name(1) = file;
    m.Patterns.Data_File_Ext(1) = ins == 12 ? ".gsa" : ".xy";
    m.Patterns.Ins(1) = ins;
    m.Patterns.Job(1) = 0;
    m.Patterns.Ste(1) = 1;
    m.Patterns.Iwg(1) = 0;
    return m;
}

// Fills the correction of pattern 1 in the current job, so it belongs after Job_With and before
// the read. The values v are the coefficients and s their sigmas, both stored from index 1. The
// count comes from v alone, and an empty v gives a count of 0.
void Corrections(Integer model, std::initializer_list<float> v, std::initializer_list<float> s)
{
    Job_Model& m = Job();
    m.Patterns.Cor(1) = 2;
    m.Setup_Work.Cor_Kind(1) = 2;
    m.Setup_Work.Cor_Model(1) = model;
    m.Setup_Work.Cor_Count(1) = static_cast<Integer>(v.size());
    Integer k = 1;
    for (float x : v) m.Setup_Work.Cor_Value(k++, 1) = x;
    k = 1;
    for (float x : s) m.Setup_Work.Cor_Second(k++, 1) = x;
}

}  // namespace

TEST(ObservedPattern, ConsoleLineAndAngularRange)
{
    Work_Dir dir("obs_angle");
    Console_Capture cap;
    Job_With("ten", Ten_Points, 12);
    Read_Observed_Pattern(1);
    EXPECT_EQ(cap.text(), " => Reading intensity file of pattern  1  ten.gsa\n");
    EXPECT_EQ(Job().Patterns.Prf(1), 1);  // points at a constant step
    // The summary is read back from disk below, so its unit is closed first to have the whole text
    // in the file.
    halvane::io::Close_Unit(8);
    const std::string block = " ==> Angular range, step and number of points:\n"
                              "     2Thmin:      10.000000  2Thmax:      10.450000  Step:       0.050000"
                              "  No. of points:     10\n";
    // Equality, not a search: the range block must be all that the summary holds. In the listing
    // it only has to come last.
    EXPECT_EQ(Read_File("summary.out"), block);
    const std::string listing = Listing_Text();
    EXPECT_EQ(listing.substr(listing.size() - block.size()), block);
    EXPECT_EQ(listing.find("reduced"), std::string::npos);
}

TEST(ObservedPattern, EnergyAndTimeOfFlightRanges)
{
    Work_Dir dir("obs_tof");
    struct Case {
        Integer uni;
        std::string block;
    };
    const Case cases[] = {
        {1, " ==> T.O.F. range, and number of points:\n    TOFmin:    1000.000000  TOFmax:    1045.000000\n"
            "    No. of points:     10\n"},
        {2, " ==> Energy range, and number of points:\n   Emin:    1000.000000  Emax:    1045.000000\n"
            "    No. of points:     10\n"},
    };
    for (const Case& c : cases) {
        Console_Capture cap;
        Job_Model& m = Job_With("ten", Ten_Points, 12);
        // Job -1 turns off the angular reading of the BANK line; Uni then chooses between the
        // time-of-flight and the energy wording. The numbers are the same in both cases.
        m.Patterns.Job(1) = -1;
        m.Patterns.Uni(1) = c.uni;
        Read_Observed_Pattern(1);
        halvane::io::Close_Unit(8);
        EXPECT_EQ(Read_File("summary.out"), c.block) << c.uni;
    }
}

TEST(ObservedPattern, PointByPointDataAndWeights)
{
    Work_Dir dir("obs_weights");
    Console_Capture cap;
    Job_Model& m = Job_With("two", Two_Points, 10);
    m.Patterns.Iwg(1) = 2;
    Read_Observed_Pattern(1);
    // Points with their own positions give Prf -3, where the constant-step file above gives 1.
    EXPECT_EQ(m.Patterns.Prf(1), -3);
    // Iwg 2 replaces the variances 100 and 400 of the file with 1, so all points weigh the same.
    EXPECT_EQ(m.Points.VAR(1, 1), 1.0f);
    EXPECT_EQ(m.Points.VAR(2, 1), 1.0f);

    // Iwg 3 without a variance-correction file: warned in the listing, variances as read.
    Job_Model& m3 = Job_With("two", Two_Points, 10);
    m3.Patterns.Iwg(1) = 3;
    Read_Observed_Pattern(1);
    const std::string listing = Listing_Text();
    EXPECT_NE(listing.find(" => WARNING: File corr_var.wgt, for correcting variances, not found!"), std::string::npos);
    EXPECT_NE(listing.find(" => WARNING: corrected variances are not used!"), std::string::npos);
    EXPECT_EQ(m3.Points.VAR(2, 1), 400.0f);  // left as read
}

TEST(ObservedPattern, ReductionLine)
{
    Work_Dir dir("obs_reduce");
    Console_Capture cap;
    Job_Model& m = Job_With("ten", Ten_Points, 12);
    // Ste above 1 brings the reduction line; with Ste 1 the first test checks that the word does
    // not appear.
    m.Patterns.Ste(1) = 2;
    Read_Observed_Pattern(1);
    EXPECT_NE(Listing_Text().find("\n => The number of data points has been reduced by a factor of  2\n"),
              std::string::npos);
}

TEST(ObservedPattern, ModelCorrections)
{
    Work_Dir dir("obs_corrections");
    struct Case {
        const char* what;
        Integer model;
        // An initializer_list only refers to its values. Brace-initialising the array below keeps
        // them alive as long as the array; a list assigned later from a temporary would dangle.
        std::initializer_list<float> v, s;
    };
    const Case cases[] = {
        {"polynomial", 1, {2.0f, 0.1f}, {0.5f, 0.01f}},
        {"model 2, three terms", 2, {1.0f, 2.0e4f, 3.0f}, {0.1f, 0.2f, 0.3f}},
        {"model 2, four terms", 2, {1.0f, 2.0e4f, 3.0f, 0.5f}, {0.1f, 0.2f, 0.3f, 0.05f}},
        {"model 2, five terms", 2, {1.0f, 2.0e4f, 3.0f, 0.5f, 0.001f}, {0.1f, 0.2f, 0.3f, 0.05f, 0.0f}},
    };
    for (const Case& c : cases) {
        Console_Capture cap;
        Job_Model& m = Job_With("two", Two_Points, 10);
        Corrections(c.model, c.v, c.s);
        Read_Observed_Pattern(1);
        // The expected values are worked out again in double from the same float coefficients, so
        // the comparison does not suffer from a second rounding of 0.1 and the like.
        const std::vector<double> v(c.v.begin(), c.v.end()), s(c.s.begin(), c.s.end());
        const double xs[] = {10.0, 20.0}, ys[] = {100.0, 400.0}, vars[] = {100.0, 400.0};
        for (int i = 0; i < 2; ++i) {
            const double x = xs[i];
            double P = 0.0, S = 0.0;
            if (c.model == 1) {
                // For x = 10: P = 2 + 0.1 * 10 = 3 and S = 0.25 + 0.0001 * 100 = 0.26. The count
                // becomes 100 / 3 = 33.33 and the variance 100 / 9 + 0.26 / 100 = 11.114.
                P = v[0] + v[1] * x;
                S = s[0] * s[0] + s[1] * s[1] * x * x;
            } else {
                const double h = std::exp(-v[2] / (x * x)) / std::pow(x, 5);
                P = v[0] + v[1] * h;
                S = s[0] * s[0] + h * h * (s[1] * s[1] - v[1] * v[1] * s[2] * s[2] / (x * x));
                // The fourth coefficient counts only together with the fifth. With four given, the
                // result is the same as with the first three.
                if (v.size() == 5) {
                    const double t = std::exp(-v[4] * x * x);
                    P += v[3] * t;
                    S += t * t * (s[3] * s[3] - v[3] * x * v[3] * x);
                }
            }
            // P divides the count, so it divides the variance twice; S is added over the count as
            // measured, not as corrected. Points count from 1 in the model and from 0 in the
            // arrays here.
            EXPECT_NEAR(m.Points.Y(i + 1, 1), ys[i] / P, 1e-5 * ys[i] / P) << c.what << " " << i;
            EXPECT_NEAR(m.Points.VAR(i + 1, 1), vars[i] / (P * P) + S / ys[i], 1e-5 * vars[i] / (P * P))
                << c.what << " " << i;
        }
    }
}

TEST(ObservedPattern, CorrectionsThatCannotBeApplied)
{
    Work_Dir dir("obs_bad_corrections");
    struct Case {
        const char* what;
        Integer model;
        std::initializer_list<float> v;
        std::string message;
    };
    // Without coefficients the polynomial sums to 0. With -10 and 1 it is -10 + 1 * 10 = 0 at the
    // first position, x = 10, so both stop at point 1. Model 2 is refused for its number of
    // coefficients, whatever their values.
    const Case cases[] = {
        {"no polynomial coefficient", 1, {}, "the correction factor is zero or out of range at point 1"},
        {"zero factor", 1, {-10.0f, 1.0f}, "the correction factor is zero or out of range at point 1"},
        {"model 2 short", 2, {1.0f, 2.0f}, "model 2 needs at least three coefficients"},
    };
    for (const Case& c : cases) {
        Console_Capture cap;
        Job_With("two", Two_Points, 10);
        Corrections(c.model, c.v, c.v);
        EXPECT_TRUE(Stops([] { Read_Observed_Pattern(1); })) << c.what;
        EXPECT_NE(cap.text().find(c.message), std::string::npos) << c.what << "\n" << cap.text();
    }
}
