// Windows, panes, child windows, the status bar, the cursor, help and menus.
#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "kit/model.h"

namespace kit {

using namespace model;

namespace {

// A negative id means the current window. The error is set here, so callers just return on null.
Window* Find_Window(int id) {
    auto& w = S().windows;
    auto it = w.find(id < 0 ? S().current_window : id);
    if (it == w.end()) {
        Set_Error(Err_No_Window);
        return nullptr;
    }
    return &it->second;
}

// The window's tool-bar buttons answer the state calls as menu items do, also those whose
// command no menu of the window holds.
void Keep_Tool_Commands(int window) {
    // Adds entries only for commands that have none, so a menu item keeps its own text and state.
    // The entries made here are not marked from_menu, so Drop_Menu_Items passes over them.
    State& s = S();
    for (const auto& bar : s.windows[window].toolbars)
        for (const auto& item : bar)
            if (item.command > 0 && !s.menu_items.count(item.command)) {
                Menu_Item& m = s.menu_items[item.command] = Menu_Item{std::string(item.tip)};
                m.window = window;
                m.hint = item.hint;
            }
}

// The items of the window's menu before a new one (or none) takes its place.
void Drop_Menu_Items(int window) {
    auto& items = S().menu_items;
    for (auto it = items.begin(); it != items.end();)
        it = it->second.window == window && it->second.from_menu ? items.erase(it) : std::next(it);
}

// Replaces the window's menu; 0 just takes it away. An unknown menu is refused before anything is
// dropped, so the old one then stays.
void Build_Menu(int window, int menu) {
    State& s = S();
    auto it = s.menu_templates.find(menu);
    if (menu != 0 && it == s.menu_templates.end()) return Set_Error(Err_Bad_Argument);
    Drop_Menu_Items(window);
    s.windows[window].menu = menu;
    std::vector<int> open;  // the identifier of the pop-up open at each depth (0: none)
    for (const auto& item : menu ? it->second->items : std::span<const Menu_Item_Template>()) {
        // Cuts the list back to the pop-ups that enclose this item. After File at depth 0 with
        // pop-up 100, an item at depth 1 finds {100}; a next one at depth 0 finds it empty.
        open.resize(static_cast<std::size_t>(item.depth));
        if (item.command == Menu_Separator) continue;
        // Ends as the innermost enclosing pop-up that has an identifier; those with 0 are passed
        // over.
        int holder = 0;
        for (int id : open) holder = id ? id : holder;
        const int id = item.command ? item.command : item.popup;
        // A pop-up without an identifier gets no entry, as no call could name it, but it still
        // takes its place in open.
        if (id) {
            Menu_Item& m = s.menu_items[id] = Menu_Item{std::string(item.text)};
            m.popup = holder;
            m.is_popup = item.command == 0;
            m.window = window;
            m.from_menu = true;
            m.hint = item.hint;
        }
        if (item.command == 0) open.push_back(item.popup);
    }
    // Has to follow the menu's items. A command that was in the old menu and is also on a tool bar
    // has just been dropped, and gets its entry back here if the new menu lacks it.
    Keep_Tool_Commands(window);
    backend::Menu_Built(window);
}

}  // namespace

// Opens window 0, the main window, or gives it new settings if it is there already. The entry is
// filled before the back end is told, and the menu and dialog come after, when there is a window
// to hold them.
void WindowOpen(const Window_Options& options) {
    State& s = S();
    Window& w = s.windows[0];
    w.title = options.title;
    w.x = options.x;
    w.y = options.y;
    w.width = options.width;
    w.height = options.height;
    w.on_top = options.on_top;
    s.window_surfaces[0].width = options.width;
    s.window_surfaces[0].height = options.height;
    s.current_window = 0;
    // The client area holds one dialog: a loaded one goes before a different one comes. Asking for
    // the same dialog again keeps it.
    if (s.client_dialog && s.client_dialog != options.dialog && s.dialogs.count(s.client_dialog)) WDialogUnload(s.client_dialog);
    // The back end shows a window with a client area once the dialog in it gives its size.
    s.client_dialog = options.dialog && s.dialog_templates.count(options.dialog) ? options.dialog : 0;
    backend::Window_Opened(0);
    if (options.menu) Build_Menu(0, options.menu);
    if (s.client_dialog) {
        WDialogLoad(options.dialog);
        WDialogShow(-1, -1, 0, Modeless);
    }
    Post(Expose, Message{});
}

// Dialogs go first, while the windows they belong to still exist.
void WindowClose() {
    State& s = S();
    while (!s.dialogs.empty()) WDialogUnload(s.dialogs.begin()->first);
    // Children and panes before the main window: its widget owns theirs, so closing it first
    // would leave the back end deleting them a second time.
    while (!s.windows.empty()) {
        const auto last = std::prev(s.windows.end());
        backend::Window_Closed(last->first);
        s.windows.erase(last);
    }
    s.window_surfaces.clear();
    s.current_window = 0;
    s.client_dialog = 0;
}

namespace {

// Makes the entry, then the widget, then the menu, and makes the window current. The caller picks
// a free id and does the checking.
int Open_Child(int id, const Window_Options& options, int kind, bool pane) {
    State& s = S();
    Window& w = s.windows[id];
    w.title = options.title;
    w.kind = kind;
    w.pane = pane;
    w.x = options.x;
    w.y = options.y;
    w.width = options.width;
    w.height = options.height;
    // A child's own menu: the back end frames it at the opening.
    if (!pane && s.menu_templates.count(options.menu)) w.menu = options.menu;
    s.window_surfaces[id].width = options.width;
    s.window_surfaces[id].height = options.height;
    s.current_window = id;
    backend::Window_Opened(id);
    if (w.menu) Build_Menu(id, w.menu);
    Message m;
    m.win = id;
    Post(Expose, m);
    return id;
}

}  // namespace

// Returns the new window's number, or 0 on failure; 0 is the main window and so is never a child's
// number.
int WindowOpenChild(const Window_Options& options, int kind) {
    State& s = S();
    if (!s.windows.count(0)) {
        Set_Error(Err_No_Window);
        return 0;
    }
    // An OpenGL window opens only where a test context works: a failing driver must leave the
    // program running with the error state, not crash it.
    if (kind == Child_OpenGL && !backend::OpenGL_Available()) {
        Set_Error(Err_No_OpenGL);
        return 0;
    }
    // The lowest free number is taken, so a closed child's number comes back: with 1 and 3 open
    // the next is 2.
    int id = 1;
    while (s.windows.count(id)) ++id;
    return Open_Child(id, options, kind, false);
}

// Makes an entry for an OpenGL area inside a dialog. Unlike Open_Child it neither asks the back
// end for a window nor changes the current one. The dialog number it stores is what keeps
// WindowCloseChild, WindowTitle and the bar calls off it.
int model::Open_Dialog_Gl(int dialog, int width, int height) {
    State& s = S();
    if (!backend::OpenGL_Available()) {
        Set_Error(Err_No_OpenGL);
        return 0;
    }
    int id = 1;
    while (s.windows.count(id)) ++id;
    Window& w = s.windows[id];
    w.kind = Child_OpenGL;
    w.dialog = dialog;
    w.width = s.window_surfaces[id].width = width;
    w.height = s.window_surfaces[id].height = height;
    Message m;
    m.win = id;
    Post(Expose, m);
    return id;
}

// An id that is not open is passed over without an error. The back end is told while the entry is
// still there.
void model::Close_Child(int id) {
    State& s = S();
    if (!s.windows.count(id)) return;
    backend::Window_Closed(id);
    // Its menu's and tool bars' commands go with it.
    for (auto it = s.menu_items.begin(); it != s.menu_items.end();)
        it = it->second.window == id ? s.menu_items.erase(it) : std::next(it);
    s.windows.erase(id);
    s.window_surfaces.erase(id);
    // The current window and the drawing target fall back to the main window rather than name one
    // that is gone.
    if (s.current_window == id) s.current_window = 0;
    if (s.target_kind == Target_Window && s.target == id) s.target = 0;
}

void WindowCloseChild(int id) {
    State& s = S();
    if (id == 0 || !s.windows.count(id)) return Set_Error(Err_No_Window);
    if (s.windows[id].dialog) return Set_Error(Err_Bad_Argument);  // it goes with its dialog
    Close_Child(id);
}

void WindowSelect(int id) {
    if (!S().windows.count(id)) return Set_Error(Err_No_Window);
    S().current_window = id;
}

int Window_Current() { return S().current_window; }
bool Window_Is_Open(int id) { return S().windows.count(id) != 0; }

void WindowSplit(int panes, std::span<const int> sizes, std::span<const int> kinds) {
    // Panes are windows 1..n inside the main window, side by side.
    Window* main = Find_Window(0);
    if (!main) return;
    if (panes < 1) return Set_Error(Err_Bad_Argument);
    // All the numbers 1 to panes have to be free, since a pane's number is its place. This is
    // checked before the first is opened.
    for (int p = 1; p <= panes; ++p)
        if (S().windows.count(p)) return Set_Error(Err_Bad_Argument);
    for (int p = 1; p <= panes; ++p) {
        Window_Options o;
        // Panes without a size get an equal share of the whole width, not of what is left: 900
        // wide in 3 panes with the one size 200 gives 200, 300, 300.
        o.width = p - 1 < static_cast<int>(sizes.size()) ? sizes[p - 1] : main->width / panes;
        o.height = main->height;
        const int kind = p - 1 < static_cast<int>(kinds.size()) ? kinds[p - 1] : Child_Graphics;
        if (kind == Child_OpenGL) return Set_Error(Err_Bad_Argument);
        Open_Child(p, o, kind, true);
    }
    // Open_Child has left the last pane current; drawing is to begin in the first.
    S().current_window = 1;
}

int Window_Width(int id) {
    Window* w = Find_Window(id);
    return w ? w->width : 0;
}

int Window_Height(int id) {
    Window* w = Find_Window(id);
    return w ? w->height : 0;
}

// The window whose menu, tool bars and status bar are meant: the current one, or the main window
// when that is a pane or a dialog's area, which have no bars of their own.
int model::Bar_Window() {
    const State& s = S();
    auto it = s.windows.find(s.current_window);
    return it != s.windows.end() && !it->second.pane && !it->second.dialog ? it->first : 0;
}

// A child without status fields of its own passes its status texts to the main window.
int model::Status_Window() {
    const int id = Bar_Window();
    return id != 0 && S().windows[id].status.empty() ? 0 : id;
}

// Shares the bar's width among the fields in three steps: the asked widths, then slack taken back,
// then text space taken back. The later steps run only while the sum is too large for the bar.
std::vector<int> model::Status_Layout(std::span<const int> asked, std::span<const int> text_widths, int bar_width) {
    std::vector<int> widths(text_widths.size(), 0);
    int taken = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int a = i < asked.size() ? asked[i] : 0;
        // Asked widths are in ten-thousandths of the bar: 2500 of 800 gives 200. Zero, less or
        // none takes what the fields before it have left. The product is formed in long long, as
        // it could pass the range of an int.
        const int wanted = a > 0 ? static_cast<int>(static_cast<long long>(a) * bar_width / 10000) : bar_width - taken;
        widths[i] = std::max({0, wanted, text_widths[i]});
        taken += widths[i];
    }
    // A bar too narrow for every text: first the room fields have beyond their texts, the most
    // first, so that a long text does not run into the field beside it.
    while (taken > bar_width) {
        // Finds the field with the most room beyond its text. With a bar of 300, widths 150 and
        // 200 and texts 40 and 200, the first has 110 to spare and gives the 50 too many, which
        // leaves 100 and 200.
        std::size_t most = widths.size();
        for (std::size_t i = 0; i < widths.size(); ++i)
            if (widths[i] > text_widths[i] && (most == widths.size() || widths[i] - text_widths[i] > widths[most] - text_widths[most]))
                most = i;
        // No field has slack left, so the texts themselves have to lose room below.
        if (most == widths.size()) break;
        const int give = std::min(taken - bar_width, widths[most] - text_widths[most]);
        widths[most] -= give;
        taken -= give;
    }
    // Then the widest fields give up room, so that the others keep theirs whole rather than
    // fall off its end.
    while (taken > bar_width) {
        const auto widest = std::max_element(widths.begin(), widths.end());
        // With every field at 0 there is nothing left to take, and the loop would never end.
        if (*widest <= 0) break;
        int second = 0;
        for (auto it = widths.begin(); it != widths.end(); ++it)
            if (it != widest) second = std::max(second, *it);
        // The widest comes down at most to the next widest, then the search starts again, so the
        // widest fields shrink together. Widths 200 and 120 in 300 become 180 and 120. For equal
        // ones the difference is 0, and the 1 keeps the loop moving.
        const int give = std::min(taken - bar_width, std::max(1, *widest - second));
        *widest -= give;
        taken -= give;
    }
    return widths;
}

void WindowTitle(std::string_view title) {
    Window* w = Find_Window(-1);
    if (!w) return;
    if (w->pane || w->dialog) return Set_Error(Err_Bad_Argument);
    w->title = title;
    backend::Bars_Changed(S().current_window);
}

void WindowStatusBarParts(std::span<const int> widths) { WindowStatusBarParts(widths, {}); }

void WindowStatusBarParts(std::span<const int> widths, std::span<const int> styles) {
    // The styles are checked before anything changes, so a wrong one leaves the bar as it was.
    for (int style : styles)
        if (style != Status_Flat && style != Status_Sunken) return Set_Error(Err_Bad_Argument);
    const int id = Bar_Window();
    Window& w = S().windows[id];
    // New parts start empty: the texts shown before are lost.
    w.status.assign(widths.size(), std::string());
    w.status_widths.assign(widths.begin(), widths.end());
    w.status_styles.assign(styles.begin(), styles.end());
    backend::Bars_Changed(id);
}

void WindowOutStatusBar(int part, std::string_view text) {
    if (part < 1) return Set_Error(Err_Bad_Argument);
    const int id = Status_Window();
    auto& st = S().windows[id].status;
    // Writing beyond the last part adds empty ones up to it.
    if (part > static_cast<int>(st.size())) st.resize(part);
    st[part - 1] = text;
    backend::Bars_Changed(id);
}

std::string Status_Bar_Text(int part) {
    const auto& st = S().windows[Status_Window()].status;
    return part >= 1 && part <= static_cast<int>(st.size()) ? st[part - 1] : std::string();
}

void WCursorShape(int shape) {
    // Relies on the cursor constants running without a gap from Cursor_Arrow to Cursor_Move.
    if (shape < Cursor_Arrow || shape > Cursor_Move) return Set_Error(Err_Bad_Argument);
    S().cursor = shape;
    backend::Bars_Changed(0);
}

int Cursor_Shape() { return S().cursor; }

void WHelpFile(std::string_view file, std::string_view topic) {
    // Recorded before the file is looked for, so the request is noted even when it fails.
    Record("help " + std::string(file) + (topic.empty() ? "" : "#" + std::string(topic)));
    if (IOsFileSize(file) < 0) return Set_Error(Err_File);
    backend::Show_Help(std::string(file), std::string(topic));
}

void WindowPutText(std::string_view line) {
    Window* w = Find_Window(-1);
    if (!w) return;
    // An option word of 0 or more marks an editor opened with options; a negative one means the
    // window has none and keeps its lines in text_lines.
    if (w->edit_options >= 0) {
        // An editor with an option word holds its text itself; the line goes at its end.
        backend::Editor_Get(S().current_window);
        std::string added(line);
        added += "\r\n";
        w->edit_text += added;
        backend::Editor_Appended(S().current_window, added);
        return;
    }
    w->text_lines.emplace_back(line);
    backend::Window_Changed(S().current_window);
}

void WEditFile(std::string_view file) {
    Window_Options o;
    o.title = file;
    const int id = WindowOpenChild(o, Child_Editor);
    if (!id) return;
    S().windows[id].file = file;
    Record("edit " + std::string(file));
    backend::Window_Changed(id);
}

// Opens an editor with an option word in a new window, or with Edit_In_Window in the current child
// or pane. Both ways then meet to load the text and tell the back end.
void WEditFile(std::string_view file, int options, int font) {
    constexpr int known = Edit_No_Menu | Edit_Read_Only | Edit_No_Tool_Bar | Edit_In_Window;
    if ((options & ~known) != 0 || (font != 0 && font != Edit_Fixed_Font)) return Set_Error(Err_Bad_Argument);
    State& s = S();
    int id = s.current_window;
    if (options & Edit_In_Window) {
        auto it = s.windows.find(id);
        // The main window cannot be turned into an editor, only a child or a pane.
        if (id == 0 || it == s.windows.end()) return Set_Error(Err_No_Window);
        if (it->second.pane) {
            // A pane keeps its place among its neighbours: the back end swaps its widget there.
            if (it->second.kind != Child_Editor) {
                it->second.kind = Child_Editor;
                backend::Pane_Kind_Changed(id);
            }
        } else if (it->second.kind != Child_Editor || it->second.edit_options >= 0 || !it->second.file.empty()) {
            // A window opened as an editor that holds nothing yet is taken as it is: its
            // widget is not made twice.
            backend::Window_Closed(id);
            it->second.kind = Child_Editor;
            backend::Window_Opened(id);
            // The new widget's frame takes the window's bars again.
            if (it->second.menu || !it->second.toolbars.empty()) backend::Menu_Built(id);
            backend::Bars_Changed(id);
        }
    } else {
        Window_Options o;
        o.title = file;
        id = WindowOpenChild(o, Child_Editor);
        if (!id) return;
    }
    Window& w = s.windows[id];
    // From here on Option_Editor accepts the window, and WindowPutText adds to its edit_text.
    w.edit_options = options;
    w.edit_font = font;
    w.edit_text.clear();
    Record("edit " + std::string(file));
    // A blank name gives an empty editor rather than a file error.
    if (!halvane::text::Is_Blank(file)) Take_Text_File(file, w.edit_text);
    backend::Window_Changed(id);
}

namespace {

// Finds the window and also insists on an option word, since the calls below work on edit_text,
// which plain editors do not use.
Window* Option_Editor(int id) {
    Window* w = Find_Window(id);
    if (w && w->edit_options < 0) {
        Set_Error(Err_Bad_Argument);
        return nullptr;
    }
    return w;
}

}  // namespace

int Edit_Text_Length(int id) {
    Window* w = Option_Editor(id);
    if (!w) return 0;
    // Fetches the widget's present text, with what the user has typed, into edit_text before it is
    // measured. The back end gets the real number in place of a negative id.
    backend::Editor_Get(id < 0 ? S().current_window : id);
    return static_cast<int>(w->edit_text.size());
}

std::string Edit_Text(int id) {
    Window* w = Option_Editor(id);
    if (!w) return {};
    backend::Editor_Get(id < 0 ? S().current_window : id);
    return w->edit_text;
}

// Positions count from 1, and one past the end appends: in "abc" 2 inserts after the a, and 4 adds
// at the end.
void WEditPutTextPart(std::string_view text, int position) {
    Window* w = Option_Editor(-1);
    if (!w) return;
    // Comes before the range check, which has to use the text's length as it is now.
    backend::Editor_Get(S().current_window);
    if (position < 1 || position > static_cast<int>(w->edit_text.size()) + 1) return Set_Error(Err_Bad_Argument);
    // Worked out before the insertion, which changes the size it compares with.
    const bool at_end = position == static_cast<int>(w->edit_text.size()) + 1;
    w->edit_text.insert(static_cast<std::size_t>(position - 1), text);
    // Text added at the end goes to the widget alone: setting the whole text again costs time
    // that grows with the text, which a window fed line by line pays on every line.
    if (at_end) return backend::Editor_Appended(S().current_window, std::string(text));
    backend::Window_Changed(S().current_window);
}

void WMenu(int menu) { Build_Menu(Bar_Window(), menu); }

void WMenuSetState(int command, int what, int value) {
    auto it = S().menu_items.find(command);
    if (it == S().menu_items.end()) return Set_Error(Err_Bad_Argument);
    if (what == Item_Enabled) it->second.enabled = value != 0;
    else if (what == Item_Checked) it->second.checked = value != 0;
    else return Set_Error(Err_Bad_Argument);
    backend::Menu_Changed(command);
}

int WMenuGetState(int command, int what) {
    auto it = S().menu_items.find(command);
    if (it == S().menu_items.end()) {
        Set_Error(Err_Bad_Argument);
        return 0;
    }
    return what == Item_Enabled ? it->second.enabled : what == Item_Checked ? it->second.checked : 0;
}

void WMenuSetString(int command, std::string_view text) {
    auto it = S().menu_items.find(command);
    if (it == S().menu_items.end()) return Set_Error(Err_Bad_Argument);
    it->second.text = text;
    backend::Menu_Changed(command);
}

// Tells whether the user could choose the command now: it must be enabled, and so must each pop-up
// around it up to the menu bar. A pop-up itself is never a command.
bool model::Command_Choosable(int command) {
    auto& items = S().menu_items;
    auto it = items.find(command);
    if (it == items.end() || it->second.is_popup) return false;
    // A button's command only while a bar of its window holds it.
    if (!it->second.from_menu && S().windows.count(it->second.window)) {
        bool held = false;
        for (const auto& bar : S().windows[it->second.window].toolbars)
            for (const auto& b : bar) held = held || b.command == command;
        // Replacing a tool bar leaves the entries of its old buttons in menu_items, so the bars
        // themselves have to be asked.
        if (!held) return false;
    }
    // Climbs from the item to the pop-up that holds it, and ends at an item with no holder or one
    // whose holder has no entry.
    for (; it != items.end(); it = items.find(it->second.popup)) {
        if (!it->second.enabled) return false;
        if (!it->second.popup) break;
    }
    return true;
}

std::string Menu_Text(int command) {
    auto it = S().menu_items.find(command);
    return it == S().menu_items.end() ? std::string() : it->second.text;
}

void WMenuItemInsert(int after_command, int command, std::string_view text) {
    // The neighbour has to exist and the new command must not, as an entry already there would be
    // overwritten.
    if (!S().menu_items.count(after_command) || S().menu_items.count(command)) return Set_Error(Err_Bad_Argument);
    Menu_Item item{std::string(text)};
    item.after = after_command;
    // The new item takes its neighbour's pop-up and window. With from_menu set it is dropped
    // together with that menu when another replaces it.
    item.popup = S().menu_items[after_command].popup;
    item.window = S().menu_items[after_command].window;
    item.from_menu = true;
    S().menu_items[command] = item;
    backend::Menu_Changed(command);
}

void WMenuToolbar(std::span<const int> commands) {
    std::vector<Tool_Item_Template> items;
    for (int c : commands) items.push_back(Tool_Item_Template{c, {}, {}});
    WMenuToolbar(items);
}

void WMenuToolbar(std::span<const Tool_Item_Template> items) {
    // All bars are removed first, so this call always leaves exactly one; bar 1 is then the next
    // free place.
    S().windows[Bar_Window()].toolbars.clear();
    WMenuToolbar(items, 1);
}

void WMenuToolbar(std::span<const Tool_Item_Template> items, int bar) {
    const int id = Bar_Window();
    auto& bars = S().windows[id].toolbars;
    // One past the last bar is allowed and adds a bar, so bars can be numbered only without gaps.
    if (bar < 1 || bar > static_cast<int>(bars.size()) + 1) return Set_Error(Err_Bad_Argument);
    if (bar > static_cast<int>(bars.size())) bars.emplace_back();
    bars[static_cast<std::size_t>(bar) - 1].assign(items.begin(), items.end());
    Keep_Tool_Commands(id);
    backend::Menu_Built(id);
}

void WMenuToolbarRemove(int bar) {
    const int id = Bar_Window();
    auto& bars = S().windows[id].toolbars;
    if (bar < 1 || bar > static_cast<int>(bars.size())) return Set_Error(Err_Bad_Argument);
    // The bars after it move down by one: with bar 1 of 3 removed, the old 2 and 3 become 1 and 2.
    bars.erase(bars.begin() + (bar - 1));
    backend::Menu_Built(id);
}

// Gives 0 by 0 and false when there is no picture or its first line does not start with two
// positive numbers.
bool Picture_Size(std::span<const char* const> picture, int& width, int& height) {
    width = height = 0;
    if (picture.empty() || !picture[0]) return false;
    // The picture's first line: width, height, then its colours' count and characters a pixel.
    int w = 0, h = 0;
    // Read into locals, so that a line with a good width and a bad height does not leave half a
    // result with the caller.
    if (!halvane::reading::Read_Items({"picture", 1, picture[0]}, {{w, "width", halvane::reading::Positive_Range},
                                                                   {h, "height", halvane::reading::Positive_Range}})
             .empty())
        return false;
    width = w;
    height = h;
    return true;
}

}  // namespace kit
