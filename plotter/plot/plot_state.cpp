// The main plot's state and modes: each mode routine applies its column of the mode table, sets
// the accepted mouse messages, the cursor, the status bar and, on entering the mode, the tool bar.
#include "plotter/plot/plot_state.h"

#include <span>
#include <vector>

#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/core/axis_titles.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/quick_view.h"
#include "plotter/tools/hkl_generator.h"
#include "resources/pendrake/plot_modes.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;

Main_Plot_Type& Main_Plot()
{
    static Main_Plot_Type state;
    return state;
}

Background_Points& Background()
{
    static Background_Points points;
    return points;
}

Peak_List& Peaks()
{
    static Peak_List peaks;
    return peaks;
}

Fit_Peak_Table& Fit_Peaks()
{
    static Fit_Peak_Table table;
    return table;
}

void Plot_Fault(std::string_view fault)
{
    halvane::message_boxes::Error_Message(fault);
    throw Plot_Fault_Raised{};
}

namespace {

// A profile set rebuilt from these items ends the program in the calculation and graph modes,
// so they are disabled there and their states put back on the way out.
std::vector<int> Lockable()
{
    std::vector<int> c = {res::Cmd_2Theta,  res::Cmd_TOF,      res::Cmd_D_Space,           res::Cmd_Q_Space,
                          res::Cmd_S_Space, res::Cmd_Change_Wavelength, res::Cmd_Change_Dtt};
    for (int r : res::Cmd_Recent_File) c.push_back(r);
    return c;
}

void Lock_Items()
{
    std::vector<int>& held = Main_Plot().held_items;
    if (!held.empty()) return;
    for (int c : Lockable()) {
        held.push_back(kit::WMenuGetState(c, kit::Item_Enabled));
        kit::WMenuSetState(c, kit::Item_Enabled, 0);
    }
}

void Unlock_Items()
{
    std::vector<int>& held = Main_Plot().held_items;
    if (held.empty()) return;
    const std::vector<int> c = Lockable();
    for (std::size_t i = 0; i < c.size(); ++i) kit::WMenuSetState(c[i], kit::Item_Enabled, held[i]);
    held.clear();
}

void Set_Item(int command, bool on) { kit::WMenuSetState(command, kit::Item_Enabled, on ? 1 : 0); }
void Set_Items(std::span<const int> commands, bool on)
{
    for (int c : commands) Set_Item(c, on);
}

void Apply_Column(int column)
{
    for (const res::Mode_Row& row : res::Mode_Rows) {
        const char s = row.states[static_cast<std::size_t>(column)];
        if (s != ' ') Set_Item(row.command, s == 'E');
    }
}

// The mode's bar, and the navigation bar in a row of its own under it where the mode has one;
// the drawing area then shrinks, and the resize that follows redraws the plot.
void Show_Toolbar(std::span<const kit::Tool_Item_Template> bar, bool side)
{
    // The bars are the main window's, whichever window's command changed the mode.
    const int current = kit::Window_Current();
    kit::WindowSelect(0);
    kit::WMenuToolbar(bar);
    if (side) kit::WMenuToolbar(res::Toolbar_30104, 2);
    if (current != 0 && kit::Window_Is_Open(current)) kit::WindowSelect(current);
}

void Mouse_And_Status(bool mouse)
{
    Main_Plot_Type& p = Main_Plot();
    p.mouse_action = 0;
    kit::WindowOutStatusBar(5, p.mode.trimmed());
    // The angles are the 3D views' own: another mode's read-out starts blank.
    if (p.angles_shown && p.mode != "graph3d" && p.mode != "graph3dsurf") {
        kit::WindowOutStatusBar(3, "");
        kit::WindowOutStatusBar(4, "");
        p.angles_shown = false;
    }
    kit::WMessageEnable(kit::Mouse_Button_Down, mouse);
    kit::WMessageEnable(kit::Mouse_Move, mouse);
    kit::WMessageEnable(kit::Mouse_Button_Up, false);
    kit::WCursorShape(kit::Cursor_Arrow);
}

void Set_Graph_Mode(std::string_view mode, int column)
{
    Main_Plot().mode = mode;
    Mouse_And_Status(true);
    Show_Toolbar(res::Toolbar_30103, false);
    Apply_Column(column);
    Lock_Items();
}

}  // namespace

void Set_Mode_Calculation(int tool)
{
    Main_Plot_Type& p = Main_Plot();
    const bool was_multi = p.mode == "multi";
    p.calc_tool = tool;
    Set_Items(res::Tool_Items, false);
    switch (tool) {
    case 0: Set_Items(res::Tool_0_Items, true); break;
    case 1: Set_Items(res::Tool_1_Items, true); break;
    case 2:
        Set_Items(res::Tool_2_Items, true);
        if (p.PRF_loaded) Set_Item(res::Cmd_Peak_Satellites, true);
        break;
    case 3:
        Set_Items(res::Tool_3_Items, true);
        if (!was_multi) Set_Item(res::Cmd_Bkg_Auto, true);
        break;
    default: break;
    }
    p.mode = "calculation";
    Mouse_And_Status(true);
    Apply_Column(res::Column_Calculation);
    Lock_Items();
}

void Set_Mode_None()
{
    Set_Mode_Calculation(0);
    Main_Plot_Type& p = Main_Plot();
    Loaded_Profiles& l = Loaded();
    p.mode = "none";
    Plot_State().XSpace = "----";
    l.nperfiles = 0;
    p.PRF_loaded = false;
    p.fit_curve.reset();
    l.ProfilePRFactive = 0;
    Plot_State().Mixed_Scat_Var = false;
    p.calc_tool = 0;
    Plot_State().Plot_X_Title = "";
    Plot_State().Plot_Y_Title = "";
    Mouse_And_Status(false);
    Show_Toolbar(res::Toolbar_30101, false);
    Unlock_Items();
    Apply_Column(res::Column_None);
}

void Set_Mode_Single(std::optional<bool> keep_fit_peaks)
{
    Main_Plot_Type& p = Main_Plot();
    if (p.mode != "single") Show_Toolbar(res::Toolbar_30102, true);
    p.mode = "single";
    if (!keep_fit_peaks) Reset_Fit_Peaks();
    Mouse_And_Status(true);
    Unlock_Items();
    Apply_Column(res::Column_Single);
}

void Set_Mode_Multi()
{
    Main_Plot_Type& p = Main_Plot();
    if (p.mode != "multi") Show_Toolbar(res::Toolbar_30103, true);
    p.mode = "multi";
    Mouse_And_Status(true);
    Unlock_Items();
    Apply_Column(res::Column_Multi);
}

void Set_Mode_Graph2DContour() { Set_Graph_Mode("graph2dcontour", res::Column_Graph2DContour); }
void Set_Mode_Graph3D() { Set_Graph_Mode("graph3d", res::Column_Graph3D); }
void Set_Mode_Graph3DSurf() { Set_Graph_Mode("graph3dsurf", res::Column_Graph3DSurf); }

void Reset_Fit_Peaks()
{
    Fit_Peak_Table& t = Fit_Peaks();
    t.npeaks_fit = 0;
    t.peaks.fill(Fit_Peak{});
    t.region = Fit_Region{};
    Main_Plot().fit_shown = false;
}

void Clear_All_Profiles()
{
    Loaded_Profiles& l = Loaded();
    for (int i = 0; i < l.nperfiles; ++i) {
        Free_Profile_Data(l.Profiles[static_cast<std::size_t>(i)]);
        Free_Profile_Info(l.Profile_Infos[static_cast<std::size_t>(i)]);
    }
    l.nperfiles = 0;
    l.ProfilePRFactive = 0;
    Main_Plot_Type& p = Main_Plot();
    p.PRF_loaded = false;
    p.fit_curve.reset();
    p.ProfileShown.assign(Max_Profiles, true);
    p.ProfileCalcShown.assign(Max_Profiles, false);
    p.show_calc = p.show_diff = p.show_ticks = true;
    p.Last_Shift_X = p.Last_Shift_Y = 0;
    Background().nbkg = 0;
    p.view_target = false;
    kit::WMenuSetState(res::Cmd_View_Target, kit::Item_Checked, 0);
    kit::WindowOutStatusBar(3, "");
    kit::WindowOutStatusBar(4, "");
    p.angles_shown = false;
    for (int dialog : {156, 128})
        if (kit::Dialog_Is_Loaded(dialog)) kit::WDialogUnload(dialog);
    HKLGen_List().clear();
    HKLGen().hkl_window_open = false;
    halvane::message_boxes::Close_Info_Window();
    // The Quick View goes with its flag: a window left on screen would no longer be served.
    Close_QuickView_Window();
    Preferences().QV_Show_Excluded = true;
}

}  // namespace bremtok::pendrake
