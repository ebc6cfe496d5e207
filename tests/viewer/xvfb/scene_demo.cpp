// A viewer scene in a GL window for the Xvfb harness, in a cubic cell of 4 A viewed down c on
// white, lit without highlight, in a 300 x 200 window. "cell": the cell in black lines of
// width 3 and one red atom at its centre. "polyhedron": no cell, the red tetrahedron of four
// hidden O atoms bonded to a hidden C at the centre, one face towards the viewer, and a blue
// moment along a at (0.2, 0.8, 0.5); the lamp is bright enough that every face turned towards
// it shows its material colour, and the axes with their extruded letters stand aside.
// scene_demo FILE SCENE: prints "ready", waits for a click, writes FILE from the window's
// framebuffer ("saved ERROR") and ends.
#include <cstdio>

#include "kit/gl.h"
#include "kit/kit.h"
#include "../../kit/xvfb/demo_windows.h"
#include <string>

#include "viewer/atoms.h"
#include "viewer/bonds.h"
#include "viewer/magnetic.h"
#include "viewer/polyhedra.h"
#include "viewer/scene.h"

namespace {

using namespace bremtok::vistrom;

bool polyhedron_scene = false;

void Build_Polyhedron_Scene() {
    Scene().Cell->Hide_Cell = true;
    for (float& d : Scene().Light_Diffuse) d = 4.0f;
    Add_Atom("C1", "C", {0.5f, 0.5f, 0.5f}, 0.5f, 1.0f, true);
    const float ligands[4][3] = {{0.5f, 0.75f, 0.6f}, {0.25f, 0.35f, 0.6f}, {0.75f, 0.35f, 0.6f}, {0.5f, 0.5f, 0.2f}};
    for (int i = 0; i < 4; ++i)
        Add_Atom("O" + std::to_string(i + 1), "O", {ligands[i][0], ligands[i][1], ligands[i][2]}, 0.5f, 1.0f, true);
    Add_Bond_Rule_By_Species("C", "O", 0.0f, 1.5f, 1.0f, true);
    Add_Polyhedron_Group("C1", false, Rgba{1, 0, 0, 1});
    Store_Magnetic_Symmetry("P", {{0, 0, 0}}, {"x,y,z"}, {{"u,v,w,0.0"}});
    Moment_Component_Input moment;
    moment.Coefficient = {1.0f, 0.0f, 0.0f};
    moment.Colour = {0, 0, 1, 1};
    Add_Magnetic_Atom("Fe1", "Fe", {0.2f, 0.8f, 0.5f}, {moment}, 1.0f, false, false);
}

void Paint(int window) {
    static bool built = false;
    if (!built) {
        // The lists need the window's context: built on the first paint.
        Init_Scene();
        Settings().Background_Colour = {1, 1, 1, 1};
        for (float& s : Scene().Material_Specular) s = 0.0f;
        Set_Scene_Cell({4, 4, 4}, {90, 90, 90});
        if (polyhedron_scene) {
            Build_Polyhedron_Scene();
        } else {
            Scene().Cell->Cell_Colour = {0, 0, 0, 1};
            Scene().Cell->Cell_Line_Width = 3.0f;
            Scene().Axes->Hide_Axes = true;
            Add_Atom("O1", "O", {0.5f, 0.5f, 0.5f}, 0.5f, 1.0f, false, Rgba{1, 0, 0, 1});
        }
        built = true;
    }
    kit::gl::Size(window, Scene().Window_Width, Scene().Window_Height);
    Render_Scene();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kit;
    if (argc < 3) return 2;
    polyhedron_scene = std::string(argv[2]) == "polyhedron";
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
