// Test helper for the window programs' menu walks: every item of a menu is either greyed or, when
// chosen the way the user chooses it, reaches a handler that acts (a kit call: a dialog, a window,
// a box, a drawing, a changed menu state) or writes a file in the working folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/script.h"

namespace bremtok_test {

struct Menu_Walk_Item {
    int command = 0;
    std::string text;
    bool greyed = false;
    bool acted = false;
};

// The files of a folder with their sizes and times: what a handler wrote shows as a change.
inline std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> Folder_State(
    const std::filesystem::path& folder)
{
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> state;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file(ec)) state[e.path().string()] = {e.file_size(ec), e.last_write_time(ec)};
    return state;
}

// Walks the items of one menu: before each, prepare() puts the program back in the state the walk
// starts from (a file loaded, say); choose(command) gives the command the user's way (a queued
// Menu_Select served by the program's own loop or dispatcher). An item counts as greyed when the
// menu shows it (or a pop-up above it) disabled after prepare(); it is never chosen then.
inline std::vector<Menu_Walk_Item> Walk_Menu(std::span<const kit::Menu_Item_Template> items,
                                             const std::function<void()>& prepare,
                                             const std::function<void(int)>& choose,
                                             const std::filesystem::path& folder = std::filesystem::current_path())
{
    std::vector<Menu_Walk_Item> walked;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const kit::Menu_Item_Template& item = items[i];
        if (item.command == 0) continue;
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
        if (!w.greyed) {
            const std::size_t calls = kit::script::Calls().size(), boxes = kit::script::Boxes().size();
            const auto files = Folder_State(folder);
            choose(item.command);
            w.acted = kit::script::Calls().size() != calls || kit::script::Boxes().size() != boxes ||
                      Folder_State(folder) != files;
        }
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

}  // namespace bremtok_test
