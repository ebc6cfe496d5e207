// Latview's electron-diffraction planes: the measured sections read from the ELDFIL file (their
// block of keyword and plane lines), and the common set of reciprocal-space spots built from them
// for the 3D view and the cell search.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "recipview/latview_state.h"

namespace bremtok::latview {

inline constexpr int Max_ED_Planes = 40;

struct ED_Plane {
    float U1_Length = 0.0f, U2_Length = 0.0f;  // 1/angstrom, after the camera constant
    float Angle = 0.0f;                        // between u1 and u2 (degrees)
    float Reference_Angle = 0.0f;              // tilt about the laboratory x axis (degrees)
    Vec3_I U1_Indices{}, U2_Indices{};         // in the determined cell
    char Centring = 'P';
    bool Used = false;
    int First_U1_Spot = 0, First_U2_Spot = 0;  // spot numbers (1-based) of +u1 and +u2, 0 none
};

// Kept from one file to the next; only a reciprocal_bases block changes the planes.
struct ED_State {
    float Camera_Constant = 1.0f;
    float Angular_Tolerance = 0.5f;
    float Reciprocal_Length_Tolerance = 0.002f;
    int Max_Unindexed = 0;
    int N_ED_Planes = 0;
    std::array<ED_Plane, Max_ED_Planes> ED_Planes{};
    std::array<std::string, Max_ED_Planes> ED_Plane_Labels{};
    std::array<Vec3_I, Max_ED_Planes> ED_Plane_Zone{};
};

ED_State& ED();

// The block from the records of the file named, up to its end or an end_reciprocal_bases line,
// every value through the reading layer: a keyword's value, and a plane line's u1, u2 and angle
// (its tilt and centring letter may be left out), whole and within their ranges. "" when it
// read, else the program's own words and the layer's refusal naming the file, the line, the
// item and the word, and no plane is kept.
std::string Read_ED_Lines(const std::vector<std::string>& records, std::string_view file = "ELDFIL");
// The ELDFIL file, told from bytes: its block read and its planes listed on the console (with
// the warning of a last line without its line end); ED_Loaded true and Geometry_Code 5. ""
// when it read, else the refusal.
std::string Read_ED_File(const std::string& name);

// Every node of every used plane within 1/d_min, tilted about x by its reference angle (then
// turned by the orientation when given), into the spot table; the planes' +u1 and +u2 spots.
void Generate_ED_Spots(std::span<ED_Plane> planes, int n_planes, float d_min, const Mat3_SP* orientation = nullptr);

// Spot_In_Box of a spot from View_Box.
bool In_View_Box(const Vec3_SP& v);

}  // namespace bremtok::latview
