// The unit-cell record with everything derived from six cell parameters, the small metric
// routines that work straight from six parameters, and the error pair of the cell module.
//
// Layout: vectors are math3d::Vec3_SP, matrices math3d::Mat3_SP indexed m[row][col] (math3d.h),
// so m[i][j] is element (i+1, j+1). Angles are in degrees.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "halvane/base/error_pair.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"

namespace halvane::cells {

using math3d::Mat3_SP;
using math3d::Vec3_SP;

// One unit cell. Build it with Set_Crystal_Cell only: every field after the standard
// deviations is derived from the six parameters and is consistent only as built.
struct Cell_Type {
    Vec3_SP Cell_Lengths{};                       // a, b, c (angstrom)
    Vec3_SP Cell_Angles{};                        // alpha, beta, gamma; below 1e-5 stored as 90
    std::array<std::int32_t, 3> Cell_Lengths_Aux{};  // caller's own values; zeroed without sigmas
    std::array<std::int32_t, 3> Cell_Angles_Aux{};
    Vec3_SP Cell_Lengths_Std{};
    Vec3_SP Cell_Angles_Std{};
    Vec3_SP Recip_Lengths{};                      // a*, b*, c* (1/angstrom, no 2 pi)
    Vec3_SP Recip_Angles{};
    Mat3_SP GD{};                                 // direct metric tensor a_i . a_j
    Mat3_SP GR{};                                 // reciprocal metric tensor
    Mat3_SP Cr_Orth_cel{};                        // x_cart = Cr_Orth_cel x_fract (columns: a, b, c)
    Mat3_SP Orth_Cr_cel{};                        // its inverse
    Mat3_SP BL_M{};                               // Busing-Levy B: x along a*, z along c
    Mat3_SP BL_Minv{};
    float Volume = 0.0f;
    float Recip_Volume = 0.0f;
    // "A" or "a": x along a, y in the ab-plane; any other: z along c, y in the bc-plane.
    text::Fixed_Text<1> Frame_Letter;
};

// Error pair of the cell module. It keeps the last failure until Set_Crystal_Cell (which
// clears it first) or Clear_Cell_Error; the other routines here only ever set it.
inline bool Cell_Error = false;
inline Error_Message Cell_Error_Message;

inline void Clear_Cell_Error() { Clear_Error(Cell_Error, Cell_Error_Message); }

// The message of every refused cell.
inline constexpr std::string_view Bad_Cell_Message = " Bad cell parameters ";

// Builds the whole record. Only the first character of the frame code counts; without one the
// frame is z along c and Frame_Letter "C". The standard deviations are taken only when both
// are given. Parameters that give no real volume (a length not positive and finite, an angle
// outside (0, 180) after the 90-degree substitution, or a volume that single precision cannot
// tell from zero) are refused with " Bad cell parameters ": the record then keeps the
// parameters, standard deviations and Frame_Letter and every derived field is zero.
void Set_Crystal_Cell(const Vec3_SP& lengths, const Vec3_SP& angles, Cell_Type& cell,
                      std::optional<std::string_view> frame = std::nullopt,
                      std::optional<Vec3_SP> lengths_std = std::nullopt,
                      std::optional<Vec3_SP> angles_std = std::nullopt);

// Crystal-to-Cartesian matrix: x along a for a code starting with "A" or "a", else z along c.
// Refused parameters give the zero matrix and " Bad cell parameters ".
Mat3_SP Get_Cartesian_Frame_Matrix(const Vec3_SP& lengths, const Vec3_SP& angles,
                                   std::optional<std::string_view> frame = std::nullopt);

// Reciprocal cell and both volumes (no 90-degree substitution of tiny angles). Refused
// parameters give zeros and " Bad cell parameters ".
void Get_Reciprocal_Cell(const Vec3_SP& lengths, const Vec3_SP& angles, Vec3_SP& recip_lengths,
                         Vec3_SP& recip_angles, float& volume, float& recip_volume);

// Direct metric tensor of six parameters; no check (it is finite for any finite input).
Mat3_SP Get_Metric_Tensor(const Vec3_SP& lengths, const Vec3_SP& angles);

// Volume and its first-order standard deviation (angle deviations in degrees). Refused
// parameters give 0 and 0 and " Bad cell parameters ".
void Get_Volume_And_Sigma(const Vec3_SP& lengths, const Vec3_SP& angles, const Vec3_SP& lengths_std,
                          const Vec3_SP& angles_std, float& volume, float& sigma);

// Standard deviation of the record's Volume from its own standard deviations; 0 for a record
// whose angles give no real volume.
float Volume_Sigma_Of_Cell(const Cell_Type& cell);

}  // namespace halvane::cells
