// A child window with bars of its own under a real window manager: the main window "Kit bars
// main" with its menu and status bar, and the child "Kit bars child" with its own menu, tool bar
// (Open in magenta, Reload in cyan) and status bar, placed low enough that its bars, added after
// the opening, take it past the screen's bottom. It prints "ready", then "command C win W" for
// each command, "closed W" when a child's close box asks; the main window's close box ends it.
#include <cstdio>

#include "kit/kit.h"

namespace {

using namespace kit;

constexpr Menu_Item_Template Main_Items[] = {{0, "File", 0}, {103, "Exit", 1, 0, "Quit the demo"}};
constexpr Menu_Item_Template Child_Items[] = {
    {0, "File", 0}, {201, "Open ...", 1, 0, "Open a file"}, {Menu_Separator, "", 1}, {202, "Exit", 1}};
constexpr Menu_Template Menus[] = {{10, Main_Items}, {20, Child_Items}};

constexpr const char* Magenta[] = {"16 16 1 1", ". c #ff00ff", "................", "................", "................",
                                   "................", "................", "................", "................",
                                   "................", "................", "................", "................",
                                   "................", "................", "................", "................",
                                   "................"};
constexpr const char* Cyan[] = {"16 16 1 1", ". c #00ffff", "................", "................", "................",
                                "................", "................", "................", "................",
                                "................", "................", "................", "................",
                                "................", "................", "................", "................",
                                "................"};
constexpr Tool_Item_Template Tools[] = {{201, Magenta, "Open"}, {0, {}, {}}, {203, Cyan, "Reload", "Read the file again"}};

}  // namespace

int main(int argc, char** argv) {
    WInitialise(argc, argv);
    Register_Menus(Menus);
    Window_Options o;
    o.x = 0;
    o.y = 0;
    o.width = 300;
    o.height = 200;
    o.menu = 10;
    o.title = "Kit bars main";
    WindowOpen(o);
    constexpr int main_parts[] = {6000, 0};
    WindowStatusBarParts(main_parts);
    WindowOutStatusBar(1, "Main window");
    Window_Options c;
    c.x = 380;
    c.y = Screen_Height() - 300 - 40;
    c.width = 400;
    c.height = 300;
    c.menu = 20;
    c.title = "Kit bars child";
    const int child = WindowOpenChild(c);
    WMenuToolbar(Tools);
    constexpr int parts[] = {4500, 2500, -1};
    constexpr int styles[] = {Status_Flat, Status_Sunken, Status_Flat};
    WindowStatusBarParts(parts, styles);
    WindowOutStatusBar(1, "Child window");
    WindowSelect(0);
    std::printf("ready %d %d %d\n", child, Window_Width(child), Window_Height(child));
    std::fflush(stdout);
    for (;;) {
        int kind = 0;
        Message m;
        WMessage(kind, m);
        if (kind == Menu_Select) std::printf("command %d win %d\n", m.value1, m.win);
        if (kind == Close_Request && m.win != 0 && Window_Is_Open(m.win)) {
            std::printf("closed %d\n", m.win);
            WindowCloseChild(m.win);
        } else if (kind == Close_Request && m.win == 0) {
            break;
        }
        std::fflush(stdout);
    }
    WindowClose();
    return 0;
}
