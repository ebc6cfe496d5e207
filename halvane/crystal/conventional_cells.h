// Two-fold axes of a lattice, the conventional cell and lattice type derived from them, and
// the crystal family of a cell from the equalities of its parameters.
//
// Transformation rows give the new axes in the old ones (a' = sum_j tr(1,j) a_j); Mat3_I is
// indexed tr[row][col]. A vector "has a common factor" when mathgen::Is_Coprime with limit 3
// refuses it (zero, or every component divisible by 2 or by 3).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "halvane/crystal/cell_type.h"

namespace halvane::cells {

using math3d::Mat3_I;
using math3d::Vec3_I;

inline constexpr int Max_Twofold_Axes = 12;

// Axes 1..Num_Axes (entries 0..Num_Axes-1) in increasing order of length; the rest zero.
struct Twofold_Search_Type {
    std::int32_t Num_Axes = 0;
    float Angle_Tol = 3.0f;                                 // degrees
    std::array<Vec3_SP, Max_Twofold_Axes> Axis_Cart{};      // u a + v b + w c, Cartesian (A)
    std::array<Vec3_I, Max_Twofold_Axes> Axis_Direct{};     // [u v w]
    std::array<Vec3_I, Max_Twofold_Axes> Axis_Recip{};      // (h k l) of the plane matched
    std::array<std::int32_t, Max_Twofold_Axes> Axis_Dot{};  // |uh + vk + wl|, 1 or 2
    std::array<float, Max_Twofold_Axes> Axis_Angle{};       // row to plane normal (degrees)
    std::array<float, Max_Twofold_Axes> Axis_Length{};      // |axis| (A)
    Vec3_SP Cell_A{}, Cell_B{}, Cell_C{};                   // columns of Cr_Orth_cel
};

// Lattice rows [u v w] (u 2..0, v and w 2..-2, not all even) nearly parallel, within tol
// degrees, to the normal of a plane (h k l) of the same ranges with |uh + vk + wl| = 1 or 2.
// Each row keeps the first plane met; parallel rows count once; at most 12 are kept.
void Find_Twofold_Axes(const Cell_Type& cell, float tol, Twofold_Search_Type& twofold);

// The conventional cell for 1 (monoclinic), 3 (orthorhombic or rhombohedral/hexagonal),
// 5 (tetragonal), 7 (hexagonal) or 9 (cubic) axes, its transformation and the centring in
// words. The message is only written where there is something to say. ok false reports a
// failure, with tr and the cell as each case leaves them (see the source); five axes of which
// none is left for c, and a conventional cell that Set_Crystal_Cell refuses, are failures too.
// length_tol (A, 0.2 when absent) bounds the length differences of hexagonal and cubic axes.
void Get_Conventional_Cell(const Twofold_Search_Type& twofold, Cell_Type& cell, Mat3_I& tr, std::string& message,
                           bool& ok, std::optional<float> length_tol = std::nullopt);

inline constexpr std::string_view Crystal_Family_Message = " Error obtaining Crystal Familiy";

// Family ("Triclinic" ... "Cubic"), its letter (a, m, o, t, h, c) and system from the equal
// lengths and angles (within 1e-4) of the cell. Impossible combinations set the cell error
// pair and leave the three blank.
void Crystal_Family_Of_Cell(const Cell_Type& cell, std::string& family, std::string& family_letter,
                            std::string& system);

}  // namespace halvane::cells
