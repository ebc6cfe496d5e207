// What a user does, for tests and demonstrations: each call acts on the linked back end's own
// widgets (real ones under Qt, the model under the headless back end), so one table of steps
// drives both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"

namespace kit::script {

void Reset();  // forgets every window, dialog, message and answer (the kit stays initialised)
void Queue(int kind, const Message& message);       // as if the system sent it
void Choose_Menu(int command);                      // a menu or tool-bar command
void Expose_Window(int id);
void Resize_Window(int id, int width, int height);
void Close_Window(int id);
// A push button, check box or radio button; a check box's or radio button's field change names
// it as the field left and the field entered.
void Click(int dialog, int field);
// Typing into a field and leaving it (a limited real field refuses a number outside its range).
void Type(int dialog, int field, std::string_view text);
// Typing at the end of a window's editor, as the user's keys (a read-only editor refuses them).
void Type_In_Editor(int window, std::string_view text);
// Return pressed in a field once its dialog shows (a modal one may be shown after the call): in a
// modal dialog it presses the field when it is a push button, else the dialog's OK.
void Press_Return(int dialog, int field);
void Click_Cell(int dialog, int field, int column, int row);  // a check-box cell toggles
// Typing into a text or number cell, and choosing entry option (1-based) of a choice cell or of a
// drop-down list: the field change names the cell (and the field) as left and entered.
void Type_Cell(int dialog, int field, int column, int row, std::string_view text);
void Choose_Cell_Option(int dialog, int field, int column, int row, int option);
void Choose_Option(int dialog, int field, int option);
void Step_Spinner(int dialog, int field, int steps, bool large = false);  // its small or large steps
void Step_Trackbar(int dialog, int field, int steps, bool page = false);  // its line or page steps
void Expand_Tree_Item(int dialog, int field, int item, bool expanded);  // its branch opened or closed
void Choose_Tab(int dialog, int field, int index);  // 1-based tab index
void Choose_Tree_Item(int dialog, int field, int item);
// keys: Held_Ctrl and Held_Shift held with it; the message's value2 holds them and the buttons
// the script holds down (a press holds its button until its release).
void Mouse(int window, int kind, int x, int y, int button = 1, int keys = 0);
// The wheel turned by notches (forwards above 0) over a window at a pixel, with keys held.
void Wheel(int window, int x, int y, int notches, int keys = 0);
// The answer the next box or selector gets: exit state and, for selectors, the name or "r g b".
void Answer(int exit, std::string_view text = {});
// A confirmed file selector's answer naming several files by their paths.
void Answer_Files(const std::vector<std::string>& paths);
const std::vector<std::string>& Calls();
// The repaints served while the program was busy or waited for another, since the last reset.
int Repaints_Served();
// Every message box shown since the last reset, as the kit was asked for it.
struct Box_Shown {
    int buttons = 0, icon = 0, default_button = 0;
    std::string text, title;
    bool operator==(const Box_Shown&) const = default;
};
const std::vector<Box_Shown>& Boxes();
// Their texts alone, in order.
inline std::vector<std::string> Box_Texts() {
    std::vector<std::string> texts;
    for (const Box_Shown& b : Boxes()) texts.push_back(b.text);
    return texts;
}
// The main window's bar-th tool bar (from 1) as it shows: each button's command (0 a separator), tip and the
// size of its picture in pixels (0 x 0: the command's text); whether the window stays on top.
struct Tool_Shown {
    int command = 0;
    std::string tip;
    int width = 0, height = 0;
    bool operator==(const Tool_Shown&) const = default;
};
std::vector<Tool_Shown> Tool_Bar(int bar = 1, int window = 0);  // a child window's own bars by its id
int Tool_Bar_Count(int window = 0);  // the window's bars that show
// The commands of the window's tool-bar buttons that do not show whole in their bar (behind its
// overflow button or cut by the window's edge); none on the headless back end, which lays out nothing.
std::vector<int> Tool_Buttons_Out_Of_View(int window = 0);
bool Main_On_Top();
bool Editor_Read_Only(int window);  // the user could not type into the window's editor
bool Widget_Exists(int dialog, int field);  // the back end made something for the field
// A dialog's title, a grid column's heading and whether a tab's page (1-based) can be chosen,
// as the widgets show them.
std::string Dialog_Title(int dialog);
std::string Column_Heading(int dialog, int field, int column);
bool Tab_Enabled(int dialog, int field, int index);
// The colours a grid cell is drawn in, RGB (-1: the grid's own), as the widget holds them.
void Cell_Colours(int dialog, int field, int column, int row, int& foreground, int& background);
// Lets the back end deliver what it has pending, then forgets every queued message.
void Settle();

// The dialog the main window's client area shows (0: none), as the widgets hold it.
int Client_Dialog();
// The group box that frames a field (0: none) and a box's caption; a grid's columns as they
// show; a cell's text (a choice cell's entry) and the entries its list offers; a field's colours
// as shown (a push button's: its swatch as background), RGB or -1.
int Group_Box_Of(int dialog, int field);
std::string Group_Box_Caption(int dialog, int box);
int Column_Count(int dialog, int field);
std::string Cell_Text(int dialog, int field, int column, int row);
std::vector<std::string> Cell_Choices(int dialog, int field, int column, int row);
void Field_Colours(int dialog, int field, int& foreground, int& background);
// A trackbar as it shows: range, position, its line and page steps and its tick interval (0 none).
struct Trackbar_Shown {
    int low = 0, high = 0, value = 0, line = 0, page = 0, ticks = 0;
    bool operator==(const Trackbar_Shown&) const = default;
};
Trackbar_Shown Look_At_Trackbar(int dialog, int field);
// A tree's items in the order shown (closed branches too), each label after two blanks per level
// below the top; and whether an item's children show.
std::vector<std::string> Tree_Shown(int dialog, int field);
bool Tree_Item_Expanded(int dialog, int field, int item);

// How the back end shows a dialog (Qt: read from the real widgets' geometry; headless: from the
// rows both lay out). The fields in the order a reader meets them, rows from the top and left to
// right in a row, hidden ones left out; the field a label stands beside, to its right in its row
// (0: none); whether page (1-based) of a tab field holds a page dialog's fields; the mode the
// dialog was shown in (Modeless, Semi_Modeless, Modal; -1 when it is not loaded).
std::vector<int> Field_Order(int dialog);
int Field_Beside(int dialog, std::string_view label);
// Whether a shown field stands wholly in view of its window, cut by no part that holds it (as a
// part that scrolls cuts what lies beyond its view); the headless back end draws nothing: false.
bool Field_In_View(int dialog, int field);
bool Tab_Page_Holds(int dialog, int field, int page, int page_dialog);
int Dialog_Modality(int dialog);
// A picture of the dialog as it shows, written as a PNG file; false where there is none.
bool Save_Dialog_Picture(int dialog, const std::string& file);
// The screen of that size in pixels that the program's windows open on from now on: its main
// window and shown dialogs are moved there and fitted to it as at their first show. False where
// there is no such screen (the headless back end takes any size).
bool Use_Screen(int width, int height);
// What does not fit in a shown dialog as its screen lays it out, each fault in a line (none on
// the headless back end, which draws nothing): a frame beyond the screen's available area, a
// closing button out of view, buttons that follow one another in different rows, a grid column
// narrower than its heading or values, a grid that hides rows or columns its screen had room
// for, a text field narrower than its text, a tab strip that hides tabs, a clipped label or
// field, a page's pane that scrolls inside a dialog's. A tab's page is measured while it is the page shown.
std::vector<std::string> Dialog_Misfits(int dialog);

// What each file selector opened after Look_At_Selectors showed before its canned answer took
// it (the headless back end shows none): per filter, the names its list showed, folders with a
// '/' at the end, sorted; whether it takes only existing files, whether it took a typed name
// of no file, and whether a save selector asks before it replaces a file.
struct Selector_Shown {
    std::string title;
    std::vector<std::string> filters;
    std::vector<std::vector<std::string>> listed;
    bool existing_only = false;
    bool took_missing = false;
    bool asks_before_replacing = false;
};
void Look_At_Selectors();  // from now on, forgetting earlier looks
const std::vector<Selector_Shown>& Selectors();

// How a window's editor lays out its text: its lines with text and the lines they take on the
// screen, whether the font is fixed-pitch, the horizontal scroll bar's range (0: none).
struct Editor_View {
    int lines = 0;
    int visual_lines = 0;
    bool fixed_pitch = false;
    int horizontal_range = 0;
    // The lines its view shows at once, and whether it stands wholly in view of its window
    // (headless: 0 and false, nothing being drawn).
    int rows_in_view = 0;
    bool in_view = false;
};
Editor_View Look_At_Editor(int window);
// The same for a dialog's text field.
Editor_View Look_At_Field(int dialog, int field);

// ---- Windows, menus, status bars and pictures as they show.
std::string Window_Title(int window);  // 0 the main window
// The line at the top of the help window's view (blank: none shows, or nothing is drawn).
std::string Help_Line_In_View();
// A window's menu bar, entry by entry in order: its depth (0 the bar), its command (0 a pop-up,
// Menu_Separator a line), text and hint; empty when the window has no menu bar.
struct Menu_Shown {
    int depth = 0;
    int command = 0;
    std::string text, hint;
    bool operator==(const Menu_Shown&) const = default;
};
std::vector<Menu_Shown> Menu_Bar(int window = 0);
// The pointer on a menu item or tool-bar button of the command, as the mouse puts it there
// (0: on neither, so that a hint shown goes).
void Point_At_Menu(int command);
// A window's status bar as it shows (headless: 7 pixels a character): each field's text, width
// in pixels, the width its text needs and its style; empty when the window has none.
struct Status_Shown {
    std::string text;
    int width = 0, needed = 0;
    int style = Status_Flat;
};
std::vector<Status_Shown> Status_Bar(int window = 0);
// Whether a dialog field (a picture field or a button) shows a picture, and its size in pixels
// (headless: a picture file's is 0 x 0, its pixels unread).
bool Field_Picture(int dialog, int field, int& width, int& height);

}  // namespace kit::script
