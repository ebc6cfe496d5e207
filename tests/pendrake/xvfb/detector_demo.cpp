// Pendrake's main window with its start screen; a click on it enters the 2D-detector mode as the
// File menu's "Pendrake 2D" does, and after the mode is left the main window's drawing space is
// written next to the one it had before. The main window's close box ends the program.
//   pendrake_detector_demo
#include <cstdio>
#include <string>

#include "halvane/base/program.h"
#include "kit/kit.h"
#include "plotter/core/start_config.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/detector_window.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_export.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/detector_dialogs.h"
#include "resources/pendrake/dialogs.h"
#include "resources/pendrake/menu_30001.h"

namespace pd = bremtok::pendrake;
namespace res = bremtok::resources::pendrake;

namespace {

void Say_Space(const char* when)
{
    const pd::Drawing_Space& s = pd::Space();
    std::printf("%s %g %g %g %g %g %g %g %g\n", when, s.gr_x0, s.gr_y0, s.gr_width, s.gr_height, s.area_x1, s.area_y1,
                s.area_x2, s.area_y2);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    return halvane::program::Run_Program([&] {
        kit::WInitialise(argc, argv);
        kit::Register_Menus(res::Menus);
        kit::Register_Dialogs(res::Dialogs);
        kit::Register_Dialogs(res::Detector_Dialogs);
        pd::init_configure();
        pd::Set_Default_Preferences();
        kit::WindowOpen({.x = 0, .y = 0, .width = 800, .height = 500, .menu = res::Menu_Main, .title = "Pendrake"});
        pd::Set_Mode_None();
        // The window's first resize gives its drawing area's size, as the loop's would.
        for (int i = 0; i < 50 && kit::Window_Height(0) == 500; ++i) {
            kit::Serve_Repaints();
            int kind = 0;
            kit::Message m;
            while (kit::WMessagePeek(kind, m)) {
            }
        }
        pd::Draw_Welcome_Screen();
        kit::WMessageEnable(kit::Mouse_Button_Down, true);
        Say_Space("drawn");
        for (;;) {
            int kind = 0;
            kit::Message m;
            kit::WMessage(kind, m);
            if (kind == kit::Close_Request && m.win == 0) break;
            if (kind == kit::Expose) pd::Restore_Plot_Bitmap();
            if (kind == kit::Mouse_Button_Down && m.win == 0) {
                std::printf("entering\n");
                std::fflush(stdout);
                pd::Detector2D_Main();
                kit::WMessageEnable(kit::Mouse_Button_Down, true);
                Say_Space("left");
            }
        }
        kit::WindowClose();
    });
}
