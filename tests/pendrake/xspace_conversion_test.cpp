// X-space conversions against Python's math (a committed fixture): 2theta to d, Q and s and back
// with the point order reversed (Ycalc too, never Sigma) and the reflection marks converted in
// place; time of flight by the stable root; refusals before any change; excluded regions.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/base/trig.h"
#include "pendrake_session.h"
#include "plotter/core/xspace_conversion.h"

namespace {

using namespace pendrake_test;

// Each fixture line is a name followed by its numbers, and a name that comes twice has its numbers
// appended. The tests index entries such as ref["lambda"][0] directly, so the fixture must hold
// those names.
std::map<std::string, std::vector<double>> Reference()
{
    std::map<std::string, std::vector<double>> values;
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/xspace.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        // Extraction stops at the end of the line or at the first word that is not a number.
        for (double v; words >> v;) values[name].push_back(v);
    }
    return values;
}

// The tolerance scales with the wanted value: rel 2e-6 at 150 allows 0.0003, and a wanted 0 would
// have to match exactly. The size assertion leaves only this helper, so a calling test goes on
// after it fails.
void Expect_Near(const std::vector<float>& got, const std::vector<double>& want, double rel, const char* what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], rel * std::fabs(want[i])) << what << " " << i;
}

// Runs the command on the loaded profiles and folds its two outputs into one string, so that a
// test can compare success and refusal alike. The message goes in as 500 blanks and is trimmed
// before the comparison.
std::string Convert(const char* target)
{
    bool error = false;
    std::string message(500, ' ');
    pd::Convert_XSpace(target, error, message);
    return error ? std::string(text::Trimmed(message)) : "converted";
}

TEST(Pendrake_XSpace_Conversion, AngleThroughDQAndSAndBack)
{
    Session s;
    auto ref = Reference();
    const float lambda = static_cast<float>(ref["lambda"][0]);
    pd::Diffraction_Pattern_Type p = Pattern("2theta", {30, 90, 150}, lambda);
    Load(p, Info("angle.dat", {30, 150}));
    pd::Set_Axis_Titles("2theta");
    // References into the loaded state: each later Convert works on the same profile, so got and
    // info show its result without being fetched again.
    const pd::Diffraction_Pattern_Type& got = pd::Loaded().Profiles[0];
    const pd::Profile_Info& info = pd::Loaded().Profile_Infos[0];

    ASSERT_EQ(Convert("d-space"), "converted");
    EXPECT_EQ(pd::Plot_State().XSpace, "d-space");
    Expect_Near(got.X, ref["d"], 2e-6, "d");
    // The fixture's Y is 10 x + 1, so 1501 belongs to the point at 150 degrees. It comes first
    // because the largest angle has the smallest d and X must stay ascending.
    EXPECT_EQ(got.Y, (std::vector<float>{1501, 901, 301}));
    EXPECT_EQ(got.Ycalc, (std::vector<float>{1501.5, 901.5, 301.5}));
    // Sigma stays where it was while Y turns round: after this step the 1 stands beside the point
    // that came from 150 degrees.
    EXPECT_EQ(got.Sigma, (std::vector<float>{1, 2, 3}));
    // The reference d values ascend, so the mark at 30 degrees, still the first mark, matches the
    // last of them.
    EXPECT_NEAR(info.Refl_Pos(1), ref["d"][2], 2e-6 * ref["d"][2]);  // marks keep their order
    EXPECT_NEAR(info.Refl_Pos(2), ref["d"][0], 2e-6 * ref["d"][0]);
    EXPECT_EQ(got.X_Min, got.X[0]);
    EXPECT_EQ(got.Y_Max, 1501.0f);
    // The profile keeps the variable it was measured in, whatever space is shown.
    EXPECT_EQ(got.Scattering_Variable, "2theta");

    // Q falls as d grows, so this step reverses the points a second time and Y is back in its
    // first order. Q to s below is proportional and leaves the order alone.
    ASSERT_EQ(Convert("q-space"), "converted");
    Expect_Near(got.X, ref["q"], 2e-6, "q");
    EXPECT_EQ(got.Y, (std::vector<float>{301, 901, 1501}));
    ASSERT_EQ(Convert("s-space"), "converted");
    Expect_Near(got.X, ref["s"], 2e-6, "s");
    EXPECT_EQ(got.Y, (std::vector<float>{301, 901, 1501}));
    ASSERT_EQ(Convert("2theta"), "converted");
    Expect_Near(got.X, ref["angle"], 2e-6, "angle");
    EXPECT_EQ(got.Sigma, (std::vector<float>{1, 2, 3}));
}

// Goes from the angle to Q in one command and must meet the same reference as the way through d.
// The wavelength is written out here, so it has to agree with the fixture's lambda.
TEST(Pendrake_XSpace_Conversion, AngleStraightToQ)
{
    Session s;
    auto ref = Reference();
    Load(Pattern("2theta", {30, 90, 150}, 1.5406f), Info("a"));
    pd::Set_Axis_Titles("2theta");
    ASSERT_EQ(Convert("q-space"), "converted");
    Expect_Near(pd::Loaded().Profiles[0].X, ref["q"], 2e-6, "q");
}

TEST(Pendrake_XSpace_Conversion, ShortSpacingsGive180AndRoundTrips)
{
    // The converter is called directly and reads X as d, whatever the pattern's label says. The
    // sine is lambda / (2 d): 2.0 gives 0.385 and a normal angle near 45.3, while 0.77 gives
    // 1.0004, just past 1, and must be held at 180.
    pd::Diffraction_Pattern_Type p = Pattern("2theta", {0.0f, 0.5f, 0.77f, 2.0f}, 1.5406f);
    pd::Profile_Info info = Info("a");
    pd::Convert_D_To_2Theta(p, info);
    EXPECT_EQ(p.X[2], 180.0f);  // reversed: 0.5 and 0 come last
    EXPECT_EQ(p.X[3], 180.0f);
    // Pairs of converters that undo each other. The pairs with d on one side reverse the points
    // twice, Q and s not at all, so in each case Y must end in its first order.
    struct Trip {
        void (*there)(pd::Diffraction_Pattern_Type&, pd::Profile_Info&);
        void (*back)(pd::Diffraction_Pattern_Type&, pd::Profile_Info&);
    } trips[] = {{pd::Convert_D_To_S, pd::Convert_S_To_D}, {pd::Convert_D_To_Q, pd::Convert_Q_To_D},
                 {pd::Convert_Q_To_S, pd::Convert_S_To_Q}};
    for (const Trip& t : trips) {
        pd::Diffraction_Pattern_Type q = Pattern("2theta", {0.9f, 1.7f, 3.3f});
        pd::Profile_Info qi = Info("b", {1.7f});
        qi.Num_Excl = 1;
        qi.Excl_Min[0] = 1.0f;
        qi.Excl_Max[0] = 2.0f;
        t.there(q, qi);
        t.back(q, qi);
        Expect_Near(q.X, {0.9, 1.7, 3.3}, 3e-7, "round trip");
        // Worked out in float with the fixture's own formula, because the comparison is exact.
        EXPECT_EQ(q.Y, (std::vector<float>{10.0f * 0.9f + 1.0f, 10.0f * 1.7f + 1.0f, 10.0f * 3.3f + 1.0f}));
        // About two float steps at 1.0, and twice that at 2.0 below. The bounds must also come
        // back as lower and upper, though a reciprocal conversion swaps them on the way.
        EXPECT_NEAR(qi.Excl_Min[0], 1.0f, 3e-7);
        EXPECT_NEAR(qi.Excl_Max[0], 2.0f, 6e-7);
    }
}

TEST(Pendrake_XSpace_Conversion, TimeOfFlightByTheStableRoot)
{
    auto ref = Reference();
    const float dtt1 = static_cast<float>(ref["dtt"][0]), dtt2 = static_cast<float>(ref["dtt"][1]);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(pd::TOF_To_D(static_cast<float>(ref["tof"][i]), dtt1, dtt2), ref["tof_d"][i], 1e-6) << i;
    // With dtt2 = 0 the relation is a straight line, so d is the plain quotient and there must be
    // no division by dtt2.
    EXPECT_EQ(pd::TOF_To_D(7476.91f, 7476.91f, 0.0f), 1.0f);
    // The textbook root would fail here in float: dtt1 squared is 2.5e7, where floats lie 2 apart,
    // so adding 4 dtt2 tof = 0.002 changes nothing and the difference of root and dtt1 is 0
    // instead of a d of 1.
    EXPECT_EQ(pd::TOF_To_D(5000.0f, 5000.0f, 1e-7f), 1.0f);
    EXPECT_EQ(pd::TOF_To_D(1000.0f, 1.0e15f, 1.0f), 1000.0f / 1.0e15f);  // no overflow of c / a
    // Through the command, and back.
    Session s;
    // The points follow tof = dtt1 d + dtt2 d^2; at d = 1, for example, 7476.91 - 1.54 = 7475.37.
    pd::Diffraction_Pattern_Type p = Pattern("TOF", {3738.07f, 7475.37f, 14947.66f}, dtt1, dtt2);
    Load(p, Info("t.dat"));
    pd::Set_Axis_Titles("TOF");
    ASSERT_EQ(Convert("d-space"), "converted");
    Expect_Near(pd::Loaded().Profiles[0].X, {0.5, 1.0, 2.0}, 1e-6, "d");
    EXPECT_EQ(pd::Loaded().Profiles[0].Y, p.Y);  // no reversal
    ASSERT_EQ(Convert("TOF"), "converted");
    Expect_Near(pd::Loaded().Profiles[0].X, ref["tof"], 2e-6, "tof");
}

TEST(Pendrake_XSpace_Conversion, TimeOfFlightWithoutARootRefusedBeforeAnyChange)
{
    Session s;
    Load(Pattern("TOF", {1000, 2000}, 1000.0f, 0.0f), Info("fine.dat"));
    // With these constants the time of flight peaks at 2500 for d = 5, so 3000 has no real root:
    // 1000^2 - 4 * 100 * 3000 = -200000. The bad profile is loaded second, so the untouched first
    // one shows that the check covers both profiles before either is converted.
    Load(Pattern("TOF", {1000, 3000}, 1000.0f, -100.0f), Info("bad.dat"));
    pd::Set_Axis_Titles("TOF");
    EXPECT_EQ(Convert("d-space"),
              "No d-spacing gives the time of flight of bad.dat (dtt2 < 0)\rConversion of xspace cancelled");
    EXPECT_EQ(pd::Loaded().Profiles[0].X, (std::vector<float>{1000, 2000}));
    EXPECT_EQ(pd::Plot_State().XSpace, "TOF");
}

// Each row sets a present space and a target the command must refuse, leaving points and space as
// they were. The texts are compared exactly, blanks and spelling included, and differ by target.
// Target names are case-sensitive, as "D-space" shows.
TEST(Pendrake_XSpace_Conversion, RefusalsChangeNothing)
{
    struct Case {
        const char* present;
        const char* target;
        bool mixed;
        std::string message;
    } cases[] = {
        {"2theta", "2theta", false, "Same xspace..."},
        {"2theta", "D-space", false, "Unknown Xspace target"},
        {"d-space", "2theta", true, "Profiles with diferent scat_var were loaded.\rUnable to converter xspace to scar_var of origin."},
        {"d-space", "TOF", true, "Profiles with diferent scat_var were loaded.\rUnable to converter xspace to scar_var of origin."},
        {"TOF", "2theta", false, "Fault in Pendrake: Impossible to convert TOF -> 2theta"},
        {"2theta", "TOF", false, "Fault in Pendrake: Impossible to convert 2theta -> TOF"},
        {"mono", "d-space", false, "Conversion not possible"},
        {"mono", "s-space", false, "Conversion not posible"},
        {"----", "d-space", false, "Pendrake in unknown xspace : ----"},
        {"----", "q-space", false, "Pendrake in unknown xspace  : ----"},
        {"Energy", "s-space", false, "Pendrake in unknown xspace : Energy"},
    };
    for (const Case& c : cases) {
        Session s;
        Load(Pattern("2theta", {10, 20}, 1.54f), Info("a"));
        // Sets the present space without converting the profile, which lets one 2theta pattern
        // stand under each space of the table.
        pd::Set_Axis_Titles(c.present);
        pd::Plot_State().Mixed_Scat_Var = c.mixed;
        EXPECT_EQ(Convert(c.target), c.message) << c.present << " -> " << c.target;
        EXPECT_EQ(pd::Loaded().Profiles[0].X, (std::vector<float>{10, 20}));
        EXPECT_EQ(pd::Plot_State().XSpace, c.present);
    }
    // Mixed variables still go among d, Q and s; nothing loaded only records the target.
    Session s;
    Load(Pattern("TOF", {1000}, 1000.0f), Info("a"));
    pd::Set_Axis_Titles("d-space");
    pd::Plot_State().Mixed_Scat_Var = true;
    EXPECT_EQ(Convert("s-space"), "converted");
    pd::Loaded().nperfiles = 0;
    pd::Set_Axis_Titles("2theta");
    EXPECT_EQ(Convert("d-space"), "converted");
    EXPECT_EQ(pd::Plot_State().XSpace, "d-space");
}

TEST(Pendrake_XSpace_Conversion, NonPositiveAnglesTakeTheirNeighbours)
{
    Session s;
    // Leading zeros take the first positive angle after them, 30, and the trailing -1 and 0 take
    // the last one before them, 90. After the reversal that makes three values of d90 (about
    // 1.089), then three of d30 (about 2.976).
    pd::Diffraction_Pattern_Type p = Pattern("2theta", {0, 0, 30, 90, -1, 0}, 1.5406f);
    pd::Profile_Info info = Info("z");
    pd::Convert_2Theta_To_D(p, info);
    const float d30 = 1.5406f / (2.0f * halvane::mathgen::Sind_SP(15.0f));
    const float d90 = 1.5406f / (2.0f * halvane::mathgen::Sind_SP(45.0f));
    EXPECT_EQ(p.X, (std::vector<float>{d90, d90, d90, d30, d30, d30}));
    // With no positive angle there is no neighbour to take, so the command refuses and the points
    // stay.
    Load(Pattern("2theta", {0, -2}, 1.5406f), Info("none.dat"));
    pd::Set_Axis_Titles("2theta");
    EXPECT_EQ(Convert("d-space"), "No positive 2theta value in none.dat\rConversion of xspace cancelled");
    EXPECT_EQ(pd::Loaded().Profiles[0].X, (std::vector<float>{0, -2}));
}

TEST(Pendrake_XSpace_Conversion, ExcludedRegionsSwappedOrDeletedCountingDown)
{
    Session s;
    pd::Diffraction_Pattern_Type p = Pattern("2theta", {10, 50}, 1.5406f);
    pd::Profile_Info info = Info("regions.dat");
    info.Num_Excl = 4;
    // Regions 1 (-1 to 5) and 3 (30 to 0) each have a bound that is not positive and are deleted;
    // 10 to 20 and 40 to 45 remain.
    const float lo[] = {-1, 10, 30, 40}, hi[] = {5, 20, 0, 45};
    for (int k = 0; k < 4; ++k) info.Excl_Min[k] = lo[k], info.Excl_Max[k] = hi[k];
    pd::Convert_2Theta_To_D(p, info);
    ASSERT_EQ(info.Num_Excl, 2);
    // Takes a full 2theta in degrees and halves it for the sine, in float like the converter,
    // since the bounds are compared exactly.
    const auto d = [](float x) { return 1.5406f / (2.0f * halvane::mathgen::Sind_SP(x / 2.0f)); };
    // d falls with the angle, so the upper angle gives the lower bound: 20 degrees gives about
    // 4.44 and 10 degrees about 8.84. The regions themselves keep their order.
    EXPECT_EQ(info.Excl_Min[0], d(20));
    EXPECT_EQ(info.Excl_Max[0], d(10));
    EXPECT_EQ(info.Excl_Min[1], d(45));
    EXPECT_EQ(info.Excl_Max[1], d(40));
    const auto& boxes = kit::script::Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    // One box for each deleted region, the highest number first: deleting region 3 before region 1
    // leaves the number of region 1 still true when its box appears.
    EXPECT_EQ(boxes[0].text, "The excluded region No.   3 of\rregions.dat contains an invalid value.\rThis excluded region will be deleted");
    EXPECT_EQ(boxes[1].text.substr(0, 27), "The excluded region No.   1");
    // Without a test elsewhere: Q to s keeps the order of the bounds.
    info.Excl_Min[0] = 1.0f, info.Excl_Max[0] = 2.0f;
    pd::Convert_Q_To_S(p, info);
    EXPECT_LT(info.Excl_Min[0], info.Excl_Max[0]);
}

}  // namespace
