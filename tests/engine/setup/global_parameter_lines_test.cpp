// The model-dependent global-parameter lines of a pattern: microabsorption, Fourier window,
// background parameters of the Debye-like, file, cosine and Chebychev models, and the
// time-of-flight and energy conversion terms.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/setup_job.h"
#include "refinement/engine/setup/global_parameter_lines.h"
#include "refinement/engine/setup/pattern_conditions.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Run_Capture;
using bremtok_test::Setup_Job;
using bremtok_test::Split_Lines;
using Lines = std::vector<std::string>;

// A fixed-point field as the C library writes it: an independent check of the F fields.
std::string F(double v, int w, int d)
{
    // The width is a minimum here: a value too long for w makes the field grow instead of filling
    // it with asterisks. The values used below stay well inside both w and the 64 bytes.
    char b[64];
    std::snprintf(b, sizeof b, "%*.*f", w, d, v);
    return b;
}

std::string Repeat(const std::string& s, int n)
{
    std::string t;
    for (int i = 0; i < n; ++i) t += s;
    return t;
}

TEST(GlobalParameterLines, MicroabsorptionByMoreAndIlo)
{
    struct Case {
        Integer more, ilo;
        bool listed;
    };
    // The line appears for MORE 1 or 3, and then not when Ilo is 1 or 2. The pair 3, 3 is listed
    // while 3, 1 is not, so both conditions have to be met.
    const Case cases[] = {{1, 0, true}, {3, 3, true}, {1, -1, true}, {2, 0, false}, {0, 0, false}, {3, 1, false},
                          {1, 2, false}};
    for (const Case& k : cases) {
        Job_Model& m = Setup_Job();
        m.Patterns.MORE(1) = k.more;
        m.Patterns.Ilo(1) = k.ilo;
        // P0, Cp and Tau are parameters 10, 11 and 12 of the pattern. Only the second gets a code,
        // 21, and the other two print the 0.00 of a new job.
        m.Globals.Pattern_Par(10, 1) = 0.5f;
        m.Globals.Pattern_Par(11, 1) = 0.25f;
        m.Globals.Pattern_Par_Code(11, 1) = 21.0f;
        m.Globals.Pattern_Par(12, 1) = 1.0f;
        // The capture is made after the set-up and directly before the call, so its text is that
        // of the call alone.
        Run_Capture c;
        List_Microabsorption_And_Window(1);
        EXPECT_EQ(c.listing.text(), k.listed ? " => Microabsorption parameters P0,Cp,Tau:   0.5000    0.00  0.2500   21.00"
                                               "  1.0000    0.00\n"
                                             : "")
            << k.more << " " << k.ilo;
        EXPECT_EQ(c.summary.text(), k.listed ? " => Microabsorption is refined\n" : "");
    }
}

TEST(GlobalParameterLines, FourierWindowOnlyForNbaMinusTwo)
{
    // The model number and its sign are kept apart: Nba is 2 in both passes and Bkg_Sign alone
    // decides whether the window is listed. The line goes to the listing and the summary alike.
    for (const Integer sign : {-1, 1}) {
        Job_Model& m = Setup_Job();
        m.Patterns.Nba(1) = 2;
        m.Patterns.Bkg_Sign(1) = sign;
        m.Patterns.Bkg_Window(1) = 30.0f;
        Run_Capture c;
        List_Microabsorption_And_Window(1);
        const std::string line = sign == -1 ? " => Window for Fourier filtering :   30.00\n" : "";
        EXPECT_EQ(c.listing.text(), line);
        EXPECT_EQ(c.summary.text(), line);
    }
}

// Lists the background of one model and returns the listing split into lines. Values and codes
// fill the parameters from 14 upwards, so values[0] is parameter 14 and values[23] is parameter
// 37. Either vector may be short or empty, and the remaining entries keep what the new job holds.
Lines Background_Lines(Integer nba, Integer sign, const std::vector<float>& values, const std::vector<float>& codes)
{
    Job_Model& m = Setup_Job();
    m.Patterns.Nba(1) = nba;
    m.Patterns.Bkg_Sign(1) = sign;
    for (std::size_t k = 0; k < values.size(); ++k) m.Globals.Pattern_Par(14 + static_cast<Integer>(k), 1) = values[k];
    for (std::size_t k = 0; k < codes.size(); ++k) m.Globals.Pattern_Par_Code(14 + static_cast<Integer>(k), 1) = codes[k];
    Run_Capture c;
    List_Background_Model_Parameters(1);
    // The background models write nothing to the summary, and each test that uses this helper
    // checks that as well.
    EXPECT_EQ(c.summary.text(), "");
    return Split_Lines(c.listing.text());
}

TEST(GlobalParameterLines, BackgroundReadFromFile)
{
    // Model 1 with a positive sign reads its background from a file, and the four parameters 14 to
    // 17 are its a, b, c and d. Only the first code is given, so the other three print as 0.00.
    const Lines l = Background_Lines(1, 1, {1.0f, 0.5f, 0.0f, -0.25f}, {11.0f});
    EXPECT_EQ(l, (Lines{"", " => Background read from file and transformed according to:",
                        "    Back(2q) = a * BackRead[ (1+c)*2q+d ] + b", "",
                        " => Background coefficients a,b,c,d and codes ==>", "",
                        "              1.000000    0.500000    0.000000   -0.250000",
                        "                 11.00        0.00        0.00        0.00"}));
}

TEST(GlobalParameterLines, DebyeLikeBackground)
{
    // The 24 values are four groups of six: parameters 14 to 19 for the polynomial, 20 to 25 set
    // to 9, 26 to 31 for Bc and 32 to 37 for D. A different number in each group makes a row taken
    // from the wrong place visible at once.
    std::vector<float> v(24, 0.0f);
    for (int k = 0; k < 6; ++k) v[k] = 1.0f;
    for (int k = 6; k < 12; ++k) v[k] = 9.0f;  // not listed: the model has no terms there
    for (int k = 12; k < 18; ++k) v[k] = 2.0f;
    for (int k = 18; k < 24; ++k) v[k] = 3.0f;
    std::vector<float> codes(24, 0.0f);
    // Index 18 is parameter 32, the first D, so the code 31 must open the last row.
    codes[18] = 31.0f;
    const Lines l = Background_Lines(1, -1, v, codes);
    const std::string zeros = Repeat("        0.00", 6);
    EXPECT_EQ(l, (Lines{" => Background Polynomial parameters and codes ==>", "", Repeat("  1.0000    ", 6), zeros,
                        " => Background Bc(i) parameters and codes ==>", "", Repeat("  2.0000    ", 6), zeros,
                        " => Background D(i) parameters and codes ==>", "", Repeat("  3.0000    ", 6),
                        "       31.00" + Repeat("        0.00", 5)}));
}

TEST(GlobalParameterLines, CosineAndChebychevBackgrounds)
{
    std::vector<float> v(24);
    // Multiples of 0.5 are exact in float, so the printed digits can be compared with those that F
    // makes from a double.
    for (int k = 0; k < 24; ++k) v[k] = 0.5f * static_cast<float>(k);
    Lines expected{" => Background parameters and codes for Chebychev polynomials ==>"};
    // Four rows of six values, each followed by its row of codes. Row r starts at k = 6r, so the
    // second one runs from 3.0 to 5.5.
    for (int r = 0; r < 4; ++r) {
        std::string values;
        for (int k = 6 * r; k < 6 * r + 6; ++k) values += F(0.5 * k, 12, 5);
        expected.push_back(values);
        expected.push_back(Repeat("        0.00", 6));
    }
    EXPECT_EQ(Background_Lines(5, -1, v, {}), expected);

    // All 24 values are given, but the cosine series lists only the first 18, in three rows. A
    // fourth row would make the comparison fail.
    const Lines cosine = Background_Lines(4, -1, std::vector<float>(24, 0.5f), {});
    Lines c{" => Background parameters and codes for cosine Fourier series ==>"};
    for (int r = 0; r < 3; ++r) {
        c.push_back(Repeat(" 0.50000    ", 6));
        c.push_back(Repeat("        0.00", 6));
    }
    EXPECT_EQ(cosine, c);
}

TEST(GlobalParameterLines, InterpolatedAndPolynomialBackgroundsListNothingHere)
{
    // The sign is part of the choice of model: 5 with -1 is the Chebychev series listed above,
    // while 5 with 1 lists nothing here.
    for (const auto& [nba, sign] : {std::pair{0, 1}, {3, -1}, {2, -1}, {2, 1}, {4, 1}, {5, 1}, {6, -1}, {12, 1}})
        EXPECT_TRUE(Background_Lines(nba, sign, {1.0f}, {}).empty()) << nba << " " << sign;
}

TEST(GlobalParameterLines, ConversionTerms)
{
    // The return type is written out because plain deduction would drop the reference and return
    // the job by value.
    auto job = [](Integer uni, Integer npr) -> Job_Model& {
        Job_Model& m = Setup_Job();
        Pattern_Setup& ps = m.Patterns;
        ps.Uni(1) = uni;
        ps.Npr(1) = npr;
        // The conversion coefficients are taken from the Patterns totals, whereas the thermal zero
        // and the two cross-over terms come from parameters 4, 7 and 8. The codes are those of
        // parameters 2 to 8, and the ones not set here print as 0.000.
        ps.Dtt1_Total(1) = 7000.5f;
        ps.Dtt2_Total(1) = -1.25f;
        ps.TwoTheta_Bank(1) = 150.0f;
        ps.Dtt1t_Total(1) = 6900.25f;
        ps.Dtt2t_Total(1) = 2.5f;
        Pattern_Globals& g = m.Globals;
        g.Pattern_Par_Code(2, 1) = 21.0f;
        g.Pattern_Par(4, 1) = 3.5f;
        g.Pattern_Par_Code(4, 1) = 31.0f;
        // A negative code with a fraction must be listed as it is, sign included.
        g.Pattern_Par_Code(5, 1) = -41.5f;
        g.Pattern_Par(7, 1) = 0.125f;
        g.Pattern_Par(8, 1) = 0.075f;
        return m;
    };
    const Lines tof = {" => D-spacing to T.O.F. coefficient dtt1 and code:   7000.500    21.000",
                       " => D-spacing to T.O.F. coefficient dtt2 and code:     -1.250     0.000",
                       " => T.O.F. 2theta average detector angle      :    150.000"};
    {
        // Profile 7 gives the three time-of-flight lines only, and profile 10 below adds the
        // thermal terms to the same three.
        job(1, 7);
        Run_Capture c;
        List_Conversion_Terms(1);
        EXPECT_EQ(Split_Lines(c.listing.text()), tof);
    }
    {
        job(1, 10);
        Run_Capture c;
        List_Conversion_Terms(1);
        Lines thermal = tof;
        for (const char* l : {" => T.O.F. Zero for Thermal spectrum and code :      3.500    31.000",
                              " => D-spacing to T.O.F. coefficient 1 and code:   6900.250   -41.500",
                              " => D-spacing to T.O.F. coefficient 2 and code:      2.500     0.000",
                              " => Cross-over position in s=1/d      and code:      0.125     0.000",
                              " => Width of the cross-over region    and code:      0.075     0.000"})
            thermal.push_back(l);
        thermal.push_back("");  // the format's last "/" ends one more record
        EXPECT_EQ(Split_Lines(c.listing.text()), thermal);
    }
    {
        job(2, 10);  // energy: three lines, whatever the profile
        Run_Capture c;
        List_Conversion_Terms(1);
        EXPECT_EQ(Split_Lines(c.listing.text()),
                  (Lines{" =>    s=1/d to Energy(Kev) coefficient dtt1 and code:   7000.500    21.000",
                         " =>    s=1/d to Energy(Kev) coefficient dtt2 and code:     -1.250     0.000",
                         " => X-rays Energy Dispersive 2theta detector angle:    150.000"}));
    }
    // With Uni 0 there is nothing to convert, so even the thermal profile 10 lists nothing.
    job(0, 10);
    Run_Capture c;
    List_Conversion_Terms(1);
    EXPECT_EQ(c.listing.text(), "");
}

}  // namespace
