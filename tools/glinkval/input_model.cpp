// The input model's values, the main dialog filled from it and read back into it with its
// checks, the grids resized by their count spinners, and the working-directory selector.
#include "tools/glinkval/input_model.h"

#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "resources/glinkval/dialogs.h"

namespace bremtok::glinkval {

namespace res = resources::glinkval;
namespace text = halvane::text;
namespace mb = halvane::message_boxes;

// Holds the one model that the dialog functions here share, built at the first call. The reference
// gives access to the model itself, so a change made through it is seen by the next caller.
Input_Model& Model()
{
    static Input_Model model;
    return model;
}

Gui_Settings& Settings()
{
    static Gui_Settings settings;
    return settings;
}

// The cut comes before the trimming, so blanks left at the cut end go too: "ab  cd" cut to 3 gives
// "ab". A length of npos keeps the whole text.
std::string Cut(std::string_view t, std::size_t length)
{
    return std::string(text::Trimmed(t.substr(0, std::min(t.size(), length))));
}

// The count and the list are separate fields and may disagree. A count of 5 over 3 lines gives 3
// and a negative count gives 0, so the result is a valid loop limit for the list.
int Atom_Lines_Held(const Input_Model& m)
{
    return std::clamp(m.Num_Atoms, 0, static_cast<int>(m.Atom_Lines.size()));
}

int Bvpar_Lines_Held(const Input_Model& m)
{
    return std::clamp(m.Num_Bvpar, 0, static_cast<int>(m.Bvpar_Lines.size()));
}

int Vsr_Lines_Held(const Input_Model& m)
{
    return std::clamp(m.Num_Vsr_Cmd, 0, static_cast<int>(m.Vsr_Cmd_Lines.size()));
}

// Builds one "Symm" line for each operator, in list order, each closed with the line end from the
// settings.
std::string Operator_Text(const Input_Model& m)
{
    std::string all;
    const auto& ops = m.Space_Group.Op_Symbols;
    // A negative multiplicity is taken as 0 before the cast, which would otherwise turn it into a
    // huge count.
    const std::size_t n = std::min(ops.size(), static_cast<std::size_t>(std::max(m.Space_Group.Multiplicity, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        const std::string line = Cut("Symm  " + std::string(text::Trimmed(ops[i].str())), 132) + Settings().Line_End;
        // The text stops before the first line that would pass the limit, so it ends with a whole
        // operator and never with part of one.
        if (all.size() + line.size() > Operator_Text_Length) break;
        all += line;
    }
    return all;
}

std::string Row_Label(std::string_view word, int row, bool two_digits)
{
    // The number's field starts in column 7 ("Atom #", "Vsr #") or 9 ("BVSpar #").
    const std::string head = std::string(word) + " #";
    // With two_digits, "Vsr" and row 3 give "Vsr # 3". Without it, the number is right-aligned in
    // twelve places: "BVSpar #" has 8 characters, so its label fills exactly the 20 allowed.
    const std::string label = two_digits ? head + halvane::io::Format("(i2)", {row})
                                         : text::Pad(head, std::max<std::size_t>(head.size(), 6)) + halvane::io::Format("(i12)", {row});
    return Cut(label, 20);
}

// Changes the model alone. The dialog keeps its old contents until Show_Input_Model is called.
void Reset_Input_Model()
{
    Input_Model& m = Model();
    m.Code.clear();
    m.Base_Path.clear();
    m.Title.clear();
    m.Spgr_Text.clear();
    m.Symm_List = false;
    m.Cell_Text.clear();
    m.Distances = m.Restraints = m.Soft_Bvs = false;
    m.Restda_Text = Default_Restda;
    m.Dmax_Text = Default_Dmax;
    m.Tol_Text = Default_Tol;
    m.Restr_File = Default_Restr_File;
    m.Work_Dir.clear();
    m.Num_Atoms = 0;
    m.Atom_Lines.clear();
    m.Map_Text.clear();
    m.Num_Bvpar = 0;
    m.Bvpar_Lines.clear();
    m.Num_Vsr_Cmd = 0;
    m.Vsr_Cmd_Lines.clear();
    m.Kept_Lines.clear();
    m.File_Lines = {};
    m.Input_Error = false;
}

namespace {

// Ties a count spinner to its grid and to the word of its row labels. empty_rows is the number of
// rows the grid is set back to when Resize_Grids finds a count of 0.
struct Grid_Of {
    int spinner, grid;
    std::string_view word;
    int empty_rows;
};

constexpr Grid_Of Atom_Grid{res::Spinner_Atoms, res::Grid_Atoms, "Atom", 3};
constexpr Grid_Of Bvpar_Grid{res::Spinner_Bvpar, res::Grid_Bvpar, "BVSpar", 2};
constexpr Grid_Of Vsr_Grid{res::Spinner_Vsr, res::Grid_Vsr, "Vsr", 2};

void Show_Grid(const Grid_Of& g, int count, const std::vector<std::string>& lines)
{
    kit::WDialogPutInteger(g.spinner, count);
    // With no lines the grid is only disabled, and its rows and cells stay as they were.
    if (count <= 0) {
        kit::WDialogFieldState(g.grid, kit::Field_Disabled);
        return;
    }
    if (kit::Field_State(g.grid) == kit::Field_Disabled) kit::WDialogFieldState(g.grid, kit::Field_Enabled);
    // The row count is set first, so that the rows labelled and filled below exist.
    kit::WGridRows(g.grid, count);
    for (int row = 1; row <= count; ++row) {
        kit::WGridLabelRow(g.grid, row, Row_Label(g.word, row));
        // A count above the lines held (after a failed read) shows empty rows.
        const std::size_t i = static_cast<std::size_t>(row - 1);
        kit::WGridPutCellString(g.grid, 1, row, i < lines.size() ? std::string_view(lines[i]) : std::string_view());
    }
}

// Reads rows 1..count of a grid; false when a cell was empty.
bool Collect_Grid(const Grid_Of& g, int count, std::size_t length, std::vector<std::string>& lines)
{
    // The old lines are dropped and the list gets exactly count entries, so a row's index is its
    // number less one.
    lines.assign(static_cast<std::size_t>(std::max(count, 0)), std::string());
    bool all = true;
    for (int row = 1; row <= count; ++row) {
        std::string cell;
        kit::WGridGetCellString(g.grid, 1, row, cell);
        lines[static_cast<std::size_t>(row - 1)] = Cut(cell, length);
        // An empty cell does not end the loop: the remaining rows are still collected, and the
        // caller gives one message for the whole grid.
        if (text::Is_Blank(cell)) all = false;
    }
    return all;
}

// Reads the field whole and then cuts it. Collect_Input selects the main dialog before its first
// call.
std::string Get_Text(int field, std::size_t length)
{
    std::string t;
    kit::WDialogGetString(field, t);
    return Cut(t, length);
}

bool Get_Box(int field)
{
    bool on = false;
    kit::WDialogGetCheckBox(field, on);
    return on;
}

// Turns the selected button into its place in the list, counted from 1: the second button gives 2.
// A selection that is not in the list gives 0, for which Show_Input_Model sets no button.
int Group_Position(int first, std::initializer_list<int> buttons)
{
    int selected = 0;
    kit::WDialogGetRadioButton(first, selected);
    int position = 1;
    for (int b : buttons) {
        if (b == selected) return position;
        ++position;
    }
    return 0;
}

// Shows the message and marks the input as wrong without stopping the collection, so one pass can
// report several missing values.
void Failed(std::string_view message)
{
    mb::Error_Message(message);
    Model().Input_Error = true;
}

}  // namespace

void Show_Input_Model()
{
    Input_Model& m = Model();
    // The operator list is refreshed only while its dialog is loaded. This comes first because the
    // main dialog has to be the selected one for the fields that follow.
    if (kit::Dialog_Is_Loaded(res::Dialog_Operators)) {
        kit::WDialogSelect(res::Dialog_Operators);
        kit::WDialogPutString(res::Text_Operators, Operator_Text(m));
    }
    kit::WDialogSelect(res::Dialog_Main);
    kit::WDialogPutString(res::Field_Code, m.Code);
    kit::WDialogPutString(res::Field_Restr_File, m.Restr_File);
    kit::WDialogPutCheckBox(res::Box_Symm_List, m.Symm_List);
    std::string dir;
    kit::IOsDirName(dir);
    // The folder shown is the process's current one, which replaces whatever Work_Dir held before.
    m.Work_Dir = text::Trimmed(dir);
    kit::WDialogPutString(res::Field_Work_Dir, m.Work_Dir);
    kit::WDialogPutString(res::Field_Title, m.Title);
    kit::WDialogPutString(res::Field_Spgr, m.Spgr_Text);
    kit::WDialogPutString(res::Field_Cell, m.Cell_Text);
    kit::WDialogPutString(res::Field_Tol, m.Tol_Text);
    kit::WDialogPutString(res::Field_Dmax, m.Dmax_Text);
    kit::WDialogPutString(res::Field_Restda, m.Restda_Text);
    kit::WDialogPutCheckBox(res::Box_Distances, m.Distances);
    kit::WDialogPutCheckBox(res::Box_Restraints, m.Restraints);
    kit::WDialogPutCheckBox(res::Box_Soft_Bvs, m.Soft_Bvs);
    // The order of both arrays must agree with the button lists given to Group_Position in
    // Collect_Input, or a kind would come back from the dialog as another one.
    constexpr int maps[] = {res::Radio_Bvs_Map, res::Radio_Bvel_Map, res::Radio_No_Map};
    constexpr int outputs[] = {res::Radio_No_Ascii, res::Radio_Xyz_Energy, res::Radio_Quenmap};
    if (m.Map_Kind >= 1 && m.Map_Kind <= 3) kit::WDialogPutRadioButton(maps[m.Map_Kind - 1]);
    if (m.Map_Output >= 1 && m.Map_Output <= 3) kit::WDialogPutRadioButton(outputs[m.Map_Output - 1]);
    Show_Grid(Atom_Grid, std::min(m.Num_Atoms, res::Atom_Grid_Rows), m.Atom_Lines);
    // Show_Grid has just put the capped count in this spinner, and this line puts the full number
    // of atoms back.
    kit::WDialogPutInteger(res::Spinner_Atoms, m.Num_Atoms);
    kit::WDialogPutString(res::Field_Map, m.Map_Text);
    Show_Grid(Bvpar_Grid, m.Num_Bvpar, m.Bvpar_Lines);
    Show_Grid(Vsr_Grid, m.Num_Vsr_Cmd, m.Vsr_Cmd_Lines);
}

void Collect_Input()
{
    Input_Model& m = Model();
    // Cleared at the start, so afterwards the flag tells of this pass alone. The values are stored
    // in the model even when a check fails.
    m.Input_Error = false;
    kit::Clear_Error();
    kit::WDialogSelect(res::Dialog_Main);
    m.Code = Get_Text(res::Field_Code, Code_Length);
    if (m.Code.empty()) Failed("Codefil is not defined");
    m.Restr_File = Get_Text(res::Field_Restr_File, Text_Length);
    // Whole, as the program puts it there: a deep folder cut would be another, or none.
    m.Work_Dir = Get_Text(res::Field_Work_Dir, std::string::npos);
    // An empty field leaves the current folder as it is.
    if (!m.Work_Dir.empty()) kit::IOsDirChange(m.Work_Dir);
    m.Title = Get_Text(res::Field_Title, Title_Length);
    // With Symm_List set, the space group text is neither read nor required, and the model keeps
    // the one it has.
    if (!m.Symm_List) {
        m.Spgr_Text = Get_Text(res::Field_Spgr, Title_Length);
        if (m.Spgr_Text.empty()) Failed("Space Group is not defined");
    }
    m.Cell_Text = Get_Text(res::Field_Cell, Text_Length);
    m.Tol_Text = Get_Text(res::Field_Tol, Text_Length);
    m.Dmax_Text = Get_Text(res::Field_Dmax, Text_Length);
    m.Restda_Text = Get_Text(res::Field_Restda, Text_Length);
    m.Distances = Get_Box(res::Box_Distances);
    m.Restraints = Get_Box(res::Box_Restraints);
    m.Soft_Bvs = Get_Box(res::Box_Soft_Bvs);
    m.Map_Kind = Group_Position(res::Radio_Bvs_Map, {res::Radio_Bvs_Map, res::Radio_Bvel_Map, res::Radio_No_Map});
    m.Map_Output = Group_Position(res::Radio_No_Ascii, {res::Radio_No_Ascii, res::Radio_Xyz_Energy, res::Radio_Quenmap});
    kit::WDialogGetInteger(res::Spinner_Atoms, m.Num_Atoms);
    if (m.Num_Atoms > 0) {
        // The grid holds at most its defined rows: the count is what it holds.
        m.Num_Atoms = std::min(m.Num_Atoms, kit::Grid_Rows(res::Grid_Atoms));
        if (!Collect_Grid(Atom_Grid, m.Num_Atoms, Text_Length, m.Atom_Lines))
            Failed("Maybe some cells of the Atom information lines are not defined");
    } else {
        // Brings a negative spinner value to 0 as well, so that the count agrees with the emptied
        // list.
        m.Num_Atoms = 0;
        m.Atom_Lines.clear();
    }
    m.Map_Text = Get_Text(res::Field_Map, Text_Length);
    kit::WDialogGetInteger(res::Spinner_Bvpar, m.Num_Bvpar);
    if (m.Num_Bvpar > 0) {
        m.Has_Bvpar = true;
        if (!Collect_Grid(Bvpar_Grid, m.Num_Bvpar, List_Line_Length, m.Bvpar_Lines))
            Failed("Maybe some cells of the BVS parameters grids are not defined");
    }
    kit::WDialogGetInteger(res::Spinner_Vsr, m.Num_Vsr_Cmd);
    if (m.Num_Vsr_Cmd > 0) {
        m.Has_Vsr_Cmd = true;
        if (!Collect_Grid(Vsr_Grid, m.Num_Vsr_Cmd, List_Line_Length, m.Vsr_Cmd_Lines))
            Failed("Maybe some cells of the VSR commands grids are not defined");
    }
    // Drops errors the kit gathered while the fields were read. Input_Error is the model's own
    // flag and is not touched by this.
    kit::Clear_Error();
}

void Resize_Grids(int field)
{
    Input_Model& m = Model();
    const Grid_Of* g = field == res::Spinner_Atoms   ? &Atom_Grid
                       : field == res::Spinner_Bvpar ? &Bvpar_Grid
                       : field == res::Spinner_Vsr   ? &Vsr_Grid
                                                     : nullptr;
    // A field other than the three count spinners changes nothing.
    if (!g) return;
    kit::WDialogSelect(res::Dialog_Main);
    int n = 0;
    kit::WDialogGetInteger(field, n);
    // Keeps the atom rows within what the grid defines, however high the spinner stands.
    if (field == res::Spinner_Atoms) n = std::min(n, res::Atom_Grid_Rows);
    std::vector<std::string>& list = field == res::Spinner_Atoms   ? m.Atom_Lines
                                     : field == res::Spinner_Bvpar ? m.Bvpar_Lines
                                                                   : m.Vsr_Cmd_Lines;
    // Every line of the list is replaced by an empty one, not just those added or removed. What
    // stands in the grid's cells reaches the model again through Collect_Input.
    list.assign(static_cast<std::size_t>(std::max(n, 0)), std::string());
    if (field == res::Spinner_Bvpar) m.Num_Bvpar = std::max(n, 0);
    if (field == res::Spinner_Vsr) m.Num_Vsr_Cmd = std::max(n, 0);
    if (n <= 0) {
        // The grid goes back to its few empty rows before it is disabled, three for atoms and two
        // for the others.
        kit::WGridRows(g->grid, g->empty_rows);
        kit::WDialogFieldState(g->grid, kit::Field_Disabled);
        return;
    }
    if (kit::Field_State(g->grid) == kit::Field_Disabled) kit::WDialogFieldState(g->grid, kit::Field_Enabled);
    kit::WGridRows(g->grid, n);
    for (int row = 1; row <= n; ++row) kit::WGridLabelRow(g->grid, row, Row_Label(g->word, row, field == res::Spinner_Vsr));
}

void Select_Working_Directory()
{
    Input_Model& m = Model();
    std::string dir;
    // The current folder is passed in as the selector's starting value, and the chosen one comes
    // back in the same string.
    kit::IOsDirName(dir);
    kit::WSelectDir(0, dir, "Select Working Directory");
    if (kit::Exit_State() == kit::Common_OK) {
        kit::IOsDirChange(dir);
        m.Work_Dir = text::Trimmed(dir);
    } else {
        // Leaving the selector without OK empties the field but does not change the process's
        // folder. Collect_Input then finds an empty name and changes no folder either.
        m.Work_Dir.clear();
    }
    kit::WDialogSelect(res::Dialog_Main);
    kit::WDialogPutString(res::Field_Work_Dir, m.Work_Dir);
}

void Show_Operator_List()
{
    kit::WDialogLoad(res::Dialog_Operators);
    kit::WDialogPutString(res::Text_Operators, Operator_Text(Model()));
    kit::WDialogShow(-1, -1, 0, kit::Modal);
    // Unloading makes Dialog_Is_Loaded false again, so Show_Input_Model skips the operator text
    // from then on. The main dialog is selected again for the calls that follow.
    kit::WDialogUnload(res::Dialog_Operators);
    kit::WDialogSelect(res::Dialog_Main);
}

}  // namespace bremtok::glinkval
