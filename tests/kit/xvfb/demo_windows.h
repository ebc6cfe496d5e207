// The screenshot harness's windows: the kit started, a small main window "Kit main" at 0,0 and a
// child of the given kind, size and title beside it (without a window manager both would stand
// at 0,0). The child's id, 0 when it could not open.
#pragma once

#include "kit/kit.h"

namespace kit_tests {

inline void Open_Demo_Main(int argc, char** argv) {
    using namespace kit;
    WInitialise(argc, argv);
    Window_Options o;
    o.width = 160;
    o.height = 120;
    o.title = "Kit main";
    WindowOpen(o);
}

inline int Open_Demo_Child(int argc, char** argv, int kind, int width, int height, const char* title) {
    using namespace kit;
    Open_Demo_Main(argc, argv);
    Window_Options c;
    c.x = 300;
    c.y = 0;
    c.width = width;
    c.height = height;
    c.title = title;
    return WindowOpenChild(c, kind);
}

}  // namespace kit_tests
