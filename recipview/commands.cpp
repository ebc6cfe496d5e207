// Latview's command dispatcher.
#include "recipview/commands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "halvane/base/fixed_text.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/help_pages.h"
#include "kit/kit.h"
#include "recipview/input_file.h"
#include "recipview/cell_dialogs.h"
#include "recipview/dynamic_cell.h"
#include "recipview/view_dialogs.h"
#include "recipview/lattice_points.h"
#include "recipview/latview_state.h"
#include "recipview/main_window.h"
#include "recipview/plane_view.h"
#include "recipview/space_view.h"
#include "recipview/cell_search.h"
#include "resources/latview/menu_30001.h"

namespace bremtok::latview {

namespace {

namespace res = resources::latview;
namespace text = halvane::text;
namespace boxes = halvane::message_boxes;

void Check(int command, bool on) { kit::WMenuSetState(command, kit::Item_Checked, on ? 1 : 0); }
void Enable(int command, bool on) { kit::WMenuSetState(command, kit::Item_Enabled, on ? 1 : 0); }
// The menu's check marks are themselves the state for several commands: View_Along, Toggle,
// Mouse_Mode, View_2D and Reciprocal_Cell ask this before acting, so a mark changed elsewhere also
// changes what those commands do next.
bool Checked(int command) { return kit::WMenuGetState(command, kit::Item_Checked) == 1; }

void Redraw_2D()
{
    kit::IGrSelect(kit::Target_Window, 0);
    Draw_Plane_View();
}

// The two mode flags are tested separately, so with neither set nothing is drawn. Commands that
// act on both views, such as Observed, come here; those of the plane view alone call Redraw_2D
// directly.
void Redraw_View()
{
    if (View().Mode_2D) Redraw_2D();
    if (View().Mode_3D) Draw_Space_View();
}

// Control passes from the basis to the points, then to the units of the plot, then to the drawing.
// Plane_Basis must therefore be filled before the call, as View_Along does.
void Plane_From_Basis()
{
    const Drawing_State& d = Drawing();
    Generate_Plane_Points(d.Plane_Basis[0], d.Plane_Basis[1], Model().D_Min);
    // Reader_Status -1 means the points were refused; leaving here keeps the units and the picture
    // on screen untouched.
    if (Model().Reader_Status == -1) return;
    kit::IGrSelect(kit::Target_Window, 0);
    Set_Plane_Units();
    Redraw_2D();
}

void Show_Plane_Tool_Bar()
{
    kit::WMenuToolbar(res::Tool_Bar_30101);
    kit::WMenuToolbar(res::Tool_Bar_30102, 2);
}

// View along a*, b* or c* (1, 2, 3): the basis of the other two axes.
void View_Along(int axis, bool test_checked)
{
    // The table is indexed by axis - 1, so axis must be 1, 2 or 3; there is no check for other
    // values.
    static constexpr int Commands[] = {res::Cmd_View_A, res::Cmd_View_B, res::Cmd_View_C};
    const int command = Commands[axis - 1];
    // With test_checked a click on the view already shown costs nothing. A caller that has changed
    // something else passes false to have the same view built again.
    if (test_checked && Checked(command)) return;
    Drawing_State& d = Drawing();
    // The two axes that are not viewed along, 0-based and ascending: axis 1 gives 1 and 2, axis 2
    // gives 0 and 2, axis 3 gives 0 and 1.
    const std::size_t a1 = static_cast<std::size_t>(axis == 1 ? 1 : 0), a2 = static_cast<std::size_t>(axis == 3 ? 1 : 2);
    d.Plane_Basis = {};
    d.Plane_Basis[0][a1] = 1.0f;
    d.Plane_Basis[1][a2] = 1.0f;
    d.View_Direction = axis;
    // The four view items behave as a radio group: the one chosen is checked and the others, the
    // user's plane included, are cleared.
    for (int c : {res::Cmd_View_A, res::Cmd_View_B, res::Cmd_View_C, res::Cmd_View_User}) Check(c, c == command);
    for (int c : {res::Cmd_Up, res::Cmd_Down, res::Cmd_Reciprocal_Cell}) Enable(c, true);
    Plane_From_Basis();
}

void Step_Layer(int step)
{
    const int view = Drawing().View_Direction;
    // Layers belong to the views along a*, b* and c*; for another View_Direction no layer index
    // changes and the plane is just drawn again.
    if (view >= 1 && view <= 3) {
        Visualiser_Model& m = Model();
        const std::size_t a = static_cast<std::size_t>(view - 1);
        int& layer = m.Layer_Index[a];
        // Index_Limits holds a lower and an upper bound per axis, at 2a and 2a + 1. For the view
        // along c*, a is 2 and the bounds are entries 4 and 5: with an upper bound of 3, a step up
        // from layer 3 stays at 3.
        layer = step > 0 ? std::min(layer + 1, m.Index_Limits[2 * a + 1]) : std::max(layer - 1, m.Index_Limits[2 * a]);
    }
    Redraw_2D();
}

// The new value comes from the menu mark and not from the old flag, so the mark and the flag agree
// afterwards even if they had drifted apart. The caller does the redrawing.
void Toggle(int command, bool& flag)
{
    flag = !Checked(command);
    Check(command, flag);
}

// The kind is 0 observed, 1 calculated, 2 difference, and the three menu marks are derived from it
// so that just one is on.
void Intensities(int kind)
{
    Drawing().Intensity_Kind = kind;
    Check(res::Cmd_I_Obs, kind == 0);
    Check(res::Cmd_I_Calc, kind == 1);
    Check(res::Cmd_I_Difference, kind == 2);
    Redraw_2D();
}

void Mouse_Mode(int command)
{
    // Choosing the active mode again does nothing, so a mode is left by picking another one and
    // not by switching it off.
    if (Checked(command)) return;
    View_State& v = View();
    v.Mouse_Rotate_XY = command == res::Cmd_Rotate_XY;
    v.Mouse_Rotate_Z = command == res::Cmd_Rotate_Z;
    v.Mouse_Zoom = command == res::Cmd_Zoom;
    v.Mouse_Translate = command == res::Cmd_Translate;
    for (int c : {res::Cmd_Rotate_XY, res::Cmd_Rotate_Z, res::Cmd_Zoom, res::Cmd_Translate}) Check(c, c == command);
}

void Open_File()
{
    // A file cancelled or refused leaves the job shown, its name and its folder as they were.
    const Visualiser_Model kept = Model();
    const std::string kept_command = Run().Command_File;
    std::string kept_dir;
    kit::IOsDirName(kept_dir);
    // Puts back the model, the command name and the working directory together. Select_Input_File
    // may already have changed the directory and cleared the names, so each early refusal below
    // must leave through this.
    const auto restore = [&] {
        Model() = kept;
        Run().Command_File = kept_command;
        kit::IOsDirChange(std::string(text::Trimmed(kept_dir)));
    };
    Select_Input_File();
    Visualiser_Model& m = Model();
    // A blank name is how Select_Input_File reports a cancelled dialog or a directory it could not
    // enter.
    if (text::Is_Blank(m.Input_File_Name)) return restore();
    Read_Visualiser_Input();
    if (m.Reader_Status == -1) return restore();
    // The indices shown were the last file's.
    Run().Status_HKL_Text.clear();
    kit::WindowOutStatusBar(6, " ");
    // A geometry code other than -1 sends the file to the space view, which takes over here; the
    // menu and plane settings below belong to the plane view alone.
    if (m.Geometry_Code != -1) return Open_In_Space_View();
    for (int c : {res::Cmd_Close, res::Cmd_Print, res::Cmd_View_2D, res::Cmd_View_3D}) Enable(c, true);
    for (int c : res::File_Commands) Enable(c, true);
    Check(res::Cmd_View_2D, true);
    Show_Plane_Tool_Bar();
    // This mark has to match the basis and View_Direction 3 set further down, since View_Along
    // trusts it when it decides whether the view along c* is already shown.
    Check(res::Cmd_View_C, true);
    Enable(res::Cmd_ED_Angles, false);
    Show_Cell_Status(m.Cells[0]);
    Show_Space_Group_Status(m.Space_Group);
    View_State& v = View();
    v.Mode_2D = true;
    v.Mode_3D = false;
    Check(res::Cmd_View_3D, false);
    Drawing_State& d = Drawing();
    d.Plane_Basis = {{{1, 0, 0}, {0, 1, 0}}};
    d.View_Direction = 3;
    Generate_Plane_Points(d.Plane_Basis[0], d.Plane_Basis[1], m.D_Min);
    if (m.Reader_Status == -1) return;
    Set_Reflection_Index_Limits();
    kit::IGrSelect(kit::Target_Window, 0);
    Set_Plane_Units();
    // Intensities are switched on just for a file that brought reflections; without them the
    // Observed mark and its flag are left as they stand.
    if (!m.Model_Reflections.Ref.empty()) {
        d.Show_Intensities = true;
        Check(res::Cmd_Observed, true);
        Start_Intensity_Kind();
    }
    Redraw_2D();
}

void Close_File()
{
    Model().Input_File_Name.clear();
    Run().Export_Base_Name.clear();
    Enable(res::Cmd_Close, false);
    Enable(res::Cmd_Print, false);
    // Every item that needs a file is disabled, so that no command can reach the model once it has
    // been reset.
    for (int c : res::File_Commands) Enable(c, false);
    for (int c : {res::Cmd_View_2D, res::Cmd_View_3D}) {
        Check(c, false);
        Enable(c, false);
    }
    kit::WMenuToolbar(res::Tool_Bar_30101);
    for (int part : {2, 4, 6}) kit::WindowOutStatusBar(part, " ");
    Drawing_State& d = Drawing();
    if (d.View_Bitmap != 0) kit::WBitmapDestroy(d.View_Bitmap);
    // Zero stands for no bitmap. Clearing the handle straight after the destroy keeps View_2D or a
    // second close from destroying it again.
    d.View_Bitmap = 0;
    kit::IGrSelect(kit::Target_Window, 0);
    Reset_Graphics_Area();
    // The state is reset after the bitmap has been released, because the handle is part of the
    // drawing state; the splash then comes last, on the cleared graphics area.
    Reset_Program_State();
    Draw_Splash();
}

void View_2D()
{
    // The mark tells whether the plane view is already up; going on would rebuild the same plane
    // for nothing.
    if (Checked(res::Cmd_View_2D)) return;
    Drawing_State& d = Drawing();
    if (d.View_Bitmap != 0) kit::WBitmapDestroy(d.View_Bitmap);
    d.View_Bitmap = 0;
    View().Mode_2D = true;
    View().Mode_3D = false;
    Check(res::Cmd_View_2D, true);
    Check(res::Cmd_View_3D, false);
    Show_Plane_Tool_Bar();
    if (!Model().Model_Reflections.Ref.empty()) {
        d.Show_Intensities = true;
        Check(res::Cmd_Observed, true);
    }
    kit::IGrSelect(kit::Target_Window, 0);
    Reset_Graphics_Area();
    // The points are generated again from the stored Plane_Basis, so the plane last chosen returns
    // after a visit to the space view.
    Plane_From_Basis();
}

void Reciprocal_Cell()
{
    Drawing_State& d = Drawing();
    const bool on = !Checked(res::Cmd_Reciprocal_Cell);
    Check(res::Cmd_Reciprocal_Cell, on);
    d.Show_Reciprocal_Cell = on;
    // In the space view the switch also governs the plotting of the first cell and its settings
    // dialog, which opens when the cell is turned on.
    if (View().Mode_3D) {
        d.Plot_Cell[0] = on;
        d.Cell_Dialog_Open = on;
        if (on) Show_Cell_Settings_Dialog();
    }
    Redraw_View();
}

void Editor_Window(const std::string& file)
{
    kit::Window_Options options;
    options.title = "Latview ASCII Editor";
    const int child = kit::WindowOpenChild(options, kit::Child_Editor);
    // A zero handle means that no child window was made, so there is nothing to select or to load
    // the file into.
    if (child == 0) return;
    kit::WindowSelect(child);
    kit::WEditFile(file, kit::Edit_In_Window | kit::Edit_No_Menu, kit::Edit_Fixed_Font);
    // Window 0 is selected again so that later kit calls do not go to the editor.
    kit::WindowSelect(0);
}

void Open_In_Editor()
{
    std::string& name = Run().Editor_File_Name;
    kit::WSelectFile("All files|*.*|", kit::Load_Dialog, name, "Editing-a-File", 150);
    if (kit::Exit_State() != kit::Common_OK || text::Is_Blank(name)) return;
    Editor_Window(std::string(text::Trimmed(name)));
}

void Print()
{
    kit::IGrHardcopySelect(kit::Hardcopy_Printer);
    kit::WHardcopyOptions();
    if (kit::Exit_State() != kit::Common_OK) return;
    kit::IGrHardcopyOptions(kit::Hardcopy_Orientation, kit::Orientation_Landscape);
    kit::IGrSelect(kit::Target_Window, 0);
    // The error state is cleared first, so that the test after the plot reports a failure of this
    // print and not one left by an earlier call.
    kit::Clear_Error();
    kit::IGrHardcopy();
    Draw_Plane_View();
    kit::IGrHardcopyEnd();
    if (kit::Info_Error() != kit::Err_None) boxes::Error_Message("The plot could not be printed");
    kit::Clear_Error();
}

}  // namespace

void Select_Input_File()
{
    Visualiser_Model& m = Model();
    Run_State& r = Run();
    // Cleared before the dialog opens: every early return below leaves it blank, and Open_File
    // reads that as no file chosen.
    m.Input_File_Name.clear();
    std::string dir;
    kit::IOsDirName(dir);
    std::string name = std::string(text::Trimmed(dir)) + r.Path_Separator + "*.kvf";
    kit::WSelectFile("Latview File|*.kvf|", kit::Load_Dialog, name, "Latview Files", 512);
    if (kit::Exit_State() != kit::Common_OK) {
        r.Command_File.clear();
        return;
    }
    const std::string chosen(text::Trimmed(name));
    const std::size_t sep = chosen.rfind(r.Path_Separator);
    // The reader opens the file part in the chosen file's directory, which the settings record.
    if (sep != std::string::npos && !kit::IOsDirChange(chosen.substr(0, std::max<std::size_t>(sep, 1)))) return;
    m.Input_File_Name = sep == std::string::npos ? chosen : chosen.substr(sep + 1);
    if (text::Is_Blank(m.Input_File_Name)) return;
    const std::size_t dot = m.Input_File_Name.rfind('.');
    // The name without its last extension: run.kvf gives run, and a.b.kvf gives a.b.
    // Export_Plane_View builds its file names from it.
    r.Command_File = dot == std::string::npos ? m.Input_File_Name : m.Input_File_Name.substr(0, dot);
}

void Rebuild_Plane_View() { Plane_From_Basis(); }

void Export_Plane_View(int device, const char* extension)
{
    const std::string base(text::Trimmed(Run().Command_File));
    // A blank command name falls back to latview, so a PostScript export then goes to latview.ps
    // in the working directory.
    const std::string file = (base.empty() ? std::string("latview") : base) + extension;
    // The full path is worked out for the messages; the kit itself is given the relative name.
    const std::string where = std::filesystem::absolute(file).lexically_normal().string();
    std::error_code ec;
    // The error_code form does not throw: if the test itself fails it counts as no such file, and
    // the export goes on without the question.
    if (std::filesystem::exists(file, ec)) {
        kit::WMessageBox(kit::Box_Yes_No, kit::Icon_Question, 2, "The file " + where + " exists: replace it by this plot?",
                         "Export Plot");
        if (kit::Exit_State() != kit::Common_Yes) return;
    }
    kit::Clear_Error();
    kit::IGrHardcopySelect(device);
    if (device == kit::Hardcopy_Metafile) kit::IGrHardcopyOptions(27, 2);
    kit::IGrHardcopyOptions(kit::Hardcopy_Orientation, kit::Orientation_Landscape);
    kit::IGrSelect(kit::Target_Window, 0);
    kit::IGrHardcopy(file);
    Draw_Plane_View();
    kit::IGrHardcopyEnd();
    if (kit::Info_Error() != kit::Err_None) boxes::Error_Message("The plot could not be written to " + where);
    else boxes::Info_Message("The plot was written to " + where);
    kit::Clear_Error();
}

// Each command starts by withdrawing an earlier exit request, so Exit_Requested is 1 after a call
// just when that call was Cmd_Exit. Numbers with no case are ignored.
void Dispatch_Command(int command)
{
    View().Exit_Requested = 0;
    switch (command) {
    case res::Cmd_About: return Show_About_Box();
    case res::Cmd_Help:
    case res::Cmd_Help_Button: kit::Show_Program_Help("Latview"); return;
    case res::Cmd_Open: return Open_File();
    case res::Cmd_PostScript: return Export_Plane_View(kit::Hardcopy_PostScript, ".ps");
    case res::Cmd_Metafile: return Export_Plane_View(kit::Hardcopy_Metafile, ".emf");
    case res::Cmd_Close: return Close_File();
    case res::Cmd_I_Obs: return Intensities(0);
    case res::Cmd_I_Calc: return Intensities(1);
    case res::Cmd_I_Difference: return Intensities(2);
    case res::Cmd_Open_In_Editor: return Open_In_Editor();
    case res::Cmd_View_A: return View_Along(1, true);
    case res::Cmd_View_B: return View_Along(2, true);
    case res::Cmd_View_C: return View_Along(3, true);
    case res::Cmd_Up: return Step_Layer(1);
    case res::Cmd_Down: return Step_Layer(-1);
    // The intensities are redrawn through Redraw_View since both views may show them; the absences
    // and circles below refresh the plane view alone.
    case res::Cmd_Observed: Toggle(command, Drawing().Show_Intensities); return Redraw_View();
    case res::Cmd_Absences: Toggle(command, Drawing().Show_Absences); return Redraw_2D();
    case res::Cmd_Circles: Toggle(command, Drawing().Show_Resolution_Circles); return Redraw_2D();
    case res::Cmd_Print: return Print();
    case res::Cmd_Reciprocal_Cell: return Reciprocal_Cell();
    case res::Cmd_Exit: View().Exit_Requested = 1; return;
    case res::Cmd_Edit_Input:
        if (!text::Is_Blank(Model().Input_File_Name)) Editor_Window(std::string(text::Trimmed(Model().Input_File_Name)));
        return;
    case res::Cmd_View_2D: return View_2D();
    case res::Cmd_View_3D: return View_3D();
    case res::Cmd_New_Centre: return Locate_New_Centre();
    // The menu has no use for the result, so ok is a local that is dropped; Determine_Cell needs
    // it as an argument.
    case res::Cmd_Determine_Cell: { bool ok = false; return Determine_Cell(ok); }
    case res::Cmd_Resolution_Circles: return Command_Resolution_Circles();
    case res::Cmd_Change_Cells: return Command_Change_Cells();
    case res::Cmd_Change_Space_Group: return Command_Change_Space_Group();
    case res::Cmd_Change_D_Min: return Command_Change_D_Min();
    case res::Cmd_ED_Angles: return Command_ED_Angles();
    case res::Cmd_Dynamic_Cell: return Open_Dynamic_Cell_Dialog();
    case res::Cmd_XYZ_Limits: return Command_XYZ_Limits();
    case res::Cmd_View_User: return Command_User_Plane();
    case res::Cmd_Rotate_XY:
    case res::Cmd_Rotate_Z:
    case res::Cmd_Zoom:
    case res::Cmd_Translate: return Mouse_Mode(command);
    default: return;
    }
}

}  // namespace bremtok::latview
