// The profile view dialogs on the headless back end: the focus window with its refusal of an
// empty window, the shown profiles and PRF curves, the player stepped by a fake timer (order,
// stop, keep, speed, styles given back), and the spectral-line wavelengths by anode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation_session.h"
#include "halvane/base/format.h"
#include "halvane/crystal/tube_wavelengths.h"
#include "kit/model.h"
#include "plotter/plot/plot_mouse.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "plotter/tools/profile_views.h"
#include "resources/pendrake/editing_dialogs.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// The common start of these tests: three DATA profiles on the same points, x from 1 to 3 and y
// from 4 to 6, in the mode that shows several at once.
struct Views_Session : Calculation_Session {
    Views_Session()
    {
        // Registered before any test opens one of the dialogs.
        kit::Register_Dialogs(res::Editing_Dialogs);
        for (const char* name : {"p1.dat", "p2.dat", "p3.dat"}) Load_Kind(name, "DATA", {1, 2, 3}, {4, 5, 6});
        // Only the first profile gets a temperature; the player test reads it back from the
        // dialog.
        Profile(1).T_Sample = 300;
        pd::Set_Mode_Multi();
        // Comes last, so that the plot is made from the loaded profiles and the chosen mode.
        pd::Plot_ReMake();
    }
};

std::vector<float> Window()
{
    // The order is that of the typed values and of the expected windows in the cases below.
    const pd::Main_Plot_Type& p = pd::Main_Plot();
    return {p.xmin_win, p.xmax_win, p.ymin_win, p.ymax_win};
}

TEST(Pendrake_Profile_Views, FocusSetsTheWindowAndRefusesAnEmptyOne)
{
    // A status of 0 means that the limits were taken, -1 that the dialog ended without a change.
    // The boxes are counted because a refusal is told there, while the message still ends as
    // "Cancelled".
    struct Case {
        std::vector<const char*> typed;  // xmin, xmax, ymin, ymax
        int button;
        int status;
        std::vector<float> window;  // empty: unchanged
        int boxes;
    };
    const Case cases[] = {
        {{"1.5", "2.5", "4", "7"}, 1, 0, {1.5f, 2.5f, 4, 7}, 0},
        {{"1.5", "2.5", "4", "7"}, 2, -1, {}, 0},
        {{"2.5", "2.5", "4", "7"}, 1, -1, {}, 1},  // no width: refused, the dialog again, then closed
        {{"1", "2", "7", "4"}, 1, -1, {}, 1},
    };
    for (const Case& c : cases) {
        // A new session for each case, so that a window accepted by one does not become the
        // starting window of the next.
        Views_Session s;
        const std::vector<float> before = Window();
        // The button may be queued before the dialog opens, as it is used up only when the limits
        // are taken. Just one press is queued: after a refusal the dialog finds the script empty
        // and closes as if cancelled.
        Press(res::Dialog_Focus, c.button);
        pd::Open_Plot_Limits();
        float shown = 0;
        kit::WDialogGetReal(res::Focus_Xmax, shown);
        // The dialog opens with the limits in force. The typing has to follow, or the opening
        // would overwrite it.
        EXPECT_EQ(shown, before[1]);
        const int fields[] = {res::Focus_Xmin, res::Focus_Xmax, res::Focus_Ymin, res::Focus_Ymax};
        for (int i = 0; i < 4; ++i) kit::script::Type(res::Dialog_Focus, fields[i], c.typed[static_cast<std::size_t>(i)]);
        // 7 is not a result that any case expects, so a status left unset would show.
        int status = 7;
        std::string message(500, ' ');
        pd::Take_Plot_Limits(status, message);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(Window(), c.window.empty() ? before : c.window);
        EXPECT_EQ(kit::script::Boxes().size(), static_cast<std::size_t>(c.boxes));
        if (c.boxes) { EXPECT_EQ(kit::script::Boxes()[0].text, "Xmin must be below Xmax and Ymin below Ymax"); }
        if (status != 0) { EXPECT_EQ(text::Trimmed(message), "Cancelled"); }
        EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Focus));
    }
}

// The shown flags of the three profiles.
std::vector<bool> Shown3() { return {pd::Main_Plot().ProfileShown.begin(), pd::Main_Plot().ProfileShown.begin() + 3}; }

TEST(Pendrake_Profile_Views, ShowAppliesRowsAndPrfCurves)
{
    Views_Session s;
    pd::Open_Show_Profiles();
    std::string group;
    kit::WDialogGetString(res::Show_Prf_Group, group);
    EXPECT_EQ(group, "File PRF loaded : <<< none >>> ");
    EXPECT_EQ(kit::Field_State(res::Show_Calc), kit::Field_Disabled);
    // Three presses served in order: clear the rows, apply them, close. Button 1 applies and
    // leaves the dialog open, so button 2 is needed to end it.
    Press(res::Dialog_Show_Profiles, res::Show_Deselect_All);
    Press(res::Dialog_Show_Profiles, 1);
    Press(res::Dialog_Show_Profiles, 2);
    pd::Serve_Show_Profiles();
    EXPECT_EQ(Shown3(), (std::vector<bool>{false, false, false}));
    // With a PRF profile the four boxes open and are read at Apply.
    Info_Of(2).File_Kind = "PRF";
    // The kind of the profile, this flag and the active number are set together by hand, as
    // loading a PRF file is not part of this test. The group text takes its name from profile 2.
    pd::Main_Plot().PRF_loaded = true;
    pd::Loaded().ProfilePRFactive = 2;
    pd::Open_Show_Profiles();
    kit::WDialogGetString(res::Show_Prf_Group, group);
    EXPECT_EQ(group, "File PRF loaded : p2.dat ");
    // A click turns a box over: the calculated curve was on and goes off, the background was off
    // and comes on. The difference is not clicked and must stay on.
    kit::script::Click(res::Dialog_Show_Profiles, res::Show_Calc);
    kit::script::Click(res::Dialog_Show_Profiles, res::Show_Background);
    // Column 3 of row 3 is the box of the third profile. The rows were all cleared in the first
    // half, so it ends up the only one shown.
    kit::script::Click_Cell(res::Dialog_Show_Profiles, res::Show_Grid, 3, 3);
    Press(res::Dialog_Show_Profiles, 1);
    pd::Serve_Show_Profiles();
    const pd::Main_Plot_Type& p = pd::Main_Plot();
    EXPECT_FALSE(p.show_calc);
    EXPECT_TRUE(p.show_bgr);
    EXPECT_TRUE(p.show_diff);
    EXPECT_EQ(std::vector<bool>(p.ProfileShown.begin(), p.ProfileShown.begin() + 3), (std::vector<bool>{false, false, true}));
}


void Send(int kind, int value1 = 0)
{
    // Hands a message straight to the player's handler without the kit's queue. value1 carries the
    // number of the button or of the timer.
    kit::Message m;
    m.win = res::Dialog_Player;
    m.value1 = value1;
    pd::Player_Message(kind, m);
}
// Stands in for the clock: each call is one expired interval, so the test takes no real time.
void Tick() { Send(kit::Timer_Expired, pd::Player_Timer); }

TEST(Pendrake_Profile_Views, PlayerStepsByItsTimerAndGivesBackWhatItChanged)
{
    Views_Session s;
    // The flags and the line styles count from 0, so this hides profile 2. The hidden profile and
    // the two different colours are what closing the player has to give back.
    pd::Main_Plot().ProfileShown[1] = false;
    pd::Preferences().Profile_Line[0].Colour = 0x0000ff;
    pd::Preferences().Profile_Line[2].Colour = 0x00ff00;
    pd::Open_Player();
    EXPECT_EQ(pd::Player().current, 1);
    // While the player is open only the current profile is shown, and the others are drawn in the
    // line colour of the first.
    EXPECT_EQ(Shown3(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(pd::Preferences().Profile_Line[2].Colour, 0x0000ff);
    std::string temperature;
    kit::WDialogGetString(res::Player_Temperature, temperature);
    EXPECT_EQ(temperature, "  300.00 K      26.84 C");
    Send(kit::Push_Button, res::Player_Play);
    // The interval before the speed is touched. Play is disabled while the timer runs.
    EXPECT_EQ(kit::model::S().timers[pd::Player_Timer].ms, 1000);
    EXPECT_EQ(kit::Field_State(res::Player_Play), kit::Field_Disabled);
    std::vector<int> order;
    // The comma makes each turn one tick and then a record of where the player stands. With repeat
    // on, 3 is followed by 1.
    for (int i = 0; i < 3; ++i) Tick(), order.push_back(pd::Player().current);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
    // Without repeat it stops on the last one.
    kit::script::Click(res::Dialog_Player, res::Player_Repeat);
    // The click has turned the box over; the player takes up its boxes when this message arrives,
    // which is sent by hand here.
    Send(kit::Field_Changed);
    // Starting from 1, two ticks lead to 3. The third finds no next profile, so it stops the
    // player and leaves the current one as it is.
    Tick(), Tick(), Tick();
    EXPECT_EQ(pd::Player().current, 3);
    EXPECT_FALSE(pd::Player().playing);
    // An interval of 0 marks a timer that is not running.
    EXPECT_EQ(kit::model::S().timers[pd::Player_Timer].ms, 0);
    // Keep: the shown profiles add up; reverse steps back.
    kit::script::Click(res::Dialog_Player, res::Player_Keep);
    kit::script::Click(res::Dialog_Player, res::Player_Reverse);
    // One message is enough for both boxes, as the handler reads them together.
    Send(kit::Field_Changed);
    Send(kit::Push_Button, res::Player_Step);
    EXPECT_EQ(pd::Player().current, 2);
    // The step goes from 3 back to 2, and keep leaves 3 on the plot. Profile 1 stays hidden: it
    // was replaced before keep was switched on.
    EXPECT_EQ(Shown3(), (std::vector<bool>{false, true, true}));
    // The speed sets the interval of the running timer.
    for (auto [speed, ms] : {std::pair{100, 100}, std::pair{2, 5000}}) {
        Send(kit::Push_Button, res::Player_Play);
        // Moved after Play, so the running timer has to take the new interval. Both pairs agree
        // with 10000 / speed: 10000 / 100 = 100 ms and 10000 / 2 = 5000 ms.
        kit::WDialogPutTrackbar(res::Player_Speed, speed);
        Send(kit::Field_Changed);
        EXPECT_EQ(kit::model::S().timers[pd::Player_Timer].ms, ms);
    }
    // Going to the first profile also ends the playing.
    Send(kit::Push_Button, res::Player_First);
    EXPECT_EQ(pd::Player().current, 1);
    EXPECT_FALSE(pd::Player().playing);
    Send(kit::Push_Button, res::Player_Close);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Player));
    // The flags from before the opening, with profile 2 hidden again, and not those that playing
    // left behind. The colour of the third line returns in the same way.
    EXPECT_EQ(Shown3(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(pd::Preferences().Profile_Line[2].Colour, 0x00ff00);
}

TEST(Pendrake_Profile_Views, ThePlayersButtonsShowTheirImagesAndAClickPlays)
{
    Views_Session s;
    pd::Open_Player();
    for (int button : {res::Player_Play, res::Player_Stop, res::Player_First, res::Player_Step, res::Player_Close}) {
        int w = 0, h = 0;
        // Width and height start at 0, so a button without a picture fails the size check as well.
        EXPECT_TRUE(kit::script::Field_Picture(res::Dialog_Player, button, w, h)) << button;
        EXPECT_EQ(std::pair(w, h), std::pair(24, 24)) << button;
    }
    // The play button clicked as the user does.
    kit::script::Click(res::Dialog_Player, res::Player_Play);
    // Unlike Send, this takes the message that the click itself put in the queue and passes it on,
    // which tests the way from the button to the handler.
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) pd::Player_Message(kind, m);
    EXPECT_TRUE(pd::Player().playing);
    // Closed through its own button, so that the running timer and the changed flags do not
    // outlast the test.
    Send(kit::Push_Button, res::Player_Close);
}

std::vector<std::string> Lines_Shown()
{
    // The grid calls work on the selected dialog, so it is selected first. Row 1 has the three
    // wavelengths in columns 1 to 3 and a read-only value in column 4.
    kit::WDialogSelect(res::Dialog_Spectral_Settings);
    std::vector<std::string> cells;
    for (int column = 1; column <= 4; ++column) {
        std::string cell;
        kit::WGridGetCellString(res::Spectral_Grid, column, 1, cell);
        cells.push_back(cell);
    }
    return cells;
}

TEST(Pendrake_Profile_Views, SpectralSettingsByAnode)
{
    Views_Session s;
    // The anodes' lines come from the library's table.
    const auto Line = [](const char* symbol, int which) {
        for (const auto& t : halvane::scattering::Tube_Wavelength_Table)
            if (t.Symbol == symbol) return which == 1 ? t.Kalpha1 : which == 2 ? t.Kalpha2 : t.Kbeta;
        // A symbol missing from the table gives zero, which the comparisons below would show as a
        // mismatch.
        return 0.0f;
    };
    // Width 8 with five decimals: 1.4763 becomes " 1.47630", with the blank in front that the
    // cells carry.
    const auto F = [](float v) { return halvane::io::Format("(f8.5)", {v}); };
    struct Case {
        float lambda;
        int entry;
        std::vector<std::string> cells;
    };
    // 1.5406 is recognised as the copper line and selects entry 4 with its wavelengths. The other
    // two values match no anode: entry 1, with three empty cells. The fourth cell does not depend
    // on the anode.
    const Case cases[] = {
        {1.5406f, 4, {F(Line("CU", 1)), F(Line("CU", 2)), F(Line("CU", 3)), " 1.47630"}},
        {1.5600f, 1, {"", "", "", " 1.47630"}},
        {0.04f, 1, {"", "", "", " 1.47630"}},
    };
    for (const Case& c : cases) {
        // Set before the opening, as the dialog finds the anode from this wavelength.
        pd::Spectral().Lambda1 = c.lambda;
        pd::Open_Spectral_Settings();
        int entry = 0;
        kit::WDialogGetMenu(res::Spectral_Anode, entry);
        EXPECT_EQ(entry, c.entry) << c.lambda;
        EXPECT_EQ(Lines_Shown(), c.cells) << c.lambda;
        EXPECT_EQ(kit::WInfoGridCell(res::Spectral_Grid, 4, 1), kit::Field_Read_Only);
        Press(res::Dialog_Spectral_Settings, 2);
        pd::Serve_Spectral_Settings();
        // Leaving by button 2 keeps the wavelength, also when it belongs to no anode.
        EXPECT_FLOAT_EQ(pd::Spectral().Lambda1, c.lambda);
    }
    // Empty cells and zeros are refused with the dialog kept; then Mo is chosen and taken.
    pd::Open_Spectral_Settings();
    // The wavelength is still the 0.04 of the last case, so the three cells are empty and OK is
    // refused as undefined.
    Press(res::Dialog_Spectral_Settings, 1);
    pd::Serve_Spectral_Settings();  // the refusal, then the spent script closes it
    pd::Open_Spectral_Settings();
    // One zero among filled cells is enough for the second refusal. The other two are given values
    // so that the check for undefined ones passes.
    kit::WGridPutCellReal(res::Spectral_Grid, 1, 1, 0.0);
    kit::WGridPutCellReal(res::Spectral_Grid, 2, 1, 1.0);
    kit::WGridPutCellReal(res::Spectral_Grid, 3, 1, 1.0);
    Press(res::Dialog_Spectral_Settings, 1);
    // The menu is already at entry 5 when serving starts, but the grid is filled only when the
    // queued Field_Changed is handled. The first OK therefore still meets the zero, and the second
    // finds the wavelengths of Mo.
    kit::WDialogPutOption(res::Spectral_Anode, 5);
    kit::script::Queue(kit::Field_Changed, kit::Message{res::Dialog_Spectral_Settings, res::Spectral_Anode});
    Press(res::Dialog_Spectral_Settings, 1);
    pd::Serve_Spectral_Settings();
    EXPECT_EQ(kit::script::Box_Texts(), (std::vector<std::string>{"Some values were undefined", "One or more values were zeros!"}));
    // As shown in the grid, to five decimals.
    EXPECT_NEAR(pd::Spectral().Lambda1, Line("MO", 1), 5e-6);
    // 5e-6 is half a unit of the fifth decimal, the most that rounding in the grid can take away
    // from the table's value.
    EXPECT_NEAR(pd::Spectral().Lambda2, Line("MO", 2), 5e-6);
    EXPECT_NEAR(pd::Spectral().Lambda_Kb, Line("MO", 3), 5e-6);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Spectral_Settings));
}

}  // namespace
