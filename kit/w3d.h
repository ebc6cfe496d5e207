// The kit's 3D model: one model at a time, built from a vertex list, facets with materials,
// solids of revolution and extruded outline texts, drawn in a GL window's painter by a render
// method and saved as a .w3d text file.
//
// Parts are placed by the part transformation: W3dReset starts from the identity and each
// rotation or translation given after it acts before those given earlier (the one given last
// acts first). A text is put at its position in model coordinates after the transformation has
// turned it; a solid is turned and moved by it.
//
// The .w3d file is plain text, one record a line, numbers blank-separated:
//   w3d 1
//   materials M              then M lines: number red green blue
//   vertices N               then N lines: x y z
//   facets F                 then F lines: material count vertex... (1-based vertex numbers)
//   solids S                 then per solid: material segments points, 16 values of its
//                            transformation (column order), then points lines: radius height
//   texts T                  then per text: material justification width height depth x y z,
//                            16 values of its transformation, then the text on a line of its own
//   end
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

using W3d_Matrix = std::array<float, 16>;  // column order, as GL takes it

struct W3d_Facet {
    int material = 1;
    std::vector<int> vertices;  // 1-based
};
struct W3d_Solid {
    int material = 1;
    int segments = 8;
    std::vector<float> radius, height;  // the profile, revolved about the part's y axis
    W3d_Matrix transform{};
};
struct W3d_Text {
    int material = 1;
    int justification = 0;  // 0 left, 1 centred, 2 right
    float width = 0, height = 0, depth = 0;
    float x = 0, y = 0, z = 0;
    W3d_Matrix transform{};
    std::string text;
};
struct W3d_Model {
    int max_vertices = 0, max_facets = 0, max_materials = 0;
    std::vector<float> x, y, z;
    std::vector<W3d_Facet> facets;
    std::vector<W3d_Solid> solids;
    std::vector<W3d_Text> texts;
    std::vector<int> material_rgb;  // index k-1: material k, red + 256 green + 65536 blue
};

// Render methods; 1 and 5 are not offered and draw as 0 and 4.
inline constexpr int W3d_Wireframe = 0;
inline constexpr int W3d_Hidden_Lines = 1;
inline constexpr int W3d_Solid_Unlit = 2;
inline constexpr int W3d_Lit_Flat = 3;
inline constexpr int W3d_Lit_Gouraud = 4;
inline constexpr int W3d_Lit_Phong = 5;

// Empties the model and sets its maxima; parts beyond a maximum are refused (Err_Out_Of_Range).
void W3dStorage(int max_vertices, int max_facets, int max_materials);
void W3dVertices(std::span<const float> x, std::span<const float> y, std::span<const float> z);
void W3dFacet(std::span<const int> vertices, int material);
void W3dMaterialN(int material);  // the material of the parts that follow
void W3dMaterial(int material, int rgb);
void W3dRevolve(std::span<const float> radius, std::span<const float> height, int segments);
void W3dReset();
void W3dRotate(float degrees, int axis);  // axis 1 x, 2 y, 3 z
void W3dTranslate(float dx, float dy, float dz);
void W3dTextStyle(int style, int justification, float width, float height, float depth);
void W3dText(std::string_view text, float x, float y, float z);
const W3d_Model& W3d_Current();
int W3d_Vertex_Count();
int W3d_Facet_Count();

// Colours here are red + 256 green + 65536 blue. Drawn in the painter of a GL window: background, white light at the light position, the eye at
// its position looking at the origin with +y up, edges in the edge colour, over the vertical
// field of view given (degrees).
void W3dLight(float x, float y, float z);
void W3dEye(float x, float y, float z);
void W3dDraw(int method, int background_rgb, int edge_rgb, int width, int height, float field_of_view = 30);
// The same view in the kit's 2D drawing calls over the current area in units 0..1 (a hard copy):
// facets filled far ones first (lit methods shaded by the light, wireframe unfilled), edges in the
// edge colour for the wireframe and unlit methods, rulers as lines, texts at their places.
void W3dDrawFlat(int method, int background_rgb, int edge_rgb, float aspect, float field_of_view = 30);

// 0 or the whole-file writer's status; the reader (for tests) gives false and a reason.
int W3dSave(std::string_view file_name);
bool W3d_Read(std::string_view file_name, W3d_Model& model, std::string& reason);

}  // namespace kit
