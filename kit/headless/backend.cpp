// The scripted back end: no display. Messages come from the script, boxes and selectors take
// the canned answers (cancelled when none is left), and a loop whose script is spent gets a
// close request, so no test ever waits.
#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "kit/model.h"
#include "kit/script.h"

namespace kit::backend {

using namespace model;

void Init() {}
void Shutdown() {}

namespace {
int screen_width = 1920, screen_height = 1080;
}  // namespace

void Screen_Size(int& width, int& height) {
    width = screen_width;
    height = screen_height;
}

void Window_Opened(int) {}
void Window_Closed(int) {}
void Window_Changed(int) {}
void Editor_Get(int) {}
void Editor_Appended(int, const std::string&) {}
void Pane_Kind_Changed(int) {}
bool OpenGL_Available() { return true; }  // the recording shim
void Menu_Changed(int) {}
void Menu_Built(int) {}

void Wait() {
    State& s = S();
    // Time runs only when nothing else is waiting: the running timer of lowest id fires. A
    // repeating timer may not keep a spent script's loop alive for ever.
    static int ticks = 0;
    for (auto& [id, t] : s.timers)
        if (t.ms > 0 && ticks < 1000) {
            ++ticks;
            Message m;
            m.value1 = id;
            if (!t.repeat) t.ms = 0;
            Post(Timer_Expired, m);
            if (!s.queue.empty()) return;
        }
    ticks = 0;
    Message m;
    m.win = s.current_dialog && s.dialogs.count(s.current_dialog) && s.dialogs[s.current_dialog]->shown ? s.current_dialog : 0;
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
    return font_height > 0 ? std::max(6, static_cast<int>(font_height * surface_height)) : 12;
}
}  // namespace

double Text_Width(const std::string&, float font_height, const std::string& text, int, int surface_height) {
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xc0) != 0x80; });
    return 0.6 * Pixel_Size(font_height, surface_height) * static_cast<double>(characters);
}

void Font_Extent(const std::string&, float font_height, int, int surface_height, double& ascent, double& descent) {
    ascent = 0.95 * Pixel_Size(font_height, surface_height);
    descent = 0.25 * Pixel_Size(font_height, surface_height);
}

}  // namespace kit::backend

namespace kit::script {

using namespace model;

namespace {

Dialog* Shown(int dialog) {
    auto it = S().dialogs.find(dialog);
    return it == S().dialogs.end() ? nullptr : it->second.get();
}

// A dialog the user can act on: a page dialog only while the tab pages holding it are enabled.
Dialog* Usable(int dialog) {
    Dialog* d = Shown(dialog);
    for (Dialog* page = d; page && page->parent;) {
        Dialog* holder = Shown(page->parent);
        if (!holder || !holder->fields.count(page->tab)) break;
        const auto& states = holder->fields[page->tab].page_states;
        if (page->page >= 1 && page->page <= static_cast<int>(states.size()) &&
            states[static_cast<std::size_t>(page->page) - 1] != Field_Enabled)
            return nullptr;
        page = holder;
    }
    return d;
}

Message From(int dialog, int value1) {
    Message m;
    m.win = dialog;
    m.value1 = value1;
    return m;
}

}  // namespace

void Queue(int kind, const Message& message) { Post(kind, message); }

void Choose_Menu(int command) {
    if (Command_Choosable(command)) Post(Menu_Select, From(0, command));
}

void Expose_Window(int id) { Post(Expose, From(id, 0)); }

void Resize_Window(int id, int width, int height) {
    if (auto it = S().windows.find(id); it != S().windows.end()) {
        it->second.width = width;
        it->second.height = height;
        S().window_surfaces[id].width = width;
        S().window_surfaces[id].height = height;
    }
    Post(Resize, From(id, 0));
}

void Close_Window(int id) { Post(Close_Request, From(id, 0)); }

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
        Post(Field_Changed, From(dialog, field));
        break;
    case Field_Kind::Radio_Button:
        for (auto& [id, other] : d->fields)
            if (other.tmpl->kind == Field_Kind::Radio_Button && other.tmpl->group == f.tmpl->group) other.on = id == field;
        Post(Field_Changed, From(dialog, field));
        break;
    default:
        break;
    }
}

void Type(int dialog, int field, std::string_view text) {
    Dialog* d = Usable(dialog);
    if (!d || !d->fields.count(field) || d->fields[field].state != Field_Enabled) return;
    d->fields[field].text = text;
    Message m = From(dialog, field);
    m.value2 = field;
    Post(Field_Changed, m);
}

void Click_Cell(int dialog, int field, int column, int row) {
    Dialog* d = Usable(dialog);
    if (!d || !d->fields.count(field)) return;
    Field& f = d->fields[field];
    if (row < 1 || row > f.rows || column < 1 || column > static_cast<int>(f.tmpl->columns.size())) return;
    Cell& c = f.cells[row - 1][column - 1];
    if (c.state != Field_Enabled || f.state != Field_Enabled) return;
    if (f.tmpl->columns[column - 1].kind == Column_Kind::Check_Box) c.on = !c.on;
    Message m = From(dialog, field);
    m.value2 = field;
    m.row = m.old_row = row;
    m.column = m.old_column = column;
    Post(Field_Changed, m);
}

void Step_Spinner(int dialog, int field, int steps, bool large) {
    Dialog* d = Usable(dialog);
    if (!d || !d->fields.count(field)) return;
    Field& f = d->fields[field];
    if (f.state != Field_Enabled) return;
    const double v = Stepped(f, steps, large);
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
    if (f.page_states[static_cast<std::size_t>(index) - 1] != Field_Enabled) return;
    f.value = index;
    Message m = From(dialog, field);
    m.value2 = f.tmpl->pages[index - 1];
    Post(Tab_Changed, m);
}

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

void Mouse(int window, int kind, int x, int y, int button) {
    Message m = From(window, 0);
    m.x = x, m.y = y, m.button = button;
    Units_From_Pixel(x, y, m.gx, m.gy);
    Post(kind, m);
}

void Settle() { S().queue.clear(); }

bool Editor_Read_Only(int window) {
    auto it = S().windows.find(window);
    return it != S().windows.end() && it->second.edit_options >= 0 && (it->second.edit_options & Edit_Read_Only);
}

bool Widget_Exists(int dialog, int field) {
    Dialog* d = Shown(dialog);
    return d && d->fields.count(field);
}

std::string Dialog_Title(int dialog) {
    Dialog* d = Shown(dialog);
    return d ? d->title : std::string();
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
    if (row < 1 || row > f.rows || column < 1 || column > static_cast<int>(f.tmpl->columns.size())) return;
    foreground = f.cells[row - 1][column - 1].foreground;
    background = f.cells[row - 1][column - 1].background;
}

namespace {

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
        const std::string text = row.label ? d->fields[row.label->id].text : std::string(row.caption);
        if ((!row.label || Shows(*d, row.label)) && Shows(*d, row.field) && Read_As(text) == Read_As(label))
            beside = row.field->id;
    }
    return beside;
}

bool Tab_Page_Holds(int dialog, int field, int page, int page_dialog) {
    Dialog* p = Shown(page_dialog);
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

std::vector<Tool_Shown> Tool_Bar(int bar) {
    std::vector<Tool_Shown> shown;
    if (bar < 1 || bar > Tool_Bar_Count()) return shown;
    for (const Tool_Item_Template& item : S().toolbars[static_cast<std::size_t>(bar) - 1]) {
        Tool_Shown t{item.command, std::string(item.tip)};
        Picture_Size(item.picture, t.width, t.height);
        shown.push_back(t);
    }
    return shown;
}

int Tool_Bar_Count() { return static_cast<int>(S().toolbars.size()); }

bool Main_On_Top() {
    auto it = S().windows.find(0);
    return it != S().windows.end() && it->second.on_top;
}

void Look_At_Selectors() {}

const std::vector<Selector_Shown>& Selectors() {
    static const std::vector<Selector_Shown> none;
    return none;
}

Editor_View Look_At_Editor(int window) {
    auto it = S().windows.find(window);
    if (it == S().windows.end() || it->second.kind != Child_Editor) return {};
    const Window& w = it->second;
    Editor_View v;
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
