// Molecule and molecular-crystal records as the structure-file readers fill them: a cell, a
// space group, the free atoms and the molecules placed in the cell.
#pragma once

#include <cstdint>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"
#include "halvane/crystal/atom_type.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::structure_files {

// One molecule: centre and orientation in the crystal and its atoms (entry k is atom k+1).
// A default molecule has no atoms, zero numbers and both flags false.
struct Molecule_Type {
    text::Fixed_Text<80> Name;
    std::int32_t Num_Atoms = 0;
    bool In_Crystal = false;            // placed in a crystal's cell
    bool Is_Rotation_Matrix = false;    // Rotation holds the matrix of the orientation angles
    text::Fixed_Text<1> Angle_Type;     // "E" Euler angles, otherwise polar
    text::Fixed_Text<1> Coordinate_Type;  // "C", "F", "S" or "Z"
    text::Fixed_Text<3> Thermal_Type;
    math3d::Vec3_SP Centre{};           // fractional
    math3d::Vec3_I Centre_Codes{};
    math3d::Vec3_SP Orientation{};      // degrees
    math3d::Vec3_I Orientation_Codes{};
    math3d::Mat3_SP Rotation{};
    std::vector<text::Fixed_Text<20>> Atom_Names;
    std::vector<text::Fixed_Text<4>> Atom_Types;
    std::vector<math3d::Vec3_SP> Atom_Coords;
    std::vector<float> Atom_Biso;
    std::vector<float> Atom_Occ;
    std::vector<math3d::Vec3_I> Atom_Connectivity;
};

struct Molecular_Crystal_Type {
    cells::Cell_Type Cell;
    symmetry::Space_Group_Type Group;
    std::int32_t Num_Free_Atoms = 0;
    std::vector<atoms::Atom_Type> Free_Atoms;
    std::int32_t Num_Molecules = 0;
    std::vector<Molecule_Type> Molecules;  // Molecules[k] is molecule k+1
};

// Every molecule, the free atoms and the group's arrays freed; every field at its default.
void Reset_Molecular_Crystal(Molecular_Crystal_Type& crystal);

}  // namespace halvane::structure_files
