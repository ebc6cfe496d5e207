// Latview's dynamic cell dialog.
#include "recipview/dynamic_cell.h"

#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
#include "kit/kit.h"
#include "recipview/lattice_points.h"
#include "recipview/main_window.h"
#include "resources/latview/dialogs_3.h"

namespace bremtok::latview {

namespace {

namespace res = resources::latview;
namespace text = halvane::text;

constexpr const char* Systems[] = {"Triclinic", "Monoclinic", "Orthorhombic", "Tetragonal", "Trigonal", "Hexagonal", "Cubic"};

// Free parameters by system (a, b, c, alpha, beta, gamma).
constexpr bool Free[7][6] = {
    {true, true, true, true, true, true},   {true, true, true, false, true, false},
    {true, true, true, false, false, false}, {true, false, true, false, false, false},
    {true, false, true, false, false, false}, {true, false, true, false, false, false},
    {true, false, false, false, false, false},
};

// Cut to 20 characters in one place, because the dialog shows this text and Apply_Dynamic_Cell
// compares the field with it: an untouched field must compare equal even for a longer symbol.
std::string Symbol_20() { return std::string(Model().Space_Group.HM_Symbol.str()).substr(0, 20); }

// The first of the seven names found in the crystal-system text (0-based), -1 none.
int System_Of(const std::string& system_text)
{
    // A name may stand anywhere in the text, but the case must match. The position found is the
    // row of Free and the number that Constrain takes: Monoclinic gives 1, Cubic gives 6.
    for (int s = 0; s < 7; ++s)
        if (system_text.find(Systems[s]) != std::string::npos) return s;
    return -1;
}

// The constraints of system s on the cell (a triclinic or unknown system none).
void Constrain(int s, std::array<float, 6>& c)
{
    if (s == 1) c[3] = c[5] = 90.0f;
    if (s == 2) c[3] = c[4] = c[5] = 90.0f;
    if (s == 3) c[1] = c[0], c[3] = c[4] = c[5] = 90.0f;
    // Trigonal and hexagonal share the hexagonal setting: a 5, b 6, c 12 becomes 5, 5, 12 with
    // angles 90, 90, 120. The lengths that are tied follow a, whatever was typed for them.
    if (s == 4 || s == 5) c[1] = c[0], c[3] = c[4] = 90.0f, c[5] = 120.0f;
    if (s == 6) c[1] = c[2] = c[0], c[3] = c[4] = c[5] = 90.0f;
}

void Put_Parameter(int x)
{
    kit::WDialogPutReal(res::Dynamic_Edits[x], Dynamic().Dynamic_Cell[static_cast<std::size_t>(x)],
                        x < 3 ? "(f12.4)" : "(f10.3)");
}

void Put_Range_Labels(int x, const std::string& range)
{
    const std::string trimmed(text::Trimmed(range));
    kit::WDialogPutString(res::Dynamic_Range[x], "-" + trimmed + " .. +" + trimmed);
}

void Field_States()
{
    // Everything is locked first and the free parameters are opened afterwards, so a system not
    // recognised leaves the trackbars disabled and the fine boxes read-only.
    for (int x = 0; x < 6; ++x) {
        kit::WDialogFieldState(res::Dynamic_Trackbars[x], kit::Field_Disabled);
        kit::WDialogFieldState(res::Dynamic_Fine[x], kit::Field_Read_Only);
    }
    Dynamic_Cell_State& dc = Dynamic();
    const int s = System_Of(dc.Crystal_System_Text);
    if (s < 0) return;
    for (int x = 0; x < 6; ++x) {
        if (Free[s][x]) {
            for (int f : {res::Dynamic_Edits[x], res::Dynamic_Trackbars[x], res::Dynamic_Fine[x]})
                kit::WDialogFieldState(f, kit::Field_Enabled);
        } else {
            kit::WDialogFieldState(res::Dynamic_Edits[x], kit::Field_Read_Only);
        }
    }
    // The stored cell is made to obey the system as well, so that it agrees with the fields just
    // locked.
    Constrain(s, dc.Dynamic_Cell);
}

}  // namespace

// One state, made at the first call and kept until the program ends; the dialog's functions all
// work on it, so its values outlive the closing of the dialog.
Dynamic_Cell_State& Dynamic()
{
    static Dynamic_Cell_State state;
    return state;
}

void Set_Dynamic_Cell_Fields()
{
    kit::WDialogSelect(res::Dialog_Dynamic_Cell);
    kit::WDialogPutString(res::Dynamic_Group, Symbol_20());
    Dynamic().Crystal_System_Text = std::string(Model().Space_Group.Crystal_System.str()).substr(0, 20);
    Field_States();
}

void Open_Dynamic_Cell_Dialog()
{
    kit::WDialogLoad(res::Dialog_Dynamic_Cell);
    kit::WDialogSelect(res::Dialog_Dynamic_Cell);
    Dynamic_Cell_State& dc = Dynamic();
    for (int x = 0; x < 6; ++x) {
        Put_Range_Labels(x, x < 3 ? dc.Length_Range_Text : dc.Angle_Range_Text);
        kit::WDialogPutCheckBox(res::Dynamic_Fine[x], false);
        // Positions -50 to 50, a tick every 10, line step 1 and page step 10.
        kit::WDialogRangeTrackbar(res::Dynamic_Trackbars[x], -50, 50);
        kit::WDialogTrackbarSteps(res::Dynamic_Trackbars[x], 1, 10);
        kit::WDialogTrackbarTicks(res::Dynamic_Trackbars[x], 10);
        kit::WDialogPutTrackbar(res::Dynamic_Trackbars[x], 0);
    }
    // The divisor 100 goes with the fine boxes cleared above; a divisor left from an earlier use
    // would not match them.
    dc.Percent_Ranges.fill(100.0f);
    const auto& cell = Model().Cells[0];
    for (std::size_t x = 0; x < 3; ++x) {
        dc.Dynamic_Cell[x] = cell.Cell_Lengths[x];
        dc.Dynamic_Cell[x + 3] = cell.Cell_Angles[x];
    }
    // The reference is what the trackbars multiply. With each of them at 0 it equals the cell
    // shown, so opening the dialog changes no parameter.
    dc.Reference_Cell = dc.Dynamic_Cell;
    for (int x = 0; x < 6; ++x) Put_Parameter(x);
    Set_Dynamic_Cell_Fields();
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
}

int Apply_Dynamic_Cell()
{
    namespace sym = halvane::symmetry;
    Visualiser_Model& m = Model();
    Dynamic_Cell_State& dc = Dynamic();
    kit::WDialogSelect(res::Dialog_Dynamic_Cell);
    std::string symbol;
    kit::WDialogGetString(res::Dynamic_Group, symbol, 80);
    // Set_SpaceGroup works on the model's own group, so a copy is needed to put it back when the
    // symbol is refused.
    const sym::Space_Group_Type copy = m.Space_Group;
    if (!text::Is_Blank(symbol) && text::Trimmed(symbol) != text::Trimmed(Symbol_20())) {
        sym::Clear_Symmetry_Error();
        sym::Set_SpaceGroup(text::Trimmed(symbol), m.Space_Group);
        if (sym::Symmetry_Error) {
            halvane::message_boxes::Error_Message(std::string(sym::Symmetry_Error_Message.str()).substr(0, 150));
            m.Space_Group = copy;
        }
    }
    dc.Crystal_System_Text = std::string(m.Space_Group.Crystal_System.str()).substr(0, 20);
    for (int x = 0; x < 6; ++x) {
        kit::Clear_Error();
        float v = 0.0f;
        kit::WDialogGetReal(res::Dynamic_Edits[x], v);
        // A field that does not read as a number keeps the value the state already had, and the
        // other fields are still taken. The error is cleared before each field so that one bad
        // entry does not spoil the next.
        if (kit::Info_Error() == kit::Err_None) dc.Dynamic_Cell[static_cast<std::size_t>(x)] = v;
    }
    kit::Clear_Error();
    // A triclinic system is left as typed, as is a name of none of the seven.
    const int s = System_Of(dc.Crystal_System_Text);
    if (s > 0) Constrain(s, dc.Dynamic_Cell);
    const auto& c = dc.Dynamic_Cell;
    // Kept because the new cell is built directly in Cells[0]. After a refusal the old cell
    // returns and the steps below run on it, which gives a valid view again.
    const halvane::cells::Cell_Type kept = m.Cells[0];
    halvane::cells::Set_Crystal_Cell({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, m.Cells[0]);
    if (halvane::cells::Cell_Error) {
        halvane::message_boxes::Error_Message(std::string(halvane::cells::Cell_Error_Message.str()).substr(0, 150));
        m.Cells[0] = kept;
    }
    // The axes are derived from Cells[0], so this must follow the cell's acceptance or restoration
    // and come before the turning below.
    Set_Cell_Axes();
    // The view keeps its orientation: the new axes turned as the old ones were.
    const Mat3_SP& r = Drawing().View_Rotation;
    auto& frame = m.Current_Frames[0];
    // Entries 1 to 3 are turned and entry 0 is left alone. The vector is copied to v first because
    // its components are overwritten one by one while all three are still needed.
    for (std::size_t j = 1; j < 4; ++j) {
        const Vec3_SP v = frame[j];
        for (std::size_t i = 0; i < 3; ++i) frame[j][i] = r[i][0] * v[0] + r[i][1] * v[1] + r[i][2] * v[2];
    }
    m.Cell_Frames[0] = frame;
    Show_Cell_Status(m.Cells[0]);
    return 0;
}

int Dynamic_Parameter_Of_Trackbar(int field)
{
    const auto* f = std::find(std::begin(res::Dynamic_Trackbars), std::end(res::Dynamic_Trackbars), field);
    // The position in the table is the parameter number, so Dynamic_Trackbars must stay in the
    // order a, b, c, alpha, beta, gamma.
    return f == std::end(res::Dynamic_Trackbars) ? -1 : static_cast<int>(f - std::begin(res::Dynamic_Trackbars));
}

int Dynamic_Parameter_Of_Fine_Box(int field)
{
    const auto* f = std::find(std::begin(res::Dynamic_Fine), std::end(res::Dynamic_Fine), field);
    return f == std::end(res::Dynamic_Fine) ? -1 : static_cast<int>(f - std::begin(res::Dynamic_Fine));
}

void Move_Dynamic_Trackbar(int x)
{
    Dynamic_Cell_State& dc = Dynamic();
    kit::WDialogSelect(res::Dialog_Dynamic_Cell);
    int p = 0;
    kit::WDialogGetTrackbar(res::Dynamic_Trackbars[x], p);
    const std::string system(text::Trimmed(dc.Crystal_System_Text));
    auto is = [&](std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(), [&](const char* n) { return system == n; });
    };
    const bool low = is({"Triclinic", "Monoclinic", "Orthorhombic"}), uniaxial = is({"Tetragonal", "Trigonal", "Hexagonal"}),
               cubic = is({"Cubic"});
    // One entry per parameter: a moves in the seven systems, b alone just in the three low ones, c
    // in all but cubic, beta in triclinic and monoclinic, alpha and gamma in triclinic.
    const bool acts[6] = {low || uniaxial || cubic, low, low || uniaxial, is({"Triclinic"}),
                          is({"Triclinic", "Monoclinic"}), is({"Triclinic"})};
    if (!acts[x]) return;
    const std::size_t i = static_cast<std::size_t>(x);
    // The value is computed from the reference and not from the current value, so dragging does
    // not accumulate. With divisor 100 and reference 10, position 20 gives 12, position -20 gives
    // 8 and position 0 the reference.
    dc.Dynamic_Cell[i] = (static_cast<float>(p) / dc.Percent_Ranges[i] + 1.0f) * dc.Reference_Cell[i];
    Put_Parameter(x);
    if (x == 0 && (uniaxial || cubic)) {
        // In a uniaxial system b follows a; in a cubic one b and c do. Their trackbars are moved
        // to the same position and their values copied from a, so their own references play no
        // part.
        for (int tied = 1; tied <= (cubic ? 2 : 1); ++tied) {
            kit::WDialogPutTrackbar(res::Dynamic_Trackbars[tied], p);
            dc.Dynamic_Cell[static_cast<std::size_t>(tied)] = dc.Dynamic_Cell[0];
            Put_Parameter(tied);
        }
    }
}

void Toggle_Fine_Range(int x)
{
    Dynamic_Cell_State& dc = Dynamic();
    const std::size_t i = static_cast<std::size_t>(x);
    kit::WDialogSelect(res::Dialog_Dynamic_Cell);
    // The current value becomes the reference before the trackbar goes back to 0, so changing the
    // range does not make the parameter jump.
    dc.Reference_Cell[i] = dc.Dynamic_Cell[i];
    kit::WDialogPutTrackbar(res::Dynamic_Trackbars[x], 0);
    bool fine = false;
    kit::WDialogGetCheckBox(res::Dynamic_Fine[x], fine);
    std::string range = "100%";
    dc.Percent_Ranges[i] = 100.0f;
    if (fine) {
        dc.Percent_Ranges[i] = x < 3 ? 1000.0f : 200.0f;
        range = x < 3 ? dc.Fine_Range_Text : "20%";
    }
    Put_Range_Labels(x, range);
}

}  // namespace bremtok::latview
