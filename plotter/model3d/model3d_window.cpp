// The 3D model window: its opening, event loop, commands and dialogs.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <span>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/gl.h"
#include "kit/kit.h"
#include "kit/w3d.h"
#include "plotter/core/start_config.h"
#include "plotter/model3d/model3d.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/model3d_dialogs.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;
namespace boxes = halvane::message_boxes;

namespace {

// The three bytes are equal, so this is a neutral grey. Paint and Model3D_Print both pass it,
// which gives the printed copy the same background as the window.
constexpr int Window_Background = 192 + 256 * 192 + 65536 * 192;

// The window's menu and dialogs, registered by each entry that loads one.
void Register_Resources() {
    kit::Register_Menus(res::Model3D_Menus);
    kit::Register_Dialogs(res::Model3D_Dialogs);
    kit::Register_Dialogs(res::Window_Dialogs);  // its About box is the main window's
}

// Model3D_Redraw hands this painter to the window. It reads the light, eye and render method from
// the shared state when it runs, so callers change the state first and then ask for a redraw.
void Paint(int window) {
    int width = 0, height = 0;
    kit::gl::Size(window, width, height);
    const Model3D_State_Type& s = Model3D_State();
    kit::W3dLight(s.light[0], s.light[1], s.light[2]);
    kit::W3dEye(s.eye[0], s.eye[1], s.eye[2]);
    // A window of no height takes the aspect 1, which avoids a division by zero.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    kit::W3dDraw(s.render_method, Window_Background, s.edge_colour, width, height, Model3D_Field_Of_View(aspect));
}

// The whole target is given the main plot's units. Mouse positions then arrive in those units, and
// Model3D_Turn relies on this when it divides a move by the main plot's width and height.
void Main_Units() {
    const Main_Plot_Type& p = Main_Plot();
    kit::IGrArea(0, 0, 1, 1);
    kit::IGrUnits(p.xmin_win, p.ymin_win, p.xmax_win, p.ymax_win);
}

void Select_Model_Window() {
    kit::WindowSelect(Model3D_State().window);
    kit::IGrSelect(kit::Target_Window, Model3D_State().window);
    Main_Units();
}

// The method is the index (0 to 5) of its command in Cmd_M3_Render. Every item is set, so exactly
// one stays checked. Nothing is redrawn here; the caller does that.
void Set_Render_Method(int method) {
    for (int m = 0; m < 6; ++m) kit::WMenuSetState(res::Cmd_M3_Render[m], kit::Item_Checked, m == method ? 1 : 0);
    Model3D_State().render_method = method;
}

// Starts timer 1, the number Model3D_Message looks for. The step replaces the old one with its
// sign: the menu's speeds are positive, so High after an anti-clockwise turn gives +5. A timer
// call with 0 for the interval, as in Stop and Leave, ends it.
void Play(float step) {
    Model3D_State().animation_step = step;
    kit::WMessageEnable(kit::Timer_Expired, true);
    kit::WMessageTimer(30, 1, true);
}

// The argument is a field of the shared state and stays as it was on Cancel. Kit_Colour converts
// both into the kit's form and back, so it has to be its own inverse.
void Choose_Colour(int& colour) {
    int rgb = Kit_Colour(colour);
    kit::WSelectColour(rgb);
    if (kit::Exit_State() != kit::Common_OK) return;
    colour = Kit_Colour(rgb);
    // The model colour reaches the surface only as material 1, which Model3D_Build sets, so a
    // redraw alone would show the old colour. The edge colour is read at each painting.
    Model3D_Build();
    Model3D_Redraw();
}

// The format pads to eight places on the left, so the leading blanks are erased: 22.5 becomes "
// 22.50" and then "22.50".
std::string F8_2(float v) {
    std::string s(halvane::text::Trimmed(halvane::io::Format("(f8.2)", {v})));
    return s.erase(0, s.find_first_not_of(' '));
}

// The 300 x 100 preview of the light or the eye: seen from above left, from the side right.
void Preview(int picture_field, int background, int marker, float rotation, float elevation, int& bitmap) {
    // The handle lives in the state, so the picture of the previous call is released here before
    // its number is overwritten; 0 means none has been made yet.
    if (bitmap) kit::WBitmapDestroy(bitmap);
    bitmap = kit::WBitmapCreate(300, 100);
    kit::IGrSelect(kit::Target_Bitmap, bitmap);
    kit::IGrArea(0, 0, 1, 1);
    kit::IGrUnits(0, 0, 300, 100);
    kit::IGrColourN(Kit_Colour(background));
    kit::IGrFillPattern(1);
    kit::IGrRectangle(0, 0, 300, 100);
    kit::IGrFillPattern(0);
    kit::IGrColourN(Kit_Colour(0));
    kit::IGrRectangle(0, 0, 150, 100);
    kit::IGrRectangle(150, 0, 300, 100);
    kit::IGrMoveTo(75, 5), kit::IGrLineTo(75, 95);
    kit::IGrMoveTo(20, 50), kit::IGrLineTo(130, 50);
    kit::WGrTextFont("Times", 0.16f);
    kit::IGrCharOut(135, 60, "+X");
    kit::IGrCharOut(100, 10, "+Z");
    kit::IGrCharOut(205, 90, "+Y");
    kit::IGrCharOut(205, 10, "-Y");
    kit::IGrCircle(75, 50, 40);
    const float pi = 3.14159265f;
    // The side view is half a circle, drawn in 5 degree steps from 275 to 450 degrees: from the
    // bottom (225, 10) through (265, 50) to the top (225, 90). Elevations between -90 and 90 all
    // fall on it.
    kit::IGrMoveTo(225, 10);
    for (int k = 1; k <= 36; ++k) {
        const float a = (270 + 5.0f * static_cast<float>(k)) * pi / 180;
        kit::IGrLineTo(225 + 40 * std::cos(a), 50 + 40 * std::sin(a));
    }
    // The small box in the middle of each view stands for the model, filled in its present colour.
    for (float x : {75.0f, 225.0f}) {
        kit::IGrColourN(Kit_Colour(Model3D_State().model_colour));
        kit::IGrFillPattern(1);
        kit::IGrRectangle(x - 6, 46, x + 6, 54);
        kit::IGrFillPattern(0);
        kit::IGrColourN(Kit_Colour(65536 * 255));
        kit::IGrRectangle(x - 6, 46, x + 6, 54);
    }
    const float r = rotation * 0.017453292f, e = elevation * 0.017453292f;
    // The signs follow From_Angles: rotation 0 lies towards +Z, which is down in the left view,
    // and elevation 0 lies to the right in the right one. The opening eye (rotation -45, elevation
    // 22.5) gives about (46.7, 21.7) and (262, 65.3).
    for (const auto& [x, y] : {std::pair{75 + 40 * std::sin(r), 50 - 40 * std::cos(r)},
                              std::pair{225 + 40 * std::cos(e), 50 + 40 * std::sin(e)}}) {
        kit::IGrColourN(Kit_Colour(marker));
        kit::IGrFillPattern(1);
        kit::IGrCircle(x, y, 5);
        kit::IGrFillPattern(0);
        kit::IGrColourN(Kit_Colour(65536 * 255));
        kit::IGrCircle(x, y, 5);
    }
    // The picture field shows a picture file: the bitmap goes through a temporary one.
    std::error_code ec;
    // The field's number is part of the name, so the light and observer pictures do not overwrite
    // each other's file.
    const std::string file =
        (std::filesystem::temp_directory_path(ec) / ("pendrake_preview_" + std::to_string(picture_field) + ".png"))
            .string();
    kit::IGrSaveImage(file);
    if (kit::Info_Error() == kit::Err_None) kit::WDialogPutImage(picture_field, file);
    // A picture that could not be saved or shown is passed over: the error is cleared so that a
    // later check of Info_Error does not take it for its own.
    kit::Clear_Error();
    std::filesystem::remove(file, ec);
    // Drawing went to the bitmap until here; the model window and its units must be current again
    // before the next mouse message is read.
    Select_Model_Window();
}

// A trackbar of the light or observer dialog: its range, the whole-degree copy it shows and the
// angle or distance it sets, held inside [lowest, highest].
struct Bar {
    int field, low, high;
    // Both are references into the static model state, so arrays of bars made at different times
    // work on the same values and a change needs no copying back.
    int& copy;
    float& value;
    // These defaults are wide enough to leave any trackbar value alone; a bar gives its own limits
    // only where it needs them.
    float lowest = -1e9f, highest = 1e9f;
};

// Loads the dialog with its trackbars and shows it semi-modeless with its preview.
void Open_Control_Dialog(int dialog, std::span<Bar> bars, void (*recompute)(), void (*preview)()) {
    Register_Resources();
    kit::WDialogLoad(dialog);
    for (Bar& b : bars) {
        kit::WDialogRangeTrackbar(b.field, b.low, b.high);
        // The cast drops the fraction, so an elevation of 22.5 shows as 22. The value itself keeps
        // its fraction until the user moves that bar.
        b.copy = static_cast<int>(b.value);
        kit::WDialogPutTrackbar(b.field, b.copy);
    }
    // The position must be computed before the preview, which prints its coordinates.
    recompute();
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    preview();
}

// Runs the open dialog's loop until the close button; each change sets its value, recomputes
// the position and redraws the preview and the model. Timer messages wait meanwhile.
void Run_Control_Dialog(int dialog, std::span<Bar> bars, void (*recompute)(), void (*preview)()) {
    kit::WMessageEnable(kit::Field_Changed, true);
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (kind == kit::Push_Button && m.win == dialog && (m.value1 == 2 || m.value1 == res::Close_Control)) break;
        if (kind == kit::Close_Request && (m.win == dialog || m.win == 0)) break;
        // A change counts only when both values name the same field; a message with two different
        // fields is passed over.
        if (kind != kit::Field_Changed || m.win != dialog || m.value1 != m.value2) continue;
        for (Bar& b : bars)
            if (b.field == m.value1) {
                // WDialogGetTrackbar takes no dialog number and reads from the selected dialog,
                // and the preview and redraw of the last change may have selected something else.
                kit::WDialogSelect(dialog);
                kit::WDialogGetTrackbar(b.field, b.copy);
                // The model gets the whole number from the bar, held inside the bar's limits.
                // Recompute, preview and redraw then follow in that order, since each uses the
                // result of the one before or the state it set.
                b.value = std::clamp(static_cast<float>(b.copy), b.lowest, b.highest);
                recompute();
                preview();
                Model3D_Redraw();
            }
    }
    // WDialogUnload without a number acts on the selected dialog, so this one is selected first.
    kit::WDialogSelect(dialog);
    kit::WDialogUnload();
    kit::WMessageEnable(kit::Field_Changed, false);
}

// The light's distance has no bar and keeps the 12 that Model3D_Open gives it.
std::array<Bar, 2> Light_Bars() {
    Model3D_State_Type& s = Model3D_State();
    return {Bar{res::Light_Elevation, -89, 89, s.light_elevation_i, s.light_elevation},
            Bar{res::Light_Rotation, -180, 180, s.light_rotation_i, s.light_rotation}};
}

std::array<Bar, 3> View_Bars() {
    Model3D_State_Type& s = Model3D_State();
    // The order of the braces is that of Bar's fields: field, range, whole-number copy, value,
    // then the optional limits. The distance runs from 2 to 30, the same range that Model3D_Wheel
    // keeps.
    return {Bar{res::View_Rotation, -180, 180, s.view_rotation_i, s.view_rotation},
            Bar{res::View_Elevation, -89, 89, s.view_elevation_i, s.view_elevation, -89.9f, 89.9f},
            Bar{res::View_Distance, 2, 30, s.view_distance_i, s.view_distance}};
}

// The timer is stopped first so that no further tick is asked for, and the window number is set to
// 0 so that Model3D_Redraw does nothing from then on.
void Leave() {
    Model3D_State_Type& s = Model3D_State();
    kit::WMessageTimer(0, 1);
    kit::WindowCloseChild(s.window);
    s.window = 0;
    kit::WindowSelect(0);
    kit::IGrSelect(kit::Target_Window, 0);
    // The main plot's mode text was left alone while the model was open, so it tells which mode to
    // set again. An unknown text reports a fault, and the menu and plot are still refreshed.
    const std::string mode(halvane::text::Trimmed(Main_Plot().mode.value));
    if (mode == "multi") Set_Mode_Multi();
    else if (mode == "graph2dcontour" || mode == "graph_2dcontour") Set_Mode_Graph2DContour();
    else if (mode == "graph3d") Set_Mode_Graph3D();
    else if (mode == "graph3dsurf") Set_Mode_Graph3DSurf();
    else Plot_Fault("Fault: /pdrk_3dmodel/Model3D_Main/019");
    Update_Recent_Files_Menu();
    Plot_Redraw();
}

}  // namespace

// Does nothing without an open window, so the code that changes the model can call it freely.
void Model3D_Redraw() {
    const int w = Model3D_State().window;
    if (w != 0 && kit::Window_Is_Open(w)) kit::gl::Set_Painter(w, Paint);
}

// Forwards moves the eye one unit away, up to 30, and backwards one unit nearer, down to 2. The
// field of view does not depend on this distance, so the model really looks smaller or larger.
void Model3D_Wheel(bool forwards) {
    Model3D_State_Type& s = Model3D_State();
    s.view_distance = forwards ? std::min(30.0f, s.view_distance + 1) : std::max(2.0f, s.view_distance - 1);
    s.view_distance_i = static_cast<int>(s.view_distance);
    Model3D_View_From_Angles();
    Model3D_Redraw();
}

// A drag over the full width or height of the main plot's units turns the view by 180 degrees,
// half of it by 90. Moving towards larger x lowers the rotation. An axis of no extent is skipped,
// since its move would divide by zero.
void Model3D_Turn(float x, float y) {
    Model3D_State_Type& s = Model3D_State();
    const Main_Plot_Type& p = Main_Plot();
    if (p.xmax_win != p.xmin_win) s.view_rotation += (s.last_x - x) * 180 / (p.xmax_win - p.xmin_win);
    if (p.ymax_win != p.ymin_win) s.view_elevation += (s.last_y - y) * 180 / (p.ymax_win - p.ymin_win);
    // Each move is measured from the one before, so the last position has to be stored after both
    // differences are taken.
    s.last_x = x;
    s.last_y = y;
    while (s.view_rotation > 180) s.view_rotation -= 360;
    while (s.view_rotation < -180) s.view_rotation += 360;
    // The elevation stops just short of the poles. At 90 degrees the eye would stand straight
    // above the origin, where the rotation no longer changes its position.
    if (s.view_elevation >= 90) s.view_elevation = 89.9f;
    if (s.view_elevation <= -90) s.view_elevation = -89.9f;
    s.view_rotation_i = static_cast<int>(s.view_rotation);
    s.view_elevation_i = static_cast<int>(s.view_elevation);
    Model3D_View_From_Angles();
    Model3D_Redraw();
}

// Each tick turns the eye about the vertical axis by animation_step, whose sign gives the
// direction; elevation and distance stay as they are.
void Model3D_Animation_Step() {
    Model3D_State_Type& s = Model3D_State();
    float r = s.view_rotation + s.animation_step;
    if (r > 180) r = s.animation_step - 180;
    if (r < -180) r = s.animation_step + 180;
    s.view_rotation = r;
    s.view_rotation_i = static_cast<int>(r);
    Model3D_View_From_Angles();
    Model3D_Redraw();
}

std::string Model3D_W3d_Name(std::string_view chosen) {
    std::string name(halvane::text::Trimmed(chosen));
    const std::size_t file = name.find_last_of("/\\");
    const std::size_t dot = name.find_last_of('.');
    // A dot counts as the start of an extension only after the last slash or backslash.
    // "run/old.txt" becomes "run/old.w3d", while "a.b/model" has its dot in the folder and becomes
    // "a.b/model.w3d".
    if (dot != std::string::npos && (file == std::string::npos || dot > file)) return name.substr(0, dot + 1) + "w3d";
    return name + ".w3d";
}

void Model3D_Save_As_Notice() {
    kit::WMessageBox(kit::Box_OK, kit::Icon_Information, 1,
                     "This option is not working presently, please use the W3D option. ", "Information");
}

void Model3D_Save_W3D() {
    kit::WMessageBox(kit::Box_OK, kit::Icon_Information, 1,
                     "This option saves the image to the disk as a file with extension .w3d: the suite's own text "
                     "model file, documented with the kit. ",
                     "Information");
    Model3D_State_Type& s = Model3D_State();
    std::string name = s.w3d_name;
    kit::WSelectFile("3D model files|*.w3d|", kit::Save_Dialog, name, "Save 3D model file", 250);
    if (kit::Exit_State() != kit::Common_OK) return;
    // The name is kept as chosen, for the next use of the selector; the .w3d form is derived from
    // it each time it is needed. Cancel leaves the earlier name in place.
    s.w3d_name = name;
    if (kit::W3dSave(Model3D_W3d_Name(name)) != 0) {
        kit::Clear_Error();
        boxes::Error_Message("The 3D model file could not be written: " + Model3D_W3d_Name(name) + "\r" +
                             halvane::io::Write_Failure_Message(Model3D_W3d_Name(name)));
    }
}

void Model3D_Print() {
    // The tag decides how the output is chosen: a PostScript file named by the user on LINU and
    // MACO, the printer's own dialog on WIND. Cancel, a blank name or another tag returns before
    // the drawing target has been changed.
    const std::string_view tag = Start_Config().OS_Tag.trimmed();
    std::string name = "filename.ps";
    if (tag == "LINU" || tag == "MACO") {
        kit::IGrHardcopySelect(kit::Hardcopy_PostScript);
        kit::WHardcopyOptions(name);
        if (kit::Exit_State() != kit::Common_OK) return;
        if (halvane::text::Trimmed(name).empty()) return boxes::Error_Message("Incorrect Filename ");
        name = std::string(halvane::text::Trimmed(name));
    } else if (tag == "WIND") {
        kit::IGrHardcopySelect(kit::Hardcopy_Printer);
        kit::WHardcopyOptions();
        if (kit::Exit_State() != kit::Common_OK) return;
        name = kit::Hardcopy_File();
    } else {
        return boxes::Error_Message("Error detecting the Operating System");
    }
    // The copy is drawn in the kit's 2D calls over the main window's target, at the 3D window's size.
    const Model3D_State_Type& s = Model3D_State();
    int width = 800, height = 600;
    kit::gl::Size(s.window, width, height);
    // Old errors are cleared here so that the check after IGrHardcopyEnd speaks only for this
    // copy.
    kit::Clear_Error();
    kit::IGrSelect(kit::Target_Window, 0);
    kit::IGrHardcopy(name, width, height);
    kit::IGrArea(0, 0, 1, 1);
    kit::IGrUnits(0, 0, 1, 1);
    // The same light, eye and field of view as in Paint, so the copy shows the view now on the
    // screen.
    kit::W3dLight(s.light[0], s.light[1], s.light[2]);
    kit::W3dEye(s.eye[0], s.eye[1], s.eye[2]);
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    kit::W3dDrawFlat(s.render_method, Window_Background, s.edge_colour, aspect, Model3D_Field_Of_View(aspect));
    Draw_Program_Label();
    kit::IGrHardcopyEnd();
    if (kit::Info_Error() != kit::Err_None) {
        kit::Clear_Error();
        boxes::Error_Message("The 3D model could not be printed");
    }
    // Printing selected the main window and set units of 0 to 1; both are put back to those of the
    // model window, whether or not the copy succeeded.
    Select_Model_Window();
}

// Needs the light dialog loaded and the position already recomputed: it prints the stored
// coordinates, while the drawing is made from the angles.
void Model3D_Light_Preview() {
    Model3D_State_Type& s = Model3D_State();
    kit::WDialogSelect(res::Dialog_Light);
    kit::WDialogPutString(res::Light_X, F8_2(s.light[0]));
    kit::WDialogPutString(res::Light_Y, F8_2(s.light[1]));
    kit::WDialogPutString(res::Light_Z, F8_2(s.light[2]));
    Preview(res::Light_Picture, 100 + 256 * 162 + 65536 * 80, 220 + 256 * 220 + 65536 * 220, s.light_rotation,
            s.light_elevation, s.light_picture);
}

void Model3D_View_Preview() {
    Model3D_State_Type& s = Model3D_State();
    kit::WDialogSelect(res::Dialog_Observer);
    kit::WDialogPutString(res::Eye_X, F8_2(s.eye[0]));
    kit::WDialogPutString(res::Eye_Y, F8_2(s.eye[1]));
    kit::WDialogPutString(res::Eye_Z, F8_2(s.eye[2]));
    kit::WindowSelect(s.window);
    // Parts 3 and 4 belong to the status bar that Model3D_Open divides, so the model window is
    // selected before they are written.
    kit::WindowOutStatusBar(3, " Rotation : " + F8_2(s.view_rotation));
    kit::WindowOutStatusBar(4, " Elevation : " + F8_2(s.view_elevation));
    Preview(res::View_Picture, 194 + 256 * 162 + 65536 * 156, 255 + 256 * 50 + 65536 * 50, s.view_rotation,
            s.view_elevation, s.view_picture);
}

void Open_Model3D_Light_Dialog() {
    auto bars = Light_Bars();
    Open_Control_Dialog(res::Dialog_Light, bars, Model3D_Light_From_Angles, Model3D_Light_Preview);
}

void Model3D_Light_Dialog() {
    Open_Model3D_Light_Dialog();
    // The bars are made a second time because the open half keeps its own array; both refer to the
    // same state, so nothing is lost between them.
    auto bars = Light_Bars();
    Run_Control_Dialog(res::Dialog_Light, bars, Model3D_Light_From_Angles, Model3D_Light_Preview);
}

void Open_Model3D_View_Dialog() {
    auto bars = View_Bars();
    Open_Control_Dialog(res::Dialog_Observer, bars, Model3D_View_From_Angles, Model3D_View_Preview);
}

void Model3D_View_Dialog() {
    Open_Model3D_View_Dialog();
    auto bars = View_Bars();
    Run_Control_Dialog(res::Dialog_Observer, bars, Model3D_View_From_Angles, Model3D_View_Preview);
}

void Load_Model3D_Scale_Dialog() {
    const Model3D_State_Type& s = Model3D_State();
    Register_Resources();
    kit::WDialogLoad(res::Dialog_Scale);
    kit::WDialogPutReal(res::Scale_X, s.sx, "(F4.2)");
    kit::WDialogPutReal(res::Scale_Y, s.sy, "(F4.2)");
    kit::WDialogPutReal(res::Scale_Z, s.sz, "(F4.2)");
}

void Model3D_Scale_Dialog() {
    const Model3D_State_Type& s = Model3D_State();
    Load_Model3D_Scale_Dialog();
    kit::WDialogShow(-1, -1, 0, kit::Modal);
    if (kit::Exit_State() == kit::Common_OK) {
        // The present factors are the starting values, and the three fields are read before the
        // error is looked at once. A single unreadable field therefore rejects all three, and the
        // dialog is unloaded in every case.
        float v[3] = {s.sx, s.sy, s.sz};
        kit::WDialogGetReal(res::Scale_X, v[0]);
        kit::WDialogGetReal(res::Scale_Y, v[1]);
        kit::WDialogGetReal(res::Scale_Z, v[2]);
        const bool read = kit::Info_Error() == kit::Err_None;
        kit::Clear_Error();
        if (!read) boxes::Error_Message("Invalid value. Try again.");
        else Model3D_Set_Scale(v[0], v[1], v[2]);
    }
    kit::WDialogUnload(res::Dialog_Scale);
}

bool Model3D_Set_Scale(float x, float y, float z) {
    // All three are tested before any is stored, so a bad one leaves the model whole. The test is
    // written as a negation so that a NaN, for which both comparisons are false, is refused too.
    for (float f : {x, y, z})
        if (!(f >= 0.2f && f <= 5.0f)) {
            boxes::Error_Message("Invalid value. Try again.");
            return false;
        }
    Model3D_State_Type& s = Model3D_State();
    s.sx = x, s.sy = y, s.sz = z;
    // The factors act only through Model3D_Size during a build: an x factor of 2 makes the axis 6
    // long instead of 3. The build also renews fit_radius, so the field of view follows the new
    // size.
    Model3D_Build();
    Model3D_Redraw();
    return true;
}

// The numbers describe the model last built; nothing is rebuilt for them.
void Load_Model3D_Info_Dialog() {
    Register_Resources();
    kit::WDialogLoad(res::Dialog_Model_Info);
    kit::WDialogPutInteger(res::Info_Vertices, kit::W3d_Vertex_Count());
    kit::WDialogPutInteger(res::Info_Facets, kit::W3d_Facet_Count());
    kit::WDialogPutInteger(res::Info_Max_Vertices, kit::W3d_Current().max_vertices);
    kit::WDialogPutInteger(res::Info_Max_Facets, kit::W3d_Current().max_facets);
}

void Model3D_Info_Dialog() {
    Load_Model3D_Info_Dialog();
    kit::WDialogShow(-1, -1, 0, kit::Modal);
    kit::WDialogUnload(res::Dialog_Model_Info);
}

void Model3D_About_Dialog() {
    const Start_Config_Type& c = Start_Config();
    Register_Resources();
    kit::WDialogLoad(res::Dialog_About);
    kit::WDialogPutString(res::About_Name, c.Program_Name.value);
    kit::WDialogPutString(res::About_Version, c.Version_Text.value + c.Date_Text.value);
    kit::WDialogShow(-1, -1, 0, kit::Modal);
    kit::WDialogUnload(res::Dialog_About);
}

void Model3D_Command(int command, bool& leave) {
    Model3D_State_Type& s = Model3D_State();
    leave = false;
    // The render commands are looked up in their table first, because the position found is itself
    // the method to set.
    for (int m = 0; m < 6; ++m)
        if (command == res::Cmd_M3_Render[m]) {
            Set_Render_Method(m);
            return Model3D_Redraw();
        }
    switch (command) {
    case res::Cmd_M3_Save_As: return Model3D_Save_As_Notice();
    case res::Cmd_M3_Save_W3D: return Model3D_Save_W3D();
    case res::Cmd_M3_Print: return Model3D_Print();
    case res::Cmd_M3_Exit: leave = true; return;
    case res::Cmd_M3_Light: return Model3D_Light_Dialog();
    case res::Cmd_M3_View: return Model3D_View_Dialog();
    case res::Cmd_M3_Scale: return Model3D_Scale_Dialog();
    case res::Cmd_M3_LowPass:
        // The filter works in place on the shared grid, so each use smooths the result of the
        // last. The vertices are copies made by the build, which therefore has to follow before
        // the redraw.
        Model3D_LowPass();
        Model3D_Build();
        return Model3D_Redraw();
    case res::Cmd_M3_Model_Colour: return Choose_Colour(s.model_colour);
    case res::Cmd_M3_Edge_Colour: return Choose_Colour(s.edge_colour);
    case res::Cmd_M3_High: return Play(5);
    case res::Cmd_M3_Medium: return Play(2);
    case res::Cmd_M3_Low: return Play(1);
    // Only the sign changes, through the absolute value, so choosing the same direction twice does
    // not turn it round. The timer is not touched: a model at rest stays at rest.
    case res::Cmd_M3_Clockwise: s.animation_step = std::abs(s.animation_step); return;
    case res::Cmd_M3_Anti_Clockwise: s.animation_step = -std::abs(s.animation_step); return;
    case res::Cmd_M3_Stop: return kit::WMessageTimer(0, 1);
    case res::Cmd_M3_Web_Site: {
        // The browser setting into its words, the address one more; the browser runs on its own.
        std::vector<std::string> argv = kit::Split_Command_Words(Start_Config().Browser.trimmed());
        if (argv.empty()) return boxes::Error_Message("No browser is set");
        // The address is added after the splitting, so it stays one word whatever it contains.
        argv.emplace_back(Start_Config().Web_Site.trimmed());
        kit::IOsCommand(argv);
        if (kit::Info_Error() != kit::Err_None) {
            kit::Clear_Error();
            boxes::Error_Message("The browser could not be started: " + argv.front());
        }
        return;
    }
    case res::Cmd_M3_Info: return Model3D_Info_Dialog();
    case res::Cmd_M3_About: return Model3D_About_Dialog();
    default: return;
    }
}

void Model3D_Message(int kind, const kit::Message& m, bool& leave) {
    Model3D_State_Type& s = Model3D_State();
    leave = false;
    // Timer and menu messages are handled before the window is compared, so they count whichever
    // window they name. A tick of a timer other than 1 is dropped.
    if (kind == kit::Timer_Expired) {
        if (m.value1 == 1) Model3D_Animation_Step();
        return;
    }
    // The menu is the 3D window's while it is open; the main window's close ends it too.
    if (kind == kit::Menu_Select) return Model3D_Command(m.value1, leave);
    if (kind == kit::Close_Request && m.win == 0) {
        leave = true;
        return;
    }
    if (m.win != s.window) return;
    switch (kind) {
    case kit::Resize:
    case kit::Expose: return Model3D_Redraw();
    case kit::Mouse_Button_Down:
        if (m.button == kit::Wheel_Forwards || m.button == kit::Wheel_Backwards) {
            Model3D_Wheel(m.button == kit::Wheel_Forwards);
        } else if (m.button == 1) {
            // Button releases are asked for only during a drag. The press position is stored so
            // that the first move turns the model by its distance from there and not from an older
            // drag.
            kit::WMessageEnable(kit::Mouse_Button_Up, true);
            s.last_x = m.gx, s.last_y = m.gy;
            s.dragging = true;
        }
        return;
    case kit::Mouse_Button_Up:
        kit::WMessageEnable(kit::Mouse_Button_Up, false);
        s.dragging = false;
        return;
    case kit::Mouse_Move:
        if (s.dragging) Model3D_Turn(m.gx, m.gy);
        return;
    case kit::Close_Request: leave = true; return;
    default: return;
    }
}

bool Model3D_Open() {
    Register_Resources();
    Model3D_State_Type& s = Model3D_State();
    const Start_Config_Type& c = Start_Config();
    const std::string title = std::string(c.Program_Name.trimmed()) + " " + std::string(c.Version_Text.trimmed());
    kit::Window_Options o;
    o.width = 800;
    o.height = 600;
    o.menu = res::Menu_Model3D;
    o.title = title;
    s.window = kit::WindowOpenChild(o, kit::Child_OpenGL);
    // On failure the window number is 0 and no mouse messages have been enabled, so there is
    // nothing for Model3D_Close to undo, and Model3D_Main returns without calling it.
    if (s.window == 0) {
        boxes::Error_Message("The 3D model window could not be opened");
        return false;
    }
    kit::WindowSelect(s.window);
    const int widths[] = {4500, 1500, 1500, 1500, 0};
    kit::WindowStatusBarParts(widths);
    kit::WindowOutStatusBar(5, "Model 3D");
    kit::WMenuSetState(res::Cmd_M3_Hidden_Lines, kit::Item_Enabled, 0);
    kit::WMenuSetState(res::Cmd_M3_Phong, kit::Item_Enabled, 0);
    Select_Model_Window();
    Set_Render_Method(4);
    // The state outlives the window, so angles, distances and factors are reset at each opening.
    // The colours, the animation step and the .w3d name are not, and carry over from the last use.
    s.light_elevation = 45, s.light_rotation = 0, s.light_distance = 12;
    s.view_elevation = 22.5f, s.view_rotation = -45, s.view_distance = 20;
    s.sx = s.sy = s.sz = 1;
    s.view_rotation_i = -45, s.view_elevation_i = 22, s.view_distance_i = 20;
    s.light_elevation_i = 45, s.light_rotation_i = 0;
    Model3D_Light_From_Angles();
    Model3D_View_From_Angles();
    // The grid is smoothed once before the first build, so the opening view already shows filtered
    // intensities. The order filter, build, redraw matters, as each step works on the result of
    // the one before.
    Model3D_LowPass();
    Model3D_Build();
    Model3D_Redraw();
    kit::WMessageEnable(kit::Mouse_Button_Down, true);
    kit::WMessageEnable(kit::Mouse_Move, true);
    return true;
}

void Model3D_Close() {
    kit::WMessageEnable(kit::Mouse_Button_Down, false);
    kit::WMessageEnable(kit::Mouse_Move, false);
    // The window can be left in the middle of a drag, when releases are still enabled, so they are
    // turned off here as well.
    kit::WMessageEnable(kit::Mouse_Button_Up, false);
    Leave();
}

void Model3D_Main() {
    if (!Model3D_Open()) return;
    for (;;) {
        // Repeated before every message, because a command may have left another window or target
        // selected, and mouse positions must come in the units set here.
        Select_Model_Window();
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        bool leave = false;
        Model3D_Message(kind, m, leave);
        if (leave) break;
    }
    Model3D_Close();
}

}  // namespace bremtok::pendrake
