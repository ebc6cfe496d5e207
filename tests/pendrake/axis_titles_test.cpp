// Axis titles and the x-space menu marks of every x-space name, and the instrument-constant
// checks and dialogs: no dialog when every constant is positive, Set all, OK with a value still
// not positive, Cancel, and messages other than the two buttons ignored.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pendrake_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

int Checked(int c) { return kit::WMenuGetState(c, kit::Item_Checked); }
int Enabled(int c) { return kit::WMenuGetState(c, kit::Item_Enabled); }

TEST(Pendrake_Axis_Titles, TitlesAndMenuOfEveryName)
{
    Session s;
    // Written as UTF-8 bytes, so the expected titles don't depend on the encoding the compiler
    // assumes for the source.
    const std::string micro = "\xC2\xB5", angstrom = "\xC3\x85";
    struct Case {
        const char* name;
        // An empty optional stands for an argument not given. Whether a label is used depends on
        // the name: q-space takes the x label and Energy the y label, while 2theta and Distance
        // keep their own y title. The kind PRF changes the y title of Distance to the scaled one.
        std::optional<std::string_view> kind, x_label, y_label;
        std::string x, y;
        int checked;                 // 0 none
        std::vector<int> enabled;    // of the seven entries
    } cases[] = {
        {"2theta", {}, {}, "mine", "2theta (deg)", "Intensity (arb. units)", res::Cmd_2Theta,
         {res::Cmd_Change_Wavelength, res::Cmd_D_Space, res::Cmd_Q_Space, res::Cmd_S_Space}},
        {"TOF", {}, {}, {}, "TOF (" + micro + "sec)", "Intensity (arb. units)", res::Cmd_TOF,
         {res::Cmd_Change_Dtt, res::Cmd_D_Space, res::Cmd_Q_Space, res::Cmd_S_Space}},
        {"mono", {}, {}, {}, "sin(theta)/lambda", "Fcalc. - Fobs.", 0, {}},
        {"d-space", {}, {}, {}, "d-spacing (" + angstrom + ")", "Intensity (arb. units)", res::Cmd_D_Space,
         {res::Cmd_D_Space, res::Cmd_Q_Space, res::Cmd_S_Space}},
        {"q-space", {}, "Q here", {}, "Q here", "Intensity (arb. units)", res::Cmd_Q_Space,
         {res::Cmd_D_Space, res::Cmd_Q_Space, res::Cmd_S_Space}},
        {"s-space", {}, {}, {}, "s (" + angstrom + "-1)", "Intensity (arb. units)", res::Cmd_S_Space,
         {res::Cmd_D_Space, res::Cmd_Q_Space, res::Cmd_S_Space}},
        {"Energy", {}, {}, "counts", "Energy", "counts", 0, {}},
        {"Energy", {}, {}, {}, "Energy", "F(Energy).", 0, {}},
        {"Lambda", {}, {}, {}, "Lambda", "F(Lambda)", 0, {}},
        {"Frequency", {}, {}, {}, "Frequency", "F(Frequency)", 0, {}},
        {"Temperature", {}, {}, {}, "Temperature", "F(Temperature)", 0, {}},
        {"Time", {}, {}, {}, "Time", "F(time)", 0, {}},
        {"r.l.u.", {}, {}, {}, "r.l.u.", "Intensity (arb. units)", 0, {}},
        {"Distance", "PRF", {}, "ignored", "Distance(R) (Angstroms)", "G(R) x 1000", 0, {}},
        {"Distance", {}, {}, {}, "Distance(R) (Angstroms)", "G(R)", 0, {}},
    };
    const int entries[] = {res::Cmd_2Theta, res::Cmd_TOF, res::Cmd_D_Space, res::Cmd_Q_Space, res::Cmd_S_Space,
                           res::Cmd_Change_Wavelength, res::Cmd_Change_Dtt};
    for (const Case& c : cases) {
        // Every entry is enabled first, so a disabled one was disabled by the call under test. The
        // check marks are not reset, so each call must also clear the mark left by the row before:
        // after TOF, the mono row expects none.
        for (int e : entries) kit::WMenuSetState(e, kit::Item_Enabled, 1);
        pd::Set_Axis_Titles(c.name, c.kind, c.x_label, c.y_label);
        const pd::Plot_State_Type& p = pd::Plot_State();
        EXPECT_EQ(p.XSpace, c.name);
        EXPECT_EQ(p.Plot_X_Title.trimmed(), c.x) << c.name;
        EXPECT_EQ(p.Plot_Y_Title.trimmed(), c.y) << c.name;
        for (int e : entries) {
            const bool on = std::find(c.enabled.begin(), c.enabled.end(), e) != c.enabled.end();
            const bool always = e == res::Cmd_2Theta || e == res::Cmd_TOF;  // never disabled here
            EXPECT_EQ(Enabled(e), on || always ? 1 : 0) << c.name << " " << e;
            EXPECT_EQ(Checked(e), e == c.checked ? 1 : 0) << c.name << " " << e;
        }
    }
    // A name outside the table: recorded, the titles kept, every conversion disabled.
    pd::Set_Axis_Titles("Pressure");
    EXPECT_EQ(pd::Plot_State().XSpace, "Pressure");
    // This is the title set by the last row of the table, so a row added after it changes the text
    // expected here.
    EXPECT_EQ(pd::Plot_State().Plot_X_Title, "Distance(R) (Angstroms)");
    EXPECT_EQ(Enabled(res::Cmd_D_Space), 0);
}

TEST(Pendrake_Axis_Titles, OneProfileTests)
{
    pd::Diffraction_Pattern_Type p = Pattern("2theta", {1}, 0.0f);
    std::string message(200, ' ');
    // Neither result is 5, so both -1 and 0 must have been written by the checks.
    int status = 5;
    pd::Check_Lambda(p, "a.dat   ", status, message);
    EXPECT_EQ(status, -1);
    // The blanks after the file name are dropped before it goes into the message, which uses a
    // carriage return as its line break.
    EXPECT_EQ(text::Trimmed(message), "lambda<=0 - Value incorrect for a.dat\rOperation cancelled.");
    pd::Check_Dtt1(p, "t.dat", status, message);
    EXPECT_EQ(text::Trimmed(message), "vtt1 <= 0 - Value incorrect for t.dat\rOperation cancelled.");
    // The wavelength and the first time-of-flight constant share slot 0, so this one value decides
    // both checks.
    p.Conversion_Constants[0] = 1.0f;
    p.Conversion_Constants[1] = -5.0f;  // dtt2 is never tested
    pd::Check_Dtt1(p, "t.dat", status, message);
    EXPECT_EQ(status, 0);
    // A passed check sets the status to 0 and leaves the old message standing. A caller must
    // therefore go by the status, not by whether there is text.
    EXPECT_EQ(text::Trimmed(message), "vtt1 <= 0 - Value incorrect for t.dat\rOperation cancelled.");
}

TEST(Pendrake_Axis_Titles, ChecksOpenTheDialogOnlyWhenNeeded)
{
    Session s;
    Load(Pattern("2theta", {10}, 1.54f), Info("one.dat"));
    // The second constant is 0 here and still opens nothing, because the check asks only for a
    // positive first one.
    Load(Pattern("TOF", {1000}, 5000.0f, 0.0f), Info("two.dat"));
    // Starting from true shows that the check clears the flag itself when all is well.
    bool error = true;
    std::string message(500, ' ');
    pd::Check_Wavelengths(error, message);
    EXPECT_FALSE(error);
    pd::Check_Dtt1_Dtt2(error, message);
    EXPECT_FALSE(error);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Wavelengths));
    EXPECT_TRUE(text::Is_Blank(message));
}

TEST(Pendrake_Axis_Titles, SetAllThenOk)
{
    Session s;
    Load(Pattern("2theta", {10}, 0.0f, 0.0f), Info("one.dat"));
    Load(Pattern("2theta", {10}, 1.2f, 1.3f), Info("two.dat"));
    pd::Open_Constants_Dialog(res::Dialog_Wavelengths);
    std::string shown;
    kit::WDialogGetString(res::Wavelengths_Value, shown);
    EXPECT_EQ(shown, "      0.0000");
    // Grid rows count from 1, so row 2 is the second loaded profile, which is Profiles[1] below.
    kit::WGridGetCellString(res::Wavelengths_Grid, 1, 2, shown);
    EXPECT_EQ(shown, "two.dat");
    kit::script::Type(res::Dialog_Wavelengths, res::Wavelengths_Value, "1.5406");
    // Set all copies the typed value into every row, so it has to come before OK, button 1. These
    // actions are given in advance, and Serve_Constants_Dialog then works through them and returns
    // true.
    kit::script::Click(res::Dialog_Wavelengths, res::Set_All);
    kit::script::Click(res::Dialog_Wavelengths, 1);
    EXPECT_TRUE(pd::Serve_Constants_Dialog(res::Dialog_Wavelengths));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Wavelengths));
    // Set all also replaces the second profile's 1.2, which was already valid.
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(pd::Loaded().Profiles[i].Conversion_Constants[0], 1.5406f);
    EXPECT_EQ(pd::Loaded().Profiles[1].Conversion_Constants[1], 1.3f);  // unedited: the same value
    // The dtt dialog sets both columns.
    pd::Open_Constants_Dialog(res::Dialog_Dtt);
    kit::script::Type(res::Dialog_Dtt, res::Dtt1_Value, "7476.91");
    // A negative second constant is accepted, as only the first has to be positive.
    kit::script::Type(res::Dialog_Dtt, res::Dtt2_Value, "-1.54");
    kit::script::Click(res::Dialog_Dtt, res::Set_All);
    kit::script::Click(res::Dialog_Dtt, 1);
    EXPECT_TRUE(pd::Serve_Constants_Dialog(res::Dialog_Dtt));
    EXPECT_FLOAT_EQ(pd::Loaded().Profiles[0].Conversion_Constants[0], 7476.91f);
    EXPECT_FLOAT_EQ(pd::Loaded().Profiles[1].Conversion_Constants[1], -1.54f);
}

TEST(Pendrake_Axis_Titles, CheckAfterOkOrCancel)
{
    Session s;
    Load(Pattern("2theta", {10}, 0.0f), Info("first.dat"));
    Load(Pattern("2theta", {10}, 1.54f), Info("second.dat"));
    bool error = false;
    std::string message(500, ' ');
    // The button is chosen before the check, which opens the dialog because first.dat has 0 and
    // then finds this answer. OK without an edit leaves the 0 in place, so the check fails and
    // names that file only.
    Press(res::Dialog_Wavelengths, 1);
    pd::Check_Wavelengths(error, message);
    EXPECT_TRUE(error);
    EXPECT_EQ(text::Trimmed(message), "Invalid value of wavelength found in:\rfirst.dat\r");
    // Button 2 is Cancel. It gives a message of its own, without a list of files, so the two
    // failures can be told apart.
    Press(res::Dialog_Wavelengths, 2);
    pd::Check_Wavelengths(error, message);
    EXPECT_TRUE(error);
    EXPECT_EQ(text::Trimmed(message), "Conversion of xspace cancelled");
    Press(res::Dialog_Dtt, 1);
    pd::Check_Dtt1_Dtt2(error, message);
    EXPECT_EQ(text::Trimmed(message), "Invalid values of ddt1/dtt2 found for:\rfirst.dat\r");
    // The edit calls return only a flag, and it tells whether the user cancelled. OK gives false
    // below although first.dat still holds 0, so a caller that needs positive constants must use
    // the checks instead.
    Press(res::Dialog_Wavelengths, 2);
    pd::Edit_Wavelengths(error);
    EXPECT_TRUE(error);
    Press(res::Dialog_Dtt, 1);
    pd::Edit_Dtt1_Dtt2(error);
    EXPECT_FALSE(error);
    // OK without an edit writes back the value that was there.
    EXPECT_FLOAT_EQ(pd::Loaded().Profiles[1].Conversion_Constants[0], 1.54f);
}

}  // namespace
