// Atoms of an asymmetric unit expanded to every position their space group generates in the
// unit cell: as full atom records, as cell points with charges and moments, or as labelled
// images per atom.
//
// Operator sets: "conventional" applies all Multiplicity operators (centring translations
// included); otherwise the first Num_Reduced_Ops, or 2 Num_Reduced_Ops in a centrosymmetric
// group. Positions are reduced into the cell as (x + 10) - trunc(x + 10). Failures (a list or
// group holding fewer records than its counts, a caller's record too small) set the atom
// module's error pair.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::atoms {

// The images of one atom in the conventional cell.
struct Atom_Images_Type {
    std::int32_t Mult = 0;
    Fixed_Text<2> Chem_Symbol;
    std::vector<Fixed_Text<20>> Labels;  // Mult entries
    std::vector<Vec3_SP> Coords;         // Mult entries, each coordinate in [0, 1)
};

struct Atom_Images_List_Type {
    std::int32_t Num_Atoms = 0;
    std::vector<Atom_Images_Type> Atoms;
};

// One record per distinct image (every component within eps, no wrap around the cell) of each
// active atom: the first keeps the atom's label and its position reduced into the cell, the
// others are labelled label_k (cut to 20 characters), Active, Mult 1; each position collects
// the input occupancy once per operator that produces it. Refused input leaves cell_atoms empty.
void Expand_Atom_List_To_Cell(const symmetry::Space_Group_Type& spg, const Atom_List_Type& atoms,
                              Atom_List_Type& cell_atoms, bool conventional);

// Points of every atom (all of them) into the first entries of points: name label_k, position
// (the first unreduced), charge and moment; each atom's Mult becomes its number of positions.
// An image is the same position as one found when their difference is a lattice translation
// of the group (primitive) or an integral one (conventional). With listing, a listing on unit.
// A record too small for the points stops at the last point that fits, with the error pair set.
// A name whose label leaves no room for the suffix keeps the suffix and loses label characters.
void Get_Cell_Point_List(int unit, bool listing, bool conventional, const symmetry::Space_Group_Type& spg,
                         Atom_List_Type& atoms, Cell_Atom_Neighbours_Type& points);

// Labels and positions of the images of every atom under all Multiplicity operators, an image
// dropped when its summed absolute difference from a position found is below 0.002; with unit,
// a listing with Cartesian coordinates there. Names as in Get_Cell_Point_List.
void Get_Atoms_In_Conventional_Cell(const symmetry::Space_Group_Type& spg, const cells::Cell_Type& cell,
                                    const Atom_List_Type& atoms, Atom_Images_List_Type& images,
                                    std::optional<int> unit = std::nullopt);

}  // namespace halvane::atoms
