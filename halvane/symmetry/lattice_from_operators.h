// The lattice, centrosymmetry and crystal system of a complete operator list (a group given by
// all its operators rather than by a symbol); the lattice becomes the current one.
#pragma once

#include <optional>
#include <span>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::symmetry {

// Pure translations of the first n operators name the lattice (P A B C I R F, or Z with every
// translation collected, taken as they are: (1/2,1/2,1) is no C centring); with given_letter
// present and not blank every translation of operators 2..n is an explicit centring vector (Z,
// or P when there is none). An inversion at the origin gives centring_kind 2, else one with a
// translation gives 0 and its centre. system and the first character of lattice_symbol come from
// the distinct rotations of the list (their proper halves when the inversion is among them).
// Current_Lattice is set. Errors: n beyond the arrays, more than 192 translations, and those of
// Set_Lattice_From_Symbol and Crystal_System_From_Rotations.
void Lattice_From_Operators(int& system, int& centring_kind, int& lattice, int n,
                            std::span<const math3d::Mat3_I> rotations, std::span<const math3d::Vec3_SP> translations,
                            text::Fixed_Text<2>& lattice_symbol, math3d::Vec3_SP& centre, char& letter,
                            std::optional<char> given_letter = std::nullopt);

}  // namespace halvane::symmetry
