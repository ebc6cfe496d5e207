// Pendrake's main program and message loop.
#include "plotter/core/main_program.h"

#include <filesystem>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "plotter/core/buffer_file.h"
#include "plotter/core/numor_files.h"
#include "plotter/core/pattern_opening.h"
#include "plotter/core/preferences_file.h"
#include "plotter/core/program_starts.h"
#include "plotter/core/start_config.h"
#include "plotter/core/win_root.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "plotter/plot/quick_view.h"
#include "plotter/plot/reflection_search.h"
#include "plotter/tools/hkl_generator.h"
#include "resources/pendrake/calculation_dialogs.h"
#include "resources/pendrake/detector_dialogs.h"
#include "resources/pendrake/dialogs.h"
#include "resources/pendrake/file_dialogs.h"
#include "resources/pendrake/hkl_dialogs.h"
#include "resources/pendrake/menu_30001.h"
#include "resources/pendrake/picking_dialogs.h"
#include "resources/pendrake/preferences_dialogs.h"
#include "resources/pendrake/quick_view_dialogs.h"
#include "resources/pendrake/run_dialogs.h"
#include "resources/pendrake/window_dialogs.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;
namespace text = halvane::text;

namespace {

// The windows the loop routes beside the main window.
constexpr int Clipboard_Text = 1264, Clipboard_Clear = 1266, Clipboard_Close = 1267;

// Folders do not count, and with an error code a path that cannot be examined is taken as absent
// instead of throwing.
bool Exists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The preferences file where the system keeps it; blank when there is none.
std::string Preferences_Path()
{
    const Start_Config_Type& c = Start_Config();
    const std::string sep(1, c.Separator), name(c.Preferences_File.trimmed());
    if (c.OS_Tag == "WIND") {
        std::string here;
        kit::IOsDirName(here);
        // A file in the present directory goes before the one in the suite's directory.
        if (Exists(here + sep + name)) return here + sep + name;
        const std::string suite = std::string(c.Suite_Directory.trimmed()) + sep + name;
        return Exists(suite) ? suite : std::string();
    }
    std::string home;
    // Without HOME there is no place to look, and the blank result makes Start_Up go on with the
    // defaults.
    if (!kit::IOsVariable("HOME", home)) return {};
    const std::string path = std::string(text::Trimmed(home)) + sep + ".bks" + sep + name;
    return Exists(path) ? path : std::string();
}

// An argument read as a whole integer, else the value kept.
int Dimension(int argument, int value)
{
    int read = 0;
    const std::string word(text::Trimmed(kit::IOsArgument(argument, 30)));
    if (word.empty() || kit::IStringToInteger(word, read) != 0) {
        // The failed conversion is dealt with here, so its error is cleared before it can be taken
        // for that of a later kit call. "800" gives 800; a missing argument or "8x" gives value.
        kit::Clear_Error();
        return value;
    }
    return read;
}

// Quotes at the two ends become blanks and are trimmed away with the others; quotes inside the
// name stay. A lone quote gives an empty name, which counts as no file.
std::string Unquoted(std::string name)
{
    if (!name.empty() && name.front() == '"') name.front() = ' ';
    const std::size_t last = name.find_last_not_of(' ');
    if (last != std::string::npos && name[last] == '"') name[last] = ' ';
    return std::string(text::Trimmed(text::Adjust_Left(name)));
}

// In lower case, as the extension is lowered before it is compared.
constexpr const char* Data_Extensions[] = {"dat", "xys", "xy", "uxd", "xrdml", "csv", "xye", "udf"};

}  // namespace

// Opens the file by its extension. Profile files need no format; for data files a known format
// name is passed on, and an extension on neither list ends in the error box.
void Open_Command_Line_File(std::string_view name, std::string_view format)
{
    const Start_Config_Type& c = Start_Config();
    // A relative name is meant from the directory where the program was started, so that one is
    // made current before the name is completed below.
    if (!c.Start_Directory.blank()) kit::IOsDirChange(c.Start_Directory.trimmed());
    const std::size_t point = name.rfind('.');
    // Six characters are kept, one more than the longest known extension, "xrdml", so a longer one
    // cannot be cut down to a match.
    const std::string extension =
        point == std::string_view::npos ? std::string() : std::string(text::Trimmed(halvane::strings::L_Case(name.substr(point + 1, 6))));
    // Whole, as a selector names its files: the recent-files list opens it from any folder.
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(std::string(name), ec).lexically_normal();
    // When the full path cannot be formed, the name is used as it was given.
    const std::string path = ec ? std::string(name) : whole.string();
    if (extension == "prf" || extension == "pkl") {
        Open_Prf_File(path);
        Plot_ReMake();
        return;
    }
    // 0 stands for a blank or unknown name. Only an unknown one brings the box, and in both cases
    // the file is still opened, without a format.
    const int named = Data_Format_Named(format);
    if (!text::Trimmed(format).empty() && named == 0)
        kit::WMessageBox(kit::Box_OK, kit::Icon_Exclamation, 1,
                         "Unknown data format " + std::string(text::Trimmed(format)) + ": it is asked for " +
                             std::string(text::Trimmed(name)),
                         "Pendrake-2006");
    for (const char* e : Data_Extensions)
        if (extension == e) {
            Open_Data_Files(path, named != 0 ? std::optional<int>(named) : std::nullopt);
            Plot_ReMake();
            return;
        }
    kit::WMessageBox(kit::Box_OK, kit::Icon_Stop, 1,
                     "ERROR: Unknown Data File format\r" + std::string(text::Trimmed(name)) +
                         ": Pendrake reads .prf, .pkl, .dat, .xys, .xy, .uxd, .xrdml, .csv, .xye and .udf files",
                     "Pendrake-2006");
}

// The order matters: configuration and preferences come before the window, whose size they supply,
// and the window with its menus before the boxes and drawing. The command line's file is opened
// last, when everything it needs is in place.
void Start_Up()
{
    const int arguments = kit::IOsArgCount();
    const std::string file = arguments >= 1 ? Unquoted(kit::IOsArgument(1, 256)) : std::string();
    init_configure();
    std::string start;
    kit::IOsDirName(start);
    Init_Directories();
    // The directory found before Init_Directories ran; Open_Command_Line_File returns to it.
    Start_Config().Start_Directory = start;
    Set_Default_Preferences();
    Set_Start_Up_Preferences();
    // Looked up once, before Write_Missing_Preferences: this one answer decides the flag, the
    // reading and the later warning, whatever that call does.
    const std::string preferences = Preferences_Path();
    Started_Without_Preferences() = preferences.empty();
    Write_Missing_Preferences();
    const Start_Preferences read = preferences.empty() ? Start_Preferences{} : Read_Start_Preferences(preferences);
    int width = Preferences().Win_Width, height = Preferences().Win_Height;
    // Width and height are taken as a pair, so a width without a height is ignored. Each falls
    // back by itself when it is not a number: "900 x" gives 900 and the preferred height.
    if (arguments >= 3) width = Dimension(2, width), height = Dimension(3, height);
    // Arguments 4 and 5 place the window's top left on the screen, so that a program that starts
    // this one keeps its own title bar and menu in view; otherwise the window manager places it.
    // Argument 6 names the data file's format, so that a program that wrote it is not asked.
    int x = -1, y = -1;
    if (arguments >= 5) x = Dimension(4, -1), y = Dimension(5, -1);
    const Start_Config_Type& c = Start_Config();
    const std::string title =
        std::string(c.Program_Name.trimmed()) + " " + std::string(c.Version_Text.trimmed()) + "-2012";
    kit::WindowOpen({.x = x, .y = y, .width = width, .height = height, .menu = res::Menu_Main, .title = title});
    kit::WindowStatusBarParts(std::vector<int>{4500, 1500, 1500, 1500, -1});
    kit::WMenu(res::Menu_Main);
    Read_Recent_Files();
    Update_Recent_Files_Menu();
    if (preferences.empty())
        kit::WMessageBox(kit::Box_OK, kit::Icon_Exclamation, 1,
                         "WARNING: No preferences file.\rDefault preferences will be used\r"
                         "Go to <Options> menu, click on <Preferences>\rand then on <Save global preferences>",
                         "Loading preferences file");
    else
        Show_Start_Preferences(read);
    Draw_Welcome_Screen();
    Clear_All_Profiles();
    Set_Mode_None();
    Draw_Welcome_Screen();
    kit::WindowSelect(0);
    // The format stays empty with fewer than six arguments, which Open_Command_Line_File accepts
    // silently.
    if (!file.empty()) Open_Command_Line_File(file, arguments >= 6 ? Unquoted(kit::IOsArgument(6, 20)) : std::string());
}

namespace {

// Gives a message to the handler of its window, the main window first. One that matches no test
// here is dropped.
void Route(int kind, const kit::Message& m)
{
    if (m.win == 0) {
        // The main window's commands set its own bars, whichever child was selected last.
        kit::WindowSelect(0);
        return Ihand_WinRoot(kind, m);
    }
    if (m.win == Numor_Viewer() && kind == kit::Close_Request) return Close_Numor_Viewer();
    // Cancel or a close request closes the editor; its other messages end here, so they cannot
    // reach the handlers below.
    if (m.win == Editor_Window() && kit::Window_Is_Open(m.win)) {
        kit::WindowSelect(m.win);
        if ((kind == kit::Push_Button && m.value1 == kit::Common_Cancel) || kind == kit::Close_Request) {
            kit::WindowCloseChild(m.win);
            // Its number goes to the next child opened (Quick View's), whose messages are not the editor's.
            Editor_Window() = 0;
        }
        return;
    }
    if (m.win == res::Dialog_Clipboard) return Clipboard_Message(kind, m);
    if (m.win == res::Dialog_HKLGen) return ihand_winhklgen(kind, m);
    // 0 means that no Quick View window is open.
    if (Quick_View().qv_window != 0 && m.win == Quick_View().qv_window) return ihand_winqvprf(kind, m);
}

}  // namespace

// Catches the fault around a single message, so the loop in Pendrake_Main carries on with the
// next. Exceptions of other types pass through.
void Route_Message(int kind, const kit::Message& m)
{
    try {
        Route(kind, m);
    } catch (const Plot_Fault_Raised&) {
        // The fault's box was shown and its command given up: the plot goes on.
    }
}

// Menus and dialogs are registered before Start_Up, which opens the window with one of those menus
// and may open a file at once.
void Pendrake_Main(int argc, char** argv)
{
    kit::WInitialise(argc, argv);
    kit::Register_Menus(res::Menus);
    kit::Register_Dialogs(res::Dialogs);
    // Spans give tables of different lengths one common type, so a single list can hold them.
    for (const auto& dialogs : {std::span<const kit::Dialog_Template>(res::Window_Dialogs), std::span<const kit::Dialog_Template>(res::Calculation_Dialogs),
                                std::span<const kit::Dialog_Template>(res::Detection_Dialogs), std::span<const kit::Dialog_Template>(res::Detector_Dialogs), std::span<const kit::Dialog_Template>(res::File_Dialogs),
                                std::span<const kit::Dialog_Template>(res::HKL_Dialogs), std::span<const kit::Dialog_Template>(res::Preferences_Dialogs),
                                std::span<const kit::Dialog_Template>(res::Quick_View_Dialogs), std::span<const kit::Dialog_Template>(res::Run_Dialogs)})
        kit::Register_Dialogs(dialogs);
    Start_Up();
    // The loop has no exit of its own. Kind and message are made anew each turn, so nothing
    // carries over from the one before.
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        Route_Message(kind, m);
    }
}

}  // namespace bremtok::pendrake
