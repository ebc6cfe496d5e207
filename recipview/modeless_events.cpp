// Latview's modeless dialog events.
#include "recipview/modeless_events.h"

#include "halvane/base/format.h"
#include "halvane/fitting/message_boxes.h"
#include "recipview/cell_dialogs.h"
#include "recipview/cell_search.h"
#include "recipview/commands.h"
#include "recipview/dynamic_cell.h"
#include "recipview/ed_planes.h"
#include "resources/latview/dialogs_3.h"
#include "resources/latview/menu_30001.h"

namespace bremtok::latview {

namespace {

namespace res = resources::latview;

// Serves the events of the modeless dialogs for the electron-diffraction planes, the cell settings
// and the dynamic cell. Handle_Field_Change and Handle_Dialog_Button sort a message by its dialog
// and control, copy the checks into Drawing() or call the matching routine, and field changes end
// with a redraw of the space view. The space view, the plane list and the cell search are reached
// through the table of calls in Space_Calls(), whose entries can be replaced. Dialogs are selected
// before their controls are read or written.
void Read_Cell_Checks(int grid, std::array<bool, 3>& flags)
{
    kit::WDialogSelect(res::Dialog_Cell_Settings);
    for (int i = 1; i <= std::min(Model().N_Cells, 3); ++i) {
        bool on = false;
        // The kit takes the column before the row: cell i has its check in column i of row 1,
        // while the planes' grid has one row for each plane.
        kit::WGridGetCellCheckBox(grid, i, 1, on);
        flags[static_cast<std::size_t>(i - 1)] = on;
    }
}

void Check_Plane_Rows(bool on)
{
    for (int i = 1; i <= N_ED_Planes(); ++i) kit::WGridPutCellCheckBox(res::ED_Planes_Grid, 3, i, on);
}

void Calculate_Cell()
{
    // An entry left empty counts as a failed determination, and the grid keeps its earlier text.
    if (!Space_Calls().Determine_Cell || !Space_Calls().Determine_Cell()) {
        halvane::message_boxes::Error_Message(" Problem! The unit cell has not been determined! ");
        return;
    }
    kit::WDialogSelect(res::Dialog_ED_Planes);
    for (int i = 1; i <= N_ED_Planes(); ++i) {
        const ED_Plane_Row p = Space_Calls().Get_ED_Plane(i);
        // A plane that is not indexed keeps whatever its row already shows.
        if (!p.Indexed) continue;
        const auto& a = p.U1_Indices;
        const auto& b = p.U2_Indices;
        const auto& z = p.Zone;
        // The group is used twice and the last a closes the text: (1,0,0) and (0,1,0) give "(   1
        // 0   0)  (   0   1   0)".
        kit::WGridPutCellString(res::ED_Planes_Grid, 5, i,
                                halvane::io::Format("(2(a,3i4),a)", {"(", a[0], a[1], a[2], ")  (", b[0], b[1], b[2], ")"}));
        kit::WGridPutCellString(res::ED_Planes_Grid, 6, i, halvane::io::Format("(a,3i4,a)", {"[", z[0], z[1], z[2], "]"}));
    }
}

// The 3D view, the electron-diffraction planes and the cell search of this program; tests put
// stand-ins in their place.
Space_View_Calls Linked_Calls()
{
    Space_View_Calls c;
    c.Draw_Space_View = Draw_Space_View;
    c.Rebuild_Space_View = Rebuild_Space_View;
    c.Determine_Cell = [] {
        bool ok = false;
        Determine_Cell(ok);
        return ok;
    };
    // Until electron-diffraction data are loaded there are no planes, whatever the plane state
    // holds.
    c.N_ED_Planes = [] { return Model().ED_Loaded ? ED().N_ED_Planes : 0; };
    c.Get_ED_Plane = [](int i) {
        const ED_State& e = ED();
        // Planes are numbered from 1 as in the grid's rows, so i must lie between 1 and the number
        // of planes.
        const ED_Plane& p = e.ED_Planes[static_cast<std::size_t>(i - 1)];
        ED_Plane_Row r;
        r.Label = e.ED_Plane_Labels[static_cast<std::size_t>(i - 1)];
        r.U1_Length = p.U1_Length;
        r.U2_Length = p.U2_Length;
        r.Angle = p.Angle;
        r.Reference_Angle = p.Reference_Angle;
        r.Used = p.Used;
        // Indexed when both first spots exist and +u2 lies inside the view box.
        const std::vector<bool>& box = Model().Spot_In_Box;
        // Spot numbers also count from 1, and 0 means no spot. Both are tested, and the second
        // held against the table's size, before it is used: spot 7 reads entry 6.
        r.Indexed = p.First_U1_Spot > 0 && p.First_U2_Spot > 0 && static_cast<std::size_t>(p.First_U2_Spot) <= box.size() &&
                    box[static_cast<std::size_t>(p.First_U2_Spot - 1)];
        r.U1_Indices = p.U1_Indices;
        r.U2_Indices = p.U2_Indices;
        r.Zone = e.ED_Plane_Zone[static_cast<std::size_t>(i - 1)];
        return r;
    };
    c.Put_ED_Plane = [](int i, bool used, float angle) {
        ED_Plane& p = ED().ED_Planes[static_cast<std::size_t>(i - 1)];
        p.Used = used;
        p.Reference_Angle = angle;
    };
    c.Generate_ED_Spots = [](const Mat3_SP& orientation) {
        Generate_ED_Spots(ED().ED_Planes, ED().N_ED_Planes, Model().D_Min, &orientation);
    };
    return c;
}

}  // namespace

Space_View_Calls& Space_Calls()
{
    // The table is filled once, at the first call, and returned by reference, so an entry replaced
    // by a caller stays replaced.
    static Space_View_Calls calls = Linked_Calls();
    return calls;
}

void Follow_In_Space_View()
{
    // The plane view has no 3D view to follow the dynamic cell.
    if (View().Mode_3D && Space_Calls().Draw_Space_View) Space_Calls().Draw_Space_View();
}

int N_ED_Planes()
{
    // Without both calls there is no plane to list, so the loops over the rows do nothing; the
    // count is capped at 40.
    if (!Space_Calls().N_ED_Planes || !Space_Calls().Get_ED_Plane) return 0;
    return std::min(Space_Calls().N_ED_Planes(), 40);
}

void Rebuild_Current_View()
{
    if (View().Mode_2D) Rebuild_Plane_View();
    else if (View().Mode_3D && Space_Calls().Rebuild_Space_View) Space_Calls().Rebuild_Space_View();
}

void Handle_Dialog_Button(const kit::Message& message)
{
    const int control = message.value1;
    // Controls 1 and 2 and the exit button all close the dialog in the same way; nothing is
    // undone.
    if (control == 1 || control == 2 || control == res::Exit_Button) {
        // The unload names no dialog, so the right one has to be selected first.
        kit::WDialogSelect(message.win);
        kit::WDialogUnload();
        Drawing_State& d = Drawing();
        if (message.win == res::Dialog_ED_Planes) {
            d.ED_Dialog_Open = false;
        } else if (message.win == res::Dialog_Cell_Settings) {
            d.Cell_Dialog_Open = false;
            // Closing the cell settings also hides the reciprocal cell, with its menu check
            // removed, and lets all loaded cells move again.
            kit::WMenuSetState(res::Cmd_Reciprocal_Cell, kit::Item_Checked, 0);
            d.Show_Reciprocal_Cell = false;
            for (int i = 0; i < std::min(Model().N_Cells, 3); ++i) d.Move_Cell[static_cast<std::size_t>(i)] = true;
        }
    } else if (control == res::Calculate_Cell) {
        Calculate_Cell();
    }
}

bool Close_Modeless_Dialog(const kit::Message& message)
{
    if (message.win != res::Dialog_ED_Planes && message.win != res::Dialog_Cell_Settings &&
        message.win != res::Dialog_Dynamic_Cell)
        return false;
    // A request for a dialog no longer loaded still counts as served; otherwise Serve_Message
    // would go on to treat it as a child window.
    if (!kit::Dialog_Is_Loaded(message.win)) return true;
    kit::Message close = message;
    // The close box is served as a press of control 2, so both ways out leave the same state.
    close.value1 = 2;
    Handle_Dialog_Button(close);
    return true;
}

void Handle_Field_Change(const kit::Message& message)
{
    // Only a message whose two values name the same field is taken; others change nothing and
    // cause no redraw.
    if (message.value1 != message.value2) return;
    Drawing_State& d = Drawing();
    const int field = message.value1;
    const bool ed = message.win == res::Dialog_ED_Planes, cells = message.win == res::Dialog_Cell_Settings,
               dynamic = message.win == res::Dialog_Dynamic_Cell;
    if (cells && field == res::Plot_Cells_Grid) {
        Read_Cell_Checks(field, d.Plot_Cell);
    } else if (cells && field == res::Move_Cells_Grid) {
        Read_Cell_Checks(field, d.Move_Cell);
    } else if (cells && field == res::Cell_Ranges_Grid) {
        kit::WDialogSelect(res::Dialog_Cell_Settings);
        Read_Cell_Ranges();
    } else if (ed && field == res::ED_Planes_Grid) {
        kit::WDialogSelect(res::Dialog_ED_Planes);
        Apply_ED_Plane_Angles();
    } else if (ed && field == res::Check_All) {
        kit::WDialogSelect(res::Dialog_ED_Planes);
        bool on = false;
        kit::WDialogGetCheckBox(res::Check_All, on);
        // Check_All and Uncheck_All_Except exclude each other: switching one on clears the other.
        // Switching one off leaves the rows as they are, but the planes are applied again either
        // way.
        if (on) {
            kit::WDialogPutCheckBox(res::Uncheck_All_Except, false);
            Check_Plane_Rows(true);
        }
        Apply_ED_Plane_Angles();
    } else if (ed && field == res::Uncheck_All_Except) {
        kit::WDialogSelect(res::Dialog_ED_Planes);
        bool on = false;
        kit::WDialogGetCheckBox(res::Uncheck_All_Except, on);
        if (on) {
            kit::WDialogPutCheckBox(res::Check_All, false);
            Check_Plane_Rows(false);
            int k = 0;
            // The kit's error is cleared before and after the read, so a bad entry leaves none
            // pending. With five planes, 3 leaves only row 3 checked and 6 leaves none.
            kit::Clear_Error();
            kit::WDialogGetInteger(res::Plane_Number, k);
            kit::Clear_Error();
            // A number beyond the planes names no plane: no row is checked.
            if (k >= 1 && k <= N_ED_Planes()) kit::WGridPutCellCheckBox(res::ED_Planes_Grid, 3, k, true);
        }
        Apply_ED_Plane_Angles();
    } else if (dynamic && field == res::Dynamic_Group) {
        // Applied before the fields are refreshed, which would put the old symbol over the typed one.
        Apply_Dynamic_Cell();
        Set_Dynamic_Cell_Fields();
    } else if (dynamic && Dynamic_Parameter_Of_Trackbar(field) >= 0) {
        Move_Dynamic_Trackbar(Dynamic_Parameter_Of_Trackbar(field));
        Apply_Dynamic_Cell();
    } else if (dynamic && Dynamic_Parameter_Of_Fine_Box(field) >= 0) {
        Toggle_Fine_Range(Dynamic_Parameter_Of_Fine_Box(field));
    }
    // Reached by every branch, also for a field none of them matched.
    Follow_In_Space_View();
}

}  // namespace bremtok::latview
