// The present x-space's titles and menu marks, and the instrument-constant tests and dialogs.
#include "plotter/core/axis_titles.h"

#include <charconv>
#include <string>
#include <vector>

#include "halvane/patterns/diffraction_pattern.h"
#include "kit/kit.h"
#include "resources/pendrake/dialogs.h"
#include "resources/pendrake/menu_30001.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;

// One object for the whole program, built on the first call. Set_Axis_Titles writes the x-space
// name and both titles into it, so a reference obtained earlier sees the new values.
Plot_State_Type& Plot_State()
{
    static Plot_State_Type state;
    return state;
}

namespace {

// Both marks are spelled as UTF-8 bytes, so the titles do not depend on how the source file is
// encoded. Each takes two bytes of a title.
constexpr const char* Micro = "\xC2\xB5";
constexpr const char* Angstrom = "\xC3\x85";
constexpr const char* Intensity = "Intensity (arb. units)";
constexpr char CR = '\r';

// What one x-space puts on the plot and in the menu. Set_Axis_Titles finds the row by exact,
// case-sensitive comparison with name, so a new x-space needs a row here to get titles.
struct Title_Row {
    std::string_view name;
    std::string x_title;
    const char* y_title;     // nullptr: the Distance rule
    bool y_label_counts;     // a general abscissa: Y_Label replaces the y title
    int checked;             // 0: none
    // Commands to switch on again after Set_Axis_Titles has switched them all off. The d, q and s
    // rows list their own command too; otherwise the checked entry would be disabled.
    std::vector<int> enabled;
};

const std::vector<Title_Row>& Title_Rows()
{
    static const std::vector<Title_Row> rows = {
        {"2theta", "2theta (deg)", Intensity, false, res::Cmd_2Theta,
         {res::Cmd_Change_Wavelength, res::Cmd_D_Space, res::Cmd_Q_Space, res::Cmd_S_Space}},
        {"TOF", std::string("TOF (") + Micro + "sec)", Intensity, false, res::Cmd_TOF,
         {res::Cmd_Change_Dtt, res::Cmd_D_Space, res::Cmd_Q_Space, res::Cmd_S_Space}},
        {"mono", "sin(theta)/lambda", "Fcalc. - Fobs.", false, 0, {}},
        {"d-space", std::string("d-spacing (") + Angstrom + ")", Intensity, false, res::Cmd_D_Space,
         {res::Cmd_D_Space, res::Cmd_Q_Space, res::Cmd_S_Space}},
        {"q-space", std::string("Q (") + Angstrom + "-1)", Intensity, false, res::Cmd_Q_Space,
         {res::Cmd_D_Space, res::Cmd_Q_Space, res::Cmd_S_Space}},
        {"s-space", std::string("s (") + Angstrom + "-1)", Intensity, false, res::Cmd_S_Space,
         {res::Cmd_D_Space, res::Cmd_Q_Space, res::Cmd_S_Space}},
        {"Lambda", "Lambda", "F(Lambda)", true, 0, {}},
        {"Energy", "Energy", "F(Energy).", true, 0, {}},
        {"Frequency", "Frequency", "F(Frequency)", true, 0, {}},
        {"Temperature", "Temperature", "F(Temperature)", true, 0, {}},
        {"Time", "Time", "F(time)", true, 0, {}},
        {"r.l.u.", "r.l.u.", Intensity, true, 0, {}},
        {"Distance", "Distance(R) (Angstroms)", nullptr, false, 0, {}},
    };
    return rows;
}

// The one-profile test of Lambda1 with its message's first words.
void Check_First_Constant(const Diffraction_Pattern_Type& p, std::string_view name, std::string_view reason,
                          int& status, std::string& message)
{
    // Written as "greater than zero" so that a NaN is refused along with zero and negative values.
    // A pass leaves message untouched, so callers must go by status.
    if (p.Conversion_Constants[0] > 0.0f) {
        status = 0;
        return;
    }
    status = -1;
    // The reason is joined directly to the name and has to end in a blank. For a file a.dat,
    // Check_Lambda gives "lambda<=0 - Value incorrect for a.dat", a carriage return, then
    // "Operation cancelled.", all fitted to the length of message.
    text::Assign(message, std::string(reason) + std::string(text::Trimmed(name)) + CR + "Operation cancelled.");
}

using Profile_Test = void (*)(const Diffraction_Pattern_Type&, std::string_view, int&, std::string&);

// Stops at the first failure, which is enough to decide whether the dialog is needed. The test's
// message is thrown away; Check_Constants builds its own list.
bool Every_Profile_Passes(Profile_Test test)
{
    Loaded_Profiles& l = Loaded();
    std::string unused(200, ' ');
    for (int i = 0; i < l.nperfiles; ++i) {
        int status = 0;
        test(l.Profiles[i], l.Profile_Infos[i].File_Name, status, unused);
        if (status != 0) return false;
    }
    return true;
}

// The dialog appears only when some loaded profile fails the test. After an OK the profiles are
// tested again, and those that still fail are listed by file name under the heading. Message has a
// meaning only when Error is set: with no failure at the start it is not written at all.
void Check_Constants(int dialog, Profile_Test test, std::string_view heading, bool& Error, std::string& Message)
{
    Loaded_Profiles& l = Loaded();
    if (l.nperfiles < 1 || Every_Profile_Passes(test)) {
        Error = false;
        return;
    }
    Open_Constants_Dialog(dialog);
    if (!Serve_Constants_Dialog(dialog)) {
        Error = true;
        text::Assign(Message, "Conversion of xspace cancelled");
        return;
    }
    std::string text = std::string(heading) + CR;
    Error = false;
    std::string unused(200, ' ');
    // The second pass is needed because OK stores the grid's values without checking their range,
    // so a zero left in a cell arrives here. Unlike the first pass it does not stop at a failure,
    // so that every failing file is named.
    for (int i = 0; i < l.nperfiles; ++i) {
        int status = 0;
        test(l.Profiles[i], l.Profile_Infos[i].File_Name, status, unused);
        if (status == 0) continue;
        Error = true;
        text = std::string(text::Trimmed(text)) + std::string(l.Profile_Infos[i].File_Name.trimmed()) + CR;
    }
    text::Assign(Message, text);
}

// The shortest text that reads back as the same single-precision value, so that an OK without
// an edit changes no constant.
std::string Shortest(float value)
{
    // The shortest form of a float, sign and exponent included, is well under 32 characters, so
    // the error code needs no look. to_chars writes no terminating zero, hence the string is built
    // from the two pointers.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// The column comes before the row, and both count from 1, so profile i is in row i + 1.
void Put_Constant(int grid, int column, int row, float value) { kit::WGridPutCellString(grid, column, row, Shortest(value)); }

int Grid_Of(int dialog) { return dialog == res::Dialog_Wavelengths ? res::Wavelengths_Grid : res::Dtt_Grid; }

}  // namespace

// Marks and enabled states are all cleared first, then the matching row sets its own. For a name
// without a row, XSpace is still stored and the menu stays cleared, but both titles keep their
// former text. Of Kind only its presence matters, and only for Distance.
void Set_Axis_Titles(std::string_view New_XSpace, std::optional<std::string_view> Kind,
                     std::optional<std::string_view> X_Label, std::optional<std::string_view> Y_Label)
{
    Plot_State_Type& s = Plot_State();
    const std::string_view name = text::Trimmed(New_XSpace);
    s.XSpace = name;
    for (int c : {res::Cmd_2Theta, res::Cmd_TOF}) kit::WMenuSetState(c, kit::Item_Checked, 0);
    for (int c : {res::Cmd_D_Space, res::Cmd_Q_Space, res::Cmd_S_Space}) {
        kit::WMenuSetState(c, kit::Item_Enabled, 0);
        kit::WMenuSetState(c, kit::Item_Checked, 0);
    }
    for (int c : {res::Cmd_Change_Wavelength, res::Cmd_Change_Dtt}) kit::WMenuSetState(c, kit::Item_Enabled, 0);
    for (const Title_Row& row : Title_Rows()) {
        if (row.name != name) continue;
        // A label that is given replaces the title even when it is blank; callers that want the
        // row's title must pass none.
        s.Plot_X_Title = X_Label ? text::Trimmed(*X_Label) : std::string_view(row.x_title);
        if (!row.y_title)
            s.Plot_Y_Title = Kind ? "G(R) x 1000" : "G(R)";
        else
            s.Plot_Y_Title = row.y_label_counts && Y_Label ? text::Trimmed(*Y_Label) : std::string_view(row.y_title);
        if (row.checked) kit::WMenuSetState(row.checked, kit::Item_Checked, 1);
        for (int c : row.enabled) kit::WMenuSetState(c, kit::Item_Enabled, 1);
        return;
    }
}

void Show_Prf_Profile(Diffraction_Pattern_Type& p)
{
    halvane::patterns::Purge_Diffraction_Pattern(p, "PRF");
    // Blank labels are left out of the call, since Set_Axis_Titles would take them as titles. A Y
    // label counts only together with an X label. "PRF" is passed each time, which selects "G(R) x
    // 1000" for Distance.
    if (!p.X_Label.blank() && !p.Y_Label.blank())
        Set_Axis_Titles(p.Scattering_Variable, "PRF", p.X_Label.trimmed(), p.Y_Label.trimmed());
    else if (!p.X_Label.blank())
        Set_Axis_Titles(p.Scattering_Variable, "PRF", p.X_Label.trimmed());
    else
        Set_Axis_Titles(p.Scattering_Variable, "PRF");
}

void Check_Lambda(const Diffraction_Pattern_Type& pattern, std::string_view name, int& status, std::string& message)
{
    Check_First_Constant(pattern, name, "lambda<=0 - Value incorrect for ", status, message);
}

// Reads the same first constant as Check_Lambda; only the words of the message differ. The
// profile's x-space is not looked at, so the caller has to choose the test that fits.
void Check_Dtt1(const Diffraction_Pattern_Type& pattern, std::string_view name, int& status, std::string& message)
{
    Check_First_Constant(pattern, name, "vtt1 <= 0 - Value incorrect for ", status, message);
}

void Check_Wavelengths(bool& Error, std::string& Message)
{
    Check_Constants(res::Dialog_Wavelengths, Check_Lambda, "Invalid value of wavelength found in:", Error, Message);
}

// Only the first constant decides the outcome. The second can be edited in the dialog but is
// stored as entered.
void Check_Dtt1_Dtt2(bool& Error, std::string& Message)
{
    Check_Constants(res::Dialog_Dtt, Check_Dtt1, "Invalid values of ddt1/dtt2 found for:", Error, Message);
}

// Opens the dialog whatever the present values are and does not test the new ones. Error means
// that the dialog was left without OK, in which case no constant has changed.
void Edit_Wavelengths(bool& Error)
{
    Open_Constants_Dialog(res::Dialog_Wavelengths);
    Error = !Serve_Constants_Dialog(res::Dialog_Wavelengths);
}

void Edit_Dtt1_Dtt2(bool& Error)
{
    Open_Constants_Dialog(res::Dialog_Dtt);
    Error = !Serve_Constants_Dialog(res::Dialog_Dtt);
}

// Fills the grid from the loaded profiles: file name in column 1, the two constants in columns 2
// and 3. The dialog is still open on return, so Serve_Constants_Dialog must follow with the same
// dialog number to handle its buttons and unload it.
void Open_Constants_Dialog(int dialog)
{
    kit::Register_Dialogs(res::Dialogs);
    Loaded_Profiles& l = Loaded();
    const int grid = Grid_Of(dialog);
    kit::WDialogLoad(dialog);
    kit::WGridRows(grid, l.nperfiles);
    for (int i = 0; i < l.nperfiles; ++i) {
        const auto& c = l.Profiles[i].Conversion_Constants;
        kit::WGridPutCellString(grid, 1, i + 1, l.Profile_Infos[i].File_Name.trimmed());
        Put_Constant(grid, 2, i + 1, c[0]);
        Put_Constant(grid, 3, i + 1, c[1]);
    }
    if (dialog == res::Dialog_Wavelengths) {
        // The fields for Set_All start at zero. Pressing it without typing a value puts 0 in
        // column 2 of every row, which the tests above refuse after an OK.
        kit::WDialogPutReal(res::Wavelengths_Value, 0.0, "(f12.4)");
    } else {
        kit::WDialogPutReal(res::Dtt1_Value, 0.0, "(f8.2)");
        kit::WDialogPutReal(res::Dtt2_Value, 0.0, "(f8.4)");
    }
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

// Edits stay in the grid until OK, so Cancel and the close box leave every profile as it was. The
// number of loaded profiles must not change while the dialog is open, because rows are matched to
// profiles by index.
bool Serve_Constants_Dialog(int dialog)
{
    Loaded_Profiles& l = Loaded();
    const int grid = Grid_Of(dialog);
    bool ok = false;
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        // The close box leaves as Cancel does.
        if (kind == kit::Close_Request && m.win == dialog) break;
        if (kind != kit::Push_Button || m.win != dialog) continue;
        // The field and grid calls below carry no dialog number, so the dialog is made the current
        // one first.
        kit::WDialogSelect(dialog);
        if (m.value1 == res::Set_All) {
            const int rows = kit::Grid_Rows(grid);
            float first = 0.0f, second = 0.0f;
            if (dialog == res::Dialog_Wavelengths) {
                kit::WDialogGetReal(res::Wavelengths_Value, first);
                // Only column 2 is filled here; the second constant in column 3 keeps each row's
                // own value. With 1.5406 entered and three rows, all three show 1.5406 in column
                // 2.
                for (int r = 1; r <= rows; ++r) Put_Constant(grid, 2, r, first);
            } else {
                kit::WDialogGetReal(res::Dtt1_Value, first);
                kit::WDialogGetReal(res::Dtt2_Value, second);
                for (int r = 1; r <= rows; ++r) {
                    Put_Constant(grid, 2, r, first);
                    Put_Constant(grid, 3, r, second);
                }
            }
        } else if (m.value1 == kit::Common_OK) {
            // Both columns are read back in either dialog. A cell nobody edited returns exactly
            // the value it was filled from, thanks to Shortest.
            for (int i = 0; i < l.nperfiles; ++i) {
                auto& c = l.Profiles[i].Conversion_Constants;
                kit::WGridGetCellReal(grid, 2, i + 1, c[0]);
                kit::WGridGetCellReal(grid, 3, i + 1, c[1]);
            }
            ok = true;
            break;
        } else if (m.value1 == kit::Common_Cancel) {
            break;
        }
    }
    // Reached by every way out of the loop. The OK branch has to read the cells before this point,
    // as the grid goes with the dialog.
    kit::WDialogUnload(dialog);
    return ok;
}

}  // namespace bremtok::pendrake
