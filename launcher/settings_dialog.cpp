// The launcher's settings dialog.
#include "launcher/settings_dialog.h"

#include <string>
#include <string_view>

#include "halvane/base/fixed_text.h"
#include "kit/kit.h"
#include "launcher/main_window.h"
#include "launcher/runner.h"
#include "launcher/settings.h"
#include "resources/tvk/dialogs.h"

namespace bremtok::launcher {

namespace text = halvane::text;
namespace res = resources::tvk;

namespace {

// Fills the settings dialog from the launcher state, serves its buttons and copies the fields
// back. Typed text reaches the state only when Apply_Settings_Dialog runs, on OK or on the save
// button, while a file picked with a browse button is stored at once. Settings_Dialog opens first
// and serves second, because the serving loop works on the dialog that the opening loaded and
// unloads it at the end.
constexpr std::string_view Programs_Filter = "Programs files|*.exe;*|";

// Names no dialog, so the settings dialog has to be the selected one when this is called.
std::string Field(int field)
{
    std::string value;
    kit::WDialogGetString(field, value);
    return std::string(text::Trimmed(value));
}

// Starts from false, so a box for which the kit sets nothing counts as not ticked.
bool Ticked(int field)
{
    bool on = false;
    kit::WDialogGetCheckBox(field, on);
    return on;
}

// Trims again after the cut, which may end on a blank: "plot data" cut to 5 is "plot " and comes
// back as "plot".
std::string Cut(std::string s, std::size_t length)
{
    if (s.size() > length) s.resize(length);
    return std::string(text::Trimmed(s));
}

// A Browse button's setting and title; the tools' commands are cut to their length.
struct Browse_Row {
    int button, field;
    std::string_view title;
};

// Each field named here has to be known to Setting_Of, since Browse uses the returned pointer
// without a test.
constexpr Browse_Row Browse_Rows[] = {
    {res::Set_Editor_Browse, res::Set_Editor, "Select editor program"},
    {res::Set_Browser_Browse, res::Set_Browser, "Select browser program"},
    {res::Set_PDF_Viewer_Browse, res::Set_PDF_Viewer, "Select PDF viewer program"},
    {res::Set_PS_Viewer_Browse, res::Set_PS_Viewer, "Select PostScript viewer program"},
    {res::Set_VESTA_Browse, res::Set_VESTA, "Select VESTA program"},
    {res::Set_Tool_Browse[0], res::Set_Tool_Command[0], "Select external program #1"},
    {res::Set_Tool_Browse[1], res::Set_Tool_Command[1], "Select external program #2"},
    {res::Set_Tool_Browse[2], res::Set_Tool_Command[2], "Select external program #3"},
};

// Gives a pointer into the caller's state, so writing through it changes the setting directly. Any
// other id, a tool's label for instance, gives nullptr.
std::string* Setting_Of(Launcher_State& state, int field)
{
    switch (field) {
        case res::Set_Editor: return &state.Editor;
        case res::Set_Browser: return &state.Browser;
        case res::Set_PDF_Viewer: return &state.PDFViewer;
        case res::Set_PS_Viewer: return &state.PSViewer;
        case res::Set_VESTA: return &state.VESTA;
        default: break;
    }
    for (std::size_t t = 0; t < Max_Tools; ++t)
        if (field == res::Set_Tool_Command[t]) return &state.Tools[t].Tool_Command;
    return nullptr;
}

// The chosen program goes into its setting at once: a later Cancel keeps it.
void Browse(Launcher_State& state, const Browse_Row& row)
{
    // On Windows this field is disabled and Apply_Settings_Dialog empties its setting, so there is
    // nothing to choose.
    if (row.field == res::Set_PDF_Viewer && state.Os_Tag == "WIND") return;
    std::string* setting = Setting_Of(state, row.field);
    kit::WDialogSelect(res::Dialog_Settings);
    // The selection works on a copy, so one that is not confirmed leaves the setting as it was. It
    // starts from the stored setting, not from text typed in the field since.
    std::string name = *setting;
    kit::WSelectFile(Programs_Filter, kit::Load_Dialog, name, row.title);
    if (kit::Exit_State() != kit::Common_OK) return;
    // A program's name whole, a tool's command too: one cut to a length would start another.
    *setting = std::string(text::Trimmed(name));
    kit::WDialogPutString(row.field, *setting);
}

}  // namespace

void Open_Settings_Dialog(const Launcher_State& state)
{
    kit::WDialogLoad(res::Dialog_Settings);
    kit::WDialogPutString(res::Set_Editor, state.Editor);
    kit::WDialogPutString(res::Set_Browser, state.Browser);
    kit::WDialogPutString(res::Set_VESTA, state.VESTA);
    // The same test stands in Browse and Apply_Settings_Dialog; the three have to agree on where
    // the PDF viewer can be set.
    if (state.Os_Tag == "WIND") kit::WDialogFieldState(res::Set_PDF_Viewer, kit::Field_Disabled);
    else kit::WDialogPutString(res::Set_PDF_Viewer, state.PDFViewer);
    kit::WDialogPutString(res::Set_PS_Viewer, state.PSViewer);
    for (std::size_t t = 0; t < Max_Tools; ++t) {
        kit::WDialogPutString(res::Set_Tool_Command[t], state.Tools[t].Tool_Command);
        kit::WDialogPutString(res::Set_Tool_Label[t], state.Tools[t].Tool_Label);
    }
    // Any Behaviour other than "onTop" shows as not ticked, and applying the dialog then stores it
    // as "Expose".
    kit::WDialogPutCheckBox(res::Set_On_Top, state.Behaviour == "onTop");
    kit::WDialogPutCheckBox(res::Set_Run_Fourier, state.Run_Fourier);
    kit::WDialogPutCheckBox(res::Set_Run_Pendrake_2006, state.Run_Pendrake_2006);
    kit::WDialogPutCheckBox(res::Set_Run_Pendrake, state.Run_Pendrake);
    kit::WDialogPutCheckBox(res::Set_Run_Vistrom, state.Run_Vistrom);
    kit::WDialogPutCheckBox(res::Set_Run_VESTA, state.Run_VESTA);
    kit::WDialogPutCheckBox(res::Set_Console_Refinement, state.Use_Console_Refinement);
    kit::WDialogPutString(res::Set_Prefix, state.Prefix);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

void Apply_Settings_Dialog(Launcher_State& state)
{
    kit::WDialogSelect(res::Dialog_Settings);
    state.Editor = Field(res::Set_Editor);
    state.Browser = Field(res::Set_Browser);
    state.VESTA = Field(res::Set_VESTA);
    state.PDFViewer = state.Os_Tag == "WIND" ? std::string() : Field(res::Set_PDF_Viewer);
    state.PSViewer = Field(res::Set_PS_Viewer);
    // Tools with a blank command are dropped and the later ones move up; records past the new
    // count keep their texts.
    int count = 0;
    for (std::size_t t = 0; t < Max_Tools; ++t) {
        const std::string command = Field(res::Set_Tool_Command[t]);
        if (text::Is_Blank(command)) continue;
        // With commands in the first and third rows only, Tools[0] and Tools[1] are filled and
        // count ends at 2. The texts come from the dialog, not from state.Tools, so moving a tool
        // up cannot overwrite one still to be read.
        Tool_Type& tool = state.Tools[static_cast<std::size_t>(count++)];
        tool.Tool_Command = command;
        tool.Tool_Label = Cut(Field(res::Set_Tool_Label[t]), Tool_Label_Length);
    }
    state.Tool_Count = count;
    // Comes after the tools and Tool_Count are stored, as the menu items are made from the state.
    Show_Tool_Items(state);
    state.Prefix = Field(res::Set_Prefix);
    state.Behaviour = Ticked(res::Set_On_Top) ? "onTop" : "Expose";
    state.Run_Fourier = Ticked(res::Set_Run_Fourier);
    state.Run_Pendrake_2006 = Ticked(res::Set_Run_Pendrake_2006);
    state.Run_Pendrake = Ticked(res::Set_Run_Pendrake);
    state.Run_Vistrom = Ticked(res::Set_Run_Vistrom);
    state.Run_VESTA = Ticked(res::Set_Run_VESTA);
    state.Use_Console_Refinement = Ticked(res::Set_Console_Refinement);
    // Refinement_Program follows from the tick box, so the two have to be set together.
    state.Refinement_Program = state.Use_Console_Refinement ? "brk2k" : "wbrk2k";
}

void Serve_Settings_Dialog(Launcher_State& state)
{
    for (;;) {
        const int button = Next_Dialog_Button(res::Dialog_Settings);
        // Button 2 leaves without applying, button 1 applies and leaves.
        if (button == 2) break;
        if (button == 1) {
            Apply_Settings_Dialog(state);
            break;
        }
        if (button == res::Set_Save) {
            Apply_Settings_Dialog(state);
            Save_Settings(state, "dialog_box");
            // Saving keeps the dialog open, so a later OK reads all fields again, and a later
            // Cancel does not undo what was applied here.
            continue;
        }
        for (const Browse_Row& row : Browse_Rows)
            if (button == row.button) Browse(state, row);
    }
    kit::WDialogUnload(res::Dialog_Settings);
}

void Settings_Dialog(Launcher_State& state)
{
    Open_Settings_Dialog(state);
    Serve_Settings_Dialog(state);
}

}  // namespace bremtok::launcher
