// Powder numors added into a pattern: R7M sums with normalisation, the title's range text,
// and the W4K and V6 spline averages against scipy's clamped cubic splines.
#include <gtest/gtest.h>

#include <cmath>

#include "halvane/patterns/numor_patterns.h"
#include "patterns/pattern_test_files.h"

namespace {

namespace pt = halvane::patterns;
using bremtok_test::Fixture;
using bremtok_test::Number_Rows;

// trimmed() takes off the trailing blanks alone, so the expected messages below keep the leading
// blank some of them start with.
std::string Message() { return std::string(pt::Numor_Error_Message.trimmed()); }

// One frame of eight cells, all counting 1 except cell 5, so sums and scale factors can be read
// off Y[4]. The last two arguments of Init_Powder_Numor are the extents of Counts, which must be
// set before the cells are filled. The name " r7m", lower case with a leading blank, must still
// find the R7M sum.
pt::Powder_Numor_Type R7M(int numor, float cell5, float monitor, float time, float wavelength = 1.28f)
{
    pt::Powder_Numor_Type n;
    pt::Init_Powder_Numor(n, 1, 8, 1);
    n.Numor = numor;
    n.Instrument = " r7m";
    n.Title = "a run";
    n.N_Frames = 1;
    n.Monitor = monitor;
    n.Time = time;
    n.Wavelength = wavelength;
    n.Scan = {5.0f, 0.1f, 0.0f};
    for (int j = 1; j <= 8; ++j) n.Counts(j, 1) = 1.0f;
    n.Counts(5, 1) = cell5;
    return n;
}

TEST(NumorPatterns, R7MSumsAndNormalisation)
{
    const std::vector<pt::Powder_Numor_Type> list{R7M(1001, 10, 1000, 60), R7M(1002, 20, 1000, 60)};
    bool flags[2] = {true, true};
    pt::Diffraction_Pattern_Type p;
    pt::Add_Numors_To_Pattern(list, 2, flags, p);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    ASSERT_EQ(p.Num_Points, 8);
    EXPECT_FLOAT_EQ(p.Y[4], 30.0f);
    // Sigma holds the variance, which for raw counts equals the summed count, 10 + 20 = 30.
    EXPECT_FLOAT_EQ(p.Sigma[4], 30.0f);
    EXPECT_FLOAT_EQ(p.Monitor, 2000.0f);
    EXPECT_FLOAT_EQ(p.Norm_Monitor, 2000.0f);
    EXPECT_FLOAT_EQ(p.X[7], 5.7f);
    EXPECT_EQ(p.Title.trimmed(), "a run, Instr:  r7m, Header:  Numors added from    1001 to    1002");
    // A positive last argument is a monitor to scale to. The factor is 1000 / 2000 = 0.5, so Y
    // falls to 15 and the variance, scaled by the factor squared, to 30 * 0.25 = 7.5.
    pt::Add_Numors_To_Pattern(list, 2, flags, p, 1000.0f);
    EXPECT_FLOAT_EQ(p.Y[4], 15.0f);
    EXPECT_FLOAT_EQ(p.Sigma[4], 7.5f);
    EXPECT_FLOAT_EQ(p.Norm_Monitor, 1000.0f);
    // A negative value is a counting time instead: 60 out of the summed 120 gives the same factor
    // 0.5, and Norm_Monitor becomes 2000 * 0.5.
    pt::Add_Numors_To_Pattern(list, 2, flags, p, -60.0f);
    EXPECT_FLOAT_EQ(p.Y[4], 15.0f);
    EXPECT_FLOAT_EQ(p.Norm_Monitor, 1000.0f);

    struct Case {
        std::vector<pt::Powder_Numor_Type> list;
        std::string message;
    };
    // Wavelengths 0.02 apart count as equal, 0.11 apart do not. The zero monitor is a fault here
    // because the call below asks for normalisation to a monitor of 5.
    const std::vector<Case> cases = {
        {{R7M(1, 1, 1, 1, 1.28f), R7M(2, 1, 1, 1, 1.30f)}, ""},
        {{R7M(1, 1, 1, 1, 1.28f), R7M(2, 1, 1, 1, 1.39f)},
         "Impossible to add the numors selected. Not all Numors have the same Wavelength!"},
        {{R7M(1, 1, 0, 1), R7M(2, 1, 0, 1)}, " Impossible to normalise to monitor: the monitor is zero"},
    };
    for (const auto& c : cases) {
        pt::Add_Numors_To_Pattern(c.list, 2, flags, p, 5.0f);
        EXPECT_EQ(Message(), c.message);
    }
}

TEST(NumorPatterns, MasksRangeTextAndOtherInstruments)
{
    std::vector<pt::Powder_Numor_Type> list{R7M(1001, 1, 1, 1), R7M(1002, 1, 1, 1), R7M(1003, 1, 1, 1)};
    bool mask[3] = {false, true, true};
    pt::Diffraction_Pattern_Type p;
    pt::Add_Numors_To_Pattern(list, 3, mask, p);
    EXPECT_NE(p.Title.str().find(" Numors added from    1002 to    1003"), std::string::npos);
    for (auto& n : list) n.Instrument = "H6W";
    // H6W raises no error but adds nothing: the pattern stays empty and its title holds the range
    // text alone.
    pt::Add_Numors_To_Pattern(list, 3, mask, p);
    EXPECT_FALSE(pt::Numor_Error);
    EXPECT_EQ(p.Num_Points, 0);
    EXPECT_EQ(p.Title.trimmed(), "  Numors added from    1002 to    1003");
    // A numor left out of the range (an unreadable one): the title says how many the sum holds.
    bool gap[3] = {true, false, true};
    pt::Add_Numors_To_Pattern(list, 3, gap, p);
    EXPECT_EQ(p.Title.trimmed(), "  Numors added from    1001 to    1003 (2 numors)");
    bool none[3] = {false, false, false};
    pt::Add_Numors_To_Pattern(list, 3, none, p);
    EXPECT_EQ(Message(), " Number of active Numors in the List was zero!");
    pt::Add_Numors_To_Pattern(list, 0, mask, p);
    EXPECT_EQ(Message(), " Number of Numors in the List was zero!");
    // list[1] is the first numor this mask lets through. list[0] still has a name, so the message
    // shows that the check follows the mask and not the list order.
    list[1].Instrument = "";
    pt::Add_Numors_To_Pattern(list, 3, mask, p);
    EXPECT_EQ(Message(), " The Instrument name for the first active numor was empty!");
}

// The numors of scripts/make_numor_average_fixtures.py.
std::vector<pt::Powder_Numor_Type> W4K_List()
{
    std::vector<pt::Powder_Numor_Type> list(2);
    for (int k = 1; k <= 2; ++k) {
        auto& n = list[static_cast<std::size_t>(k - 1)];
        pt::Init_Powder_Numor(n, 3, 3, 4);
        n.Numor = k;
        n.Instrument = "W4K";
        n.Time = 10.0f;
        for (int m = 1; m <= 4; ++m) {
            n.Frame_Values(2, m) = 500.0f;
            // Numor 1 has its frames at 20, 22, 24 and 26 degrees, numor 2 at 21, 23, 25 and 27,
            // so the two can be averaged on one grid only after interpolation.
            n.Frame_Values(3, m) = static_cast<float>(20 + k - 1 + 2 * (m - 1));
            for (int c = 1; c <= 3; ++c)
                n.Counts(c, m) = static_cast<float>(100 + 10 * c + 3 * m * m + 5 * k + ((m + c) % 2 ? 7 : 0));
        }
    }
    return list;
}

std::vector<pt::Powder_Numor_Type> V6_List()
{
    std::vector<pt::Powder_Numor_Type> list(2);
    for (int k = 1; k <= 2; ++k) {
        auto& n = list[static_cast<std::size_t>(k - 1)];
        pt::Init_Powder_Numor(n, 9, 64, 9);
        n.Numor = k;
        n.Instrument = "V6";
        n.Monitor = 1000.0f * static_cast<float>(k);
        // The second numor is shifted by 4 degrees, so the same bank covers a different range in
        // each.
        n.Frame_Values(3, 1) = static_cast<float>(10 + 4 * (k - 1));
        for (int b = 1; b <= 9; ++b)
            for (int c = 1; c <= 64; ++c) n.Counts(c, b) = static_cast<float>(50 + b + 20 * std::sin(0.3 * c) + k);
    }
    return list;
}

// Fixture rows hold angle, intensity, variance and number of contributions. The tolerance is
// relative plus a small absolute part, about 0.0021 for a value of 100, so values near zero can
// still pass. The size check comes first because the loop indexes p by fixture row.
void Expect_Reference(const pt::Diffraction_Pattern_Type& p, const std::string& fixture)
{
    const auto rows = Number_Rows(Fixture(fixture));
    ASSERT_EQ(p.Num_Points, static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(p.X[i], rows[i][0], 1e-4);
        EXPECT_NEAR(p.Y[i], rows[i][1], 2e-5 * std::abs(rows[i][1]) + 1e-4);
        EXPECT_NEAR(p.Sigma[i], rows[i][2], 2e-5 * std::abs(rows[i][2]) + 1e-4);
        EXPECT_EQ(p.Contributions[i], static_cast<int>(rows[i][3]));
    }
}

TEST(NumorPatterns, W4KSplineAverageAgainstScipy)
{
    const auto list = W4K_List();
    bool mask[2] = {true, true};
    pt::Diffraction_Pattern_Type p;
    pt::Add_Numors_To_Pattern(list, 2, mask, p);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    Expect_Reference(p, "w4k_average.txt");
    // The step is the distance between the first frames, 22 - 20. Times add up to 20, while the
    // monitor stays at the 500 of a single frame.
    EXPECT_FLOAT_EQ(p.Step, 2.0f);
    EXPECT_FLOAT_EQ(p.Monitor, 500.0f);
    EXPECT_FLOAT_EQ(p.Counting_Time, 20.0f);
    // Frame at 100 degrees: cell 3 sits at 88.
    auto one = W4K_List();
    for (auto& n : one)
        for (int m = 1; m <= 4; ++m) n.Frame_Values(3, m) = 100.0f + static_cast<float>(m - 1);
    bool first_only[2] = {true, false};
    pt::Add_W4K_Numors(one, 2, first_only, p);
    EXPECT_FLOAT_EQ(p.X_Min, 88.0f);
    // Negative angles end the range where they are, not at 0.
    for (auto& n : one)
        for (int m = 1; m <= 4; ++m) n.Frame_Values(3, m) = -30.0f + static_cast<float>(m - 1);
    pt::Add_W4K_Numors(one, 2, first_only, p);
    EXPECT_FLOAT_EQ(p.X_Max, -27.0f);
    one[0].N_Frames = 1;
    pt::Add_W4K_Numors(one, 2, first_only, p);
    EXPECT_EQ(Message(), "Impossible to add the numors selected. The first one needs two frames at different angles!");
}

TEST(NumorPatterns, V6SplineAverageAgainstScipy)
{
    const auto list = V6_List();
    bool mask[2] = {true, true};
    pt::Diffraction_Pattern_Type p;
    pt::Add_Numors_To_Pattern(list, 2, mask, p);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    Expect_Reference(p, "v6_average.txt");
    // Detector 3 alone: the grid spans every bank, only bank 3 of each numor contributes.
    pt::Add_Numors_To_Pattern(list, 2, mask, p, std::nullopt, 3);
    const auto rows = Number_Rows(Fixture("v6_average.txt"));
    ASSERT_EQ(p.Num_Points, static_cast<int>(rows.size()));
    for (int i = 0; i < p.Num_Points; ++i) {
        const float x = p.X[static_cast<std::size_t>(i)];
        // Bank 3 covers 63 steps of 0.125, which is 7.875 degrees, from 40 in numor 1 and from 44
        // in numor 2.
        const bool bank3 = (x >= 40.0f && x <= 47.875f) || (x >= 44.0f && x <= 51.875f);
        EXPECT_EQ(p.Contributions[static_cast<std::size_t>(i)] > 0, bank3) << x;
    }
}

}  // namespace
