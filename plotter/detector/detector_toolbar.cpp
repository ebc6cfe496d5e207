/*
 * Turns tool-bar commands into changes of the mode's switches and keeps the check marks in step
 * with them. Redraw_2D reads the switches: DisplayMode2D is 0 for the picture and 1 for the omega
 * scan, ChildView2D is 0 for none, 1 for the cross section and 2 for the surface. Changes of scale
 * or display redraw at once, while the child-view buttons only choose the view and its selection
 * tool, or close its window. Other modules reach these routines through the table filled by
 * Install_Toolbar_2D.
 */
#include "plotter/detector/detector_toolbar.h"

#include "plotter/detector/cross_sections.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/numor_info.h"
#include "plotter/detector/numor_panel.h"
#include "plotter/detector/reciprocal_grid.h"
#include "plotter/detector/surface3d.h"
#include "resources/pendrake/detector_dialogs.h"
#include "resources/pendrake/detector_toolbar.h"

namespace bremtok::pendrake {

namespace {

namespace res = bremtok::resources::pendrake;

void Check(int command, bool on) { kit::WMenuSetState(command, kit::Item_Checked, on ? 1 : 0); }
bool Checked(int command) { return kit::WMenuGetState(command, kit::Item_Checked) != 0; }

// The sign test comes first, so the -1 of a missing child never reaches the kit.
bool Is_Open(int window) { return window > 0 && kit::Window_Is_Open(window); }

// Takes the handle by reference so that the state's own field goes back to -1. Graphics output
// then returns to the picture window, since the closed child may have been the target.
void Close_Child(int& window)
{
    if (!Is_Open(window)) return;
    kit::WindowCloseChild(window);
    window = -1;
    kit::IGrSelect(kit::Target_Window, Detector2D().Window2D);
}

void Rectangle_Select()
{
    // SelectKind is 0 for the rectangle and 1 for the line; the two marks must follow it.
    Detector2D().SelectKind = 0;
    Check(res::Cmd_2D_Rectangle, true);
    Check(res::Cmd_2D_Line, false);
}

void No_Child_View()
{
    Detector2D().ChildView2D = 0;
    Check(res::Cmd_2D_Cross_Section, false);
    Check(res::Cmd_2D_Surface, false);
}

void Toggle_Cross_Section()
{
    Detector2D_State& s = Detector2D();
    if (s.DisplayMode2D == 1) return;
    // The button's mark decides, not ChildView2D, so code that changes one must change the other,
    // as No_Child_View does.
    if (Checked(res::Cmd_2D_Cross_Section)) {
        s.ChildView2D = 0;
        Check(res::Cmd_2D_Cross_Section, false);
        Rectangle_Select();
        Close_Child(s.CrossSectionWindow);
    } else {
        // Opens no window: it only records the wanted view and switches the selection to the line.
        // The surface mark is cleared because the two child views exclude each other.
        s.ChildView2D = 1;
        Check(res::Cmd_2D_Cross_Section, true);
        Check(res::Cmd_2D_Surface, false);
        s.SelectKind = 1;
        Check(res::Cmd_2D_Rectangle, false);
        Check(res::Cmd_2D_Line, true);
    }
}

void Toggle_Surface()
{
    Detector2D_State& s = Detector2D();
    if (s.DisplayMode2D == 1) return;
    if (Checked(res::Cmd_2D_Surface)) {
        s.ChildView2D = 0;
        Check(res::Cmd_2D_Surface, false);
        Close_Child(s.Surface3DWindow);
    } else {
        s.ChildView2D = 2;
        Check(res::Cmd_2D_Cross_Section, false);
        Check(res::Cmd_2D_Surface, true);
        // A zone of the surface is picked with the rectangle, so the line left by a cross section
        // is put away.
        Rectangle_Select();
    }
}

void Scale(int scale, int command)
{
    Detector2D().IntensityScale = scale;
    // Leaves exactly one of the three marks set. The redraw below refills the picture from its
    // source, so going from logarithm to square root does not compound the two.
    for (int c : {res::Cmd_2D_Linear, res::Cmd_2D_Logarithmic, res::Cmd_2D_Square_Root}) Check(c, c == command);
    Redraw_2D();
}

// The child views draw from a picture: the omega-scan display greys them.
void Child_Views_Enabled(bool on)
{
    for (int c : {res::Cmd_2D_Cross_Section, res::Cmd_2D_Surface}) kit::WMenuSetState(c, kit::Item_Enabled, on ? 1 : 0);
}

void Picture_Display()
{
    Detector2D_State& s = Detector2D();
    s.DisplayMode2D = 0;
    Check(res::Cmd_2D_Contour, true);
    Check(res::Cmd_2D_Omega, false);
    Child_Views_Enabled(true);
    // Must come before the redraw, which would otherwise refresh a child view whose mark is now
    // off.
    No_Child_View();
    Rectangle_Select();
    if (s.NumorIndex >= 1) {
        Find_Largest_Count();
        // Returning from the omega scan goes to MaxFrame, not to the frame seen earlier, which
        // Omega_Display has overwritten with 1.
        s.FrameShown = s.MaxFrame;
        Show_Frame_Angles();
    }
    // The field calls name no dialog, so the panel has to be the selected one.
    kit::WDialogSelect(res::Dialog_Numor_Panel);
    kit::WDialogFieldState(res::Panel_Shown_Frame, kit::Field_Enabled);
    kit::WDialogFieldState(res::Panel_Maximum_Frame, kit::Field_Enabled);
    if (s.NumorIndex >= 1) Show_Numor_Info();
    Redraw_2D();
}

void Omega_Display()
{
    Detector2D_State& s = Detector2D();
    s.DisplayMode2D = 1;
    Check(res::Cmd_2D_Contour, false);
    Check(res::Cmd_2D_Omega, true);
    Child_Views_Enabled(false);
    No_Child_View();
    Rectangle_Select();
    kit::WDialogSelect(res::Dialog_Numor_Panel);
    s.FrameShown = 1;
    kit::WDialogPutInteger(res::Panel_Shown_Frame, s.FrameShown);
    // The fields that choose a frame are greyed for as long as the omega scan is displayed.
    for (int f : {res::Panel_First_Frame, res::Panel_Previous_Frame, res::Panel_Next_Frame, res::Panel_Last_Frame,
                  res::Panel_Maximum_Frame, res::Panel_Shown_Frame})
        kit::WDialogFieldState(f, kit::Field_Disabled);
    Redraw_2D();
}

}  // namespace

void Toolbar_2D_Handler(const kit::Message& m)
{
    switch (m.value1) {
    case res::Cmd_2D_Cross_Section: Toggle_Cross_Section(); break;
    case res::Cmd_2D_Surface: Toggle_Surface(); break;
    case res::Cmd_2D_Linear: Scale(0, res::Cmd_2D_Linear); break;
    case res::Cmd_2D_Logarithmic: Scale(1, res::Cmd_2D_Logarithmic); break;
    case res::Cmd_2D_Square_Root: Scale(2, res::Cmd_2D_Square_Root); break;
    case res::Cmd_2D_Contour: Picture_Display(); break;
    case res::Cmd_2D_Omega: Omega_Display(); break;
    default: break;
    }
}

// Draws into whichever window is selected, so the caller selects it first; Redraw_2D uses it both
// for the omega scan and for the cross-section window. The profile is computed before it is drawn.
void Refresh_Profile_2D()
{
    Compute_Profile_2D();
    Draw_Profile_2D();
    Detector2D().PlotDone2D = true;
}

void Redraw_2D()
{
    Detector2D_State& s = Detector2D();
    if (s.DisplayMode2D == 0) {
        // Goes through the table, so nothing is drawn until the pictures have been installed.
        Call_2D(Drawing2D().Contour_Plot_2D);
    } else if (s.DisplayMode2D == 1) {
        kit::IGrSelect(kit::Target_Window, s.Window2D);
        Refresh_Profile_2D();
    }
    // A child view can be chosen before its window exists; the refresh is then skipped.
    if (s.ChildView2D == 1 && Is_Open(s.CrossSectionWindow)) {
        kit::IGrSelect(kit::Target_Window, s.CrossSectionWindow);
        Refresh_Profile_2D();
    } else if (s.ChildView2D == 2 && Is_Open(s.Surface3DWindow)) {
        Plot_Surface_3D();
    }
    if (s.ChildView2D == 1) {
        kit::IGrSelect(kit::Target_Window, s.Window2D);
        // Drawing the cross section leaves its own window and scales in force. The picture's area
        // and units are put back from record 1, so that later graphics calls work in the picture's
        // coordinates again.
        const View_State_Words w = Get_View_State(1);
        const auto& a = *w.graph_area;
        const auto& u = *w.graph_units;
        kit::IGrArea(a[0], a[1], a[2], a[3]);
        kit::IGrUnits(u[0], u[1], u[2], u[3]);
    }
}

// Sets marks only and leaves the switches alone; they match when the switches are at 0, as
// Init_2D_Graphics sets them.
void Reset_Toolbar_2D()
{
    for (int c : {res::Cmd_2D_Contour, res::Cmd_2D_Linear, res::Cmd_2D_Rectangle}) Check(c, true);
    for (int c : {res::Cmd_2D_Omega, res::Cmd_2D_Cross_Section, res::Cmd_2D_Surface, res::Cmd_2D_Logarithmic,
                  res::Cmd_2D_Square_Root, res::Cmd_2D_Line})
        Check(c, false);
    Child_Views_Enabled(true);
    // The selection buttons only show the tool the child views chose: greyed, a click cannot
    // toggle their marks.
    for (int c : {res::Cmd_2D_Rectangle, res::Cmd_2D_Line}) kit::WMenuSetState(c, kit::Item_Enabled, 0);
}

// The mode's tool bar on the mode's own window, its groups at their first choices.
void Show_Toolbar_2D()
{
    // The tool bar goes to the selected window, and it must be there before its marks can be set.
    kit::WindowSelect(Detector2D().ModeWindow);
    kit::WMenuToolbar(res::Toolbar_30107_Items);
    Reset_Toolbar_2D();
}

// Only fills the table; the tool bar itself appears when Show_Toolbar_2D is called.
void Install_Toolbar_2D()
{
    Detector2D_Drawing& d = Drawing2D();
    d.Show_Toolbar_2D = Show_Toolbar_2D;
    d.Redraw_2D = Redraw_2D;
    d.Reset_Toolbar_2D = Reset_Toolbar_2D;
    d.Profile_2D = Refresh_Profile_2D;
    d.Build_Reciprocal_Grid = Build_Reciprocal_Grid;
    d.Plot_Surface_3D = Plot_Surface_3D;
    d.Toolbar_2D_Handler = Toolbar_2D_Handler;
}

}  // namespace bremtok::pendrake
