// A new profile against the present x-space: every cell of the decision table, the dialogs that
// ask for a missing wavelength or dtt1, and the conversion into d, Q or s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pendrake_session.h"
#include "plotter/core/xspace_conversion.h"
#include "plotter/core/xspace_loading.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// What one load reports: the status, 0 for accepted and -1 for refused in these tests, and the
// trimmed text.
struct Outcome {
    int status;
    std::string message;
};

// Puts the plot into the given x-space and offers it one profile. The profile and its info are
// passed by reference and converted in place, so a caller can inspect the points afterwards.
Outcome Load_Into(const char* present, pd::Diffraction_Pattern_Type& p, pd::Profile_Info& info)
{
    pd::Plot_State().XSpace = present;
    // Status 5 is a value no test expects, so a path that forgets to set the status shows up. The
    // message starts blank; a path that writes none trims to an empty string.
    Outcome o{5, std::string(200, ' ')};
    pd::Set_Profile_XSpace(p, info, o.status, o.message);
    o.message = std::string(text::Trimmed(o.message));
    return o;
}

// For tests that need only the outcome: the profile is local and dropped. The argument lambda is
// the first conversion constant, so for a TOF profile it stands for dtt1, and passing 0 makes
// either constant count as missing.
Outcome Load_Variable(const char* present, const char* variable, float lambda = 1.54f)
{
    pd::Diffraction_Pattern_Type p = Pattern(variable, {10, 20}, lambda);
    pd::Profile_Info info = Info("f.dat");
    return Load_Into(present, p, info);
}

// Each row is a present space, the variable of the new profile and the expected result. With
// "----", no space chosen yet, a known variable is accepted and becomes the present space. 2theta,
// TOF and Temperature accept their own kind, mono refuses even a second mono, and d, Q and s take
// in 2theta and TOF by converting them. Names are case-sensitive: "2Theta" is unknown.
TEST(Pendrake_XSpace_Loading, EveryCellOfTheTable)
{
    Session s;
    const std::string merge = "It is not possible to merge different x-spaces";
    const std::string permit = "conversion of xspace is not permitted";
    struct Case {
        const char *present, *variable;
        int status;
        std::string message;  // "=" : as it came (a conversion)
    } cases[] = {
        {"----", "2theta", 0, "noerror"},
        {"----", "TOF", 0, "noerror"},
        {"----", "mono", 0, "noerror"},
        {"----", "Energy", 0, "noerror"},
        {"----", "d-space", -1, "Unknown scattering variable: d-space"},
        {"----", "2Theta", -1, "Unknown scattering variable: 2Theta"},
        {"2theta", "2theta", 0, "noerror"},
        {"2theta", "TOF", -1, "Present space: 2theta, file in TOF,\rIt is not possible to merge different scattering variables"},
        {"2theta", "mono", -1, "Present Space: 2theta, file type Integrated Intensity,\r" + permit},
        {"2theta", "Time", -1, "Present Space: 2theta, file type: General Abcisa,\r" + merge},
        {"TOF", "2theta", -1, "Present space: TOF, file in 2theta,\rIt is not possible to merge different scattering variables"},
        {"TOF", "TOF", 0, "noerror"},
        {"TOF", "mono", -1, "Present space: TOF, file type Integrated Intensity,\r" + permit},
        {"TOF", "Lambda", -1, "Present Space: TOF, file type: General Abcisa,\r" + merge},
        {"mono", "2theta", -1, "Present space: Integrated Intensity, file in 2theta,\r" + permit},
        {"mono", "TOF", -1, "Present space: Integrated Intensity, file in TOF,\r" + permit},
        {"mono", "mono", -1, "Present space: Integrated Intensity, file type Integrated Intensity,\r"
                             "only one profile of type Integrated Intensity can be plotted at same time"},
        {"mono", "r.l.u.", -1, "Present Space: Integrated Intensity, file type: General Abcisa,\r" + merge},
        {"d-space", "2theta", 0, "="},
        {"d-space", "TOF", 0, "="},
        {"d-space", "mono", -1, "Present space: d-spacing, file type Integrated Intensity,\r"
                                "only a single Integrated Intensity type is allowed at the same time"},
        {"d-space", "Energy", -1, "Present Space: d-spacing, file type: General Abcisa,\r" + merge},
        {"q-space", "2theta", 0, "="},
        {"q-space", "TOF", 0, "="},
        {"q-space", "mono", -1, "Present Space: q-space, file type Integrated Intensity ,\r"
                                "only one profile of type Integrated Intensity is allowed at same time"},
        {"q-space", "Distance", -1, "Present Space: q-space, file type: General Abcisa,\r" + merge},
        {"s-space", "2theta", 0, "="},
        {"s-space", "TOF", 0, "="},
        {"s-space", "mono", -1, "Present Space: s-space, file type Integrated Intensity,\r"
                                "only one Integrated Intensity pattern is allowed at the same time"},
        {"s-space", "Frequency", -1, "Present Space: s-space, file type: General Abcisa,\r" + merge},
        {"Temperature", "Temperature", 0, "noerror"},
        {"Temperature", "2theta", -1, "Present space: Temperature, file in 2Theta,\r" + merge},
        {"Temperature", "TOF", -1, "Present space: Temperature, file in TOF,\r" + merge},
        {"Temperature", "mono", -1, "Present Space: Temperature, file type Integrated Intensity \r" + merge},
        {"Temperature", "Time", -1, "Present Space: Temperature, file type General Abcisa \r" + merge},
        {"r.l.u.", "Lambda", -1, "Present Space: r.l.u., file type General Abcisa \r" + merge},
        {"Lambda", "2theta", -1, "Present space: Lambda, file in 2Theta,\r" + merge},
        {"Pressure", "2theta", -1, "Pendrake in unknown X-space"},
        {"2theta", "Pressure", -1, "Unknown scattering variable: Pressure"},
    };
    for (const Case& c : cases) {
        // The whole plot state is renewed for each row, so titles or flags set by an accepted
        // first profile cannot influence the next row.
        pd::Plot_State() = pd::Plot_State_Type{};
        const Outcome o = Load_Variable(c.present, c.variable);
        EXPECT_EQ(o.status, c.status) << c.present << " / " << c.variable;
        // A conversion writes no text, so for "=" the blank message trimmed to nothing is
        // expected, in place of the "noerror" of a plain acceptance.
        EXPECT_EQ(o.message, c.message == "=" ? "" : c.message) << c.present << " / " << c.variable;
        // The present space may change only when there was none and the profile was accepted. A
        // refused profile, or one converted into the present space, must leave it alone.
        const bool first = std::string_view(c.present) == "----" && c.status == 0;
        EXPECT_EQ(pd::Plot_State().XSpace, first ? c.variable : c.present) << c.present << " / " << c.variable;
    }
}

// Each title falls back separately when the file has none: x to the name of the variable, y to
// that name inside F( ). The plot state is not renewed between the cases, so the last one also
// shows that the fallback overwrites the "E (keV)" left by the case before.
TEST(Pendrake_XSpace_Loading, AGeneralFirstProfileTakesTheFilesTitles)
{
    Session s;
    struct Case {
        const char *x, *y, *x_title, *y_title;
    } cases[] = {
        {"E (keV)", "Counts", "E (keV)", "Counts"},
        {"E (keV)", "", "E (keV)", "F(Energy)."},
        {"", "Counts", "Energy", "F(Energy)."},
    };
    for (const Case& c : cases) {
        pd::Diffraction_Pattern_Type p = Pattern("Energy", {1, 2});
        p.X_Label = c.x;
        p.Y_Label = c.y;
        pd::Profile_Info info = Info("e.dat");
        const Outcome o = Load_Into("----", p, info);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(pd::Plot_State().Plot_X_Title.trimmed(), c.x_title);
        EXPECT_EQ(pd::Plot_State().Plot_Y_Title.trimmed(), c.y_title);
    }
}

// Loading must give exactly what the separate converters give, so the expected points are made by
// calling them, and X is compared without a tolerance.
TEST(Pendrake_XSpace_Loading, ConvertedIntoTheRowsSpace)
{
    Session s;
    pd::Diffraction_Pattern_Type p = Pattern("2theta", {30, 150}, 1.5406f);
    pd::Profile_Info info = Info("a.dat");
    Outcome o = Load_Into("q-space", p, info);
    ASSERT_EQ(o.status, 0);
    pd::Diffraction_Pattern_Type want = Pattern("2theta", {30, 150}, 1.5406f);
    pd::Profile_Info want_info = Info("a.dat");
    // The way from angle to Q leads through d. Each of the two steps reverses the points, so they
    // end in the order they began.
    pd::Convert_2Theta_To_D(want, want_info);
    pd::Convert_D_To_Q(want, want_info);
    EXPECT_EQ(p.X, want.X);
    EXPECT_EQ(pd::Plot_State().XSpace, "q-space");
    // Time of flight into s, its dtt2 never tested.
    pd::Diffraction_Pattern_Type t = Pattern("TOF", {5000, 10000}, 5000.0f, 0.0f);
    o = Load_Into("s-space", t, info);
    ASSERT_EQ(o.status, 0);
    // With dtt1 = 5000 and dtt2 = 0 the times 5000 and 10000 give d = 1 and 2, hence s = 1 and
    // 0.5. The reversal into ascending order puts 0.5 first.
    EXPECT_FLOAT_EQ(t.X[0], 0.5f);
    EXPECT_FLOAT_EQ(t.X[1], 1.0f);
}

// A constant of 0 makes the load open a dialog and wait for a button, so the press has to be
// arranged before the load is called. Button 1 is OK and button 2 is Cancel.
TEST(Pendrake_XSpace_Loading, MissingWavelengthAskedFor)
{
    Session s;
    // Cancel, and OK with the value still 0: refused; no dialog stays loaded.
    Press(res::Dialog_Set_Lambda, 2);
    Outcome o = Load_Variable("d-space", "2theta", 0.0f);
    EXPECT_EQ(o.status, -1);
    EXPECT_EQ(o.message, "Load profile cancelled");
    Press(res::Dialog_Set_Lambda, 1);
    o = Load_Variable("d-space", "2theta", 0.0f);
    // OK alone is not enough: the value is tested again after the dialog, and this text names the
    // file, unlike the one for Cancel.
    EXPECT_EQ(o.message, "lambda<=0 - Value incorrect for f.dat\rOperation cancelled.");
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Set_Lambda));
    // The value typed is read back into Lambda1, and the profile then converts without a dialog.
    pd::Diffraction_Pattern_Type p = Pattern("2theta", {30, 150}, 0.0f);
    pd::Profile_Info info = Info("typed.dat");
    // Opens the dialog apart from serving it, so the test can read the file name shown and type a
    // value in between. The load above does both in one go and leaves no room for typing.
    pd::Open_Load_Constants_Dialog(res::Dialog_Set_Lambda, p, info);
    std::string shown;
    kit::WDialogGetString(res::Load_File_Name, shown);
    EXPECT_EQ(shown, "typed.dat");
    kit::script::Type(res::Dialog_Set_Lambda, res::Load_Lambda, "1.54");
    // The click is queued here and taken up by the serving call below, so it must come after the
    // typing and before that call.
    kit::script::Click(res::Dialog_Set_Lambda, 1);
    // True means the dialog was left with OK. The assertion stops the test otherwise, as the load
    // below would find the wavelength still 0.
    ASSERT_TRUE(pd::Serve_Load_Constants_Dialog(res::Dialog_Set_Lambda, p));
    EXPECT_FLOAT_EQ(p.Conversion_Constants[0], 1.54f);
    // The wavelength is now positive and no press is arranged, so this load must get by without a
    // dialog.
    o = Load_Into("d-space", p, info);
    EXPECT_EQ(o.status, 0);
    // The points ascend in d after the reversal: 150 degrees gives about 0.80 and 30 degrees about
    // 2.98.
    EXPECT_LT(p.X[0], p.X[1]);
    // The dtt dialog: Cancel refuses, dtt1 still 0 refuses with its text.
    Press(res::Dialog_Set_Dtt, 2);
    // For a TOF profile the 0 is dtt1, so the other dialog opens; its buttons have the same
    // numbers.
    o = Load_Variable("s-space", "TOF", 0.0f);
    EXPECT_EQ(o.message, "Load profile cancelled");
    Press(res::Dialog_Set_Dtt, 1);
    o = Load_Variable("s-space", "TOF", 0.0f);
    EXPECT_EQ(o.message, "vtt1 <= 0 - Value incorrect for f.dat\rOperation cancelled.");
}

// The constants are present here, so no dialog is involved; it is the points that cannot be
// converted. Both profiles must be refused with their X left as it came.
TEST(Pendrake_XSpace_Loading, UnusableValuesRefused)
{
    Session s;
    // Neither angle is positive, so there is no neighbour to borrow a value from. The text is the
    // same as the one the conversion command gives.
    pd::Diffraction_Pattern_Type p = Pattern("2theta", {0, -1}, 1.54f);
    pd::Profile_Info info = Info("neg.dat");
    Outcome o = Load_Into("d-space", p, info);
    EXPECT_EQ(o.message, "No positive 2theta value in neg.dat\rConversion of xspace cancelled");
    EXPECT_EQ(p.X, (std::vector<float>{0, -1}));
    // The first point could be converted, since 1000^2 - 4 * 100 * 1000 is positive, but 3000 lies
    // above the peak of 2500 that these constants allow. Finding the first point unchanged
    // afterwards shows that the check runs over the points before any is replaced.
    pd::Diffraction_Pattern_Type t = Pattern("TOF", {1000, 3000}, 1000.0f, -100.0f);
    o = Load_Into("d-space", t, info);
    EXPECT_EQ(o.status, -1);
    EXPECT_EQ(t.X, (std::vector<float>{1000, 3000}));
}

}  // namespace
