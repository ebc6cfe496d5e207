// The sum, average and difference of profiles over dialogs 141 and 139.
#include "plotter/plot/profile_sums.h"

#include <algorithm>
#include <vector>

#include "halvane/base/format.h"
#include "kit/kit.h"
#include "plotter/plot/new_profiles.h"
#include "resources/pendrake/calculation_dialogs.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;

namespace {

constexpr int Grid = res::Sum_Grid;

// Profile numbers run from 1 to nperfiles while the vectors start at 0, hence the k - 1. The index
// is not checked, so callers pass a grid row, a menu position already tested, or a number from
// Append_Profile_Copy.
const Diffraction_Pattern_Type& Profile(int k) { return Loaded().Profiles[static_cast<std::size_t>(k - 1)]; }
const Profile_Info& Info_Of(int k) { return Loaded().Profile_Infos[static_cast<std::size_t>(k - 1)]; }

// Exact comparison, so that a NaN differs from everything.
bool Same_Abscissae(const Diffraction_Pattern_Type& a, const Diffraction_Pattern_Type& b)
{
    // The loop runs over a.X and indexes b.X without a bound, so b must have at least as many
    // points. Both callers compare the sizes first.
    for (std::size_t i = 0; i < a.X.size(); ++i)
        if (!(a.X[i] == b.X[i])) return false;
    return true;
}

// Clearing touches every row, but setting skips the PRF rows, which cannot take part in a sum.
void Select_Rows(bool on)
{
    for (int row = 1; row <= Loaded().nperfiles; ++row)
        if (!on || !Is_Prf_Kind(Info_Of(row))) kit::WGridPutCellCheckBox(Grid, 4, row, on);
}

// The new profile k from the copy of the first chosen one: Y and the variances combined point
// by point (sum: both added; difference: Y subtracted, variances added), then scaled.
void Combine(int k, const std::vector<int>& others, float sign, float scale)
{
    // Profile k is already a copy of the first chosen profile, so others must leave that one out
    // or it would be counted twice.
    Diffraction_Pattern_Type& p = Loaded().Profiles[static_cast<std::size_t>(k - 1)];
    const std::size_t n = std::min(p.X.size(), p.Y.size());
    for (int o : others) {
        const Diffraction_Pattern_Type& q = Profile(o);
        for (std::size_t i = 0; i < n && i < q.Y.size(); ++i) {
            p.Y[i] += sign * q.Y[i];
            // Variances add whatever the sign: Y of 100 and 80 with variances 100 and 80 give a
            // difference of 20 with variance 180.
            Set_Variance_At(p, i, Variance_At(p, i) + Variance_At(q, i));
        }
    }
    // Dividing Y by a constant divides its variance by the square. Three profiles adding up to Y
    // 300 and variance 300 average to 100 with variance 33.3.
    if (scale != 1.0f)
        for (std::size_t i = 0; i < n; ++i) {
            p.Y[i] /= scale;
            Set_Variance_At(p, i, Variance_At(p, i) / (scale * scale));
        }
    // This comes last because the copy's Y values have only now reached their final state.
    Set_Profile_Limits(p);
}

}  // namespace

void Open_Sum_Dialog(int average)
{
    const Loaded_Profiles& l = Loaded();
    kit::WDialogLoad(res::Dialog_Sum);
    kit::WDialogPutString(res::Sum_Heading, average != 0 ? "Average of profiles" : "Sum of profiles");
    kit::WGridRows(Grid, l.nperfiles);
    // Each grid row carries the number of its profile, and Serve_Sum_Dialog relies on this when it
    // turns ticked rows back into profile numbers.
    for (int row = 1; row <= l.nperfiles; ++row) {
        kit::WGridPutCellString(Grid, 1, row, Info_Of(row).File_Name.trimmed());
        kit::WGridPutCellString(Grid, 2, row, Info_Of(row).File_Kind.trimmed());
        kit::WGridPutCellInteger(Grid, 3, row, static_cast<int>(Profile(row).X.size()));
        kit::WGridPutCellCheckBox(Grid, 4, row, false);
        if (Is_Prf_Kind(Info_Of(row))) kit::WGridStateCell(Grid, 4, row, kit::Field_Read_Only);
    }
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

void Serve_Sum_Dialog(int average, bool& failed, std::string& message)
{
    bool ok = false;
    // The dialog is semi-modeless, so its messages are fetched here. Anything but a close request
    // or a push button of this dialog is dropped, and a close request leaves ok false, which ends
    // as "Cancelled".
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (kind == kit::Close_Request) break;
        if (kind != kit::Push_Button || m.win != res::Dialog_Sum) continue;
        kit::WDialogSelect(res::Dialog_Sum);
        if (m.value1 == 1 || m.value1 == 2) {
            ok = m.value1 == 1;
            break;
        }
        if (m.value1 == res::Select_All || m.value1 == res::Deselect_All) Select_Rows(m.value1 == res::Select_All);
    }
    // Every refusal goes through here, so the dialog is unloaded on each way out; success unloads
    // it at the end.
    auto fail = [&](std::string_view why) {
        failed = true;
        text::Assign(message, why);
        kit::WDialogUnload(res::Dialog_Sum);
    };
    if (!ok) return fail("Cancelled");
    failed = false;
    kit::WDialogSelect(res::Dialog_Sum);
    std::vector<int> chosen;
    for (int row = 1; row <= Loaded().nperfiles; ++row) {
        bool on = false;
        kit::WGridGetCellCheckBox(Grid, 4, row, on);
        // PRF rows are filtered again here, so the choice does not depend on the grid's read-only
        // state.
        if (on && !Is_Prf_Kind(Info_Of(row))) chosen.push_back(row);
    }
    if (chosen.empty()) return fail("ERROR: No profile selected to make sum/average");
    if (chosen.size() == 1) return fail("ERROR: Only one profile selected to make sum/average");
    const Diffraction_Pattern_Type& first = Profile(chosen[0]);
    // Comparing each profile with the first is enough, since equality with the first makes them
    // equal to one another. Sizes are settled for all of them before any points are compared.
    for (std::size_t c = 1; c < chosen.size(); ++c)
        if (Profile(chosen[c]).X.size() != first.X.size()) return fail("ERROR: The X step size of selected profiles are not equal");
    for (std::size_t c = 1; c < chosen.size(); ++c)
        if (!Same_Abscissae(first, Profile(chosen[c])))
            return fail("ERROR: The points of selected profiles are at different positions ");
    std::string refusal(500, ' ');
    // A result of 0 means nothing was appended, and the reason is then read from refusal.
    const int k = Append_Profile_Copy(chosen[0], refusal);
    if (k == 0) return fail(text::Trimmed(refusal));
    const std::vector<int> others(chosen.begin() + 1, chosen.end());
    // The divisor counts all chosen profiles, including the copied one. With rows 2, 4 and 5
    // ticked, the copy is of 2, others holds 4 and 5, and the average divides by 3.
    Combine(k, others, 1.0f, average != 0 ? static_cast<float>(chosen.size()) : 1.0f);
    Diffraction_Pattern_Type& p = Loaded().Profiles[static_cast<std::size_t>(k - 1)];
    Profile_Info& info = Loaded().Profile_Infos[static_cast<std::size_t>(k - 1)];
    info.File_Kind = average != 0 ? "AVER" : "SUMM";
    p.Title = average != 0 ? "Average of profiles" : "Summation of profiles";
    info.File_Name = average != 0 ? "<Average>" : "<summation>";
    kit::WDialogUnload(res::Dialog_Sum);
}

void Sum_Average_Profiles(int average, bool& failed, std::string& message)
{
    Open_Sum_Dialog(average);
    Serve_Sum_Dialog(average, failed, message);
}

void Open_Difference_Dialog()
{
    std::vector<std::string> items;
    for (int k = 1; k <= Loaded().nperfiles; ++k) {
        // The number takes five columns and ". " two more, so the cut at 20 leaves 13 characters
        // of the file name. An item's position in the menu is its profile number.
        std::string item = halvane::io::Format("(i5)", {k}) + ". " + std::string(Info_Of(k).File_Name.trimmed());
        items.push_back(item.substr(0, 20));
    }
    kit::WDialogLoad(res::Dialog_Difference);
    kit::WDialogPutMenu(res::Difference_A, items, 1);
    kit::WDialogPutMenu(res::Difference_B, items, 1);
}

// Open_Difference_Dialog only loads and fills the dialog; it is shown here, modally. failed is set
// at the start and cleared only once the new profile is complete, so fail need only supply the
// message.
void Serve_Difference_Dialog(bool& failed, std::string& message)
{
    kit::WDialogSelect(res::Dialog_Difference);
    kit::WDialogShow(-1, -1, 0, kit::Modal);
    failed = true;
    auto fail = [&](std::string_view why) {
        text::Assign(message, why);
        kit::WDialogUnload(res::Dialog_Difference);
    };
    if (kit::Exit_State() != kit::Common_OK) return fail("Cancelled");
    kit::WDialogSelect(res::Dialog_Difference);
    int a = 0, b = 0;
    kit::WDialogGetMenu(res::Difference_A, a);
    kit::WDialogGetMenu(res::Difference_B, b);
    const int n = Loaded().nperfiles;
    // A menu position outside the loaded profiles counts as a cancel, which also covers an empty
    // store.
    if (a < 1 || a > n || b < 1 || b > n) return fail("Cancelled");
    if (Is_Prf_Kind(Info_Of(a)) || Is_Prf_Kind(Info_Of(b))) return fail("Difference operation in PRF file is not permitted");
    if (Profile(a).X.size() != Profile(b).X.size()) return fail("Size of selected profiles must be the same");
    if (!Same_Abscissae(Profile(a), Profile(b))) return fail("X arrays of each profiles are diferents");
    std::string refusal(500, ' ');
    const int k = Append_Profile_Copy(a, refusal);
    if (k == 0) return fail(text::Trimmed(refusal));
    // Only B is passed, since the copy already holds A; scale 1 skips the division. Choosing the
    // same profile twice is accepted and gives Y of 0 with doubled variances.
    Combine(k, {b}, -1.0f, 1.0f);
    Diffraction_Pattern_Type& p = Loaded().Profiles[static_cast<std::size_t>(k - 1)];
    Profile_Info& info = Loaded().Profile_Infos[static_cast<std::size_t>(k - 1)];
    p.Title = "Difference of profiles: " + std::string(Info_Of(a).File_Name.trimmed()) + " - " +
              std::string(Info_Of(b).File_Name.trimmed());
    info.File_Kind = "DIFF";
    info.File_Name = "<difference>";
    failed = false;
    kit::WDialogUnload(res::Dialog_Difference);
}

void Difference_Profiles(bool& failed, std::string& message)
{
    Open_Difference_Dialog();
    Serve_Difference_Dialog(failed, message);
}

}  // namespace bremtok::pendrake
