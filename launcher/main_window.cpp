// The launcher's main program, window and message loop.
#include "launcher/main_window.h"

#include <ctime>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/fitting/message_boxes.h"
#include "launcher/commands.h"
#include "launcher/editor_window.h"
#include "launcher/refinement_run.h"
#include "launcher/runner.h"
#include "launcher/selection.h"
#include "launcher/settings.h"
#include "launcher/starts.h"
#include "resources/tvk/dialogs.h"
#include "resources/tvk/menu_30001.h"
#include "resources/tvk/toolbar_30101.h"

namespace bremtok::launcher {

namespace text = halvane::text;
namespace res = resources::tvk;

// Runs the launcher from start to end around one Launcher_State, made on the first call here and
// handed by reference to the other functions. Launcher_Main loads the settings, turns the
// arguments into a working directory and current file, opens the window and enters the loop.
// Messages go through Serve_Message, whose false result ends the loop, after which the settings
// are saved and the window closed. Edits in the editor window can hold up both ways of quitting.
Launcher_State& Launcher()
{
    static Launcher_State state;
    return state;
}

void Read_Command_Line(Launcher_State& state, std::span<const std::string> arguments)
{
    state.Working_Dir.clear();
    state.Current_Code.clear();
    state.Data_File.clear();
    state.Current_File.clear();
    state.Current_Type.clear();
    if (arguments.size() == 1 || arguments.size() == 2) {
        state.Current_File = std::string(text::Trimmed(arguments[0]));
        // Cut at the last separator, which stays with the folder: "/data/run/lab6.pcr" gives
        // "/data/run/" and "lab6.pcr".
        if (const std::size_t sep = state.Current_File.rfind(state.Path_Sep); sep != std::string::npos) {
            state.Working_Dir = state.Current_File.substr(0, sep + 1);
            state.Current_File.erase(0, sep + 1);
        }
    }
    if (!state.Working_Dir.empty()) {
        // A folder given from where tvk started is shown, and chosen from, by its full name.
        const bool relative = state.Working_Dir[0] != state.Path_Sep && state.Working_Dir.find(':') == std::string::npos;
        // The test for a relative name is made before this change; when the change fails, the
        // folder stays as typed.
        if (kit::IOsDirChange(state.Working_Dir) && relative) {
            kit::IOsDirName(state.Working_Dir);
            state.Working_Dir += state.Path_Sep;
        }
    } else {
        kit::IOsDirName(state.Working_Dir);
        state.Working_Dir += state.Path_Sep;
    }
    if (state.Current_File.empty()) return;
    // The first dot counts, not the last: "a.b.pcr" gives the code "a" and the type "b.pcr", which
    // just fits the 5 characters kept.
    if (const std::size_t dot = state.Current_File.find('.'); dot != std::string::npos) {
        state.Current_Code = state.Current_File.substr(0, dot);
        state.Current_Type = state.Current_File.substr(dot + 1, Type_Length);
    } else {
        state.Current_Code = state.Current_File;
    }
}

std::string Date_Text(int year, int month, int day)
{
    return halvane::io::Format("(i2.2,a,i2.2,a,i4)", {day, "/", month, "/", year});
}

void Open_Main_Window(const Launcher_State& state)
{
    // Registered first, since the window's options and the calls below name their menu by its
    // resource.
    kit::Register_Menus(res::Menus);
    kit::Register_Dialogs(res::Dialogs);
    kit::Window_Options o;
    o.x = 10;
    o.y = 10;
    o.width = 1024;
    o.height = 1;
    o.menu = res::Menu_Main;
    o.title = Main_Title;
    o.on_top = state.Behaviour == "onTop";
    kit::WindowOpen(o);
    kit::WMenu(res::Menu_Main);
    kit::WMenuToolbar(res::Tool_Bar_30101);
    // Eight widths, one for each of the eight styles below; fields 1, 3, 5 and 7 hold the labels
    // written next.
    constexpr int widths[] = {1200, 4350, 650, 1400, 410, 560, 425, -1};
    // Labels and the values they name alternate, in the kit's two styles.
    constexpr int styles[] = {kit::Status_Flat, kit::Status_Sunken, kit::Status_Flat, kit::Status_Sunken,
                              kit::Status_Flat, kit::Status_Sunken, kit::Status_Flat, kit::Status_Sunken};
    kit::WindowStatusBarParts(widths, styles);
    kit::WindowOutStatusBar(1, "Working Directory:");
    kit::WindowOutStatusBar(3, "Code File:");
    kit::WindowOutStatusBar(5, "Type:");
    kit::WindowOutStatusBar(7, "Date:");
    Show_Current_File(state);
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    // tm_year counts from 1900 and tm_mon from 0, so 115 and 5 become 2015 and June.
    kit::WindowOutStatusBar(8, Date_Text(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday));
}

void Show_Tool_Items(const Launcher_State& state)
{
    constexpr int items[Max_Tools] = {res::Cmd_Tool_1, res::Cmd_Tool_2, res::Cmd_Tool_3};
    for (int t = 0; t < Max_Tools; ++t) {
        // With Tool_Count 2, the items for t 0 and 1 take their labels and the third is greyed,
        // its entry in Tools left unread.
        const bool defined = t < state.Tool_Count;
        kit::WMenuSetState(items[t], kit::Item_Enabled, defined ? 1 : 0);
        kit::WMenuSetString(items[t], defined ? std::string(text::Trimmed(state.Tools[static_cast<std::size_t>(t)].Tool_Label))
                                              : std::string("---- Not Defined ----"));
    }
    kit::WMenuSetState(res::Popup_External_Programs, kit::Item_Enabled, state.Tool_Count > 0 ? 1 : 0);
    // Without its program VE would do nothing: greyed, its tip saying where to set it.
    kit::WMenuSetState(res::Cmd_VESTA, kit::Item_Enabled, kit::Split_Command_Words(state.VESTA).empty() ? 0 : 1);
}

void Show_About_Box()
{
    kit::WDialogLoad(res::Dialog_About);
    kit::WDialogPutString(res::About_Title, "Toolbar Bremtok Suite Program (3.00)");
    kit::WDialogPutString(res::About_Date, "June-2015");
    kit::WDialogShow(-1, -1, 0, kit::Modal);
}

bool Serve_Message(Launcher_State& state, int kind, const kit::Message& m)
{
    // The editor looks first: its menu commands and close box must not reach the launcher's own
    // handling below.
    if (Serve_Editor_Message(state, kind, m)) return true;
    if (kind == kit::Menu_Select) {
        Dispatch_Command(state, m.value1);
        // A command asks for the end through Quit_Requested being 1; with another value the loop
        // goes on.
        if (state.Quit_Requested != 1) return true;
        // The editor's edits are not dropped by the end: a kept editor keeps the program.
        if (Close_Editor_Window(state)) return false;
        // Cleared, or the next command of whatever kind would be taken as a request to quit.
        state.Quit_Requested = 0;
        return true;
    }
    if (kind == kit::Timer_Expired) {
        if (m.value1 == Run_Timer) Follow_Refinement(state);
        return true;
    }
    if (kind != kit::Close_Request || m.win != 0) return true;
    kit::WMessageBox(kit::Box_Yes_No, kit::Icon_Question, 1, Quit_Question, "Exit");
    // The order of the two tests matters: a No leaves the editor alone, and after a Yes its own
    // question can still keep the program running.
    return kit::Exit_State() != kit::Common_Yes || !Close_Editor_Window(state);
}

void Launcher_Event_Loop(Launcher_State& state)
{
    state.Quit_Requested = 0;
    Update_File_Menus();
    Show_Tool_Items(state);
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (!Serve_Message(state, kind, m)) return;
    }
}

void Launcher_Main(int argc, char** argv)
{
    kit::WInitialise(argc, argv);
    Launcher_State& state = Launcher();
    // Settings come before the folder change and the window, which use Last_Directory and
    // Behaviour from the state.
    Load_Settings(state);
    std::vector<std::string> arguments;
    // The kit's arguments are counted from 1 to IOsArgCount inclusive.
    for (int i = 1; i <= kit::IOsArgCount(); ++i) arguments.push_back(kit::IOsArgument(i));
    // The settings' last folder only when no file is named: a named file is found from where the
    // user started tvk, and its folder is the one worked in.
    const bool names_file = (arguments.size() == 1 || arguments.size() == 2) && !text::Is_Blank(arguments[0]);
    if (!names_file && !state.Last_Directory.empty()) kit::IOsDirChange(state.Last_Directory);
    Read_Command_Line(state, arguments);
    Open_Main_Window(state);
    if (const std::string said = Settings_Notes(state); !said.empty()) halvane::message_boxes::Warning_Message(said);
    Launcher_Event_Loop(state);
    Save_Settings(state, "");
    kit::WindowClose();
}

}  // namespace bremtok::launcher
