// The Atomistic Calculations menu and the calculator's one loaded structure, which outlives the
// menu: its own tools show it and compute the ionic polarisation from it, and the Geometry menu
// takes its cell when no cell has been given.
#pragma once

#include <span>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "tools/keltam/console.h"

namespace bremtok::keltam {

struct Loaded_Structure {
    halvane::cells::Cell_Type Atomistic_Cell;
    halvane::symmetry::Space_Group_Type Atomistic_SpG;
    halvane::atoms::Atom_List_Type Atomistic_Atoms;
    float Total_Positive_Charge = 0.0f;  // Mult times Charge over the atoms with Charge > 0.01
    float Total_Negative_Charge = 0.0f;  // Mult times |Charge| over the others
};

// Structure_Loaded stays true from the first successful read on; a failed read changes nothing.
inline bool Structure_Loaded = false;
inline Loaded_Structure Structure;

// The charge totals of a list of atoms.
void Set_Charge_Totals(Loaded_Structure& s);

void Atomistics_Menu(Console& con);
void Site_Multiplicity_Tool(Console& con);   // [1]
void Read_Structure_Tool(Console& con);      // [2]
void Show_Structure_Tool(Console& con);      // [3]
void Ionic_Polarisation_Tool(Console& con);  // [4]

// The angle in degrees between two vectors of equal length; for one shorter than 1e-5 a message,
// a pause and 0.
float Angle_Between_Directions(Console& con, std::span<const float> u, std::span<const float> v);

}  // namespace bremtok::keltam
