// Latview's cell, space-group and plane dialogs.
#include "recipview/cell_dialogs.h"

#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/words.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
#include "kit/kit.h"
#include "recipview/lattice_points.h"
#include "recipview/main_window.h"
#include "recipview/modeless_events.h"
#include "resources/latview/dialogs_3.h"

namespace bremtok::latview {

namespace {

namespace res = resources::latview;
namespace text = halvane::text;
namespace boxes = halvane::message_boxes;
using halvane::cells::Cell_Type;

// Writes the three lengths and three angles as one line, 3 x 11 + 3 x 10 = 63 characters, which
// fits the 80 that Take_Unit_Cells_Dialog reads back.
void Put_Cell(int field, const Cell_Type& c)
{
    const auto& l = c.Cell_Lengths;
    const auto& a = c.Cell_Angles;
    kit::WDialogPutString(field, halvane::io::Format("(3f11.5,3f10.3)", {l[0], l[1], l[2], a[0], a[1], a[2]}).substr(0, 80));
}

// A cell from six parameters; a refusal of the library shown, the cell then replaced.
void Build_Cell(const std::array<float, 6>& p, Cell_Type& cell, const Cell_Type& fallback)
{
    // The library builds straight into the caller's cell, so after a refusal the cell can't be
    // relied on and is overwritten by the fallback.
    halvane::cells::Set_Crystal_Cell({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, cell);
    if (halvane::cells::Cell_Error) {
        boxes::Error_Message(std::string(halvane::cells::Cell_Error_Message.str()).substr(0, 150));
        cell = fallback;
    }
}

// Six reals of a further cell by a list-directed read; false when they are not all there.
bool Six_Reals(const std::string& line, std::array<float, 6>& p)
{
    return halvane::io::Read_List_Internal(line, {p[0], p[1], p[2], p[3], p[4], p[5]}) == 0;
}

// Cell 1 as dialog 111 found it.
Cell_Type& Saved_Cell()
{
    // Static because filling and reading are separate calls with the dialog's show between them:
    // Fill_Unit_Cells_Dialog stores the cell and Take_Unit_Cells_Dialog picks it up.
    static Cell_Type cell;
    return cell;
}

// The Edit functions read the exit state straight after this, so the show has to be modal: it must
// not return before the user has closed the dialog.
void Show_Modal() { kit::WDialogShow(-1, -1, 0, kit::Modal); }

}  // namespace

int Edit_Unit_Cells()
{
    Fill_Unit_Cells_Dialog();
    Show_Modal();
    return Take_Unit_Cells_Dialog();
}

int Edit_Space_Group()
{
    Fill_Space_Group_Dialog();
    Show_Modal();
    return Take_Space_Group_Dialog();
}

// Has to run before Take_Unit_Cells_Dialog, which falls back on the copy of cell 1 saved here. The
// lines for cells 2 and 3 are written only when the model holds those cells.
void Fill_Unit_Cells_Dialog()
{
    const Visualiser_Model& m = Model();
    kit::WDialogLoad(res::Dialog_Unit_Cells);
    kit::WDialogSelect(res::Dialog_Unit_Cells);
    Put_Cell(res::Cell_Text_1, m.Cells[0]);
    Saved_Cell() = m.Cells[0];
    if (m.N_Cells > 1) Put_Cell(res::Cell_Text_2, m.Cells[1]);
    if (m.N_Cells > 2) Put_Cell(res::Cell_Text_3, m.Cells[2]);
}

// Cell 1 is read by GETNUM, cells 2 and 3 by the list-directed read and only when the multiple box
// is ticked. Blank lines leave their cell alone. The result tells only OK from cancel: a bad line
// still gives 0, so the caller rebuilds the view.
int Take_Unit_Cells_Dialog()
{
    Visualiser_Model& m = Model();
    const Cell_Type saved = Saved_Cell();
    int result = -1;
    if (kit::Exit_State() == kit::Common_OK) {
        kit::WDialogSelect(res::Dialog_Unit_Cells);
        result = 0;
        bool multiple = false;
        kit::WDialogGetCheckBox(res::Multiple_Cells, multiple);
        std::string line;
        kit::WDialogGetString(res::Cell_Text_1, line, 80);
        if (!text::Is_Blank(line)) {
            std::array<float, 6> p{};
            std::array<int, 6> ip{};
            int n = 0;
            halvane::strings::GETNUM(line, p, ip, n);
            // Fewer than six numbers changes nothing in cell 1; the user gets the message and the
            // dialog's remaining lines are still read.
            if (n < 6) boxes::Error_Message("6 real numbers should be given for the cell parameters");
            else Build_Cell(p, m.Cells[0], saved);
        }
        if (multiple) {
            for (int k = 2; k <= 3; ++k) {
                kit::WDialogGetString(k == 2 ? res::Cell_Text_2 : res::Cell_Text_3, line, 80);
                std::array<float, 6> p{};
                if (text::Is_Blank(line) || !Six_Reals(line, p)) continue;
                // The fallback is cell 1 as the dialog found it, so a refused cell 2 or 3 becomes
                // a copy of that cell.
                Build_Cell(p, m.Cells[static_cast<std::size_t>(k - 1)], saved);
                m.N_Cells = k;
            }
        }
    }
    // Reached after a cancel too. The axes and the status line are derived from the cells, so they
    // are renewed after the last change to them.
    Set_Cell_Axes();
    Show_Cell_Status(m.Cells[0]);
    kit::WDialogUnload(res::Dialog_Unit_Cells);
    return result;
}

void Fill_Space_Group_Dialog()
{
    kit::WDialogLoad(res::Dialog_Space_Group);
    kit::WDialogSelect(res::Dialog_Space_Group);
    kit::WDialogPutString(res::Space_Group_Text, std::string(Model().Space_Group.HM_Symbol.str()).substr(0, 20));
}

int Take_Space_Group_Dialog()
{
    namespace sym = halvane::symmetry;
    Visualiser_Model& m = Model();
    // The whole record, its operator lists with it, to come back to on a refusal.
    const sym::Space_Group_Type copy = m.Space_Group;
    int result = -1;
    if (kit::Exit_State() == kit::Common_OK) {
        kit::WDialogSelect(res::Dialog_Space_Group);
        result = 0;
        std::string symbol;
        kit::WDialogGetString(res::Space_Group_Text, symbol, 30);
        if (!text::Is_Blank(symbol)) {
            // The error flag is shared state of the symmetry library; cleared first, so that a
            // failure left by an earlier call is not taken for a refusal of this symbol.
            sym::Clear_Symmetry_Error();
            sym::Set_SpaceGroup(text::Trimmed(symbol), m.Space_Group);
            if (sym::Symmetry_Error) {
                boxes::Error_Message(std::string(sym::Symmetry_Error_Message.str()).substr(0, 150));
                m.Space_Group = copy;
            }
        }
    }
    kit::WDialogUnload(res::Dialog_Space_Group);
    return result;
}

// In the two tick-box grids a cell is a column. In the range grid an axis is a column and each
// cell has two rows, first and last index: the last index of cell 2 goes to row 2 x 1 + 1 + 1 = 4.
// Read_Cell_Ranges undoes this layout, so the two must change together.
void Show_Cell_Settings_Dialog()
{
    const Drawing_State& d = Drawing();
    kit::WDialogLoad(res::Dialog_Cell_Settings);
    kit::WDialogSelect(res::Dialog_Cell_Settings);
    kit::WGridRows(res::Plot_Cells_Grid, 1);
    kit::WGridRows(res::Move_Cells_Grid, 1);
    kit::WGridRows(res::Cell_Ranges_Grid, 6);
    for (int i = 1; i <= std::min(Model().N_Cells, 3); ++i) {
        kit::WGridPutCellCheckBox(res::Plot_Cells_Grid, i, 1, d.Plot_Cell[static_cast<std::size_t>(i - 1)]);
        kit::WGridPutCellCheckBox(res::Move_Cells_Grid, i, 1, d.Move_Cell[static_cast<std::size_t>(i - 1)]);
    }
    const Cell_Range_Table& r = Cell_Ranges();
    for (int i = 1; i <= 3; ++i)
        for (int axis = 1; axis <= 3; ++axis)
            for (int end = 0; end < 2; ++end)
                kit::WGridPutCellInteger(res::Cell_Ranges_Grid, axis, 2 * (i - 1) + 1 + end,
                                         r[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(axis - 1)]
                                          [static_cast<std::size_t>(end)]);
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
}

// Turns a grid row back into cell and end: row 4 gives (4 - 1) / 2 = 1, the second cell, and (4 -
// 1) % 2 = 1, its last index. Only rows of existing cells are read, at most six.
void Read_Cell_Ranges()
{
    Cell_Range_Table& r = Cell_Ranges();
    kit::Clear_Error();
    for (int axis = 1; axis <= 3; ++axis)
        for (int row = 1; row <= 2 * std::min(Model().N_Cells, 3); ++row) {
            int value = 0;
            kit::WGridGetCellInteger(res::Cell_Ranges_Grid, axis, row, value);
            // An entry that can't be read keeps its former value. The error is cleared after each
            // entry, so one bad entry does not spoil the next.
            if (kit::Info_Error() == kit::Err_None)
                r[static_cast<std::size_t>((row - 1) / 2)][static_cast<std::size_t>(axis - 1)]
                 [static_cast<std::size_t>((row - 1) % 2)] = value;
            kit::Clear_Error();
        }
}

// Planes are numbered from 1, and the plane number is also the grid row. Apply_ED_Plane_Angles
// relies on that, and on the tick box being in column 3 and the angle in column 4.
void Show_ED_Planes_Dialog()
{
    kit::WDialogLoad(res::Dialog_ED_Planes);
    kit::WDialogSelect(res::Dialog_ED_Planes);
    kit::WGridRows(res::ED_Planes_Grid, 40);
    for (int i = 1; i <= N_ED_Planes(); ++i) {
        const ED_Plane_Row p = Space_Calls().Get_ED_Plane(i);
        kit::WGridPutCellString(res::ED_Planes_Grid, 1, i, text::Trimmed(p.Label));
        kit::WGridPutCellString(res::ED_Planes_Grid, 2, i,
                                halvane::io::Format("(2f8.4,f8.2)", {p.U1_Length, p.U2_Length, p.Angle}).substr(0, 80));
        kit::WGridPutCellCheckBox(res::ED_Planes_Grid, 3, i, p.Used);
        kit::WGridPutCellReal(res::ED_Planes_Grid, 4, i, p.Reference_Angle);
    }
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
}

void Apply_ED_Plane_Angles()
{
    kit::Clear_Error();
    for (int i = 1; i <= N_ED_Planes(); ++i) {
        const ED_Plane_Row p = Space_Calls().Get_ED_Plane(i);
        bool used = false;
        kit::WGridGetCellCheckBox(res::ED_Planes_Grid, 3, i, used);
        float angle = p.Reference_Angle;
        // A typed angle counts only for a ticked plane. An unticked plane, or an unreadable entry,
        // hands back the stored angle, so unticking a plane does not lose it.
        if (used) {
            kit::Clear_Error();
            float typed = 0.0f;
            kit::WGridGetCellReal(res::ED_Planes_Grid, 4, i, typed);
            if (kit::Info_Error() == kit::Err_None) angle = typed;
        }
        kit::Clear_Error();
        if (Space_Calls().Put_ED_Plane) Space_Calls().Put_ED_Plane(i, used, angle);
    }
    // The orientation must be renewed before the spots are generated, because the generator is
    // given it.
    Update_Plane_Orientation();
    if (Space_Calls().Generate_ED_Spots) Space_Calls().Generate_ED_Spots(Drawing().Plane_Orientation);
}

void Update_Plane_Orientation()
{
    const Visualiser_Model& m = Model();
    const auto& f = m.Cell_Frames[0];
    Mat3_SP& o = Drawing().Plane_Orientation;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            float s = 0.0f;
            // k + 1 steps over entry 0 of the frame, so k = 0, 1, 2 take entries 1, 2, 3, whose
            // component i stands in row i, column k. When Frame_Inverse is the inverse of that
            // same matrix, the product is the identity.
            for (std::size_t k = 0; k < 3; ++k) s += f[k + 1][i] * m.Frame_Inverse[k][j];
            o[i][j] = s;
        }
}

void Command_Change_Cells()
{
    // A cancel leaves the current view as it is; an OK rebuilds it even when nothing was typed.
    if (Edit_Unit_Cells() != -1) Rebuild_Current_View();
}

void Command_Change_Space_Group()
{
    if (Edit_Space_Group() != -1) Rebuild_Current_View();
}

void Command_ED_Angles()
{
    Show_ED_Planes_Dialog();
    Drawing().ED_Dialog_Open = true;
}

}  // namespace bremtok::latview
