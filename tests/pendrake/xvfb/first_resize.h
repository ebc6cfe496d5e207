// What Pendrake's window test programs share: the start in a main window of 800 x 500, waiting
// for the window's first resize, which gives its drawing area's size, as the program's loop
// would, and the loop that keeps the plot on the window.
#pragma once

#include <vector>

#include "kit/kit.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_export.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/dialogs.h"
#include "resources/pendrake/menu_30001.h"

namespace pendrake_test {

inline void Wait_For_First_Resize(int opened_height)
{
    for (int i = 0; i < 50 && kit::Window_Height(0) == opened_height; ++i) {
        kit::Serve_Repaints();
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) {
        }
    }
}

// The kit, the program's resources and configuration, the default preferences, the main window
// with its status bar, and no profile.
inline void Open_Plot_Window(int argc, char** argv, const char* title)
{
    namespace res = bremtok::resources::pendrake;
    kit::WInitialise(argc, argv);
    kit::Register_Menus(res::Menus);
    kit::Register_Dialogs(res::Dialogs);
    bremtok::pendrake::init_configure();
    bremtok::pendrake::Set_Default_Preferences();
    kit::WindowOpen({.x = 0, .y = 0, .width = 800, .height = 500, .menu = res::Menu_Main, .title = title});
    kit::WindowStatusBarParts(std::vector<int>{2000, 2000, 2000, 2000, 0});
    bremtok::pendrake::Clear_All_Profiles();
    bremtok::pendrake::Set_Mode_None();
}

// Until the main window is closed: an expose puts the bitmap back, a resize redraws, every other
// message goes to other(kind, message); then the window closes.
template <class Other>
void Serve_Plot_Window(Other other)
{
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (kind == kit::Close_Request && m.win == 0) break;
        if (kind == kit::Expose) bremtok::pendrake::Restore_Plot_Bitmap();
        else if (kind == kit::Resize) bremtok::pendrake::Plot_Redraw();
        else other(kind, m);
    }
    kit::WindowClose();
}

}  // namespace pendrake_test
