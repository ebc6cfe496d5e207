// The scripted back end: no display. Messages come from the script, boxes and selectors take
// the canned answers (cancelled when none is left), and a loop whose script is spent gets a
// close request, so no test ever waits.
#include <algorithm>
#include <cstdlib>

#include "halvane/base/fixed_text.h"
#include "kit/model.h"
#include "kit/script.h"

namespace kit::backend {

using namespace model;

void Init() {}
void Shutdown() {}

namespace {
// The size that Screen_Size reports. Use_Screen in kit::script replaces both values together and
// refuses a width or height of zero or less, so the size stays positive.
int screen_width = 1920, screen_height = 1080;
}  // namespace

void Screen_Size(int& width, int& height) {
    width = screen_width;
    height = screen_height;
}

void Window_Opened(int) {}
void Window_Closed(int) {}
void Window_Changed(int) {}
void Bars_Changed(int) {}
void Editor_Get(int) {}
void Editor_Appended(int, const std::string&) {}
void Pane_Kind_Changed(int) {}
bool OpenGL_Available() { return true; }  // the recording shim
void Menu_Changed(int) {}
void Menu_Built(int) {}

// Both ways out leave at least one message in the queue: the early return tests for it, and the
// end adds a close request itself.
void Wait() {
    State& s = S();
    // Time runs only when nothing else is waiting: the running timer of lowest id fires. A
    // repeating timer may not keep a spent script's loop alive for ever.
    static int ticks = 0;
    // The count of ticks lives across calls and goes back to 0 only when a close request is made.
    // A lone repeating timer thus fires 1000 times, then one close request comes, then it may fire
    // again.
    for (auto& [id, t] : s.timers)
        if (t.ms > 0 && ticks < 1000) {
            ++ticks;
            Message m;
            m.value1 = id;
            // An ms of 0 marks a timer that has run out, which the test above passes over. The
            // entry stays in the container, so the loop over it is not disturbed.
            if (!t.repeat) t.ms = 0;
            Post(Timer_Expired, m);
            // If the post left nothing in the queue, the next timer gets its turn instead of an
            // empty return.
            if (!s.queue.empty()) return;
        }
    ticks = 0;
    Message m;
    // The request goes to the current dialog only if it exists and is shown, otherwise to window
    // 0. The count must come before the [] lookup, which would add an empty entry for an unknown
    // id.
    m.win = s.current_dialog && s.dialogs.count(s.current_dialog) && s.dialogs[s.current_dialog]->shown ? s.current_dialog : 0;
    if (m.win == s.client_dialog) m.win = 0;  // the main window's own close box
    // Put in the queue directly and not through Post, so the caller finds a message here whatever
    // Post does with its own.
    s.queue.emplace_back(Close_Request, m);
}

void Serve_Repaints() {}
void Timer_Changed(int) {}
void Dialog_Loaded(Dialog&) {}
void Dialog_Shown(Dialog&) {}
void Dialog_Hidden(Dialog&) {}
void Dialog_Unloaded(Dialog&) {}
void Dialog_Changed(Dialog&) {}
void Field_Put(Dialog&, int) {}
void Field_Get(Dialog&, int) {}
void Cell_Put(Dialog&, int, int, int) {}
void Cell_Get(Dialog&, int, int, int) {}

namespace {
// Boxes and selectors draw on one common queue, so a script must give its answers in the order in
// which they will be asked for. With none left, keep goes back beside Exit_Cancelled: a cancelled
// selector returns the name it was given.
Answer Next_Answer(const std::string& keep) {
    auto& a = S().answers;
    if (a.empty()) return {Exit_Cancelled, keep};
    Answer r = a.front();
    a.pop_front();
    return r;
}
}  // namespace

Answer Box(int, int, int, const std::string&, const std::string&) { return Next_Answer({}); }
Answer Select_File(const std::string&, int, const std::string& name, const std::string&) { return Next_Answer(name); }
Answer Select_Dir(const std::string& directory, const std::string&) { return Next_Answer(directory); }
Answer Select_Colour(int) { return Next_Answer({}); }
Answer Hardcopy_Options(int, const std::string& file) { return Next_Answer(file); }
// The printer is only recorded; a file is never written here, so that is no success.
bool Print_Text(const std::string&, const std::string& path) { return path.empty(); }
bool Write_Hardcopy(const Surface&, int, const std::string& path, const std::string&) { return path.empty(); }
void Show_Help(const std::string&, const std::string&) {}
void Surface_Changed(int, int) {}
bool Save_Image(const Surface&, const std::string&, const std::string&) { return false; }

namespace {
// No fonts here: a fixed pitch of 0.6 of the pixel size a replay would take (12 unset).
double Pixel_Size(float font_height, int surface_height) {
    // The font height is a fraction of the surface height, cut to whole pixels and never under 6.
    // A height of 0.03125 on a surface of 1000 gives 31.25, so 31; on one of 100 it gives 3,
    // raised to 6.
    return font_height > 0 ? std::max(6, static_cast<int>(font_height * surface_height)) : 12;
}
}  // namespace

double Text_Width(const std::string&, float font_height, const std::string& text, int, int surface_height) {
    // Counts UTF-8 characters, not bytes: continuation bytes have the form 10xxxxxx and are left
    // out, so a two-byte letter counts once. With the height unset, five characters are 0.6 * 12 *
    // 5 = 36 wide.
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xc0) != 0x80; });
    return 0.6 * Pixel_Size(font_height, surface_height) * static_cast<double>(characters);
}

void Font_Extent(const std::string&, float font_height, int, int surface_height, double& ascent, double& descent) {
    ascent = 0.95 * Pixel_Size(font_height, surface_height);
    descent = 0.25 * Pixel_Size(font_height, surface_height);
}

// The pitch stands for every style.
double Text_Width(const std::string& font, float font_height, int, const std::string& text, int surface_width,
                  int surface_height) {
    // One argument fewer selects the overload without a style, so this is not a call to itself.
    return Text_Width(font, font_height, text, surface_width, surface_height);
}

void Font_Extent(const std::string& font, float font_height, int, int surface_width, int surface_height, double& ascent,
                 double& descent) {
    Font_Extent(font, font_height, surface_width, surface_height, ascent, descent);
}

// The recorded printer: an A4 page at 300 pixels an inch, less a quarter inch on each side.
void Printable_Extent(int& width, int& height) {
    // A4 at this density is about 2480 by 3508 pixels, and a quarter inch is 75, taken off twice
    // each way: 2480 - 150 = 2330 and 3508 - 150 = 3358. Landscape gives 3358 by 2330.
    width = 2330, height = 3358;
    if (Hardcopy_Option(Hardcopy_Orientation) == Orientation_Landscape) std::swap(width, height);
}

}  // namespace kit::backend

namespace kit::script {

using namespace model;

namespace {

// Finds a dialog whether or not it is on display, and null for an unknown id. The queries below
// use it, while most of the actions go through Usable. The dialog stays owned by its entry in the
// state, so the pointer must not outlive that entry.
Dialog* Shown(int dialog) {
    auto it = S().dialogs.find(dialog);
    return it == S().dialogs.end() ? nullptr : it->second.get();
}

// A dialog the user can act on: a page dialog only while the tab pages holding it are enabled.
Dialog* Usable(int dialog) {
    // Climbs from a page dialog to its holder, and on from there, so a disabled page at any level
    // of nested tabs blocks the dialog. If page 2 of a tab is disabled, a dialog on that page
    // gives null, and so does one nested deeper inside it.
    Dialog* d = Shown(dialog);
    for (Dialog* page = d; page && page->parent;) {
        Dialog* holder = Shown(page->parent);
        // Without a holder or its tab field there is no page state to ask, so the climb ends and
        // the dialog counts as usable.
        if (!holder || !holder->fields.count(page->tab)) break;
        const auto& states = holder->fields[page->tab].page_states;
        if (page->page >= 1 && page->page <= static_cast<int>(states.size()) &&
            states[static_cast<std::size_t>(page->page) - 1] != Field_Enabled)
            return nullptr;
        page = holder;
    }
    // The dialog asked for, not the holder at which the climb ended.
    return d;
}

Message From(int dialog, int value1) {
    Message m;
    m.win = dialog;
    m.value1 = value1;
    return m;
}

// A field of a kind the user can act on, enabled (0: none).
Field* Usable_Field(int dialog, int field, Field_Kind kind) {
    Dialog* d = Usable(dialog);
    // The count comes first because [] would add a field for an unknown id. The same guard stands
    // before the field lookups in the functions below.
    if (!d || !d->fields.count(field)) return nullptr;
    Field& f = d->fields[field];
    return f.tmpl->kind == kind && f.state == Field_Enabled ? &f : nullptr;
}

// A field change of a field left and entered at once.
Message Both_Ids(int dialog, int field) {
    Message m = From(dialog, field);
    m.value2 = field;
    return m;
}

// A grid's cell the user can change: in the grid, the grid and the cell enabled.
Cell* Usable_Cell(int dialog, int field, int column, int row, Field*& grid) {
    Dialog* d = Usable(dialog);
    if (!d || !d->fields.count(field)) return nullptr;
    Field& f = d->fields[field];
    // Rows and columns count from 1 and the cells are stored by row from 0, so row 2, column 3 is
    // cells[1][2]. The range test must precede that indexing.
    if (f.tmpl->kind != Field_Kind::Grid || row < 1 || row > f.rows || column < 1 || column > Column_Count(f)) return nullptr;
    Cell& c = f.cells[row - 1][column - 1];
    if (c.state != Field_Enabled || f.state != Field_Enabled) return nullptr;
    // Set only on success: callers may use the grid only after finding the returned cell not null.
    grid = &f;
    return &c;
}

// Old and new cell are the same, as the two field ids are: the change comes without a move to
// another cell.
Message Cell_Message(int dialog, int field, int column, int row) {
    Message m = Both_Ids(dialog, field);
    m.row = m.old_row = row;
    m.column = m.old_column = column;
    return m;
}

}  // namespace

void Queue(int kind, const Message& message) { Post(kind, message); }

void Choose_Menu(int command) {
    // A command that cannot be chosen is dropped without a message. The message carries the window
    // that the item belongs to.
    if (Command_Choosable(command)) Post(Menu_Select, From(S().menu_items[command].window, command));
}

void Expose_Window(int id) { Post(Expose, From(id, 0)); }

void Resize_Window(int id, int width, int height) {
    // The new size is stored in the window and its surface before the message is posted, so
    // whoever handles it already finds the new size. For an unknown id no entry is made, but the
    // message is still posted.
    if (auto it = S().windows.find(id); it != S().windows.end()) {
        it->second.width = width;
        it->second.height = height;
        S().window_surfaces[id].width = width;
        S().window_surfaces[id].height = height;
    }
    Post(Resize, From(id, 0));
}

// The client dialog closes as window 0, the same mapping that Wait makes for its own close
// request.
void Close_Window(int id) { Post(Close_Request, From(id && id == S().client_dialog ? 0 : id, 0)); }

// Acts as a user's click would: the field's state changes first and the message follows, so a
// handler reads the new state. A disabled field, or one of a kind not listed here, takes the click
// without effect.
void Click(int dialog, int field) {
    Dialog* d = Usable(dialog);
    if (!d || !d->fields.count(field)) return;
    Field& f = d->fields[field];
    if (f.state != Field_Enabled) return;
    switch (f.tmpl->kind) {
    case Field_Kind::Push_Button:
        Post(Push_Button, From(dialog, field));
        break;
    case Field_Kind::Check_Box:
        f.on = !f.on;
        Post(Field_Changed, Both_Ids(dialog, field));
        break;
    case Field_Kind::Radio_Button:
        // Exactly the clicked button of the group is left on. With buttons 11, 12 and 13 in one
        // group, a click on 12 gives off, on, off. Clicking the one already on still posts a
        // change.
        for (auto& [id, other] : d->fields)
            if (other.tmpl->kind == Field_Kind::Radio_Button && other.tmpl->group == f.tmpl->group) other.on = id == field;
        Post(Field_Changed, Both_Ids(dialog, field));
        break;
    default:
        break;
    }
}

void Press_Return(int dialog, int field) {
    const auto it = S().dialogs.find(dialog);
    Dialog* d = it == S().dialogs.end() ? nullptr : it->second.get();
    if (!d || (d->shown && d->mode != Modal)) return;  // one not yet shown is about to show modal
    // The field itself is tried first, then Common_OK, and the first that is a push button
    // decides. If that one is disabled, nothing is posted and the other is not tried. From a text
    // field, Return therefore reaches the OK button.
    for (const int button : {field, Common_OK}) {
        const auto f = d->fields.find(button);
        if (f == d->fields.end() || f->second.tmpl->kind != Field_Kind::Push_Button) continue;
        if (f->second.state == Field_Enabled) Post(Push_Button, From(dialog, button));
        return;
    }
}

void Type(int dialog, int field, std::string_view text) {
    Dialog* d = Usable(dialog);
    if (!d || !d->fields.count(field) || d->fields[field].state != Field_Enabled) return;
    Field& f = d->fields[field];
    // The text replaces the whole content. When Refused turns it down the old text stays, yet the
    // change is posted either way, so a handler must not take the message as proof of new text.
    if (!Refused(f, std::string(text))) f.text = text;
    Post(Field_Changed, Both_Ids(dialog, field));
}

// Adds to the end of the editor's text and posts no message. A window that is no editor, has
// negative edit options or is read only is left as it was.
void Type_In_Editor(int window, std::string_view text) {
    auto it = S().windows.find(window);
    if (it == S().windows.end() || it->second.kind != Child_Editor || it->second.edit_options < 0 ||
        (it->second.edit_options & Edit_Read_Only))
        return;
    it->second.edit_text += text;
}

void Click_Cell(int dialog, int field, int column, int row) {
    Field* f = nullptr;
    Cell* c = Usable_Cell(dialog, field, column, row, f);
    if (!c) return;
    // Only a check box column changes on a click. In the other kinds the message is posted with
    // the content as it was.
    if (Kind_Of_Column(*f, column) == Column_Kind::Check_Box) c->on = !c->on;
    Post(Field_Changed, Cell_Message(dialog, field, column, row));
}

void Type_Cell(int dialog, int field, int column, int row, std::string_view text) {
    Field* f = nullptr;
    Cell* c = Usable_Cell(dialog, field, column, row, f);
    // A missing cell is treated as a check box, so the one test below turns away both it and the
    // columns that take no typing. Past that test the cell is known to exist.
    const Column_Kind k = c ? Kind_Of_Column(*f, column) : Column_Kind::Check_Box;
    if (k == Column_Kind::Check_Box || k == Column_Kind::Choice) return;
    c->text = text;
    Post(Field_Changed, Cell_Message(dialog, field, column, row));
}

void Choose_Cell_Option(int dialog, int field, int column, int row, int option) {
    Field* f = nullptr;
    Cell* c = Usable_Cell(dialog, field, column, row, f);
    if (!c || Kind_Of_Column(*f, column) != Column_Kind::Choice) return;
    // A found cell guarantees a column of at least 1, so this cannot wrap. The option lists may be
    // fewer than the columns, hence the test of k. Choosing the option already set is no change
    // and posts nothing.
    const auto k = static_cast<std::size_t>(column) - 1;
    if (k >= f->column_options.size() || option < 1 || option > static_cast<int>(f->column_options[k].size()) || option == c->option)
        return;
    c->option = option;
    Post(Field_Changed, Cell_Message(dialog, field, column, row));
}

void Choose_Option(int dialog, int field, int option) {
    Field* f = Usable_Field(dialog, field, Field_Kind::Menu);
    // Options count from 1, and choosing the current one again posts nothing.
    if (!f || option < 1 || option > static_cast<int>(f->options.size()) || option == f->value) return;
    f->value = option;
    Post(Field_Changed, Both_Ids(dialog, field));
}

void Step_Trackbar(int dialog, int field, int steps, bool page) {
    Field* f = Usable_Field(dialog, field, Field_Kind::Trackbar);
    if (!f) return;
    // Negative steps go down, and the result is held between low and high. From 8, three steps of
    // 5 in a range of 0 to 20 make 23, held to 20. A bar already at that end stays put and posts
    // nothing.
    const int v = std::clamp(f->value + steps * static_cast<int>(page ? f->large_step : f->small_step), f->low, f->high);
    if (v == f->value) return;
    f->value = v;
    Post(Field_Changed, Both_Ids(dialog, field));
}

// Opening or closing an item posts no message, unlike choosing one in Choose_Tree_Item.
void Expand_Tree_Item(int dialog, int field, int item, bool expanded) {
    Field* f = Usable_Field(dialog, field, Field_Kind::Tree);
    if (f && item >= 1 && item <= static_cast<int>(f->tree.size())) f->tree[static_cast<std::size_t>(item) - 1].expanded = expanded;
}

void Step_Spinner(int dialog, int field, int steps, bool large) {
    Dialog* d = Usable(dialog);
    if (!d || !d->fields.count(field)) return;
    Field& f = d->fields[field];
    if (f.state != Field_Enabled) return;
    const double v = Stepped(f, steps, large);
    // A real field keeps its value in number, any other in value, so the comparison and the store
    // must pick the same one. A step that changes nothing posts nothing.
    if (v == (f.real ? f.number : f.value)) return;
    if (f.real)
        f.number = v;
    else
        f.value = static_cast<int>(v);
    Message m = From(dialog, field);
    m.value2 = field;
    Post(Field_Changed, m);
}

void Choose_Tab(int dialog, int field, int index) {
    Dialog* d = Usable(dialog);
    if (!d || !d->fields.count(field)) return;
    Field& f = d->fields[field];
    if (index < 1 || index > static_cast<int>(f.tmpl->pages.size()) || index == f.value) return;
    // The index was tested against the pages of the template, so page_states must hold an entry
    // for each of those pages.
    if (f.page_states[static_cast<std::size_t>(index) - 1] != Field_Enabled) return;
    f.value = index;
    Message m = From(dialog, field);
    // Here value2 carries the template's entry for the chosen page, not the field id as in a field
    // change.
    m.value2 = f.tmpl->pages[index - 1];
    Post(Tab_Changed, m);
}

// There is no test for the item already chosen, so choosing it again posts another change.
void Choose_Tree_Item(int dialog, int field, int item) {
    Dialog* d = Usable(dialog);
    if (!d || !d->fields.count(field)) return;
    Field& f = d->fields[field];
    if (item < 1 || item > static_cast<int>(f.tree.size())) return;
    f.value = item;
    Message m = From(dialog, field);
    m.value2 = field;
    Post(Field_Changed, m);
}

void Mouse(int window, int kind, int x, int y, int button, int keys) {
    Message m = From(window, 0);
    m.x = x, m.y = y, m.button = button;
    // The message carries the place twice: in pixels as given, and in the units worked out from
    // them.
    Units_From_Pixel(x, y, m.gx, m.gy);
    m.value2 = keys | Held_Buttons(kind, button);
    Post(kind, m);
}

void Wheel(int window, int x, int y, int notches, int keys) {
    // One button-down message for each notch, the sign giving the direction: -3 posts three with
    // Wheel_Backwards, and 0 posts none.
    for (int k = 0; k < std::abs(notches); ++k) {
        Message m = From(window, 0);
        m.x = x, m.y = y, m.button = notches > 0 ? Wheel_Forwards : Wheel_Backwards;
        Units_From_Pixel(x, y, m.gx, m.gy);
        m.value2 = keys | Held_Buttons(Mouse_Move, 0);
        Post(Mouse_Button_Down, m);
    }
}

// Drops the waiting messages unhandled. What the actions already changed in fields, cells and
// windows stays changed.
void Settle() { S().queue.clear(); }

bool Editor_Read_Only(int window) {
    auto it = S().windows.find(window);
    // The sign is tested before the bit, because a negative number has high bits set: -1 has them
    // all and would read as read only.
    return it != S().windows.end() && it->second.edit_options >= 0 && (it->second.edit_options & Edit_Read_Only);
}

bool Widget_Exists(int dialog, int field) {
    Dialog* d = Shown(dialog);
    return d && d->fields.count(field);
}

std::string Dialog_Title(int dialog) {
    Dialog* d = Shown(dialog);
    // The client area has no title bar of its own.
    return d && dialog != S().client_dialog ? d->title : std::string();
}

std::string Column_Heading(int dialog, int field, int column) {
    Dialog* d = Shown(dialog);
    return d && d->fields.count(field) ? Heading(d->fields[field], column) : std::string();
}

bool Tab_Enabled(int dialog, int field, int index) {
    Dialog* d = Shown(dialog);
    if (!d || !d->fields.count(field)) return false;
    const auto& states = d->fields[field].page_states;
    return index >= 1 && index <= static_cast<int>(states.size()) && states[static_cast<std::size_t>(index) - 1] == Field_Enabled;
}

void Cell_Colours(int dialog, int field, int column, int row, int& foreground, int& background) {
    foreground = background = -1;
    Dialog* d = Shown(dialog);
    if (!d || !d->fields.count(field)) return;
    const Field& f = d->fields[field];
    if (row < 1 || row > f.rows || column < 1 || column > Column_Count(f)) return;
    foreground = f.cells[row - 1][column - 1].foreground;
    background = f.cells[row - 1][column - 1].background;
}

// Gives 0 both when no client dialog is set and when its id no longer stands among the dialogs.
int Client_Dialog() {
    const int id = S().client_dialog;
    return id && S().dialogs.count(id) ? id : 0;
}

int Group_Box_Of(int dialog, int field) {
    Dialog* d = Shown(dialog);
    return d && d->fields.count(field) ? Framing_Group_Box(*d->tmpl, field) : 0;
}

std::string Group_Box_Caption(int dialog, int box) {
    Dialog* d = Shown(dialog);
    return d && d->fields.count(box) && d->fields[box].tmpl->kind == Field_Kind::Group_Box ? d->fields[box].text : std::string();
}

int Column_Count(int dialog, int field) {
    Dialog* d = Shown(dialog);
    return d && d->fields.count(field) && d->fields[field].tmpl->kind == Field_Kind::Grid ? Column_Count(d->fields[field]) : 0;
}

namespace {
// The reading counterpart of Usable_Cell: it has the same range rules, but finds disabled cells
// too and takes no account of tab pages. The grid is set only when a cell is returned.
const Cell* Shown_Cell(int dialog, int field, int column, int row, const Field*& grid) {
    Dialog* d = Shown(dialog);
    if (!d || !d->fields.count(field)) return nullptr;
    const Field& f = d->fields[field];
    if (f.tmpl->kind != Field_Kind::Grid || row < 1 || row > f.rows || column < 1 || column > Column_Count(f)) return nullptr;
    grid = &f;
    return &f.cells[row - 1][column - 1];
}
}  // namespace

std::string Cell_Text(int dialog, int field, int column, int row) {
    const Field* f = nullptr;
    const Cell* c = Shown_Cell(dialog, field, column, row, f);
    if (!c) return {};
    // A choice cell holds the number of its option, so its text has to be looked up.
    return Kind_Of_Column(*f, column) == Column_Kind::Choice ? Option_Text(*f, column, *c) : c->text;
}

std::vector<std::string> Cell_Choices(int dialog, int field, int column, int row) {
    const Field* f = nullptr;
    const Cell* c = Shown_Cell(dialog, field, column, row, f);
    // For column 0 this wraps to a huge number, but no cell is found then and the test below
    // returns before k is used.
    const auto k = static_cast<std::size_t>(column) - 1;
    if (!c || Kind_Of_Column(*f, column) != Column_Kind::Choice || k >= f->column_options.size()) return {};
    return f->column_options[k];
}

void Field_Colours(int dialog, int field, int& foreground, int& background) {
    foreground = background = -1;
    Dialog* d = Shown(dialog);
    if (!d || !d->fields.count(field)) return;
    foreground = d->fields[field].foreground;
    background = d->fields[field].background;
}

Trackbar_Shown Look_At_Trackbar(int dialog, int field) {
    Dialog* d = Shown(dialog);
    if (!d || !d->fields.count(field) || d->fields[field].tmpl->kind != Field_Kind::Trackbar) return {};
    const Field& f = d->fields[field];
    return {f.low, f.high, f.value, static_cast<int>(f.small_step), static_cast<int>(f.large_step), f.tick_interval};
}

std::vector<std::string> Tree_Shown(int dialog, int field) {
    std::vector<std::string> shown;
    Dialog* d = Shown(dialog);
    if (!d || !d->fields.count(field)) return shown;
    const Field& f = d->fields[field];
    // Two blanks for each level of depth, so an item at depth 2 starts with four. Item numbers
    // count from 1.
    for (const auto& [item, depth] : Tree_Order(f))
        shown.push_back(std::string(2 * static_cast<std::size_t>(depth), ' ') + f.tree[static_cast<std::size_t>(item) - 1].label);
    return shown;
}

bool Tree_Item_Expanded(int dialog, int field, int item) {
    Dialog* d = Shown(dialog);
    if (!d || !d->fields.count(field)) return false;
    const Field& f = d->fields[field];
    return item >= 1 && item <= static_cast<int>(f.tree.size()) && f.tree[static_cast<std::size_t>(item) - 1].expanded;
}

Editor_View Look_At_Field(int dialog, int field) {
    Dialog* d = Shown(dialog);
    if (!d || !d->fields.count(field) || d->fields[field].tmpl->kind != Field_Kind::Text) return {};
    const Field& f = d->fields[field];
    Editor_View v;
    for (std::size_t at = 0; at < f.text.size();) {
        // Counts only lines with content, and a lone carriage return is none: "a\n\nb\r\n\r\n"
        // gives 2. The min turns "not found" into the end of the text, so a last line without a
        // newline is counted too.
        const std::size_t end = std::min(f.text.find('\n', at), f.text.size());
        if (end > at && f.text.substr(at, end - at) != "\r") ++v.lines;
        at = end + 1;
    }
    v.visual_lines = v.lines;  // nothing is drawn, so nothing wraps
    v.fixed_pitch = f.tmpl->fixed_font;
    return v;
}

namespace {

// Takes null as "not shown", so callers can pass a row's label or field without testing it first.
bool Shows(Dialog& d, const Field_Template* f) {
    return f && d.fields[f->id].state != Field_Hidden && !Beyond_Height(d, *f);
}

// A label as a reader sees it: without the blanks around it.
std::string Read_As(std::string_view label) {
    return std::string(halvane::text::Trimmed(halvane::text::Adjust_Left(label)));
}

}  // namespace

std::vector<int> Field_Order(int dialog) {
    Dialog* d = Shown(dialog);
    std::vector<int> order;
    if (!d) return order;
    // The order is row by row: label, field, then the row's buttons, leaving out what is not
    // shown.
    for (const Dialog_Row& row : Dialog_Rows(*d->tmpl)) {
        for (const Field_Template* f : {row.label, row.field})
            if (Shows(*d, f)) order.push_back(f->id);
        for (const Field_Template* f : row.buttons)
            if (Shows(*d, f)) order.push_back(f->id);
    }
    return order;
}

int Field_Beside(int dialog, std::string_view label) {
    Dialog* d = Shown(dialog);
    if (!d) return 0;
    int beside = 0;
    for (const Dialog_Row& row : Dialog_Rows(*d->tmpl)) {
        // A row without a label field falls back on its caption, which has no visibility of its
        // own to test. The loop does not stop at a match, so of several rows with the same label
        // the last one wins.
        const std::string text = row.label ? d->fields[row.label->id].text : std::string(row.caption);
        if ((!row.label || Shows(*d, row.label)) && Shows(*d, row.field) && Read_As(text) == Read_As(label))
            beside = row.field->id;
    }
    return beside;
}

bool Tab_Page_Holds(int dialog, int field, int page, int page_dialog) {
    Dialog* p = Shown(page_dialog);
    // A page dialog without fields does not count as held, even when its parent, tab and page all
    // match.
    return p && p->parent == dialog && p->tab == field && p->page == page && !p->fields.empty();
}

int Dialog_Modality(int dialog) {
    Dialog* d = Shown(dialog);
    return d ? d->mode : -1;
}

bool Save_Dialog_Picture(int, const std::string&) { return false; }

bool Use_Screen(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    backend::screen_width = width;
    backend::screen_height = height;
    return true;
}

std::vector<std::string> Dialog_Misfits(int) { return {}; }

bool Field_In_View(int, int) { return false; }

std::vector<Tool_Shown> Tool_Bar(int bar, int window) {
    std::vector<Tool_Shown> shown;
    // Tool_Bar_Count gives 0 for an unknown window, so this test also keeps the [] lookup below
    // from adding one. Bars count from 1.
    if (bar < 1 || bar > Tool_Bar_Count(window)) return shown;
    for (const Tool_Item_Template& item : S().windows[window].toolbars[static_cast<std::size_t>(bar) - 1]) {
        Tool_Shown t{item.command, std::string(item.tip)};
        Picture_Size(item.picture, t.width, t.height);
        shown.push_back(t);
    }
    return shown;
}

int Tool_Bar_Count(int window) {
    auto it = S().windows.find(window);
    return it == S().windows.end() ? 0 : static_cast<int>(it->second.toolbars.size());
}

std::vector<int> Tool_Buttons_Out_Of_View(int) { return {}; }

bool Main_On_Top() {
    auto it = S().windows.find(0);
    return it != S().windows.end() && it->second.on_top;
}

std::string Help_Line_In_View() { return {}; }

void Look_At_Selectors() {}

const std::vector<Selector_Shown>& Selectors() {
    // Static, because the caller gets a reference that must stay valid after the return.
    static const std::vector<Selector_Shown> none;
    return none;
}

std::string Window_Title(int window) {
    auto it = S().windows.find(window);
    return it == S().windows.end() ? std::string() : it->second.title;
}

std::vector<Menu_Shown> Menu_Bar(int window) {
    std::vector<Menu_Shown> shown;
    auto w = S().windows.find(window);
    // A missing window and a missing template both end as the end iterator, so a single test
    // covers the two.
    auto t = w == S().windows.end() ? S().menu_templates.end() : S().menu_templates.find(w->second.menu);
    if (t == S().menu_templates.end()) return shown;
    auto& items = S().menu_items;
    // An inserted item stands after the one it was inserted after, with the depth of that one.
    auto inserted_after = [&](int command, int depth, auto&& self) -> void {
        for (const auto& [id, item] : items)
            if (item.after == command && item.window == window) {
                shown.push_back({depth, id, item.text, item.hint});
                // Items inserted after this one follow at once, before the next one inserted at
                // the same place. With X and Z after A, and Y after X, Y comes directly behind X.
                // The links must not form a ring, or this would never end. The lambda is handed to
                // itself because it cannot name itself.
                self(id, depth, self);
            }
    };
    for (const Menu_Item_Template& e : t->second->items) {
        // Items are looked up by command, or by popup when the command is not positive; 0 means
        // neither. The template gives order, depth and hint, while a text in the state takes the
        // place of the template's.
        const int id = e.command > 0 ? e.command : e.popup;
        const auto it = id ? items.find(id) : items.end();
        const std::string text = it != items.end() ? it->second.text : std::string(e.text);
        shown.push_back({e.depth, e.command, e.command == Menu_Separator ? std::string() : text, std::string(e.hint)});
        if (e.command > 0) inserted_after(e.command, e.depth, inserted_after);
    }
    return shown;
}

void Point_At_Menu(int command) {
    // Clearing every window first leaves at most one hint on display. Command 0 or an unknown one
    // only clears.
    for (auto& [id, w] : S().windows) w.hint.clear();
    auto it = S().menu_items.find(command);
    if (command == 0 || it == S().menu_items.end()) return;
    // The hint goes to the item's own window if that has a status bar, otherwise to window 0.
    const int window = S().windows.count(it->second.window) && !S().windows[it->second.window].status.empty() ? it->second.window : 0;
    S().windows[window].hint = it->second.hint;
}

std::vector<Status_Shown> Status_Bar(int window) {
    std::vector<Status_Shown> shown;
    auto it = S().windows.find(window);
    if (it == S().windows.end()) return shown;
    const Window& w = it->second;
    std::vector<int> texts;
    for (std::size_t i = 0; i < w.status.size(); ++i) {
        // A hint takes the place of the first field's text only. The width is still reckoned from
        // the field's own text, at 7 a byte plus 8: "Ready" gives 43.
        const std::string& t = i == 0 && !w.hint.empty() ? w.hint : w.status[i];
        // The fields keep their widths while a hint shows.
        texts.push_back(7 * static_cast<int>(w.status[i].size()) + 8);
        shown.push_back({t, 0, texts.back(), i < w.status_styles.size() ? w.status_styles[i] : Status_Flat});
    }
    // The widths entered so far are provisional; the layout settles them together against the
    // window's width and must return one for each field.
    const std::vector<int> widths = Status_Layout(w.status_widths, texts, w.width);
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i].width = widths[i];
    return shown;
}

bool Field_Picture(int dialog, int field, int& width, int& height) {
    width = height = 0;
    Dialog* d = Shown(dialog);
    if (!d || !d->fields.count(field)) return false;
    const Field& f = d->fields[field];
    // A named picture decides the answer alone. Otherwise an image field's text is taken as a file
    // name, and the file only has to exist: the result is then true with width and height still 0.
    if (!f.picture.empty()) return Picture_Size(f.picture, width, height);
    return f.tmpl->kind == Field_Kind::Image && !halvane::text::Is_Blank(f.text) && IOsFileSize(f.text) >= 0;
}

Editor_View Look_At_Editor(int window) {
    auto it = S().windows.find(window);
    if (it == S().windows.end() || it->second.kind != Child_Editor) return {};
    const Window& w = it->second;
    Editor_View v;
    // Editors with edit options of 0 or more keep one text, counted by the same rule as in
    // Look_At_Field. The others keep separate lines, so the text is empty here and the lines that
    // are not empty are counted below.
    const std::string& text = w.edit_options >= 0 ? w.edit_text : std::string();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (end > at && text.substr(at, end - at) != "\r") ++v.lines;
        at = end + 1;
    }
    if (w.edit_options < 0)
        for (const auto& line : w.text_lines) v.lines += !line.empty();
    v.visual_lines = v.lines;  // nothing is drawn, so nothing wraps
    v.fixed_pitch = w.edit_options < 0 || w.edit_font == Edit_Fixed_Font;
    return v;
}

}  // namespace kit::script
