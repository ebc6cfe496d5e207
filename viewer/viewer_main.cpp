// The viewer's main program, window and message loop.
#include "viewer/viewer_main.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <system_error>
#include <thread>
#include <utility>

#include <unistd.h>

#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "kit/gl.h"
#include "kit/help_pages.h"
#include "resources/vistrom/dialogs.h"
#include "resources/vistrom/menu_30001.h"
#include "viewer/atoms.h"
#include "viewer/bonds.h"
#include "viewer/magnetic.h"
#include "viewer/model.h"
#include "viewer/polyhedra.h"
#include "viewer/primitives.h"
#include "viewer/quaternions.h"
#include "viewer/scene.h"
#include "viewer/splash.h"
#include "viewer/structure_file.h"
#include "viewer/structure_writer.h"
#include "viewer/tool_dialogs.h"

namespace bremtok::vistrom {

namespace res = resources::vistrom;
namespace fs = std::filesystem;

Viewer_State& Viewer() {
    static Viewer_State v;
    return v;
}

std::string Structure_Name(std::string_view argument) {
    std::string name(argument);
    const std::string upper = halvane::strings::U_Case(name);
    const std::size_t first = name.find_first_not_of(' ');
    if (first != std::string::npos && name[first] == '"') name[first] = ' ';
    const std::size_t last = name.find_last_not_of(' ');
    if (last != std::string::npos && name[last] == '"') name[last] = ' ';
    const std::size_t b = name.find_first_not_of(' ');
    name = b == std::string::npos ? std::string() : name.substr(b, name.find_last_not_of(' ') - b + 1);
    if (upper.find(".VSR") == std::string::npos && upper.find(".KVF") == std::string::npos && !name.empty())
        name += ".vsr";
    return name;
}

namespace {

constexpr std::string_view Main_Title = "Vistrom Ver-2.0";
constexpr int Main_Width = 420;

// The main window, which holds the picture, names the file shown (its name without the folder).
void Title_With_File() {
    const std::string file = fs::path(Viewer().Structure_File).filename().string();
    kit::WindowSelect(0);
    kit::WindowTitle(file.empty() ? std::string(Main_Title) : std::string(Main_Title) + " - " + file);
    // The view panel is the file's picture: it bears its name.
    kit::WDialogSelect(res::Dialog_View);
    kit::WDialogTitle(file.empty() ? std::string(Main_Title) : file);
}

// The view panel shown or hidden, its menu item checked with it.
void Show_Panel(bool on) {
    constexpr int Frame_Room = 20;  // clear of the main window's frame
    Viewer_State& v = Viewer();
    kit::WDialogSelect(res::Dialog_View);
    if (on && !v.Panel_Shown) kit::WDialogShow(Main_Width + Frame_Room, 0, 0, kit::Modeless);
    if (!on && v.Panel_Shown) kit::WDialogHide();
    v.Panel_Shown = on;
    kit::WMenuSetState(res::Cmd_View_Panel, kit::Item_Checked, on ? 1 : 0);
}

void Paint(int window) {
    Viewer_State& v = Viewer();
    if (!v.Painted) {
        // The scene's own lists need the window's context: made on the first paint.
        Init_Scene();
        v.Painted = true;
    }
    if (v.Stale) {
        // Lists compiled while no context was current are compiled again here.
        if (Primitives().Fine)
            Set_Fine_Primitives();
        else
            Set_Coarse_Primitives();
        Scene().Box_Changed = Scene().Cell_Changed = Scene().Group_Changed = true;
        v.Stale = false;
    }
    kit::gl::Size(window, Scene().Window_Width, Scene().Window_Height);
    Render_Scene();
}

bool Polyhedra_Shown()
{
    const auto& groups = Polyhedra().Groups;
    return std::any_of(groups.begin(), groups.end(), [](const Polyhedron_Group_Type& g) { return !g.Hidden; });
}

// Structure > Polyhedra shows or hides the polyhedra the file's POLY lines built (ticked while
// they show); greyed while there are none.
void Polyhedra_Menu_State()
{
    kit::WMenuSetState(res::Cmd_Polyhedra, kit::Item_Enabled, Polyhedra().Groups.empty() ? 0 : 1);
    kit::WMenuSetState(res::Cmd_Polyhedra, kit::Item_Checked, Polyhedra_Shown() ? 1 : 0);
}

void Toggle_Polyhedra()
{
    const bool hide = Polyhedra_Shown();
    for (Polyhedron_Group_Type& g : Polyhedra().Groups) g.Hidden = hide;
    Rebuild_Polyhedra_Master_List();
}

// The file read into the model, and then the one shown; one that is no structure file leaves
// the model and the file shown (which Save writes) as they were and says why.
void Read_File(const std::string& file, bool take_view) {
    Viewer_State& v = Viewer();
    Quaternion q{};
    std::string warning;
    const std::string fault = Read_VSR_File(file, take_view ? &q : nullptr, std::nullopt, &warning);
    if (!fault.empty()) {
        kit::WMessageBox(kit::Box_OK, kit::Icon_Stop, 1, fault, "Open Vistrom files");
        return;
    }
    if (!warning.empty()) kit::WMessageBox(kit::Box_OK, kit::Icon_Exclamation, 1, warning, "Open Vistrom files");
    v.Structure_File = file;
    Title_With_File();
    Polyhedra_Menu_State();
    Show_Panel(true);
    if (take_view) {
        Settings().View_Quaternion = q;
        Scene().Rotation_Matrix = Quaternion_To_Matrix(q);
        // A file opened is shown whole and centred: the last file's pan and zoom are its own.
        Scene().Viewport_Origin = {0, 0};
        Scene().Zoom_Factor = 1.0f;
    }
}

// The size and modification time of the file, (-1, 0) when it cannot be asked.
std::pair<std::int64_t, std::int64_t> File_Stamp(const std::string& name) {
    std::error_code e;
    const auto size = fs::file_size(name, e);
    if (e) return {-1, 0};
    const auto time = fs::last_write_time(name, e);
    if (e) return {-1, 0};
    return {static_cast<std::int64_t>(size), static_cast<std::int64_t>(time.time_since_epoch().count())};
}

// Whether the file's last byte ends a line (an empty file has no line to end).
bool Ends_With_Line_End(const std::string& name) {
    std::ifstream in(name, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    char last = 0;
    return in.get(last) && last == '\n';
}

void Show_Write_Error() {
    if (!VSR_Write_Error) return;
    kit::WMessageBox(kit::Box_OK, kit::Icon_Stop, 1, std::string_view(VSR_Write_Message), "Save");
    VSR_Write_Error = false;
}

void Save_File() {
    Viewer_State& v = Viewer();
    VSR_Write_Error = false;
    Write_VSR_File(v.Structure_File, Settings().View_Quaternion,
                   v.Editor_Open ? std::optional<std::string_view>(v.Structure_File) : std::nullopt);
    Show_Write_Error();
}

void Close_Child() {
    Viewer_State& v = Viewer();
    if (v.Child_Window != 0 && kit::Window_Is_Open(v.Child_Window)) kit::WindowCloseChild(v.Child_Window);
    v.Child_Window = 0;
    v.Editor_Open = false;
}

// A text shown in the child window, unwrapped in a fixed font.
void Show_In_Child(const std::string& title, const std::string& file, bool read_only) {
    Close_Child();
    Viewer_State& v = Viewer();
    kit::Window_Options o;
    o.width = 760;
    o.height = 520;
    o.title = title;
    v.Child_Window = kit::WindowOpenChild(o, kit::Child_Editor);
    if (v.Child_Window == 0) return;
    kit::WEditFile(file, kit::Edit_In_Window | kit::Edit_No_Menu | kit::Edit_No_Tool_Bar | (read_only ? kit::Edit_Read_Only : 0),
                   kit::Edit_Fixed_Font);
}

// The program's own folder, made at the first need ("" when it cannot be).
const std::string& Own_Dir() {
    Viewer_State& v = Viewer();
    if (v.Own_Dir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "vistrom-XXXXXX").string();
        if (mkdtemp(pattern.data())) v.Own_Dir = pattern;
    }
    return v.Own_Dir;
}

void List_Moments() {
    // A folder of the program's own: a temp.dat of the user's in the working folder stays.
    if (Own_Dir().empty()) {
        kit::WMessageBox(kit::Box_OK, kit::Icon_Stop, 1, "The moment listing has no folder to be written in",
                         "Vistrom Magnetic list");
        return;
    }
    const std::string file = (fs::path(Own_Dir()) / "temp.dat").string();
    int unit = -1;
    halvane::strings::Get_Free_Unit(unit);
    if (unit < 0 || halvane::io::Open_Unit(unit, file, {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}) != 0)
        return;
    Write_Moment_List(unit);
    halvane::io::Close_Unit(unit);
    Show_In_Child("Vistrom Magnetic list", file, true);
}

void Show_Dialog(int id, int mode = kit::Modeless) {
    kit::WDialogSelect(id);
    kit::WDialogShow(-1, -1, 0, mode);
    kit::WDialogSelect(res::Dialog_View);
}

void Spinner_Steps(int dialog, std::span<const int> fields, double small_step, double large_step) {
    kit::WDialogSelect(dialog);
    for (int f : fields) kit::WDialogSpinnerStep(f, small_step, large_step);
}

void Colour_From_Selector(Rgba& colour, bool keep_alpha) {
    int rgb = static_cast<int>(colour[0] * 255) << 16 | static_cast<int>(colour[1] * 255) << 8 | static_cast<int>(colour[2] * 255);
    kit::WSelectColour(rgb);
    if (kit::Exit_State() != kit::Common_OK) return;
    colour[0] = ((rgb >> 16) & 255) / 256.0f;
    colour[1] = ((rgb >> 8) & 255) / 256.0f;
    colour[2] = (rgb & 255) / 256.0f;
    if (!keep_alpha) colour[3] = 1.0f;
}

void Export_Bitmap() {
    std::string name;
    kit::WSelectFile("Bitmap file|*.bmp|", kit::Save_Dialog, name, "Save as Bitmap");
    if (kit::Exit_State() != kit::Common_OK) return;
    // A name typed without an extension is the bitmap the selector offers.
    if (fs::path(name).extension().empty()) name += ".bmp";
    // The picture is the export's size: its framebuffer is the bitmap.
    kit::IGrSelect(kit::Target_Window, Viewer().Picture_Window);
    kit::IGrSaveImage(name);
    if (kit::Info_Error() != kit::Err_None) {
        kit::WMessageBox(kit::Box_OK, kit::Icon_Stop, 1, "The picture could not be written: " + name, "Save as Bitmap");
        kit::Clear_Error();
    }
}

// The splash picture at its place for two seconds, the windows served meanwhile.
void Show_Splash() {
    kit::WDialogSelect(res::Dialog_Splash);
    kit::WDialogPutImage(res::Splash_Picture, Splash_Picture());
    kit::WDialogShow((kit::Screen_Width() - 483) / 2, (kit::Screen_Height() - 427) / 2 + 42, 0, kit::Modeless);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        kit::Serve_Repaints();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kit::WDialogSelect(res::Dialog_Splash);
    kit::WDialogHide();
}

void Mouse_Drag(int x, int y) {
    Viewer_State& v = Viewer();
    Scene_State& s = Scene();
    if (v.Mouse_Mode == 1) {
        const auto p = Trackball_Point(x, y, s.Window_Width, s.Window_Height);
        const Quaternion q = Trackball_Rotation(v.Last_Point, p);
        Settings().View_Quaternion = Quaternion_Product(q, Settings().View_Quaternion);
        s.Rotation_Matrix = Quaternion_To_Matrix(Settings().View_Quaternion);
        v.Last_Point = p;
    } else if (v.Mouse_Mode == 2) {
        s.Zoom_Factor *= y > v.Last_Y ? 1.05f : 0.95f;
        v.Last_Y = y;
    } else {
        Pan_View(v.Last_X, v.Last_Y, x, y);
        v.Last_X = x;
        v.Last_Y = y;
    }
}

}  // namespace

void Select_Picture() {
    Viewer_State& v = Viewer();
    if (v.Picture_Window == 0 || !kit::Window_Is_Open(v.Picture_Window)) return;
    kit::gl::Select(v.Picture_Window);
    if (kit::Info_Error() != kit::Err_None) {
        v.Stale = true;
        kit::Clear_Error();
    }
}

void Redraw() {
    const int w = Viewer().Picture_Window;
    if (w != 0 && kit::Window_Is_Open(w)) kit::gl::Set_Painter(w, Paint);
}

void Open_Help_File() { kit::Show_Program_Help("Vistrom"); }

void Viewer_Command(int command) {
    Viewer_State& v = Viewer();
    Scene_State& s = Scene();
    switch (command) {
    case res::Cmd_Open:
    case res::Cmd_Open_File: {
        std::string chosen = v.Structure_File;
        kit::WSelectFile("Vistrom Input File (*.vsr or *.kvf))|*.vsr;*.kvf|", kit::Load_Dialog, chosen, "Open Vistrom files");
        if (kit::Exit_State() == kit::Common_OK) {
            Read_File(chosen, true);
            Refresh_Viewer_Dialogs();
        }
        break;
    }
    case res::Cmd_Close:
        if (v.Structure_File.empty()) break;
        kit::WMessageBox(kit::Box_Yes_No, kit::Icon_Question, 1, "Do you want to save the changes ?", "Save");
        if (kit::Exit_State() == kit::Common_Yes) Save_File();
        Reset_Box();
        Set_Default_SpaceGroup();
        Clear_Atoms();
        Clear_Bond_Rules();
        Clear_Magnetic_Atoms();
        Clear_Polyhedra();
        v.Editor_Open = false;
        break;
    case res::Cmd_Save:
    case res::Cmd_Save_File:
        if (!v.Structure_File.empty()) {
            Save_File();
            break;
        }
        [[fallthrough]];
    case res::Cmd_Save_As:
    case res::Cmd_Save_File_As:
        kit::WSelectFile("Vistrom Input File|*.vsr;*.kvf|", kit::Save_Dialog, v.Structure_File, "Save Vistrom files");
        if (kit::Exit_State() == kit::Common_OK) Save_File();
        break;
    case res::Cmd_Export: Export_Bitmap(); break;
    case res::Cmd_Exit: v.Running = false; break;
    case res::Cmd_Symmetry: Show_Dialog(res::Dialog_Symmetry); break;
    case res::Cmd_Lattice: Show_Dialog(res::Dialog_Cell); break;
    case res::Cmd_Atoms:
        Spinner_Steps(res::Page_Atom_Display, std::span(&res::Atom_Radius, 1), 0.1, 0.5);
        Show_Dialog(res::Dialog_Atoms);
        break;
    case res::Cmd_Bonds:
        Spinner_Steps(res::Page_Bond_Display, std::span(&res::Bond_Radius, 1), 0.1, 0.3);
        Show_Dialog(res::Dialog_Bonds);
        break;
    case res::Cmd_Polyhedra: Toggle_Polyhedra(); break;
    case res::Cmd_K_Vectors: Show_Dialog(res::Dialog_K_Vectors); break;
    case res::Cmd_Magnetic_Operators: Show_Dialog(res::Dialog_Magnetic_Operators); break;
    case res::Cmd_List_Moments: List_Moments(); break;
    case res::Cmd_Graphics: Show_Dialog(res::Dialog_Graphics); break;
    case res::Cmd_View_Panel: Show_Panel(!v.Panel_Shown); break;
    case res::Cmd_Lamp: Show_Dialog(res::Dialog_Lamp); break;
    case res::Cmd_Box:
        Spinner_Steps(res::Dialog_Box, res::Box_Fields, 0.1, 0.5);
        Show_Dialog(res::Dialog_Box);
        break;
    case res::Cmd_Axes: Show_Dialog(res::Dialog_Axes); break;
    case res::Cmd_Moment_Dialog: Show_Dialog(res::Dialog_Moment); break;
    case res::Cmd_Manual: Open_Help_File(); break;
    case res::Cmd_About: Show_Dialog(res::Dialog_About, kit::Modal); break;
    case res::Cmd_Cell_Colour:
        if (s.Cell) {
            Colour_From_Selector(s.Cell->Cell_Colour, true);
            s.Cell_Changed = true;
        }
        break;
    case res::Cmd_Multiple_Cells:
    case res::Cmd_Single_Cell:
    case res::Cmd_Hide_Cell:
        if (s.Cell) {
            s.Cell->Hide_Cell = command == res::Cmd_Hide_Cell;
            if (command != res::Cmd_Hide_Cell) s.Cell->Multiple_Cells = command == res::Cmd_Multiple_Cells;
            s.Cell_Changed = true;
        }
        break;
    case res::Cmd_Show_Axes:
    case res::Cmd_Hide_Axes:
        if (s.Axes) s.Axes->Hide_Axes = command == res::Cmd_Hide_Axes;
        break;
    case res::Cmd_Hide_Atoms:
    case res::Cmd_Show_Atoms:
        Set_Atoms_Hidden(command == res::Cmd_Hide_Atoms);
        Show_Selected_Atom();
        break;
    case res::Cmd_Hide_H:
    case res::Cmd_Show_H:
        Set_Hydrogens_Hidden(command == res::Cmd_Hide_H);
        Show_Selected_Atom();
        break;
    case res::Cmd_Background: Colour_From_Selector(Settings().Background_Colour, false); break;
    case res::Cmd_Hide_Bonds:
    case res::Cmd_Show_Bonds:
        Set_Bond_Rules_Hidden(command == res::Cmd_Hide_Bonds);
        Show_Selected_Bond_Rule();
        break;
    case res::Cmd_Show_Moments:
    case res::Cmd_Hide_Moments: Set_Magnetic_Atoms_Hidden(command == res::Cmd_Hide_Moments); break;
    case res::Cmd_Reload:
        if (!v.Structure_File.empty()) {
            Read_File(v.Structure_File, false);
            Refresh_Viewer_Dialogs();
        }
        break;
    case res::Cmd_Edit_File:
        if (v.Structure_File.empty() || v.Editor_Open) break;
        Show_In_Child("Edition of file: " + v.Structure_File, v.Structure_File, false);
        v.Editor_Open = v.Child_Window != 0;
        break;
    default: break;
    }
    Polyhedra_Menu_State();
}

bool Continuous_Turn() {
    Viewer_State& v = Viewer();
    kit::WDialogSelect(res::Dialog_View);
    bool ticked = false;
    kit::WDialogGetCheckBox(res::View_Continuous, ticked);
    if (!ticked) {
        kit::WDialogPutString(res::View_File, v.Structure_File);
        return false;
    }
    const std::pair<std::int64_t, std::int64_t> stamp = File_Stamp(v.Structure_File);
    if (stamp.first < 0 || stamp == std::pair{v.Read_Size, v.Read_Time}) return false;
    // A file another program is writing is read only once it is whole: unchanged since the
    // last turn and ending with a line end, or, without one (an editor's save), unchanged for
    // Unended_Turns turns. A half-written file is never shown.
    v.Stable_Turns = stamp == std::pair{v.Seen_Size, v.Seen_Time} ? v.Stable_Turns + 1 : 0;
    std::tie(v.Seen_Size, v.Seen_Time) = stamp;
    if (v.Stable_Turns < 1 || (v.Stable_Turns < Unended_Turns && !Ends_With_Line_End(v.Structure_File))) return false;
    std::tie(v.Read_Size, v.Read_Time) = stamp;
    std::string warning;
    const std::string fault = Read_VSR_File(v.Structure_File, nullptr, true, &warning);
    // A whole file that does not read says why, once: the picture stays the last one read.
    if (!fault.empty() || !warning.empty())
        kit::WMessageBox(kit::Box_OK, fault.empty() ? kit::Icon_Exclamation : kit::Icon_Stop, 1, fault.empty() ? warning : fault,
                         "READ CONTINUOUS");
    if (!fault.empty()) return false;
    Apply_Box_Dialog();
    Polyhedra_Menu_State();
    kit::WDialogSelect(res::Dialog_View);
    kit::WDialogPutString(res::View_File, "READ CONTINUOUS");
    return true;
}

void Viewer_Message(int kind, const kit::Message& m) {
    Viewer_State& v = Viewer();
    Scene_State& s = Scene();
    switch (kind) {
    case kit::Menu_Select: Viewer_Command(m.value1); break;
    case kit::Push_Button: Viewer_Push_Button(m.value1, m.win); break;
    case kit::Mouse_Button_Down:
        if (m.button == kit::Wheel_Forwards || m.button == kit::Wheel_Backwards) {
            // A notch zooms as a drag downwards or upwards does; no release follows.
            s.Zoom_Factor *= m.button == kit::Wheel_Backwards ? 1.05f : 0.95f;
            break;
        }
        Set_Coarse_Primitives();
        v.Last_Point = Trackball_Point(m.x, m.y, s.Window_Width, s.Window_Height);
        v.Last_X = m.x;
        v.Last_Y = m.y;
        v.Dragging = true;
        break;
    case kit::Mouse_Button_Up:
        v.Dragging = false;
        Set_Fine_Primitives();
        break;
    case kit::Mouse_Move:
        if (v.Dragging) Mouse_Drag(m.x, m.y);
        break;
    case kit::Resize:
    case kit::Expose:
        if (v.Picture_Window != 0) kit::gl::Size(v.Picture_Window, s.Window_Width, s.Window_Height);
        break;
    case kit::Close_Request:
        if (m.win == 0) {
            v.Running = false;
        } else if (m.win == v.Child_Window) {
            Close_Child();
        } else if (m.win == res::Dialog_View) {
            Show_Panel(false);
        } else if (kit::Dialog_Is_Loaded(m.win)) {
            // A dialog's close box hides it as its Cancel does.
            Viewer_Push_Button(res::Button_Cancel, m.win);
        } else if (kit::Window_Is_Open(m.win)) {
            kit::WindowCloseChild(m.win);
        }
        break;
    case kit::Field_Changed: Viewer_Field_Changed(m.win, m.value1, v.Read_Continuous); break;
    default: break;
    }
}

void End_Viewer() {
    Viewer_State& v = Viewer();
    if (!v.Own_Dir.empty()) {
        std::error_code e;
        fs::remove_all(v.Own_Dir, e);
        v.Own_Dir.clear();
    }
}

void Start_Viewer(int argc, char** argv) {
    Viewer_State& v = Viewer();
    if (argc > 1) v.Structure_File = Structure_Name(argv[1]);
    kit::WInitialise(argc, argv);
    const int os = kit::Info_Op_System();
    v.Os_Tag = os == kit::Os_Windows ? "WIND" : os == kit::Os_Linux ? "LINU" : "MACO";
    v.Path_Sep = kit::Path_Separator();
    if (!kit::IOsVariable("BREMTOK", v.Suite_Dir)) v.Suite_Dir.clear();
    kit::Register_Menus(res::Menus);
    kit::Window_Options main;
    main.title = Main_Title;
    main.menu = res::Menu_Main;
    // At the screen's corner with the view panel beside it: the panel, held above the main
    // window, would hide its menu if both were centred.
    main.x = 0;
    main.y = 0;
    main.width = Main_Width;
    main.height = 200;
    kit::WindowOpen(main);
    kit::WMenuToolbar(std::span<const kit::Tool_Item_Template>(res::Tool_Bar_30102), 1);
    kit::WMenuToolbar(std::span<const kit::Tool_Item_Template>(res::Tool_Bar_30101), 2);
    // Items with no action stand greyed, so that none is chosen in vain.
    for (int command : {res::Cmd_New, res::Cmd_New_File, res::Cmd_Magnetic_Atoms})
        kit::WMenuSetState(command, kit::Item_Enabled, 0);
    Polyhedra_Menu_State();
    Load_Viewer_Dialogs();
    kit::WDialogLoad(res::Dialog_View);
    kit::WDialogSelect(res::Dialog_View);
    kit::WDialogPutRadioButton(res::View_Rotate);
    Refresh_Viewer_Dialogs();
    Show_Splash();
    Title_With_File();
    v.Panel_Shown = false;
    Show_Panel(true);
    for (int k : {kit::Mouse_Button_Up, kit::Mouse_Button_Down, kit::Mouse_Move, kit::Field_Changed})
        kit::WMessageEnable(k, true);
    // The picture: the view panel's GL field.
    v.Picture_Window = kit::Dialog_Gl_Window(res::View_Picture);
    kit::Clear_Error();
    Redraw();
    for (int i = 0; i < 200 && !v.Painted && v.Picture_Window != 0; ++i) {
        kit::Serve_Repaints();
        if (!v.Painted) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Select_Picture();
    if (!v.Structure_File.empty()) {
        // A file that cannot be shown is not one that Save would write over.
        const std::string named = std::exchange(v.Structure_File, std::string());
        Read_File(named, true);
        std::tie(v.Read_Size, v.Read_Time) = File_Stamp(v.Structure_File);
        Refresh_Viewer_Dialogs();
    }
    Redraw();
}

void Viewer_Main(int argc, char** argv) {
    Start_Viewer(argc, argv);
    Viewer_State& v = Viewer();
    // READ CONTINUOUS turns come from a timer: the wait between them serves the windows and
    // costs no processor time, and the loop still takes every message.
    constexpr int Continuous_Timer = 7;
    bool timer_on = false;
    while (v.Running) {
        if (v.Read_Continuous != timer_on) {
            timer_on = v.Read_Continuous;
            kit::WMessageTimer(timer_on ? 50 : 0, Continuous_Timer, true);
        }
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        Select_Picture();
        if (kind == kit::Timer_Expired && m.value1 == Continuous_Timer) {
            if (v.Read_Continuous && Continuous_Turn()) Redraw();
            continue;
        }
        Viewer_Message(kind, m);
        Redraw();
    }
    End_Viewer();
    kit::WindowClose();
}

}  // namespace bremtok::vistrom
