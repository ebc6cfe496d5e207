// The viewer's scene: the displayed cell as a Cartesian frame, the box of fractional coordinates
// on show, centre, extent, zoom, pan and rotation, lamp and material, the cell and axes lists,
// the space group, and the drawing of one frame.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "kit/gl.h"
#include "viewer/model.h"

namespace bremtok::vistrom {

struct Scene_Cell_Type {
    float a = 0, b = 0, c = 0, alpha = 0, beta = 0, gamma = 0, volume = 0;
    // [row][column]: Cartesian = Frac_To_Cart times fractional.
    math3d::Mat3_SP Frac_To_Cart{};
    math3d::Mat3_SP Unit_Axes{};
    Rgba Cell_Colour{0.5f, 0.5f, 0.5f, 1.0f};
    float Cell_Line_Width = 1.45f;
    bool Hide_Cell = false;
    bool Multiple_Cells = false;
    kit::gl::List Cell_List;
};

struct Scene_Axes_Type {
    math3d::Vec3_SP Axes_Origin{-0.3f, -0.3f, -0.3f};
    float Axes_Length = 2.0f;
    bool Hide_Axes = false;
    kit::gl::List Axes_List;
};

struct Scene_State {
    std::optional<Scene_Cell_Type> Cell;
    std::optional<Scene_Axes_Type> Axes;
    std::optional<std::array<float, 6>> Box_Limits;  // xmin, xmax, ymin, ymax, zmin, zmax
    math3d::Vec3_SP Scene_Centre{};
    double Scene_Extent = 0.0;
    float Zoom_Factor = 1.0f;
    std::array<int, 2> Viewport_Origin{};
    int Window_Width = 0;
    int Window_Height = 0;
    std::array<float, 16> Rotation_Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<float, 16> View_Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool Box_Changed = false;
    bool Cell_Changed = false;
    bool Group_Changed = false;
    float Light_Ambient[4] = {0.05f, 0.05f, 0.05f, 1.0f};
    float Light_Diffuse[4] = {0.9f, 0.9f, 0.9f, 1.0f};
    float Light_Position[4] = {0.0f, 0.0f, 50.0f, 0.0f};
    float Material_Specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int Material_Shininess = 80;
    std::optional<halvane::symmetry::Space_Group_Type> Viewer_SpaceGroup;
};
Scene_State& Scene();

void Init_Scene();
void Set_Box_Limits(float xmin, float xmax, float ymin, float ymax, float zmin, float zmax);
void Reset_Box();
// Lengths or angles that form no cell are refused and the previous frame stays.
void Set_Scene_Cell(const math3d::Vec3_SP& lengths, const math3d::Vec3_SP& angles);
math3d::Vec3_SP To_Cartesian(const math3d::Vec3_SP& p);
std::vector<math3d::Vec3_SP> To_Cartesian_List(std::span<const math3d::Vec3_SP> p);
bool Is_Inside_Box(const math3d::Vec3_SP& p);
// The group from its symbol, or from generators (fixed: the texts are the whole list); false and
// the group unchanged when the builder refuses it.
bool Set_Viewer_SpaceGroup(std::string_view symbol, std::optional<std::span<const std::string>> generators = std::nullopt,
                           std::optional<bool> fixed = std::nullopt);
void Set_Default_SpaceGroup();
const halvane::symmetry::Space_Group_Type& Viewer_SpaceGroup();
void Render_Scene();
void Pan_View(int x0, int y0, int x1, int y1);
math3d::Vec3_SP Trackball_Point(int x, int y, int width, int height);
std::array<float, 4> Trackball_Rotation(const math3d::Vec3_SP& p, const math3d::Vec3_SP& q);
void Reset_View_Matrices();
// trunc toward zero of a box limit, as the loops over cells take it.
int Box_Cell(float limit);

}  // namespace bremtok::vistrom
