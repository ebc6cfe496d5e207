/*
 * Fills the pages that edit one phase's profile, intensities, further parameters and propagation
 * vectors, and writes them back on OK. Phase_Button picks the page; its Show step copies the
 * shared Job() into grids, and its Serve step answers messages until the store succeeds or the
 * page is left. Phase parameters sit in two parallel arrays, values and codewords, addressed by
 * phase, slot and pattern, and most grids show them as column pairs. The profile and intensities
 * pages read straight into the job group by group, while further parameters and vectors wait in
 * local arrays until all have been read.
 */
#include "editor/dialogs/phase_pattern_pages.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/code_cells.h"
#include "editor/dialogs/microstructure_pages.h"
#include "editor/dialogs/page_loop.h"
#include "halvane/base/format.h"
#include "halvane/fitting/message_boxes.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/phase_pattern_dialogs.h"

namespace bremtok::editor {

namespace res = resources::lodsen;
using engine::Job;

namespace {

// The number written with format into a field of width characters, blank-padded.
std::string Number_Field(int n, std::string_view format, std::size_t width)
{
    std::string s = halvane::io::Format(format, {n});
    // The number is left-aligned as formatted and padded on the right; resize would also cut a
    // longer text to width. Phase 3 with "(i2)" and width 4 gives " 3" and then two blanks.
    s.resize(width, ' ');
    return s;
}

}  // namespace

std::string Phase_Title(std::string_view text, int f) { return std::string(text) + "Phase " + Number_Field(f, "(i2)", 4); }

std::string Phase_Pattern_Title(std::string_view text, int f, int k, std::string_view gap)
{
    // The gap goes between the padded phase field and the word Pattern, so callers set the
    // spacing. Phase 2, pattern 1 and a gap of one blank end in "Phase  2   Pattern 1 ".
    return Phase_Title(text, f) + std::string(gap) + "Pattern " + Number_Field(k, "(i1)", 2);
}

bool Group_Read(std::string_view message)
{
    // One check stands for all the reads since the last Clear_Error, so a caller must clear before
    // each group or it would report an earlier group's error under this group's message.
    if (kit::Info_Error() == kit::Err_None) return true;
    kit::Clear_Error();
    halvane::message_boxes::Error_Message(message);
    return false;
}

// Returns a reference into the job itself: handing it to Get_Pair stores the box directly, while
// Put_Pair takes a copy. The codeword for the same f, s, k comes from Phase_Code.
Real& Phase_Value(int f, int s, int k) { return Job().Phase_Params.Phase_Par(f, s, k); }
Real& Phase_Code(int f, int s, int k) { return Job().Phase_Params.Phase_Par_Code(f, s, k); }

void Put_Pair(int grid, int pair, int row, Real value, Real code, const Code_Counts& counts, std::string_view format)
{
    // Pair p takes columns 2p - 1 (value) and 2p (code), so pair 3 is columns 5 and 6. The
    // codeword is not shown as a number here but as the status that Code_Status derives from it
    // and the counts.
    Put_Code_Cell(grid, 2 * pair - 1, row, value, Code_Status(code, counts), format);
}

void Get_Pair(int grid, int pair, int row, Real& value, Real& code, std::string_view format)
{
    // Mirrors Put_Pair's column rule. The format should be the one the cell was filled with, so
    // that box and stored value are compared or read on the same terms.
    Get_Value_Cell(grid, 2 * pair - 1, row, value, format);
    Get_Code_Cell(grid, 2 * pair, row, code);
}

void Redraw_Pairs(int grid, int pairs, std::string_view status, std::string_view format)
{
    // Works on row 1 alone, which suits the one-row grids of the profile and intensities pages. It
    // gets grid cells and no slots, so the job's codewords wait for OK.
    for (int p = 1; p <= pairs; ++p) Redraw_Code_Cells(grid, {2 * p - 1}, 1, 1, status, format);
}

void Label_Rows(int grid, int n, std::string_view text)
{
    // The row count is set before the labels because rows 1 to n must exist to be labelled.
    kit::WGridRows(grid, n);
    for (int r = 1; r <= n; ++r) kit::WGridLabelRow(grid, r, std::string(text) + halvane::io::Format("(i3)", {r}));
}

// ---- Profile parameters

namespace {

constexpr std::string_view Factors_Format = "(g12.5)";
constexpr std::string_view Length_Format = "(f11.6)";
constexpr std::string_view Angle_Format = "(f11.3)";
constexpr std::string_view Profile_Format = "(f12.6)";
constexpr std::string_view Profile_Redraw_Format = "(f10.3)";

// Energy-dispersive patterns take the constant-wavelength layout: the writer writes theirs so.
struct Profile_Layout {
    // True for Uni equal to 1 alone; other values follow the constant-wavelength branch.
    bool tof = false;
    int npr = 0;
    std::size_t shape = 0;      // into Shape_Layouts
    std::size_t fwhm_page = 0;       // into Fwhm_Pages
    std::size_t asymmetry_page = 0;  // into Asymmetry_Pages
    const res::Pair_Headings* asymmetry = &res::Asymmetry_Headings;
    // Null unless the pattern is time-of-flight with npr 10, the one case where the second
    // asymmetry grid is headed and filled.
    const res::Pair_Headings* asymmetry_2 = nullptr;  // the resource's
    int nor = 0;
};

// Derives from Uni, Npr and Nor which page variants, headings and slots apply. Show_Profile_Page
// and Serve_Profile_Page each call it, so these three must not change between the two steps or
// boxes would be read into other slots than they were filled from.
Profile_Layout Profile_Layout_Of(int f, int k)
{
    const engine::Job_Model& job = Job();
    Profile_Layout l;
    l.tof = job.Patterns.Uni(k) == 1;
    l.npr = job.Phases.Npr(f, k);
    l.nor = job.Patterns.Nor(k);
    if (l.tof) {
        // Time-of-flight has one fixed shape layout, entry 9, which lies past the entries 0 to 8
        // searched below; hence the early return.
        l.shape = 9;
        l.fwhm_page = res::Fwhm_Tof_Layout;
        l.asymmetry_page = 1;
        l.asymmetry = l.npr == 13 ? &res::Decay_Kappa_Headings : &res::Decay_Headings;
        if (l.npr == 10) l.asymmetry_2 = &res::Thermal_Decay_Headings;
        return l;
    }
    // Finds the entry whose npr range holds this npr. If ranges overlapped the last match would
    // win, and an npr in none of them keeps entry 0.
    for (std::size_t i = 0; i < 9; ++i)
        if (l.npr >= res::Shape_Layouts[i].npr_low && l.npr <= res::Shape_Layouts[i].npr_high) l.shape = i;
    l.fwhm_page = l.npr == 11 ? res::Fwhm_Split_Layout : 0;
    return l;
}

// The pairs of page 143 with their slots, as filled and as read.
template <typename Visit>
void Walk_Fwhm(const Profile_Layout& l, Visit&& visit)
{
    // Show and Store both pass through this walk, so a slot is always read from the pair it was
    // drawn in. Pairs 1 to 3 are slots 3 to 5, and pair 4 is slot 34; add a parameter here rather
    // than in either caller.
    for (int i = 1; i <= 3; ++i) visit(res::Fwhm_Grid, i, 2 + i);
    visit(res::Fwhm_Grid, 4, 34);
    if (l.tof) {
        // Pairs 5 to 9 map to slots 46 to 50.
        for (int i = 5; i <= 9; ++i) visit(res::Fwhm_Grid, i, 41 + i);
        visit(res::Shape_Grid, 1, 17);
        if (l.npr == 4 || l.npr >= 8) visit(res::Shape_Grid, 2, 41), visit(res::Shape_Grid, 3, 42);
        return;
    }
    // The split layout has more width pairs: 5 to 7 are slots 46 to 48, and 8 and 9 are slots 41
    // and 42. Its shape list below therefore takes 49 and 50 where other shapes use 41 and 42.
    if (l.npr == 11) {
        for (int i = 5; i <= 7; ++i) visit(res::Fwhm_Grid, i, 41 + i);
        visit(res::Fwhm_Grid, 8, 41);
        visit(res::Fwhm_Grid, 9, 42);
    }
    std::vector<int> shape;
    // The order in each list is the order of the pairs in the shape grid, so it has to agree with
    // the headings of the matching Shape_Layouts entry. Shapes 7 and 12 leave out slots 41 and 42,
    // which Walk_Asymmetry puts in Sl_Dl_Grid. An npr not listed visits no shape pair.
    switch (l.npr) {
        case 4: shape = {17, 15, 16, 41}; break;
        case 5: case 12: shape = {17, 15}; break;
        case 6: shape = {17, 15, 16}; break;
        case 7: shape = {15, 16, 51}; break;
        case 8: case 9: case 10: shape = {41, 42}; break;
        case 11: shape = {17, 15, 49, 50}; break;
        default: break;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) visit(res::Shape_Grid, static_cast<int>(i) + 1, shape[i]);
}

template <typename Visit>
void Walk_Asymmetry(const Profile_Layout& l, Visit&& visit)
{
    // The counterpart of Walk_Fwhm for the asymmetry page: the first grid always holds these four
    // slots, and the second, for time-of-flight with npr 10, holds slots 60 to 63.
    const int slots[] = {14, 35, 36, 37};
    for (int i = 1; i <= 4; ++i) visit(res::Asymmetry_Grid, i, slots[i - 1]);
    if (l.tof && l.npr == 10)
        for (int i = 1; i <= 4; ++i) visit(res::Asymmetry_Grid_2, i, 59 + i);
    if (l.npr == 7 || l.npr == 12) visit(res::Sl_Dl_Grid, 1, 41), visit(res::Sl_Dl_Grid, 2, 42);
}

// With nor 2 or 3 the page edits up to five axes, each with its own values and codes; otherwise it
// edits the single direction kept in Pr1 to Pr3.
bool Multi_Axial(const Profile_Layout& l) { return l.nor == 2 || l.nor == 3; }

// Rows 1..n of the axes grid editable but the last Fraction box, the rows after read-only.
void Set_Axes_Rows(int n)
{
    // Every cell is set again on each call, so a box closed earlier reopens. Going from 2 axes to
    // 3 frees column 7 of row 2, and the line below then closes column 7 of row 3.
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 7; ++c) kit::WGridStateCell(res::Axes_Grid, c, r, r <= n ? kit::Field_Enabled : kit::Field_Read_Only);
    // Column 7 holds the code of the value in column 6, so it is the last axis's code that cannot
    // be edited. With n = 0 there is no last row.
    if (n >= 1 && n <= 5) kit::WGridStateCell(res::Axes_Grid, 7, n, kit::Field_Read_Only);
}

// Number of value and code pairs that Refine All and Fix All must cover in a grid. The width
// grid's number follows its layout, half its column count, so 18 columns would give 9 pairs; the
// default of 2 serves Sl_Dl_Grid and Orientation_Grid.
int Grid_Pairs(int grid, const Profile_Layout& l)
{
    switch (grid) {
        case res::Fwhm_Grid: return static_cast<int>(res::Fwhm_Pages[l.fwhm_page].fields[1].columns.size()) / 2;
        case res::Shape_Grid: case res::Asymmetry_Grid: case res::Asymmetry_Grid_2: return 4;
        case res::Second_Grid: return 3;
        default: return 2;
    }
}

}  // namespace

void Show_Profile_Page(int f, int k)
{
    engine::Job_Model& job = Job();
    const Profile_Layout l = Profile_Layout_Of(f, k);
    // The variants of the tab pages that fit this pattern are registered before Load_Page, which
    // loads the dialog that holds them.
    kit::Register_Dialogs({&res::Fwhm_Pages[l.fwhm_page], 1});
    kit::Register_Dialogs({&res::Asymmetry_Pages[l.asymmetry_page], 1});
    kit::Register_Dialogs({&res::Phase_Pattern_Dialogs[3], 1});
    Load_Page(res::Profile_Template, Phase_Pattern_Title("Profile Parameters: ", f, k, " "));
    // Counted once for the whole page: filling the grids changes no codeword, so the counts stay
    // valid for each Put below.
    const Code_Counts counts = Count_Code_Numbers();
    kit::WGridRows(res::Factors_Grid, 1);
    kit::WGridRows(res::Profile_Cell_Grid, 1);
    for (int s = 1; s <= 2; ++s) Put_Pair(res::Factors_Grid, s, 1, Phase_Value(f, s, k), Phase_Code(f, s, k), counts, Factors_Format);
    // The cell values come from Cell_Pattern but their codewords from the general array, slots 6
    // to 11: c = 1 is slot 6 and c = 6 is slot 11. Columns of lengths and angles differ in format.
    for (int c = 1; c <= 6; ++c)
        Put_Pair(res::Profile_Cell_Grid, c, 1, job.Phase_Params.Cell_Pattern(c, f, k), Phase_Code(f, 5 + c, k), counts,
                 c <= 3 ? Length_Format : Angle_Format);

    // Grid and field calls act on the selected dialog, so each tab page is selected before it is
    // filled.
    kit::WDialogSelect(res::Page_Fwhm);
    for (int g : {res::Fwhm_Grid, res::Shape_Grid, res::Second_Grid}) kit::WGridRows(g, 1);
    // The shape grid is shared by the layouts, so its headings are rewritten for the one in use.
    const auto& shape = res::Shape_Layouts[l.shape].columns;
    for (std::size_t c = 0; c < shape.size(); ++c) kit::WGridHeading(res::Shape_Grid, static_cast<int>(c) + 1, shape[c].heading);
    // Columns from first_read_only up to 8, the grid's four pairs, are closed because this shape
    // has no parameter for them; a value of 0 closes none.
    if (const int first = res::Shape_Layouts[l.shape].first_read_only; first > 0)
        for (int c = first; c <= 8; ++c) kit::WGridStateCell(res::Shape_Grid, c, 1, kit::Field_Read_Only);
    Walk_Fwhm(l, [&](int grid, int pair, int s) { Put_Pair(grid, pair, 1, Phase_Value(f, s, k), Phase_Code(f, s, k), counts, Profile_Format); });
    if (l.tof) {
        // The disabled check box also serves as a signal: Store_Profile tests its state and leaves
        // Ratio_Negative and slots 43 to 45 alone.
        kit::WDialogFieldState(res::Second_Wavelength, kit::Field_Disabled);
        kit::WDialogFieldState(res::Second_Grid, kit::Field_Disabled);
    } else {
        // Drawn also while unticked, so that ticking the box and OK store what the pairs show.
        for (int i = 1; i <= 3; ++i) Put_Pair(res::Second_Grid, i, 1, Phase_Value(f, 42 + i, k), Phase_Code(f, 42 + i, k), counts, Profile_Format);
        const bool second = job.Patterns.Ratio_Negative(k) == 1;
        kit::WDialogPutCheckBox(res::Second_Wavelength, second);
        if (!second) kit::WDialogFieldState(res::Second_Grid, kit::Field_Disabled);
    }

    kit::WDialogSelect(res::Page_Asymmetry);
    for (int g : {res::Asymmetry_Grid, res::Sl_Dl_Grid, res::Asymmetry_Grid_2}) kit::WGridRows(g, 1);
    Head_Pairs(res::Asymmetry_Grid, *l.asymmetry);
    if (l.asymmetry_2) Head_Pairs(res::Asymmetry_Grid_2, *l.asymmetry_2);
    // Grids that Walk_Asymmetry will not visit are disabled, which also keeps Refine All and Fix
    // All off them.
    if (!(l.tof && l.npr == 10)) kit::WDialogFieldState(res::Asymmetry_Grid_2, kit::Field_Disabled);
    if (l.npr != 7 && l.npr != 12) kit::WDialogFieldState(res::Sl_Dl_Grid, kit::Field_Disabled);
    Walk_Asymmetry(l, [&](int grid, int pair, int s) { Put_Pair(grid, pair, 1, Phase_Value(f, s, k), Phase_Code(f, s, k), counts, Profile_Format); });

    kit::WDialogSelect(res::Page_Orientation);
    kit::WGridRows(res::Orientation_Grid, 1);
    kit::WGridRows(res::Axes_Grid, 5);
    kit::WDialogRangeInteger(res::Orientation_Axes, 0, 5);
    auto& pp = job.Phase_Params;
    if (Multi_Axial(l)) {
        // The axes grid has five rows, so a stored count outside 0 to 5 is brought into range
        // before it drives the loop.
        const int naxes = std::clamp<int>(pp.PO_Naxes(f, k), 0, 5);
        kit::WDialogPutInteger(res::Orientation_Axes, naxes);
        // The number of steps is used with nor 3 alone, and Store_Profile reads it back under the
        // same condition.
        if (l.nor == 2) kit::WDialogFieldState(res::Orientation_Steps, kit::Field_Disabled);
        else kit::WDialogPutInteger(res::Orientation_Steps, pp.PO_Int_Steps(f, k));
        for (int r = 1; r <= naxes; ++r) {
            for (int c = 1; c <= 3; ++c) kit::WGridPutCellReal(res::Axes_Grid, c, r, pp.PO_Direction(c, r, f, k), Profile_Format);
            // Axis r owns two slots, 83 + 2r and 84 + 2r: 85 and 86 for the first axis, 93 and 94
            // for the fifth. They take columns 4 and 6, with their codes in 5 and 7, after the
            // three direction components.
            Put_Code_Cell(res::Axes_Grid, 4, r, Phase_Value(f, 83 + 2 * r, k), Code_Status(Phase_Code(f, 83 + 2 * r, k), counts), Profile_Format);
            Put_Code_Cell(res::Axes_Grid, 6, r, Phase_Value(f, 84 + 2 * r, k), Code_Status(Phase_Code(f, 84 + 2 * r, k), counts), Profile_Format);
        }
        // Called after the filling, since it sets the state of all five rows, including those left
        // empty.
        Set_Axes_Rows(naxes);
    } else {
        kit::WDialogPutInteger(res::Orientation_Axes, 1);
        kit::WDialogFieldState(res::Orientation_Axes, kit::Field_Disabled);
        kit::WDialogFieldState(res::Orientation_Steps, kit::Field_Disabled);
        const Real pr[] = {job.Phases.Pr1(f, k), job.Phases.Pr2(f, k), job.Phases.Pr3(f, k)};
        for (int c = 1; c <= 3; ++c) kit::WGridPutCellReal(res::Axes_Grid, c, 1, pr[c - 1], Profile_Format);
        Set_Axes_Rows(1);
        // Set_Axes_Rows has just opened row 1, so columns 4 to 7, which a single direction does
        // not use, are closed again after it.
        for (int c = 4; c <= 7; ++c) kit::WGridStateCell(res::Axes_Grid, c, 1, kit::Field_Read_Only);
    }
    for (int s = 1; s <= 2; ++s) Put_Pair(res::Orientation_Grid, s, 1, Phase_Value(f, 11 + s, k), Phase_Code(f, 11 + s, k), counts, Profile_Format);

    // The last tab page is still selected here; the outer dialog has to be selected again because
    // WDialogShow shows the selected one.
    kit::WDialogSelect(res::Dialog_Profile);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

namespace {

// OK: the five groups in order, each stored when it reads; a group that does not stops the OK.
bool Store_Profile(int f, int k, const Profile_Layout& l)
{
    // If a later group fails, the groups before it are already in the job and stay there; the page
    // remains open for another OK.
    engine::Job_Model& job = Job();
    auto& pp = job.Phase_Params;
    kit::WDialogSelect(res::Dialog_Profile);
    kit::Clear_Error();
    for (int s = 1; s <= 2; ++s) Get_Pair(res::Factors_Grid, s, 1, Phase_Value(f, s, k), Phase_Code(f, s, k), Factors_Format);
    if (!Group_Read("Undefine Scale or Overall Displacement parameters")) return false;
    kit::Clear_Error();
    for (int c = 1; c <= 6; ++c)
        Get_Pair(res::Profile_Cell_Grid, c, 1, pp.Cell_Pattern(c, f, k), Phase_Code(f, 5 + c, k), c <= 3 ? Length_Format : Angle_Format);
    if (!Group_Read("Undefine Cell parameters")) return false;

    kit::WDialogSelect(res::Page_Fwhm);
    kit::Clear_Error();
    Walk_Fwhm(l, [&](int grid, int pair, int s) { Get_Pair(grid, pair, 1, Phase_Value(f, s, k), Phase_Code(f, s, k), Profile_Format); });
    // Skipped for time-of-flight, where Show_Profile_Page disabled the box.
    if (kit::Field_State(res::Second_Wavelength) != kit::Field_Disabled) {
        bool second = false;
        kit::WDialogGetCheckBox(res::Second_Wavelength, second);
        job.Patterns.Ratio_Negative(k) = second ? 1 : 0;
        // When the box is unticked the three pairs are not read, so the job keeps its values and
        // codes for slots 43 to 45.
        if (second)
            for (int i = 1; i <= 3; ++i) Get_Pair(res::Second_Grid, i, 1, Phase_Value(f, 42 + i, k), Phase_Code(f, 42 + i, k), Profile_Format);
    }
    if (!Group_Read("Some fields are undefined (1)")) return false;

    kit::WDialogSelect(res::Page_Asymmetry);
    kit::Clear_Error();
    Walk_Asymmetry(l, [&](int grid, int pair, int s) { Get_Pair(grid, pair, 1, Phase_Value(f, s, k), Phase_Code(f, s, k), Profile_Format); });
    if (!Group_Read("Some fields are undefined (2)")) return false;

    kit::WDialogSelect(res::Page_Orientation);
    kit::Clear_Error();
    auto direction = [&](int r) {
        for (int c = 1; c <= 3; ++c) Get_Value_Cell(res::Axes_Grid, c, r, pp.PO_Direction(c, r, f, k), Profile_Format);
    };
    if (Multi_Axial(l)) {
        int naxes = 0;
        kit::WDialogGetInteger(res::Orientation_Axes, naxes);
        // The count is stored first because it bounds the rows read next. Rows beyond it are not
        // touched, so the job keeps the old directions and slots of dropped axes.
        pp.PO_Naxes(f, k) = std::clamp(naxes, 0, 5);
        if (l.nor == 3) kit::WDialogGetInteger(res::Orientation_Steps, pp.PO_Int_Steps(f, k));
        for (int r = 1; r <= pp.PO_Naxes(f, k); ++r) {
            direction(r);
            Get_Value_Cell(res::Axes_Grid, 4, r, Phase_Value(f, 83 + 2 * r, k), Profile_Format);
            Get_Code_Cell(res::Axes_Grid, 5, r, Phase_Code(f, 83 + 2 * r, k));
            Get_Value_Cell(res::Axes_Grid, 6, r, Phase_Value(f, 84 + 2 * r, k), Profile_Format);
            Get_Code_Cell(res::Axes_Grid, 7, r, Phase_Code(f, 84 + 2 * r, k));
        }
    } else {
        direction(1);
    }
    // Pr1 to Pr3 repeat the direction of axis 1. With several axes allowed but a count of 0, no
    // row was read, so they keep their former values.
    if (!Multi_Axial(l) || pp.PO_Naxes(f, k) >= 1) {
        job.Phases.Pr1(f, k) = pp.PO_Direction(1, 1, f, k);
        job.Phases.Pr2(f, k) = pp.PO_Direction(2, 1, f, k);
        job.Phases.Pr3(f, k) = pp.PO_Direction(3, 1, f, k);
    }
    for (int s = 1; s <= 2; ++s) Get_Pair(res::Orientation_Grid, s, 1, Phase_Value(f, 11 + s, k), Phase_Code(f, 11 + s, k), Profile_Format);
    return Group_Read("Some fields are undefined (3)");
}

// Refine All or Fix All: the factors, the cell and the enabled grids of the tab page shown; the
// axes grid is left alone by both.
void Redraw_Profile(const Profile_Layout& l, std::string_view status)
{
    kit::WDialogSelect(res::Dialog_Profile);
    Redraw_Pairs(res::Factors_Grid, 2, status, Factors_Format);
    Redraw_Pairs(res::Profile_Cell_Grid, 6, status, Length_Format);
    // Only the tab in front is redrawn, besides the factors and the cell. Page stays 0 when no tab
    // is reported, and then no grid follows.
    int page = 0;
    kit::WDialogGetTab(res::Profile_Tabs, page);
    std::vector<int> grids;
    if (page == res::Page_Fwhm) grids = {res::Fwhm_Grid, res::Shape_Grid, res::Second_Grid};
    if (page == res::Page_Asymmetry) grids = {res::Sl_Dl_Grid, res::Asymmetry_Grid, res::Asymmetry_Grid_2};
    if (page == res::Page_Orientation) grids = {res::Orientation_Grid};
    if (page == 0) return;
    kit::WDialogSelect(page);
    // Disabled grids are passed over, such as Second_Grid while its box is unticked, so their
    // cells keep the status they show.
    for (int g : grids)
        if (kit::Field_State(g) == kit::Field_Enabled) Redraw_Pairs(g, Grid_Pairs(g, l), status, Profile_Redraw_Format);
}

}  // namespace

void Serve_Profile_Page(int f, int k)
{
    const Profile_Layout l = Profile_Layout_Of(f, k);
    // Returning true ends the loop. Here that happens when Store_Profile succeeds; a failed read
    // returns false and leaves the page open with its boxes as typed.
    Serve_Page(res::Dialog_Profile, [&](int kind, const kit::Message& m) {
        bool done = false;
        if (m.win == res::Dialog_Profile && Same_Cell(kind, m)) {
            if (m.value2 == res::Factors_Grid) On_Code_Cell_Clicked(m, 2, Factors_Format);
            // Columns 7 and up are pairs 4 to 6, the angles; pair 4, for instance, is columns 7
            // and 8.
            if (m.value2 == res::Profile_Cell_Grid) On_Code_Cell_Clicked(m, 2, m.column >= 7 ? Angle_Format : Length_Format);
        } else if (m.win == res::Page_Fwhm && kind == kit::Field_Changed && m.value1 == res::Second_Wavelength) {
            bool on = false;
            kit::WDialogGetCheckBox(res::Second_Wavelength, on);
            // Follows the check box at once, so the pairs can be edited, and reached by Refine
            // All, as soon as it is ticked.
            kit::WDialogFieldState(res::Second_Grid, on ? kit::Field_Enabled : kit::Field_Disabled);
        } else if (m.win == res::Page_Fwhm && Same_Cell(kind, m)) {
            On_Code_Cell_Clicked(m, 2, Profile_Redraw_Format);
        } else if (m.win == res::Page_Asymmetry && Same_Cell(kind, m)) {
            On_Code_Cell_Clicked(m, 2, Profile_Format);
        } else if (m.win == res::Page_Orientation && kind == kit::Field_Changed && m.value1 == res::Orientation_Axes) {
            int n = 0;
            kit::WDialogGetInteger(res::Orientation_Axes, n);
            // The typed count is clamped here as well as on OK, since the grid has rows 1 to 5.
            Set_Axes_Rows(std::clamp(n, 0, 5));
        } else if (m.win == res::Page_Orientation && Same_Cell(kind, m)) {
            if (m.value2 == res::Orientation_Grid) On_Code_Cell_Clicked(m, 2, Profile_Format);
            // The codes of this grid sit in columns 5 and 7 rather than in every second column, so
            // the click is offered once for each of them.
            if (m.value2 == res::Axes_Grid) On_Code_Cell_Clicked(m, 5, Profile_Format), On_Code_Cell_Clicked(m, 7, Profile_Format);
        } else if (m.win == res::Dialog_Profile && kind == kit::Push_Button) {
            if (m.value1 == res::Help_Button)
                Open_Manual(Job().Patterns.Uni(k) != 0 ? "dialog_refphapatprofiletof.htm" : "dialog_refphapatprofile.htm");
            if (m.value1 == res::Refine_All || m.value1 == res::Fix_All)
                Redraw_Profile(l, m.value1 == res::Refine_All ? Status_Refined : Status_Fixed);
            if (m.value1 == 1) done = Store_Profile(f, k, l);
        }
        // Redraw_Profile and Store_Profile leave a tab page selected; going back to the outer
        // dialog gives the next message a known selection.
        kit::WDialogSelect(res::Dialog_Profile);
        return done;
    });
}

void Edit_Profile_Parameters(int phase, int pattern)
{
    Show_Profile_Page(phase, pattern);
    Serve_Profile_Page(phase, pattern);
}

// ---- Integrated intensities

namespace {

constexpr std::string_view Intensity_Format = "(g10.5)";

// The scale pairs' slots: Sc1..Sc5, then Sc6 in slot 12.
constexpr int Scale_Slots[] = {1, 2, 3, 4, 5, 12};

// Chooses by cell index: 1 to 3 are lengths and 4 to 6 angles. Show and Serve both use it, so a
// box is read with the format it was written in.
std::string_view Intensity_Cell_Format(int c) { return c <= 3 ? "(f10.5)" : "(f10.2)"; }

}  // namespace

// The slots shown here overlap those of the profile page with another meaning: slot 12 is the
// sixth scale pair here and the first orientation pair there. Phase_Button chooses between the two
// pages by Irf.
void Show_Intensities_Page(int f, int k)
{
    engine::Job_Model& job = Job();
    Load_Page(res::Intensities_Template, Phase_Pattern_Title("Integrate Intensities: ", f, k, "  "));
    for (int g : {res::Intensities_Cell_Grid, res::Scale_Grid, res::Extinction_Grid}) kit::WGridRows(g, 1);
    for (int g : {res::Intensities_Cell_Grid, res::Scale_Grid, res::Extinction_Grid}) kit::WGridLabelRow(g, 1, "Coefficients");
    // The cell is shown as values without codes, one column per parameter, so c is the column
    // itself and not a pair number.
    for (int c = 1; c <= 6; ++c)
        kit::WGridPutCellReal(res::Intensities_Cell_Grid, c, 1, job.Phase_Params.Cell_Pattern(c, f, k), Intensity_Cell_Format(c));
    const Code_Counts counts = Count_Code_Numbers();
    for (int i = 1; i <= 6; ++i) {
        const int s = Scale_Slots[i - 1];
        Put_Pair(res::Scale_Grid, i, 1, Phase_Value(f, s, k), Phase_Code(f, s, k), counts, Intensity_Format);
    }
    // Seven pairs in slots 13 to 19.
    for (int i = 1; i <= 7; ++i) Put_Pair(res::Extinction_Grid, i, 1, Phase_Value(f, 12 + i, k), Phase_Code(f, 12 + i, k), counts, Intensity_Format);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

void Serve_Intensities_Page(int f, int k)
{
    engine::Job_Model& job = Job();
    Serve_Page(res::Dialog_Intensities, [&](int kind, const kit::Message& m) {
        if (m.win != res::Dialog_Intensities) return false;
        // The cell grid has no code columns, so clicks in it are not treated as a change of code.
        if (Same_Cell(kind, m) && m.value2 != res::Intensities_Cell_Grid) {
            On_Code_Cell_Clicked(m, 2, Intensity_Format);
            return false;
        }
        if (kind != kit::Push_Button) return false;
        if (m.value1 == res::Help_Button) Open_Manual("dialog_refphapatintensities.htm");
        if (m.value1 == res::Refine_All || m.value1 == res::Fix_All) {
            const std::string_view status = m.value1 == res::Refine_All ? Status_Refined : Status_Fixed;
            Redraw_Pairs(res::Scale_Grid, 6, status, Intensity_Format);
            Redraw_Pairs(res::Extinction_Grid, 7, status, Intensity_Format);
        }
        // Value 1 is the OK button; any other button has been answered above and keeps the page
        // open.
        if (m.value1 != 1) return false;
        kit::Clear_Error();
        for (int c = 1; c <= 6; ++c)
            Get_Value_Cell(res::Intensities_Cell_Grid, c, 1, job.Phase_Params.Cell_Pattern(c, f, k), Intensity_Cell_Format(c));
        // Checked after each of the three groups, so a bad cell value stops the OK before the
        // scale and extinction slots are written.
        if (!Fields_Read()) return false;
        for (int i = 1; i <= 6; ++i) {
            const int s = Scale_Slots[i - 1];
            Get_Pair(res::Scale_Grid, i, 1, Phase_Value(f, s, k), Phase_Code(f, s, k), Intensity_Format);
        }
        if (!Fields_Read()) return false;
        for (int i = 1; i <= 7; ++i) Get_Pair(res::Extinction_Grid, i, 1, Phase_Value(f, 12 + i, k), Phase_Code(f, 12 + i, k), Intensity_Format);
        return Fields_Read();
    });
}

void Edit_Integrated_Intensities(int phase, int pattern)
{
    Show_Intensities_Page(phase, pattern);
    Serve_Intensities_Page(phase, pattern);
}

// ---- Further parameters

namespace {

constexpr std::string_view Further_Format = "(f10.4)";
// Limits the spin box and the rows. Row r uses slot 97 + r, so the full range is slots 98 to 197.
constexpr int Further_Max = 100;

// The sign of Jbt does not matter here; Store_Further tells 6 from -6 when it counts the
// amplitudes.
bool Mode_Phase(int f) { return std::abs(Job().Phases.Jbt(f)) == 6; }

// A symmetry-mode phase names its further parameters by its mode labels.
engine::Text<14>& Further_Name(int f, int r)
{
    // A reference is returned, so Store_Further renames the parameter in whichever array the phase
    // uses.
    return Mode_Phase(f) ? Job().Atoms.Amp_Name(r, f) : Job().Phase_Params.Furth_Label(r, f);
}

std::string Trimmed(std::string s)
{
    // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

void Set_Further_Rows(int n)
{
    // With 0 the grid is disabled and its rows are left as they are; a count above 0 enables it
    // and sets and labels the rows.
    kit::WDialogFieldState(res::Further_Grid, n == 0 ? kit::Field_Disabled : kit::Field_Enabled);
    if (n > 0) Label_Rows(res::Further_Grid, n, "Parameter #");
}

int Spin_Value(int field, int high)
{
    int n = 0;
    kit::WDialogGetInteger(field, n);
    // Gives the callers a count they can use as a size and loop bound without a further check:
    // never negative and at most high.
    return std::clamp(n, 0, high);
}

}  // namespace

void Show_Further_Page(int f, int k)
{
    engine::Job_Model& job = Job();
    Load_Page(res::Further_Template, Phase_Pattern_Title("Futher Parameters: ", f, k, " "));
    kit::WDialogColour(res::Further_Count, -1, 0xFFFF00);
    kit::WDialogRangeInteger(res::Further_Count, 0, Further_Max);
    const int n = std::clamp<int>(job.Phases.Furth(f), 0, Further_Max);
    kit::WDialogPutInteger(res::Further_Count, n);
    // The rows must be there before the loop puts names and values into them.
    Set_Further_Rows(n);
    const Code_Counts counts = Count_Code_Numbers();
    for (int r = 1; r <= n; ++r) {
        kit::WGridPutCellString(res::Further_Grid, 1, r, Trimmed(Further_Name(f, r).value));
        Put_Code_Cell(res::Further_Grid, 2, r, Phase_Value(f, 97 + r, k), Code_Status(Phase_Code(f, 97 + r, k), counts), Further_Format);
    }
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

namespace {

// OK: every row read first; the count, names, values and codewords are stored only when all read.
bool Store_Further(int f, int k)
{
    engine::Job_Model& job = Job();
    const int n = Spin_Value(res::Further_Count, Further_Max);
    std::vector<std::string> names(static_cast<std::size_t>(n));
    std::vector<Real> values(names.size()), codes(names.size());
    kit::Clear_Error();
    for (int r = 1; r <= n; ++r) {
        const auto i = static_cast<std::size_t>(r - 1);
        kit::WGridGetCellString(res::Further_Grid, 1, r, names[i]);
        // Each local starts from the job's present value and code, so anything the getters leave
        // unwritten is stored back unchanged.
        values[i] = Phase_Value(f, 97 + r, k);
        codes[i] = Phase_Code(f, 97 + r, k);
        Get_Value_Cell(res::Further_Grid, 2, r, values[i], Further_Format);
        Get_Code_Cell(res::Further_Grid, 3, r, codes[i]);
    }
    if (!Fields_Read()) return false;
    // Count and names belong to the phase, while values and codewords are stored for this pattern
    // alone.
    job.Phases.Furth(f) = n;
    for (int r = 1; r <= n; ++r) {
        const auto i = static_cast<std::size_t>(r - 1);
        // Compared without trailing blanks, so a name that differs only in padding is not
        // rewritten.
        if (Trimmed(Further_Name(f, r).value) != Trimmed(names[i])) Further_Name(f, r) = names[i];
        Phase_Value(f, 97 + r, k) = values[i];
        Phase_Code(f, 97 + r, k) = codes[i];
    }
    const int jbt = job.Phases.Jbt(f);
    if (std::abs(jbt) == 6) {
        // The amplitudes are the further parameters of a mode phase: one count for both.
        job.Atoms.N_Amp(f) = std::max(0, n - (jbt == -6 ? job.Atoms.N_Mag_Amp(f) : 0));
        // The base is the slot of the last further parameter, First_Amplitude_Slot itself when n
        // is 1. It must follow each change of n; phases whose Jbt is neither 6 nor 4 in size keep
        // theirs.
        job.Phase_Params.Phase_Par_Base(f) = engine::First_Amplitude_Slot - 1 + n;
    } else if (std::abs(jbt) == 4) {
        job.Phase_Params.Phase_Par_Base(f) = engine::First_Amplitude_Slot - 1 + n;
    }
    return true;
}

}  // namespace

void Serve_Further_Page(int f, int k)
{
    Serve_Page(res::Dialog_Further, [&](int kind, const kit::Message& m) {
        if (m.win != res::Dialog_Further) return false;
        if (Same_Cell(kind, m) && m.value2 == res::Further_Grid) {
            On_Code_Cell_Clicked(m, 3, Further_Format);
            return false;
        }
        if (kind == kit::Field_Changed && m.value1 == res::Further_Count) {
            // Changing the count resizes the grid alone; the job's count changes in Store_Further.
            Set_Further_Rows(Spin_Value(res::Further_Count, Further_Max));
            return false;
        }
        if (kind != kit::Push_Button) return false;
        if (m.value1 == res::Help_Button) Open_Manual("dialog_refphapatfurther.htm");
        if (m.value1 == res::Refine_All || m.value1 == res::Fix_All)
            Redraw_Code_Cells(res::Further_Grid, {2}, 1, Spin_Value(res::Further_Count, Further_Max),
                              m.value1 == res::Refine_All ? Status_Refined : Status_Fixed, Further_Format);
        // Store_Further runs for button 1 alone, and its result decides whether the page closes.
        return m.value1 == 1 && Store_Further(f, k);
    });
}

void Further_Parameters_Page(int phase, int pattern)
{
    Show_Further_Page(phase, pattern);
    Serve_Further_Page(phase, pattern);
}

// ---- Propagation vectors

namespace {

constexpr std::string_view Vector_Format = "(f12.5)";
constexpr int Vectors_Max = 50;

void Set_Vector_Rows(int n)
{
    const int state = n == 0 ? kit::Field_Disabled : kit::Field_Enabled;
    kit::WDialogFieldState(res::Vectors_Grid, state);
    // The box for the opposite vectors follows the grid, as it has no meaning without a vector.
    kit::WDialogFieldState(res::Vectors_Minus_K, state);
    if (n > 0) Label_Rows(res::Vectors_Grid, n, "Vec #");
}

bool Minus_K(int f) { return Job().Phases.Nvk_Negative(f) == "Y"; }

bool Store_Vectors(int f)
{
    engine::Job_Model& job = Job();
    auto& ph = job.Phases;
    const int n = Spin_Value(res::Vectors_Count, Vectors_Max);
    bool minus_k = false;
    kit::WDialogGetCheckBox(res::Vectors_Minus_K, minus_k);
    // Tested before any cell is read, with the count the job would hold: 10 vectors with their
    // opposites need 20 places, not 10.
    if ((minus_k ? 2 * n : n) > engine::N_EQ) {
        halvane::message_boxes::Error_Message("Too many propagation vectors");
        return false;
    }
    std::vector<Real> k(static_cast<std::size_t>(3 * n)), codes(k.size());
    kit::Clear_Error();
    for (int v = 1; v <= n; ++v)
        for (int c = 1; c <= 3; ++c) {
            // Flat index of component c of vector v, both counted from 1: v = 2 and c = 3 give 5.
            const auto i = static_cast<std::size_t>(3 * (v - 1) + c - 1);
            k[i] = ph.Kvec(f, v, c);
            codes[i] = ph.Kvec_Code(f, v, c);
            Get_Value_Cell(res::Vectors_Grid, 2 * c - 1, v, k[i], Vector_Format);
            Get_Code_Cell(res::Vectors_Grid, 2 * c, v, codes[i]);
        }
    // Nothing in the job has been changed up to here, so a failed read leaves the old vectors
    // whole.
    if (!Fields_Read()) return false;
    for (int v = 1; v <= n; ++v)
        for (int c = 1; c <= 3; ++c) {
            const auto i = static_cast<std::size_t>(3 * (v - 1) + c - 1);
            ph.Kvec(f, v, c) = k[i];
            ph.Kvec_Code(f, v, c) = codes[i];
            // The job holds the opposite vectors after the given ones, as the reader leaves them.
            if (minus_k) {
                // With n = 2, vectors 3 and 4 become the opposites of 1 and 2. The codeword
                // changes sign together with the value so that the two stay opposite when refined.
                ph.Kvec(f, n + v, c) = -k[i];
                ph.Kvec_Code(f, n + v, c) = -codes[i];
            }
        }
    ph.Nvk_Negative(f) = minus_k ? "Y" : "N";
    // Nvk counts the opposites too, so Show_Vectors_Page has to halve it when Nvk_Negative is "Y".
    ph.Nvk(f) = minus_k ? 2 * n : n;
    return true;
}

}  // namespace

void Show_Vectors_Page(int f)
{
    engine::Job_Model& job = Job();
    Load_Page(res::Vectors_Template, Phase_Title("Propagation vectors: ", f));
    kit::WDialogColour(res::Vectors_Count, -1, 0xFFFF00);
    kit::WDialogRangeInteger(res::Vectors_Count, 0, Vectors_Max);
    const int nvk = std::clamp<int>(job.Phases.Nvk(f), 0, engine::N_EQ);
    // A stored count of 4 with opposites shows 2 rows. The first half holds the given vectors, so
    // the rows 1 to n are the right ones to show.
    const int n = std::min(Minus_K(f) ? nvk / 2 : nvk, Vectors_Max);
    kit::WDialogPutInteger(res::Vectors_Count, n);
    Set_Vector_Rows(n);
    // Comes after Set_Vector_Rows, which enables the box when there is at least one vector.
    if (n > 0 && Minus_K(f)) kit::WDialogPutCheckBox(res::Vectors_Minus_K, true);
    const Code_Counts counts = Count_Code_Numbers();
    for (int v = 1; v <= n; ++v)
        for (int c = 1; c <= 3; ++c)
            Put_Code_Cell(res::Vectors_Grid, 2 * c - 1, v, job.Phases.Kvec(f, v, c), Code_Status(job.Phases.Kvec_Code(f, v, c), counts),
                          Vector_Format);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

void Serve_Vectors_Page(int f)
{
    Serve_Page(res::Dialog_Vectors, [&](int kind, const kit::Message& m) {
        if (m.win != res::Dialog_Vectors) return false;
        if (Same_Cell(kind, m) && m.value2 == res::Vectors_Grid) {
            On_Code_Cell_Clicked(m, 2, Vector_Format);
            return false;
        }
        if (kind == kit::Field_Changed && m.value1 == res::Vectors_Count) {
            Set_Vector_Rows(Spin_Value(res::Vectors_Count, Vectors_Max));
            return false;
        }
        if (kind != kit::Push_Button) return false;
        if (m.value1 == res::Help_Button) Open_Manual("dialog_refphapropvec.htm");
        // Columns 1, 3 and 5 are the value columns of the three components; the row range follows
        // the spin box, not the job's count.
        if (m.value1 == res::Refine_All || m.value1 == res::Fix_All)
            Redraw_Code_Cells(res::Vectors_Grid, {1, 3, 5}, 1, Spin_Value(res::Vectors_Count, Vectors_Max),
                              m.value1 == res::Refine_All ? Status_Refined : Status_Fixed, Vector_Format);
        return m.value1 == 1 && Store_Vectors(f);
    });
}

void Propagation_Vectors_Page(int phase)
{
    Show_Vectors_Page(phase);
    Serve_Vectors_Page(phase);
}

// ---- The phase page's buttons

void Phase_Button(int button, int f)
{
    // There are eight phase pages, indexed from 0 by f - 1, so any other number is ignored before
    // it can index the table.
    if (f < 1 || f > 8) return;
    // The radio buttons are read from the selected dialog, so the phase's own page is selected
    // first.
    kit::WDialogSelect(res::Phase_Pages[f - 1]);
    int selected = 0;
    kit::WDialogGetRadioButton(res::Phase_Pattern_Radio_1, selected);
    // The pattern is the button's offset from the first radio button plus 1, so the third button
    // gives pattern 3. If none of the seven is reported, pattern 1 is used.
    const int k = selected >= res::Phase_Pattern_Radio_1 && selected < res::Phase_Pattern_Radio_1 + 7
                      ? selected - res::Phase_Pattern_Radio_1 + 1
                      : 1;
    if (button == res::Phase_Vectors) Propagation_Vectors_Page(f);
    else if (button == res::Phase_Profile && std::abs(Job().Phases.Irf(f, k)) == 4) Edit_Integrated_Intensities(f, k);
    else if (button == res::Phase_Profile) Edit_Profile_Parameters(f, k);
    else if (button == res::Phase_Further) Further_Parameters_Page(f, k);
    else if (button == res::Phase_Hkl_Shifts) Edit_Hkl_Shifts(f, k);
    else if (button == res::Phase_Microstructure) Edit_Microstructure(f, k);
}

}  // namespace bremtok::editor
