/*
 * Edits the atoms of one phase through dialog pages, the page being chosen from the phase's Jbt
 * value. A page's Show function resets a static state, loads the dialog and fills its grids from
 * the job; its Message function then answers cell edits and buttons and rebuilds dependent grids
 * when kinds or counts change. On OK a Store function reads the grids into temporary Atom_Read
 * records, and only after the reads succeed does it call Resize_Phase_Atoms and write the entries.
 * Because the states are function statics, Show has to run before Message or Serve, and two pages
 * sharing a state cannot be open at once.
 */
#include "editor/dialogs/atoms_pages.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "editor/code_cells.h"
#include "editor/dialogs/page_loop.h"
#include "halvane/base/reading.h"
#include "halvane/base/format.h"
#include "halvane/fitting/message_boxes.h"
#include "refinement/engine/job/job_editing.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/model_items.h"
#include "resources/lodsen/atoms_dialogs.h"

namespace bremtok::editor {

namespace res = resources::lodsen;
namespace io = halvane::io;
using engine::Job;

namespace {

constexpr std::string_view Pair_Format = "(f10.5)";

// The number is right-aligned in three columns, so row labels line up: head "Atom #" and 7 give
// "Atom #  7".
std::string Numbered(std::string_view head, int n) { return std::string(head) + io::Format("(i3)", {n}); }

std::string Atoms_Title(std::string_view text, int p)
{
    // The two-column number is padded on the right to four characters, so phase 3 gives " 3  "
    // after the word "Phase ".
    std::string number = io::Format("(i2)", {p});
    number.resize(4, ' ');
    return std::string(text) + "Phase " + number;
}

// A page loaded under its title, its number field yellow and ranged 0 to 500.
void Load_Atoms_Page(const kit::Dialog_Template& page, std::string_view title, int p)
{
    // The page is loaded first because the colour and range calls below address a field of that
    // page.
    Load_Page(page, Atoms_Title(title, p));
    kit::WDialogColour(res::Atoms_Count, -1, 0xFFFF00);
    kit::WDialogRangeInteger(res::Atoms_Count, 0, 500);
}

// Shown, with field changes on from the show, so that a change made before the loop starts is
// answered in it.
void Show_Atoms_Page()
{
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Field_Changed, true);
}

// Row r of an atoms grid from entry e: label, type, the moment's matrix and vector when the
// grid has them, and the pairs X, Y, Z, B, Occ from column x on.
void Put_Atom_Row(int g, int r, int e, int x, bool mag_vek, const Code_Counts& counts)
{
    const engine::Phase_Atoms& at = Job().Atoms;
    kit::WGridLabelRow(g, r, Numbered("Atom #", r));
    kit::WGridPutCellString(g, 1, r, at.Atom(e).trimmed());
    kit::WGridPutCellString(g, 2, r, at.Typ(e).trimmed());
    if (mag_vek) {
        kit::WGridPutCellInteger(g, 3, r, at.Mag(e));
        kit::WGridPutCellInteger(g, 4, r, at.Vek(e));
    }
    // Pair k has its value in column x + 2k - 2 and its code in the column after it. With x = 3
    // the fourth pair, B, takes columns 9 and 10, which Set_B_Cell relies on; with x = 5 it takes
    // 11 and 12.
    for (int k = 1; k <= 5; ++k)
        Put_Code_Cell(g, x + 2 * k - 2, r, at.Atom_Par(e, k), Code_Status(at.Atom_Code(e, k), counts), Pair_Format);
}

std::string Cell_Text(int grid, int column, int row)
{
    std::string text;
    kit::WGridGetCellString(grid, column, row, text);
    return std::string(halvane::text::Trimmed(text));
}

// Entry e cleared to a blank isotropic atom.
void Clear_Atom(int e)
{
    // Some of these fields, such as Atom_Comment, In, Fin, Atom_Par_Number and
    // Angle_Read_In_Radians, are not written by Store_Atom. A new entry gets its blank values for
    // them here alone, so a field left out would keep what the entry held before the rows were
    // moved.
    engine::Phase_Atoms& at = Job().Atoms;
    at.Atom(e) = "";
    at.Typ(e) = "";
    at.Atom_Comment(e) = "";
    for (auto* t : {&at.Mag, &at.Vek, &at.N_t, &at.Spc, &at.In, &at.Fin, &at.Nki}) (*t)(e) = 0;
    for (int k = 1; k <= engine::NAT_P; ++k) {
        at.Atom_Par(e, k) = 0.0f;
        at.Atom_Code(e, k) = 0.0f;
        at.Atom_Par_Number(e, k) = 0;
        at.Angle_Read_In_Radians(e, k) = false;
    }
    for (int k = 1; k <= engine::N_Harmonic_Max; ++k) at.Dep(e, k) = at.Dvek(e, k) = 0;
}

// Whether stored entry e owns a record in Sash_Terms: its type is SASH and its kind is 4 or 5 with
// either sign. Store_Nuclear repeats this test on atoms not stored yet, so the two conditions have
// to stay alike.
bool Is_Sash_Holder(int e)
{
    const engine::Phase_Atoms& at = Job().Atoms;
    return at.Typ(e) == "SASH" && (std::abs(at.N_t(e)) == 4 || std::abs(at.N_t(e)) == 5);
}

// The special-form-factor records the writer numbers through the whole job, before entry e.
int Sash_Records_Before(int e)
{
    // Entry e itself is left out, so the record of a holder is this count plus 1. With holders at
    // entries 2, 5 and 9, the count for entry 9 is 2 and its record is number 3.
    int n = 0;
    for (int a = 1; a < e; ++a) n += Is_Sash_Holder(a) ? 1 : 0;
    return n;
}

// A page's phase, the atoms before it and its own.
template <typename State>
void Start_Page_State(State& st, int p)
{
    // Grid row r of the phase is job entry s + r: with 10 atoms in earlier phases, row 3 is entry
    // 13. The value n stays the stored count while the page is open, so r <= n tells a stored atom
    // from a row added on the page.
    st.p = p;
    st.s = engine::Phase_Atoms_Of(p).before;
    st.n = Job().Phases.Nat(p);
}

}  // namespace

// Gives phase p room for n atoms by shifting the entries of later phases in each model item that
// has an atom axis. It returns false for a negative n or when the job's atom limit would be
// passed, in both cases before anything has moved. Entries it adds are blank; the caller fills
// them.
bool Resize_Phase_Atoms(int p, int n)
{
    engine::Job_Model& m = Job();
    const int old = m.Phases.Nat(p);
    const engine::Phase_Atom_Range range = engine::Phase_Atoms_Of(p);
    // The last atom entry in use. Taking the larger of Nph and p keeps phase p's own atoms in the
    // total even when p lies beyond the phase count.
    const int total = engine::Phase_Atoms_Of(std::max<int>(m.Flags.Nph, p)).through;
    if (n < 0) return false;
    // The limit applies to all phases together: the phase's old atoms are taken out of the total
    // and the new ones put in.
    if (total - old + n > engine::NATS) {
        halvane::message_boxes::Error_Message(io::Format("(a,i4,a,i4)", {"The atoms of all phases would be", total - old + n,
                                                                           ", more than the job holds:", engine::NATS}));
        return false;
    }
    const int d = n - old;
    if (d == 0) return true;
    // Walking the item table, instead of naming arrays, keeps all per-atom arrays in that table in
    // step; an item without an atom axis is passed over.
    for (const engine::Model_Item& it : engine::Model_Items()) {
        const engine::Slot_Axis* b = it.axis(engine::Slot_Kind::Atom);
        if (b == nullptr) continue;
        const engine::Index upper = it.bounds(m, b->dim).upper;
        // When growing, the moved count shrinks by d so that the last target is still the upper
        // bound. With through = 10, upper = 100 and d = 2, 88 entries go from 11..98 to 13..100.
        // With d = -2 it is 90 entries, from 11..100 to 9..98.
        it.move(m, b->dim, range.through + 1, range.through + 1 + d, upper - range.through - std::max(d, 0));
    }
    // The gap opened by growing still holds what was there before the move, so it is blanked: with
    // through = 10 and d = 2, entries 11 and 12. The loop does not run when the phase shrinks.
    for (int e = range.through + 1; e <= range.through + d; ++e) Clear_Atom(e);
    m.Phases.Nat(p) = n;
    return true;
}

// ---- Nuclear atoms

namespace {

// The kind code each nuclear choice stores, in the choices' order (a choice 0 is none).
constexpr std::array<int, 4> Choice_Codes = {0, 2, 4, -2};
// These are positions in Choice_Codes counted from 1, as the grid's option cells count them:
// choice 3 stores Choice_Codes[2], which is 4. The order of the array and these numbers must
// change together.
constexpr int Choice_Isotropic = 1, Choice_Anisotropic = 2, Choice_Form_Factor = 3, Choice_Conversion = 4;

// The inverse of Choice_Codes: code -2 gives choice 4, while code 5 is not in the table and gives
// 0. Choice 0 matters on OK, where Store_Nuclear leaves the kind of such an atom as it was.
int Choice_Of_Code(int nt)
{
    for (std::size_t k = 0; k < Choice_Codes.size(); ++k)
        if (Choice_Codes[k] == nt) return static_cast<int>(k) + 1;
    return 0;
}

// State of the nuclear page and of the symmetry-mode page, which run the same functions on
// different grid ids. It is filled by Start_Nuclear_State at each Show and stays valid until the
// next one.
struct Nuclear_State {
    int p = 0, s = 0, n = 0;  // the phase, the atoms before it, its atoms as stored
    // The page's dialog and grids: the nuclear page's, or the symmetry-mode page's (no records).
    int dialog = res::Dialog_Nuclear_Atoms, atoms = res::Nuclear_Atoms_Grid, betas = res::Nuclear_Betas_Grid,
        sash = res::Nuclear_Sash_Grid;
    int sash_base = 0;        // records of the job before the phase's first
    // Set when the species column, 14, may be edited. Store_Nuclear reads that column only in this
    // case.
    bool bvs = false;
    int a = 0, f = 0, k = 0;  // anisotropic, form-factor and SASH rows last shown
};
// A single instance for both pages that use it; showing one of them replaces the state of the
// other.
Nuclear_State& Nuclear()
{
    static Nuclear_State s;
    return s;
}

// The defaults are the nuclear page's ids, so an empty initialiser selects that page. A sash id of
// 0 marks a page without a special-form-factor grid, and the functions here test for it before
// touching the grid.
struct Nuclear_Ids {
    int dialog = res::Dialog_Nuclear_Atoms, atoms = res::Nuclear_Atoms_Grid, betas = res::Nuclear_Betas_Grid,
        sash = res::Nuclear_Sash_Grid;
};

void Start_Nuclear_State(Nuclear_State& st, int p, const Nuclear_Ids& ids)
{
    // The reset comes first, since it would wipe the ids and phase set below it. Counting the
    // records needs st.s, so it follows Start_Page_State.
    st = Nuclear_State{};
    st.dialog = ids.dialog, st.atoms = ids.atoms, st.betas = ids.betas, st.sash = ids.sash;
    Start_Page_State(st, p);
    st.sash_base = Sash_Records_Before(st.s + 1);
    const int jdi = Job().Phases.Jdi(p);
    // The species column opens only when Jdi is 3 or 4 and the phase's word is exactly "BVS".
    st.bvs = (jdi == 3 || jdi == 4) && Job().Phases.Bvs_Word(p) == "BVS";
}

// The kind chosen in column 13 of an atom row as a position from 1, with 0 when no choice is made.
// This is the page's current choice, which can differ from the stored N_t until OK.
int Choice(int row)
{
    int option = 0;
    kit::WGridGetCellOption(Nuclear().atoms, 13, row, option);
    return option;
}

// The grid's real row count, which can lag behind the count field. Store_Nuclear compares the two
// and refuses when the field asks for more rows than exist.
int Atom_Rows() { return kit::Grid_Rows(Nuclear().atoms); }

// The atom rows with a betas or form-factor row, and those with a special-form-factor triple.
std::vector<int> Beta_Rows()
{
    // The position in this list is the row in the betas grid. Choices 1, 2, 1, 3 give {2, 4}, so
    // atom 4 is on betas row 2. Store_Nuclear counts through the atoms in the same order, and the
    // two must agree on which choices own a row.
    std::vector<int> rows;
    for (int r = 1; r <= Atom_Rows(); ++r)
        if (const int c = Choice(r); c == Choice_Anisotropic || c == Choice_Form_Factor) rows.push_back(r);
    return rows;
}
// The list is empty on a page without a SASH grid. Its order gives the places of the three-row
// groups in that grid.
std::vector<int> Sash_Rows()
{
    std::vector<int> rows;
    for (int r = 1; r <= Atom_Rows(); ++r)
        if (Nuclear().sash != 0 && Choice(r) == Choice_Form_Factor && Cell_Text(Nuclear().atoms, 2, r) == "SASH")
            rows.push_back(r);
    return rows;
}
// Refreshes the counts that On_Atoms_Changed compares against, so it has to run whenever the
// dependent grids are built.
void Count_Choices(Nuclear_State& st)
{
    st.a = st.f = 0;
    for (int r = 1; r <= Atom_Rows(); ++r) {
        st.a += Choice(r) == Choice_Anisotropic ? 1 : 0;
        st.f += Choice(r) == Choice_Form_Factor ? 1 : 0;
    }
    st.k = static_cast<int>(Sash_Rows().size());
}

// The job-wide record of the phase's stored atom at row r, or 0.
int Stored_Record(const Nuclear_State& st, int r)
{
    // Rows past the stored count have no entry in this phase; s + r would point at an atom of a
    // later phase, so they are turned away before the lookup.
    if (r > st.n || !Is_Sash_Holder(st.s + r)) return 0;
    return Sash_Records_Before(st.s + r) + 1;
}

// A grid given rows rows, disabled when there are none: false then.
bool Size_Grid(int grid, int rows)
{
    // With no rows the grid is disabled but keeps its old row count, because WGridRows is not
    // called. Code that asks for the rows of a grid that may be disabled therefore checks the
    // field state first, as Rows_Of and Magnetic_Rows do.
    kit::WDialogFieldState(grid, rows > 0 ? kit::Field_Enabled : kit::Field_Disabled);
    if (rows > 0) kit::WGridRows(grid, rows);
    return rows > 0;
}

// Switches the B value and its code, columns 9 and 10, for one atom row. An anisotropic atom shows
// 0 and fixed in locked cells. Going back only unlocks them: the shown 0 stays until the user
// types a value.
void Set_B_Cell(int r, bool anisotropic)
{
    const int g = Nuclear().atoms;
    if (anisotropic) {
        Put_Code_Cell(g, 9, r, 0.0, Status_Fixed, Pair_Format);
        kit::WGridStateCell(g, 9, r, kit::Field_Read_Only);
        kit::WGridStateCell(g, 10, r, kit::Field_Read_Only);
    } else {
        kit::WGridStateCell(g, 9, r, kit::Field_Enabled);
        kit::WGridStateCell(g, 10, r, kit::Field_Enabled);
    }
}

// Grid 1354: one row per anisotropic or form-factor atom, refilled from the stored slots.
// A betas grid's headings by the rows it holds: betas, form factors or both.
const res::Beta_Headings& Beta_Headings_For(bool betas, bool form_factors)
{
    // With neither kind present the betas headings are used, since the form-factor test comes
    // first.
    return !form_factors ? res::Betas_Headings : !betas ? res::Form_Factor_Headings : res::Betas_Form_Factor_Headings;
}

// Betas alone take seven pairs, form factors fourteen.
void Head_Betas(int grid, const std::vector<int>& rows)
{
    // The conditional picks which flag to set. That is sound because the rows passed in come from
    // Beta_Rows and hold only the two choices.
    bool betas = false, form_factors = false;
    for (int r : rows) (Choice(r) == Choice_Anisotropic ? betas : form_factors) = true;
    const int columns = form_factors ? 28 : 14;
    // The column count is set only when it differs, so a rebuild that keeps the width leaves the
    // columns alone.
    if (kit::Grid_Columns(grid) != columns) kit::WGridColumns(grid, columns);
    Head_Pairs(grid, Beta_Headings_For(betas, form_factors));
}

// Lays out the betas grid from the current choices and, with refill, loads its values from the
// job's stored slots rather than from what the cells held. Without refill only labels, headings
// and cell states are set, and numbers already in usable cells stay.
void Build_Betas(const Nuclear_State& st, bool refill)
{
    const int g = Nuclear().betas;
    const std::vector<int> rows = Beta_Rows();
    // Only the nuclear page's grid changes its width and headings; the symmetry-mode page's grid
    // keeps the columns of its dialog. This runs before the cell loop, which takes its width from
    // the column count.
    if (g == res::Nuclear_Betas_Grid) Head_Betas(g, rows);
    if (!Size_Grid(g, static_cast<int>(rows.size()))) return;
    const engine::Phase_Atoms& at = Job().Atoms;
    const Code_Counts counts = Count_Code_Numbers();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1, r = rows[i];
        const bool aniso = Choice(r) == Choice_Anisotropic;
        kit::WGridLabelRow(g, row, Numbered("Atom #", r));
        for (int j = 1; j <= kit::Grid_Columns(g) / 2; ++j) {
            // An anisotropic atom has six values, so from pair 7 on its cells are blanked and
            // locked when a form-factor atom in the same grid makes the row wider.
            const int state = aniso && j > 6 ? kit::Field_Read_Only : kit::Field_Enabled;
            if (state == kit::Field_Read_Only) {
                kit::WGridClearCell(g, 2 * j - 1, row);
                kit::WGridPutCellCheckBox(g, 2 * j, row, false);
            }
            kit::WGridStateCell(g, 2 * j - 1, row, state);
            kit::WGridStateCell(g, 2 * j, row, state);
        }
        if (!refill) continue;
        // Anisotropic values are in parameter slots 13 to 18 and form factors in 19 to 32. Pair 3
        // of an anisotropic row is slot 15, while pair 3 of a form-factor row is slot 21.
        // Store_Nuclear uses the same two starts.
        const int e = st.s + r, first = aniso ? 13 : 19;
        for (int j = 1; j <= (aniso ? 6 : 14); ++j) {
            const int slot = first + j - 1;
            // A row added on the page has no stored entry, so its cells start at 0 and fixed
            // instead of reading a later phase's atom.
            const bool stored = r <= st.n;
            Put_Code_Cell(g, 2 * j - 1, row, stored ? at.Atom_Par(e, slot) : 0.0f,
                          stored ? Code_Status(at.Atom_Code(e, slot), counts) : Status_Fixed, Pair_Format);
        }
    }
}

// Grid 1355: three rows per SASH form-factor atom.
void Build_Sash(const Nuclear_State& st, bool refill)
{
    // Each atom takes three grid rows. Column 1 holds the type, 3 to 5 the matrix, 6 the index
    // count, 7 the index letters and 8 to 19 up to twelve sets of indices.
    const int g = Nuclear().sash;
    if (g == 0) return;
    const std::vector<int> rows = Sash_Rows();
    if (!Size_Grid(g, 3 * static_cast<int>(rows.size()))) return;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Atom groups start at rows 1, 4, 7 and so on; the list index i is 0 for the first.
        const int top = 3 * static_cast<int>(i) + 1, r = rows[i];
        kit::WGridLabelRow(g, top, Numbered("Atom #", r));
        // Type, atom column and index count belong to the group's first row, so these cells are
        // locked in the two rows below it.
        for (int q : {1, 2}) {
            kit::WGridLabelRow(g, top + q, "");
            for (int c : {1, 2, 6}) kit::WGridStateCell(g, c, top + q, kit::Field_Read_Only);
        }
        kit::WGridStateCell(g, 2, top, kit::Field_Read_Only);
        if (!refill) continue;
        // Starting values for an atom without a stored record: type "ylmp" and a unit matrix.
        // Store_Nuclear begins from the same values, so the page shows what an untouched new atom
        // would store.
        engine::Sash_Term t;
        t.Type = "ylmp";
        for (int c = 0; c < 3; ++c) t.Matrix[static_cast<std::size_t>(c)][static_cast<std::size_t>(c)] = 1.0f;
        // A stored record replaces the starting values. The upper check keeps the lookup inside
        // the table even when the job has more holders than it has records.
        if (const int record = Stored_Record(st, r); record >= 1 && record <= engine::N_Sash_Max)
            t = Job().Atoms.Sash_Terms(record);
        // Only the first three characters are compared, so padding after "klj" does not matter.
        const bool cubic = t.Type.value.compare(0, 3, "klj") == 0;
        // The grid has twelve index columns, so the number of open ones is held to 0..12, while
        // column 6 shows the stored count unchanged.
        const int n = std::clamp<int>(t.N, 0, 12);
        // The matrix's first index runs across the columns and its second down the rows.
        // Store_Nuclear reads it back with the same index order.
        for (int q = 0; q < 3; ++q) {
            kit::WGridPutCellOption(g, 1, top + q, cubic ? 2 : 1);
            for (int j = 0; j < 3; ++j)
                kit::WGridPutCellReal(g, 3 + j, top + q, t.Matrix[static_cast<std::size_t>(j)][static_cast<std::size_t>(q)],
                                      "(f8.4)");
        }
        kit::WGridPutCellInteger(g, 6, top, t.N);
        kit::WGridPutCellString(g, 7, top, "l");
        kit::WGridPutCellString(g, 7, top + 1, cubic ? "j" : "m");
        // A cubic term has two index rows, so the third one is locked here and skipped again in
        // the index loop and on reading.
        if (cubic) kit::WGridStateCell(g, 7, top + 2, kit::Field_Read_Only);
        else kit::WGridPutCellString(g, 7, top + 2, "m");
        for (int c = 1; c <= 12; ++c)
            for (int q = 0; q < 3; ++q) {
                // For a cubic term with a count of 4, columns 8 to 11 are open in the first two
                // rows of the group and locked in the third.
                const bool used = c <= n && !(cubic && q == 2);
                kit::WGridStateCell(g, 7 + c, top + q, used ? kit::Field_Enabled : kit::Field_Read_Only);
                if (used)
                    kit::WGridPutCellInteger(g, 7 + c, top + q,
                                             t.Indices[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(q)]);
            }
    }
}

// Opens or locks the species cell of one row. It is called for added rows too, so that they follow
// the same rule as stored ones.
void Species_State(const Nuclear_State& st, int r)
{
    kit::WGridStateCell(Nuclear().atoms, 14, r, st.bvs ? kit::Field_Enabled : kit::Field_Read_Only);
}

// Fills the page from the job. The dependent grids are disabled at the start and Size_Grid enables
// them again when they get rows, so with no atoms they stay disabled.
void Fill_Nuclear(Nuclear_State& st)
{
    const engine::Phase_Atoms& at = Job().Atoms;
    const int g = Nuclear().atoms;
    if (st.sash != 0) kit::WDialogFieldState(st.sash, kit::Field_Disabled);
    kit::WDialogFieldState(st.betas, kit::Field_Disabled);
    Choices_Of_Column(g, 13, res::Thermal_Choices);
    if (st.sash != 0) Choices_Of_Column(st.sash, 1, res::Sash_Choices);
    kit::WDialogPutInteger(res::Atoms_Count, st.n);
    if (st.n == 0) {
        kit::WDialogFieldState(g, kit::Field_Disabled);
        return;
    }
    kit::WGridRows(g, st.n);
    const Code_Counts counts = Count_Code_Numbers();
    for (int r = 1; r <= st.n; ++r) {
        const int e = st.s + r;
        Put_Atom_Row(g, r, e, 3, false, counts);
        // A kind the page has no choice for is put as option 0, and that 0 is what later tells
        // Store_Nuclear to keep the stored kind.
        kit::WGridPutCellOption(g, 13, r, Choice_Of_Code(at.N_t(e)));
        const int choice = Choice_Of_Code(at.N_t(e));
        if (choice == Choice_Anisotropic) Set_B_Cell(r, true);
        Species_State(st, r);
        if (st.bvs) kit::WGridPutCellInteger(g, 14, r, at.Spc(e));
    }
    // Counted after the choices are in the grid, because the counts are read from its cells.
    Count_Choices(st);
    Build_Betas(st, true);
    Build_Sash(st, true);
}

// Follows the atom count field. At zero the grids are only disabled and their rows kept; at a
// larger count the new rows are blanked and labelled, and the dependent grids are laid out again
// without a refill, so numbers typed in them stay.
void On_Atom_Count(Nuclear_State& st)
{
    const int g = Nuclear().atoms;
    int n = 0;
    kit::WDialogGetInteger(res::Atoms_Count, n);
    if (n <= 0) {
        for (int f : {g, st.betas, st.sash})
            if (f != 0) kit::WDialogFieldState(f, kit::Field_Disabled);
        return;
    }
    // The old row count has to be read before WGridRows changes it, since it marks where the added
    // rows begin.
    const int rows = Atom_Rows();
    kit::WGridRows(g, n);
    for (int r = rows + 1; r <= n; ++r) {
        for (int c = 1; c <= 13; ++c) kit::WGridClearCell(g, c, r);
        for (int c = 4; c <= 12; c += 2) kit::WGridPutCellCheckBox(g, c, r, false);
        kit::WGridLabelRow(g, r, Numbered("Atom #", r));
        Species_State(st, r);
    }
    kit::WDialogFieldState(g, kit::Field_Enabled);
    Count_Choices(st);
    Build_Betas(st, false);
    Build_Sash(st, false);
}

// Follows edits in the atoms grid. It sets the B cells to suit each choice, then rebuilds a
// dependent grid when the number of atoms it serves has changed.
void On_Atoms_Changed(Nuclear_State& st)
{
    for (int r = 1; r <= Atom_Rows(); ++r) {
        const int c = Choice(r);
        if (c == Choice_Isotropic || c == Choice_Conversion) Set_B_Cell(r, false);
        if (c == Choice_Anisotropic) Set_B_Cell(r, true);
    }
    // The old counts are kept aside because Count_Choices overwrites them. If one isotropic atom
    // becomes anisotropic, a + f goes from 2 to 3 and the betas grid is built again from the
    // stored slots.
    const int af = st.a + st.f, k = st.k;
    Count_Choices(st);
    if (st.a + st.f != af) Build_Betas(st, true);
    if (st.k != k) Build_Sash(st, false);
}

// Carries out the refine and fix buttons by redrawing code cells on the page; the job sees the
// result on OK.
void Nuclear_Bulk(int button)
{
    const int g = Nuclear().atoms, b = Nuclear().betas;
    const int rows = Atom_Rows();
    // A disabled betas grid can still report old rows, so it counts as having none.
    const bool betas = kit::Field_State(b) == kit::Field_Enabled;
    const int beta_rows = betas ? kit::Grid_Rows(b) : 0;
    auto redraw = [](int grid, int column, int row, std::string_view status) {
        Redraw_Code_Cells(grid, {column}, row, row, status, Pair_Format);
    };
    for (int r = 1; r <= rows; ++r) {
        const int c = Choice(r);
        if (button == res::Refine_Positions)
            for (int col : {3, 5, 7}) redraw(g, col, r, Status_Refined);
        // Rows with another choice are skipped: their B is not the value this button is meant to
        // free.
        if (button == res::Refine_Biso && (c == Choice_Isotropic || c == Choice_Conversion)) redraw(g, 9, r, Status_Refined);
        // The cell state is checked so that the locked B of an anisotropic atom is passed over.
        if (button == res::Atoms_Fix_All)
            for (int col : {3, 5, 7, 9, 11})
                if (kit::WInfoGridCell(g, col, r) == kit::Field_Enabled) redraw(g, col, r, Status_Fixed);
    }
    // Values are in odd columns, so the step of 2 lands on each pair's value cell. Locked pairs,
    // such as 7 to 14 of an anisotropic row, are passed over.
    if (button == res::Refine_Baniso || button == res::Atoms_Fix_All)
        for (int row = 1; row <= beta_rows; ++row)
            for (int col = 1; col < kit::Grid_Columns(b); col += 2)
                if (kit::WInfoGridCell(b, col, row) == kit::Field_Enabled)
                    redraw(b, col, row, button == res::Refine_Baniso ? Status_Refined : Status_Fixed);
}

// One atom as a page reads it back before anything is stored.
struct Atom_Read {
    // The arrays par and code are one longer than the slot count so that the index is the slot
    // number itself; element 0 is unused. By contrast dep and dvek count from 0, so wave w is at w
    // - 1.
    std::string label, typ;
    std::array<Real, engine::NAT_P + 1> par{}, code{};
    int nt = 0, spc = 0, mag = 0, vek = 0, nki = 0;
    std::array<int, engine::N_Harmonic_Max> dep{}, dvek{};
    int record = 0;  // the stored record it had
    bool has_triple = false;
    engine::Sash_Term term;
};

// Copies an entry so that a page can overlay the cells it shows. What it does not show then
// survives Store_Atom, which writes all slots back.
Atom_Read Stored_Atom(int e)
{
    const engine::Phase_Atoms& at = Job().Atoms;
    Atom_Read a;
    a.label = at.Atom(e).value, a.typ = at.Typ(e).value;
    a.nt = at.N_t(e), a.spc = at.Spc(e), a.mag = at.Mag(e), a.vek = at.Vek(e), a.nki = at.Nki(e);
    for (int k = 1; k <= engine::NAT_P; ++k) a.par[static_cast<std::size_t>(k)] = at.Atom_Par(e, k), a.code[static_cast<std::size_t>(k)] = at.Atom_Code(e, k);
    for (int w = 1; w <= engine::N_Harmonic_Max; ++w)
        a.dep[static_cast<std::size_t>(w - 1)] = at.Dep(e, w), a.dvek[static_cast<std::size_t>(w - 1)] = at.Dvek(e, w);
    return a;
}

// Writes the fields that Atom_Read carries into entry e, which must already exist: callers run
// Resize_Phase_Atoms first.
void Store_Atom(int e, const Atom_Read& a)
{
    engine::Phase_Atoms& at = Job().Atoms;
    at.Atom(e) = a.label;
    at.Typ(e) = a.typ;
    at.N_t(e) = a.nt, at.Spc(e) = a.spc, at.Mag(e) = a.mag, at.Vek(e) = a.vek, at.Nki(e) = a.nki;
    for (int k = 1; k <= engine::NAT_P; ++k) at.Atom_Par(e, k) = a.par[static_cast<std::size_t>(k)], at.Atom_Code(e, k) = a.code[static_cast<std::size_t>(k)];
    for (int w = 1; w <= engine::N_Harmonic_Max; ++w)
        at.Dep(e, w) = a.dep[static_cast<std::size_t>(w - 1)], at.Dvek(e, w) = a.dvek[static_cast<std::size_t>(w - 1)];
}

// Reads a value cell and the code cell to its right. Bad cells are not reported here; callers
// clear the error state before a run of reads and check it once after.
void Read_Pair(int grid, int column, int row, Real& value, Real& code)
{
    Get_Value_Cell(grid, column, row, value, Pair_Format);
    Get_Code_Cell(grid, column + 1, row, code);
}

// OK: every row read first; the job changes only when every cell read and the atoms fit. A
// page with more grids reads them in read_more and stores them in store_more.
bool Store_Nuclear(Nuclear_State& st, const std::function<bool()>& read_more = {},
                   const std::function<void()>& store_more = {})
{
    engine::Job_Model& job = Job();
    engine::Phase_Atoms& at = job.Atoms;
    const int g = Nuclear().atoms;
    int n = 0;
    kit::WDialogGetInteger(res::Atoms_Count, n);
    n = std::max(n, 0);
    std::vector<Atom_Read> atoms(static_cast<std::size_t>(n));
    // The error state is cleared so that the check after the loop reflects only the cells read
    // here.
    kit::Clear_Error();
    int beta_row = 0;
    for (int r = 1; r <= n && r <= Atom_Rows(); ++r) {
        Atom_Read& a = atoms[static_cast<std::size_t>(r - 1)];
        const int e = st.s + r;
        if (r <= st.n) {
            a = Stored_Atom(e);
            // The record number is noted now, while the stored atoms still have their old kinds
            // and types; later steps change both.
            a.record = Stored_Record(st, r);
        }
        kit::WGridGetCellString(g, 1, r, a.label, 6);
        kit::WGridGetCellString(g, 2, r, a.typ, 4);
        const int choice = Choice(r);
        // An atom stored anisotropic keeps the Biso its read-only cell hides.
        const bool hidden_b = choice == Choice_Anisotropic && r <= st.n && at.N_t(e) == 2;
        // Pair 4 is B, in column 9. For an atom stored as anisotropic that cell shows 0 only as a
        // placeholder, so reading it would replace the stored value.
        for (int k = 1; k <= 5; ++k)
            if (!(k == 4 && hidden_b)) Read_Pair(g, 2 * k + 1, r, a.par[k], a.code[k]);
        if (st.bvs) kit::WGridGetCellInteger(g, 14, r, a.spc);
        // An atom of a kind the page offers no choice for keeps its kind and its slots.
        if (choice == 0) continue;
        // Choices count from 1 and the array from 0: choice 4 stores -2.
        a.nt = Choice_Codes[static_cast<std::size_t>(choice - 1)];
        if (choice != Choice_Anisotropic && choice != Choice_Form_Factor) continue;
        // The row advances for just the choices that Beta_Rows lists, and in the same order, which
        // ties each betas row to its atom.
        ++beta_row;
        const int first = choice == Choice_Anisotropic ? 13 : 19;
        for (int j = 0; j < (choice == Choice_Anisotropic ? 6 : 14); ++j)
            Read_Pair(Nuclear().betas, 2 * j + 1, beta_row, a.par[first + j], a.code[first + j]);
    }
    // The loop above stops at the last grid row, so a count larger than the grid has to be caught
    // here; otherwise blank atoms would be stored.
    if (kit::Info_Error() != kit::Err_None || n > Atom_Rows()) {
        kit::Clear_Error();
        halvane::message_boxes::Error_Message("Some cells are undefined (II)");
        return false;
    }
    // The triples, in atom order, of the SASH atoms now of the form-factor kind.
    const int sg = Nuclear().sash;
    // First grid row of the current atom's group. It moves on by 3 only for atoms that own a
    // group, so the second such atom is read from row 4.
    int top = 1;
    bool bad = false;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        Atom_Read& a = atoms[i];
        // Only kind 4 has a group in the grid. Holders of kind -4 or 5 have none, and their stored
        // record is carried over further down.
        if (sg == 0 || !(halvane::text::Equal(a.typ, "SASH") && a.nt == 4)) continue;
        a.has_triple = true;
        engine::Sash_Term& t = a.term;
        // Starting from the stored record keeps whatever parts of it the grid does not show.
        if (a.record >= 1 && a.record <= engine::N_Sash_Max) t = at.Sash_Terms(a.record);
        else {
            t.Type = "ylmp";
            for (int c = 0; c < 3; ++c) t.Matrix[static_cast<std::size_t>(c)][static_cast<std::size_t>(c)] = 1.0f;
        }
        // A type text that is neither word leaves the type as it was.
        const std::string type = Cell_Text(sg, 1, top);
        if (type == "Spherical") t.Type = "ylmp";
        if (type == "Cubic") t.Type = "klj";
        for (int q = 0; q < 3; ++q)
            for (int j = 0; j < 3; ++j) {
                float& v = t.Matrix[static_cast<std::size_t>(j)][static_cast<std::size_t>(q)];
                Get_Value_Cell(sg, 3 + j, top + q, v, "(f8.4)");
            }
        int count = 0;
        kit::WGridGetCellInteger(sg, 6, top, count);
        // A count outside 0..12 is remembered as an error and then clamped, so the index loop
        // stays within the twelve columns until the refusal below.
        bad = bad || count < 0 || count > 12;
        count = std::clamp(count, 0, 12);
        t.N = count;
        const bool cubic = t.Type.value.compare(0, 3, "klj") == 0;
        for (int c = 1; c <= count; ++c)
            for (int q = 0; q < (cubic ? 2 : 3); ++q)
                kit::WGridGetCellInteger(sg, 7 + c, top + q, t.Indices[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(q)]);
        top += 3;
    }
    // After the loop top - 1 is the number of grid rows the atoms needed. More than the grid has
    // means the grid no longer fits the atoms.
    if (bad || kit::Info_Error() != kit::Err_None || (sg != 0 && top - 1 > kit::Grid_Rows(sg))) {
        kit::Clear_Error();
        halvane::message_boxes::Error_Message("Some cells are undefined (III)");
        return false;
    }
    // The records of the phase's atoms in atom order, spliced into the job's table.
    std::vector<engine::Sash_Term> records;
    for (const Atom_Read& a : atoms) {
        // The same rule as Is_Sash_Holder, applied to the atoms as read. A holder without a group
        // in the grid keeps its old record, or gets an empty one if it had none, so records and
        // holders stay one to one.
        if (!(halvane::text::Equal(a.typ, "SASH") && (std::abs(a.nt) == 4 || std::abs(a.nt) == 5))) continue;
        if (a.has_triple) records.push_back(a.term);
        else if (a.record >= 1 && a.record <= engine::N_Sash_Max) records.push_back(at.Sash_Terms(a.record));
        else records.emplace_back();
    }
    // Counted on the stored atoms, before the resize and the writes below change them.
    int old_records = 0;
    for (int r = 1; r <= st.n; ++r) old_records += Is_Sash_Holder(st.s + r) ? 1 : 0;
    // Records of later phases. With 2 before the phase, 3 of its own and 7 in the job, 2 come
    // after; if the phase now needs 4, the new total is 2 + 4 + 2 = 8.
    const int after = at.N_Sash - st.sash_base - old_records;
    const int total = st.sash_base + static_cast<int>(records.size()) + std::max(after, 0);
    if (total > engine::N_Sash_Max) {
        halvane::message_boxes::Error_Message(
            io::Format("(a,i3)", {"More special form factors than the job holds:", engine::N_Sash_Max}));
        return false;
    }
    // The last reading step comes before the first change to the job, so a refusal by the extra
    // grids leaves the job as it was.
    if (read_more && !read_more()) return false;
    // The resize can still refuse for lack of room, so it precedes the other writes. From here on
    // the entries s + 1 to s + n belong to this phase.
    if (!Resize_Phase_Atoms(st.p, n)) return false;
    if (store_more) store_more();
    // The later records are copied first, because a phase that now has more records writes over
    // the places where they stand.
    std::vector<engine::Sash_Term> later;
    for (int k = 1; k <= after; ++k) later.push_back(at.Sash_Terms(st.sash_base + old_records + k));
    int record = st.sash_base;
    for (const engine::Sash_Term& t : records) at.Sash_Terms(++record) = t;
    for (const engine::Sash_Term& t : later) at.Sash_Terms(++record) = t;
    // Records left over at the end are blanked when the job has fewer than before. The loop needs
    // the old N_Sash, so the new count is set after it.
    for (int k = record + 1; k <= at.N_Sash; ++k) at.Sash_Terms(k) = engine::Sash_Term{};
    at.N_Sash = record;
    for (int r = 1; r <= n; ++r) Store_Atom(st.s + r, atoms[static_cast<std::size_t>(r - 1)]);
    // A SASH atom's species is its record's number, as the reader gives it.
    const int atoms_in_job = engine::Phase_Atoms_Of(std::max<int>(job.Flags.Nph, st.p)).through;
    // The whole job is numbered again, because a change in this phase shifts the records of later
    // ones. It follows Store_Atom, which writes Spc itself and sets the type and kind that
    // Is_Sash_Holder looks at.
    for (int e = 1, k = 0; e <= atoms_in_job; ++e)
        if (Is_Sash_Holder(e)) at.Spc(e) = ++k;
    return true;
}

}  // namespace

// Prepares and shows the page without waiting for input. The state has to be set before filling,
// as the fill functions take the grid ids and the phase from it.
void Show_Nuclear_Atoms_Page(int p)
{
    Nuclear_State& st = Nuclear();
    Start_Nuclear_State(st, p, {});
    Load_Atoms_Page(res::Nuclear_Atoms_Dialog, "Atoms Information: ", p);
    Fill_Nuclear(st);
    Show_Atoms_Page();
}

// Answers one message of the page. It returns true only when OK was pressed and the atoms were
// stored; a failed store returns false.
bool Nuclear_Atoms_Message(int kind, const kit::Message& m)
{
    Nuclear_State& st = Nuclear();
    // Messages of other windows are left alone, since the same ids could be sent from another
    // dialog.
    if (m.win != Nuclear().dialog) return false;
    if (kind == kit::Field_Changed) {
        // The special-form-factor grid is left out because it holds no value and code pairs. The
        // widest grid of pairs, form factors, ends at column 28.
        if (Same_Cell(kind, m) && m.value2 != Nuclear().sash && m.column <= 28) On_Code_Cell_Clicked(m, 2, Pair_Format);
        if (m.value2 == res::Atoms_Count) On_Atom_Count(st);
        else if (m.value2 == Nuclear().atoms || m.value1 == Nuclear().atoms) On_Atoms_Changed(st);
        return false;
    }
    if (kind != kit::Push_Button) return false;
    if (m.value1 == 9) Open_Manual("dialog_refphaatm1.htm");
    if (m.value1 == res::Refine_Positions || m.value1 == res::Refine_Biso || m.value1 == res::Refine_Baniso ||
        m.value1 == res::Atoms_Fix_All)
        Nuclear_Bulk(m.value1);
    return m.value1 == 1 && Store_Nuclear(st);
}

// The phase and the dialog come from the state that Show_Nuclear_Atoms_Page left, so p is not used
// here and Show must have run.
void Serve_Nuclear_Atoms_Page(int p)
{
    (void)p;
    Serve_Page(Nuclear().dialog, Nuclear_Atoms_Message);
}

void Nuclear_Atoms_Page(int p)
{
    Show_Nuclear_Atoms_Page(p);
    Serve_Nuclear_Atoms_Page(p);
}

// ---- Symmetry-mode atoms

namespace {

constexpr std::string_view Mode_Format = "(f11.6)";

struct Mode_Amplitude {
    std::string name;
    Real value = 0.0f, code = 0.0f;
    int flag = 0;
};
// The vectors and amplitudes of one read, kept whole until the atoms have been accepted too.
struct Mode_Read {
    std::vector<engine::Mode_Vector> vectors;
    std::vector<Mode_Amplitude> amplitudes;
};
// Carries what Read_Modes took from the grids to Store_Modes. Store_Nuclear calls the two
// separately, with the resize of the atoms between them.
Mode_Read& Modes_Read()
{
    static Mode_Read r;
    return r;
}

// Gives an empty vector when the table is not allocated or does not reach row r or phase p, so
// rows added on the page can use the same call as stored ones.
engine::Mode_Vector Stored_Vector(int r, int p)
{
    const auto& t = Job().Atoms.Pol_Vector;
    if (!t.allocated() || r > t.extent(1) || p > t.extent(2)) return {};
    return t(r, p);
}

// The phase parameter slot of amplitude r: amplitude 1 is in First_Amplitude_Slot and amplitude 3
// two slots on. With r = 0 it gives the slot just before the first, which Store_Modes relies on
// for a phase without amplitudes.
int Amplitude_Slot(int r) { return engine::First_Amplitude_Slot - 1 + r; }

// A grid of a count's rows, labelled head and the row number; rows beyond the old ones cleared.
void Count_Rows(int grid, int n, std::string_view head, int columns)
{
    // The old row count is taken before Size_Grid changes it; only rows beyond it are blanked, so
    // going from 3 to 5 clears rows 4 and 5.
    const int old = kit::Grid_Rows(grid);
    if (!Size_Grid(grid, n)) return;
    for (int r = 1; r <= n; ++r) kit::WGridLabelRow(grid, r, Numbered(head, r));
    for (int r = old + 1; r <= n; ++r)
        for (int c = 1; c <= columns; ++c) kit::WGridClearCell(grid, c, r);
}

void Fill_Modes(int p)
{
    const engine::Job_Model& job = Job();
    const int nv = job.Atoms.N_vector_modes(p), na = job.Atoms.N_Amp(p);
    kit::WDialogRangeInteger(res::Mode_Vector_Count, 0, 500);
    // The field stops at the smaller of 500 and the number of amplitudes the job can hold;
    // Read_Modes checks the latter again.
    kit::WDialogRangeInteger(res::Mode_Amplitude_Count, 0, std::min(500, engine::N_Amplitude_Max));
    kit::WDialogPutInteger(res::Mode_Vector_Count, nv);
    kit::WDialogPutInteger(res::Mode_Amplitude_Count, na);
    Count_Rows(res::Mode_Vector_Grid, nv, "Vector #", 7);
    for (int r = 1; r <= nv; ++r) {
        const engine::Mode_Vector v = Stored_Vector(r, p);
        const int g = res::Mode_Vector_Grid;
        kit::WGridPutCellInteger(g, 1, r, v.Nm);
        kit::WGridPutCellString(g, 2, r, v.Atm.trimmed());
        kit::WGridPutCellString(g, 3, r, v.Irrep.trimmed());
        for (int k = 0; k < 3; ++k) kit::WGridPutCellReal(g, 4 + k, r, v.V[static_cast<std::size_t>(k)], Mode_Format);
        kit::WGridPutCellReal(g, 7, r, v.Coeff, Mode_Format);
    }
    Count_Rows(res::Mode_Amplitude_Grid, na, "Mode #", 4);
    const Code_Counts counts = Count_Code_Numbers();
    for (int r = 1; r <= na; ++r) {
        const int g = res::Mode_Amplitude_Grid, j = Amplitude_Slot(r);
        kit::WGridPutCellString(g, 1, r, job.Atoms.Amp_Name(r, p).trimmed());
        // The value and its code are taken from the phase parameters, not from Amp_Value and
        // Amp_Code. Store_Modes writes both places, which keeps them equal.
        Put_Code_Cell(g, 2, r, job.Phase_Params.Phase_Par(p, j, 1), Code_Status(job.Phase_Params.Phase_Par_Code(p, j, 1), counts),
                      Mode_Format);
        kit::WGridPutCellInteger(g, 4, r, job.Atoms.Amp_Select(r, p));
    }
}

// The vectors and amplitudes as the grids show them; false after the error box.
bool Read_Modes(int p)
{
    // Emptied at the start, so a read that fails halfway cannot leave entries from an earlier one
    // mixed in.
    Mode_Read& m = Modes_Read();
    m = Mode_Read{};
    kit::Clear_Error();
    int nv = 0, na = 0;
    kit::WDialogGetInteger(res::Mode_Vector_Count, nv);
    // The count field is checked against the grid's rows first; when it does not fit, no row is
    // read and the error box follows.
    bool fits = nv >= 0 && nv <= kit::Grid_Rows(res::Mode_Vector_Grid);
    for (int r = 1; r <= nv && fits; ++r) {
        const int g = res::Mode_Vector_Grid;
        // Starting from the stored vector keeps any part of it that has no cell.
        engine::Mode_Vector v = Stored_Vector(r, p);
        std::string atm, irrep;
        kit::WGridGetCellInteger(g, 1, r, v.Nm);
        kit::WGridGetCellString(g, 2, r, atm, 6);
        kit::WGridGetCellString(g, 3, r, irrep, 12);
        v.Atm = atm, v.Irrep = irrep;
        for (int k = 0; k < 3; ++k) Get_Value_Cell(g, 4 + k, r, v.V[static_cast<std::size_t>(k)], Mode_Format);
        Get_Value_Cell(g, 7, r, v.Coeff, Mode_Format);
        m.vectors.push_back(v);
    }
    if (!fits || kit::Info_Error() != kit::Err_None) {
        kit::Clear_Error();
        halvane::message_boxes::Error_Message("Some cells are undefined (III)");
        return false;
    }
    const engine::Job_Model& job = Job();
    // The reader takes no phase with more vectors than the phase before it.
    const auto vectors = [&](int q) { return q == p ? nv : static_cast<int>(job.Atoms.N_vector_modes(q)); };
    // The counts must not rise from one phase to the next, with nv standing in for phase p's
    // stored count. With 5 vectors in phase 1, asking for 6 in phase 2 is refused, and so is
    // cutting phase 1 below what phase 2 holds.
    for (int q = 2; q <= job.Flags.Nph; ++q)
        if (vectors(q) > vectors(q - 1)) {
            halvane::message_boxes::Error_Message(
                "A phase cannot hold more polarisation vectors than the phase before it: change the order of the phases");
            return false;
        }
    kit::WDialogGetInteger(res::Mode_Amplitude_Count, na);
    fits = na >= 0 && na <= engine::N_Amplitude_Max && na <= kit::Grid_Rows(res::Mode_Amplitude_Grid);
    for (int r = 1; r <= na && fits; ++r) {
        const int g = res::Mode_Amplitude_Grid, j = Amplitude_Slot(r);
        Mode_Amplitude a;
        // The stored value and code are the starting point for the two reads below.
        a.value = job.Phase_Params.Phase_Par(p, j, 1);
        a.code = job.Phase_Params.Phase_Par_Code(p, j, 1);
        kit::WGridGetCellString(g, 1, r, a.name, 14);
        Get_Value_Cell(g, 2, r, a.value, Mode_Format);
        Get_Code_Cell(g, 3, r, a.code);
        kit::WGridGetCellInteger(g, 4, r, a.flag);
        m.amplitudes.push_back(a);
    }
    if (!fits || kit::Info_Error() != kit::Err_None) {
        kit::Clear_Error();
        halvane::message_boxes::Error_Message("Some cells are undefined (IV)");
        return false;
    }
    return true;
}

// The vectors kept per phase: the table grows to the largest count, other phases' rows kept.
bool Store_Modes(int p)
{
    engine::Job_Model& job = Job();
    engine::Phase_Atoms& at = job.Atoms;
    const Mode_Read& m = Modes_Read();
    const int nv = static_cast<int>(m.vectors.size()), na = static_cast<int>(m.amplitudes.size());
    auto& table = at.Pol_Vector;
    // The table never shrinks: its new size is the larger of what is needed and what it has in
    // both directions, so other phases with more vectors keep theirs.
    const int rows = std::max<int>(nv, table.allocated() ? table.extent(1) : 0);
    const int phases = std::max<int>({static_cast<int>(job.Flags.Nph), p, table.allocated() ? static_cast<int>(table.extent(2)) : 0});
    // Resized only when too small, and before the counts are written, so a failed resize leaves
    // the old counts with the old table.
    if (!table.allocated() || rows > table.extent(1) || phases > table.extent(2))
        if (!table.resize(rows, phases)) return false;
    at.N_vector_modes(p) = nv;
    for (int r = 1; r <= nv; ++r) table(r, p) = m.vectors[static_cast<std::size_t>(r - 1)];
    at.N_Amp(p) = na;
    // The amplitude count is kept in two places, N_Amp and Furth, and both are set here.
    job.Phases.Furth(p) = na;
    for (int r = 1; r <= na; ++r) {
        const Mode_Amplitude& a = m.amplitudes[static_cast<std::size_t>(r - 1)];
        const int j = Amplitude_Slot(r);
        at.Amp_Name(r, p) = a.name;
        // Each amplitude is stored twice, in the amplitude tables and in the phase parameter slot
        // that Fill_Modes reads, and the two must agree.
        at.Amp_Value(r, p) = job.Phase_Params.Phase_Par(p, j, 1) = a.value;
        at.Amp_Code(r, p) = job.Phase_Params.Phase_Par_Code(p, j, 1) = a.code;
        at.Amp_Select(r, p) = a.flag;
    }
    // The number of the last slot taken: with 4 amplitudes it is First_Amplitude_Slot + 3, and for
    // Jbt -6 the magnetic amplitudes are added after them.
    job.Phase_Params.Phase_Par_Base(p) = Amplitude_Slot(na) + (job.Phases.Jbt(p) == -6 ? at.N_Mag_Amp(p) : 0);
    return true;
}

}  // namespace

// Runs the nuclear functions on this page's grids. The sash id of 0 switches off the
// special-form-factor parts, and the modes are filled as an addition to the atoms.
void Show_Symmetry_Mode_Atoms_Page(int p)
{
    Nuclear_State& st = Nuclear();
    Start_Nuclear_State(st, p, {res::Dialog_Mode_Atoms, res::Mode_Atoms_Grid, res::Mode_Betas_Grid, 0});
    Load_Atoms_Page(res::Mode_Atoms_Dialog, "Atoms Information (Symmetry Modes): ", p);
    Fill_Nuclear(st);
    Fill_Modes(p);
    Show_Atoms_Page();
}

bool Symmetry_Mode_Atoms_Message(int kind, const kit::Message& m)
{
    Nuclear_State& st = Nuclear();
    if (m.win != res::Dialog_Mode_Atoms) return false;
    if (kind == kit::Field_Changed) {
        // The amplitude grid has a name in column 1, so its value is in column 2 and its code in
        // column 3. In the atoms and betas grids the codes are in even columns, hence the separate
        // call.
        if (Same_Cell(kind, m) && m.value2 == res::Mode_Amplitude_Grid && m.column == 3) On_Code_Cell_Clicked(m, 1, Mode_Format);
        if (Same_Cell(kind, m) && (m.value2 == st.atoms || m.value2 == st.betas) && m.column <= 28)
            On_Code_Cell_Clicked(m, 2, Pair_Format);
        int n = 0;
        if (m.value2 == res::Atoms_Count) {
            On_Atom_Count(st);
            kit::WDialogGetInteger(res::Atoms_Count, n);
            kit::WDialogFieldState(res::Mode_Vector_Grid, kit::Field_Disabled);
            if (n <= 0) kit::WDialogFieldState(res::Mode_Amplitude_Grid, kit::Field_Disabled);
        } else if (m.value2 == st.atoms || m.value1 == st.atoms) {
            On_Atoms_Changed(st);
        } else if (m.value2 == res::Mode_Vector_Count) {
            kit::WDialogGetInteger(res::Mode_Vector_Count, n);
            Count_Rows(res::Mode_Vector_Grid, n, "Vector #", 7);
        } else if (m.value2 == res::Mode_Amplitude_Count) {
            kit::WDialogGetInteger(res::Mode_Amplitude_Count, n);
            Count_Rows(res::Mode_Amplitude_Grid, n, "Mode #", 4);
        }
        return false;
    }
    if (kind != kit::Push_Button) return false;
    if (m.value1 == res::Refine_Biso || m.value1 == res::Refine_Baniso || m.value1 == res::Atoms_Fix_All)
        Nuclear_Bulk(m.value1);
    // This grid has a single pair, so one redraw of column 2 over all rows will do; a disabled
    // grid gives 0 rows.
    if (m.value1 == res::Refine_Amplitudes || m.value1 == res::Fix_Amplitudes) {
        const int g = res::Mode_Amplitude_Grid;
        const int rows = kit::Field_State(g) == kit::Field_Enabled ? kit::Grid_Rows(g) : 0;
        Redraw_Code_Cells(g, {2}, 1, rows, m.value1 == res::Refine_Amplitudes ? Status_Refined : Status_Fixed, Mode_Format);
    }
    // Read_Modes runs after the atoms are read and checked but before the job changes, and
    // Store_Modes after the resize, so an error in either set of grids stops the whole store.
    return m.value1 == 1 && Store_Nuclear(st, [&] { return Read_Modes(st.p); }, [&] { Store_Modes(st.p); });
}

void Serve_Symmetry_Mode_Atoms_Page(int p)
{
    (void)p;
    Serve_Page(res::Dialog_Mode_Atoms, Symmetry_Mode_Atoms_Message);
}

void Symmetry_Mode_Atoms_Page(int p)
{
    Show_Symmetry_Mode_Atoms_Page(p);
    Serve_Symmetry_Mode_Atoms_Page(p);
}

// ---- Rigid-body atoms

namespace {

// The number a label carries from its 2nd (else 3rd) character, and the name before it; -1
// when it carries none or its digits run into a letter ("C1A").
int Label_Number(std::string_view label, std::string& name)
{
    // On success the name is set and the number returned: "C12" gives "C" and 12, "CA3" gives "CA"
    // and 3. "C1A" gives -1, and so does a label whose first digit is its fourth character. On -1
    // the name is left untouched.
    const std::string t(halvane::text::Trimmed(label));
    auto digit = [&](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
    // The second character is tried first, so the name is one character long whenever a digit
    // stands there, and two otherwise.
    const std::size_t at = digit(1) ? 1 : digit(2) ? 2 : std::string::npos;
    if (at == std::string::npos) return -1;
    for (std::size_t i = at; i < t.size(); ++i)
        if (!digit(i)) return -1;
    // Digits past an integer's room carry no number either.
    int number = -1;
    if (!halvane::reading::Number_Problem(std::string_view(t).substr(at), number, halvane::reading::Non_Negative_Range).empty())
        return -1;
    name = t.substr(0, at);
    return number;
}

// One rigid block found in the atom list: the label's name part and the job entries of its atoms,
// in list order. Split_Rigid creates it with its first atom, so entries is never empty and front()
// may be called.
struct Rigid_Block {
    std::string name;
    std::vector<int> entries;  // its atoms in the list
};
// The phase's atoms parted into free ones and blocks; an entry is in exactly one of the two.
struct Rigid_Split {
    std::vector<int> free;
    std::vector<Rigid_Block> blocks;
};

// Blocks start at a label numbered 1 and take the consecutive atoms numbered on under the same
// name; every other atom is free.
Rigid_Split Split_Rigid(int s, int n)
{
    Rigid_Split split;
    // True while the previous atom belonged to a block. It guards the call to back() and ends a
    // block at the first atom that does not fit: in C1, C2, O5, C3 the block is C1 and C2, and
    // both O5 and C3 are free.
    bool open = false;
    for (int e = s + 1; e <= s + n; ++e) {
        std::string name;
        const int k = Label_Number(Job().Atoms.Atom(e).value, name);
        // A label numbered 1 opens a new block even right after one of the same name, so C1, C2,
        // C1, C2 are two blocks.
        if (k == 1) {
            split.blocks.push_back({name, {e}});
            open = true;
        } else if (k >= 2 && open && split.blocks.back().name == name) {
            split.blocks.back().entries.push_back(e);
        } else {
            split.free.push_back(e);
            open = false;
        }
    }
    return split;
}

// State of the rigid-body page. The split is made once at Show and is not changed by edits,
// because Store_Rigid needs it to trace grid rows back to their stored entries.
struct Rigid_State {
    int p = 0, s = 0, n = 0;
    Rigid_Split split;
};
Rigid_State& Rigid()
{
    static Rigid_State s;
    return s;
}

// The block pairs X, Y, Z, Theta, Phi, Chi and the internal pairs R, Theta, Phi, B, Occ.
constexpr std::array<int, 6> Block_Slots = {12, 13, 14, 7, 8, 15};
// The two slot lists share no number, so one atom can hold its block's pairs and its own internal
// pairs together. Their order is the column order of the grids, for filling and reading alike.
constexpr std::array<int, 5> Internal_Slots = {9, 10, 11, 4, 5};

bool Z_Matrix()
{
    bool on = false;
    kit::WDialogGetCheckBox(res::Rigid_Z_Matrix, on);
    return on;
}

// Rows in use: a disabled grid counts as empty although it may still report its old rows.
int Rows_Of(int grid) { return kit::Field_State(grid) == kit::Field_Enabled ? kit::Grid_Rows(grid) : 0; }

// The block atoms' grid sized by the blocks' counts, its rows labelled by block.
void Internal_Rows()
{
    std::vector<int> counts;
    for (int j = 1; j <= Rows_Of(res::Rigid_Block_Grid); ++j) {
        int m = 0;
        kit::WGridGetCellInteger(res::Rigid_Block_Grid, 2, j, m);
        // A negative size counts as 0, so it cannot take rows away from the other blocks.
        counts.push_back(std::max(m, 0));
    }
    // Size cells may be blank while the user is still filling the grid; errors from reading them
    // are dropped here and the size counts as 0.
    kit::Clear_Error();
    int total = 0;
    for (int m : counts) total += m;
    Count_Rows(res::Rigid_Internal_Grid, total, "#", 12);
    // Count_Rows has numbered the rows straight through, and this puts the block number in its
    // place: sizes 3 and 2 label rows 1 to 3 with 1 and rows 4 and 5 with 2.
    for (int j = 1, row = 1; j <= static_cast<int>(counts.size()); ++j)
        for (int k = 0; k < counts[static_cast<std::size_t>(j - 1)] && row <= total; ++k)
            kit::WGridLabelRow(res::Rigid_Internal_Grid, row++, Numbered("#", j));
}

void Fill_Rigid(Rigid_State& st)
{
    const engine::Phase_Atoms& at = Job().Atoms;
    for (int f : {res::Rigid_Free_Count, res::Rigid_Block_Count}) {
        kit::WDialogColour(f, -1, 0xFFFF00);
        kit::WDialogRangeInteger(f, 0, 500);
    }
    const int f = static_cast<int>(st.split.free.size()), b = static_cast<int>(st.split.blocks.size());
    kit::WDialogPutInteger(res::Rigid_Free_Count, f);
    kit::WDialogPutInteger(res::Rigid_Block_Count, b);
    const Code_Counts counts = Count_Code_Numbers();
    if (Size_Grid(res::Rigid_Free_Grid, f))
        for (int r = 1; r <= f; ++r) Put_Atom_Row(res::Rigid_Free_Grid, r, st.split.free[static_cast<std::size_t>(r - 1)], 3, false, counts);
    // Without blocks there are no internal coordinates either, so their grid and the Z matrix box
    // are disabled and the rest is skipped.
    if (!Size_Grid(res::Rigid_Block_Grid, b)) {
        for (int g : {res::Rigid_Internal_Grid, res::Rigid_Z_Matrix}) kit::WDialogFieldState(g, kit::Field_Disabled);
        return;
    }
    for (int j = 1; j <= b; ++j) {
        const Rigid_Block& block = st.split.blocks[static_cast<std::size_t>(j - 1)];
        // The block's pairs are shown from its first atom. Store_Rigid writes them to all atoms of
        // the block.
        const int first = block.entries.front();
        kit::WGridLabelRow(res::Rigid_Block_Grid, j, Numbered("#", j));
        kit::WGridPutCellString(res::Rigid_Block_Grid, 1, j, block.name);
        kit::WGridPutCellInteger(res::Rigid_Block_Grid, 2, j, static_cast<int>(block.entries.size()));
        for (std::size_t k = 0; k < Block_Slots.size(); ++k)
            Put_Code_Cell(res::Rigid_Block_Grid, 3 + 2 * static_cast<int>(k), j, at.Atom_Par(first, Block_Slots[k]),
                          Code_Status(at.Atom_Code(first, Block_Slots[k]), counts), Pair_Format);
    }
    // Sizes the internal grid from the size cells just written, so it must come after the block
    // loop and before the cells below are filled.
    Internal_Rows();
    int row = 0;
    for (const Rigid_Block& block : st.split.blocks)
        for (int e : block.entries) {
            ++row;
            kit::WGridPutCellString(res::Rigid_Internal_Grid, 1, row, at.Typ(e).trimmed());
            for (std::size_t k = 0; k < Internal_Slots.size(); ++k)
                Put_Code_Cell(res::Rigid_Internal_Grid, 2 + 2 * static_cast<int>(k), row, at.Atom_Par(e, Internal_Slots[k]),
                              Code_Status(at.Atom_Code(e, Internal_Slots[k]), counts), Pair_Format);
        }
}

// The refine and fix buttons for the three rigid grids. While the Z matrix box is ticked, the B
// and Occ columns of the internal grid, 8 and 10, are left alone.
void Rigid_Bulk(int button)
{
    auto redraw = [](int grid, std::initializer_list<int> columns, std::string_view status) {
        for (int row = 1; row <= Rows_Of(grid); ++row)
            for (int c : columns) Redraw_Code_Cells(grid, {c}, row, row, status, Pair_Format);
    };
    const bool z = Z_Matrix();
    if (button == res::Refine_Positions) {
        redraw(res::Rigid_Free_Grid, {3, 5, 7}, Status_Refined);
        redraw(res::Rigid_Block_Grid, {3, 5, 7, 9, 11, 13}, Status_Refined);
        redraw(res::Rigid_Internal_Grid, {2, 4, 6}, Status_Refined);
    }
    if (button == res::Refine_Biso) {
        redraw(res::Rigid_Free_Grid, {9}, Status_Refined);
        if (!z) redraw(res::Rigid_Internal_Grid, {8}, Status_Refined);
    }
    if (button == res::Atoms_Fix_All) {
        redraw(res::Rigid_Free_Grid, {3, 5, 7, 9, 11}, Status_Fixed);
        redraw(res::Rigid_Block_Grid, {3, 5, 7, 9, 11, 13}, Status_Fixed);
        if (z) redraw(res::Rigid_Internal_Grid, {2, 4, 6}, Status_Fixed);
        else redraw(res::Rigid_Internal_Grid, {2, 4, 6, 8, 10}, Status_Fixed);
    }
}

// OK: free atoms, then each block's atoms named after it; an unchanged layout keeps the list's
// order, any other is written free atoms first.
bool Store_Rigid(Rigid_State& st)
{
    // Refused before anything is read, so the job and the cells stay as they are.
    if (Z_Matrix()) {
        halvane::message_boxes::Error_Message(
            "The Z Matrix Representation is not stored: clear it to store the internal coordinates");
        return false;
    }
    int f = 0, b = 0;
    kit::WDialogGetInteger(res::Rigid_Free_Count, f);
    kit::WDialogGetInteger(res::Rigid_Block_Count, b);
    f = std::max(f, 0), b = std::max(b, 0);
    std::vector<Atom_Read> atoms;
    std::vector<int> places;  // each atom's entry when the layout is unchanged
    kit::Clear_Error();
    bool fits = f <= Rows_Of(res::Rigid_Free_Grid);
    for (int r = 1; r <= f && fits; ++r) {
        // Rows past the stored free atoms start from a blank atom and get place 0, which is never
        // used: the layout then counts as changed.
        const bool stored = r <= static_cast<int>(st.split.free.size());
        Atom_Read a = stored ? Stored_Atom(st.split.free[static_cast<std::size_t>(r - 1)]) : Atom_Read{};
        places.push_back(stored ? st.split.free[static_cast<std::size_t>(r - 1)] : 0);
        kit::WGridGetCellString(res::Rigid_Free_Grid, 1, r, a.label, 6);
        kit::WGridGetCellString(res::Rigid_Free_Grid, 2, r, a.typ, 4);
        for (int k = 1; k <= 5; ++k) Read_Pair(res::Rigid_Free_Grid, 2 * k + 1, r, a.par[static_cast<std::size_t>(k)], a.code[static_cast<std::size_t>(k)]);
        atoms.push_back(a);
    }
    if (!fits || kit::Info_Error() != kit::Err_None) {
        kit::Clear_Error();
        halvane::message_boxes::Error_Message("Some Cells are undefined in free atoms area");
        return false;
    }
    fits = b <= Rows_Of(res::Rigid_Block_Grid);
    // The layout is unchanged only if both counts match here and each block keeps its size in the
    // loop below.
    bool same = f == static_cast<int>(st.split.free.size()) && b == static_cast<int>(st.split.blocks.size());
    int row = 0;
    for (int j = 1; j <= b && fits; ++j) {
        const int g = res::Rigid_Block_Grid;
        int m = 0;
        kit::WGridGetCellInteger(g, 2, j, m);
        std::string name;
        kit::WGridGetCellString(g, 1, j, name);
        // The block name is cut to three characters before the atom number is added.
        name = std::string(halvane::text::Trimmed(name)).substr(0, 3);
        const Rigid_Block* stored = j <= static_cast<int>(st.split.blocks.size()) ? &st.split.blocks[static_cast<std::size_t>(j - 1)] : nullptr;
        same = same && stored != nullptr && static_cast<int>(stored->entries.size()) == m;
        // Checked before the block's atoms are read, so the loop cannot run past the internal
        // grid; row counts the atoms already taken by earlier blocks.
        fits = m >= 0 && row + m <= Rows_Of(res::Rigid_Internal_Grid);
        for (int k = 1; k <= m && fits; ++k) {
            // An atom added to a stored block starts as a copy of the block's first atom, and one
            // in a new block starts blank. A repeated place does no harm, because a changed size
            // has already cleared same.
            const int e = stored == nullptr ? 0
                          : k <= static_cast<int>(stored->entries.size()) ? stored->entries[static_cast<std::size_t>(k - 1)]
                                                                          : stored->entries.front();
            Atom_Read a = e > 0 ? Stored_Atom(e) : Atom_Read{};
            places.push_back(e);
            // Labels are made afresh from 1, so a block named C of three atoms becomes C1, C2, C3
            // and Split_Rigid finds it again when the page is next opened.
            a.label = name + std::to_string(k);
            ++row;
            kit::WGridGetCellString(res::Rigid_Internal_Grid, 1, row, a.typ, 4);
            for (std::size_t q = 0; q < Internal_Slots.size(); ++q) {
                const auto slot = static_cast<std::size_t>(Internal_Slots[q]);
                Read_Pair(res::Rigid_Internal_Grid, 2 + 2 * static_cast<int>(q), row, a.par[slot], a.code[slot]);
            }
            // The block row j is read again for each of its atoms, so each one carries the full
            // set of block pairs.
            for (std::size_t q = 0; q < Block_Slots.size(); ++q) {
                const auto slot = static_cast<std::size_t>(Block_Slots[q]);
                Read_Pair(g, 3 + 2 * static_cast<int>(q), j, a.par[slot], a.code[slot]);
            }
            atoms.push_back(a);
        }
    }
    if (!fits || kit::Info_Error() != kit::Err_None) {
        kit::Clear_Error();
        halvane::message_boxes::Error_Message("Some Cells are undefined in ridig blocks area");
        return false;
    }
    const int n = static_cast<int>(atoms.size());
    same = same && n == st.n;
    if (!Resize_Phase_Atoms(st.p, n)) return false;
    // With the layout unchanged each atom returns to its own entry, which keeps free atoms
    // standing between blocks in place. Otherwise they are written in reading order: with s = 10
    // the third atom goes to entry 13.
    for (int i = 0; i < n; ++i) Store_Atom(same ? places[static_cast<std::size_t>(i)] : st.s + i + 1, atoms[static_cast<std::size_t>(i)]);
    return true;
}

}  // namespace

void Show_Rigid_Body_Atoms_Page(int p)
{
    Rigid_State& st = Rigid();
    st = Rigid_State{};
    Start_Page_State(st, p);
    // The split needs the phase's range, so it follows Start_Page_State.
    st.split = Split_Rigid(st.s, st.n);
    // Loaded with Load_Page directly, as this page has two count fields, for free atoms and for
    // blocks, whose colour and range Fill_Rigid sets.
    Load_Page(res::Rigid_Atoms_Dialog, Atoms_Title("Atoms Information: ", p));
    if (st.n == 0)
        for (int g : {res::Rigid_Free_Grid, res::Rigid_Block_Grid, res::Rigid_Internal_Grid, res::Rigid_Z_Matrix})
            kit::WDialogFieldState(g, kit::Field_Disabled);
    else Fill_Rigid(st);
    Show_Atoms_Page();
}

bool Rigid_Body_Atoms_Message(int kind, const kit::Message& m)
{
    if (m.win != res::Dialog_Rigid_Atoms) return false;
    if (kind == kit::Field_Changed) {
        const bool same = Same_Cell(kind, m);
        // In these two grids the first value is in column 3, so codes begin at column 4.
        if (same && (m.value2 == res::Rigid_Free_Grid || m.value2 == res::Rigid_Block_Grid) && m.column >= 4)
            On_Code_Cell_Clicked(m, 2, Pair_Format);
        // The internal grid has one text column instead of two, so its codes are in odd columns, 3
        // to 11.
        if (same && m.value2 == res::Rigid_Internal_Grid && m.column >= 3 && m.column <= 11 && m.column % 2 == 1)
            On_Code_Cell_Clicked(m, 1, Pair_Format);
        int n = 0;
        if (m.value2 == res::Rigid_Free_Count) {
            kit::WDialogGetInteger(res::Rigid_Free_Count, n);
            Count_Rows(res::Rigid_Free_Grid, n, "Atom #", 12);
        } else if (m.value2 == res::Rigid_Block_Count) {
            kit::WDialogGetInteger(res::Rigid_Block_Count, n);
            Count_Rows(res::Rigid_Block_Grid, n, "#", 14);
            // A change in the number of blocks changes how many internal rows are needed, so both
            // grids are sized together. The same holds for an edit in the block grid, where a size
            // cell may have changed.
            Internal_Rows();
        } else if (m.value2 == res::Rigid_Block_Grid || m.value2 == res::Rigid_Z_Matrix) {
            Internal_Rows();
        }
        return false;
    }
    if (kind != kit::Push_Button) return false;
    if (m.value1 == 9) Open_Manual("dialog_refphaatm3.htm");
    if (m.value1 == res::Refine_Positions || m.value1 == res::Refine_Biso || m.value1 == res::Atoms_Fix_All) Rigid_Bulk(m.value1);
    return m.value1 == 1 && Store_Rigid(Rigid());
}

void Serve_Rigid_Body_Atoms_Page(int p)
{
    (void)p;
    Serve_Page(res::Dialog_Rigid_Atoms, Rigid_Body_Atoms_Message);
}

void Rigid_Body_Atoms_Page(int p)
{
    Show_Rigid_Body_Atoms_Page(p);
    Serve_Rigid_Body_Atoms_Page(p);
}

// ---- Magnetic atoms: kinds 1, 5, 10 and 15

namespace {

// Which atoms a sub grid lists: all of them, those with a moment, those with betas, or one row per
// displacement wave.
enum class Rows { Every, Moments, Betas, Waves };

struct Sub_Grid {
    int grid;
    Rows rows;
    int pairs;  // value pairs the grid has
};

// What sets the magnetic pages apart, so that one set of functions serves them. With mag_vek,
// columns 3 and 4 hold two integers and the pairs start at column 5; without it they start at 3.
// With choices, columns 15 and 16 hold the kind and an integer.
struct Magnetic_Layout {
    int dialog = 0, atoms = 0;
    int first_pair = 5;  // the X pair's value column
    bool mag_vek = true, choices = false;
    std::vector<Sub_Grid> grids;
    std::string_view help;
};

// The number in each sub grid is how many pairs its columns provide; Slots_Of may use fewer for a
// given row. Kind 15 is the default branch.
Magnetic_Layout Layout_Of_Kind(int kind)
{
    switch (kind) {
        case 1:
            return {res::Dialog_Magnetic_Atoms, res::Magnetic_Atoms_Grid, 5, true, false,
                    {{res::Magnetic_Moments_Grid, Rows::Every, 7}, {res::Magnetic_Other_Grid, Rows::Every, 10}},
                    "dialog_refphaatm2.htm"};
        case 5:
            return {res::Dialog_Conical_Atoms, res::Conical_Atoms_Grid, 3, false, false,
                    {{res::Conical_Cone_Grid, Rows::Every, 5}}, "dialog_refphaatm4.htm"};
        case 10:
            return {res::Dialog_Nuclear_Magnetic_Atoms, res::Nuclear_Magnetic_Atoms_Grid, 5, true, true,
                    {{res::Nuclear_Magnetic_Moments_Grid, Rows::Moments, 7}, {res::Nuclear_Magnetic_Betas_Grid, Rows::Betas, 14}},
                    "dialog_refphaatm5.htm"};
        default:
            return {res::Dialog_Modulated_Atoms, res::Modulated_Atoms_Grid, 5, true, true,
                    {{res::Modulated_Moments_Grid, Rows::Moments, 7}, {res::Modulated_Betas_Grid, Rows::Betas, 14},
                     {res::Modulated_Waves_Grid, Rows::Waves, 7}},
                    "dialog_refphaatm6.htm"};
    }
}

// The kind code of each choice of kinds 10 and 15; "Biso -> BAniso" stores the engine's code for
// that request, as the nuclear page does.
constexpr std::array<int, 6> Magnetic_Choice_Codes = {0, 1, 2, 3, 4, -2};
constexpr int Max_Waves = engine::N_Harmonic_Max;

// One row of a sub grid: its row in the atoms grid and, in a waves grid, the wave from 1, else 0.
// Comparing lists of these tells whether a sub grid still matches.
struct Row_Item {
    int row = 0, wave = 0;
    bool operator==(const Row_Item&) const = default;
};

// State of the page for kinds 1, 5, 10 and 15. While kind is the size of Jbt, jbt keeps the sign,
// which selects headings.
struct Magnetic_State {
    int p = 0, s = 0, n = 0, kind = 0, jbt = 0, isy = 0;
    Magnetic_Layout l;
    std::vector<std::vector<Row_Item>> shown;  // each sub grid's rows as last built
};
Magnetic_State& Magnetic()
{
    static Magnetic_State s;
    return s;
}

// The choice in column 15 counted from 1; 0 stands for no choice or a page without that column.
int Magnetic_Choice(const Magnetic_State& st, int row)
{
    if (!st.l.choices) return 0;
    int option = 0;
    kit::WGridGetCellOption(st.l.atoms, 15, row, option);
    return option;
}

// The kind an atom row stands for now: its choice, else what is stored.
int Row_Kind(const Magnetic_State& st, int row)
{
    // A choice made on the page goes before the stored kind: choice 6 gives -2. A row added
    // without a choice has kind 0.
    if (const int c = Magnetic_Choice(st, row); c > 0) return Magnetic_Choice_Codes[static_cast<std::size_t>(c - 1)];
    return row <= st.n ? Job().Atoms.N_t(st.s + row) : 0;
}

// The cell is read as text, so a blank or half-typed entry gives 0 waves and leaves no error
// behind. The clamp keeps the row list bounded while editing; Store_Magnetic checks the true
// number.
int Row_Waves(const Magnetic_State& st, int row)
{
    std::string text = Cell_Text(st.l.atoms, 16, row);
    int n = 0;
    if (kit::IStringToInteger(text, n) != 0) n = 0;
    kit::Clear_Error();
    return std::clamp(n, 0, Max_Waves);
}

int Magnetic_Rows(const Magnetic_State& st)
{
    return kit::Field_State(st.l.atoms) == kit::Field_Enabled ? kit::Grid_Rows(st.l.atoms) : 0;
}

// Lists the rows a sub grid should have for the atoms grid as it stands. Building, checking for
// changes and storing all use it, which is what keeps a sub grid row tied to the right atom.
std::vector<Row_Item> Items_Of(const Magnetic_State& st, const Sub_Grid& g)
{
    std::vector<Row_Item> items;
    // In this case the moments grid stays empty, because the other grid shows slots 6 to 15 by
    // itself.
    if (st.kind == 1 && st.isy == -2 && g.grid == res::Magnetic_Moments_Grid) return items;
    for (int r = 1; r <= Magnetic_Rows(st); ++r) {
        const int nt = Row_Kind(st, r);
        switch (g.rows) {
            case Rows::Every: items.push_back({r, 0}); break;
            case Rows::Moments:
                if (nt == 1 || nt == 3) items.push_back({r, 0});
                break;
            case Rows::Betas:
                if (nt == 2 || nt == 3 || (st.kind == 10 && nt == 4)) items.push_back({r, 0});
                break;
            case Rows::Waves:
                // An atom with 2 waves gets two rows in a row, waves 1 and 2, and one with none
                // gets no row.
                for (int w = 1; w <= Row_Waves(st, r); ++w) items.push_back({r, w});
                break;
        }
    }
    return items;
}

// The slot of each value pair of a sub grid's row.
std::vector<int> Slots_Of(const Magnetic_State& st, const Sub_Grid& g, int nt, int wave)
{
    // Builds consecutive slots: run(13, 6) is 13 to 18.
    auto run = [](int first, int count) {
        std::vector<int> v;
        for (int k = 0; k < count; ++k) v.push_back(first + k);
        return v;
    };
    switch (g.rows) {
        case Rows::Moments: return run(6, 7);
        case Rows::Betas: return st.kind == 10 && nt == 4 ? run(19, 14) : run(13, 6);
        // Seven slots per wave from 19 on: wave 1 has 19 to 25 and wave 2 has 26 to 32.
        case Rows::Waves: return run(7 * wave + 12, 7);
        case Rows::Every: break;
    }
    if (g.grid == res::Conical_Cone_Grid) return run(6, 5);
    if (g.grid == res::Magnetic_Moments_Grid) return run(6, 7);
    // Ten pairs in display order, not slot order: slot 12 comes last, after 15. Store_Magnetic
    // goes through the same list, so each cell returns to its slot.
    if (st.isy == -2) return {6, 7, 8, 9, 10, 11, 13, 14, 15, 12};
    return run(13, 3);
}

void Build_Sub_Grid(Magnetic_State& st, std::size_t which)
{
    const Sub_Grid& g = st.l.grids[which];
    const std::vector<Row_Item> items = Items_Of(st, g);
    // Recorded before the early return for an empty list, so that Rebuild_Changed does not take an
    // empty grid for an outdated one.
    st.shown[which] = items;
    if (g.grid == res::Nuclear_Magnetic_Betas_Grid) {
        bool betas = false, form_factors = false;
        // More than six slots means a form-factor row, as betas have exactly six.
        for (const Row_Item& item : items) (Slots_Of(st, g, Row_Kind(st, item.row), item.wave).size() > 6 ? form_factors : betas) = true;
        Head_Pairs(g.grid, Beta_Headings_For(betas, form_factors));
    }
    if (!Size_Grid(g.grid, static_cast<int>(items.size()))) return;
    const engine::Phase_Atoms& at = Job().Atoms;
    const Code_Counts counts = Count_Code_Numbers();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int row = static_cast<int>(i) + 1, r = items[i].row, e = st.s + r;
        const bool stored = r <= st.n;
        kit::WGridLabelRow(g.grid, row, Numbered("Atom #", r));
        const std::vector<int> slots = Slots_Of(st, g, Row_Kind(st, r), items[i].wave);
        for (int j = 1; j <= g.pairs; ++j) {
            // Pairs beyond the row's slots are blanked and locked. Betas use 6 of the 14 pairs on
            // kind 10, so pairs 7 to 14 of such a row are closed.
            const bool used = j <= static_cast<int>(slots.size());
            for (int c : {2 * j - 1, 2 * j}) kit::WGridStateCell(g.grid, c, row, used ? kit::Field_Enabled : kit::Field_Read_Only);
            if (!used) {
                kit::WGridClearCell(g.grid, 2 * j - 1, row);
                kit::WGridPutCellCheckBox(g.grid, 2 * j, row, false);
                continue;
            }
            const int slot = slots[static_cast<std::size_t>(j - 1)];
            Put_Code_Cell(g.grid, 2 * j - 1, row, stored ? at.Atom_Par(e, slot) : 0.0f,
                          stored ? Code_Status(at.Atom_Code(e, slot), counts) : Status_Fixed, Pair_Format);
        }
        if (g.rows == Rows::Waves) {
            const int w = items[i].wave;
            // Each wave row ends with two integers, in columns 15 and 16 after its seven pairs.
            kit::WGridPutCellInteger(g.grid, 15, row, stored ? at.Dep(e, w) : 0);
            kit::WGridPutCellInteger(g.grid, 16, row, stored ? at.Dvek(e, w) : 0);
        }
    }
}

// The sub grids whose rows no longer match the atoms grid, built again from the stored values.
void Rebuild_Changed(Magnetic_State& st)
{
    // A sub grid whose list is unchanged is not touched, so an edit of, say, a coordinate leaves
    // the numbers typed in the sub grids alone.
    for (std::size_t k = 0; k < st.l.grids.size(); ++k)
        if (Items_Of(st, st.l.grids[k]) != st.shown[k]) Build_Sub_Grid(st, k);
}

void Fill_Magnetic(Magnetic_State& st)
{
    const engine::Phase_Atoms& at = Job().Atoms;
    const int g = st.l.atoms;
    kit::WDialogPutInteger(res::Atoms_Count, st.n);
    if (st.l.choices) Choices_Of_Column(g, 15, res::Magnetic_Thermal_Choices);
    // One list per sub grid must exist before Build_Sub_Grid and On_Magnetic_Count index into it.
    st.shown.assign(st.l.grids.size(), {});
    if (st.n == 0) {
        kit::WDialogFieldState(g, kit::Field_Disabled);
        for (const Sub_Grid& sub : st.l.grids) kit::WDialogFieldState(sub.grid, kit::Field_Disabled);
        return;
    }
    kit::WGridRows(g, st.n);
    const Code_Counts counts = Count_Code_Numbers();
    for (int r = 1; r <= st.n; ++r) {
        const int e = st.s + r;
        Put_Atom_Row(g, r, e, st.l.first_pair, st.l.mag_vek, counts);
        if (!st.l.choices) continue;
        const int nt = at.N_t(e);
        // Choice 0 stays for a stored kind that is not in the table, and Store_Magnetic then keeps
        // that kind.
        int choice = 0;
        for (std::size_t k = 0; k < Magnetic_Choice_Codes.size(); ++k)
            if (Magnetic_Choice_Codes[k] == nt) choice = static_cast<int>(k) + 1;
        kit::WGridPutCellOption(g, 15, r, choice);
        // Column 16 is the species on kind 10 and the number of waves on kind 15; Store_Magnetic
        // reads it back by the same rule.
        kit::WGridPutCellInteger(g, 16, r, st.kind == 10 ? at.Spc(e) : at.Nki(e));
    }
    for (std::size_t k = 0; k < st.l.grids.size(); ++k) Build_Sub_Grid(st, k);
}

void On_Magnetic_Count(Magnetic_State& st)
{
    const int g = st.l.atoms;
    int n = 0;
    kit::WDialogGetInteger(res::Atoms_Count, n);
    if (n <= 0) {
        kit::WDialogFieldState(g, kit::Field_Disabled);
        for (std::size_t k = 0; k < st.l.grids.size(); ++k) {
            kit::WDialogFieldState(st.l.grids[k].grid, kit::Field_Disabled);
            // The list is emptied with the grid, so that a count above zero later makes
            // Rebuild_Changed see a difference and build it again.
            st.shown[k].clear();
        }
        return;
    }
    const int rows = kit::Grid_Rows(g);
    kit::WGridRows(g, n);
    // The grid is enabled before the rebuild, because Magnetic_Rows reports 0 rows for a disabled
    // grid and the sub grids would come out empty.
    kit::WDialogFieldState(g, kit::Field_Enabled);
    for (int r = rows + 1; r <= n; ++r) {
        // The last column is 16 with choices, else the code of the fifth pair: 14 when the pairs
        // start at column 5, 12 when they start at 3.
        for (int c = 1; c <= (st.l.choices ? 16 : st.l.first_pair + 9); ++c) kit::WGridClearCell(g, c, r);
        for (int c = st.l.first_pair + 1; c <= st.l.first_pair + 9; c += 2) kit::WGridPutCellCheckBox(g, c, r, false);
        kit::WGridLabelRow(g, r, Numbered("Atom #", r));
    }
    Rebuild_Changed(st);
}

// The buttons for the magnetic pages. Column positions come from the layout: with pairs from
// column 5, positions are 5, 7 and 9 and B is 11.
void Magnetic_Bulk(const Magnetic_State& st, int button)
{
    auto redraw = [](int grid, int column, int row, std::string_view status) {
        // Locked cells are skipped, which matters for sub grid rows that use fewer pairs than the
        // grid has.
        if (kit::WInfoGridCell(grid, column, row) == kit::Field_Enabled)
            Redraw_Code_Cells(grid, {column}, row, row, status, Pair_Format);
    };
    const int x = st.l.first_pair;
    for (int r = 1; r <= Magnetic_Rows(st); ++r) {
        if (button == res::Refine_Positions)
            for (int c : {x, x + 2, x + 4}) redraw(st.l.atoms, c, r, Status_Refined);
        if (button == res::Refine_Biso) redraw(st.l.atoms, x + 6, r, Status_Refined);
        if (button == res::Atoms_Fix_All)
            for (int c = x; c <= x + 8; c += 2) redraw(st.l.atoms, c, r, Status_Fixed);
    }
    for (const Sub_Grid& g : st.l.grids) {
        // Fixing goes through all sub grids, while refining the anisotropic values touches only a
        // betas grid.
        const bool all = button == res::Atoms_Fix_All, betas = button == res::Refine_Baniso && g.rows == Rows::Betas;
        if ((!all && !betas) || kit::Field_State(g.grid) != kit::Field_Enabled) continue;
        for (int row = 1; row <= kit::Grid_Rows(g.grid); ++row)
            for (int c = 1; c < 2 * g.pairs; c += 2) redraw(g.grid, c, row, all ? Status_Fixed : Status_Refined);
    }
}

bool Store_Magnetic(Magnetic_State& st)
{
    const int g = st.l.atoms;
    int n = 0;
    kit::WDialogGetInteger(res::Atoms_Count, n);
    n = std::max(n, 0);
    std::vector<Atom_Read> atoms(static_cast<std::size_t>(n));
    kit::Clear_Error();
    // A count of 0 is accepted even though the grid is then disabled; any other count needs that
    // many rows.
    bool fits = n <= Magnetic_Rows(st) || n == 0;
    int waves = 0;
    for (int r = 1; r <= n && fits; ++r) {
        Atom_Read& a = atoms[static_cast<std::size_t>(r - 1)];
        if (r <= st.n) a = Stored_Atom(st.s + r);
        kit::WGridGetCellString(g, 1, r, a.label, 6);
        kit::WGridGetCellString(g, 2, r, a.typ, 4);
        if (st.l.mag_vek) {
            kit::WGridGetCellInteger(g, 3, r, a.mag);
            kit::WGridGetCellInteger(g, 4, r, a.vek);
        }
        for (int k = 1; k <= 5; ++k) Read_Pair(g, st.l.first_pair + 2 * k - 2, r, a.par[k], a.code[k]);
        if (!st.l.choices) continue;
        // An atom of a kind the page offers no choice for keeps its kind and its slots.
        if (const int c = Magnetic_Choice(st, r); c > 0) a.nt = Magnetic_Choice_Codes[static_cast<std::size_t>(c - 1)];
        kit::WGridGetCellInteger(g, 16, r, st.kind == 10 ? a.spc : a.nki);
        // The number as typed is tested here, since Row_Waves clamps it and an excess would not
        // show in the sub grid rows.
        if (st.kind == 15 && (a.nki < 0 || a.nki > Max_Waves)) waves = r;
    }
    if (waves > 0) {
        kit::Clear_Error();
        halvane::message_boxes::Error_Message(
            io::Format("(a,i3,a,i2)", {"Atom", waves, ": the displacement waves of an atom are at most", Max_Waves}));
        return false;
    }
    for (std::size_t k = 0; k < st.l.grids.size() && fits; ++k) {
        const Sub_Grid& sub = st.l.grids[k];
        const std::vector<Row_Item> items = Items_Of(st, sub);
        if (items.empty()) continue;
        // The rows must match the atoms grid one for one, as the loop below pairs them by
        // position. A mismatch ends in the error box with nothing stored.
        if (kit::Field_State(sub.grid) != kit::Field_Enabled || kit::Grid_Rows(sub.grid) != static_cast<int>(items.size())) {
            fits = false;
            break;
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            Atom_Read& a = atoms[static_cast<std::size_t>(items[i].row - 1)];
            // The slots follow the kind just read for this atom, so the values land in the slots
            // that fit its new kind.
            const std::vector<int> slots = Slots_Of(st, sub, a.nt, items[i].wave);
            for (std::size_t j = 0; j < slots.size(); ++j)
                Read_Pair(sub.grid, 2 * static_cast<int>(j) + 1, row, a.par[static_cast<std::size_t>(slots[j])],
                          a.code[static_cast<std::size_t>(slots[j])]);
            if (sub.rows == Rows::Waves) {
                // Waves count from 1 and the arrays of Atom_Read from 0.
                const auto w = static_cast<std::size_t>(items[i].wave - 1);
                kit::WGridGetCellInteger(sub.grid, 15, row, a.dep[w]);
                kit::WGridGetCellInteger(sub.grid, 16, row, a.dvek[w]);
            }
        }
    }
    if (!fits || kit::Info_Error() != kit::Err_None) {
        kit::Clear_Error();
        halvane::message_boxes::Error_Message("Some Cells are undefined");
        return false;
    }
    // The job is first touched here, after all reads; the resize can still refuse, and then no
    // atom is written.
    if (!Resize_Phase_Atoms(st.p, n)) return false;
    for (int r = 1; r <= n; ++r) Store_Atom(st.s + r, atoms[static_cast<std::size_t>(r - 1)]);
    return true;
}

}  // namespace

void Show_Magnetic_Atoms_Page(int p)
{
    engine::Job_Model& job = Job();
    Magnetic_State& st = Magnetic();
    // The old state is dropped whole, then filled in order: the range first, then the kind, and
    // from it the layout that the fill and message functions depend on.
    st = Magnetic_State{};
    Start_Page_State(st, p);
    st.jbt = job.Phases.Jbt(p);
    st.kind = std::abs(st.jbt);
    st.isy = job.Phases.Isy(p);
    st.l = Layout_Of_Kind(st.kind);
    // The template has to belong to the dialog that Layout_Of_Kind names; for kinds 1, 5, 10 and
    // 15 the two choices agree.
    const kit::Dialog_Template* page = st.kind == 1    ? &res::Magnetic_Atoms_Dialog
                                       : st.kind == 10 ? &res::Nuclear_Magnetic_Atoms_Dialog
                                       : st.kind == 15 ? &res::Modulated_Atoms_Dialog
                                                       : &res::Conical_Atoms_Dialog;
    Load_Atoms_Page(*page, "Atoms Information: ", p);
    if (st.kind == 1) {
        // With Isy -2 the second grid holds ten pairs from slot 6 on, so its headings and both
        // captions change along with the slots in Slots_Of.
        const bool coefficients = st.isy == -2;
        Head_Pairs(res::Magnetic_Moments_Grid, st.jbt < 0 ? res::Spherical_Headings : res::Cartesian_Headings);
        Head_Pairs(res::Magnetic_Other_Grid, coefficients ? res::Other_Coefficient_Headings : res::Other_Betas_Headings);
        kit::WDialogPutString(res::Magnetic_Moments_Label, coefficients ? res::Coefficient_Moments_Caption : res::Moments_Caption);
        kit::WDialogPutString(res::Magnetic_Other_Label, coefficients ? res::Coefficients_Caption : res::Other_Caption);
    }
    if (st.kind == 10) {
        // The test is on the signed Jbt: 10 takes the complex headings, and -10 takes the
        // coefficient or the polar ones depending on Isy.
        Head_Pairs(res::Nuclear_Magnetic_Moments_Grid, st.jbt >= 1     ? res::Complex_Headings
                                                       : st.isy == -2 ? res::Coefficient_Headings
                                                                      : res::Polar_Headings);
    }
    if (st.kind == 15) Head_Pairs(res::Modulated_Moments_Grid, st.jbt < 1 ? res::Polar_Headings : res::Complex_Headings);
    Fill_Magnetic(st);
    Show_Atoms_Page();
}

bool Magnetic_Atoms_Message(int kind, const kit::Message& m)
{
    Magnetic_State& st = Magnetic();
    if (m.win != st.l.dialog) return false;
    if (kind == kit::Field_Changed) {
        const bool atoms = m.value2 == st.l.atoms;
        // In the atoms grid the pairs end nine columns after the first one, at 14 when they start
        // at 5, so clicks in the kind and count columns 15 and 16 are not taken for code clicks.
        const int last = atoms ? st.l.first_pair + 9 : 28;
        if (Same_Cell(kind, m) && m.column <= last && (!atoms || m.column > st.l.first_pair)) On_Code_Cell_Clicked(m, 2, Pair_Format);
        if (m.value2 == res::Atoms_Count) On_Magnetic_Count(st);
        else if (atoms || m.value1 == st.l.atoms) Rebuild_Changed(st);
        return false;
    }
    if (kind != kit::Push_Button) return false;
    if (m.value1 == 9) Open_Manual(st.l.help);
    if (m.value1 == res::Refine_Positions || m.value1 == res::Refine_Biso || m.value1 == res::Refine_Baniso ||
        m.value1 == res::Atoms_Fix_All)
        Magnetic_Bulk(st, m.value1);
    return m.value1 == 1 && Store_Magnetic(st);
}

void Serve_Magnetic_Atoms_Page(int p)
{
    (void)p;
    // The dialog comes from the state, so Show_Magnetic_Atoms_Page has to run first.
    Serve_Page(Magnetic().l.dialog, Magnetic_Atoms_Message);
}

void Magnetic_Atoms_Page(int p)
{
    Show_Magnetic_Atoms_Page(p);
    Serve_Magnetic_Atoms_Page(p);
}

// Opens the page that suits the phase. The sign of Jbt does not matter for the choice, so -10 and
// 10 lead to the same page; a value not listed opens none.
void Atoms_Page(int p)
{
    switch (std::abs(Job().Phases.Jbt(p))) {
        case 0:
        case 2: Nuclear_Atoms_Page(p); break;
        case 1:
        case 5:
        case 10:
        case 15: Magnetic_Atoms_Page(p); break;
        case 6: Symmetry_Mode_Atoms_Page(p); break;
        case 4: Rigid_Body_Atoms_Page(p); break;
        default: break;
    }
}

}  // namespace bremtok::editor
