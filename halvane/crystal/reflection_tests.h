// Tests on one reflection: systematic absence (also in magnetic groups), equality, equivalence,
// multiplicity, the list of equivalents, images under an operator, s = sin(theta)/lambda and
// the unit vector along the reciprocal-lattice vector.
//
// A reflection is a row vector: its image under an operator is h Rot (component j is
// sum_i h_i Rot[i][j]) and the phase it carries is h . Tr. Real indices and phases are compared
// with the absolute tolerance Hkl_Eps. A group is centrosymmetric when Centring_Kind is 2
// (inversion at the origin) or 0 (inversion elsewhere): both count the inverted images in
// multiplicities, equivalents and equivalence. Operator counts of a record that exceed the
// operators it holds are cut to what it holds and set the error pair.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/reflection_type.h"
#include "halvane/symmetry/magnetic_space_group_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::reflections {

using math3d::Mat3_I;
using math3d::Vec3_SP;
using magnetic::Magnetic_Space_Group_Type;
using symmetry::Space_Group_Type;
using symmetry::Symmetry_Operator_Type;

inline constexpr float Hkl_Eps = 2.0e-4f;

// True for Centring_Kind 0 and 2.
bool Is_Centrosymmetric(const Space_Group_Type& spg);

// Absent when some operator of the full list (1..Multiplicity) fixes h and gives it a phase
// h . Tr (single precision) that is not an integer within Hkl_Eps. The real member compares the
// image with h within Hkl_Eps; the magnetic member runs over the magnetic record's Ops.
bool Is_Hkl_Absent_I(const Vec3_I& h, const Space_Group_Type& spg);
bool Is_Hkl_Absent_R(const Vec3_SP& h, const Space_Group_Type& spg);
bool Is_Hkl_Absent_MagGroup(const Vec3_I& h, const Magnetic_Space_Group_Type& mg);

// The full operator list grouped by rotation, for generators that test many reflections of one
// group: Is_Hkl_Absent_Grouped gives exactly Is_Hkl_Absent_I, testing each rotation once.
struct Absence_Plan {
    std::vector<Mat3_I> rotations;
    std::vector<std::vector<Vec3_SP>> translations;  // of the operators with rotations[i]
};
Absence_Plan Make_Absence_Plan(const Space_Group_Type& spg);
bool Is_Hkl_Absent_Grouped(const Vec3_I& h, const Absence_Plan& plan);

// Absent when h . t is not an integer within Hkl_Eps for one of the lattice vectors
// vectors[1..n-1] (vectors[0] is the origin). n < 2 gives false; n beyond the vectors given is
// cut to them and sets the error pair.
bool Is_Hkl_Lattice_Absent(const Vec3_I& h, std::span<const Vec3_SP> vectors, int n);

// Magnetic absence by Mag_Type: 1 and 3 sum cos(2 pi h.t) trace(M) over the reduced operators
// whose moment matrix M fixes h, absent for a zero sum; 2 (grey) always absent; 4 absent unless
// an anti-translation v gives cos(2 pi h.v) = -1; any other type never absent.
bool Is_Magnetic_Hkl_Absent(const Vec3_I& h, const Magnetic_Space_Group_Type& mg);

bool Is_Equal_Hkl(const Vec3_I& h1, const Vec3_I& h2);
bool Is_Equal_Hkl_R(const Vec3_SP& h1, const Vec3_SP& h2);

// h1 Rot = h2 (or = -h2 when friedel holds) for one of the reduced operators, with the
// inverted ones of a centrosymmetric group. The magnetic member uses the magnetic record's
// reduced Ops and always accepts -h2.
bool Is_Hkl_Equivalent_I(const Vec3_I& h1, const Vec3_I& h2, const Space_Group_Type& spg,
                         std::optional<bool> friedel = std::nullopt);
bool Is_Hkl_Equivalent_R(const Vec3_SP& h1, const Vec3_SP& h2, const Space_Group_Type& spg,
                         std::optional<bool> friedel = std::nullopt);
bool Is_Hkl_Equivalent_MagGroup(const Vec3_I& h1, const Vec3_I& h2, const Magnetic_Space_Group_Type& mg);

// Number of reflections equivalent to h, h included: the distinct images under the reduced
// operators, doubled by the inversion when friedel holds or the group is centrosymmetric
// (images that are negatives of one another then count as one pair). The magnetic member
// always doubles.
std::int32_t Get_Hkl_Multiplicity(const Vec3_I& h, const Space_Group_Type& spg, bool friedel);
std::int32_t Get_Hkl_Multiplicity_R(const Vec3_SP& h, const Space_Group_Type& spg, bool friedel);
std::int32_t Get_Mag_Hkl_Multiplicity(const Vec3_I& h, const Magnetic_Space_Group_Type& mg);

// The n equivalents of h, h first; with friedel or a centrosymmetric group the first half are
// the distinct images up to sign and the second half their negatives in the same order, so n
// equals Get_Hkl_Multiplicity. The first 2 max(Num_Reduced_Ops, 1) entries of list (as far as
// it holds them) are cleared first. A list too short for the equivalents keeps those that fit,
// n counts them, and the error pair is set.
void Get_Equiv_Hkl_I(const Vec3_I& h, const Space_Group_Type& spg, bool friedel, int& n, std::span<Vec3_I> list);
void Get_Equiv_Hkl_R(const Vec3_SP& h, const Space_Group_Type& spg, bool friedel, int& n, std::span<Vec3_SP> list);

Vec3_I Transform_Hkl_I(const Vec3_I& h, const Mat3_I& rot);
Vec3_SP Transform_Hkl_R(const Vec3_SP& h, const Mat3_I& rot);

// h' = h Rot and phase' = mod(phase - 360 h.Tr + 3600, 360) in extended precision, mod keeping
// the sign of the dividend (negative once 360 h.Tr - phase exceeds 3600).
void Get_Hkl_Equivalent_Phase_I(const Vec3_I& h, float phase, const Symmetry_Operator_Type& op, Vec3_I& hp,
                                float& phasep);
void Get_Hkl_Equivalent_Phase_R(const Vec3_SP& h, float phase, const Symmetry_Operator_Type& op, Vec3_SP& hp,
                                float& phasep);

// s = 0.5 sqrt(h GR h) in single precision.
float Get_Hkl_S_I(const Vec3_I& h, const cells::Cell_Type& cell);
float Get_Hkl_S_R(const Vec3_SP& h, const cells::Cell_Type& cell);

// Cartesian unit vector along the reciprocal vector of h (Cr_Orth_cel GR h, normalised);
// 0 0 0 gives the zero vector.
Vec3_SP Get_Hkl_Unit_Vector_I(const Vec3_I& h, const cells::Cell_Type& cell);
Vec3_SP Get_Hkl_Unit_Vector_R(const Vec3_SP& h, const cells::Cell_Type& cell);

}  // namespace halvane::reflections
