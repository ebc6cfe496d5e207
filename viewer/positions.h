// The viewer's atom record and its symmetry-equivalent positions, and the spherical angles of a
// Cartesian vector.
#pragma once

#include <vector>

#include "halvane/symmetry/spacegroup_type.h"
#include "kit/gl.h"
#include "viewer/model.h"

namespace bremtok::vistrom {

// What an atom is, apart from how it is shown; the finders hand out copies of it.
struct Atom_Data {
    text::Fixed_Text<20> Label;
    text::Fixed_Text<2> Species;
    float Radius = 1.0f;
    float Atom_Parameter = 0.0f;
    Rgba Colour{};
    math3d::Vec3_SP Position{};  // reduced into the cell unless in molecule mode
    int Multiplicity = 0;
    bool Species_Colour_Used = false;
    std::vector<math3d::Vec3_SP> Orbit;  // the first position, then images in operator order
};

struct Viewer_Atom_Type {
    Atom_Data Data;
    bool Hidden = false;
    kit::gl::List Atom_List;
};

void Make_Scene_Atom(std::string_view label, std::string_view species, const math3d::Vec3_SP& x,
                     float atom_parameter, float radius, const Rgba& colour,
                     const halvane::symmetry::Space_Group_Type& group, Atom_Data& atom);
void Regenerate_Atom_Positions(Atom_Data& atom, const halvane::symmetry::Space_Group_Type& group);
// (length, azimuth about z, elevation above xy) in degrees; (0, 0, 90) for the zero vector.
math3d::Vec3_SP Vector_To_Spherical(const math3d::Vec3_SP& v);

}  // namespace bremtok::vistrom
