// The 2D-detector mode's 3D surface in its GL window for the Xvfb harness: a picture of 9 x 9
// cells all 20 (a flat plateau) shown as the zone 1..9 by 1..9 in a 300 x 300 window, drawn by
// the mode's own surface steps. pendrake_surface_demo FILE prints "ready ERROR"; the surface's own
// wheel and drag act and print "distance D" and "view X Y Z" (the eye's direction); the right
// button writes FILE from the window ("saved ERROR"); the middle button ends it.
#include <cstdio>

#include "kit/kit.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/surface3d.h"
#include "plotter/plot/plot_state.h"

namespace pd = bremtok::pendrake;

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    kit::WInitialise(argc, argv);
    kit::WindowOpen({.x = 0, .y = 0, .width = 160, .height = 120, .title = "Pendrake"});
    pd::Detector2D_State& s = pd::Detector2D();
    s.Image2D = halvane::arrays::Array<float, 2>(9, 9);
    s.Image2D.fill(20.0f);
    pd::Main_Plot_Type& p = pd::Main_Plot();
    p.xmin_win = 1, p.xmax_win = 9, p.ymin_win = 1, p.ymax_win = 9;
    s.Surface3DWindow = kit::WindowOpenChild({.x = 300, .y = 0, .width = 300, .height = 300, .title = "3D Surface"},
                                             kit::Child_OpenGL);
    if (s.Surface3DWindow == 0) return 1;
    const bool started = pd::Start_Surface_3D();
    // The surface opens tilted (its headless test holds that view), from as far as the tilt
    // needs to show the plateau whole; the pixels the harness predicts are those of the eye
    // straight above, where a drag would turn it, at three times the plateau's height.
    pd::Surface_View_State& v0 = pd::Surface_View();
    v0.view = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    pd::Set_Surface_View(pd::Surface_Start_Distance(20.0f));
    std::printf("ready %d\n", started ? kit::Info_Error() : -1);
    std::fflush(stdout);
    kit::WMessageEnable(kit::Mouse_Button_Up, true);
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (kind == kit::Mouse_Button_Down && m.win == s.Surface3DWindow && m.button == 2) {
            kit::IGrSelect(kit::Target_Window, s.Surface3DWindow);
            kit::IGrSaveImage(argv[1]);
            std::printf("saved %d\n", kit::Info_Error());
            std::fflush(stdout);
            continue;
        }
        if (kind == kit::Mouse_Button_Down && m.win == s.Surface3DWindow && m.button == 3) break;
        if (!pd::Surface_3D_Message(kind, m)) break;
        const pd::Surface_View_State& v = pd::Surface_View();
        if (kind == kit::Mouse_Button_Down && m.button != 1) std::printf("distance %g\n", v.distance);
        if (kind == kit::Mouse_Button_Up) std::printf("view %.4f %.4f %.4f\n", v.view[8], v.view[9], v.view[10]);
        std::fflush(stdout);
    }
    pd::End_Surface_3D();
    kit::WindowClose();
    return 0;
}
