// Initial background: every model against its formula, background files, additional profiles, the Fourier-filter check.
#include "refinement/engine/setup/initial_background.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/pattern_job.h"
#include "common/work_dir.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Listing_Text;
using bremtok_test::Pattern_Job;
using bremtok_test::Stops;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {

// The formula tests work out their expected heights in double with this value, so the difference
// they measure is essentially the error of the float results.
constexpr double Pi = 3.14159265358979323846;

// Pattern 1 with points from x0 at a constant step; background kind nba with its sign.
Job_Model& Background_Job(Integer npts, float x0, float step, Integer nba, Integer sign, Integer max_point = 8000)
{
    // The job is made first, because everything after it writes into that job. Coefficients and
    // Background_Points work on the current job as well and must be called after this function.
    Job_Model& m = Pattern_Job(1, max_point);
    Pattern_Setup& p = m.Patterns;
    p.NPTS(1) = npts;
    p.Thmin(1) = x0;
    p.Step(1) = step;
    // The upper limit follows from the count: 91 points from 10 at step 1 end at 100. A single
    // point gives Thmax equal to Thmin, which the Chebychev test uses as its failing case.
    p.Thmax(1) = x0 + static_cast<float>(npts - 1) * step;
    p.Constant_Step(1) = 1;
    p.Nba(1) = nba;
    p.Bkg_Sign(1) = sign;
    // The flag is set for model 1 with a positive sign and for models 2 and 3 with a negative one.
    p.Bac_File_Flag(1) = (nba == 1 && sign == 1) || ((nba == 2 || nba == 3) && sign == -1);
    // Each position is computed from the start and not by adding steps, so rounding does not pile
    // up along the pattern.
    for (Integer i = 1; i <= npts; ++i) m.Points.TXV(i, 1) = x0 + static_cast<float>(i - 1) * step;
    return m;
}

// Coefficient k goes to parameter 14 + k of pattern 1, and those beyond the end of b are left as
// they are.
void Coefficients(const std::vector<float>& b)
{
    for (std::size_t k = 0; k < b.size(); ++k) Job().Globals.Pattern_Par(14 + static_cast<Integer>(k), 1) = b[k];
}

// Point k has its position in Bkg_Pos(k + 1) and its height in parameter 14 + k. The loop runs
// over pos, so heights must be at least as long.
void Background_Points(const std::vector<float>& pos, const std::vector<float>& heights)
{
    for (std::size_t k = 0; k < pos.size(); ++k) {
        Job().Patterns.Bkg_Pos(static_cast<Integer>(k + 1), 1) = pos[k];
        Job().Globals.Pattern_Par(14 + static_cast<Integer>(k), 1) = heights[k];
    }
}

}  // namespace

TEST(InitialBackground, FourierFilterSize)
{
    Work_Dir dir("bk_fourier");
    // 2 (nint(FWINDOW) + NPTS) against the next power of two: 10.5 rounds up to 11.
    struct Case {
        float window;
        bool stops;
    };
    // With 1014 points a window of 10.4 gives 2 * (10 + 1014) = 2048, which just fits the limit of
    // 2048. A window of 10.5 gives 2 * (11 + 1014) = 2050, whose next power of two is 4096, and
    // the program stops.
    for (const Case& c : {Case{10.4f, false}, Case{10.5f, true}}) {
        Console_Capture cap;
        Job_Model& m = Background_Job(1014, 10.0f, 0.1f, 2, -1, 2048);
        m.Patterns.Bkg_Window(1) = c.window;
        EXPECT_EQ(Stops([] { Fourier_Filter_Check(1); }), c.stops) << c.window;
        if (c.stops) {
            const std::string t = cap.text();
            EXPECT_NE(t.find("Too many data points for Fourier filtering, NPTS=    1014"), std::string::npos) << t;
            EXPECT_NE(t.find("FWINDOW=         10.5000"), std::string::npos) << t;
            EXPECT_NE(t.find("M(2^k)=    4096"), std::string::npos) << t;
            EXPECT_NE(t.find("M(2^k) should be less than    2048"), std::string::npos) << t;
            EXPECT_NE(t.find("You should diminish your maximum 2Theta/TOF/En !"), std::string::npos) << t;
        }
    }
    // The 5000 points alone double to 10000 and would need 16384, above the 8000 available. That
    // there is no stop shows that the check applies only to the negative sign.
    Background_Job(5000, 10.0f, 0.1f, 2, 1, 8000);
    EXPECT_FALSE(Stops([] { Fourier_Filter_Check(1); }));  // linear points: no filter
}

TEST(InitialBackground, PolynomialAndDebyeTerms)
{
    Work_Dir dir("bk_poly");
    Console_Capture cap;
    // The first nine numbers are the polynomial, and the last three belong to the terms in 1/x,
    // 1/x^2 and 1/x^3.
    const std::vector<float> b = {100.0f, -20.0f, 5.0f, 1.0f, -0.5f, 0.2f, 0.1f, -0.05f, 0.01f, 300.0f, -50.0f, 2.0f};
    for (const bool debye : {false, true}) {
        Job_Model& m = Background_Job(50, 10.0f, 2.0f, debye ? 1 : 0, debye ? -1 : 1);
        m.Patterns.Bkpos(1) = 40.0f;
        m.Patterns.Lambda1(1) = 1.54f;
        Coefficients(b);
        const float A[] = {30.0f, 10.0f, 5.0f, 2.0f, 1.0f, 7.0f};
        const float r[] = {2.5f, 3.1f, 4.4f, 5.0f, 6.2f, 0.0f};  // the last one at u = 0
        // The Debye amplitudes and distances are set in both passes, so the polynomial pass also
        // shows that they are ignored there.
        for (Integer k = 1; k <= 6; ++k) {
            m.Globals.Pattern_Par(25 + k, 1) = A[k - 1];
            m.Globals.Pattern_Par(31 + k, 1) = r[k - 1];
        }
        Initial_Background(1);
        for (Integer i = 1; i <= 50; ++i) {
            const double x = 10.0 + 2.0 * (i - 1);
            // The polynomial runs in the distance from the origin Bkpos relative to it: x = 10
            // with origin 40 gives t = -0.75.
            const double t = x / 40.0 - 1.0;
            double e = 0.0;
            // Horner's scheme, from the highest coefficient down to the constant.
            for (int k = 8; k >= 0; --k) e = e * t + b[static_cast<std::size_t>(k)];
            e += b[9] / x + b[10] / (x * x) + b[11] / (x * x * x);
            if (debye) {
                // x is a scattering angle 2theta in degrees, so it is halved and turned into
                // radians before the sine.
                const double q = 4.0 * Pi * std::sin(x / 2.0 * Pi / 180.0) / 1.54;
                for (int k = 0; k < 6; ++k) {
                    const double u = r[k] * q;
                    // sin(u)/u tends to 1 as u goes to 0, so a distance of zero adds its full
                    // amplitude, here 7, and avoids 0/0.
                    e += std::fabs(u) < 1e-4 ? A[k] : A[k] * std::sin(u) / u;
                }
            }
            // The tolerance is relative for heights above 1 and absolute below, where a relative
            // one would become too strict near zero.
            ASSERT_NEAR(m.Points.BK(i, 1), e, 1e-4 * std::max(1.0, std::fabs(e))) << debye << " " << x;
        }
    }
    Job_Model& m = Background_Job(5, 10.0f, 1.0f, 0, 1);
    // The origin is a divisor in the reduced abscissa, so zero has to stop the run.
    m.Patterns.Bkpos(1) = 0.0f;
    EXPECT_TRUE(Stops([] { Initial_Background(1); }));
}

TEST(InitialBackground, CosineAndChebychevSeries)
{
    Work_Dir dir("bk_series");
    Console_Capture cap;
    std::vector<float> b(24);
    // Alternating signs and falling sizes, 10, -5, 3.33 and so on, make a coefficient that is
    // missing or out of place show in the sum.
    for (std::size_t k = 0; k < b.size(); ++k) b[k] = 10.0f / static_cast<float>(k + 1) * ((k % 2) ? -1.0f : 1.0f);

    for (const Integer uni : {0, 1}) {
        Job_Model& m = Background_Job(40, uni == 1 ? 1000.0f : 5.0f, uni == 1 ? 100.0f : 3.5f, 4, -1);
        m.Patterns.Uni(1) = uni;
        Coefficients(b);
        Initial_Background(1);
        // For time of flight the abscissa is scaled so that Thmax corresponds to 180 degrees. Here
        // Thmax is 4900, and x = 2450 gives 90 degrees. Angles are used unscaled.
        const double s = uni == 1 ? 180.0 / m.Patterns.Thmax(1) : 1.0;
        for (Integer i = 1; i <= 40; ++i) {
            const double x = m.Points.TXV(i, 1);
            double e = b[0];
            // The series is the constant and 17 cosines. The coefficients with index 18 to 23 are
            // set as well and must have no effect.
            for (int k = 1; k <= 17; ++k) e += b[static_cast<std::size_t>(k)] * std::cos(k * s * x * Pi / 180.0);
            ASSERT_NEAR(m.Points.BK(i, 1), e, 2e-4 * std::max(1.0, std::fabs(e))) << uni << " " << x;
        }
    }

    // The Chebychev sum against the recurrence T(n+1) = 2 t T(n) - T(n-1) on the scaled abscissa.
    Job_Model& m = Background_Job(33, 20.0f, 2.5f, 5, -1);
    Coefficients(b);
    Initial_Background(1);
    for (Integer i = 1; i <= 33; ++i) {
        // The data run from 20 to 100, so the middle is 60 and the width 80, which maps the ends
        // to t = -1 and t = 1.
        const double t = 2.0 * (m.Points.TXV(i, 1) - 60.0) / 80.0;
        // The first two terms, T(0) = 1 and T(1) = t, start the recurrence, and the loop adds the
        // other 22 of the 24 coefficients.
        double t0 = 1.0, t1 = t, e = b[0] + b[1] * t;
        for (int k = 2; k <= 23; ++k) {
            const double t2 = 2.0 * t * t1 - t0;
            e += b[static_cast<std::size_t>(k)] * t2;
            t0 = t1;
            t1 = t2;
        }
        ASSERT_NEAR(m.Points.BK(i, 1), e, 1e-4 * std::max(1.0, std::fabs(e))) << i;
    }
    // One point leaves a range of zero width, by which the scaled abscissa would have to be
    // divided.
    Job_Model& flat = Background_Job(1, 20.0f, 2.5f, 5, -1);
    (void)flat;
    EXPECT_TRUE(Stops([] { Initial_Background(1); }));  // Thmax = Thmin
}

TEST(InitialBackground, StraightLinesThroughPoints)
{
    Work_Dir dir("bk_lines");
    Console_Capture cap;
    // Data 10..100; points from 20 to 90, the last two at one position (a flat step).
    Job_Model& m = Background_Job(91, 10.0f, 1.0f, 5, 1);
    // The flat step at 90 is an interval of no width, so the interpolation must get past it
    // without dividing by its length.
    Background_Points({20.0f, 40.0f, 60.0f, 90.0f, 90.0f}, {100.0f, 200.0f, 140.0f, 80.0f, 50.0f});
    Initial_Background(1);
    const Pattern_Points& pt = m.Points;
    EXPECT_FLOAT_EQ(pt.BK(1, 1), 100.0f);   // below the first point: its height
    EXPECT_FLOAT_EQ(pt.BK(11, 1), 100.0f);  // at 20
    EXPECT_FLOAT_EQ(pt.BK(21, 1), 150.0f);  // 30, half way to 200
    EXPECT_FLOAT_EQ(pt.BK(41, 1), 170.0f);  // 50
    // 80 lies two thirds of the way from 60 to 90, so the height is 140 - 40 = 100.
    EXPECT_FLOAT_EQ(pt.BK(71, 1), 100.0f);  // 80
    EXPECT_FLOAT_EQ(pt.BK(85, 1), 50.0f);   // 94: after the flat step, to the appended point at 100
    EXPECT_FLOAT_EQ(pt.BK(91, 1), pt.BK(90, 1));
    // The last given point is at 90 but the data end at 100, so a sixth point is appended there
    // with the height of the fifth. Its height is kept in parameter 19, which is 14 + 5.
    EXPECT_FLOAT_EQ(m.Patterns.Bkg_Pos(6, 1), 100.0f);
    EXPECT_FLOAT_EQ(m.Globals.Pattern_Par(19, 1), 50.0f);
}

TEST(InitialBackground, SplinesThroughPoints)
{
    Work_Dir dir("bk_splines");
    Console_Capture cap;
    // Heights on a straight line: the natural spline through them is that line.
    Job_Model& m = Background_Job(91, 10.0f, 1.0f, 6, -1);
    // Each height is the position plus 100. A natural spline has no curvature at its ends, so it
    // reproduces a straight line exactly, up to rounding.
    Background_Points({20.0f, 30.0f, 45.0f, 60.0f, 80.0f, 100.0f}, {120.0f, 130.0f, 145.0f, 160.0f, 180.0f, 200.0f});
    Initial_Background(1);
    // Points 1 to 11 are at 10 to 20. Up to the first background point the height stays at 120 and
    // the line is not extended downwards.
    for (Integer i = 1; i <= 11; ++i) ASSERT_FLOAT_EQ(m.Points.BK(i, 1), 120.0f) << i;
    for (Integer i = 12; i <= 91; ++i) ASSERT_NEAR(m.Points.BK(i, 1), 100.0f + m.Points.TXV(i, 1), 1e-3f) << i;

    Background_Job(91, 10.0f, 1.0f, 6, -1);
    // Two points at 30 are refused here, although the straight-line model accepts a repeated
    // position: a spline needs positions that strictly increase.
    Background_Points({20.0f, 30.0f, 30.0f, 60.0f, 80.0f, 100.0f}, {1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(Stops([] { Initial_Background(1); }));
    EXPECT_NE(cap.text().find("must increase in position"), std::string::npos);
}

TEST(InitialBackground, BackgroundFile)
{
    Work_Dir dir("bk_file");
    Console_Capture cap;
    {
        Job_Model& m = Background_Job(5, 10.0f, 1.0f, 1, 1);
        m.Patterns.Data_File_Name(0) = "job";
        // With a constant step the file holds heights only, after a title. They may be spread over
        // lines in any way and parted by blanks or commas.
        Write_File("job.bac", "title\n 1.5 2.5\n3.5, 4.5 5.5\n");
        Initial_Background(1);
        EXPECT_FLOAT_EQ(m.Points.BK(1, 1), 1.5f);
        EXPECT_FLOAT_EQ(m.Points.BK(5, 1), 5.5f);
    }
    {
        Job_Model& m = Background_Job(3, 10.0f, 1.0f, 1, 1);
        // Without a constant step each line is a position and a height.
        m.Patterns.Constant_Step(1) = 0;
        m.Patterns.Data_File_Name(0) = "job";
        // The line beginning with an exclamation mark is skipped, and so is the indentation of the
        // next one. The file has a fourth pair for only three points, and its height of 10 must
        // not be stored.
        Write_File("job.bac", "title\n10 7\n! comment\n   11 8\n12 9\n13 10\n");
        Initial_Background(1);
        EXPECT_FLOAT_EQ(m.Points.BK(1, 1), 7.0f);
        EXPECT_FLOAT_EQ(m.Points.BK(3, 1), 9.0f);
        EXPECT_EQ(m.Points.BK(4, 1), 0.0f);  // no room past the points
    }
    // Two heights for five points and a wholly empty file both end in the same message.
    for (const std::string& content : {std::string("title\n1 2\n"), std::string("")}) {
        Console_Capture c2;
        Job_Model& m = Background_Job(5, 10.0f, 1.0f, 1, 1);
        m.Patterns.Data_File_Name(0) = "job";
        Write_File("job.bac", content);
        EXPECT_TRUE(Stops([] { Initial_Background(1); }));
        EXPECT_NE(c2.text().find("End of file *.BAC"), std::string::npos) << c2.text();
    }
}

TEST(InitialBackground, AdditionalProfiles)
{
    Work_Dir dir("bk_profiles");
    Console_Capture cap;
    Job_Model& m = Background_Job(4, 10.0f, 1.0f, 0, 1);
    m.Patterns.Bkpos(1) = 40.0f;
    // Only the constant is set, so the background without the profiles is 10 at every point.
    Coefficients({10.0f});
    m.Patterns.MORE(1) = 2;
    m.Patterns.N_Bkg_Profiles(1) = 2;
    m.Patterns.Data_File_Name(1) = "run5";
    // The first profile has a file name of its own. The second has none, so its name is made from
    // the data file and the profile number, run5_2.bac.
    m.Patterns.Bkg_Profile_File(1, 1) = "glass";
    // The factors of the linear combination are parameters 291 and 292, one for each profile.
    m.Globals.Pattern_Par(291, 1) = 2.0f;
    m.Globals.Pattern_Par(292, 1) = -1.0f;
    m.Globals.Pattern_Par_Code(291, 1) = 11.0f;
    Write_File("glass.bac", "amorphous\n1 2\n3 4\n");
    Write_File("run5_2.bac", "second profile\n10 20 30 40\n");
    const std::int64_t memory = m.Dimensions.Allocated_Memory;
    // The profiles must be read before the background is computed, since Initial_Background adds
    // them from the table filled here.
    Read_Additional_Backgrounds(1);
    // Four points, two profiles and one pattern at four bytes per value: the allocation follows
    // the actual number of points, not the maximum of 8000.
    EXPECT_EQ(m.Dimensions.Allocated_Memory - memory, std::int64_t{4} * 2 * 1 * 4);
    Initial_Background(1);
    // The first point is 10 + 2 * 1 - 1 * 10 = 2, and the last one 10 + 2 * 4 - 1 * 40 = -22. A
    // negative background is not cut off.
    EXPECT_FLOAT_EQ(m.Points.BK(1, 1), 10.0f + 2.0f * 1.0f - 10.0f);
    EXPECT_FLOAT_EQ(m.Points.BK(4, 1), 10.0f + 2.0f * 4.0f - 40.0f);
    EXPECT_EQ(Listing_Text(), "\n => Additional background profiles read :  2\n"
                              "    Coefficients of the linear combination and codes : \n"
                              "      2.0000     -1.0000\n"
                              "     11.0000      0.0000\n"
                              "\n"
                              "    Background profile #1 read from file: glass.bac\n"
                              "    Background profile #2 read from file: run5_2.bac\n"
                              " \n");
}

TEST(InitialBackground, AdditionalProfilesOfXyData)
{
    Work_Dir dir("bk_profiles_xy");
    Console_Capture cap;
    Job_Model& m = Background_Job(3, 10.0f, 1.0f, 0, 1);
    // With Ins 10 a profile file has six heading lines and then one position and height per line.
    m.Patterns.Ins(1) = 10;
    m.Patterns.MORE(1) = 3;
    m.Patterns.N_Bkg_Profiles(1) = 1;
    m.Patterns.Bkg_Profile_File(1, 1) = "p";
    // The headings are numbers themselves, so a reader that failed to skip them would take them
    // for data and give wrong heights.
    Write_File("p.bac", "1\n2\n3\n4\n5\n6\n10 5\n11 6\n12 7\n");
    Read_Additional_Backgrounds(1);
    const Table<Real, 3>& a = m.Setup_Work.Add_Back_Profiles;
    EXPECT_FLOAT_EQ(a(1, 1, 1), 5.0f);
    EXPECT_FLOAT_EQ(a(2, 1, 1), 6.0f);
    EXPECT_FLOAT_EQ(a(3, 1, 1), 7.0f);
    // A damaged value is refused naming its line (it was once made 0 with a note).
    Write_File("p.bac", "1\n2\n3\n4\n5\n6\n10 5\n11 x\n12 7\n");
    // The new job has lost the settings made above, so they are all given again.
    Background_Job(3, 10.0f, 1.0f, 0, 1);
    Job().Patterns.Ins(1) = 10;
    Job().Patterns.MORE(1) = 3;
    Job().Patterns.N_Bkg_Profiles(1) = 1;
    Job().Patterns.Bkg_Profile_File(1, 1) = "p";
    EXPECT_TRUE(Stops([] { Read_Additional_Backgrounds(1); }));
    EXPECT_NE(cap.text().find("p.bac, line 8, item 2 (background): \"x\" is not a number"), std::string::npos) << cap.text();

    Console_Capture c2;
    Job_Model& m2 = Background_Job(3, 10.0f, 1.0f, 0, 1);
    m2.Patterns.MORE(1) = 2;
    m2.Patterns.N_Bkg_Profiles(1) = 1;
    m2.Patterns.Bkg_Profile_File(1, 1) = "absent";
    EXPECT_TRUE(Stops([] { Read_Additional_Backgrounds(1); }));
    // A missing file gives two messages, the general one of the opening and one that names it as a
    // background file.
    EXPECT_NE(c2.text().find(" Error opening the file: absent.bac"), std::string::npos);
    EXPECT_NE(c2.text().find(" Error opening additional background file: absent.bac"), std::string::npos);

    Console_Capture c3;
    Job_Model& m3 = Background_Job(3, 10.0f, 1.0f, 0, 1);
    m3.Patterns.MORE(1) = 2;
    m3.Patterns.N_Bkg_Profiles(1) = 1;
    m3.Patterns.Bkg_Profile_File(1, 1) = "short";
    // Two heights for three points: a profile that ends early stops the run instead of being
    // filled up.
    Write_File("short.bac", "title\n1 2\n");
    EXPECT_TRUE(Stops([] { Read_Additional_Backgrounds(1); }));
    EXPECT_NE(c3.text().find(" Error reading background profile in the file: short.bac"), std::string::npos);
}
