/*
 * Wraps the kit's dialog calls for the editor's pages: loading, reading back, enabling and help.
 * The field helpers act on whichever dialog the caller selected last. Reads share the kit's error
 * state, so a page clears it, reads its fields and then calls Fields_Read once to accept or refuse
 * them together.
 */
#include "editor/dialogs/page_loop.h"

#include <filesystem>
#include <string>

#include "editor/settings.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/help_pages.h"

namespace bremtok::editor {

void Load_Page(const kit::Dialog_Template& page, std::string_view title)
{
    kit::Register_Dialogs({&page, 1});
    kit::WDialogLoad(page.id);
    kit::WDialogTitle(title);
}

std::string Pattern_Title(std::string_view text, int pattern)
{
    return std::string(text) + "Pattern " + std::to_string(pattern);
}

bool Same_Cell(int kind, const kit::Message& m)
{
    return kind == kit::Field_Changed && m.row > 0 && m.old_row == m.row && m.old_column == m.column;
}

std::string Blank_Proposal()
{
    std::string here;
    kit::IOsDirName(here);
    return here + Settings().separator;
}

std::string_view Guide_Heading(std::string_view page)
{
    // The first match wins, by full name or by stem: a name starting with "dialog_output" gives
    // "Output options".
    for (const Guide_Section& g : Guide_Sections)
        if (g.page.ends_with('*') ? page.starts_with(g.page.substr(0, g.page.size() - 1)) : page == g.page) return g.heading;
    return {};
}

void Open_Manual(std::string_view page)
{
    // The settings' manual when it holds the page, else the suite's own guide at the page's
    // section (or a box naming it and where it was looked for).
    const std::string file = Settings().manual_directory + std::string(page);
    // Directory and page are joined as they stand, so the directory must end in its own separator.
    // With the error code a path that cannot be examined does not throw; the guide opens instead.
    std::error_code ec;
    if (!Settings().manual_directory.empty() && std::filesystem::is_regular_file(file, ec)) kit::WHelpFile(file);
    else kit::Show_Suite_Page(kit::Program_Help_Page("Lodsen"), {}, "Lodsen", Guide_Heading(page));
}

namespace {

bool Shows(float value, const std::string& text, std::string_view format)
{
    // The texts are compared exactly, so a field must be read with the format it was drawn with.
    // 1.54056012 under (f9.6) gives 1.540560, and while the field holds that text the hidden
    // digits are kept.
    std::string shown;
    kit::IRealToString(value, shown, format);
    return text == shown;
}

}  // namespace

bool Fields_Read()
{
    if (kit::Info_Error() == kit::Err_None) return true;
    // Cleared before the box, so that the next OK does not fail on an error already reported.
    kit::Clear_Error();
    halvane::message_boxes::Error_Message("Some fields are undefined");
    return false;
}

void Get_Value_Cell(int grid, int column, int row, float& value, std::string_view format)
{
    std::string text;
    kit::WGridGetCellString(grid, column, row, text);
    if (!Shows(value, text, format)) kit::WGridGetCellReal(grid, column, row, value);
}

void Get_Real_Field(int field, float& value, std::string_view format)
{
    std::string text;
    kit::WDialogGetString(field, text);
    if (!Shows(value, text, format)) kit::WDialogGetReal(field, value);
}

bool Checked(int field)
{
    bool on = false;
    kit::WDialogGetCheckBox(field, on);
    return on;
}

int Spin_Value(int field)
{
    int n = 0;
    kit::WDialogGetInteger(field, n);
    return n;
}

int Menu_Item(int field)
{
    int item = 0;
    kit::WDialogGetMenu(field, item);
    return item;
}

void Enable_If(int field, bool on) { kit::WDialogFieldState(field, on ? kit::Field_Enabled : kit::Field_Disabled); }

void Head_Pairs(int grid, std::span<const std::string_view> headings)
{
    const int columns = kit::Grid_Columns(grid);
    // Heading i goes to column 2i + 1, and headings past the last column are dropped: 4 columns
    // take two, at 1 and 3.
    for (std::size_t i = 0; i < headings.size() && 2 * static_cast<int>(i) + 1 <= columns; ++i)
        kit::WGridHeading(grid, 2 * static_cast<int>(i) + 1, headings[i]);
}

void Choices_Of_Column(int grid, int column, std::span<const std::string_view> choices)
{
    const std::vector<std::string> entries(choices.begin(), choices.end());
    kit::WGridColumnOptions(grid, column, entries);
}

void Enable_Tab_If(int dialog, int tabs, int page, bool on)
{
    kit::WDialogSelect(dialog);
    kit::WDialogTabState(tabs, page, on ? kit::Field_Enabled : kit::Field_Disabled);
}

}  // namespace bremtok::editor
