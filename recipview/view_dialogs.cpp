// Latview's view settings dialogs.
#include "recipview/view_dialogs.h"

#include <array>
#include <cmath>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/words.h"
#include "halvane/crystal/cell_transformations.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "recipview/commands.h"
#include "recipview/lattice_points.h"
#include "recipview/latview_state.h"
#include "recipview/modeless_events.h"
#include "recipview/plane_view.h"
#include "resources/latview/dialogs_3.h"
#include "resources/latview/menu_30001.h"

namespace bremtok::latview {

namespace {

namespace res = resources::latview;
namespace text = halvane::text;

// Loads, fills, shows and reads back the four settings dialogs, and runs the commands that open
// them. A Fill function loads a dialog and sets its fields, largely from the shared Model() and
// Drawing() state; after the show, a Take function, or Serve_Circles_Dialog with its own message
// loop, writes accepted values back and unloads it. The Take functions return a code by which the
// commands choose what to rebuild or redraw. The row colours and the earlier d_min wait in
// function statics between the two halves, so Fill must run before its reading half.
constexpr const char* D_Min_Refused = "The resolution d_min must be above zero: the old value is kept";

// A grid cell as one code: the column above bit 18, the row in the low 18 bits.
constexpr int Cell_Code(int column, int row) { return (column << 18) | row; }
// Undoes Cell_Code: column 7, row 2 packs to 7 * 262144 + 2 = 1835010, and the shift gives 7 back
// while the mask in Code_Row gives 2.
constexpr int Code_Column(int code) { return code >> 18; }
constexpr int Code_Row(int code) { return code & ((1 << 18) - 1); }

// Slot (1..10) of a row and side (0 left, 1 right).
int Slot(int row, int side) { return row + 5 * side; }

// Colours the swatch cell of one circle, column 4 for the left block and column 9 for the right. A
// negative colour stands for a circle that is switched off and goes to the grid as -1, without
// conversion by Kit_Colour.
void Put_Swatch(int row, int side, int colour)
{
    kit::WGridColourCell(res::Circles_Grid, 4 + 5 * side, row, -1, colour < 0 ? -1 : Kit_Colour(colour));
}

// The kit's colour (0xRRGGBB) as the program writes it.
int Program_Colour(int rgb) { return Colour_Value((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }

// Answers a change in the circles grid. Each half of the grid has five columns, so 2 and 7 are the
// on/off boxes and 5 and 10 the colour boxes. Colours chosen here go only into row_colours; the
// drawing state keeps its own until Read_Circles runs.
void Circle_Cell_Changed(const kit::Message& message, std::array<int, 10>& row_colours)
{
    const int now = Cell_Code(message.column, message.row), before = Cell_Code(message.old_column, message.old_row);
    // A message whose old and new cells differ is a move between cells, not a change within one,
    // and is ignored.
    if (now != before) return;
    const int column = Code_Column(now), row = Code_Row(now);
    if (row < 1 || row > 5) return;
    const int side = column > 5 ? 1 : 0;
    const std::size_t slot = static_cast<std::size_t>(Slot(row, side) - 1);
    if (column == 2 || column == 7) {
        bool on = false;
        kit::WGridGetCellCheckBox(res::Circles_Grid, column, row, on);
        Put_Swatch(row, side, on ? row_colours[slot] : -1);
    } else if (column == 5 || column == 10) {
        // The box works as a button: only its checking opens the selector, not its unchecking.
        bool on = false;
        kit::WGridGetCellCheckBox(res::Circles_Grid, column, row, on);
        if (!on) return;
        // The box is cleared before the selector opens, so that the next click checks it again and
        // is taken as a new press, even when the selector is cancelled.
        kit::WGridPutCellCheckBox(res::Circles_Grid, column, row, false);
        int rgb = Kit_Colour(row_colours[slot]);
        kit::WSelectColour(rgb);
        if (kit::Exit_State() != kit::Common_OK) return;
        kit::WDialogSelect(res::Dialog_Circles);
        row_colours[slot] = Program_Colour(rgb);
        Put_Swatch(row, side, row_colours[slot]);
    }
}

// Rebuilds the circle list from the ticked rows, left block first, and closes the gaps: ticks on
// slots 1, 3 and 7 become Circles[0], [1] and [2], and show in rows 1 to 3 at the next opening.
// The colours come from row_colours, a separate copy, so overwriting the front of Circles cannot
// spoil the colour of a later row.
void Read_Circles(const std::array<int, 10>& row_colours)
{
    Drawing_State& d = Drawing();
    kit::Clear_Error();
    d.N_Circles = 0;
    for (int side = 0; side < 2; ++side)
        for (int row = 1; row <= 5; ++row) {
            bool on = false;
            kit::WGridGetCellCheckBox(res::Circles_Grid, 2 + 5 * side, row, on);
            if (!on) continue;
            // Cleared for each row, so that the test below sees only this row's reading; a ticked
            // row whose spacing cannot be read is left out of the list.
            kit::Clear_Error();
            float dspacing = 0.0f;
            kit::WGridGetCellReal(res::Circles_Grid, 3 + 5 * side, row, dspacing);
            if (kit::Info_Error() != kit::Err_None) continue;
            d.Circles[static_cast<std::size_t>(d.N_Circles)] = {row_colours[static_cast<std::size_t>(Slot(row, side) - 1)],
                                                                dspacing};
            ++d.N_Circles;
        }
    kit::Clear_Error();
}

// A d_min typed into a field: above zero, or refused with the message (false).
bool Read_D_Min(int field, float& d_min)
{
    kit::Clear_Error();
    float typed = 0.0f;
    kit::WDialogGetReal(field, typed);
    const bool read = kit::Info_Error() == kit::Err_None;
    kit::Clear_Error();
    if (!read) return false;
    // Written as a negated comparison so that NaN is refused along with zero and negative numbers;
    // isfinite then refuses infinity. The caller's d_min is untouched on every refusal.
    if (!(typed > 0.0f) || !std::isfinite(typed)) {
        halvane::message_boxes::Error_Message(D_Min_Refused);
        return false;
    }
    d_min = typed;
    return true;
}

// The row colours while dialog 103 is open, and the d_min dialog 110 was opened with.
std::array<int, 10>& Row_Colours()
{
    static std::array<int, 10> colours{};
    return colours;
}

float& Old_D_Min()
{
    static float d_min = 0.0f;
    return d_min;
}

// Shows the dialog that the Fill function left selected. The Take function that follows reads the
// kit's exit state to learn how it was closed.
void Show_Modal()
{
    kit::WDialogShow(-1, -1, 0, kit::Modal);
}

// Divides the current cell frames by the zoom gathered so far, then sets the factor to 1. Two zoom
// steps of 1.1 leave a factor of 1.21 and frames 1.21 times too long; the division restores their
// lengths. Resetting the factor keeps a second call from dividing again.
void Undo_Zoom()
{
    Visualiser_Model& m = Model();
    View_State& v = View();
    for (auto& frame : m.Current_Frames)
        for (auto& vec : frame)
            for (float& x : vec) x /= v.Zoom_Factor;
    v.Zoom_Factor = 1.0f;
}

}  // namespace

void Fill_Zone_Axis_Dialog()
{
    kit::WDialogLoad(res::Dialog_Zone_Axis);
    kit::WDialogSelect(res::Dialog_Zone_Axis);
}

// Reads the typed axis and looks for two basis vectors of its plane in the first cell. The result
// stays -1 unless at least three numbers were typed; numbers after the third are ignored. Zone and
// View_Direction change only when a plane is found, so a failed search leaves the earlier zone in
// place.
int Take_Zone_Axis_Dialog()
{
    int result = -1;
    kit::WDialogSelect(res::Dialog_Zone_Axis);
    if (kit::Exit_State() == kit::Common_OK) {
        std::string typed;
        kit::WDialogGetString(res::Zone_Axis_Text, typed, 40);
        if (!text::Is_Blank(typed)) {
            std::array<float, 10> v{};
            std::array<int, 10> iv{};
            int n = 0;
            halvane::strings::GETNUM(typed, v, iv, n);
            if (n >= 3) {
                Drawing_State& d = Drawing();
                halvane::cells::Zone_Basis_Type zone;
                bool found = false;
                const Vec3_I uvw{iv[0], iv[1], iv[2]};
                halvane::cells::Get_Basis_From_Uvw(Model().D_Min, uvw, Model().Cells[0], zone, found);
                if (found) {
                    d.Zone.Uvw = uvw;
                    d.Zone.Basis_1 = zone.Basis_1;
                    d.Zone.Basis_2 = zone.Basis_2;
                    d.View_Direction = 4;
                    result = 0;
                } else {
                    result = 1;
                }
            }
        }
    }
    kit::WDialogUnload(res::Dialog_Zone_Axis);
    return result;
}

void Fill_Circles_Dialog()
{
    Drawing_State& d = Drawing();
    std::array<int, 10>& row_colours = Row_Colours();
    // Copies the colours of all ten slots, not only the N_Circles in use, so a row ticked for the
    // first time already has a colour to show.
    for (std::size_t i = 0; i < 10; ++i) row_colours[i] = d.Circles[i].Colour;
    kit::WDialogLoad(res::Dialog_Circles);
    kit::WDialogSelect(res::Dialog_Circles);
    kit::WDialogPutReal(res::Circles_D_Min, Model().D_Min);
    kit::WGridRows(res::Circles_Grid, 5);
    for (int row = 1; row <= 5; ++row) {
        kit::WGridPutCellString(res::Circles_Grid, 1, row, text::Trimmed(halvane::io::Format("(i2)", {row})));
        kit::WGridPutCellString(res::Circles_Grid, 6, row, text::Trimmed(halvane::io::Format("(i2)", {row + 5})));
    }
    for (int i = 1; i <= d.N_Circles && i <= 10; ++i) {
        // Circle 7 gives side 1 and row 2, so its box is in column 7, its spacing in column 8 and
        // its swatch in column 9.
        const int side = i > 5 ? 1 : 0, row = i - 5 * side;
        kit::WGridPutCellCheckBox(res::Circles_Grid, 2 + 5 * side, row, true);
        kit::WGridPutCellReal(res::Circles_Grid, 3 + 5 * side, row, d.Circles[static_cast<std::size_t>(i - 1)].D);
        Put_Swatch(row, side, d.Circles[static_cast<std::size_t>(i - 1)].Colour);
    }
}

// Runs until button 1 or 2 or a close request ends it; other messages fetched meanwhile are
// dropped unless they are changes in the grid. Only button 1 stores anything.
void Serve_Circles_Dialog()
{
    std::array<int, 10>& row_colours = Row_Colours();
    int button = 0;
    for (;;) {
        int kind = 0;
        kit::Message message;
        kit::WMessage(kind, message);
        // Its close box, or the main window's, leaves it as Cancel does.
        if (kind == kit::Close_Request && (message.win == res::Dialog_Circles || message.win == 0)) break;
        if (kind == kit::Push_Button && message.win == res::Dialog_Circles && (message.value1 == 1 || message.value1 == 2)) {
            button = message.value1;
            break;
        }
        if (kind == kit::Field_Changed && message.win == res::Dialog_Circles && message.value1 == res::Circles_Grid &&
            message.value2 == res::Circles_Grid) {
            kit::WDialogSelect(res::Dialog_Circles);
            Circle_Cell_Changed(message, row_colours);
        }
    }
    kit::WDialogSelect(res::Dialog_Circles);
    if (button == 1) {
        float d_min = Model().D_Min;
        // A refused or unreadable d_min keeps the model's value, but the circles below are still
        // taken over.
        if (Read_D_Min(res::Circles_D_Min, d_min)) Model().D_Min = d_min;
        Read_Circles(row_colours);
    }
    kit::WDialogUnload(res::Dialog_Circles);
}

void Fill_Resolution_Dialog()
{
    Visualiser_Model& m = Model();
    kit::WDialogLoad(res::Dialog_Resolution);
    kit::WDialogSelect(res::Dialog_Resolution);
    kit::WDialogPutReal(res::Resolution_D_Min, m.D_Min);
    kit::WDialogPutReal(res::Resolution_D_Max, m.D_Max);
    kit::WDialogPutReal(res::Resolution_Wavelength, m.Wavelength);
    Old_D_Min() = m.D_Min;
}

// Returns -1 both for a cancelled dialog and for a refused d_min; in either case D_Max and the
// wavelength keep their old values too, because they are read only after d_min has passed.
int Take_Resolution_Dialog()
{
    Visualiser_Model& m = Model();
    const float old = Old_D_Min();
    int result = -1;
    if (kit::Exit_State() == kit::Common_OK) {
        kit::WDialogSelect(res::Dialog_Resolution);
        float d_min = old;
        if (Read_D_Min(res::Resolution_D_Min, d_min)) {
            result = 0;
            m.D_Min = d_min;
            kit::WDialogGetReal(res::Resolution_D_Max, m.D_Max);
            kit::WDialogGetReal(res::Resolution_Wavelength, m.Wavelength);
            kit::Clear_Error();
            // A finer limit reaches further out in reciprocal space, so the box is widened to
            // match: going from 1.0 to 0.8 sets it to -1.25 to 1.25 on each axis. A coarser or
            // equal limit leaves the box as it was.
            if (m.D_Min < old) {
                const float s = 1.0f / m.D_Min;
                m.View_Box = {-s, -s, -s, s, s, s};
            }
        }
    }
    kit::WDialogUnload(res::Dialog_Resolution);
    return result;
}

void Fill_View_Box_Dialog()
{
    const Visualiser_Model& m = Model();
    kit::WDialogLoad(res::Dialog_View_Box);
    kit::WDialogSelect(res::Dialog_View_Box);
    kit::WGridRows(res::View_Box_Grid, 3);
    for (int row = 1; row <= 3; ++row) {
        kit::WGridLabelRow(res::View_Box_Grid, row, row == 1 ? "X" : row == 2 ? "Y" : "Z");
        kit::WGridPutCellReal(res::View_Box_Grid, 1, row, m.View_Box[static_cast<std::size_t>(row - 1)]);
        // View_Box holds the three lower bounds and then the three upper ones, so row 2 (Y) shows
        // elements 1 and 4.
        kit::WGridPutCellReal(res::View_Box_Grid, 2, row, m.View_Box[static_cast<std::size_t>(row + 2)]);
    }
}

int Take_View_Box_Dialog()
{
    Visualiser_Model& m = Model();
    int result = -1;
    if (kit::Exit_State() == kit::Common_OK) {
        kit::WDialogSelect(res::Dialog_View_Box);
        result = 0;
        bool defaults = false;
        kit::WDialogGetCheckBox(res::View_Box_Default, defaults);
        // The default box overrides whatever the grid holds: a cube of half-width 1 / d_min, so a
        // d_min of 0.5 gives -2 to 2 on each axis.
        if (defaults) {
            const float s = 1.0f / m.D_Min;
            m.View_Box = {-s, -s, -s, s, s, s};
        } else {
            for (int row = 1; row <= 3; ++row) {
                kit::WGridGetCellReal(res::View_Box_Grid, 1, row, m.View_Box[static_cast<std::size_t>(row - 1)]);
                kit::WGridGetCellReal(res::View_Box_Grid, 2, row, m.View_Box[static_cast<std::size_t>(row + 2)]);
            }
            kit::Clear_Error();
        }
    }
    kit::WDialogUnload(res::Dialog_View_Box);
    return result;
}

int Ask_Zone_Axis()
{
    Fill_Zone_Axis_Dialog();
    Show_Modal();
    return Take_Zone_Axis_Dialog();
}

void Edit_Resolution_Circles()
{
    Fill_Circles_Dialog();
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    Serve_Circles_Dialog();
}

int Edit_Resolution()
{
    Fill_Resolution_Dialog();
    Show_Modal();
    return Take_Resolution_Dialog();
}

int Edit_View_Box()
{
    Fill_View_Box_Dialog();
    Show_Modal();
    return Take_View_Box_Dialog();
}

void Command_Resolution_Circles()
{
    const float old = Model().D_Min;
    Edit_Resolution_Circles();
    // The dialog returns no result, so a new limit is noticed by comparison. A change of 0.01 or
    // less only redraws; a larger one generates the plane's points again and resets the units
    // before drawing.
    if (std::abs(Model().D_Min - old) > 0.01f) {
        const Drawing_State& d = Drawing();
        Generate_Plane_Points(d.Plane_Basis[0], d.Plane_Basis[1], Model().D_Min);
        if (Model().Reader_Status == -1) return;
        kit::IGrSelect(kit::Target_Window, 0);
        Set_Plane_Units();
    }
    kit::IGrSelect(kit::Target_Window, 0);
    Draw_Plane_View();
}

void Command_Change_D_Min()
{
    const int result = Edit_Resolution();
    Undo_Zoom();
    if (result != -1) Rebuild_Current_View();
}

void Command_XYZ_Limits()
{
    const int result = Edit_View_Box();
    Undo_Zoom();
    if (result != -1) Rebuild_Current_View();
}

void Command_User_Plane()
{
    auto check = [](int c, bool on) { kit::WMenuSetState(c, kit::Item_Checked, on ? 1 : 0); };
    auto enable = [](int c, bool on) { kit::WMenuSetState(c, kit::Item_Enabled, on ? 1 : 0); };
    // The menu tick itself is the state, so the command works as a toggle: chosen while ticked, it
    // returns to the view along c, with the first two axes as the plane's basis.
    if (kit::WMenuGetState(res::Cmd_View_User, kit::Item_Checked) == 1) {
        Drawing_State& d = Drawing();
        d.Plane_Basis = {{{1, 0, 0}, {0, 1, 0}}};
        d.View_Direction = 3;
        for (int c : {res::Cmd_View_A, res::Cmd_View_B, res::Cmd_View_C, res::Cmd_View_User}) check(c, c == res::Cmd_View_C);
        for (int c : {res::Cmd_Up, res::Cmd_Down, res::Cmd_Reciprocal_Cell}) enable(c, true);
        Rebuild_Plane_View();
        return;
    }
    for (int c : {res::Cmd_View_A, res::Cmd_View_B, res::Cmd_View_C, res::Cmd_Reciprocal_Cell}) check(c, false);
    check(res::Cmd_View_User, true);
    enable(res::Cmd_Up, false);
    enable(res::Cmd_Down, false);
    Drawing_State& d = Drawing();
    if (d.Plot_Cell[0]) d.Plot_Cell[0] = false;
    enable(res::Cmd_Reciprocal_Cell, false);
    // Take_Zone_Axis_Dialog has by now stored the zone and set View_Direction to 4. On any other
    // result the plane basis is unchanged and the view is drawn again with it.
    if (Ask_Zone_Axis() == 0) {
        for (std::size_t i = 0; i < 3; ++i) {
            d.Plane_Basis[0][i] = static_cast<float>(d.Zone.Basis_1[i]);
            d.Plane_Basis[1][i] = static_cast<float>(d.Zone.Basis_2[i]);
        }
        Rebuild_Plane_View();
        return;
    }
    kit::IGrSelect(kit::Target_Window, 0);
    Set_Plane_Units();
    Draw_Plane_View();
}

}  // namespace bremtok::latview
