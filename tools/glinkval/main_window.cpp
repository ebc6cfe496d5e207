// glinkval's start-up, settings file, message loop, commands, help, text viewer and exit.
#include "tools/glinkval/main_window.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "kit/help_pages.h"
#include "kit/kit.h"
#include "kit/text_view.h"
#include "resources/glinkval/dialogs.h"
#include "resources/glinkval/menu_30001.h"
#include "tools/glinkval/input_model.h"
#include "tools/glinkval/kvf_file.h"
#include "tools/glinkval/runs.h"

namespace bremtok::glinkval {

namespace res = resources::glinkval;
namespace text = halvane::text;
namespace io = halvane::io;
namespace mb = halvane::message_boxes;
namespace fs = std::filesystem;

namespace {

bool Ends = false;
int Viewer = 0;  // the text viewer's window, 0 while none is open

void Load_Main_Dialog()
{
    kit::WDialogLoad(res::Dialog_Main);
    kit::WDialogRangeInteger(res::Spinner_Atoms, 0, res::Max_Atoms);
    kit::WDialogRangeInteger(res::Spinner_Bvpar, 0, res::Max_Lines);
    kit::WDialogRangeInteger(res::Spinner_Vsr, 0, res::Max_Lines);
    kit::WDialogPutRadioButton(res::Radio_No_Map);
    kit::WDialogPutRadioButton(res::Radio_No_Ascii);
    const struct {
        int grid, rows;
        std::string_view word;
    } grids[] = {{res::Grid_Atoms, res::Atom_Rows_Shown, "Atom"},
                 {res::Grid_Bvpar, res::Bvpar_Rows_Shown, "BVSpar"},
                 {res::Grid_Vsr, res::Vsr_Rows_Shown, "Vsr"}};
    for (const auto& g : grids) {
        kit::WGridRows(g.grid, g.rows);
        for (int row = 1; row <= g.rows; ++row) kit::WGridLabelRow(g.grid, row, std::string(g.word) + " #" + std::to_string(row));
    }
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
}

}  // namespace

std::string Viewer_Path_From_Lines(std::span<const std::string> lines)
{
    for (const std::string& raw : lines) {
        // Whole lines: the launcher writes the viewer's path whole.
        const std::string line = text::Adjust_Left(raw);
        if (text::Is_Blank(line) || line[0] == '!') continue;
        if (!line.starts_with("VESTA")) continue;
        const std::size_t equal = line.find('=');
        return std::string(text::Trimmed(text::Adjust_Left(equal == std::string::npos ? line : line.substr(equal + 1))));
    }
    return {};
}

std::string Settings_File_Name(std::string_view home)
{
    const Gui_Settings& s = Settings();
    const std::string sep(1, s.Path_Sep);
    if (s.Os_Tag == "WIND") {
        const std::string dir(text::Trimmed(s.Suite_Dir));
        return dir.empty() ? std::string("tvk.set") : dir + sep + "tvk.set";
    }
    return std::string(text::Trimmed(home)) + sep + ".bks" + sep + "tvk.set";
}

void Read_Command_Line()
{
    Input_Model& m = Model();
    m.Base_Path.clear();
    Settings().Path_Sep = kit::Path_Separator();
    // Whole: Pendrake names the job's file by its full path, of any depth.
    if (kit::IOsArgCount() >= 1) Derive_Names(kit::IOsArgument(1), true, m.Base_Path, m.Code);
}

void Read_Settings_File()
{
    Gui_Settings& s = Settings();
    s.Viewer_Path.clear();
    std::error_code ec;
    int u = 0;
    halvane::strings::Get_Free_Unit(u);
    if (fs::is_regular_file(s.Settings_File, ec) &&
        io::Open_Unit(u, s.Settings_File, {io::Open_Status::Old, io::Open_Action::Read}) == 0) {
        std::vector<std::string> lines;
        for (std::string rec; io::Read_Record(u, rec) == 0;) lines.push_back(rec);
        io::Close_Unit(u);
        s.Viewer_Path = Viewer_Path_From_Lines(lines);
    }
    // Without a viewer Run-VESTA would do nothing: it is greyed instead.
    kit::WMenuSetState(res::Cmd_Run_Viewer, kit::Item_Enabled, s.Viewer_Path.empty() ? 0 : 1);
}

void Open_Main_Window()
{
    Gui_Settings& s = Settings();
    Viewer = 0;
    kit::Register_Dialogs(res::Dialogs);
    kit::Register_Menus(res::Menus);
    kit::Window_Options o;
    o.title = "Linkval GUI-Interface";
    o.menu = res::Menu_Main;
    o.x = 0;
    o.y = 0;
    // The form fills the window: its close box is the window's.
    o.dialog = res::Dialog_Main;
    kit::WindowOpen(o);
    kit::WMenuToolbar(res::Tool_Bar_30101);
    const int parts[] = {6000, 0};
    kit::WindowStatusBarParts(parts);
    Load_Main_Dialog();
    std::string suite;
    s.Suite_Dir = kit::IOsVariable("BREMTOK", suite) ? suite : std::string();
    const int os = kit::Info_Op_System();
    s.Os_Tag = os == kit::Os_Windows ? "WIND" : os == kit::Os_Linux ? "LINU" : "MACO";
    s.Path_Sep = kit::Path_Separator();
    std::string home;
    kit::IOsVariable("HOME", home);
    // Whole: a cut name under a deep home is no file, and the viewer would go unfound.
    s.Settings_File = Settings_File_Name(home);
    s.Line_End = s.Os_Tag == "WIND" ? "\r\n" : "\r ";
}

int Open_Text_View(std::string_view extension, std::string_view file)
{
    const std::string name = file.empty() ? Model().Code + "." + std::string(extension) : std::string(file);
    // One viewer beside the form, which stays in use: a later view shows in the same window.
    return kit::Show_Text_File(Viewer, name, "Linkval Text Editor", 900, 600);
}

bool Close_Text_View(int window)
{
    if (window <= 0 || window != Viewer) return false;
    if (kit::Window_Is_Open(Viewer)) kit::WindowCloseChild(Viewer);
    Viewer = 0;
    kit::WindowSelect(0);
    return true;
}

void View_Text_File(std::string_view extension, std::string_view file) { Open_Text_View(extension, file); }

// The job and the folder it is in, put back by Restore.
struct Kept_Job {
    Input_Model model = Model();
    std::string folder = Current_Folder();
    static std::string Current_Folder()
    {
        std::string dir;
        kit::IOsDirName(dir);
        return dir;
    }
    void Restore() const
    {
        Model() = model;
        if (!folder.empty()) kit::IOsDirChange(folder);
    }
};

// The menu item and the form's button open the suite's own page, or a box names it missing.
void Help() { kit::Show_Program_Help("glinkval"); }

void Dispatch_Command(int command)
{
    Input_Model& m = Model();
    switch (command) {
    case res::Cmd_New:
        Reset_Input_Model();
        Show_Input_Model();
        return;
    case res::Cmd_Open: {
        // A cancelled or failed opening leaves the job and its folder as they were.
        const Kept_Job kept;
        Reset_Input_Model();
        Select_Kvf_File();
        if (text::Is_Blank(m.Code) || !Load_Kvf_File()) kept.Restore();
        return;
    }
    case res::Cmd_Import_Cif: {
        const Kept_Job kept;
        Reset_Input_Model();
        if (!Import_Cif() || !Load_Kvf_File()) kept.Restore();
        return;
    }
    case res::Cmd_Save:
        Collect_Input();
        if (!m.Input_Error) Write_Kvf_Input();
        return;
    case res::Cmd_Save_As:
        Collect_Input();
        if (!m.Input_Error) Save_Kvf_As();
        return;
    case res::Cmd_Run:
        // A failed check runs nothing and keeps the dialog's edits; a run is followed by the
        // file it ran on.
        Collect_Input();
        if (m.Input_Error || !Write_Kvf_Input()) return;
        if (Run_Linkval("linkval")) View_Text_File("bvs");
        Load_Kvf_Path(m.Code + ".kvf");
        return;
    case res::Cmd_Run_Viewer:
        if (!text::Is_Blank(Settings().Viewer_Path)) Run_Structure_Viewer();
        return;
    case res::Cmd_Bvs_Files:
    case res::Cmd_View_Results: return View_Text_File("bvs");
    case res::Cmd_Restraints_File: return View_Text_File("tpcr", m.Restr_File);
    case res::Cmd_Summary_File: return View_Text_File("bvs", m.Code + "_sum.bvs");
    case res::Cmd_Edit_Input: return View_Text_File("kvf");
    case res::Cmd_Help: return Help();
    case res::Cmd_Exit:
    case res::Cmd_File_Exit: Ends = true; return;
    default: return;
    }
}

// The views of the job's files stand grey while their file is not there (an empty form, a job not
// run yet, no run that asked for restraints), where they would only say so in a box.
void Set_Result_Commands()
{
    const Input_Model& m = Model();
    const std::string code(text::Trimmed(m.Code));
    const auto there = [](const std::string& name) {
        std::error_code ec;
        return !name.empty() && fs::is_regular_file(name, ec) ? 1 : 0;
    };
    const std::string listing = code.empty() ? std::string() : code + ".bvs";
    kit::WMenuSetState(res::Cmd_Bvs_Files, kit::Item_Enabled, there(listing));
    kit::WMenuSetState(res::Cmd_View_Results, kit::Item_Enabled, there(listing));
    kit::WMenuSetState(res::Cmd_Summary_File, kit::Item_Enabled, there(code.empty() ? std::string() : code + "_sum.bvs"));
    kit::WMenuSetState(res::Cmd_Edit_Input, kit::Item_Enabled, there(code.empty() ? std::string() : code + ".kvf"));
    kit::WMenuSetState(res::Cmd_Restraints_File, kit::Item_Enabled, there(std::string(text::Trimmed(m.Restr_File))));
}

bool Serve_Message(int kind, int win, int value1, int value2)
{
    switch (kind) {
    case kit::Menu_Select:
        Dispatch_Command(value1);
        Set_Result_Commands();
        break;
    case kit::Push_Button:
        if (value1 == res::Button_Help) Help();
        else if (value1 == res::Button_View_List) Show_Operator_List();
        else if (win == res::Dialog_Main) Select_Working_Directory();
        break;
    case kit::Field_Changed:
        if (win == res::Dialog_Main) Resize_Grids(value2);
        break;
    case kit::Close_Request:
        // The viewer's close box closes it alone; the main window's ends the program.
        if (!Close_Text_View(win) && win == 0) Ends = true;
        break;
    default: break;
    }
    if (!Ends) return true;
    End_Of_Program();
    return false;
}

void Main_Loop()
{
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (!Serve_Message(kind, m.win, m.value1, m.value2)) return;
    }
}

void End_Of_Program()
{
    Ends = false;
    kit::WMessageEnable(kit::Field_Changed, false);
    Viewer = 0;
    kit::WindowClose();
}

void Start_Up(int argc, char** argv)
{
    kit::WInitialise(argc, argv);
    halvane::symtab::Load_SpaceGroup_Table();
    Reset_Input_Model();
    Read_Command_Line();
    Open_Main_Window();
    Read_Settings_File();
    Load_Kvf_File();
    Set_Result_Commands();
    kit::WMessageEnable(kit::Field_Changed, true);
}

int Glinkval_Main(int argc, char** argv)
{
    Start_Up(argc, argv);
    Main_Loop();
    halvane::symtab::Deallocate_SpaceGroup_Table();
    return 0;
}

}  // namespace bremtok::glinkval
