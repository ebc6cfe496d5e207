// The console dialogues driven by scripted input (ending early too), and the sharp-rod test.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "stacking/dialogues.h"
#include "stacking/quadrature.h"
#include "stacking/stacking_models.h"

namespace {

namespace st = bremtok::stacking;
namespace sm = bremtok_test::stacking_models;

// The fixture's value for (model, h, k, l) in stacked_intensity.txt, or quadrature.txt's glq16.
double Reference(const std::string& file, const std::string& prefix)
{
    // The blank added to prefix stops "ht2 0 0 1" from matching a line for "ht2 0 0 10". The value
    // is whatever follows the last blank of the first matching line, so a fixture line must end in
    // its number without trailing blanks.
    for (const std::string& line : bremtok_test::Fixture_Lines(file))
        if (line.rfind(prefix + " ", 0) == 0) return std::stod(line.substr(line.find_last_of(' ') + 1));
    // ADD_FAILURE marks the test as failed but does not stop it, so a value must still be
    // returned.
    ADD_FAILURE() << "no " << prefix;
    return 0.0;
}

// The number after the last "= " of the line that begins with head.
double Value_After(const std::string& text, const std::string& head)
{
    // The first occurrence of head counts, so where a dialogue prints several points the head has
    // to carry the indices of the one wanted.
    const std::size_t at = text.find(head);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << head << " in\n" << text;
        return 0.0;
    }
    // On a last line without a newline, end is npos and end - at is still large enough for substr
    // to take the rest of the text.
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    return std::stod(line.substr(line.rfind("= ") + 2));
}

st::Stacking_Model& Ht2()
{
    st::Stacking_Model& m = sm::Random_Stacking({0.7, 0.3}, 0.0f);
    m.lambda1 = 1.5406;
    return m;
}

TEST(StackingDialogues, PointReportsTheIntensityAndItsParts)
{
    st::Stacking_Model& m = Ht2();
    // The script answers a capital Y, gives a point beyond 180 degrees, which is asked for again
    // without a new "Another point?", then a good one, and stops with n.
    bremtok_test::Console_Capture console("1 0 0.25\nY\n9 9 9\n0 0 1\nn\n");
    EXPECT_TRUE(st::POINT(m));
    const std::string text = console.text();
    EXPECT_NEAR(Value_After(text, " Intensity at   1  0 0.25000     ="), Reference("stacked_intensity.txt", "ht2 1 0 0.25"), 1e-5);
    EXPECT_NEAR(Value_After(text, " Intensity at   0  0  1.0000     ="), Reference("stacked_intensity.txt", "ht2 0 0 1"), 1e-4);
    EXPECT_NE(text.find("   9  9  9.0000     exceeds 180 degree scattering angle!\n Re-enter. . . \n Enter h, k, l : \n"), std::string::npos);
    EXPECT_NE(text.find(" Average scattered wavefunctions\n psi( 1) = ("), std::string::npos);
    EXPECT_NE(text.find(" Layer scattering factors\n f( 1) = (  1.000000    ,  0.000000    )\n"), std::string::npos) << text;
    // The 21 characters are the question with its newline: after the n nothing more may be
    // printed.
    EXPECT_EQ(text.substr(text.size() - 21), "Another point? (y/n)\n");
}

TEST(StackingDialogues, PointRefusesTheOriginForElectronsAndShowsNoWavefunctionOfASequence)
{
    st::Stacking_Model& m = sm::Seq_Model(st::ELECTRON);
    // The first point is refused, the second is computed, and x ends the dialogue because it is
    // not a yes.
    bremtok_test::Console_Capture console("0 0 0.00001\n1 0 0.37\nx\n");
    EXPECT_TRUE(st::POINT(m));
    const std::string text = console.text();
    EXPECT_NE(text.find(" Enter h, k, l : \n Cannot integrate across the origin for electron radiation\n Re-enter. . .\n Enter h, k, l : \n"),
              std::string::npos);
    EXPECT_EQ(text.find("wavefunction"), std::string::npos);
    EXPECT_NE(text.find(" f( 2) = ("), std::string::npos);
    // The same point with X-rays is accepted at 2 theta near 0.
    st::Stacking_Model& x = sm::Seq_Model(st::X_RAY);
    bremtok_test::Console_Capture again("0 0 0.00001\n");
    EXPECT_TRUE(st::POINT(x));
    EXPECT_LT(Value_After(again.text(), " 2theta ="), 1e-3);
}

TEST(StackingDialogues, PointEndsAtTheEndOfItsInput)
{
    // Input that ends before any point was computed is a failure; once a point is done, the end of
    // input counts as a normal finish, even after a y that has already brought up the next prompt.
    const struct {
        const char* input;
        bool ok;
        int prompts;
    } cases[] = {{"", false, 1}, {"abc\n", false, 2}, {"1 0 0.25\ny\n", true, 2}, {"1 0 0.25\n", true, 1}};
    for (const auto& c : cases) {
        st::Stacking_Model& m = Ht2();
        bremtok_test::Console_Capture console(c.input);
        EXPECT_EQ(st::POINT(m), c.ok) << c.input;
        const std::string text = console.text();
        int n = 0;
        for (std::size_t at = 0; (at = text.find("Enter h, k, l", at)) != std::string::npos; ++at) ++n;
        EXPECT_EQ(n, c.prompts) << c.input;
    }
}

TEST(StackingDialogues, IntervalFoldsByFriedelAndAgreesWithTheRule)
{
    st::Stacking_Model& m = Ht2();
    // Neutrons: no polarisation, so the total over 0.1 .. 0.3 is the rod integral itself.
    bremtok_test::Console_Capture console("0\n1 0 0.1 0.3\n1\n1\n1 0 -0.1 0.2\n1\n1\n-1 0 0 0.1\n1\n1\n1 0 0 0.2\n1\n1\n1 0 0.3 0.1\n2\n");
    bool ok = false;
    st::INTERVAL_DIALOGUE(ok, m);
    EXPECT_TRUE(ok);
    const std::string text = console.text();
    std::vector<double> totals;
    for (std::size_t at = 0; (at = text.find("Integrated intensity = ", at)) != std::string::npos; ++at)
        totals.push_back(std::stod(text.substr(at + 23, 15)));
    // ASSERT rather than EXPECT, since the checks below index totals[0] to totals[4].
    ASSERT_EQ(totals.size(), 5u) << text;
    EXPECT_NEAR(totals[0], Reference("quadrature.txt", "glq16 ht2 1 0 0.10000000000000001 0.29999999999999999"), 1e-4 * totals[0]);
    // By Friedel's law the part of (1, 0) from -0.1 to 0 equals (-1, 0) from 0 to 0.1, so the
    // second interval is the sum of the third and fourth.
    EXPECT_NEAR(totals[1], totals[2] + totals[3], 1e-6 * totals[1]);
    // Bounds given in falling order, 0.3 to 0.1, yield the same positive total as 0.1 to 0.3.
    EXPECT_NEAR(totals[4], totals[0], 1e-5 * totals[0]);
    EXPECT_EQ(text.substr(0, 97), "\n INTEGRATING INTENSITY IN AN INTERVAL ALONG l. . .\n Enter 1 for adaptive quadrature.\n Enter h, k");
}

TEST(StackingDialogues, IntervalRefusalsAndAnEarlyEnd)
{
    st::Stacking_Model& m = sm::Seq_Model(st::ELECTRON);
    bremtok_test::Console_Capture console("1\n0 0 -1 2\n1 0 0.5 0.5\n9 9 5 6\n");
    // Starts as true, so that the false expected below can only come from the dialogue.
    bool ok = true;
    st::INTERVAL_DIALOGUE(ok, m);
    EXPECT_FALSE(ok);
    EXPECT_EQ(console.text(),
              "\n INTEGRATING INTENSITY IN AN INTERVAL ALONG l. . .\n Enter 1 for adaptive quadrature.\n"
              " Enter h, k, l0, l1: \n Cannot integrate across the origin for electron radiation\n Re-enter. . . \n"
              " Enter h, k, l0, l1: \n Illegal input: l1 equals l0\n"
              " Enter h, k, l0, l1: \n   9  9  5.0000     exceeds 180 degree scattering angle!\n"
              "   9  9  6.0000     exceeds 180 degree scattering angle!\n Enter h, k, l0, l1: \n");
    for (const char* input : {"", "x\n", "1\n1 0 0.1 0.12\n"}) {
        bremtok_test::Console_Capture early(input);
        bool done = true;
        st::INTERVAL_DIALOGUE(done, m);
        // Only the third input is longer than 3 characters, and only it completes an interval
        // before the input ends.
        EXPECT_EQ(done, std::string(input).size() > 3) << input;
    }
}

TEST(StackingDialogues, SharpRodTest)
{
    // Rod (0, 0) of the random stacking is bright at l = 0 and falls within a few 1e-3 in l
    // (the closed form (1 - p^2)/|1 - p e^(2 pi i l)|^2, p = 0.999); rod (1, 0) is diffuse.
    st::Stacking_Model& m = Ht2();
    m.d_theta = 2.0 * st::DEG2RAD;
    m.th2_max = 120.0 * st::DEG2RAD;
    bremtok_test::Console_Capture console;
    // With p = 0.999 the closed form gives (1 + p)/(1 - p) = 1999 at l = 0 but only about 0.5 at l
    // = 0.01.
    EXPECT_TRUE(st::SHARP_ROD_TEST(0, 0, 0.01, m));
    EXPECT_FALSE(st::SHARP_ROD_TEST(1, 0, 0.01, m));
    // An upper angle within one step: the smaller step looks too close to see the fall.
    m.th2_max = 0.01 * st::DEG2RAD;
    EXPECT_FALSE(st::SHARP_ROD_TEST(0, 0, 0.01, m));
    // A dark rod up to 90 degrees, and a search step of 0.
    m.neutron_b(1) = 0.0;
    EXPECT_FALSE(st::SHARP_ROD_TEST(1, 0, 0.5, m));
    EXPECT_FALSE(st::SHARP_ROD_TEST(1, 0, 0.0, m));
    // The test answers through its return value alone and prints nothing, even for the dark rod
    // and the zero step.
    EXPECT_EQ(console.text(), "");
}

}  // namespace
