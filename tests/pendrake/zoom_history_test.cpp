// The zoom as a user drags it on the shipped PbSO4 counts: each right click goes back to the
// window the last drag zoomed from, and with no zoom left to the whole pattern; opening a file
// starts the history afresh. The preferences' Apply shows the whole pattern again, both ways.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "resources/pendrake/preferences_dialogs.h"
#include "user_session.h"

namespace {

using namespace pendrake_test;

std::array<float, 4> Window()
{
    const pd::Main_Plot_Type& p = pd::Main_Plot();
    return {p.xmin_win, p.xmax_win, p.ymin_win, p.ymax_win};
}

void Right_Click(float x, float y)
{
    const Pixel_At p = Pixel_Of(x, y);
    Pointer(kit::Mouse_Move, p, pd::Right_Button);
    Pointer(kit::Mouse_Button_Down, p, pd::Right_Button);
    Pointer(kit::Mouse_Button_Up, p, pd::Right_Button);
}

TEST(Pendrake_Zoom_History, ARightClickGoesBackOneZoom)
{
    User_Session s("zoom_history");
    const std::string dat = std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.dat";
    s.Open_Pattern(dat, bremtok::resources::pendrake::Data_Format_Buttons[9]);
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    const std::array<float, 4> whole = Window();
    Drag(20.0f, 100.0f, 60.0f, 17000.0f);
    const std::array<float, 4> first = Window();
    ASSERT_NEAR(first[0], 20.0f, 0.5f);
    Drag(28.0f, 100.0f, 32.0f, 16000.0f);
    ASSERT_NEAR(Window()[0], 28.0f, 0.3f);
    Right_Click(30.0f, 5000.0f);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(Window()[static_cast<std::size_t>(k)], first[static_cast<std::size_t>(k)]) << k;
    Right_Click(40.0f, 5000.0f);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(Window()[static_cast<std::size_t>(k)], whole[static_cast<std::size_t>(k)]) << k;
    // A zoom, then another file: the history is that of the new plot.
    Drag(20.0f, 100.0f, 60.0f, 17000.0f);
    s.Open_Pattern(dat, bremtok::resources::pendrake::Data_Format_Buttons[9]);
    EXPECT_TRUE(pd::Main_Plot().zooms.empty());
}

// Apply after a zoom: the x and the y window both of the whole pattern, as it was opened; the PRF
// profile's window reaches down to its difference and tick rows.
TEST(Pendrake_Zoom_History, PreferencesApplyShowsTheWholePatternInXAndY)
{
    namespace res = bremtok::resources::pendrake;
    struct Case {
        const char* file;
        int format;  // 0: a PRF profile, opened by its own item
        float x0, y0, x1, y1;
    };
    const std::string src = BREMTOK_SOURCE;
    for (const Case& c : {Case{"/examples/pbso4/pbso4.dat", res::Data_Format_Buttons[9], 28.0f, 100.0f, 32.0f, 3000.0f},
                          Case{"/tests/pendrake/fixtures/prf/pbso4_prf3.prf", 0, 28.0f, 100.0f, 32.0f, 3000.0f}}) {
        SCOPED_TRACE(c.file);
        User_Session s("apply_whole");
        kit::Register_Dialogs(res::Preferences_Dialogs);
        if (c.format != 0) {
            s.Open_Pattern(src + c.file, c.format);
        } else {
            kit::script::Answer(kit::Common_OK, src + c.file);
            Menu(res::Cmd_Open_Prf);
        }
        ASSERT_EQ(pd::Loaded().nperfiles, 1);
        const std::array<float, 4> whole = Window();
        Drag(c.x0, c.y0, c.x1, c.y1);
        ASSERT_LT(Window()[3], 0.5f * whole[3]);
        kit::script::Choose_Menu(res::Cmd_Preferences);
        Press(res::Dialog_Preferences, res::Pref_Apply);
        Press(res::Dialog_Preferences, res::Pref_Exit);
        Pump();
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(Window()[static_cast<std::size_t>(k)], whole[static_cast<std::size_t>(k)]) << k;
        const pd::Main_Plot_Type& p = pd::Main_Plot();
        EXPECT_FLOAT_EQ(p.ymax_drawn, whole[3]);
        EXPECT_FLOAT_EQ(p.ymin_drawn, whole[2]);
    }
}

}  // namespace
