// Gransim's window and message loop.
#include "tools/gransim/gransim_window.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/symmetry_state.h"
#include "kit/help_pages.h"
#include "resources/gransim/dialogs.h"
#include "tools/gransim/job_file.h"
#include "tools/gransim/powder_pattern.h"

namespace bremtok::gransim {

namespace io = halvane::io;
namespace text = halvane::text;
namespace res = bremtok::resources::gransim;
using halvane::message_boxes::Error_Message;
using halvane::message_boxes::Info_Message;

namespace {

constexpr int Atom_Columns = 7;
// The main window's top left on the screen.
constexpr int Main_Left = 20, Main_Top = 20;

std::string Current_Directory()
{
    std::string dir;
    kit::IOsDirName(dir);
    return std::string(text::Trimmed(dir));
}

std::string Field_Text(int field, std::size_t length)
{
    std::string t;
    kit::WDialogGetString(field, t);
    return Cut(t, length);
}

void Set_Fields(std::initializer_list<int> fields, int state)
{
    for (const int f : fields) kit::WDialogFieldState(f, state);
}

// Rows first to last of the atoms grid take a state.
void Atom_Rows_State(int first, int last, int state)
{
    for (int r = first; r <= last; ++r)
        for (int c = 1; c <= Atom_Columns; ++c) kit::WGridStateCell(res::Atoms_Grid, c, r, state);
}

// A group read: the kit's error cleared before it, its message after a failed read.
template <class Read>
bool Group(Gransim_State& s, std::string_view message, Read read)
{
    kit::Clear_Error();
    read();
    if (kit::Info_Error() == kit::Err_None) return true;
    kit::Clear_Error();
    if (!message.empty()) Error_Message(message);
    s.Status = 1;
    return false;
}

void Grid_Reals(int field, std::span<float> values)
{
    for (std::size_t c = 0; c < values.size(); ++c)
        kit::WGridGetCellReal(field, static_cast<int>(c) + 1, 1, values[c]);
}

void Supercell_Fields(bool on)
{
    Set_Fields({res::Distortion_Field, res::Multiplier_Grid, res::Atom_List_Box}, on ? kit::Field_Enabled : kit::Field_Disabled);
}

void Atom_Count_Rule()
{
    int n = 0;
    kit::WDialogGetInteger(res::Atom_Count_Field, n);
    if (n <= 0) {
        kit::WDialogFieldState(res::Atoms_Grid, kit::Field_Disabled);
        return;
    }
    kit::WDialogFieldState(res::Atoms_Grid, kit::Field_Enabled);
    kit::WGridRows(res::Atoms_Grid, std::max(n, 9));
    Atom_Rows_State(1, n, kit::Field_Enabled);
    if (n <= 8) Atom_Rows_State(n + 1, 9, kit::Field_Read_Only);
}

// The default title names its radiation: a click on the other one renames it, a title of the
// user's own stays.
void Title_Rule(bool neutrons)
{
    const std::string title = Field_Text(res::Title_Field, Title_Length);
    if (title != Default_Title(true) && title != Default_Title(false)) return;
    kit::WDialogPutString(res::Title_Field, Default_Title(neutrons));
}

void Field_Rule(Gransim_State& s, int field)
{
    bool on = false;
    switch (field) {
    case res::Xray_Button:
    case res::Neutron_Button: Title_Rule(field == res::Neutron_Button); break;
    case res::Supercell_Box:
        kit::WDialogGetCheckBox(res::Supercell_Box, on);
        Supercell_Fields(on);
        break;
    case res::Atom_Count_Field: Atom_Count_Rule(); break;
    case res::Atom_List_Box:
        kit::WDialogGetCheckBox(res::Atom_List_Box, on);
        s.Atom_List = on;
        break;
    case res::Reflection_List_Box:
        kit::WDialogGetCheckBox(res::Reflection_List_Box, on);
        s.Reflection_List = on;
        break;
    default: break;
    }
}

// The conditions of the radiation, resolution, range, background and sizes on the form.
void Put_Conditions(const Pattern_Conditions& c)
{
    kit::WDialogPutReal(res::Lambda_Field, c.Lambda, res::Lambda_Format);
    kit::WDialogPutRadioButton(c.Job != 0 ? res::Neutron_Button : res::Xray_Button);
    const float uvwx[] = {c.U, c.V, c.W, c.X};
    for (int k = 0; k < 4; ++k) kit::WGridPutCellReal(res::Fwhm_Grid, k + 1, 1, uvwx[k], res::Fwhm_Format);
    const float range[] = {c.Thmin, c.Step, c.Thmax};
    for (int k = 0; k < 3; ++k) kit::WGridPutCellReal(res::Range_Grid, k + 1, 1, range[k], res::Range_Formats[k]);
    kit::WDialogPutReal(res::Background_Field, c.Background, res::Size_Format);
    kit::WDialogPutReal(res::Lorentzian_Field, c.Ls, res::Size_Format);
    kit::WDialogPutReal(res::Gaussian_Field, c.Gs, res::Size_Format);
}

void Browse_Directory()
{
    std::string dir = Current_Directory();
    kit::WSelectDir(72, dir, res::Directory_Title);
    if (kit::Exit_State() != kit::Common_OK) dir = Current_Directory();
    kit::WDialogSelect(res::Dialog_Main);
    kit::WDialogPutString(res::Work_Dir_Field, text::Trimmed(dir));
}

// True when the form now shows the file chosen.
bool Open_Command(Gransim_State& s)
{
    std::string name = Current_Directory() + s.Sep + "*.kvf";
    kit::WSelectFile(res::Job_Filter, kit::Load_Dialog, name, res::Chooser_Title);
    // A cancelled chooser leaves the job as it was.
    if (kit::Exit_State() != kit::Common_OK) return false;
    const std::string path(text::Trimmed(name));
    // The reader reads the name in the current directory: the chosen file's folder becomes it.
    if (const std::size_t p = path.rfind(s.Sep); p != std::string::npos) kit::IOsDirChange(path.substr(0, std::max<std::size_t>(p, 1)));
    // The new job starts from the defaults: a CIF brings no conditions, and nothing of the job
    // shown (its title, its supercell, its lists) is taken for the new one's.
    Gransim_State next = s;
    Set_Defaults(next);
    next.Supercell = next.Atom_List = next.Reflection_List = false;
    next.Box_Side = 0.5f;
    next.N1 = next.N2 = next.N3 = 1;
    // The name whole, as chosen: one cut to a length would read another file.
    next.Input_File = After_Separator(path, s.Sep);
    const std::size_t dot = next.Input_File.rfind('.');
    next.Code = dot == std::string::npos ? next.Input_File : next.Input_File.substr(0, dot);
    Read_Job_File(next);
    s.Status = next.Status;
    if (next.Status != 0) return false;
    // The pattern file is the new job's: its own POWfile line, else its code's name.
    if (text::Is_Blank(next.Output_File)) next.Output_File = Default_Pattern_File(next.Code);
    s = std::move(next);
    Fill_Dialog(s);
    return true;
}

bool Template_Command(Gransim_State& s)
{
    // A cancelled chooser leaves the job as it was.
    if (!Write_Job_Template(s)) return false;
    Read_Job_File(s);
    if (s.Status == 0) Fill_Dialog(s);
    return true;
}

void Save_As_Command(Gransim_State& s)
{
    if (!Read_Dialog(s)) return;
    const std::string code = s.Code;
    s.Code.clear();
    Write_Job_File(s);
    // Cancelled: the job keeps its name; else the code follows the chosen name, and the job's
    // folder stands in the form.
    if (s.Code.empty()) {
        s.Code = code;
        return;
    }
    kit::WDialogPutString(res::Work_Dir_Field, Current_Directory());
    // The pattern named after the old code follows the new one; a name of the user's stays.
    const std::string typed = Field_Text(res::Output_File_Field, Name_Length);
    if (typed.empty() || typed == Default_Pattern_File(code)) {
        s.Output_File = Default_Pattern_File(s.Code);
        kit::WDialogPutString(res::Output_File_Field, s.Output_File);
    }
}

std::string Absolute(const std::string& file)
{
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(file, ec);
    return ec ? file : p.lexically_normal().string();
}

// A job without a code is named (and saved) before its pattern gets a name of its own; false
// when the user gave none.
bool Name_The_Job(Gransim_State& s)
{
    if (!text::Is_Blank(s.Code)) return true;
    const bool typed = !Field_Text(res::Output_File_Field, Name_Length).empty();
    Write_Job_File(s);
    if (s.Status != 0 || text::Is_Blank(s.Code)) return false;
    s.Edited = false;
    kit::WDialogSelect(res::Dialog_Main);
    kit::WDialogPutString(res::Work_Dir_Field, Current_Directory());
    if (!typed) {
        s.Output_File = Default_Pattern_File(s.Code);
        kit::WDialogPutString(res::Output_File_Field, s.Output_File);
    }
    return true;
}

// A pattern file that exists is replaced without a question only when it is the job's own: its
// code's name, or the one this job last wrote.
bool May_Replace_Pattern(const Gransim_State& s)
{
    const std::string file(text::Trimmed(s.Output_File));
    if (kit::IOsFileSize(file) < 0 || file == Default_Pattern_File(s.Code)) return true;
    if (s.Written_By == s.Code && s.Written_Pattern == Absolute(file)) return true;
    kit::WMessageBox(kit::Box_Yes_No, kit::Icon_Question, 2,
                     "The file " + file + " exists and is not the pattern of the job " + std::string(text::Trimmed(s.Code)) +
                         ": replace it?",
                     res::Window_Title);
    return kit::Exit_State() == kit::Common_Yes;
}

// Pendrake on the pattern; one this window started on the same file, still open, is kept unless
// the user asks for another: the kit cannot make it read the file again, so the question says
// how to see the new pattern in it.
void Start_Plotter(Gransim_State& s, const std::string& file)
{
    const std::string path = Absolute(file);
    std::erase_if(s.Plotters, [](const Gransim_State::Plotter& p) { return !kit::Child_Running(p.Child); });
    if (std::any_of(s.Plotters.begin(), s.Plotters.end(), [&](const Gransim_State::Plotter& p) { return p.File == path; })) {
        kit::WMessageBox(kit::Box_Yes_No, kit::Icon_Question, 2,
                         "Pendrake, started on " + file + ", still shows its earlier pattern.\n"
                         "Start another Pendrake on the new one?\n"
                         "No keeps the earlier pattern there: its File > Open Pattern file (*.dat) on " + file +
                             " shows the new one.",
                         res::Window_Title);
        if (kit::Exit_State() != kit::Common_Yes) return;
    }
    // Its window stands below this one's title bar, menu and tool bar, each next one a step
    // further; its size is its preferences'. The pattern's format is named: a .dat file's would
    // be asked for.
    const int step = 30 * static_cast<int>(s.Plotters.size() % 6);
    const std::vector<std::string> argv = {kit::Suite_Program("pendrake-2006"), file, "-", "-",
                                           std::to_string(Main_Left + 60 + step), std::to_string(Main_Top + 130 + step),
                                           "FreeFormat"};
    kit::Clear_Error();
    kit::IOsCommand(argv);
    if (kit::Info_Error() != kit::Err_None) {
        kit::Clear_Error();
        const std::string failure = kit::Last_Start_Failure();
        Error_Message("The plotting program could not be started on " + file + (failure.empty() ? "" : "\n" + failure));
        return;
    }
    s.Plotters.push_back({kit::Last_Started_Child(), path});
}

void Calculation_Command(Gransim_State& s)
{
    if (!Read_Dialog(s) || !Name_The_Job(s) || !May_Replace_Pattern(s)) return;
    Calc_Powder_Pattern(s);
    if (s.Status != 0) return;
    const std::string file(text::Trimmed(s.Output_File));
    if (kit::IOsFileSize(file) < 0) {
        Error_Message("Sorry, the file " + file + " was not found");
        return;
    }
    s.Written_Pattern = Absolute(file);
    s.Written_By = s.Code;
    Start_Plotter(s, file);
}

void Results_Command(const Gransim_State& s)
{
    const int child = Open_Results(s);
    if (child == 0) return;
    // The editor holds the program until its close box.
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (kind == kit::Close_Request) break;
    }
    kit::WindowCloseChild(child);
    kit::WindowSelect(0);
}

}  // namespace

int Open_Results(const Gransim_State& s)
{
    const std::string file = std::string(text::Trimmed(s.Code)) + ".powder";
    if (kit::IOsFileSize(file) < 0) {
        Info_Message("The file " + file + " does not exist!");
        return 0;
    }
    kit::Window_Options o;
    o.title = res::Editor_Title;
    o.width = 900;
    o.height = 600;
    const int child = kit::WindowOpenChild(o, kit::Child_Editor);
    if (child == 0) return 0;
    kit::WindowSelect(child);
    kit::WEditFile(file, kit::Edit_In_Window + kit::Edit_Read_Only, kit::Edit_Fixed_Font);
    return child;
}

void Enable_Groups(bool on)
{
    // Print has no action: it stays greyed with the group. View Results has no report to name
    // before a job is on the form.
    for (const int c : res::Menu_Group) kit::WMenuSetState(c, kit::Item_Enabled, on && c != res::Cmd_Print ? 1 : 0);
    kit::WMenuSetState(res::Cmd_Results, kit::Item_Enabled, on ? 1 : 0);
    kit::WDialogSelect(res::Dialog_Main);
    for (const int f : res::Field_Group) {
        const bool held = std::find(std::begin(res::Held_Fields), std::end(res::Held_Fields), f) != std::end(res::Held_Fields);
        kit::WDialogFieldState(f, on && !held ? kit::Field_Enabled : kit::Field_Disabled);
    }
}

bool Read_Dialog(Gransim_State& s)
{
    kit::WDialogSelect(res::Dialog_Main);
    Pattern_Conditions& c = s.Cond;
    if (!Group(s, "", [&] { c.Title = Field_Text(res::Title_Field, Title_Length); })) return false;
    if (!Group(s, "", [&] {
            const std::string symbol = Field_Text(res::Group_Field, 40);
            halvane::symmetry::Clear_Symmetry_Error();
            halvane::symmetry::Set_SpaceGroup(symbol, s.Spg);
        }))
        return false;
    std::array<float, 6> p{};
    if (!Group(s, "Problems reading cell parameters!", [&] { Grid_Reals(res::Cell_Grid, p); })) return false;
    halvane::cells::Set_Crystal_Cell({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, s.Cell);
    bool super = false;
    kit::WDialogGetCheckBox(res::Supercell_Box, super);
    s.Supercell = super;
    if (super) {
        if (!Group(s, "Problem reading Random distortion parameter!", [&] { kit::WDialogGetReal(res::Distortion_Field, s.Box_Side); }))
            return false;
        if (!Group(s, "Problem reading the Ormsay dimensions!", [&] {
                kit::WGridGetCellInteger(res::Multiplier_Grid, 1, 1, s.N1);
                kit::WGridGetCellInteger(res::Multiplier_Grid, 2, 1, s.N2);
                kit::WGridGetCellInteger(res::Multiplier_Grid, 3, 1, s.N3);
            }))
            return false;
    }
    int n = 0;
    kit::WDialogGetInteger(res::Atom_Count_Field, n);
    if (n <= 0) {
        Error_Message("No atoms was defined!");
        s.Status = 1;
        return false;
    }
    halvane::atoms::Allocate_Atom_List(n, s.Atoms);
    if (!Group(s, "Problem reading atoms parameters!", [&] {
            for (int i = 1; i <= n; ++i) {
                auto& at = s.Atoms.Atoms[static_cast<std::size_t>(i - 1)];
                std::string t;
                kit::WGridGetCellString(res::Atoms_Grid, 1, i, t, 20);
                at.Label = t;
                kit::WGridGetCellString(res::Atoms_Grid, 2, i, t, 2);
                at.Chem_Symbol = t;
                at.Sfac_Symbol = t;
                for (int k = 0; k < 3; ++k) kit::WGridGetCellReal(res::Atoms_Grid, 3 + k, i, at.X[static_cast<std::size_t>(k)]);
                kit::WGridGetCellReal(res::Atoms_Grid, 6, i, at.Biso);
                kit::WGridGetCellReal(res::Atoms_Grid, 7, i, at.Occ);
            }
        }))
        return false;
    if (!Group(s, "Problem reading wavelength value!", [&] { kit::WDialogGetReal(res::Lambda_Field, c.Lambda); })) return false;
    int selected = 0;
    kit::WDialogGetRadioButton(res::Xray_Button, selected);
    c.Job = selected == res::Neutron_Button ? 1 : 0;
    std::array<float, 4> uvwx{};
    if (!Group(s, "Problem reading UVW, X parameters!", [&] { Grid_Reals(res::Fwhm_Grid, uvwx); })) return false;
    c.U = uvwx[0], c.V = uvwx[1], c.W = uvwx[2], c.X = uvwx[3];
    std::array<float, 3> range{};
    if (!Group(s, "Problem reading Thmin, Step, Thmax parameters!", [&] { Grid_Reals(res::Range_Grid, range); })) return false;
    c.Thmin = range[0], c.Step = range[1], c.Thmax = range[2];
    c.Stl_Max = Stl_Maximum(c.Thmax, c.Lambda);
    if (!Group(s, "Problem reading Background level!", [&] { kit::WDialogGetReal(res::Background_Field, c.Background); }))
        return false;
    if (!Group(s, "Problem reading Lorentzian/Gaussian size parameter!", [&] {
            kit::WDialogGetReal(res::Lorentzian_Field, c.Ls);
            kit::WDialogGetReal(res::Gaussian_Field, c.Gs);
        }))
        return false;
    // Whole, as the program puts it there: a deep folder cut would be another, or none.
    s.Work_Dir = Field_Text(res::Work_Dir_Field, std::string::npos);
    if (!s.Work_Dir.empty()) kit::IOsDirChange(s.Work_Dir);
    s.Output_File = Field_Text(res::Output_File_Field, Name_Length);
    if (s.Output_File.empty()) s.Output_File = s.Code + "_gransim";
    if (s.Output_File.find(".dat") == std::string::npos) s.Output_File += ".dat";
    bool on = false;
    if (s.Supercell) {
        kit::WDialogGetCheckBox(res::Atom_List_Box, on);
        s.Atom_List = on;
    }
    kit::WDialogGetCheckBox(res::Reflection_List_Box, on);
    s.Reflection_List = on;
    kit::Clear_Error();
    return true;
}

void Fill_Dialog(const Gransim_State& s)
{
    const Pattern_Conditions& c = s.Cond;
    Enable_Groups(true);
    kit::WDialogPutString(res::Title_Field, text::Trimmed(c.Title));
    kit::WDialogPutString(res::Group_Field, s.Spg.HM_Symbol.trimmed());
    for (int k = 0; k < 3; ++k) {
        kit::WGridPutCellReal(res::Cell_Grid, k + 1, 1, s.Cell.Cell_Lengths[static_cast<std::size_t>(k)], res::Cell_Length_Format);
        kit::WGridPutCellReal(res::Cell_Grid, k + 4, 1, s.Cell.Cell_Angles[static_cast<std::size_t>(k)], res::Cell_Angle_Format);
    }
    kit::WDialogPutCheckBox(res::Supercell_Box, s.Supercell);
    Supercell_Fields(s.Supercell);
    // Shown greyed when off too: the job's own, never the ones a job shown before left there.
    kit::WDialogPutReal(res::Distortion_Field, s.Box_Side, res::Distortion_Format);
    const int n[] = {s.N1, s.N2, s.N3};
    for (int k = 0; k < 3; ++k) kit::WGridPutCellInteger(res::Multiplier_Grid, k + 1, 1, n[k]);
    const int atoms = std::min(s.Atoms.Num_Atoms, res::Atom_Rows);
    kit::WDialogPutInteger(res::Atom_Count_Field, atoms);
    kit::WGridRows(res::Atoms_Grid, std::max(atoms, 5));
    if (atoms > 0) {
        kit::WDialogFieldState(res::Atoms_Grid, kit::Field_Enabled);
        for (int i = 1; i <= atoms; ++i) {
            const auto& at = s.Atoms.Atoms[static_cast<std::size_t>(i - 1)];
            Atom_Rows_State(i, i, kit::Field_Enabled);
            kit::WGridPutCellString(res::Atoms_Grid, 1, i, at.Label.trimmed());
            kit::WGridPutCellString(res::Atoms_Grid, 2, i, at.Chem_Symbol.trimmed());
            for (int k = 0; k < 3; ++k)
                kit::WGridPutCellReal(res::Atoms_Grid, 3 + k, i, at.X[static_cast<std::size_t>(k)], res::Position_Format);
            kit::WGridPutCellReal(res::Atoms_Grid, 6, i, at.Biso, res::Biso_Format);
            kit::WGridPutCellReal(res::Atoms_Grid, 7, i, at.Occ, res::Position_Format);
        }
        Atom_Rows_State(atoms + 1, 5, kit::Field_Read_Only);
    } else {
        kit::WDialogFieldState(res::Atoms_Grid, kit::Field_Disabled);
    }
    Put_Conditions(c);
    kit::WDialogPutString(res::Work_Dir_Field, Current_Directory());
    // The name follows the job shown: never one that another job left in the field.
    if (!text::Is_Blank(s.Output_File))
        kit::WDialogPutString(res::Output_File_Field, text::Trimmed(s.Output_File));
    else if (!text::Is_Blank(s.Code))
        kit::WDialogPutString(res::Output_File_Field, Default_Pattern_File(s.Code));
    else
        kit::WDialogClearField(res::Output_File_Field);
    kit::WDialogPutCheckBox(res::Atom_List_Box, s.Atom_List);
    kit::WDialogPutCheckBox(res::Reflection_List_Box, s.Reflection_List);
    if (s.Atoms.Num_Atoms > res::Atom_Rows)
        halvane::message_boxes::Warning_Message(
            "The form shows the first 100 of the " + std::to_string(s.Atoms.Num_Atoms) + " atoms");
}

void New_Form(Gransim_State& s)
{
    Set_Defaults(s);
    // The supercell's box of the reader's fall-back; one subcell along each axis.
    s.Box_Side = 0.5f;
    s.N1 = s.N2 = s.N3 = 1;
    Enable_Groups(true);
    // The structure is the user's to type; the conditions are the template's defaults.
    for (const int f : {res::Group_Field, res::Output_File_Field, res::Cell_Grid}) kit::WDialogClearField(f);
    kit::WDialogPutString(res::Title_Field, s.Cond.Title);
    kit::WDialogPutCheckBox(res::Supercell_Box, false);
    kit::WDialogPutReal(res::Distortion_Field, s.Box_Side, res::Distortion_Format);
    for (int k = 1; k <= 3; ++k) kit::WGridPutCellInteger(res::Multiplier_Grid, k, 1, 1);
    kit::WDialogPutInteger(res::Atom_Count_Field, 0);
    kit::WDialogClearField(res::Atoms_Grid);
    kit::WDialogFieldState(res::Atoms_Grid, kit::Field_Disabled);
    Put_Conditions(s.Cond);
    kit::WDialogPutString(res::Work_Dir_Field, Current_Directory());
    kit::WDialogPutCheckBox(res::Atom_List_Box, false);
    kit::WDialogPutCheckBox(res::Reflection_List_Box, false);
}

// The edits of the form are saved or dropped at the user's word before something replaces them:
// true when the form may go (nothing edited, No, or Yes and the job written).
bool May_Drop_The_Form(Gransim_State& s)
{
    if (!s.Edited) return true;
    kit::WMessageBox(kit::Box_Yes_No_Cancel, kit::Icon_Question, 1, "Do you want to save the changes of the form?",
                     res::Window_Title);
    const int answer = kit::Exit_State();
    if (answer == kit::Common_No) return true;
    if (answer != kit::Common_Yes) return false;
    // Yes writes the job file; a form that cannot be read or a name not given keeps the form.
    const bool asks_name = text::Is_Blank(s.Code);
    if (!Read_Dialog(s)) {
        s.Status = 0;
        return false;
    }
    Write_Job_File(s);
    const bool written = s.Status == 0 && (!asks_name || kit::Exit_State() == kit::Common_OK);
    s.Status = 0;
    if (written) s.Edited = false;
    return written;
}

void Run_Command(Gransim_State& s, int command)
{
    // Whether the form now shows what was filled, emptied or written.
    bool settled = true;
    switch (command) {
    case res::Cmd_New:
        settled = May_Drop_The_Form(s);
        if (settled) New_Form(s);
        break;
    case res::Cmd_Template: settled = May_Drop_The_Form(s) && Template_Command(s); break;
    case res::Cmd_Open: settled = May_Drop_The_Form(s) && Open_Command(s); break;
    case res::Cmd_Close:
        if (!Read_Dialog(s)) break;
        Write_Job_File(s);
        New_Form(s);
        Enable_Groups(false);
        break;
    case res::Cmd_Save:
        if (Read_Dialog(s)) Write_Job_File(s);
        break;
    case res::Cmd_Save_As: Save_As_Command(s); break;
    case res::Cmd_Exit: s.Status = -1; break;
    case res::Cmd_Calculation:
        Calculation_Command(s);
        settled = false;
        break;
    case res::Cmd_Results:
        Results_Command(s);
        settled = false;
        break;
    case res::Cmd_Manual: kit::Show_Program_Help("Gransim"); return;
    default: return;  // Print and About stand greyed
    }
    if (s.Status == 0 && settled) s.Edited = false;
}

bool Serve_Gransim_Message(Gransim_State& s, int kind, const kit::Message& m)
{
    switch (kind) {
    case kit::Menu_Select:
        Run_Command(s, m.value1);
        if (s.Status == -1) {
            kit::WMessageEnable(kit::Field_Changed, false);
            return false;
        }
        s.Status = 0;
        return true;
    case kit::Push_Button:
        if (m.value1 == res::Browse_Button) Browse_Directory();
        return true;
    case kit::Field_Changed:
        // A click names its field as left and entered.
        if (m.value1 == m.value2) {
            kit::WDialogSelect(res::Dialog_Main);
            Field_Rule(s, m.value1);
            s.Edited = true;
        }
        return true;
    case kit::Close_Request:
        if (!May_Drop_The_Form(s)) return true;
        kit::WMessageEnable(kit::Field_Changed, false);
        return false;
    default: return true;
    }
}

void Open_Gransim(Gransim_State& s)
{
    s.Sep = kit::Path_Separator();
    kit::WInitialise();
    kit::Register_Dialogs(res::Dialogs);
    kit::Register_Menus(res::Menus);
    kit::Window_Options o;
    o.x = Main_Left;
    o.y = Main_Top;
    o.menu = res::Menu_Main;
    o.title = res::Window_Title;
    // The form fills the window under its menu and tool bar.
    o.dialog = res::Dialog_Main;
    kit::WindowOpen(o);
    kit::WMenuToolbar(std::span<const kit::Tool_Item_Template>(res::Tool_Bar_30101));
    kit::WDialogRangeInteger(res::Atom_Count_Field, 0, res::Atom_Rows);
    for (const int g : {res::Cell_Grid, res::Fwhm_Grid, res::Range_Grid, res::Multiplier_Grid}) kit::WGridRows(g, 1);
    kit::WGridRows(res::Atoms_Grid, res::Atom_Rows);
    kit::WDialogPutRadioButton(res::Xray_Button);
    s.Status = 0;
    Set_Defaults(s);
    Enable_Groups(false);
    kit::WMenuSetState(res::Cmd_About, kit::Item_Enabled, 0);
    kit::WMessageEnable(kit::Field_Changed, true);
}

void Run_Gransim(Gransim_State& s)
{
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (!Serve_Gransim_Message(s, kind, m)) return;
    }
}

void Gransim_Main()
{
    halvane::symtab::Load_SpaceGroup_Table();
    Gransim_State s;
    Open_Gransim(s);
    Run_Gransim(s);
    kit::WindowClose();
    halvane::symtab::Deallocate_SpaceGroup_Table();
}

}  // namespace bremtok::gransim
