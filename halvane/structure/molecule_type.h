// The molecule and molecular-crystal records with their sizing routines, and the one way
// every routine reorders the atoms of a molecule.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"
#include "halvane/crystal/atom_type.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/molecule_state.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::molecules {

using math3d::Mat3_I;
using math3d::Mat3_SP;
using math3d::Vec3_I;
using math3d::Vec3_SP;
using text::Fixed_Text;

// Each value comes with its refinement code as read (_Mult) and the number of its refined
// parameter (_Codes, 0 = not refined). Angles in degrees.
struct Molecule_Type {
    Fixed_Text<80> Name;
    std::int32_t N_Atoms = 0;
    bool In_Crystal = false;          // Centre and Orient place the molecule in the crystal
    bool Has_Rotation = false;        // Rotation holds the matrix of Orient and Orient_Kind
    bool Has_Connectivity = false;    // Connect is complete
    Fixed_Text<1> Orient_Kind;        // "E" Euler (alp, bet, gam); any other letter polar
    Fixed_Text<1> Coord_Kind;         // "C", "F", "S" or "Z"
    Fixed_Text<3> TLS_Kind;           // "T", "L", "S" in positions 1 to 3
    Vec3_SP Centre{}, Centre_Mult{};  // fractional origin of the internal frame
    Vec3_I Centre_Codes{};
    Vec3_SP Orient{}, Orient_Mult{};
    Vec3_I Orient_Codes{};
    std::array<float, 6> T_Tensor{}, T_Mult{};  // 11 22 33 12 13 23
    std::array<std::int32_t, 6> T_Codes{};
    std::array<float, 6> L_Tensor{}, L_Mult{};
    std::array<std::int32_t, 6> L_Codes{};
    Mat3_SP S_Tensor{}, S_Mult{};
    Mat3_I S_Codes{};
    Mat3_SP Rotation{};  // internal frame to the crystal's Cartesian frame, [row][col]

    // Per-atom arrays, all of N_Atoms elements or all empty; element k-1 belongs to atom k.
    std::vector<Fixed_Text<20>> Atom_Label;
    std::vector<Fixed_Text<4>> Atom_Symbol;
    std::vector<Vec3_SP> Coords;  // in the kind Coord_Kind
    std::vector<Vec3_SP> Coords_Mult;
    std::vector<Vec3_I> Coords_Codes;
    std::vector<float> Biso, Biso_Mult;
    std::vector<std::int32_t> Biso_Code;
    std::vector<float> Occ, Occ_Mult;
    std::vector<std::int32_t> Occ_Code;
    std::vector<Vec3_I> Connect;  // N1, N2, N3 (atom numbers, 0 = none)
};

struct Molecular_Crystal_Type {
    std::int32_t N_Free = 0;
    std::int32_t N_Mol = 0;
    cells::Cell_Type Cell;
    symmetry::Space_Group_Type Group;
    std::vector<atoms::Atom_Type> Free_Atoms;  // N_Free entries, or none
    std::vector<Molecule_Type> Molecules;      // N_Mol entries, or none
};

// A fresh record; with a count above 0, N_Atoms atoms with blank texts and zero values.
void Allocate_Molecule(Molecule_Type& m, std::optional<std::int32_t> n = std::nullopt);

// A fresh record; then n_mol fresh molecules and n_free atoms as Init_Atom leaves them, each
// when given and above 0.
void Allocate_Molecular_Crystal(Molecular_Crystal_Type& c, std::optional<std::int32_t> n_free = std::nullopt,
                                std::optional<std::int32_t> n_mol = std::nullopt);

// Atom k of the result is atom order[k-1] of m, every per-atom array moving with its atom.
// order must be a permutation of 1..N_Atoms (Connect values are not renumbered).
void Reorder_Atoms(Molecule_Type& m, std::span<const std::int32_t> order);

}  // namespace halvane::molecules
