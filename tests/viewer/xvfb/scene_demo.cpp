// A viewer scene in a GL window for the Xvfb harness: a cubic cell of 4 A in black lines of
// width 3 on white, viewed down c, and one red atom at its centre, lit without highlight, in a
// 300 x 200 window. scene_demo FILE: prints "ready", waits for a click, writes FILE from the
// window's framebuffer ("saved ERROR") and ends.
#include <cstdio>

#include "kit/gl.h"
#include "kit/kit.h"
#include "../../kit/xvfb/demo_windows.h"
#include "viewer/atoms.h"
#include "viewer/scene.h"

namespace {

using namespace bremtok::vistrom;

void Paint(int window) {
    static bool built = false;
    if (!built) {
        // The lists need the window's context: built on the first paint.
        Init_Scene();
        Settings().Background_Colour = {1, 1, 1, 1};
        for (float& s : Scene().Material_Specular) s = 0.0f;
        Set_Scene_Cell({4, 4, 4}, {90, 90, 90});
        Scene().Cell->Cell_Colour = {0, 0, 0, 1};
        Scene().Cell->Cell_Line_Width = 3.0f;
        Scene().Axes->Hide_Axes = true;
        Add_Atom("O1", "O", {0.5f, 0.5f, 0.5f}, 0.5f, 1.0f, false, Rgba{1, 0, 0, 1});
        built = true;
    }
    kit::gl::Size(window, Scene().Window_Width, Scene().Window_Height);
    Render_Scene();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kit;
    if (argc < 2) return 2;
    const int window = kit_tests::Open_Demo_Child(argc, argv, Child_OpenGL, 300, 200, "Vistrom scene");
    if (window == 0) {
        std::printf("no window %d\n", Info_Error());
        return 1;
    }
    gl::Set_Painter(window, Paint);
    WMessageEnable(Mouse_Button_Down, true);
    std::printf("ready %d\n", Info_Error());
    std::fflush(stdout);
    for (;;) {
        int kind = 0;
        Message m;
        WMessage(kind, m);
        if (kind == Mouse_Button_Down && m.win == window) break;
    }
    IGrSelect(Target_Window, window);
    IGrSaveImage(argv[1]);
    std::printf("saved %d\n", Info_Error());
    WindowCloseChild(window);
    WindowClose();
    return 0;
}
