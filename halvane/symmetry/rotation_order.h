// Classification of integer rotation matrices: the signed order of a point operation and its
// place in the module's table of the 24 cubic and 12 hexagonal proper rotations.
//
// Matrices are math3d::Mat3_I [row][col]; Standard_Rotations[k - 1] is entry k (1..36).
#pragma once

#include <string_view>

#include <array>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::symmetry {

inline constexpr math3d::Mat3_I Identity_Rotation = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
inline constexpr math3d::Mat3_I Inversion_Rotation = {{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};

// -R, the rotation of the operator times the inversion.
constexpr math3d::Mat3_I Negated(const math3d::Mat3_I& r)
{
    math3d::Mat3_I m = r;
    for (auto& row : m)
        for (int& e : row) e = -e;
    return m;
}

// A translation in twelfths reduced into 0..11 for either sign.
constexpr int Mod12(int x) { return ((x % 12) + 12) % 12; }

// The rotation of an image text made of signed x, y, z terms only ("-x+y,-x,z").
constexpr math3d::Mat3_I Rotation_Of_Xyz(std::string_view s)
{
    math3d::Mat3_I r{};
    std::size_t row = 0;
    int sign = 1;
    for (char c : s) {
        if (c == ',') {
            ++row;
            sign = 1;
        } else if (c == '-') {
            sign = -1;
        } else if (c == '+') {
            sign = 1;
        } else if ((c == 'x' || c == 'y' || c == 'z') && row < 3) {
            r[row][static_cast<std::size_t>(c - 'x')] = sign;
            sign = 1;
        }
    }
    return r;
}


// Entries 1-24: identity, 2z, 2y, 2x, the eight body-diagonal 3-folds, face-diagonal 2-folds and
// 4-folds; entries 25-36: identity, 3+, 3-, 2z, 6-, 6+ along z, then the 2-folds along [110],
// [100], [010], [1-10], [120], [210]. Callers compare positions with fixed numbers.
extern const std::array<math3d::Mat3_I, 36> Standard_Rotations;

// 1, 2, 3, 4, 6 for proper rotations; -1 inversion, -2 mirror, -3, -4, -6 rotoinversions; 0 for
// a matrix that is none of the ten crystallographic point operations. Pure.
int Signed_Rotation_Order(const math3d::Mat3_I& rot);

// index = k when rot equals entry k of first..last, -k when it equals minus entry k (1-based),
// searched in that order. Clears the error pair on entry; when nothing matches, index = 0 and
// the pair holds " Try to re-write your S.O. using a rotational part identical to a S.O. of the
// space group P m -3 m" (range 1..24), "... P 6/m m m" (25..36), "... P m -3 m or P 6/m m m"
// (any other range). A range reaching outside 1..36 is searched only where it overlaps it.
void Find_Rotation_Index(const math3d::Mat3_I& rot, int first, int last, int& index);

}  // namespace halvane::symmetry
