// The GUI kit of the suite's window programs: one procedural interface (integer ids, window 0 the
// main window, a current window and dialog, one exit state and one sticky error state) over two
// back ends chosen at link time: kit_qt (Qt 6 Widgets) and kit_headless (scripted, for tests).
// Programs include only kit/ headers; no toolkit header leaks through here.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Message kinds of the blocking pull (WMessage).
inline constexpr int Key_Down = 1;
inline constexpr int Menu_Select = 2;
inline constexpr int Push_Button = 3;
inline constexpr int Mouse_Button_Down = 4;
inline constexpr int Mouse_Button_Up = 5;
inline constexpr int Mouse_Move = 6;
inline constexpr int Expose = 7;
inline constexpr int Resize = 8;
inline constexpr int Close_Request = 9;
inline constexpr int Field_Changed = 10;
inline constexpr int Tab_Changed = 11;
inline constexpr int Timer_Expired = 12;
inline constexpr int Message_Kinds = 12;

// The mouse wheel over a graphics window, a pane or a GL window comes as Mouse_Button_Down, one
// message a notch: button 4 turned forwards (away from the user), 5 backwards; no
// Mouse_Button_Up follows.
inline constexpr int Wheel_Forwards = 4;
inline constexpr int Wheel_Backwards = 5;

// A pointer message's value2: the keys and buttons held as it came, the sum of these (a press
// counts its own button, a release no longer does).
inline constexpr int Held_Ctrl = 1;
inline constexpr int Held_Shift = 2;
inline constexpr int Held_Left = 4;
inline constexpr int Held_Middle = 8;
inline constexpr int Held_Right = 16;

// The record of one message. win: the window, or the dialog whose control sent it. value1: the command, button, timer or field left; value2: the field
// entered (field changed), the page shown (tab changed) or the keys and buttons held (pointer
// messages, Held_Ctrl ...); row and column: the grid cell entered,
// old_row and old_column the cell left. x, y in pixels; gx, gy in the window's user units.
struct Message {
    int win = 0;
    int value1 = 0;
    int value2 = 0;
    int row = 0;
    int column = 0;
    int old_row = 0;
    int old_column = 0;
    int button = 0;
    int x = 0;
    int y = 0;
    float gx = 0.0f;
    float gy = 0.0f;
};

// Exit state of the last dialog, box or selector.
inline constexpr int Exit_Cancelled = 0;
inline constexpr int Common_OK = 1;
inline constexpr int Common_Yes = 1;
inline constexpr int Common_Cancel = 2;
inline constexpr int Common_No = 2;

// Codes of the sticky error state (0: none).
inline constexpr int Err_None = 0;
inline constexpr int Err_No_Dialog = 1;
inline constexpr int Err_Bad_Number = 2;
inline constexpr int Err_No_Field = 3;
inline constexpr int Err_File = 4;
inline constexpr int Err_No_Window = 5;
inline constexpr int Err_Bad_Argument = 6;
inline constexpr int Err_Export = 7;
inline constexpr int Err_OS_Command = 13;
inline constexpr int Err_No_OpenGL = 20;

int Info_Error();   // the error state, kept until Clear_Error
void Clear_Error();
// Why the last file a text loader (WEditFile, IGrHardcopyTextFile) refused with Err_File is
// none to take: the reading layer's reason (missing, unreadable, or bytes of no text, with the
// line that holds the first); "" when none was refused.
std::string File_Problem();
int Exit_State();   // 1 OK/Yes, 2 Cancel/No, 0 cancelled

// ---- Resources: constexpr tables in resources/<program>/, registered before loading.
enum class Field_Kind { Label, String, Integer, Real, Check_Box, Radio_Button, Push_Button, Menu,
                        Grid, Tree, Tab, Spinner, Trackbar, Progress_Bar, Image, Text,
                        Gl_Picture, Group_Box };
// A choice cell holds one of its column's entries (WGridColumnOptions).
enum class Column_Kind { String, Integer, Real, Check_Box, Choice };

struct Column_Template {
    Column_Kind kind = Column_Kind::String;
    std::string_view heading = {};
};

struct Field_Template {
    int id = 0;
    Field_Kind kind = Field_Kind::Label;
    std::string_view caption = {};
    std::span<const Column_Template> columns = {};  // a grid's columns
    std::span<const int> pages = {};                // a tab's page dialogs, in tab order
    int group = 0;                                  // radio buttons of one group share it
    int top = 0;                                    // its distance from the dialog's top, in the resource's units
    int width = 0, height = 0;                      // a GL picture's size in pixels
    // A picture field's picture, or a push or radio button's in place of its caption (which
    // becomes its tool tip): the lines of an XPM image from the program's resources.
    std::span<const char* const> picture = {};
    // A text field's lines in a fixed-pitch font, never wrapped, with a horizontal scroll bar.
    bool fixed_font = false;
    // A group box's caption over a frame round the fields after it: this many (0: those up to
    // the next group box or the dialog's end).
    int framed = 0;
    // A group box that stands to the right of the dialog's other fields, with the fields it
    // frames; such boxes stand one under the other, as high as the dialog together, and a text
    // field among their fields takes the free height.
    bool beside = false;
    // A field that stands at the end of the row before it, with its label, instead of on a row
    // of its own: a tall form keeps its last rows in view.
    bool same_row = false;
    // A fixed-pitch text beside the form: the characters of a line it shows whole (0: 80).
    int line_characters = 0;
};

struct Dialog_Template {
    int id = 0;
    std::string_view title = {};
    std::span<const Field_Template> fields;
};

// A menu item's command that draws a line between the items before and after it.
inline constexpr int Menu_Separator = -1;

struct Menu_Item_Template {
    int command = 0;       // 0: a pop-up of the items that follow at depth + 1; Menu_Separator: a line
    std::string_view text = {};
    int depth = 0;         // 0: the menu bar
    int popup = 0;         // a pop-up's own identifier (0: none): greyed as an item, it sends nothing
    // Shown in the first field of the window's status bar while the item (or a tool-bar button
    // of its command) is pointed at; the field's own text comes back after.
    std::string_view hint = {};
};

struct Menu_Template {
    int id = 0;
    std::span<const Menu_Item_Template> items;
};

void Register_Dialogs(std::span<const Dialog_Template> dialogs);
void Register_Menus(std::span<const Menu_Template> menus);

// ---- OS
inline constexpr int Os_Windows = 1;
inline constexpr int Os_Linux = 2;
inline constexpr int Os_Mac = 3;

void WInitialise(int argc = 0, char** argv = nullptr);
void WindowClose();  // closes the main window and the kit
int Info_Op_System();
char Path_Separator();
bool IOsVariable(std::string_view name, std::string& value);  // false: not set
void IOsDirName(std::string& directory);
// For a caller's text of a fixed length, here and in the other calls with a length: the text
// is cut to length bytes (never inside a character); 0 or less cuts nothing.
bool IOsVariable(std::string_view name, std::string& value, int length);
void IOsDirName(std::string& directory, int length);
bool IOsDirChange(std::string_view directory);
bool IOsDirMake(std::string_view directory);
inline constexpr int Dir_Files = 1;
inline constexpr int Dir_Directories = 2;
// Names in a directory matching a pattern ("*" and "?"), sorted; kind Dir_Files or Dir_Directories.
int IOsDirCount(std::string_view directory, std::string_view pattern, int kind = Dir_Files);
void IOsDirInfo(std::string_view directory, std::string_view pattern, std::vector<std::string>& names,
                int kind = Dir_Files);
int IOsArgCount();
std::string IOsArgument(int n);  // 1-based; blank beyond the count
std::string IOsArgument(int n, int length);
// The running program's name, as a title of its own: the last part of the name WInitialise was
// given first (argv[0]), else of the one the process was started by.
std::string Program_Name();
int Screen_Width();
int Screen_Height();
long long IOsFileSize(std::string_view name);  // -1 when there is no such file
// Modification date of a file: year, month, day, hour, minute, second; false when there is none.
bool IOsFileAttributes(std::string_view name, int date[6]);
bool IOsCopyFile(std::string_view from, std::string_view to);
bool IOsDeleteFile(std::string_view name);

// ---- Windows
inline constexpr int Child_Graphics = 1;
inline constexpr int Child_Editor = 2;
inline constexpr int Child_OpenGL = 3;

struct Window_Options {
    int x = -1, y = -1, width = 640, height = 480;  // -1: centred
    int menu = 0;                                  // a registered menu, 0 none
    std::string_view title = {};
    bool on_top = false;                           // the main window stays above every other
    // A registered dialog that fills the main window's client area under its menu and bars
    // (0: none): loaded anew by the opening, current, shown modeless. Its close box is the main
    // window's, whose close request comes from window 0.
    int dialog = 0;
};

void WindowOpen(const Window_Options& options);
int WindowOpenChild(const Window_Options& options, int kind = Child_Graphics);  // id, 0 on failure
void WindowCloseChild(int id);
void WindowSelect(int id);
int Window_Current();
bool Window_Is_Open(int id);
// The main window into panes 1..n (graphics or editor panes), side by side.
void WindowSplit(int panes, std::span<const int> sizes = {}, std::span<const int> kinds = {});
int Window_Width(int id = -1);   // -1: the current window
int Window_Height(int id = -1);
// The current window's title (a pane's: Err_Bad_Argument).
void WindowTitle(std::string_view title);
// Menus, tool bars and status bars belong to the current window: the main window, or a child
// window of its own (a pane's are the main window's). A child without a status bar writes its
// texts into the main window's.
// The status bar's fields, left to right: each width in ten-thousandths of the bar's width, 0 or
// less the rest of it; a field is never narrower than its text (the bar then grows, the window
// with it, up to the screen's width).
void WindowStatusBarParts(std::span<const int> widths);
// With each field's style (no style given: Status_Flat).
inline constexpr int Status_Flat = 0;    // a label: no frame
inline constexpr int Status_Sunken = 1;  // a value: a sunken frame
void WindowStatusBarParts(std::span<const int> widths, std::span<const int> styles);
void WindowOutStatusBar(int part, std::string_view text);
std::string Status_Bar_Text(int part);
inline constexpr int Cursor_Arrow = 0;
inline constexpr int Cursor_Wait = 1;
inline constexpr int Cursor_Cross = 2;
inline constexpr int Cursor_Hand = 3;  // an open hand: what it is over can be dragged
inline constexpr int Cursor_Move = 4;  // arrows to all four sides
// The pointer's shape over every window of the program; another number: Err_Bad_Argument, the
// shape kept.
void WCursorShape(int shape);
int Cursor_Shape();
void WHelpFile(std::string_view file, std::string_view topic = {});
// Appends a line to the current text window; to an editor with an option word (a pane's too)
// as the line and CR LF at the end of its text.
void WindowPutText(std::string_view line);
void WEditFile(std::string_view file);
// Editors with an option word, the sum of these bits (any other bit: Err_Bad_Argument).
// The information window of the message boxes asks 8388652 (in the window, read-only) and
// 8388644 (in the window, open to the user's typing).
inline constexpr int Edit_No_Menu = 4;          // no menu bar (the kit's editors never have one)
inline constexpr int Edit_Read_Only = 8;        // the user cannot type; the program still inserts
inline constexpr int Edit_No_Tool_Bar = 32;     // no tool bar (the kit's editors never have one)
inline constexpr int Edit_In_Window = 8388608;  // the current child window or pane becomes the editor
// The editor's font: 0 the system's, Edit_Fixed_Font a fixed-pitch one.
inline constexpr int Edit_Fixed_Font = 4;
// The editor holds the file's text (a blank name: none) with its line ends as they are; without
// Edit_In_Window it opens in a new child window as the one-argument form does. A file that
// cannot be read, or holds bytes of no text, is not taken: Err_File, File_Problem says why, and
// the editor holds nothing.
void WEditFile(std::string_view file, int options, int font);
int Edit_Text_Length(int id = -1);  // bytes of an editor's text (-1: the current window)
std::string Edit_Text(int id = -1);
// Inserts before the 1-based position of the current window's editor; length + 1 appends.
void WEditPutTextPart(std::string_view text, int position);

// ---- Menus and tool bars (what: 1 enable, 2 check). A pop-up with an identifier takes the
// state and text calls as an item does; greyed, none of its items can be chosen.
inline constexpr int Item_Enabled = 1;
inline constexpr int Item_Checked = 2;
void WMenu(int menu);  // 0: the current window loses its menu bar
void WMenuSetState(int command, int what, int value);
int WMenuGetState(int command, int what);
void WMenuSetString(int command, std::string_view text);
std::string Menu_Text(int command);
void WMenuItemInsert(int after_command, int command, std::string_view text);
void WMenuToolbar(std::span<const int> commands);  // buttons with the commands' texts
// A tool-bar button: its command (0: a separator), its picture (the lines of an XPM image from the
// program's resources, resources/<program>/; none: the command's text) and its tool tip. A command
// that no menu holds gets a button of its own.
struct Tool_Item_Template {
    int command = 0;
    std::span<const char* const> picture = {};
    std::string_view tip = {};
    std::string_view hint = {};  // a command no menu holds: its status-bar hint, as a menu item's
};
void WMenuToolbar(std::span<const Tool_Item_Template> items);
// The main window's bar-th tool bar (from 1), each bar in a row of its own under the bars before
// it. The calls without a bar set bar 1 and drop the others; a bar that skips one: Err_Bad_Argument.
void WMenuToolbar(std::span<const Tool_Item_Template> items, int bar);
// The bar-th tool bar taken away, the bars under it moving up (no such bar: Err_Bad_Argument).
void WMenuToolbarRemove(int bar);
// The width and height an XPM image's first line gives; false when it gives none.
bool Picture_Size(std::span<const char* const> picture, int& width, int& height);

// ---- Messages
void WMessage(int& kind, Message& message);   // blocks until a message of an enabled kind
bool WMessagePeek(int& kind, Message& message);  // false: none waiting
void WMessageEnable(int kind, bool on);        // mouse, field and tab messages start disabled
void WMessageTimer(int milliseconds, int id = 1, bool repeat = false);  // 0 ms stops it
// For a program busy outside its loop (a long job): windows repaint from what was drawn,
// pending exposes and resizes are served; clicks, keys and commands stay queued for the loop.
void Serve_Repaints();
// The same at the end of one step of such work (a cycle): served at once when the steps come
// slower than the repaints' pace (at most about 30 a second, a tenth of the time).
void Serve_Repaints_After_Step();

// ---- Dialogs
inline constexpr int Modeless = 0;
inline constexpr int Semi_Modeless = 1;
inline constexpr int Modal = 2;
inline constexpr int Field_Disabled = 0;
inline constexpr int Field_Enabled = 1;
inline constexpr int Field_Read_Only = 2;
inline constexpr int Field_Hidden = 3;

// Loads the dialog with the page dialogs of its tabs (each its own dialog, shown in its page).
void WDialogLoad(int id);
// Modeless: the other windows take input; semi-modeless: they do not, and the call returns at
// once; modal: nothing else takes input and the call returns when the dialog's OK or Cancel is
// pressed or it is closed (the exit state says which), the dialog hidden but loaded.
void WDialogShow(int x = -1, int y = -1, int focus = 0, int mode = Semi_Modeless);
void WDialogSelect(int id);
void WDialogTitle(std::string_view title);  // the current dialog's, at run time
// The current dialog's height in the resource's units: the fields whose top lies at it or below
// do not show (their states are kept); 0, the start, shows the whole dialog.
void WDialogHeight(int height);
void WDialogHide();
void WDialogUnload(int id = 0);  // 0: the current dialog
int Dialog_Current();
bool Dialog_Is_Loaded(int id);
// A GL picture field is a GL window inside its dialog, open while the dialog is loaded: this id
// takes the kit::gl calls, IGrSelect and IGrSaveImage, and its messages come as a GL window's.
// A field of the current dialog that is no GL picture: Err_No_Field and 0; no GL: Err_No_OpenGL
// at the load and 0 here.
int Dialog_Gl_Window(int field);
void WDialogPutString(int field, std::string_view text);
void WDialogGetString(int field, std::string& text);
void WDialogGetString(int field, std::string& text, int length);
// Numbers go through the suite's format engine; an empty format is list-directed.
void WDialogPutInteger(int field, int value, std::string_view format = {});
void WDialogGetInteger(int field, int& value);
void WDialogPutReal(int field, double value, std::string_view format = {});
void WDialogGetReal(int field, float& value);
void WDialogGetReal(int field, double& value);
void WDialogPutCheckBox(int field, bool on);
void WDialogGetCheckBox(int field, bool& on);
void WDialogPutRadioButton(int field);
void WDialogGetRadioButton(int field, int& selected);  // the selected field of the field's group
void WDialogPutMenu(int field, std::span<const std::string> options, int selected);
void WDialogPutOption(int field, int selected);  // 1-based
void WDialogGetMenu(int field, int& selected);
void WDialogFieldState(int field, int state);
int Field_State(int field);
void WDialogClearField(int field);
void WDialogRangeInteger(int field, int low, int high);
// A spinner of reals from low to high: WDialogPutReal and WDialogGetReal put and read its value,
// shown with the decimals of its text or of its small step. On a real field, the numbers the user
// may type: one outside the range is refused as the user leaves the field, which shows again what
// it held (the program's own puts are kept as given). Another kind of field: Err_Bad_Argument.
void WDialogRangeReal(int field, double low, double high);
// A spinner's steps, both above 0: the small one for its arrows, the large one for the page keys
// (at the start 1 and 10); an integer spinner steps by whole numbers, at least 1.
void WDialogSpinnerStep(int field, double small_step, double large_step);
void WDialogPutTrackbar(int field, int value);
void WDialogGetTrackbar(int field, int& value);
void WDialogRangeTrackbar(int field, int low, int high);
// A trackbar's steps, both at least 1: the line one for the arrow keys, the page one for the page
// keys and clicks beside the handle (at the start 1 and 10); another kind: Err_Bad_Argument.
void WDialogTrackbarSteps(int field, int line, int page);
// A tick mark every interval positions from its low end (0, the start: none).
void WDialogTrackbarTicks(int field, int interval);
void WDialogRangeProgressBar(int field, int low, int high);
void WDialogPutProgressBar(int field, int value);
void WDialogPutImage(int field, std::string_view file);
// A picture from the resources (the lines of an XPM image) in a picture field, or on a push or
// radio button in place of its caption; one without a size in its first line: Err_Bad_Argument.
void WDialogPutImage(int field, std::span<const char* const> picture);
// RGB, -1 default. A push button shows its background as a swatch of that colour beside its text.
void WDialogColour(int field, int foreground, int background);
void WDialogSetTab(int field, int page);
void WDialogGetTab(int field, int& page);
// One page of a tab (its page dialog) enabled or disabled: a disabled one cannot be chosen.
void WDialogTabState(int field, int page, int state);
int Tab_State(int field, int page);

// Texts and numbers through the format engine: 0 when read or written, else Err_Bad_Number
// (also set as the error state) and a value of 0, or asterisks for a number too wide.
int IRealToString(double value, std::string& text, std::string_view format);
int IStringToInteger(std::string_view text, int& value);
int IStringToReal(std::string_view text, double& value);
int IStringToReal(std::string_view text, float& value);

// ---- Grids: rows and columns count from 1; cell states as the field states.
void WGridRows(int field, int rows);
int Grid_Rows(int field);
void WGridLabelRow(int field, int row, std::string_view label);
void WGridPutCellString(int field, int column, int row, std::string_view text);
void WGridGetCellString(int field, int column, int row, std::string& text);
void WGridGetCellString(int field, int column, int row, std::string& text, int length);
void WGridPutCellInteger(int field, int column, int row, int value, std::string_view format = {});
void WGridGetCellInteger(int field, int column, int row, int& value);
void WGridPutCellReal(int field, int column, int row, double value, std::string_view format = {});
void WGridGetCellReal(int field, int column, int row, float& value);
void WGridGetCellReal(int field, int column, int row, double& value);
void WGridPutCellCheckBox(int field, int column, int row, bool on);
void WGridGetCellCheckBox(int field, int column, int row, bool& on);
void WGridStateCell(int field, int column, int row, int state);
int WInfoGridCell(int field, int column, int row);  // the cell's state
void WGridHeading(int field, int column, std::string_view heading);  // in place of the resource's
// The grid's columns at run time, in place of the resource's: their kinds and headings (copied),
// or the resource's first count. Rows stay; a column kept at its place and kind keeps its cells,
// the others start blank. Beyond the resource's columns, or no grid: Err_Bad_Argument.
void WGridColumns(int field, std::span<const Column_Template> columns);
void WGridColumns(int field, int count);
int Grid_Columns(int field);
// The entries of a choice column's cells; every cell of it then holds entry 1 (0 with none).
void WGridColumnOptions(int field, int column, std::span<const std::string> options);
// A choice cell's entry, 1-based (0: none); WGridGetCellString reads its text.
void WGridPutCellOption(int field, int column, int row, int option);
void WGridGetCellOption(int field, int column, int row, int& option);
// A cell's text and background colours, RGB; -1 the grid's own.
void WGridColourCell(int field, int column, int row, int foreground, int background);
void Grid_Cell_Colour(int field, int column, int row, int& foreground, int& background);  // as last set
void WGridClearCell(int field, int column, int row);  // blank, a choice cell on no entry

// ---- Trees: items numbered from 1 in insertion order; parent 0 is the root.
// The new item is its parent's last child.
int WDialogInsertTreeViewItem(int field, int parent, std::string_view label);
// The new item stands right after item after, under the same parent.
int WDialogInsertTreeViewItemAfter(int field, int after, std::string_view label);
void WDialogPutTreeViewLabel(int field, int item, std::string_view label);
// An item's children shown (expanded) or hidden; Tree_Expanded as the user or the program left it.
void WDialogExpandTreeViewItem(int field, int item, bool expanded);
bool Tree_Expanded(int field, int item);
void WDialogGetTreeView(int field, int& item);
void WDialogPutTreeView(int field, int item);
std::string Tree_Label(int field, int item);

// ---- Boxes and selectors (exit state 1 or 2 from the button, 0 when closed)
inline constexpr int Box_OK = 0;
inline constexpr int Box_OK_Cancel = 2;
inline constexpr int Box_Yes_No = 3;
inline constexpr int Box_Yes_No_Cancel = 4;  // Cancel answers as a closed box (exit state 0)
inline constexpr int Icon_Stop = 1;
inline constexpr int Icon_Question = 2;
inline constexpr int Icon_Exclamation = 3;
inline constexpr int Icon_Information = 4;
// Default button 1 the first (OK, Yes), 2 the second; text and title are shown without their
// trailing blanks.
void WMessageBox(int buttons, int icon, int default_button, std::string_view text, std::string_view title);
inline constexpr int Load_Dialog = 0;
inline constexpr int Save_Dialog = 1;
inline constexpr int Multi_File = 4;  // a load selector that takes several files
// A load selector that also takes a typed name of no file. A load without it takes only existing
// files, whatever other bits the caller's flags carry.
inline constexpr int Load_New_Name = 512;
// A save selector that does not ask before an existing file is replaced: its caller asks.
inline constexpr int Own_Replace_Question = 1024;
// filter "Label|*.pcr|All files|*.*"; name in: the proposal, out: the choice (kept when cancelled).
// Several files come as the directory, a NUL and the names separated by NULs; one file as its path.
void WSelectFile(std::string_view filter, int flags, std::string& name, std::string_view title);
// Several files cut to a length keep only the names that fit whole.
void WSelectFile(std::string_view filter, int flags, std::string& name, std::string_view title, int length);
void WSelectDir(int flags, std::string& directory, std::string_view title);
void WSelectDir(int flags, std::string& directory, std::string_view title, int length);
void WSelectColour(int& rgb);
// Text hard copy: the options dialog (exit state 1 or 2, 0 when closed; a confirmed dialog may name
// a PDF file to print into, else the printer), option values kept for the print, then the print.
void WHardcopyOptionsText();
void IGrHardcopyOptions(int option, int value);
int Hardcopy_Option(int option);  // 0 when never set
std::string Hardcopy_File();      // blank: the printer
void IGrHardcopyTextFile(std::string_view file);  // unreadable, or of bytes of no text: Err_File (File_Problem)
// Options the devices apply: the orientation (0 the device's own) on text and graph prints; the
// other option numbers are kept for the devices that read them.
inline constexpr int Hardcopy_Orientation = 5;
inline constexpr int Orientation_Landscape = 1;
inline constexpr int Orientation_Portrait = 2;
// Where a PostScript copy stands on its page: its lower left corner, in points from the page's.
inline constexpr int Hardcopy_Left = 61;
inline constexpr int Hardcopy_Bottom = 62;

// Graph hard copies. The device selected takes the next copy (the printer until one is chosen).
inline constexpr int Hardcopy_PostScript = 2;
inline constexpr int Hardcopy_SVG = 3;
inline constexpr int Hardcopy_Bitmap = 6;  // BMP, PNG or JPEG by the file's extension
inline constexpr int Hardcopy_DXF = 8;
inline constexpr int Hardcopy_CGM = 9;
inline constexpr int Hardcopy_Printer = 10;  // a named file gets a PDF
inline constexpr int Hardcopy_Metafile = 11;  // an enhanced metafile (EMF)
// The metafile's kind option: the one kind written is the enhanced one.
inline constexpr int Hardcopy_Metafile_Kind = 27;
inline constexpr int Metafile_Enhanced = 2;
void IGrHardcopySelect(int device);  // another number: Err_Bad_Argument, the device stays
int Hardcopy_Device();
// The selected device's options dialog (exit state as for the text one): the printer choice, or
// the file name of a file device. With a file: the proposal in, a confirmed answer out (it also
// becomes Hardcopy_File).
void WHardcopyOptions();
void WHardcopyOptions(std::string& file);
// From the start to the end every drawing operation goes into the copy and not to the screen,
// so a copy is the program's redraw; the end writes it. A blank file: Hardcopy_File (blank, the
// printer; a file device without a name: Err_File). Size 0: the current target's. A device
// without a writer, or a failed write: Err_Export, the file as it was.
void IGrHardcopy(std::string_view file = {}, int width = 0, int height = 0);
void IGrHardcopyEnd();  // without a start: Err_Bad_Argument
bool Hardcopy_Open();
// The page of the selected device, in the orientation the options ask (0: the printer's own,
// portrait for the files): the printer's printable area in its pixels; for the files an A4 page,
// in points (PostScript, SVG, DXF, CGM) or in pixels at 96 an inch (metafile, bitmap). A copy of
// that size (IGrHardcopy) fills the page.
void Hardcopy_Extent(int& width, int& height);

// ---- Graphics. Targets: a window or pane (its id) or a bitmap (a WBitmapCreate id).
inline constexpr int Target_Window = 1;
inline constexpr int Target_Bitmap = 2;
inline constexpr int Plot_Normal = 0;
inline constexpr int Plot_Xor = 1;
inline constexpr int Line_Solid = 0;
inline constexpr int Line_Dashed = 1;
inline constexpr int Line_Dotted = 2;
inline constexpr int Line_Dash_Dot = 3;
inline constexpr int Line_Dash_Dot_Dot = 4;
inline constexpr int Fill_Hollow = 0;
inline constexpr int Fill_Solid = 1;
inline constexpr int Fill_Hatched = 2;        // parallel lines over the shape, with its outline
inline constexpr int Fill_Cross_Hatched = 3;  // the lines and the lines square to them
// Hatch lines: density 1 (sparse) to 4 (dense); the angle as the lines show on the target.
inline constexpr int Hatch_Diagonal_Up = 1;    // "/"
inline constexpr int Hatch_Diagonal_Down = 2;  // "\"
inline constexpr int Hatch_Horizontal = 3;
inline constexpr int Hatch_Vertical = 4;
// Markers (IGrMarker): the shape of a number; any other number is a circle.
inline constexpr int Marker_Plus = 1;
inline constexpr int Marker_Circle = 221;
inline constexpr int Marker_Square = 222;
inline constexpr int Marker_Triangle = 223;  // its point upwards
inline constexpr int Marker_Diamond = 224;
inline constexpr int Marker_Cross = 225;     // an "x"
inline constexpr int Marker_Star = 226;      // a plus and a cross
inline constexpr int Marker_Triangle_Down = 227;
// Arrow heads (IGrArrowJoin).
inline constexpr int Arrow_Open = 1;    // two strokes back from the point
inline constexpr int Arrow_Filled = 2;  // a filled triangle
// Text styles (WGrTextFont), the sum of these: opaque text stands on a box of the clear colour.
inline constexpr int Font_Bold = 1;
inline constexpr int Font_Italic = 2;
inline constexpr int Font_Underline = 4;
inline constexpr int Font_Opaque = 8;

void IGrSelect(int target_kind, int id);
void IGrArea(float x1, float y1, float x2, float y2);   // fractions of the target
// On: what is drawn after it shows only inside the area it is drawn under; off (the start):
// anywhere on the target.
void IGrClip(bool on);
void IGrUnits(float x1, float y1, float x2, float y2);  // user units over the area
void IGrColourN(int rgb);
// The programs store a colour as red + 256 green + 65536 blue (their settings, GDI's order); the
// kit takes 0xRRGGBB. Each is the other with red and blue exchanged: one call converts either way.
constexpr int Swap_Red_Blue(int colour) { return ((colour & 0xff) << 16) | (colour & 0xff00) | ((colour >> 16) & 0xff); }
void IGrColour(std::string_view name);  // "Black", "White", "Red", "Green", "Blue", "Yellow", ...
void IGrLineType(int type);
void IGrLineWidth(float width);
void IGrFillPattern(int fill);
// A hatched fill's density and angle (kept for the other fills); out of range: Err_Bad_Argument
// and nothing changes.
void IGrFillPattern(int fill, int density, int angle);
void IGrPlotMode(int mode);
// The colour IGrAreaClear paints (white at the start).
void IGrClearColourN(int rgb);
void IGrAreaClear();
void IGrMoveTo(float x, float y);
void IGrLineTo(float x, float y);
void IGrRectangle(float x1, float y1, float x2, float y2);
void IGrCircle(float x, float y, float radius);
void IGrTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
// A polygon through the points (x(i), y(i)), closed, filled as the fill pattern says (a point
// inside where a line from it crosses the outline an odd number of times); fewer than three
// points or spans of unequal lengths: Err_Bad_Argument and nothing drawn.
void IGrPolygon(std::span<const float> x, std::span<const float> y);
void IGrMarker(float x, float y, int marker);
// The markers' width and height in fractions of the target's (both 0, the start: 7 pixels);
// a negative one: Err_Bad_Argument.
void IGrMarkerSize(float width, float height);
// A line from (x1, y1) to (x2, y2) with a head at (x2, y2), 10 pixels long and 7 wide.
void IGrArrowJoin(float x1, float y1, float x2, float y2, int head);
// The texts' font: "Courier" (fixed pitch), "Helvetica" or "Arial", "Times", "Symbol" (Latin
// letters shown as the Greek ones of their place), or a family the system knows; its height in
// fractions of the target's (0: 12 pixels).
void WGrTextFont(std::string_view family, float height);
// The same with a style (Font_Bold ...); a style beyond the bits: Err_Bad_Argument.
void WGrTextFont(std::string_view family, float height, int style);
// Where the texts that follow stand on their point: 'L' (from it, the start), 'C' centred on it,
// 'R' ending at it; another letter: Err_Bad_Argument, the alignment kept.
void IGrCharJustify(char justify);
void IGrCharOut(float x, float y, std::string_view text);
// The advance of a text in the current font on the target the drawing goes to (a copy being
// made, or the target), in the current units across.
float IGrCharLength(std::string_view text);
// Axes with tick labels and titles over the current units: the frame of the area, ticks on its
// bottom and left sides every 1, 2 or 5 times a power of ten, about as many as asked for,
// labelled with the decimals of their step; labels that would touch go on every 2nd, 5th, ...
// tick. Labels stand outside the frame, measured in the current font, apart from each other and
// from the titles: the x title under the x labels, the y title turned to read upwards left of
// the y labels, the title over the frame.
void IGrAxes(int x_ticks, int y_ticks, std::string_view x_title, std::string_view y_title,
             std::string_view title);
// A text's own font, style and colour: a blank family, a height of 0 or a colour of -1 takes
// the current one, and a style left as it starts with them the current style too.
struct Text_Style {
    std::string_view family = {};
    float height = 0;
    int style = 0;
    int colour = -1;
};
struct Axes_Styles {
    Text_Style x_labels, y_labels, x_title, y_title, title;
};
// The same, each kind of text in its style and measured in its font.
void IGrAxes(int x_ticks, int y_ticks, std::string_view x_title, std::string_view y_title,
             std::string_view title, const Axes_Styles& styles);
// Pixel of the current target <-> user units.
void Units_From_Pixel(int px, int py, float& x, float& y);
int WBitmapCreate(int width, int height);
void WBitmapPut(int bitmap, int window = -1);  // copies a bitmap's drawing onto a window
void WBitmapDestroy(int bitmap);
// Writes the current target as a picture, chosen by the extension (.png, .jpg, .bmp, .svg, .pdf);
// a GL window its framebuffer (.png, .jpg, .bmp). Nothing is written for a target that is gone
// (Err_No_Window), a GL window without a framebuffer to read (Err_No_OpenGL) or a format or
// device that cannot write (Err_Export).
void IGrSaveImage(std::string_view file);
void IGrLoadImage(std::string_view file);  // draws a picture over the current area
int Display_List_Size();                   // drawing operations kept for the current target

// ---- Contour and 3D graphs (library kit_graphs, over the drawing calls above: lines as
// polylines in the current target's display list). A grid of values z(i, j) over x(i), y(j),
// i fastest; levels increasing.
struct Value_Grid {
    std::span<const float> x, y, z;
};
// Contour lines at each level under the current units: level k in colours[k] and line_types[k]
// (empty: the current colour, solid); the pen's width and type stay as they were.
void IGrContourLines(const Value_Grid& grid, std::span<const float> levels, std::span<const int> colours,
                     std::span<const int> line_types = {});
// Band of a value among N levels: 1 + the levels below it, at most N (so band k holds
// L(k-1) < v <= L(k), band 1 anything up to L(1)).
int Contour_Band(std::span<const float> levels, float value);
// Filled bands, band k in colours[k - 1]: each cell cut into granularity x granularity parts
// (at least 1), each part in the band of the value at its centre, interpolated bilinearly.
void IGrContourFill(const Value_Grid& grid, std::span<const float> levels, std::span<const int> colours,
                    int granularity);
// A key of filled boxes, first at the bottom, right of the current area, labelled in the
// current font; the area and units are left as they were.
void IGrContourKey(std::span<const int> colours, std::span<const std::string> labels);
// An oblique view of the box x1..x2 by y1..y2 (horizontal) by z1..z2 (vertical) in the current
// area: rotation about the vertical (360 or more, or -360 or less, counts as 0; below 0 as
// rotation + 360), elevation of the eye within 0..45, the box's sides as fractions of the area.
struct View_3D {
    float x1 = 0, x2 = 1, y1 = 0, y2 = 1, z1 = 0, z2 = 1;
    float rotation = 0, elevation = 22;
    float x_side = 0.6f, y_side = 0.6f, z_side = 0.8f;
    // An axis of counts (pattern numbers): its ticks at whole numbers only.
    bool x_whole = false, y_whole = false;
};
// Ticks every 1, 2 or 5 times a power of ten, about five over a..b (whole: a step of 1 at the
// least), the step given back; a tick's text with its step's decimals.
std::vector<double> Nice_Ticks(double a, double b, bool whole, double& step);
std::string Nice_Tick_Text(double value, double step);
// A point's place in the current area (fractions, y up); a zero range draws flat.
void Project_3D(const View_3D& view, float x, float y, float z, float& fx, float& fy);
// The box's back walls and floor (colours -1: none drawn), its edges, and ticks every 1, 2 or 5
// times a power of ten labelled along the front edges, with the three titles beside them.
void IGrBox3D(const View_3D& view, std::span<const int> wall_colours, std::string_view x_title,
              std::string_view y_title, std::string_view z_title);
// One line through points (x(i), y(i), z(i)) in the current colour.
void IGrLine3D(const View_3D& view, std::span<const float> x, std::span<const float> y, std::span<const float> z);
// The surface of a grid, far cells first: each cell filled in the colour graded from low to
// high by its mean value (graded false: low), its edges in the lattice colour (-1: none).
void IGrSurface3D(const View_3D& view, const Value_Grid& grid, int low, int high, bool graded, int lattice);

// ---- Processes
// Hide: no window for the child where the system shows one; Linux starts console children
// without one, so there is nothing to hide.
inline constexpr int Process_Hide = 1;
inline constexpr int Process_Wait = 2;
inline constexpr int Process_Interpreter = 4;  // refused: nothing runs through a shell
// The child reads an empty input (a console program's closing prompt ends at once) and its output
// and errors are kept, not mixed into the program's own: Last_Console gives them after a wait.
inline constexpr int Process_Console = 8;
// Starts argv[0] (looked up on PATH) with the arguments as given, never through a shell.
// Process_Wait waits, serving repaints only (Serve_Repaints); a time-out (ms, 0 none) kills the child.
// Nothing started (no such program, an interpreter flag) gives error 13.
void IOsCommand(std::span<const std::string> argv, int flags = 0, int timeout_ms = 0);
int Last_Exit_Status();  // of the last waited child; -1 none or killed
// A child not waited for is reaped by a watcher of its own as soon as it ends, so none stays a
// zombie. The last one IOsCommand started (its process id; 0 when none has been), whether a child
// of these still runs, and its exit status once it has ended (-1 while it runs, when it was
// killed, or for a child the kit did not start without waiting).
int Last_Started_Child();
bool Child_Running(int child);
int Child_Exit_Status(int child);
// The lines the last waited Process_Console child wrote (none otherwise), without their ends.
std::vector<std::string> Last_Console();
// A settings text into words by its quotes: "a 'b c' \"d e\"" is a, b c, d e.
std::vector<std::string> Split_Command_Words(std::string_view text);
// A suite program's start name to its executable: BREMTOK's folder, the running program's own
// folder (build/bin, bin/ of an install), then PATH; the bare file name when none has it.
std::string Suite_Program(std::string_view start_name);
// The box text of an item whose program the suite does not have: said where the item is chosen,
// rather than a start tried and failed.
std::string Not_In_Suite_Text(std::string_view program);
// Why the last IOsCommand started nothing, for the box that says so: the program and where it
// was looked for, or the system's reason; empty after a start.
std::string Last_Start_Failure();

}  // namespace kit
