// Pendrake's main window with its start screen; a click on it enters the 2D-detector mode as the
// File menu's "Pendrake 2D" does, and after the mode is left the main window's drawing space is
// written next to the one it had before. The main window's close box ends the program.
// In the mode, a press in its window stands in for the mouse's band: it writes the handles of
// the cross-section and 3D windows ("children C S"), then the first button opens the cross
// section, the right one the 3D surface of a 32 x 32 spot in the mode's own window, whose loop runs until its close
// ("surface ended S").
//   pendrake_detector_demo
#include <cmath>
#include <cstdio>
#include <string>

#include "halvane/base/program.h"
#include "kit/kit.h"
#include "plotter/core/start_config.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/detector_window.h"
#include "plotter/detector/surface3d.h"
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

void Open_Children(int kind, const kit::Message& m)
{
    pd::Detector2D_State& s = pd::Detector2D();
    if (kind != kit::Mouse_Button_Down || m.win != s.Window2D) return;
    std::printf("children %d %d\n", s.CrossSectionWindow, s.Surface3DWindow);
    std::fflush(stdout);
    if (m.button == 1 && s.CrossSectionWindow < 1) {
        s.CrossSectionWindow = kit::WindowOpenChild({.width = 220, .height = 280, .title = "Cross Section"});
    } else if (m.button == 2 && s.Surface3DWindow < 1) {
        // A spot as a detector counts it: 5000 over a ground of 12.
        s.Image2D = halvane::arrays::Array<float, 2>(32, 32);
        for (int j = 1; j <= 32; ++j)
            for (int i = 1; i <= 32; ++i)
                s.Image2D(i, j) = 12.0f + 5000.0f * std::exp(-0.125f * static_cast<float>((i - 16) * (i - 16) + (j - 16) * (j - 16)));
        pd::Main_Plot_Type& p = pd::Main_Plot();
        const pd::Main_Plot_Type kept = p;
        p.xmin_win = 1, p.xmax_win = 32, p.ymin_win = 1, p.ymax_win = 32;
        pd::Open_Surface_Window();
        pd::Plot_Surface_3D();
        p = kept;
        std::printf("surface ended %d\n", s.Surface3DWindow);
        std::fflush(stdout);
    }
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
                pd::Drawing2D().Mouse_2D_Handler = Open_Children;
                pd::Detector2D_Main();
                kit::WMessageEnable(kit::Mouse_Button_Down, true);
                Say_Space("left");
            }
        }
        kit::WindowClose();
    });
}
