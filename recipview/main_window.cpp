// Latview's main program and loop.
#include "recipview/main_window.h"

#include <array>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/fitting/message_boxes.h"
#include "recipview/commands.h"
#include "recipview/intensity_map.h"
#include "recipview/modeless_events.h"
#include "recipview/latview_state.h"
#include "recipview/plane_view.h"
#include "recipview/settings.h"
#include "recipview/space_view.h"
#include "recipview/view_mouse.h"
#include "resources/latview/dialogs_3.h"
#include "resources/latview/menu_30001.h"

namespace bremtok::latview {

namespace {

namespace res = resources::latview;
namespace text = halvane::text;

// Runs the program from start to end and turns kit messages into actions. Latview_Main reads the
// settings and the command line, opens the window and stays in the loop until Serve_Message
// returns false, then writes the settings and closes the kit. The mouse and repaint handlers
// choose their action by the Mode_2D and Mode_3D flags of View(): the plane view picks nodes and
// is redrawn, the space view is dragged and repainted from a bitmap, and with neither flag set the
// title page is drawn. The Show functions fill the status fields whose labels Open_Main_Window
// writes.
constexpr int Status_Widths[] = {900, 5000, 720, 850, 290, 600, 0};
// The values (the second, fourth and sixth fields) sunken beside their plain labels.
constexpr int Status_Styles[] = {kit::Status_Flat, kit::Status_Sunken, kit::Status_Flat, kit::Status_Sunken,
                                 kit::Status_Flat, kit::Status_Sunken, kit::Status_Flat};

// The first node whose plot position lies within 5 units of the mouse in x and in y.
void Pick(float gx, float gy)
{
    const Visualiser_Model& m = Model();
    const Drawing_State& d = Drawing();
    View_State& v = View();
    // Cleared first, so a press that hits no node leaves 0 0 0.
    v.Picked_HKL = {0, 0, 0};
    for (std::size_t j = 0; j < m.Plane_Coordinates.size() && j < m.Plane_Points.Ref.size(); ++j) {
        // The coordinates are scaled to plot units before the comparison: with a scale of 100, a
        // node at x = 0.2 lies at 20 and is hit from 15 to 25.
        const float x = m.Plane_Coordinates[j][0] * d.Plot_Scale, y = m.Plane_Coordinates[j][1] * d.Plot_Scale;
        if (std::abs(x - gx) > 5.0f || std::abs(y - gy) > 5.0f) continue;
        v.Picked_HKL = m.Plane_Points.Ref[j].Hkl;
        // Along a*, b* or c* the index in the viewing direction comes from the layer drawn, not
        // from the node. With direction 3 and layer 2, the node (1,-1,0) is picked as (1,-1,2). A
        // zone-axis view keeps the node's own indices.
        if (d.View_Direction >= 1 && d.View_Direction <= 3)
            v.Picked_HKL[static_cast<std::size_t>(d.View_Direction - 1)] =
                m.Layer_Index[static_cast<std::size_t>(d.View_Direction - 1)];
        return;
    }
}

void Start_Drag(const kit::Message& message)
{
    View_State& v = View();
    // Button-up messages are wanted only during a drag; Button_Up switches them off again.
    kit::WMessageEnable(kit::Mouse_Button_Up, true);
    v.Dragging = true;
    v.Press_Point = {message.gx, message.gy};
    v.Press_Pixel = {message.x, message.y};
}

void Button_Down(const kit::Message& message)
{
    const View_State& v = View();
    if (message.button == 1) {  // the kit's buttons: 1 left, 2 right
        if (v.Mode_3D) Start_Drag(message);
        if (v.Mode_2D) {
            if (message.win == Drawing().Map_Window) Start_Drag(message);
            Pick(message.gx, message.gy);
        }
    } else if (message.button == 2) {
        if (v.Mode_3D) Start_Drag(message);
        // The right button does not pick: the map is drawn about Picked_HKL as it stands.
        if (v.Mode_2D) Show_Intensity_Map(v.Picked_HKL);
    }
}

void Button_Up(const kit::Message& message)
{
    View_State& v = View();
    // The same places where Start_Drag can begin; a release elsewhere leaves the drag state alone.
    if (v.Mode_3D || (v.Mode_2D && message.win == Drawing().Map_Window)) {
        kit::WMessageEnable(kit::Mouse_Button_Up, false);
        v.Dragging = false;
    }
}

void Repaint(bool resized)
{
    kit::IGrSelect(kit::Target_Window, 0);
    const View_State& v = View();
    if (v.Mode_2D) {
        Set_Plane_Units();
        Draw_Plane_View();
    } else if (v.Mode_3D) {
        Drawing_State& d = Drawing();
        // A plain expose only copies the bitmap back. After a resize the bitmap has the old size,
        // so the scale is refitted, the bitmap replaced and the view drawn anew before the copy
        // below.
        if (resized && d.View_Bitmap != 0) {
            // Fitted again to the new size (a tool bar's row shown after the fit is one).
            Refit_Plot_Scale();
            kit::WBitmapDestroy(d.View_Bitmap);
            d.View_Bitmap = kit::WBitmapCreate(kit::Window_Width(0), kit::Window_Height(0));
            Draw_Space_View();
        }
        if (d.View_Bitmap != 0) kit::WBitmapPut(d.View_Bitmap, 0);
    } else {
        Draw_Splash();
    }
}

void End_Messages()
{
    kit::WMessageEnable(kit::Mouse_Move, false);
    kit::WMessageEnable(kit::Field_Changed, false);
}

}  // namespace

void Open_Main_Window()
{
    // Menus and dialogs are registered before the window is opened, since its options already name
    // the main menu.
    kit::Register_Menus(res::Menus);
    kit::Register_Dialogs(res::Dialogs);
    kit::Register_Dialogs(res::Dialogs_3);
    kit::Window_Options options;
    options.title = "Latview Program";
    options.menu = res::Menu_Main;
    options.width = 800;
    options.height = 640;
    kit::WindowOpen(options);
    kit::WMenuToolbar(res::Tool_Bar_30101);
    kit::WindowStatusBarParts(Status_Widths, Status_Styles);
    kit::WindowOutStatusBar(1, "Cell Parameters:");
    kit::WindowOutStatusBar(3, "Space group:");
    kit::WindowOutStatusBar(5, "HKL:");
    // -1 stands for no map window.
    Drawing().Map_Window = -1;
}

bool Serve_Message(int kind, const kit::Message& message)
{
    switch (kind) {
    case kit::Menu_Select:
        Dispatch_Command(message.value1);
        // A command ends the program by setting Exit_Requested to 1, which is seen only once the
        // command has returned.
        if (View().Exit_Requested == 1) {
            End_Messages();
            return false;
        }
        return true;
    case kit::Push_Button: Handle_Dialog_Button(message); return true;
    case kit::Field_Changed: Handle_Field_Change(message); return true;
    case kit::Mouse_Button_Down: Button_Down(message); return true;
    case kit::Mouse_Button_Up: Button_Up(message); return true;
    case kit::Mouse_Move: Handle_Mouse_Move(message); return true;
    case kit::Timer_Expired: Serve_Drag_Timer(message); return true;
    case kit::Expose: Repaint(false); return true;
    case kit::Resize: Repaint(true); return true;
    case kit::Close_Request:
        // The order matters: modeless dialogs, the map and the information window each need their
        // own closing steps, so they are tried before the general case of a child window. Only a
        // request for window 0, the main one, ends the loop.
        if (Close_Modeless_Dialog(message)) return true;
        if (message.win == Drawing().Map_Window && message.win > 0) {
            kit::WindowCloseChild(message.win);
            // The handle is dropped with the window, so later messages are not matched against a
            // closed one.
            Drawing().Map_Window = -1;
            return true;
        }
        if (halvane::message_boxes::Info_Window_Open() && message.win == halvane::message_boxes::Info_Window_Handle()) {
            halvane::message_boxes::Close_Info_Window();
            return true;
        }
        if (message.win != 0) {
            // Editor windows are the user's: their close box closes only them.
            kit::WindowCloseChild(message.win);
            return true;
        }
        End_Messages();
        return false;
    default: return true;
    }
}

void Begin_Message_Loop()
{
    // Set here because Reset_Program_State keeps this field; a value of 1 left standing would end
    // the loop after the first menu command.
    View().Exit_Requested = 0;
    Reset_Program_State();
    kit::WMessageEnable(kit::Mouse_Move, true);
    kit::WMessageEnable(kit::Field_Changed, true);
    kit::WMessageEnable(kit::Mouse_Button_Down, true);
    kit::IGrSelect(kit::Target_Window, 0);
    Reset_Graphics_Area();
    Draw_Splash();
    // List Reflections has no action: it stands greyed for good.
    for (int command : {res::Cmd_Close, res::Cmd_Print, res::Cmd_View_2D, res::Cmd_View_3D, res::Cmd_List_Reflections})
        kit::WMenuSetState(command, kit::Item_Enabled, 0);
    for (int command : res::File_Commands) kit::WMenuSetState(command, kit::Item_Enabled, 0);
}

void Run_Message_Loop()
{
    Begin_Message_Loop();
    for (;;) {
        int kind = 0;
        kit::Message message;
        kit::WMessage(kind, message);
        if (!Serve_Message(kind, message)) return;
    }
}

void Latview_Main(int argc, char** argv)
{
    kit::WInitialise(argc, argv);
    Read_Settings();
    Read_Command_Line();
    Open_Main_Window();
    // The settings are read before the window exists, so their notes wait until it is open.
    if (const std::string said = Settings_Notes(); !said.empty()) halvane::message_boxes::Warning_Message(said);
    Run_Message_Loop();
    Write_Settings();
    kit::WindowClose();
}

void Show_Cell_Status(const halvane::cells::Cell_Type& cell)
{
    const auto& l = cell.Cell_Lengths;
    const auto& a = cell.Cell_Angles;
    Run().Status_Cell_Text = halvane::io::Format("(3f12.4,3f8.2)", {l[0], l[1], l[2], a[0], a[1], a[2]});
    kit::WindowOutStatusBar(2, text::Trimmed(Run().Status_Cell_Text));
}

void Show_Space_Group_Status(const halvane::symmetry::Space_Group_Type& group)
{
    kit::IGrSelect(kit::Target_Window, 0);
    std::string symbol(text::Trimmed(text::Adjust_Left(group.HM_Symbol.str())));
    // The Hall symbol stands in for a blank Hermann-Mauguin symbol, and Unknown for both blank;
    // the field takes at most 20 characters.
    if (symbol.empty()) symbol = std::string(text::Trimmed(text::Adjust_Left(group.Hall_Symbol.str())));
    if (symbol.empty()) symbol = "Unknown";
    Run().Status_Group_Text = symbol.substr(0, 20);
    kit::WindowOutStatusBar(4, Run().Status_Group_Text);
}

void Show_HKL_Status(int h, int k, int l)
{
    std::string joined;
    for (int index : {h, k, l}) {
        if (!joined.empty()) joined += "  ";
        // Each index is formatted five wide and then stripped, so 1, -2 and 10 give "1  -2  10"
        // with two blanks between them.
        joined += std::string(text::Trimmed(text::Adjust_Left(halvane::io::Format("(i5)", {index}))));
    }
    Run().Status_HKL_Text = joined.substr(0, 20);
    kit::WindowOutStatusBar(6, Run().Status_HKL_Text);
}

void Show_About_Box()
{
    kit::WDialogLoad(res::Dialog_About);
    // The fields are filled between loading and showing, since the dialog is shown modal.
    kit::WDialogPutString(res::About_Version, "02.00");
    kit::WDialogPutString(res::About_Date, "June - 2013");
    kit::WDialogPutString(res::About_Credit, "The Bremtok developers");
    kit::WDialogShow(-1, -1, 0, kit::Modal);
}

}  // namespace bremtok::latview
