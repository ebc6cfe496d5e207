// The input dialog's loop and its eight tab handlers over the map model.
#include "fourier/gui/input_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "fourier/gui/input_file.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/text_lines.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/crystal/atom_labels.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "kit/kit.h"
#include "resources/quenmap/input_dialog.h"

namespace bremtok::quenmap {

namespace res = resources::quenmap;
namespace text = halvane::text;
namespace symtab = halvane::symtab;

namespace {

// Read_All cuts the title to this many characters before trimming it, so leading blanks count
// towards the limit.
constexpr std::size_t Title_Length = 80;
// The Atoms page keeps this many characters of a label: "Fe1234" is stored as "Fe12".
constexpr std::size_t Label_Length = 4;

// Besides showing the message, this raises the model's Error_Flag, which is how a handler that
// returns nothing tells Read_All that its page failed. Handlers use it as "return Fail(...)" to
// leave before the values they have gathered are stored.
void Fail(std::string_view message)
{
    halvane::message_boxes::Error_Message(message);
    Model().Error_Flag = true;
}

void States(std::initializer_list<int> fields, bool enabled)
{
    for (int f : fields) kit::WDialogFieldState(f, enabled ? kit::Field_Enabled : kit::Field_Disabled);
}

// Blanks around the text are dropped, so a field holding only blanks comes back empty and is
// caught by the callers' empty() tests.
std::string Get_Text(int field)
{
    std::string s;
    kit::WDialogGetString(field, s);
    return std::string(text::Trimmed(s));
}

bool Check_Box(int field)
{
    bool on = false;
    kit::WDialogGetCheckBox(field, on);
    return on;
}

// Any one button of the group may be passed; callers compare the result with the identifiers of
// the group's buttons to learn which is set.
int Radio(int field)
{
    int selected = 0;
    kit::WDialogGetRadioButton(field, selected);
    return selected;
}

int Spin(int field)
{
    int v = 0;
    kit::WDialogGetInteger(field, v);
    return v;
}

int Menu_Choice(int field)
{
    int v = 0;
    kit::WDialogGetMenu(field, v);
    return v;
}

// A read is good when no field it took was empty or no number.
bool Read_Clean() { return kit::Info_Error() == kit::Err_None; }

// The separator is added only to a directory that is given. On its own it would name the root
// instead of leaving the start open.
std::string Browse_Start()
{
    const std::string dir(text::Trimmed(Main_State().Work_Dir));
    return dir.empty() ? std::string() : dir + Environment().Path_Sep;
}

// ---- Data Files

void Data_Files(char action, int)
{
    // The action letters are shared by all eight handlers: 'i' sets up an empty page, 'w' shows
    // the model, 'r' stores the page in the model, 'm' follows a changed field and 'b' serves a
    // button. A letter that a page has no case for does nothing.
    Main_Window_State& w = Main_State();
    Map_Model& m = Model();
    switch (action) {
    case 'i':
        for (int f : {res::Code_File, res::Work_Directory, res::Output_Name}) kit::WDialogClearField(f);
        kit::WDialogPutCheckBox(res::Binary_Box, false);
        break;
    case 'w':
        kit::WDialogPutString(res::Code_File, w.Code_Name);
        kit::WDialogPutCheckBox(res::Binary_Box, m.Binary_Output);
        kit::WDialogPutString(res::Work_Directory, w.Work_Dir);
        kit::WDialogPutString(res::Output_Name, w.Output_File);
        break;
    case 'r': {
        // Read_Clean reports on everything since the last clearing, so an error left by an earlier
        // call must be removed before the first field is read.
        kit::Clear_Error();
        // The fields go into locals first and reach the state and the model only once the check
        // below has passed, so a failed read changes neither.
        const std::string code = Get_Text(res::Code_File);
        const std::string dir = Get_Text(res::Work_Directory);
        const bool binary = Check_Box(res::Binary_Box);
        const std::string output = Get_Text(res::Output_Name);
        if (!Read_Clean() || code.empty()) return Fail("Some fields are undefined on Data File Dialog");
        w.Code_Name = code;
        w.Work_Dir = dir;
        m.Binary_Output = binary;
        w.Output_File = output;
        break;
    }
    case 'b': {
        // The choice starts from the stored directory and ends in the field. Work_Dir itself
        // changes only when the page is read on OK.
        std::string dir(text::Trimmed(w.Work_Dir));
        kit::WSelectDir(0, dir, "Working Directory");
        if (kit::Exit_State() == kit::Common_OK) kit::WDialogPutString(res::Work_Directory, text::Trimmed(dir));
        break;
    }
    default: break;
    }
}

// ---- Cell Parameters

void Cell(char action, int)
{
    Map_Model& m = Model();
    switch (action) {
    case 'i':
        // Cell_Fields holds six fields, the three lengths and then the three angles; the i and i +
        // 3 indexing below depends on that order.
        for (int f : res::Cell_Fields) kit::WDialogClearField(f);
        break;
    case 'w':
        for (int i = 0; i < 3; ++i) {
            kit::WDialogPutReal(res::Cell_Fields[i], m.Cell.Cell_Lengths[i], Kept_Number_Format(m.Cell.Cell_Lengths[i], 8, 4));
            kit::WDialogPutReal(res::Cell_Fields[i + 3], m.Cell.Cell_Angles[i], Kept_Number_Format(m.Cell.Cell_Angles[i], 8, 3));
        }
        break;
    case 'r': {
        kit::Clear_Error();
        // These values may be looked at only after Read_Clean has passed, since nothing sets them
        // beforehand.
        float v[6];
        for (int i = 0; i < 6; ++i) kit::WDialogGetReal(res::Cell_Fields[i], v[i]);
        if (!Read_Clean()) return Fail("Some fields are undefined on Cell parameters");
        for (int i = 0; i < 3; ++i) {
            m.Cell.Cell_Lengths[i] = v[i];
            m.Cell.Cell_Angles[i] = v[i + 3];
        }
        break;
    }
    default: break;
    }
}

// ---- Space Group

int First_Row_Of_Number(int number)
{
    // Rows are counted from 1, so a match at index 4 returns 5 and 0 is free to mean "no such
    // number". When several rows share a number, the first one wins.
    for (std::size_t i = 0; i < symtab::SpaceGroup_Table.size(); ++i)
        if (symtab::SpaceGroup_Table[i].IT_Number == number) return static_cast<int>(i) + 1;
    return 0;
}

// Both menus are filled in table order, so option n of either list is table row n. The rest of
// this page relies on that when it uses a menu choice as a row, or one list's choice for the
// other; sorting or filtering a list would break it.
void Fill_Group_Lists()
{
    std::vector<std::string> hm, hall;
    for (const auto& row : symtab::SpaceGroup_Table) {
        hm.push_back(row.HM_Symbol.str());
        hall.push_back(row.Hall_Symbol.str());
    }
    kit::WDialogPutMenu(res::HM_List, hm, 1);
    kit::WDialogPutMenu(res::Hall_List, hall, 1);
}

// Brings number and both lists to the same row. Row 0 means no group and must not reach
// SpaceGroup_Row, hence the test.
void Choose_Row(int row)
{
    kit::WDialogPutInteger(res::Group_Number, row > 0 ? symtab::SpaceGroup_Row(row).IT_Number : 0);
    kit::WDialogPutOption(res::HM_List, row);
    kit::WDialogPutOption(res::Hall_List, row);
}

// Takes the identifier of the one field, among the number and the two lists, that the user may
// work with; the other two are disabled.
void Only_Enabled(int field)
{
    kit::WDialogFieldState(res::Group_Number, field == res::Group_Number ? kit::Field_Enabled : kit::Field_Disabled);
    kit::WDialogFieldState(res::HM_List, field == res::HM_List ? kit::Field_Enabled : kit::Field_Disabled);
    kit::WDialogFieldState(res::Hall_List, field == res::Hall_List ? kit::Field_Enabled : kit::Field_Disabled);
}

void Space_Group(char action, int changed)
{
    Map_Model& m = Model();
    // Each read of this page frees the table at its end, so any later action, such as a second OK
    // after another page failed, has to load it again before using a row.
    if (!symtab::SpaceGroup_Table_Allocated()) symtab::Load_SpaceGroup_Table();
    // The lists must be filled before the cases below select an option in them, because filling
    // also sets the choice to the first entry.
    if (action == 'i' || action == 'w') Fill_Group_Lists();
    switch (action) {
    case 'i':
        kit::WDialogPutRadioButton(res::By_Number);
        // Option 0 takes back the first entry that filling the lists has just selected, so a new
        // job starts with no group chosen.
        kit::WDialogPutOption(res::HM_List, 0);
        kit::WDialogPutOption(res::Hall_List, 0);
        States({res::HM_List, res::Hall_List}, false);
        break;
    case 'w': {
        kit::WDialogPutRadioButton(res::By_HM);
        Only_Enabled(res::HM_List);
        // The stored symbol may be in the user's own upper and lower case, so it is raised to
        // upper case before it is compared with the table.
        const text::Fixed_Text<12> wanted = halvane::strings::U_Case(m.Spg_Symbol);
        for (std::size_t i = 0; i < symtab::SpaceGroup_Table.size(); ++i)
            if (symtab::SpaceGroup_Table[i].HM_Symbol.str() == wanted.str()) return Choose_Row(static_cast<int>(i) + 1);
        halvane::message_boxes::Error_Message("Space Group undetermined");
        break;
    }
    case 'r': {
        kit::Clear_Error();
        // The old symbol is kept for the comparison further down, because the model's one is
        // emptied here. An empty symbol after the branches is the sign that no valid group was
        // chosen.
        const std::string before = m.Spg_Symbol;
        m.Spg_Symbol.clear();
        const int by = Radio(res::By_Number);
        if (by == res::By_Number) {
            // A number that is not in the table gives row 0 and leaves the symbol empty, which
            // ends in the failure below.
            if (const int row = First_Row_Of_Number(Spin(res::Group_Number)); row > 0)
                m.Spg_Symbol = std::string(symtab::SpaceGroup_Row(row).HM_Symbol.trimmed());
        } else {
            const int list = by == res::By_HM ? res::HM_List : res::Hall_List;
            // The choice is checked against both ends of the table, since 0 stands for no entry
            // selected.
            const int row = Menu_Choice(list);
            if (row >= 1 && row <= static_cast<int>(symtab::SpaceGroup_Table.size()))
                m.Spg_Symbol = std::string(by == res::By_HM ? symtab::SpaceGroup_Row(row).HM_Symbol.trimmed()
                                                            : symtab::SpaceGroup_Row(row).Hall_Symbol.trimmed());
        }
        // The group chosen is the one written: it stays in the user's words.
        if (!m.Spg_Symbol.empty() && halvane::strings::U_Case(text::Trimmed(before)) == m.Spg_Symbol) m.Spg_Symbol = before;
        // The result is taken before the table is freed, and the table is freed before the failure
        // return, so both outcomes release it. Code that needs a row must stay above this point.
        const bool clean = Read_Clean();
        symtab::Deallocate_SpaceGroup_Table();
        if (!clean || m.Spg_Symbol.empty()) return Fail("The SpaceGroup Information is undefined");
        break;
    }
    case 'm':
        if (changed == res::HM_List || changed == res::Hall_List) {
            // The same row is valid in the other list, so a choice in one list moves the number
            // and the other list along with it.
            const int row = Menu_Choice(changed);
            kit::WDialogPutInteger(res::Group_Number, row > 0 ? symtab::SpaceGroup_Row(row).IT_Number : 0);
            kit::WDialogPutOption(changed == res::HM_List ? res::Hall_List : res::HM_List, row);
        } else if (changed == res::Group_Number) {
            // Typing a number moves both lists to the first row with that number; an unknown
            // number gives 0 and clears both choices.
            const int row = First_Row_Of_Number(Spin(res::Group_Number));
            kit::WDialogPutOption(res::HM_List, row);
            kit::WDialogPutOption(res::Hall_List, row);
        } else if (changed == res::By_Number) Only_Enabled(res::Group_Number);
        else if (changed == res::By_HM) Only_Enabled(res::HM_List);
        else if (changed == res::By_Hall) Only_Enabled(res::Hall_List);
        break;
    default: break;
    }
}

// ---- Fourier Calculations

void Grid_Spins(bool enabled) { States({res::Grid_Fields[0], res::Grid_Fields[1], res::Grid_Fields[2]}, enabled); }

// A grid with a zero in it stands for the automatic choice, and both the writing and the reading
// of this page keep to that convention.
void Fourier(char action, int changed)
{
    Map_Model& m = Model();
    switch (action) {
    case 'i':
        kit::WDialogPutOption(res::Kind_List, 1);
        kit::WDialogPutRadioButton(res::Grid_Automatic);
        Grid_Spins(false);
        break;
    case 'w': {
        kit::WDialogPutOption(res::Kind_List, m.Fourier_Kind);
        kit::WDialogPutReal(res::F000_Field, m.F000, Kept_Number_Format(m.F000, 10, 4));
        kit::WDialogPutReal(res::Scale_Field, m.Scale, Kept_Number_Format(m.Scale, 10, 4));
        // One zero is enough: a grid of 64, 0, 64 is shown as automatic, with its three spin
        // fields disabled and not filled in.
        const bool automatic = m.Grid[0] == 0 || m.Grid[1] == 0 || m.Grid[2] == 0;
        kit::WDialogPutRadioButton(automatic ? res::Grid_Automatic : res::Grid_User);
        Grid_Spins(!automatic);
        if (!automatic)
            for (int i = 0; i < 3; ++i) kit::WDialogPutInteger(res::Grid_Fields[i], m.Grid[i]);
        break;
    }
    case 'r': {
        kit::Clear_Error();
        m.Grid = {};
        m.Fourier_Kind = Menu_Choice(res::Kind_List);
        float f000 = 0.0f, scale = 0.0f;
        kit::WDialogGetReal(res::F000_Field, f000);
        kit::WDialogGetReal(res::Scale_Field, scale);
        // This stays at zero unless the user's own grid is chosen, and so stores exactly what the
        // write case recognises as automatic.
        std::array<int, 3> grid{};
        // The spin fields are read only in user mode. In automatic mode they may well be empty,
        // and reading them would then make the whole page fail.
        const bool user = Radio(res::Grid_Automatic) == res::Grid_User;
        if (user)
            for (int i = 0; i < 3; ++i) grid[i] = Spin(res::Grid_Fields[i]);
        if (!Read_Clean()) return Fail("Some fields on Fourier FFT are undefined");
        m.F000 = f000;
        m.Scale = scale;
        m.Grid = grid;
        break;
    }
    case 'm':
        if (changed == res::Grid_Automatic) Grid_Spins(false);
        if (changed == res::Grid_User) Grid_Spins(true);
        break;
    default: break;
    }
}

// ---- Atoms List

void Grid_And_Count(bool enabled) { States({res::Atom_Count, res::Atom_Grid}, enabled); }
void File_And_Browse(bool enabled) { States({res::Atom_File_Field, res::Browse}, enabled); }

// The grid keeps at least three rows, but only the first n are labelled and open for typing. With
// n = 1 it has three rows, of which rows 2 and 3 are disabled; with n = 5 all five are enabled.
void Prepare_Rows(int n)
{
    const int rows = std::max(n, 3);
    // This enables the grid even for n = 0, so a caller with no atoms has to disable it again
    // afterwards.
    kit::WDialogFieldState(res::Atom_Grid, kit::Field_Enabled);
    kit::WGridRows(res::Atom_Grid, rows);
    for (int r = 1; r <= rows; ++r) {
        if (r <= n) kit::WGridLabelRow(res::Atom_Grid, r, "Atom " + std::to_string(r));
        for (int c = 1; c <= 6; ++c) kit::WGridStateCell(res::Atom_Grid, c, r, r <= n ? kit::Field_Enabled : kit::Field_Disabled);
    }
}

void Atoms(char action, int changed)
{
    Map_Model& m = Model();
    switch (action) {
    case 'i':
        File_And_Browse(false);
        Grid_And_Count(false);
        break;
    case 'w':
        // An atom file takes precedence over listed atoms: the list is shown only when no file is
        // named, and "no atoms" only when both are missing.
        if (!text::Trimmed(m.Atom_File).empty()) {
            kit::WDialogPutRadioButton(res::Atoms_In_File);
            Grid_And_Count(false);
            kit::WDialogPutString(res::Atom_File_Field, m.Atom_File);
        } else if (m.Atoms.Num_Atoms <= 0) {
            kit::WDialogPutRadioButton(res::No_Atoms);
            File_And_Browse(false);
            Grid_And_Count(false);
        } else {
            const int n = m.Atoms.Num_Atoms;
            kit::WDialogPutRadioButton(res::Atoms_Listed);
            File_And_Browse(false);
            kit::WDialogPutInteger(res::Atom_Count, n);
            Prepare_Rows(n);
            for (int r = 1; r <= n; ++r) {
                const halvane::atoms::Atom_Type& a = m.Atoms.Atoms[r - 1];
                kit::WGridPutCellString(res::Atom_Grid, 1, r, a.Label.trimmed());
                // Grid column c takes values[c - 2]: columns 2 to 4 are the coordinates, 5 is Occ
                // and 6 is Biso. Column 1 is the label. The read case uses the same layout, so the
                // two must change together.
                const float values[] = {a.X[0], a.X[1], a.X[2], a.Occ, a.Biso};
                for (int c = 2; c <= 6; ++c) kit::WGridPutCellReal(res::Atom_Grid, c, r, values[c - 2], Kept_Number_Format(values[c - 2], 8, 4));
            }
        }
        break;
    case 'r': {
        kit::Clear_Error();
        const int by = Radio(res::No_Atoms);
        if (by == res::No_Atoms) {
            // Not using atoms means none in the command file.
            m.Atom_File.clear();
            halvane::atoms::Allocate_Atom_List(0, m.Atoms);
        } else if (by == res::Atoms_In_File) {
            const std::string file = Get_Text(res::Atom_File_Field);
            if (!Read_Clean() || file.empty()) return Fail("Some fields on Atoms informations are undefined");
            m.Atom_File = file;
        } else {
            // The count is capped at the rows the grid can have, and a negative one gives an empty
            // vector and no pass through the loop.
            const int n = std::min(Spin(res::Atom_Count), res::Atom_Grid_Rows);
            std::vector<halvane::atoms::Atom_Type> atoms(static_cast<std::size_t>(std::max(n, 0)));
            bool labelled = true;
            for (int r = 1; r <= n; ++r) {
                halvane::atoms::Atom_Type& a = atoms[r - 1];
                // Starting from the stored atom keeps those of its members that the grid does not
                // show. With 3 atoms stored and a count of 5, rows 1 to 3 start from the model and
                // rows 4 and 5 from Init_Atom. Atoms are matched by row, not by label.
                if (r <= m.Atoms.Num_Atoms) a = m.Atoms.Atoms[r - 1];
                else halvane::atoms::Init_Atom(a);
                std::string label;
                kit::WGridGetCellString(res::Atom_Grid, 1, r, label);
                label = Left_Adjusted(label);
                // One blank label is enough to reject the whole list, but only after the loop, so
                // that a single message covers labels and numbers alike.
                labelled = labelled && !label.empty();
                a.Label = label.substr(0, Label_Length);
                std::string symbol(2, ' ');
                // The symbol is derived from the shortened label just stored, not from the full
                // text in the cell.
                halvane::scattering::Get_Chemical_Symbol(a.Label.trimmed(), symbol);
                a.Chem_Symbol = symbol;
                float v[5];
                for (int c = 2; c <= 6; ++c) kit::WGridGetCellReal(res::Atom_Grid, c, r, v[c - 2]);
                a.X = {v[0], v[1], v[2]};
                a.Occ = v[3];
                a.Biso = v[4];
            }
            if (!Read_Clean() || !labelled) return Fail("Some fields on Atoms informations are undefined");
            // The file name has to go, because the write case would otherwise prefer it and hide
            // the atoms listed here. It is cleared only after the check, so a failed read keeps
            // it.
            m.Atom_File.clear();
            halvane::atoms::Allocate_Atom_List(static_cast<std::int32_t>(atoms.size()), m.Atoms);
            // The copy runs only if the list really has the size asked for; otherwise it would
            // write past its end.
            if (m.Atoms.Num_Atoms == static_cast<std::int32_t>(atoms.size())) std::copy(atoms.begin(), atoms.end(), m.Atoms.Atoms.begin());
        }
        break;
    }
    case 'm':
        if (changed == res::No_Atoms) {
            File_And_Browse(false);
            Grid_And_Count(false);
        } else if (changed == res::Atoms_In_File) {
            File_And_Browse(true);
            Grid_And_Count(false);
        } else if (changed == res::Atoms_Listed) {
            File_And_Browse(false);
            kit::WDialogFieldState(res::Atom_Count, kit::Field_Enabled);
            // The grid opens only when there is at least one atom to type in; until then the user
            // must raise the count, which leads to the next branch.
            kit::WDialogFieldState(res::Atom_Grid, Spin(res::Atom_Count) > 0 ? kit::Field_Enabled : kit::Field_Disabled);
        } else if (changed == res::Atom_Count) {
            const int n = Spin(res::Atom_Count);
            Prepare_Rows(n);
            // This must come after Prepare_Rows, which enables the grid whatever the count is.
            if (n == 0) kit::WDialogFieldState(res::Atom_Grid, kit::Field_Disabled);
        }
        break;
    case 'b': {
        std::string file = Browse_Start();
        kit::WSelectFile("Fourier Atoms File|*.atm|", kit::Load_Dialog, file, "Load Atoms File");
        // Only the field is filled in here; the model takes the name when the page is read on OK.
        if (kit::Exit_State() == kit::Common_OK) kit::WDialogPutString(res::Atom_File_Field, text::Trimmed(file));
        break;
    }
    default: break;
    }
}

// ---- Reflections

void Columns_And_Limits(bool enabled)
{
    for (int f : res::Column_Fields) kit::WDialogFieldState(f, enabled ? kit::Field_Enabled : kit::Field_Disabled);
    for (int f : res::Limit_Fields) kit::WDialogFieldState(f, enabled ? kit::Field_Enabled : kit::Field_Disabled);
}

void Reflections(char action, int)
{
    Map_Model& m = Model();
    switch (action) {
    case 'i': Columns_And_Limits(false); break;
    case 'w': {
        kit::WDialogPutString(res::Reflection_File_Field, m.Reflection_File);
        const float limits[] = {m.S_Min, m.S_Max, m.Sigma_Cut};
        for (int i = 0; i < 3; ++i) kit::WDialogPutReal(res::Limit_Fields[i], limits[i], Kept_Number_Format(limits[i], 8, 3));
        for (std::size_t q = 0; q < 9; ++q) kit::WDialogPutInteger(res::Column_Fields[q], m.Column_Order[q]);
        break;
    }
    case 'r': {
        kit::Clear_Error();
        const std::string file = Get_Text(res::Reflection_File_Field);
        // The file is tested before the numbers are read, so a missing file gets its own message
        // and not the general one about undefined fields.
        if (file.empty()) return Fail("You need select a reflection file");
        float limits[3];
        for (int i = 0; i < 3; ++i) kit::WDialogGetReal(res::Limit_Fields[i], limits[i]);
        // Limits and columns wait in locals until every field has been read, so the model never
        // holds a mix of old and new values.
        std::array<int, 9> order{};
        for (std::size_t q = 0; q < 9; ++q) order[q] = Spin(res::Column_Fields[q]);
        if (!Read_Clean()) return Fail("Some fields are undefined on Reflections Information");
        m.Reflection_File = file;
        m.S_Min = limits[0];
        m.S_Max = limits[1];
        m.Sigma_Cut = limits[2];
        m.Column_Order = order;
        break;
    }
    case 'b': {
        std::string file = Browse_Start();
        kit::WSelectFile("Fourier Reflections File|*.fou|", kit::Load_Dialog, file, "Load Reflections File");
        // A cancelled choice leaves the field and the state of the columns and limits as they
        // were. A chosen file opens them, after 'i' had disabled them for a new job.
        if (kit::Exit_State() != kit::Common_OK) return;
        kit::WDialogPutString(res::Reflection_File_Field, text::Trimmed(file));
        Columns_And_Limits(true);
        break;
    }
    default: break;
    }
}

// ---- Search Peaks

void Peaks(char action, int changed)
{
    Map_Model& m = Model();
    switch (action) {
    case 'i': kit::WDialogFieldState(res::Peaks_Count, kit::Field_Disabled); break;
    case 'w':
        kit::WDialogPutCheckBox(res::Peaks_On, m.N_Peaks != 0);
        if (m.N_Peaks != 0) {
            kit::WDialogPutInteger(res::Peaks_Count, m.N_Peaks);
            // The peaks file is named after the code: with code name "quartz" the field shows
            // "quartz.pks". The field is for display only, as the read case does not take it back.
            kit::WDialogPutString(res::Peaks_File, std::string(text::Trimmed(Main_State().Code_Name)) + ".pks");
        }
        break;
    case 'r': {
        kit::Clear_Error();
        m.N_Peaks = 0;
        int n = 0;
        // The count is read only when the box is ticked. Unticked, 0 is stored, which the write
        // case in turn shows as an empty box.
        if (Check_Box(res::Peaks_On)) n = Spin(res::Peaks_Count);
        if (!Read_Clean()) return Fail("Some fields are undefined on Peaks Dialog");
        m.N_Peaks = n;
        break;
    }
    case 'm':
        if (changed != res::Peaks_On) break;
        if (Check_Box(res::Peaks_On)) {
            kit::WDialogFieldState(res::Peaks_Count, kit::Field_Enabled);
            kit::WDialogPutString(res::Peaks_File, "codefil.pks");
        } else {
            kit::WDialogFieldState(res::Peaks_Count, kit::Field_Disabled);
            kit::WDialogPutString(res::Peaks_File, "");
        }
        break;
    default: break;
    }
}

// ---- Output Information

void Distances(bool enabled) { States({res::Dist_Fields[0], res::Dist_Fields[1], res::Dist_Fields[2]}, enabled); }

// List_Mode is a sum: 1 for the atoms and 2 for the geometry, so 3 means both. The distances
// belong to the geometry part.
void List(char action, int changed)
{
    Map_Model& m = Model();
    switch (action) {
    case 'i': Distances(false); break;
    case 'w':
        if (m.List_Mode == 0) Distances(false);
        if (m.List_Mode == 1 || m.List_Mode == 3) kit::WDialogPutCheckBox(res::List_Atoms, true);
        if (m.List_Mode == 2 || m.List_Mode == 3) {
            kit::WDialogPutCheckBox(res::List_Geometry, true);
            Distances(true);
            for (int i = 0; i < 3; ++i) kit::WDialogPutReal(res::Dist_Fields[i], m.List_Dist[i], Kept_Number_Format(m.List_Dist[i], 8, 3));
        }
        break;
    case 'r': {
        kit::Clear_Error();
        const bool geometry = Check_Box(res::List_Geometry);
        const int mode = (Check_Box(res::List_Atoms) ? 1 : 0) + (geometry ? 2 : 0);
        // Starting from the stored distances means that with geometry unticked nothing differs
        // below, and both the distances and their count stay as they are.
        std::array<float, 3> d = m.List_Dist;
        if (geometry)
            for (int i = 0; i < 3; ++i) kit::WDialogGetReal(res::Dist_Fields[i], d[i]);
        if (!Read_Clean()) return Fail("Some fields are undefined on List Information");
        m.List_Mode = mode;
        // A distance typed in makes all three the user's; untouched, the file's count stands.
        if (d != m.List_Dist && (d[2] != m.List_Dist[2] || m.List_Dist_Given < 2)) m.List_Dist_Given = 3;
        // This comes last because the test above compares with the old distances. With two given,
        // changing the first alone leaves the count at 2, while changing the third makes it 3;
        // with one given, any change makes it 3. The comparison is exact, so an untouched field
        // must read back to the very same float.
        m.List_Dist = d;
        break;
    }
    case 'm':
        if (changed == res::List_Geometry) Distances(Check_Box(res::List_Geometry));
        break;
    default: break;
    }
}

// What the resources give the controls before any action: lists, ranges and first values.
void Resource_Values()
{
    kit::WDialogSelect(res::Page_Space_Group);
    // The space groups are numbered 1 to 230; 0 is allowed as well because this page uses it for
    // "none".
    kit::WDialogRangeInteger(res::Group_Number, 0, 230);
    kit::WDialogSelect(res::Page_Fourier);
    // The position in this list, counted from 1, is what the model stores as Fourier_Kind, so the
    // order must not change: 3 is the difference map.
    const std::vector<std::string> kinds = {"Fobs Synthesis", "Fcal Synthesis", "(Fo-Fc) Difference",
                                            "Fobs Patterson", "Fcal Patterson", "A,B User defined"};
    kit::WDialogPutMenu(res::Kind_List, kinds, 1);
    kit::WDialogPutReal(res::F000_Field, 0.0, "(f10.4)");
    kit::WDialogPutReal(res::Scale_Field, 1.0, "(f10.4)");
    kit::WDialogPutRadioButton(res::Grid_Automatic);
    for (int f : res::Grid_Fields) kit::WDialogRangeInteger(f, 0, 1000);
    kit::WDialogSelect(res::Page_Atoms);
    kit::WDialogPutRadioButton(res::No_Atoms);
    // The limit equals the number of grid rows, in line with the cap applied when the atoms are
    // read.
    kit::WDialogRangeInteger(res::Atom_Count, 0, res::Atom_Grid_Rows);
    kit::WGridRows(res::Atom_Grid, res::Atom_Grid_Rows);
    kit::WDialogSelect(res::Page_Reflections);
    constexpr int columns[] = {1, 2, 3, 4, 5, 6, 7, 0, 0};
    for (std::size_t q = 0; q < 9; ++q) {
        kit::WDialogRangeInteger(res::Column_Fields[q], 0, 10);
        kit::WDialogPutInteger(res::Column_Fields[q], columns[q]);
    }
    for (int f : res::Limit_Fields) kit::WDialogPutReal(f, 0.0, "(f8.3)");
    kit::WDialogSelect(res::Page_Peaks);
    kit::WDialogRangeInteger(res::Peaks_Count, 0, 100000);
    kit::WDialogFieldState(res::Peaks_File, kit::Field_Read_Only);
}

bool Tab_Shown(int page)
{
    int shown = 0;
    // The tab control sits on the outer dialog, so that has to be selected before asking. It stays
    // selected afterwards; Tab_Action then selects the page it needs.
    kit::WDialogSelect(res::Dialog_Input);
    kit::WDialogGetTab(res::Input_Tabs, shown);
    return shown == page;
}

int Tab_Now()
{
    int shown = 0;
    kit::WDialogSelect(res::Dialog_Input);
    kit::WDialogGetTab(res::Input_Tabs, shown);
    return shown;
}

// OK: the title, then the reads in order; false at the first that fails (the flag cleared).
bool Read_All()
{
    Map_Model& m = Model();
    // Only these reads' own failures count: a map that could not be loaded before stands in no way.
    m.Error_Flag = false;
    // The title is on the outer dialog and is read before the loop, because each Tab_Action call
    // selects another page.
    kit::WDialogSelect(res::Dialog_Input);
    std::string title;
    kit::WDialogGetString(res::Input_Title, title);
    m.Title = std::string(text::Trimmed(title.substr(0, std::min(title.size(), Title_Length))));
    for (int page : res::Input_Pages) {
        Tab_Action(page, "read");
        // Stopping at the first failure gives the user one message at a time. The flag is lowered
        // again because the failure has been dealt with here and the dialog simply stays open.
        if (m.Error_Flag) {
            m.Error_Flag = false;
            return false;
        }
    }
    return true;
}

}  // namespace

// Only the first letter counts, in either case: "read", "write", "init", "modify" and "button"
// become r, w, i, m and b. A new action therefore needs a first letter of its own.
void Tab_Action(int page, std::string_view action, int changed)
{
    if (action.empty()) return;
    const char a = text::To_Lower(action[0]);
    // The handlers name their fields without saying which page they are on, so the page must be
    // selected before any of them runs.
    kit::WDialogSelect(page);
    switch (page) {
    case res::Page_Data_Files: return Data_Files(a, changed);
    case res::Page_Cell: return Cell(a, changed);
    case res::Page_Space_Group: return Space_Group(a, changed);
    case res::Page_Fourier: return Fourier(a, changed);
    case res::Page_Atoms: return Atoms(a, changed);
    case res::Page_Reflections: return Reflections(a, changed);
    case res::Page_Peaks: return Peaks(a, changed);
    case res::Page_List: return List(a, changed);
    default: return;
    }
}

namespace {
// Set by Load_Input_Dialog and used by Serve_Input_Dialog, like the lines below, so only one input
// dialog can be served at a time.
bool Edit_Mode = false;
// The job as the command file would hold it when the edit began: an OK that changes none of it
// leaves nothing to save.
std::vector<std::string> Lines_Before_Edit;
}

// Without a tab the dialog starts a new job with empty pages. With one it edits the current model:
// 0 edits without choosing a tab, and a greater value also brings that tab to the front.
void Load_Input_Dialog(std::optional<int> tab)
{
    Main_Window_State& w = Main_State();
    Edit_Mode = tab.has_value();
    if (Edit_Mode) Lines_Before_Edit = Command_File_Lines(Model());
    else w.Data_Changed = false;
    kit::WDialogLoad(res::Dialog_Input);
    // The first values have to be in place before the tab actions, or they would overwrite what
    // "write" has just put in from the model.
    Resource_Values();
    for (int page : res::Input_Pages) Tab_Action(page, Edit_Mode ? "write" : "init");
    // The loop leaves the last page selected, while the title and the tabs belong to the outer
    // dialog.
    kit::WDialogSelect(res::Dialog_Input);
    if (Edit_Mode) {
        kit::WDialogPutString(res::Input_Title, Model().Title);
        if (*tab > 0) kit::WDialogSetTab(res::Input_Tabs, *tab);
    }
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    // Change messages are switched on only after the pages have been filled and the dialog is
    // shown.
    kit::WMessageEnable(kit::Field_Changed, true);
    kit::WMessageEnable(kit::Tab_Changed, true);
}

// Returns false when the dialog is to close: on an OK whose reads all succeed, on Cancel and on a
// close request. An OK with a failed read returns true, so the user can correct the entry.
bool Serve_Input_Dialog(int kind, const kit::Message& m)
{
    Main_Window_State& w = Main_State();
    bool open = true;
    // A message can carry the outer dialog or one of its pages as its window, so both count as
    // belonging here.
    const bool ours = m.win == res::Dialog_Input ||
                      std::find(std::begin(res::Input_Pages), std::end(res::Input_Pages), m.win) != std::end(res::Input_Pages);
    switch (kind) {
    case kit::Push_Button:
        if (m.value1 == res::Input_OK && m.win == res::Dialog_Input) {
            if (Read_All()) {
                open = false;
                // The comparison is between the command file lines, so retyping the same value, or
                // changing something the file does not hold, does not mark the job as changed.
                if (Edit_Mode && Command_File_Lines(Model()) != Lines_Before_Edit) w.Data_Changed = true;
            }
        } else if (m.value1 == res::Input_Cancel && m.win == res::Dialog_Input) {
            w.Cancel_Flag = true;
            open = false;
        } else if (m.value1 == res::Change_Directory && Tab_Shown(res::Page_Data_Files)) {
            Tab_Action(res::Page_Data_Files, "button");
        } else if (m.value1 == res::Browse) {
            // The Atoms and Reflections pages share one Browse identifier, so the tab in front
            // decides which of them gets the button.
            const int now = Tab_Now();
            if (now == res::Page_Atoms || now == res::Page_Reflections) Tab_Action(now, "button");
        }
        break;
    case kit::Field_Changed:
        if (ours) Tab_Action(Tab_Now(), "modify", m.value1);
        break;
    case kit::Tab_Changed:
        if (ours) Tab_Action(Tab_Now(), "modify", res::Input_Tabs);
        break;
    case kit::Close_Request:
        if (ours) {
            w.Cancel_Flag = true;
            open = false;
        }
        break;
    case kit::Expose:
        if (m.win == 0) Draw_Start_Screen();
        break;
    default: break;
    }
    // Handlers leave their own page selected. Each message ends with the outer dialog selected
    // again, so code added above must not return early.
    kit::WDialogSelect(res::Dialog_Input);
    return open;
}

void Unload_Input_Dialog()
{
    kit::WMessageEnable(kit::Tab_Changed, false);
    kit::WMessageEnable(kit::Field_Changed, false);
    kit::WDialogUnload(res::Dialog_Input);
}

// Load, serve and unload have to run in this order, and each message goes through
// Serve_Input_Dialog until it returns false. The outcome is left in the model and in the
// Data_Changed and Cancel_Flag members of the main state.
void Input_Data_Dialog(std::optional<int> tab)
{
    Load_Input_Dialog(tab);
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (!Serve_Input_Dialog(kind, m)) break;
    }
    Unload_Input_Dialog();
}

}  // namespace bremtok::quenmap
