// The structure on show in the viewer: settings kept between reads, bond rules and the bonds
// they find, and the store of magnetic symmetry and propagation vectors.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"
#include "kit/gl.h"

namespace bremtok::vistrom {

namespace text = halvane::text;
namespace math3d = halvane::math3d;
using Rgba = std::array<float, 4>;

struct Viewer_Settings {
    Rgba Current_Colour{0.5f, 0.5f, 0.5f, 1.0f};
    Rgba Background_Colour{0.9f, 0.9f, 0.9f, 1.0f};
    float Arrow_Displacement = -0.5f;
    bool Molecule_Mode = false;
    float Max_Conn_Distance = 1.9f;
    math3d::Vec3_SP Atom_Extent_Min{2.0f, 2.0f, 2.0f};
    math3d::Vec3_SP Atom_Extent_Max{-2.0f, -2.0f, -2.0f};
    std::array<float, 4> View_Quaternion{1.0f, 0.0f, 0.0f, 0.0f};
};
Viewer_Settings& Settings();
// The starting values of a new read; the colours are kept.
void Reset_Read_Settings();

// One bond between two atoms: the colours of its halves and the fractional ends of each copy
// (x1, y1, z1, x2, y2, z2).
struct Bond_Type {
    Rgba Colour1{};
    Rgba Colour2{};
    std::vector<std::array<float, 6>> Segments;
};

// One BOND (labels) or CONN (species) line with what it found and its display list.
struct Bond_Rule_Type {
    text::Fixed_Text<20> Label1;
    text::Fixed_Text<20> Label2;
    float Dmin = 0.0f;
    float Dmax = 0.0f;
    bool By_Species = false;
    bool Colour_Given = false;
    float Radius = 1.0f;
    std::vector<Bond_Type> Bonds;
    bool Hidden = false;
    kit::gl::List Rule_List;
};

// A kind's combined list: one call of each shown object's list. With no object left it is
// emptied (calls of freed numbers would remain), and it is not created for nothing.
void Compile_Combined_List(kit::gl::List& combined, bool any_object, const std::vector<int>& shown);

struct Magnetic_Symmetry_Store {
    text::Fixed_Text<1> Lattice;
    std::vector<math3d::Vec3_SP> Propagation_Vectors;
    std::vector<text::Fixed_Text<80>> Operators;
    // Msym[i][j]: the j-th moment operator of operator i.
    std::vector<std::vector<text::Fixed_Text<80>>> Msym;
};
Magnetic_Symmetry_Store& Magnetic_Symmetry();

void Store_Magnetic_Symmetry(std::string_view lattice, const std::vector<math3d::Vec3_SP>& k,
                             const std::vector<std::string>& operators,
                             const std::vector<std::vector<std::string>>& msym);
void Clear_Magnetic_Symmetry();
void Add_Propagation_Vector(const math3d::Vec3_SP& k);
// n is 1-based; the caller passes 1..nk.
void Delete_Propagation_Vector(int n);
void Set_Propagation_Vector(int n, const math3d::Vec3_SP& k);

}  // namespace bremtok::vistrom
