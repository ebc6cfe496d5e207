// What the programs' menu and status-bar tests share on either back end: the kit started on the
// offscreen platform (real widgets need no display), and a menu's entries as the user sees them.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/script.h"
#include "kit/offscreen.h"

namespace bremtok_test {

inline void Start_Offscreen_Kit()
{
    kit_tests::Use_Offscreen_Platform();  // the same screens whichever test starts Qt first
#ifdef KIT_RUNTIME_DIR
    setenv("XDG_RUNTIME_DIR", KIT_RUNTIME_DIR, 1);
#endif
    kit::WInitialise();
    kit::script::Reset();
    kit::Clear_Error();
}

// The entries of a menu of the window's bar at the depth under it, a separator as "|".
inline std::vector<std::string> Menu_Entries(const std::string& menu, int window = 0)
{
    std::vector<std::string> entries;
    bool in = false;
    for (const auto& e : kit::script::Menu_Bar(window)) {
        if (e.depth == 0) in = e.text == menu;
        else if (in && e.depth == 1) entries.push_back(e.command == kit::Menu_Separator ? "|" : e.text);
    }
    return entries;
}

}  // namespace bremtok_test
