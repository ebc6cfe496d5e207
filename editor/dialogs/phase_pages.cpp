/*
 * Edits the phases of the shared job through three dialogs: the list of phases, and the symmetry
 * and pattern-contribution pages opened from it for the phase shown. Each has a show step that
 * fills the fields and sets a static state, then a serve step that handles messages until its
 * callback returns true, so the show step comes first. The symmetry page is read whole into a
 * result and stored only if all of it reads, whereas the contribution page writes a tab into the
 * model as soon as the user leaves it. The space-group builder behind the symmetry page also
 * answers for a bare symbol, without a dialog.
 */
#include "editor/dialogs/phase_pages.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/dialogs/page_loop.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/job/job_editing.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/model_items.h"
#include "resources/lodsen/phase_dialogs.h"

namespace bremtok::editor {

namespace res = resources::lodsen;
namespace text = halvane::text;
namespace sym = halvane::symmetry;
using engine::Job;

namespace {

// Caps Phase_Count, and Add makes no further slot once the count reaches it.
constexpr int Max_Phases = 16;

// Clamped to what the model can hold, so that the count is fit to use as an index limit.
int Pattern_Count() { return std::clamp<int>(Job().Flags.N_Patterns, 0, engine::NPATT); }
int Phase_Count() { return std::clamp<int>(Job().Flags.Nph, 0, Max_Phases); }

void Set_States(std::initializer_list<int> fields, int state)
{
    for (int f : fields) kit::WDialogFieldState(f, state);
}

// The 1-based item whose member equals value (0: none).
template <typename T, std::size_t N, typename V>
int Item_Of(const T (&items)[N], V value, V T::*member)
{
    // The first match wins if a value occurs twice. The result is meant for menus, where 0 selects
    // no item.
    for (std::size_t k = 0; k < N; ++k)
        if (items[k].*member == value) return static_cast<int>(k) + 1;
    return 0;
}
template <std::size_t N>
int Item_Of(const int (&items)[N], int value)
{
    for (std::size_t k = 0; k < N; ++k)
        if (items[k] == value) return static_cast<int>(k) + 1;
    return 0;
}

template <typename Items>
std::vector<std::string> Texts_Of(const Items& items)
{
    std::vector<std::string> t;
    for (const auto& i : items) {
        // Chosen at compile time: a table of structs gives its text members, a table of plain
        // strings gives the strings themselves.
        if constexpr (requires { i.text; }) t.emplace_back(i.text);
        else t.emplace_back(i);
    }
    return t;
}

// The text without its leading and trailing blanks.
std::string Trimmed(std::string_view s)
{
    // A blank or empty text has no first character to find, and passing npos to substr would
    // throw, so that case returns an empty string by itself.
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text::Trimmed(s.substr(first)));
}

// A phase slot made as a reset job leaves it: every phase table's entries of the slot
// value-initialised (no atoms, no symmetry lines, no contributions).
void Reset_Phase_Slot(int slot)
{
    engine::Job_Model& m = Job();
    // Goes through the model's list of items, so a phase table added there is reset without a
    // change here. Items without a phase axis or not allocated are passed over.
    for (const engine::Model_Item& it : engine::Model_Items()) {
        const engine::Slot_Axis* a = it.axis(engine::Slot_Kind::Phase);
        if (!a || !it.allocated(m)) continue;
        // A dynamic item may be too short for the new slot and is grown first. The bounds are
        // taken after that, since growing changes them.
        if (it.dynamic && !it.grow(m, a->dim, slot)) continue;
        const engine::Bounds b = it.bounds(m, a->dim);
        if (b.lower != 1 || b.upper < slot) continue;
        auto put = it.prepare(m, a->dim, b.upper);
        // The map names the source of each index. For slot 3 it leaves 1, 2 and 4 in place and
        // gives 3 the source 0, which lies below the lower bound of 1 and so means a fresh value.
        if (put) put(m, [slot](engine::Index k) { return k == slot ? engine::Index{0} : k; });
    }
}

// ---- Phases dialog

struct Phases_State {
    // The phase shown, counted from 1, with 0 for none.
    int c = 0;
};
Phases_State& Phases()
{
    static Phases_State s;
    return s;
}

void Show_Weight(int f, bool given)
{
    kit::WDialogPutRadioButton(given ? res::Weight_Given : res::Weight_Automatic);
    // Shows 0 for an automatic weight without touching the stored one, which changes only when
    // Store_Phase runs.
    kit::WDialogPutReal(res::Weight_Coefficient, given ? Job().Phases.ATZ(f) : 0.0, "(f8.2)");
    Enable_If(res::Weight_Coefficient, given);
}

// With phase 1 of 1 the four paging buttons are greyed and Delete stays enabled. With no phase the
// name, the calculation and both page buttons are greyed too.
void Set_Button_States(int c)
{
    const int nph = Phase_Count();
    Enable_If(res::Phase_First, c > 1);
    Enable_If(res::Phase_Previous, c > 1);
    Enable_If(res::Phase_Next, c < nph);
    Enable_If(res::Phase_Last, c < nph);
    Enable_If(res::Phase_Delete, nph > 0);
    for (int f : {res::Phase_Name_Field, res::Phase_Calculation, res::Phase_Symmetry_Button})
        Enable_If(f, nph > 0 && c > 0);
    Enable_If(res::Phase_Contribution_Button, nph > 0 && c > 0 && Pattern_Count() > 0);
    // Show_Phase calls this after enabling and filling the fields, so the greying here has the
    // last word.
    if (nph == 0 || c == 0) Set_States({res::Weight_Automatic, res::Weight_Given, res::Weight_Coefficient}, kit::Field_Disabled);
}

// The dialog's title and fields set for phase c (0: none, the fields blank and greyed).
void Show_Phase(int c)
{
    const engine::Phase_Setup& p = Job().Phases;
    kit::WDialogSelect(res::Dialog_Phases);
    kit::WDialogTitle("Phase Information: Phase " + std::to_string(c));
    const std::vector<std::string> items = Texts_Of(res::Calculation_Items);
    if (c > 0) {
        kit::WDialogPutString(res::Phase_Name_Field, Trimmed(p.Phase_Name(c).value));
        // A code without an item (6) shows none and keeps its value.
        kit::WDialogPutMenu(res::Phase_Calculation, items,
                            Item_Of(res::Calculation_Items, static_cast<int>(p.Jbt(c)), &res::Calculation_Item::jbt));
        Set_States({res::Weight_Automatic, res::Weight_Given}, kit::Field_Enabled);
        // A stored weight within 0.001 of zero counts as automatic: 0.0005 shows as 0, and the
        // next Store_Phase writes 0 in its place.
        Show_Weight(c, std::abs(p.ATZ(c)) > 0.001f);
    } else {
        kit::WDialogPutString(res::Phase_Name_Field, "");
        kit::WDialogPutMenu(res::Phase_Calculation, items, 1);
        // Passing false also keeps Show_Weight from looking up a weight for phase 0.
        Show_Weight(c, false);
    }
    Set_Button_States(c);
}

// Writes the dialog's fields into phase c. Callers run it before they change the shown number, or
// the fields would go to the wrong phase.
void Store_Phase(int c)
{
    if (c <= 0) return;
    engine::Phase_Setup& p = Job().Phases;
    kit::WDialogSelect(res::Dialog_Phases);
    std::string name;
    kit::WDialogGetString(res::Phase_Name_Field, name);
    p.Phase_Name(c) = name;
    // Item 0 means the stored code has no menu item, and the code is then left as it is.
    if (const int item = Menu_Item(res::Phase_Calculation); item >= 1 && item <= static_cast<int>(std::size(res::Calculation_Items)))
        p.Jbt(c) = res::Calculation_Items[static_cast<std::size_t>(item - 1)].jbt;
    int selected = 0;
    kit::WDialogGetRadioButton(res::Weight_Automatic, selected);
    if (selected == res::Weight_Automatic) {
        p.ATZ(c) = 0.0f;
    } else {
        float atz = p.ATZ(c);
        Get_Real_Field(res::Weight_Coefficient, atz, "(f8.2)");
        // A coefficient that does not read brings up no box here. The error is dropped so that it
        // does not count against a later page.
        kit::Clear_Error();
        // A value outside 0 to 1.0e16 is not taken, and the phase keeps the weight it had.
        if (atz >= 0.0f && atz <= 1.0e16f) p.ATZ(c) = atz;
    }
}

// With one phase and one pattern the contribution is not a choice: it is switched on when the
// dialog opens and again at its OK.
void One_Phase_One_Pattern()
{
    if (Phase_Count() == 1 && Pattern_Count() == 1) Job().Phases.Contributes(1, 1) = 1;
}

}  // namespace

int Shown_Phase() { return Phases().c; }

void Show_Phases_Dialog()
{
    Phases().c = Phase_Count() >= 1 ? 1 : 0;
    One_Phase_One_Pattern();
    kit::Register_Dialogs(res::Phase_Dialogs);
    kit::WDialogLoad(res::Dialog_Phases);
    Show_Phase(Phases().c);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Field_Changed, true);
}

bool Phases_Message(int kind, const kit::Message& m)
{
    Phases_State& s = Phases();
    engine::Job_Model& job = Job();
    if (m.win != res::Dialog_Phases) return false;
    if (kind == kit::Field_Changed && (m.value1 == res::Weight_Automatic || m.value1 == res::Weight_Given)) {
        // Changes the display alone. Going back to a given weight shows the value still stored in
        // the model.
        Show_Weight(s.c, m.value1 == res::Weight_Given);
        return false;
    }
    if (kind != kit::Push_Button) return false;
    const int nph = Phase_Count();
    // The paging buttons only set next and leave the storing and moving to the block after the
    // switch. The other buttons do their own work and return.
    int next = s.c;
    switch (m.value1) {
        case res::Help_Button: Open_Manual("dialog_phases.htm"); return false;
        case 1:
            Store_Phase(s.c);
            One_Phase_One_Pattern();
            return true;
        case res::Phase_First: next = 1; break;
        case res::Phase_Previous: next = std::max(s.c - 1, 1); break;
        case res::Phase_Next: next = std::min(s.c + 1, nph); break;
        case res::Phase_Last: next = nph; break;
        case res::Phase_Add:
            // The shown phase is stored before the new one takes its place in the fields.
            Store_Phase(s.c);
            if (nph < Max_Phases) {
                // The slot is emptied before the count takes it in, because it may still hold a
                // phase that was deleted from the end of the list.
                Reset_Phase_Slot(nph + 1);
                job.Flags.Nph = nph + 1;
                // Its profile on each pattern is the pattern's, so its shape parameters have
                // their names.
                for (int p = 1; p <= job.Flags.N_Patterns; ++p) job.Phases.Npr(nph + 1, p) = job.Patterns.Npr(p);
            }
            // Runs at the limit too: with 16 phases nothing is added, and the dialog goes to phase
            // 16.
            s.c = Phase_Count();
            Show_Phase(s.c);
            return false;
        case res::Phase_Delete:
            if (nph == 0) return false;
            // Only a phase with others after it goes through Delete_Phase, and a failure there
            // leaves everything unchanged. The last phase is dropped by the lower count alone.
            if (s.c < nph && !engine::Delete_Phase(s.c)) return false;
            job.Flags.Nph = nph - 1;
            // Deleting phase 4 of 4 shows 3, and deleting the only phase gives 0.
            s.c = std::min(s.c, Phase_Count());
            Show_Phase(s.c);
            return false;
        case res::Phase_Symmetry_Button:
        case res::Phase_Contribution_Button: {
            const int item = Menu_Item(res::Phase_Calculation);
            // The menu may have been changed since the phase was last stored, so the symmetry page
            // gets the code on display. The stored code serves when the menu shows no item.
            const int code = item >= 1 ? res::Calculation_Items[static_cast<std::size_t>(item - 1)].jbt : job.Phases.Jbt(s.c);
            if (m.value1 == res::Phase_Symmetry_Button) Edit_Symmetry(s.c, code);
            else Edit_Pattern_Contribution(s.c);
            kit::WMessageEnable(kit::Field_Changed, true);
            kit::WDialogSelect(res::Dialog_Phases);
            return false;
        }
        default: return false;
    }
    // Pressing a button that leads nowhere does nothing. Otherwise the fields are stored under the
    // old number before s.c takes the new one.
    if (next != s.c && next >= 1) {
        Store_Phase(s.c);
        s.c = next;
        Show_Phase(s.c);
    }
    return false;
}

void Serve_Phases_Dialog() { Serve_Page(res::Dialog_Phases, Phases_Message); }

void Edit_Phases()
{
    Show_Phases_Dialog();
    Serve_Phases_Dialog();
}

// ---- Symmetry page

namespace {

// Makes a group from a symbol, or gives the reason in error. The symmetry library keeps its error
// in shared state, so that is cleared on entry and again after a failure, once the message has
// been copied out.
bool Build_Group(const std::string& symbol, sym::Space_Group_Type& g, std::string& error)
{
    sym::Clear_Symmetry_Error();
    error.clear();
    if (text::Trimmed(symbol).empty()) {
        error = "No space group symbol";
        return false;
    }
    sym::Set_SpaceGroup(symbol, g);
    // A group without operators is refused even when the library reports no error.
    if (!sym::Symmetry_Error && g.Multiplicity > 0) return true;
    error = Trimmed(sym::Symmetry_Error_Message.str());
    if (error.empty()) error = "No space group is made from the symbol";
    sym::Clear_Symmetry_Error();
    return false;
}

// The operators the engine keeps of a group, as it reads a phase of that symbol.
int Kept_Operators(const sym::Space_Group_Type& g)
{
    // The translations of the lattice and a centre of kind 2 are divided out: multiplicity 192
    // with 4 lattice points and kind 2 keeps 192 / 4 / 2 = 24. The lower limit of 1 prevents a
    // division by zero.
    const int lattice = std::max(1, static_cast<int>(g.Num_Centring));
    return g.Multiplicity / lattice / (g.Centring_Kind == 2 ? 2 : 1);
}

// Menu items 1, 2 and 3 stand for the modes 0, -1 and -2. Callers check for that range first, so
// they do not meet the final 1.
int Mode_Of_Item(int item) { return item == 1 ? 0 : item == 2 ? -1 : item == 3 ? -2 : 1; }

// Tests the start of the line without regard to its case. The word itself must be given in
// capitals, since only the line's letters are raised.
bool Keyword(std::string_view line, std::string_view word)
{
    if (line.size() < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (text::To_Upper(line[k]) != word[k]) return false;
    return true;
}


// What the symmetry page remembers between messages. The symbol it opened with is kept to tell,
// while the page is open and again at the OK, whether the user has changed it.
struct Symmetry_State {
    int f = 0, kind = 0;
    std::string first_symbol;
    int operators = 0;  // the operator count the other grids are sized by
};
Symmetry_State& Symmetry()
{
    static Symmetry_State s;
    return s;
}

bool Magnetic_Reversal(int f, int kind)
{
    const int a = std::abs(kind);
    // The sign of the code does not matter: 10, -10, 15 and -15 qualify, provided the phase also
    // has its Mag_Symmetry_Below flag set.
    return (a == 10 || a == 15) && Job().Phases.Mag_Symmetry_Below(f);
}

bool Same_Symbol(const std::string& a, const std::string& b)
{
    // Case and outer blanks make no difference, but blanks inside the symbol do.
    return halvane::strings::U_Case(Trimmed(a)) == halvane::strings::U_Case(Trimmed(b));
}

// Every field of a page greyed, for the steps that follow to enable those they fill.
void Grey_Page(int page, std::span<const kit::Field_Template> fields)
{
    kit::WDialogSelect(page);
    // Entries without a positive id are no fields that can be greyed, and are skipped.
    for (const kit::Field_Template& t : fields)
        if (t.id > 0) kit::WDialogFieldState(t.id, kit::Field_Disabled);
}

void Put_Menu(int field, const std::vector<std::string>& items, int selected)
{
    kit::WDialogPutMenu(field, items, selected);
}

// Operator i's cell in the grid of two operators a row: its column (Num) and row.
int Operator_Column(int i) { return i % 2 ? 1 : 4; }
// Operators 1 and 2 share row 1, and operator 5 goes to row (5 + 1) / 2 = 3. Each takes three
// columns, for its number, its text and its reversal box, which is why the second of a pair starts
// at column 4.
int Operator_Row(int i) { return (i + 1) / 2; }

void Size_Operator_Grid(int n)
{
    kit::WDialogSelect(res::Page_Operators);
    // Limited to what the grid can hold, two operators for each row.
    const int shown = std::clamp(n, 0, 2 * res::Operator_Rows);
    kit::WGridRows(res::Operator_Grid, Operator_Row(shown));
    Enable_If(res::Operator_Grid, n > 0);
    for (int i = 1; i <= shown; ++i) kit::WGridPutCellInteger(res::Operator_Grid, Operator_Column(i), Operator_Row(i), i);
    // An odd count leaves half a row unused: with 5 operators, columns 4 to 6 of row 3 are greyed.
    if (shown % 2) {
        for (int c = 4; c <= 6; ++c) kit::WGridStateCell(res::Operator_Grid, c, Operator_Row(shown), kit::Field_Disabled);
    }
}

void Size_Numbered_Grid(int page, int grid, int rows, int limit)
{
    kit::WDialogSelect(page);
    // Too large a number is only cut for display. Counts_Fit judges the real counts at the OK.
    const int shown = std::clamp(rows, 0, limit);
    kit::WGridRows(grid, shown);
    Enable_If(grid, rows > 0);
    for (int r = 1; r <= shown; ++r) kit::WGridPutCellInteger(grid, 1, r, r);
}

void Size_Basis_Grid(int irreps, int operators)
{
    // Makes room for a real and an imaginary row per representation and operator: 2
    // representations with 4 operators take 2 * 2 * 4 = 16 rows.
    Size_Numbered_Grid(res::Page_Representations, res::Basis_Grid, 2 * irreps * operators, res::Basis_Rows);
    for (int r = 1; r <= std::min(8, kit::Grid_Rows(res::Basis_Grid)); ++r)
        kit::WGridLabelRow(res::Basis_Grid, r, r % 2 ? "Real" : "Imag");
}

void Size_Coefficient_Grid(int f, int n)
{
    Size_Numbered_Grid(res::Page_Representations, res::Coefficient_Grid, n, res::Coefficient_Rows);
    Choices_Of_Column(res::Coefficient_Grid, 2, res::Coefficient_Types);
    // Menu option 2 stands for a flag that is set and 1 for one that is not. Coefficients beyond
    // NBASIS have no flag in the model and show option 1.
    for (int j = 1; j <= std::min(n, res::Coefficient_Rows); ++j)
        kit::WGridPutCellOption(res::Coefficient_Grid, 2, j, j <= engine::NBASIS && Job().Phases.Bas_Imag_Flag(j, f) != 0 ? 2 : 1);
}

// The counts a fill shows: from the job model at opening, from the spinners afterwards.
struct Symmetry_Counts {
    // The count of representations carries a sign: negative means they are complex.
    int nsym = 0, cen = 1, laue = 0, magmat = 0, depmat = 0, ireps = 0, nbas = 0;
};

Symmetry_Counts Stored_Counts(int f)
{
    const engine::Phase_Setup& p = Job().Phases;
    // MagMat is passed twice because the model keeps one number for two uses: the matrices in mode
    // -1 and the signed count of representations in mode -2.
    return {p.Nsym(f), p.Cen(f), p.Laue(f), p.MagMat(f), p.DepMat(f), p.MagMat(f), p.N_Bas(f)};
}

// Selects each tab before reading its fields and leaves the last one current, so a caller must
// select its own page afterwards.
Symmetry_Counts Shown_Counts()
{
    Symmetry_Counts n;
    kit::WDialogSelect(res::Page_Operators);
    n.nsym = Spin_Value(res::Symmetry_Count);
    n.cen = Checked(res::Symmetry_Centric) ? 2 : 1;
    n.laue = Menu_Item(res::Symmetry_Laue);
    kit::WDialogSelect(res::Page_Magnetic);
    n.magmat = Spin_Value(res::Rotation_Count);
    n.depmat = Spin_Value(res::Displacement_Count);
    kit::WDialogSelect(res::Page_Representations);
    // 3 representations with the complex box ticked become -3.
    n.ireps = Spin_Value(res::Irrep_Count) * (Checked(res::Irrep_Complex) ? -1 : 1);
    n.nbas = Spin_Value(res::Basis_Count);
    return n;
}

// The stored lines of the phase into the grids: operators, then matrix or basis rows in order.
void Fill_From_Lines(int f, int mode)
{
    const engine::Phase_Setup& p = Job().Phases;
    int op = 0, rotation = 0, displacement = 0, basis = 0;
    const int lines = std::clamp<int>(p.N_Mag_Group_Lines(f), 0, engine::N_Mag_Group_Line_Max);
    for (int k = 1; k <= lines; ++k) {
        const std::string line = Trimmed(p.Mag_Group_Lines(f, k).value);
        // The text after a four-letter keyword and its blank: "SYMM x,y,z" gives "x,y,z". A line
        // of five characters or fewer gives an empty text.
        const std::string rest = line.size() > 5 ? Trimmed(line.substr(5)) : std::string();
        if (Keyword(line, "SYMM")) {
            // Operators beyond the grid are still counted but not shown. The matrix and basis rows
            // below are treated the same way.
            if (++op > 2 * res::Operator_Rows) continue;
            kit::WDialogSelect(res::Page_Operators);
            kit::WGridPutCellString(res::Operator_Grid, Operator_Column(op) + 1, Operator_Row(op), rest);
        } else if (mode == -1 && (Keyword(line, "MSYM") || Keyword(line, "DSYM"))) {
            const bool mag = Keyword(line, "MSYM");
            const int row = mag ? ++rotation : ++displacement;
            if (row > res::Matrix_Rows) continue;
            // The last comma divides the matrix from its phase, because the matrix has commas of
            // its own: "u,v,w,0.25" gives "u,v,w" and 0.25. Without a comma the whole text counts
            // as matrix and the phase is 0.
            const std::size_t comma = rest.rfind(',');
            double phase = 0.0;
            if (comma != std::string::npos) kit::IStringToReal(rest.substr(comma + 1), phase);
            kit::Clear_Error();
            kit::WDialogSelect(res::Page_Magnetic);
            const int grid = mag ? res::Rotation_Grid : res::Displacement_Grid;
            kit::WGridPutCellString(grid, 2, row, Trimmed(rest.substr(0, comma)));
            kit::WGridPutCellReal(grid, 3, row, phase, "(f8.3)");
        } else if (mode == -2 && (Keyword(line, "BASR") || Keyword(line, "BASI"))) {
            if (++basis > res::Basis_Rows) continue;
            kit::WDialogSelect(res::Page_Representations);
            kit::WGridPutCellString(res::Basis_Grid, 2, basis, rest);
        }
    }
}

// Fills the three tabs for a mode (0, -1 or -2), a symbol and the counts; false when the
// automatic mode's symbol makes no group (the box has said why).
bool Show_Symmetry(int mode, const std::string& symbol, const Symmetry_Counts& n)
{
    Symmetry_State& s = Symmetry();
    const engine::Phase_Setup& p = Job().Phases;
    const int f = s.f, a = std::abs(s.kind), am = std::abs(mode);
    kit::WDialogSelect(res::Dialog_Symmetry);
    Put_Menu(res::Symmetry_Mode, Texts_Of(res::Symmetry_Modes), mode == 0 ? 1 : am == 1 ? 2 : am == 2 ? 3 : 0);
    Enable_If(res::Symmetry_Automatic, mode == 0);
    if (!text::Trimmed(symbol).empty()) kit::WDialogPutString(res::Symmetry_Symbol, Trimmed(symbol));
    // Mode -1 opens the magnetic tab and mode 0 neither. Mode -2 opens the representations, and
    // the magnetic tab as well unless the calculation code is 1 or -1.
    const bool magnetic = am == 1 || (am == 2 && a != 1), representations = am == 2 && (mode == -2 || a == 1);
    Enable_Tab_If(res::Dialog_Symmetry, res::Symmetry_Tabs, res::Page_Magnetic, magnetic);
    Enable_Tab_If(res::Dialog_Symmetry, res::Symmetry_Tabs, res::Page_Representations, representations);
    // Everything is greyed first and each branch below enables what its mode uses, so a change of
    // mode leaves no field open from the mode before.
    Grey_Page(res::Page_Operators, res::Page_145_Fields);
    Grey_Page(res::Page_Magnetic, res::Page_149_Fields);
    Grey_Page(res::Page_Representations, res::Page_150_Fields);

    kit::WDialogSelect(res::Page_Operators);
    Put_Menu(res::Symmetry_Laue, Texts_Of(res::Laue_Classes), 0);
    kit::WDialogPutCheckBox(res::Symmetry_Centric, false);
    kit::WDialogPutCheckBox(res::Inversion_Reversal, false);
    kit::WGridRows(res::Operator_Grid, 0);
    int nsym = 0, cen = n.cen;
    bool built = true;
    if (mode == 0) {
        sym::Space_Group_Type g;
        std::string error;
        built = Build_Group(symbol, g, error);
        kit::WDialogSelect(res::Page_Operators);
        // Stands if the symbol makes no group. Then nsym is 0 as well, and no operators are shown.
        kit::WDialogPutInteger(res::Symmetry_Count, 0);
        if (built) {
            nsym = Kept_Operators(g);
            cen = std::max(1, static_cast<int>(g.Centring_Kind));
            Put_Menu(res::Symmetry_Laue, Texts_Of(res::Laue_Classes), sym::Laue_Class_Number(g.Laue_Class.value));
            kit::WDialogPutCheckBox(res::Symmetry_Centric, g.Centring_Kind != 1);
            kit::WDialogPutInteger(res::Symmetry_Count, nsym);
            Size_Operator_Grid(nsym);
            for (int i = 1; i <= std::min(nsym, 2 * res::Operator_Rows); ++i) {
                const int c = Operator_Column(i), r = Operator_Row(i);
                // Guards against a group that lists fewer operator texts than the count kept.
                if (static_cast<std::size_t>(i) <= g.Op_Symbols.size())
                    kit::WGridPutCellString(res::Operator_Grid, c + 1, r, Trimmed(g.Op_Symbols[static_cast<std::size_t>(i - 1)].str()));
                // Operators made from the symbol cannot be edited. The reversal column is opened
                // again further down when the phase has magnetic reversal.
                kit::WGridStateCell(res::Operator_Grid, c + 1, r, kit::Field_Read_Only);
                kit::WGridStateCell(res::Operator_Grid, c + 2, r, kit::Field_Read_Only);
            }
        } else if (!text::Trimmed(symbol).empty()) {
            // A new phase's blank symbol is not yet given, not wrong: its OK asks for one.
            halvane::message_boxes::Error_Message(error);
        }
    } else {
        nsym = n.nsym;
        Set_States({res::Symmetry_Laue, res::Symmetry_Centric, res::Symmetry_Count}, kit::Field_Enabled);
        // A Laue number outside 1 to 14 shows no item.
        Put_Menu(res::Symmetry_Laue, Texts_Of(res::Laue_Classes), n.laue >= 1 && n.laue <= 14 ? n.laue : 0);
        kit::WDialogPutCheckBox(res::Symmetry_Centric, n.cen == 2);
        kit::WDialogPutInteger(res::Symmetry_Count, nsym);
        Size_Operator_Grid(nsym);
    }
    kit::WDialogSelect(res::Page_Operators);
    // Has to follow the filling of the grid, because both branches above size it and one of them
    // sets this column read-only.
    if (Magnetic_Reversal(f, s.kind) && nsym > 0) {
        kit::WDialogFieldState(res::Inversion_Reversal, kit::Field_Enabled);
        for (int i = 1; i <= std::min(nsym, 2 * res::Operator_Rows); ++i) {
            kit::WGridStateCell(res::Operator_Grid, Operator_Column(i) + 2, Operator_Row(i), kit::Field_Enabled);
            kit::WGridPutCellCheckBox(res::Operator_Grid, Operator_Column(i) + 2, Operator_Row(i),
                                      i <= engine::N_EQ && p.Time_Rev(f, i) == -1);
        }
        // The reversal of the inversion is kept in the slot after the last operator: with 4
        // operators, in slot 5. It is looked up only for a centred group and only while that slot
        // lies within N_EQ.
        if (cen != 1 && nsym < engine::N_EQ + 1) kit::WDialogPutCheckBox(res::Inversion_Reversal, p.Time_Rev(f, nsym + 1) == -1);
    } else {
        for (int i = 1; i <= std::min(nsym, 2 * res::Operator_Rows); ++i)
            kit::WGridStateCell(res::Operator_Grid, Operator_Column(i) + 2, Operator_Row(i), kit::Field_Disabled);
    }
    // Kept for the spinners on the other tabs, whose grids are sized as their own count times this
    // one.
    s.operators = nsym;

    if (magnetic) {
        kit::WDialogSelect(res::Page_Magnetic);
        kit::WDialogFieldState(res::Rotation_Count, kit::Field_Enabled);
        kit::WDialogPutInteger(res::Rotation_Count, n.magmat);
        // One row for each matrix of each operator: 2 matrices and 4 operators take 8 rows.
        Size_Numbered_Grid(res::Page_Magnetic, res::Rotation_Grid, n.magmat * nsym, res::Matrix_Rows);
        // Displacements belong to the calculation codes 15 and -15 only.
        if (a == 15) {
            kit::WDialogFieldState(res::Displacement_Count, kit::Field_Enabled);
            kit::WDialogPutInteger(res::Displacement_Count, n.depmat);
            Size_Numbered_Grid(res::Page_Magnetic, res::Displacement_Grid, n.depmat * nsym, res::Matrix_Rows);
        }
    }
    if (representations) {
        kit::WDialogSelect(res::Page_Representations);
        Set_States({res::Irrep_Count, res::Irrep_Complex, res::Basis_Count}, kit::Field_Enabled);
        kit::WDialogPutInteger(res::Irrep_Count, std::abs(n.ireps));
        kit::WDialogPutCheckBox(res::Irrep_Complex, n.ireps < 0);
        kit::WDialogPutInteger(res::Basis_Count, n.nbas);
        Size_Basis_Grid(std::abs(n.ireps), nsym);
        Size_Coefficient_Grid(f, n.nbas);
    }
    // Comes last because the grids must have their rows before cells are put into them. In the
    // automatic mode the stored lines are not shown.
    if (mode == -1 || mode == -2) Fill_From_Lines(f, mode);
    kit::WDialogSelect(res::Dialog_Symmetry);
    return built;
}

// What an OK makes of the page before anything is stored.
struct Symmetry_Result {
    std::string symbol;
    int isy = 0, nsym = 0, cen = 1, laue = 0, magmat = 0, depmat = 0, nbas = 0;
    std::array<int, res::Coefficient_Rows> flags{};
    // These two tell Store_Symmetry which parts were read. While one is false, the corresponding
    // lines or flags in the model stay untouched.
    bool lines_built = false, flags_read = false;
    std::vector<std::string> lines;
    // Holds -1 for a reversed operator and 1 for another. It stays empty when the phase has no
    // magnetic reversal, and then nothing of it is stored.
    std::vector<int> time_rev;
    int inversion_rev = 0;
};

std::string Cell_Text(int grid, int column, int row)
{
    std::string t;
    kit::WGridGetCellString(grid, column, row, t);
    return Trimmed(t);
}

// The operator is read into a throwaway matrix just to learn whether it can be read. The library's
// error is cleared afterwards so that it does not mark the next operator as bad.
bool Operator_Reads(const std::string& op)
{
    halvane::math3d::Mat3_I r{};
    halvane::math3d::Vec3_SP t{};
    sym::Read_Xyz_Operator(op, 1, r, &t);
    const bool ok = !op.empty() && !sym::Symmetry_Error;
    sym::Clear_Symmetry_Error();
    return ok;
}

// A matrix row as its line: the keyword, the rotation, a comma and the phase in six characters.
bool Matrix_Line(int grid, int row, std::string_view keyword, std::vector<std::string>& lines)
{
    const std::string rotation = Cell_Text(grid, 2, row);
    float phase = 0.0f;
    kit::Clear_Error();
    kit::WGridGetCellReal(grid, 3, row, phase);
    // A missing matrix or a bad phase adds no line and makes the whole page unreadable for the
    // caller.
    if (rotation.empty() || kit::Info_Error() != kit::Err_None) return false;
    // A phase of 0.25 after "u,v,w" gives "MSYM u,v,w, 0.250". Fill_From_Lines takes the line
    // apart again at its last comma.
    lines.push_back(std::string(keyword) + rotation + "," + halvane::io::Format("(f6.3)", {phase}));
    return true;
}

bool Counts_Fit(const Symmetry_Result& r, int irreps)
{
    // Counts the lines the page would make, widened first so that large spinner values cannot
    // overflow. In mode -1, 4 operators with 2 moments and 1 displacement make 4 * (2 + 1 + 1) =
    // 16. In mode -2, 2 complex representations make 4 * (1 + 2 * 2) = 20.
    const long long lines = static_cast<long long>(r.nsym) *
                            (r.isy == -1 ? r.magmat + r.depmat + 1 : 1 + (r.magmat < 0 ? 2 : 1) * std::abs(r.magmat));
    // The count may go down to -NIREPS because its sign marks complex representations. Callers
    // pass 0 for irreps in mode -1, which takes the basis rows out of the test.
    return r.nsym >= 0 && r.nsym <= 2 * res::Operator_Rows && r.magmat >= -engine::NIREPS &&
           std::abs(r.magmat) <= (r.isy == -1 ? engine::NMAGM : engine::NIREPS) && r.depmat >= 0 &&
           r.depmat <= engine::NMAGM && (r.isy != -1 || r.magmat * r.nsym <= res::Matrix_Rows) &&
           r.depmat * r.nsym <= res::Matrix_Rows && 2 * irreps * r.nsym <= res::Basis_Rows &&
           lines <= engine::N_Mag_Group_Line_Max;
}

constexpr std::string_view Too_Many =
    "Too many symmetry operators or matrices: at most 48 operators, 100 rows of matrices and 200 rows of basis "
    "functions";

// The page read into r; false after the box that says why it cannot be stored.
bool Read_Symmetry_Page(Symmetry_Result& r)
{
    Symmetry_State& s = Symmetry();
    const engine::Phase_Setup& p = Job().Phases;
    const int f = s.f, a = std::abs(s.kind);
    kit::WDialogSelect(res::Dialog_Symmetry);
    kit::WDialogGetString(res::Symmetry_Symbol, r.symbol, 20);
    const int item = Menu_Item(res::Symmetry_Mode);
    r.isy = item >= 1 && item <= 3 ? Mode_Of_Item(item) : p.Isy(f);
    const Symmetry_Counts n = Shown_Counts();
    if (r.isy == 0) {
        // The group is made afresh from the symbol in the field, so the result does not depend on
        // whether the operators were refilled after the last edit.
        sym::Space_Group_Type g;
        std::string error;
        if (!Build_Group(r.symbol, g, error)) {
            halvane::message_boxes::Error_Message(error);
            return false;
        }
        r.nsym = Kept_Operators(g);
        r.cen = std::max(1, static_cast<int>(g.Centring_Kind));
    } else if (r.isy == -1 || r.isy == -2) {
        r.laue = n.laue;
        r.cen = n.cen;
        r.nsym = n.nsym;
        // In mode -2 this member takes the signed count of representations, as the model's MagMat
        // does.
        r.magmat = r.isy == -1 ? n.magmat : n.ireps;
        r.depmat = r.isy == -1 && a == 15 ? n.depmat : 0;
        // Checked before a cell is read, so that the loops below stay within the rows of the
        // grids.
        if (!Counts_Fit(r, r.isy == -2 ? std::abs(n.ireps) : 0)) {
            halvane::message_boxes::Error_Message(Too_Many);
            return false;
        }
        bool read = true;
        // Adds operator i's line and records in read whether it is valid. Once read is false the
        // loops stop, and the partly built lines are dropped with the result.
        auto op_line = [&](int i) {
            kit::WDialogSelect(res::Page_Operators);
            const std::string op = Cell_Text(res::Operator_Grid, Operator_Column(i) + 1, Operator_Row(i));
            read = read && Operator_Reads(op);
            r.lines.push_back("SYMM " + op);
        };
        if (r.isy == -1) {
            r.lines_built = true;
            // The rows run on from one operator to the next: with 2 moments each, operator 1 has
            // rows 1 and 2 and operator 2 has rows 3 and 4. Fill_From_Lines fills the grids in the
            // same order.
            int rotation = 0, displacement = 0;
            for (int i = 1; i <= r.nsym && read; ++i) {
                op_line(i);
                // In the order the engine reads them: displacements, then moments.
                kit::WDialogSelect(res::Page_Magnetic);
                for (int k = 1; k <= r.depmat && read; ++k)
                    read = Matrix_Line(res::Displacement_Grid, ++displacement, "DSYM ", r.lines);
                for (int k = 1; k <= r.magmat && read; ++k)
                    read = Matrix_Line(res::Rotation_Grid, ++rotation, "MSYM ", r.lines);
            }
        } else {
            // In mode -2 only the codes 1 and -1 build lines here. For other codes the lines
            // already stored with the phase remain.
            if (a == 1) {
                r.lines_built = true;
                int row = 0;
                for (int i = 1; i <= r.nsym && read; ++i) {
                    op_line(i);
                    kit::WDialogSelect(res::Page_Representations);
                    for (int k = 1; k <= std::abs(r.magmat) && read; ++k)
                        for (std::string_view word : {"BASR ", "BASI "}) {
                            // A positive count means real representations, which have no imaginary
                            // line and take no grid row for one.
                            if (word == "BASI " && r.magmat > 0) continue;
                            const std::string t = Cell_Text(res::Basis_Grid, 2, ++row);
                            read = read && !t.empty();
                            r.lines.push_back(std::string(word) + t);
                        }
                }
            }
            kit::WDialogSelect(res::Page_Representations);
            r.nbas = std::clamp(n.nbas, 0, res::Coefficient_Rows);
            r.flags_read = true;
            for (int j = 1; j <= r.nbas; ++j) {
                int type = 0;
                kit::WGridGetCellOption(res::Coefficient_Grid, 2, j, type);
                r.flags[static_cast<std::size_t>(j - 1)] = type == 2 ? 1 : 0;
            }
        }
        if (!read) {
            halvane::message_boxes::Info_Message("Symmetry Operators undefined");
            return false;
        }
    }
    if (Magnetic_Reversal(f, s.kind)) {
        kit::WDialogSelect(res::Page_Operators);
        for (int i = 1; i <= std::min(r.nsym, 2 * res::Operator_Rows); ++i) {
            bool on = false;
            kit::WGridGetCellCheckBox(res::Operator_Grid, Operator_Column(i) + 2, Operator_Row(i), on);
            r.time_rev.push_back(on ? -1 : 1);
        }
        r.inversion_rev = Checked(res::Inversion_Reversal) ? -1 : 1;
    }
    return true;
}

// Puts a fully read page into the model. It makes no checks of its own, so it must be given only a
// result that Read_Symmetry_Page has accepted.
void Store_Symmetry(const Symmetry_Result& r)
{
    Symmetry_State& s = Symmetry();
    engine::Phase_Setup& p = Job().Phases;
    const int f = s.f;
    p.Spg_Symbol(f) = r.symbol;
    // For the codes 2 and -2 a new symbol sets the phase's reflection-list choice to 0 on seven
    // patterns. A change of case or of outer blanks does not count as a new symbol.
    if (!Same_Symbol(r.symbol, s.first_symbol) && std::abs(s.kind) == 2)
        for (int k = 1; k <= 7; ++k) p.Irf(f, k) = 0;
    p.Isy(f) = r.isy;
    // Cleared first because the matrix counts are set again only in the modes -1 and -2. After a
    // change to the automatic mode they stay 0.
    p.Nsym(f) = 0;
    p.MagMat(f) = 0;
    p.DepMat(f) = 0;
    p.Nsym(f) = r.nsym;
    p.Cen(f) = r.cen;
    if (r.isy == -1 || r.isy == -2) {
        // With no Laue item chosen the phase keeps its old number.
        if (r.laue >= 1) p.Laue(f) = r.laue;
        p.MagMat(f) = r.magmat;
        p.DepMat(f) = r.depmat;
    }
    if (r.lines_built) {
        p.N_Mag_Group_Lines(f) = static_cast<int>(r.lines.size());
        for (std::size_t k = 0; k < r.lines.size(); ++k) engine::Store_Mag_Group_Line(f, static_cast<int>(k) + 1, r.lines[k]);
    }
    if (r.flags_read) {
        p.N_Bas(f) = r.nbas;
        for (int j = 1; j <= r.nbas; ++j) p.Bas_Imag_Flag(j, f) = r.flags[static_cast<std::size_t>(j - 1)];
    }
    for (std::size_t i = 0; i < r.time_rev.size(); ++i) p.Time_Rev(f, static_cast<int>(i) + 1) = r.time_rev[i];
    // Uses the same slot after the last operator that Show_Symmetry reads, under the same limit.
    if (!r.time_rev.empty() && r.cen != 1 && r.nsym < engine::N_EQ + 1) p.Time_Rev(f, r.nsym + 1) = r.inversion_rev;
}

std::string Shown_Symbol()
{
    std::string symbol;
    kit::WDialogSelect(res::Dialog_Symmetry);
    kit::WDialogGetString(res::Symmetry_Symbol, symbol, 20);
    return symbol;
}

}  // namespace

void Show_Symmetry_Page(int f, int kind)
{
    Symmetry_State& s = Symmetry();
    s.f = f;
    s.kind = kind;
    const engine::Phase_Setup& p = Job().Phases;
    s.first_symbol = Trimmed(p.Spg_Symbol(f).value);
    kit::Register_Dialogs(res::Phase_Dialogs);
    kit::WDialogLoad(res::Dialog_Symmetry);
    kit::WDialogColour(res::Symmetry_Symbol, -1, 0xFFFF00);
    kit::WDialogSelect(res::Page_Operators);
    // The ranges are set on each tab before Show_Symmetry puts the counts into the spinners.
    kit::WDialogRangeInteger(res::Symmetry_Count, 0, engine::N_EQ);
    kit::WDialogColour(res::Symmetry_Count, -1, 0xFFFF00);
    kit::WDialogSelect(res::Page_Magnetic);
    for (int field : {res::Rotation_Count, res::Displacement_Count}) {
        kit::WDialogRangeInteger(field, 0, res::Matrix_Rows);
        kit::WDialogColour(field, -1, 0xFFFF00);
    }
    kit::WDialogSelect(res::Page_Representations);
    kit::WDialogRangeInteger(res::Irrep_Count, 0, res::Basis_Rows);
    kit::WDialogRangeInteger(res::Basis_Count, 0, res::Coefficient_Rows);
    for (int field : {res::Irrep_Count, res::Basis_Count}) kit::WDialogColour(field, -1, 0xFFFF00);
    const int isy = p.Isy(f);
    // A stored 0 opens the automatic mode, 2 or -2 opens mode -2, and any other value opens mode
    // -1.
    Show_Symmetry(isy == 0 ? 0 : std::abs(isy) == 2 ? -2 : -1, s.first_symbol, Stored_Counts(f));
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Field_Changed, true);
}

void Serve_Symmetry_Page(int f, int kind)
{
    Symmetry_State& s = Symmetry();
    s.f = f;
    s.kind = kind;
    Serve_Page(res::Dialog_Symmetry, [&](int message, const kit::Message& m) {
        if (message == kit::Field_Changed) {
            if (Same_Cell(message, m)) return false;
            // Only the tabs have spinners. A message from the outer dialog concerns the mode or
            // the symbol, and no count is read for it.
            const int n = m.win == res::Dialog_Symmetry ? 0 : Spin_Value(m.value1);
            switch (m.value1) {
                case res::Symmetry_Count:
                    // Remembered at once, since the matrix and basis spinners multiply by it: 3
                    // matrices with 4 operators size a grid to 12 rows.
                    s.operators = n;
                    Size_Operator_Grid(n);
                    break;
                case res::Rotation_Count:
                    Size_Numbered_Grid(res::Page_Magnetic, res::Rotation_Grid, n * s.operators, res::Matrix_Rows);
                    break;
                case res::Displacement_Count:
                    Size_Numbered_Grid(res::Page_Magnetic, res::Displacement_Grid, n * s.operators, res::Matrix_Rows);
                    break;
                case res::Irrep_Count: Size_Basis_Grid(n, s.operators); break;
                case res::Irrep_Complex:
                    kit::WDialogSelect(res::Page_Representations);
                    kit::WDialogFieldState(res::Basis_Grid, kit::Field_Enabled);
                    break;
                case res::Basis_Count: Size_Coefficient_Grid(f, n); break;
                case res::Symmetry_Mode: {
                    const int item = Menu_Item(res::Symmetry_Mode);
                    // The refill takes the counts from the spinners, not from the model, so counts
                    // typed before the change of mode are kept.
                    if (item >= 1 && item <= 3) Show_Symmetry(Mode_Of_Item(item), Shown_Symbol(), Shown_Counts());
                    Enable_If(res::Symmetry_Automatic, item == 1);
                    break;
                }
                case res::Symmetry_Symbol:
                    // Opens the button again once the symbol differs from the one the page opened
                    // with.
                    if (!Same_Symbol(Shown_Symbol(), s.first_symbol)) kit::WDialogFieldState(res::Symmetry_Automatic, kit::Field_Enabled);
                    break;
                default: break;
            }
            return false;
        }
        if (message != kit::Push_Button || m.win != res::Dialog_Symmetry) return false;
        if (m.value1 == res::Help_Button) Open_Manual("dialog_phasymmetry.htm");
        if (m.value1 == res::Symmetry_Automatic) {
            const int item = Menu_Item(res::Symmetry_Mode);
            Show_Symmetry(item >= 1 && item <= 3 ? Mode_Of_Item(item) : 0, Shown_Symbol(), Shown_Counts());
            // Has to follow Show_Symmetry, which enables the button in the automatic mode. It
            // stays greyed until another change opens it.
            kit::WDialogFieldState(res::Symmetry_Automatic, kit::Field_Disabled);
        }
        if (m.value1 != 1) return false;
        Symmetry_Result r;
        // A page that cannot be read stays open, and the phase keeps its stored symmetry.
        if (!Read_Symmetry_Page(r)) return false;
        Store_Symmetry(r);
        return true;
    });
}

void Edit_Symmetry(int phase, int kind)
{
    Show_Symmetry_Page(phase, kind);
    Serve_Symmetry_Page(phase, kind);
}

Symbol_Group Group_Of_Symbol(const std::string& symbol)
{
    Symbol_Group r;
    sym::Space_Group_Type g;
    // On failure only the error text is filled in, so a caller should look at it before using the
    // rest.
    if (!Build_Group(symbol, g, r.error)) return r;
    r.laue = sym::Laue_Class_Number(g.Laue_Class.value);
    r.centric = g.Centring_Kind != 1;
    r.cen = std::max(1, static_cast<int>(g.Centring_Kind));
    r.multiplicity = g.Multiplicity;
    r.operators = Kept_Operators(g);
    return r;
}

// ---- Pattern-contribution page

namespace {

// The phase on the page and the number of the open tab. The tab number tells which fields to store
// when the user moves to another.
struct Contribution_State {
    int f = 0, p = 0;
};
Contribution_State& Contribution()
{
    static Contribution_State s;
    return s;
}

// No more patterns than the page has tabs.
int Contribution_Patterns() { return std::min(Pattern_Count(), static_cast<int>(std::size(res::Contribution_Pages))); }

bool Clusters(int f)
{
    const engine::Phase_Setup& ph = Job().Phases;
    return std::abs(ph.Jbt(f)) == 2 && ph.Jvi(f) == 11;
}

// The fields of the More box and the reflection list's rules over them, on the current tab.
void Apply_More_Rules(int f)
{
    const bool contributes = Checked(res::Contributes_Box);
    const bool more = contributes && Checked(res::More_Box);
    // The integrated list does two things: it opens the Rmua field and gives the next two fields
    // labels of their own. Those labels go before the cluster ones.
    const bool integrated = Menu_Item(res::Reflection_List) == res::Integrated_Item;
    Enable_If(res::Brindley_Field, more);
    Enable_If(res::Rmua_Field, more && integrated);
    Enable_If(res::Rmub_Field, more);
    Enable_If(res::Rmuc_Field, more);
    const bool clusters = !integrated && Clusters(f);
    kit::WDialogPutString(res::Rmub_Label, integrated ? res::Rmub_Integrated : clusters ? res::Cluster_I : res::Rmub_Text);
    kit::WDialogPutString(res::Rmuc_Label, integrated ? res::Rmuc_Integrated : clusters ? res::Cluster_II : res::Rmuc_Text);
}

void Apply_Shape_Rule()
{
    const bool numerical = Checked(res::Contributes_Box) && Menu_Item(res::Contribution_Shape) == res::Numerical_Profile_Item;
    Enable_If(res::Shape_File_Own, numerical);
    Enable_If(res::Shape_File_Global, numerical);
}

// The order matters: the first loop opens or greys the tab as a whole, and the two rules then grey
// what the shape and the list do not use. Run earlier, their work would be undone. The box itself
// is left out so that it can be ticked again.
void Apply_Contributes(int f)
{
    const bool on = Checked(res::Contributes_Box);
    for (const kit::Field_Template& t : res::Contribution_Page_Fields)
        if (t.id > 0 && t.id != res::Contributes_Box) Enable_If(t.id, on);
    Apply_Shape_Rule();
    Apply_More_Rules(f);
}

void Show_Contribution_Tab(int f, int p)
{
    const engine::Phase_Setup& ph = Job().Phases;
    kit::WDialogSelect(res::Contribution_Pages[p - 1]);
    const bool on = ph.Contributes(f, p) != 0;
    kit::WDialogPutCheckBox(res::Contributes_Box, on);
    const int kind = Item_Of(res::Pattern_Kinds, static_cast<int>(ph.Jtyp(f, p)));
    // The radio buttons have consecutive ids, so the third kind is Pattern_Kind_1 + 2. A code that
    // is not in the table sets no button.
    if (kind > 0) kit::WDialogPutRadioButton(res::Pattern_Kind_1 + kind - 1);
    // Profile function 13 is not a choice of the tab: it shows no item and keeps its value.
    int shape = Item_Of(res::Shape_Items, static_cast<int>(ph.Npr(f, p)), &res::Shape_Item::npr);
    if (shape > 13) shape = 0;
    Put_Menu(res::Contribution_Shape, Texts_Of(res::Shape_Items), shape);
    // -4 is shown under the same menu item as 4.
    const int irf = ph.Irf(f, p) == -4 ? 4 : ph.Irf(f, p);
    Put_Menu(res::Reflection_List, Texts_Of(res::Reflection_Items),
             Item_Of(res::Reflection_Items, irf, &res::Reflection_Item::irf));
    kit::WDialogPutCheckBox(res::More_Box, ph.More(f) != 0);
    kit::WDialogPutReal(res::Brindley_Field, ph.Brind(f, p), "(f7.3)");
    kit::WDialogPutReal(res::Rmua_Field, ph.RMua(f, p), "(f7.3)");
    kit::WDialogPutReal(res::Rmub_Field, ph.RMub(f, p), "(f7.3)");
    kit::WDialogPutReal(res::Rmuc_Field, ph.RMuc(f, p), "(f7.3)");
    // Follows the filling because the rules read the box and the menus back from the tab.
    Apply_Contributes(f);
    // The fill keeps the resource's labels beside integrated intensities.
    if (Menu_Item(res::Reflection_List) == res::Integrated_Item) {
        kit::WDialogPutString(res::Rmub_Label, res::Rmub_Text);
        kit::WDialogPutString(res::Rmuc_Label, res::Rmuc_Text);
    }
}

void Store_Contribution_Tab(int f, int p)
{
    engine::Phase_Setup& ph = Job().Phases;
    kit::WDialogSelect(res::Contribution_Pages[p - 1]);
    // A pattern the phase does not contribute to has only its flag cleared. Its shape, list and
    // factors stay in the model for when it is ticked again.
    if (!Checked(res::Contributes_Box)) {
        ph.Contributes(f, p) = 0;
        return;
    }
    ph.Contributes(f, p) = 1;
    int selected = 0;
    kit::WDialogGetRadioButton(res::Pattern_Kind_1, selected);
    if (selected >= res::Pattern_Kind_1 && selected < res::Pattern_Kind_1 + 6)
        ph.Jtyp(f, p) = res::Pattern_Kinds[static_cast<std::size_t>(selected - res::Pattern_Kind_1)];
    // With no item shown the stored profile function is kept. The reflection list below follows
    // the same rule.
    if (const int shape = Menu_Item(res::Contribution_Shape); shape >= 1 && shape <= 13)
        ph.Npr(f, p) = res::Shape_Items[static_cast<std::size_t>(shape - 1)].npr;
    const int list = Menu_Item(res::Reflection_List);
    if (list >= 1 && list <= static_cast<int>(std::size(res::Reflection_Items)))
        ph.Irf(f, p) = res::Reflection_Items[static_cast<std::size_t>(list - 1)].irf;
    // This flag belongs to the phase, not to one pattern, so the last tab stored decides it. The
    // message loop keeps the box alike on all used tabs for that reason. The factors themselves
    // are kept when it is off.
    if (!Checked(res::More_Box)) {
        ph.More(f) = 0;
        return;
    }
    ph.More(f) = 1;
    // The model's own values are handed over, so these fields are read straight into it.
    Get_Real_Field(res::Brindley_Field, ph.Brind(f, p), "(f7.3)");
    // The field is enabled only for the integrated list, so it is read only then.
    if (list == res::Integrated_Item) Get_Real_Field(res::Rmua_Field, ph.RMua(f, p), "(f7.3)");
    Get_Real_Field(res::Rmub_Field, ph.RMub(f, p), "(f7.3)");
    Get_Real_Field(res::Rmuc_Field, ph.RMuc(f, p), "(f7.3)");
}

}  // namespace

void Show_Contribution_Page(int f)
{
    Contribution_State& s = Contribution();
    s.f = f;
    // Must agree with the tab opened below, since the first change of tab stores the one recorded
    // here.
    s.p = 1;
    kit::Register_Dialogs(res::Phase_Dialogs);
    Load_Page(res::Contribution_Template,
              "Pattern Contribution Information for Phase " + halvane::io::Format("(i3)", {f}));
    const int n = Contribution_Patterns();
    for (int p = 1; p <= static_cast<int>(std::size(res::Contribution_Pages)); ++p)
        Enable_Tab_If(res::Dialog_Contribution, res::Contribution_Tabs, res::Contribution_Pages[p - 1], p <= n);
    // All used tabs are filled at the start, because the OK reads each of them back, including
    // those the user never opened.
    for (int p = 1; p <= n; ++p) Show_Contribution_Tab(f, p);
    kit::WDialogSelect(res::Dialog_Contribution);
    kit::WDialogSetTab(res::Contribution_Tabs, res::Contribution_Pages[0]);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Tab_Changed, true);
    kit::WMessageEnable(kit::Field_Changed, true);
}

void Serve_Contribution_Page(int f)
{
    Contribution_State& s = Contribution();
    s.f = f;
    const int n = Contribution_Patterns();
    Serve_Page(res::Dialog_Contribution, [&](int kind, const kit::Message& m) {
        if (kind == kit::Tab_Changed) {
            // An id that is not among the tabs gives a number above n, and then no tab is shown.
            const auto* it = std::find(std::begin(res::Contribution_Pages), std::end(res::Contribution_Pages), m.value2);
            const int p = static_cast<int>(it - std::begin(res::Contribution_Pages)) + 1;
            // The tab being left is stored before the next is filled from the model, so its values
            // are there when the user comes back to it.
            if (s.p >= 1 && s.p <= n) Store_Contribution_Tab(f, s.p);
            if (p >= 1 && p <= n) Show_Contribution_Tab(f, p);
            s.p = p;
            kit::WDialogSelect(res::Dialog_Contribution);
            return false;
        }
        const auto* page = std::find(std::begin(res::Contribution_Pages), std::end(res::Contribution_Pages), m.win);
        if (kind == kit::Field_Changed && page != std::end(res::Contribution_Pages)) {
            // The rules read whichever tab is current, so the one that sent the message is
            // selected first.
            kit::WDialogSelect(m.win);
            switch (m.value1) {
                case res::Contributes_Box: Apply_Contributes(f); break;
                case res::Contribution_Shape: Apply_Shape_Rule(); break;
                case res::Reflection_List: Apply_More_Rules(f); break;
                case res::More_Box: {
                    const bool on = Checked(res::More_Box);
                    if (!on)
                        halvane::message_boxes::Info_Message(
                            "Disabling this option could be affect other options. See the manual");
                    // One value per phase: every tab shows it.
                    for (int p = 1; p <= n; ++p) {
                        kit::WDialogSelect(res::Contribution_Pages[p - 1]);
                        kit::WDialogPutCheckBox(res::More_Box, on);
                        Apply_More_Rules(f);
                    }
                    break;
                }
                default: break;
            }
            return false;
        }
        if (kind != kit::Push_Button || m.win != res::Dialog_Contribution) return false;
        if (m.value1 == res::Help_Button) Open_Manual("dialog_phapatcontrib.htm");
        if (m.value1 != 1) return false;
        // An error left from a change of tab would otherwise make Fields_Read refuse a good page.
        kit::Clear_Error();
        for (int p = 1; p <= n; ++p) Store_Contribution_Tab(f, p);
        return Fields_Read();
    });
    // Switched on by the show step for this page alone, and so off again once its loop ends.
    kit::WMessageEnable(kit::Tab_Changed, false);
}

void Edit_Pattern_Contribution(int phase)
{
    Show_Contribution_Page(phase);
    Serve_Contribution_Page(phase);
}

}  // namespace bremtok::editor
