// The kit's 3D model in a GL window for the Xvfb harness: a square of 2 x 2 in the plane z = 0,
// facing the eye on the z axis at distance 10, drawn solid unlit in red 160, green 50, blue 192
// over the grey 192 background. kit_w3d_demo FILE prints "ready"; a wheel notch forwards moves
// the eye to distance 5 and writes FILE from the window ("saved ERROR"); a click ends it.
#include <cstdio>
#include <string>

#include "demo_windows.h"
#include "kit/gl.h"
#include "kit/kit.h"
#include "kit/w3d.h"

namespace {

constexpr int Grey = 192 + 256 * 192 + 65536 * 192;

void Paint(int window) {
    int width = 0, height = 0;
    kit::gl::Size(window, width, height);
    kit::W3dDraw(kit::W3d_Solid_Unlit, Grey, 0, width, height);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kit;
    if (argc < 2) return 2;
    const int window = kit_tests::Open_Demo_Child(argc, argv, Child_OpenGL, 240, 180, "Kit W3d");
    if (window == 0) return 1;
    W3dStorage(4, 1, 1);
    // Clockwise seen from the eye: the front faces it.
    const float x[] = {-1, 1, 1, -1}, y[] = {1, 1, -1, -1}, z[] = {0, 0, 0, 0};
    W3dVertices(x, y, z);
    W3dMaterial(1, 160 + 256 * 50 + 65536 * 192);
    const int facet[] = {1, 2, 3, 4, 1};
    W3dFacet(facet, 1);
    W3dLight(0, 0, 10);
    W3dEye(0, 0, 10);
    gl::Set_Painter(window, Paint);
    WMessageEnable(Mouse_Button_Down, true);
    std::printf("ready %d\n", Info_Error());
    std::fflush(stdout);
    for (;;) {
        int kind = 0;
        Message m;
        WMessage(kind, m);
        if (kind != Mouse_Button_Down || m.win != window) continue;
        if (m.button == Wheel_Forwards) {
            W3dEye(0, 0, 5);
            gl::Set_Painter(window, Paint);
            IGrSelect(Target_Window, window);
            IGrSaveImage(argv[1]);
            std::printf("saved %d\n", Info_Error());
            std::fflush(stdout);
        } else if (m.button == 1) {
            break;
        }
    }
    WindowCloseChild(window);
    WindowClose();
    return 0;
}
