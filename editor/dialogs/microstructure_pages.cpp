/*
 * Fills two dialogs from the job's phase parameters, HKL shifts and size with strain, handles
 * their messages, and on OK reads the cells back into the job. Values and refinement codes sit in
 * numbered slots reached through Phase_Value and Phase_Code. Different models use the same slots,
 * so the model number (ModS, Strain_Model, Size_Model) decides what a slot means, and loading and
 * storing must agree on it. Kit calls act on the selected dialog, so a page is selected before its
 * fields are touched. The layout last shown and the number of additional pairs live in function
 * statics, set on filling and read by later redraws.
 */
#include "editor/dialogs/microstructure_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "editor/code_cells.h"
#include "editor/dialogs/page_loop.h"
#include "editor/dialogs/phase_pattern_pages.h"
#include "halvane/fitting/message_boxes.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::editor {

namespace res = resources::lodsen;
using engine::Job;

// The second group of terms starts at slot 70 however short the first is. With first_terms = 3,
// terms 1 to 3 take slots 64 to 66 and term 4 takes 69 + 1 = 70. The shift rules also use the
// slots from 64 on, so only one of the two models can own them at a time.
int Shift_Term_Slot(const res::Term_Layout& layout, int j)
{
    return j <= layout.first_terms ? 63 + j : 69 + (j - layout.first_terms);
}
// Terms 1 to 3 fall on slots 18 to 20, which are also those of the three strain pairs, and later
// terms run into the additional parameters from 21 on.
int Quartic_Term_Slot(int j) { return 17 + j; }
// The size rules and the general size pairs count from slot 50 too, so slot 51 is harmonic term 1,
// the pair of rule 1 or general parameter 1, depending on the model.
int Harmonic_Term_Slot(int j) { return 50 + j; }

namespace {

using Value_Format = std::string_view;

// The layouts of one combo box of Laue classes: the grid that takes the columns of the one
// chosen, and its items.
struct Class_Set {
    int combo;
    int grid;
    std::span<const res::Term_Layout> layouts;
    // An item's layout is an index into layouts. A negative one marks an item that has no columns,
    // which the lookups below treat as no choice.
    std::span<const res::Laue_Item> items;
};
// The sets only view the resource tables through spans, so those tables must outlive them.
const Class_Set Shift_Set{res::Shift_Class, res::Shift_Class_Grid, res::Shift_Layouts, res::Shift_Classes};
const Class_Set Quartic_Set{res::Quartic_Class, res::Quartic_Grid, res::Quartic_Layouts, res::Quartic_Classes};
const Class_Set Harmonic_Set{res::Harmonic_Class, res::Harmonic_Grid, res::Harmonic_Layouts, res::Harmonic_Classes};

// The first item of a model value; 0 for none.
int Item_Of(const Class_Set& set, int model)
{
    // Items are numbered from 1 as in the combo, and the first match wins when two items carry the
    // same model.
    for (std::size_t i = 0; i < set.items.size(); ++i)
        if (set.items[i].model == model && set.items[i].layout >= 0) return static_cast<int>(i) + 1;
    return 0;
}

const res::Laue_Item* Selected_Item(const Class_Set& set)
{
    int item = 0;
    kit::WDialogGetMenu(set.combo, item);
    // Menu items count from 1, so item 3 is items[2]. No selection (0), a number past the end and
    // an item without a layout all give a null pointer, which callers take as nothing chosen.
    if (item < 1 || item > static_cast<int>(set.items.size()) || set.items[static_cast<std::size_t>(item - 1)].layout < 0)
        return nullptr;
    return &set.items[static_cast<std::size_t>(item - 1)];
}

// Layout must be a real index: the -1 of a grid not yet laid out has to be filtered out first, as
// Redraw_Shown does.
int Columns_Of(const Class_Set& set, int layout) { return static_cast<int>(set.layouts[static_cast<std::size_t>(layout)].columns.size()); }

// The layout the page of a combo shows (-1: none yet), by the combo's id.
int& Shown_Layout_Of(const Class_Set& set)
{
    // Keyed by combo id, so the three class grids keep separate entries that last from one opening
    // of a dialog to the next. Map nodes do not move, so the reference returned stays good when
    // another combo is added.
    static std::map<int, int> shown;
    return shown.try_emplace(set.combo, -1).first->second;
}
int Shown_Layout(const Class_Set& set) { return Shown_Layout_Of(set); }

// The grid in the state of the class combo, with the columns and headings of the layout (its
// column count changed only when it differs: the pairs kept keep their cells); the blank pairs
// are read-only.
void Show_Layout(const Class_Set& set, int layout)
{
    const int grid = set.grid;
    const res::Term_Layout& l = set.layouts[static_cast<std::size_t>(layout)];
    const int columns = Columns_Of(set, layout);
    // Headings are still rewritten below when the count is unchanged, because two classes can have
    // equally many columns with different terms.
    if (kit::Grid_Columns(grid) != columns) kit::WGridColumns(grid, l.columns);
    // The grid copies the combo's state, so a caller that wants the grid usable must enable the
    // combo before it calls this.
    kit::WDialogFieldState(grid, kit::Field_State(set.combo) == kit::Field_Disabled ? kit::Field_Disabled : kit::Field_Enabled);
    for (int c = 1; c <= columns; ++c) {
        kit::WGridHeading(grid, c, l.columns[static_cast<std::size_t>(c - 1)].heading);
        // A term takes two columns, value and code. With first_terms = 4 and second_terms = 0,
        // columns 1 to 8 can be edited and any column after them is read-only.
        kit::WGridStateCell(grid, c, 1, c <= 2 * (l.first_terms + l.second_terms) ? kit::Field_Enabled : kit::Field_Read_Only);
    }
    Shown_Layout_Of(set) = layout;
}

// The combo's items with one selected, each layout's grid one row, the model's layout shown.
void Fill_Classes(const Class_Set& set, int model)
{
    std::vector<std::string> texts;
    for (const res::Laue_Item& i : set.items) texts.emplace_back(i.text);
    // A model that is not in the list gives 0: the combo then shows no selection, and layout 0 is
    // used below so that the grid still has columns and headings.
    const int item = Item_Of(set, model);
    kit::WDialogPutMenu(set.combo, texts, item);
    // The row is made before Show_Layout, which sets the state of the cells in row 1.
    kit::WGridRows(set.grid, 1);
    kit::WGridLabelRow(set.grid, 1, "Coefficients");
    Shown_Layout_Of(set) = -1;
    Show_Layout(set, item > 0 ? set.items[static_cast<std::size_t>(item - 1)].layout : 0);
}

// A combo change: the grid relabelled for the chosen class, its values not reloaded.
void Relabel(const Class_Set& set)
{
    // With nothing valid chosen the grid keeps its former layout. What the user typed stays in the
    // cells and counts for the new class on OK.
    if (const res::Laue_Item* i = Selected_Item(set)) Show_Layout(set, i->layout);
}

// The terms of the shown layout, each pair with its slot.
template <typename Slot, typename Visit>
void Walk_Terms(const Class_Set& set, int layout, Slot&& slot, Visit&& visit)
{
    const res::Term_Layout& l = set.layouts[static_cast<std::size_t>(layout)];
    // The slot rule gets the layout as well as j because the shift terms need first_terms to place
    // the second group; the other two rules ignore it.
    for (int j = 1; j <= l.first_terms + l.second_terms; ++j) visit(set.grid, j, slot(l, j));
}

void Redraw_Shown(const Class_Set& set, std::string_view status, std::string_view format)
{
    // Two columns make one pair, so 12 columns are redrawn as 6 pairs. The count comes from the
    // columns, not the terms, so blank pairs are included.
    if (const int l = Shown_Layout(set); l >= 0) Redraw_Pairs(set.grid, Columns_Of(set, l) / 2, status, format);
}

// The controls of a page dialog greyed or enabled, its hidden fields left hidden.
void Page_Controls(int page, int state)
{
    // The page stays selected on return, so the caller has to select its main dialog again.
    kit::WDialogSelect(page);
    for (const kit::Dialog_Template& t : res::Microstructure_Dialogs)
        if (t.id == page)
            for (const kit::Field_Template& f : t.fields)
                if (f.kind != kit::Field_Kind::Label && kit::Field_State(f.id) != kit::Field_Hidden)
                    kit::WDialogFieldState(f.id, state);
}

// The pages of a tab field disabled, but the one given (0: none).
void Enable_Only(int dialog, int tabs, std::span<const int> pages, int page)
{
    // The comparison also disables the other pages, so moving from one model to another never
    // leaves two of the listed tabs enabled.
    for (int p : pages) Enable_Tab_If(dialog, tabs, p, p == page);
}

void Put_Menu(int field, std::span<const std::string_view> items, int selected)
{
    std::vector<std::string> texts(items.begin(), items.end());
    kit::WDialogPutMenu(field, texts, selected);
}

// Plain real cells 1..3 of a grid's first row, and their read-back.
void Put_Vector(int grid, const engine::Table<Real, 2>& v, int f, std::string_view format)
{
    for (int c = 1; c <= 3; ++c) kit::WGridPutCellReal(grid, c, 1, v(c, f), format);
}
void Get_Vector(int grid, engine::Table<Real, 2>& v, int f, std::string_view format)
{
    for (int c = 1; c <= 3; ++c) Get_Value_Cell(grid, c, 1, v(c, f), format);
}

// The complete rows of a rule grid from its first, each five integers and a pair.
struct Rule_Row {
    // Columns 1 to 5 of the row, in order; the value stands in column 6 and its code in column 7.
    std::array<int, 5> n{};
    Real value = 0.0f, code = 0.0f;
};
// Reads rows until the first incomplete one and returns them without touching the job, so the
// caller can still refuse the count. With rows 1 to 3 filled, row 4 blank and row 5 filled, the
// result is three rules and row 5 is ignored.
std::vector<Rule_Row> Complete_Rules(int grid, int rows, int first_slot, int f, int k, std::string_view format)
{
    std::vector<Rule_Row> rules;
    for (int r = 1; r <= rows; ++r) {
        // Cleared for each row, so that an error seen at the end of the row comes from that row.
        kit::Clear_Error();
        Rule_Row row;
        for (int c = 1; c <= 5; ++c) kit::WGridGetCellInteger(grid, c, r, row.n[static_cast<std::size_t>(c - 1)]);
        // Value and code start from the stored slot, so the cell readers are handed the present
        // pair; row r belongs to slot first_slot + r.
        row.value = Phase_Value(f, first_slot + r, k);
        row.code = Phase_Code(f, first_slot + r, k);
        Get_Value_Cell(grid, 6, r, row.value, format);
        Get_Code_Cell(grid, 7, r, row.code);
        if (kit::Info_Error() != kit::Err_None) break;
        rules.push_back(row);
    }
    // The error of the row that ended the list is expected, and it must not be taken for a failure
    // by the next check.
    kit::Clear_Error();
    return rules;
}

}  // namespace

// ---- HKL shifts

namespace {

// Fortran-style formats, total width and then decimals. The three leading shift pairs are loaded
// and read with five decimals in ten characters, while clicks and redraws on them use the wider
// Shift_Format.
constexpr std::string_view Shift_Open_Format = "(f10.5)";
constexpr std::string_view Shift_Format = "(f12.5)";
constexpr std::string_view Axis_Format = "(f8.4)";

// Leaves the outer dialog selected, not the page it returns, so callers select the page
// themselves. The result is 0 when the tab field reports no page.
int Shown_Tab(int dialog, int tabs)
{
    kit::WDialogSelect(dialog);
    int page = 0;
    kit::WDialogGetTab(tabs, page);
    return page;
}

// Covers the leading grid, the tab field and its tabs, but not the fields inside the pages; the
// serve step passes the visible page to Page_Controls for that.
void Set_Shift_Controls(int state)
{
    kit::WDialogSelect(res::Dialog_Shifts);
    kit::WDialogFieldState(res::Shifts_Grid, state);
    kit::WDialogFieldState(res::Shifts_Tabs, state);
    for (int page : res::Shift_Pages) Enable_Tab_If(res::Dialog_Shifts, res::Shifts_Tabs, page, state == kit::Field_Enabled);
    kit::WDialogSelect(res::Dialog_Shifts);
}

// Returns true when the dialog may close. A false keeps it open after a message, but what was
// stored before that point, such as the in-use flag, stays in the job.
bool Store_Shifts(int f, int k)
{
    engine::Job_Model& job = Job();
    auto& pp = job.Phase_Params;
    kit::WDialogSelect(res::Dialog_Shifts);
    bool on = false;
    kit::WDialogGetCheckBox(res::Shifts_In_Use, on);
    job.Phases.Sol(f) = on ? 1 : 0;
    // When the shifts are switched off only the flag is stored; the model and its coefficients
    // stay as they were.
    if (!on) return true;
    kit::Clear_Error();
    // The three leading pairs live in slots 38 to 40 and are stored whichever model is chosen.
    for (int i = 1; i <= 3; ++i) Get_Pair(res::Shifts_Grid, i, 1, Phase_Value(f, 37 + i, k), Phase_Code(f, 37 + i, k), Shift_Open_Format);
    if (!Group_Read("Some cells are undefined")) return false;
    // The tab in front is what picks the model here; no separate combo holds the choice.
    const int page = Shown_Tab(res::Dialog_Shifts, res::Shifts_Tabs);
    kit::WDialogSelect(page);
    if (page == res::Page_Shift_Axis) {
        // A loaded ModS of 1 also opens on this page, and it is written back as -1.
        pp.ModS(f) = -1;
        kit::Clear_Error();
        Get_Vector(res::Shift_Axis_Grid, pp.Shift_Axis, f, Axis_Format);
        return Group_Read("Some cells are undefined in axis vector");
    }
    if (page == res::Page_Shift_Rules) {
        // The count is stored with its rows, and only when at least two are complete.
        const auto rules = Complete_Rules(res::Shift_Rules_Grid, engine::N_Cond_Max, 63, f, k, Shift_Format);
        // A single rule cannot be stored, because its count would be -1, the number that stands
        // for the axis model and would open the axis page next time.
        if (rules.size() < 2) {
            halvane::message_boxes::Error_Message("Insufficient number of relations");
            return false;
        }
        // Grid row, condition row and slot run together: rule 1 goes to condition row 1 and slot
        // 64, rule 2 to row 2 and slot 65.
        for (std::size_t r = 0; r < rules.size(); ++r) {
            const int row = static_cast<int>(r) + 1;
            for (int c = 1; c <= 5; ++c) pp.Shift_Condition(c, row, f) = rules[r].n[static_cast<std::size_t>(c - 1)];
            Phase_Value(f, 63 + row, k) = rules[r].value;
            Phase_Code(f, 63 + row, k) = rules[r].code;
        }
        // The sign marks rules and the size gives their number, so four rules are stored as -4.
        pp.ModS(f) = -static_cast<int>(rules.size());
        return true;
    }
    if (page == res::Page_Shift_General) {
        const res::Laue_Item* item = Selected_Item(Shift_Set);
        // With no class chosen the dialog still closes, and ModS keeps its earlier value.
        if (!item) return true;
        pp.ModS(f) = item->model;
        kit::Clear_Error();
        Walk_Terms(Shift_Set, item->layout, Shift_Term_Slot, [&](int grid, int j, int s) {
            Get_Pair(grid, j, 1, Phase_Value(f, s, k), Phase_Code(f, s, k), Shift_Format);
        });
        // This one the page reports and still closes.
        Group_Read("Some Cells are undefined");
    }
    return true;
}

}  // namespace

// Here f is the phase and k the pattern. The in-use flag, ModS, the axis and the rule conditions
// are held per phase, while the slots are held per phase and pattern.
void Show_Shifts_Page(int f, int k)
{
    engine::Job_Model& job = Job();
    auto& pp = job.Phase_Params;
    kit::Register_Dialogs(res::Microstructure_Dialogs);
    Load_Page(res::Shifts_Template, Phase_Pattern_Title("HKL Shifts: ", f, k, " "));
    kit::WGridRows(res::Shifts_Grid, 1);
    kit::WGridLabelRow(res::Shifts_Grid, 1, "Coefficents");
    kit::WDialogSelect(res::Page_Shift_Axis);
    kit::WGridRows(res::Shift_Axis_Grid, 1);
    kit::WGridLabelRow(res::Shift_Axis_Grid, 1, "Parameters");
    kit::WDialogSelect(res::Page_Shift_Rules);
    kit::WGridRows(res::Shift_Rules_Grid, engine::N_Cond_Max);
    // Rows that will stay empty get a label too, so further rules can be typed in.
    for (int r = 1; r <= engine::N_Cond_Max; ++r) kit::WGridLabelRow(res::Shift_Rules_Grid, r, "#" + std::to_string(r));
    const int mods = pp.ModS(f);
    kit::WDialogSelect(res::Page_Shift_General);
    Fill_Classes(Shift_Set, mods);
    // Counted once before any cell is filled, so that the code cells of this page are judged by
    // the same counts.
    const Code_Counts counts = Count_Code_Numbers();
    // These numbers must stay in step with the models in Shift_Classes: further down the item of
    // such a model is looked up and its layout used directly.
    const bool general = mods == -102 || (mods >= 101 && mods <= 114);
    auto show = [](int page) {
        kit::WDialogSelect(res::Dialog_Shifts);
        kit::WDialogSetTab(res::Shifts_Tabs, page);
        kit::WDialogSelect(page);
    };
    // Shifts not in use: the axis page is still brought to the front, but greyed, and no
    // coefficients are loaded.
    if (job.Phases.Sol(f) == 0) {
        Set_Shift_Controls(kit::Field_Disabled);
        show(res::Page_Shift_Axis);
        kit::WDialogFieldState(res::Shift_Axis_Grid, kit::Field_Disabled);
    } else {
        kit::WDialogSelect(res::Dialog_Shifts);
        kit::WDialogPutCheckBox(res::Shifts_In_Use, true);
        for (int i = 1; i <= 3; ++i)
            Put_Pair(res::Shifts_Grid, i, 1, Phase_Value(f, 37 + i, k), Phase_Code(f, 37 + i, k), counts, Shift_Open_Format);
        if (std::abs(mods) == 1) {
            show(res::Page_Shift_Axis);
            Put_Vector(res::Shift_Axis_Grid, pp.Shift_Axis, f, Axis_Format);
        } else if (mods >= -10 && mods <= -2) {
            show(res::Page_Shift_Rules);
            // The row count is the negated model: for ModS = -3, rows 1 to 3 are filled from slots
            // 64 to 66.
            for (int r = 1; r <= -mods; ++r) {
                for (int c = 1; c <= 5; ++c) kit::WGridPutCellInteger(res::Shift_Rules_Grid, c, r, pp.Shift_Condition(c, r, f));
                Put_Code_Cell(res::Shift_Rules_Grid, 6, r, Phase_Value(f, 63 + r, k), Code_Status(Phase_Code(f, 63 + r, k), counts),
                              Shift_Format);
            }
        } else if (general) {
            show(res::Page_Shift_General);
            const int layout = Shift_Set.items[static_cast<std::size_t>(Item_Of(Shift_Set, mods) - 1)].layout;
            Walk_Terms(Shift_Set, layout, Shift_Term_Slot, [&](int grid, int j, int s) {
                Put_Pair(grid, j, 1, Phase_Value(f, s, k), Phase_Code(f, s, k), counts, Shift_Format);
            });
        } else {
            // A model number of no known kind, such as 0, leaves the three leading pairs open for
            // editing but locks the choice of model.
            kit::WDialogSelect(res::Dialog_Shifts);
            kit::WDialogFieldState(res::Shifts_Tabs, kit::Field_Disabled);
            show(res::Page_Shift_Axis);
            kit::WDialogFieldState(res::Shift_Axis_Grid, kit::Field_Disabled);
        }
    }
    kit::WDialogSelect(res::Dialog_Shifts);
    // Shown only after the pages are filled and the main dialog is selected again. The messages
    // are left to the serve step.
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

void Serve_Shifts_Page(int f, int k)
{
    Serve_Page(res::Dialog_Shifts, [&](int kind, const kit::Message& m) {
        bool done = false;
        if (m.win == res::Dialog_Shifts && kind == kit::Field_Changed && m.value1 == res::Shifts_In_Use) {
            bool on = false;
            kit::WDialogGetCheckBox(res::Shifts_In_Use, on);
            const int state = on ? kit::Field_Enabled : kit::Field_Disabled;
            Set_Shift_Controls(state);
            // The checkbox greys or frees the fields of the visible page too; without a visible
            // page there is nothing to do.
            if (const int page = Shown_Tab(res::Dialog_Shifts, res::Shifts_Tabs); page != 0) Page_Controls(page, state);
        } else if (m.win == res::Dialog_Shifts && Same_Cell(kind, m)) {
            On_Code_Cell_Clicked(m, 2, Shift_Format);
        } else if (m.win == res::Page_Shift_Rules && Same_Cell(kind, m)) {
            // The rule grids pass 7 because their code stands in column 7; pair grids pass 2, a
            // value and its code side by side.
            On_Code_Cell_Clicked(m, 7, Shift_Format);
        } else if (m.win == res::Page_Shift_General && kind == kit::Field_Changed && m.value1 == res::Shift_Class) {
            Relabel(Shift_Set);
        } else if (m.win == res::Page_Shift_General && Same_Cell(kind, m)) {
            On_Code_Cell_Clicked(m, 2, Shift_Format);
        } else if (m.win == res::Dialog_Shifts && kind == kit::Push_Button) {
            if (m.value1 == res::Help_Button) Open_Manual("dialog_refphapatshifts.htm");
            if (m.value1 == res::Refine_All || m.value1 == res::Fix_All) {
                const std::string_view status = m.value1 == res::Refine_All ? Status_Refined : Status_Fixed;
                if (kit::Field_State(res::Shifts_Grid) == kit::Field_Enabled) Redraw_Pairs(res::Shifts_Grid, 3, status, Shift_Format);
                bool on = false;
                kit::WDialogGetCheckBox(res::Shifts_In_Use, on);
                const int page = Shown_Tab(res::Dialog_Shifts, res::Shifts_Tabs);
                kit::WDialogSelect(page);
                // Column 6 is the value column of a rule, with its code beside it, and the redraw
                // runs over the full number of rows.
                if (on && page == res::Page_Shift_Rules)
                    Redraw_Code_Cells(res::Shift_Rules_Grid, {6}, 1, engine::N_Cond_Max, status, Shift_Format);
                if (on && page == res::Page_Shift_General) Redraw_Shown(Shift_Set, status, Shift_Format);
            }
            // A store that returns false leaves done false, so the loop goes on and the user can
            // correct the cells.
            if (m.value1 == 1) done = Store_Shifts(f, k);
        }
        // Several branches leave a page selected, so the main dialog is selected again before the
        // loop takes the next message.
        kit::WDialogSelect(res::Dialog_Shifts);
        return done;
    }, true);
}

void Edit_Hkl_Shifts(int phase, int pattern)
{
    Show_Shifts_Page(phase, pattern);
    Serve_Shifts_Page(phase, pattern);
}

// ---- Size and strain

namespace {

constexpr std::string_view Strain_Open_Format = "(f10.5)";
constexpr std::string_view Micro_Open_Format = "(f14.5)";
constexpr std::string_view Micro_Click_Format = "(f12.5)";
constexpr std::string_view Micro_Redraw_Format = "(f10.5)";
// The rule count is stored negated, so nine rows match the lowest model, -9, that Fill_Size_Tab
// reads as rules.
constexpr int Size_Rule_Rows = 9;

// The strain model the tab shows: 1 none, 2 axial vector, 3 additional or general parameters,
// 4 the quartic form (the items of combo 1310).
int Strain_Item(int str, int model)
{
    // With str 0 the model number alone decides: 7 gives item 2, 9 and above give item 3, and the
    // rest give item 1.
    if (str == 0) return model == 7 ? 2 : model >= 9 ? 3 : 1;
    // With str 1 or -1, model 0 means the general parameters and any other number a quartic class,
    // so str 1 with model 0 gives item 3.
    if (str == 1 || str == -1) return model == 0 ? 3 : 4;
    return str == 3 ? 3 : 1;
}

// True when the additional page carries the twelve general parameters instead of five or nine.
bool General_Strain(int str, int model) { return str == 3 || ((str == 1 || str == -1) && model == 0); }
// Tells whether slots 18 to 20 are to be treated as the three strain pairs. Loading uses it to
// show zeros otherwise, and storing uses it to leave those slots alone.
bool Strain_Shown(int str, int model) { return str == 0 || str == 3 || (str == 1 && model == 0); }
// These formulations have the six general size pairs, whatever the size model is.
bool General_Size(int str) { return str == -1 || str == 2 || str == 3; }

// The pairs of page 244 as loaded: 9, 5 additional or 12 general parameters.
int& Additional_Pairs()
{
    // Set on each opening, before the page is loaded, and read by the refine-all and fix-all
    // redraw, which must cover just the pairs the loaded page has.
    static int pairs = 9;
    return pairs;
}

// The reverse of the lookup made on OK. A formulation that is not listed gives 0, and the combo
// then shows none selected.
int Formulation_Item(int str)
{
    for (std::size_t i = 0; i < std::size(res::Formulation_Values); ++i)
        if (res::Formulation_Values[i] == str) return static_cast<int>(i) + 1;
    return 0;
}

// Leaves the page selected, not the dialog around it, so the caller can go straight on to the
// fields of that page.
void Show_Tab(int dialog, int tabs, int page)
{
    kit::WDialogSelect(dialog);
    kit::WDialogSetTab(tabs, page);
    kit::WDialogSelect(page);
}

// Combo 1310's choice: its page alone enabled and shown.
void Choose_Strain_Model(int item)
{
    // Item 1 and a missing choice fall back to the axial page, which is shown while its tab stays
    // disabled.
    const int page = item == 2 ? res::Page_Axial : item == 3 ? res::Page_Additional : item == 4 ? res::Page_Quartic : res::Page_Axial;
    Enable_Only(res::Page_Strain, res::Strain_Tabs, res::Strain_Pages, item >= 2 && item <= 4 ? page : 0);
    Show_Tab(res::Page_Strain, res::Strain_Tabs, page);
    if (item == 1 || item == 2) Enable_If(res::Axial_Grid, item == 2);
    if (item == 3) Enable_If(res::Additional_Grid, true);
    if (item == 4) {
        // The combo is enabled first, because Relabel gives the grid the state of the combo.
        Enable_If(res::Quartic_Class, true);
        Relabel(Quartic_Set);
    }
}

// Combo 1255's choice: its page alone of the three enabled and shown; page 286 keeps its state.
void Choose_Size_Model(int item)
{
    const int page = item == 3 ? res::Page_Size_Rules : item == 4 ? res::Page_Harmonics : res::Page_Platelet;
    // Only the first three pages follow this combo. The fourth, for general size, depends on the
    // formulation, and the formulation's own change message switches it.
    Enable_Only(res::Page_Size, res::Size_Tabs, std::span(res::Size_Pages).first(3), item >= 2 && item <= 4 ? page : 0);
    Show_Tab(res::Page_Size, res::Size_Tabs, page);
    if (item == 1 || item == 2) Enable_If(res::Platelet_Grid, item == 2);
    if (item == 3) Enable_If(res::Size_Rules_Grid, true);
    if (item == 4) {
        Enable_If(res::Harmonic_Class, true);
        Relabel(Harmonic_Set);
    }
}

void Fill_Size_Tab(int f, int k, const Code_Counts& counts)
{
    engine::Job_Model& job = Job();
    auto& pp = job.Phase_Params;
    const int str = job.Phases.Str(f);
    const int model = pp.Size_Model(f);
    kit::WDialogSelect(res::Page_Platelet);
    kit::WGridRows(res::Platelet_Grid, 1);
    kit::WGridLabelRow(res::Platelet_Grid, 1, "Coefficients");
    kit::WDialogSelect(res::Page_Size_Rules);
    kit::WGridRows(res::Size_Rules_Grid, Size_Rule_Rows);
    kit::WDialogSelect(res::Page_Harmonics);
    Fill_Classes(Harmonic_Set, model);
    kit::WDialogSelect(res::Page_General_Size);
    kit::WGridRows(res::General_Size_Grid, 1);
    kit::WGridLabelRow(res::General_Size_Grid, 1, "Coefficients");
    // All size tabs start disabled, and the branches below enable those that the formulation and
    // the model call for.
    Enable_Only(res::Page_Size, res::Size_Tabs, res::Size_Pages, 0);
    kit::WDialogSelect(res::Page_Size);
    // The ranges do not overlap: -9 to -2 are rules, -1 and 1 platelets, 15 to 22 harmonics. Any
    // other number selects item 1, no size model.
    const bool rules = model >= -9 && model <= -2, platelet = std::abs(model) == 1, harmonics = model >= 15 && model <= 22;
    Put_Menu(res::Size_Model, res::Size_Model_Items, rules ? 3 : platelet ? 2 : harmonics ? 4 : 1);
    if (General_Size(str)) {
        Enable_Tab_If(res::Page_Size, res::Size_Tabs, res::Page_General_Size, true);
        Show_Tab(res::Page_Size, res::Size_Tabs, res::Page_General_Size);
        for (int i = 1; i <= 6; ++i)
            Put_Pair(res::General_Size_Grid, i, 1, Phase_Value(f, 50 + i, k), Phase_Code(f, 50 + i, k), counts, Micro_Open_Format);
    }
    if (rules) {
        Enable_Tab_If(res::Page_Size, res::Size_Tabs, res::Page_Size_Rules, true);
        Show_Tab(res::Page_Size, res::Size_Tabs, res::Page_Size_Rules);
        for (int r = 1; r <= -model; ++r) {
            // The conditions are held as reals but shown as integers. Rounding to the nearest
            // keeps a stored 2.9999 at 3, where a plain cast would give 2.
            for (int c = 1; c <= 5; ++c)
                kit::WGridPutCellInteger(res::Size_Rules_Grid, c, r, static_cast<int>(std::lround(pp.Size_Condition_Real(c, r, f))));
            Put_Code_Cell(res::Size_Rules_Grid, 6, r, Phase_Value(f, 50 + r, k), Code_Status(Phase_Code(f, 50 + r, k), counts),
                          Micro_Open_Format);
        }
    } else if (platelet) {
        Enable_Tab_If(res::Page_Size, res::Size_Tabs, res::Page_Platelet, true);
        Show_Tab(res::Page_Size, res::Size_Tabs, res::Page_Platelet);
        Put_Vector(res::Platelet_Grid, pp.Platelet_Vector, f, Micro_Open_Format);
    } else if (harmonics) {
        Enable_Tab_If(res::Page_Size, res::Size_Tabs, res::Page_Harmonics, true);
        Show_Tab(res::Page_Size, res::Size_Tabs, res::Page_Harmonics);
        // Each model from 15 to 22 needs an item in Harmonic_Classes, since its index is the item
        // number less one. The layout set here is the one the walk below uses.
        Show_Layout(Harmonic_Set, Harmonic_Set.items[static_cast<std::size_t>(Item_Of(Harmonic_Set, model) - 1)].layout);
        Walk_Terms(Harmonic_Set, Shown_Layout(Harmonic_Set), [](const res::Term_Layout&, int j) { return Harmonic_Term_Slot(j); },
                   [&](int grid, int j, int s) { Put_Pair(grid, j, 1, Phase_Value(f, s, k), Phase_Code(f, s, k), counts, Micro_Open_Format); });
    } else {
        Show_Tab(res::Page_Size, res::Size_Tabs, res::Page_Platelet);
        kit::WDialogFieldState(res::Platelet_Grid, kit::Field_Disabled);
    }
}

// OK's size steps, after the strain steps.
bool Store_Size_Tab(int f, int k)
{
    engine::Job_Model& job = Job();
    auto& pp = job.Phase_Params;
    kit::WDialogSelect(res::Page_Size);
    switch (Menu_Item(res::Size_Model)) {
        case 1: pp.Size_Model(f) = 0; break;
        case 2:
            // A loaded -1 opens as platelets too, and it is written back as 1.
            pp.Size_Model(f) = 1;
            kit::WDialogSelect(res::Page_Platelet);
            kit::Clear_Error();
            Get_Vector(res::Platelet_Grid, pp.Platelet_Vector, f, Micro_Open_Format);
            if (!Group_Read("Platelets vector is undefined")) return false;
            break;
        case 3: {
            // The count is stored with its rows, and only when at least two are complete.
            kit::WDialogSelect(res::Page_Size_Rules);
            const auto rules = Complete_Rules(res::Size_Rules_Grid, Size_Rule_Rows, 50, f, k, Micro_Open_Format);
            // One rule would be stored as -1, which is read back as the platelet model, so at
            // least two are required.
            if (rules.size() < 2) {
                halvane::message_boxes::Error_Message("Incorrect number of rules");
                return false;
            }
            for (std::size_t r = 0; r < rules.size(); ++r) {
                const int row = static_cast<int>(r) + 1;
                for (int c = 1; c <= 5; ++c)
                    pp.Size_Condition_Real(c, row, f) = static_cast<Real>(rules[r].n[static_cast<std::size_t>(c - 1)]);
                Phase_Value(f, 50 + row, k) = rules[r].value;
                Phase_Code(f, 50 + row, k) = rules[r].code;
            }
            pp.Size_Model(f) = -static_cast<int>(rules.size());
            break;
        }
        case 4: {
            kit::WDialogSelect(res::Page_Harmonics);
            const res::Laue_Item* item = Selected_Item(Harmonic_Set);
            // Without a chosen class the old size model stays, and the general pairs below are
            // still read.
            if (!item) break;
            pp.Size_Model(f) = item->model;
            kit::Clear_Error();
            Walk_Terms(Harmonic_Set, item->layout, [](const res::Term_Layout&, int j) { return Harmonic_Term_Slot(j); },
                       [&](int grid, int j, int s) { Get_Pair(grid, j, 1, Phase_Value(f, s, k), Phase_Code(f, s, k), Micro_Open_Format); });
            if (!Group_Read("Broadening Spherical Model are undefined")) return false;
            break;
        }
        default: break;
    }
    // Uses the formulation that Store_Microstructure has just written, so this function has to run
    // after that step.
    if (!General_Size(job.Phases.Str(f))) return true;
    kit::WDialogSelect(res::Page_General_Size);
    kit::Clear_Error();
    // These pairs take slots 51 to 56, as rules and harmonics also do. They are read last, so for
    // these formulations their values are the ones that remain.
    for (int i = 1; i <= 6; ++i)
        Get_Pair(res::General_Size_Grid, i, 1, Phase_Value(f, 50 + i, k), Phase_Code(f, 50 + i, k), Micro_Open_Format);
    return Group_Read("Generalized Size Parameters undefined");
}

bool Store_Microstructure(int f, int k)
{
    engine::Job_Model& job = Job();
    auto& pp = job.Phase_Params;
    kit::WDialogSelect(res::Dialog_Microstructure);
    // The range test guards the table index; with no selection the phase keeps its formulation.
    if (const int item = Menu_Item(res::Formulation); item >= 1 && item <= 5)
        job.Phases.Str(f) = res::Formulation_Values[item - 1];
    // Taken after the combo has been stored, so the choices below follow the new formulation and
    // not the one the dialog opened with.
    const int str = job.Phases.Str(f);
    kit::WDialogSelect(res::Page_Strain);
    kit::Clear_Error();
    // The strain cells are read into copies because slots 18 to 20 may belong to the quartic
    // terms. Whether the copies go into the job is settled only once the new model is known.
    std::array<Real, 3> held{}, held_codes{};
    for (int i = 1; i <= 3; ++i) {
        held[static_cast<std::size_t>(i - 1)] = Phase_Value(f, 17 + i, k);
        held_codes[static_cast<std::size_t>(i - 1)] = Phase_Code(f, 17 + i, k);
        Get_Pair(res::Strain_Grid, i, 1, held[static_cast<std::size_t>(i - 1)], held_codes[static_cast<std::size_t>(i - 1)],
                 Strain_Open_Format);
    }
    if (!Group_Read("Undefine Values parameters")) return false;
    // A greyed mixing grid was not filled on opening, so it is not read and slot 33 keeps its
    // value.
    if (kit::Field_State(res::Mixing_Grid) == kit::Field_Enabled) {
        kit::Clear_Error();
        Get_Pair(res::Mixing_Grid, 1, 1, Phase_Value(f, 33, k), Phase_Code(f, 33, k), Micro_Open_Format);
        if (!Group_Read("Lorentzian strain mixing is undefined")) return false;
    }
    switch (Menu_Item(res::Strain_Model)) {
        case 1: pp.Strain_Model(f) = 0; break;
        case 2:
            pp.Strain_Model(f) = 7;
            kit::WDialogSelect(res::Page_Axial);
            kit::Clear_Error();
            Get_Vector(res::Axial_Grid, pp.Strain_Axis, f, Axis_Format);
            if (!Group_Read("Axial vector is undefined")) return false;
            break;
        case 3: {
            // Model 0 with a formulation other than 0 stands for the twelve general parameters,
            // model 9 with formulation 0 for the five additional ones; Strain_Item turns both back
            // into item 3.
            pp.Strain_Model(f) = str != 0 ? 0 : 9;
            kit::WDialogSelect(res::Page_Additional);
            kit::Clear_Error();
            // The twelve general parameters fill slots 21 to 32 and so end just below slot 33, the
            // mixing pair; the five additional ones end at 25.
            for (int i = 1; i <= (str != 0 ? 12 : 5); ++i)
                Get_Pair(res::Additional_Grid, i, 1, Phase_Value(f, 20 + i, k), Phase_Code(f, 20 + i, k), Micro_Open_Format);
            if (!Group_Read("Additional Strain Parameters are undefined")) return false;
            break;
        }
        case 4: {
            kit::WDialogSelect(res::Page_Quartic);
            const res::Laue_Item* item = Selected_Item(Quartic_Set);
            // With no class chosen the strain model stays as it was, and storing goes on with the
            // size tab.
            if (!item) break;
            pp.Strain_Model(f) = item->model;
            kit::Clear_Error();
            Walk_Terms(Quartic_Set, item->layout, [](const res::Term_Layout&, int j) { return Quartic_Term_Slot(j); },
                       [&](int grid, int j, int s) { Get_Pair(grid, j, 1, Phase_Value(f, s, k), Phase_Code(f, s, k), Micro_Open_Format); });
            if (!Group_Read("Broadening model was not completly fill")) return false;
            break;
        }
        default: break;
    }
    // Tested with the new formulation and model. For formulation 1 with a quartic class the copies
    // are dropped, since writing them would replace the first three quartic terms just read.
    if (Strain_Shown(str, pp.Strain_Model(f)))
        for (int i = 1; i <= 3; ++i) {
            Phase_Value(f, 17 + i, k) = held[static_cast<std::size_t>(i - 1)];
            Phase_Code(f, 17 + i, k) = held_codes[static_cast<std::size_t>(i - 1)];
        }
    // Size comes last, so a strain group that fails leaves the size parameters untouched.
    return Store_Size_Tab(f, k);
}

}  // namespace

void Show_Microstructure_Page(int f, int k)
{
    engine::Job_Model& job = Job();
    auto& pp = job.Phase_Params;
    const int str = job.Phases.Str(f);
    const int model = pp.Strain_Model(f);
    kit::Register_Dialogs(res::Microstructure_Dialogs);
    // The count is static and may still hold 5 or 12 from the last opening, so it is reset before
    // the variants are tested.
    Additional_Pairs() = 9;
    // The variant is registered after the common templates and before Load_Page, and the pair
    // count changes with it. This line and the next exclude each other, because General_Strain is
    // false for formulation 0.
    if (str == 0 && model >= 9) kit::Register_Dialogs({&res::Additional_5_Page, 1}), Additional_Pairs() = 5;
    if (General_Strain(str, model)) kit::Register_Dialogs({&res::General_Strain_Page, 1}), Additional_Pairs() = 12;
    Load_Page(res::Microstructure_Template, Phase_Pattern_Title("Size / Strain Information: ", f, k, " "));
    Put_Menu(res::Formulation, res::Formulation_Items, Formulation_Item(str));
    const Code_Counts counts = Count_Code_Numbers();

    kit::WDialogSelect(res::Page_Strain);
    for (int g : {res::Strain_Grid, res::Mixing_Grid}) kit::WGridRows(g, 1);
    kit::WGridLabelRow(res::Strain_Grid, 1, "Coefficients");
    kit::WGridLabelRow(res::Mixing_Grid, 1, "Coefficient");
    for (int i = 1; i <= 3; ++i) {
        // When the slots are not those of the strain pairs, zeros are shown, so that quartic
        // coefficients do not appear under the strain headings.
        const bool shown = Strain_Shown(str, model);
        Put_Pair(res::Strain_Grid, i, 1, shown ? Phase_Value(f, 17 + i, k) : 0.0f, shown ? Phase_Code(f, 17 + i, k) : 0.0f, counts,
                 Strain_Open_Format);
    }
    // The mixing pair needs both a fitting strain model or formulation and an Npr of at least 7.
    // Formulation 0 with model 0, for example, leaves the grid greyed.
    if ((model != 0 || str == 1 || str == 3) && job.Phases.Npr(f, k) >= 7)
        Put_Pair(res::Mixing_Grid, 1, 1, Phase_Value(f, 33, k), Phase_Code(f, 33, k), counts, Micro_Open_Format);
    else
        kit::WDialogFieldState(res::Mixing_Grid, kit::Field_Disabled);
    kit::WDialogSelect(res::Page_Axial);
    kit::WGridRows(res::Axial_Grid, 1);
    kit::WGridLabelRow(res::Axial_Grid, 1, "Coefficients");
    kit::WDialogSelect(res::Page_Additional);
    kit::WGridRows(res::Additional_Grid, 1);
    kit::WGridLabelRow(res::Additional_Grid, 1, "Coefficents");
    kit::WDialogSelect(res::Page_Quartic);
    Fill_Classes(Quartic_Set, model);
    // All strain tabs are disabled first, so just the one of the current item gets enabled below,
    // and none for item 1.
    Enable_Only(res::Page_Strain, res::Strain_Tabs, res::Strain_Pages, 0);
    const int item = Strain_Item(str, model);
    kit::WDialogSelect(res::Page_Axial);
    Enable_If(res::Axial_Grid, item == 2);
    kit::WDialogSelect(res::Page_Strain);
    Put_Menu(res::Strain_Model, res::Strain_Model_Items, item);
    if (item == 2) {
        Enable_Tab_If(res::Page_Strain, res::Strain_Tabs, res::Page_Axial, true);
        kit::WDialogSelect(res::Page_Axial);
        Put_Vector(res::Axial_Grid, pp.Strain_Axis, f, Axis_Format);
    } else if (item == 3) {
        Enable_Tab_If(res::Page_Strain, res::Strain_Tabs, res::Page_Additional, true);
        kit::WDialogSelect(res::Page_Additional);
        const bool general = General_Strain(str, model);
        for (int i = 1; i <= (general ? 12 : 5); ++i)
            Put_Pair(res::Additional_Grid, i, 1, Phase_Value(f, 20 + i, k), Phase_Code(f, 20 + i, k), counts, Micro_Open_Format);
    } else if (item == 4) {
        Enable_Tab_If(res::Page_Strain, res::Strain_Tabs, res::Page_Quartic, true);
        kit::WDialogSelect(res::Page_Quartic);
        // A model without an item has been given layout 0 as a stand-by; its terms are not loaded,
        // since they would land under the headings of another class.
        if (Item_Of(Quartic_Set, model) > 0)
            Walk_Terms(Quartic_Set, Shown_Layout(Quartic_Set), [](const res::Term_Layout&, int j) { return Quartic_Term_Slot(j); },
                       [&](int grid, int j, int s) { Put_Pair(grid, j, 1, Phase_Value(f, s, k), Phase_Code(f, s, k), counts, Micro_Open_Format); });
    }
    Show_Tab(res::Page_Strain, res::Strain_Tabs, item == 3 ? res::Page_Additional : item == 4 ? res::Page_Quartic : res::Page_Axial);
    // Filling the size tab leaves one of its pages selected, so the strain tab and the main dialog
    // are brought back afterwards.
    Fill_Size_Tab(f, k, counts);
    Show_Tab(res::Dialog_Microstructure, res::Microstructure_Tabs, res::Page_Strain);
    kit::WDialogSelect(res::Dialog_Microstructure);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

namespace {

// Works only on the outer tab in front. For strain it covers the additional and quartic grids
// whichever of them is showing; for size it covers just the visible page.
void Redraw_Microstructure(std::string_view status)
{
    const int tab = Shown_Tab(res::Dialog_Microstructure, res::Microstructure_Tabs);
    if (tab == res::Page_Strain) {
        kit::WDialogSelect(res::Page_Strain);
        Redraw_Pairs(res::Strain_Grid, 3, status, Micro_Redraw_Format);
        if (kit::Field_State(res::Mixing_Grid) == kit::Field_Enabled) Redraw_Pairs(res::Mixing_Grid, 1, status, Micro_Redraw_Format);
        kit::WDialogSelect(res::Page_Additional);
        Redraw_Pairs(res::Additional_Grid, Additional_Pairs(), status, Micro_Redraw_Format);
        kit::WDialogSelect(res::Page_Quartic);
        Redraw_Shown(Quartic_Set, status, Micro_Redraw_Format);
    }
    if (tab != res::Page_Size) return;
    const int page = Shown_Tab(res::Page_Size, res::Size_Tabs);
    kit::WDialogSelect(page);
    // Axis and platelet vectors have no codes, so a visible platelet page matches none of these
    // tests and stays as it is.
    if (page == res::Page_Size_Rules) Redraw_Code_Cells(res::Size_Rules_Grid, {6}, 1, Size_Rule_Rows, status, Micro_Redraw_Format);
    if (page == res::Page_Harmonics) Redraw_Shown(Harmonic_Set, status, Micro_Redraw_Format);
    if (page == res::Page_General_Size) Redraw_Pairs(res::General_Size_Grid, 6, status, Micro_Redraw_Format);
}

}  // namespace

void Serve_Microstructure_Page(int f, int k)
{
    Serve_Page(res::Dialog_Microstructure, [&](int kind, const kit::Message& m) {
        bool done = false;
        const bool changed = kind == kit::Field_Changed;
        // The change only switches the general size tab. The formulation itself reaches the job on
        // OK, and the additional page keeps the pairs it was loaded with.
        if (m.win == res::Dialog_Microstructure && changed && m.value1 == res::Formulation) {
            const int item = Menu_Item(res::Formulation);
            const bool general = item >= 1 && item <= 5 && General_Size(res::Formulation_Values[item - 1]);
            Enable_Tab_If(res::Page_Size, res::Size_Tabs, res::Page_General_Size, general);
        } else if (m.win == res::Page_Strain && changed && m.value1 == res::Strain_Model) {
            Choose_Strain_Model(Menu_Item(res::Strain_Model));
        } else if (m.win == res::Page_Quartic && changed && m.value1 == res::Quartic_Class) {
            Relabel(Quartic_Set);
        } else if (m.win == res::Page_Size && changed && m.value1 == res::Size_Model) {
            Choose_Size_Model(Menu_Item(res::Size_Model));
        } else if (m.win == res::Page_Harmonics && changed && m.value1 == res::Harmonic_Class) {
            Relabel(Harmonic_Set);
        } else if (m.win == res::Page_Size_Rules && Same_Cell(kind, m)) {
            // Tested before the general cell branch, which would match this page as well and pass
            // 2 instead of 7.
            On_Code_Cell_Clicked(m, 7, Micro_Click_Format);
        } else if (m.win != res::Dialog_Microstructure && Same_Cell(kind, m) && m.value2 != res::Axial_Grid &&
                   m.value2 != res::Platelet_Grid) {
            // The axial and platelet grids are left out because their cells are plain numbers,
            // with no codes to switch.
            On_Code_Cell_Clicked(m, 2, Micro_Click_Format);
        } else if (m.win == res::Dialog_Microstructure && kind == kit::Push_Button) {
            if (m.value1 == res::Help_Button) Open_Manual("dialog_refphapatmicrostruct.htm");
            if (m.value1 == res::Refine_All || m.value1 == res::Fix_All)
                Redraw_Microstructure(m.value1 == res::Refine_All ? Status_Refined : Status_Fixed);
            // The dialog closes only when every group it had to read was complete; otherwise it
            // stays open with the cells as typed.
            if (m.value1 == 1) done = Store_Microstructure(f, k);
        }
        kit::WDialogSelect(res::Dialog_Microstructure);
        return done;
    }, true);
}

void Edit_Microstructure(int phase, int pattern)
{
    Show_Microstructure_Page(phase, pattern);
    Serve_Microstructure_Page(phase, pattern);
}

}  // namespace bremtok::editor
