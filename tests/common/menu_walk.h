// Test helper for the window programs' walks: every menu item, tool-bar button and push button of
// a form is either greyed or, when chosen the way the user chooses it, reaches a handler that acts:
// a kit call or box, a dialog shown or hidden, a window opened, closed or retitled, an item's or a
// field's state changed, a drawing, a file written in the working folder, or a change in the
// program's own state as the caller sums it up.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "kit/gl.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"

namespace bremtok_test {

struct Menu_Walk_Item {
    int command = 0;  // a push button's field for a form's walk
    std::string text;
    bool greyed = false;
    bool acted = false;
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

// The last GL frame as the headless back end recorded it, each list it calls written out (its
// "select" lines left out: a context made current draws nothing).
inline std::string Gl_Look()
{
    std::string look;
    std::function<void(const std::vector<std::string>&, int)> add = [&](const std::vector<std::string>& lines, int depth) {
        for (const std::string& line : lines) {
            if (line.rfind("select ", 0) == 0) continue;
            look += line + "\n";
            if (depth < 8 && line.rfind("call list ", 0) == 0) add(kit::gl::Recorded_List(std::stoi(line.substr(10))), depth + 1);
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

// Whether act() did anything a user or a later step meets.
inline bool Acts(const std::function<void()>& act, const std::filesystem::path& folder,
                 const std::function<std::string()>& program_state)
{
    const std::size_t calls = kit::script::Calls().size(), boxes = kit::script::Boxes().size();
    const std::string gl = Gl_Look();
    const auto files = Folder_State(folder);
    const std::string look = Kit_Look(), state = program_state ? program_state() : std::string();
    const auto marks = Mark_Surfaces();
    int& exit = kit::model::S().exit;
    const int exit_before = exit;
    exit = Unasked;
    act();
    const bool asked = exit != Unasked;
    if (!asked) exit = exit_before;
    const bool drawn = Drawn_Since(marks);
    return drawn || asked || kit::script::Calls().size() != calls || kit::script::Boxes().size() != boxes ||
           Gl_Look() != gl || Kit_Look() != look || Folder_State(folder) != files ||
           (program_state && program_state() != state);
}

}  // namespace walk_detail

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
        Menu_Walk_Item w{item.command, std::string(item.text)};
        // A greyed pop-up greys every item under it.
        w.greyed = kit::WMenuGetState(item.command, kit::Item_Enabled) == 0;
        int depth = item.depth;
        for (std::size_t j = i; j-- > 0 && depth > 0;)
            if (items[j].depth < depth) {
                depth = items[j].depth;
                if (items[j].popup != 0 && kit::WMenuGetState(items[j].popup, kit::Item_Enabled) == 0) w.greyed = true;
            }
        if (!w.greyed) w.acted = walk_detail::Acts([&] { choose(item.command); }, folder, program_state);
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
        Menu_Walk_Item w{button.command, "button " + std::string(button.tip)};
        w.greyed = kit::WMenuGetState(button.command, kit::Item_Enabled) == 0;
        if (!w.greyed) w.acted = walk_detail::Acts([&] { choose(button.command); }, folder, program_state);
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
        Menu_Walk_Item w{field.id, "push button " + std::string(field.caption)};
        const auto& dialogs = kit::model::S().dialogs;
        const auto d = dialogs.find(form.id);
        if (d != dialogs.end()) {
            const auto f = d->second->fields.find(field.id);
            w.greyed = f != d->second->fields.end() && f->second.state == kit::Field_Disabled;
        }
        if (!w.greyed) w.acted = walk_detail::Acts([&] { click(field.id); }, folder, program_state);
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

}  // namespace bremtok_test
