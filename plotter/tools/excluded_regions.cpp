// The kit numbers tree items in insertion order and gives each one integer: the tree is rebuilt
// whole after every change, so a table of what each number stands for is rebuilt with it.
#include "plotter/tools/excluded_regions.h"

#include <algorithm>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/core/profiles.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/tools/dialog_loop.h"
#include "resources/pendrake/editing_dialogs.h"

namespace bremtok::pendrake {

namespace io = halvane::io;
namespace res = bremtok::resources::pendrake;
using halvane::message_boxes::Error_Message;

namespace {

// Entry i - 1 describes tree item i. Fill_Excluded_Regions_Tree is the one place that writes it;
// lookups go through Excluded_Tree_Item_Of.
std::vector<Excluded_Tree_Item>& Tree_Items()
{
    static std::vector<Excluded_Tree_Item> items;
    return items;
}

std::string File_Of(int profile)
{
    return std::string(Loaded().Profile_Infos[static_cast<std::size_t>(profile - 1)].File_Name.trimmed());
}

// Num_Excl alone decides how many entries count; the limits are zeroed along with it so that no
// old region stays in the arrays.
void Clear_Regions(Profile_Info& info)
{
    info.Num_Excl = 0;
    std::fill(std::begin(info.Excl_Min), std::end(info.Excl_Min), 0.0f);
    std::fill(std::begin(info.Excl_Max), std::end(info.Excl_Max), 0.0f);
}

bool Confirmed(const std::string& text)
{
    kit::WMessageBox(kit::Box_OK_Cancel, kit::Icon_Question, 2, text, "Confirmation....");
    return kit::Exit_State() == kit::Common_OK;
}

// Works on the selected tree item: a region item deletes that region, a profile item all regions
// of the profile.
void Delete_Selected()
{
    kit::WDialogSelect(res::Dialog_Admin_Excluded);
    int item = 0;
    kit::WDialogGetTreeView(res::Admin_Excluded_Tree, item);
    const Excluded_Tree_Item at = Excluded_Tree_Item_Of(item);
    // Profile 0 means no usable item and region -1 the "No excluded regions" line; both end here
    // before the user is asked anything.
    if (at.profile == 0 || at.region < 0) return;
    Profile_Info& info = Loaded().Profile_Infos[static_cast<std::size_t>(at.profile - 1)];
    if (info.Num_Excl <= 0) return;
    if (at.region > 0) {
        if (!Confirmed("Do you want to delete the excluded region\rNo " + io::Format("(I3)", {at.region}) +
                       " of profile: " + File_Of(at.profile) + " ?"))
            return;
        const int k = at.region - 1;
        // Closes the gap by moving the later regions down one place. With 4 regions and region 2
        // deleted, k is 1 and entries 2 and 3 move to 1 and 2. Copying forward is right because
        // the target lies before the source, and the count drops only after both arrays have used
        // it.
        std::copy(info.Excl_Min + k + 1, info.Excl_Min + info.Num_Excl, info.Excl_Min + k);
        std::copy(info.Excl_Max + k + 1, info.Excl_Max + info.Num_Excl, info.Excl_Max + k);
        --info.Num_Excl;
    } else {
        if (!Confirmed("Do you want to delete ALL excluded regions\rof profile: " + File_Of(at.profile) + " ?")) return;
        Clear_Regions(info);
    }
    // Deleting renumbers the regions and tree items, so the tree is rebuilt before another item
    // can be picked.
    Fill_Excluded_Regions_Tree();
    Plot_Redraw();
}

void Delete_All()
{
    if (!Confirmed("Do you want to delete ALL excluded regions\rof ALL profiles?")) return;
    for (int p = 0; p < Loaded().nperfiles; ++p) Clear_Regions(Loaded().Profile_Infos[static_cast<std::size_t>(p)]);
    Fill_Excluded_Regions_Tree();
    Plot_Redraw();
}

// Runs the insert dialog on top of the administration dialog and rebuilds the tree only if a
// region was confirmed.
void Insert_From_Admin()
{
    int status = 0;
    // The answer is cut to the length the string arrives with, so it needs its 500 characters
    // beforehand.
    std::string message(500, ' ');
    // Both limits start at 0, which the dialog refuses as an empty range, so the user has to enter
    // real ones.
    Add_Excluded_Region(0.0f, 0.0f, status, message);
    if (status != 0) {
        // Cancelling is no error and shows no box; the other reasons do.
        if (text::Trimmed(message) != "Cancelled") Error_Message(text::Trimmed(message));
        return;
    }
    Fill_Excluded_Regions_Tree();
    Plot_Redraw();
}

}  // namespace

// Numbers outside the table give a default item with profile 0, so callers test that field instead
// of the number.
Excluded_Tree_Item Excluded_Tree_Item_Of(int item)
{
    const std::vector<Excluded_Tree_Item>& items = Tree_Items();
    if (item < 1 || item > static_cast<int>(items.size())) return {};
    return items[static_cast<std::size_t>(item - 1)];
}

// Lists the profiles in loading order, one per row, so that a row number is also the profile
// number when the ticks are read back.
void Open_Add_Excluded_Region(float x1, float x2)
{
    const Loaded_Profiles& l = Loaded();
    kit::Register_Dialogs(res::Editing_Dialogs);
    kit::WDialogLoad(res::Dialog_Add_Excluded);
    kit::WGridRows(res::Add_Excluded_Grid, l.nperfiles);
    for (int row = 1; row <= l.nperfiles; ++row) {
        const Profile_Info& info = l.Profile_Infos[static_cast<std::size_t>(row - 1)];
        kit::WGridLabelRow(res::Add_Excluded_Grid, row, io::Format("(I4)", {row}));
        kit::WGridPutCellString(res::Add_Excluded_Grid, 1, row, info.File_Name.trimmed());
        kit::WGridPutCellString(res::Add_Excluded_Grid, 2, row, info.File_Kind.str());
        kit::WGridPutCellCheckBox(res::Add_Excluded_Grid, 3, row, false);
    }
    // A range dragged from right to left arrives reversed; 35 and 20 are offered as 20 to 35.
    kit::WDialogPutReal(res::Add_Excluded_From, std::min(x1, x2));
    kit::WDialogPutReal(res::Add_Excluded_To, std::max(x1, x2));
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

// Needs the dialog already loaded by Open_Add_Excluded_Region, and unloads it at the end.
void Serve_Add_Excluded_Region(int& status, std::string& message)
{
    Loaded_Profiles& l = Loaded();
    // Cancelled is the preset result, so the ways out that set nothing, such as a close request,
    // report it.
    status = -1;
    text::Assign(message, "Cancelled");
    for (;;) {
        kit::Message m;
        const int kind = Next_Dialog_Message(res::Dialog_Add_Excluded, m);
        if (kind == kit::Close_Request) break;
        if (kind != kit::Push_Button) continue;
        if (m.value1 == res::Editing_Select_All || m.value1 == res::Editing_Deselect_All) {
            // One loop serves both buttons: the comparison yields true for select all and false
            // for deselect all.
            for (int row = 1; row <= l.nperfiles; ++row)
                kit::WGridPutCellCheckBox(res::Add_Excluded_Grid, 3, row, m.value1 == res::Editing_Select_All);
            continue;
        }
        if (m.value1 == 2) break;
        if (m.value1 != 1) continue;
        float lo = 0, hi = 0;
        kit::WDialogGetReal(res::Add_Excluded_From, lo);
        kit::WDialogGetReal(res::Add_Excluded_To, hi);
        // Equal limits are refused as well. A refused entry ends the dialog with status -1; it
        // does not wait for a correction.
        if (lo >= hi) {
            text::Assign(message, "ERROR: minimal X value >= maximal X value");
            break;
        }
        // The ticks are gathered before anything is stored, so an empty selection is refused with
        // all profiles unchanged.
        std::vector<int> ticked;
        for (int row = 1; row <= l.nperfiles; ++row) {
            bool on = false;
            kit::WGridGetCellCheckBox(res::Add_Excluded_Grid, 3, row, on);
            if (on) ticked.push_back(row);
        }
        if (ticked.empty()) {
            text::Assign(message, "ERROR: No profile selected to add excluded region");
            break;
        }
        for (int p : ticked) {
            Profile_Info& info = l.Profile_Infos[static_cast<std::size_t>(p - 1)];
            // The limits live in arrays of fixed size. A full profile is passed over while the
            // other ticked ones still get the region, and the status is 0 even then.
            if (info.Num_Excl >= Max_Excluded_Regions) {
                Error_Message("Profile No " + io::Format("(I5)", {p}) + " has too many Excluded Regions");
                continue;
            }
            info.Excl_Min[info.Num_Excl] = lo;
            info.Excl_Max[info.Num_Excl] = hi;
            ++info.Num_Excl;
        }
        status = 0;
        text::Assign(message, "");
        break;
    }
    // The dialog may be gone already when the loop ends, so it is unloaded only if it is still
    // there.
    if (kit::Dialog_Is_Loaded(res::Dialog_Add_Excluded)) kit::WDialogUnload(res::Dialog_Add_Excluded);
}

void Add_Excluded_Region(float x1, float x2, int& status, std::string& message)
{
    Open_Add_Excluded_Region(x1, x2);
    Serve_Add_Excluded_Region(status, message);
}

void Fill_Excluded_Regions_Tree()
{
    const Loaded_Profiles& l = Loaded();
    std::vector<Excluded_Tree_Item>& items = Tree_Items();
    // Every insertion below must be followed by exactly one push_back, or all later numbers would
    // point to the wrong region. A first profile with two regions and a second with none give
    // {1,0}, {1,1}, {1,2}, {2,0}, {2,-1} for items 1 to 5.
    items.clear();
    kit::WDialogSelect(res::Dialog_Admin_Excluded);
    kit::WDialogClearField(res::Admin_Excluded_Tree);
    for (int p = 1; p <= l.nperfiles; ++p) {
        const Profile_Info& info = l.Profile_Infos[static_cast<std::size_t>(p - 1)];
        const int top = kit::WDialogInsertTreeViewItem(res::Admin_Excluded_Tree, 0, info.File_Name.trimmed());
        items.push_back({p, 0});
        if (info.Num_Excl <= 0) {
            kit::WDialogInsertTreeViewItem(res::Admin_Excluded_Tree, top, "No excluded regions");
            items.push_back({p, -1});
            continue;
        }
        for (int k = 1; k <= info.Num_Excl; ++k) {
            const std::string label = "(" + io::Format("(I2)", {k}) + ")" + io::Format("(F12.4)", {info.Excl_Min[k - 1]}) +
                                      " /" + io::Format("(F12.4)", {info.Excl_Max[k - 1]});
            kit::WDialogInsertTreeViewItem(res::Admin_Excluded_Tree, top, label);
            items.push_back({p, k});
        }
    }
}

void Open_Admin_Excluded_Regions()
{
    kit::Register_Dialogs(res::Editing_Dialogs);
    kit::WDialogLoad(res::Dialog_Admin_Excluded);
    // The tree can be filled only once the dialog is loaded, since filling selects it, and is
    // filled before the dialog is shown.
    Fill_Excluded_Regions_Tree();
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

void Serve_Admin_Excluded_Regions()
{
    for (;;) {
        kit::Message m;
        const int kind = Next_Dialog_Message(res::Dialog_Admin_Excluded, m);
        if (kind == kit::Close_Request) break;
        if (kind != kit::Push_Button) continue;
        // Both buttons merely end the loop: deletions and insertions have taken effect at once, so
        // there is nothing left to apply or undo.
        if (m.value1 == 1 || m.value1 == 2) break;
        if (m.value1 == res::Admin_Delete) Delete_Selected();
        else if (m.value1 == res::Admin_Delete_All) Delete_All();
        else if (m.value1 == res::Admin_Insert) Insert_From_Admin();
    }
    if (kit::Dialog_Is_Loaded(res::Dialog_Admin_Excluded)) kit::WDialogUnload(res::Dialog_Admin_Excluded);
}

void Admin_Excluded_Regions()
{
    Open_Admin_Excluded_Regions();
    Serve_Admin_Excluded_Regions();
}

}  // namespace bremtok::pendrake
