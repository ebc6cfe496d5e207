// Quenmap's section geometry: the frame of a section, fractional and Cartesian coordinates,
// the frame of a general plane, the samplers that fill Section_Values and its read-out.
#pragma once

#include <array>
#include <utility>
#include <vector>

namespace bremtok::quenmap {

using Point3 = std::array<float, 3>;

// Every component within 1e-4 of zero is returned as 0.
Point3 Map_Frac_To_Cart(const Point3& f);
Point3 Map_Cart_To_Frac(const Point3& c);

// The plane frame of Plane_Angle_Y (theta) and Plane_Angle_Z (phi): Ry(theta) Rz(phi) and back.
Point3 To_Plane_Frame(const Point3& p);
Point3 From_Plane_Frame(const Point3& q);

Point3 Rotate_View_X(const Point3& p, float degrees);
Point3 Rotate_View_Y(const Point3& p, float degrees);
Point3 Rotate_View_Z(const Point3& p, float degrees);

// Palette entry 95 at lo down to 83 at hi; 95 when lo = hi.
int Depth_Colour(float z, float lo, float hi);

// Sec_U_Min .. Sec_W_Step from the map limits in the order View_Axis gives.
void Set_Section_Frame();

// The layer ranges to sample: the current layer alone (N_Ranges set to 1) unless Add_Layers,
// else each range by nint of its fractional ends over Sec_W_Step, clamped into 1..Nw.
std::vector<std::pair<int, int>> Section_Layer_Ranges();

void Sum_Fractional_Layers(int from, int to);
void Set_Oblique_Box();
std::pair<int, int> Sample_Oblique_Layer(int layer);
void Sample_Plane_Section();

// Section_Values allocated afresh, zero, in the shape the section needs, then sampled; the
// frame (unless a plane) and the oblique box are set first.
void Sample_Section();

// Bilinear read-out of Section_Values at a point of the section window in plot units.
float Section_Value_At(float u, float v);

}  // namespace bremtok::quenmap
