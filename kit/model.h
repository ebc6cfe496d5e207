// The kit's shared state, which both back ends read and write, and the hooks each back end
// implements (one back end is linked; no virtual dispatch). Not for programs: they use kit.h.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "halvane/base/whole_file.h"
#include "kit/kit.h"
#include "kit/script.h"

namespace kit::model {

struct Cell {
    std::string text;
    bool on = false;
    int option = 0;  // a choice cell's entry, 1-based (0: none)
    int state = Field_Enabled;
    int foreground = -1, background = -1;
};

struct Tree_Item {
    int parent = 0;
    std::string label;
    bool expanded = false;
};

struct Field {
    const Field_Template* tmpl = nullptr;
    std::string text;
    int value = 0;          // spinner, trackbar, progress bar, option, tab page index, tree item
    bool on = false;
    int low = 0, high = 100;
    // A spinner of reals (WDialogRangeReal): its value, range and the decimals it shows; any
    // spinner's small and large steps.
    bool real = false;
    double number = 0, real_low = 0, real_high = 0;
    int decimals = 0;
    double small_step = 1, large_step = 10;
    int state = Field_Enabled;
    int foreground = -1, background = -1;
    std::vector<std::string> options;
    int rows = 0;
    std::vector<std::string> row_labels;
    std::vector<std::vector<Cell>> cells;  // [row-1][column-1]
    std::vector<Tree_Item> tree;
    std::vector<std::vector<int>> tree_children;  // [item] its children in the order shown; [0] the top items
    // A real field's range (WDialogRangeReal): what the user types outside it is refused.
    bool limited = false;
    int tick_interval = 0;  // a trackbar's ticks (0: none); its steps are small_step and large_step
    // A grid's columns set at run time (empty: the resource's) and its choice columns' entries.
    std::vector<Column_Kind> column_kinds;
    std::vector<std::vector<std::string>> column_options;
    std::vector<std::string> headings;  // a grid's headings set at run time (empty: the resource's)
    std::vector<int> page_states;       // a tab's pages, Field_Enabled or Field_Disabled
    int window = 0;                     // a GL picture's window
    std::span<const char* const> picture;  // the XPM picture it shows (a file in text instead: none)
    void* widget = nullptr;  // the back end's own
};

struct Dialog {
    const Dialog_Template* tmpl = nullptr;
    std::map<int, Field> fields;  // for lookup; the resource's order is tmpl->fields
    bool shown = false;
    int mode = Semi_Modeless;
    int x = -1, y = -1;
    // A tab's page dialog: loaded with the dialog that holds the tab, shown in its page.
    int parent = 0, tab = 0, page = 0;  // the holding dialog, its tab field, the 1-based page
    std::string title;
    int height = 0;  // in the resource's units, 0: the whole dialog
    void* widget = nullptr;
};
// A field below the dialog's height, which does not show.
bool Beyond_Height(const Dialog& dialog, const Field_Template& field);
// A spinner's value after steps (small or large ones), in its range: a real spinner's rounded to
// the decimals it shows, an integer one's in value.
double Stepped(const Field& spinner, int steps, bool large);
// A grid column's heading as it shows.
std::string Heading(const Field& grid, int column);
// A grid's columns as it has them now (the resource's until set at run time), and one's kind.
int Column_Count(const Field& grid);
Column_Kind Kind_Of_Column(const Field& grid, int column);
// A choice cell's entry as text (blank when it holds none).
std::string Option_Text(const Field& grid, int column, const Cell& cell);
// A tree's items in the order shown, each with its depth from 0.
std::vector<std::pair<int, int>> Tree_Order(const Field& tree);
// A typed text a limited real field refuses: a number outside its range.
bool Refused(const Field& field, const std::string& text);

// One row of a dialog as both back ends lay it out, in the resource's order: an input field with
// its label beside it (a label field just before it, or its own caption), push buttons that
// follow one another, or one field alone. A dialog taller than its screen scrolls; a row of
// buttons that holds a closing button and begins or ends the dialog stands above or below the
// part that scrolls, so it stays in view.
enum class Row_Place { Scrolled, Top, Bottom };
struct Dialog_Row {
    const Field_Template* label = nullptr;  // a label field, else the caption below is the label
    std::string_view caption;
    const Field_Template* field = nullptr;         // the row's first field
    std::vector<const Field_Template*> buttons;    // the push buttons after it in its row
    Row_Place place = Row_Place::Scrolled;
};
// Kinds whose caption is a label beside the field, not the field's own text.
bool Caption_Is_Label(Field_Kind kind);
// A button that ends or steps the dialog: OK, Cancel (the common ids), Apply, Help, Close, Exit.
bool Is_Closing_Button(const Field_Template& field);
std::vector<Dialog_Row> Dialog_Rows(const Dialog_Template& dialog);
// The group box whose frame holds a field of the dialog (0: none).
int Framing_Group_Box(const Dialog_Template& dialog, int field);

struct Draw_Point {
    float x = 0, y = 0;
    bool operator==(const Draw_Point&) const = default;
};

// One drawing operation of a display list; coordinates in user units. A polyline (segments
// drawn one after the other with one pen) and a run of markers of one pen keep their points in
// points, so a curve is one record.
struct Draw_Op {
    enum class Kind { Clear, Line, Rectangle, Circle, Triangle, Marker, Text, Bitmap, Image, Polyline, Markers, Polygon,
                      Arrow } kind;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    int colour = 0;
    int line = Line_Solid;
    float width = 1.0f;
    int fill = Fill_Hollow;
    int hatch_density = 2, hatch_angle = Hatch_Diagonal_Up;
    int mode = Plot_Normal;
    int marker = 0;
    float marker_width = 0.0f, marker_height = 0.0f;  // fractions of the target, 0: the default
    int head = Arrow_Open;
    int clear_colour = 0xffffff;
    float font_height = 0.0f;
    int font_style = 0;
    char justify = 'L';  // a text's point is its left end, centre ('C') or right end ('R')
    bool clip = false;   // drawn only inside its area
    std::string text;  // text or picture file
    std::string font;
    int bitmap = 0;
    float angle = 0.0f;  // a text turned counter-clockwise about its point, degrees
    std::vector<Draw_Point> points;
    // The area (fractions) and units the operation was drawn under.
    float ax1 = 0, ay1 = 0, ax2 = 1, ay2 = 1;
    float ux1 = 0, uy1 = 0, ux2 = 1, uy2 = 1;
    bool operator==(const Draw_Op&) const = default;  // a drawing redone alike is no change
};

struct Surface {
    int width = 640, height = 480;
    std::vector<Draw_Op> ops;
    bool operator==(const Surface&) const = default;
};

// Geometry every device draws alike, in the pixels of a picture of the given size (y as the
// device counts it; y_up when it grows upwards).
struct Pixel_Point {
    double x = 0, y = 0;
};
// A marker: a circle in its box, or an outline (closed) or strokes (pairs of points) over the
// box's half-sizes hx and hy about its centre.
struct Marker_Shape {
    bool circle = false, closed = false;
    std::vector<Pixel_Point> points;
};
Marker_Shape Marker_Outline(int marker, double cx, double cy, double hx, double hy, bool y_up);
void Marker_Half_Size(const Draw_Op& op, int width, int height, double& hx, double& hy);
// The lines of a hatched fill over a polygon, clipped to it (even-odd).
struct Pixel_Segment {
    Pixel_Point a, b;
};
std::vector<Pixel_Segment> Hatch_Lines(const std::vector<Pixel_Point>& polygon, int fill, int density, int angle, bool y_up);
// An arrow's head at the end b of the line from a: its point, then the two back corners.
std::vector<Pixel_Point> Arrow_Head(Pixel_Point a, Pixel_Point b);
// A polyline cut to the box from (x1, y1) to (x2, y2), as the screen clips it: the runs inside,
// each one polyline (a file keeps a curve whole where it stays in its frame).
std::vector<std::vector<Pixel_Point>> Clipped_Polyline(const std::vector<Pixel_Point>& line, double x1, double y1,
                                                       double x2, double y2);
// The Latin letters of a text in the Symbol font turned into the Greek ones of their place
// (UTF-8), for the devices whose fonts have no Symbol encoding.
std::string Symbol_Text(const std::string& text);
bool Is_Symbol_Font(const std::string& family);

struct Window {
    std::string title;
    int kind = Child_Graphics;
    bool pane = false;  // inside the main window
    int x = -1, y = -1;  // -1: where the system puts it
    int width = 640, height = 480;
    int menu = 0;
    bool on_top = false;
    std::vector<std::string> text_lines;
    std::string file;
    int edit_options = -1;  // -1: no editor with an option word (WEditFile's plain form)
    int edit_font = 0;
    std::string edit_text;  // such an editor's text
    int dialog = 0;         // a dialog's GL picture: the dialog that holds it
    // Its tool bars (top down) and status bar: the main window's, or a child window's own.
    std::vector<std::vector<Tool_Item_Template>> toolbars;
    std::vector<std::string> status;
    std::vector<int> status_widths;  // ten-thousandths of the bar, 0 or less: the rest
    std::vector<int> status_styles;
    std::string hint;      // a menu item's hint, shown in the first status field while it is pointed at
    void* widget = nullptr;
    void* frame = nullptr;  // the back end's frame of a child window with bars of its own
};

struct Menu_Item {
    std::string text;
    bool enabled = true;
    bool checked = false;
    int after = 0;  // inserted after this command (0: from the menu's table)
    int popup = 0;  // the pop-up with an identifier that holds it, innermost (0: none)
    bool is_popup = false;
    int window = 0;          // the window whose menu or tool bar holds it
    bool from_menu = false;  // an item of the window's menu (else a tool-bar button's command)
    std::string hint = {};
    void* action = nullptr;
    std::vector<void*> tool_actions = {};  // its buttons on tool bars beside its own action
};

struct Timer {
    int ms = 0;
    bool repeat = false;
    void* handle = nullptr;
};

struct Answer {
    int exit = Common_OK;
    std::string text;
};

struct State {
    bool initialised = false;
    std::vector<std::string> arguments;
    int error = Err_None;
    std::string file_problem;  // why the last text file a loader refused is none to take
    int exit = Exit_Cancelled;
    int current_window = 0;
    int current_dialog = 0;
    int client_dialog = 0;  // the dialog in the main window's client area (0: none)
    std::map<int, Window> windows;
    std::map<int, std::unique_ptr<Dialog>> dialogs;
    std::map<int, const Dialog_Template*> dialog_templates;
    std::map<int, const Menu_Template*> menu_templates;
    std::map<int, Menu_Item> menu_items;
    int cursor = Cursor_Arrow;
    int held_buttons = 0;  // what a script's user holds down (Held_Left ...)
    std::deque<std::pair<int, Message>> queue;
    bool enabled[Message_Kinds + 1] = {};
    std::map<int, Timer> timers;
    std::deque<Answer> answers;
    std::map<int, int> hardcopy_options;
    std::string hardcopy_file;
    int hardcopy_device = Hardcopy_Printer;
    bool hardcopy_open = false;
    Surface hardcopy;             // what is drawn while a graph hard copy is open
    std::string hardcopy_target;  // its file, blank the printer
    std::vector<std::string> calls;  // what reached the outside: boxes, selectors, help, commands
    std::vector<std::vector<std::string>> started;  // the argument vectors of the processes started
    std::vector<int> dialogs_shown;                  // every dialog shown, in order, also one since unloaded
    std::vector<script::Box_Shown> boxes;
    int repaints_served = 0;  // repaints a busy program or a wait has served
    // Graphics: the current target, its area, units and drawing state.
    int target_kind = Target_Window;
    int target = 0;
    std::map<int, Surface> window_surfaces;
    std::map<int, Surface> bitmaps;
    int next_bitmap = 1;
    Draw_Op pen;  // the state the next operation takes
    float pen_x = 0, pen_y = 0;
    int last_exit_status = -1;
    std::vector<std::string> last_console;  // of the last waited Process_Console child
    std::string last_start_failure;         // why the last IOsCommand started nothing
    // The last suite program Suite_Program did not find, and where it was looked for.
    std::string suite_miss_name, suite_miss_places;
};

State& S();
void Reset();                          // a fresh state (tests)
void Default_Enabling();
void Set_Error(int code);
// A text loader's file: its bytes as they are into bytes; a file that cannot be read or holds
// bytes of no text is refused (Err_File, File_Problem says why, bytes empty).
bool Take_Text_File(std::string_view file, std::string& bytes);
void Post(int kind, const Message& message);  // queued when its kind is enabled
Dialog* Current_Dialog();              // nullptr sets Err_No_Dialog
Field* Find_Field(int field);          // in the current dialog; nullptr sets the error state
Field* Find_Field(Dialog& dialog, int field);
Surface& Current_Surface();
// A dialog's GL picture as a window of the given size (0 and Err_No_OpenGL without GL); its
// widget is the dialog's to make, so the back end is not told of the opening.
int Open_Dialog_Gl(int dialog, int width, int height);
void Close_Child(int id);  // a child window, pane or dialog's GL picture with its widget and state
// A command the user can choose: an enabled item, in no greyed pop-up, itself no pop-up.
bool Command_Choosable(int command);
// The window whose menu, tool bars and status bar the calls set: the current window when it is
// a child of its own (no pane, no dialog's picture), else the main window.
int Bar_Window();
// The window whose status bar the texts go to: the bar window when it has one, else the main.
int Status_Window();
// The status fields' widths in pixels on a bar that wide: each as asked, at least its text's
// width (text_widths), the rest fields taking what is left; on a bar too narrow for them all,
// the widest fields narrowed until they fit.
std::vector<int> Status_Layout(std::span<const int> asked, std::span<const int> text_widths, int bar_width);
void Record(std::string call);
// The buttons a script's user holds after a pointer message of the kind with the button (1
// left, 2 right, 3 middle): a press adds it, a release takes it away; the message's Held_ bits.
int Held_Buttons(int kind, int button);
// A caller's fixed length: cut to length bytes, backing off to the start of a UTF-8 character;
// length 0 or less keeps all.
void Cut_To(std::string& text, int length);

// A file written beside the target ("<target>.part") and renamed over it only when written whole.
using halvane::io::Write_Beside;
std::string Extension(const std::string& file);  // lower case, without the dot

// A device a later writer adds (PostScript, DXF, ...): it writes the picture into the file it is
// given (the kit renames that over the target), true when written. Used in both back ends; a
// null writer gives the device back to the back end.
using Hardcopy_Writer = bool (*)(const Surface& picture, const std::string& path);
void Register_Hardcopy_Device(int device, Hardcopy_Writer write);

}  // namespace kit::model

// Hooks of the linked back end.
namespace kit::backend {
void Init();
void Shutdown();
void Screen_Size(int& width, int& height);
void Window_Opened(int id);
void Window_Closed(int id);
void Window_Changed(int id);  // title, text lines, status bar, cursor
void Bars_Changed(int id);    // a window's title and status bar (its menu and tool bars: Menu_Built)
void Editor_Get(int id);      // the text the user typed into an editor, into the model
void Editor_Appended(int id, const std::string& text);  // text added at the end of an editor's
void Pane_Kind_Changed(int id);  // a new widget of the pane's kind in the pane's place
bool OpenGL_Available();       // a test context succeeded
void Menu_Changed(int command);
void Menu_Built(int window);
void Wait();                   // until the queue has a message (the headless one never blocks)
void Serve_Repaints();         // exposes and resizes only, during a process wait
void Timer_Changed(int id);
void Dialog_Loaded(model::Dialog& dialog);
void Dialog_Shown(model::Dialog& dialog);
void Dialog_Hidden(model::Dialog& dialog);
void Dialog_Unloaded(model::Dialog& dialog);
void Dialog_Changed(model::Dialog& dialog);  // its title or height
void Field_Put(model::Dialog& dialog, int field);  // the model's value onto the widget
void Field_Get(model::Dialog& dialog, int field);  // the widget's value into the model
void Cell_Put(model::Dialog& dialog, int field, int column, int row);
void Cell_Get(model::Dialog& dialog, int field, int column, int row);
// Boxes and selectors: the answer of the user or of a canned answer.
model::Answer Box(int buttons, int icon, int default_button, const std::string& text, const std::string& title);
model::Answer Select_File(const std::string& filter, int flags, const std::string& name, const std::string& title);
model::Answer Select_Dir(const std::string& directory, const std::string& title);
model::Answer Select_Colour(int rgb);
// Hard copies: the options dialog's answer for a device (its text the file, blank the printer);
// the prints themselves into path (blank: the printer; else a PDF, a picture of the format, the
// target's extension), false when nothing could be printed.
model::Answer Hardcopy_Options(int device, const std::string& file);
bool Print_Text(const std::string& text, const std::string& path);
bool Write_Hardcopy(const model::Surface& picture, int device, const std::string& path, const std::string& format);
void Show_Help(const std::string& file, const std::string& topic);
void Surface_Changed(int kind, int id);
bool Save_Image(const model::Surface& surface, const std::string& path, const std::string& format);
// A GL window's framebuffer as a picture into path (the format its target's extension): Err_None
// when written, else the error to set (Err_No_OpenGL: no framebuffer to read; Err_Export).
int Save_Gl_Image(int window, const std::string& path, const std::string& format);

// A text's extent as a replay draws it on a target of that size, in its pixels: the advance of
// the text, and how far the font reaches above and below the base line.
double Text_Width(const std::string& font, float font_height, const std::string& text, int surface_width, int surface_height);
void Font_Extent(const std::string& font, float font_height, int surface_width, int surface_height, double& ascent, double& descent);
// The same for a text of a style (Font_Bold ...).
double Text_Width(const std::string& font, float font_height, int style, const std::string& text, int surface_width,
                  int surface_height);
void Font_Extent(const std::string& font, float font_height, int style, int surface_width, int surface_height,
                 double& ascent, double& descent);
// The printer's printable area in its pixels, in the orientation the options ask.
void Printable_Extent(int& width, int& height);
}  // namespace kit::backend
