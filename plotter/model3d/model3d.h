// Pendrake's OpenGL 3D model: all loaded patterns as a lit surface over the multi-pattern grid,
// with two rulers, numeric labels and axis titles, in a window of its own that turns it with
// the mouse, animates it, relights it, rescales and smooths it, prints it and saves it as .w3d.
#pragma once

#include <span>
#include <string>

#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"

namespace bremtok::pendrake {

struct Model3D_State_Type {
    int window = 0;
    int render_method = 4;
    float light_elevation = 45, light_rotation = 0, light_distance = 12;
    float view_elevation = 22.5f, view_rotation = -45, view_distance = 20;
    float sx = 1, sy = 1, sz = 1;
    float eye[3] = {0, 0, 0};
    float light[3] = {0, 0, 0};
    // The trackbars' whole degrees: view rotation, elevation, distance; light elevation, rotation.
    int view_rotation_i = 0, view_elevation_i = 0, view_distance_i = 0;
    int light_elevation_i = 0, light_rotation_i = 0;
    int light_picture = 0, view_picture = 0;
    float animation_step = 4.0f;  // degrees a tick; positive turns "Clockwise"
    int model_colour = 160 + 256 * 50 + 65536 * 192;
    int edge_colour = 0;
    bool dragging = false;
    float last_x = 0, last_y = 0;
    std::vector<float> vx, vy, vz;
    float fit_radius = 0;  // of the sphere about the origin that holds the whole model built
    std::string w3d_name;  // 250 characters in the selector, kept between uses
};
Model3D_State_Type& Model3D_State();

// The model's geometry at the present scale factors.
struct Model3D_Extent {
    float lx, lz, h;  // length of the x axis, depth of the pattern axis, height range
};
Model3D_Extent Model3D_Size();

// The radius and height profile of a ruler of length l: a rod from -l/2 to l/2 with a disc at
// each end and one at each tick (its place from -l/2 as a fraction of l) inside, heights rising.
void Model3D_Ruler_Profile(float l, std::span<const float> ticks, std::vector<float>& radius, std::vector<float>& height);

// A ruler's ticks over the values of an axis (its points evenly spaced along the ruler): round
// values, 1, 2 or 5 times a power of ten apart (whole ones on a pattern axis), with their places
// as fractions of the ruler and their texts.
struct Model3D_Ticks {
    std::vector<float> places;
    std::vector<std::string> texts;
    float spacing = 0;  // between neighbours, as a fraction of the ruler
};
Model3D_Ticks Model3D_Axis_Ticks(std::span<const float> values, bool whole);

// The vertical field of view (degrees) in which the model built fills the window of that width
// over height as seen from the opening distance; nearer or farther eyes zoom from there.
float Model3D_Field_Of_View(float aspect);

void Model3D_LowPass();  // along x, then across the patterns, in place
void Model3D_Build();
void Model3D_View_From_Angles();
void Model3D_Light_From_Angles();

}  // namespace bremtok::pendrake

namespace bremtok::pendrake {

// The window (menu 30002; its command ids in resources/pendrake/model3d_dialogs.h). Model3D_Main
// opens it over the present grid and returns when it is left, the main window's menus restored.
void Model3D_Main();
// Its two halves around the loop, so that a user's steps can come between: the window opened,
// drawn and its mouse messages on (false, with the box, when it could not be opened); then the
// mouse messages off and the window left.
bool Model3D_Open();
void Model3D_Close();
void Model3D_Redraw();
// One command of menu 30002; leave is set by "Exit 3D OpenGL Model".
void Model3D_Command(int command, bool& leave);
// One message of the window's loop: timer 1 steps the animation, messages of other windows
// are dropped, a close request (of this window or the main one) sets leave.
void Model3D_Message(int kind, const kit::Message& message, bool& leave);
void Model3D_Wheel(bool forwards);
void Model3D_Turn(float x, float y);  // a move while dragging, in the main plot's units
void Model3D_Animation_Step();
void Model3D_Light_Dialog();
void Model3D_View_Dialog();
void Model3D_Scale_Dialog();
// The dialogs' open halves: the light and observer controls shown with their previews, the
// scale and info dialogs loaded with their values; the entries above then run their loops.
void Open_Model3D_Light_Dialog();
void Open_Model3D_View_Dialog();
void Load_Model3D_Scale_Dialog();
void Load_Model3D_Info_Dialog();
// Each factor in 0.2..5.0: stored, the model rebuilt; else the error box and nothing changed.
bool Model3D_Set_Scale(float x, float y, float z);
void Model3D_Info_Dialog();
void Model3D_About_Dialog();
void Model3D_Print();
void Model3D_Save_As_Notice();
void Model3D_Save_W3D();
void Model3D_Light_Preview();
void Model3D_View_Preview();
// The file a chosen name saves to: the extension of its file part becomes w3d, or .w3d is added.
std::string Model3D_W3d_Name(std::string_view chosen);

}  // namespace bremtok::pendrake
