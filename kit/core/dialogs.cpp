// Dialogs from the registered tables: fields, grids and trees, numbers put and got through the
// suite's format engine; boxes and selectors.
#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>

#include "halvane/base/format.h"
#include "kit/model.h"

namespace kit {

using namespace model;
namespace io = halvane::io;

namespace {

// Implements the calls that programs use to build, fill, read and show dialogs, keeping each
// dialog as a model of fields and cells in the shared state. Setters change the model and then
// tell the back end; value getters usually let the back end refresh the model before they read it.
// Field calls act on the current dialog, so it has to be loaded or selected first. Bad arguments
// set a sticky error instead of being returned, while boxes and selectors leave their outcome in
// the shared exit value. A modal show runs its own message loop and returns only when the dialog
// ends.
std::string Trimmed(std::string t) {
    const auto b = t.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    const auto e = t.find_last_not_of(' ');
    return t.substr(b, e - b + 1);
}

std::string Integer_Text(int value, std::string_view format) {
    if (format.empty()) return std::to_string(value);
    return io::Format(format, {value});
}

// Without a format the list-directed form is used with its padding blanks removed; a given format
// keeps its full width, blanks included.
std::string Real_Text(double value, std::string_view format) {
    if (format.empty()) return Trimmed(io::List_Record({value}));
    return io::Format(format, {value});
}

// A blank or unreadable number is 0 and sets the sticky error state.
template <class T>
T Number_Of(const std::string& text) {
    T v{};
    if (Trimmed(text).empty() || io::Read_List_Internal(text, {v}) != 0) {
        Set_Error(Err_Bad_Number);
        return T{};
    }
    return v;
}

// Hands back the dialog along with the field because the back end calls need both. The result is
// null when there is no current dialog or the field is not found in it.
Field* Field_Of(int id, Dialog*& dialog) {
    dialog = Current_Dialog();
    return dialog ? Find_Field(*dialog, id) : nullptr;
}

// Checks a 1-based column and row against the grid as it stands now, using Column_Count rather
// than the template, since the columns may have been replaced. A null result comes with the error
// already set.
Cell* Cell_Of(Field& f, int column, int row) {
    if (!f.tmpl || f.tmpl->kind != Field_Kind::Grid || row < 1 || row > f.rows || column < 1 ||
        column > Column_Count(f)) {
        Set_Error(Err_Bad_Argument);
        return nullptr;
    }
    return &f.cells[row - 1][column - 1];
}

// The change comes first, so the back end is told about the new content. A change that refuses its
// arguments returns early with the error set, and the back end is then called with the field as
// that change left it.
void Put(int id, auto&& change) {
    Dialog* d = nullptr;
    if (Field* f = Field_Of(id, d)) {
        change(*f);
        backend::Field_Put(*d, id);
    }
}

// The back end is asked first, so that what the user has entered can reach the model before the
// caller reads it.
Field* Get(int id) {
    Dialog* d = nullptr;
    Field* f = Field_Of(id, d);
    if (f) backend::Field_Get(*d, id);
    return f;
}

// The cell counterpart of Put; a position outside the grid sets the error and the back end is not
// called.
void Put_Cell(int id, int column, int row, auto&& change) {
    Dialog* d = nullptr;
    if (Field* f = Field_Of(id, d))
        if (Cell* c = Cell_Of(*f, column, row)) {
            change(*c);
            backend::Cell_Put(*d, id, column, row);
        }
}

// The pointer leads into the grid's own storage, so it must not be kept across a change of rows or
// columns.
Cell* Get_Cell(int id, int column, int row) {
    Dialog* d = nullptr;
    Field* f = Field_Of(id, d);
    Cell* c = f ? Cell_Of(*f, column, row) : nullptr;
    if (c) backend::Cell_Get(*d, id, column, row);
    return c;
}

}  // namespace

namespace {

// Digits after the point of a number's text, at most 6.
int Decimals_Of(std::string_view text) {
    // Counts digits from the point to the first other character: "1.250" gives 3, "1.5E+03" gives
    // 1 and a text without a point 0.
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return 0;
    std::size_t end = point + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return static_cast<int>(std::min<std::size_t>(end - point - 1, 6));
}

// Multiplies by ten until the step is whole within a small tolerance: 0.25 becomes 2.5 and then
// 25, so 2 decimals. The tolerance absorbs binary rounding, and a step that never gets whole
// counts as 6.
int Step_Decimals(double step) {
    for (int d = 0; d < 6; ++d, step *= 10)
        if (std::abs(step - std::round(step)) < 1e-9 * std::max(1.0, std::abs(step))) return d;
    return 6;
}

}  // namespace

// A real spinner's result is rounded to its decimals, so that repeated steps of 0.1 do not gather
// binary error. Clamping comes after the rounding, so a limit with more decimals is still reached
// exactly. An integer spinner drops any fraction of the step.
double model::Stepped(const Field& f, int steps, bool large) {
    const double step = large ? f.large_step : f.small_step;
    if (!f.real) return std::clamp(f.value + steps * static_cast<int>(step), f.low, f.high);
    const double scale = std::pow(10.0, f.decimals);
    return std::clamp(std::round((f.number + steps * step) * scale) / scale, f.real_low, f.real_high);
}

// A height of 0 sets no limit. A field whose top is exactly at the height already counts as beyond
// it.
bool model::Beyond_Height(const Dialog& dialog, const Field_Template& field) {
    return dialog.height > 0 && field.top >= dialog.height;
}

// Headings set by the program take precedence over the template's; a column outside the grid gives
// an empty text.
std::string model::Heading(const Field& grid, int column) {
    if (column < 1 || column > Column_Count(grid)) return {};
    if (static_cast<std::size_t>(column) <= grid.headings.size()) return grid.headings[static_cast<std::size_t>(column) - 1];
    return std::string(grid.tmpl->columns[static_cast<std::size_t>(column) - 1].heading);
}

// An empty column_kinds means that the template's columns are in force.
int model::Column_Count(const Field& grid) {
    if (!grid.column_kinds.empty()) return static_cast<int>(grid.column_kinds.size());
    return grid.tmpl ? static_cast<int>(grid.tmpl->columns.size()) : 0;
}

// The column is not checked here: callers have to pass one between 1 and Column_Count, as those in
// this code do after their own tests.
Column_Kind model::Kind_Of_Column(const Field& grid, int column) {
    const auto c = static_cast<std::size_t>(column) - 1;
    if (!grid.column_kinds.empty()) return grid.column_kinds.at(c);
    return grid.tmpl->columns[c].kind;
}

// Options count from 1 and 0 means none chosen. The list of options can be shorter than the list
// of columns, since it grows only when a column is given its entries.
std::string model::Option_Text(const Field& grid, int column, const Cell& cell) {
    const auto c = static_cast<std::size_t>(column) - 1;
    if (c >= grid.column_options.size() || cell.option < 1 ||
        cell.option > static_cast<int>(grid.column_options[c].size()))
        return {};
    return grid.column_options[c][static_cast<std::size_t>(cell.option) - 1];
}

std::vector<std::pair<int, int>> model::Tree_Order(const Field& tree) {
    std::vector<std::pair<int, int>> order;
    if (tree.tree_children.empty()) return order;
    // Depth first, each item before its children.
    std::vector<std::pair<int, int>> stack;
    // Children are pushed last to first so that they come off the stack in their own order. Entry
    // 0 holds the top-level items: with children 1 and 3 there and 2 under 1, the result is 1 at
    // depth 0, 2 at depth 1, 3 at depth 0.
    for (auto it = tree.tree_children[0].rbegin(); it != tree.tree_children[0].rend(); ++it) stack.emplace_back(*it, 0);
    while (!stack.empty()) {
        const auto [item, depth] = stack.back();
        stack.pop_back();
        order.emplace_back(item, depth);
        const auto& children = tree.tree_children[static_cast<std::size_t>(item)];
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, depth + 1);
    }
    return order;
}

// Applies only to fields given limits by WDialogRangeReal, and both limits are themselves allowed.
bool model::Refused(const Field& field, const std::string& text) {
    if (!field.limited) return false;
    double v = 0;
    if (Trimmed(text).empty() || io::Read_List_Internal(text, {v}) != 0) return false;  // no number: the program's to read
    return v < field.real_low || v > field.real_high;
}

// Kinds whose content is separate from their caption, so that the caption has to stand beside
// them. For the other kinds Load copies the caption into the field's text.
bool model::Caption_Is_Label(Field_Kind kind) {
    switch (kind) {
    case Field_Kind::String:
    case Field_Kind::Integer:
    case Field_Kind::Real:
    case Field_Kind::Text:
    case Field_Kind::Menu:
    case Field_Kind::Spinner:
    case Field_Kind::Trackbar:
    case Field_Kind::Progress_Bar:
    case Field_Kind::Grid:
    case Field_Kind::Tree:
        return true;
    default:
        return false;
    }
}

// Recognised by the common ids, or by the whole caption in lower case without blanks and
// ampersands: "&Close" matches, "Close all" becomes "closeall" and does not.
bool model::Is_Closing_Button(const Field_Template& field) {
    if (field.kind != Field_Kind::Push_Button) return false;
    if (field.id == Common_OK || field.id == Common_Cancel) return true;
    std::string caption;
    for (char c : field.caption)
        if (c != '&' && c != ' ') caption += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const char* closing : {"ok", "cancel", "apply", "help", "close", "exit"})
        if (caption == closing) return true;
    return false;
}

// Groups the fields into rows in template order, then takes the closing buttons out of the last
// and the first row. The rows point into the template's fields, which therefore have to outlive
// them.
std::vector<Dialog_Row> model::Dialog_Rows(const Dialog_Template& dialog) {
    std::vector<Dialog_Row> rows;
    const auto& f = dialog.fields;
    for (std::size_t i = 0; i < f.size(); ++i) {
        Dialog_Row row;
        // A label field names the input field that follows it, unless that one has its own caption.
        if (f[i].kind == Field_Kind::Label && i + 1 < f.size() && Caption_Is_Label(f[i + 1].kind) &&
            f[i + 1].caption.empty()) {
            row.label = &f[i];
            row.caption = f[i].caption;
            // Steps past the label as well, so that the input field does not get a second row of
            // its own.
            row.field = &f[++i];
        } else {
            row.field = &f[i];
            if (Caption_Is_Label(f[i].kind)) row.caption = f[i].caption;
            // Push buttons that follow one another share a row: of three, the first is the row's
            // field and the other two go into buttons.
            while (f[i].kind == Field_Kind::Push_Button && i + 1 < f.size() && f[i + 1].kind == Field_Kind::Push_Button)
                row.buttons.push_back(&f[++i]);
        }
        rows.push_back(row);
    }
    // The closing buttons at the end of the dialog, and the buttons after the first of them, stand
    // below the part that scrolls; those at its start, up to the last of them, above it.
    auto split = [](const Dialog_Row& row, bool at_end, Dialog_Row& pinned, Dialog_Row& rest) {
        std::vector<const Field_Template*> run = {row.field};
        run.insert(run.end(), row.buttons.begin(), row.buttons.end());
        const auto closing = [](const Field_Template* b) { return Is_Closing_Button(*b); };
        const auto first = std::find_if(run.begin(), run.end(), closing);
        // The test leaves pinned and rest untouched on failure, and the callers then leave the row
        // as it is.
        if (first == run.end() || row.field->kind != Field_Kind::Push_Button) return false;
        // At the end the cut falls before the first closing button: Add, OK, Cancel pins OK and
        // Cancel and lets Add scroll. At the start it falls after the last one, which is where
        // base() of the reverse iterator points.
        const auto cut = at_end ? first : std::find_if(run.rbegin(), run.rend(), closing).base();
        const auto fill = [](Dialog_Row& r, auto from, auto to, Row_Place place) {
            r = Dialog_Row{};
            // An empty range leaves a null field, by which the callers see that there is no
            // scrolling rest to insert.
            r.field = from == to ? nullptr : *from;
            if (from != to) r.buttons.assign(std::next(from), to);
            r.place = place;
        };
        fill(pinned, at_end ? cut : run.begin(), at_end ? run.end() : cut, at_end ? Row_Place::Bottom : Row_Place::Top);
        fill(rest, at_end ? run.begin() : cut, at_end ? cut : run.end(), Row_Place::Scrolled);
        return true;
    };
    Dialog_Row pinned, rest;
    if (!rows.empty() && split(rows.back(), true, pinned, rest)) {
        rows.back() = pinned;
        if (rest.field) rows.insert(std::prev(rows.end()), rest);
    }
    // The size is tested after the bottom split, so a dialog of a single row already pinned at the
    // bottom is not pinned again at the top.
    if (rows.size() > 1 && split(rows.front(), false, pinned, rest)) {
        rows.front() = pinned;
        if (rest.field) rows.insert(std::next(rows.begin()), rest);
    }
    return rows;
}

// Boxes do not nest: a new one ends the one before it. With framed = 2 a box holds the next two
// fields and the third gets 0. Group boxes themselves, and ids not in the dialog, give 0 too.
int model::Framing_Group_Box(const Dialog_Template& dialog, int field) {
    int box = 0, left = 0;  // the open box and the fields it still frames (-1: up to the next box)
    for (const Field_Template& f : dialog.fields) {
        if (f.kind == Field_Kind::Group_Box) {
            box = f.id;
            left = f.framed > 0 ? f.framed : -1;
            if (f.id == field) return 0;
            continue;
        }
        // Taken before the count goes down, so the last field the box frames still belongs to it.
        const int holder = left != 0 ? box : 0;
        if (left > 0) --left;
        if (f.id == field) return holder;
    }
    return 0;
}

namespace {

// A dialog and, inside its tabs, the page dialogs not loaded yet; the dialog stays current.
void Load(int id, int parent, int tab, int page) {
    State& s = S();
    auto t = s.dialog_templates.find(id);
    if (t == s.dialog_templates.end()) return Set_Error(Err_No_Dialog);
    // Loading a dialog again starts from its template: the old one goes first, with its pages and
    // whatever was entered in them.
    if (s.dialogs.count(id)) WDialogUnload(id);
    auto d = std::make_unique<Dialog>();
    d->tmpl = t->second;
    d->parent = parent, d->tab = tab, d->page = page;
    d->title = t->second->title;
    for (const auto& ft : t->second->fields) {
        Field& f = d->fields[ft.id];
        f.tmpl = &ft;
        f.picture = ft.picture;
        if (!Caption_Is_Label(ft.kind)) f.text = ft.caption;
        if (ft.kind == Field_Kind::Tab && !ft.pages.empty()) f.value = 1;
        if (ft.kind == Field_Kind::Tab) f.page_states.assign(ft.pages.size(), Field_Enabled);
        if (ft.kind == Field_Kind::Gl_Picture) f.window = Open_Dialog_Gl(id, ft.width, ft.height);
    }
    Dialog& ref = *d;
    // Stored before the pages are loaded, so that a page listing this dialog again finds it loaded
    // and the recursion ends. The reference stays good because only the pointer's ownership moves.
    s.dialogs[id] = std::move(d);
    backend::Dialog_Loaded(ref);
    for (const auto& ft : t->second->fields)
        for (std::size_t p = 0; p < ft.pages.size(); ++p)
            if (ft.kind == Field_Kind::Tab && ft.pages[p] != id && !s.dialogs.count(ft.pages[p]) &&
                s.dialog_templates.count(ft.pages[p]))
                Load(ft.pages[p], id, ft.id, static_cast<int>(p) + 1);
    // Set last, because each nested Load makes its own page current.
    s.current_dialog = id;
}

// Returns a separate list, which WDialogUnload needs: it erases entries from the map while going
// through the pages.
std::vector<Dialog*> Pages_Of(int id) {
    std::vector<Dialog*> pages;
    for (auto& [page, d] : S().dialogs)
        if (d->parent == id) pages.push_back(d.get());
    return pages;
}

// Pages can hold tabs of their own, so the flag is passed down through all levels.
void Mark_Shown(Dialog& d, bool shown) {
    d.shown = shown;
    for (Dialog* p : Pages_Of(d.tmpl->id)) Mark_Shown(*p, shown);
}

// Follows the parents upwards from the dialog, which counts as within itself. The walk ends at a
// parent that is not loaded, such as the 0 given to top-level dialogs.
bool Is_Within(int dialog, int id) {
    for (auto it = S().dialogs.find(dialog); it != S().dialogs.end(); it = S().dialogs.find(it->second->parent))
        if (it->first == id) return true;
    return false;
}

// A modal show returns when the dialog's OK or Cancel is pressed or a window is closed; what
// came for other windows meanwhile waits, in order, for the program's own loop.
void Serve_Modal(Dialog& d) {
    State& s = S();
    // Copied now because d may no longer exist when the loop ends.
    const int id = d.tmpl->id;
    std::deque<std::pair<int, Message>> kept;
    for (;;) {
        while (s.queue.empty()) backend::Wait();
        // The message is copied out before it is removed from the queue. Messages from page
        // dialogs count as the dialog's own.
        const auto [kind, m] = s.queue.front();
        s.queue.pop_front();
        const bool own = Is_Within(m.win, id);
        if (own && kind == Push_Button && (m.value1 == Common_OK || m.value1 == Common_Cancel)) {
            s.exit = m.value1;
            break;
        }
        // A close request ends the show whichever window it is for; one for another window is also
        // kept, so that the program still gets to handle it.
        if (kind == Close_Request) {
            s.exit = Exit_Cancelled;
            if (!own) kept.emplace_back(kind, m);
            break;
        }
        // Other messages of the dialog itself are dropped here, so the program does not see them
        // after the show.
        if (!own) kept.emplace_back(kind, m);
    }
    // What was kept is older than what is still queued, so it goes in front.
    s.queue.insert(s.queue.begin(), kept.begin(), kept.end());
    // If the dialog has been unloaded meanwhile, d no longer refers to anything and must not be
    // touched.
    if (s.dialogs.count(id)) {
        Mark_Shown(d, false);
        backend::Dialog_Hidden(d);
    }
}

}  // namespace

void WDialogLoad(int id) { Load(id, 0, 0, 0); }

// Marks the dialog and its pages as shown before the back end is called. With Modal it returns
// only after the dialog has ended.
void WDialogShow(int x, int y, int focus, int mode) {
    (void)focus;
    if (Dialog* d = Current_Dialog()) {
        Mark_Shown(*d, true);
        S().dialogs_shown.push_back(d->tmpl->id);
        d->x = x;
        d->y = y;
        d->mode = mode;
        // Set beforehand, so the exit value reads as cancelled unless a later action, such as OK
        // in the modal loop, replaces it.
        S().exit = Exit_Cancelled;
        backend::Dialog_Shown(*d);
        if (mode == Modal) Serve_Modal(*d);
    }
}

void WDialogSelect(int id) {
    if (!S().dialogs.count(id)) return Set_Error(Err_No_Dialog);
    S().current_dialog = id;
}

void WDialogTitle(std::string_view title) {
    if (Dialog* d = Current_Dialog()) {
        d->title = title;
        backend::Dialog_Changed(*d);
    }
}

// Fields whose top lies at or below this height count as beyond the dialog; 0 lifts the limit.
void WDialogHeight(int height) {
    if (height < 0) return Set_Error(Err_Bad_Argument);
    if (Dialog* d = Current_Dialog()) {
        d->height = height;
        backend::Dialog_Changed(*d);
    }
}

void WDialogHide() {
    if (Dialog* d = Current_Dialog()) {
        Mark_Shown(*d, false);
        backend::Dialog_Hidden(*d);
    }
}

// An id of 0 means the current dialog. The pages are unloaded before the dialog that holds them,
// and if the dialog was current, no dialog is current afterwards.
void WDialogUnload(int id) {
    State& s = S();
    if (id == 0) id = s.current_dialog;
    auto it = s.dialogs.find(id);
    if (it == s.dialogs.end()) return Set_Error(Err_No_Dialog);
    for (Dialog* p : Pages_Of(id)) WDialogUnload(p->tmpl->id);
    // Looked up again because unloading the pages has erased entries from the same map.
    it = s.dialogs.find(id);
    // The pictures' widgets before the dialog's, which holds them.
    for (auto& [field, f] : it->second->fields)
        if (f.tmpl->kind == Field_Kind::Gl_Picture && f.window) Close_Child(f.window);
    backend::Dialog_Unloaded(*it->second);
    s.dialogs.erase(it);
    if (s.current_dialog == id) s.current_dialog = 0;
}

int Dialog_Current() { return S().current_dialog; }

int Dialog_Gl_Window(int field) {
    Field* f = Find_Field(field);
    if (!f) return 0;
    if (f->tmpl->kind != Field_Kind::Gl_Picture) {
        Set_Error(Err_No_Field);
        return 0;
    }
    return f->window;
}
bool Dialog_Is_Loaded(int id) { return S().dialogs.count(id) != 0; }

void WDialogPutString(int field, std::string_view text) {
    Put(field, [&](Field& f) { f.text = text; });
}

// A field that is not found leaves the text as the caller passed it, whereas the number getters
// set 0 first.
void WDialogGetString(int field, std::string& text) {
    if (Field* f = Get(field)) text = f->text;
}

void WDialogGetString(int field, std::string& text, int length) {
    WDialogGetString(field, text);
    Cut_To(text, length);
}

// Spinners, trackbars and progress bars hold a number, kept within their range: 15 in a range 0 to
// 10 is stored as 10. The other kinds hold it as text, and only there does the format matter.
void WDialogPutInteger(int field, int value, std::string_view format) {
    Put(field, [&](Field& f) {
        const auto k = f.tmpl->kind;
        if (k == Field_Kind::Spinner || k == Field_Kind::Trackbar || k == Field_Kind::Progress_Bar)
            f.value = std::clamp(value, f.low, f.high);
        else
            f.text = Integer_Text(value, format);
    });
}

void WDialogGetInteger(int field, int& value) {
    value = 0;
    if (Field* f = Get(field)) {
        const auto k = f->tmpl->kind;
        if (k == Field_Kind::Spinner || k == Field_Kind::Trackbar || k == Field_Kind::Progress_Bar)
            value = f->value;
        else
            value = Number_Of<int>(f->text);
    }
}

void WDialogPutReal(int field, double value, std::string_view format) {
    Put(field, [&](Field& f) {
        if (f.real) {
            value = std::clamp(value, f.real_low, f.real_high);
            // Enough decimals for both the value as written and the step: 2.5 with a step of 0.25
            // needs 2. Stepped rounds to this number.
            f.decimals = std::max(Decimals_Of(Real_Text(value, format)), Step_Decimals(f.small_step));
            f.number = value;
        }
        f.text = Real_Text(value, format);
    });
}

// A real spinner returns the stored number and not its text, so digits the format left out are not
// lost.
void WDialogGetReal(int field, double& value) {
    value = 0;
    if (Field* f = Get(field)) value = f->real ? f->number : Number_Of<double>(f->text);
}

void WDialogGetReal(int field, float& value) {
    value = 0;
    if (Field* f = Get(field)) value = f->real ? static_cast<float>(f->number) : Number_Of<float>(f->text);
}

void WDialogPutCheckBox(int field, bool on) {
    Put(field, [&](Field& f) { f.on = on; });
}

void WDialogGetCheckBox(int field, bool& on) {
    on = false;
    if (Field* f = Get(field)) on = f->on;
}

// Switches the whole group of the button, and tells the back end only about those whose state
// changes.
void WDialogPutRadioButton(int field) {
    Dialog* d = nullptr;
    Field* f = Field_Of(field, d);
    if (!f) return;
    for (auto& [id, other] : d->fields)
        if (other.tmpl->kind == Field_Kind::Radio_Button && other.tmpl->group == f->tmpl->group && other.on != (id == field)) {
            other.on = id == field;
            backend::Field_Put(*d, id);
        }
}

// Any button of the group can be named; the answer is the id of the one that is on, or 0 when none
// is.
void WDialogGetRadioButton(int field, int& selected) {
    selected = 0;
    Dialog* d = nullptr;
    Field* f = Field_Of(field, d);
    if (!f) return;
    for (auto& [id, other] : d->fields)
        if (other.tmpl->kind == Field_Kind::Radio_Button && other.tmpl->group == f->tmpl->group) {
            backend::Field_Get(*d, id);
            if (other.on) selected = id;
        }
}

void WDialogPutMenu(int field, std::span<const std::string> options, int selected) {
    Put(field, [&](Field& f) {
        f.options.assign(options.begin(), options.end());
        // Entries count from 1 and 0 selects none; a number past the list is brought to the last
        // entry.
        f.value = std::clamp(selected, 0, static_cast<int>(options.size()));
    });
}

void WDialogPutOption(int field, int selected) {
    Put(field, [&](Field& f) { f.value = std::clamp(selected, 0, static_cast<int>(f.options.size())); });
}

void WDialogGetMenu(int field, int& selected) {
    selected = 0;
    if (Field* f = Get(field)) selected = f->value;
}

void WDialogFieldState(int field, int state) {
    Put(field, [&](Field& f) { f.state = state; });
}

int Field_State(int field) {
    Dialog* d = nullptr;
    Field* f = Field_Of(field, d);
    return f ? f->state : 0;
}

// A grid keeps its rows, columns, headings and row labels; only the cells' contents go. Choice
// cells end on no entry, unlike those of a new row, which start on the first.
void WDialogClearField(int field) {
    Put(field, [](Field& f) {
        f.text.clear();
        f.on = false;
        f.value = 0;
        f.options.clear();
        f.tree.clear();
        f.tree_children.clear();
        for (auto& row : f.cells)
            for (auto& c : row) c.text.clear(), c.on = false, c.option = 0;
    });
}

void WDialogRangeInteger(int field, int low, int high) {
    Put(field, [&](Field& f) {
        f.low = low;
        // A high limit below the low one is raised to it, since std::clamp needs the limits in
        // order.
        f.high = std::max(low, high);
        f.value = std::clamp(f.value, f.low, f.high);
    });
}

void WDialogRangeReal(int field, double low, double high) {
    Put(field, [&](Field& f) {
        if (f.tmpl->kind == Field_Kind::Real) {
            // An entry field only records its limits for Refused; text already in it is not
            // changed.
            f.limited = true;
            f.real_low = low;
            f.real_high = std::max(low, high);
            return;
        }
        if (f.tmpl->kind != Field_Kind::Spinner) return Set_Error(Err_Bad_Argument);
        // From here on the spinner works with number and the real limits instead of value and the
        // integer ones.
        f.real = true;
        f.real_low = low;
        f.real_high = std::max(low, high);
        f.number = std::clamp(f.number, f.real_low, f.real_high);
        f.decimals = std::max(f.decimals, Step_Decimals(f.small_step));
    });
}

// The test is written as a negation so that it refuses NaN as well as zero and negative steps.
void WDialogSpinnerStep(int field, double small_step, double large_step) {
    Put(field, [&](Field& f) {
        if (f.tmpl->kind != Field_Kind::Spinner || !(small_step > 0) || !(large_step > 0)) return Set_Error(Err_Bad_Argument);
        // An integer spinner rounds its steps to whole numbers of at least 1, so 0.4 becomes 1.
        // For a real spinner WDialogRangeReal therefore has to come first, or a fractional step is
        // lost.
        f.small_step = f.real ? small_step : std::max(1.0, std::round(small_step));
        f.large_step = f.real ? large_step : std::max(1.0, std::round(large_step));
        if (f.real) f.decimals = std::max(f.decimals, Step_Decimals(f.small_step));
    });
}

void WDialogRangeTrackbar(int field, int low, int high) { WDialogRangeInteger(field, low, high); }

void WDialogTrackbarSteps(int field, int line, int page) {
    Put(field, [&](Field& f) {
        if (f.tmpl->kind != Field_Kind::Trackbar || line < 1 || page < 1) return Set_Error(Err_Bad_Argument);
        f.small_step = line;
        f.large_step = page;
    });
}

void WDialogTrackbarTicks(int field, int interval) {
    Put(field, [&](Field& f) {
        if (f.tmpl->kind != Field_Kind::Trackbar || interval < 0) return Set_Error(Err_Bad_Argument);
        f.tick_interval = interval;
    });
}
void WDialogRangeProgressBar(int field, int low, int high) { WDialogRangeInteger(field, low, high); }
void WDialogPutTrackbar(int field, int value) { WDialogPutInteger(field, value); }
void WDialogGetTrackbar(int field, int& value) { WDialogGetInteger(field, value); }
void WDialogPutProgressBar(int field, int value) { WDialogPutInteger(field, value); }

// Drops any built-in picture, so that the file name alone says what the field shows.
void WDialogPutImage(int field, std::string_view file) {
    Put(field, [&](Field& f) {
        f.text = file;
        f.picture = {};
    });
}

void WDialogPutImage(int field, std::span<const char* const> picture) {
    Put(field, [&](Field& f) {
        int width = 0, height = 0;
        const Field_Kind k = f.tmpl->kind;
        if ((k != Field_Kind::Image && k != Field_Kind::Push_Button && k != Field_Kind::Radio_Button) ||
            !Picture_Size(picture, width, height))
            return Set_Error(Err_Bad_Argument);
        // In an image field the text is a file name, which the picture replaces. A button's text
        // is its caption and stays.
        if (k == Field_Kind::Image) f.text.clear();
        f.picture = picture;
    });
}

void WDialogColour(int field, int foreground, int background) {
    Put(field, [&](Field& f) {
        f.foreground = foreground;
        f.background = background;
    });
}

// The page is given by its dialog id, but the field stores its 1-based place among the tab's
// pages; WDialogGetTab turns it back.
void WDialogSetTab(int field, int page) {
    Put(field, [&](Field& f) {
        const auto& p = f.tmpl->pages;
        if (auto it = std::find(p.begin(), p.end(), page); it != p.end()) f.value = static_cast<int>(it - p.begin()) + 1;
        else Set_Error(Err_Bad_Argument);
    });
}

namespace {
// The 1-based place of a page dialog in a tab, 0 when the tab has no such page.
int Page_Place(const Field& f, int page) {
    const auto& p = f.tmpl->pages;
    const auto it = std::find(p.begin(), p.end(), page);
    return f.tmpl->kind == Field_Kind::Tab && it != p.end() ? static_cast<int>(it - p.begin()) + 1 : 0;
}
}  // namespace

void WDialogTabState(int field, int page, int state) {
    Put(field, [&](Field& f) {
        const int k = Page_Place(f, page);
        if (k == 0 || (state != Field_Enabled && state != Field_Disabled)) return Set_Error(Err_Bad_Argument);
        f.page_states[static_cast<std::size_t>(k) - 1] = state;
    });
}

// Gives 0 for a field that is not found, is not a tab or has no such page.
int Tab_State(int field, int page) {
    Dialog* d = nullptr;
    Field* f = Field_Of(field, d);
    const int k = f ? Page_Place(*f, page) : 0;
    return k ? f->page_states[static_cast<std::size_t>(k) - 1] : 0;
}

void WDialogGetTab(int field, int& page) {
    page = 0;
    if (Field* f = Get(field))
        if (f->value >= 1 && f->value <= static_cast<int>(f->tmpl->pages.size())) page = f->tmpl->pages[f->value - 1];
}

int IRealToString(double value, std::string& text, std::string_view format) {
    text = Real_Text(value, format);
    // Fortran formats fill a field with asterisks when the number does not fit, so one in the text
    // means that the width was too small.
    return text.find('*') == std::string::npos ? Err_None : Err_Bad_Number;
}

namespace {
// Clears the sticky error to see whether this conversion fails, and puts the earlier one back if
// it succeeds. After a failure the new error stays set and the value is 0.
template <class T>
int String_To(std::string_view text, T& value) {
    const int before = S().error;
    S().error = Err_None;
    value = Number_Of<T>(std::string(text));
    const int result = S().error;
    if (result == Err_None) S().error = before;
    return result;
}
}  // namespace

int IStringToInteger(std::string_view text, int& value) { return String_To(text, value); }
int IStringToReal(std::string_view text, double& value) { return String_To(text, value); }
int IStringToReal(std::string_view text, float& value) { return String_To(text, value); }

namespace {
// A new row's cells: blank, a choice cell on its column's first entry.
std::vector<Cell> New_Row(const Field& f) {
    std::vector<Cell> row(static_cast<std::size_t>(Column_Count(f)));
    for (std::size_t c = 0; c < row.size() && c < f.column_options.size(); ++c)
        if (!f.column_options[c].empty()) row[c].option = 1;
    return row;
}
}  // namespace

void WGridRows(int field, int rows) {
    Put(field, [&](Field& f) {
        if (f.tmpl->kind != Field_Kind::Grid || rows < 0) return Set_Error(Err_Bad_Argument);
        f.rows = rows;
        // Rows that remain keep their cells; only added ones are filled with the new row.
        f.cells.resize(rows, New_Row(f));
        f.row_labels.resize(rows);
    });
}

// Replaces the grid's columns by at most as many as the template has. A column keeps its cells and
// options only if the same position had the same kind before.
void WGridColumns(int field, std::span<const Column_Template> columns) {
    Put(field, [&](Field& f) {
        if (f.tmpl->kind != Field_Kind::Grid || columns.size() > f.tmpl->columns.size()) return Set_Error(Err_Bad_Argument);
        const int before = Column_Count(f);
        std::vector<Column_Kind> old_kinds;
        // Read before the lists are cleared, because afterwards Kind_Of_Column would answer from
        // the template.
        for (int c = 1; c <= before; ++c) old_kinds.push_back(Kind_Of_Column(f, c));
        f.column_kinds.clear();
        f.headings.clear();
        for (const Column_Template& c : columns) {
            f.column_kinds.push_back(c.kind);
            f.headings.emplace_back(c.heading);
        }
        const auto kept = [&](std::size_t c) { return c < old_kinds.size() && old_kinds[c] == f.column_kinds[c]; };
        f.column_options.resize(std::min(f.column_options.size(), columns.size()));
        for (std::size_t c = 0; c < f.column_options.size(); ++c)
            if (!kept(c)) f.column_options[c].clear();
        for (auto& row : f.cells) {
            row.resize(columns.size());
            for (std::size_t c = 0; c < columns.size(); ++c)
                if (!kept(c)) row[c] = Cell{};
        }
    });
}

// Takes the first columns of the template, so headings changed by the program return to the
// template's.
void WGridColumns(int field, int count) {
    Dialog* d = nullptr;
    Field* f = Field_Of(field, d);
    if (!f) return;
    if (f->tmpl->kind != Field_Kind::Grid || count < 0 || count > static_cast<int>(f->tmpl->columns.size()))
        return Set_Error(Err_Bad_Argument);
    WGridColumns(field, f->tmpl->columns.first(static_cast<std::size_t>(count)));
}

int Grid_Columns(int field) {
    Dialog* d = nullptr;
    Field* f = Field_Of(field, d);
    return f && f->tmpl->kind == Field_Kind::Grid ? Column_Count(*f) : 0;
}

void WGridColumnOptions(int field, int column, std::span<const std::string> options) {
    Put(field, [&](Field& f) {
        if (f.tmpl->kind != Field_Kind::Grid || column < 1 || column > Column_Count(f) ||
            Kind_Of_Column(f, column) != Column_Kind::Choice)
            return Set_Error(Err_Bad_Argument);
        const auto c = static_cast<std::size_t>(column) - 1;
        if (f.column_options.size() <= c) f.column_options.resize(c + 1);
        f.column_options[c].assign(options.begin(), options.end());
        // The old choices may not exist in the new list, so all rows go to its first entry, or to
        // none when it is empty.
        for (auto& row : f.cells) row[c].option = options.empty() ? 0 : 1;
    });
}

// Checks the option against the column's own entries before anything changes; a refused one does
// not reach the back end. Option 0 leaves the cell without a choice.
void WGridPutCellOption(int field, int column, int row, int option) {
    Dialog* d = nullptr;
    Field* f = Field_Of(field, d);
    if (!f) return;
    Cell* c = Cell_Of(*f, column, row);
    if (!c) return;
    const auto k = static_cast<std::size_t>(column) - 1;
    const int entries = k < f->column_options.size() ? static_cast<int>(f->column_options[k].size()) : 0;
    if (Kind_Of_Column(*f, column) != Column_Kind::Choice || option < 0 || option > entries) return Set_Error(Err_Bad_Argument);
    c->option = option;
    backend::Cell_Put(*d, field, column, row);
}

void WGridGetCellOption(int field, int column, int row, int& option) {
    option = 0;
    if (Cell* c = Get_Cell(field, column, row)) option = c->option;
}

int Grid_Rows(int field) {
    Dialog* d = nullptr;
    Field* f = Field_Of(field, d);
    return f ? f->rows : 0;
}

void WGridHeading(int field, int column, std::string_view heading) {
    Put(field, [&](Field& f) {
        const int columns = f.tmpl->kind == Field_Kind::Grid ? Column_Count(f) : 0;
        if (column < 1 || column > columns) return Set_Error(Err_Bad_Argument);
        // As soon as headings is filled it overrides the template, so the template's texts are
        // copied first to keep those of the other columns.
        if (f.headings.empty())
            for (const auto& c : f.tmpl->columns) f.headings.emplace_back(c.heading);
        f.headings[static_cast<std::size_t>(column) - 1] = heading;
    });
}

void WGridLabelRow(int field, int row, std::string_view label) {
    Put(field, [&](Field& f) {
        if (row < 1 || row > f.rows) return Set_Error(Err_Bad_Argument);
        f.row_labels[row - 1] = label;
    });
}

void WGridPutCellString(int field, int column, int row, std::string_view text) {
    Put_Cell(field, column, row, [&](Cell& c) { c.text = text; });
}

// A choice cell answers with the text of its chosen entry, because its own text does not follow
// the choice.
void WGridGetCellString(int field, int column, int row, std::string& text) {
    if (Cell* c = Get_Cell(field, column, row)) {
        Dialog* d = Current_Dialog();
        const Field& f = d->fields[field];
        text = Kind_Of_Column(f, column) == Column_Kind::Choice ? Option_Text(f, column, *c) : c->text;
    }
}

void WGridGetCellString(int field, int column, int row, std::string& text, int length) {
    WGridGetCellString(field, column, row, text);
    Cut_To(text, length);
}

void WGridPutCellInteger(int field, int column, int row, int value, std::string_view format) {
    Put_Cell(field, column, row, [&](Cell& c) { c.text = Integer_Text(value, format); });
}

void WGridGetCellInteger(int field, int column, int row, int& value) {
    value = 0;
    if (Cell* c = Get_Cell(field, column, row)) value = Number_Of<int>(c->text);
}

void WGridPutCellReal(int field, int column, int row, double value, std::string_view format) {
    Put_Cell(field, column, row, [&](Cell& c) { c.text = Real_Text(value, format); });
}

void WGridGetCellReal(int field, int column, int row, double& value) {
    value = 0;
    if (Cell* c = Get_Cell(field, column, row)) value = Number_Of<double>(c->text);
}

void WGridGetCellReal(int field, int column, int row, float& value) {
    value = 0;
    if (Cell* c = Get_Cell(field, column, row)) value = Number_Of<float>(c->text);
}

void WGridPutCellCheckBox(int field, int column, int row, bool on) {
    Put_Cell(field, column, row, [&](Cell& c) { c.on = on; });
}

void WGridGetCellCheckBox(int field, int column, int row, bool& on) {
    on = false;
    if (Cell* c = Get_Cell(field, column, row)) on = c->on;
}

void WGridStateCell(int field, int column, int row, int state) {
    Put_Cell(field, column, row, [&](Cell& c) { c.state = state; });
}

int WInfoGridCell(int field, int column, int row) {
    Dialog* d = nullptr;
    Field* f = Field_Of(field, d);
    Cell* c = f ? Cell_Of(*f, column, row) : nullptr;
    return c ? c->state : 0;
}

void WGridColourCell(int field, int column, int row, int foreground, int background) {
    Put_Cell(field, column, row, [&](Cell& c) {
        c.foreground = foreground;
        c.background = background;
    });
}

// Both colours stay at -1 when there is no such cell.
void Grid_Cell_Colour(int field, int column, int row, int& foreground, int& background) {
    foreground = background = -1;
    Dialog* d = nullptr;
    Field* f = Field_Of(field, d);
    if (Cell* c = f ? Cell_Of(*f, column, row) : nullptr) foreground = c->foreground, background = c->background;
}

// Empties the content only; the cell's state and colours remain.
void WGridClearCell(int field, int column, int row) {
    Put_Cell(field, column, row, [](Cell& c) {
        c.text.clear();
        c.on = false;
        c.option = 0;
    });
}

namespace {
// A new tree item under parent, at place in its children (-1: the last).
int Insert_Item(Field& f, int parent, std::string_view label, long place) {
    f.tree.push_back({parent, std::string(label)});
    const int item = static_cast<int>(f.tree.size());
    // Items are numbered from 1 in the order they are created, and entry 0 lists the top-level
    // ones, hence one entry more than items. The resize has to come before the reference to the
    // siblings is taken, since it can move the lists.
    f.tree_children.resize(f.tree.size() + 1);
    auto& siblings = f.tree_children[static_cast<std::size_t>(parent)];
    siblings.insert(place < 0 ? siblings.end() : siblings.begin() + place, item);
    return item;
}

bool Is_Item(const Field& f, int item) { return item >= 1 && item <= static_cast<int>(f.tree.size()); }
}  // namespace

// Parent 0 makes a top-level item. The result is the new item's number, or 0 when nothing was
// inserted.
int WDialogInsertTreeViewItem(int field, int parent, std::string_view label) {
    int item = 0;
    Put(field, [&](Field& f) {
        if (f.tmpl->kind != Field_Kind::Tree || parent < 0 || parent > static_cast<int>(f.tree.size()))
            return Set_Error(Err_Bad_Argument);
        item = Insert_Item(f, parent, label, -1);
    });
    return item;
}

int WDialogInsertTreeViewItemAfter(int field, int after, std::string_view label) {
    int item = 0;
    Put(field, [&](Field& f) {
        if (f.tmpl->kind != Field_Kind::Tree || !Is_Item(f, after)) return Set_Error(Err_Bad_Argument);
        const int parent = f.tree[static_cast<std::size_t>(after) - 1].parent;
        const auto& siblings = f.tree_children[static_cast<std::size_t>(parent)];
        // The position just behind the given item: among 2, 5, 7, inserting after 5 gives place 2,
        // in front of 7.
        const long place = std::find(siblings.begin(), siblings.end(), after) - siblings.begin() + 1;
        item = Insert_Item(f, parent, label, place);
    });
    return item;
}

void WDialogPutTreeViewLabel(int field, int item, std::string_view label) {
    Put(field, [&](Field& f) {
        if (f.tmpl->kind != Field_Kind::Tree || !Is_Item(f, item)) return Set_Error(Err_Bad_Argument);
        f.tree[static_cast<std::size_t>(item) - 1].label = label;
    });
}

void WDialogExpandTreeViewItem(int field, int item, bool expanded) {
    Put(field, [&](Field& f) {
        if (f.tmpl->kind != Field_Kind::Tree || !Is_Item(f, item)) return Set_Error(Err_Bad_Argument);
        f.tree[static_cast<std::size_t>(item) - 1].expanded = expanded;
    });
}

// Goes through Get, as the user may have opened or closed the item since it was last set.
bool Tree_Expanded(int field, int item) {
    Field* f = Get(field);
    if (!f) return false;
    if (f->tmpl->kind != Field_Kind::Tree || !Is_Item(*f, item)) {
        Set_Error(Err_Bad_Argument);
        return false;
    }
    return f->tree[static_cast<std::size_t>(item) - 1].expanded;
}

void WDialogGetTreeView(int field, int& item) {
    item = 0;
    if (Field* f = Get(field)) item = f->value;
}

void WDialogPutTreeView(int field, int item) {
    // 0 stands for no item; a larger number than the tree has is brought to the last item.
    Put(field, [&](Field& f) { f.value = std::clamp(item, 0, static_cast<int>(f.tree.size())); });
}

std::string Tree_Label(int field, int item) {
    Dialog* d = nullptr;
    Field* f = Field_Of(field, d);
    if (!f || item < 1 || item > static_cast<int>(f->tree.size())) return {};
    return f->tree[item - 1].label;
}

// The box is recorded before it is shown, and the button that ended it is left in the shared exit
// value.
void WMessageBox(int buttons, int icon, int default_button, std::string_view text, std::string_view title) {
    const std::string shown(halvane::text::Trimmed(text)), heading(halvane::text::Trimmed(title));
    Record("box " + shown);
    S().boxes.push_back({buttons, icon, default_button, shown, heading});
    S().exit = backend::Box(buttons, icon, default_button, shown, heading).exit;
}

namespace {

// The back ends answer with full paths separated by NULs; the callers want one path, or the
// directory and the bare names.
std::string Selection_Text(const std::string& paths, bool several) {
    std::vector<std::string> list;
    // Splits at the NULs and skips empty pieces, so a trailing NUL adds no path.
    for (std::size_t at = 0; at <= paths.size();) {
        const std::size_t end = std::min(paths.find('\0', at), paths.size());
        if (end > at) list.push_back(paths.substr(at, end - at));
        at = end + 1;
    }
    if (list.empty()) return {};
    if (!several || list.size() == 1) return list.front();
    // The directory comes from the first path alone, so the paths are taken to share it: /d/a and
    // /d/b become /d, a and b, separated by NULs.
    std::string text = std::filesystem::path(list.front()).parent_path().string();
    for (const std::string& p : list) text += '\0' + std::filesystem::path(p).filename().string();
    return text;
}

}  // namespace

void WSelectFile(std::string_view filter, int flags, std::string& name, std::string_view title) {
    Record("select file " + std::string(title));
    const Answer a = backend::Select_File(std::string(filter), flags, name, std::string(title));
    S().exit = a.exit;
    // The caller's name changes only when the selection was confirmed. A save dialog gives one
    // path even if several files were asked for.
    if (a.exit == Common_OK) name = Selection_Text(a.text, (flags & Multi_File) && !(flags & Save_Dialog));
}

void WSelectFile(std::string_view filter, int flags, std::string& name, std::string_view title, int length) {
    WSelectFile(filter, flags, name, title);
    // A list of several files keeps whole names only: a name cut short would be another file.
    if (length > 0 && name.size() > static_cast<std::size_t>(length)) {
        // The search includes position length itself: a NUL there means that the name before it
        // just fits. Without any NUL the single name is left to Cut_To.
        const std::size_t last = name.rfind('\0', static_cast<std::size_t>(length));
        if (last != std::string::npos) name.resize(last);
    }
    Cut_To(name, length);
}

void WSelectDir(int flags, std::string& directory, std::string_view title, int length) {
    WSelectDir(flags, directory, title);
    Cut_To(directory, length);
}

void WSelectDir(int flags, std::string& directory, std::string_view title) {
    (void)flags;
    Record("select directory " + std::string(title));
    const Answer a = backend::Select_Dir(directory, std::string(title));
    S().exit = a.exit;
    if (a.exit == Common_OK) directory = a.text;
}

void WSelectColour(int& rgb) {
    Record("select colour");
    const Answer a = backend::Select_Colour(rgb);
    S().exit = a.exit;
    if (a.exit == Common_OK) {
        int r = 0, g = 0, b = 0;
        // The answer holds three numbers, packed with red in the high byte: 255, 128, 0 becomes
        // 0xFF8000. If they cannot be read, the caller's colour stays.
        if (io::Read_List_Internal(a.text, {r, g, b}) == 0) rgb = (r << 16) | (g << 8) | b;
    }
}

}  // namespace kit
