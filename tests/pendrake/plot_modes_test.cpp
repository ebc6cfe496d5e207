// The plot modes: the menu items each mode leaves enabled, the tools of the calculation mode,
// the tool bars set only on entering a mode, the x-space and recent-file entries held disabled
// outside single and multi, and the resets of the fitting table and of every profile.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plot_session.h"
#include "resources/pendrake/plot_modes.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// Returns the item's enabled state as 1 or 0, the form in which the tables below are compared.
int Enabled(int c) { return kit::WMenuGetState(c, kit::Item_Enabled); }

TEST(Pendrake_Plot_Modes, EnabledItemsByModeToolAndPrf)
{
    struct Case {
        const char* name;
        std::function<void()> enter;
        // The lists are samples and not the full menu: an item named in neither is not checked for
        // that mode.
        std::vector<int> on, off;
    };
    const auto single = [] { pd::Set_Mode_Single(); };
    // Returns a function instead of acting at once, because the table is built before any session
    // exists. The arguments are captured by value, as they are gone by the time the function runs.
    const auto calc = [](int tool, bool prf, bool from_multi) {
        return [=] {
            // Set before the mode is entered, since the satellites item is expected on for tool 2
            // only when a PRF is loaded. The mode passed through matters too: tool 3 offers the
            // automatic background from single but not from multi.
            pd::Main_Plot().PRF_loaded = prf;
            if (from_multi) pd::Set_Mode_Multi();
            else pd::Set_Mode_Single();
            pd::Set_Mode_Calculation(tool);
        };
    };
    const Case cases[] = {
        {"none", [] { pd::Set_Mode_None(); },
         {res::Cmd_Open_Pattern, res::Cmd_Open_Prf, res::Cmd_Fit_Enable, res::Cmd_Peak_Enable, res::Cmd_Bkg_Enable},
         {res::Cmd_Print, res::Cmd_Save_Graphic, res::Cmd_Focus, res::Cmd_HKL_Gen, res::Cmd_Shift_Graphically,
          res::Cmd_2Theta, res::Cmd_Fit_Disabled, res::Cmd_Peak_Insert}},
        {"single", single,
         {res::Cmd_Print, res::Cmd_Focus, res::Cmd_Offset_Align, res::Cmd_Shift_Graphically, res::Cmd_HKL_Gen,
          res::Cmd_Fourier},
         {res::Cmd_Shift, res::Cmd_Normalize, res::Cmd_Graph_2D, res::Cmd_Graph_3D, res::Cmd_Summation, res::Cmd_Shift_End}},
        {"multi", [] { pd::Set_Mode_Multi(); },
         {res::Cmd_Shift, res::Cmd_Normalize, res::Cmd_Graph_3D, res::Cmd_Graph_Contour, res::Cmd_Playing,
          res::Cmd_Average, res::Cmd_Peak_Enable},
         {res::Cmd_Graph_2D, res::Cmd_Fit_Enable, res::Cmd_Fit_Disabled}},
        {"graph3d", [] { pd::Set_Mode_Multi(); pd::Set_Mode_Graph3D(); },
         {res::Cmd_Graph_2D, res::Cmd_Graph_Contour, res::Cmd_Graph_Surface, res::Cmd_Print},
         {res::Cmd_Graph_3D, res::Cmd_Open_Pattern, res::Cmd_Focus, res::Cmd_Fit_Enable, res::Cmd_Fit_Edit_Pik,
          res::Cmd_2Theta, res::Cmd_Recent_File[0]}},
        {"graph2dcontour", [] { pd::Set_Mode_Multi(); pd::Set_Mode_Graph2DContour(); },
         {res::Cmd_Graph_2D, res::Cmd_Graph_3D, res::Cmd_OpenGL_Model},
         {res::Cmd_Graph_Contour, res::Cmd_Open_Prf, res::Cmd_Fit_Enable}},
        {"graph3dsurf", [] { pd::Set_Mode_Multi(); pd::Set_Mode_Graph3DSurf(); },
         {res::Cmd_Graph_2D, res::Cmd_Graph_3D, res::Cmd_Graph_Contour},
         {res::Cmd_Graph_Surface, res::Cmd_Fit_Enable}},
        {"calculation 0", calc(0, false, false),
         {res::Cmd_Fit_Enable, res::Cmd_Peak_Enable, res::Cmd_Bkg_Enable, res::Cmd_Focus, res::Cmd_Show},
         {res::Cmd_HKL_Gen, res::Cmd_Shift_Graphically, res::Cmd_Open_Pattern, res::Cmd_2Theta, res::Cmd_Recent_File[4]}},
        {"calculation 1", calc(1, false, false),
         {res::Cmd_Fit_Disabled, res::Cmd_Fit_Auto, res::Cmd_Fit_Edit_Pik, res::Cmd_Fit_Load_Pik, res::Cmd_Fit_Clear,
          res::Cmd_Fit_Start},
         {res::Cmd_Fit_Enable, res::Cmd_Peak_Enable, res::Cmd_Peak_Insert, res::Cmd_Bkg_Save}},
        {"calculation 2", calc(2, false, false),
         {res::Cmd_Peak_Disabled, res::Cmd_Peak_Auto, res::Cmd_Peak_Insert, res::Cmd_Peak_Delete},
         {res::Cmd_Peak_Satellites, res::Cmd_Fit_Disabled}},
        {"calculation 2, PRF", calc(2, true, false), {res::Cmd_Peak_Satellites}, {}},
        {"calculation 3", calc(3, false, false),
         {res::Cmd_Bkg_Disabled, res::Cmd_Bkg_Auto, res::Cmd_Bkg_Save, res::Cmd_Bkg_Insert}, {res::Cmd_Peak_Auto}},
        {"calculation 3 from multi", calc(3, false, true), {res::Cmd_Bkg_Disabled}, {res::Cmd_Bkg_Auto}},
        {"calculation 4", calc(4, false, false), {res::Cmd_Focus}, {res::Cmd_HKL_Gen, res::Cmd_Fit_Enable}},
    };
    for (const Case& c : cases) {
        Plot_Session s;
        // These two items are switched on before the mode is entered, so finding them off
        // afterwards proves that the mode disabled them and not that they started that way.
        kit::WMenuSetState(res::Cmd_Recent_File[0], kit::Item_Enabled, 1);
        kit::WMenuSetState(res::Cmd_2Theta, kit::Item_Enabled, 1);
        c.enter();
        for (int id : c.on) EXPECT_EQ(Enabled(id), 1) << c.name << " " << id;
        for (int id : c.off) EXPECT_EQ(Enabled(id), 0) << c.name << " " << id;
        // Checked for each row: no mouse action is left over, field 5 of the status bar names the
        // mode without its padding, and the kit has recorded no error.
        EXPECT_EQ(pd::Main_Plot().mouse_action, 0) << c.name;
        EXPECT_EQ(kit::Status_Bar_Text(5), std::string(pd::Main_Plot().mode.trimmed())) << c.name;
        EXPECT_EQ(kit::Info_Error(), kit::Err_None) << c.name;
    }
}

TEST(Pendrake_Plot_Modes, ToolBarsOnlyOnEntryAndMouseMessages)
{
    // The buttons of each bar shown: the mode's, then the navigation bar in a row of its own.
    const auto bars = [] {
        // Bars are told by their number of buttons, in the order in which window 0 holds them.
        std::vector<std::size_t> sizes;
        for (const auto& b : kit::model::S().windows[0].toolbars) sizes.push_back(b.size());
        return sizes;
    };
    using Sizes = std::vector<std::size_t>;
    Plot_Session s;
    pd::Set_Mode_None();
    // With nothing loaded there is one bar, without the navigation row, and a mouse press is not
    // reported.
    EXPECT_EQ(bars(), Sizes{std::size(res::Toolbar_30101)});
    EXPECT_FALSE(kit::model::S().enabled[kit::Mouse_Button_Down]);
    pd::Set_Mode_Single();
    EXPECT_EQ(bars(), (Sizes{std::size(res::Toolbar_30102), std::size(res::Toolbar_30104)}));
    EXPECT_TRUE(kit::model::S().enabled[kit::Mouse_Button_Down]);
    EXPECT_TRUE(kit::model::S().enabled[kit::Mouse_Move]);
    // Release stays off here. It is the press that turns it on, as the mouse tests check.
    EXPECT_FALSE(kit::model::S().enabled[kit::Mouse_Button_Up]);
    // An empty bar serves as a marker. If entering single again set the tool bars, the sizes would
    // no longer be a lone 0.
    kit::WMenuToolbar(std::span<const kit::Tool_Item_Template>{});
    pd::Set_Mode_Single();
    EXPECT_EQ(bars(), Sizes{0}) << "a second Set_Mode_Single sets no tool bar";
    pd::Set_Mode_Multi();
    EXPECT_EQ(bars(), (Sizes{std::size(res::Toolbar_30103), std::size(res::Toolbar_30104)}));
    // The three-dimensional view keeps the button count of the multi bar but drops the navigation
    // row.
    pd::Set_Mode_Graph3D();
    EXPECT_EQ(bars(), Sizes{std::size(res::Toolbar_30103)});
}

TEST(Pendrake_Plot_Modes, HeldItemsComeBackAsTheyWere)
{
    Plot_Session s;
    // One item starts on and its neighbour off, so the end of the test can tell restoring the
    // earlier states from simply enabling everything.
    kit::WMenuSetState(res::Cmd_2Theta, kit::Item_Enabled, 1);
    kit::WMenuSetState(res::Cmd_TOF, kit::Item_Enabled, 0);
    kit::WMenuSetState(res::Cmd_Recent_File[1], kit::Item_Enabled, 1);
    pd::Set_Mode_Single();
    // The first entry into calculation stores the states and disables the items. Were they stored
    // again on the next entry, the stored value would be the disabled one and Set_Mode_Single
    // would bring back 0 for the item that began as 1.
    pd::Set_Mode_Calculation(2);
    pd::Set_Mode_Calculation(0);  // a second hold keeps the first states
    EXPECT_EQ(Enabled(res::Cmd_2Theta), 0);
    EXPECT_EQ(Enabled(res::Cmd_Recent_File[1]), 0);
    pd::Set_Mode_Single();
    EXPECT_EQ(Enabled(res::Cmd_2Theta), 1);
    EXPECT_EQ(Enabled(res::Cmd_TOF), 0);
    EXPECT_EQ(Enabled(res::Cmd_Recent_File[1]), 1);
}

TEST(Pendrake_Plot_Modes, FitPeaksKeptOrClearedAndClearAll)
{
    Plot_Session s;
    // Fills one peak and the left edge of the region. The use code of 0 differs from the cleared
    // state, so a reset that skipped it would be noticed.
    auto Pick = [] {
        pd::Fit_Peaks().npeaks_fit = 1;
        pd::Fit_Peaks().peaks[0].in_use = true;
        pd::Fit_Peaks().peaks[0].use = 0;
        pd::Fit_Peaks().region.left_set = true;
    };
    Pick();
    // Calculation is entered again before each return to single, so both returns leave the same
    // mode and differ only in the argument.
    pd::Set_Mode_Calculation(0);
    // With true the fitted peaks survive the change of mode; without an argument, as below, they
    // are cleared.
    pd::Set_Mode_Single(true);
    EXPECT_EQ(pd::Fit_Peaks().npeaks_fit, 1);
    pd::Set_Mode_Calculation(0);
    pd::Set_Mode_Single();
    EXPECT_EQ(pd::Fit_Peaks().npeaks_fit, 0);
    EXPECT_FALSE(pd::Fit_Peaks().region.left_set);
    for (const pd::Fit_Peak& f : pd::Fit_Peaks().peaks) {
        ASSERT_FALSE(f.in_use);
        // A cleared peak has these four codes adding up to 4. The 0 that Pick stored in use would
        // leave the sum at 3.
        ASSERT_EQ(f.use + f.code_x + f.code_int + f.code_width, 4);
        ASSERT_EQ(f.code_4 + f.code_5 + f.code_6, 0);
    }

    Load(Pattern("2theta", {1, 2}), Info("a.dat"));
    // The settings from here to the status text are put to values other than those expected after
    // the clearing, except show_bgr, which must come through untouched.
    pd::Main_Plot().ProfileShown[0] = false;
    pd::Main_Plot().ProfileCalcShown[1] = true;
    pd::Main_Plot().show_diff = false;
    pd::Main_Plot().show_bgr = true;
    pd::Main_Plot().view_target = true;
    pd::Background().nbkg = 4;
    // The flag and the menu's check mark are separate states, and clearing has to reset both.
    kit::WMenuSetState(res::Cmd_View_Target, kit::Item_Checked, 1);
    kit::WindowOutStatusBar(3, "x");
    pd::Clear_All_Profiles();
    EXPECT_EQ(pd::Loaded().nperfiles, 0);
    EXPECT_TRUE(pd::Main_Plot().ProfileShown[0]);
    EXPECT_FALSE(pd::Main_Plot().ProfileCalcShown[1]);
    EXPECT_TRUE(pd::Main_Plot().show_diff);
    EXPECT_TRUE(pd::Main_Plot().show_bgr) << "left as it was";
    EXPECT_FALSE(pd::Main_Plot().view_target);
    EXPECT_EQ(pd::Background().nbkg, 0);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_View_Target, kit::Item_Checked), 0);
    EXPECT_EQ(kit::Status_Bar_Text(3), "");
}

}  // namespace
