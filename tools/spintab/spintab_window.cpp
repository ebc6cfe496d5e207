// Spintab's window, message loop and output file.
#include "tools/spintab/spintab_window.h"

#include <array>
#include <cmath>

#include "halvane/base/reading.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/string_error.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_transformations.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/magnetic/group_from_database.h"
#include "halvane/magnetic/magnetic_database.h"
#include "halvane/magnetic/magnetic_state.h"
#include "kit/kit.h"
#include "resources/spintab/dialogs.h"
#include "tools/spintab/answer_pane.h"
#include "tools/spintab/cell_information.h"
#include "tools/spintab/magnetic_listings.h"

namespace bremtok::spintab {

namespace io = halvane::io;
namespace text = halvane::text;
namespace mag = halvane::magnetic;
namespace cells = halvane::cells;
namespace res = bremtok::resources::spintab;
using halvane::message_boxes::Error_Message;

namespace {

// Runs the calculator's window: it opens the dialogs and the database, then takes messages one by
// one and sends each button press to its handler. A handler reads the typed fields, has the
// listing code fill the one answer text, shows it and logs it. Spintab_State carries what outlives
// a message: the current group, the cell, the answer and the log file. Field calls act on the
// selected dialog, so the main one is selected before a handler runs.
constexpr std::string_view Hyphens = "  ---------------------------------------------";

// A text field as the program reads it: its first length characters.
std::string Field(int id, int length)
{
    std::string t;
    kit::WDialogGetString(id, t, length);
    return t;
}

void Show(Spintab_State& s) { Show_Answer(s.out, res::Dialog_Main, res::Output_Field); }

void Log(Spintab_State& s)
{
    if (!s.write) return;
    // The whole answer goes out as one record, with its line breaks inside.
    io::Write_Record(s.unit, Shown_Text(s.out));
    // Flushed after each answer, so the log does not wait for the file to be closed.
    io::Flush_Unit(s.unit);
}

// The check box is read before every message.
void Follow_File_Box(Spintab_State& s)
{
    bool on = false;
    // The message at hand may belong to another dialog, so the main one is selected before its box
    // is read.
    kit::WDialogSelect(res::Dialog_Main);
    kit::WDialogGetCheckBox(res::File_Box, on);
    if (!on) {
        // write tells whether the unit is open; closing only when it is set keeps an unticked box
        // from closing a unit twice.
        if (s.write) io::Close_Unit(s.unit);
        s.write = false;
        return;
    }
    if (s.write) return;
    halvane::strings::Get_Free_Unit(s.unit);
    // A later opening in the same run goes on after what the run wrote.
    const bool create = s.first_opening;
    // The first opening of a run replaces the file of an earlier run; unticking and ticking the
    // box again appends.
    const int status = io::Open_Unit(s.unit, Output_File_Name,
                                     {create ? io::Open_Status::Replace : io::Open_Status::Unknown, io::Open_Action::Write,
                                      create ? io::Open_Position::Asis : io::Open_Position::Append});
    // Neither write nor first_opening has changed yet, so a later attempt still creates the file
    // and writes its heading.
    if (status != 0) {
        Error_Message("The output file Shubdex.txt cannot be opened");
        return;
    }
    s.write = true;
    if (!create) return;
    s.first_opening = false;
    io::Write_Record(s.unit, Hyphens);
    io::Write_Record(s.unit, "        Output of the program Spintab");
    io::Write_Record(s.unit, "     (Version 1.0, December 2016, Bremtok)");
    io::Write_Record(s.unit, Hyphens);
    io::Write_Record(s.unit, "");
    io::Flush_Unit(s.unit);
}


void General_Information(Spintab_State& s)
{
    const auto& g = s.current;
    kit::WDialogSelect(res::Dialog_Main);
    kit::WDialogPutInteger(res::Number_Field, g.Shubnikov_Number);
    kit::WDialogPutString(res::BNS_Field, g.BNS_Symbol.trimmed());
    kit::WDialogPutString(res::OG_Field, g.OG_Symbol.trimmed());
    kit::WDialogPutString(res::Standard_Field, g.Trn_To_Standard.trimmed());
    // The database counts groups from 1; a group without such a number gets an empty field instead
    // of a lookup.
    kit::WDialogPutString(res::Point_Group_Field, g.Shubnikov_Number >= 1 ? Magnetic_Point_Group(g.Shubnikov_Number) : "");
    kit::WDialogPutString(res::System_Field, g.Crystal_System.trimmed());
    kit::WDialogPutString(res::Lattice_Field, g.Lattice_Letter.trimmed());
    kit::WDialogPutString(res::Centre_Field, g.Centre_Text.trimmed());
    kit::WDialogPutInteger(res::Multiplicity_Field, g.Multiplicity);
    Write_General_Information(g, s.out);
    Show(s);
}

void Go(Spintab_State& s)
{
    const std::string group = Field(res::Group_Field, 40);
    if (text::Is_Blank(group)) {
        Error_Message("The symbol or the number of a group must be given");
        return;
    }
    const std::string setting = halvane::strings::Remove_Blanks(Field(res::Setting_Field, 90));
    // A BNS or OG label names its group by the group's number.
    const int labelled = Group_Of_Label(group);
    // "62.448" is handed on as the number of its group; any other text goes to the library as
    // typed, without its outer blanks.
    const std::string id = labelled > 0 ? std::to_string(labelled) : std::string(text::Trimmed(group));
    // A setting that is no basis and origin is refused in its own words before the library sees it.
    std::string why;
    if (!text::Is_Blank(setting) && setting != res::Initial_Setting && !Read_Setting(setting, why)) {
        Error_Message(why);
    } else {
        // Built in s.working and copied to s.current only on success, so a refused group leaves
        // the last good one in use for the orbit and the operators.
        mag::Set_Magnetic_Group_BNS(id, setting, s.working, std::nullopt, std::nullopt, true);
        if (mag::Mag_Error) Error_Message(text::Adjust_Left(mag::Mag_Error_Message.trimmed()));
        else s.current = s.working;
    }
    // Runs after a refusal too: the fields are then filled again from the group still current.
    General_Information(s);
    Log(s);
}

void Metrics(Spintab_State& s)
{
    const std::string axes = Field(res::Axes_Field, 40);
    if (text::Is_Blank(axes)) {
        Error_Message("The unit cell parameters must be given");
        return;
    }
    std::string message;
    const std::optional<cells::Cell_Type> cell = Cell_From_Fields(axes, Field(res::Angles_Field, 40), message);
    if (!cell) {
        // An empty message means that the angles were blank, which ends the request without a box.
        if (!message.empty()) Error_Message(message);
        return;
    }
    s.cell = *cell;
    std::string setting = Field(res::Setting_Field, 90);
    if (text::Is_Blank(setting)) {
        // The blank field is also filled on the screen, so it shows the setting that the listing
        // is for.
        setting = res::Initial_Setting;
        kit::WDialogPutString(res::Setting_Field, setting);
    }
    setting = halvane::strings::Remove_Blanks(setting);
    // Only the first 11 characters are compared, the length of a text like "a,b,c;0,0,0". A
    // refused setting does not end the request: Cell_In_Setting leaves the cell as typed, and that
    // one is listed after the message.
    if (setting.substr(0, 11) != res::Initial_Setting)
        if (const std::optional<std::string> refused = Cell_In_Setting(setting, s.cell)) Error_Message(*refused);
    Write_Cell_Information(s.cell, s.out);
    Show(s);
    Log(s);
}

void Orbit(Spintab_State& s)
{
    // x y z and the moment's Mx My Mz, typed: each whole, none left out and none more.
    std::array<float, 6> v{};
    // Only the coordinates are given a range; the moment components are read without one.
    constexpr halvane::reading::Range coordinate{-50.0, 50.0, "-50 to 50"};
    if (const std::string why = halvane::reading::Read_Items({"the field x y z Mx My Mz", 0, Field(res::Atom_Field, 90)},
                                                            {{v[0], "x", coordinate}, {v[1], "y", coordinate}, {v[2], "z", coordinate},
                                                             {v[3], "Mx"}, {v[4], "My"}, {v[5], "Mz"}},
                                                            {}, true);
        !why.empty()) {
        Error_Message("The coordinates in (x,y,z)-field are not correct!\n" + why);
        return;
    }
    // The symmetry is that of s.current, not of a group name typed since and not yet accepted by
    // Go.
    Write_Orbit(s.current, {v[0], v[1], v[2]}, {v[3], v[4], v[5]}, s.out);
    Show(s);
    Log(s);
}

// Returns true only when a list was shown; the caller logs on that, so a refusal does not write
// the previous answer to the file again.
bool Family(Spintab_State& s, bool og)
{
    const std::string name = Field(res::Group_Field, 40);
    if (text::Is_Blank(name)) {
        Error_Message("The symbol of a Crystallographic Space Group must be given!");
        return false;
    }
    // Asked before anything is written, because Write_Family replaces the answer with its heading
    // before it looks for the family.
    if (!Family_Number(text::Pad(name, 40), og)) {
        Error_Message("A space group is needed: " + std::string(text::Trimmed(name)) +
                      " is no space-group number and no label or symbol of a magnetic group");
        return false;
    }
    Write_Family(text::Pad(name, 40), og, s.out);
    Show(s);
    return true;
}

// Turns the chosen button's identifier into its place in the list, counted from 1: a match with
// buttons[2] gives 3. An identifier not in the list counts as the first button.
int Selected_Index(int first, std::span<const int> buttons)
{
    int selected = 0;
    kit::WDialogGetRadioButton(first, selected);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == selected) return static_cast<int>(i) + 1;
    return 1;
}

void List_Groups(Spintab_State& s)
{
    // Loaded once: a later list starts from the buttons chosen before.
    if (!kit::Dialog_Is_Loaded(res::Dialog_Selection)) {
        kit::WDialogLoad(res::Dialog_Selection);
        kit::WDialogPutRadioButton(res::System_Buttons[0]);
        kit::WDialogPutRadioButton(res::Type_Buttons[0]);
    }
    kit::WDialogSelect(res::Dialog_Selection);
    // Shown as modal, so the choice is made by the time the buttons are read below.
    kit::WDialogShow(-1, -1, 0, kit::Modal);
    // OK and Cancel alike give the list of the buttons chosen.
    kit::WDialogSelect(res::Dialog_Selection);
    const int system = Selected_Index(res::System_Buttons[0], res::System_Buttons);
    const int type = Selected_Index(res::Type_Buttons[0], res::Type_Buttons);
    // Selected again for the field calls that follow, as the buttons were read from the other
    // dialog.
    kit::WDialogSelect(res::Dialog_Main);
    Write_Group_List(system, type, s.out);
    Show(s);
    Log(s);
}

void Full_Info(Spintab_State& s)
{
    int n = 0;
    // The group comes from the number field and not from s.current. n starts at 0, so a read that
    // leaves it alone is caught by the range test.
    kit::WDialogGetInteger(res::Number_Field, n);
    kit::Clear_Error();
    if (n < 1 || n > mag::Num_Magnetic_Groups) {
        Error_Message("Bad Magnetic Space Group Number");
        return;
    }
    bool og = false;
    kit::WDialogGetCheckBox(res::Full_OG_Box, og);
    const std::string setting = Field(res::Setting_Field, 90);
    // Left empty, it asks Write_Full_Information for the standard setting.
    std::optional<Setting> t;
    if (setting.substr(0, 11) != res::Initial_Setting) {
        std::string why;
        t = Read_Setting(setting, why);
        if (!t) {
            Error_Message(why);
            return;
        }
    }
    Write_Full_Information(n, t, og, s.out);
    Show(s);
    Log(s);
}

}  // namespace

bool Open_Spintab(Spintab_State& s)
{
    const Calculator_Window w = Open_Calculator_Window("Magnetic Symmetry Calculator", res::Dialogs, res::Menus, res::Dialog_Main);
    s.system_tag = w.system_tag;
    kit::WDialogPutString(res::Setting_Field, res::Initial_Setting);
    kit::WDialogPutString(res::Atom_Field, res::Initial_Atom);
    // 0 is allowed beside the group numbers, though Full_Info refuses it.
    kit::WDialogRangeInteger(res::Number_Field, 0, mag::Num_Magnetic_Groups);
    kit::WDialogRangeInteger(res::Multiplicity_Field, 0, 2147483647);
    for (int id : {res::BNS_Field, res::OG_Field, res::Standard_Field, res::System_Field, res::Point_Group_Field,
                   res::Lattice_Field, res::Multiplicity_Field, res::Centre_Field, res::Output_Field})
        kit::WDialogFieldState(id, kit::Field_Read_Only);
    // Read once the window is open; the other handlers rely on the loaded database, so a failure
    // ends the start.
    mag::Read_Magnetic_Database();
    if (mag::Db_Error) {
        Error_Message(mag::Db_Error_Message.trimmed());
        // Closed here because Spintab_Main returns at once on false, without reaching its own
        // WindowClose.
        kit::WindowClose();
        return false;
    }
    kit::WMessageEnable(kit::Field_Changed, true);
    return true;
}

// Returns false only when the program is to end, by a close request or the Exit button; messages
// of no interest return true and the loop goes on.
bool Serve_Spintab_Message(Spintab_State& s, int kind, const kit::Message& m)
{
    // Done before the button is served, so an answer asked for right after ticking the box is
    // already logged.
    Follow_File_Box(s);
    const bool end = kind == kit::Close_Request || (kind == kit::Push_Button && m.win == res::Dialog_Main && m.value1 == res::Exit_Button);
    if (end) {
        // The loop ends after this, so an open log is closed here.
        if (s.write) io::Close_Unit(s.unit);
        s.write = false;
        return false;
    }
    if (kind != kit::Push_Button || m.win != res::Dialog_Main) return true;
    kit::WDialogSelect(res::Dialog_Main);
    switch (m.value1) {
    case res::Metrics_Button: Metrics(s); break;
    case res::Orbit_Button: Orbit(s); break;
    case res::Family_OG_Button:
    case res::Family_BNS_Button:
        // Logging stands outside Family, unlike in the other handlers.
        if (Family(s, m.value1 == res::Family_OG_Button)) Log(s);
        break;
    case res::Go_Button: Go(s); break;
    case res::Operators_Button:
        Write_Operators(s.current, s.out);
        Show(s);
        Log(s);
        break;
    case res::List_Button: List_Groups(s); break;
    case res::Full_Info_Button: Full_Info(s); break;
    default: break;
    }
    return true;
}

void Run_Spintab(Spintab_State& s)
{
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (!Serve_Spintab_Message(s, kind, m)) return;
    }
}

void Spintab_Main()
{
    Spintab_State s;
    // The state lives here for the whole run; the handlers only borrow it.
    if (!Open_Spintab(s)) return;
    Run_Spintab(s);
    kit::WindowClose();
}

}  // namespace bremtok::spintab
