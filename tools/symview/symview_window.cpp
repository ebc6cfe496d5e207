// Symview's window and message loop.
#include "tools/symview/symview_window.h"

#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/string_error.h"
#include "halvane/fitting/message_boxes.h"
#include "resources/symview/dialogs.h"
#include "tools/spintab/answer_pane.h"
#include "tools/spintab/cell_information.h"
#include "tools/spintab/magnetic_listings.h"

namespace bremtok::symview {

namespace io = halvane::io;
namespace text = halvane::text;
namespace cells = halvane::cells;
namespace res = bremtok::resources::symview;
using halvane::message_boxes::Error_Message;
using halvane::message_boxes::Info_Message;

namespace {

// The operator grid does not shrink below this many rows; Information blanks and disables those
// that hold no operator.
constexpr int Least_Grid_Rows = 6;

// A text field as the program reads it: its first length characters.
std::string Field(int id, int length)
{
    std::string t;
    kit::WDialogGetString(id, t, length);
    return t;
}

// The writing functions only fill s.out, so each answer needs this call afterwards to reach the
// output field.
void Show(Symview_State& s) { spintab::Show_Answer(s.out, res::Dialog_Main, res::Output_Field); }

Operator_Choice Choice()
{
    int selected = 0;
    // The dialog is selected again before the read, because the kit's field calls name only a
    // field and work on the selected dialog.
    kit::WDialogSelect(res::Dialog_Main);
    kit::WDialogGetRadioButton(res::Full_List_Button, selected);
    switch (selected) {
    case res::Full_List_Button: return Operator_Choice::Full_List;
    case res::Reduced_Set_Button: return Operator_Choice::Reduced_Set;
    case res::No_Centring_Button: return Operator_Choice::No_Centring;
    // With no known button chosen the answer is None, for which Operator_Count gives 0 and both
    // grid and listing stay empty.
    default: return Operator_Choice::None;
    }
}

// The setting field as steps G2 and M4 read it: a blank one gets the standard setting.
std::string Setting()
{
    std::string setting = Field(res::Setting_Field, 90);
    if (text::Is_Blank(setting)) {
        setting = res::Standard_Setting;
        // The standard setting is written back into the field, so the user sees the setting that
        // is applied.
        kit::WDialogPutString(res::Setting_Field, setting);
    }
    // Is_Standard_Setting compares exact characters, so "a, b, c; 0, 0, 0" must become
    // "a,b,c;0,0,0" to be recognised.
    return halvane::strings::Remove_Blanks(setting);
}

void Information(Symview_State& s)
{
    const auto& g = s.current;
    kit::WDialogSelect(res::Dialog_Main);
    kit::WDialogPutInteger(res::Number_Field, g.Spg_Number);
    // The symbols come from s.names and not from the record, since a group without a table setting
    // is shown with its change of basis, which the record does not carry.
    kit::WDialogPutString(res::HM_Field, s.names.hm);
    kit::WDialogPutString(res::Hall_Field, s.names.hall);
    kit::WDialogPutString(res::General_Field, g.Generalized_Hall.trimmed());
    kit::WDialogPutString(res::System_Field, g.Crystal_System.trimmed());
    kit::WDialogPutString(res::Laue_Field, g.Laue_Class.trimmed());
    kit::WDialogPutString(res::Point_Group_Field, g.Point_Group.trimmed());
    kit::WDialogPutString(res::Lattice_Field, g.Lattice_Letter.trimmed());
    kit::WDialogPutInteger(res::Reduced_Field, g.Num_Reduced_Ops);
    kit::WDialogPutInteger(res::Multiplicity_Field, g.Multiplicity);
    kit::WDialogPutString(res::Centre_Field, g.Centre_Text.trimmed());
    const int n = std::min(Operator_Count(g, Choice()), static_cast<int>(g.Op_Symbols.size()));
    // Four operators give six rows, with rows 5 and 6 blanked by the second loop; 48 operators
    // give 48 rows, and that loop does not run.
    kit::WGridRows(res::Operators_Grid, std::max(n, Least_Grid_Rows));
    for (int i = 1; i <= n; ++i) {
        kit::WGridLabelRow(res::Operators_Grid, i, io::Format("(i3)", {i}));
        // A row may have been disabled for an earlier, shorter group, so each row in use is
        // enabled again.
        kit::WGridStateCell(res::Operators_Grid, 1, i, kit::Field_Enabled);
        kit::WGridPutCellString(res::Operators_Grid, 1, i, g.Op_Symbols[static_cast<std::size_t>(i - 1)].str());
    }
    for (int i = n + 1; i <= Least_Grid_Rows; ++i) {
        kit::WGridLabelRow(res::Operators_Grid, i, " ");
        kit::WGridPutCellString(res::Operators_Grid, 1, i, " ");
        kit::WGridStateCell(res::Operators_Grid, 1, i, kit::Field_Disabled);
    }
    Write_Setting_Information(g, s.out);
    Show(s);
}

// Steps G2 and G3: the group in the typed setting, then its information.
void Setting_Step(Symview_State& s)
{
    // The names are set before the change because Change_Setting writes them only on success;
    // after a refusal they still fit the unchanged group.
    s.names = Names_Of(s.current);
    const std::string setting = Setting();
    if (!Is_Standard_Setting(setting))
        if (const std::optional<std::string> refused = Change_Setting(setting, s.current, &s.names)) {
            Error_Message(*refused);
            // The group stays in its standard setting: the field says so, not the setting refused.
            kit::WDialogSelect(res::Dialog_Main);
            kit::WDialogPutString(res::Setting_Field, res::Standard_Setting);
        }
    // This also runs after a refused setting, so the window shows the newly built group in its
    // standard setting.
    Information(s);
}

void Go(Symview_State& s)
{
    const std::string symbol = Field(res::Group_Field, 40);
    if (text::Is_Blank(symbol)) return;
    // The group is built afresh from the symbol each time, so pressing the button twice applies
    // the typed setting once to a new group, not on top of the last result. A refused symbol
    // leaves both the group and the display as they were.
    if (const std::optional<std::string> refused = Build_Group(text::Trimmed(symbol), nullptr, s.current)) {
        Error_Message(*refused);
        return;
    }
    Setting_Step(s);
}

void From_Generators(Symview_State& s)
{
    // The flag describes the latest attempt only: it is cleared here and set again just when the
    // library refuses the generators.
    s.generator_error = false;
    const std::string field = Field(res::Generators_Field, 512);
    // Ends here: going on would apply the typed setting again to a group already in it.
    if (text::Is_Blank(field)) {
        Info_Message("You need introduce generators separed by \";\" !");
        return;
    }
    const std::vector<std::string> gens = Split_Generators(field);
    // The symbol is left empty because Build_Group does not read it when generators are passed.
    if (const std::optional<std::string> refused = Build_Group("", &gens, s.current)) {
        Error_Message(*refused);
        s.generator_error = true;
        return;
    }
    Setting_Step(s);
}

void Metrics(Symview_State& s)
{
    const std::string axes = Field(res::Axes_Field, 40);
    if (text::Is_Blank(axes)) return;
    std::string message;
    const std::optional<cells::Cell_Type> cell = spintab::Cell_From_Fields(axes, Field(res::Angles_Field, 40), message);
    // No cell and an empty message means leaving without a box; only a message with text is shown.
    if (!cell) {
        if (!message.empty()) Error_Message(message);
        return;
    }
    s.cell = *cell;
    const std::string setting = Setting();
    // The typed setting applies to the cell as it does to the group. A refusal shows its box, and
    // the cell information is still written afterwards.
    if (!Is_Standard_Setting(setting))
        if (const std::optional<std::string> refused = spintab::Cell_In_Setting(setting, s.cell)) Error_Message(*refused);
    spintab::Write_Cell_Information(s.cell, s.out);
    Show(s);
}

void Orbit(Symview_State& s)
{
    // An empty answer means that the orbit was written; any other text is the reason for the
    // refusal, and the output field is then not refreshed.
    if (const std::string why = Write_Orbit(s.current, Field(res::Atom_Field, 90), s.out); !why.empty()) {
        Error_Message("The coordinates in (x,y,z)-field are not correct!\n" + why);
        return;
    }
    Show(s);
}

bool Is_Operator_Button(int id)
{
    return std::find(std::begin(res::Operator_Buttons), std::end(res::Operator_Buttons), id) != std::end(res::Operator_Buttons);
}

}  // namespace

void Open_Symview(Symview_State& s)
{
    // The window comes first, as the field calls below need its dialog loaded and selected.
    const spintab::Calculator_Window w = spintab::Open_Calculator_Window("Symmetry Calculator", res::Dialogs, res::Menus, res::Dialog_Main);
    s.system_tag = w.system_tag;
    kit::WDialogPutString(res::Setting_Field, res::Initial_Setting);
    kit::WDialogPutString(res::Atom_Field, res::Initial_Atom);
    // The full list is chosen from the start, so Choice finds a button set when the first group is
    // shown.
    kit::WDialogPutRadioButton(res::Full_List_Button);
    kit::WDialogRangeInteger(res::Number_Field, 0, 230);
    kit::WDialogRangeInteger(res::Reduced_Field, 0, 48);
    kit::WDialogRangeInteger(res::Multiplicity_Field, 0, 2147483647);
    for (int id : {res::Number_Field, res::HM_Field, res::Hall_Field, res::General_Field, res::System_Field, res::Laue_Field,
                   res::Point_Group_Field, res::Lattice_Field, res::Reduced_Field, res::Multiplicity_Field, res::Centre_Field,
                   res::Output_Field})
        kit::WDialogFieldState(id, kit::Field_Read_Only);
    s.generator_error = false;
    // Field messages are asked for once the fields have their first values; without them a click
    // on an operator button would not refresh the grid.
    kit::WMessageEnable(kit::Field_Changed, true);
}

bool Serve_Symview_Message(Symview_State& s, int kind, const kit::Message& m)
{
    if (kind == kit::Close_Request) return false;
    // Messages from other windows are passed over with true, which keeps the loop running; false
    // is the signal to end it.
    if (m.win != res::Dialog_Main) return true;
    kit::WDialogSelect(res::Dialog_Main);
    if (kind == kit::Field_Changed) {
        // Only a message naming one field in both values, and that field an operator button,
        // counts as a new choice. Information then refills the grid and also replaces the text in
        // the output field.
        if (m.value1 == m.value2 && Is_Operator_Button(m.value1)) Information(s);
        return true;
    }
    if (kind != kit::Push_Button) return true;
    switch (m.value1) {
    case res::Go_Button: Go(s); break;
    case res::Generators_Button: From_Generators(s); break;
    case res::Metrics_Button: Metrics(s); break;
    case res::Operators_Button:
        // The radio choice is read at this moment, so the listing follows the button set now, not
        // the one in force when the group was built.
        Write_Operator_Listing(s.current, Operator_Count(s.current, Choice()), s.out);
        Show(s);
        break;
    case res::Wyckoff_Button:
        // The heading takes the displayed name, so it agrees with the setting shown in the window.
        Write_Wyckoff_Positions(s.current, s.names.hm, s.out);
        Show(s);
        break;
    case res::Extinctions_Button:
        Write_Reflection_Conditions(s.current, s.out);
        Show(s);
        break;
    case res::Orbit_Button: Orbit(s); break;
    default: break;
    }
    return true;
}

void Run_Symview(Symview_State& s)
{
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (!Serve_Symview_Message(s, kind, m)) return;
    }
}

void Symview_Main()
{
    Symview_State s;
    Open_Symview(s);
    Run_Symview(s);
    // The window is closed here and not in the message handler, after the loop has returned on a
    // close request.
    kit::WindowClose();
}

}  // namespace bremtok::symview
