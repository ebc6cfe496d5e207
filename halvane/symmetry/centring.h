// Lattice centring: the module's current lattice with its centring translations, set from a
// lattice letter or explicit vectors, and the naming and completion of a list of centring vectors.
//
// A vector list is a span of math3d::Vec3_SP, one vector per element (the (3, n) array of
// callers); counts and the returned positions count from 1.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// Lattice_Code 1 P, 2 A, 3 B, 4 C, 5 I, 6 R, 7 F, 8 Z. Lattice_Translations[0] is the origin;
// elements beyond Num_Lattice_Points keep older values and mean nothing.
struct Lattice_Type {
    int Lattice_Code = 0;
    char Lattice_Char = ' ';
    int Num_Lattice_Points = 1;
    std::array<math3d::Vec3_SP, Max_Lattice_Points> Lattice_Translations{};
};

// The lattice of the last build; every builder overwrites it.
inline Lattice_Type Current_Lattice;

// The conventional centring translations in twelfths with the letter each sets: A, B, C, I, R, R.
struct Standard_Centring {
    std::array<int, 3> twelfths;
    char letter;
};
inline constexpr std::array<Standard_Centring, 6> Standard_Centring_Vectors = {{
    {{0, 6, 6}, 'A'}, {{6, 0, 6}, 'B'}, {{6, 6, 0}, 'C'}, {{6, 6, 6}, 'I'}, {{8, 4, 4}, 'R'}, {{4, 8, 8}, 'R'}}};

// Sets Current_Lattice from the first character of symbol that is neither "-" nor a blank
// (P A B C I R F, either case; Z or X with count and vectors for explicit centring). Clears the
// error pair on entry. Errors: "Wrong Lattice Symbol <letter>" (an unknown letter, or none: a
// symbol of blanks and minus signs), "Unconventional Lattice Symbol Z needs centring vectors",
// and counts that are negative, exceed the vectors given or the 191 the lattice holds; the
// lattice then keeps its code and has the origin only.
void Set_Lattice_From_Symbol(std::string_view symbol, std::optional<int> count = std::nullopt,
                             std::optional<std::span<const math3d::Vec3_SP>> vectors = std::nullopt);

// Names the lattice of n centring vectors and rewrites vectors[0..n-1] with the cleaned list:
// every vector reduced into [0,1), zero and repeated vectors removed, then completed with the
// combinations they generate. Returns "P" (n 0 on entry), "I", "A", "B", "C", "R", "F" or "Z"
// (anything else). The completed list must fit the span: when it would not, or when n exceeds
// it, the error pair is set and "Z" returned with the vectors found so far. The error pair is
// not cleared otherwise.
std::string Lattice_Symbol_From_Vectors(int& n, std::span<math3d::Vec3_SP> vectors);

}  // namespace halvane::symmetry
