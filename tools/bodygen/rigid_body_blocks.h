// Bodygen's four converted molecules and the rigid-body blocks (.tpcr) written from them.
#pragma once

#include <array>

#include "halvane/structure/molecule_type.h"

namespace bremtok::bodygen {

namespace mol = halvane::molecules;

// Codes of the converted kinds: 1 fractional, 2 spherical, 3 Cartesian, 4 Z-matrix.
inline constexpr int Fractional_Kind = 1;
inline constexpr int Spherical_Kind = 2;
inline constexpr int Cartesian_Kind = 3;
inline constexpr int Zmatrix_Kind = 4;

// Entry k is set when the conversion into kind k failed (entry 0 unused): every failure of a
// molecule is kept, not only the last.
using Failed_Kinds = std::array<bool, 5>;

// The same atoms in the four kinds, refilled for every molecule.
struct Converted_Molecules {
    mol::Molecule_Type Spherical_Molecule;
    mol::Molecule_Type Fractional_Molecule;
    mol::Molecule_Type Cartesian_Molecule;
    mol::Molecule_Type Zmatrix_Molecule;
};

// The spherical, Cartesian and Z-matrix blocks of the current molecule on the unit, in this
// order, each but for a failed kind. Every block carries the fractional coordinates (each
// line its own atom's, found by label where a conversion reordered the atoms), so a
// failed or empty fractional molecule gives no block at all, and neither does a block's own
// molecule when it holds no atoms or not the fractional one's count.
void Write_Rigid_Body_Blocks(const Converted_Molecules& work, const Failed_Kinds& failed, int unit);

}  // namespace bremtok::bodygen
