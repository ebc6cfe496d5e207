// Test helper for the window programs' walks: every menu item, tool-bar button and push button of
// a form is either greyed or, when chosen the way the user chooses it, acts: a box (other than the
// apology for a command still to come), a selector, a dialog shown or hidden, a window opened,
// closed or retitled, an item's or a field's state changed, a picture that differs from the one
// shown before, a program or help started, a file written in the working folder, or a change in
// the program's own state as the caller sums it up. An apology or a repaint of the same picture
// is no action: where the item should act, the walk lists it as a finding. A walk with a table of
// outcomes holds each item to the kind of outcome its table names (a dialog of that id, a program
// started with those arguments, a file written, ...): an outcome of another kind fails the item,
// and so does a start tried and failed, where the row names no box.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/gl.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"

namespace bremtok_test {

// The box of a command whose work is still to come.
inline constexpr std::string_view Apology = "Sorry! This option is under construction!";

// What one act did, by kind: the boxes, dialogs, selectors, starts, help pages and files, whether
// anything the user sees or the program holds changed, and whether the program's loop ended.
struct Walk_Seen {
    std::vector<std::string> boxes;
    std::vector<int> dialogs;
    std::vector<std::string> selectors;  // "file <title>", "directory <title>", "colour"
    std::vector<std::vector<std::string>> starts;
    std::vector<std::string> help;
    std::vector<std::string> written;  // the files written, added or removed in the folder
    bool changed = false;
    bool ended = false;
};

struct Menu_Walk_Item {
    int command = 0;  // a push button's field for a form's walk
    std::string text;
    bool greyed = false;
    bool acted = false;
    std::string instead;  // what it did when it did not act: the apology box, a repaint alone, nothing
    Walk_Seen seen;
};

// The files of a folder with their sizes and times: what a handler wrote shows as a change.
inline std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> Folder_State(
    const std::filesystem::path& folder)
{
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> state;
    // Other tests may add and remove files under the folder meanwhile: the walk's steps never
    // throw, and an entry that vanished under them is left out.
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code entry;
        if (!it->is_regular_file(entry)) continue;
        const std::uintmax_t size = it->file_size(entry);
        const auto time = it->last_write_time(entry);
        if (!entry) state[it->path().string()] = {size, time};
    }
    return state;
}

// What the user sees of the kit's windows, dialogs and menus, as text: two looks differ when a
// handler showed, hid, opened, closed, retitled or changed any of them.
inline std::string Kit_Look()
{
    const kit::model::State& s = kit::model::S();
    std::string look = "client " + std::to_string(s.client_dialog) + "\n";
    for (const auto& [id, w] : s.windows) {
        look += "window " + std::to_string(id) + " " + w.title + " " + std::to_string(w.width) + "x" +
                std::to_string(w.height) + " menu " + std::to_string(w.menu) + " bars " + std::to_string(w.toolbars.size()) +
                " file " + w.file + " lines " + std::to_string(w.text_lines.size()) + " " + w.edit_text + "\n";
        for (const std::string& part : w.status) look += " status " + part + "\n";
    }
    for (const auto& [id, d] : s.dialogs) {
        look += "dialog " + std::to_string(id) + (d->shown ? " shown " : " hidden ") + d->title + "\n";
        if (!d->shown) continue;
        for (const auto& [fid, f] : d->fields) {
            look += " " + std::to_string(fid) + ":" + f.text + "|" + std::to_string(f.value) + "|" + std::to_string(f.on) + "|" +
                    std::to_string(f.state) + "|" + std::to_string(f.number) + "|" + std::to_string(f.options.size());
            for (const auto& row : f.cells)
                for (const kit::model::Cell& c : row) look += "," + c.text + std::to_string(c.on) + std::to_string(c.option);
            look += "\n";
        }
    }
    for (const auto& [command, item] : s.menu_items)
        look += "item " + std::to_string(command) + " " + item.text + (item.enabled ? " on" : " off") +
                (item.checked ? " checked\n" : "\n");
    look += "hardcopy " + std::to_string(s.hardcopy_open) + " " + std::to_string(s.hardcopy.ops.size()) + "\n";
    return look;
}

// The last GL frame as the headless back end recorded it, each list it calls written out in its
// place, without its number, which a list compiled again may change (its "select" lines left
// out: a context made current draws nothing).
inline std::string Gl_Look()
{
    std::string look;
    std::function<void(const std::vector<std::string>&, int)> add = [&](const std::vector<std::string>& lines, int depth) {
        for (const std::string& line : lines) {
            if (line.rfind("select ", 0) == 0) continue;
            const bool call = line.rfind("call list ", 0) == 0;
            look += (call ? std::string("call list") : line) + "\n";
            if (depth < 8 && call) add(kit::gl::Recorded_List(std::stoi(line.substr(10))), depth + 1);
        }
    };
    add(kit::gl::Recorded(), 0);
    return look;
}

namespace walk_detail {

// A mark at the end of each window's display list: a drawing adds to the list or clears it.
inline std::map<int, std::size_t> Mark_Surfaces()
{
    std::map<int, std::size_t> marks;
    for (auto& [id, surface] : kit::model::S().window_surfaces) {
        kit::model::Draw_Op mark{};
        mark.kind = kit::model::Draw_Op::Kind::Text;
        mark.text = "\x01walk";
        surface.ops.push_back(mark);
        marks[id] = surface.ops.size();
    }
    return marks;
}

// True when a window was drawn in since its mark; the marks are taken away.
inline bool Drawn_Since(const std::map<int, std::size_t>& marks)
{
    bool drawn = false;
    for (auto& [id, surface] : kit::model::S().window_surfaces) {
        const auto it = marks.find(id);
        if (it == marks.end()) {
            drawn = drawn || !surface.ops.empty();
            continue;
        }
        const bool kept = surface.ops.size() >= it->second && surface.ops[it->second - 1].text == "\x01walk";
        if (!kept || surface.ops.size() != it->second) drawn = true;
        if (kept) surface.ops.erase(surface.ops.begin() + static_cast<std::ptrdiff_t>(it->second - 1));
    }
    return drawn;
}

// The exit state's mark: every box, selector and dialog shown sets the exit state, also one
// loaded, shown and unloaded again within the act.
constexpr int Unasked = -32123;

// What act() did: acted, or else what it did instead (the apology box, a repaint alone, nothing).
struct Seen {
    bool acted = false;
    std::string instead;
    Walk_Seen seen;
};

// Set by a walk's choose() when the command ends the program's loop, as its start does then.
inline bool& Loop_Ended()
{
    static bool ended = false;
    return ended;
}

inline Seen Watch(const std::function<void()>& act, const std::filesystem::path& folder,
                  const std::function<std::string()>& program_state)
{
    kit::model::State& s = kit::model::S();
    const std::size_t calls = s.calls.size(), boxes = s.boxes.size(), starts = s.started.size(),
                      dialogs = s.dialogs_shown.size();
    const std::string gl = Gl_Look();
    const auto files = Folder_State(folder);
    const std::string look = Kit_Look(), state = program_state ? program_state() : std::string();
    const auto surfaces = s.window_surfaces;
    const auto bitmaps = s.bitmaps;
    const auto marks = Mark_Surfaces();
    const int exit_before = s.exit;
    s.exit = Unasked;
    Loop_Ended() = false;
    act();
    const bool asked = s.exit != Unasked;
    if (!asked) s.exit = exit_before;
    const bool drawn = Drawn_Since(marks);
    Walk_Seen seen;
    seen.ended = Loop_Ended();
    bool apology = false, boxed = false, called = false, repainted = false;
    for (std::size_t b = std::min(boxes, s.boxes.size()); b < s.boxes.size(); ++b) {
        (s.boxes[b].text == Apology ? apology : boxed) = true;
        seen.boxes.push_back(s.boxes[b].text);
    }
    for (std::size_t c = std::min(calls, s.calls.size()); c < s.calls.size(); ++c) {
        const std::string& call = s.calls[c];
        if (call.rfind("repaint ", 0) == 0) repainted = true;
        else if (call.rfind("box ", 0) != 0) called = true;
        if (call.rfind("select ", 0) == 0) seen.selectors.push_back(call.substr(7));
        else if (call.rfind("help ", 0) == 0) seen.help.push_back(call.substr(5));
        else if (call.rfind("repaint ", 0) != 0 && call.rfind("box ", 0) != 0 && call.rfind("command ", 0) != 0)
            seen.changed = true;  // an editor window, a picture saved, a hard copy
    }
    for (std::size_t p = std::min(starts, s.started.size()); p < s.started.size(); ++p) seen.starts.push_back(s.started[p]);
    for (std::size_t d = std::min(dialogs, s.dialogs_shown.size()); d < s.dialogs_shown.size(); ++d)
        seen.dialogs.push_back(s.dialogs_shown[d]);
    const auto files_after = Folder_State(folder);
    for (const auto& [file, stamp] : files_after)
        if (const auto it = files.find(file); it == files.end() || it->second != stamp) seen.written.push_back(file);
    for (const auto& [file, stamp] : files)
        if (!files_after.count(file)) seen.written.push_back(file);
    seen.changed = seen.changed || s.window_surfaces != surfaces || s.bitmaps != bitmaps || Gl_Look() != gl ||
                   Kit_Look() != look || (program_state && program_state() != state);
    // The exit state a box set is the box's: only without one does it show a dialog or selector.
    const bool acted = boxed || called || (asked && !apology) || seen.changed || !seen.written.empty();
    if (acted) return {true, {}, std::move(seen)};
    return {false, apology ? "the apology box" : drawn || repainted ? "a repaint of the same picture" : "nothing",
            std::move(seen)};
}

}  // namespace walk_detail

// act() watched for the walk's item w.
inline void Watch_Into(Menu_Walk_Item& w, const std::function<void()>& act, const std::filesystem::path& folder,
                       const std::function<std::string()>& program_state)
{
    walk_detail::Seen seen = walk_detail::Watch(act, folder, program_state);
    w.acted = seen.acted;
    w.instead = std::move(seen.instead);
    w.seen = std::move(seen.seen);
}

// Walks the items of one menu: before each, prepare() puts the program back in the state the walk
// starts from (a file loaded, say); choose(command) gives the command the user's way (a queued
// Menu_Select served by the program's own loop or dispatcher). An item counts as greyed when the
// menu shows it (or a pop-up above it) disabled after prepare(); it is never chosen then.
// program_state, when given, sums up what the program holds that no kit call shows.
inline std::vector<Menu_Walk_Item> Walk_Menu(std::span<const kit::Menu_Item_Template> items,
                                             const std::function<void()>& prepare,
                                             const std::function<void(int)>& choose,
                                             const std::filesystem::path& folder = std::filesystem::current_path(),
                                             const std::function<std::string()>& program_state = {})
{
    std::vector<Menu_Walk_Item> walked;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const kit::Menu_Item_Template& item = items[i];
        if (item.command <= 0) continue;  // pop-ups and separators
        prepare();
        Menu_Walk_Item w{item.command, std::string(item.text), false, false, {}, {}};
        // A greyed pop-up greys every item under it.
        w.greyed = kit::WMenuGetState(item.command, kit::Item_Enabled) == 0;
        int depth = item.depth;
        for (std::size_t j = i; j-- > 0 && depth > 0;)
            if (items[j].depth < depth) {
                depth = items[j].depth;
                if (items[j].popup != 0 && kit::WMenuGetState(items[j].popup, kit::Item_Enabled) == 0) w.greyed = true;
            }
        if (!w.greyed) Watch_Into(w, [&] { choose(item.command); }, folder, program_state);
        walked.push_back(w);
    }
    return walked;
}

// The same over a tool bar's buttons: a button is greyed with its command.
inline std::vector<Menu_Walk_Item> Walk_Tool_Bar(std::span<const kit::Tool_Item_Template> buttons,
                                                 const std::function<void()>& prepare,
                                                 const std::function<void(int)>& choose,
                                                 const std::filesystem::path& folder = std::filesystem::current_path(),
                                                 const std::function<std::string()>& program_state = {})
{
    std::vector<Menu_Walk_Item> walked;
    for (const kit::Tool_Item_Template& button : buttons) {
        if (button.command <= 0) continue;
        prepare();
        Menu_Walk_Item w{button.command, "button " + std::string(button.tip), false, false, {}, {}};
        w.greyed = kit::WMenuGetState(button.command, kit::Item_Enabled) == 0;
        if (!w.greyed) Watch_Into(w, [&] { choose(button.command); }, folder, program_state);
        walked.push_back(w);
    }
    return walked;
}

// The same over a form's push buttons, each clicked with click(field); one the form shows
// disabled counts as greyed.
inline std::vector<Menu_Walk_Item> Walk_Push_Buttons(const kit::Dialog_Template& form, const std::function<void()>& prepare,
                                                     const std::function<void(int)>& click,
                                                     const std::filesystem::path& folder = std::filesystem::current_path(),
                                                     const std::function<std::string()>& program_state = {})
{
    std::vector<Menu_Walk_Item> walked;
    for (const kit::Field_Template& field : form.fields) {
        if (field.kind != kit::Field_Kind::Push_Button) continue;
        prepare();
        Menu_Walk_Item w{field.id, "push button " + std::string(field.caption), false, false, {}, {}};
        const auto& dialogs = kit::model::S().dialogs;
        const auto d = dialogs.find(form.id);
        if (d != dialogs.end()) {
            const auto f = d->second->fields.find(field.id);
            w.greyed = f != d->second->fields.end() && f->second.state == kit::Field_Disabled;
        }
        if (!w.greyed) Watch_Into(w, [&] { click(field.id); }, folder, program_state);
        walked.push_back(w);
    }
    return walked;
}

// The items that neither act nor are greyed, as "command text" lines, for a readable failure.
inline std::vector<std::string> Idle_Items(const std::vector<Menu_Walk_Item>& walked)
{
    std::vector<std::string> idle;
    for (const Menu_Walk_Item& w : walked)
        if (!w.greyed && !w.acted) idle.push_back(std::to_string(w.command) + " " + w.text);
    return idle;
}

// The items idle in every one of several walks of the same items from different starts (an
// item that shows what already shows acts only from a start where it did not).
inline std::vector<std::string> Idle_In_Every(const std::vector<std::vector<Menu_Walk_Item>>& walks)
{
    std::vector<std::string> idle;
    if (walks.empty()) return idle;
    for (const std::string& item : Idle_Items(walks.front())) {
        bool everywhere = true;
        for (std::size_t w = 1; w < walks.size(); ++w) {
            const std::vector<std::string> other = Idle_Items(walks[w]);
            everywhere = everywhere && std::find(other.begin(), other.end(), item) != other.end();
        }
        if (everywhere) idle.push_back(item);
    }
    return idle;
}

// The commands a walk found greyed, in its order.
inline std::vector<int> Greyed_Items(const std::vector<Menu_Walk_Item>& walked)
{
    std::vector<int> greyed;
    for (const Menu_Walk_Item& w : walked)
        if (w.greyed) greyed.push_back(w.command);
    return greyed;
}

// An item a walk finds neither acting nor greyed, and what it did instead.
struct Finding {
    std::string item;  // "command text", as Idle_Items names it
    std::string instead;
};

// The findings of walks of the same items from different starts: the items idle in every one,
// with what they did in the first.
inline std::vector<Finding> Findings(const std::vector<std::vector<Menu_Walk_Item>>& walks)
{
    std::vector<Finding> found;
    for (const std::string& item : Idle_In_Every(walks))
        for (const Menu_Walk_Item& w : walks.front())
            if (!w.greyed && !w.acted && std::to_string(w.command) + " " + w.text == item) {
                found.push_back({item, w.instead});
                break;
            }
    return found;
}

// A finding a walk knows of and bears until its program's owner mends it: the program, the item
// as Idle_Items names it, and why it is one (what it does now, what it should do).
struct Known_Finding {
    std::string_view program, item, why;
};

// Prints the known findings the walk met; fails on a finding the table does not hold and on an
// entry of the table that is no longer a finding.
inline void Expect_Known_Findings(const std::vector<Finding>& found, std::span<const Known_Finding> known)
{
    for (const Finding& f : found) {
        const auto k = std::find_if(known.begin(), known.end(), [&](const Known_Finding& e) { return e.item == f.item; });
        if (k == known.end()) {
            ADD_FAILURE() << "a finding: " << f.item << " gives " << f.instead;
            continue;
        }
        std::cout << "[ finding  ] " << k->program << ": " << f.item << " gives " << f.instead << " (" << k->why << ")\n";
    }
    for (const Known_Finding& k : known)
        if (std::none_of(found.begin(), found.end(), [&](const Finding& f) { return f.item == k.item; }))
            ADD_FAILURE() << "no longer a finding, take it from the table: " << k.program << ": " << k.item;
}

// The kind of outcome an item's job is, and what the walk matches it by.
enum class Outcome {
    Dialog,        // the dialog of that id shown
    Selector,      // a file, folder or colour selector whose call starts with the detail
    Starts,        // the program started (its file name anywhere in the argument vector), the words
                   // after it holding the arguments
    Help,          // the kit's help on a page whose name holds the detail
    Writes,        // a file of that name written, added or removed in the watched folder
    View_Changed,  // what the user sees, or the program holds, changed
    Box,           // a box whose text starts with the detail, where a box is the item's job
    Ends,          // the program's loop ends (the walk's choose() says so through Loop_Ended)
    Greyed,        // never chosen: greyed from this start
    Not_In_Suite,  // its program is not one of the suite's: greyed, or a box naming the program so
    Idle,          // nothing the walk sees: only with a finding, for an item still to be mended
};

// An item's row of a walk's table: the command, the kind of outcome its job is, and the detail.
// A row with a finding is one the program does otherwise than it should: its kind is what it does
// now, and the walk prints the finding until the program's owner mends it.
struct Expected_Outcome {
    int command = 0;
    Outcome kind = Outcome::View_Changed;
    std::string_view detail;
    int dialog = 0;
    std::string_view arguments;
    std::string_view finding;
    bool or_greyed = false;  // greyed instead from the starts whose mode greys it

    constexpr Expected_Outcome Known(std::string_view why) const
    {
        Expected_Outcome e = *this;
        e.finding = why;
        return e;
    }
    constexpr Expected_Outcome Or_Greyed() const
    {
        Expected_Outcome e = *this;
        e.or_greyed = true;
        return e;
    }
};

constexpr Expected_Outcome Row(int command, Outcome kind, std::string_view detail = {}, int dialog = 0,
                               std::string_view arguments = {})
{
    return {command, kind, detail, dialog, arguments, {}, false};
}
constexpr Expected_Outcome Dialog(int command, int dialog) { return Row(command, Outcome::Dialog, {}, dialog); }
constexpr Expected_Outcome Selector(int command, std::string_view call = {}) { return Row(command, Outcome::Selector, call); }
constexpr Expected_Outcome Starts(int command, std::string_view program, std::string_view arguments = {})
{
    return Row(command, Outcome::Starts, program, 0, arguments);
}
constexpr Expected_Outcome Help(int command, std::string_view page) { return Row(command, Outcome::Help, page); }
constexpr Expected_Outcome Writes(int command, std::string_view file) { return Row(command, Outcome::Writes, file); }
constexpr Expected_Outcome View_Changed(int command) { return Row(command, Outcome::View_Changed); }
constexpr Expected_Outcome Box(int command, std::string_view text) { return Row(command, Outcome::Box, text); }
constexpr Expected_Outcome Ends(int command) { return Row(command, Outcome::Ends); }
constexpr Expected_Outcome Greyed(int command) { return Row(command, Outcome::Greyed); }
constexpr Expected_Outcome Idle(int command) { return Row(command, Outcome::Idle); }
constexpr Expected_Outcome Not_In_Suite(int command, std::string_view program)
{
    return Row(command, Outcome::Not_In_Suite, program);
}

namespace walk_detail {

inline bool Starts_With(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

inline bool Started(const std::vector<std::string>& argv, std::string_view program, std::string_view arguments)
{
    for (std::size_t i = 0; i < argv.size(); ++i) {
        if (std::filesystem::path(argv[i]).filename() != program && argv[i] != program) continue;
        std::string after;
        for (std::size_t j = i + 1; j < argv.size(); ++j) after += (after.empty() ? "" : " ") + argv[j];
        if (after.find(arguments) != std::string::npos) return true;
    }
    return false;
}

// True when the item shows the outcome the row names.
inline bool Shows(const Menu_Walk_Item& w, const Expected_Outcome& e)
{
    const Walk_Seen& s = w.seen;
    const auto any = [](const auto& list, const auto& match) { return std::any_of(list.begin(), list.end(), match); };
    if (e.kind == Outcome::Greyed) return w.greyed;
    if (e.kind == Outcome::Not_In_Suite)
        return w.greyed ||
               (any(s.boxes, [&](const std::string& b) { return Starts_With(b, kit::Not_In_Suite_Text(e.detail)); }) &&
                !any(s.starts, [&](const std::vector<std::string>& argv) { return Started(argv, e.detail, {}); }));
    if (w.greyed) return e.or_greyed;
    // A start tried and failed is no outcome of any kind but the box a row names.
    const bool failed_start = any(s.boxes, [](const std::string& b) {
        return b.find(" could not be started") != std::string::npos || b.find(" was not found") != std::string::npos ||
               Starts_With(b, "Unable to start");
    });
    if (failed_start && e.kind != Outcome::Box) return false;
    switch (e.kind) {
        case Outcome::Dialog: return any(s.dialogs, [&](int d) { return d == e.dialog; });
        case Outcome::Selector: return any(s.selectors, [&](const std::string& c) { return Starts_With(c, e.detail); });
        case Outcome::Starts:
            return any(s.starts, [&](const std::vector<std::string>& argv) { return Started(argv, e.detail, e.arguments); });
        case Outcome::Help: return any(s.help, [&](const std::string& h) { return h.find(e.detail) != std::string::npos; });
        case Outcome::Writes:
            return any(s.written, [&](const std::string& f) { return std::filesystem::path(f).filename() == e.detail; });
        case Outcome::View_Changed: return s.changed;
        case Outcome::Box: return any(s.boxes, [&](const std::string& b) { return Starts_With(b, e.detail); });
        case Outcome::Ends: return s.ended;
        case Outcome::Idle: return !w.acted;
        default: return false;
    }
}

// What the item did, for a failure's message.
inline std::string Described(const Menu_Walk_Item& w)
{
    if (w.greyed) return "greyed";
    const Walk_Seen& s = w.seen;
    std::string d;
    const auto add = [&](const std::string& part) { d += (d.empty() ? "" : "; ") + part; };
    for (const std::string& b : s.boxes) add("box \"" + b + "\"");
    for (int id : s.dialogs) add("dialog " + std::to_string(id));
    for (const std::string& c : s.selectors) add("selector " + c);
    for (const auto& argv : s.starts) {
        std::string line;
        for (const std::string& a : argv) line += (line.empty() ? "" : " ") + a;
        add("start " + line);
    }
    for (const std::string& h : s.help) add("help " + h);
    for (const std::string& f : s.written) add("file " + std::filesystem::path(f).filename().string());
    if (s.ended) add("the loop ended");
    if (s.changed) add("a change of view or state");
    return d.empty() ? w.instead : d;
}

// The findings printed so far: each once, from the first start that shows it.
inline std::set<std::string>& Printed_Findings()
{
    static std::set<std::string> printed;
    return printed;
}

inline std::string_view Kind_Name(Outcome kind)
{
    constexpr std::string_view names[] = {"a dialog",        "a selector", "a start", "help",   "a file written",
                                          "a change of view", "a box",     "the end", "greyed", "not in this suite",
                                          "nothing"};
    return names[static_cast<int>(kind)];
}

}  // namespace walk_detail

// Whether each row of a walk's table names an item of this walk, or of some walk of the same
// program (from a start whose bars show other buttons); Every_Row_Walked checks the latter.
enum class Rows { Walked_Here, Walked_Somewhere };

// Holds one walk (from one start) to its table: every item walked has a row, every row an item,
// and each item shows the outcome of its row's kind. Rows with a finding are printed.
inline void Expect_Outcomes(std::string_view program, std::string_view start, const std::vector<Menu_Walk_Item>& walked,
                            std::span<const Expected_Outcome> table, Rows rows = Rows::Walked_Here)
{
    for (const Menu_Walk_Item& w : walked) {
        const auto e = std::find_if(table.begin(), table.end(), [&](const Expected_Outcome& r) { return r.command == w.command; });
        if (e == table.end()) {
            ADD_FAILURE() << program << " (" << start << "): " << w.command << " " << w.text << " has no row in the walk's table; it gave "
                          << walk_detail::Described(w);
            continue;
        }
        if (!walk_detail::Shows(w, *e))
            ADD_FAILURE() << program << " (" << start << "): " << w.command << " " << w.text << " should give "
                          << walk_detail::Kind_Name(e->kind) << (e->detail.empty() ? "" : " " + std::string(e->detail))
                          << (e->dialog ? " " + std::to_string(e->dialog) : "") << "; it gave " << walk_detail::Described(w);
        else if (!e->finding.empty() && !(w.greyed && e->or_greyed) &&
                 walk_detail::Printed_Findings().insert(std::string(program) + " " + std::to_string(w.command)).second)
            std::cout << "[ finding  ] " << program << " (" << start << "): " << w.command << " " << w.text << " gives "
                      << walk_detail::Described(w) << " (" << e->finding << ")\n";
    }
    if (rows == Rows::Walked_Here)
        for (const Expected_Outcome& e : table)
            if (std::none_of(walked.begin(), walked.end(), [&](const Menu_Walk_Item& w) { return w.command == e.command; }))
                ADD_FAILURE() << program << " (" << start << "): the table's row " << e.command << " names no item walked";
}

// Every row of the table names an item of one of the walks.
inline void Expect_Every_Row_Walked(std::string_view program, const std::vector<std::vector<Menu_Walk_Item>>& walks,
                                    std::span<const Expected_Outcome> table)
{
    for (const Expected_Outcome& e : table)
        if (std::none_of(walks.begin(), walks.end(), [&](const std::vector<Menu_Walk_Item>& walked) {
                return std::any_of(walked.begin(), walked.end(), [&](const Menu_Walk_Item& w) { return w.command == e.command; });
            }))
            ADD_FAILURE() << program << ": the table's row " << e.command << " names no item walked";
}

// A table from a start's own rows over the rows all starts share: a command's own row wins.
inline std::vector<Expected_Outcome> With_Rows(std::span<const Expected_Outcome> shared,
                                               std::span<const Expected_Outcome> own)
{
    std::vector<Expected_Outcome> table(own.begin(), own.end());
    for (const Expected_Outcome& e : shared)
        if (std::none_of(own.begin(), own.end(), [&](const Expected_Outcome& o) { return o.command == e.command; }))
            table.push_back(e);
    return table;
}

}  // namespace bremtok_test
