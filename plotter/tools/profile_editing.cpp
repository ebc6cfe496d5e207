// Every change of Y here scales Variance by the square of its factor, as the multiply grid does,
// so the weights stay true; an x scaling must keep X increasing, so a factor of 0 or below is
// refused, as is a reference equal to the present value (no factor at all).
#include "plotter/tools/profile_editing.h"

#include <algorithm>
#include <cfloat>
#include <numeric>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "kit/kit.h"
#include "plotter/plot/new_profiles.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_state.h"
#include "plotter/tools/dialog_loop.h"
#include "resources/pendrake/editing_dialogs.h"

namespace bremtok::pendrake {

namespace io = halvane::io;
namespace res = bremtok::resources::pendrake;

namespace {

// Shift and monitor normalisation both refuse with this text, before any dialog is loaded, while a
// PRF profile is in memory.
constexpr std::string_view Prf_Refused = "Profile PRF in memory. Operation not permitted";

// k counts from 1, like the grid rows, while the store counts from 0. Nothing checks the range
// here, so callers keep k within 1 to nperfiles; a k of 0 would wrap to a huge index.
Diffraction_Pattern_Type& Pattern(int k) { return Loaded().Profiles[static_cast<std::size_t>(k - 1)]; }
Profile_Info& Info(int k) { return Loaded().Profile_Infos[static_cast<std::size_t>(k - 1)]; }

// The number of points that can be indexed in both X and Y: the least of the stated count and the
// two array lengths. With Num_Points 500, 480 values in X and 500 in Y it gives 480.
std::size_t Points(const Diffraction_Pattern_Type& p)
{
    // A negative count is raised to 0 before the cast, since as an unsigned size it would become
    // huge and drop out of the minimum.
    return std::min({static_cast<std::size_t>(std::max(p.Num_Points, 0)), p.X.size(), p.Y.size()});
}

// Row k of the grid stands for profile k. Ticked and the code using its result depend on this, so
// rows must not be left out or put in another order.
void Label_Rows(int grid)
{
    kit::WGridRows(grid, Loaded().nperfiles);
    for (int row = 1; row <= Loaded().nperfiles; ++row) {
        kit::WGridLabelRow(grid, row, io::Format("(I4)", {row}));
        kit::WGridPutCellString(grid, 1, row, Info(row).File_Name.trimmed());
    }
}

// Returns the ticked rows in ascending order without duplicates. As a row number is a profile
// number, the results go straight to Info, Pattern and the mapping functions.
std::vector<int> Ticked(int grid, int column)
{
    std::vector<int> rows;
    for (int row = 1; row <= Loaded().nperfiles; ++row) {
        bool on = false;
        kit::WGridGetCellCheckBox(grid, column, row, on);
        if (on) rows.push_back(row);
    }
    return rows;
}

// With skip_prf, ticking passes over the PRF rows, whose boxes the selection dialogs make
// read-only. Clearing ignores skip_prf and reaches every row.
void Tick_All(int grid, int column, bool on, bool skip_prf = false)
{
    for (int row = 1; row <= Loaded().nperfiles; ++row)
        if (!(on && skip_prf && Is_Prf_Kind(Info(row)))) kit::WGridPutCellCheckBox(grid, column, row, on);
}

void Unload(int dialog)
{
    if (kit::Dialog_Is_Loaded(dialog)) kit::WDialogUnload(dialog);
}

}  // namespace

// Applies the same linear map to points, limits and excluded regions, so that they keep describing
// the same places on the curve. With t = 2 and o = 1 a point at 10 goes to 21. The order of X and
// of each region's two ends survives only for t above 0, which callers must ensure.
void Map_Profile_X(int k, float t, float o)
{
    Diffraction_Pattern_Type& p = Pattern(k);
    Profile_Info& info = Info(k);
    for (std::size_t i = 0; i < Points(p); ++i) p.X[i] = p.X[i] * t + o;
    const float lo = p.X_Min * t + o, hi = p.X_Max * t + o;
    p.X_Min = std::min(lo, hi), p.X_Max = std::max(lo, hi);
    for (int r = 0; r < info.Num_Excl; ++r) {
        info.Excl_Min[r] = info.Excl_Min[r] * t + o;
        info.Excl_Max[r] = info.Excl_Max[r] * t + o;
    }
}

// Y is scaled and shifted, but its variance only scaled: a constant offset adds no uncertainty.
// With t = 0.5, a Y of 100 with variance 100 becomes 50 with variance 25, so the standard
// deviation falls from 10 to 5, in step with Y.
void Map_Profile_Y(int k, float t, float o)
{
    Diffraction_Pattern_Type& p = Pattern(k);
    for (std::size_t i = 0; i < Points(p); ++i) {
        p.Y[i] = p.Y[i] * t + o;
        Set_Variance_At(p, i, Variance_At(p, i) * (t * t));
    }
    // Both ends are computed before either is stored, then ordered, because a negative factor is
    // allowed for Y and turns them over. Limits 0 and 100 with t = -0.5 and o = 10 give 10 and
    // -40, stored as -40 and 10.
    const float lo = p.Y_Min * t + o, hi = p.Y_Max * t + o;
    p.Y_Min = std::min(lo, hi), p.Y_Max = std::max(lo, hi);
}

namespace {

// Limits from the values; an empty profile gets the widest reversed ones.
void Recompute_Limits(Diffraction_Pattern_Type& p)
{
    // With the minimum at the top of the range and the maximum at the bottom, an empty profile
    // cannot move a minimum or maximum taken over several profiles.
    if (Points(p) == 0) {
        p.X_Min = p.Y_Min = FLT_MAX;
        p.X_Max = p.Y_Max = -FLT_MAX;
        return;
    }
    Set_Profile_Limits(p);
}

}  // namespace

// Call this after profiles have changed slots and before the next redraw; otherwise flags stay
// with slot numbers and end up on other profiles.
void Follow_Reordered_Profiles(const std::vector<std::size_t>& moved_from)
{
    Main_Plot_Type& plot = Main_Plot();
    Loaded_Profiles& l = Loaded();
    // Copies are needed because the flags are overwritten in place. With moved_from {2, 0, 1},
    // slot 1 wants the old flag of slot 0, which the first step has already replaced.
    const std::vector<bool> shown = plot.ProfileShown, calc = plot.ProfileCalcShown;
    // Stays 0, meaning no active PRF, when the old one is not among the survivors.
    int prf = 0;
    for (std::size_t slot = 0; slot < moved_from.size(); ++slot) {
        plot.ProfileShown[slot] = shown[moved_from[slot]];
        plot.ProfileCalcShown[slot] = calc[moved_from[slot]];
        // Slots count from 0 but ProfilePRFactive from 1, hence the two additions. If profile 1 of
        // 3 is deleted, moved_from is {1, 2}, and an active PRF of 3 is found at slot 1 and
        // becomes 2.
        if (static_cast<int>(moved_from[slot]) + 1 == l.ProfilePRFactive) prf = static_cast<int>(slot) + 1;
    }
    // Slots behind the last survivor go back to shown and without a calculated curve, so a profile
    // loaded there later does not inherit the flags of a removed one.
    for (std::size_t slot = moved_from.size(); slot < static_cast<std::size_t>(Max_Profiles); ++slot)
        plot.ProfileShown[slot] = true, plot.ProfileCalcShown[slot] = false;
    l.ProfilePRFactive = prf;
}

// ---- Delete

bool Open_Delete_Profiles()
{
    if (Loaded().nperfiles <= 0) return false;
    kit::Register_Dialogs(res::Editing_Dialogs);
    kit::WDialogLoad(res::Dialog_Delete_Profiles);
    Label_Rows(res::Delete_Grid);
    for (int row = 1; row <= Loaded().nperfiles; ++row) {
        kit::WGridPutCellCheckBox(res::Delete_Grid, 2, row, false);
        kit::WGridPutCellString(res::Delete_Grid, 3, row, Info(row).File_Kind.str());
        kit::WGridPutCellString(res::Delete_Grid, 4, row, Pattern(row).Scattering_Variable.str());
        kit::WGridPutCellString(res::Delete_Grid, 5, row, Pattern(row).Title.str());
    }
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    return true;
}

namespace {

// Closes the gaps by moving each survivor down to the first free slot. For four profiles and rows
// {2}, moved_from becomes {0, 2, 3}: the third and fourth move down one place and the fourth slot
// is freed. Rows must be free of duplicates, as their count is compared with nperfiles.
void Delete_Rows(const std::vector<int>& rows)
{
    Loaded_Profiles& l = Loaded();
    // With nothing left to keep there is no order to follow, so the whole store is cleared and the
    // plot mode reset instead.
    if (static_cast<int>(rows.size()) == l.nperfiles) {
        Clear_All_Profiles();
        Set_Mode_None();
        return;
    }
    std::vector<bool> gone(static_cast<std::size_t>(l.nperfiles), false);
    for (int r : rows) gone[static_cast<std::size_t>(r - 1)] = true;
    std::vector<std::size_t> moved_from;
    for (std::size_t k = 0; k < gone.size(); ++k) {
        if (gone[k]) continue;
        const std::size_t to = moved_from.size();
        // The target is never above the source, so a move only overwrites a slot that was deleted
        // or already moved on. Equal slots are skipped to avoid moving a profile onto itself.
        if (to != k) {
            Move_Profile_Data(l.Profiles[to], l.Profiles[k]);
            Move_Profile_Info(l.Profile_Infos[to], l.Profile_Infos[k]);
        }
        moved_from.push_back(k);
    }
    // The slots left over at the end hold either deleted profiles or the remains of moved ones,
    // and are released before the count drops below them.
    for (std::size_t k = moved_from.size(); k < gone.size(); ++k) {
        Free_Profile_Data(l.Profiles[k]);
        Free_Profile_Info(l.Profile_Infos[k]);
    }
    l.nperfiles = static_cast<int>(moved_from.size());
    Follow_Reordered_Profiles(moved_from);
}

}  // namespace

// True only after the user confirmed and the rows were removed. Cancelling, closing, or accepting
// with nothing ticked all end with false and the store untouched.
bool Serve_Delete_Profiles()
{
    bool deleted = false;
    for (;;) {
        kit::Message m;
        const int kind = Next_Dialog_Message(res::Dialog_Delete_Profiles, m);
        if (kind == kit::Close_Request || (kind == kit::Push_Button && m.value1 == 2)) break;
        if (kind != kit::Push_Button) continue;
        if (m.value1 == res::Delete_Select_All || m.value1 == res::Delete_Deselect_All) {
            Tick_All(res::Delete_Grid, 2, m.value1 == res::Delete_Select_All);
            continue;
        }
        if (m.value1 != 1) continue;
        const std::vector<int> rows = Ticked(res::Delete_Grid, 2);
        if (rows.empty()) break;
        std::string text = "The following profiles will be delete:\r\r";
        for (int r : rows) text += std::string(Info(r).File_Name.trimmed()) + '\r';
        text += "\rAre you sure?";
        text.resize(std::min<std::size_t>(text.size(), 500));
        kit::WMessageBox(kit::Box_Yes_No, kit::Icon_Exclamation, 2, text, "Warning");
        // Any answer but Yes returns to the dialog, still loaded, so that the choice can be
        // changed.
        if (kit::Exit_State() != kit::Common_Yes) continue;
        Delete_Rows(rows);
        deleted = true;
        break;
    }
    Unload(res::Dialog_Delete_Profiles);
    return deleted;
}

bool Delete_Profiles() { return Open_Delete_Profiles() && Serve_Delete_Profiles(); }

// ---- Sort

namespace {

// Column 4 starts as the present row number and serves as the key for a custom order. Refilling
// after a sort numbers the rows 1 to n again in their new order.
void Fill_Sort_Grid()
{
    kit::WDialogSelect(res::Dialog_Sort_Profiles);
    Label_Rows(res::Sort_Grid);
    for (int row = 1; row <= Loaded().nperfiles; ++row) {
        kit::WGridPutCellString(res::Sort_Grid, 2, row, Pattern(row).Title.trimmed());
        kit::WGridPutCellReal(res::Sort_Grid, 3, row, Pattern(row).T_Sample);
        kit::WGridPutCellReal(res::Sort_Grid, 4, row, static_cast<float>(row));
    }
}

}  // namespace

void Open_Sort_Profiles()
{
    kit::Register_Dialogs(res::Editing_Dialogs);
    kit::WDialogLoad(res::Dialog_Sort_Profiles);
    Fill_Sort_Grid();
    // Sorting takes its keys as numbers from column 3 or 4, so the two text criteria are disabled.
    kit::WDialogFieldState(res::Sort_By_Filename, kit::Field_Disabled);
    kit::WDialogFieldState(res::Sort_By_Title, kit::Field_Disabled);
    kit::WDialogPutRadioButton(res::Sort_By_Temperature);
    kit::WDialogPutRadioButton(res::Sort_Ascending);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

void Serve_Sort_Profiles()
{
    for (;;) {
        kit::Message m;
        const int kind = Next_Dialog_Message(res::Dialog_Sort_Profiles, m);
        if (kind == kit::Close_Request || (kind == kit::Push_Button && m.value1 == 1)) break;
        if (kind != kit::Push_Button || m.value1 != res::Sort_Apply) continue;
        int by = 0, order = 0;
        // The group is asked through its first button and answers with the identifier of the
        // chosen one, which is compared below.
        kit::WDialogGetRadioButton(res::Sort_By_Temperature, by);
        kit::WDialogGetRadioButton(res::Sort_Ascending, order);
        std::vector<float> keys(static_cast<std::size_t>(Loaded().nperfiles));
        for (int row = 1; row <= Loaded().nperfiles; ++row)
            kit::WGridGetCellReal(res::Sort_Grid, by == res::Sort_By_Custom ? 4 : 3, row, keys[static_cast<std::size_t>(row - 1)]);
        std::vector<std::size_t> moved_from;
        // The sort reports where each profile came from. The plot's flags must follow that report
        // before the redraw, and the grid is refilled so that its rows again match the profile
        // numbers for the next sort.
        Sort_Profiles(order == res::Sort_Descending ? 2 : 1, keys, &moved_from);
        Follow_Reordered_Profiles(moved_from);
        Fill_Sort_Grid();
        Plot_Redraw();
    }
    Unload(res::Dialog_Sort_Profiles);
}

void Sort_Profiles_Dialog()
{
    Open_Sort_Profiles();
    Serve_Sort_Profiles();
}

// ---- Offset/align and the two scalings

namespace {

// What differs between the three selection dialogs, so that one pair of open and serve functions
// can handle them. An identifier of 0 in values means that the dialog has no such field.
struct Selection_Layout {
    int dialog, grid, manual;
    int values[3];  // offset: dx, dy, unused; scalings: reference, present, new
    const char* nothing_selected;
    const char* axis;  // of a scaling; empty for the offset
};

// The entries must stand in the order of the Selection_Dialog enumerators, since Layout_Of uses
// the enumerator's value as index.
constexpr Selection_Layout Layouts[] = {
    {res::Dialog_Offset_Align, res::Offset_Grid, res::Offset_Manual, {res::Offset_X, res::Offset_Y, 0},
     "No files have been selected for offset/align. Operation cancelled", ""},
    {res::Dialog_Scaling_X, res::Scaling_X_Grid, res::Scaling_X_Manual,
     {res::Scaling_X_Reference, res::Scaling_X_Present, res::Scaling_X_New},
     "No files have been selected for scaling X. Operation cancelled", "X"},
    {res::Dialog_Scaling_Y, res::Scaling_Y_Grid, res::Scaling_Y_Manual,
     {res::Scaling_Y_Reference, res::Scaling_Y_Present, res::Scaling_Y_New},
     "No files have been selected for scaling Y. Operation cancelled", "Y"},
};

const Selection_Layout& Layout_Of(Selection_Dialog which) { return Layouts[static_cast<int>(which)]; }

// In manual mode the typed values are not used, so their fields are disabled; leaving that mode
// enables them.
void Value_Fields(const Selection_Layout& d, bool manual)
{
    for (int field : d.values)
        if (field != 0) kit::WDialogFieldState(field, manual ? kit::Field_Disabled : kit::Field_Enabled);
}

// The typed values applied to the selected rows; false with the reason when refused.
bool Apply_Values(Selection_Dialog which, const std::vector<int>& rows, std::string& message)
{
    const Selection_Layout& d = Layout_Of(which);
    float v[3] = {};
    for (int i = 0; i < 3; ++i)
        if (d.values[i] != 0) kit::WDialogGetReal(d.values[i], v[i]);
    if (which == Selection_Dialog::Offset_Align) {
        for (int k : rows) Map_Profile_X(k, 1.0f, v[0]), Map_Profile_Y(k, 1.0f, v[1]);
        return true;
    }
    const float r = v[0], p = v[1], n = v[2];
    const std::string axis = d.axis;
    // The difference p - r is the divisor of both the factor and the offset below, so equal values
    // are refused before the division.
    if (p == r) {
        text::Assign(message, "ERROR: the present " + axis + " value equals the reference: no factor. Operation cancelled");
        return false;
    }
    // The straight line that keeps the reference r in place and takes the present value p to the
    // new value n. With r = 10, p = 20 and n = 30, t is 20 / 10 = 2 and o is 10 * (-10) / 10 =
    // -10, so 10 stays 10 and 20 becomes 30.
    const float t = (n - r) / (p - r), o = r * (p - n) / (p - r);
    // This happens when the new value equals the reference or lies on its other side from the
    // present one: r = 10, p = 20 and n = 5 give t = -0.5. For Y such a factor is accepted. The
    // test comes before the loop, so a refusal leaves every profile unchanged.
    if (which == Selection_Dialog::Scaling_X && t <= 0.0f) {
        text::Assign(message, "ERROR: an X factor of 0 or below would collapse or reverse X. Operation cancelled");
        return false;
    }
    for (int k : rows) which == Selection_Dialog::Scaling_X ? Map_Profile_X(k, t, o) : Map_Profile_Y(k, t, o);
    return true;
}

}  // namespace

void Open_Selection_Dialog(Selection_Dialog which)
{
    const Selection_Layout& d = Layout_Of(which);
    kit::Register_Dialogs(res::Editing_Dialogs);
    kit::WDialogLoad(d.dialog);
    Label_Rows(d.grid);
    for (int row = 1; row <= Loaded().nperfiles; ++row) {
        kit::WGridPutCellString(d.grid, 2, row, Info(row).File_Kind.str());
        kit::WGridPutCellCheckBox(d.grid, 3, row, false);
        // A PRF profile cannot be chosen by hand here, and Tick_All passes over it as well.
        if (Is_Prf_Kind(Info(row))) kit::WGridStateCell(d.grid, 3, row, kit::Field_Read_Only);
    }
    // Manual mode is the starting state, and the value fields are disabled at once to agree with
    // it.
    kit::WDialogPutCheckBox(d.manual, true);
    Value_Fields(d, true);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    // The serving loop needs these messages to react to the manual box; it switches them off again
    // when it ends.
    kit::WMessageEnable(kit::Field_Changed, true);
}

// The result is preset to a cancelled one, so the early exits need no further work. The selection
// is only written once the user accepts, and then even if the values are refused afterwards.
void Serve_Selection_Dialog(Selection_Dialog which, bool& manual, std::vector<int>& selection, int& status,
                            std::string& message)
{
    const Selection_Layout& d = Layout_Of(which);
    manual = true;
    status = -1;
    text::Assign(message, "Cancelled");
    for (;;) {
        kit::Message m;
        const int kind = Next_Dialog_Message(d.dialog, m);
        if (kind == kit::Close_Request || (kind == kit::Push_Button && m.value1 == 2)) break;
        if (kind == kit::Field_Changed) {
            kit::WDialogGetCheckBox(d.manual, manual);
            Value_Fields(d, manual);
            continue;
        }
        if (kind != kit::Push_Button) continue;
        if (m.value1 == res::Editing_Select_All || m.value1 == res::Editing_Deselect_All) {
            Tick_All(d.grid, 3, m.value1 == res::Editing_Select_All, true);
            continue;
        }
        if (m.value1 != 1) continue;
        selection.assign(static_cast<std::size_t>(Loaded().nperfiles), 0);
        const std::vector<int> rows = Ticked(d.grid, 3);
        for (int r : rows) selection[static_cast<std::size_t>(r - 1)] = 1;
        kit::WDialogGetCheckBox(d.manual, manual);
        if (rows.empty()) {
            text::Assign(message, d.nothing_selected);
        } else if (manual || Apply_Values(which, rows, message)) {
            status = 0;
            text::Assign(message, "");
        }
        break;
    }
    kit::WMessageEnable(kit::Field_Changed, false);
    Unload(d.dialog);
}

void Offset_Align_Dialog(bool& manual, std::vector<int>& selection, int& status, std::string& message)
{
    Open_Selection_Dialog(Selection_Dialog::Offset_Align);
    Serve_Selection_Dialog(Selection_Dialog::Offset_Align, manual, selection, status, message);
}

void Scaling_X_Dialog(bool& manual, std::vector<int>& selection, int& status, std::string& message)
{
    Open_Selection_Dialog(Selection_Dialog::Scaling_X);
    Serve_Selection_Dialog(Selection_Dialog::Scaling_X, manual, selection, status, message);
}

void Scaling_Y_Dialog(bool& manual, std::vector<int>& selection, int& status, std::string& message)
{
    Open_Selection_Dialog(Selection_Dialog::Scaling_Y);
    Serve_Selection_Dialog(Selection_Dialog::Scaling_Y, manual, selection, status, message);
}

// ---- Shift

bool Open_Shift_Profiles(int& status, std::string& message)
{
    const Main_Plot_Type& plot = Main_Plot();
    status = -1;
    if (plot.PRF_loaded) {
        text::Assign(message, Prf_Refused);
        return false;
    }
    kit::Register_Dialogs(res::Editing_Dialogs);
    kit::WDialogLoad(res::Dialog_Shift_Profiles);
    // The new values start equal to the last ones, so accepting without typing gives a difference
    // of 0 and moves nothing.
    for (int field : {res::Shift_New_X, res::Shift_Last_X}) kit::WDialogPutReal(field, plot.Last_Shift_X);
    for (int field : {res::Shift_New_Y, res::Shift_Last_Y}) kit::WDialogPutReal(field, plot.Last_Shift_Y);
    kit::WDialogShow(-1, -1, 0, kit::Modal);
    return true;
}

void Take_Shift_Profiles(int& status, std::string& message)
{
    Main_Plot_Type& plot = Main_Plot();
    status = -1;
    kit::WDialogSelect(res::Dialog_Shift_Profiles);
    // The dialog was shown modally by the open half, so its outcome is read here, before another
    // dialog or message box can replace it.
    if (kit::Exit_State() != kit::Common_OK) {
        text::Assign(message, "Cancelled");
        return Unload(res::Dialog_Shift_Profiles);
    }
    float x = 0, y = 0;
    kit::WDialogGetReal(res::Shift_New_X, x);
    kit::WDialogGetReal(res::Shift_New_Y, y);
    Unload(res::Dialog_Shift_Profiles);
    // The profiles already carry the last shift, so only the difference is applied. Going from 5
    // to 8 in X moves profile 2 by 3 and profile 3 by 6, which brings their totals to 8 and 16.
    // Profile 1 stays fixed as the base of the stack.
    const float dx = x - plot.Last_Shift_X, dy = y - plot.Last_Shift_Y;
    for (int k = 2; k <= Loaded().nperfiles; ++k) {
        const float step = static_cast<float>(k - 1);
        Map_Profile_X(k, 1.0f, step * dx);
        Map_Profile_Y(k, 1.0f, step * dy);
        Recompute_Limits(Pattern(k));
    }
    // Remembered only after the profiles have moved, as the base from which the next shift is
    // measured.
    plot.Last_Shift_X = x;
    plot.Last_Shift_Y = y;
    status = 0;
}

void Shift_Profiles_Dialog(int& status, std::string& message)
{
    if (Open_Shift_Profiles(status, message)) Take_Shift_Profiles(status, message);
}

// ---- Normalisation

namespace {

// Summed in double to keep the rounding small over many large counts. The floor of 1 also covers
// an empty store and keeps the value usable as a normalisation target.
float Average_Monitor()
{
    const int n = Loaded().nperfiles;
    double sum = 0;
    for (int k = 1; k <= n; ++k) sum += Pattern(k).Monitor;
    return std::max(1.0f, n > 0 ? static_cast<float>(sum / n) : 0.0f);
}

}  // namespace

bool Open_Normalize_Monitor(bool uniform, int& status, std::string& message)
{
    const Loaded_Profiles& l = Loaded();
    status = -1;
    if (Main_Plot().PRF_loaded) {
        text::Assign(message, Prf_Refused);
        return false;
    }
    if (!uniform) {
        text::Assign(message, "Normalization impossible: non-uniform profiles");
        return false;
    }
    // The monitor is the divisor when the factors are formed, so one value below 1 stops the whole
    // operation before anything is scaled.
    for (int k = 1; k <= l.nperfiles; ++k)
        if (Pattern(k).Monitor < 1.0f) {
            text::Assign(message, "Normalization impossible: some profile has no valid monitor");
            return false;
        }
    const float average = Average_Monitor();
    kit::Register_Dialogs(res::Editing_Dialogs);
    kit::WDialogLoad(res::Dialog_Normalize_Monitor);
    kit::WDialogPutReal(res::Normalize_Average, average);
    kit::WDialogPutReal(res::Normalize_Target, average);
    kit::WDialogShow(-1, -1, 0, kit::Modal);
    return true;
}

void Take_Normalize_Monitor(int& status, std::string& message)
{
    status = -1;
    kit::WDialogSelect(res::Dialog_Normalize_Monitor);
    if (kit::Exit_State() != kit::Common_OK) {
        text::Assign(message, "Cancelled");
        return Unload(res::Dialog_Normalize_Monitor);
    }
    float target = 0;
    kit::WDialogGetReal(res::Normalize_Target, target);
    Unload(res::Dialog_Normalize_Monitor);
    // A target below 1 is replaced by the average over the loaded profiles, so the factors stay
    // positive.
    if (target < 1.0f) target = Average_Monitor();
    for (int k = 1; k <= Loaded().nperfiles; ++k) {
        // Each profile gets its own factor. With monitors 1000 and 2000 and a target of 1500 the
        // factors are 1.5 and 0.75, and the variances are multiplied by 2.25 and 0.5625.
        Map_Profile_Y(k, target / Pattern(k).Monitor, 0.0f);
        Recompute_Limits(Pattern(k));
    }
    status = 0;
}

void Normalize_Monitor_Dialog(bool uniform, int& status, std::string& message)
{
    if (Open_Normalize_Monitor(uniform, status, message)) Take_Normalize_Monitor(status, message);
}

}  // namespace bremtok::pendrake
