// Test helper for the window programs' walks: every menu item, tool-bar button and push button of
// a form is either greyed or, when chosen the way the user chooses it, acts: a box (other than the
// apology for a command still to come), a selector, a dialog shown or hidden, a window opened,
// closed or retitled, an item's or a field's state changed, a picture that differs from the one
// shown before, a program or help started, a file written in the working folder, or a change in
// the program's own state as the caller sums it up. An apology or a repaint of the same picture
// is no action: where the item should act, the walk lists it as a finding.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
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

struct Menu_Walk_Item {
    int command = 0;  // a push button's field for a form's walk
    std::string text;
    bool greyed = false;
    bool acted = false;
    std::string instead;  // what it did when it did not act: the apology box, a repaint alone, nothing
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
};

inline Seen Watch(const std::function<void()>& act, const std::filesystem::path& folder,
                  const std::function<std::string()>& program_state)
{
    kit::model::State& s = kit::model::S();
    const std::size_t calls = s.calls.size(), boxes = s.boxes.size();
    const std::string gl = Gl_Look();
    const auto files = Folder_State(folder);
    const std::string look = Kit_Look(), state = program_state ? program_state() : std::string();
    const auto surfaces = s.window_surfaces;
    const auto bitmaps = s.bitmaps;
    const auto marks = Mark_Surfaces();
    const int exit_before = s.exit;
    s.exit = Unasked;
    act();
    const bool asked = s.exit != Unasked;
    if (!asked) s.exit = exit_before;
    const bool drawn = Drawn_Since(marks);
    bool apology = false, boxed = false, called = false, repainted = false;
    for (std::size_t b = std::min(boxes, s.boxes.size()); b < s.boxes.size(); ++b)
        (s.boxes[b].text == Apology ? apology : boxed) = true;
    for (std::size_t c = std::min(calls, s.calls.size()); c < s.calls.size(); ++c) {
        const std::string& call = s.calls[c];
        if (call.rfind("repaint ", 0) == 0) repainted = true;
        else if (call.rfind("box ", 0) != 0) called = true;
    }
    // The exit state a box set is the box's: only without one does it show a dialog or selector.
    const bool acted = boxed || called || (asked && !apology) || s.window_surfaces != surfaces || s.bitmaps != bitmaps ||
                       Gl_Look() != gl || Kit_Look() != look || Folder_State(folder) != files ||
                       (program_state && program_state() != state);
    if (acted) return {true, {}};
    return {false, apology ? "the apology box" : drawn || repainted ? "a repaint of the same picture" : "nothing"};
}

}  // namespace walk_detail

// act() watched for the walk's item w.
inline void Watch_Into(Menu_Walk_Item& w, const std::function<void()>& act, const std::filesystem::path& folder,
                       const std::function<std::string()>& program_state)
{
    walk_detail::Seen seen = walk_detail::Watch(act, folder, program_state);
    w.acted = seen.acted;
    w.instead = std::move(seen.instead);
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
        Menu_Walk_Item w{item.command, std::string(item.text), false, false, {}};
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
        Menu_Walk_Item w{button.command, "button " + std::string(button.tip), false, false, {}};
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
        Menu_Walk_Item w{field.id, "push button " + std::string(field.caption), false, false, {}};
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

}  // namespace bremtok_test
