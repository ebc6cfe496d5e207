// What the editor's pages share: their message loop to OK or Cancel, the test for a click that
// stays on one grid cell, the manual's pages and the read-back of a value cell.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "kit/kit.h"

namespace bremtok::editor {

// The message loop of a page: on_message answers each message of the page and gives true when
// the page closes; a close request or Cancel closes it as well. With unedited_ok_cancels an OK
// before any field, cell or other button was touched closes it as Cancel does: a store would
// change models the page cannot tell apart. The page is unloaded at the end.
template <typename On_Message>
void Serve_Page(int dialog, On_Message&& on_message, bool unedited_ok_cancels = false)
{
    kit::WMessageEnable(kit::Field_Changed, true);
    bool edited = false;
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (kind == kit::Close_Request && (m.win == dialog || m.win == 0)) break;
        if (kind == kit::Push_Button && m.win == dialog && m.value1 == 2) break;
        if (kind == kit::Push_Button && m.win == dialog && m.value1 == 1 && unedited_ok_cancels && !edited) break;
        edited = edited || kind == kit::Field_Changed || kind == kit::Push_Button;
        if (m.win != 0) kit::WDialogSelect(m.win);
        if (on_message(kind, m)) break;
    }
    kit::WMessageEnable(kit::Field_Changed, false);
    kit::WDialogUnload(dialog);
}

// Loads a page from its template (registered for its id) under a title of its own.
void Load_Page(const kit::Dialog_Template& page, std::string_view title);
// A page's title: the text, "Pattern " and the pattern's number.
std::string Pattern_Title(std::string_view text, int pattern);

// A field-changed message of a grid whose old and new cell are the same cell.
bool Same_Cell(int kind, const kit::Message& m);

// A file selector's blank proposal: the kit's selector would open in the folder it last showed,
// so it is given the working directory, where a blank name opens.
std::string Blank_Proposal();

struct Guide_Section {
    std::string_view page;     // of the settings' manual; a name ending in '*' stands for its stem
    std::string_view heading;  // of the section of the suite's guide on what the page edits
};

inline constexpr Guide_Section Guide_Sections[] = {
    {"dialog_main.htm", "Changing the job"},
    {"dialog_general.htm", "Title and job line"},
    {"dialog_simann.htm", "Title and job line"},
    {"dialog_patterns.htm", "Adding a pattern"},
    {"dialog_patdatafile.htm", "Title and job line"},
    {"dialog_patbackground.htm", "Number of refined parameters and global parameters"},
    {"dialog_patexcludereg.htm", "Cycles and range"},
    {"dialog_patgeometry.htm", "Instrument line"},
    {"dialog_patscatterform.htm", "Title and job line"},
    {"dialog_phases.htm", "The phase"},
    {"dialog_phasymmetry.htm", "The phase"},
    {"dialog_phapatcontrib.htm", "The phase in the pattern"},
    {"dialog_refinement.htm", "Cycles and range"},
    {"dialog_refpat*", "Number of refined parameters and global parameters"},
    {"dialog_refphaatm*", "Atoms"},
    {"dialog_refphapropvec.htm", "Magnetic phases on propagation vectors"},
    {"dialog_refphapat*", "The phase in the pattern"},
    {"dialog_constraints.htm", "Refinement codes"},
    {"dialog_restraints.htm", "Adding a restraint"},
    {"dialog_output*", "Output options"},
    {"dialog_template.htm", "Calculation mode (Job 2 and 3)"},
};

// A page of the manual from the editor's manual directory, else the suite's guide at its section.
void Open_Manual(std::string_view page);
// The heading of the guide's section on what a manual page's dialog edits; blank for the top.
std::string_view Guide_Heading(std::string_view page);

// A value cell read into value, which stays as it is while the cell still shows the text the
// format drew it with (so an OK without a change keeps the digits the format hides). A cell
// that does not read sets the kit's error state.
void Get_Value_Cell(int grid, int column, int row, float& value, std::string_view format);
// After an OK's reads: true when every read succeeded, else the error box "Some fields are
// undefined" and false (the page stays open).
bool Fields_Read();
// The same for a real field of the dialog.
void Get_Real_Field(int field, float& value, std::string_view format);

// What a dialog's field shows: a check box ticked, a spinner's value, a combo's item (0: none);
// a field enabled or greyed.
bool Checked(int field);
int Spin_Value(int field);
int Menu_Item(int field);
void Enable_If(int field, bool on);
// A grid of value and check-box pairs headed pair by pair (columns 1, 3, 5, ...).
void Head_Pairs(int grid, std::span<const std::string_view> headings);
// The entries of a grid's choice column.
void Choices_Of_Column(int grid, int column, std::span<const std::string_view> choices);
// A page of a tab field of dialog enabled or disabled (dialog is left the current one).
void Enable_Tab_If(int dialog, int tabs, int page, bool on);

}  // namespace bremtok::editor
