/*
 * Runs the 2D-detector mode: entering saves the main window's drawing space and plot and opens the
 * mode's window with the panel, the loop hands messages on by kind and window, and leaving puts
 * the saved state back. The steps share one Detector2D_State, whose Window2D is selected again as
 * graphics target after a child window has been drawn on or closed. Pictures and profiles are
 * drawn through callbacks held by Drawing2D. Enter_Detector2D has to come before the first
 * message, and once Detector2D_Message has returned false the loop must end, because the mode's
 * window is closed by then.
 */
#include "plotter/detector/detector_window.h"

#include <string>
#include <vector>

#include "halvane/fitting/message_boxes.h"
#include "plotter/core/profiles.h"
#include "plotter/core/start_config.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/numor_panel.h"
#include "plotter/detector/panel_fields.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/detector_dialogs.h"

namespace bremtok::pendrake {

namespace {

namespace res = bremtok::resources::pendrake;

void Fill_Panel_Lists()
{
    // The field calls below name a field but no dialog, so the panel has to be the selected dialog
    // first.
    kit::WDialogSelect(res::Dialog_Numor_Panel);
    std::vector<std::string> instruments;
    for (const Instrument_Entry& e : Instrument_Entries) instruments.emplace_back(e.list_text);
    kit::WDialogPutMenu(res::Panel_Instrument, instruments, 1);
    const std::vector<std::string> cycles = {"1", "2", "3", "4", "5", "6", "7", "---"};
    // The last argument is the entry chosen at the start, counted from 1: entry 8 is "---", which
    // the search takes as no cycle.
    kit::WDialogPutMenu(res::Panel_Cycle, cycles, 8);
    const std::vector<std::string> views = {"Detector Space", "Reciprocal Space"};
    kit::WDialogPutMenu(res::Panel_View, views, 1);
    kit::WDialogPutRadioButton(res::Panel_L_View);
    kit::WDialogColour(res::Panel_Read_Mark, -1, 0xFF0000);
    kit::WDialogFieldState(res::Panel_Instrument_File, kit::Field_Disabled);
    kit::WDialogFieldState(res::Panel_Choose_File, kit::Field_Disabled);
}

// The presentation area, units and intensity range of a record onto the selected target.
void Take_View_State(int n, bool with_area)
{
    // The graph area and units are dereferenced, so record n must already hold them; Repaint gets
    // here only once PlotDone2D is set.
    const View_State_Words w = Get_View_State(n);
    if (with_area) {
        Drawing_Space& sp = Space();
        const auto& a = *w.graph_area;
        sp.area_x1 = a[0], sp.area_y1 = a[1], sp.area_x2 = a[2], sp.area_y2 = a[3];
        kit::IGrArea(a[0], a[1], a[2], a[3]);
    }
    const auto& u = *w.graph_units;
    kit::IGrUnits(u[0], u[1], u[2], u[3]);
}

// Draws the picture again at the limits kept in view record 1, so a zoomed picture comes back with
// the same zoom.
void Draw_Picture(bool with_area)
{
    Take_View_State(1, with_area);
    const std::array<float, 4> u = *Get_View_State(1).graph_units;
    // The record keeps xmin, ymin, xmax, ymax while the callback takes xmin, xmax, ymin, ymax,
    // hence the index order 0, 2, 1, 3.
    if (Drawing2D().Draw_Frame_Image) Drawing2D().Draw_Frame_Image(u[0], u[2], u[1], u[3]);
}

void Draw_Omega_Scan()
{
    Take_View_State(2, true);
    Call_2D(Drawing2D().Profile_2D);
    Detector2D().PlotDone2D = true;
}

// Until something has been plotted the welcome drawing is put back; after that DisplayMode2D
// chooses the picture (0) or the profile (1). Without with_area the picture keeps the area now in
// Space().
void Repaint(bool with_area)
{
    Detector2D_State& s = Detector2D();
    kit::IGrSelect(kit::Target_Window, s.Window2D);
    if (!s.PlotDone2D) {
        Clear_2D_Window();
        Draw_2D_Welcome();
    } else if (s.DisplayMode2D == 0) {
        Draw_Picture(with_area);
    } else if (s.DisplayMode2D == 1) {
        Draw_Omega_Scan();
    }
}

// The main window's plot as the mode found it: its patterns, limits and mode come back on leaving.
Main_Plot_Type& Saved_Main_Plot()
{
    static Main_Plot_Type p;
    return p;
}

// Closes a child window of the mode. A closed window is marked by -1, and the win > 0 test keeps
// that mark from matching a message.
void Close_Request(int win)
{
    Detector2D_State& s = Detector2D();
    if (win == s.CrossSectionWindow && win > 0) {
        kit::WindowCloseChild(win);
        s.CrossSectionWindow = -1;
        kit::IGrSelect(kit::Target_Window, s.Window2D);
    } else if (win == s.Surface3DWindow && win > 0) {
        kit::WindowCloseChild(win);
        s.Surface3DWindow = -1;
        kit::IGrSelect(kit::Target_Window, s.Window2D);
    }
}

}  // namespace

void Enter_Detector2D()
{
    Detector2D_State& s = Detector2D();
    s.ModeWindow = kit::WindowOpenChild({.width = 1000, .height = 650, .title = "Graphics in 2D"});
    s.Window2D = s.ModeWindow;
    kit::WDialogLoad(res::Dialog_Numor_Panel);
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
    const Drawing_Space& sp = Space();
    // Leave_Detector2D reads these eight values back by position: 0 to 3 are the area and 4 to 7
    // the gr_ values, so both lists must change together.
    s.SavedMainSpace = {sp.area_x1, sp.area_y1, sp.area_x2, sp.area_y2, sp.gr_x0, sp.gr_y0, sp.gr_width, sp.gr_height};
    // The copy has to be taken before messages are served, since the panel's Preferences button
    // overwrites Main_Plot().mode.
    Saved_Main_Plot() = Main_Plot();
    Fill_Panel_Lists();
    // Besides filling the years, this disables the search, reading, view and numor fields.
    Fill_Year_List();
    Init_2D_Graphics();
    Call_2D(Drawing2D().Show_Toolbar_2D);
    Draw_2D_Welcome();
    kit::WMessageEnable(kit::Field_Changed, true);
    kit::WMessageEnable(kit::Mouse_Button_Down, true);
    kit::WMessageEnable(kit::Mouse_Move, true);
}

bool Detector2D_Message(int kind, const kit::Message& m)
{
    Detector2D_State& s = Detector2D();
    Detector2D_Drawing& d = Drawing2D();
    switch (kind) {
    case kit::Menu_Select:
        if (d.Toolbar_2D_Handler) d.Toolbar_2D_Handler(m);
        break;
    case kit::Push_Button:
        if (m.win == res::Dialog_Numor_Panel) Numor_Panel_Handler(m);
        break;
    case kit::Mouse_Button_Down:
    case kit::Mouse_Button_Up:
    case kit::Mouse_Move:
        if (d.Mouse_2D_Handler) d.Mouse_2D_Handler(kind, m);
        break;
    case kit::Expose:
        if (m.win == s.Window2D) Repaint(true);
        break;
    case kit::Resize:
        if (m.win == s.Window2D) {
            Repaint(false);
        } else if (m.win == s.CrossSectionWindow && m.win > 0) {
            // The profile is drawn on the resized child window; the target must be Window2D again
            // before Draw_Picture, which sets area and units on whatever target is selected.
            kit::IGrSelect(kit::Target_Window, s.CrossSectionWindow);
            Call_2D(d.Profile_2D);
            s.PlotDone2D = true;
            kit::IGrSelect(kit::Target_Window, s.Window2D);
            Draw_Picture(true);
        }
        break;
    case kit::Close_Request:
        // The panel stands for the pane of the mode's window it would be in; the main window's
        // close box leaves the mode first.
        if (m.win == s.ModeWindow || m.win == res::Dialog_Numor_Panel || m.win == 0) {
            Leave_Detector2D();
            return false;
        }
        Close_Request(m.win);
        break;
    case kit::Field_Changed:
        if (m.win == res::Dialog_Numor_Panel) Panel_Field_Changed(m);
        break;
    default:
        break;
    }
    return true;
}

void Leave_Detector2D()
{
    Detector2D_State& s = Detector2D();
    // The child windows go before the mode's own window, and both handles end at -1 whether or not
    // a window was open.
    for (int* w : {&s.CrossSectionWindow, &s.Surface3DWindow}) {
        if (*w > 0) kit::WindowCloseChild(*w);
        *w = -1;
    }
    halvane::message_boxes::Info_Message(" Leaving 2D mode");
    if (kit::Dialog_Is_Loaded(res::Dialog_Numor_Panel)) kit::WDialogUnload(res::Dialog_Numor_Panel);
    kit::WindowCloseChild(s.ModeWindow);
    kit::WMessageEnable(kit::Mouse_Move, false);
    kit::WMessageEnable(kit::Field_Changed, false);
    kit::WindowSelect(0);
    Update_Recent_Files_Menu();
    Drawing_Space& sp = Space();
    const auto& v = s.SavedMainSpace;
    sp.area_x1 = v[0], sp.area_y1 = v[1], sp.area_x2 = v[2], sp.area_y2 = v[3];
    sp.gr_x0 = v[4], sp.gr_y0 = v[5], sp.gr_width = v[6], sp.gr_height = v[7];
    // With no patterns loaded there is no plot to bring back, so the mode is cleared and the
    // welcome screen drawn instead.
    if (Loaded().nperfiles > 0) {
        // The patterns shown before the mode are shown again as they were, zoom and mode alike.
        Main_Plot() = Saved_Main_Plot();
        kit::WMessageEnable(kit::Mouse_Button_Down, true);
        kit::WMessageEnable(kit::Mouse_Move, true);
        kit::WindowOutStatusBar(5, Main_Plot().mode.trimmed());
        Plot_Redraw();
        return;
    }
    Set_Mode_None();
    Draw_Welcome_Screen();
}

void Detector2D_Main()
{
    Enter_Detector2D();
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        // When this is false Leave_Detector2D has already run, so nothing is left to close here.
        if (!Detector2D_Message(kind, m)) return;
    }
}

}  // namespace bremtok::pendrake
