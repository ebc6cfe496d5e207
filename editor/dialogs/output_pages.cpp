/*
 * Fills an output dialog from the job model, keeps its grids consistent while the user clicks, and
 * writes the choices back when button 1 is pressed. Show_Output_Dialog loads and fills the
 * general, pattern and phase pages; Output_Message then routes field changes to the react
 * functions and the final press to the store functions. Several boxes on different pages share one
 * job field, so the stores run in a fixed order: general, patterns, phases, then the main dialog's
 * own boxes. The distance grid changes its column count at run time, and G() holds the current
 * layout.
 */
#include "editor/dialogs/output_pages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "editor/dialogs/page_loop.h"
#include "halvane/fitting/message_boxes.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/output_dialogs.h"

namespace bremtok::editor {

namespace res = resources::lodsen;
namespace en = engine;
using en::Job;

namespace {

// The grids have a fixed number of columns, so patterns past 7 and phases past 16 are neither
// shown nor stored here.
constexpr int Pattern_Columns = 7;
constexpr int Phase_Columns = 16;

// Clamping also covers a negative count, which becomes 0, so that loops from 1 to Patterns() do
// not run at all.
int Patterns() { return std::clamp<int>(Job().Flags.N_Patterns, 0, Pattern_Columns); }
int Phases() { return std::clamp<int>(Job().Flags.Nph, 0, Phase_Columns); }

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char may hold.
char Mode(char m) { return static_cast<char>(std::toupper(static_cast<unsigned char>(m))); }

bool Ticked(int grid, int column, int row)
{
    bool on = false;
    kit::WGridGetCellCheckBox(grid, column, row, on);
    return on;
}

// Columns beyond the job's patterns or phases (or of a phase that cannot use them) are
// labelled "-" and cannot be changed.
void Lock_Columns(int grid, int first, int last, int rows)
{
    // Nothing happens when first is past last, so callers can pass np + 1 even when all columns
    // are in use.
    for (int c = first; c <= last; ++c) {
        kit::WGridHeading(grid, c, "-");
        for (int r = 1; r <= rows; ++r) kit::WGridStateCell(grid, c, r, kit::Field_Read_Only);
    }
}

// Sets the grid's row count from the number of labels before labelling, so the row loops that
// follow in the callers match the label list. Rows are numbered from 1.
template <typename Labels>
void Label_Rows(int grid, const Labels& labels)
{
    kit::WGridRows(grid, static_cast<int>(std::size(labels)));
    int r = 0;
    for (const auto& l : labels) kit::WGridLabelRow(grid, ++r, l);
}

// The single ticked row of a column (0: none or several).
int Single_Row(int grid, int column, int rows)
{
    // The search stops at the second tick and answers 0, so a caller cannot mistake the first of
    // several ticks for the choice.
    int found = 0;
    for (int r = 1; r <= rows; ++r)
        if (Ticked(grid, column, r)) {
            if (found) return 0;
            found = r;
        }
    return found;
}

// A click that ticks a row of a column unticks the column's other rows.
void Exclusive_Click(int grid, const kit::Message& m, int rows)
{
    // Unticking a row leaves the others alone, so a column may end up with no tick, which
    // Single_Row reports as 0.
    if (!Ticked(grid, m.column, m.row)) return;
    for (int r = 1; r <= rows; ++r)
        if (r != m.row) kit::WGridPutCellCheckBox(grid, m.column, r, false);
}

// ---- General page

void Fill_General()
{
    const en::Job_Model& job = Job();
    const en::Pattern_Setup& p = job.Patterns;
    const int np = Patterns();
    kit::WDialogSelect(res::Out_Page);
    kit::WDialogPutCheckBox(res::Out_Last_Cycle, job.Flags.Sho > 0);
    const std::vector<std::string> items = {"None", "Correlation Matrix", "Diagonal L.S. Matrix (every cycle)"};
    // Menu items count from 1 while Mat counts from 0: Mat 2 selects item 3. A Mat outside 0 to 2
    // selects item 1, "None", and Store_General then writes it back as 0.
    const int mat = job.Flags.Mat;
    kit::WDialogPutMenu(res::Out_Correlation, items, mat >= 0 && mat <= 2 ? mat + 1 : 1);
    Label_Rows(res::Out_Grid, res::Out_Rows);
    for (int c = 1; c <= np; ++c) {
        // The six values follow the row order of the grid. Ioc fills two rows: 1 ticks row 5
        // alone, 2 ticks rows 5 and 6. Row 2 shows Ls2 only when it is 1; the value 4 belongs to
        // the plot range page.
        const bool rows[] = {p.Ls1(c) == 1, p.Ls2(c) == 1, p.Ls3(c) == 1, p.Ipr(c) == 1, p.Ioc(c) == 1 || p.Ioc(c) == 2,
                             p.Ioc(c) == 2};
        for (int r = 1; r <= 6; ++r) kit::WGridPutCellCheckBox(res::Out_Grid, c, r, rows[r - 1]);
    }
    Lock_Columns(res::Out_Grid, np + 1, Pattern_Columns, 6);
    kit::WDialogSelect(res::Sim_Page);
    Label_Rows(res::Sim_Grid, std::array<std::string_view, 1>{"Simulation diffraction pattern File"});
    for (int c = 1; c <= np; ++c) {
        // Dum is one flag for the whole job, so the open columns all show the same tick. Patterns
        // whose Job is -1, 0 or 1 get a read-only cell instead.
        if (std::abs(p.Job(c)) <= 1) kit::WGridStateCell(res::Sim_Grid, c, 1, kit::Field_Read_Only);
        else kit::WGridPutCellCheckBox(res::Sim_Grid, c, 1, job.Flags.Dum == 1);
    }
    Lock_Columns(res::Sim_Grid, np + 1, Pattern_Columns, 1);
    kit::WDialogSelect(res::Sum_Page);
    Label_Rows(res::Sum_Grid, std::array<std::string_view, 1>{"Analysis of the goodness of the refinement"});
    for (int c = 1; c <= np; ++c) kit::WGridPutCellCheckBox(res::Sum_Grid, c, 1, p.Ana(c) != 0);
    Lock_Columns(res::Sum_Grid, np + 1, Pattern_Columns, 1);
}

// Must run before Store_Patterns. It writes 0 or 1 into Ls2 and Ipr, which the pattern pages may
// then replace: a plot range turns Ls2 into 4, and a ticked row of the Sub page sets Ipr.
void Store_General()
{
    en::Job_Model& job = Job();
    en::Pattern_Setup& p = job.Patterns;
    kit::WDialogSelect(res::Out_Page);
    bool last = false;
    kit::WDialogGetCheckBox(res::Out_Last_Cycle, last);
    job.Flags.Sho = last ? 1 : 0;
    int item = 0;
    kit::WDialogGetMenu(res::Out_Correlation, item);
    // An item outside the menu, such as the initial 0, leaves Mat as it was.
    if (item >= 1 && item <= 3) job.Flags.Mat = item - 1;
    for (int c = 1; c <= Patterns(); ++c) {
        const auto t = [&](int r) { return Ticked(res::Out_Grid, c, r) ? 1 : 0; };
        p.Ls1(c) = t(1);
        p.Ls2(c) = t(2);
        p.Ls3(c) = t(3);
        p.Ipr(c) = t(4);
        // Row 6 outranks row 5, so both ticked gives 2, row 5 alone gives 1 and neither gives 0.
        p.Ioc(c) = t(6) ? 2 : t(5);
    }
    kit::WDialogSelect(res::Sim_Page);
    for (int c = 1; c <= Patterns(); ++c)
        if (std::abs(p.Job(c)) > 1 && Ticked(res::Sim_Grid, c, 1)) job.Flags.Dum = 1;
    kit::WDialogSelect(res::Sum_Page);
    for (int c = 1; c <= Patterns(); ++c) p.Ana(c) = Ticked(res::Sum_Grid, c, 1) ? 1 : 0;
}

// Keeps rows 5 and 6 in step with the single field Ioc behind them, where 2 implies the choice of
// row 5. Clicks in the simulation grid also arrive here and are ignored by the first test.
void React_General(const kit::Message& m)
{
    if (m.value1 != res::Out_Grid || m.column < 1 || m.column > Patterns()) return;
    kit::WDialogSelect(res::Out_Page);
    // Clearing row 5 clears row 6, and ticking row 6 ticks row 5, so row 6 is not left ticked
    // alone after a click.
    if (m.row == 5 && !Ticked(res::Out_Grid, m.column, 5)) kit::WGridPutCellCheckBox(res::Out_Grid, m.column, 6, false);
    if (m.row == 6 && Ticked(res::Out_Grid, m.column, 6)) kit::WGridPutCellCheckBox(res::Out_Grid, m.column, 5, true);
}

// ---- Pattern page

// A page of one option per pattern: its rows, the field, the row a value shows (0: none), and
// whether a column with no single row keeps the field.
struct Option_Page {
    int page, grid;
    std::span<const res::Option_Row> rows;
    // A pointer to member lets one loop read and write a different table of the job for each page.
    en::Table<en::Integer, 1> en::Pattern_Setup::*field;
    int (*row_of)(std::span<const res::Option_Row>, int);
    bool keep_when_none;
};

// Returns a row counted from 1, the first match winning if two rows hold the same value, so that 0
// is free to mean no row.
int Row_Of_Value(std::span<const res::Option_Row> rows, int v)
{
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].value == v) return static_cast<int>(r) + 1;
    return 0;
}
// The sign is dropped for display: -2 is looked up as 2. Store_Patterns keeps the sign as long as
// the ticked row does not change.
int Row_Of_Magnitude(std::span<const res::Option_Row> rows, int v) { return Row_Of_Value(rows, std::abs(v)); }
// The value -3 is an alias shown on the first row; other values are looked up as they are.
int Row_Of_Profile(std::span<const res::Option_Row> rows, int v) { return v == -3 ? 1 : Row_Of_Value(rows, v); }

// The Sub page edits Ipr, which row 4 of the general page also sets. It therefore keeps the field
// when no single row is ticked; with false there, it would wipe the value Store_General has just
// written.
const Option_Page Option_Pages[] = {
    {res::Bac_Page, res::Bac_Grid, res::Bac_Rows, &en::Pattern_Setup::Ppl, Row_Of_Value, false},
    {res::Fou_Page, res::Fou_Grid, res::Fou_Rows, &en::Pattern_Setup::Fou, Row_Of_Value, false},
    {res::Hkl_Page, res::Hkl_Grid, res::Hkl_Rows, &en::Pattern_Setup::Hkl, Row_Of_Magnitude, false},
    {res::Prf_Page, res::Prf_Grid, res::Prf_Rows, &en::Pattern_Setup::Prf, Row_Of_Profile, false},
    {res::Sub_Page, res::Sub_Grid, res::Sub_Rows, &en::Pattern_Setup::Ipr, Row_Of_Value, true},
};

// The range grids show at least four rows. With two patterns, rows 3 and 4 are blank and locked by
// Fill_Range.
int Range_Rows() { return std::max(Patterns(), 4); }

void Range_Cells(int grid, int row, bool editable)
{
    // Columns 2 and 3 hold the lower and upper limit; column 1 is the tick that opens them.
    for (int c = 2; c <= 3; ++c) kit::WGridStateCell(grid, c, row, editable ? kit::Field_Enabled : kit::Field_Read_Only);
}

// In the range grids a row is a pattern, unlike the option grids where a column is. The callback
// decides the tick, and the limits are written only for ticked rows. Both range pages show the
// same Plot_Min and Plot_Max.
void Fill_Range(int page, int grid, bool (*ticked)(int pattern))
{
    const en::Pattern_Setup& p = Job().Patterns;
    kit::WDialogSelect(page);
    kit::WGridRows(grid, Range_Rows());
    for (int c = 1; c <= Patterns(); ++c) {
        const bool on = ticked(c);
        kit::WGridPutCellCheckBox(grid, 1, c, on);
        if (on) {
            kit::WGridPutCellReal(grid, 2, c, p.Plot_Min(c), "(f10.4)");
            kit::WGridPutCellReal(grid, 3, c, p.Plot_Max(c), "(f10.4)");
        }
        Range_Cells(grid, c, on);
    }
    for (int r = Patterns() + 1; r <= Range_Rows(); ++r) {
        kit::WGridLabelRow(grid, r, " ");
        for (int c = 1; c <= 3; ++c) kit::WGridStateCell(grid, c, r, kit::Field_Read_Only);
    }
}

void Fill_Patterns()
{
    const en::Job_Model& job = Job();
    const int np = Patterns();
    for (const Option_Page& o : Option_Pages) {
        kit::WDialogSelect(o.page);
        std::vector<std::string_view> labels;
        for (const auto& r : o.rows) labels.push_back(r.label);
        // A row label serves all columns, so one pattern with Hkl of magnitude 1 and Job of
        // magnitude above 1 is enough to change the first label for the whole grid.
        if (o.grid == res::Hkl_Grid)
            for (int c = 1; c <= np; ++c)
                if (std::abs(job.Patterns.Hkl(c)) == 1 && std::abs(job.Patterns.Job(c)) > 1) labels[0] = res::Hkl_Calculated_Row;
        Label_Rows(o.grid, labels);
        const int rows = static_cast<int>(o.rows.size());
        for (int c = 1; c <= np; ++c) {
            const int shown = o.row_of(o.rows, (job.Patterns.*o.field)(c));
            for (int r = 1; r <= rows; ++r) kit::WGridPutCellCheckBox(o.grid, c, r, r == shown);
        }
        Lock_Columns(o.grid, np + 1, Pattern_Columns, rows);
    }
    // Rpa belongs to the job, so this page ticks all patterns or none, while the plot page reads
    // Ls2 of each pattern separately.
    Fill_Range(res::Sav_Page, res::Sav_Grid, [](int) { return Job().Flags.Rpa == 2; });
    Fill_Range(res::Plot_Page, res::Plot_Grid, [](int c) { return Job().Patterns.Ls2(c) == 4; });
}

// Writes the option fields first, then reads the ranges into local copies. The range limits, Rpa
// and the Ls2 value 4 reach the job only after Fields_Read accepts the input; otherwise the
// function returns false.
bool Store_Patterns()
{
    en::Job_Model& job = Job();
    en::Pattern_Setup& p = job.Patterns;
    const int np = Patterns();
    for (const Option_Page& o : Option_Pages) {
        kit::WDialogSelect(o.page);
        for (int c = 1; c <= np; ++c) {
            int& v = (p.*o.field)(c);
            const int row = Single_Row(o.grid, c, static_cast<int>(o.rows.size()));
            // The row the value showed keeps the value (a sign or an alias the rows do not tell).
            if (row == 0) {
                if (!o.keep_when_none) v = 0;
            } else if (o.row_of(o.rows, v) != row) {
                // For example, Prf -3 shows row 1: if row 1 is still the ticked one, this line is
                // skipped and -3 survives; if row 2 is ticked instead, that row's value is stored.
                v = o.rows[static_cast<std::size_t>(row - 1)].value;
            }
        }
    }
    // One extra element lets the vectors be indexed by pattern number from 1; element 0 is unused.
    // They start with the job's present limits, which are what is written back for cells that are
    // not read.
    std::vector<float> low(static_cast<std::size_t>(np) + 1), high(low);
    for (int c = 1; c <= np; ++c) low[c] = p.Plot_Min(c), high[c] = p.Plot_Max(c);
    bool sav = false;
    std::vector<bool> plot(static_cast<std::size_t>(np) + 1);
    // Drops any earlier error, so that the check after the reads concerns these cells.
    kit::Clear_Error();
    kit::WDialogSelect(res::Sav_Page);
    // One tick is enough, because React_Patterns copies a click in this column to all patterns.
    for (int c = 1; c <= np; ++c)
        if (Ticked(res::Sav_Grid, 1, c)) sav = true;
    if (sav)
        for (int c = 1; c <= np; ++c) {
            Get_Value_Cell(res::Sav_Grid, 2, c, low[c], "(f10.4)");
            Get_Value_Cell(res::Sav_Grid, 3, c, high[c], "(f10.4)");
        }
    // Read after the Sav page, so for a pattern ticked on both pages the limits typed here replace
    // those from there.
    kit::WDialogSelect(res::Plot_Page);
    for (int c = 1; c <= np; ++c) {
        plot[c] = Ticked(res::Plot_Grid, 1, c);
        if (!plot[c]) continue;
        Get_Value_Cell(res::Plot_Grid, 2, c, low[c], "(f10.4)");
        Get_Value_Cell(res::Plot_Grid, 3, c, high[c], "(f10.4)");
    }
    if (!Fields_Read()) return false;
    // Rpa is only set here, not reset: Output_Message zeroes it before the stores and may still
    // replace the 2 with its own summary or CIF value.
    if (sav) job.Flags.Rpa = 2;
    for (int c = 1; c <= np; ++c) {
        // Replaces the 0 or 1 that Store_General put into Ls2 from the general page.
        if (plot[c]) p.Ls2(c) = 4;
        if (sav || plot[c]) p.Plot_Min(c) = low[c], p.Plot_Max(c) = high[c];
    }
    return true;
}

// Option grids have patterns as columns and allow one tick per column. The range grids have
// patterns as rows, hence the second test, which lets through clicks in the tick column only.
void React_Patterns(const kit::Message& m)
{
    for (const Option_Page& o : Option_Pages)
        if (m.value1 == o.grid && m.column >= 1 && m.column <= Patterns()) {
            kit::WDialogSelect(o.page);
            Exclusive_Click(o.grid, m, static_cast<int>(o.rows.size()));
        }
    if (m.column != 1 || m.row < 1 || m.row > Patterns()) return;
    if (m.value1 == res::Sav_Grid) {
        kit::WDialogSelect(res::Sav_Page);
        const bool on = Ticked(res::Sav_Grid, 1, m.row);
        // The tick stands for the single job flag Rpa, so it is copied to all rows, and their
        // limits open or close with it.
        for (int r = 1; r <= Patterns(); ++r) {
            kit::WGridPutCellCheckBox(res::Sav_Grid, 1, r, on);
            Range_Cells(res::Sav_Grid, r, on);
        }
    } else if (m.value1 == res::Plot_Grid) {
        kit::WDialogSelect(res::Plot_Page);
        Range_Cells(res::Plot_Grid, m.row, Ticked(res::Plot_Grid, 1, m.row));
    }
}

// ---- Phase page

struct Geometry_State {
    int cations = 0, anions = 0;  // name columns in use
};
// One state shared by the functions of the distance grid. Rebuild_Geometry_Grid sets it; the
// column functions and row helpers depend on it matching the columns the grid really has.
Geometry_State& G()
{
    static Geometry_State g;
    return g;
}

// Column numbers count from 1. The tolerance column is present only when the grid has at least one
// name column; without names the grid ends at Anions.
constexpr int Gc = 1, Distance = 2, Angle_Distance = 3, Bvs = 4, Cations = 5, Anions = 6, Tolerance = 7;
// The name columns as the grid has them now: the cations' after the fixed ones, the anions' next.
int Cation_Column(int k) { return res::Geometry_Fixed_Columns + k; }
// The anion columns move when the number of cation columns changes: with 2 cation columns the
// first anion column lies two places after the first cation column. Do not keep a column number
// across a rebuild.
int Anion_Column(int k) { return res::Geometry_Fixed_Columns + G().cations + k; }

// Decides whether the distance and atom pages are used: without atoms Fill_Phases and Store_Phases
// skip both grids, and Show_Output_Dialog disables their tabs.
bool Any_Atoms()
{
    for (int ph = 1; ph <= Phases(); ++ph)
        if (Job().Phases.Nat(ph) != 0) return true;
    return false;
}

// A blank cell counts as 0. A negative entry comes back as typed, so Store_Phases raises it to 0
// before storing.
int Count_Cell(int row, int column)
{
    std::string text;
    kit::WGridGetCellString(res::Dis_Grid, column, row, text);
    if (text.find_first_not_of(' ') == std::string::npos) return 0;
    int n = 0;
    kit::WGridGetCellInteger(res::Dis_Grid, column, row, n);
    // The error is cleared so that a bad count does not show up in a later, unrelated check.
    kit::Clear_Error();
    return n;
}

// The cells a row's boxes and counts open: the distances under either box, the counts,
// tolerance and its own names under "BVS"; everything else of the row read-only.
void Geometry_Row_States(int row)
{
    const int g = res::Dis_Grid;
    const bool gc = Ticked(g, Gc, row), bvs = Ticked(g, Bvs, row);
    const auto state = [](bool open) { return open ? kit::Field_Enabled : kit::Field_Read_Only; };
    kit::WGridStateCell(g, Distance, row, state(gc || bvs));
    kit::WGridStateCell(g, Angle_Distance, row, state(gc || bvs));
    // The limit is the real column count, since the tolerance column is missing while no phase has
    // names.
    for (int c = Cations; c <= std::min(Tolerance, kit::Grid_Columns(g)); ++c) kit::WGridStateCell(g, c, row, state(bvs));
    const int nc = bvs ? Count_Cell(row, Cations) : 0, na = bvs ? Count_Cell(row, Anions) : 0;
    // The grid is as wide as the phase with the most names needs. With three cation columns, a row
    // whose count is 1 gets only its first one open.
    for (int k = 1; k <= G().cations; ++k) kit::WGridStateCell(g, Cation_Column(k), row, state(bvs && k <= nc));
    for (int k = 1; k <= G().anions; ++k) kit::WGridStateCell(g, Anion_Column(k), row, state(bvs && k <= na));
}

// A geometric row as the grid shows it, for a rebuild under other column counts.
struct Geometry_Row {
    bool gc = false, bvs = false;
    float distance = -1, angle = -1, tolerance = -1;  // -1: an empty cell
    int cations = 0, anions = 0;
    std::vector<std::string> cation_names, anion_names;
};

// A blank cell gives -1, which Write_Geometry_Row turns back into an empty cell, so that empty and
// 0 stay distinct across a rebuild.
float Cell_Value(int grid, int column, int row)
{
    std::string text;
    kit::WGridGetCellString(grid, column, row, text);
    if (text.find_first_not_of(' ') == std::string::npos) return -1;
    float v = -1;
    Get_Value_Cell(grid, column, row, v, "(f8.4)");
    kit::Clear_Error();
    return v;
}

// Finds the name columns through G(), so it must run before a rebuild changes the counts there.
// Values under unticked boxes are not read and keep the defaults of Geometry_Row.
Geometry_Row Read_Geometry_Row(int r)
{
    const int g = res::Dis_Grid;
    Geometry_Row row;
    row.gc = Ticked(g, Gc, r), row.bvs = Ticked(g, Bvs, r);
    if (row.gc || row.bvs) row.distance = Cell_Value(g, Distance, r), row.angle = Cell_Value(g, Angle_Distance, r);
    if (!row.bvs) return row;
    row.cations = Count_Cell(r, Cations), row.anions = Count_Cell(r, Anions);
    if (row.cations + row.anions >= 1) row.tolerance = Cell_Value(g, Tolerance, r);
    const auto names = [&](int count, int (*column)(int), std::vector<std::string>& into) {
        for (int k = 1; k <= count; ++k) {
            std::string name;
            kit::WGridGetCellString(g, column(k), r, name);
            into.push_back(name);
        }
    };
    // Takes the names from all present columns, not just the row's own count, so names beyond a
    // lowered count survive while their columns do.
    names(G().cations, Cation_Column, row.cation_names);
    names(G().anions, Anion_Column, row.anion_names);
    return row;
}

// Works with the new layout, after G() and the grid's columns have been changed.
void Write_Geometry_Row(int r, const Geometry_Row& row)
{
    const int g = res::Dis_Grid;
    kit::WGridPutCellCheckBox(g, Gc, r, row.gc);
    kit::WGridPutCellCheckBox(g, Bvs, r, row.bvs);
    const auto value = [&](int column, float v, std::string_view format) {
        // The small negative bound lets 0 through as a real value, while the marker -1 clears the
        // cell.
        if (v > -0.0001f) kit::WGridPutCellReal(g, column, r, v, format);
        else kit::WGridClearCell(g, column, r);
    };
    if (row.gc || row.bvs) value(Distance, row.distance, "(f8.4)"), value(Angle_Distance, row.angle, "(f8.4)");
    if (row.bvs) {
        kit::WGridPutCellInteger(g, Cations, r, row.cations);
        kit::WGridPutCellInteger(g, Anions, r, row.anions);
        if (row.cations + row.anions >= 1 && kit::Grid_Columns(g) >= Tolerance) value(Tolerance, row.tolerance, "(f8.4)");
        // Bounded by both the new columns and the saved names: going from 4 columns to 2 drops the
        // last two names, and going from 2 to 4 leaves the new cells untouched.
        for (int k = 1; k <= std::min<int>(G().cations, static_cast<int>(row.cation_names.size())); ++k)
            kit::WGridPutCellString(g, Cation_Column(k), r, row.cation_names[static_cast<std::size_t>(k) - 1]);
        for (int k = 1; k <= std::min<int>(G().anions, static_cast<int>(row.anion_names.size())); ++k)
            kit::WGridPutCellString(g, Anion_Column(k), r, row.anion_names[static_cast<std::size_t>(k) - 1]);
    }
    // Comes last because the states are worked out from the ticks and counts just written.
    Geometry_Row_States(r);
}

void Fill_Phases()
{
    const en::Phase_Setup& p = Job().Phases;
    const int nph = Phases();
    kit::WDialogSelect(res::Sch_Page);
    Label_Rows(res::Sch_Grid, std::array<std::string_view, 2>{"SCHAKAL Format", "STRUPLO Format"});
    for (int ph = 1; ph <= nph; ++ph) {
        // Jvi feeds two pages: 1 and 2 are the rows here, and 11 is the tick of the overlapped
        // peaks page.
        kit::WGridPutCellCheckBox(res::Sch_Grid, ph, 1, p.Jvi(ph) == 1);
        kit::WGridPutCellCheckBox(res::Sch_Grid, ph, 2, p.Jvi(ph) == 2);
    }
    Lock_Columns(res::Sch_Grid, nph + 1, Phase_Columns, 2);
    kit::WDialogSelect(res::Int_Page);
    Label_Rows(res::Int_Grid, std::array<std::string_view, 1>{"Overlapped peaks"});
    for (int ph = 1; ph <= nph; ++ph) kit::WGridPutCellCheckBox(res::Int_Grid, ph, 1, p.Jvi(ph) == 11);
    Lock_Columns(res::Int_Grid, nph + 1, Phase_Columns, 1);
    if (!Any_Atoms()) return;
    int nc = 0, na = 0;
    // The phase with the most names sets how many name columns all rows share.
    for (int ph = 1; ph <= nph; ++ph) nc = std::max<int>(nc, p.N_Cations(ph)), na = std::max<int>(na, p.N_Anions(ph));
    kit::WDialogSelect(res::Dis_Page);
    Rebuild_Geometry_Grid(nc, na, nph);
    const int g = res::Dis_Grid;
    for (int ph = 1; ph <= nph; ++ph) {
        const bool word = p.Bvs_Word(ph) == "BVS";
        kit::WGridPutCellCheckBox(g, Gc, ph, p.Jdi(ph) == 3);
        // Both boxes can be ticked for one phase: Jdi 3 together with the word "BVS". Store_Phases
        // writes that same pair.
        kit::WGridPutCellCheckBox(g, Bvs, ph, p.Jdi(ph) == 4 || word);
        if (p.Jdi(ph) == 3 || p.Jdi(ph) == 4) {
            kit::WGridPutCellReal(g, Distance, ph, p.Max_Dist(ph), "(f8.4)");
            kit::WGridPutCellReal(g, Angle_Distance, ph, p.Max_Angle(ph), "(f8.4)");
        }
        if (word) {
            kit::WGridPutCellInteger(g, Cations, ph, p.N_Cations(ph));
            kit::WGridPutCellInteger(g, Anions, ph, p.N_Anions(ph));
            kit::WGridPutCellReal(g, Tolerance, ph, p.Bvs_Tolerance(ph), "(f8.3)");
            for (int k = 1; k <= std::clamp<int>(p.N_Cations(ph), 0, 16); ++k)
                kit::WGridPutCellString(g, Cation_Column(k), ph, p.Cation_Names(k, ph).trimmed());
            for (int k = 1; k <= std::clamp<int>(p.N_Anions(ph), 0, 16); ++k)
                kit::WGridPutCellString(g, Anion_Column(k), ph, p.Anion_Names(k, ph).trimmed());
        }
        Geometry_Row_States(ph);
    }
    kit::WDialogSelect(res::Atm_Page);
    Label_Rows(res::Atm_Grid, res::Atm_Rows);
    for (int ph = 1; ph <= nph; ++ph) {
        for (int r = 1; r <= 3; ++r)
            kit::WGridPutCellCheckBox(res::Atm_Grid, ph, r, p.Jdi(ph) == res::Atm_Values[static_cast<std::size_t>(r - 1)]);
        // Jdi also carries the atom page's choice, so a phase already using 3 or 4 for the
        // distance page has its column here locked.
        if (p.Jdi(ph) == 3 || p.Jdi(ph) == 4) Lock_Columns(res::Atm_Grid, ph, ph, 3);
    }
    Lock_Columns(res::Atm_Grid, nph + 1, Phase_Columns, 3);
}

// Looks at phases with the BVS box ticked only, since the counts of others are not stored.
// Output_Message calls it before storing anything, and Store_Phases repeats it before it writes.
bool Geometry_Counts_Fit()
{
    if (!Any_Atoms()) return true;
    kit::WDialogSelect(res::Dis_Page);
    for (int ph = 1; ph <= Phases(); ++ph)
        if (Ticked(res::Dis_Grid, Bvs, ph) &&
            (Count_Cell(ph, Cations) > res::Geometry_Names_Max || Count_Cell(ph, Anions) > res::Geometry_Names_Max)) {
            halvane::message_boxes::Error_Message("At most 16 cations and 16 anions can be named");
            return false;
        }
    return true;
}

bool Store_Phases()
{
    en::Phase_Setup& p = Job().Phases;
    const int nph = Phases();
    if (!Geometry_Counts_Fit()) return false;
    kit::WDialogSelect(res::Sch_Page);
    for (int ph = 1; ph <= nph; ++ph) {
        const int row = Single_Row(res::Sch_Grid, ph, 2);
        // The row number is the value itself: row 2 stores 2, and no single row stores 0.
        p.Jvi(ph) = row;
    }
    kit::WDialogSelect(res::Int_Page);
    // Follows the Sch page because it overrides that choice with 11; a phase whose Jbt is not 2
    // keeps the value from above.
    for (int ph = 1; ph <= nph; ++ph)
        if (p.Jbt(ph) == 2 && Ticked(res::Int_Grid, ph, 1)) p.Jvi(ph) = 11;
    if (Any_Atoms()) {
        kit::WDialogSelect(res::Dis_Page);
        const int g = res::Dis_Grid;
        for (int ph = 1; ph <= nph; ++ph) {
            p.Bvs_Word(ph) = "";
            const bool gc = Ticked(g, Gc, ph), bvs = Ticked(g, Bvs, ph);
            // Jdi can hold one value, so the first box wins with 3 when both are ticked; the word
            // "BVS" then records the second box.
            p.Jdi(ph) = gc ? 3 : bvs ? 4 : 0;
            if (bvs) p.Bvs_Word(ph) = "BVS";
            if (gc || bvs) {
                Get_Value_Cell(g, Distance, ph, p.Max_Dist(ph), "(f8.4)");
                Get_Value_Cell(g, Angle_Distance, ph, p.Max_Angle(ph), "(f8.4)");
                kit::Clear_Error();
                // Negative entries are stored as 0.
                p.Max_Dist(ph) = std::max(p.Max_Dist(ph), 0.0f);
                p.Max_Angle(ph) = std::max(p.Max_Angle(ph), 0.0f);
            }
            // Without the BVS box the phase's counts, tolerance and names stay in the job as they
            // were.
            if (!bvs) continue;
            p.N_Cations(ph) = std::max(Count_Cell(ph, Cations), 0);
            p.N_Anions(ph) = std::max(Count_Cell(ph, Anions), 0);
            Get_Value_Cell(g, Tolerance, ph, p.Bvs_Tolerance(ph), "(f8.3)");
            kit::Clear_Error();
            p.Bvs_Tolerance(ph) = std::max(p.Bvs_Tolerance(ph), 0.0f);
            // A name the grid has no column for (a count typed past the columns) stays blank.
            for (int k = 1; k <= p.N_Cations(ph); ++k) {
                std::string name;
                if (k <= G().cations) kit::WGridGetCellString(g, Cation_Column(k), ph, name, 4);
                p.Cation_Names(k, ph) = name;
            }
            for (int k = 1; k <= p.N_Anions(ph); ++k) {
                std::string name;
                if (k <= G().anions) kit::WGridGetCellString(g, Anion_Column(k), ph, name, 4);
                p.Anion_Names(k, ph) = name;
            }
        }
        kit::WDialogSelect(res::Atm_Page);
        for (int ph = 1; ph <= nph; ++ph)
            if (const int row = Single_Row(res::Atm_Grid, ph, 3); row > 0)
                p.Jdi(ph) = res::Atm_Values[static_cast<std::size_t>(row - 1)];
    }
    // Runs after both pages have settled Jvi and Jdi, because a non-zero value in either sets
    // More.
    for (int ph = 1; ph <= nph; ++ph)
        if (p.Jvi(ph) != 0 || p.Jdi(ph) != 0) p.More(ph) = 1;
    return true;
}

void React_Phases(const kit::Message& m)
{
    const int grid = m.value1;
    if (grid == res::Sch_Grid || grid == res::Atm_Grid) {
        kit::WDialogSelect(grid == res::Sch_Grid ? res::Sch_Page : res::Atm_Page);
        Exclusive_Click(grid, m, grid == res::Sch_Grid ? 2 : 3);
        return;
    }
    if (grid != res::Dis_Grid || m.row < 1 || m.row > Phases()) return;
    kit::WDialogSelect(res::Dis_Page);
    if (m.column == Gc || m.column == Bvs) {
        Geometry_Row_States(m.row);
    } else if (m.column == Cations || m.column == Anions) {
        // The width follows the largest count over all phases, so lowering one count removes
        // columns only if no other phase needs them. A count beyond the maximum stays in its cell,
        // gets no further columns, and is refused by Geometry_Counts_Fit on storing.
        int most = 0;
        for (int ph = 1; ph <= Phases(); ++ph) most = std::max(most, Count_Cell(ph, m.column));
        most = std::min(most, res::Geometry_Names_Max);
        // Any mode not beginning with "ini" makes the rebuild save the rows and write them back;
        // otherwise typed entries would not be restored.
        if (m.column == Cations) Rebuild_Geometry_Grid(most, G().anions, Phases(), "modify");
        else Rebuild_Geometry_Grid(G().cations, most, Phases(), "modify");
    }
}

// Uses the same Jbt test as Store_Phases, so the overlapped peaks tab is open only if some phase
// could store its tick.
bool Any_Kind_Two()
{
    for (int ph = 1; ph <= Phases(); ++ph)
        if (Job().Phases.Jbt(ph) == 2) return true;
    return false;
}

// The summary box, the CIF box and the Sav page all end up in Rpa as 1, -1 and 2, so the Sav tab
// is open only while both boxes are clear.
void Sav_State()
{
    kit::WDialogSelect(res::Dialog_Output);
    bool summary = false, cif = false;
    kit::WDialogGetCheckBox(res::Output_Summary, summary);
    kit::WDialogGetCheckBox(res::Output_Cif, cif);
    Enable_Tab_If(res::Patterns_Page, res::Pattern_Output_Tabs, res::Sav_Page, !summary && !cif);
    kit::WDialogSelect(res::Dialog_Output);
}

// A title shorter than four characters compares as different, so no length check is needed.
bool Starts_With_Comm(const en::Job_Flags& f) { return f.Title.value.compare(0, 4, "COMM") == 0; }

}  // namespace

void Rebuild_Geometry_Grid(int ncat, int nan, int nrows, std::optional<std::string_view> mode)
{
    const bool initial = mode.value_or("ini").substr(0, 3) == "ini";
    const int g = res::Dis_Grid;
    std::vector<Geometry_Row> rows;
    // The rows must be read while G() and the grid still have the old layout. An initial build
    // saves nothing and leaves the filling to the caller.
    if (!initial)
        for (int r = 1; r <= std::min(nrows, kit::Grid_Rows(g)); ++r) rows.push_back(Read_Geometry_Row(r));
    G().cations = std::clamp(ncat, 0, res::Geometry_Names_Max);
    G().anions = std::clamp(nan, 0, res::Geometry_Names_Max);
    // The six columns up to the counts without names; else the seven, then a column a name.
    const std::span<const kit::Column_Template> all = res::Geometry_Columns;
    std::vector<kit::Column_Template> columns(all.begin(), all.begin() + (G().cations + G().anions == 0 ? 6 : 7));
    // Each name column is a copy of one template, the first cation's or the first anion's. Two
    // cations and one anion give 7 + 2 + 1 = 10 columns.
    columns.insert(columns.end(), static_cast<std::size_t>(G().cations), all[static_cast<std::size_t>(res::Geometry_Fixed_Columns)]);
    columns.insert(columns.end(), static_cast<std::size_t>(G().anions),
                   all[static_cast<std::size_t>(res::Geometry_Fixed_Columns + res::Geometry_Names_Max)]);
    kit::WGridColumns(g, columns);
    // At least three rows are shown: with one phase, rows 2 and 3 get a blank label and are
    // locked.
    const int shown = std::max(nrows, 3);
    kit::WGridRows(g, shown);
    for (int r = nrows + 1; r <= shown; ++r) {
        kit::WGridLabelRow(g, r, " ");
        for (int c = 1; c <= kit::Grid_Columns(g); ++c) kit::WGridStateCell(g, c, r, kit::Field_Read_Only);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) Write_Geometry_Row(static_cast<int>(i) + 1, rows[i]);
}

// Mode 'F' fills, 'S' stores and 'M' reacts to the change passed in, in either letter case; other
// modes do nothing. The result is true in all cases, as this page refuses no input.
bool Output_General_Page(char mode, const kit::Message* changed)
{
    switch (Mode(mode)) {
        case 'F': Fill_General(); break;
        case 'S': Store_General(); break;
        case 'M':
            if (changed) React_General(*changed);
            break;
        default: break;
    }
    return true;
}

// Same modes as the general page, but storing can return false when a range cell is not accepted.
bool Output_Patterns_Page(char mode, const kit::Message* changed)
{
    switch (Mode(mode)) {
        case 'F': Fill_Patterns(); break;
        case 'S': return Store_Patterns();
        case 'M':
            if (changed) React_Patterns(*changed);
            break;
        default: break;
    }
    return true;
}

// Same modes again; storing returns false when a phase has too many names.
bool Output_Phases_Page(char mode, const kit::Message* changed)
{
    switch (Mode(mode)) {
        case 'F': Fill_Phases(); break;
        case 'S': return Store_Phases();
        case 'M':
            if (changed) React_Phases(*changed);
            break;
        default: break;
    }
    return true;
}

void Show_Output_Dialog()
{
    const en::Job_Model& job = Job();
    kit::Register_Dialogs(res::Output_Dialogs);
    kit::WDialogLoad(res::Dialog_Output);
    kit::WDialogSelect(res::Dialog_Output);
    const std::vector<std::string> update = {"Overwrite PCR File", "Create CODFIL.NEW"};
    kit::WDialogPutMenu(res::Output_Pcr_Update, update, job.Flags.Pcr == 1 ? 1 : 2);
    // With two or more patterns the box is disabled, and Output_Message relies on that state to
    // store false instead of reading it.
    if (job.Flags.N_Patterns >= 2) kit::WDialogFieldState(res::Output_Single_Pattern, kit::Field_Disabled);
    // The layout the file is written in: the writer keeps the flag only under a COMM title.
    else kit::WDialogPutCheckBox(res::Output_Single_Pattern, job.Flags.Single_Pattern_Layout && Starts_With_Comm(job.Flags));
    kit::WDialogPutCheckBox(res::Output_Cif, job.Flags.Rpa < 0);
    kit::WDialogPutCheckBox(res::Output_Summary, job.Flags.Rpa == 1);
    kit::WDialogPutCheckBox(res::Output_Symmetry, job.Flags.Sym >= 1);
    Output_General_Page('F');
    Output_Patterns_Page('F');
    // The tab is closed after the page is filled, as the summary and CIF choices exclude it.
    if (std::abs(job.Flags.Rpa) == 1) Enable_Tab_If(res::Patterns_Page, res::Pattern_Output_Tabs, res::Sav_Page, false);
    Output_Phases_Page('F');
    if (!Any_Atoms())
        for (int page : {res::Dis_Page, res::Atm_Page}) Enable_Tab_If(res::Phases_Page, res::Phase_Output_Tabs, page, false);
    if (!Any_Kind_Two()) Enable_Tab_If(res::Phases_Page, res::Phase_Output_Tabs, res::Int_Page, false);
    kit::WDialogSelect(res::Dialog_Output);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    // Change messages are switched on last, after the boxes and grids have been filled by the code
    // above.
    kit::WMessageEnable(kit::Field_Changed, true);
}

// Returns true only once button 1 has stored the whole dialog; changes, help and refused input
// return false.
bool Output_Message(int kind, const kit::Message& m)
{
    en::Job_Flags& f = Job().Flags;
    if (kind == kit::Field_Changed && (m.value2 == m.value1 || m.value2 == 0)) {
        if (m.value1 == res::Output_Summary || m.value1 == res::Output_Cif) {
            kit::WDialogSelect(res::Dialog_Output);
            bool on = false;
            kit::WDialogGetCheckBox(m.value1, on);
            // Ticking one of the two boxes clears the other, because Rpa can hold just one of
            // their values.
            if (on) kit::WDialogPutCheckBox(m.value1 == res::Output_Summary ? res::Output_Cif : res::Output_Summary, false);
            Sav_State();
        } else if (Same_Cell(kind, m)) {
            if (m.value1 == res::Out_Grid || m.value1 == res::Sim_Grid) Output_General_Page('M', &m);
            else if ((m.value1 >= res::Bac_Grid && m.value1 <= res::Sub_Grid) || m.value1 == res::Sav_Grid ||
                     m.value1 == res::Plot_Grid)
                Output_Patterns_Page('M', &m);
            else if (m.value1 == res::Int_Grid || (m.value1 >= res::Atm_Grid && m.value1 <= res::Dis_Grid))
                Output_Phases_Page('M', &m);
        }
        return false;
    }
    if (kind != kit::Push_Button || m.win != res::Dialog_Output) return false;
    if (m.value1 == res::Output_Help) {
        Open_Manual("dialog_output.htm");
        int page = 0;
        kit::WDialogGetTab(res::Output_Tabs, page);
        if (page == res::General_Page) Open_Manual("dialog_outputgeneral.htm");
        if (page == res::Patterns_Page) Open_Manual("dialog_outputpattern.htm");
        if (page == res::Phases_Page) Open_Manual("dialog_outputphase.htm");
        return false;
    }
    if (m.value1 != 1) return false;
    // The refusals come before anything is stored.
    if (!Geometry_Counts_Fit()) return false;
    // Rpa is zeroed so that an unticked choice does not linger, and kept aside to be put back if
    // the pattern page refuses its input.
    const en::Integer rpa = f.Rpa;
    f.Rpa = 0;
    Output_General_Page('S');
    if (!Output_Patterns_Page('S')) {
        f.Rpa = rpa;
        return false;
    }
    // The result can be ignored, since its one refusal, the name counts, was ruled out above.
    Output_Phases_Page('S');
    kit::WDialogSelect(res::Dialog_Output);
    int update = 0;
    kit::WDialogGetMenu(res::Output_Pcr_Update, update);
    f.Pcr = update == 2 ? 2 : 1;
    bool single = false;
    if (kit::Field_State(res::Output_Single_Pattern) != kit::Field_Disabled)
        kit::WDialogGetCheckBox(res::Output_Single_Pattern, single);
    f.Single_Pattern_Layout = single;
    const std::string title(f.Title.value);
    // The title carries the layout flag: "Sample A" becomes "COMM Sample A", and dropping five
    // characters brings it back. A title of just "COMM" is cut at its own length and becomes
    // empty.
    if (single && !Starts_With_Comm(f)) f.Title = "COMM " + title;
    if (!single && Starts_With_Comm(f)) f.Title = title.substr(std::min<std::size_t>(5, title.size()));
    bool summary = false, cif = false, sym = false;
    kit::WDialogGetCheckBox(res::Output_Summary, summary);
    kit::WDialogGetCheckBox(res::Output_Cif, cif);
    kit::WDialogGetCheckBox(res::Output_Symmetry, sym);
    // Set after the pattern page's store, so either box replaces a 2 from the Sav page; with
    // neither ticked, Rpa stays at 2 or 0.
    if (summary) f.Rpa = 1;
    if (cif) f.Rpa = -1;
    f.Sym = sym ? 1 : 0;
    return true;
}

void Serve_Output_Dialog() { Serve_Page(res::Dialog_Output, Output_Message); }

void Output_Dialog()
{
    Show_Output_Dialog();
    Serve_Output_Dialog();
}

}  // namespace bremtok::editor
