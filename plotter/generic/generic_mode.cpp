// The generic graphs window: reset, start screen, the loop and the dispatch of its commands.
#include "plotter/generic/generic_mode.h"

#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/core/preferences_dialog.h"
#include "plotter/core/start_config.h"
#include "plotter/generic/gdf_reader.h"
#include "plotter/generic/generic_drawing.h"
#include "plotter/generic/generic_export.h"
#include "plotter/generic/generic_state.h"
#include "plotter/generic/seq_reader.h"
#include "plotter/plot/plot_preferences.h"
#include "resources/pendrake/generic_dialogs.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;
namespace boxes = halvane::message_boxes;

namespace {

// Runs the generic graphics window as a mode with its own message loop. Entering it registers the
// resources, opens the child window and resets the shared state; after that each kit message
// passes through one handler, whose false ends the loop. Commands report through a status: 0 for
// done, 1 for refused or cancelled, -1 for leaving the mode. Opening and reloading repaint only on
// 0, so a failed read leaves the picture alone. The readers fill the shared state, and the redraw
// picks the drawing from the plot kind stored there.
constexpr const char* Incompatible = "Incompatible format for Graphics representation!";

// The four characters from the last "." of the name, lower case.
std::string Extension_Of(std::string_view name)
{
    const std::string trimmed(text::Trimmed(name));
    const std::size_t dot = trimmed.find_last_of('.');
    // At most four characters are kept, dot included: "DATA.GDF" gives ".gdf", and so does
    // "data.gdfx". A name without a dot gives an empty text, which no reader matches.
    return dot == std::string::npos ? std::string() : halvane::strings::L_Case(trimmed.substr(dot, 4));
}

// The window's graphics: units 0..1 over all of it.
void Select_Window()
{
    kit::WindowSelect(Generic().WindowHandle);
    kit::IGrSelect(kit::Target_Window, Generic().WindowHandle);
    kit::IGrArea(0, 0, 1, 1);
    kit::IGrUnits(0, 0, 1, 1);
}

// Close (menu item and button) only while a file is shown.
void Repaint()
{
    // Selected first, since both the menu state and the drawing below are meant for this window.
    Select_Window();
    kit::WMenuSetState(res::Cmd_Generic_Close, kit::Item_Enabled, Generic().CurveCount >= 1 ? 1 : 0);
    if (Generic().CurveCount < 1) Draw_Generic_Welcome();
    else Redraw_Generic_Graph();
}

// A command of the mode's menu or tool bar.
bool Generic_Command(int command)
{
    // The test for a positive command keeps 0 from matching an item that carries no command of its
    // own.
    for (const kit::Menu_Item_Template& item : res::Menu_30004_Items)
        if (item.command == command && command > 0) return true;
    for (const kit::Tool_Item_Template& item : res::Toolbar_30108_Items)
        if (item.command == command && command > 0) return true;
    return false;
}

constexpr std::string_view Main_Waits =
    "The generic graphics window is open: the main window's commands wait until it is left "
    "by its Exit command or its close box";

}  // namespace

void Register_Generic_Resources()
{
    // Has to run before the window is opened, because its options name one of these menus.
    kit::Register_Menus(res::Generic_Menus);
    kit::Register_Dialogs(res::Generic_Dialogs);
}

void Draw_Generic_Welcome()
{
    const Start_Config_Type& c = Start_Config();
    kit::IGrArea(0, 0, 1, 1);
    kit::IGrUnits(0, 0, 1, 1);
    kit::IGrAreaClear();
    kit::IGrColour("Blue");
    kit::IGrCharJustify('C');
    // The kit's font types: 1 bold, 3 bold italic, back to 0 at the end.
    kit::WGrTextFont(Font_Family(1), 0.07f, kit::Font_Bold);
    kit::IGrCharOut(0.5f, 0.6f, c.Program_Name.trimmed());
    kit::WGrTextFont(Font_Family(1), 0.04f, kit::Font_Bold | kit::Font_Italic);
    kit::IGrCharOut(0.5f, 0.5f, "Generic Graphics Mode");
    kit::WGrTextFont(Font_Family(1), 0.03f, kit::Font_Bold);
    kit::IGrCharOut(0.5f, 0.2f, std::string(c.Version_Text.trimmed()) + "  " + std::string(c.Date_Text.trimmed()));
    kit::WGrTextFont(Font_Family(1), 0.03f, 0);
    kit::IGrCharJustify('L');
}

void Redraw_Generic_Graph()
{
    // Kinds are compared as five lower-case letters, the length the .gdf reader cuts them to:
    // "Histogram" is stored as "histo". Any other kind draws nothing.
    const auto& kind = Generic().PlotKind;
    if (kind == "polyl" || kind == "scatt") Plot_XY_Graph();
    else if (kind == "histo") Plot_Histogram();
    else if (kind == "polar") Plot_Polar_Graph();
    else if (kind == "piech") Plot_Pie_Chart();
}

void Print_Generic_Graph()
{
    kit::IGrHardcopySelect(kit::Hardcopy_Printer);
    kit::WHardcopyOptions();
    // Cancelling the printer options ends the command before a hard copy is begun.
    if (kit::Exit_State() != kit::Common_OK) return;
    kit::IGrHardcopyOptions(kit::Hardcopy_Orientation, kit::Orientation_Landscape);
    // Cleared after the options dialog, so that the check at the end sees only errors of the
    // printing itself.
    kit::Clear_Error();
    Select_Window();
    kit::IGrHardcopy();
    // The graph is drawn again while the hard copy is open; that redraw is what gets printed.
    Redraw_Generic_Graph();
    kit::IGrHardcopyEnd();
    if (kit::Info_Error() != kit::Err_None) {
        kit::Clear_Error();
        boxes::Error_Message("The plot could not be printed");
    }
}

void Read_Generic_By_Extension(const std::string& file, bool read_file, int& status)
{
    const std::string ext = Extension_Of(file);
    // read_file matters only to the .seq reader; a .gdf file is read anew on each call. The reader
    // called sets the status.
    if (ext == ".gdf") return Read_Generic_Data_File(file, status);
    if (ext == ".seq") return Read_Sequential_Summary(file, read_file, status);
    boxes::Error_Message(Incompatible);
    // A status of 1 keeps the caller from repainting for a file that was not read.
    status = 1;
}

void Open_Generic_File(int& status)
{
    status = 0;
    std::string name;
    kit::IOsDirName(name);
    name = std::string(text::Trimmed(name)) + kit::Path_Separator() + ".gdf";
    // Several files chosen together are said, not cut to the first: the window shows one graph.
    kit::WSelectFile("Generic Data Files|*.gdf;*.seq|", kit::Load_Dialog | kit::Multi_File, name, "Generic Data Files");
    if (kit::Exit_State() != kit::Common_OK) {
        status = 1;
        return;
    }
    // A null inside the name means several files were chosen. The part before the first null is
    // dropped and the rest listed with blanks: "dir", "a.gdf" and "b.gdf" joined by nulls are
    // shown as "a.gdf b.gdf".
    if (const std::size_t first = name.find('\0'); first != std::string::npos) {
        std::string names = name.substr(first + 1);
        std::replace(names.begin(), names.end(), '\0', ' ');
        boxes::Error_Message("Trying to select more than one file!\rThe generic graphics window shows one file at a time: " + names);
        status = 1;
        return;
    }
    // Stored before the reading, so that Reload can try the same .gdf file again after a failed
    // read, for instance once it has been corrected.
    Generic().CurrentFile = name;
    Read_Generic_By_Extension(std::string(text::Trimmed(name)), true, status);
}

void Generic_Preferences()
{
    // Not redrawn: the next repaint or command shows what was applied.
    Preferences_Dialog();
    // The dialog may have left another window current, so later drawing is pointed back at this
    // one.
    Select_Window();
}

void Generic_Menu_Command(int command, int& status)
{
    status = 0;
    Generic_Graph_State& g = Generic();
    switch (command) {
    case res::Cmd_Generic_Open:
        Open_Generic_File(status);
        if (status == 0) Repaint();
        break;
    case res::Cmd_Generic_Reload:
        // Without a current file Reload acts as Open.
        if (g.CurrentFile.trimmed().empty()) Open_Generic_File(status);
        else Read_Generic_By_Extension(std::string(g.CurrentFile.trimmed()), false, status);
        if (status == 0) Repaint();
        break;
    case res::Cmd_Generic_Close:
        Free_Generic_Tables();
        Reset_Generic_State();
        Repaint();
        break;
    case res::Cmd_Generic_Print: Print_Generic_Graph(); break;
    case res::Cmd_Generic_Export_PS: Export_Generic_Graph("ps"); break;
    case res::Cmd_Generic_Export_EMF: Export_Generic_Graph("emf"); break;
    case res::Cmd_Generic_Exit:
        Free_Generic_Tables();
        kit::WindowCloseChild(g.WindowHandle);
        // The message handler turns -1 into false, which ends the mode's loop.
        status = -1;
        break;
    case res::Cmd_Generic_Preferences: Generic_Preferences(); break;
    default: break;
    }
}

bool Enter_Generic_Mode(std::optional<bool> open_now)
{
    Register_Generic_Resources();
    kit::Window_Options o;
    o.width = 1000;
    o.height = 600;
    o.menu = res::Menu_Generic;
    o.title = "Generic Graphics on Pendrake";
    Generic_Graph_State& g = Generic();
    g.WindowHandle = kit::WindowOpenChild(o, kit::Child_Graphics);
    // A handle of 0 means no window, and the false returned keeps the loop from starting.
    if (g.WindowHandle == 0) {
        boxes::Error_Message("The generic graphics window could not be opened");
        return false;
    }
    // The tool bar is attached after the window is selected, so that it goes to this window and
    // not to the main one.
    Select_Window();
    kit::WMenuToolbar(res::Toolbar_30108_Items);
    Reset_Generic_State();
    kit::WMenuSetState(res::Cmd_Generic_Close, kit::Item_Enabled, 0);
    // No value shows the start screen, true goes straight to the file selector, and false leaves
    // the drawing to later messages. A cancelled selector does not end the mode.
    if (!open_now) {
        Draw_Generic_Welcome();
    } else if (*open_now) {
        int status = 0;
        Open_Generic_File(status);
        if (status == 0) Repaint();
    }
    return true;
}

bool Generic_Mode_Message(int kind, const kit::Message& m)
{
    Generic_Graph_State& g = Generic();
    // A command from another window is refused only when the mode's own menu and tool bar lack it;
    // one they hold is served whichever window reports it.
    if (kind == kit::Menu_Select && m.win != g.WindowHandle && !Generic_Command(m.value1)) {
        // The main window's command would be lost in silence: the mode's loop serves this window only.
        boxes::Error_Message(Main_Waits);
        return true;
    }
    if (kind == kit::Menu_Select) {
        int status = 0;
        Generic_Menu_Command(m.value1, status);
        // Only -1 leaves the mode; a cancelled selector or a refused file returns 1 and the loop
        // goes on.
        return status != -1;
    }
    // Resize and expose messages of other windows are passed over without a repaint.
    if ((kind == kit::Resize || kind == kit::Expose) && m.win == g.WindowHandle) {
        Repaint();
    } else if (kind == kit::Close_Request && (m.win == g.WindowHandle || m.win == 0)) {
        // The main window's close ends the mode too, so its own loop can serve it.
        kit::WindowCloseChild(g.WindowHandle);
        return false;
    }
    return true;
}

void Generic_Graphs_Main(std::optional<bool> open_now)
{
    if (!Enter_Generic_Mode(open_now)) return;
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        // Messages are taken here for as long as the mode lasts, so the caller gets control back
        // only when the handler returns false.
        if (!Generic_Mode_Message(kind, m)) return;
    }
}

}  // namespace bremtok::pendrake
